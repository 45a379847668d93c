// The metric limits report through the real wiring: the probe analyses the Inventory fixture and
// saves its metrics database, the viewer's catalogue finds it, and the report of it against a
// limit set of procedure rules is saved, opened and read back by html5lib.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TestTemp.h"
#include "viewer/MetricLimits.h"
#include "viewer/MetricRead.h"
#include "viewer/reports/ReportMetrics.h"

namespace codrovan {
namespace {

std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = ::pclose(pipe);
    return out;
}

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(ReportsWiring, TheLimitsReportOfInventoryAgainstProcedureRules) {
    const std::string folder = testing::TestTempPath("databases");
    std::filesystem::create_directories(folder);
    int status = -1;
    RunCommand(std::string(CODROVAN_PROBE) + " --metrics --save-mtx '" + folder + "/Inventory.mtx' '" +
                   CODROVAN_SOURCE_ROOT + "/testsupport/fixtures/Inventory/Inventory.vbg' >/dev/null",
               status);
    ASSERT_EQ(status, 0);

    SettingsStore settings(testing::TestTempPath("settings.ini"));
    settings.Write(u"Databases", u"Path1", FromUtf8(folder));
    // Procedure rules only: lines at most 66, and no outlier of the nesting depth.
    settings.Write(u"Limits\\1", u"Name", u"Procedure rules");
    settings.Write(u"Limits\\1", u"Version", u"1");
    settings.Write(u"Limits\\1", u"Rules", u"2");
    settings.Write(u"Limits\\1\\Rule1", u"Metric", u"4001");
    settings.Write(u"Limits\\1\\Rule1", u"LimitType", u"0");
    settings.Write(u"Limits\\1\\Rule1", u"Limit", u"66");
    settings.Write(u"Limits\\1\\Rule2", u"Metric", u"4140");
    settings.Write(u"Limits\\1\\Rule2", u"LimitType", u"3");
    MetricLimits limits(settings);
    ASSERT_TRUE(limits.Load(1));
    MetricRead::Services catalogue;
    catalogue.settings = &settings;
    catalogue.currentFolder = FromUtf8(testing::TestTempPath(""));
    catalogue.programFolder = catalogue.currentFolder;
    ASSERT_EQ(MetricRead(catalogue).RecordCount(), 1);

    RecordingLauncher launcher;
    const std::u16string path = ReportMetrics::ReportLimits(catalogue, 1, limits);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", ToUtf8(path)}));
    std::ifstream in(ToUtf8(path), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string page = all.str();
    EXPECT_EQ(Occurrences(page, "<TH COLSPAN=\"2\">"), 1u);
    EXPECT_NE(page.find("<TR><TH COLSPAN=\"2\">Procedure metrics</TH><TH>Good values</TH><TH>Problematic</TH>"
                        "<TH>Total procedures</TH><TH>Problematic %</TH></TR>"),
              std::string::npos);
    EXPECT_NE(page.find("<TR><TD>LINES</TD>\r\n <TD>Physical lines</TD>\r\n <TD>LINES &lt;= 66</TD>\r\n"),
              std::string::npos);
    EXPECT_NE(
        page.find("<TR><TD>DCOND</TD>\r\n <TD>Depth of conditional nesting</TD>\r\n <TD>All *</TD>\r\n"),
        std::string::npos);
    EXPECT_NE(page.find("<P CLASS=\"outliers\">* = Limits based on outliers</P>\r\n"), std::string::npos);
    EXPECT_EQ(page.find("extreme outliers"), std::string::npos);
    EXPECT_NE(page.find("<P>Inventory"), std::string::npos);
    const std::string errors = RunCommand(
        "/usr/bin/python3 -c \"import html5lib,sys; p=html5lib.HTMLParser(); p.parse(open(sys.argv[1],'rb'));"
        " [print(e) for e in p.errors if e[1] != 'expected-doctype-but-got-start-tag']\" '" +
            ToUtf8(path) + "' 2>&1",
        status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace codrovan
