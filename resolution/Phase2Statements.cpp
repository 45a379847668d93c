// The statement analysis of phase 2: one code line is consumed token by token; keywords are
// dispatched by their number, every other word is resolved through the scopes.
#include <algorithm>
#include <functional>

#include "analysis/text/VBParse.h"
#include "analysis/text/VBParseShared.h"
#include "analysis/text/ViewText.h"
#include "common/TextView.h"
#include "database/Tables.h"
#include "problems/ProblemStore.h"
#include "problems/RuleNumbers.h"
#include "resolution/NameLookUp.h"
#include "resolution/Phase2.h"
#include "resolution/modPhase2LookUp.h"

namespace codrovan {

using namespace ViewText;
using TextView::IsAsciiLetter;
using TextView::IsDigit;
using TextView::LTrim;
using TextView::RTrim;
using TextView::Trim;

namespace {

// These numbers are compared by order, so they must rise with the language version:
// DispatchKeyword takes everything up to kVBA (7) as classic and everything above it as .NET.
constexpr int32_t kVB4 = 4, kVB5 = 5, kVBA = 7, kVB2005 = 10, kVB2008 = 11, kVB2010 = 12;

// The signs and "&" count here too, so an operator such as the "-" in "a - b" takes the literal
// branch of AnalyzeStatement when it comes as a token. It does not reach HandleWord, which expects
// a word.
bool IsLiteralStart(char16_t c) {
    return IsDigit(c) || c == u'-' || c == u'+' || c == u'&' || c == u'#';
}

}  // namespace

// Looks past blanks without consuming anything. At the end of the line it gives 0, so a comparison
// with "(" or "$" simply fails and callers need no test for an empty rest.
char16_t Phase2::NextChar() const {
    const std::u16string_view rest = LTrim(LineText);
    return rest.empty() ? char16_t(0) : rest[0];
}

// Sets the line against which GetToken measures its positions. LineText must be a view into this
// same text, because GetToken recognises the line by comparing addresses, not contents.
void Phase2::BeginTokenLine(std::u16string_view code, std::u16string_view shown, int32_t column,
                            int32_t row) {
    tokenLine_ = code;
    // A position found in the code is also used as an offset into the shown text, which works only
    // while both have the same length. Otherwise the code stands in for the shown text.
    tokenShown_ = shown.size() == code.size() ? shown : code;
    tokenColumn_ = column;
    tokenRow_ = row;
    xmlMayOpen_ = -1;
    xml_.reset();
    xmlUntil_ = 0;
}

// Takes the next token off the front of LineText. The position it reports is 1-based and counted
// from the start of the token line, although the word reader counts from the start of the rest it
// was given.
std::u16string_view Phase2::GetToken(bool& bracketed, int32_t& position) {
    // "<" and "%>" come as tokens of their own where XML may be written.
    const int16_t mode = VBVersion >= kVB2008 ? VBParse::kSeparatorsAndXMLTokens : VBParse::kSeparators;
    // std::less orders pointers into unrelated buffers reliably; the built-in "<" does not promise
    // that, and LineText may point outside the token line.
    const std::less<const char16_t*> below;
    for (;;) {
        const std::u16string_view before = LineText;
        int32_t start = 0;
        const std::u16string_view token =
            VBParse::GetNextWord(LineText, VBVersion, mode, start, true, joined_);
        // start is 1-based, so the character before the token is before[start - 2]: a token
        // reported at 2 is checked against before[0]. With start 1 nothing stands in front of it,
        // and the index would run below zero.
        bracketed = start > 1 && before[static_cast<size_t>(start - 2)] == u'[';
        // Handlers may point LineText at a text of their own: positions hold only within the line.
        const bool inLine = !before.empty() && !below(before.data(), tokenLine_.data()) &&
                            !below(tokenLine_.data() + tokenLine_.size(), before.data() + before.size());
        // For "x = foo(1)" the rest after "=" begins at offset 3 and foo is at 2 within it, which
        // gives position 5 in the line. For a text that a handler supplied, the position stays
        // relative to that text.
        position = start + (inLine ? static_cast<int32_t>(before.data() - tokenLine_.data()) : 0);
        // When either call reports XML, the token is dropped and the next one is read from what is
        // left of LineText. XMLAxisAhead is asked only if JumpXML declined. An empty token skips
        // both, so the loop ends when the text is used up.
        if (VBVersion >= kVB2008 && inLine && !token.empty() && !bracketed &&
            (JumpXML(token, position) || XMLAxisAhead(token)))
            continue;
        return token;
    }
}

// Gives 0 for a word that is no keyword. LookUp is not passed the word: it answers for the one
// that Locate has just found, so the two calls belong together in this order.
int32_t Phase2::KeywordOf(std::u16string_view word) {
    NameLookUp& names = services_.Names();
    if (!names.Locate(word)) return 0;
    int32_t number = 0, type = 0;
    return names.LookUp(1, 0, number, type, modPhase2LookUp::kKeywordResultType) ? number : 0;
}

void Phase2::AddProblem(int32_t rule, std::u16string_view text) {
    services_.Problems().Add(rule, FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0, text, 0, 0);
}

// A problem that names a language feature: by its number in the feature table, or by its text.
void Phase2::AddFeatureProblem(int32_t rule, std::u16string_view feature, std::u16string_view text) {
    const int32_t reference = services_.GetProblemRefTextNum(feature);
    // Index 0 is a valid feature, hence ">=". Without an index the problem has room for one text
    // only: the given text wins, and the feature name is used just when that text is empty.
    if (reference >= 0)
        services_.Problems().Add(rule, FileNr, ProcNr, LineNr, reference, ProblemRefType::LanguageFeature, 0,
                                 text, 0, 0);
    else
        services_.Problems().Add(rule, FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0,
                                 text.empty() ? feature : text, 0, 0);
}

// Walks a whole line, which may hold several statements parted by ":". False is returned only for
// a classic Attribute line, and then EndOfLine is not run; in the other cases the line is closed
// before True is returned.
bool Phase2::AnalyzeStatement() {
    SingleLineIfCount = 0;
    MultipleStatementsReported = false;
    // The line checks come first because they need LineText while it is still whole.
    // StartStatement then replaces Flags, so a flag set during these checks would not last into
    // the token loop.
    HandleStatement(StatementHandler::LineChecks, 0);
    StartStatement();
    BeginTokenLine(LineText, lineAsWritten_, 1, LineNr);
    while (!LineText.empty()) {
        bool bracketed = false;
        int32_t position = 0;
        const std::u16string_view token = GetToken(bracketed, position);
        // token[0] below needs at least one character. An empty token sends control back to the
        // loop condition, which ends the walk once LineText is empty.
        if (token.empty()) continue;
        const char16_t c = token[0];
        // A bracketed token is a name whatever it spells, so it goes round the switch, and
        // HandleWord skips the keyword lookup for it.
        if (bracketed) {
            HandleWord(token, true);
            continue;
        }
        switch (c) {
            case u'(':
                HandleStatement(StatementHandler::OpenParenthesis, 0);
                break;
            case u')':
                HandleStatement(StatementHandler::CloseParenthesis, 0);
                break;
            case u',':
                HandleStatement(StatementHandler::NextArgument, 0);
                // Cleared after the handler has run, so the handler still sees whether a type name
                // was being read. What follows the comma is a new argument or declarator, not part
                // of that type.
                Flags.AfterAs = Flags.AfterNew = false;
                // In "{.A = 1, .B = 2}" the comma makes .B an assignment target again.
                if (Flags.InObjectInitializer) Flags.AssignmentStart = true;
                // The first comma of AddHandler parts the event from its handler. The flag is
                // dropped here so that later commas, such as those in an argument list, do not
                // switch the part again.
                if (Flags.InAddHandler) {
                    Flags.InAddHandler = false;
                    AddHandlerHandlerPart = true;
                }
                break;
            case u'=':
                // In "Dim n As Integer = m" the type ends at the "=", so m must be resolved as a
                // value and not as a type name.
                Flags.AfterAs = Flags.AfterNew = Flags.IsForStatement = false;
                break;
            case u':':
                // A colon with nothing after it, as behind a label, starts no further statement:
                // it is neither reported nor counted.
                if (Trim(LineText).empty()) break;
                // One report per line is enough: "a: b: c" has two colons but gives a single
                // problem. The mark is reset in AnalyzeStatement, not in StartStatement, which
                // runs again for each further statement.
                if (ContextKind >= 2 && !MultipleStatementsReported) {
                    AddProblem(Rules::MultipleStatementsOnLine);
                    MultipleStatementsReported = true;
                }
                // The flow graph must close the old statement before StartStatement opens the
                // next. Clearing the declaration mark makes what follows the colon count as body
                // code, even on the line that declares the procedure.
                CodeFlow->EndStatement(LineNr);
                IsProcDeclarationLine = false;
                // A single-line lambda ends with its statement.
                while (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 14) PopScope();
                StartStatement();
                break;
            case u'{':
                // The brace ends the type name after New. The brace count is kept by
                // ObjectInitializerBrace, whose result for "}" decides below whether the
                // initializer itself has closed.
                Flags.AfterNew = false;
                ObjectInitializerBrace(true);
                break;
            case u'}':
                // The "}" of an array literal inside the initializer does not end it.
                if (ObjectInitializerBrace(false) && Flags.InObjectInitializer)
                    HandleStatement(StatementHandler::CloseObjectInitializer, 0);
                break;
            case u'<':
            case u'%':  // the "%>" of an embedded expression that no literal took
                break;
            default:
                if (IsLiteralStart(c)) {
                    LastToken = token;
                    // After a jump keyword a number is a line label, so "GoTo 100" becomes an edge
                    // to "100" and is kept away from the magic-number check.
                    if (Flags.JumpTargetExpected)
                        CodeFlow->AddGoto(LineNr, token, false);
                    else
                        HandleStatement(StatementHandler::Literal, 0);
                    break;
                }
                HandleWord(token, false);
                // An Attribute statement of a classic module is not a statement of the body.
                if (attributeStatement_) return false;
                break;
        }
    }
    // Closes the last statement, which has no colon behind it to do so.
    EndOfLine();
    return true;
}

// LineText is a lower-cased view, so its offset in lowerLine_ finds the same stretch in the
// original spelling. With "name a as b" consumed up to " a as b", offset 4 and length 7 are cut
// from the line as written. If LineText has been pointed elsewhere, or the two lines differ in
// length, the offsets mean nothing and LineText is returned as it is.
std::u16string_view Phase2::RestAsWritten() const {
    const char16_t* begin = lowerLine_.data();
    const char16_t* at = LineText.data();
    if (LineText.empty() || std::less<const char16_t*>()(at, begin) ||
        std::less<const char16_t*>()(begin + lowerLine_.size(), at + LineText.size()) ||
        lowerLine_.size() != lineAsWritten_.size())
        return LineText;
    return lineAsWritten_.substr(static_cast<size_t>(at - begin), LineText.size());
}

// Records that a Case names an entry of the Enum that the innermost Select tests. Entry numbers
// are 1-based, so entry 3 sets element 2. Entries of another Enum and numbers outside the list are
// ignored, and marking an entry twice changes nothing.
void Phase2::MarkCaseEntry(int32_t structNr, int32_t entryIndex) {
    if (Blocks.SelectRecords.empty()) return;
    SelectRecord& select = Blocks.SelectRecords.back();
    if (select.EnumStructNr != structNr || entryIndex < 1 ||
        static_cast<size_t>(entryIndex) > select.CoveredEntries.size())
        return;
    select.CoveredEntries[static_cast<size_t>(entryIndex - 1)] = true;
}

// Initializers and argument lists left open must be closed before the context counts and Flags are
// wiped, as their state would be gone afterwards.
void Phase2::StartStatement() {
    EndObjectInitializers();
    EndArgumentLists();
    // HandleWord compares this counter before and after a dispatch to find out whether a handler
    // began a new statement, as the Then of a single-line If does.
    ++statementsStarted_;
    SavedCount = 0;
    ParseContextCount = 0;
    Flags = StatementFlags();
    Flags.StatementStart = Flags.AssignmentStart = true;
    CountStatement();
    Flags.IsConstStatement = false;
}

void Phase2::CountStatement() {
    ProcRecord& proc = Procs()[ProcNr];
    ++proc.STMT;
    // In the declarations each statement is also a declaration. A procedure's own declaration line
    // raises the count to at least 1: 0 becomes 1, while 3 stays 3. Dim, Static and Const inside a
    // body are added by DispatchKeyword.
    if (IsInDeclarations())
        ++proc.STMTd;
    else if (IsProcDeclarationLine)
        proc.STMTd = std::max(proc.STMTd, 1);
}

// Ends whatever the line has left open: initializers, argument lists and single-line lambdas
// first, then the statement in the flow graph, then the single-line Ifs.
void Phase2::EndOfLine() {
    EndObjectInitializers();
    EndArgumentLists();
    while (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 14) PopScope();
    CodeFlow->EndStatement(LineNr);
    // A single-line If has no End If of its own, so one is supplied for each. "If a Then If b Then
    // c" with a count of 2 gives two, both after the end of c, so that c still lies inside the
    // inner branch.
    for (int32_t i = 0; i < SingleLineIfCount; ++i) {
        CodeFlow->AddEndIf(LineNr);
        CodeFlow->EndStatement(LineNr);
    }
}

// Handles one word in four steps: keyword lookup, dispatch, resolution through the scopes, and the
// update of the flags for the next word. The word must not be empty, since its first character is
// read at once.
void Phase2::HandleWord(std::u16string_view word, bool bracketed) {
    // AnalyzeStatement tests this right after the call, so it must speak of this word alone.
    attributeStatement_ = false;
    // Recomputed per word: after the type of "As" or "New" the statement goes on with values
    // (an initializer, further arguments), which are no type names.
    Flags.TypeNameExpected = TypeBlockStructNr == -1 || Flags.TypeOfState == 2 || Flags.AfterNew ||
                             Flags.IsGenericTypeList || Flags.AfterAs || Flags.InInheritsClause;
    const bool dotted = word[0] == u'.' || word[0] == u'!';
    // The order matters: StartsWithMember is taken from StatementStart before the next line clears
    // it. As a result ".Name = x" in a With block has no first word that could be read as a
    // statement keyword.
    if (dotted && Flags.StatementStart) Flags.StartsWithMember = true;
    if (dotted) Flags.StatementStart = false;
    Flags.StatementFirstWord = Flags.StatementStart && !bracketed;
    // A name written in brackets is never a keyword.
    int32_t keyword = bracketed || dotted ? 0 : KeywordOf(word);
    // No statement goes on with a member access: "Error.Raise" at a statement's start uses a
    // variable that the program named like the statement.
    if (keyword >= 256 && Flags.StatementStart && LineText.size() > 1 && LineText[0] == u'.' &&
        (IsAsciiLetter(LineText[1]) || LineText[1] == u'_' || LineText[1] >= 0x80))
        keyword = 0;
    awsKeyword = keyword;
    // Both values are taken before the dispatch, because handlers may change Flags and save parse
    // contexts. The tests further down need the state in which the word was met.
    const bool atStart = Flags.StatementStart;
    const bool parseContextOpen = ParseContextCount > 0 || SavedCount > 0;
    bool lookUp = true;
    assignNext_ = false;
    const int32_t statementsBefore = statementsStarted_;
    CharacterCodeProblemAdded = false;
    if (keyword != 0) {
        // The result feeds only the usage counter. keyword keeps its own number for the tests
        // below, even when the dispatch answers 0 for an ordinary word or another number for a
        // special form.
        const int32_t usage = DispatchKeyword(keyword, word, lookUp);
        if (!IsInDeclarations() && !bracketed && usage > 0 && usage < Phase2Counters::kKeywordSlots)
            ++Phase2StatementCounters().KeywordUsage[static_cast<size_t>(usage)];
        // Keywords from 256 up that open a statement are no names, so they are not looked up.
        // Lower numbers may still denote something that the program or a library declares.
        if (keyword >= 256 && atStart) lookUp = false;
        if (keyword == 305) lookUp = false;
    }
    // The Then or Else of a single-line If starts the statement that follows it.
    if (statementsStarted_ != statementsBefore) return;
    bool enumMemberName = false;
    // Here the word is the name of a member being declared, not a use of something. Structs are
    // numbered from 1; the -1 of a block whose record is not known yet must not be used as an
    // index.
    if (TypeBlockStructNr != 0 && Flags.AssignmentStart) {
        lookUp = false;
        // The value of an Enum member is an expression: its constants are used there.
        enumMemberName = TypeBlockStructNr >= 1 && Structs().IsValid(TypeBlockStructNr) &&
                         Structs()[TypeBlockStructNr].Kind == StructKind::Enum;
    }
    if (lookUp) {
        const bool found = services_.LookUpWord(*this, word);
        if (!found) {
            // The AddressOf keyword is itself looked up and may not be found. Testing for keyword
            // 0 keeps the mark it has just set until a real name comes.
            if (keyword == 0) Flags.AddressOfPending = false;
            const bool dollarKind =
                keyword == 23 || keyword == 24 || keyword == 43 || keyword == 44 || keyword == 76;
            // Suggests the "$" form for calls in classic code only. A word that opens the
            // statement is left out, since Mid can be a statement there, as are words inside an
            // open parse context. CurDir may be called without parentheses, so it needs no "(".
            if (dollarKind && VBVersion <= kVBA && !parseContextOpen && word.back() != u'$' &&
                NextChar() != u'$' && !IsInDeclarations() && !atStart &&
                (NextChar() == u'(' || word == u"curdir")) {
                // One suggestion per call: a Chr that already got 144 or 145 gets no 52 as well.
                bool smallLiteral = (keyword == 23 || keyword == 24) && CharacterCodeProblemAdded;
                // A Chr of a plain number of up to three digits gets no suggestion: Chr(65) is
                // passed over, while Chr(n) and Chr(1000) are reported. rest is a separate view,
                // so LineText is not consumed by this look ahead.
                if (!smallLiteral && (keyword == 23 || keyword == 24) && VBVersion >= kVB4) {
                    std::u16string_view rest = LTrim(LineText);
                    const std::u16string_view argument =
                        Trim(VBParseShared::GetParenthesizedPart(rest, true));
                    smallLiteral = !argument.empty() && argument.size() <= 3 &&
                                   std::all_of(argument.begin(), argument.end(), IsDigit);
                }
                if (!smallLiteral) AddFeatureProblem(Rules::DollarWouldIncreasePerformance, word);
            }
        }
    }
    // A statement keyword is no assignment target: what follows it is read (If x = 1, Do While
    // x = 1), unless the keyword says it is assigned.
    if (assignNext_)
        Flags.AssignmentStart = true;
    else if (enumMemberName || (lookUp && !Flags.LastWordFollowedByMember) || (keyword >= 256 && atStart))
        Flags.AssignmentStart = false;
    // Set takes effect only here, after the word Set itself has been handled. In "Set a.b = c" the
    // flag outlasts a, because a member follows it, and is cleared after .b, so c is not taken for
    // a Set target.
    if (setAfterDispatch_) {
        Flags.IsSetStatement = true;
        setAfterDispatch_ = false;
    } else if (lookUp && !Flags.LastWordFollowedByMember) {
        Flags.IsSetStatement = false;
    }
    Flags.StatementStart = Flags.StatementFirstWord = false;
}

// Dispatches a keyword; returns the number under which its use is counted (0: an ordinary word).
int32_t Phase2::DispatchKeyword(int32_t keyword, std::u16string_view word, bool& lookUp) {
    // StatementFirstWord is used because it is false for bracketed and dotted words: start means
    // that the keyword really opens the statement.
    const bool start = Flags.StatementFirstWord;
    const bool body = !IsInDeclarations();
    const bool classic = VBVersion <= kVBA;
    const bool net = !classic;
    // The keyword has already been taken off LineText, so this is the first character after it.
    // Many cases use it to tell a call, with "(", from a plain name.
    const char16_t next = NextChar();
    auto hand = [&](StatementHandler handler) { HandleStatement(handler, keyword); };
    // Counts arguments on a trimmed view and leaves LineText alone, so the argument list is still
    // walked token by token afterwards.
    auto argumentCount = [&] {
        std::vector<std::u16string_view> arguments;
        return VBParse::ParseArgumentList(LTrim(LineText), arguments, VBVersion);
    };
    switch (keyword) {
        case 1:  // attribute
            // Dropping the rest of the line and setting the mark make AnalyzeStatement return
            // False at once. In .NET code, or later in a statement, the word stays an ordinary
            // one.
            if (start && classic) {
                LineText = {};
                attributeStatement_ = true;
                lookUp = false;
            }
            break;
        case 257:  // as
            // In "Open p For Input As #1" a file number follows As, not a type. IsFileStatement
            // was set earlier in the same statement by Open or Name.
            if (Flags.IsFileStatement)
                hand(StatementHandler::HardCodedPath);
            else
                Flags.AfterAs = true;
            Flags.IsForEachStatement = false;
            break;
        case 271:  // new
            // "New(" is the constructor's name and not an object creation, so no type name is
            // expected after it.
            if (next != u'(') {
                Flags.AfterNew = Flags.TypeNameExpected = true;
                Flags.LastNewClassNr = 0;
            }
            break;
        case 268:  // select
            if (body && start && !LineText.empty()) hand(StatementHandler::SelectCase);
            break;
        case 278:  // case
            if (body) hand(StatementHandler::Case);
            break;
        case 272:  // set
            if (body) {
                assignNext_ = start;
                setAfterDispatch_ = true;
            }
            break;
        case 273:  // let
            if (body && start) {
                AddProblem(Rules::LetStatement);
                assignNext_ = true;
            }
            break;
        case 274:  // erase
            Flags.IsEraseStatement = start;
            break;
        case 269:  // redim
            if (body && start) Flags.IsReDimStatement = LineDeclares = true;
            break;
        case 304:  // string
            // In "As String * n" the type is complete before the "*", and n is a value that must
            // be resolved as one.
            if (next == u'*') Flags.AfterAs = false;
            break;
        case 306:  // cvdate
            if (VBVersion >= kVB4 && classic) AddProblem(Rules::CVDate);
            break;
        case 297:  // dim
        case 299:  // static
        case 298:  // const
            if (ContextKind == 3) {
                // A declaration after executable code is reported; one before it only marks the
                // line as declaring.
                if (ExecutableSeen)
                    AddProblem(keyword == 298 ? Rules::ConstantDeclaredInCode
                                              : Rules::VariableDeclaredInCode);
                else
                    LineDeclares = true;
                // The procedure's own line, as in "Static Sub", is left out because CountStatement
                // has already counted it.
                if (!IsProcDeclarationLine && ProcNr != 0) ++Procs()[ProcNr].STMTd;
            }
            if (keyword == 298) Flags.IsConstStatement = true;
            break;
        case 300:
        case 302:
        case 301:
            hand(StatementHandler::ObjectCreation);
            break;
        case 75:  // input
        case 76:  // mid
            if (body && start) hand(StatementHandler::BuiltInCall);
            break;
        case 74:  // line
            if (classic && body && start) {
                std::u16string_view rest = LTrim(LineText);
                // Tells Line Input from other uses of Line: "input", "input #1" and "input#1"
                // match, but a longer name such as "inputs" does not. The statement is counted
                // under 256, not under the number of Line.
                if (rest.starts_with(u"input") && (rest.size() == 5 || rest[5] == u' ' || rest[5] == u'#')) {
                    hand(StatementHandler::BuiltInCall);
                    lookUp = false;
                    return 256;
                }
            }
            break;
        case 79:  // seek
            // At the start Seek is the file statement, counted under 256 and not looked up.
            // Elsewhere it is the function, which is resolved like any other word.
            if (classic && start) {
                lookUp = false;
                return 256;
            }
            break;
        case 72:  // get
        case 77:  // put
            if (classic && body && start) hand(StatementHandler::BuiltInCall);
            break;
        case 73:  // fileget
        case 78:  // fileput
            if (net && start) hand(StatementHandler::BuiltInCall);
            break;
        case 80:  // isnothing
            if (net) hand(StatementHandler::BuiltInCall);
            break;
        case 46:  // varptr ...
            if (classic) {
                hand(StatementHandler::BuiltInCall);
                if (body) AddFeatureProblem(Rules::UnavailableInVBNet, word);
            }
            break;
        case 276:  // rset
            assignNext_ = start;
            break;
        case 275:  // lset
            assignNext_ = start;
            if (classic)
                AddFeatureProblem(Rules::UnavailableInVBNet, word,
                                  u"LSet is available for strings but not UDTs");
            break;
        case 270:  // with
            hand(StatementHandler::With);
            break;
        case 82:  // using
            if (start && VBVersion >= kVB2005) hand(StatementHandler::Using);
            break;
        case 83:  // synclock
            if (start && net) hand(StatementHandler::SyncLock);
            break;
        case 262:  // end
            if (start) hand(StatementHandler::End);
            break;
        case 277:  // enum
        case 2:    // type
            if (keyword == 2 && !classic) break;
            // -1 says that the block has opened but its name is still to come; HandleWord expects
            // a type name while it stands. Inside a block whose number is already set nothing
            // changes.
            if (TypeBlockStructNr == 0 && IsInDeclarations()) TypeBlockStructNr = -1;
            break;
        case 258:
        case 259:
        case 260:
        case 261:
            if (body) hand(StatementHandler::IfBlock);
            break;
        case 279:
        case 263:
        case 265:
        case 266:
        case 267:
        case 282:
        case 283:
            if (body) hand(StatementHandler::Loop);
            if (keyword == 263 && body) assignNext_ = true;
            break;
        case 280:  // each
            Flags.IsForStatement = false;
            Flags.IsForEachStatement = true;
            break;
        case 281:  // in
            // In "For Each x In list" this hands the For Each mark over to the collection. Any
            // other In finds the mark unset and makes ForEachCollection false.
            Flags.ForEachCollection = Flags.IsForEachStatement;
            Flags.IsForEachStatement = false;
            Flags.AfterAs = false;
            break;
        case 289:  // and
            // One report per statement, since Flags are new for each. .NET code is pointed to
            // AndAlso by name; classic code gets the plain problem. Or below is reported for .NET
            // only.
            if (Flags.ConditionHasComparison && !Flags.ShortCircuitReported) {
                if (net)
                    AddFeatureProblem(Rules::ShortCircuitLogic, u"AndAlso");
                else
                    AddProblem(Rules::ShortCircuitLogic);
                Flags.ShortCircuitReported = true;
            }
            // Each logical operator in a condition adds one, reported or not: "If a And b Or c"
            // adds 2. Outside a procedure there is nothing to count for.
            if (Flags.InCondition && ProcNr != 0) ++Procs()[ProcNr].CC2Extra;
            break;
        case 290:  // or
            if (Flags.ConditionHasComparison && net && !Flags.ShortCircuitReported) {
                AddFeatureProblem(Rules::ShortCircuitLogic, u"OrElse");
                Flags.ShortCircuitReported = true;
            }
            if (Flags.InCondition && ProcNr != 0) ++Procs()[ProcNr].CC2Extra;
            break;
        case 49:
        case 50:
        case 291:
        case 292:
        case 293:
            if (Flags.InCondition && ProcNr != 0) ++Procs()[ProcNr].CC2Extra;
            break;
        case 294:  // typeof
            Flags.TypeOfState = 1;
            break;
        case 295:  // is
            // TypeOf sets state 1 and this Is moves it to 2, at which HandleWord expects a type
            // name: "TypeOf x Is T" reads T as a type. A plain "x Is Nothing" stays at 0.
            if (Flags.TypeOfState == 1) Flags.TypeOfState = 2;
            break;
        case 32:
        case 33:
        case 34:
        case 303:
        case 88:
        case 35:
            if (body) hand(StatementHandler::Jump);
            break;
        case 284:  // call
            if (body && start) {
                AddProblem(Rules::CallStatement);
                Flags.IsCallStatement = true;
            }
            break;
        case 20:  // addressof
            if (VBVersion >= kVB5) Flags.AddressOfPending = true;
            break;
        case 285:
        case 286:
        case 86:
        case 87:
        case 81:
            if (body && start) hand(StatementHandler::ExitOrReturn);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            if (net && ContextKind == 3) hand(StatementHandler::TryBlock);
            break;
        case 7:  // stop
            if (body && start) {
                AddProblem(Rules::StopStatement);
                ++Phase2StatementCounters().KeywordStatements[7];
            }
            break;
        case 8:  // iif
            // The argument count guards against a function of the program's own with this name:
            // only a call with exactly three arguments is reported.
            if (next == u'(' && argumentCount() == 3) AddProblem(Rules::IIfFunction);
            break;
        case 9:  // choose
            if (next == u'(' && argumentCount() > 1) AddProblem(Rules::ChooseFunction);
            break;
        case 10:  // switch
            if (next == u'(') AddProblem(Rules::SwitchFunction);
            break;
        case 47:
        case 48:
            if (classic && Flags.StatementStart) hand(StatementHandler::HardCodedPath);
            break;
        case 11:  // name
            // "Name a As b" renames a file, while "name = x" and "name.x" use a variable called
            // name. The latter return 0, so they are not counted as keyword uses, and HandleWord
            // resolves them.
            if (classic && body && start && next != u'=' && next != u'.') {
                Flags.IsFileStatement = true;
                hand(StatementHandler::HardCodedPath);
            } else {
                return 0;
            }
            break;
        case 12:  // open
            if (classic && body && start) {
                Flags.IsFileStatement = true;
                const std::u16string_view rest = LineText;
                // Positions are 1-based. In " p for input as #1" For is at 4 and As at 14. The
                // search for As starts behind "for ", at 8, and the text after "as" begins at
                // index 15. Without its "#" that leaves "1", a fixed file number; "#n" would not
                // be reported.
                const int32_t forPos = VBParseShared::FindKeyword(1, rest, u"for", VBVersion);
                if (forPos > 1) {
                    const int32_t asPos = VBParseShared::FindKeyword(forPos + 4, rest, u"as", VBVersion);
                    if (asPos > forPos + 4) {
                        std::u16string_view number = LTrim(rest.substr(static_cast<size_t>(asPos + 1)));
                        if (!number.empty() && number[0] == u'#') number = number.substr(1);
                        if (!number.empty() && IsDigit(number[0])) AddProblem(Rules::FixedFileNumber);
                    }
                    if (Find(rest, u" for random") > 0 || rest.starts_with(u"for random"))
                        AddProblem(Rules::RandomFileAccess);
                }
                hand(StatementHandler::HardCodedPath);
            }
            break;
        case 13:  // fileopen
            if (net && next == u'(') {
                std::u16string_view rest = LTrim(LTrim(LineText).substr(1));
                // Only digits followed directly by a comma make a fixed number: "FileOpen(1, p" is
                // reported, "FileOpen(n, p" and "FileOpen(1 + n, p" are not.
                size_t n = 0;
                while (n < rest.size() && IsDigit(rest[n])) ++n;
                if (n > 0 && LTrim(rest.substr(n)).starts_with(u",")) AddProblem(Rules::FixedFileNumber);
            }
            break;
        case 296:  // raiseevent
            // Adds the declaring logical module as a scope, so that the event name that follows is
            // sought there.
            if (VBModules().IsValid(VBModuleNr)) AddParseScope(VBModules()[VBModuleNr].LogModule, 9);
            break;
        case 305:  // global
            // From VB 2005 on, Global opens a path from the project's scope, and this use is
            // counted as 310. Before that it is counted under its own number.
            if (VBVersion >= kVB2005) {
                AddParseScope(ProjNr, 0);
                lookUp = false;
                return 310;
            }
            break;
        case 15:  // handles
            if (net) {
                SaveParseContext();
                Flags.InHandlesClause = Flags.InEventOrHandles = true;
            }
            break;
        case 16:  // implements
            if (net) {
                SaveParseContext();
                Flags.InImplementsClause = true;
                // Within a procedure record the clause names the members being implemented, and
                // events are told from other procedures. With ProcNr 0 neither mark is set.
                if (ProcNr != 0) {
                    const ProcRecord& proc = Procs()[ProcNr];
                    if (proc.IsEvent || proc.CustomEventPart != CustomEventPart::None)
                        Flags.InImplementsOfEvent = true;
                    else
                        Flags.InImplementsOfProc = true;
                }
            }
            break;
        case 17:  // inherits
            // HandleWord works out TypeNameExpected anew for each word, and InInheritsClause
            // survives a comma. In "Inherits A, B" both names are therefore read as types.
            if (net) Flags.InInheritsClause = Flags.TypeNameExpected = true;
            break;
        case 14:  // event
            Flags.InEventOrHandles = true;
            break;
        case 84:  // of
            if (VBVersion >= kVB2005) Flags.IsGenericTypeList = Flags.TypeNameExpected = true;
            break;
        case 18:  // addhandler
            if (net) {
                SaveParseContext();
                // InAddHandler lasts only until the first comma, but InAddOrRemoveHandler holds
                // for the whole statement. The event and part fields are reset because they are
                // not in Flags and would otherwise keep values from an earlier AddHandler.
                Flags.InAddHandler = Flags.InAddOrRemoveHandler = true;
                AddHandlerEventNr = 0;
                AddHandlerHandlerPart = false;
            }
            break;
        case 19:  // removehandler
            if (net) Flags.InRemoveHandler = Flags.InAddOrRemoveHandler = true;
            break;
        case 21:  // textcompare
            AddProblem(Rules::TextComparison);
            break;
        case 56:  // ctype
            if (net && next == u'(') AddProblem(Rules::CTypeSlowerThanDirectCast);
            break;
        case 26:
        case 27:
        case 25:
        case 23:
        case 24:
            // The handler may report this call and set CharacterCodeProblemAdded, which keeps
            // HandleWord from adding the "$" suggestion as well.
            if (next == u'(') hand(StatementHandler::CharacterCode);
            break;
        case 29:  // suppressfinalize
            // Counts only inside a procedure that implements Dispose of IDisposable. The list is
            // folded in a copy, so the record keeps its spelling, and the search also finds the
            // name within a longer list or behind a namespace.
            if (net && ProcNr != 0 && LogModules().IsValid(Procs()[ProcNr].LogModuleNr)) {
                std::u16string implemented = Procs()[ProcNr].ImplementsList;
                for (auto& ch : implemented) ch = CaseFold::Lower(ch);
                if (implemented.find(u"idisposable.dispose") != std::u16string::npos)
                    LogModules()[Procs()[ProcNr].LogModuleNr].SuppressFinalizeCalled = true;
            }
            break;
        case 30:  // shadows
            if (net) AddProblem(Rules::ShadowsKeyword);
            break;
        case 314:
        case 313:
        case 85: {
            // The handler decides whether this is a lambda; a scope it has opened is the sign.
            // Without a new scope the word stays open to lookup.
            const int32_t scopes = ScopeCount;
            hand(StatementHandler::Lambda);
            // The keyword of a lambda is no name.
            if (ScopeCount > scopes) lookUp = false;
            break;
        }
        case 307:
        case 308:
            if (VBVersion < kVB2008) return 0;
            // Flags are renewed with each statement, so keyword 309 below counts as a keyword only
            // after 307 or 308 in the same statement. Otherwise it is an ordinary word and returns
            // 0.
            Flags.InQuery = true;
            if (keyword == 307 && VBVersion >= kVB2010) hand(StatementHandler::CollectionInitializer);
            break;
        case 309:
            if (!Flags.InQuery) return 0;
            break;
        case 37:
            // This and the following cases, down to the ByVal test, report only in the bodies of
            // classic code: they concern what changes on the way to VB.NET.
            if (classic && body) AddFeatureProblem(Rules::UnavailableInVBNet, word);
            break;
        case 36:
            if (classic && body)
                AddFeatureProblem(Rules::UnavailableInVBNet, word,
                                  u"IsEmpty => IsNothing behaves differently for vbNullString");
            break;
        case 38:
            if (classic && body) AddFeatureProblem(Rules::OLEAutomationUnavailable, word);
            break;
        case 39:
            if (classic && body) AddFeatureProblem(Rules::EventLogModel, word);
            break;
        case 40:
            if (classic && body) AddFeatureProblem(Rules::DDEUnsupported, word);
            break;
        case 41:
            // Only the form with "(" is reported; a bare DoEvents statement has no return value in
            // use.
            if (classic && body && next == u'(') AddProblem(Rules::DoEventsReturnsNoValue);
            break;
        case 42:
        case 44:
            if (classic && body) AddFeatureProblem(Rules::StringByteFunctions, word);
            break;
        case 31:
            if (classic && body) AddFeatureProblem(Rules::ScaleModeTwips, word);
            break;
        case 45:
            if (classic && body) AddFeatureProblem(Rules::DragAndDropRewrite, word);
            break;
        case 22:
            if (classic && body) AddProblem(Rules::TimerInterval);
            break;
        case 287:
        case 288:
            // On a declaration line these words belong to the parameters. What is left in a body
            // is their use on an argument of a call.
            if (classic && body && !IsProcDeclarationLine) AddProblem(Rules::ByValByRefInAPICalls);
            break;
        default:
            break;
    }
    // Cases that did nothing end here too, so a keyword met in another role is still counted under
    // its number unless its case returned earlier.
    return keyword;
}

}  // namespace codrovan
