/*
 * Measures how well the methods of each class hang together and either stores the figures in the
 * logical-module records or prints the classes that fall apart. Initialize gathers the procedures
 * of each measured class and the class variables that each procedure uses directly, so it has to
 * run before anything that reads those sets. For TCC, LCC and the report, ExpandVariableSets then
 * carries the sets from callees to callers; LCOM2 to LCOM4 work on the direct uses instead.
 * Methods are grouped by merging places in a list, and a graph with real nodes is built only for
 * display. Another Initialize replaces the sets of the one before.
 */
#include "passes/metrics/LCOM.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "devices/formats/StdOutModule.h"
#include "passes/deadcode/DeadCode.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/MemberFind.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"

namespace codrovan {

namespace {

// Variable nodes use this key as well, with an id above the procedure count, so methods and
// variables share one key space without clashing.
std::u16string ProcKey(int32_t id) {
    return u"Proc" + IDText(id);
}

// An invalid module gives 0, which matches no class because logical modules are numbered from 1.
int32_t LogModuleOfVBModule(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

// Places 0 to n - 1 merged into parts, each part named by its smallest place; joining costs about
// a step, so parts are counted by merging rather than by making the graph of every pair.
class MergedParts {
  public:
    // At the start each place is its own parent and so a part of its own; n = 0 gives a count of
    // 0.
    void Reset(size_t n) {
        parent_.resize(n);
        for (size_t i = 0; i < n; ++i) parent_[i] = static_cast<int32_t>(i);
        count_ = static_cast<int32_t>(n);
    }
    // A place is a root when it is its own parent. Join lets parents point only to smaller places,
    // so the walk always ends.
    int32_t Root(int32_t place) {
        while (parent_[static_cast<size_t>(place)] != place) {
            int32_t& up = parent_[static_cast<size_t>(place)];
            up = parent_[static_cast<size_t>(up)];  // halves the path
            place = up;
        }
        return place;
    }
    // Only a join of two different roots lowers the count. With four places, Join(0, 2) and
    // Join(2, 3) leave the parts {0, 2, 3} and {1} and a count of 2; a later Join(0, 3) finds root
    // 0 twice and changes nothing.
    void Join(int32_t a, int32_t b) {
        a = Root(a);
        b = Root(b);
        if (a == b) return;
        // The smaller root stays on top, which keeps each part named by its smallest place.
        parent_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
        --count_;
    }
    int32_t Count() const { return count_; }

  private:
    std::vector<int32_t> parent_;
    int32_t count_ = 0;
};

}  // namespace

// A negative number becomes a huge size_t and fails the range test. Callers ask this before they
// dereference the optional, which is empty for a class that is not measured.
bool LCOM::TakesPart(int32_t logClassNr) const {
    return static_cast<size_t>(logClassNr) < classProcs_.size() &&
           classProcs_[static_cast<size_t>(logClassNr)];
}

// Creates the set on first use, so a null slot keeps meaning that no variable was recorded. The
// number is not range-checked here. The returned reference survives the creation of other sets,
// because each set is allocated separately.
SetOfLong& LCOM::Uses(int32_t procNr) {
    auto& slot = varsUsed_[static_cast<size_t>(procNr)];
    if (!slot) slot = std::make_unique<SetOfLong>();
    return *slot;
}

const SetOfLong* LCOM::VarsUsed(int32_t procNr) const {
    if (procNr < 1 || static_cast<size_t>(procNr) >= varsUsed_.size()) return nullptr;
    return varsUsed_[static_cast<size_t>(procNr)].get();
}

// Declarations sections, external declares, events and procedures with a special role are not
// methods: they become no node and are not expanded on their own.
bool LCOM::IsMethod(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    return !proc.IsDeclarations && !proc.IsDeclare && !proc.IsDllImport && !proc.IsEvent &&
           proc.CustomEventPart != CustomEventPart::CustomEvent && proc.Role == ProcRole::None;
}

// Under style 0 only the class's own procedures count; under style 1 an inherited procedure counts
// too.
bool LCOM::IsClassMember(int32_t procNr, int32_t logClassNr) const {
    if (Procs()[procNr].LogModuleNr == logClassNr) return true;
    return cohesionStyle_ == 1 && MemberFind::IsInheritedMember(logClassNr, procNr);
}

bool LCOM::IsClassVariable(int32_t identNr, int32_t logClassNr) const {
    if (LogModuleOfVBModule(Idents()[identNr].VBModuleNr) == logClassNr) return true;
    return cohesionStyle_ == 1 && MemberFind::IsInheritedVariable(logClassNr, identNr);
}

void LCOM::CollectClassProcs() {
    const int32_t count = LogModules().Count();
    // An empty optional marks a class left out of the metrics, as distinct from a measured class
    // without procedures. Slot 0 stays empty since numbering starts at 1.
    classProcs_.assign(static_cast<size_t>(count) + 1, std::nullopt);
    for (int32_t c = 1; c <= count; ++c) {
        if (!MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Module), c)) continue;
        classProcs_[static_cast<size_t>(c)] = LogModInfo(c).GetProcInfos(cohesionStyle_ == 1, {});
    }
}

void LCOM::Initialize(int32_t cohesionStyle) {
    cohesionStyle_ = cohesionStyle;
    // Reads cohesionStyle_ to decide on inherited procedures, so the style must be set first.
    CollectClassProcs();
    // Clearing before the resize drops the old sets; a resize alone would keep them and mix the
    // uses of the previous style into this one.
    varsUsed_.clear();
    varsUsed_.resize(static_cast<size_t>(Procs().Count()) + 1);
    const XRefTable& refs = XRefs();
    const IdentTable& idents = Idents();
    const ProcTable& procs = Procs();
    const VBModuleTable& vbModules = VBModules();
    refs.ForEach([&](int32_t, const XRefRecord& ref) {
        // Only references to identifiers from inside a procedure count. Constants are dropped
        // below, so two methods that read the same constant are not related by it.
        if (ref.TargetKind != static_cast<int32_t>(TargetKind::Ident) || ref.ProcNr <= 0) return;
        if (!idents.IsValid(ref.TargetNr) || !procs.IsValid(ref.ProcNr)) return;
        const IdentRecord& ident = idents[ref.TargetNr];
        if (ident.IsConst) return;
        // The class is that of the module in which the reference stands; a variable of another
        // class is kept only if it is inherited and style 1 is on.
        const int32_t logClassNr =
            vbModules.IsValid(ref.VBModuleNr) ? vbModules[ref.VBModuleNr].LogModule : 0;
        if (logClassNr <= 0) return;
        // The variable's own module first, as IsClassVariable asks: the inherited ones after it,
        // which only style 1 counts.
        const int32_t ownerNr =
            vbModules.IsValid(ident.VBModuleNr) ? vbModules[ident.VBModuleNr].LogModule : 0;
        if (ownerNr != logClassNr && (cohesionStyle_ != 1 || !IsClassVariable(ref.TargetNr, logClassNr)))
            return;
        Uses(ref.ProcNr).Store(ref.TargetNr);
    });
}

// Needs the sets of a fresh Initialize. Procedures that are not methods are marked as visited
// beforehand, so they are never expanded, yet a caller in the same class still receives their
// direct uses.
void LCOM::ExpandVariableSets() {
    const int32_t count = Procs().Count();
    visited_.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t p = 1; p <= count; ++p) visited_[static_cast<size_t>(p)] = !IsMethod(p);
    for (int32_t p = 1; p <= count; ++p)
        if (!visited_[static_cast<size_t>(p)]) ExpandProcedure(p);
}

void LCOM::ExpandProcedure(int32_t procNr) {
    // The depth-first expansion with a stack of its own: a callee not yet visited is expanded
    // first and hands its set to the caller when it is done; a visited callee hands over the set
    // it has now, so inside a cycle of calls the sets stay as one pass leaves them.
    struct Frame {
        int32_t proc;
        int32_t logClassNr;
        size_t next;
    };
    std::vector<Frame> stack;
    // Marked when pushed, not when finished, so a call cycle cannot push a procedure twice. Say A
    // uses 1 and calls B, then C; B uses 2 and calls A; C uses 3. Starting from A, B takes A's set
    // as it is then and ends with {1, 2}, while A ends with {1, 2, 3}. The result can thus depend
    // on the order of procedures and callees.
    visited_[static_cast<size_t>(procNr)] = 1;
    stack.push_back({procNr, Procs()[procNr].LogModuleNr, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<int32_t>& callees = Procs()[frame.proc].Callees;
        if (frame.next < callees.size()) {
            // The index moves on before a callee is pushed, so the caller resumes with its next
            // callee.
            const int32_t q = callees[frame.next++];
            // Membership is tested against the module of the procedure being expanded, which for
            // an inherited method is its base class and not the class that inherits it.
            if (!Procs().IsValid(q) || !IsClassMember(q, frame.logClassNr)) continue;
            if (!visited_[static_cast<size_t>(q)]) {
                visited_[static_cast<size_t>(q)] = 1;
                // The push may move the stack's storage and leave frame dangling, hence the
                // continue straight after it.
                stack.push_back({q, Procs()[q].LogModuleNr, 0});
                continue;
            }
            // A direct self-call adds nothing, and the test also keeps a set from being stored
            // into itself.
            if (q != frame.proc && VarsUsed(q)) Uses(frame.proc).StoreSet(*VarsUsed(q));
            continue;
        }
        // Copied before the pop, which ends the life of the frame it is read from.
        const int32_t done = frame.proc;
        stack.pop_back();
        if (!stack.empty() && VarsUsed(done)) Uses(stack.back().proc).StoreSet(*VarsUsed(done));
    }
}

// Lists the non-empty methods in the class's order, which later decides how parts are numbered.
// With visibleOnly, a method below Protected scope is kept only if it implements an interface
// member or handles an event. A class that is not measured gives an empty list.
std::vector<int32_t> LCOM::Methods(int32_t logClassNr, bool visibleOnly) const {
    std::vector<int32_t> methods;
    if (!TakesPart(logClassNr)) return methods;
    std::unordered_set<int32_t> listed;
    for (const ProcInfo& info : *classProcs_[static_cast<size_t>(logClassNr)]) {
        const int32_t p = info.Nr();
        if (!IsMethod(p) || ProcModule::IsEmpty(p)) continue;
        const ProcRecord& proc = Procs()[p];
        if (visibleOnly && proc.Scope < ScopeLevel::Protected && !proc.IsImplementation &&
            !proc.IsEventHandler)
            continue;
        // An inherited member may come back through a second base: one node per procedure.
        if (listed.insert(p).second) methods.push_back(p);
    }
    return methods;
}

clsDepGraph LCOM::MethodNodes(int32_t logClassNr, bool visibleOnly) const {
    clsDepGraph graph;
    for (const int32_t p : Methods(logClassNr, visibleOnly)) {
        NodeRef node = graph.AddNode(ProcKey(p));
        // The ID holds the procedure number, by which the uses and callees of the node are looked
        // up later.
        node->ID = p;
    }
    return graph;
}

// Sets {1}, {1}, {1, 2} and {3} give 3: the two copies of {1} form one pair, each of them pairs
// with {1, 2}, and {3} shares nothing. The pointers must stay valid during the call, and the
// values must be sorted or equal sets would not be recognised.
int64_t LCOM::CountSharingPairs(const std::vector<const std::vector<int32_t>*>& sets, int64_t& steps) {
    std::vector<const std::vector<int32_t>*> sorted;
    sorted.reserve(sets.size());
    // Empty sets must go first, because copies of one set are later counted as sharing with each
    // other.
    for (const std::vector<int32_t>* set : sets)
        if (!set->empty()) sorted.push_back(set);
    // Sorting by content puts equal sets side by side, so comparing with the last distinct set is
    // enough to find copies.
    std::sort(sorted.begin(), sorted.end(),
              [](const std::vector<int32_t>* a, const std::vector<int32_t>* b) { return *a < *b; });
    std::vector<const std::vector<int32_t>*> distinct;
    std::vector<int64_t> copies;
    for (const std::vector<int32_t>* set : sorted) {
        ++steps;
        if (distinct.empty() || *distinct.back() != *set) {
            distinct.push_back(set);
            copies.push_back(0);
        }
        ++copies.back();
    }
    std::unordered_map<int32_t, std::vector<int32_t>> holders;  // value -> the distinct sets holding it
    for (size_t g = 0; g < distinct.size(); ++g)
        for (const int32_t v : *distinct[g]) holders[v].push_back(static_cast<int32_t>(g));
    int64_t pairs = 0;
    // Holds the last g that was paired with each set, so two sets with several common values are
    // counted once.
    std::vector<int32_t> pairedWith(distinct.size(), -1);
    for (size_t g = 0; g < distinct.size(); ++g) {
        // Copies of a non-empty set all share its values: 4 copies give 4 * 3 / 2 = 6 pairs.
        pairs += copies[g] * (copies[g] - 1) / 2;
        for (const int32_t v : *distinct[g]) {
            for (const int32_t h : holders[v]) {
                ++steps;
                const auto other = static_cast<size_t>(h);
                // Skips the set itself and the smaller indexes, whose pairs were counted when they
                // were g.
                if (other <= g || pairedWith[other] == static_cast<int32_t>(g)) continue;
                pairedWith[other] = static_cast<int32_t>(g);
                // Each copy of one set pairs with each copy of the other, so 2 and 3 copies add 6.
                pairs += copies[g] * copies[other];
            }
        }
    }
    return pairs;
}

LCOM::MethodParts LCOM::Parts(int32_t logClassNr, bool visibleOnly) {
    // Methods that share a variable are one part; a variable joins every method that uses it to
    // the first one that did, so the parts cost the uses, not the pairs of methods.
    MethodParts result;
    result.methods = Methods(logClassNr, visibleOnly);
    const size_t n = result.methods.size();
    MergedParts merged;
    merged.Reset(n);
    std::unordered_map<int32_t, int32_t> firstUser;  // variable -> place of its first method
    std::vector<std::vector<int32_t>> used(n);
    for (size_t i = 0; i < n; ++i) {
        ++partSteps_;
        const SetOfLong* vars = VarsUsed(result.methods[i]);
        // A method without variables joins nothing and stays a part of its own.
        if (!vars) continue;
        for (const int32_t v : vars->Values()) {
            ++partSteps_;
            const auto [first, added] = firstUser.try_emplace(v, static_cast<int32_t>(i));
            if (!added) merged.Join(first->second, static_cast<int32_t>(i));
        }
        // CountSharingPairs requires ascending values.
        used[i] = vars->GetSortedList();
    }
    result.part.assign(n, 0);
    std::vector<int32_t> partOfRoot(n, 0);
    for (size_t i = 0; i < n; ++i) {
        int32_t& part = partOfRoot[static_cast<size_t>(merged.Root(static_cast<int32_t>(i)))];
        // Zero means the root has no number yet. Roots 0, 1, 0, 3 for four methods become parts 1,
        // 2, 1, 3.
        if (part == 0) part = ++result.parts;
        result.part[i] = part;
    }
    std::vector<const std::vector<int32_t>*> sets;
    sets.reserve(n);
    for (const std::vector<int32_t>& set : used) sets.push_back(&set);
    result.sharingPairs = CountSharingPairs(sets, partSteps_);
    return result;
}

// Callees that have no node in the graph, such as procedures of other classes, are skipped and get
// none here.
void LCOM::AddCallEdges(clsDepGraph& graph) {
    const int32_t procCount = Procs().Count();
    // The nodes added here are not walked: only the nodes there were at the start.
    std::vector<NodeRef> nodes(graph.Nodes.begin(), graph.Nodes.end());
    for (const NodeRef& node : nodes) {
        // IDs above the procedure count belong to variable nodes, which have no callees.
        if (node->ID < 1 || node->ID > procCount) continue;
        for (int32_t q : Procs()[node->ID].Callees) {
            const std::u16string key = ProcKey(q);
            if (graph.Nodes.Exists(key)) graph.AddEdgeKey(ProcKey(node->ID), key);
        }
    }
}

// TCC is the share of method pairs with a common variable, LCC the share of pairs within the same
// part. If A and B share x, B and C share y, and D is alone, there are 6 pairs: TCC = 2/6 and LCC
// = 3/6.
void LCOM::CalcConnectivity(int32_t style) {
    Initialize(style);
    ExpandVariableSets();
    for (int32_t c = 1; c <= LogModules().Count(); ++c) {
        if (!TakesPart(c)) continue;
        const MethodParts parts = Parts(c, true);
        const int64_t n = static_cast<int64_t>(parts.methods.size());
        // With fewer than two methods there is no pair to divide by, and the class counts as fully
        // cohesive.
        double tcc = 1, lcc = 1;
        if (n >= 2) {
            const double pairs = static_cast<double>(n * (n - 1) / 2);
            // Part numbers start at 1; the unused slot 0 stays 0 and adds nothing to the sum.
            std::vector<int64_t> sizes(static_cast<size_t>(parts.parts) + 1, 0);
            for (const int32_t part : parts.part) ++sizes[static_cast<size_t>(part)];
            int64_t indirect = 0;
            for (int64_t f : sizes) indirect += f * (f - 1) / 2;
            tcc = static_cast<double>(parts.sharingPairs) / pairs;
            lcc = static_cast<double>(indirect) / pairs;
        }
        LogModuleRecord& record = LogModules()[c];
        if (style == 0) {
            record.TCCl = tcc;
            record.LCCl = lcc;
        } else {
            record.TCCi = tcc;
            record.LCCi = lcc;
        }
    }
}

void LCOM::Calc_TCC_LCC() {
    // Each call starts with its own Initialize, so the sets left afterwards are the expanded ones
    // of style 1.
    CalcConnectivity(0);
    CalcConnectivity(1);
}

void LCOM::CalcLCOM234() {
    // The sets are deliberately left unexpanded here: a variable reached only through a call does
    // not count as a use by the caller.
    Initialize(0);
    const int32_t moduleCount = LogModules().Count();
    std::vector<int64_t> uses(static_cast<size_t>(moduleCount) + 1, 0);
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const int32_t c = Procs()[p].LogModuleNr;
        if (!IsMethod(p) || !TakesPart(c) || !VarsUsed(p)) continue;
        uses[static_cast<size_t>(c)] += VarsUsed(p)->Count();
    }
    for (int32_t c = 1; c <= moduleCount; ++c) {
        if (!TakesPart(c)) continue;
        LogModuleRecord& record = LogModules()[c];
        const double a = record.VariableCount;
        const double m = record.MethodCount;
        const double s = static_cast<double>(uses[static_cast<size_t>(c)]);
        // Both stay 0 for a class without variables or methods, where the formulas would divide by
        // zero.
        record.LCOM2 = 0;
        record.LCOM3 = 0;
        if (a > 0 && m >= 1) {
            // With 3 methods, 2 variables and 4 uses, LCOM2 = 1 - 4/6 = 0.33 and LCOM3 = (3 - 4/2)
            // / (3 - 1) = 0.5. LCOM3 needs a second method because it divides by m - 1.
            record.LCOM2 = 1 - s / (m * a);
            if (m > 1) record.LCOM3 = (m - s / a) / (m - 1);
        }
    }
    // Works on the sets that the Initialize above has left, so no other Initialize may come in
    // between.
    CalcLCOM4();
}

// Private methods take part too, since they may be what links two visible ones through calls.
void LCOM::CalcLCOM4() {
    // The parts of a class's method graph (its methods, visible or not, related by a shared
    // variable or a call), counted by merging parts rather than by making the graph: a variable
    // joins every method that uses it to the first one that did.
    ProcTable& procs = Procs();
    const int32_t procCount = procs.Count();
    std::vector<int32_t> placeOf(static_cast<size_t>(procCount) + 1, -1);  // in methods, -1 none
    std::vector<int32_t> methods;
    MergedParts merged;
    std::unordered_map<int32_t, int32_t> firstUser;  // variable -> place of its first method
    for (int32_t c = 1; c <= LogModules().Count(); ++c) {
        if (!TakesPart(c)) continue;
        methods.clear();
        for (const ProcInfo& info : *classProcs_[static_cast<size_t>(c)]) {
            const int32_t p = info.Nr();
            if (!IsMethod(p) || ProcModule::IsEmpty(p)) continue;
            // An inherited member may come back through a second base: one place per procedure.
            if (placeOf[static_cast<size_t>(p)] >= 0) continue;
            placeOf[static_cast<size_t>(p)] = static_cast<int32_t>(methods.size());
            methods.push_back(p);
        }
        merged.Reset(methods.size());
        firstUser.clear();
        for (size_t i = 0; i < methods.size(); ++i) {
            const SetOfLong* vars = VarsUsed(methods[i]);
            if (!vars) continue;
            for (const int32_t v : vars->Values()) {
                const auto [first, added] = firstUser.try_emplace(v, static_cast<int32_t>(i));
                if (!added) merged.Join(first->second, static_cast<int32_t>(i));
            }
        }
        // The direction of a call does not matter. If A and B share a variable and B calls C, all
        // three form one part. Callees outside the class have place -1 and are ignored.
        for (size_t i = 0; i < methods.size(); ++i)
            for (const int32_t q : procs[methods[i]].Callees)
                if (q >= 1 && q <= procCount && placeOf[static_cast<size_t>(q)] >= 0)
                    merged.Join(static_cast<int32_t>(i), placeOf[static_cast<size_t>(q)]);
        // A class without non-empty methods gets 0.
        LogModules()[c].LCOM4 = merged.Count();
        // Only the entries this class used are reset, so the next class starts clean without a
        // pass over all procedures.
        for (const int32_t p : methods) placeOf[static_cast<size_t>(p)] = -1;
    }
}

clsDepGraph LCOM::GetCohesionGraph(int32_t logClassNr, int32_t variableStyle) {
    clsDepGraph graph = MethodNodes(logClassNr, false);
    const int32_t procCount = Procs().Count();
    // A copy of the node list, because the loop adds variable nodes to the graph.
    std::vector<NodeRef> methods(graph.Nodes.begin(), graph.Nodes.end());
    for (const NodeRef& method : methods) {
        if (method->ID > procCount) continue;
        const SetOfLong* vars = VarsUsed(method->ID);
        if (!vars) continue;
        for (int32_t v : vars->Values()) {
            // With 50 procedures, variable 7 gets ID 57, which no procedure can have.
            const int32_t id = procCount + v;
            const std::u16string key = ProcKey(id);
            if (!graph.GetNodeByID(id)) {
                NodeRef node = graph.AddNode(key);
                node->ID = id;
                node->Style = variableStyle;
                node->Name = IdentMod::GetNameWithBounds(v);
                node->Caption = node->Name;
            }
            graph.AddEdgeKeyNoDuplicate(ProcKey(method->ID), key);
        }
    }
    // Must follow the variable edges and precede the component count, which needs the complete
    // graph.
    AddCallEdges(graph);
    graph.CountConnectedComponents();
    return graph;
}

// Uses style 1, expanded sets and visible methods only, so the number of sub-components can differ
// from the stored LCOM4, which covers own methods of any scope.
void LCOM::ReportNonCohesiveClasses() {
    Initialize(1);
    ExpandVariableSets();
    const DeadCode::AnalysisProgress progress{AnalysisState().AnalysisPhase, AnalysisState().AnalysisRunning};
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Non-cohesive classes");
    StdOutModule::PrintLine(u"A class is non-cohesive if it consists of several unrelated parts.");
    StdOutModule::PrintLine(u"These classes could be split into their sub-components.");
    StdOutModule::PrintLine(u"See documentation of metric LCOM4 for explanation.");
    // Classes first, forms after them; user controls are left out.
    for (const bool forms : {false, true}) {
        for (int32_t c = 1; c <= LogModules().Count(); ++c) {
            if (!TakesPart(c) || modLogModule::IsUserControl(c) || modLogModule::IsForm(c) != forms) continue;
            const MethodParts parts = Parts(c, true);
            const int32_t k = parts.parts;
            // Also passes over classes without any listed method, which have 0 parts.
            if (k <= 1) continue;
            // The methods of each part in the class's order, gathered once rather than looked
            // for among all methods part by part.
            std::vector<std::vector<int32_t>> members(static_cast<size_t>(k) + 1);
            for (size_t i = 0; i < parts.methods.size(); ++i)
                members[static_cast<size_t>(parts.part[i])].push_back(parts.methods[i]);
            StdOutModule::MainHeading(modVBModule::LogModuleKindName(c) + u" " +
                                      modVBModule::LogModuleQualifiedName(c));
            StdOutModule::PrintLine();
            for (int32_t j = 1; j <= k; ++j) {
                if (j > 1) StdOutModule::PrintLine();
                StdOutModule::SubHeading(u"Sub-component " + IDText(j));
                StdOutModule::Bold(true);
                StdOutModule::PrintLine(u"Methods");
                StdOutModule::Bold(false);
                // Collects the variables of one part. Methods with a common variable are in the
                // same part, so no variable appears under two sub-components of a class.
                SetOfLong variables;
                for (const int32_t p : members[static_cast<size_t>(j)]) {
                    StdOutModule::PrintNameValue(ProcModule::GetDisplayName(p, false, false),
                                                 DeadCode::DeadnessText(Procs()[p].Dead, u"", progress));
                    if (const SetOfLong* vars = VarsUsed(p)) variables.StoreSet(*vars);
                }
                // A part without variables is a single method, and the Variables heading is left
                // out for it.
                if (variables.Count() == 0) continue;
                StdOutModule::Bold(true);
                StdOutModule::PrintLine(u"Variables");
                StdOutModule::Bold(false);
                for (int32_t v : variables.GetSortedList())
                    StdOutModule::PrintNameValue(
                        IdentMod::GetNameWithBounds(v),
                        DeadCode::DeadnessText(Idents()[v].LivenessState, u"", progress));
            }
        }
    }
    StdOutModule::EndReport(false);
}

}  // namespace codrovan
