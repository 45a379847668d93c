#include "passes/metrics/ClassMetrics.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "passes/metrics/DesignFactors.h"
#include "passes/metrics/LCOM.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "phase2/semantics/MemberFind.h"
#include "platform/Host.h"
#include "platform/UserYield.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "vbruntime/ArrayModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::ClassMetrics {

namespace {

int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

bool IsShared(const IdentRecord& ident) {
    return ident.ModifierLetters.find(u'H') != std::u16string::npos;
}

bool IsEventDeclaration(const ProcRecord& proc) {
    return proc.IsEvent || proc.CustomEventPart == CustomEventPart::CustomEvent;
}

// IsCountedMethod of a record at hand: the inherited counts ask it of every procedure.
bool IsCountedMethod(const ProcRecord& proc) {
    return !proc.IsDeclarations && !proc.IsDeclare && !proc.IsDllImport && !IsEventDeclaration(proc);
}

bool IsCustomEventPart(CustomEventPart part) {
    return part == CustomEventPart::AddHandler || part == CustomEventPart::RemoveHandler ||
           part == CustomEventPart::RaiseEvent;
}

// The event declarations an entry stands for: an event, a Custom Event declaration and its
// RaiseEvent part count one each. Phase 1 keeps a Custom Event's declaration in the entry of its
// first part, so that entry also counts for the declaration unless a declaration entry of the
// same name comes right before it.
int32_t EventDeclarationsOf(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    int32_t count = proc.IsEvent || proc.CustomEventPart == CustomEventPart::CustomEvent ? 1 : 0;
    if (proc.CustomEventPart == CustomEventPart::RaiseEvent) ++count;
    if (IsCustomEventPart(proc.CustomEventPart)) {
        const ProcRecord* before = procNr > 1 ? &Procs()[procNr - 1] : nullptr;
        const bool sameGroup = before && before->VBModuleNr == proc.VBModuleNr &&
                               before->CustomEventPart != CustomEventPart::None &&
                               TextView::EqualsNoCase(before->Name, proc.Name);
        if (!sameGroup) ++count;
    }
    return count;
}

// The descendants of each logical module, fetched once per module and only when asked for.
class DescendantCache {
  public:
    const std::vector<int32_t>& Of(int32_t logModuleNr) {
        if (lists_.empty()) {
            lists_.resize(static_cast<size_t>(LogModules().Count()) + 1);
            fetched_.assign(lists_.size(), 0);
        }
        const auto index = static_cast<size_t>(logModuleNr);
        if (!fetched_[index]) {
            fetched_[index] = 1;
            // Only the descendants with source: the inherited counts are read of the project's
            // classes alone (the metrics, the design factors, the class checks), and a framework
            // base such as Control has many library descendants, each asked of every member.
            if (LogModules()[logModuleNr].DescendantCount > 0)
                for (const LogModInfo& descendant : LogModInfo(logModuleNr).GetDescendantInfos(false))
                    if (LogModules()[descendant.Nr()].SourceState != 0)
                        lists_[index].push_back(descendant.Nr());
        }
        return lists_[index];
    }

  private:
    std::vector<std::vector<int32_t>> lists_;
    std::vector<char> fetched_;
};

// The non-Shared class variables each class procedure uses, sorted and each once: one pass over
// the reference table for all classes.
std::vector<std::vector<int32_t>> ClassVariablesUsed() {
    std::vector<std::vector<int32_t>> used(static_cast<size_t>(Procs().Count()) + 1);
    const XRefTable& refs = XRefs();
    for (int32_t r = 1; r <= refs.Count(); ++r) {
        const XRefRecord& ref = refs[r];
        if (ref.TargetKind != static_cast<int32_t>(TargetKind::Ident) || !Procs().IsValid(ref.ProcNr) ||
            !Idents().IsValid(ref.TargetNr))
            continue;
        const IdentRecord& ident = Idents()[ref.TargetNr];
        if (ident.IsConst || IsShared(ident)) continue;
        const int32_t log = Procs()[ref.ProcNr].LogModuleNr;
        if (LogModules().IsValid(log) && IsClass(log))
            used[static_cast<size_t>(ref.ProcNr)].push_back(ref.TargetNr);
    }
    for (auto& list : used) {
        if (list.size() < 2) continue;
        ArrayModule::SelectionSort(list);
        list = ArrayModule::UniqueSorted(list);
    }
    return used;
}

int32_t CalcLCOM1(int32_t logModuleNr, const std::vector<std::vector<int32_t>>& used) {
    std::vector<int32_t> methods;
    for (int32_t procNr : LogModules()[logModuleNr].ProcList)
        if (Procs().IsValid(procNr) && !Procs()[procNr].IsDeclarations && ProcModule::HasBody(procNr))
            methods.push_back(procNr);
    std::sort(methods.begin(), methods.end());
    const bool anyUse = std::any_of(methods.begin(), methods.end(),
                                    [&](int32_t p) { return !used[static_cast<size_t>(p)].empty(); });
    if (!anyUse) return 0;
    // The pairs sharing a variable counted over the distinct sets: a class of many copies of the
    // same methods costs their number, not their pairs.
    std::vector<const std::vector<int32_t>*> sets;
    sets.reserve(methods.size());
    for (const int32_t procNr : methods) sets.push_back(&used[static_cast<size_t>(procNr)]);
    int64_t steps = 0;
    const auto m = static_cast<int64_t>(methods.size());
    const int64_t q = LCOM::CountSharingPairs(sets, steps);
    const int64_t p = m * (m - 1) / 2 - q;
    return p > q ? static_cast<int32_t>(std::min<int64_t>(p - q, INT32_MAX)) : 0;
}

// The class's own procedures: not declarations sections, not event declarations, and defined in
// the class itself rather than only listed with it.
bool IsOwnStart(int32_t logModuleNr, int32_t procNr) {
    if (!Procs().IsValid(procNr)) return false;
    const ProcRecord& proc = Procs()[procNr];
    return !proc.IsDeclarations && proc.LogModuleNr == logModuleNr && !IsEventDeclaration(proc);
}

bool IsCallNode(int32_t procNr) {
    return Procs().IsValid(procNr) && !Procs()[procNr].IsDeclarations;
}

// RFC: the own procedures and what they call directly. The marks carry the number of the class
// that set them, so nothing is cleared between classes.
void CalcRFCFirstStep(int32_t logModuleNr, std::vector<int32_t>& mark, std::vector<int32_t>& list) {
    LogModuleRecord& cls = LogModules()[logModuleNr];
    list.clear();
    for (int32_t procNr : cls.ProcList) {
        if (!IsOwnStart(logModuleNr, procNr) || mark[static_cast<size_t>(procNr)] == logModuleNr) continue;
        mark[static_cast<size_t>(procNr)] = logModuleNr;
        list.push_back(procNr);
    }
    const size_t ownCount = list.size();
    for (size_t i = 0; i < ownCount; ++i) {
        for (int32_t callee : Procs()[list[i]].Callees) {
            if (!IsCallNode(callee)) continue;
            int32_t& m = mark[static_cast<size_t>(callee)];
            if (m == logModuleNr) continue;
            m = logModuleNr;
            list.push_back(callee);
        }
    }
    cls.ResponseFirstStep = static_cast<int32_t>(
        std::count_if(list.begin(), list.end(), [](int32_t p) { return !IsEventDeclaration(Procs()[p]); }));
}

// The call graph condensed into its strongly connected components (procedures that reach one
// another). Components are numbered in the order they complete, so every call between two
// components goes from a higher number to a lower one.
struct CallComponents {
    std::vector<int32_t> of;          // component of each procedure, -1 for declarations sections
    std::vector<int32_t> succStart;   // successors of component c: succ[succStart[c] .. succStart[c+1])
    std::vector<int32_t> succ;        // each once per component
    std::vector<int32_t> countStart;  // the counted procedures of c are numbered countStart[c] ..
    int32_t Count() const { return static_cast<int32_t>(succStart.size()) - 1; }
};

// Tarjan's algorithm with an explicit stack: call chains can be far deeper than the thread stack.
CallComponents CondenseCallGraph() {
    const auto n = static_cast<size_t>(Procs().Count()) + 1;
    CallComponents g;
    g.of.assign(n, -1);
    std::vector<int32_t> index(n, 0), low(n, 0), stack, members, memberStart{0};
    std::vector<char> onStack(n, 0);
    struct Frame {
        int32_t proc;
        size_t next;
    };
    std::vector<Frame> frames;
    int32_t counter = 0;
    auto enter = [&](int32_t p) {
        index[static_cast<size_t>(p)] = low[static_cast<size_t>(p)] = ++counter;
        stack.push_back(p);
        onStack[static_cast<size_t>(p)] = 1;
        frames.push_back({p, 0});
    };
    for (int32_t root = 1; root < static_cast<int32_t>(n); ++root) {
        if (!IsCallNode(root) || index[static_cast<size_t>(root)] != 0) continue;
        enter(root);
        while (!frames.empty()) {
            const int32_t v = frames.back().proc;
            const std::vector<int32_t>& callees = Procs()[v].Callees;
            if (frames.back().next < callees.size()) {
                const int32_t w = callees[frames.back().next++];
                if (!IsCallNode(w)) continue;
                if (index[static_cast<size_t>(w)] == 0)
                    enter(w);
                else if (onStack[static_cast<size_t>(w)])
                    low[static_cast<size_t>(v)] =
                        std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
                continue;
            }
            frames.pop_back();
            if (!frames.empty()) {
                int32_t& parentLow = low[static_cast<size_t>(frames.back().proc)];
                parentLow = std::min(parentLow, low[static_cast<size_t>(v)]);
            }
            if (low[static_cast<size_t>(v)] != index[static_cast<size_t>(v)]) continue;
            const auto c = static_cast<int32_t>(memberStart.size()) - 1;
            int32_t w = 0;
            do {
                w = stack.back();
                stack.pop_back();
                onStack[static_cast<size_t>(w)] = 0;
                g.of[static_cast<size_t>(w)] = c;
                members.push_back(w);
            } while (w != v);
            memberStart.push_back(static_cast<int32_t>(members.size()));
        }
    }
    const auto count = memberStart.size() - 1;
    g.succStart.assign(1, 0);
    g.countStart.assign(1, 0);
    std::vector<int32_t> seen(count, -1);
    for (size_t c = 0; c < count; ++c) {
        int32_t counted = 0;
        for (auto i = memberStart[c]; i < memberStart[c + 1]; ++i) {
            const int32_t v = members[static_cast<size_t>(i)];
            if (!IsEventDeclaration(Procs()[v])) ++counted;
            for (int32_t w : Procs()[v].Callees) {
                if (!IsCallNode(w)) continue;
                const int32_t cw = g.of[static_cast<size_t>(w)];
                if (cw == static_cast<int32_t>(c) || seen[static_cast<size_t>(cw)] == static_cast<int32_t>(c))
                    continue;
                seen[static_cast<size_t>(cw)] = static_cast<int32_t>(c);
                g.succ.push_back(cw);
            }
        }
        g.succStart.push_back(static_cast<int32_t>(g.succ.size()));
        g.countStart.push_back(g.countStart.back() + counted);
    }
    return g;
}

}  // namespace

void CalcResponseFull(size_t workWords) {
    const CallComponents g = CondenseCallGraph();
    const int32_t comps = g.Count();
    // The distinct components of each class's own procedures.
    std::vector<int32_t> classes, startOf{0}, starts;
    std::vector<int32_t> seen(static_cast<size_t>(std::max(comps, 0)), 0);
    for (int32_t i = 1; i <= LogModules().Count(); ++i) {
        if (!IsClass(i)) continue;
        LogModules()[i].ResponseFull = 0;
        classes.push_back(i);
        for (int32_t procNr : LogModules()[i].ProcList) {
            if (!IsOwnStart(i, procNr)) continue;
            const int32_t c = g.of[static_cast<size_t>(procNr)];
            if (seen[static_cast<size_t>(c)] == i) continue;
            seen[static_cast<size_t>(c)] = i;
            starts.push_back(c);
        }
        startOf.push_back(static_cast<int32_t>(starts.size()));
    }
    if (comps <= 0 || starts.empty()) return;
    // What a component reaches is a bit set over the counted procedures, itself included: the
    // union of its successors' sets and its own procedures, built in component order. Counts
    // cannot simply be added where call paths join again; the sets can. Their memory is bounded
    // by building them for one band of procedure numbers at a time.
    const auto counted = static_cast<size_t>(g.countStart.back());
    const size_t allWords = (counted + 63) / 64;
    const size_t width =
        std::clamp<size_t>(workWords / static_cast<size_t>(comps), 1, std::max<size_t>(allWords, 1));
    std::vector<uint64_t> rows, merged(width);
    std::vector<int64_t> totals(classes.size(), 0), componentCount;
    for (size_t firstWord = 0; firstWord < allWords; firstWord += width) {
        const size_t lo = firstWord * 64, hi = std::min(counted, (firstWord + width) * 64);
        // The components below the first one owning a procedure of the band reach none of it.
        const auto firstComp = static_cast<int32_t>(
            std::upper_bound(g.countStart.begin(), g.countStart.end(), static_cast<int32_t>(lo)) -
            g.countStart.begin() - 1);
        rows.assign(static_cast<size_t>(comps - firstComp) * width, 0);
        auto row = [&](int32_t c) { return rows.data() + static_cast<size_t>(c - firstComp) * width; };
        for (int32_t c = firstComp; c < comps; ++c) {
            uint64_t* r = row(c);
            for (auto s = g.succStart[static_cast<size_t>(c)]; s < g.succStart[static_cast<size_t>(c) + 1];
                 ++s) {
                const int32_t d = g.succ[static_cast<size_t>(s)];
                if (d < firstComp) continue;
                const uint64_t* from = row(d);
                for (size_t w = 0; w < width; ++w) r[w] |= from[w];
            }
            const size_t own =
                std::max<size_t>(static_cast<size_t>(g.countStart[static_cast<size_t>(c)]), lo);
            const size_t ownEnd =
                std::min<size_t>(static_cast<size_t>(g.countStart[static_cast<size_t>(c) + 1]), hi);
            for (size_t bit = own; bit < ownEnd; ++bit)
                r[(bit - lo) / 64] |= uint64_t{1} << ((bit - lo) % 64);
        }
        // Many classes start in one component alone (all of them where the calls form one ring):
        // its count is taken once.
        componentCount.assign(static_cast<size_t>(comps - firstComp), -1);
        auto countOf = [&](const uint64_t* set) {
            int64_t sum = 0;
            for (size_t w = 0; w < width; ++w) sum += std::popcount(set[w]);
            return sum;
        };
        for (size_t k = 0; k < classes.size(); ++k) {
            int32_t only = -1;
            size_t used = 0;
            for (auto s = startOf[k]; s < startOf[k + 1]; ++s) {
                const int32_t c = starts[static_cast<size_t>(s)];
                if (c < firstComp) continue;
                if (used++ == 0) {
                    only = c;
                    continue;
                }
                const uint64_t* from = row(c);
                if (used == 2) std::copy(row(only), row(only) + width, merged.begin());
                for (size_t w = 0; w < width; ++w) merged[w] |= from[w];
            }
            if (used > 1) {
                totals[k] += countOf(merged.data());
            } else if (used == 1) {
                int64_t& known = componentCount[static_cast<size_t>(only - firstComp)];
                if (known < 0) known = countOf(row(only));
                totals[k] += known;
            }
        }
        TheHost().Yield().ToUser();
    }
    for (size_t k = 0; k < classes.size(); ++k)
        LogModules()[classes[k]].ResponseFull = static_cast<int32_t>(std::min<int64_t>(totals[k], INT32_MAX));
}

bool IsClass(int32_t logModuleNr) {
    return MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Module), logModuleNr);
}

bool IsCountedMethod(int32_t procNr) {
    return IsCountedMethod(Procs()[procNr]);
}

void CountModuleVariables() {
    for (LogModuleRecord& log : LogModules())
        log.ConstantCount = log.VariableCount = log.NonPrivateVariableCount = 0;
    for (const IdentRecord& ident : Idents()) {
        const int32_t log = LogModuleOf(ident.VBModuleNr);
        if (!LogModules().IsValid(log) || log == 0) continue;
        LogModuleRecord& rec = LogModules()[log];
        if (ident.IsConst) {
            ++rec.ConstantCount;
        } else {
            ++rec.VariableCount;
            if (static_cast<int32_t>(ident.Scope) > 1) ++rec.NonPrivateVariableCount;
        }
    }
}

void SumMetrics() {
    for (LogModuleRecord& log : LogModules()) {
        log.TotalComplexity = 1;
        log.EventCount = log.ConstructorCount = 0;
        log.StatementCount = log.DeclarativeStatementCount = log.ControlStatementCount = 0;
        log.PhysicalLineCount = log.CodeLineCount = log.CommentLineCount = log.WhitespaceLineCount = 0;
    }
    for (VBModuleRecord& m : VBModules())
        m.StatementCount = m.DeclarativeStatementCount = m.ControlStatementCount = 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        const bool hasLog = proc.LogModuleNr > 0 && LogModules().IsValid(proc.LogModuleNr);
        const bool hasModule = proc.VBModuleNr > 0 && VBModules().IsValid(proc.VBModuleNr);
        if (!proc.IsDeclarations && hasLog) {
            LogModuleRecord& log = LogModules()[proc.LogModuleNr];
            log.EventCount += EventDeclarationsOf(p);
            // A classic Class_Initialize has the constructor's role but is an event handler.
            if ((proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor) &&
                !proc.IsEventHandler)
                ++log.ConstructorCount;
            if (proc.CC > 0) log.TotalComplexity += proc.CC - 1;
        }
        if (hasModule) {
            VBModuleRecord& m = VBModules()[proc.VBModuleNr];
            m.StatementCount += proc.STMT;
            m.DeclarativeStatementCount += proc.STMTd;
            if (!proc.IsDeclarations) m.ControlStatementCount += proc.STMTc;
        }
    }
    for (const VBModuleRecord& m : VBModules()) {
        if (m.LogModule <= 0 || !LogModules().IsValid(m.LogModule)) continue;
        LogModuleRecord& log = LogModules()[m.LogModule];
        log.CodeLineCount += m.LLOCSum;
        log.CommentLineCount += m.CommentLinesSum;
        log.WhitespaceLineCount += m.BlankLinesSum;
        log.StatementCount += m.StatementCount;
        log.DeclarativeStatementCount += m.DeclarativeStatementCount;
        log.ControlStatementCount += m.ControlStatementCount;
        if (m.LastLine > 0) log.PhysicalLineCount += m.LastLine - m.FirstLine + 1;
    }
}

void CountInheritedMembers() {
    for (LogModuleRecord& log : LogModules()) log.MethodCount = log.NonPrivateMethodCount = 0;
    DescendantCache descendants;
    std::vector<char> inherited;
    // The heirs' counts are added up here and written to the records once: a framework base is
    // asked of each of its members, and each answer would otherwise reach its record through the
    // table.
    const auto slots = static_cast<size_t>(LogModules().Count()) + 1;
    std::vector<int32_t> methods(slots, 0), variables(slots, 0);
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        if (!IsCountedMethod(proc) || proc.LogModuleNr <= 0 || !LogModules().IsValid(proc.LogModuleNr))
            continue;
        LogModuleRecord& log = LogModules()[proc.LogModuleNr];
        ++log.MethodCount;
        if (static_cast<int32_t>(proc.Scope) < 2) continue;
        ++log.NonPrivateMethodCount;
        // Most members are of library types no class of the project derives from.
        if (const std::vector<int32_t>& heirs = descendants.Of(proc.LogModuleNr); !heirs.empty()) {
            MemberFind::InheritedMember(MemberFind::kProcedure, p).IsInheritedByEach(heirs, inherited);
            for (size_t k = 0; k < heirs.size(); ++k) methods[static_cast<size_t>(heirs[k])] += inherited[k];
        }
        TheHost().Yield().ToUser();
    }
    for (int32_t v = 1; v <= Idents().Count(); ++v) {
        const IdentRecord& ident = Idents()[v];
        if (ident.IsConst || static_cast<int32_t>(ident.Scope) < 2) continue;
        const int32_t log = LogModuleOf(ident.VBModuleNr);
        if (log <= 0 || !LogModules().IsValid(log)) continue;
        const std::vector<int32_t>& heirs = descendants.Of(log);
        if (heirs.empty()) continue;
        MemberFind::InheritedMember(MemberFind::kModuleVariable, v).IsInheritedByEach(heirs, inherited);
        for (size_t k = 0; k < heirs.size(); ++k) {
            if (!inherited[k]) continue;
            ++variables[static_cast<size_t>(heirs[k])];
            TheHost().Yield().ToUser();
        }
    }
    for (int32_t i = 1; i <= LogModules().Count(); ++i) {
        LogModuleRecord& log = LogModules()[i];
        log.InheritedMethodCount = methods[static_cast<size_t>(i)];
        log.InheritedVariableCount = variables[static_cast<size_t>(i)];
    }
}

void CountClassHierarchy() {
    // The inherited counts and the cohesion metrics ask each public member of a class of every
    // descendant: each module's members are looked up by name in an index made once.
    const MemberFind::MemberIndexScope members;
    CountInheritedMembers();
    for (LogModuleRecord& log : LogModules()) log.ChildCount = 0;
    for (const LogModuleRecord& log : LogModules())
        if (log.BaseModule > 0 && LogModules().IsValid(log.BaseModule) && IsClass(log.BaseModule))
            ++LogModules()[log.BaseModule].ChildCount;
    LCOM().CalcLCOM234();
}

int32_t CalcDIT(int32_t logModuleNr) {
    // Erroneous code can make Inherits lists cyclic: the walk up the chain stops at a module it
    // has passed, which then counts as having no base in the analysis.
    std::vector<int32_t> chain;
    std::vector<char> passed(static_cast<size_t>(LogModules().Count()) + 1, 0);
    int32_t nr = logModuleNr;
    int32_t depth = 0;
    while (true) {
        LogModuleRecord& rec = LogModules()[nr];
        if (rec.InheritanceDepth != 0) {
            depth = rec.InheritanceDepth;
            break;
        }
        chain.push_back(nr);
        passed[static_cast<size_t>(nr)] = 1;
        const int32_t base = rec.BaseModule;
        if (base > 0 && LogModules().IsValid(base) && !passed[static_cast<size_t>(base)]) {
            nr = base;
            continue;
        }
        if (modLogModule::HasNoBaseClass(nr))
            depth = 1;
        else if (!rec.InheritsText.empty())
            depth = 2;  // a base class outside the analysis
        else
            depth = rec.IsNet ? 1 : 0;
        rec.InheritanceDepth = depth;
        chain.pop_back();
        break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) LogModules()[*it].InheritanceDepth = ++depth;
    return LogModules()[logModuleNr].InheritanceDepth;
}

void CalcCBO() {
    const std::vector<SetOfLong> sets = DesignFactors::BuildCouplingSets(false);
    std::vector<SetOfLong> both = sets;
    for (size_t a = 0; a < sets.size(); ++a)
        for (int32_t b : sets[a].Values()) both[static_cast<size_t>(b)].Store(static_cast<int32_t>(a));
    for (int32_t i = 1; i <= LogModules().Count(); ++i)
        LogModules()[i].CoupledClassCount = IsClass(i) ? both[static_cast<size_t>(i)].Count() : 0;
}

void CalcClassMetrics() {
    const std::vector<std::vector<int32_t>> used = ClassVariablesUsed();
    std::vector<int32_t> mark(static_cast<size_t>(Procs().Count()) + 1, 0);
    std::vector<int32_t> list;
    for (int32_t i = 1; i <= LogModules().Count(); ++i) {
        if (!IsClass(i)) continue;
        CalcDIT(i);
        CalcRFCFirstStep(i, mark, list);
        LogModules()[i].LCOM1 = CalcLCOM1(i, used);
    }
    CalcResponseFull();
    CalcCBO();
}

}  // namespace codrovan::ClassMetrics
