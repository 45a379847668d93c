#include "metrics/ClassMetrics.h"

#include <algorithm>
#include <vector>

#include "common/ArrayModule.h"
#include "common/TextView.h"
#include "database/LogModInfo.h"
#include "database/LogModInfos.h"
#include "database/ProcModule.h"
#include "database/Tables.h"
#include "database/XRefModule.h"
#include "database/XRefTable.h"
#include "database/modLogModule.h"
#include "metrics/DesignFactors.h"
#include "metrics/LCOM.h"
#include "metrics/classic/MetricsFunc.h"
#include "platform/UserYield.h"
#include "semantics/MemberFind.h"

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
            if (LogModules()[logModuleNr].DescendantCount > 0)
                for (const LogModInfo& descendant : LogModInfo(logModuleNr).GetDescendantInfos(false))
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

bool IsDisjointSorted(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i == *j) return false;
        if (*i < *j)
            ++i;
        else
            ++j;
    }
    return true;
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
    int64_t p = 0, q = 0;
    for (size_t i = 0; i < methods.size(); ++i) {
        const auto& a = used[static_cast<size_t>(methods[i])];
        for (size_t j = i + 1; j < methods.size(); ++j) {
            const auto& b = used[static_cast<size_t>(methods[j])];
            if (a.empty() || b.empty() || IsDisjointSorted(a, b))
                ++p;
            else
                ++q;
        }
    }
    return p > q ? static_cast<int32_t>(std::min<int64_t>(p - q, INT32_MAX)) : 0;
}

// Breadth first over the callee lists from the class's own procedures. The marks carry the
// number of the class that set them, so nothing is cleared between classes and each class only
// touches what it reaches.
void CalcRFC(int32_t logModuleNr, std::vector<int32_t>& mark, std::vector<int32_t>& list) {
    LogModuleRecord& cls = LogModules()[logModuleNr];
    list.clear();
    for (int32_t procNr : cls.ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (proc.IsDeclarations || proc.LogModuleNr != logModuleNr || IsEventDeclaration(proc) ||
            mark[static_cast<size_t>(procNr)] == logModuleNr)
            continue;
        mark[static_cast<size_t>(procNr)] = logModuleNr;
        list.push_back(procNr);
    }
    // The first step is the own procedures and what they call directly.
    const size_t ownCount = list.size();
    size_t firstStep = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == ownCount) firstStep = list.size();
        for (int32_t callee : Procs()[list[i]].Callees) {
            if (!Procs().IsValid(callee) || Procs()[callee].IsDeclarations) continue;
            int32_t& m = mark[static_cast<size_t>(callee)];
            if (m == logModuleNr) continue;
            m = logModuleNr;
            list.push_back(callee);
        }
    }
    int32_t first = 0, all = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (IsEventDeclaration(Procs()[list[i]])) continue;
        ++all;
        if (i < firstStep) ++first;
    }
    cls.ResponseFirstStep = first;
    cls.ResponseFull = all;
}

}  // namespace

bool IsClass(int32_t logModuleNr) {
    return MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Module), logModuleNr);
}

bool IsCountedMethod(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    return !proc.IsDeclarations && !proc.IsDeclare && !proc.IsDllImport && !IsEventDeclaration(proc);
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
    for (LogModuleRecord& log : LogModules())
        log.MethodCount = log.NonPrivateMethodCount = log.InheritedMethodCount = log.InheritedVariableCount =
            0;
    DescendantCache descendants;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        if (!IsCountedMethod(p) || proc.LogModuleNr <= 0 || !LogModules().IsValid(proc.LogModuleNr)) continue;
        LogModuleRecord& log = LogModules()[proc.LogModuleNr];
        ++log.MethodCount;
        if (static_cast<int32_t>(proc.Scope) < 2) continue;
        ++log.NonPrivateMethodCount;
        for (int32_t d : descendants.Of(proc.LogModuleNr))
            if (MemberFind::IsInheritedMember(d, p)) ++LogModules()[d].InheritedMethodCount;
        YieldToUser();
    }
    for (int32_t v = 1; v <= Idents().Count(); ++v) {
        const IdentRecord& ident = Idents()[v];
        if (ident.IsConst || static_cast<int32_t>(ident.Scope) < 2) continue;
        const int32_t log = LogModuleOf(ident.VBModuleNr);
        if (log <= 0 || !LogModules().IsValid(log)) continue;
        for (int32_t d : descendants.Of(log)) {
            if (!MemberFind::IsInheritedVariable(d, v)) continue;
            ++LogModules()[d].InheritedVariableCount;
            YieldToUser();
        }
    }
}

void CountClassHierarchy() {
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
        CalcRFC(i, mark, list);
        LogModules()[i].LCOM1 = CalcLCOM1(i, used);
    }
    CalcCBO();
}

}  // namespace codrovan::ClassMetrics
