/*
 * Loads enhanced metafiles from bytes, plays them into white images and looks at chosen pixels.
 * Most tests use one fixture whose shapes have known places at 200 x 150, and derive the places
 * for other target sizes by scaling. Broken files may either be refused with a null handle or play
 * in part, so for them the tests ask no more than that playing ends normally.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Picture.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

using namespace imaging_test;

QImage Render(const EnhMetafile& emf, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The context must end before the image is returned, so that all drawing has arrived in
        // it.
        RasterContext dc(image, RasterContext::ImageCaps(image));
        // The rectangle names the last column and row, not the ones after them: 200 x 150 plays
        // into 0, 0, 199, 149.
        emf.Play(dc, {0, 0, double(width - 1), double(height - 1)});
    }
    return image;
}

TEST(EnhMetafileTest, PlaysLibuemfFixtureWithInkWhereDrawn) {
    EnhMetafileHandle emf = EnhMetafile::FromBytes(ReadBytes(Fixture("uemf/shapes.emf")));
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->Header().frame, (EmfRect32{0, 0, 1999, 1499}));
    // The description holds zeros between and after its two parts, so the length is given: 4 + 1 +
    // 6 + 2 = 13. Without it the string would stop after "uemf".
    EXPECT_EQ(emf->Header().description, std::u16string(u"uemf\0shapes\0\0", 13));
    QImage image = Render(*emf, 200, 150);
    struct Ink {
        int x, y;
        QRgb color;
    };
    for (const Ink& ink :
         {Ink{100, 10, qRgb(255, 0, 0)}, Ink{35, 30, qRgb(0, 0, 255)}, Ink{60, 45, qRgb(0, 0, 255)},
          Ink{120, 40, qRgb(0, 128, 0)}, Ink{150, 110, qRgb(255, 255, 0)}}) {
        EXPECT_EQ(image.pixel(ink.x, ink.y) & 0xFFFFFF, ink.color & 0xFFFFFF) << ink.x << "," << ink.y;
    }
    // Curve and text: some black ink in their boxes, none outside the drawing's shapes.
    auto blackIn = [&](int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0;
        }
        return n;
    };
    EXPECT_GT(blackIn(10, 70, 100, 130), 20);
    EXPECT_GT(blackIn(20, 118, 40, 140), 5);
    EXPECT_EQ(blackIn(150, 10, 199, 60), 0);
}

TEST(EnhMetafileTest, FrameMapsOntoTargetRectangle) {
    EnhMetafileHandle emf = EnhMetafile::FromBytes(ReadBytes(Fixture("uemf/shapes.emf")));
    ASSERT_NE(emf, nullptr);
    // Twice the size: the ellipse's centre moves to (300, 220).
    QImage image = Render(*emf, 400, 300);
    EXPECT_EQ(image.pixel(300, 220) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF);
    // The place of the centre at the smaller size must now be white, which shows that the drawing
    // was scaled and not merely extended.
    EXPECT_EQ(image.pixel(150, 110) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(EnhMetafileTest, RecordedDrawingPlaysInMappingModes) {
    for (int mode : {1, 2, 3, 8}) {
        SCOPED_TRACE(mode);
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        RasterContext dc(image, RasterContext::ImageCaps(image));
        dc.SetMapMode(mode);
        if (mode == 8) {
            // Mode 8 takes its scale from the two extents, here 1000 units on 200 pixels, or five
            // units a pixel. They are set after the mode has been chosen.
            dc.SetWindowExt(1000, 1000);
            dc.SetViewportExt(200, 200);
        }
        // The target rectangle in the context's own units: the whole image.
        LPoint far = dc.GetMapping().ToLogical({199, 199});
        EnhMetafileHandle emf = EnhMetafile::FromBytes(ReadBytes(Fixture("uemf/shapes.emf")));
        emf->Play(dc, {0, 0, far.x, far.y});
        dc.Flush();
        // The ellipse's centre at y 110 of 150 moves to 110 x 200 / 150, about 147, while x stays
        // at 150.
        EXPECT_EQ(image.pixel(150, 147) & 0xFFFFFF, qRgb(255, 255, 0) & 0xFFFFFF);
    }
}

TEST(EnhMetafileTest, HostileFilesPlayWithoutHarm) {
    // The fuzz target's seeds: the fixtures and hand-made broken files.
    std::filesystem::path seeds =
        std::filesystem::path(CODROVAN_SOURCE_ROOT) / "toolkit/drawing/fuzz/seeds/EmfPlayerFuzz";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().string());
        ++files;
        EnhMetafileHandle emf = EnhMetafile::FromBytes(ReadBytes(entry.path().string()));
        // A null handle is a valid answer to a broken file. The image is not looked at; the test
        // fails here only by a crash, a hang or an exception.
        if (emf) Render(*emf, 64, 48);
    }
    // Keeps the loop from passing on a folder that has lost its files.
    EXPECT_GE(files, 4u);
    EXPECT_EQ(EnhMetafile::FromBytes({}), nullptr);
    // 40 bytes are less than the fixed part of a metafile header, so these must be refused before
    // any field is trusted.
    EXPECT_EQ(EnhMetafile::FromBytes(std::vector<uint8_t>(40, 1)), nullptr);
}

TEST(EnhMetafileTest, PictureSizeOfAFrameWiderThan32BitsSaturates) {
    std::vector<uint8_t> bytes = ReadBytes(Fixture("uemf/shapes.emf"));
    ASSERT_GE(bytes.size(), 40u);
    // The header's frame lies at bytes 24..39: left, top, right, bottom.
    const auto put = [&](size_t at, uint32_t v) {
        // Writes the value low byte first, the order of numbers in a metafile.
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    // Left and top become the smallest 32-bit number, right and bottom the largest. Their distance
    // of 4294967295 does not fit in a signed 32-bit number, so the picture's size must stop at
    // 2147483647 and not wrap to a negative one.
    put(24, 0x80000000u), put(28, 0x80000000u), put(32, 0x7fffffffu), put(36, 0x7fffffffu);
    EnhMetafileHandle emf = EnhMetafile::FromBytes(bytes);
    ASSERT_NE(emf, nullptr);
    auto picture = Picture::FromEnhMetafile(emf);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 2147483647);
    EXPECT_EQ(picture->Height(), 2147483647);
}

}  // namespace
}  // namespace codrovan
