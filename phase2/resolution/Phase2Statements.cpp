// The statement analysis of phase 2: one code line is consumed token by token; keywords are
// dispatched by their number, every other word is resolved through the scopes.
#include <algorithm>
#include <functional>
#include <iterator>

#include "phase1/text/StatementRules.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/ViewText.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "phase2/resolution/SharedRules.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "tables/Tables.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using namespace ViewText;
using TextView::IsAsciiLetter;
using TextView::IsDigit;
using TextView::LTrim;
using TextView::RTrim;
using TextView::Trim;

namespace {

// The functions and statements of the VB run-time (UBound, Split, Close), sorted: the run-time's
// type library is no file of this machine, so these names are answered by no scope, and none of
// them writes a variable it is given. Some (Mid, Chr, Trim) also have a number in the keyword
// table, which keeps them from the unknown-call test before this list is asked, unless the name
// is written in brackets.
// clang-format off
constexpr std::u16string_view kRuntimeNames[] = {
    u"abs", u"appactivate", u"array", u"asc", u"ascb", u"ascw", u"atn", u"beep", u"callbyname",
    u"cbool", u"cbyte", u"ccur", u"cdate", u"cdbl", u"cdec", u"chdir", u"chdrive", u"choose",
    u"chr", u"chrb", u"chrw", u"cint", u"circle", u"clng", u"clnglng", u"clngptr", u"close", u"cls",
    u"command", u"cos", u"createobject", u"csng", u"cstr", u"curdir", u"cvar", u"cvdate", u"cverr",
    u"date", u"dateadd", u"datediff", u"datepart", u"dateserial", u"datevalue", u"day", u"ddb",
    u"deletesetting", u"dir", u"doevents", u"environ", u"eof", u"error", u"exp", u"fileattr",
    u"filecopy", u"filedatetime", u"filelen", u"filter", u"fix", u"format", u"formatcurrency",
    u"formatdatetime", u"formatnumber", u"formatpercent", u"freefile", u"fv", u"getallsettings",
    u"getattr", u"getobject", u"getsetting", u"hex", u"hour", u"iif", u"imestatus", u"input",
    u"inputb", u"inputbox", u"instr", u"instrb", u"instrrev", u"int", u"ipmt", u"irr", u"isarray",
    u"isdate", u"isempty", u"iserror", u"ismissing", u"isnull", u"isnumeric", u"isobject", u"join",
    u"kill", u"lbound", u"lcase", u"left", u"leftb", u"len", u"lenb", u"load", u"loadpicture",
    u"loadresdata", u"loadrespicture", u"loadresstring", u"loc", u"lock", u"lof", u"log", u"ltrim",
    u"mid", u"midb", u"minute", u"mirr", u"mkdir", u"month", u"monthname", u"msgbox", u"name",
    u"now", u"nper", u"npv", u"objptr", u"oct", u"option", u"partition", u"pmt", u"ppmt", u"print",
    u"pset", u"pv", u"qbcolor", u"randomize", u"rate", u"replace", u"reset", u"rgb", u"right",
    u"rightb", u"rmdir", u"rnd", u"round", u"rtrim", u"savepicture", u"savesetting", u"second",
    u"seek", u"sendkeys", u"setattr", u"sgn", u"shell", u"sin", u"sln", u"space", u"spc", u"split",
    u"sqr", u"str", u"strcomp", u"strconv", u"string", u"strptr", u"strreverse", u"switch", u"syd",
    u"tab", u"tan", u"time", u"timer", u"timeserial", u"timevalue", u"trim", u"typename", u"ubound",
    u"ucase", u"unload", u"unlock", u"val", u"varptr", u"vartype", u"weekday", u"weekdayname",
    u"width", u"write", u"year"};
// clang-format on

bool IsRuntimeName(std::u16string_view word) {
    if (!word.empty() && word.back() == u'$') word.remove_suffix(1);
    return std::binary_search(std::begin(kRuntimeNames), std::end(kRuntimeNames), word);
}

constexpr int32_t kVB4 = 4, kVB5 = 5, kVBA = 7, kVB2005 = 10, kVB2008 = 11, kVB2010 = 12;

bool IsLiteralStart(char16_t c) {
    return IsDigit(c) || c == u'-' || c == u'+' || c == u'&' || c == u'#';
}

}  // namespace

void Phase2::BeginTokenLine(std::u16string_view code, std::u16string_view shown, int32_t column,
                            int32_t row) {
    tokenLine_ = code;
    previousWord_ = {};
    tokenShown_ = shown.size() == code.size() ? shown : code;
    tokenColumn_ = column;
    tokenRow_ = row;
    xmlMayOpen_ = -1;
    xml_.reset();
    xmlUntil_ = 0;
}

std::u16string_view Phase2::GetToken(bool& bracketed, int32_t& position) {
    // "<" and "%>" come as tokens of their own where XML may be written.
    const int16_t mode = VBVersion >= kVB2008 ? VBParse::kSeparatorsAndXMLTokens : VBParse::kSeparators;
    const std::less<const char16_t*> below;
    for (;;) {
        const std::u16string_view before = LineText;
        int32_t start = 0;
        const std::u16string_view token =
            VBParse::GetNextWord(LineText, VBVersion, mode, start, true, joined_);
        bracketed = start > 1 && before[static_cast<size_t>(start - 2)] == u'[';
        // Handlers may point LineText at a text of their own: positions hold only within the line.
        const bool inLine = !before.empty() && !below(before.data(), tokenLine_.data()) &&
                            !below(tokenLine_.data() + tokenLine_.size(), before.data() + before.size());
        position = start + (inLine ? static_cast<int32_t>(before.data() - tokenLine_.data()) : 0);
        if (VBVersion >= kVB2008 && inLine && !token.empty() && !bracketed &&
            (JumpXML(token, position) || XMLAxisAhead(token)))
            continue;
        return token;
    }
}

int32_t Phase2::KeywordOf(std::u16string_view word) {
    NameLookUp& names = Names();
    if (!names.Locate(word)) return 0;
    int32_t number = 0, type = 0;
    return names.LookUp(modPhase2LookUp::kKeywordScope, 0, number, type, modPhase2LookUp::kKeywordResultType)
               ? number
               : 0;
}

void Phase2::AddProblem(int32_t rule, std::u16string_view text) {
    services_.Problems().Add(rule, FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0, text, 0, 0);
}

// A problem that names a language feature: by its number in the feature table, or by its text.
void Phase2::AddFeatureProblem(int32_t rule, std::u16string_view feature, std::u16string_view text) {
    const int32_t reference = services_.GetProblemRefTextNum(feature);
    if (reference >= 0)
        services_.Problems().Add(rule, FileNr, ProcNr, LineNr, reference, ProblemRefType::LanguageFeature, 0,
                                 text, 0, 0);
    else
        services_.Problems().Add(rule, FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0,
                                 text.empty() ? feature : text, 0, 0);
}

void Phase2::AddUnavailableInVBNet(std::u16string_view feature) {
    AddFeatureProblem(Rules::UnavailableInVBNet, feature);
}

void Phase2::AddStringByteFunction(std::u16string_view word) {
    AddFeatureProblem(Rules::StringByteFunctions, word);
}

bool Phase2::AnalyzeStatement() {
    SingleLineIfCount = 0;
    MultipleStatementsReported = false;
    HandleStatement(StatementHandler::LineChecks, 0);
    StartStatement();
    BeginTokenLine(LineText, lineAsWritten_, 1, LineNr);
    while (!LineText.empty()) {
        bool bracketed = false;
        std::u16string_view token;
        if (VBVersion >= kVB2008) {
            // Outside an embedded expression only a "<" token or a run of dots can begin XML or an
            // axis property: the names, separators and members met most are none of them, and are
            // taken without the position and the XML tests.
            const int common = xml_ ? 0 : VBParse::TakeCommonToken(LineText, VBVersion, token);
            if (common == 1) {
                HandleWord(token, false);
                if (attributeStatement_) return false;
                continue;
            }
            if (common == 0) {
                int32_t position = 0;
                token = GetToken(bracketed, position);
            }
        } else {
            // Without XML literals a token is the next word: taken here, as GetToken takes it, for
            // the many tokens of a walk that need no position; the names, separators and members
            // met most without the tests of what else a word can be.
            const int common = VBParse::TakeCommonToken(LineText, VBVersion, token);
            if (common == 1) {
                HandleWord(token, false);
                // An Attribute statement of a classic module is not a statement of the body.
                if (attributeStatement_) return false;
                continue;
            }
            if (common == 0) {
                const std::u16string_view before = LineText;
                int32_t start = 0;
                token = VBParse::GetNextWord(LineText, VBVersion, VBParse::kSeparators, start, true, joined_);
                bracketed = start > 1 && before[static_cast<size_t>(start - 2)] == u'[';
            }
        }
        if (token.empty()) continue;
        const char16_t c = token[0];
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
                Flags.AfterAs = Flags.AfterNew = false;
                if (Flags.InObjectInitializer) Flags.AssignmentStart = true;
                if (Flags.InAddHandler) {
                    Flags.InAddHandler = false;
                    AddHandlerHandlerPart = true;
                }
                break;
            case u'=':
                Flags.AfterAs = Flags.AfterNew = Flags.IsForStatement = false;
                break;
            case u':':
                if (Trim(LineText).empty()) break;
                if (ContextKind >= 2 && !MultipleStatementsReported) {
                    AddProblem(Rules::MultipleStatementsOnLine);
                    MultipleStatementsReported = true;
                }
                CodeFlow->EndStatement(LineNr);
                IsProcDeclarationLine = false;
                // A single-line lambda ends with its statement.
                while (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 14) PopScope();
                StartStatement();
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
            case u'%':  // the "%>" of an embedded expression that no literal took
                break;
            default:
                if (IsLiteralStart(c)) {
                    LastToken = token;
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
    EndOfLine();
    return true;
}

std::u16string_view Phase2::RestAsWritten() const {
    const char16_t* begin = lowerLine_.data();
    const char16_t* at = LineText.data();
    if (LineText.empty() || std::less<const char16_t*>()(at, begin) ||
        std::less<const char16_t*>()(begin + lowerLine_.size(), at + LineText.size()) ||
        lowerLine_.size() != lineAsWritten_.size())
        return LineText;
    return lineAsWritten_.substr(static_cast<size_t>(at - begin), LineText.size());
}

void Phase2::MarkCaseEntry(int32_t structNr, int32_t entryIndex) {
    if (Blocks.SelectRecords.empty()) return;
    SelectRecord& select = Blocks.SelectRecords.back();
    if (select.EnumStructNr != structNr || entryIndex < 1 ||
        static_cast<size_t>(entryIndex) > select.CoveredEntries.size())
        return;
    select.CoveredEntries[static_cast<size_t>(entryIndex - 1)] = true;
}

void Phase2::StartStatement() {
    EndObjectInitializers();
    EndArgumentLists();
    ++statementsStarted_;
    SavedCount = 0;
    ParseContextCount = 0;
    Flags = StatementFlags();
    Flags.StatementStart = Flags.AssignmentStart = true;
    previousWord_ = {};
    // The class of the word that ended the statement before has no default member to take this
    // one's parentheses: "Set(ByVal value As Bag)" after "Return _bag" called the Bag's Item.
    ClearMemberClass();
    CountStatement();
    Flags.IsConstStatement = false;
}

void Phase2::CountStatement() {
    ProcRecord& proc = Procs()[ProcNr];
    ++proc.STMT;
    // IsInDeclarations, asked of the record already found.
    if (ProcNr == 0 || proc.IsDeclarations)
        ++proc.STMTd;
    else if (IsProcDeclarationLine)
        proc.STMTd = std::max(proc.STMTd, 1);
}

void Phase2::EndOfLine() {
    previousWord_ = {};
    EndObjectInitializers();
    EndArgumentLists();
    while (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 14) PopScope();
    CodeFlow->EndStatement(LineNr);
    for (int32_t i = 0; i < SingleLineIfCount; ++i) {
        CodeFlow->AddEndIf(LineNr);
        CodeFlow->EndStatement(LineNr);
    }
}

void Phase2::HandleWord(std::u16string_view word, bool bracketed) {
    attributeStatement_ = false;
    const std::u16string_view previous = previousWord_;
    previousWord_ = word;
    // Recomputed per word: after the type of "As" or "New" the statement goes on with values
    // (an initializer, further arguments), which are no type names.
    Flags.TypeNameExpected = TypeBlockStructNr == -1 || Flags.TypeOfState == 2 || Flags.AfterNew ||
                             Flags.IsGenericTypeList || Flags.AfterAs || Flags.InInheritsClause;
    const bool dotted = word[0] == u'.' || word[0] == u'!';
    if (dotted && Flags.StatementStart) Flags.StartsWithMember = true;
    if (dotted) Flags.StatementStart = false;
    Flags.StatementFirstWord = Flags.StatementStart && !bracketed;
    // A name written in brackets is never a keyword.
    int32_t keyword = bracketed || dotted ? 0 : KeywordOf(word);
    // No statement goes on with a member access: "Error.Raise" at a statement's start uses a
    // variable that the program named like the statement. Global, which VB.NET writes before a
    // dot only, stays the root of the namespaces there.
    if (keyword >= 256 && Flags.StatementStart && LineText.size() > 1 && LineText[0] == u'.' &&
        (IsAsciiLetter(LineText[1]) || LineText[1] == u'_' || LineText[1] >= 0x80) &&
        !(keyword == Keyword::Global && VBVersion >= kVB2005))
        keyword = 0;
    // Nor is "Error = x" the Error statement: it assigns a variable or parameter named Error.
    if (keyword == Keyword::Error && Flags.StatementStart && LTrim(LineText).starts_with(u'=') &&
        !LTrim(LineText).starts_with(u"=="))
        keyword = 0;
    awsKeyword = keyword;
    // KeywordOf located the word: its lookup below makes that name current again, also after a
    // keyword's handler located other names, since the number of a name stays the number of its
    // text. However the word's handling ends, the word is forgotten: the next line's text is read
    // into the same place, and a word there must be located.
    if (!bracketed && !dotted) {
        locatedWord_ = word;
        locatedName_ = Names().CurrentName();
    }
    struct Forget {
        std::u16string_view& located;
        ~Forget() { located = {}; }
    } forget{locatedWord_};
    const bool atStart = Flags.StatementStart;
    const bool parseContextOpen = ParseContextCount > 0 || SavedCount > 0;
    bool lookUp = true;
    assignNext_ = false;
    const int32_t statementsBefore = statementsStarted_;
    CharacterCodeProblemAdded = false;
    if (keyword != 0) {
        const int32_t usage = DispatchKeyword(keyword, word, lookUp);
        if (!IsInDeclarations() && !bracketed && usage > 0 && usage < Phase2Counters::kKeywordSlots)
            ++counters_.KeywordUsage[static_cast<size_t>(usage)];
        // A query word outside a query is an ordinary name: "Take n" calls a procedure Take.
        const bool ordinaryQueryWord =
            usage == 0 &&
            (keyword == Keyword::QueryWord || keyword == Keyword::From || keyword == Keyword::Aggregate);
        if (keyword >= 256 && atStart && !ordinaryQueryWord) lookUp = false;
        if (keyword == Keyword::Global) lookUp = false;
    }
    if (Flags.LabelsFollow) lookUp = false;
    // The Then or Else of a single-line If starts the statement that follows it.
    if (statementsStarted_ != statementsBefore) return;
    bool enumMemberName = false;
    if (TypeBlockStructNr != 0 && Flags.AssignmentStart) {
        lookUp = false;
        // The value of an Enum member is an expression: its constants are used there.
        enumMemberName = TypeBlockStructNr >= 1 && Structs().IsValid(TypeBlockStructNr) &&
                         Structs()[TypeBlockStructNr].Kind == StructKind::Enum;
    }
    if (lookUp) {
        // A word classic code reserves (As, ByVal, Long...) names nothing a program declares: it
        // is looked up only where a scope may answer it all the same. So is VB.NET's New operator.
        const bool answersNothing = (VBVersion <= kVBA && Keyword::IsReservedInClassicCode(keyword) &&
                                     ReservedWordAnswersNothing(word)) ||
                                    (keyword == Keyword::New && NewOperatorAnswersNothing());
        const bool found = !answersNothing && services_.LookUpWord(*this, word);
        if (!found) {
            if (keyword == 0) Flags.AddressOfPending = false;
            // A name of classic code that nothing of the analysis declares, called where the
            // project references a library this machine lacks, is that library's procedure (the
            // functions of a GlobalMultiUse class are called by their names alone): it may write
            // what it is given, as VB passes a variable ByRef unless the parameter says ByVal.
            // "GetDocId(rs, id)" left id "read, not written" though the library's function fills
            // it. Only a name that starts the statement or is followed by its parentheses is
            // called: one among another call's arguments ("ErrorMsg Err, sFile") is no call of
            // its own. The names the keyword table knows (VarPtr, Get, Mid) keep their handling,
            // and the run-time's own functions and statements, which no type library of this
            // machine declares, write nothing they are given. In a form, user control or other
            // designer such a name is more likely the designer's own method, called without
            // "Me." (Move, TextWidth, PropertyChanged), whose class is no file here either.
            if (keyword == 0 && !dotted && VBVersion <= kVBA && (atStart || NextChar() == u'(') &&
                !LineTextIsPostDotted() && !IsRuntimeName(word) && !Files()[FileNr].IsDesigner &&
                ProjectLacksLibrary())
                BeginBuiltinCall(-ArgumentState::kUnknownMemberCall, false);
            const bool dollarKind = keyword == Keyword::Chr || keyword == Keyword::ChrW ||
                                    keyword == Keyword::DollarFunction ||
                                    keyword == Keyword::ByteStringFunction || keyword == Keyword::Mid;
            if (dollarKind && VBVersion <= kVBA && !parseContextOpen && word.back() != u'$' &&
                NextChar() != u'$' && !IsInDeclarations() && !atStart &&
                (NextChar() == u'(' || word == u"curdir")) {
                // One suggestion per call: a Chr that already got 144 or 145 gets no 52 as well.
                bool smallLiteral =
                    (keyword == Keyword::Chr || keyword == Keyword::ChrW) && CharacterCodeProblemAdded;
                if (!smallLiteral && (keyword == Keyword::Chr || keyword == Keyword::ChrW) &&
                    VBVersion >= kVB4) {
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
    // CallByName d, "Swing", VbMethod calls Swing as surely as d.Swing does. Asked of every word:
    // the name's length is known at compile time, so a word of another length is turned away at
    // once instead of after the length of the text was counted.
    static constexpr std::u16string_view kCallByName = u"callbyname";
    if (!bracketed && !dotted && TextView::EqualsNoCase(word, kCallByName) && !IsInDeclarations())
        RecordCallByName(LineText);
    // Application.OnTime Now + t, "Tick" and Application.Run "Tally" call Tick and Tally.
    static constexpr std::u16string_view kApplication = u"application", kOnTime = u".ontime", kRun = u".run";
    if (dotted && TextView::EqualsNoCase(previous, kApplication) && !IsInDeclarations()) {
        if (TextView::EqualsNoCase(word, kOnTime))
            RecordMacroByName(LineText, 1);
        else if (TextView::EqualsNoCase(word, kRun))
            RecordMacroByName(LineText, 0);
    }
    // A statement keyword is no assignment target: what follows it is read (If x = 1, Do While
    // x = 1), unless the keyword says it is assigned.
    if (assignNext_)
        Flags.AssignmentStart = true;
    else if (enumMemberName || (lookUp && !Flags.LastWordFollowedByMember) || (keyword >= 256 && atStart))
        Flags.AssignmentStart = false;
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
    const bool start = Flags.StatementFirstWord;
    const bool body = !IsInDeclarations();
    const bool classic = VBVersion <= kVBA;
    const bool net = !classic;
    const char16_t next = NextChar();
    auto hand = [&](StatementHandler handler) { HandleStatement(handler, keyword); };
    auto argumentCount = [&] { return VBParse::CountArguments(LineText, VBVersion); };
    switch (keyword) {
        case Keyword::Attribute:
            if (start && classic) {
                LineText = {};
                attributeStatement_ = true;
                lookUp = false;
            }
            break;
        case Keyword::As:
            if (Flags.IsFileStatement)
                hand(StatementHandler::HardCodedPath);
            else
                Flags.AfterAs = true;
            Flags.IsForEachStatement = false;
            break;
        case Keyword::New:
            if (next != u'(') {
                Flags.AfterNew = Flags.TypeNameExpected = true;
                Flags.LastNewClassNr = 0;
            }
            break;
        case Keyword::Select:
            if (body && start && !LineText.empty()) hand(StatementHandler::SelectCase);
            break;
        case Keyword::Case:
            if (body) hand(StatementHandler::Case);
            break;
        case Keyword::Set:
            if (body) {
                assignNext_ = start;
                setAfterDispatch_ = true;
            }
            break;
        case Keyword::Let:
            if (body && start) {
                AddProblem(Rules::LetStatement);
                assignNext_ = true;
            }
            break;
        case Keyword::Erase:
            Flags.IsEraseStatement = start;
            break;
        case Keyword::ReDim:
            if (body && start) Flags.IsReDimStatement = LineDeclares = true;
            break;
        case Keyword::String:
            if (next == u'*') Flags.AfterAs = false;
            break;
        case Keyword::CVDate:
            if (VBVersion >= kVB4 && classic) AddProblem(Rules::CVDate);
            break;
        case Keyword::Dim:
        case Keyword::Static:
        case Keyword::Const:
            if (ContextKind == 3) {
                if (ExecutableSeen)
                    AddProblem(keyword == Keyword::Const ? Rules::ConstantDeclaredInCode
                                                         : Rules::VariableDeclaredInCode);
                else
                    LineDeclares = true;
                if (!IsProcDeclarationLine && ProcNr != 0) ++Procs()[ProcNr].STMTd;
            }
            if (keyword == Keyword::Const) Flags.IsConstStatement = true;
            break;
        case Keyword::CreateObject:
        case Keyword::CreateInstance:
        case Keyword::GetObject:
            hand(StatementHandler::ObjectCreation);
            break;
        case Keyword::Input:
        case Keyword::Mid:
            if (body && start) {
                // "Mid$(s, 1, 1) = x" is the same statement as "Mid(s, 1, 1) = x": its type
                // character is no argument.
                if (keyword == Keyword::Mid && LineText.starts_with(u'$')) LineText = LineText.substr(1);
                hand(StatementHandler::BuiltInCall);
            }
            break;
        case Keyword::Line:
            if (classic && body && start) {
                std::u16string_view rest = LTrim(LineText);
                if (rest.starts_with(u"input") && (rest.size() == 5 || rest[5] == u' ' || rest[5] == u'#')) {
                    hand(StatementHandler::BuiltInCall);
                    lookUp = false;
                    return 256;
                }
            }
            break;
        case Keyword::Seek:
            if (classic && start) {
                lookUp = false;
                return 256;
            }
            break;
        case Keyword::Get:
        case Keyword::Put:
            if (classic && body && start) hand(StatementHandler::BuiltInCall);
            break;
        case Keyword::FileGet:
        case Keyword::FilePut:
            if (net && start) hand(StatementHandler::BuiltInCall);
            break;
        case Keyword::IsNothing:
            if (net) hand(StatementHandler::BuiltInCall);
            break;
        case Keyword::Pointer:
            if (classic) {
                hand(StatementHandler::BuiltInCall);
                if (body) AddUnavailableInVBNet(word);
            }
            break;
        case Keyword::RSet:
            assignNext_ = start;
            break;
        case Keyword::LSet:
            assignNext_ = start;
            if (classic)
                AddFeatureProblem(Rules::UnavailableInVBNet, word,
                                  u"LSet is available for strings but not UDTs");
            break;
        case Keyword::With:
            hand(StatementHandler::With);
            break;
        case Keyword::Using:
            if (start && VBVersion >= kVB2005) hand(StatementHandler::Using);
            break;
        case Keyword::SyncLock:
            if (start && net) hand(StatementHandler::SyncLock);
            break;
        case Keyword::End:
            if (start) hand(StatementHandler::End);
            break;
        case Keyword::Enum:
        case Keyword::Type:
            if (keyword == Keyword::Type && !classic) break;
            if (TypeBlockStructNr == 0 && IsInDeclarations()) TypeBlockStructNr = -1;
            break;
        case Keyword::If:
        case Keyword::ElseIf:
        case Keyword::Then:
        case Keyword::Else:
            if (body) hand(StatementHandler::IfBlock);
            break;
        case Keyword::Do:
        case Keyword::For:
        case Keyword::While:
        case Keyword::Until:
        case Keyword::Loop:
        case Keyword::Next:
        case Keyword::Wend:
            if (body) hand(StatementHandler::Loop);
            if (keyword == Keyword::For && body) assignNext_ = true;
            break;
        case Keyword::Each:
            Flags.IsForStatement = false;
            Flags.IsForEachStatement = true;
            break;
        case Keyword::In:
            Flags.ForEachCollection = Flags.IsForEachStatement;
            Flags.IsForEachStatement = false;
            Flags.AfterAs = false;
            break;
        case Keyword::And:
            if (Flags.ConditionHasComparison && !Flags.ShortCircuitReported) {
                if (net)
                    AddFeatureProblem(Rules::ShortCircuitLogic, u"AndAlso");
                else
                    AddProblem(Rules::ShortCircuitLogic);
                Flags.ShortCircuitReported = true;
            }
            if (Flags.InCondition && ProcNr != 0) ++Procs()[ProcNr].CC2Extra;
            break;
        case Keyword::Or:
            if (Flags.ConditionHasComparison && net && !Flags.ShortCircuitReported) {
                AddFeatureProblem(Rules::ShortCircuitLogic, u"OrElse");
                Flags.ShortCircuitReported = true;
            }
            if (Flags.InCondition && ProcNr != 0) ++Procs()[ProcNr].CC2Extra;
            break;
        case Keyword::AndAlso:
        case Keyword::OrElse:
        case Keyword::Xor:
        case Keyword::Eqv:
        case Keyword::Imp:
            if (Flags.InCondition && ProcNr != 0) ++Procs()[ProcNr].CC2Extra;
            break;
        case Keyword::TypeOf:
            Flags.TypeOfState = 1;
            break;
        case Keyword::Is:
            if (Flags.TypeOfState == 1) Flags.TypeOfState = 2;
            break;
        case Keyword::GoTo:
        case Keyword::GoSub:
        case Keyword::On:
        case Keyword::Error:
        case Keyword::Erl:
        case Keyword::Resume:
            if (body) hand(StatementHandler::Jump);
            break;
        case Keyword::Call:
            if (body && start) {
                AddProblem(Rules::CallStatement);
                Flags.IsCallStatement = true;
            }
            break;
        case Keyword::AddressOf:
            if (VBVersion >= kVB5) Flags.AddressOfPending = true;
            break;
        case Keyword::Return:
        case Keyword::Exit:
        case Keyword::Yield:
        case Keyword::Throw:
        case Keyword::Continue:
            if (body && start) hand(StatementHandler::ExitOrReturn);
            break;
        case Keyword::Try:
        case Keyword::Catch:
        case Keyword::When:
        case Keyword::Finally:
            if (net && ContextKind == 3) hand(StatementHandler::TryBlock);
            break;
        case Keyword::Stop:
            if (body && start) {
                AddProblem(Rules::StopStatement);
                ++counters_.KeywordStatements[7];
            }
            break;
        case Keyword::IIf:
            if (next == u'(' && argumentCount() == 3) AddProblem(Rules::IIfFunction);
            break;
        case Keyword::Choose:
            if (next == u'(' && argumentCount() > 1) AddProblem(Rules::ChooseFunction);
            break;
        case Keyword::Switch:
            if (next == u'(') AddProblem(Rules::SwitchFunction);
            break;
        case Keyword::FileCommand:
        case Keyword::FolderCommand:
            if (classic && Flags.StatementStart) hand(StatementHandler::HardCodedPath);
            break;
        case Keyword::Name:
            if (classic && body && start && next != u'=' && next != u'.') {
                Flags.IsFileStatement = true;
                hand(StatementHandler::HardCodedPath);
            } else {
                return 0;
            }
            break;
        case Keyword::Open:
            if (classic && body && start) {
                Flags.IsFileStatement = true;
                const std::u16string_view rest = LineText;
                const int32_t forPos = VBParseShared::FindKeyword(1, rest, u"for", VBVersion);
                if (forPos > 1) {
                    const int32_t asPos = VBParseShared::FindKeyword(forPos + 4, rest, u"as", VBVersion);
                    if (asPos > forPos + 4) {
                        std::u16string_view number = LTrim(rest.substr(static_cast<size_t>(asPos + 1)));
                        if (!number.empty() && number[0] == u'#') number = number.substr(1);
                        if (!number.empty() && IsDigit(number[0])) AddProblem(Rules::FixedFileNumber);
                    }
                    if (Find(rest, u" for random") > 0 || rest.starts_with(u"for random"))
                        StatementRules::RandomFileAccess(services_.Problems(), FileNr, ProcNr, LineNr);
                }
                hand(StatementHandler::HardCodedPath);
            }
            break;
        case Keyword::FileOpen:
            if (net && next == u'(') {
                std::u16string_view rest = LTrim(LTrim(LineText).substr(1));
                size_t n = 0;
                while (n < rest.size() && IsDigit(rest[n])) ++n;
                if (n > 0 && LTrim(rest.substr(n)).starts_with(u",")) AddProblem(Rules::FixedFileNumber);
            }
            break;
        case Keyword::RaiseEvent:
            if (VBModules().IsValid(VBModuleNr)) AddParseScope(VBModules()[VBModuleNr].LogModule, 9);
            break;
        case Keyword::Global:
            if (VBVersion >= kVB2005) {
                AddParseScope(ProjNr, 0);
                lookUp = false;
                return 310;
            }
            break;
        case Keyword::Handles:
            if (net) {
                SaveParseContext();
                Flags.InHandlesClause = Flags.InEventOrHandles = true;
            }
            break;
        case Keyword::Implements:
            if (net) {
                SaveParseContext();
                Flags.InImplementsClause = true;
                if (ProcNr != 0) {
                    const ProcRecord& proc = Procs()[ProcNr];
                    if (proc.IsEvent || proc.CustomEventPart != CustomEventPart::None)
                        Flags.InImplementsOfEvent = true;
                    else
                        Flags.InImplementsOfProc = true;
                }
            }
            break;
        case Keyword::Inherits:
            if (net) Flags.InInheritsClause = Flags.TypeNameExpected = true;
            break;
        case Keyword::Event:
            Flags.InEventOrHandles = true;
            break;
        case Keyword::Of:
            if (VBVersion >= kVB2005) Flags.IsGenericTypeList = Flags.TypeNameExpected = true;
            break;
        case Keyword::AddHandler:
            if (net) {
                SaveParseContext();
                Flags.InAddHandler = Flags.InAddOrRemoveHandler = true;
                AddHandlerEventNr = 0;
                AddHandlerHandlerPart = false;
            }
            break;
        case Keyword::RemoveHandler:
            if (net) Flags.InRemoveHandler = Flags.InAddOrRemoveHandler = true;
            break;
        case Keyword::TextCompare:
            StatementRules::TextComparison(services_.Problems(), FileNr, ProcNr, LineNr);
            break;
        case Keyword::CType:
            if (net && next == u'(') AddProblem(Rules::CTypeSlowerThanDirectCast);
            break;
        case Keyword::Asc:
        case Keyword::AscW:
        case Keyword::AscB:
        case Keyword::Chr:
        case Keyword::ChrW:
            if (next == u'(') hand(StatementHandler::CharacterCode);
            break;
        case Keyword::SuppressFinalize:
            if (net && ProcNr != 0 && LogModules().IsValid(Procs()[ProcNr].LogModuleNr)) {
                std::u16string implemented = Procs()[ProcNr].ImplementsList();
                for (auto& ch : implemented) ch = CaseFold::Lower(ch);
                if (implemented.find(u"idisposable.dispose") != std::u16string::npos)
                    LogModules()[Procs()[ProcNr].LogModuleNr].SuppressFinalizeCalled = true;
            }
            break;
        case Keyword::Shadows:
            if (net) AddProblem(Rules::ShadowsKeyword);
            break;
        case Keyword::Function:
        case Keyword::Sub:
        case Keyword::Iterator: {
            const int32_t scopes = ScopeCount;
            hand(StatementHandler::Lambda);
            // The keyword of a lambda is no name.
            if (ScopeCount > scopes) lookUp = false;
            break;
        }
        case Keyword::From:
        case Keyword::Aggregate:
            if (VBVersion < kVB2008) return 0;
            Flags.InQuery = true;
            if (keyword == Keyword::From && VBVersion >= kVB2010)
                hand(StatementHandler::CollectionInitializer);
            break;
        case Keyword::QueryWord:
            if (!Flags.InQuery) return 0;
            break;
        case Keyword::NotInVBNet:
            if (classic && body) AddUnavailableInVBNet(word);
            break;
        case Keyword::IsEmpty:
            if (classic && body)
                AddFeatureProblem(Rules::UnavailableInVBNet, word,
                                  u"IsEmpty => IsNothing behaves differently for vbNullString");
            break;
        case Keyword::OleServerBusy:
            if (classic && body) AddFeatureProblem(Rules::OLEAutomationUnavailable, word);
            break;
        case Keyword::AppLogging:
            if (classic && body) AddFeatureProblem(Rules::EventLogModel, word);
            break;
        case Keyword::DdeLink:
            if (classic && body) {
                std::u16string_view text;
                const ProblemSite at =
                    FeatureSite(services_.GetProblemRefTextNum(word), FileNr, ProcNr, LineNr, word, text);
                RaiseDDEUnsupported(services_.Problems(), at, 0, text);
            }
            break;
        case Keyword::DoEvents:
            if (classic && body && next == u'(') AddProblem(Rules::DoEventsReturnsNoValue);
            break;
        case Keyword::ByteFunction:
        case Keyword::ByteStringFunction:
            if (classic && body) AddStringByteFunction(word);
            break;
        case Keyword::ScaleMode:
            if (classic && body) {
                std::u16string_view text;
                const ProblemSite at =
                    FeatureSite(services_.GetProblemRefTextNum(word), FileNr, ProcNr, LineNr, word, text);
                RaiseScaleModeTwips(services_.Problems(), at, 0, text);
            }
            break;
        case Keyword::DragAndDrop:
            if (classic && body) {
                std::u16string_view text;
                const ProblemSite at =
                    FeatureSite(services_.GetProblemRefTextNum(word), FileNr, ProcNr, LineNr, word, text);
                RaiseDragAndDropRewrite(services_.Problems(), at, text);
            }
            break;
        case Keyword::Interval:
            if (classic && body) AddProblem(Rules::TimerInterval);
            break;
        case Keyword::ByVal:
        case Keyword::ByRef:
            if (classic && body && !IsProcDeclarationLine) {
                AddProblem(Rules::ByValByRefInAPICalls);
                // "ByVal x" as an argument hands the Declare a copy of x's value: the callee
                // cannot write x, whatever its parameter says.
                if (keyword == Keyword::ByVal && Args.InArgumentList == 1) Args.ArgumentIsExpression = true;
            }
            break;
        default:
            break;
    }
    return keyword;
}

ProblemSite FeatureSite(int32_t reference, int32_t fileNr, int32_t procNr, int32_t lineNr,
                        std::u16string_view feature, std::u16string_view& text) {
    if (reference >= 0) return {fileNr, procNr, lineNr, reference, ProblemRefType::LanguageFeature, 0};
    if (text.empty()) text = feature;
    return {fileNr, procNr, lineNr, 0, ProblemRefType::None, 0};
}

void RaiseDDEUnsupported(ProblemStore& store, const ProblemSite& at, int32_t value,
                         std::u16string_view text) {
    store.Add(Rules::DDEUnsupported, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, value, text,
              at.VBModuleNr, 0);
}

void RaiseScaleModeTwips(ProblemStore& store, const ProblemSite& at, int32_t value,
                         std::u16string_view text) {
    store.Add(Rules::ScaleModeTwips, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, value, text,
              at.VBModuleNr, 0);
}

void RaiseDragAndDropRewrite(ProblemStore& store, const ProblemSite& at, std::u16string_view text) {
    store.Add(Rules::DragAndDropRewrite, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, text,
              at.VBModuleNr, 0);
}

}  // namespace codrovan
