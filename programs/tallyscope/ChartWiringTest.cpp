// The distribution chart of a metric through the real wiring: the probe analyses a fixture
// project and saves its metrics database, the viewer's reader gives the metric's values, and the
// chart drawn of them is saved as pictures that other programs read.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/Utf.h"
#include "testsupport/RecordingDrawingSurface.h"
#include "testsupport/TestTemp.h"
#include "viewer/MTXRead.h"
#include "viewer/MetricDefinitions.h"
#include "viewer/charts/MetricChart.h"

namespace codrovan {
namespace {

// Fonts need an application object.
class GuiEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "tallyscope_chart_wiring";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }
    std::unique_ptr<QGuiApplication> app;
};
::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The values of a metric as the viewer charts them: with the count marker of its format and its
// theoretical bounds.
std::shared_ptr<CStats> MetricValues(MTXRead& reader, int32_t metric) {
    auto values = reader.GetSeries(metric);
    if (!values) return nullptr;
    auto series = std::make_shared<CStats>(std::move(*values));
    const int32_t format = MetricDefinitions::GetMetricFormat(metric);
    if (format == 1 || format == 2) series->SetDatatype(1);
    int32_t theorMin = 0, theorMax = 0;
    double theorMinValue = 0, theorMaxValue = 0;
    MetricDefinitions::GetMetricRange(metric, theorMin, theorMinValue, theorMax, theorMaxValue);
    series->SetTheorMin(theorMin);
    series->SetTheorMinValue(theorMinValue);
    series->CalcStats();
    return series;
}

TEST(ChartWiring, TheDistributionChartOfProcedureLinesOfInventory) {
    const std::string input = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Inventory.vbg";
    const std::string database = testing::TestTempPath("Inventory.mtx");
    const RunResult probe =
        RunCommand(std::string(CODROVAN_PROBE) + " --metrics --save-mtx '" + database + "' '" + input + "' >/dev/null");
    ASSERT_EQ(probe.status, 0);
    MTXRead reader;
    std::u16string error;
    ASSERT_TRUE(reader.Open(FromUtf8(database), error)) << ToUtf8(error);
    ASSERT_TRUE(reader.ReadSeriesHeaders());
    constexpr int32_t kProcedureLLOC = 4012;
    const std::shared_ptr<CStats> lloc = MetricValues(reader, kProcedureLLOC);
    ASSERT_NE(lloc, nullptr);
    ASSERT_GT(lloc->Count(), 1);
    const int32_t format = MetricDefinitions::GetMetricFormat(kProcedureLLOC);

    // On the recording surface: the counts printed on the bars add up to the procedures.
    auto recorded = MetricChart::CreateDistributionChart(
        format, u"LLOC", u"Inventory", lloc, nullptr,
        {[] { return std::make_unique<RecordingDrawingSurface>(); }, nullptr, u"Tallyscope"});
    const auto& surface = *static_cast<RecordingDrawingSurface*>(recorded->GetMetafile());
    int64_t counted = 0;
    size_t bars = 0;
    for (const SurfaceCall& c : surface.Of("Text")) {
        // The title, the footer and the value scale's labels are no counts.
        if (c.text == u"LLOC" || c.text == u"Inventory" || c.text.empty() || c.text.back() == u' ') continue;
        counted += std::stoll(ToUtf8(c.text));
        ++bars;
    }
    EXPECT_EQ(counted, lloc->Count()) << surface.Dump();
    EXPECT_EQ(bars, surface.Of("TextRect").size());
    EXPECT_EQ(surface.nonFinite, 0);

    // On the real surface: an EMF and a 450-pixel BMP.
    auto chart = MetricChart::CreateDistributionChart(format, u"LLOC", u"Inventory", lloc, nullptr);
    const std::string emf = testing::TestTempPath("lloc.emf");
    ASSERT_TRUE(chart->GetMetafile()->SaveEMF(FromUtf8(emf)));
    const RunResult converted = RunCommand("emf2svg-conv -i '" + emf + "' -o '" + emf + ".svg' 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.out;
    const std::string svg = ReadText(emf + ".svg");
    EXPECT_NE(svg.find("LLOC"), std::string::npos);
    EXPECT_NE(svg.find("Inventory"), std::string::npos);

    const std::string bmp = testing::TestTempPath("lloc.bmp");
    ASSERT_TRUE(chart->SaveBMP(FromUtf8(bmp), 0, 450));
    const RunResult size = RunCommand("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + bmp +
                               "'); im.load(); print(im.format, im.size)\" 2>&1");
    EXPECT_EQ(size.out, "BMP (450, 336)\n");
}

}  // namespace
}  // namespace codrovan
