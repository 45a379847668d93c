// The legend drawn once on the graph control's QPainter surface offscreen, saved as PNG and read
// back: a white picture holding the colours of the entries.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "testsupport/QtTestApp.h"
#include "toolkit/graph/ui/LinkGraphWidget.h"
#include "toolkit/widgets/Screens.h"
#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/Graphavel.h"

namespace codrovan {
namespace {

// Graphavel takes its host by reference, so the test hands it one whose callbacks do nothing; the
// legend can then be drawn without a form on screen.
class NoWindow final : public GraphavelHost {
  public:
    void SetTruncatedVisible(bool) override {}
    void Beep() override {}
    void ShowHourglass() override {}
    void RestoreMousePointer() override {}
    void SelectFile(int32_t) override {}
    void SelectProc(int32_t) override {}
    void SelectLogModule(int32_t) override {}
    void SetCompressChecked(bool) override {}
    void UpdateFonts() override {}
};

TEST(LegendPicture, DrawnOnTheQPainterSurfaceAndSavedAsPng) {
    testing_qt::App();
    Screens::InstallScreenValues();
    // GraphOptions::Current() is state shared by the whole process, so it is set to defaults here
    // and again at the end; otherwise the option changed below would carry over into tests that
    // run later.
    GraphOptions::Current() = GraphOptions{};
    GraphOptions::Current().HidePrivateProcs = true;
    LinkGraphWidget legend;
    legend.resize(140, 110);
    LinkGraph graph;
    NoWindow window;
    Graphavel graphavel(graph, window);
    graphavel.SetLegend(&legend.DrawingSurface());
    graphavel.CurrentKind = GraphKind::Procedures;
    graphavel.DrawLegend();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("legend.png");
    ASSERT_TRUE(legend.Picture().save(path, "PNG"));
    const QImage png(path);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.pixelColor(0, 0), QColor(255, 255, 255));
    QSet<QRgb> colours;
    // The mask drops the alpha byte, so the set holds plain 0xRRGGBB values: an opaque red pixel
    // reads as 0xFFFF0000 and is stored as 0xFF0000, the form in which the wanted colours are
    // written below.
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) colours.insert(png.pixel(x, y) & 0xFFFFFF);
    for (QRgb wanted : {0x000000u, 0xFF0000u, 0xC000C0u, 0xBBBBBBu})
        EXPECT_TRUE(colours.contains(wanted)) << std::hex << wanted;
    GraphOptions::Current() = GraphOptions{};
}

}  // namespace
}  // namespace codrovan
