// Whole picture factors for screen resolutions, and the logo size picked for them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/Icon.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/widgets/ScaleIconBitmap.h"
#include "toolkit/widgets/Zuzavezo.h"

namespace codrovan {
namespace {

// Each step is pinned from both sides: 144 still gives 1 and 145 gives 2, 216 gives 2 and 217
// gives 3, 312 gives 3 and 313 gives 4. The upper bound belongs to the smaller factor, so at 150%
// of 96 dpi the picture is not yet enlarged.
TEST(ScaleIconBitmapTest, FactorGrowsInWholeStepsAbove144Dpi) {
    const struct {
        double dpi;
        int factor;
    } cases[] = {{96, 1},  {120, 1}, {144, 1}, {145, 2}, {192, 2},
                 {216, 2}, {217, 3}, {288, 3}, {312, 3}, {313, 4}};
    for (const auto& c : cases) EXPECT_EQ(ScaleIconBitmap::ScaleFactorForDpi(c.dpi), c.factor) << c.dpi;
}

// Here the bound belongs to the higher index, unlike the scale factor: 144 dpi, 150% of 96,
// already gives 1, while 143 gives 0. The next steps lie at 192 (200%) and 288 (300%), and above
// that the index stays at 3, as 400 shows.
TEST(ZuzavezoTest, LogoIndexFollowsThePercentOfNormalResolution) {
    const struct {
        double dpi;
        int index;
    } cases[] = {{96, 0}, {120, 0}, {143, 0}, {144, 1}, {191, 1}, {192, 2}, {287, 2}, {288, 3}, {400, 3}};
    for (const auto& c : cases) EXPECT_EQ(Zuzavezo::LogoIndexForDpi(c.dpi), c.index) << c.dpi;
}

// The 16 x 16 icon with transparent pixels that the imaging tests keep.
StdPicture PaletteIcon() {
    std::ifstream in(CODROVAN_SOURCE_ROOT "/toolkit/drawing/tests/fixtures/icons/palette.ico",
                     std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return StdPict::IconToPicture(Icon::FromFile(bytes, 16));
}

TEST(ScaleIconBitmapTest, ScalePictureEnlargesIconsOnWhiteAndLeavesMetafiles) {
    EXPECT_EQ(ScaleIconBitmap::ScalePicture(nullptr, 2), nullptr);
    const StdPicture icon = PaletteIcon();
    ASSERT_TRUE(icon);
    int32_t w = 0, h = 0;
    StdPict::GetPixelSize(icon, w, h);
    ASSERT_EQ(w, 16);
    // With factor 1 the very picture passed in comes back, not an enlarged copy.
    EXPECT_EQ(ScaleIconBitmap::ScalePicture(icon, 1), icon);
    const StdPicture scaled = ScaleIconBitmap::ScalePicture(icon, 2);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->Type(), PictureType::Bitmap);
    StdPict::GetPixelSize(scaled, w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // The icon's transparent corner is white now.
    BitmapData data;
    ASSERT_TRUE(data.GetData(scaled));
    EXPECT_EQ(data.GetPixel(0, 0), 0xFFFFFF);
    // A metafile is returned unchanged even with factor 2; only the icon above becomes a bitmap.
    const StdPicture metafile = Picture::OfType(PictureType::EnhMetafile, 1000, 1000);
    EXPECT_EQ(ScaleIconBitmap::ScalePicture(metafile, 2), metafile);
    // A width of zero gives null instead of an empty picture.
    EXPECT_EQ(ScaleIconBitmap::ResizePicture(icon, 0, 5), nullptr);
    // Width and height are set independently, so the square icon may lose its proportions.
    const StdPicture resized = ScaleIconBitmap::ResizePicture(icon, 20, 10);
    ASSERT_TRUE(resized);
    StdPict::GetPixelSize(resized, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
}

}  // namespace
}  // namespace codrovan
