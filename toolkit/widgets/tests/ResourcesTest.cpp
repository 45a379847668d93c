// The severity icons: one list per icon size, with four images of that size that are not blank;
// the toolbar pictures in the forms their buttons take.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <array>
#include <cstdio>
#include <string>

#include "testsupport/QtTestApp.h"
#include "testsupport/RunProgram.h"
#include "toolkit/widgets/Resources.h"

namespace codrovan {
namespace {

TEST(ResourcesTest, ProblemImagesPerSize) {
    testing_qt::App();
    const std::pair<int, int> sizes[] = {{0, 10},  {12, 10}, {13, 13}, {14, 13}, {15, 15}, {21, 15},
                                         {22, 22}, {29, 22}, {30, 30}, {43, 30}, {44, 44}, {90, 44}};
    for (const auto& [asked, given] : sizes) {
        const ProblemImageList& list = Resources::GetProblemImages(asked);
        EXPECT_EQ(list.Size, given) << asked;
        EXPECT_EQ(&list, &Resources::GetProblemImages(given)) << asked;  // the same list for the same size
        for (const QPixmap& image : list.Images) {
            ASSERT_EQ(image.size(), QSize(given, given)) << asked;
            const QImage pixels = image.toImage();
            // Transparent at the corner of the round icons, drawn in the middle.
            EXPECT_GT(qAlpha(pixels.pixel(given / 2, given / 2)), 0) << asked;
        }
        EXPECT_EQ(qAlpha(list.Images[0].toImage().pixel(0, 0)), 0) << asked;
    }
    // The four severities look different.
    const ProblemImageList& list = Resources::GetProblemImages(15);
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b) EXPECT_NE(list.Images[a].toImage(), list.Images[b].toImage());
}

// The report pictures 101 to 104 that tools/make-severity-gifs.py draws.
TEST(ResourcesTest, SeverityPicturesAreReadableGifs) {
    testing_qt::App();
    if (!QImageReader::supportedImageFormats().contains("gif")) GTEST_SKIP() << "no GIF reader in this Qt";
    for (int number = 101; number <= 104; ++number) {
        const QImage picture(
            QStringLiteral(CODROVAN_SOURCE_ROOT "/toolkit/widgets/pictures/%1.gif").arg(number));
        ASSERT_EQ(picture.size(), QSize(13, 13)) << number;
        EXPECT_GT(qAlpha(picture.pixel(6, 6)), 0) << number;
    }
}

constexpr std::array<const char*, 20> kMainButtons = {"hbOpen",
                                                      "hbFind",
                                                      "hbThings0",
                                                      "hbThings1",
                                                      "hbThings2",
                                                      "hbThings3",
                                                      "hbConstsEnums",
                                                      "hbCallTree",
                                                      "hbXref",
                                                      "hbQualityReport",
                                                      "hbSummaryReport",
                                                      "hbReportType",
                                                      "hbSuperCv",
                                                      "hbTomesmith",
                                                      "hbGraphavel",
                                                      "hbNamewarden",
                                                      "hbEnterpriseDiagrams",
                                                      "hbMetrovan",
                                                      "hbBack",
                                                      "hbForward"};
constexpr std::array<const char*, 6> kIcons = {
    "StopButton", "Up", "hbOptions", "hbProblemReport", "imgSelectFiles0", "imgSelectFiles1"};

// A 16-bit little-endian field of a compiled-in picture file.
int FileWord(const QString& name, qint64 offset) {
    QFile file(QStringLiteral(":/gui/toolbar/") + name);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < offset + 2) return -1;
    return static_cast<unsigned char>(bytes[offset]) | static_cast<unsigned char>(bytes[offset + 1]) << 8;
}

constexpr QRgb kMask = 0xFF00FFFF;  // &HFFFF00, the hover buttons' transparent colour

// The pixels a button draws: those not of the mask colour, or not transparent in an icon.
int Drawn(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            count += picture.hasAlphaChannel() ? qAlpha(pixel) > 0 : (pixel | 0xFF000000) != kMask;
        }
    return count;
}

TEST(ResourcesTest, ToolbarPicturesInTheirForms) {
    testing_qt::App();
    // The main window's buttons: 24-bit bitmaps on the mask colour.
    for (const char* name : kMainButtons) {
        const QImage picture = Resources::ToolbarBitmap(QString::fromLatin1(name));
        ASSERT_EQ(picture.size(), QSize(16, 16)) << name;
        EXPECT_FALSE(picture.hasAlphaChannel()) << name;
        EXPECT_EQ(FileWord(QString::fromLatin1(name) + QStringLiteral(".bmp"), 28), 24) << name;
        EXPECT_EQ(picture.pixel(0, 15) | 0xFF000000, kMask) << name;
        EXPECT_GT(Drawn(picture), 30) << name;
    }
    // The report formats: 8-bit palette bitmaps, each its own picture.
    for (int number = 200; number <= 209; ++number) {
        const QImage picture = Resources::ReportFormatBitmap(number);
        ASSERT_EQ(picture.size(), QSize(16, 16)) << number;
        EXPECT_EQ(picture.format(), QImage::Format_Indexed8) << number;
        EXPECT_EQ(FileWord(QString::number(number) + QStringLiteral(".bmp"), 28), 8) << number;
        EXPECT_EQ(picture.pixel(0, 0) | 0xFF000000, kMask) << number;
        EXPECT_GT(Drawn(picture), 30) << number;
        if (number > 200) {
            EXPECT_NE(picture, Resources::ReportFormatBitmap(number - 1)) << number;
        }
    }
    // The icons: one 32-bit image each (the directory entry's bit count), transparent where the
    // drawing has the mask colour.
    for (const char* name : kIcons) {
        const QImage picture = Resources::ToolbarIcon(QString::fromLatin1(name));
        ASSERT_EQ(picture.size(), QSize(16, 16)) << name;
        EXPECT_TRUE(picture.hasAlphaChannel()) << name;
        EXPECT_EQ(FileWord(QString::fromLatin1(name) + QStringLiteral(".ico"), 4), 1) << name;
        EXPECT_EQ(FileWord(QString::fromLatin1(name) + QStringLiteral(".ico"), 12), 32) << name;
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << name;
        EXPECT_GT(Drawn(picture), 30) << name;
        EXPECT_EQ(qAlpha(picture.pixel(7, 8)), 255) << name;
    }
    // Nothing under other names or numbers, nor outside the pictures' folder.
    EXPECT_TRUE(Resources::ReportFormatBitmap(199).isNull());
    EXPECT_TRUE(Resources::ReportFormatBitmap(210).isNull());
    EXPECT_TRUE(Resources::ToolbarBitmap(QStringLiteral("200")).isNull());
    EXPECT_TRUE(Resources::ToolbarBitmap(QStringLiteral("hbNothing")).isNull());
    EXPECT_TRUE(Resources::ToolbarIcon(QStringLiteral("../toolbar/Up")).isNull());
}

// Pillow, an independent reader, reads the committed files in the same forms: mode RGB for the
// 24-bit bitmaps, P for the palette bitmaps, RGBA icons; all 16 x 16.
TEST(ResourcesTest, ToolbarPicturesReadByPillow) {
    const std::string folder = CODROVAN_SOURCE_ROOT "/toolkit/widgets/pictures/toolbar/";
    const testing::ProgramRun run =
        testing::RunProgram({"/usr/bin/python3", "-c",
                             "import sys; from PIL import Image\n"
                             "for p in sys.argv[1:]:\n im = Image.open(p); im.load(); print(im.format, "
                             "im.mode, im.size[0], im.size[1])",
                             folder + "hbOpen.bmp", folder + "205.bmp", folder + "StopButton.ico"},
                            {.errors = testing::RunOptions::Errors::WithOutput});
    const std::string& out = run.output;
    EXPECT_EQ(run.status, 0) << out;
    EXPECT_EQ(out, "BMP RGB 16 16\nBMP P 16 16\nICO RGBA 16 16\n");
}

}  // namespace
}  // namespace codrovan
