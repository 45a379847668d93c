// The hypertext pass of the code views: a range of a file re-read line by line with a reduced
// statement state, every word resolved without references and turned into a link event.
#include <algorithm>
#include <new>

#include "phase1/compcond/CompCond.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserYield.h"
#include "platform/VBError.h"
#include "tables/RequiredHook.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::LTrim;
using TextView::Trim;

namespace {

// These compare with VBVersion. Everything up to kVBA takes the classic branches of the pass and
// everything above it the VB.NET ones.
constexpr int32_t kVB4 = 4, kVB5 = 5, kVBA = 7, kVB2005 = 10, kVB2008 = 11;
constexpr size_t kNone = std::u16string_view::npos;

// Liveness states that do not show a declaration as dead in a code view.
bool IsDeadForDisplay(int32_t state) {
    switch (state) {
        case 26:
        case 28:
        case 30:
        case 32:
        case 34:
        case 36:
            return false;
        default:
            return ViewServices::Get().IsDead(state, false);
    }
}

// Folds A to Z and returns other characters unchanged, which is enough because the prefixes and
// address characters it is compared with are ASCII.
char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// Expects a character that is already lowered; a capital letter is refused.
bool IsLowerAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Also expects a lowered character. Quotes, commas, full stops and parentheses count as address
// characters, so one that directly follows an address is taken into the link.
bool IsUrlChar(char16_t c) {
    return IsLowerAlnum(c) || std::u16string_view(u"$_.+!*(),;/?:@&~=%\"#-").find(c) != kNone;
}

// The prefix must be given in lower case, and the position must not lie past the end of the text,
// because the remaining length is an unsigned subtraction.
bool StartsWithLower(std::u16string_view text, size_t at, std::u16string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[at + i]) != prefix[i]) return false;
    return true;
}

// The length of a web address at the position, 0 when none begins there: "www." followed by a
// host name, or a mail or web scheme followed by address characters.
size_t WebLinkAt(std::u16string_view text, size_t at) {
    // Counts how many characters from the given index are accepted in a row; each is lowered for
    // the test while the text itself stays as written.
    auto run = [&](size_t from, auto accept) {
        size_t end = from;
        while (end < text.size() && accept(AsciiLower(text[end]))) ++end;
        return end - from;
    };
    if (StartsWithLower(text, at, u"www.")) {
        const size_t host = run(at + 4, [](char16_t c) { return IsLowerAlnum(c) || c == u'.' || c == u'-'; });
        if (host > 0) return 4 + host;
    }
    for (const std::u16string_view scheme : {u"mailto:", u"https://", u"http://", u"ms-help://"}) {
        if (!StartsWithLower(text, at, scheme)) continue;
        const size_t rest = run(at + scheme.size(), IsUrlChar);
        return rest > 0 ? scheme.size() + rest : 0;
    }
    return 0;
}

}  // namespace

HypertextWordResolver& Phase2::HypertextWords() {
    return *RequiredHook(hypertextWords_, "Phase2", "HypertextWordResolver");
}

// Must run before Analyze_Hypertext, which reads on from the TextPos, FileText and scope state
// left here. The two outputs are the values that call expects: the last row to read, counted from
// 0, and the line before the first one.
void Phase2::Initialize_Hypertext(int32_t currentViewType, int32_t vbModuleNr, int32_t procNr,
                                  int32_t& endRow, int32_t& lineInFile) {
    const FileRecord& file = Files()[FileNr];
    FileText = file.Contents;
    TextPos = 1;
    ScopeCount = 0;
    ParseContextCount = 0;
    SavedCount = 0;
    TypeBlockStructNr = 0;
    CodeFlow = services_.NewCodeFlow();
    PushFileScopes();
    // Boundaries are numbered from 1, so 0 stands for a file without blocks.
    NextBoundary = BlockCount > 0 ? 1 : 0;

    int32_t firstLine = 1;
    if (currentViewType == 1 && procNr == 0) {
        // Without a procedure the range runs from the code start to the end of the file. The line
        // count is an upper limit here, since the reading loop also stops once TextPos becomes 0.
        TextPos = file.CodeStartPos > 0 ? file.CodeStartPos : 1;
        endRow = file.LineCount;
    } else if (currentViewType == 3 || currentViewType == 1) {
        // View type 1 with a procedure is handled like view type 3. The procedure number is used
        // as an index directly, so the caller must pass a valid one.
        const ProcRecord& proc = Procs()[procNr];
        TextPos = proc.StartPos;
        endRow = proc.LastLine - proc.FirstLine;
        firstLine = proc.FirstLine;
    } else if (currentViewType == 2) {
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        TextPos = module.StartPos;
        endRow = module.LastLine - module.FirstLine;
        firstLine = module.FirstLine;
    }
    // TextPos counts from 1, and 0 means there is nothing to read. An empty file ends up here too,
    // as 1 is already greater than its size, and Analyze_Hypertext then reads no line.
    if (TextPos < 1 || TextPos > static_cast<int32_t>(FileText.size())) TextPos = 0;
    // One line before the range, because Analyze_Hypertext raises LineNr before it handles a line.
    lineInFile = firstLine - 1;
    LineNr = lineInFile;
    // The modules and procedures before the range are entered without events: only blocks that
    // start on a shown row get one.
    Phase2Events* events = events_;
    events_ = nullptr;
    AdvanceBlocks(LineNr);
    events_ = events;
}

// On entry endRow is the last row to read, counted from 0; on return it is the number of rows
// read, which can be larger than requested because a continued statement is read whole. The result
// is the smallest indent of the lines that are not blank, or 0 if there are none. highLightLineNr
// returns the row of the first highlighted word, counted from 0, or -1.
int32_t Phase2::Analyze_Hypertext(int32_t startLineInFile, int32_t& endRow,
                                  std::u16string_view highlightIdent, int32_t& highLightLineNr,
                                  HypertextGaugeBox* gaugeBox, bool declarationIsLink, bool allowDoEvents) {
    // Words are compared in the lowered copy of the line, so the searched name is lowered once
    // here. The second form, with a dot at the end, catches a token that still carries its
    // trailing dot.
    highlightIdent_ = TextView::Lower(highlightIdent);
    highlightIdentDot_ = highlightIdent_ + u".";
    DeclarationIsLink_ = declarationIsLink;
    highLightLineNr = -1;
    const double boxWidth = gaugeBox ? gaugeBox->Width() : 0;
    // Starting value for the minimum, and also its ceiling: an indent beyond 99 is returned as 99.
    int32_t smallestIndent = 99;
    bool indentSet = false;

    LineNr = startLineInFile;
    // Tells whether the conditional compilation around the current line is active; the directives
    // below switch it.
    bool live = true;
    int32_t rows = 0;
    CompCond& conditions = services_.Conditions();
    while (rows <= endRow && TextPos != 0) {
        // The raw text keeps the line breaks of a continued statement, and the return value tells
        // how many physical lines it covers.
        const int32_t physicalLines = VBParseShared::ReadLogicalLine(TextPos, FileText, hypertextRaw_,
                                                                     VBVersion, LogicalLineMode::KeepRaw);
        ++LineNr;
        const int32_t row = ++rows;
        hypertextRow_ = row;
        const std::u16string_view raw = hypertextRaw_;
        const std::u16string_view trimmed = Trim(raw);
        if (!trimmed.empty()) {
            // Blank lines are left out, or a single one would pull the common indent down to 0.
            smallestIndent = std::min(smallestIndent, VBParse::CountLeadingBlanks(raw));
            indentSet = true;
        }
        try {
            AdvanceBlocks(row);
            // Directives are tested before the inactive state, because an #Else or #End If inside
            // a disabled part has to be seen for the code after it to become active again.
            if (!trimmed.empty() && trimmed[0] == u'#') {
                const bool now = conditions.HandleCompilerDirective(trimmed, 2, LineNr, false);
                // A directive is shown as such when the code before or after it is active. Only
                // one with disabled code on both sides is shown as disabled itself.
                if (live || now) {
                    const int32_t comment = VBParseShared::FindCommentStart(raw, VBVersion);
                    if (comment > 0) {
                        // The comment position counts from 1: a comment at 12 leaves the first 11
                        // characters to the directive.
                        AddTextLink(raw.substr(0, static_cast<size_t>(comment - 1)), 1, row,
                                    LinkType::Directive);
                        AddCommentLinks(raw.substr(static_cast<size_t>(comment - 1)), comment, row);
                    } else {
                        AddTextLink(raw, 1, row, LinkType::Directive);
                    }
                } else {
                    AddTextLink(raw, 1, row, LinkType::Disabled);
                }
                live = now;
            } else if (!live) {
                AddTextLink(raw, 1, row, LinkType::Disabled);
            } else {
                if (IsDeclarationLine && events_) events_->OnDeclarationLine(row);
                AnalyzeHypertextLine(highLightLineNr, row);
            }
        } catch (const std::bad_alloc&) {
            // Running out of memory is passed to the caller instead of being logged as one failed
            // line.
            throw;
        } catch (...) {
            // A line that fails is shown as far as it got; the pass goes on.
            InternalError::LogCurrent("Phase2.AnalyzeHypertextLine");
        }
        // Stands after the try block, so a line that failed still moves both counters past all its
        // physical lines and the rows below keep their numbers.
        LineNr += physicalLines - 1;
        rows += physicalLines - 1;
        // The test for endRow above 0 also keeps the division from dividing by zero.
        if (rows % 256 == 0 && endRow > 0 && gaugeBox) gaugeBox->FillBar(boxWidth * rows / endRow);
        if (allowDoEvents) TheHost().Yield().ToUser();
    }
    conditions.Restore();
    endRow = rows;
    return indentSet ? smallestIndent : 0;
}

// Works on two copies of the statement with equal length: the lowered code, from which words are
// read and resolved, and the raw text, from which the shown pieces are cut. Every column found in
// one is used in the other, so no step may change the length of either. Words come first, then the
// comment or Attribute text, and last the scopes that live no longer than the statement.
void Phase2::AnalyzeHypertextLine(int32_t& highLightLineNr, int32_t row) {
    const std::u16string_view raw = hypertextRaw_;
    // The code as the resolver reads it: lower case, with the line breaks and continuation marks
    // blanked so that every position is the same as in the line as written.
    TextView::LowerInto(raw, hypertextCode_);
    // If lowering changed the length, columns would no longer agree, so the text is taken as
    // written: correct positions matter more here than lower case.
    if (hypertextCode_.size() != raw.size()) hypertextCode_.assign(raw);
    for (size_t at = hypertextCode_.find(u"\r\n"); at != kNone; at = hypertextCode_.find(u"\r\n", at)) {
        // Both characters of the break become blanks rather than being removed, which keeps the
        // columns behind them unchanged.
        hypertextCode_[at] = hypertextCode_[at + 1] = u' ';
        size_t before = at;
        while (before > 0 && hypertextCode_[before - 1] == u' ') --before;
        // An underscore is a continuation mark only with a blank before it. In "a _" plus a break
        // it is blanked, while the end of a name such as "x_" stays.
        if (before > 1 && hypertextCode_[before - 1] == u'_' && hypertextCode_[before - 2] == u' ')
            hypertextCode_[before - 1] = u' ';
    }
    const std::u16string_view code = hypertextCode_;

    // The trailing part: a comment, or a classic Attribute line, shown after the words.
    size_t end = code.size();
    const int32_t comment = VBParseShared::FindCommentStart(code, VBVersion);
    bool attributeLine = false;
    if (comment > 0) {
        // The comment position counts from 1, so the code is everything before index comment - 1.
        end = static_cast<size_t>(comment - 1);
    } else if (VBVersion >= kVB4 && VBVersion <= kVBA && LTrim(code).starts_with(u"attribute ")) {
        // With the end at 0 no word of the line is read; the whole raw line goes out as one piece
        // at the end.
        attributeLine = true;
        end = 0;
    }

    std::u16string_view text = code.substr(0, end);
    VBParseShared::PopLineLabel(text, VBVersion);
    text = LTrim(text);
    // The offset is recovered from the two data pointers. This holds because the label and the
    // leading blanks are dropped by moving the start of a view into the same buffer; a copied text
    // would make the subtraction meaningless.
    size_t from = static_cast<size_t>(text.data() - code.data());
    LineLength = static_cast<int32_t>(text.size());
    HypertextWords().ParseContext_Reset(*this, true);
    if (VBVersion >= 8) from = AddAttributeBlocks(from, end);
    LineText = code.substr(from, end - from);
    // The tokenizer gets the lowered and the raw text for the same range, with the raw column of
    // its first character counted from 1.
    BeginTokenLine(LineText, raw.substr(from, end - from), static_cast<int32_t>(from + 1), row);
    hypertextSeparator_ = false;

    while (!LineText.empty()) {
        // The reset waits until the next token is due, so the ":", Then or Else that asked for it
        // is still finished under the old statement's state.
        if (hypertextSeparator_) {
            HypertextWords().ParseContext_Reset(*this, true);
            hypertextSeparator_ = false;
        }
        const std::u16string_view before = LineText;
        int32_t position = 0;
        bool bracketed = false;
        const std::u16string_view token = GetToken(bracketed, position);
        if (token.empty()) {
            // An empty token with no text consumed means that nothing further can be read; without
            // this exit the loop would not end. If some text was consumed, reading goes on.
            if (LineText.size() == before.size()) break;
            continue;
        }
        // from counts from 0 and position from 1: with from 4, the first character of LineText is
        // column 5.
        const size_t column = from + static_cast<size_t>(position);  // 1-based in the raw line
        // A bracketed name is sent to the word branch whatever its first character is.
        switch (bracketed ? u'a' : token[0]) {
            case u':':
                hypertextSeparator_ = true;
                IsProcDeclarationLine = false;
                break;
            case u'(': {
                // A parenthesis after a value can stand for a call of its default member. That
                // call has no word of its own, so the link is put on the parenthesis.
                if (HypertextWords().ApplyDefaultMember(*this, false)) {
                    LinkType linkType = LinkType::Normal;
                    int32_t refType = 0, refNr = 0;
                    bool isDead = false;
                    if (GetWordLink(IsInDeclarations(), linkType, refType, refNr, isDead)) {
                        if (linkType == LinkType::Procedure) linkType = LinkType::DefaultMember;
                        // For an empty pair the link covers both characters, but only if no blank
                        // lies between them, since the shown text is cut as two adjacent
                        // characters.
                        const bool empty = NextChar() == u')' && LTrim(LineText).data() == LineText.data();
                        if (empty) LineText = LineText.substr(1);
                        RaiseWordLink(linkType, refType, refNr, isDead, raw.substr(column - 1, empty ? 2 : 1),
                                      column);
                        // The ")" of the empty pair is already consumed, so no context may be
                        // saved for it: the matching restore would not come.
                        if (empty) break;
                    }
                }
                SaveParseContext();
                break;
            }
            case u')':
                // Returns to the state saved at the "(", and tells the restore whether a member
                // access follows the parenthesis.
                ParseContext_Restore(HypertextWords().LineTextIsPostDotted(*this));
                break;
            case u',':
                // A comma ends the type part: in "Dim a As New X, b" the b is a name again, not a
                // type.
                Flags.AfterAs = Flags.AfterNew = false;
                // After a comma in an object initializer the next word is the member to be
                // assigned.
                if (Flags.InObjectInitializer) Flags.AssignmentStart = true;
                if (Flags.InAddHandler) {
                    // The first comma of AddHandler separates the event from its handler. The flag
                    // is cleared so that a later comma in the statement does not switch again.
                    Flags.InAddHandler = false;
                    AddHandlerHandlerPart = true;
                }
                break;
            case u'=':
                // What follows an "=" is a value: in "Dim a As Integer = b" the b must not be
                // looked up as a type.
                Flags.AfterAs = Flags.AfterNew = false;
                break;
            case u'{':
                Flags.AfterNew = false;
                ObjectInitializerBrace(true);
                break;
            case u'}':
                // The "}" of an array literal inside the initializer does not end it.
                if (ObjectInitializerBrace(false) && Flags.InObjectInitializer)
                    HandleStatement(StatementHandler::CloseObjectInitializer, 0);
                break;
            case u'<':
            case u'%':
                break;
            default:
                HypertextWord(token, bracketed, column, highLightLineNr);
                // Set by HypertextKeywordEffect for a classic Attribute statement. The rest of the
                // text is dropped, so none of its words is resolved.
                if (attributeStatement_) {
                    attributeStatement_ = false;
                    LineText = {};
                }
                break;
        }
    }

    if (comment > 0) AddCommentLinks(raw.substr(end), comment, row);
    if (attributeLine) AddTextLink(raw, 1, row, LinkType::AttributeLine);
    // The statement's temporary scopes: object initializers left open and single-line lambdas.
    EndObjectInitializers();
    while (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 14) PopScope();
}

// Handles one word in a fixed order: decide whether it is a keyword, let the keyword change the
// statement state, resolve the word if it can be a name, update the state for the next word, then
// raise the link. The flags written here are read again for the following word, so the order
// matters.
void Phase2::HypertextWord(std::u16string_view token, bool bracketed, size_t column,
                           int32_t& highLightLineNr) {
    Flags.LastWordFollowedByMember = false;
    // A type name is due after As, New or Of, after the Is of a TypeOf, and right after Type or
    // Enum, when TypeBlockStructNr is -1.
    Flags.TypeNameExpected = Flags.TypeOfState == 2 || TypeBlockStructNr == -1 || Flags.IsGenericTypeList ||
                             Flags.AfterNew || Flags.AfterAs;
    const bool dotted = token[0] == u'.' || token[0] == u'!';
    if (dotted) Flags.StatementStart = false;
    Flags.StatementFirstWord = Flags.StatementStart && !bracketed;

    int32_t keyword = 0;
    if (!bracketed) {
        // The dot or exclamation mark is left out of the keyword search but stays in the token
        // that is looked up.
        keyword = KeywordOf(dotted ? token.substr(1) : token);
        // A member after a dot is a name; so is a field name at the start of a record line,
        // except the End that closes the block.
        if (keyword != 0 && dotted && TypeBlockStructNr < 1) keyword = 0;
        if (keyword != 0 && TypeBlockStructNr >= 1 && Flags.AssignmentStart) {
            std::u16string_view rest = LTrim(LineText);
            const bool closes =
                keyword == Keyword::End && (rest.starts_with(u"enum") || rest.starts_with(u"type"));
            if (!closes) keyword = 0;
        }
    }
    awsKeyword = keyword;
    assignNext_ = false;
    // HypertextKeywordEffect is called for what it does, not just for its answer, so it has to
    // stand before the label test. In "GoTo a Else b" the Else must still start a new statement
    // although labels are expected.
    const bool resolve = (keyword == 0 || HypertextKeywordEffect(keyword)) && !Flags.LabelsFollow;

    LinkType linkType = LinkType::Normal;
    int32_t refType = 0, refNr = 0;
    bool isDead = false;
    if (resolve) {
        // Cleared before the lookup, so that the meaning of the previous word is not taken for
        // this one.
        awsType = WordMeaning::kNone;
        if (HypertextWords().LookUpWordNoRef(*this, token))
            GetWordLink(IsInDeclarations(), linkType, refType, refNr, isDead);
    }
    // AssignmentStart marks the target of an assignment and lasts through a chain of members. In
    // "Set a.b = c" the Set turns it on for the next word, a keeps it on because a member follows,
    // and after b it is off, so c is read as a value.
    if (assignNext_)
        Flags.AssignmentStart = true;
    else if (!Flags.LastWordFollowedByMember && Flags.AssignmentStart)
        Flags.AssignmentStart = false;
    // Like the assignment flag, this one lasts while members follow: in "Set a.b = c" it is still
    // on when b is looked up and off for c.
    Flags.IsSetStatement =
        keyword == Keyword::Set || (Flags.IsSetStatement && Flags.LastWordFollowedByMember);

    const size_t bare = token.size() - (dotted ? 1 : 0);
    // The name matches alone, behind a dot, or with its trailing dot. An empty search name matches
    // nothing.
    const bool highlighted =
        !highlightIdent_.empty() &&
        (token == highlightIdent_ || (dotted && token[0] == u'.' && token.substr(1) == highlightIdent_) ||
         token == highlightIdentDot_);
    if (highlighted) {
        // Replaces the link type even if the word could not be resolved, so a match is shown in
        // any case; the reference found by the lookup is kept.
        linkType = LinkType::Highlight;
        if (highLightLineNr < 0) highLightLineNr = hypertextRow_ - 1;
    }
    // Normal means that the word has no link, and no event is raised for it.
    if (linkType != LinkType::Normal) {
        // A member written apart from its dot (". Name") comes back joined: show the name itself.
        size_t shownColumn = column + (dotted ? 1 : 0);
        const std::u16string_view code = hypertextCode_;
        if (dotted && code.substr(shownColumn - 1, bare) != token.substr(1)) {
            // For ". Name" with its dot in column 5, column 6 holds a blank; the search from there
            // finds the name in column 7.
            const size_t at = code.find(token.substr(1), shownColumn - 1);
            if (at != kNone) shownColumn = at + 1;
        }
        RaiseWordLink(linkType, refType, refNr, isDead,
                      std::u16string_view(hypertextRaw_).substr(shownColumn - 1, bare), shownColumn);
    }
    Flags.StatementStart = Flags.StatementFirstWord = false;
    if (hypertextSeparator_) IsProcDeclarationLine = false;
}

// Expects the column within the whole statement, counted from 1. The row passed on is the physical
// one, so a word on a continued line gets the row it is written on.
void Phase2::RaiseWordLink(LinkType linkType, int32_t refType, int32_t refNr, bool isDead,
                           std::u16string_view shown, size_t column) {
    int32_t destType = 0, destNr = 0;
    LinkDestination(refType, refNr, destType, destNr);
    int32_t curX = 0, row = 0;
    PositionInLine(static_cast<int32_t>(column), hypertextRow_, curX, row);
    if (events_) events_->OnWordLink(linkType, refType, refNr, destType, destNr, isDead, shown, row, curX);
}

// The effect of a keyword on the statement state; True when the word is also resolved as a name.
bool Phase2::HypertextKeywordEffect(int32_t keyword) {
    // Many words are keywords only as the first word of a statement; elsewhere they may be
    // ordinary names.
    const bool start = Flags.StatementFirstWord;
    const bool classic = VBVersion <= kVBA;
    const bool net = !classic;
    const char16_t next = NextChar();
    std::u16string_view rest = LTrim(LineText);
    // Compares a whole word: "next" is found in "next" and "next x" but not in "nextitem".
    auto nextWordIs = [&](std::u16string_view w) {
        return rest.starts_with(w) &&
               (rest.size() == w.size() || !VBParse::IsIdentifierChar(rest[w.size()], VBVersion));
    };
    switch (keyword) {
        case Keyword::Attribute:
            if (start && VBVersion >= kVB4 && VBVersion <= kVBA) attributeStatement_ = true;
            return false;
        case Keyword::Type:
        case Keyword::Enum:
            // The value -1 says that the name of the block comes next. It is set only from 0, so
            // an Enum or Type met inside an open block does not disturb it, and the closing End
            // puts it back to 0.
            if ((keyword == Keyword::Enum || classic) && TypeBlockStructNr == 0 && IsInDeclarations())
                TypeBlockStructNr = -1;
            return false;
        case Keyword::When:
        case Keyword::In:
            // Both words end an As clause, as in "Catch ex As T When a" or "For Each x As T In
            // list"; what follows is an expression.
            Flags.AfterAs = false;
            return false;
        case Keyword::Name:
            // "Name a As b" is a file statement, while a Name followed by "=" or "." is an
            // ordinary identifier and is resolved as one.
            if (classic && start && !IsInDeclarations() && next != u'=' && next != u'.') {
                Flags.IsFileStatement = true;
                return false;
            }
            return true;
        case Keyword::Open:
            // Marks the statement so that the As in "Open f For Input As #1" is not taken for the
            // start of a type.
            if (classic && start && !IsInDeclarations()) Flags.IsFileStatement = true;
            return false;
        case Keyword::Event:
            Flags.InEventOrHandles = true;
            return false;
        case Keyword::Handles:
            if (net) Flags.InEventOrHandles = true;
            return false;
        case Keyword::Implements:
            if (net) {
                SaveParseContext();
                Flags.InImplementsClause = true;
                // The second flag tells the clause of an event, or of a part of a custom event,
                // from that of any other procedure.
                if (ProcNr != 0 && ContextKind == 3) {
                    const ProcRecord& proc = Procs()[ProcNr];
                    if (proc.IsEvent || proc.CustomEventPart != CustomEventPart::None)
                        Flags.InImplementsOfEvent = true;
                    else
                        Flags.InImplementsOfProc = true;
                }
            }
            return false;
        case Keyword::Inherits:
            if (net) Flags.InInheritsClause = Flags.TypeNameExpected = true;
            return false;
        case Keyword::AddHandler:
            if (net) {
                SaveParseContext();
                Flags.InAddHandler = Flags.InAddOrRemoveHandler = true;
                // Starts with no event and on the event side; the comma case in
                // AnalyzeHypertextLine switches to the handler side.
                AddHandlerEventNr = 0;
                AddHandlerHandlerPart = false;
            }
            return false;
        case Keyword::RemoveHandler:
            if (net) Flags.InRemoveHandler = Flags.InAddOrRemoveHandler = true;
            return false;
        case Keyword::AddressOf:
            if (VBVersion >= kVB5) Flags.AddressOfPending = true;
            return false;
        case Keyword::GoTo:
        case Keyword::GoSub:
            // The rest of the statement names labels, every one of an On ... GoTo list: no word of
            // it links to a procedure of the same name.
            if (keyword == Keyword::GoTo || classic) Flags.LabelsFollow = true;
            return false;
        case Keyword::Resume:
            // "Resume Next" names no label; any other word behind Resume does.
            if (start && !nextWordIs(u"next")) Flags.LabelsFollow = true;
            return false;
        // False for a Line Input statement, true when "line" can be a name. The length test comes
        // first because the sixth character is read.
        case Keyword::Line:
            // Line Input: the rest is like "input[ #]*".
            return !(classic && start && rest.size() > 5 && rest.starts_with(u"input") &&
                     (rest[5] == u' ' || rest[5] == u'#'));
        case Keyword::Seek:
            return !(classic && start);
        case Keyword::Of:
            if (VBVersion >= kVB2005) Flags.IsGenericTypeList = Flags.TypeNameExpected = true;
            return false;
        case Keyword::Iterator:
        case Keyword::Sub:
        case Keyword::Function:
            HypertextWords().EnterLambda(*this, LineNr, keyword);
            return false;
        case Keyword::As:
            // In a file statement As is followed by a file number, not by a type.
            if (!Flags.IsFileStatement) Flags.AfterAs = true;
            return false;
        case Keyword::Then:
        case Keyword::Else:
            hypertextSeparator_ = true;
            return false;
        case Keyword::End: {
            if (!start) return false;
            std::u16string_view closed;
            for (const std::u16string_view block : {u"with", u"enum", u"type", u"sub", u"function"})
                if (nextWordIs(block)) closed = block;
            // An End alone, or one that closes another kind of block such as End If, changes
            // nothing here.
            if (closed.empty()) return false;
            if (closed == u"with") {
                PopWithScopes();
            } else if (closed == u"enum" || closed == u"type") {
                // The record state is reset in any case, but a scope is popped only if the
                // matching kind is on top, so a stray End cannot remove somebody else's scope.
                TypeBlockStructNr = 0;
                if (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 6) PopScope();
            } else if (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 15) {
                PopScope();
            }
            // The closing word belongs to the End: read on its own it would open a With, a record
            // block or a lambda again.
            LineText = rest.substr(closed.size());
            return false;
        }
        case Keyword::For:
        case Keyword::Let:
        case Keyword::LSet:
        case Keyword::RSet:
            // The next word is an assignment target: HypertextWord turns this into AssignmentStart
            // once the keyword itself is done.
            if (start) assignNext_ = true;
            return false;
        case Keyword::ReDim:
            if (start) Flags.IsReDimStatement = true;
            return false;
        case Keyword::With:
            HandleStatement(StatementHandler::With, keyword);
            // HypertextWord clears AssignmentStart after a word unless assignNext_ is set, so a
            // flag that is on after With has to be carried over explicitly.
            if (Flags.AssignmentStart) assignNext_ = true;
            return false;
        case Keyword::New:
            // New followed by a type makes the next word a type name. Directly before "(" the word
            // itself is resolved, as in "Sub New(".
            if (next != u'(') {
                Flags.AfterNew = true;
                return false;
            }
            return true;
        case Keyword::Set:
            Flags.IsSetStatement = true;
            if (start) assignNext_ = true;
            return false;
        case Keyword::Erase:
            if (start) Flags.IsEraseStatement = true;
            if (Flags.StatementStart) assignNext_ = true;
            return false;
        case Keyword::TypeOf:
            Flags.TypeOfState = 1;
            return false;
        case Keyword::Is:
            // State 2 makes HypertextWord expect a type, as for T in "TypeOf x Is T". It is
            // reached only from state 1, so a plain "a Is b" compares two values.
            if (Flags.TypeOfState == 1) Flags.TypeOfState = 2;
            return false;
        case Keyword::RaiseEvent:
            if (VBModules().IsValid(VBModuleNr)) AddParseScope(VBModules()[VBModuleNr].LogModule, 9);
            return false;
        case Keyword::Error:
            return false;
        case Keyword::String:
            // The "*" introduces the length of a fixed-length string, so no type name is expected
            // any more.
            if (next == u'*') Flags.AfterAs = false;
            return false;
        case Keyword::Global:
            if (VBVersion >= kVB2005) AddParseScope(ProjNr, 0);
            return false;
        case Keyword::From:
        case Keyword::Aggregate:
            // From this version on the words open a query; before it they are ordinary names.
            if (VBVersion >= kVB2008) {
                Flags.InQuery = true;
                return false;
            }
            return true;
        case Keyword::QueryWord:  // query words
            // Query words are keywords inside a query and names everywhere else.
            return !Flags.InQuery;
        default:
            // Keywords without a case of their own are looked up as names too, except those
            // numbered 256 and up at the start of a statement.
            return keyword < 256 || !start;
    }
}

// Turns the result of the last lookup, held in the aws fields, into a link type and a reference.
// It must be called before the next lookup overwrites them. False means that the word has no
// meaning to show; the outputs are then Normal, zeros and not dead.
bool Phase2::GetWordLink(bool isInDeclarations, LinkType& linkType, int32_t& refType, int32_t& refNr,
                         bool& isDead) {
    linkType = LinkType::Normal;
    refType = refNr = 0;
    isDead = false;
    // Grouped folds the default member and late-bound meanings into the procedure case, where the
    // full value of awsType tells them apart again.
    switch (WordMeaning::Grouped(awsType)) {
        case WordMeaning::kProcedure:
            refType = LinkTarget::Proc;
            refNr = awsProc;
            linkType = awsType == WordMeaning::kDefaultMember        ? LinkType::DefaultMember
                       : awsType == WordMeaning::kLateBoundProcedure ? LinkType::LateBound
                                                                     : LinkType::Procedure;
            // A dead procedure is marked only in declarations; a call to it is shown as usual.
            if (isInDeclarations && Procs().IsValid(awsProc))
                isDead = IsDeadForDisplay(Procs()[awsProc].Dead);
            break;
        case WordMeaning::kLogModule: {
            refType = LinkTarget::LogModule;
            refNr = awsLogModule;
            const bool isNamespace = LogModules().IsValid(awsLogModule) &&
                                     LogModules()[awsLogModule].Kind == ModuleKind::Namespace;
            linkType = isNamespace ? LinkType::Namespace : LinkType::Module;
            // After New the link leads to the first constructor in the procedure list, and stays
            // on the module if there is none. In "New A.B" this applies to B alone, because A is
            // followed by a member.
            if (Flags.AfterNew && !Flags.LastWordFollowedByMember && LogModules().IsValid(awsLogModule)) {
                for (const int32_t p : LogModules()[awsLogModule].ProcList) {
                    if (Procs().IsValid(p) && Procs()[p].Role == ProcRole::Constructor) {
                        refType = LinkTarget::Proc;
                        refNr = p;
                        linkType = LinkType::Procedure;
                        break;
                    }
                }
            }
            break;
        }
        case WordMeaning::kIdent:
            refType = LinkTarget::GlobalIdent;
            refNr = awsIdent;
            if (Idents().IsValid(awsIdent)) {
                const IdentRecord& ident = Idents()[awsIdent];
                linkType = ident.IsConst ? LinkType::Constant : LinkType::Variable;
                isDead = IsDeadForDisplay(ident.LivenessState);
            } else {
                // An identifier whose number is not valid is still shown as a variable, and not as
                // dead.
                linkType = LinkType::Variable;
            }
            break;
        case WordMeaning::kLocal:
            refType = LinkTarget::LocalIdent;
            refNr = awsIdent;
            linkType = LinkType::Local;
            if (LocalIdents().IsValid(awsIdent)) {
                const IdentRecord& local = LocalIdents()[awsIdent];
                isDead = IsDeadForDisplay(local.LivenessState);
                // Parameters occupy one unbroken range of local identifiers, so two comparisons
                // are enough. A constant keeps its own colour before the parameter rule is tried.
                const bool isParameter = Procs().IsValid(local.ProcNr) &&
                                         awsIdent >= Procs()[local.ProcNr].FirstParamNr &&
                                         awsIdent <= Procs()[local.ProcNr].LastParamNr;
                if (local.IsConst)
                    linkType = LinkType::Constant;
                else if (isParameter && local.Direction >= 1)
                    linkType = LinkType::Variable;
            }
            break;
        case WordMeaning::kStruct:
            refType = LinkTarget::Struct;
            refNr = awsStruct;
            linkType = LinkType::Type;
            if (Structs().IsValid(awsStruct)) {
                if (Structs()[awsStruct].Kind == StructKind::Enum) linkType = LinkType::Enum;
                isDead = IsDeadForDisplay(Structs()[awsStruct].LivenessState);
            }
            break;
        case WordMeaning::kStructEntry:
            refType = LinkTarget::StructEntry;
            linkType = LinkType::Variable;
            if (Structs().IsValid(awsStruct)) {
                const StructRecord& record = Structs()[awsStruct];
                // Entries are numbered from 1 within their record, and the base makes the number
                // unique: base 200 and entry 3 give 203, while the entry itself is read from index
                // 2. Without a valid record the number stays 0.
                refNr = record.EntryBase + awsStructEntry;
                if (record.Kind == StructKind::Enum) linkType = LinkType::EnumMember;
                if (awsStructEntry >= 1 && static_cast<size_t>(awsStructEntry) <= record.Entries.size())
                    isDead = IsDeadForDisplay(
                        record.Entries[static_cast<size_t>(awsStructEntry - 1)].LivenessState);
            }
            break;
        case WordMeaning::kControl:
            refType = LinkTarget::Control;
            refNr = awsControl;
            linkType = LinkType::Control;
            break;
        case WordMeaning::kProject:
            refType = LinkTarget::Proj;
            refNr = awsProj;
            linkType = LinkType::Project;
            break;
        case WordMeaning::kLateBoundCandidates:
            // Several procedures are possible, so the link has no target and both numbers stay 0.
            linkType = LinkType::LateBound;
            break;
        case WordMeaning::kNamespace:
            refType = LinkTarget::Namespace;
            // For this meaning awsLogModule holds a namespace number, not that of a module.
            refNr = awsLogModule;
            linkType = LinkType::Namespace;
            break;
        default:
            return false;
    }
    return true;
}

// The destination is the reference itself unless the word stands on its own declaration, where a
// jump would lead nowhere new; type 0 and number 0 mean no jump. With DeclarationIsLink_ set the
// first block is skipped, and only the rule for record entries at the end still applies.
void Phase2::LinkDestination(int32_t refType, int32_t refNr, int32_t& destType, int32_t& destNr) {
    destType = refType;
    destNr = refNr;
    auto none = [&] { destType = destNr = 0; };
    if (!DeclarationIsLink_) {
        switch (refType) {
            case LinkTarget::GlobalIdent:
                if (Idents().IsValid(refNr) && Idents()[refNr].FileNr == FileNr &&
                    Idents()[refNr].LineNr == LineNr)
                    none();
                break;
            case LinkTarget::Struct:
                if (Structs().IsValid(refNr) && Structs()[refNr].FileNr == FileNr &&
                    Structs()[refNr].DeclarationLine == LineNr)
                    none();
                break;
            case LinkTarget::VBModule:
                if (VBModules().IsValid(refNr) && VBModules()[refNr].File == FileNr &&
                    VBModules()[refNr].DeclarationLine == LineNr)
                    none();
                break;
            case LinkTarget::Proc:
                // Applies in the whole procedure, not just on its first line, so a recursive call
                // has no destination either.
                if (refNr == ProcNr) none();
                break;
            case LinkTarget::LocalIdent:
            case LinkTarget::Namespace:
                none();
                break;
            case LinkTarget::Proj:
                // A project is opened through its project file; an invalid project gives file
                // number 0.
                destType = LinkTarget::File;
                destNr = Projs().IsValid(refNr) ? Projs()[refNr].ProjFileNr : 0;
                break;
            default:
                break;
        }
    }
    // Applies to an entry on its own line inside the open block of the same record. The same entry
    // used anywhere else keeps its destination.
    if (refType == LinkTarget::StructEntry && TypeBlockStructNr >= 1 && awsStruct == TypeBlockStructNr &&
        Structs().IsValid(awsStruct)) {
        const StructRecord& record = Structs()[awsStruct];
        if (awsStructEntry >= 1 && static_cast<size_t>(awsStructEntry) <= record.Entries.size() &&
            record.Entries[static_cast<size_t>(awsStructEntry - 1)].LineNr == LineNr)
            none();
    }
}

void Phase2::AddTextLink(std::u16string_view text, int32_t col, int32_t row, LinkType linkType) {
    if (!events_) return;
    int32_t x = 0, y = 0;
    PositionInLine(col, row, x, y);
    // Raises one piece for each physical row. The first starts at the computed position and the
    // others at column 1 of the next row; empty rows raise nothing but are still counted.
    for (;;) {
        const size_t brk = text.find(u"\r\n");
        const std::u16string_view part = text.substr(0, brk);
        if (!part.empty()) events_->OnAddHyperlink(part, x, y, linkType, 0, 0, 0, 0, false);
        if (brk == kNone) break;
        text = text.substr(brk + 2);
        x = 1;
        ++y;
    }
}

void Phase2::AddCommentLinks(std::u16string_view text, int32_t col, int32_t row) {
    if (!events_) return;
    auto raise = [&](std::u16string_view piece, int32_t column, LinkType type) {
        if (piece.empty()) return;
        int32_t x = 0, y = 0;
        PositionInLine(column, row, x, y);
        // Web addresses borrow the Project link type, and the WebLink target tells them from real
        // projects.
        const int32_t target = type == LinkType::Project ? LinkTarget::WebLink : 0;
        events_->OnAddHyperlink(piece, x, y, type, target, 0, target, 0, false);
    };
    for (;;) {
        const size_t brk = text.find(u"\r\n");
        std::u16string_view part = text.substr(0, brk);
        int32_t column = col;
        size_t done = 0;
        for (size_t at = 0; at < part.size(); ++at) {
            const size_t length = WebLinkAt(part, at);
            if (length == 0) continue;
            raise(part.substr(done, at - done), column + static_cast<int32_t>(done), LinkType::Comment);
            raise(part.substr(at, length), column + static_cast<int32_t>(at), LinkType::Project);
            done = at + length;
            // One less than the next index to test, because the loop adds one.
            at = done - 1;
        }
        raise(part.substr(done), column + static_cast<int32_t>(done), LinkType::Comment);
        if (brk == kNone) break;
        text = text.substr(brk + 2);
        // The column keeps counting through the statement, both break characters included, because
        // PositionInLine works out row and column from that.
        col += static_cast<int32_t>(brk + 2);
    }
}

// The VB.NET attribute blocks at the front of a line: one piece of text from the first "<" to the
// last ">", blanks and line breaks included. Returns where the code goes on.
size_t Phase2::AddAttributeBlocks(size_t from, size_t end) {
    const std::u16string_view code = std::u16string_view(hypertextCode_).substr(0, end);
    size_t at = from;
    size_t last = kNone;
    while (at < code.size() && code[at] == u'<') {
        const int32_t close = VBParse::FindClosingBracket(code, static_cast<int32_t>(at + 1), u'<', u'>');
        // A result beyond the text means that the bracket is not closed. Blocks found before it
        // are kept, and the rest is read as ordinary words.
        if (close > static_cast<int32_t>(code.size())) break;
        // The closing position counts from 1, so it equals the index behind the bracket: for "<A>
        // x" it is 3, and after the blank the code goes on at 4.
        last = static_cast<size_t>(close);  // just past the ">"
        at = last;
        while (at < code.size() && code[at] == u' ') ++at;
    }
    if (last == kNone) return from;
    AddTextLink(std::u16string_view(hypertextRaw_).substr(from, last - from), static_cast<int32_t>(from + 1),
                hypertextRow_, LinkType::DefaultMember);
    return at;
}

// Converts a column of the whole statement into a physical row and a column in that row, by
// counting the breaks that lie completely before it. With a break at index 4, column 7 becomes
// column 1 of the next row, while columns 5 and 6, the break itself, stay on the first.
void Phase2::PositionInLine(int32_t col, int32_t row, int32_t& curX, int32_t& lineNr) const {
    curX = col;
    lineNr = row;
    const std::u16string_view raw = hypertextRaw_;
    const size_t limit = col > 1 ? std::min(raw.size(), static_cast<size_t>(col - 1)) : 0;
    for (size_t at = raw.find(u"\r\n"); at != kNone && at + 2 <= limit; at = raw.find(u"\r\n", at + 2)) {
        ++lineNr;
        curX = col - static_cast<int32_t>(at + 2);
    }
}

}  // namespace codrovan
