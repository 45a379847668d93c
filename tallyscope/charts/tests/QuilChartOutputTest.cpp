// The picture outputs on the real drawing surface, checked by independent readers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/charts/tests/QuilChartInside.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ReadBack.h"
#include "testsupport/RunProgram.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Bitmap.h"

namespace codrovan {
namespace {

// Fonts need an application object: the widgets' one, which the view tests of this program share.
class GuiEnvironment final : public ::testing::Environment {
  public:
    void SetUp() override { testing_qt::App(); }
};
::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

using RunResult = testing::ProgramRun;

// What a program writes, standard output and standard error together.
RunResult RunCommand(const std::vector<std::string>& args) {
    return testing::RunProgram(args, {.errors = testing::RunOptions::Errors::WithOutput});
}

std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void DrawSample(QuilChart& chart) {
    chart.Title = u"Lines of code";
    chart.FooterText = u"Footer text";
    chart.SetData(2, {nullptr, MakeSeries({3, 9, 4}), MakeSeries({1, 2, 7})});
    chart.SetLegendData({u"", u"First", u"Second"});
    chart.AddYLine(5, u"Limit", 0x0000FF);
    chart.Draw(false);
}

TEST(QuilChartOutput, TheOutputMembersRaiseError91BeforeAnyDraw) {
    QuilChart chart;
    Bitmap target;
    ASSERT_TRUE(target.Create(10, 10, 24));
    const std::vector<std::pair<const char*, std::function<void()>>> members = {
        {"Display", [&] { chart.Display(*target.hDC(), 0, 0, 9, 9); }},
        {"SaveBMP", [&] { chart.SaveBMP(FromUtf8(testing::TestTempPath("none.bmp")), 0, 450); }},
        {"GetBitmap", [&] { chart.GetBitmap(0, 450); }},
        {"SaveWMF", [&] { chart.SaveWMF(FromUtf8(testing::TestTempPath("none.wmf")), 1); }},
        {"CopyToClipboard", [&] { chart.CopyToClipboard(); }},
        {"PrintOut", [&] { chart.PrintOut(nullptr); }}};
    for (const auto& [name, member] : members) {
        try {
            member();
            ADD_FAILURE() << name << ": no error";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 91) << name;
        }
    }
    EXPECT_EQ(chart.GetMetafile(), nullptr);
}

TEST(QuilChartOutput, ADrawnChartSavesPicturesThatOtherProgramsRead) {
    QuilChart chart;
    DrawSample(chart);
    ASSERT_NE(chart.GetMetafile(), nullptr);
    Metafile* metafile = chart.GetMetafile()->GetMetafileObject();
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(metafile->Title(), u"Lines of code");
    EXPECT_NE(metafile->Description().find(u"Tallyscope"), std::u16string::npos);

    // The smallest mode the picture allows (four bits, run-length compressed here) and the same
    // four bits uncompressed, as an independent reader decodes them: the same pixels, which show
    // the chart that was drawn.
    const std::string bmp = testing::TestTempPath("chart.bmp");
    ASSERT_TRUE(chart.SaveBMP(FromUtf8(bmp), 0, 450));
    const std::string plain = testing::TestTempPath("chart4.bmp");
    ASSERT_TRUE(chart.SaveBMP(FromUtf8(plain), 4, 450));
    const testing::ReadBackPicture smallest = testing::ReadBackPixels(bmp);
    const testing::ReadBackPicture uncompressed = testing::ReadBackPixels(plain);
    ASSERT_EQ(smallest.error, "");
    ASSERT_EQ(uncompressed.error, "");
    EXPECT_EQ(smallest.width, 450);
    EXPECT_EQ(smallest.height, 336);
    EXPECT_TRUE(smallest.pixels == uncompressed.pixels) << "the compressed picture decodes to other pixels";
    // White paper with black texts and axes; the limit line red (0x0000FF is blue-green-red) across
    // most of the plot's width on one row; both series' bars as wide filled areas.
    EXPECT_EQ(smallest.At(449, 335), 0xFFFFFFu);
    EXPECT_GT(smallest.Count(0x000000), 500u);
    EXPECT_GT(smallest.Count(0xFF0000), 300u);
    int limitRow = -1;
    for (int y = 0; y < smallest.height && limitRow < 0; ++y) {
        int red = 0;
        for (int x = 0; x < smallest.width; ++x) red += smallest.At(x, y) == 0xFF0000;
        if (red > smallest.width / 2) limitRow = y;
    }
    EXPECT_GT(limitRow, smallest.height / 4) << "no row of the picture holds the limit line";
    std::map<uint32_t, size_t> colours;
    for (uint32_t p : smallest.pixels) ++colours[p];
    size_t largeAreas = 0;
    for (const auto& [rgb, count] : colours) largeAreas += rgb != 0xFFFFFF && count > 5000;
    EXPECT_EQ(largeAreas, 2u) << "two series give two filled colours";

    std::unique_ptr<Bitmap> bitmap = chart.GetBitmap(0, 450);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 450);
    EXPECT_EQ(bitmap->Height(), 336);
    const std::string fromBitmap = testing::TestTempPath("bitmap.bmp");
    ASSERT_TRUE(bitmap->Save(FromUtf8(fromBitmap)));
    EXPECT_TRUE(testing::ReadBackPixels(fromBitmap).pixels == smallest.pixels);

    const std::string emf = testing::TestTempPath("chart.emf");
    ASSERT_TRUE(chart.GetMetafile()->SaveEMF(FromUtf8(emf)));
    RunResult converted = RunCommand({"emf2svg-conv", "-i", emf, "-o", emf + ".svg"});
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::string svg = ReadText(emf + ".svg");
    EXPECT_NE(svg.find("Lines of code"), std::string::npos);
    EXPECT_NE(svg.find("Footer text"), std::string::npos);
    EXPECT_NE(svg.find("Second"), std::string::npos);

    const std::string wmf = testing::TestTempPath("chart.wmf");
    ASSERT_TRUE(chart.SaveWMF(FromUtf8(wmf), 0));
    converted = RunCommand({"wmf2svg", "-o", wmf + ".svg", wmf});
    EXPECT_EQ(converted.status, 0) << converted.output;

    // Played into a square target the picture keeps its proportions from the top left corner.
    Bitmap target;
    ASSERT_TRUE(target.Create(400, 400, 24));
    target.DrawBackColor(0xFFFFFF);
    chart.Display(*target.hDC(), 0, 0, 399, 399);
    const std::string played = testing::TestTempPath("played.bmp");
    ASSERT_TRUE(target.Save(FromUtf8(played)));
    const testing::ReadBackPicture target400 = testing::ReadBackPixels(played);
    ASSERT_EQ(target400.error, "");
    int lowest = -1;
    for (int y = 0; y < target400.height; ++y)
        for (int x = 0; x < target400.width; ++x)
            if (target400.At(x, y) != 0xFFFFFF) lowest = y;
    EXPECT_GE(lowest, 200) << "nothing drawn";
    EXPECT_LE(lowest, 300) << "the picture was stretched to the square";

    // A square pie canvas gives a square bitmap.
    QuilChart pie;
    pie.SetChartType(9);
    pie.Title = u"Pie";
    pie.Draw(true);
    std::unique_ptr<Bitmap> square = pie.GetBitmap(0, 450);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Height(), 450);
}

}  // namespace
}  // namespace codrovan
