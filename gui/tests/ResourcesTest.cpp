// The severity icons: one list per icon size, with four images of that size that are not blank.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include "gui/Resources.h"
#include "testsupport/QtTestApp.h"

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
        const QImage picture(QStringLiteral(CODROVAN_SOURCE_ROOT "/gui/pictures/%1.gif").arg(number));
        ASSERT_EQ(picture.size(), QSize(13, 13)) << number;
        EXPECT_GT(qAlpha(picture.pixel(6, 6)), 0) << number;
    }
}

}  // namespace
}  // namespace codrovan
