// The review of a finished graph: the steps in their order, the run-time conditions and the dead
// labels. The reachability and data-flow passes live in CFReview and CFReviewAssignments.
#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "passes/flow/CFReview.h"
#include "passes/flow/CFReviewAssignments.h"
#include "passes/flow/CodeFlow.h"
#include "phase1/text/VBParse.h"
#include "platform/InternalError.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/language/Eval2.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

constexpr int32_t kProcedureLocation = 3;

// A condition left as text, at its node (see EvaluateRunTimeConditions).
struct Candidate {
    CFNode* node;
    std::u16string_view text;
    size_t first;         // the candidate whose value this one takes
    int8_t outcome = -1;  // of the first: 1 True, 0 False, -1 no Boolean
};

// The resolver the reviews of an analysis share (EvaluateRunTimeConditions).
struct ReviewResolver {
    std::unique_ptr<IConstant> resolver;
};

}  // namespace

void CodeFlow::Review(ProblemStore& problems) {
    if (Broken || NodeCount() > kMaxReviewedNodes) return;
    if (!Procs().IsValid(procNr_) || procNr_ == 0) return;
    // Phase 1 flags a body with an inline Function, Sub or Iterator: its statements are not the
    // procedure's own flow.
    if (Procs()[procNr_].HasLambda) return;
    // Finishing and the reviews' walks bind the graph's pool (BindPool).
    Finish();

    // Both reviews ask the objectness of the procedure's parameters and locals.
    const ProcRecord& proc = Procs()[procNr_];
    CFLocalObjectness objectness;
    const int32_t firstLocal = proc.FirstParamNr > 0 && proc.FirstLocalNr > 0
                                   ? std::min(proc.FirstParamNr, proc.FirstLocalNr)
                                   : std::max(proc.FirstParamNr, proc.FirstLocalNr);
    objectness.Init(firstLocal, std::max(proc.LastParamNr, proc.LastLocalNr));

    CFReview review(problems, &objectness);
    review.Init(*this, procNr_);
    review.FindUnreachableCode(1);
    review.Review();

    CFReviewAssignments assignments(problems, &objectness);
    assignments.Init(*this, procNr_);
    assignments.Review();

    if (EvaluateRunTimeConditions(problems, review.Reached())) {
        UnVisitAll();
        review.FindUnreachableCode(2);
    }
    ReportDeadLabels(problems);
}

bool CodeFlow::HasReference(int32_t referenceKind) const {
    if (XRefFirst <= 0) return false;
    for (int32_t nr = XRefFirst; nr <= XRefLast; ++nr)
        if (XRefs()[nr].Kind == referenceKind) return true;
    return false;
}

bool CodeFlow::EvaluateRunTimeConditions(ProblemStore& problems, const std::vector<uint8_t>& reached) {
    // The conditions left as text, in node order. An evaluation depends on the text and the
    // procedure only, and a procedure often tests the same condition again: each text is
    // evaluated once, at its first node. The texts stay where the pool keeps them: the second
    // pass below changes a node's condition after its own turn, not the text.
    if (FirstText == 0) return false;
    using SpareCandidates = CFSpareList<Candidate>;
    std::vector<Candidate> candidates = SpareCandidates::Borrow();
    candidates.clear();
    struct GiveBack {
        std::vector<Candidate>& list;
        ~GiveBack() { SpareCandidates::GiveBack(list); }
    } giveBack{candidates};
    const auto& texts = CFNodeExtras::Current->Texts;
    for (uint32_t nr = FirstText; nr <= LastText; ++nr) {
        const CFNodeExtras::ConditionText& text = texts[nr - 1];
        CFNode* node = CFNodeLink::At(text.NodeSlot);
        // Texts of a graph made at the same time may lie between this graph's own.
        const auto id = static_cast<size_t>(node->ID);
        if (id == 0 || id > Nodes.size() || Nodes[id - 1] != node || node->ConditionTextNr() != nr) continue;
        if (!reached[id - 1]) continue;
        candidates.push_back({node, {text.Data, text.Length}, candidates.size()});
    }
    if (candidates.empty()) return false;
    // A few conditions are compared with each other; many go through an index, so that a long
    // procedure costs no more than its conditions.
    constexpr size_t kComparedDirectly = 16;
    if (candidates.size() <= kComparedDirectly) {
        for (size_t k = 1; k < candidates.size(); ++k)
            for (size_t j = 0; j < k; ++j)
                if (candidates[j].first == j && TextView::SameUnits(candidates[j].text, candidates[k].text)) {
                    candidates[k].first = j;
                    break;
                }
    } else {
        std::unordered_map<std::u16string_view, size_t> firstOf;
        firstOf.reserve(candidates.size());
        for (size_t k = 0; k < candidates.size(); ++k)
            candidates[k].first = firstOf.try_emplace(candidates[k].text, k).first->second;
    }

    const int32_t fileNr = Procs()[procNr_].FileNr;
    bool changed = false;
    // One evaluator at the procedure serves every condition. Every name may resolve now,
    // variables included, when its value is constant. The resolver of the analysis's reviews is
    // moved to each procedure instead of made anew for each.
    std::unique_ptr<IConstant>& resolver = AnalysisContext::Current().Part<ReviewResolver>().resolver;
    if (!resolver || !resolver->MoveTo(kProcedureLocation, procNr_, 0, true))
        resolver = EvalWithPhase2::MakeResolver(kProcedureLocation, procNr_, 0, true);
    EvalWithPhase2 evaluator;
    const auto version = static_cast<int32_t>(FileModule::GetVBVersion(fileNr));
    evaluator.Init(resolver.get(), version);
    for (size_t k = 0; k < candidates.size(); ++k) {
        Candidate& candidate = candidates[k];
        // A condition that begins with a call of the program's own, or negates one ("Npcs(i).Dead",
        // "Not Found(x)"), is an Error whatever its arguments resolve to, and only a Boolean is a
        // finding: its arguments are not resolved for nothing.
        if (candidate.first == k && !Eval2::BeginsWithUnknownCall(candidate.text) &&
            !Eval2::NegatesUnknownCall(candidate.text, version)) {
            try {
                const Variant value = evaluator.Evaluate(candidate.text);
                if (value.Type() == VariantType::Boolean) candidate.outcome = value.BooleanValue() ? 1 : 0;
            } catch (const VBError&) {
                // A condition the evaluator cannot read (a VB error of its own) is no finding.
                InternalError::CountPassedOver("CodeFlowReview.ConstantConditions");
            } catch (...) {
                // Anything else is a fault of the evaluator, never a quietly missing finding.
                InternalError::RethrowOutOfMemory();
                InternalError::LogCurrent("CodeFlowReview.ConstantConditions");
            }
        }
        const int8_t outcome = candidates[candidate.first].outcome;
        if (outcome < 0) continue;
        CFNode* node = candidate.node;
        const bool result = outcome != 0;
        problems.Add(Rules::ConditionAlwaysAtRunTime, fileNr, procNr_, node->LineNr,
                     problems.GetProblemRefTextNum(result ? u"True" : u"False"),
                     ProblemRefType::LanguageFeature, 0, candidate.text, 0, 0);
        // A loop keeps its edges: its condition may change while it runs.
        if (node->NodeType != CFNodeType::IfTest) continue;
        if (result)
            node->ElseNode = nullptr;
        else
            node->ThenNode = nullptr;
        node->SetCondition(result);
        changed = true;
    }
    return changed;
}

// A procedure that reads Erl uses every line number as data.
void CodeFlow::ReportDeadLabels(ProblemStore& problems) {
    if (!HasLabels) return;
    const int32_t fileNr = Procs()[procNr_].FileNr;
    for (const auto& node : Nodes) {
        if (node->LineLabel().empty() || node->LineLabelUsed) continue;
        if (AllLineNumbersUsed && VBParse::IsLineNumber(node->LineLabel())) continue;
        problems.Add(Rules::DeadLineLabelOrNumber, fileNr, procNr_, node->LineNr, 0, ProblemRefType::None, 0,
                     node->LineLabel(), 0, 0);
    }
}

}  // namespace codrovan
