#include "reports/TreeReportPages.h"

#include <vector>

#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "reports/calltrees/FDA.h"
#include "reports/calltrees/ReportCallTrees.h"
#include "reports/calltrees/ReportNeeds.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/Tables.h"
#include "toolkit/logic/KeyedTree.h"

namespace codrovan::Report {
namespace {

std::u16string Number(int64_t n) {
    return U16(std::to_string(n));
}

[[noreturn]] void NotFound(const char* where, const std::u16string& name) {
    throw VBError(9, where, "No " + ToUtf8(name) + " in the analysis");
}

}  // namespace

int32_t FindLogModule(std::u16string_view name) {
    int32_t found = 0;
    for (int32_t l = 1; l <= LogModules().Count(); ++l) {
        const LogModInfo info(l);
        if (!CaseFold::EqualsNoCase(info.QualifiedName(), name) && !CaseFold::EqualsNoCase(info.Name(), name))
            continue;
        if (LogModules()[l].SourceState > 0) return l;
        if (found == 0) found = l;
    }
    return found;
}

int32_t FindProcedure(std::u16string_view name) {
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return 0;
    const int32_t module = FindLogModule(name.substr(0, dot));
    if (module == 0) return 0;
    // "(declarations)" names the module's declarations section.
    const std::u16string_view procName = name.substr(dot + 1);
    const bool declarations = CaseFold::EqualsNoCase(procName, u"(declarations)");
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].LogModuleNr == module && Procs()[p].IsDeclarations == declarations &&
            (declarations || CaseFold::EqualsNoCase(Procs()[p].Name, procName)))
            return p;
    return 0;
}

int32_t FindFile(std::u16string_view name) {
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (CaseFold::EqualsNoCase(FileModule::GetDisplayName(f), name) ||
            CaseFold::EqualsNoCase(FileModule::GetShortName(f), name))
            return f;
    return 0;
}

void AddNeedSelection(KeyedTree& tree, std::u16string_view name) {
    const std::u16string item(name);
    if (const int32_t file = FindFile(name); file != 0) {
        tree.Add(KeyedTree::kNoNode, u"File" + Number(file), item, 0, file);
        return;
    }
    if (const int32_t proc = FindProcedure(name); proc != 0) {
        tree.Add(KeyedTree::kNoNode, u"Proc" + Number(proc), item, 0, proc);
        return;
    }
    if (const int32_t module = FindLogModule(name); module != 0) {
        // A classic module is its file; a VB.NET module is picked as itself.
        const int32_t physical = LogModules()[module].MainVBModule;
        const int32_t file = VBModules().IsValid(physical) ? VBModules()[physical].File : 0;
        if (Files().IsValid(file) && static_cast<int32_t>(Files()[file].VBVersion) > 7)
            tree.Add(KeyedTree::kNoNode, u"Modu" + Number(physical), item, 0, physical);
        else
            tree.Add(KeyedTree::kNoNode, u"File" + Number(file), item, 0, file);
        return;
    }
    NotFound("ReportNeeds.Start", item);
}

void RegisterTreeReportPages() {
    using ReportPages::PageSelection;
    using ReportPages::Register;
    Register({17, u"FileDependencyTree", u"File dependency tree",
              [] { ReportCallTrees::ReportFileDependencyTree(true); }, ReportPages::AnalysisComplete});
    Register({18, u"FDA", u"File dependency analysis",
              [] {
                  FDA analysis;
                  analysis.Analyze(true, FDA::kTypeLibraries | FDA::kSourceFiles);
              },
              ReportPages::AnalysisComplete});
    // Run by key, as the main window's menu runs them; the site does not write them.
    Register({0, u"CallTreeAll", u"Procedure call tree",
              [] { ReportCallTrees::ReportDazavazCallTree(false); }, ReportPages::AnalysisComplete});
    ReportPages::ReportPage module{0, u"CallTreeModule", u"Procedure call tree", nullptr,
                                   [] { return true; }};
    module.Selection = PageSelection::One;
    module.RunSelected = [](const std::vector<std::u16string>& items) {
        const int32_t nr = items.empty() ? 0 : FindLogModule(items.front());
        if (nr == 0) NotFound("ReportCallTrees.ReportModuleCallTree", items.empty() ? u"" : items.front());
        ReportCallTrees::ReportModuleCallTree(nr);
    };
    Register(std::move(module));
    ReportPages::ReportPage proc{0, u"CallTreeProcedure", u"Procedure call tree", nullptr,
                                 [] { return true; }};
    proc.Selection = PageSelection::One;
    proc.RunSelected = [](const std::vector<std::u16string>& items) {
        const int32_t nr = items.empty() ? 0 : FindProcedure(items.front());
        if (nr == 0) NotFound("ReportCallTrees.ReportProcCallTree", items.empty() ? u"" : items.front());
        ReportCallTrees::ReportProcCallTree(nr);
    };
    Register(std::move(proc));
    ReportPages::ReportPage need{0, u"Need", u"Need report", nullptr, [] { return true; }};
    need.Selection = PageSelection::Several;
    need.RunSelected = [](const std::vector<std::u16string>& items) {
        KeyedTree tree;
        for (const std::u16string& item : items) AddNeedSelection(tree, item);
        ReportNeeds needs;
        needs.Start(tree);
    };
    Register(std::move(need));
}

}  // namespace codrovan::Report
