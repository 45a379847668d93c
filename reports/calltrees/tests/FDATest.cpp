// The file dependency analysis on file tables built by hand: the groups, their names, the CDI,
// roots and leafs, the accepted files, and the report through a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/calltrees/FDA.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

class FDATest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
        proj = tables.Project(u"App", u"/src/App.vbp", {.withFileEntry = false});
    }
    // Source files F0.bas ... of the count.
    void Files(int count) {
        for (int i = 0; i < count; ++i)
            f.push_back(tables.File(u"/src/F" + U16(std::to_string(i)) + u".bas", FileKind::Module, proj));
    }
    void Needs(int from, std::vector<int> to) {
        for (int t : to)
            codrovan::Files()[f[static_cast<size_t>(from)]].Requires.push_back(f[static_cast<size_t>(t)]);
    }
    S Printed() const {
        S out;
        for (const std::string& c : calls)
            if (c.starts_with("PrintLine(") || c.starts_with("Heading(") || c.starts_with("TablePrint(") ||
                c.starts_with("Color"))
                out.push_back(c);
        return out;
    }
    static bool Has(const S& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    testing::TableBuilder tables;
    testing::FakeViewServices services;
    int32_t proj = 0;
    std::vector<int32_t> f;
};

TEST_F(FDATest, TwoMutuallyDependentFilesOfTen) {
    Files(10);
    Needs(0, {1});
    Needs(1, {0, 2});
    FDA analysis;
    const float cdi = analysis.Analyze(true, 5);
    EXPECT_FLOAT_EQ(cdi, 1.0f / 9);
    EXPECT_EQ(analysis.Groups(), 1);
    EXPECT_EQ(analysis.FilesInGroups(), 2);
    const S lines = Printed();
    // F1 has three edges, F0 two: F1 names the group first.
    EXPECT_TRUE(Has(lines, "Heading(3|Group {F1.bas F0.bas})"));
    EXPECT_TRUE(Has(lines, "TablePrint(0|Circular dependency index CDI|11%)"));
    EXPECT_TRUE(Has(lines, "TablePrint(0|F1.bas|2|1|1|2)") || Has(lines, "TablePrint(0|F1.bas|1|1|2)"));
    EXPECT_FALSE(Has(lines, "PrintLine(Congratulations! This project has no circular file dependencies.)"));
    // Inside the group F0's only dependency is F1; outside it none: "None", never ROOT or LEAF.
    const auto section = std::find(lines.begin(), lines.end(), "Heading(4|File-level dependencies F0.bas)");
    ASSERT_NE(section, lines.end());
    EXPECT_EQ(
        S(section + 1, section + 7),
        (S{"PrintLine(inside group contributing to circularity)", "PrintLine(< F1.bas)",
           "PrintLine(> F1.bas)", "PrintLine(outside of group)", "PrintLine(< None)", "PrintLine(> None)"}));
    // The isolated files are roots and leafs at once; the group needs F2 and nothing needs it.
    const auto f5 = std::find(lines.begin(), lines.end(), "Heading(3|F5.bas)");
    ASSERT_NE(f5, lines.end());
    EXPECT_EQ(S(f5 + 1, f5 + 3),
              (S{"PrintLine(< ROOT: Not required by others)", "PrintLine(> LEAF: Does not require others)"}));
    EXPECT_TRUE(Has(lines, "TablePrint(0|Roots|8)"));
    EXPECT_TRUE(Has(lines, "TablePrint(0|Leafs|8)"));
    EXPECT_TRUE(Has(lines, "TablePrint(0|Total|9|files or file groups)"));
}

TEST_F(FDATest, GroupNamesSelfDependencyAndNoGroup) {
    Files(6);
    Needs(0, {1});
    Needs(1, {2});
    Needs(2, {3});
    Needs(3, {4});
    Needs(4, {0, 1, 5});
    Needs(5, {5});
    FDA analysis;
    analysis.Analyze(true, 5);
    EXPECT_EQ(analysis.Groups(), 1);
    const S lines = Printed();
    // F4 and F1 are the most connected; of the files tied third the group's own order picks one.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("Heading(3|Group {F4.bas F1.bas F") && l.ends_with(".bas ...})");
    }));
    // A file that needs only itself is an individual file.
    EXPECT_TRUE(Has(lines, "Heading(3|F5.bas)"));

    calls.clear();
    codrovan::Files()[f[4]].Requires = {f[5]};
    FDA none;
    EXPECT_EQ(none.Analyze(true, 5), 0.0f);
    const S clean = Printed();
    const auto green = std::find(clean.begin(), clean.end(), "Color(32768)");
    ASSERT_NE(green, clean.end());
    EXPECT_EQ(*(green + 1), "PrintLine(Congratulations! This project has no circular file dependencies.)");
}

TEST_F(FDATest, AcceptedFilesAndSmallSystems) {
    Files(2);
    const int32_t dll = FileModule::AddFile(u"/src/kernel32.dll", FileKind::LibraryDeclared);
    codrovan::Files()[dll].IsDeclaredLibrary = codrovan::Files()[dll].IsBinary = true;
    const int32_t tlb = FileModule::AddFile(u"/src/Gauges.tlb", FileKind::LibraryReferenced);
    codrovan::Files()[tlb].IsTypeLibrary = codrovan::Files()[tlb].IsBinary = true;
    codrovan::Files()[f[0]].Requires = {dll, tlb};
    FDA analysis;
    analysis.Analyze(false, 5);
    // The type library is a node but no source file; the declared DLL is left out.
    EXPECT_EQ(analysis.FileGraph().Nodes.Count(), 3);
    EXPECT_EQ(analysis.SourceFiles(), 2);
    FDA withDlls;
    withDlls.Analyze(false, 7);
    EXPECT_EQ(withDlls.FileGraph().Nodes.Count(), 4);

    // One source file: CDI 0. None: the introduction and the overview only.
    FDA one;
    EXPECT_EQ(one.Analyze(false, 4 & 0) + one.Analyze(false, 1), 0.0f);
    calls.clear();
    FDA empty;
    EXPECT_EQ(empty.Analyze(true, 1), 0.0f);
    const S lines = Printed();
    EXPECT_FALSE(Has(lines, "Heading(2|Circular dependency index)"));
    EXPECT_TRUE(Has(lines, "TablePrint(1|Individual files)"));
}

}  // namespace
}  // namespace codrovan
