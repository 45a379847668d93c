// Throughput of a large HTML site through the facade: 2,000 topic pages with keywords, so that the
// help project's file list and index grow to thousands of entries; and an MHT archive of the same
// topics. Prints topics per second; run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "devices/formats/HTMLCSS.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

double WriteTopics(int topics) {
    const auto start = std::chrono::steady_clock::now();
    StdOutModule::StartReport(2, true);
    StdOutModule::Title(u"Large site", u"");
    for (int i = 0; i < topics; ++i) {
        const std::u16string n = FromUtf8(std::to_string(i));
        StdOutModule::EndTopic();
        StdOutModule::TopicStart(u"Topic" + n, u"Topic " + n, u"Key" + n + u";Other" + n, 1);
        StdOutModule::MainHeading(u"Topic " + n);
        for (int line = 0; line < 20; ++line) StdOutModule::PrintLine(u"A line of topic " + n);
    }
    StdOutModule::EndReport(true);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(ReportTest, BenchmarkLargeSiteAndArchive) {
    PROFILE32::DeleteSetting(HTMLCSS::kSection);
    TempFolder temp;
    constexpr int kTopics = 2000;
    StdOutModule::SetHTMLSiteDirectory(temp.File("site"));
    const double site = WriteTopics(kTopics);
    const std::string project = temp.Read("site/Report.hhp");
    EXPECT_TRUE(project.ends_with("\r\nTopic" + std::to_string(kTopics - 1) + ".html"));
    EXPECT_NE(temp.Read("site/Report.hhk").find("value=\"Other1999\""), std::string::npos);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::MHT, temp.File("big.mht"));
    const double mht = WriteTopics(kTopics);
    EXPECT_TRUE(temp.Read("big.mht").ends_with("--\r\n"));
    std::printf("[ site     ] %d topics in %.3f s: %.0f topics/s; MHT in %.3f s: %.0f topics/s\n", kTopics,
                site, site > 0 ? kTopics / site : 0.0, mht, mht > 0 ? kTopics / mht : 0.0);
}

}  // namespace
}  // namespace codrovan
