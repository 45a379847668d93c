/*
 * Prints the module list, the modules grouped by classification, the interface report and the
 * namespace list, and registers these and the module interface pages. The table functions collect
 * rows from the module tables, sort them by name and print them, so output order does not depend
 * on module numbers except between equal names. ReportModuleTable and ReportModulesClassified
 * neither start nor end a report; ReportModuleList calls them between its own StartReport and
 * EndReport. The project versions decide which optional sections and hints appear.
 */
#include "reports/ModuleReports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "phase2/resolution/NamespaceModule.h"
#include "platform/Utf.h"
#include "reports/ReportPages.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan::Report {
namespace {

// One entry per project, duplicates included, as input for the minimum and maximum version tests.
std::vector<int32_t> ProjectVersions() {
    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    return versions;
}

std::u16string ShortFileName(int32_t fileNr) {
    return Files().IsValid(fileNr) ? Files()[fileNr].ShortName : std::u16string();
}

// Shared by two tables: kind is filled only for the module table, code only for the classified
// list.
struct Row {
    std::u16string name;
    std::u16string file;
    std::u16string kind;
    int32_t code = 0;
};

// Ignores case, and being stable keeps modules of equal name in the order of their numbers.
void SortByName(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return TextView::CompareNoCase(a.name, b.name) < 0; });
}

// True for a class file of version 4 or later that is not .NET. Such a class can play the part of
// an interface, though its module kind does not say so.
bool IsClassicClass(const LogModuleRecord& rec, int32_t fileNr) {
    const auto version = static_cast<int32_t>(rec.VBVersion);
    return version >= 4 && !IsNetVersion(rec.VBVersion) && Files().IsValid(fileNr) &&
           Files()[fileNr].Kind == FileKind::Class;
}

}  // namespace

// Valid codes are 0 to 20; others give an empty string instead of being cast to the enumeration.
std::u16string ClassificationName(int32_t code) {
    if (code < 0 || code > 20) return {};
    return ModuleClassificationName(static_cast<ModuleClassification>(code));
}

// Prints a table of the modules that are neither namespaces nor part of a library. The flag only
// selects the form of the display name; as the rows are sorted by that name, the order changes
// with it. With no rows, not even the table header is printed.
void ReportModuleTable(bool hierarchical) {
    std::vector<Row> rows;
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const VBModuleRecord& mod = VBModules()[m];
        if (mod.Kind == ModuleKind::Namespace || mod.IsLibrary) continue;
        rows.push_back({modVBModule::DisplayName(m, hierarchical ? 1 : 0), ShortFileName(mod.File),
                        modVBModule::VBModuleKindShortName(m)});
    }
    if (rows.empty()) return;
    SortByName(rows);
    StdOutModule::TableStart({40, 40});
    StdOutModule::TablePrint(true, {u"Module", u"File"});
    for (const Row& row : rows)
        StdOutModule::TablePrint(false, {row.name + u" (" + row.kind + u")", row.file});
    StdOutModule::TableEnd();
}

// Covers modules that have source and are not namespaces. Sorting once by name is enough, because
// each classification then picks its rows from the sorted list in order.
void ReportModulesClassified() {
    std::vector<Row> rows;
    for (int32_t l = 1; l <= LogModules().Count(); ++l) {
        const LogModuleRecord& rec = LogModules()[l];
        if (rec.Kind == ModuleKind::Namespace || rec.SourceState <= 0) continue;
        const LogModInfo info(l);
        rows.push_back({info.DisplayName(1),
                        ShortFileName(info.MainFileNr()),
                        {},
                        static_cast<int32_t>(info.Classification())});
    }
    if (rows.empty()) return;
    SortByName(rows);
    StdOutModule::Heading(2, u"Modules classified");
    StdOutModule::TableStart({40, 40});
    // Puts the empty row between groups and not before the first. If only codes 2 and 5 have rows,
    // the output is group 2, an empty row, group 5; codes without rows leave no trace.
    bool printedGroup = false;
    for (int32_t code = 0; code <= 20; ++code) {
        bool first = true;
        for (const Row& row : rows) {
            if (row.code != code) continue;
            // Heading and description wait for the first matching row, so an empty classification
            // prints neither.
            if (first) {
                if (printedGroup) StdOutModule::TablePrint(false, {u""});
                StdOutModule::TablePrint(true, {ClassificationName(code)});
                StdOutModule::Italics(true);
                StdOutModule::TablePrint(
                    false, {ModuleClassificationDescription(static_cast<ModuleClassification>(code))});
                StdOutModule::Italics(false);
                first = false;
                printedGroup = true;
            }
            StdOutModule::TablePrint(false, {row.name, row.file});
        }
    }
    StdOutModule::TableEnd();
}

void ReportModuleList() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Module list");
    StdOutModule::Heading(2, u"Modules in alphabetical order");
    ReportModuleTable(false);
    const std::vector<int32_t> versions = ProjectVersions();
    // The hierarchical table is added when all projects are later than version 7 or when there is
    // more than one project. A single project of version 6 gets the alphabetical table alone, two
    // of them get both.
    if (DazavazMainModule::GetMinVBVersion(versions) > 7 || Projs().Count() > 1) {
        StdOutModule::Heading(2, u"Modules in hierarchical order");
        ReportModuleTable(true);
    }
    ReportModulesClassified();
    StdOutModule::EndReport(false);
}

// Lists declared interfaces and the older classes that act as interfaces, each with its
// implementers and inheritors, and counts them.
void ReportInterfaces() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Interface report");
    int32_t count = 0;
    for (int32_t i = 1; i <= LogModules().Count(); ++i) {
        const LogModuleRecord& rec = LogModules()[i];
        const LogModInfo info(i);
        bool reported = false;
        bool implemented = false;
        if (rec.Kind == ModuleKind::Interface) {
            // An interface without source is worth an entry only when some module implements it;
            // one with source is listed either way.
            reported = rec.SourceState > 0 || rec.IsImplemented;
            implemented = rec.IsImplemented;
        } else if (IsClassicClass(rec, info.MainFileNr())) {
            implemented = rec.IsImplemented;
            // A class that nobody implements is still listed if its interface class level is 3,
            // and then shows "Not implemented".
            reported = implemented || modPhysModule::GetInterfaceClassLevel(rec.MainVBModule) == 3;
        }
        if (!reported) continue;
        ++count;
        StdOutModule::Heading(2, modLogModule::LogModuleDeclaration(i, true));
        if (implemented) {
            StdOutModule::Heading(3, u"Implemented by");
            // Implementers are found by searching the Implements lists of all modules, which is
            // repeated for each implemented interface.
            for (int32_t j = 1; j <= LogModules().Count(); ++j)
                for (int32_t target : LogModules()[j].ImplementsModules)
                    if (target == i) StdOutModule::PrintLine(modLogModule::LogModuleDeclaration(j, true));
        } else {
            StdOutModule::PrintLine(u"Not implemented");
        }
        // The child list may be absent as well as empty, so it is tested before its count is read.
        if (const auto children = info.GetChildInfos(); children && children->Count() > 0) {
            StdOutModule::PrintLine(u"");
            StdOutModule::Heading(3, u"Inherited by");
            for (int32_t c = 1; c <= children->Count(); ++c)
                StdOutModule::PrintLine(modLogModule::LogModuleDeclaration(children->Item(c).Nr(), true));
        }
    }
    StdOutModule::Heading(2, u"Summary");
    // A count of 0 reads "No interfaces", a count of 4 "4 interfaces".
    StdOutModule::PrintLine((count == 0 ? std::u16string(u"No") : FromUtf8(std::to_string(count))) +
                            u" interfaces");
    StdOutModule::EndReport(false);
}

void ReportNamespaces() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Namespace list");
    if (Namespaces().Count() > 0) {
        for (int32_t nr = 1; nr <= Namespaces().Count(); ++nr) {
            const NamespaceRecord& ns = Namespaces()[nr];
            // A namespace first made from a project's root-namespace setting stands out in bold.
            const bool fromRoot = !ns.Places.empty() && ns.Places.front().Kind == 0;
            if (fromRoot) StdOutModule::Bold(true);
            StdOutModule::PrintLine(NamespaceModule::QualifiedName(nr));
            if (fromRoot) StdOutModule::Bold(false);
        }
    } else {
        std::u16string line = u"No namespaces.";
        // The hint is meant for programs in which no project reaches version 8. With versions 6
        // and 9 the maximum is 9 and the hint is left out.
        if (DazavazMainModule::GetMaxVBVersion(ProjectVersions()) < 8)
            line += u" Namespaces are available in VB.NET.";
        StdOutModule::PrintLine(line);
    }
    StdOutModule::EndReport(false);
}

// Ties each page number and key to the function that prints the page and to a test of whether the
// page is available.
void RegisterModuleReportPages() {
    using ReportPages::Register;
    Register({5, u"Modulelist", u"Module list", ReportModuleList, [] { return true; }});
    // The test reads the namespace count when it is called, not at registration, so pages can be
    // registered before the tables are filled.
    Register({6, u"Namespaces", u"Namespaces", ReportNamespaces, [] { return Namespaces().Count() > 0; }});
    // The three interface pages share one function and differ in the minimum scope passed: 1, 3
    // and 5. The last two must match the values for which ReportModuleInterfaces has its own
    // captions.
    Register({23, u"ModuleInterfaces1", u"Module interface report - all scopes",
              [] { ReportModuleInterfaces(1); }, [] { return true; }});
    Register({24, u"ModuleInterfaces2", u"Module interface report - Friend and Public",
              [] { ReportModuleInterfaces(3); }, [] { return true; }});
    Register({25, u"ModuleInterfaces3", u"Module interface report - Public exposed only",
              [] { ReportModuleInterfaces(5); }, [] { return true; }});
    Register({26, u"Interfaces", u"Interface report", ReportInterfaces, [] { return true; }});
}

}  // namespace codrovan::Report
