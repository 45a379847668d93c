// The statements of the code part of a classic file: the dispatcher and the procedure headers,
// their Ends, Events and Declares that give every procedure its entry and block.
#include <string>

#include "analysis/ANALYSIS2.h"
#include "analysis/Phase1Original.h"
#include "analysis/VBParse.h"
#include "analysis/VBParseShared.h"
#include "database/ANALYSIS2.h"
#include "platform/CaseFold.h"

namespace codrovan {
namespace {

std::u16string_view TrimView(std::u16string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    return text.substr(b, e - b);
}

// The text before the first "(" (right-trimmed) and the rest from the "(" on; without "(" the
// whole text and an empty rest.
void SplitAtParenthesis(std::u16string_view text, std::u16string_view& name, std::u16string_view& rest) {
    const size_t open = text.find(u'(');
    if (open == std::u16string_view::npos) {
        name = TrimView(text);
        rest = {};
        return;
    }
    name = TrimView(text.substr(0, open));
    rest = text.substr(open + 1);
}

// The lower-case keyword stands in the lower-case statement as a whole word: at the start or after
// a blank, followed by a blank, a colon or the end, outside string literals. Statements reach the
// dispatcher without their comment, so no comment start needs to be found.
bool ContainsKeyword(std::u16string_view lower, std::u16string_view keyword) {
    for (size_t p = lower.find(keyword); p != std::u16string_view::npos; p = lower.find(keyword, p + 1)) {
        if (p > 0 && lower[p - 1] != u' ') continue;
        const size_t after = p + keyword.size();
        if (after < lower.size() && lower[after] != u' ' && lower[after] != u':') continue;
        size_t quotes = 0;
        for (size_t i = 0; i < p; ++i) quotes += lower[i] == u'"' ? 1 : 0;
        if (quotes % 2 == 0) return true;
    }
    return false;
}

}  // namespace

void Phase1Original::ProcessStatement(std::u16string_view statement) {
    if (statement.empty()) return;
    const int32_t procsBefore = Procs().Count();
    const std::u16string lower = CaseFold::LowerText(statement);
    auto contains = [&](std::u16string_view keyword) { return ContainsKeyword(lower, keyword); };

    if (BlockMode == 1) {
        BlockMode = ParseTypeLine(statement, LineNr);
    } else if (BlockMode == 2) {
        BlockMode = ParseEnumLines(statement, LineNr);
    } else if (contains(u"event")) {
        ParseEventDeclaration(statement, LineNr, LinePos);
    } else {
        const bool hasSub = contains(u"sub") || contains(u"function");
        if (hasSub || contains(u"property")) {
            if (contains(u"friend property")) {
                ParsePropertyHeader(statement, LineNr);
            } else if (contains(u"end property")) {
                EndSeen = true;
            } else if (contains(u"property")) {
                ParsePropertyHeader(statement, LineNr);
            }
            if (hasSub) {
                if (contains(u"declare")) {
                    ANALYSIS2::ParseDeclare(services_, statement, FileNr, ModuleNr, LineNr, LinePos, ReadPos,
                                            LinesRead);
                } else if (contains(u"friend function") || contains(u"friend sub")) {
                    ParseProcedureHeader(statement, LineNr);
                } else if (contains(u"end function") || contains(u"end sub")) {
                    EndSeen = true;
                } else {
                    ParseProcedureHeader(statement, LineNr);
                }
            }
        }
    }

    if (Procs().Count() > procsBefore) ProcAdded = true;
    if (EndSeen) {
        HeaderState = 0;
        AfterCodeLine = LinesRead + 1;
        BlockStartPos = ReadPos;
    }
    if (!ProcAdded) {
        if (BlockMode == 0 && VBParse::IsAttributeLine(statement, Version)) {
            ParseAttributeLine(statement, Procs().Count());
        }
        if (ProcNr != Files()[FileNr].FirstProcNr) {
            ProcessProcedureStatement(statement);
        } else if (BlockMode == 0) {
            if (VBParseShared::BeginsWith(u"option ", statement)) {
                ParseOptionStatement(statement);
            } else if (VBParseShared::BeginsWith(u"def", statement)) {
                ParseDefTypeStatement(statement);
            } else if (VBParseShared::BeginsWith(u"implements ", statement)) {
                ParseImplements(statement);
            } else if (VBParseShared::BeginsWith(u"private ", statement) ||
                       VBParseShared::BeginsWith(u"public ", statement) ||
                       VBParseShared::BeginsWith(u"dim ", statement) ||
                       VBParseShared::BeginsWith(u"const ", statement) ||
                       VBParseShared::BeginsWith(u"global ", statement)) {
                ParseModuleDeclaration(statement, LineNr);
            }
            if (contains(u"enum") || contains(u"type"))
                BlockMode = ParseBlockHeader(statement, LineNr, LinePos);
        }
    }
    CheckEmptyStrings(statement);
    if (ProcAdded) {
        const int32_t newest = Procs().Count();
        if (!Procs()[newest].IsDeclare && !Procs()[newest].IsEvent) {
            StartProcedureBlock(newest);
            ProcAdded = false;
        }
    }
}

void Phase1Original::ParseProcedureHeader(std::u16string_view statement, int32_t lineNr) {
    const ScopeLevel defaultScope = (IsFormFile() && Version == 3) ? ScopeLevel::Private : ScopeLevel::Public;
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    std::u16string letters;
    std::u16string word;
    for (;;) {
        word = CaseFold::LowerText(VBParse::PopFirstWord(text));
        if (word == u"private") {
            letters += ModifierLetters::Private;
        } else if (word == u"public") {
            letters += ModifierLetters::Public;
        } else if (word == u"global") {
            if (Version >= 5) letters += ModifierLetters::Global;
        } else if (word == u"friend") {
            letters += ModifierLetters::Friend;
        } else if (word == u"static") {
            letters += ModifierLetters::Static;
        } else {
            break;
        }
    }
    if (word != u"sub" && word != u"function") return;
    std::u16string_view name, rest;
    SplitAtParenthesis(text, name, rest);
    if (name.empty()) return;
    const std::u16string declText = u"(" + std::u16string(rest);
    ANALYSIS2::AddProcedure(declText, name, defaultScope, word == u"function", ModuleNr, letters, lineNr,
                            false, false, false);
}

void Phase1Original::ParsePropertyHeader(std::u16string_view statement, int32_t lineNr) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    std::u16string letters;
    std::u16string word;
    for (;;) {
        word = CaseFold::LowerText(VBParse::PopFirstWord(text));
        if (word == u"private") {
            letters += ModifierLetters::Private;
        } else if (word == u"public") {
            letters += ModifierLetters::Public;
        } else if (word == u"global") {
            if (Version < 5) return;
            letters += ModifierLetters::Global;
        } else if (word == u"friend") {
            letters += ModifierLetters::Friend;
        } else if (word == u"static") {
            letters += ModifierLetters::Static;
        } else {
            break;
        }
    }
    if (word != u"property") return;
    const std::u16string kindWord = CaseFold::LowerText(VBParse::PopFirstWord(text));
    int32_t propertyKind = 0;
    if (kindWord == u"get") {
        propertyKind = 1;
    } else if (kindWord == u"let") {
        propertyKind = 2;
    } else if (kindWord == u"set") {
        propertyKind = 3;
    } else {
        return;
    }
    std::u16string_view name, rest;
    SplitAtParenthesis(text, name, rest);
    const std::u16string declText = u"(" + std::u16string(rest);
    const int32_t procNr = ANALYSIS2::AddProcedure(declText, name, ScopeLevel::Public, false, ModuleNr,
                                                   letters, lineNr, false, false, false);
    Procs()[procNr].PropertyKind = static_cast<PropertyKind>(propertyKind);
}

void Phase1Original::ParseEventDeclaration(std::u16string_view statement, int32_t lineNr, int32_t pos) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    std::u16string letters;
    std::u16string word = CaseFold::LowerText(VBParse::PopFirstWord(text));
    while (word == u"public") {
        letters += ModifierLetters::Public;
        word = CaseFold::LowerText(VBParse::PopFirstWord(text));
    }
    if (word != u"event") return;
    std::u16string name;
    std::u16string_view declText;
    const size_t open = text.find(u'(');
    if (open != std::u16string_view::npos) {
        name = TrimView(text.substr(0, open));
        declText = text.substr(open);
    } else {
        name = VBParse::GetNextWord(text, Version);
        declText = text;
    }
    if (name.empty()) return;
    const int32_t procNr = ANALYSIS2::AddProcedure(declText, name, ScopeLevel::Public, false, ModuleNr,
                                                   letters, lineNr, true, false, false);
    ProcRecord& proc = Procs()[procNr];
    proc.DeclLine = lineNr;
    proc.DeclPos = pos;
    proc.FirstLine = lineNr;
    proc.LastLine = lineNr;
    proc.StartPos = pos;
}

// The declarations of the declarations section, Type and Enum blocks, attribute lines, the
// statements inside procedures and the empty-string check are read by the declarations reader;
// until it is in place these handlers record nothing and a block header leaves the block mode
// unchanged.
void Phase1Original::ParseImplements(std::u16string_view) {}
void Phase1Original::ParseModuleDeclaration(std::u16string_view, int32_t) {}
void Phase1Original::ParseOptionStatement(std::u16string_view) {}
void Phase1Original::ParseDefTypeStatement(std::u16string_view) {}
int32_t Phase1Original::ParseBlockHeader(std::u16string_view, int32_t, int32_t) {
    return BlockMode;
}
int32_t Phase1Original::ParseTypeLine(std::u16string_view, int32_t) {
    return 0;
}
int32_t Phase1Original::ParseEnumLines(std::u16string_view, int32_t) {
    return 0;
}
void Phase1Original::ParseAttributeLine(std::u16string_view, int32_t) {}
void Phase1Original::ProcessProcedureStatement(std::u16string_view) {}
void Phase1Original::CheckEmptyStrings(std::u16string_view) {}

}  // namespace codrovan
