// The analysis status report and the resource file rows, written through the real facade to a
// recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "reports/Report.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

class StatusReportTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        modPhase2LookUp::ReleaseGlobalNameLookUp();
        AnalysisState() = AnalysisStateRecord();
    }
    void TearDown() override {
        modPhase2LookUp::ReleaseGlobalNameLookUp();
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // The recorded calls from the first that starts with `first` up to the next TableEnd, without
    // the paragraph styles the facade sets around a table.
    S Table(const std::string& first) const {
        auto from = std::find_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.starts_with(first); });
        auto to = std::find(from, calls.end(), "TableEnd");
        S table(from, to == calls.end() ? to : to + 1);
        std::erase_if(table, [](const std::string& c) { return c.starts_with("Style("); });
        return table;
    }
    std::string Row(const std::string& label) const {
        auto at = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.starts_with("TablePrint(0|" + label + "|");
        });
        return at == calls.end() ? "" : *at;
    }

    testing::TableBuilder tables;
};

TEST_F(StatusReportTest, BeforeAnyAnalysis) {
    Report::StatusReport();
    const auto title = std::find(calls.begin(), calls.end(), "Title(Status|)");
    ASSERT_NE(title, calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Heading(2|Analysis status)"), calls.end());
    EXPECT_EQ(Table("TableStart(0|25L,10R,20L)"),
              (S{"TableStart(0|25L,10R,20L)", "TablePrint(0|Lines analyzed|0)",
                 "TablePrint(0|Loaded source|0|kB)", "TableEnd"}));
    const S data = Table("TableStart(0|25L,10R,10R,20L)");
    ASSERT_GE(data.size(), 15u);
    EXPECT_EQ(data[1], "TablePrint(1|Data|Stored|Allocated)");
    EXPECT_EQ(data[2], "TablePrint(0|Projs|0)");
    EXPECT_EQ(data[3], "TablePrint(0|Files|0|" + std::to_string(Files().Capacity()) + "|Max 32767)");
    EXPECT_EQ(data[6], "TablePrint(0|Namespaces|0)");
    EXPECT_EQ(data[13], "TablePrint(0|XRefs|0|4096)");
    for (const std::string& call : data) EXPECT_EQ(call.find("LookUp"), std::string::npos) << call;
    EXPECT_EQ(Row("Problems").empty(), !Problems::Exists());
    EXPECT_NE(Row("Physical memory total").find("|MB)"), std::string::npos);
    EXPECT_EQ(Table("TableStart(0|25L,10R)"),
              (S{"TableStart(0|25L,10R)", "TablePrint(0|Completed analysis phases|0/2)",
                 "TablePrint(0|Status|Incomplete)", "TableEnd"}));
}

TEST_F(StatusReportTest, DuringAndAfterAnAnalysis) {
    const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    tables.File(u"/src/Artikel.bas", FileKind::Module, proj);
    Totals().TotalLines = 12345;
    // 1,000,000 bytes read are 1953.1 kB of text in memory.
    Totals().LoadedSourceBytes = 1000000;
    modPhase2LookUp::NewGlobalNameLookUp().Init(10);
    modPhase2LookUp::AddKeyword(u"print", 1);
    struct Case {
        int32_t phase;
        bool running;
        const char* phases;
        const char* status;
    };
    for (const Case& c : {Case{1, true, "1/2", "Analyzing"}, Case{2, true, "2/2", "Analyzing"},
                          Case{1, false, "1/2", "Incomplete"}, Case{2, false, "2/2", "Ready"}}) {
        calls.clear();
        AnalysisState().AnalysisPhase = c.phase;
        AnalysisState().AnalysisRunning = c.running;
        Report::StatusReport();
        EXPECT_EQ(Row("Lines analyzed"), "TablePrint(0|Lines analyzed|12345)");
        EXPECT_EQ(Row("Loaded source"), "TablePrint(0|Loaded source|1953|kB)");
        EXPECT_EQ(Row("Projs"), "TablePrint(0|Projs|1)");
        // The project file and the module.
        EXPECT_TRUE(Row("Files").starts_with("TablePrint(0|Files|2|")) << Row("Files");
        EXPECT_EQ(Row("LookUpRawData"), "TablePrint(0|LookUpRawData|1|10)");
        EXPECT_EQ(Row("Completed analysis phases"),
                  std::string("TablePrint(0|Completed analysis phases|") + c.phases + ")");
        EXPECT_EQ(Row("Status"), std::string("TablePrint(0|Status|") + c.status + ")");
    }
}

TEST_F(StatusReportTest, ResourceFileRows) {
    struct Case {
        std::vector<std::pair<FileKind, int64_t>> files;
        S rows;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{{FileKind::Module, 5000}}, {}},
        {{{FileKind::ResourceFile, 1536}}, {"TablePrint(0|Resource files|2|kB)"}},
        // Halves go to the even neighbour.
        {{{FileKind::ResourceFile, 2560}}, {"TablePrint(0|Resource files|2|kB)"}},
        {{{FileKind::ResourceFile, 500}}, {"TablePrint(0|Resource files|0|kB)"}},
        {{{FileKind::BinaryPropertyFile, 3000}, {FileKind::BinaryPropertyFile, 72}},
         {"TablePrint(0|Binary property (frx) files|3|kB)"}},
        {{{FileKind::BinaryPropertyFile, 1024}, {FileKind::ResourceFile, 4096}, {FileKind::ResourceFile, 0}},
         {"TablePrint(0|Resource files|4|kB)", "TablePrint(0|Binary property (frx) files|1|kB)"}},
    };
    for (const Case& c : cases) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        testing::TableBuilder fresh;
        int32_t n = 0;
        for (const auto& [kind, size] : c.files)
            Files()[fresh.File(u"/src/f" + FromUtf8(std::to_string(++n)), kind, 0)].Size = size;
        StdOutModule::StartReport(0);
        StdOutModule::TableStart({30, 10, 40});
        calls.clear();
        Report::ReportResourceFiles();
        StdOutModule::TableEnd();
        StdOutModule::EndReport(false);
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& s) { return !s.starts_with("TablePrint"); }),
                    calls.end());
        EXPECT_EQ(calls, c.rows) << c.files.size();
    }
}

}  // namespace
}  // namespace codrovan
