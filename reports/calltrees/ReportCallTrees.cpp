#include "reports/calltrees/ReportCallTrees.h"

#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/metrics/MetricsMTX.h"
#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modVBModule.h"
#include "toolkit/logic/KeyedTree.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Symbols.h"

namespace codrovan::ReportCallTrees {
namespace {

constexpr int32_t kRecursiveColour = 128;  // dark red

std::u16string Number(int64_t n) {
    return U16(std::to_string(n));
}

// The state of one report run: the path from the root and, in the project report, which
// procedures deepen.
struct Run {
    int32_t highlightDepth = -1;
    std::vector<bool> procOnPath;
    std::vector<bool> fileOnPath;
    std::vector<bool> deepens;
};

// A part of the analysis context: the paths and the procedures that deepen are numbers of this
// analysis's tables, meaningless in the next.
Run& Current() {
    return AnalysisContext::Current().Part<Run>();
}

void ClearProcPath() {
    Run& run = Current();
    run.procOnPath.assign(static_cast<size_t>(Procs().Count()) + 1, false);
    run.highlightDepth = -1;
}

bool OnPath(int32_t procNr) {
    const auto& path = Current().procOnPath;
    return procNr >= 0 && static_cast<size_t>(procNr) < path.size() && path[static_cast<size_t>(procNr)];
}

bool Deepens(int32_t procNr) {
    const auto& deepens = Current().deepens;
    return procNr >= 0 && static_cast<size_t>(procNr) < deepens.size() &&
           deepens[static_cast<size_t>(procNr)];
}

bool AnalysisNotEnded() {
    if (AnalysisState().AnalysisPhase > 1) return false;
    TheHost().Prompts().MsgBox(u"The analysis has not ended yet... Please be patient!",
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                               std::u16string(ProgramInfo::kTitle));
    return true;
}

void PrintLinkTip() {
    if (StdOutModule::SupportsLinks()) return;
    StdOutModule::PrintLine();
    StdOutModule::Italics(true);
    StdOutModule::PrintLine(
        u"Tip: Getting this report in HTML or PDF format allows one to follow links where" + DeepensText() +
        u".");
    StdOutModule::Italics(false);
}

void PrintCallLine(int32_t procNr, int32_t depth, int32_t callerNr, bool link, std::u16string_view note) {
    std::u16string indent;
    if (depth >= 0) indent = std::u16string(static_cast<size_t>(2 * depth), u' ') + IndentMarker();
    const ProcRecord& proc = Procs()[procNr];
    const bool sameModule = Procs().IsValid(callerNr) && Procs()[callerNr].LogModuleNr == proc.LogModuleNr;
    std::u16string shown, title;
    if (sameModule) {
        shown = ProcModule::GetDisplayName(procNr, false, false);
        title = ProcModule::GetDisplayName(procNr, false, true);
    } else {
        shown = ProcModule::GetDisplayName(procNr, false, true);
    }
    std::u16string extra;
    const bool recursive = OnPath(procNr);
    if (recursive) {
        extra = RecursiveText() + u" call";
        StdOutModule::Color(kRecursiveColour);
    }
    const bool bold = depth == Current().highlightDepth;
    if (bold) StdOutModule::Bold(true);
    if (!indent.empty()) StdOutModule::PrintPart(indent);
    if (link)
        StdOutModule::InternalLink(u"", shown, u"", u"P" + Number(procNr), title);
    else
        StdOutModule::PrintPart(shown, title);
    if (!extra.empty()) StdOutModule::PrintPart(extra);
    if (!note.empty()) StdOutModule::PrintPart(note);
    StdOutModule::PrintPart();
    if (recursive) StdOutModule::Color();
    if (bold) StdOutModule::Bold(false);
}

void PrintCallTree(int32_t procNr, int32_t depth, int32_t callerNr, int32_t maxDepth, int32_t moduleNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (proc.IsDeclarations) return;
    if (OnPath(procNr) || proc.Callees.empty()) {
        PrintCallLine(procNr, depth, callerNr, false, {});
        return;
    }
    bool expand = false;
    if (depth < maxDepth || maxDepth == 0) {
        expand = true;
    } else if (depth >= 5) {
        if (proc.LogModuleNr == moduleNr)
            PrintCallLine(procNr, depth, callerNr, true, DeepensText());
        else
            PrintCallLine(procNr, depth, callerNr, false, DeepensTextParenthesized());
    } else if (maxDepth == 5 || !Deepens(procNr)) {
        expand = true;
    } else {
        PrintCallLine(procNr, depth, callerNr, true, DeepensText());
    }
    if (!expand) return;
    PrintCallLine(procNr, depth, callerNr, false, {});
    Current().procOnPath[static_cast<size_t>(procNr)] = true;
    // The list is copied: nothing changes it while the report runs, but a reference into the
    // table would not survive a growing table.
    const std::vector<int32_t> callees = proc.Callees;
    for (int32_t callee : callees) PrintCallTree(callee, depth + 1, procNr, maxDepth, moduleNr);
    Current().procOnPath[static_cast<size_t>(procNr)] = false;
}

bool FileOnPath(int32_t fileNr) {
    const auto& path = Current().fileOnPath;
    return fileNr >= 0 && static_cast<size_t>(fileNr) < path.size() && path[static_cast<size_t>(fileNr)];
}

void PrintFileLine(int32_t fileNr, int32_t depth, std::u16string_view note, bool link) {
    std::u16string indent;
    if (depth == 0) {
        StdOutModule::PrintLine();
        StdOutModule::Anchor(u"F" + Number(fileNr));
        StdOutModule::Bold(true);
    } else {
        indent = std::u16string(static_cast<size_t>(2 * depth - 2), u' ') + IndentMarker();
    }
    std::u16string extra;
    const bool recursive = FileOnPath(fileNr);
    if (recursive) {
        extra = RecursiveText();
        StdOutModule::Color(kRecursiveColour);
    }
    if (!indent.empty()) StdOutModule::PrintPart(indent);
    const std::u16string name = FileModule::GetDisplayName(fileNr);
    if (link)
        StdOutModule::InternalLink(u"", name, u"", u"F" + Number(fileNr));
    else
        StdOutModule::PrintPart(name);
    const std::u16string tail = extra + std::u16string(note);
    if (!tail.empty()) StdOutModule::PrintPart(tail);
    StdOutModule::PrintPart();
    if (recursive) StdOutModule::Color();
    if (depth == 0) StdOutModule::Bold(false);
}

void PrintFileTree(int32_t fileNr, int32_t depth, int32_t maxDepth) {
    if (FileOnPath(fileNr)) {
        PrintFileLine(fileNr, depth, {}, false);
        return;
    }
    const auto deps = static_cast<int32_t>(Files()[fileNr].Requires.size());
    const bool cut = depth != 0 && ((depth >= maxDepth && maxDepth > 0 && deps >= 1) ||
                                    (deps > 2 && CountDependencies(fileNr, maxDepth - depth + 1, 10) >= 10));
    if (cut) {
        PrintFileLine(fileNr, depth, DeepensText(), true);
        return;
    }
    PrintFileLine(fileNr, depth, {}, false);
    Current().fileOnPath[static_cast<size_t>(fileNr)] = true;
    const std::vector<int32_t> dependencies = Files()[fileNr].Requires;
    for (int32_t dep : dependencies)
        if (Files().IsValid(dep)) PrintFileTree(dep, depth + 1, maxDepth);
    Current().fileOnPath[static_cast<size_t>(fileNr)] = false;
}

void Heading(std::u16string_view title) {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(title);
}

}  // namespace

std::u16string IndentMarker() {
    return Symbols::Current().RightAngleQuote + u" ";
}

std::u16string DeepensText() {
    const std::u16string& right = Symbols::Current().RightAngleQuote;
    return u" " + right + right + u" tree deepens";
}

std::u16string DeepensTextParenthesized() {
    const std::u16string& right = Symbols::Current().RightAngleQuote;
    return u" (" + right + right + u" tree deepens)";
}

std::u16string RecursiveText() {
    const std::u16string& left = Symbols::Current().LeftAngleQuote;
    return u" " + left + left + u" recursive";
}

int32_t CountDependencies(int32_t fileNr, int32_t levels, int32_t limit) {
    if (levels <= 1 || !Files().IsValid(fileNr)) return 0;
    const std::vector<int32_t>& deps = Files()[fileNr].Requires;
    int32_t total = static_cast<int32_t>(deps.size());
    if (total >= limit) return total;
    for (int32_t dep : deps) {
        total += CountDependencies(dep, levels - 1, limit - total);
        if (total >= limit) break;
    }
    return total;
}

void ReportTreeView(const KeyedTree& tree, std::u16string_view title) {
    StdOutModule::StartReport(0, false);
    if (!title.empty()) StdOutModule::Title(title);
    StdOutModule::Style(3);
    // Pre-order over the expanded branches with a stack of its own: a tree window can hold deep
    // chains.
    std::vector<KeyedTree::NodeId> stack;
    for (int32_t row = tree.ChildCount(KeyedTree::kNoNode) - 1; row >= 0; --row)
        stack.push_back(tree.Child(KeyedTree::kNoNode, row));
    while (!stack.empty()) {
        const KeyedTree::NodeId node = stack.back();
        stack.pop_back();
        int32_t level = 0;
        for (KeyedTree::NodeId p = tree.Parent(node); p != KeyedTree::kNoNode; p = tree.Parent(p)) ++level;
        const bool children = tree.ChildCount(node) > 0;
        const char16_t mark = !children ? u' ' : tree.IsExpanded(node) ? u'-' : u'+';
        StdOutModule::PrintLine(std::u16string(static_cast<size_t>(2 * level), u' ') + mark + u" " +
                                tree.Text(node));
        if (children && tree.IsExpanded(node))
            for (int32_t row = tree.ChildCount(node) - 1; row >= 0; --row)
                stack.push_back(tree.Child(node, row));
    }
    StdOutModule::EndReport(false);
}

void ReportDazavazCallTree(bool noConfirm) {
    if (!noConfirm && !DazavazMainModule::ConfirmSlowFeature(100, Files().Count())) return;
    ClearProcPath();
    Run& run = Current();
    run.deepens.assign(static_cast<size_t>(Procs().Count()) + 1, false);
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (proc.Callees.size() <= 1) continue;
        for (int32_t callee : proc.Callees)
            if (Procs().IsValid(callee) && Procs()[callee].Callees.size() > 1) {
                run.deepens[static_cast<size_t>(nr)] = true;
                break;
            }
    }
    Heading(u"Procedure call tree");
    LogModInfos modules = InfoSupport::GetLogModInfosSorted();
    for (int32_t m = 1; m <= modules.Count(); ++m) {
        const LogModInfo& module = modules.Item(m);
        if (LogModules()[module.Nr()].SourceState == 0) continue;
        ProcInfos procs = module.GetProcInfos(false, u"");
        procs.SortByDisplayName();
        bool headed = false;
        for (int32_t p = 1; p <= procs.Count(); ++p) {
            const int32_t nr = procs.Item(p).Nr();
            const ProcRecord& proc = Procs()[nr];
            if (proc.IsDeclarations || proc.IsDeclare || proc.IsDllImport || proc.IsDllExport) continue;
            if (!headed) {
                StdOutModule::MainHeading(module.DisplayName(1));
                headed = true;
            }
            StdOutModule::Style(3);
            if (Deepens(nr)) StdOutModule::Anchor(u"P" + Number(nr));
            PrintCallTree(nr, -1, nr, 4, 0);
            StdOutModule::Style(0);
        }
    }
    PrintLinkTip();
    StdOutModule::EndReport(false);
    run.deepens.clear();
}

void ReportModuleCallTree(int32_t logModuleNr) {
    if (AnalysisNotEnded()) return;
    ClearProcPath();
    Heading(u"Procedure call tree");
    StdOutModule::SubHeading(modVBModule::LogModuleKindName(logModuleNr) + u" " +
                             modVBModule::LogModuleQualifiedName(logModuleNr));
    StdOutModule::Style(3);
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (proc.LogModuleNr != logModuleNr) continue;
        if (!proc.Callees.empty() && !proc.IsDeclarations) StdOutModule::Anchor(u"P" + Number(nr));
        PrintCallTree(nr, -1, nr, 5, logModuleNr);
    }
    StdOutModule::EndReport(false);
}

void ReportProcCallTree(int32_t procNr) {
    if (AnalysisNotEnded()) return;
    ClearProcPath();
    Heading(u"Procedure call tree");
    StdOutModule::SubHeading(ProcModule::GetKindName(procNr, true) + u" " +
                             ProcModule::GetDisplayName(procNr, false, false));
    StdOutModule::Style(3);
    PrintCallTree(procNr, -1, 0, 5, 0);
    if (MetricsMTX::CurrentState().CallTreeMetricsDone) {
        const ProcRecord& proc = Procs()[procNr];
        StdOutModule::PrintLine();
        StdOutModule::SubHeading(u"Call tree metrics");
        StdOutModule::TableStart({6, 6, 50});
        StdOutModule::SetColumnAlignment({0, 1, 0});
        StdOutModule::TablePrint(false, {u"DCALLT", Number(proc.DCALLT), u"Depth of tree."});
        StdOutModule::TablePrint(
            false, {u"SCALLT", Number(proc.SCALLT), u"Size of tree (number of unique procedures)."});
        StdOutModule::TablePrint(
            false, {u"LLOCt", Number(proc.LLOCt), u"Logical lines of code in procedure and its tree."});
        StdOutModule::TableEnd();
    }
    StdOutModule::EndReport(false);
}

void ReportFileDependencyTree(bool /*flag*/) {
    Current().fileOnPath.assign(static_cast<size_t>(Files().Count()) + 1, false);
    Heading(u"File dependency tree");
    StdOutModule::Style(3);
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (Files()[nr].CodeParsed) PrintFileTree(nr, 0, 5);
    StdOutModule::Style(0);
    PrintLinkTip();
    StdOutModule::EndReport(false);
}

}  // namespace codrovan::ReportCallTrees
