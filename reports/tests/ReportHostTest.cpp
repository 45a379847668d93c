// The report host without a window, and the table of report pages.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "phase1/AnalysisState.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "reports/ReportHost.h"
#include "reports/ReportPages.h"
#include "tables/tests/TableBuilder.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

TEST(ReportHost, AnswersWithTheFooterTheProjectAndTheDefaults) {
    const char* oldLocale = std::getenv("LC_ALL");
    // Copied because the text getenv points to may change with the setenv below. At the end
    // `oldLocale` serves just as a null test, which tells a variable that was unset from one that
    // was empty.
    const std::string saved = oldLocale ? oldLocale : "";
    ::setenv("LC_ALL", "C", 1);
    // The footer contains the date, so the clock is fixed. Day 1 and month 5 differ, which shows
    // that the month comes first under the C locale.
    ReportClock::Set(DateTimeParts{2024, 5, 1, 0, 0, 0});
    testing::TableBuilder tables;
    tables.Project(u"Lager", u"/src/Lager.vbp");

    ReportHost host;
    CStdOut stdOut(&host);
    // The trailing space after the project name belongs to the expected text.
    EXPECT_EQ(stdOut.GetEndText(0), u"Codrovan v10.3.02 (05/01/2024) Lager ");
    EXPECT_EQ(stdOut.GetSubtitle(), u"Lager");
    int32_t top = 0, bottom = 0, left = 0, right = 0;
    // Filled in the order top, bottom, left, right; the side margins are twice the other two.
    stdOut.RequirePageMargins(top, bottom, left, right);
    EXPECT_EQ((std::vector<int32_t>{top, bottom, left, right}), (std::vector<int32_t>{567, 567, 1134, 1134}));
    // The first element spells out the pair type and the bare braces after it take it over. Use 0
    // gets the proportional font, uses 1 and 2 the fixed-pitch one.
    for (const auto& [use, name] :
         {std::pair{0, u"Liberation Sans"}, {1, u"Liberation Mono"}, {2, u"Liberation Mono"}}) {
        std::u16string font;
        // The start values differ from the expected 0 and 10, so an output left unset would show.
        int32_t charset = -1;
        float size = 0;
        stdOut.RequireFontData(use, font, charset, size);
        EXPECT_EQ(font, name);
        EXPECT_EQ(charset, 0);
        EXPECT_EQ(size, 10.0f);
    }

    // The fixed clock and the locale hold for the whole process, so both are undone for the tests
    // that follow.
    ReportClock::Set(std::nullopt);
    if (oldLocale)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(ReportPages, SeriesOrderReplacementAndConditions) {
    ReportPages::RegisterStandardPages();
    // The order of registration is not the order of the pages: this page is registered before
    // "First" but comes out at the very end, behind it.
    ReportPages::Register({60, u"Later", u"Later", [] {}, [] { return true; }});
    ReportPages::Register({1, u"First", u"First", [] {}, [] { return true; }});
    // The key identifies a page. A second registration under "Later" replaces the first, number
    // and title included, so the key appears once in the list below.
    ReportPages::Register({61, u"Later", u"Replaced", [] {}, [] { return true; }});
    std::vector<std::u16string> keys;
    for (const auto& page : ReportPages::Pages()) keys.push_back(page.Key);
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Status",
                                                 u"ModuleDataSize",
                                                 u"CallTreeAll",
                                                 u"CallTreeModule",
                                                 u"CallTreeProcedure",
                                                 u"Need",
                                                 u"TypeMembers",
                                                 u"Filelist",
                                                 u"First",
                                                 u"Files",
                                                 u"FileSizesAndDates",
                                                 u"FilesAndDazavazs",
                                                 u"Modulelist",
                                                 u"Namespaces",
                                                 u"Procedurelist",
                                                 u"ProcedurelistAlphabetical",
                                                 u"Variables",
                                                 u"Constants",
                                                 u"Structs",
                                                 u"Dictionary",
                                                 u"Xref",
                                                 u"XrefProc",
                                                 u"XrefVar",
                                                 u"XrefConst",
                                                 u"FileDependencyTree",
                                                 u"FDA",
                                                 u"FileDependencyLevels",
                                                 u"Subsystems",
                                                 u"NonCohesiveClasses",
                                                 u"VariableUse",
                                                 u"ModuleInterfaces1",
                                                 u"ModuleInterfaces2",
                                                 u"ModuleInterfaces3",
                                                 u"Interfaces",
                                                 u"CompDir",
                                                 u"DLLs",
                                                 u"Forms",
                                                 u"Menu",
                                                 u"Ctrl",
                                                 u"Hotkey",
                                                 u"ProblemsByLocation",
                                                 u"ProblemsByDescription",
                                                 u"ProblemStats",
                                                 u"DeadProcedures",
                                                 u"DeadStats",
                                                 u"Quality",
                                                 u"Summary",
                                                 u"MetricsP",
                                                 u"MetricsM",
                                                 u"Later"}));
    // Reports of the analyzer; the member table and the call trees of a module or procedure are about
    // one picked item, the need report about several.
    for (const auto& page : ReportPages::Pages()) {
        // The loop also meets the pages registered above, which give just five values. The fields
        // they leave out have to come out as product code 0, no selection and no RunSelected.
        EXPECT_EQ(page.ProductCode, 0);
        const bool one =
            page.Key == u"TypeMembers" || page.Key == u"CallTreeModule" || page.Key == u"CallTreeProcedure";
        EXPECT_EQ(page.Selection, one                   ? ReportPages::PageSelection::One
                                  : page.Key == u"Need" ? ReportPages::PageSelection::Several
                                                        : ReportPages::PageSelection::None);
        // A page has RunSelected exactly when it works on a selection, so the one can be relied on
        // once the other is known.
        EXPECT_EQ(page.RunSelected != nullptr, page.Selection != ReportPages::PageSelection::None);
    }
    EXPECT_EQ(ReportPages::Find(u"Later")->Title, u"Replaced");
    // Keys are case-sensitive, and an unknown one gives null. The lookups below dereference the
    // result at once, so they need keys that are registered.
    EXPECT_EQ(ReportPages::Find(u"later"), nullptr);
    // The problem report needs phase 2; the dictionary does not.
    AnalysisState().AnalysisPhase = 1;
    // A condition reads the phase when it is called, not when the page is registered: the same
    // pages are asked again after the phase changes to 2, with no new registration.
    for (const char16_t* key :
         {u"ProblemsByLocation", u"ProblemsByDescription", u"ProblemStats", u"NonCohesiveClasses",
          u"MetricsP", u"MetricsM", u"VariableUse", u"DeadProcedures", u"DeadStats", u"Xref", u"XrefProc",
          u"XrefVar", u"XrefConst", u"FileDependencyTree", u"FDA", u"CallTreeAll"})
        EXPECT_FALSE(ReportPages::Find(key)->Condition()) << ToUtf8(key);
    EXPECT_TRUE(ReportPages::Find(u"Dictionary")->Condition());
    EXPECT_TRUE(ReportPages::Find(u"Status")->Condition());
    EXPECT_TRUE(ReportPages::Find(u"Summary")->Condition());
    AnalysisState().AnalysisPhase = 2;
    EXPECT_TRUE(ReportPages::Find(u"ProblemsByLocation")->Condition());
    EXPECT_TRUE(ReportPages::Find(u"MetricsM")->Condition());
    // The phase is shared by the whole program, so it is put back for the tests that follow.
    AnalysisState().AnalysisPhase = 0;
}

// The host is the program's choice: a report that asks for it while none is installed meets the
// program's own fault, and an installation ends with the host it replaced.
TEST(ReportHost, NoHostInstalledIsAnInternalFault) {
    // Holds as long as no other test leaves a host installed, which is why installations are tied
    // to a scope.
    EXPECT_THROW(ReportHost::Installed(), InternalFault);
    ReportHost outer;
    // Both hosts are declared outside the scopes that install them, so they outlive their
    // installation. They have different types, and the checks compare addresses to tell which
    // object is installed.
    CommandLineReportHost inner;
    {
        ScopedReportHost first(outer);
        {
            // Installs over `first`. Its end must bring back `outer`, not leave the program
            // without a host.
            ScopedReportHost second(inner);
            EXPECT_EQ(&ReportHost::Installed(), &inner);
        }
        EXPECT_EQ(&ReportHost::Installed(), &outer);
    }
    // The outermost installation replaced nothing, so its end leads back to the fault.
    EXPECT_THROW(ReportHost::Installed(), InternalFault);
}

}  // namespace
}  // namespace codrovan
