// The statements of the code part of a classic file: the dispatcher and the procedure headers,
// their Ends, Events and Declares that give every procedure its entry and block.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "phase1/ANALYSIS2.h"
#include "phase1/classic/Phase1Original.h"
#include "phase1/text/StatementRules.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/VBError.h"
#include "tables/DefType.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// The keywords are views of known length: a literal turned into a view at every call is measured
// unit by unit first.
using namespace std::string_view_literals;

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

// Whether the text holds the pieces in this order, each after the one before: the match of a Like
// pattern of literal pieces between "*"s ("*a*b*"), or with lastAtEnd of one that ends with its
// last piece ("*a*b"). Statements with an empty string pass here: the general matcher backtracks.
bool HoldsInOrder(std::u16string_view text, std::initializer_list<std::u16string_view> pieces,
                  bool lastAtEnd) {
    const std::u16string_view* const last = pieces.end() - 1;
    std::u16string_view room = text;
    if (lastAtEnd) {
        if (!text.ends_with(*last)) return false;
        room = text.substr(0, text.size() - last->size());
    }
    size_t from = 0;
    for (const std::u16string_view* piece = pieces.begin(); piece != pieces.end(); ++piece) {
        if (lastAtEnd && piece == last) break;
        const size_t at = room.find(*piece, from);
        if (at == std::u16string_view::npos) return false;
        from = at + piece->size();
    }
    return true;
}

// The one-word keywords the dispatcher asks for in every statement.
constexpr unsigned kEvent = 1;
constexpr unsigned kSub = 2;
constexpr unsigned kFunction = 4;
constexpr unsigned kProperty = 8;
constexpr unsigned kDeclare = 16;
constexpr unsigned kEnum = 32;
constexpr unsigned kType = 64;
// The first words of the two-word keywords ("Friend Sub", "End Property"): a statement without
// them as a word holds none of those, and its lower case is not searched for them.
constexpr unsigned kFriend = 128;
constexpr unsigned kEnd = 256;
// Not a word: the statement holds a quote (without one it holds no empty string either).
constexpr unsigned kQuote = 512;

// The word equals the lower-case ASCII keyword once lowered: only ASCII letters lower to ASCII
// letters, so each unit is the keyword's letter or its capital.
bool IsKeywordNoCase(const char16_t* word, const char16_t* keyword, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if ((word[i] | 0x20) != keyword[i]) return false;
    return true;
}

// The keyword bit of a word of the statement (letter case ignored); 0 for any other word.
inline unsigned KeywordBit(const char16_t* word, size_t size) {
    switch (size) {
        case 3:
            if (IsKeywordNoCase(word, u"sub", 3)) return kSub;
            return IsKeywordNoCase(word, u"end", 3) ? kEnd : 0;
        case 4:
            if (IsKeywordNoCase(word, u"enum", 4)) return kEnum;
            return IsKeywordNoCase(word, u"type", 4) ? kType : 0;
        case 5:
            return IsKeywordNoCase(word, u"event", 5) ? kEvent : 0;
        case 6:
            return IsKeywordNoCase(word, u"friend", 6) ? kFriend : 0;
        case 7:
            return IsKeywordNoCase(word, u"declare", 7) ? kDeclare : 0;
        case 8:
            if (IsKeywordNoCase(word, u"function", 8)) return kFunction;
            return IsKeywordNoCase(word, u"property", 8) ? kProperty : 0;
        default:
            return 0;
    }
}

// Which of the one-word keywords stand in the statement (letter case ignored) as ContainsKeyword
// finds them in its lower case, in one pass: every word start outside string literals (the start
// or after a blank) is compared with them, the word running to a blank, a colon or the end; after
// a colon no word starts before the next blank. Only blanks, colons and quotes change anything:
// every statement of every file passes here, so they are found sixteen units at a time. kQuote
// tells whether a quote stands anywhere in it.
// One copy for each caller (the dispatcher and the member for the workers' cut): each inlines
// the search, as the one caller did before the workers asked too; two calls of one copy made the
// compiler call it.
template <int Caller>
[[gnu::always_inline]] inline unsigned WordsOf(std::u16string_view text) {
    unsigned found = 0;
    bool inside = false;
    bool inWord = true;  // false from a colon that ends a word to the next blank
    bool wordInside = false;
    size_t wordStart = 0;
    const char16_t* data = text.data();
    const size_t n = text.size();
    // Only words of three to eight units but two can be one of the keywords.
    auto word = [&](size_t end) {
        const size_t size = end - wordStart;
        if (size <= 8 && ((0x1F8u >> size) & 1u) != 0) found |= KeywordBit(data + wordStart, size);
    };
    UnitSearch::ForEachOf3(text, 0, u' ', u':', u'"', [&](size_t i) {
        const char16_t c = data[i];
        if (c == u'"') {
            inside = !inside;
            found |= kQuote;
        } else if (inWord) {
            if (!wordInside) word(i);
            if (c == u':') {
                inWord = false;
            } else {
                wordStart = i + 1;
                wordInside = inside;
            }
        } else if (c == u' ') {
            inWord = true;
            wordStart = i + 1;
            wordInside = inside;
        }
        return true;
    });
    if (inWord && !wordInside) word(n);
    return found;
}

// The text without the blanks at its end (tabs stay).
std::u16string_view WithoutTrailingSpaces(std::u16string_view text) {
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    return text;
}

}  // namespace

unsigned Phase1Original::StatementWords(std::u16string_view text) {
    return WordsOf<1>(text);
}

void Phase1Original::ProcessStatement(std::u16string_view statement) {
    if (!statement.empty()) ProcessStatement(statement, WordsOf<0>(statement));
}

void Phase1Original::ProcessStatement(std::u16string_view statement, unsigned words) {
    if (statement.empty()) return;
    const int32_t procsBefore = Procs().Count();
    // The lower case is made only for the statements that hold a procedure keyword.
    bool lowered = false;
    auto contains = [&](std::u16string_view keyword) {
        if (!lowered) TextView::LowerInto(statement, statementLower_);
        lowered = true;
        return ContainsKeyword(statementLower_, keyword);
    };
    auto has = [&](unsigned word) { return (words & word) != 0; };

    if (BlockMode == 1) {
        BlockMode = ParseTypeLine(statement, LineNr);
    } else if (BlockMode == 2) {
        BlockMode = ParseEnumLines(statement, LineNr);
    } else if (has(kEvent)) {
        ParseEventDeclaration(statement, LineNr, LinePos);
    } else {
        const bool hasSub = has(kSub) || has(kFunction);
        const bool hasFriend = has(kFriend);
        const bool hasEnd = has(kEnd);
        if (hasSub || has(kProperty)) {
            if (hasFriend && contains(u"friend property"sv)) {
                ParsePropertyHeader(statement, LineNr);
            } else if (hasEnd && contains(u"end property"sv)) {
                EndSeen = true;
            } else if (has(kProperty)) {
                ParsePropertyHeader(statement, LineNr);
            }
            if (hasSub) {
                if (has(kDeclare)) {
                    ANALYSIS2::ParseDeclare(services_, statement, FileNr, ModuleNr, LineNr, LinePos, ReadPos,
                                            LinesRead);
                } else if (hasFriend && (contains(u"friend function"sv) || contains(u"friend sub"sv))) {
                    ParseProcedureHeader(statement, LineNr);
                } else if (hasEnd && (contains(u"end function"sv) || contains(u"end sub"sv))) {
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
        // An Attribute line begins with an "a" in either case: most statements are ruled out here.
        if (BlockMode == 0 && (statement.front() | 0x20) == u'a' &&
            VBParse::IsAttributeLine(statement, Version)) {
            ParseAttributeLine(statement, Procs().Count());
        }
        if (ProcNr != Files()[FileNr].FirstProcNr) {
            ProcessProcedureStatement(statement);
        } else if (BlockMode == 0) {
            if (VBParseShared::BeginsWith(u"option "sv, statement)) {
                ParseOptionStatement(statement);
            } else if (VBParseShared::BeginsWith(u"def"sv, statement)) {
                ParseDefTypeStatement(statement);
            } else if (VBParseShared::BeginsWith(u"implements "sv, statement)) {
                ParseImplements(statement);
            } else if (VBParseShared::BeginsWith(u"private "sv, statement) ||
                       VBParseShared::BeginsWith(u"public "sv, statement) ||
                       VBParseShared::BeginsWith(u"dim "sv, statement) ||
                       VBParseShared::BeginsWith(u"const "sv, statement) ||
                       VBParseShared::BeginsWith(u"global "sv, statement)) {
                ParseModuleDeclaration(statement, LineNr);
            }
            if (has(kEnum) || has(kType)) BlockMode = ParseBlockHeader(statement, LineNr, LinePos);
        }
    }
    if (has(kQuote)) CheckEmptyStrings(statement);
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
    // A word lowered equals a lower-case keyword exactly when the word equals it without regard to
    // case (only ASCII capitals lower to ASCII letters): the words are compared where they stand,
    // not copied lowered, for every Sub and Function line and every Exit of one.
    std::u16string_view word;
    for (;;) {
        word = VBParse::PopFirstWord(text);
        if (TextView::EqualsNoCase(word, u"private"sv)) {
            letters += ModifierLetters::Private;
        } else if (TextView::EqualsNoCase(word, u"public"sv)) {
            letters += ModifierLetters::Public;
        } else if (TextView::EqualsNoCase(word, u"global"sv)) {
            if (Version >= 5) letters += ModifierLetters::Global;
        } else if (TextView::EqualsNoCase(word, u"friend"sv)) {
            letters += ModifierLetters::Friend;
        } else if (TextView::EqualsNoCase(word, u"static"sv)) {
            letters += ModifierLetters::Static;
        } else {
            break;
        }
    }
    const bool isFunction = TextView::EqualsNoCase(word, u"function"sv);
    if (!isFunction && !TextView::EqualsNoCase(word, u"sub"sv)) return;
    std::u16string_view declText;
    const std::u16string_view name = ANALYSIS2::SplitProcedureName(text, Version, false, declText);
    if (name.empty()) return;
    ANALYSIS2::AddProcedure(declText, name, defaultScope, isFunction, ModuleNr, letters, lineNr, false, false,
                            false);
}

void Phase1Original::ParsePropertyHeader(std::u16string_view statement, int32_t lineNr) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    std::u16string letters;
    std::u16string_view word;
    for (;;) {
        word = VBParse::PopFirstWord(text);
        if (TextView::EqualsNoCase(word, u"private"sv)) {
            letters += ModifierLetters::Private;
        } else if (TextView::EqualsNoCase(word, u"public"sv)) {
            letters += ModifierLetters::Public;
        } else if (TextView::EqualsNoCase(word, u"global"sv)) {
            if (Version < 5) return;
            letters += ModifierLetters::Global;
        } else if (TextView::EqualsNoCase(word, u"friend"sv)) {
            letters += ModifierLetters::Friend;
        } else if (TextView::EqualsNoCase(word, u"static"sv)) {
            letters += ModifierLetters::Static;
        } else {
            break;
        }
    }
    if (!TextView::EqualsNoCase(word, u"property"sv)) return;
    const std::u16string_view kindWord = VBParse::PopFirstWord(text);
    int32_t propertyKind = 0;
    if (TextView::EqualsNoCase(kindWord, u"get"sv)) {
        propertyKind = 1;
    } else if (TextView::EqualsNoCase(kindWord, u"let"sv)) {
        propertyKind = 2;
    } else if (TextView::EqualsNoCase(kindWord, u"set"sv)) {
        propertyKind = 3;
    } else {
        return;
    }
    std::u16string_view declText;
    const std::u16string_view name = ANALYSIS2::SplitProcedureName(text, Version, false, declText);
    const int32_t procNr = ANALYSIS2::AddProcedure(declText, name, ScopeLevel::Public, false, ModuleNr,
                                                   letters, lineNr, false, false, false);
    Procs()[procNr].PropertyKind = static_cast<PropertyKind>(propertyKind);
}

void Phase1Original::ParseEventDeclaration(std::u16string_view statement, int32_t lineNr, int32_t pos) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    std::u16string letters;
    std::u16string_view word = VBParse::PopFirstWord(text);
    while (TextView::EqualsNoCase(word, u"public"sv)) {
        letters += ModifierLetters::Public;
        word = VBParse::PopFirstWord(text);
    }
    if (!TextView::EqualsNoCase(word, u"event"sv)) return;
    std::u16string_view declText;
    const std::u16string_view name = ANALYSIS2::SplitProcedureName(text, Version, false, declText);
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

void Phase1Original::AddProblem(int32_t kind, std::u16string_view text, int32_t reference,
                                ProblemRefType refType) {
    services_.Problems().Add(kind, FileNr, ProcNr, LineNr, reference, refType, 0, text, 0, 0);
}

void Phase1Original::ParseImplements(std::u16string_view statement) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    if (!TextView::EqualsNoCase(VBParse::PopFirstWord(text), u"implements"sv)) return;
    const std::u16string_view name = TextView::Trim(text);
    if (name.empty() || !VBModules().IsValid(ModuleNr)) return;
    std::u16string& list = VBModules()[ModuleNr].ImplementsText;
    if (!list.empty()) list += u",";
    list += name;
}

void Phase1Original::ParseModuleDeclaration(std::u16string_view statement, int32_t lineNr) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    const std::u16string_view w1 = VBParse::PopFirstWord(text);
    std::u16string_view afterW1 = text;
    const std::u16string_view w2 = VBParse::GetWord(text, 1);
    std::u16string letters;
    bool isConst = false;
    std::u16string_view declaration;
    const bool isGlobal = TextView::EqualsNoCase(w1, u"global"sv);
    const bool isPublic = !isGlobal && TextView::EqualsNoCase(w1, u"public"sv);
    if (isGlobal || isPublic || TextView::EqualsNoCase(w1, u"private"sv)) {
        letters = isGlobal ? u"G" : (isPublic ? u"B" : u"P");
        if (TextView::EqualsNoCase(w2, u"const"sv)) {
            letters += ModifierLetters::Const;
            VBParse::PopFirstWord(afterW1);
            isConst = true;
        } else if (TextView::EqualsNoCase(w2, u"type"sv) || TextView::EqualsNoCase(w2, u"declare"sv) ||
                   TextView::EqualsNoCase(w2, u"enum"sv)) {
            return;
        }
        declaration = afterW1;
    } else if (TextView::EqualsNoCase(w1, u"dim"sv)) {
        letters = u"D";
        if (TextView::EqualsNoCase(w2, u"shared"sv)) {
            letters += ModifierLetters::SharedAfterDim;
            VBParse::PopFirstWord(afterW1);
        }
        declaration = afterW1;
    } else if (TextView::EqualsNoCase(w1, u"const"sv)) {
        letters = u"C";
        isConst = true;
        declaration = afterW1;
    } else {
        return;
    }
    if (TextView::EqualsNoCase(VBParse::GetWord(declaration, 1), u"event"sv)) return;
    if (isConst) {
        IdentMod::AddDeclarators(false, ModuleNr, letters, TextView::Trim(declaration), lineNr, true,
                                 static_cast<VBVersionCode>(Version));
    } else {
        AddVariableList(letters, TextView::Trim(declaration), lineNr, true);
    }
}

void Phase1Original::AddVariableList(std::u16string_view letters, std::u16string_view text, int32_t lineNr,
                                     bool first) {
    // Iterative form of the declarator list: each text up to a top-level comma is one declarator.
    while (true) {
        std::u16string_view rest = text;
        const std::u16string_view declarator = VBParse::PopUntilDelimiter(rest, u',');
        AddVariable(letters, declarator, lineNr, first);
        std::u16string_view remaining = rest;
        while (!remaining.empty() && remaining.back() == u' ') remaining.remove_suffix(1);
        if (remaining.empty() || remaining.size() >= text.size()) return;
        text = remaining;
        first = false;
    }
}

void Phase1Original::AddVariable(std::u16string_view lettersIn, std::u16string_view declarator,
                                 int32_t lineNr, bool first) {
    std::u16string letters(lettersIn);
    std::u16string_view text = TextView::Trim(declarator);
    std::u16string name = VBParse::GetNextWord(text, Version);
    if (TextView::EqualsNoCase(name, u"withevents"sv)) {
        letters += ModifierLetters::WithEvents;
        name = VBParse::GetNextWord(text, Version);
    }
    if (name.empty()) return;
    std::u16string rest(TextView::Trim(text));
    std::u16string typeChar;
    if (Types::IsTypeChar(rest)) {
        typeChar = rest.substr(0, 1);
        rest.erase(0, 1);
    }
    std::u16string bounds;
    if (!rest.empty() && rest.front() == u'(') {
        bounds = ArrayTypes::PopLeadingParentheses(rest);
        rest = std::u16string(TextView::Trim(rest));
    }
    std::u16string typeText;
    std::u16string_view restView = rest;
    if (TextView::EqualsNoCase(VBParse::PopFirstWord(restView), u"as"sv)) {
        restView = TextView::Trim(restView);
        if (restView.size() >= 4 && TextView::EqualsNoCase(restView.substr(0, 4), u"new "sv)) {
            letters += ModifierLetters::New;
            restView = TextView::Trim(restView.substr(4));
        }
        typeText = FixedStringType(restView);
        if (typeText.empty()) {
            typeText = VBParse::GetNextWord(restView, Version);
            // "As PartsLib.Part", "As Project1.Class1": the qualified type keeps its qualifier,
            // without which the library's class and the calls through the variable stay unknown.
            while (!typeText.empty() && restView.size() > 1 && restView.front() == u'.') {
                restView.remove_prefix(1);
                const std::u16string part = VBParse::GetNextWord(restView, Version);
                if (part.empty()) break;
                typeText += u'.' + part;
            }
        }
    }
    IdentMod::AddIdent(ModuleNr, letters, name, typeChar, bounds, typeText, false, lineNr, first, u"");
}

// "String * n" written as the type: the whole text from String to the length; empty otherwise.
std::u16string Phase1Original::FixedStringType(std::u16string_view text) {
    const std::u16string lower = TextView::Lower(text);
    if (lower.size() < 6 || lower.compare(0, 6, u"string") != 0) return {};
    size_t p = 6;
    p = TextView::SkipBlanks(lower, p, TextView::Blanks::SpaceTab);
    if (p >= lower.size() || lower[p] != u'*') return {};
    ++p;
    p = TextView::SkipBlanks(lower, p, TextView::Blanks::SpaceTab);
    const size_t lengthStart = p;
    if (p < lower.size() &&
        (VBParse::IsIdentifierChar(lower[p], Version) || (lower[p] >= u'0' && lower[p] <= u'9')))
        ++p;
    if (p == lengthStart) return {};
    // A constant's name goes on with digits and underscores (String * MAX_NAME is one name).
    while (p < lower.size() && VBParseShared::IsIdentifierContinuation(lower[p], Version)) ++p;
    return std::u16string(text.substr(0, p));
}

void Phase1Original::ParseOptionStatement(std::u16string_view statement) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    // The words of the statement, lower-cased, one blank between them.
    std::u16string words;
    for (std::u16string_view rest = TextView::Trim(text); !rest.empty();) {
        const std::u16string_view word = VBParse::PopFirstWord(rest);
        if (word.empty()) break;
        if (!words.empty()) words += u' ';
        words += TextView::Lower(word);
        rest = TextView::Trim(rest);
    }
    FileRecord& file = Files()[FileNr];
    if (words == u"option explicit") {
        file.OptionExplicit = true;
    } else if (words == u"option compare text") {
        StatementRules::TextComparison(services_.Problems(), FileNr, ProcNr, LineNr);
    } else if (words == u"option private module") {
        if (VBModules().IsValid(ModuleNr)) VBModules()[ModuleNr].DeclaredScope = ScopeLevel::Friend;
        file.Exposed = false;
    } else if (words == u"option base 1") {
        file.OptionBase = 1;
        StatementRules::ArrayBaseNotZero(services_.Problems(),
                                         {FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0});
    }
}

void Phase1Original::ParseDefTypeStatement(std::u16string_view statement) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    const std::u16string keyword = DefType::ParseDefStatement(TextView::Trim(text), FileNr);
    if (keyword.empty()) return;
    ANALYSIS2::AddFeatureProblem(services_, Rules::DefTypeStatement, FileNr, ProcNr, LineNr, keyword);
}

int32_t Phase1Original::ParseBlockHeader(std::u16string_view statement, int32_t lineNr, int32_t pos) {
    std::u16string_view header = statement;
    std::u16string_view content;
    bool hasContent = false;
    {
        const size_t colon = FindStatementColon(statement);
        if (colon != std::u16string_view::npos) {
            header = statement.substr(0, colon);
            content = statement.substr(colon + 1);
            hasContent = true;
        }
    }
    VBParse::StripComment(header, Version);
    std::u16string_view text = TextView::Trim(header);
    std::u16string word = TextView::Lower(VBParse::GetWord(text, 1));
    ScopeLevel scope = ScopeLevel::Public;
    std::u16string letters;
    if (word == u"private") {
        scope = ScopeLevel::Private;
        letters = u"P";
    } else if (word == u"public") {
        letters = u"B";
    } else if (word == u"global") {
        if (Version < 5) return 0;
        letters = u"G";
    } else if (word == u"end") {
        return 0;
    }
    if (!letters.empty()) VBParse::PopFirstWord(text);
    word = TextView::Lower(VBParse::PopFirstWord(text));
    StructKind kind;
    if (word == u"enum") {
        kind = StructKind::Enum;
    } else if (word == u"type") {
        kind = StructKind::Type;
    } else {
        return 0;
    }
    text = TextView::Trim(text);
    const std::u16string name(VBParse::PopFirstWord(text));
    if (!name.empty()) {
        StructRecord record;
        record.Name = name;
        record.Kind = kind;
        record.FileNr = FileNr;
        record.VBModuleNr = VBModules().Count();
        record.Scope = scope;
        record.DeclaredScope = scope;
        record.ModifierLetters = letters;
        record.DeclarationLine = lineNr;
        record.DeclarationPos = pos;
        StructMod::AddStruct(std::move(record));
    }
    if (hasContent && !TextView::Trim(content).empty()) {
        return kind == StructKind::Type ? ParseTypeLine(content, lineNr) : ParseEnumLines(content, lineNr);
    }
    return static_cast<int32_t>(kind);
}

// The first ":" that separates statements (outside string literals); npos when none.
size_t Phase1Original::FindStatementColon(std::u16string_view text) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'"') inString = !inString;
        if (!inString && text[i] == u':') return i;
    }
    return std::u16string_view::npos;
}

int32_t Phase1Original::ParseTypeLine(std::u16string_view text, int32_t lineNr) {
    int32_t result = 1;
    for (const std::u16string_view statement : VBParse::SplitStatements(text, Version)) {
        result = ParseTypeMember(TextView::Trim(statement), lineNr);
        if (result == 0) break;
    }
    return result;
}

int32_t Phase1Original::ParseTypeMember(std::u16string_view statement, int32_t lineNr) {
    std::u16string_view text = statement;
    VBParse::StripComment(text, Version);
    text = TextView::Trim(text);
    const size_t blank = text.find(u' ');
    const size_t paren = text.find(u'(');
    const size_t cut = std::min(blank, paren);
    const std::u16string_view name = TextView::Trim(text.substr(0, cut));
    std::u16string_view rest =
        cut == std::u16string_view::npos ? std::u16string_view() : TextView::Trim(text.substr(cut));
    if (TextView::Lower(name) == u"end" && TextView::Lower(VBParse::GetWord(rest, 1)) == u"type") {
        if (Structs().Count() > 0) Structs()[Structs().Count()].LastLine = lineNr;
        return 0;
    }
    if (name.empty()) return 1;
    std::u16string bounds;
    if (!rest.empty() && rest.front() == u'(') {
        const size_t close = rest.find(u')');
        const std::u16string_view inside =
            close == std::u16string_view::npos ? rest.substr(1) : rest.substr(1, close - 1);
        bounds = u"(" + std::u16string(TextView::Trim(inside)) + u")";
        rest = close == std::u16string_view::npos ? std::u16string_view()
                                                  : TextView::Trim(rest.substr(close + 1));
    }
    if (TextView::Lower(VBParse::PopFirstWord(rest)) != u"as") return 1;
    rest = TextView::Trim(rest);
    std::u16string letters;
    if (rest.size() >= 4 && TextView::Lower(rest.substr(0, 4)) == u"new ") {
        letters = u"N";
        rest = TextView::Trim(rest.substr(4));
    }
    if (rest.empty()) return 1;
    StructEntry entry;
    entry.Name = std::u16string(name);
    entry.LineNr = lineNr;
    entry.Text = std::u16string(rest);
    entry.Bounds = bounds;
    entry.ModifierLetters = letters;
    StructMod::AddEntry(std::move(entry));
    return 1;
}

int32_t Phase1Original::ParseEnumLines(std::u16string_view text, int32_t lineNr) {
    return StructMod::ParseEnumLines(text, static_cast<VBVersionCode>(Version), lineNr);
}

void Phase1Original::ParseAttributeLine(std::u16string_view statement, int32_t procNr) {
    std::u16string_view text = TextView::Trim(statement);
    VBParse::PopFirstWord(text);
    const size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos) return;
    // A macro module has such a line for every macro: the names are compared where they stand.
    const std::u16string_view target = TextView::Trim(text.substr(0, equals));
    const size_t dot = target.find(u'.');
    if (dot == std::u16string_view::npos) return;
    const std::u16string_view member = WithoutTrailingSpaces(target.substr(0, dot));
    const std::u16string_view attribute = TextView::Trim(target.substr(dot + 1));
    std::u16string_view value = TextView::Trim(text.substr(equals + 1));
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.substr(1, value.size() - 2);
    if (!Procs().IsValid(procNr)) return;

    if (procNr == Files()[FileNr].FirstProcNr) {
        // An attribute of a module-level variable: the newest identifiers of this file.
        for (int32_t identNr = Idents().Count(); identNr >= 1; --identNr) {
            IdentRecord& ident = Idents()[identNr];
            if (ident.FileNr != FileNr) break;
            if (!TextView::EqualsNoCase(ident.Name, member)) continue;
            if (TextView::EqualsNoCase(attribute, u"vb_varusermemid") && TextView::Trim(value) == u"0") {
                ident.IsDefaultMember = true;
                if (VBModules().IsValid(ident.VBModuleNr)) {
                    VBModuleRecord& module = VBModules()[ident.VBModuleNr];
                    module.DefaultMemberName = ident.Name;
                    module.DefaultMemberProc = 0;
                    module.DefaultMemberIdent = identNr;
                }
            }
            return;
        }
        return;
    }
    if (!TextView::EqualsNoCase(WithoutTrailingSpaces(Procs()[procNr].Name), member)) return;
    if (TextView::EqualsNoCase(attribute, u"vb_usermemid")) {
        double number = 0;
        try {
            number = VBBuiltins::Val(value);
        } catch (const VBError&) {
            return;
        }
        if (number >= -2147483648.0 && number <= 2147483647.0)
            ProcModule::SetUserMemId(procNr, static_cast<int32_t>(number));
    } else if (TextView::EqualsNoCase(attribute, u"vb_procdata.vb_invoke_func")) {
        if (IsMacroShortcut(value)) Procs()[procNr].Dead = 9;
    }
}

// A macro's shortcut key: one character, optionally followed by "\n1" and an optional "4"; the
// character a letter, "?" or a character at or above code 192.
bool Phase1Original::IsMacroShortcut(std::u16string_view value) {
    if (value.empty()) return false;
    const std::u16string_view suffix = value.substr(1);
    if (!suffix.empty() && suffix != u"\\n1" && suffix != u"\\n14") return false;
    const char16_t c = value.front();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'?' || c >= 192;
}

void Phase1Original::ProcessProcedureStatement(std::u16string_view statement) {
    // Every statement of every procedure passes here: its first letter picks the one keyword it
    // may begin with (a unit ORed with 0x20 is that letter only for the letter and its capital).
    const char16_t first = statement.empty() ? char16_t(0) : char16_t(statement.front() | 0x20);
    if ((first == u'c' && VBParseShared::BeginsWith(u"const "sv, statement)) ||
        (first == u'd' && VBParseShared::BeginsWith(u"dim "sv, statement)) ||
        (first == u's' && VBParseShared::BeginsWith(u"static "sv, statement)) ||
        (first == u'r' && VBParseShared::BeginsWith(u"redim "sv, statement))) {
        LocalIdentMod::ParseLocalDeclaration(statement, ProcNr, LineNr);
    }
    if (first != u'o' || !VBParseShared::BeginsWith(u"on "sv, statement)) return;
    TextView::LowerInto(statement, statementLower_);
    const std::u16string_view lower = statementLower_;
    auto wordEnd = [&](size_t p) {
        while (p < lower.size() && lower[p] != u' ' && lower[p] != u'\t') ++p;
        return p;
    };
    // "on" [blanks "local"] blanks "error" blank: an error handler statement.
    size_t p = TextView::SkipBlanks(lower, 2);
    bool local = false;
    if (lower.compare(p, 6, u"local ") == 0) {
        const size_t q = TextView::SkipBlanks(lower, p + 6);
        if (lower.compare(q, 6, u"error ") == 0) {
            AddProblem(Rules::OnLocalErrorStatement, u"", 0, ProblemRefType::None);
            return;
        }
        local = true;
    }
    if (!local && lower.compare(p, 6, u"error ") == 0) return;
    std::u16string_view rest = std::u16string_view(statement).substr(p);
    // On x GoTo / GoSub: the expression is one word without blanks, then the keyword and a target.
    const size_t blank = wordEnd(p) - p;
    if (blank == 0 || p + blank >= lower.size() || lower[p + blank] != u' ') return;
    std::u16string_view after = rest.substr(blank);
    while (!after.empty() && after.front() == u' ') after.remove_prefix(1);
    const std::u16string lowerAfter = TextView::Lower(after);
    bool isGoSub = false;
    size_t keywordLength = 0;
    if (lowerAfter.compare(0, 4, u"goto") == 0) {
        keywordLength = 4;
    } else if (lowerAfter.compare(0, 5, u"gosub") == 0) {
        isGoSub = true;
        keywordLength = 5;
    } else {
        return;
    }
    p = keywordLength;
    if (p >= lowerAfter.size() || (lowerAfter[p] != u' ' && lowerAfter[p] != u'\t')) return;
    p = TextView::SkipBlanks(lowerAfter, p, TextView::Blanks::SpaceTab);
    if (p >= lowerAfter.size()) return;
    const ProblemSite at{FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0};
    if (isGoSub)
        StatementRules::GoSubStatement(services_.Problems(), at, statement);
    else
        StatementRules::GoToStatement(services_.Problems(), at, statement);
}

void Phase1Original::CheckEmptyStrings(std::u16string_view statement) {
    // Most statements hold no two quotes in a row: the pairs are sought eight at a time, in one
    // pass however many quotes the statement holds.
    if (UnitSearch::FindPair(statement, 0, u'"') == std::u16string_view::npos) return;
    TextView::LowerInto(statement, statementLower_);
    const std::u16string_view lower = statementLower_;
    if (VBParse::FindEmptyStringLiteral(lower, 1, Version) <= 0) return;
    bool comparison = false;
    for (size_t p = lower.find(u"<>"); p != std::u16string::npos && !comparison;
         p = lower.find(u"<>", p + 2)) {
        size_t q = p + 2;
        q = TextView::SkipBlanks(lower, q, TextView::Blanks::SpaceTab);
        if (q + 1 < lower.size() && lower[q] == u'"' && lower[q + 1] == u'"') {
            const size_t after = q + 2;
            comparison = after == lower.size() || lower[after] == u' ' || lower[after] == u'\t';
        }
    }
    if (!comparison) {
        // Like "*while *= """, "*if *= """ *then*" and "*until *= """.
        comparison = HoldsInOrder(lower, {u"while "sv, u"= \"\""sv}, true) ||
                     HoldsInOrder(lower, {u"if "sv, u"= \"\" "sv, u"then"sv}, false) ||
                     HoldsInOrder(lower, {u"until "sv, u"= \"\""sv}, true);
    }
    if (comparison) {
        StatementRules::LenFasterThanEmptyString(services_.Problems(), FileNr, ProcNr, LineNr);
    } else if (Version >= 4) {
        StatementRules::EmptyStringLiteral(services_.Problems(), FileNr, ProcNr, LineNr);
    }
}

}  // namespace codrovan
