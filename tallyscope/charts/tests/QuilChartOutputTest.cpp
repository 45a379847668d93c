// The picture outputs on the real drawing surface, checked by independent readers.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/charts/tests/QuilChartInside.h"
#include "testsupport/QtTestApp.h"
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

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

std::string PictureSize(const std::string& file) {
    return RunCommand("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file +
                      "'); im.load(); print(im.format, im.size)\" 2>&1")
        .out;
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

    const std::string bmp = testing::TestTempPath("chart.bmp");
    ASSERT_TRUE(chart.SaveBMP(FromUtf8(bmp), 0, 450));
    EXPECT_EQ(PictureSize(bmp), "BMP (450, 336)\n");

    std::unique_ptr<Bitmap> bitmap = chart.GetBitmap(0, 450);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 450);
    EXPECT_EQ(bitmap->Height(), 336);
    const std::string fromBitmap = testing::TestTempPath("bitmap.bmp");
    ASSERT_TRUE(bitmap->Save(FromUtf8(fromBitmap)));
    EXPECT_EQ(PictureSize(fromBitmap), "BMP (450, 336)\n");

    const std::string emf = testing::TestTempPath("chart.emf");
    ASSERT_TRUE(chart.GetMetafile()->SaveEMF(FromUtf8(emf)));
    RunResult converted = RunCommand("emf2svg-conv -i '" + emf + "' -o '" + emf + ".svg' 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.out;
    const std::string svg = ReadText(emf + ".svg");
    EXPECT_NE(svg.find("Lines of code"), std::string::npos);
    EXPECT_NE(svg.find("Footer text"), std::string::npos);
    EXPECT_NE(svg.find("Second"), std::string::npos);

    const std::string wmf = testing::TestTempPath("chart.wmf");
    ASSERT_TRUE(chart.SaveWMF(FromUtf8(wmf), 0));
    converted = RunCommand("wmf2svg -o '" + wmf + ".svg' '" + wmf + "' 2>&1");
    EXPECT_EQ(converted.status, 0) << converted.out;

    // Played into a square target the picture keeps its proportions from the top left corner.
    Bitmap target;
    ASSERT_TRUE(target.Create(400, 400, 24));
    target.DrawBackColor(0xFFFFFF);
    chart.Display(*target.hDC(), 0, 0, 399, 399);
    const std::string played = testing::TestTempPath("played.bmp");
    ASSERT_TRUE(target.Save(FromUtf8(played)));
    RunResult box = RunCommand(
        "/usr/bin/python3 -c \"from PIL import Image, ImageOps; im = Image.open('" + played +
        "').convert('RGB'); b = ImageOps.invert(im).getbbox(); print(b is not None and b[3] <= 300)\"");
    EXPECT_EQ(box.out, "True\n");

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
