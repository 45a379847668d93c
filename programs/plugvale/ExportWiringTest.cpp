// Documents exported by the exporter against the analyzer's project reader through the real
// wiring: the probe analyses each exported project file and finds the host project, its files
// with their kinds and its procedures, without an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "plugvale/DazavazExport.h"
#include "plugvale/Options.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// What the probe writes, its standard output and standard error together.
std::string RunProbe(const std::vector<std::string>& args) {
    const testing::ProgramRun run =
        testing::RunProgram(args, {.errors = testing::RunOptions::Errors::WithOutput});
    EXPECT_EQ(run.status, 0) << args.back();
    return run.output;
}

std::string Export(const std::string& document, const std::string& name) {
    const fs::path out = testing::TestTempPath(name);
    fs::remove_all(out);
    fs::create_directories(out);
    ExporterOptions options(SettingsStore::ForApplication("plugvale"));
    ExporterState state;
    DazavazExporter exporter(state, options);
    DocumentAutomation automation;
    TextExportLog log;
    EXPECT_TRUE(OfficeHosts::ExportFromOfficeFile(
        automation, exporter,
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/plugvale/office/tests/fixtures/" + document),
        FromUtf8(out.string()), log, false))
        << ToUtf8(log.Text());
    return ToUtf8(state.ExportedDazavazFile);
}

TEST(PlugvaleExport, TheAnalyzerReadsExportedProjects) {
    for (const char* document : {"Book1.xlsm", "Form1.xlsm"}) {
        const std::string vbp = Export(document, std::string("export-") + document);
        ASSERT_FALSE(vbp.empty()) << document;
        const std::string out = RunProbe({CODROVAN_PROBE, vbp});
        EXPECT_NE(out.find("\"projects\": 1"), std::string::npos) << out;
        EXPECT_NE(out.find("\"errors\": []"), std::string::npos) << out;
        for (const char* procedure : {"\"name\": \"Twice\"", "\"name\": \"Workbook_Open\"", "Class1.cls",
                                      "Module1.bas", "ThisWorkbook.vbadoc"})
            EXPECT_NE(out.find(procedure), std::string::npos) << document << " " << procedure << "\n" << out;
        if (std::string(document) == "Form1.xlsm") {
            EXPECT_NE(out.find("UserForm1.dsr"), std::string::npos) << out;
            EXPECT_NE(out.find("\"name\": \"UserForm_Click\""), std::string::npos) << out;
        }
    }
}

}  // namespace
}  // namespace codrovan
