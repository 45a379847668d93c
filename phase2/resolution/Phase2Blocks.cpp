// Blocks, conditions and loops of the phase-2 statement analysis.
#include <algorithm>

#include "phase1/ErrorMessage.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Flow.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "phase2/semantics/CaseCond.h"
#include "platform/VBError.h"
#include "tables/Tables.h"
#include "tables/language/Eval2.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::LTrim;
using TextView::Trim;
// A plain u"..." beside a view has its length counted unit by unit on every comparison: the
// compiler does not fold the count for char16_t literals. The statement handlers compare the next
// word with a dozen keywords each time.
using namespace std::string_view_literals;

namespace {

constexpr int32_t kVBA = 7, kVB2005 = 10;
// Node kinds of the graph that phase 2 passes as statement kinds.
constexpr int32_t kSelectNode = 7, kTryNode = 9, kForNode = 12, kDoNode = 13, kWhileNode = 14, kNextNode = 15,
                  kLoopNode = 16, kWendNode = 17;
// Deepest nesting the procedure record keeps (a byte): deeper nesting saturates.
constexpr int32_t kMaxRecordedDepth = 255;

std::u16string_view BlockName(int32_t keyword, int32_t closing) {
    switch (keyword) {
        case Keyword::Try:
            return u"Try"sv;
        case Keyword::Catch:
            return u"Catch"sv;
        case Keyword::Finally:
            return u"Finally"sv;
        case Keyword::Using:
            return u"Using"sv;
        case Keyword::SyncLock:
            return u"SyncLock"sv;
        case Keyword::If:
            return closing == Keyword::End ? u"If..End If"sv : u"If..Then"sv;
        case Keyword::ElseIf:
            return u"ElseIf"sv;
        case Keyword::Else:
            return u"Else"sv;
        case Keyword::For:
            return u"For"sv;
        case Keyword::While:
            return u"While"sv;
        case Keyword::Select:
            return u"Select"sv;
        case Keyword::With:
            return u"With"sv;
        case Keyword::Case:
            return u"Case"sv;
        case Keyword::Do:
            return u"Do"sv;
        default:
            return {};
    }
}

}  // namespace

bool Phase2Flow::Handle(StatementHandler handler, Phase2& walk, int32_t keyword) {
    switch (handler) {
        case StatementHandler::LineChecks:
            LineChecks(walk);
            return true;
        case StatementHandler::Literal:
            CheckMagicNumber(walk, walk.LastToken);
            return true;
        case StatementHandler::SelectCase:
            SelectCase(walk);
            return true;
        case StatementHandler::Case:
            Case(walk);
            return true;
        case StatementHandler::End:
            End(walk);
            return true;
        case StatementHandler::IfBlock:
            IfBlock(walk, keyword);
            return true;
        case StatementHandler::Loop:
            Loop(walk, keyword);
            return true;
        case StatementHandler::Jump:
            Jump(walk, keyword);
            return true;
        case StatementHandler::ExitOrReturn:
            ExitOrReturn(walk, keyword);
            return true;
        case StatementHandler::TryBlock:
            TryBlock(walk, keyword);
            return true;
        case StatementHandler::HardCodedPath:
            CheckPath(walk, keyword == Keyword::FolderCommand);
            return true;
        case StatementHandler::CharacterCode:
            CharacterCode(walk, keyword);
            return true;
        case StatementHandler::With:
            if (walk.Flags.StatementFirstWord && !walk.IsInDeclarations()) {
                walk.Flags.IsWithStatement = true;
                OpenBlock(walk, Keyword::With);
            }
            return false;  // the With scopes are the word lookup's
        case StatementHandler::Using:
        case StatementHandler::SyncLock:
            OpenBlock(walk, keyword);
            return true;
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

ProcRecord* Phase2Flow::Proc(Phase2& walk) const {
    return walk.ProcNr != 0 && Procs().IsValid(walk.ProcNr) ? &Procs()[walk.ProcNr] : nullptr;
}

void Phase2Flow::Add(Phase2& walk, int32_t rule, std::u16string_view text, int32_t vbModuleNr) {
    services_.Problems().Add(rule, walk.FileNr, walk.ProcNr, walk.LineNr, 0, ProblemRefType::None, 0, text,
                             vbModuleNr, 0);
}

void Phase2Flow::AddSingleLineIf(Phase2& walk) {
    Add(walk, Rules::SingleLineIf, {});
}

void Phase2Flow::AddFeature(Phase2& walk, int32_t rule, std::u16string_view feature, std::u16string_view text,
                            int32_t lineNr, int32_t value, int32_t lastLineNr, int32_t vbModuleNr) {
    const int32_t line = lineNr != 0 ? lineNr : walk.LineNr;
    const int32_t reference = services_.GetProblemRefTextNum(feature);
    if (reference >= 0)
        services_.Problems().Add(rule, walk.FileNr, walk.ProcNr, line, reference,
                                 ProblemRefType::LanguageFeature, value, text, vbModuleNr, lastLineNr);
    else
        services_.Problems().Add(rule, walk.FileNr, walk.ProcNr, line, 0, ProblemRefType::None, value,
                                 text.empty() ? feature : text, vbModuleNr, lastLineNr);
}

std::u16string_view Phase2Flow::PeekNextWord(const Phase2& walk) {
    const std::u16string_view rest = LTrim(walk.LineText);
    size_t n = 0;
    if (!rest.empty() && rest[0] == u'-') ++n;  // On Error GoTo -1
    while (n < rest.size() && TextView::IsWordChar(rest[n])) ++n;
    return rest.substr(0, n);
}

std::u16string_view Phase2Flow::TakeNextWord(Phase2& walk) {
    const std::u16string_view word = PeekNextWord(walk);
    const std::u16string_view rest = LTrim(walk.LineText);
    walk.LineText = rest.substr(word.size());
    return word;
}

std::u16string_view Phase2Flow::StatementRest(std::u16string_view text) {
    const size_t colon = TextView::FindOutsideStrings(text, u":"sv);
    return colon == std::u16string_view::npos ? text : text.substr(0, colon);
}

void Phase2Flow::CountKeyword(Phase2& walk, int32_t key) {
    if (walk.IsInDeclarations()) return;
    if (key > 0 && key < Phase2Counters::kKeywordSlots)
        ++walk.Counters().KeywordStatements[static_cast<size_t>(key)];
    if (ProcRecord* proc = Proc(walk)) ++proc->STMTc;
}

void Phase2Flow::RaiseConditionDepth(Phase2& walk) {
    ++walk.ConditionDepth;
    if (ProcRecord* proc = Proc(walk))
        proc->DCOND = static_cast<uint8_t>(
            std::max<int32_t>(proc->DCOND, std::min(walk.ConditionDepth, kMaxRecordedDepth)));
}

void Phase2Flow::RaiseLoopDepth(Phase2& walk) {
    ++walk.LoopDepth;
    if (ProcRecord* proc = Proc(walk))
        proc->DLOOP =
            static_cast<uint8_t>(std::max<int32_t>(proc->DLOOP, std::min(walk.LoopDepth, kMaxRecordedDepth)));
    RaiseConditionDepth(walk);
}

void Phase2Flow::LowerDepths(Phase2& walk, bool loop) {
    if (loop) walk.LoopDepth = std::max(0, walk.LoopDepth - 1);
    walk.ConditionDepth = std::max(0, walk.ConditionDepth - 1);
}

// ---------------------------------------------------------------------------------------------
// Empty blocks

void Phase2Flow::OpenBlock(Phase2& walk, int32_t keyword) {
    BlockFlowState& blocks = walk.Blocks;
    blocks.BlockKeyword = keyword;
    blocks.BlockLine = walk.LineNr;
    if (const ProcRecord* proc = Proc(walk)) {
        blocks.BlockStatementMark = proc->STMT - proc->STMTd;
        blocks.BlockCommentMark = walk.CommentsSeen();
    }
}

void Phase2Flow::CloseBlock(Phase2& walk, int32_t closing) {
    BlockFlowState& blocks = walk.Blocks;
    const ProcRecord* proc = Proc(walk);
    if (blocks.BlockLine > 0 && proc != nullptr) {
        const int32_t n = proc->STMT - proc->STMTd - blocks.BlockStatementMark;
        const bool selectByFirstCase = blocks.BlockKeyword == Keyword::Select && closing == Keyword::Case;
        const std::u16string_view name = BlockName(blocks.BlockKeyword, closing);
        if (n <= 1 && !selectByFirstCase && !name.empty()) {
            const bool throughLine = (closing == Keyword::End && blocks.BlockKeyword != Keyword::Case &&
                                      blocks.BlockKeyword != Keyword::Else) ||
                                     closing == Keyword::Loop || closing == Keyword::Next ||
                                     closing == Keyword::Wend;
            const int32_t lastLine = throughLine ? walk.LineNr : walk.LineNr - 1;
            const int32_t value = walk.CommentsSeen() == blocks.BlockCommentMark ? 2 : 1;
            AddFeature(walk, Rules::EmptyBlock, name, {}, blocks.BlockLine, value, lastLine);
        }
    }
    blocks.BlockKeyword = 0;
    blocks.BlockLine = 0;
}

// ---------------------------------------------------------------------------------------------
// Conditions

Variant Phase2Flow::Evaluate(Phase2& walk, std::u16string_view text) {
    // A resolver that is not installed is a fault of the assembly, not of the condition.
    IConstant* const resolver = walk.ConstantsHere();
    try {
        return walk.EvaluateWith(resolver, text);
    } catch (const VBError&) {
        // A run-time error of the expression (overflow, type mismatch, division by zero): its
        // value is not known before run time.
        return Variant::FromError(20001);
    }
}

Variant& Phase2Flow::EvaluateCondition(Phase2& walk, int32_t keyword, bool requireBoolean) {
    // The answer outlives this routine's object, which is made for each statement: its string
    // keeps its room from one condition to the next. The graph copies a condition's text, and a
    // string made for each condition was thrown away.
    static thread_local Variant condition;
    const std::u16string_view lower = walk.LineText;
    const std::u16string_view written = walk.RestAsWritten();
    size_t end = std::u16string_view::npos;
    if (keyword == Keyword::ElseIf || (keyword == Keyword::If && walk.VBVersion > kVBA)) {
        const int32_t then = VBParseShared::FindKeyword(1, lower, u"then"sv, walk.VBVersion);
        if (then == 0) return condition = Variant();
        end = static_cast<size_t>(then - 1);
    } else if (keyword == Keyword::If) {
        const int32_t then = VBParseShared::FindKeyword(1, lower, u"then"sv, walk.VBVersion);
        const int32_t jump = VBParseShared::FindKeyword(1, lower, u"goto"sv, walk.VBVersion);
        const int32_t first = then == 0 ? jump : (jump == 0 ? then : std::min(then, jump));
        if (first == 0) return condition = Variant();
        end = static_cast<size_t>(first - 1);
    } else {
        end = StatementRest(lower).size();
    }
    const std::u16string_view text = Trim(written.substr(0, std::min(end, written.size())));
    if (text.empty()) return condition = Variant();
    // Many conditions begin with a call or an index of the program's own ("If Npcs(i).Dead"),
    // which no constant is: the evaluator would resolve the arguments only to answer an Error,
    // and any Error makes the condition its text.
    const Variant value =
        Eval2::BeginsWithUnknownCall(text) ? Variant::FromError(20001) : Evaluate(walk, text);
    if (value.IsError()) {
        // Nearly every condition is no constant: its text is the answer.
        condition.AssignString(text);
        return condition;
    }
    if (value.Type() == VariantType::Boolean || requireBoolean) {
        bool result = false;
        try {
            result = VariantOps::CBool(value).BooleanValue();
        } catch (const VBError&) {
            // Only the conversion's own error (a constant that is no Boolean) is a finding of the
            // user's code; any other failure is the analysis's and goes to the line's handler.
            Add(walk, Rules::ConditionAlwaysTrueOrFalse, VariantToVBLiteral(value), walk.VBModuleNr);
            return condition = Variant::FromBoolean(false);
        }
        const bool selectTrueIdiom = (keyword == Keyword::Select || keyword == Keyword::Case) &&
                                     TextView::EqualsNoCase(text, u"true"sv);
        if (!selectTrueIdiom)
            AddFeature(walk, Rules::ConditionAlwaysTrueOrFalse, result ? u"True" : u"False", text, 0, 0, 0,
                       walk.VBModuleNr);
        return condition = Variant::FromBoolean(result);
    }
    Add(walk, Rules::ConditionAlwaysTrueOrFalse, VariantToVBLiteral(value), walk.VBModuleNr);
    return condition = value;
}

// ---------------------------------------------------------------------------------------------
// If blocks

void Phase2Flow::IfBlock(Phase2& walk, int32_t keyword) {
    StatementFlags& flags = walk.Flags;
    ProcRecord* proc = Proc(walk);
    Indentation& indentation = services_.FileIndentation(walk.FileNr);
    const bool start = flags.StatementFirstWord;
    switch (keyword) {
        case Keyword::If:
            if (!start) return;
            RaiseConditionDepth(walk);
            flags.ConditionHasComparison = flags.InCondition = true;
            {
                const Variant& condition = EvaluateCondition(walk, 258, true);
                OpenBlock(walk, Keyword::If);
                walk.CodeFlow->AddIfThen(walk.LineNr, condition);
            }
            CountKeyword(walk, Keyword::If);
            walk.Blocks.IfConditionOpen = true;
            return;
        case Keyword::ElseIf:
            if (!start) return;
            flags.ConditionHasComparison = flags.InCondition = flags.IsElseIfCondition = true;
            indentation.Undent(walk.LineNr);
            {
                const Variant& condition = EvaluateCondition(walk, 259, true);
                CloseBlock(walk, Keyword::ElseIf);
                OpenBlock(walk, Keyword::ElseIf);
                walk.CodeFlow->AddElseIf(walk.LineNr, condition);
            }
            CountKeyword(walk, Keyword::ElseIf);
            return;
        case Keyword::Then:
            if (flags.LastWordFollowedByMember) return;
            walk.Blocks.IfConditionOpen = false;
            if (proc != nullptr) ++proc->CC;
            if (Trim(walk.LineText).empty()) {
                indentation.Indent(walk.LineNr);
                return;
            }
            AddSingleLineIf(walk);
            if (flags.IsElseIfCondition) {
                indentation.Indent(walk.LineNr);
            } else {
                LowerDepths(walk, false);
                ++walk.SingleLineIfCount;
            }
            walk.Blocks.BlockLine = walk.Blocks.BlockKeyword = 0;
            {
                const bool isElseIf = flags.IsElseIfCondition;
                if (walk.NextChar() != u':') walk.StartStatement();
                if (!isElseIf && SingleLineIfJump(walk, Keyword::Then)) walk.Flags.JumpTargetExpected = true;
            }
            return;
        case Keyword::Else: {
            if (flags.LastWordFollowedByMember) return;
            const bool singleLine = !start;
            if (singleLine) walk.CodeFlow->EndStatement(walk.LineNr);
            if (!singleLine) {
                indentation.Undent(walk.LineNr);
                indentation.Indent(walk.LineNr);
                CloseBlock(walk, Keyword::Else);
            }
            CountKeyword(walk, Keyword::Else);
            walk.CodeFlow->AddElse(walk.LineNr);
            if (walk.NextChar() != u':') {
                walk.StartStatement();
                if (singleLine) walk.CountStatement();
            }
            if (singleLine && SingleLineIfJump(walk, Keyword::Else)) walk.Flags.JumpTargetExpected = true;
            return;
        }
        default:
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Loops

Variant Phase2Flow::CheckForLoop(Phase2& walk) {
    const std::u16string_view lower = StatementRest(walk.LineText);
    const std::u16string_view written = walk.RestAsWritten().substr(0, lower.size());
    const size_t equals = TextView::FindOutsideStrings(lower, u"="sv);
    if (equals == std::u16string_view::npos) return Variant();
    const int32_t to =
        VBParseShared::FindKeyword(static_cast<int32_t>(equals) + 1, lower, u"to"sv, walk.VBVersion);
    if (to == 0) return Variant();
    const int32_t step = VBParseShared::FindKeyword(to + 2, lower, u"step"sv, walk.VBVersion);
    const auto toPos = static_cast<size_t>(to - 1);
    const size_t endStop = step > 0 ? static_cast<size_t>(step - 1) : written.size();
    const std::u16string_view startText = Trim(written.substr(equals + 1, toPos - equals - 1));
    const std::u16string_view endText = Trim(written.substr(toPos + 2, endStop - toPos - 2));
    const Variant startValue = Evaluate(walk, startText);
    const Variant endValue = Evaluate(walk, endText);
    // Without a Step the step is 1, the value the literal 1 evaluates to: most loops have none, and
    // the evaluator need not read it.
    const Variant stepValue = step > 0
                                  ? Evaluate(walk, Trim(written.substr(static_cast<size_t>(step - 1) + 4)))
                                  : Variant::FromDouble(1);
    const bool numeric = startValue.IsNumber() && endValue.IsNumber() && stepValue.IsNumber();
    std::u16string_view text;
    Variant runs;
    if (numeric) {
        const double s = VariantOps::ToDouble(startValue), e = VariantOps::ToDouble(endValue),
                     d = VariantOps::ToDouble(stepValue);
        const bool run = d >= 0 ? s <= e : s >= e;
        runs = Variant::FromBoolean(run);
        if (!run)
            text = d < 0 ? u"Loop will not run: start<end but step is negative"
                         : u"Loop will not run: start>end";
        else if (s == e)
            text = u"Start and end values are identical";
        else if ((d > 0 && s + d > e) || (d < 0 && s + d < e))
            text = u"End value is reached after first iteration";
        if (step > 0 && d == 1) Add(walk, Rules::ForStepOne, {});
        if (text.empty() && step > 0 && d == 0 && run) text = u"Step is zero. Loop does not advance.";
    } else if (step > 0 && stepValue.IsNumber() && VariantOps::ToDouble(stepValue) == 1) {
        Add(walk, Rules::ForStepOne, {});
    }
    if (text.empty() && TextView::EqualsNoCase(startText, endText))
        text = u"Start and end values are identical";
    if (!text.empty()) Add(walk, Rules::ForConditionsIllogical, text);
    return runs;
}

int32_t Phase2Flow::CountNextVariables(Phase2& walk) {
    const std::u16string_view rest = Trim(StatementRest(walk.LineText));
    int32_t count = 1;
    if (!rest.empty()) count = TextView::CountOutsideStrings(rest, u',') + 1;
    if (count > 1) Add(walk, Rules::NextEndsMultipleLoops, {});
    walk.Flags.IsNextStatement = true;
    return count;
}

void Phase2Flow::Loop(Phase2& walk, int32_t keyword) {
    StatementFlags& flags = walk.Flags;
    ProcRecord* proc = Proc(walk);
    BlockFlowState& blocks = walk.Blocks;
    Indentation& indentation = services_.FileIndentation(walk.FileNr);
    const bool start = flags.StatementFirstWord;
    switch (keyword) {
        case Keyword::Do:
            RaiseLoopDepth(walk);
            CountKeyword(walk, Keyword::Do);
            indentation.Indent(walk.LineNr);
            OpenBlock(walk, Keyword::Do);
            blocks.DoPending = !Trim(StatementRest(walk.LineText)).empty();
            if (!blocks.DoPending)
                walk.CodeFlow->AddLoopStart(walk.LineNr, kDoNode, Variant::FromBoolean(true));
            return;
        case Keyword::For: {
            if (!start) return;
            if (proc != nullptr) ++proc->CC;
            RaiseLoopDepth(walk);
            flags.IsForStatement = true;
            CountKeyword(walk, Keyword::For);
            indentation.Indent(walk.LineNr);
            OpenBlock(walk, Keyword::For);
            const bool forEach = PeekNextWord(walk) == u"each"sv;
            const Variant runs = forEach ? Variant() : CheckForLoop(walk);
            walk.CodeFlow->AddLoopStart(walk.LineNr, kForNode, runs);
            return;
        }
        case Keyword::While:
        case Keyword::Until: {
            const bool afterDo = blocks.DoPending && !start;
            const bool afterLoop = blocks.LoopPending && !start;
            if (keyword == Keyword::While && start) {
                RaiseLoopDepth(walk);
                Add(walk, Rules::WhileLoop, {});
                CountKeyword(walk, Keyword::While);
                indentation.Indent(walk.LineNr);
                OpenBlock(walk, Keyword::While);
            } else if (!afterDo && !afterLoop) {
                return;
            }
            auto& counters = walk.Counters();
            if (afterDo) ++(keyword == Keyword::While ? counters.DoWhileLoops : counters.DoUntilLoops);
            if (afterLoop) ++(keyword == Keyword::While ? counters.LoopWhileLoops : counters.LoopUntilLoops);
            if (proc != nullptr) ++proc->CC;
            flags.InCondition = true;
            Variant& condition = EvaluateCondition(walk, keyword, true);
            if (keyword == Keyword::Until && condition.Type() == VariantType::Boolean)
                condition = Variant::FromBoolean(!condition.BooleanValue());
            if (start)
                walk.CodeFlow->AddLoopStart(walk.LineNr, kWhileNode, condition);
            else if (afterDo)
                walk.CodeFlow->AddLoopStart(walk.LineNr, kDoNode, condition);
            else
                walk.CodeFlow->AddLoopEnd(walk.LineNr, kLoopNode, condition);
            blocks.DoPending = blocks.LoopPending = false;
            return;
        }
        case Keyword::Loop:
        case Keyword::Next:
        case Keyword::Wend:
            if (!start) return;
            CloseLoop(walk, keyword, keyword == Keyword::Loop && !Trim(StatementRest(walk.LineText)).empty());
            return;
        default:
            return;
    }
}

void Phase2Flow::CloseLoop(Phase2& walk, int32_t keyword, bool withCondition) {
    Indentation& indentation = services_.FileIndentation(walk.FileNr);
    const int32_t loops = keyword == Keyword::Next ? CountNextVariables(walk) : 1;
    for (int32_t i = 0; i < loops; ++i) {
        LowerDepths(walk, true);
        indentation.Undent(walk.LineNr);
        if (keyword == Keyword::Loop && withCondition)
            walk.Blocks.LoopPending = true;
        else
            walk.CodeFlow->AddLoopEnd(walk.LineNr,
                                      keyword == Keyword::Loop   ? kLoopNode
                                      : keyword == Keyword::Next ? kNextNode
                                                                 : kWendNode,
                                      Variant::FromBoolean(true));
        CloseBlock(walk, keyword);
    }
    CountKeyword(walk, keyword);
}

// ---------------------------------------------------------------------------------------------
// Select Case

void Phase2Flow::SelectCase(Phase2& walk) {
    ProcRecord* proc = Proc(walk);
    const bool withCase = PeekNextWord(walk) == u"case"sv;
    if (withCase) {
        if (proc != nullptr) {
            --proc->CC;
            proc->CC3Extra += 2;
        }
    } else {
        if (proc != nullptr) ++proc->CC3Extra;
        EvaluateCondition(walk, 268, false);
    }
    RaiseConditionDepth(walk);
    CountKeyword(walk, Keyword::Select);
    walk.Flags.InCondition = walk.Flags.IsSelectCaseExpression = true;

    SelectRecord select;
    select.StartLine = walk.LineNr;
    // The walk's resolver, which lives as long as the walk and its open Select blocks.
    std::shared_ptr<IConstant> resolver(std::shared_ptr<IConstant>(), walk.ConstantsHere());
    select.Resolver = resolver;
    select.Cases = std::make_shared<CaseCond>();
    select.Cases->Init(resolver.get(), walk.VBVersion);
    std::u16string_view expression = Trim(StatementRest(walk.RestAsWritten()));
    if (TextView::StartsWithNoCase(expression, u"case "sv)) expression = LTrim(expression.substr(5));
    select.TypeName = services_.Expressions().ExpressionDatatype(expression, walk.ContextKind, walk.ContextNr,
                                                                 select.EnumStructNr);
    if (select.EnumStructNr != 0 && Structs().IsValid(select.EnumStructNr))
        select.CoveredEntries.assign(Structs()[select.EnumStructNr].Entries.size(), false);
    else
        select.EnumStructNr = 0;
    walk.Blocks.SelectRecords.push_back(std::move(select));

    services_.FileIndentation(walk.FileNr).Indent(walk.LineNr);
    OpenBlock(walk, Keyword::Select);
    walk.CodeFlow->AddSelect(walk.LineNr);
}

void Phase2Flow::Case(Phase2& walk) {
    ProcRecord* proc = Proc(walk);
    StatementFlags& flags = walk.Flags;
    if (!flags.StatementFirstWord) {
        // The Case of "Select Case": it counts as the Select's one decision.
        if (proc != nullptr) {
            ++proc->CC;
            --proc->CC3Extra;
        }
        if (flags.IsSelectCaseExpression) EvaluateCondition(walk, 278, false);
        return;
    }
    if (PeekNextWord(walk) == u"else"sv) {
        TakeNextWord(walk);  // not the Else of an If
        if (!walk.Blocks.SelectRecords.empty()) walk.Blocks.SelectRecords.back().HasCaseElse = true;
        CloseBlock(walk, Keyword::Case);
        ++walk.Counters().CaseElseBranches;
        CaseClause(walk, true);
        return;
    }
    if (proc != nullptr) {
        ++proc->CC;
        --proc->CC3Extra;
    }
    flags.InCondition = true;
    CloseBlock(walk, Keyword::Case);
    OpenBlock(walk, Keyword::Case);
    CaseClause(walk, false);
}

void Phase2Flow::CaseClause(Phase2& walk, bool isElse) {
    bool dead = false;
    if (!walk.Blocks.SelectRecords.empty()) {
        SelectRecord& select = walk.Blocks.SelectRecords.back();
        if (isElse) {
            dead = select.Cases->CaseElse(select.TypeName) == CaseCond::kUseless;
        } else {
            const std::u16string_view clause = StatementRest(walk.RestAsWritten());
            bool allUseless = true;
            bool any = false;
            // The items are taken one by one where they stand, not collected into a list first:
            // every Case line comes here.
            for (size_t start = 0; start <= clause.size();) {
                const size_t comma = TextView::FindTopLevel(clause, u',', start, TextView::kAllBrackets);
                const size_t end = comma == std::u16string_view::npos ? clause.size() : comma;
                const std::u16string_view part = Trim(clause.substr(start, end - start));
                start = end + 1;
                if (part.empty()) continue;
                any = true;
                const bool overflowed = select.Cases->Overflowed();
                const int32_t answer = select.Cases->ParseCase(part);
                if (!overflowed && select.Cases->Overflowed())
                    ErrorMessage::RecordError(
                        u"Select Case with more than " + TextView::Number(int64_t{CaseCond::kMaxConditions}) +
                            u" distinct conditions: the Case items from this line on are not checked for "
                            u"overlaps.",
                        2, walk.FileNr, walk.LineNr);
                if (answer == CaseCond::kOverlap) Add(walk, Rules::CaseOverlap, part, walk.VBModuleNr);
                if (answer == CaseCond::kUseless) Add(walk, Rules::CaseUseless, part, walk.VBModuleNr);
                if (answer != CaseCond::kUseless) allUseless = false;
            }
            dead = any && allUseless;
        }
    }
    walk.Flags.IsCaseClause = true;
    walk.CodeFlow->AddCase(walk.LineNr, isElse, dead ? Variant::FromBoolean(false) : Variant());
    CountKeyword(walk, Keyword::Case);
}

void Phase2Flow::EndSelect(Phase2& walk) {
    if (walk.Blocks.SelectRecords.empty()) return;
    SelectRecord& select = walk.Blocks.SelectRecords.back();
    if (select.EnumStructNr != 0) {
        std::u16string missing;
        const StructRecord& record = Structs()[select.EnumStructNr];
        for (size_t i = 0; i < select.CoveredEntries.size() && i < record.Entries.size(); ++i) {
            if (select.CoveredEntries[i]) continue;
            if (!missing.empty()) missing += u", ";
            missing += record.Entries[i].Name;
        }
        if (!missing.empty())
            services_.Problems().Add(Rules::CaseBranchesMissingForEnum, walk.FileNr, walk.ProcNr,
                                     select.StartLine, 0, ProblemRefType::None, select.HasCaseElse ? 0 : 2,
                                     missing, walk.VBModuleNr, 0);
    }
    if (!select.HasCaseElse && select.Cases->CaseElse(select.TypeName) != CaseCond::kUseless)
        services_.Problems().Add(Rules::CaseElseMissing, walk.FileNr, walk.ProcNr, select.StartLine, 0,
                                 ProblemRefType::None, 0, {}, 0, 0);
    walk.Blocks.SelectRecords.pop_back();
}

// ---------------------------------------------------------------------------------------------
// End, Exit, Return and Try

void Phase2Flow::End(Phase2& walk) {
    const std::u16string_view word = TakeNextWord(walk);
    ProcRecord* proc = Proc(walk);
    Indentation& indentation = services_.FileIndentation(walk.FileNr);
    const bool body = !walk.IsInDeclarations();
    if (word == u"enum"sv || word == u"type"sv) {
        walk.TypeBlockStructNr = 0;
        if (walk.ScopeCount > 0 && walk.Scope(walk.ScopeCount).ScopeType == 6) walk.PopScope();
        return;
    }
    if (word == u"sub"sv || word == u"function"sv) {
        if (proc != nullptr) ++proc->STMTd;
        if (walk.ScopeCount > 0 && walk.Scope(walk.ScopeCount).ScopeType == 15) {
            walk.PopScope();
            walk.LeaveLambda();
        } else
            walk.CodeFlow->EndProcedure(walk.LineNr);
        return;
    }
    if (word == u"property"sv || word == u"set"sv || word == u"get"sv) {
        if (proc != nullptr) ++proc->STMTd;
        walk.CodeFlow->EndProcedure(walk.LineNr);
        return;
    }
    if (word == u"operator"sv || word == u"raiseevent"sv || word == u"addhandler"sv ||
        word == u"removehandler"sv || word == u"event"sv) {
        if (walk.VBVersion >= kVB2005 && proc != nullptr) ++proc->STMTd;
        return;
    }
    if (!body) return;
    if (word == u"with"sv) {
        walk.PopWithScopes();
        CloseBlock(walk, Keyword::End);
        walk.CodeFlow->AddBlockEnd(walk.LineNr);
    } else if (word == u"if"sv) {
        LowerDepths(walk, false);
        indentation.Undent(walk.LineNr);
        walk.CodeFlow->AddEndIf(walk.LineNr);
        CloseBlock(walk, Keyword::End);
        CountKeyword(walk, Keyword::EndIf);
    } else if (word == u"select"sv) {
        LowerDepths(walk, false);
        indentation.Undent(walk.LineNr);
        EndSelect(walk);
        walk.CodeFlow->AddEndSelect(walk.LineNr);
        CloseBlock(walk, Keyword::End);
        CountKeyword(walk, Keyword::EndSelect);
    } else if (word == u"while"sv) {
        LowerDepths(walk, true);
        indentation.Undent(walk.LineNr);
        walk.CodeFlow->AddLoopEnd(walk.LineNr, kWendNode, Variant::FromBoolean(true));
        CloseBlock(walk, Keyword::End);
        CountKeyword(walk, Keyword::EndWhile);
    } else if (word == u"try"sv) {
        CloseBlock(walk, Keyword::End);
        walk.CodeFlow->AddEndTry(walk.LineNr);
        if (walk.VBVersion > kVBA) CountKeyword(walk, Keyword::EndTry);
    } else if (word == u"synclock"sv || word == u"using"sv) {
        CloseBlock(walk, Keyword::End);
        walk.CodeFlow->AddBlockEnd(walk.LineNr);
    } else if (word.empty()) {
        Add(walk, Rules::EndStatement, {});
        walk.CodeFlow->AddExitSub(walk.LineNr);
        CountKeyword(walk, Keyword::EndStatement);
    }
}

void Phase2Flow::ExitOrReturn(Phase2& walk, int32_t keyword) {
    ProcRecord* proc = Proc(walk);
    const bool classic = walk.VBVersion <= kVBA;
    // Inside a multi-line lambda, Return and Exit Sub or Function leave the lambda, not the
    // procedure: its flow goes on after the lambda, and its return value is not given there.
    bool inLambda = false;
    for (int32_t i = walk.ScopeCount; i >= 1 && !inLambda; --i) inLambda = walk.Scope(i).ScopeType == 15;
    switch (keyword) {
        case Keyword::Exit: {
            const std::u16string_view word = TakeNextWord(walk);
            if (word == u"sub"sv || word == u"function"sv || word == u"property"sv) {
                if (proc == nullptr || proc->ErrorHandling != 3) AddFeature(walk, Rules::ExitProcedure, word);
                if (!inLambda) walk.CodeFlow->AddExitSub(walk.LineNr);
            } else if (!word.empty()) {
                AddFeature(walk, Rules::ExitStatement, word);
                const int32_t kind = word == u"do"sv       ? kDoNode
                                     : word == u"for"sv    ? kForNode
                                     : word == u"while"sv  ? kWhileNode
                                     : word == u"try"sv    ? kTryNode
                                     : word == u"select"sv ? kSelectNode
                                                           : 0;
                if (kind != 0) walk.CodeFlow->AddExit(walk.LineNr, kind);
            }
            CountKeyword(walk, Keyword::Exit);
            return;
        }
        case Keyword::Continue: {
            const std::u16string_view word = TakeNextWord(walk);
            const int32_t kind = word == u"do"sv      ? kDoNode
                                 : word == u"for"sv   ? kForNode
                                 : word == u"while"sv ? kWhileNode
                                                      : 0;
            if (kind == 0) return;
            walk.CodeFlow->AddContinue(walk.LineNr, kind);
            CountKeyword(walk, Keyword::Continue);
            return;
        }
        case Keyword::Return:
            if (classic) {
                walk.AddUnavailableInVBNet(u"return");
                walk.CodeFlow->AddReturn(walk.LineNr);
            } else if (proc != nullptr) {
                if (!inLambda) {
                    proc->ReturnValueSet = true;
                    if (proc->ReturnCount++ == 0) proc->FirstReturnLine = walk.LineNr;
                }
                if (!proc->IsOperator && proc->ErrorHandling != 3)
                    services_.Problems().Add(Rules::ReturnStatement, walk.FileNr, walk.ProcNr, walk.LineNr, 0,
                                             ProblemRefType::LanguageFeature, 0, {}, 0, 0);
                if (!inLambda) walk.CodeFlow->AddExitSub(walk.LineNr);
            }
            CountKeyword(walk, Keyword::Return);
            return;
        case Keyword::Yield:
            if ((walk.VBVersion == 14 || walk.VBVersion == 15) && proc != nullptr)
                CountKeyword(walk, Keyword::Yield);
            return;
        case Keyword::Throw:
            if (!classic && proc != nullptr) {
                walk.CodeFlow->AddGotoUnknown(walk.LineNr);
                CountKeyword(walk, Keyword::Throw);
            }
            return;
        default:
            return;
    }
}

void Phase2Flow::TryBlock(Phase2& walk, int32_t keyword) {
    ProcRecord* proc = Proc(walk);
    StatementFlags& flags = walk.Flags;
    if (keyword != Keyword::When && !flags.StatementFirstWord) return;
    switch (keyword) {
        case Keyword::Try:
            if (proc != nullptr && proc->ErrorHandling == 0) proc->ErrorHandling = 2;
            OpenBlock(walk, Keyword::Try);
            walk.CodeFlow->AddTry(walk.LineNr);
            CountKeyword(walk, Keyword::Try);
            return;
        case Keyword::Catch:
            if (proc != nullptr) {
                proc->ErrorHandling = 4;
                ++proc->CC;
            }
            CountKeyword(walk, Keyword::Catch);
            flags.IsCatchClause = true;
            CloseBlock(walk, Keyword::Catch);
            OpenBlock(walk, Keyword::Catch);
            walk.CodeFlow->AddCatch(walk.LineNr);
            return;
        case Keyword::When:
            flags.AfterAs = flags.IsCatchClause = false;
            flags.InCondition = true;
            if (proc != nullptr) ++proc->CC;
            return;
        case Keyword::Finally:
            CountKeyword(walk, Keyword::Finally);
            CloseBlock(walk, Keyword::Finally);
            OpenBlock(walk, Keyword::Finally);
            walk.CodeFlow->AddFinally(walk.LineNr);
            return;
        default:
            return;
    }
}

}  // namespace codrovan
