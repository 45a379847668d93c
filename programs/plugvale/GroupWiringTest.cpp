// The exporter's group file against the analyzer's group reader through the real wiring: two
// exported projects under one base, the group written beside them, and the probe analyses the
// group as two projects.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Utf.h"
#include "plugvale/Handoff.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// What the probe writes, its standard output and standard error together.
std::string RunProbe(const std::vector<std::string>& args) {
    const testing::ProgramRun run =
        testing::RunProgram(args, {.errors = testing::RunOptions::Errors::WithOutput});
    EXPECT_EQ(run.status, 0) << args.back();
    return run.output;
}

TEST(PlugvaleGroup, TheAnalyzerReadsTheGroupOfTwoExportedProjects) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(testing::TestTempPath("out dir"));
    fs::remove_all(base);
    fs::copy(fs::path(CODROVAN_SOURCE_ROOT) / "plugvale/tests/fixtures/export", base,
             fs::copy_options::recursive);
    const std::u16string folder = FromUtf8(base.string());
    ASSERT_TRUE(ExporterHandoff::WriteDazavazGroup(folder, u"Book1.vbg",
                                                   {folder + u"/Book1/Book1.vbp", folder + u"/Lib/Lib.vbp"}));
    const std::string out = RunProbe({CODROVAN_PROBE, (base / "Book1.vbg").string()});
    EXPECT_NE(out.find("\"projects\": 2"), std::string::npos) << out;
}

}  // namespace
}  // namespace codrovan
