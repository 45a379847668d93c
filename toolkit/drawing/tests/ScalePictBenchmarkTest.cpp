// A 4000 x 3000 true-colour photograph scaled to a third with area averaging, in one pass.
// Prints the seconds; asserts only on the result.
#include <gtest/gtest.h>

#include <cstdio>

#include "testsupport/BenchmarkClock.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/ScalePict.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

// Fills a 24-bit bitmap with a noisy gradient, wraps it as a picture and times a single
// ScaleByFactor call, while a stretch hook records how many passes ran and in which mode.
TEST(ScalePictBenchmark, ShrinksALargeTrueColourPictureToAThird) {
    Bitmap b;
    ASSERT_TRUE(b.Create(4000, 3000, 24));
    BitmapHandle handle = b.GetHandle();
    uint32_t seed = 1;
    for (int32_t y = 0; y < 3000; ++y) {
        for (int32_t x = 0; x < 4000; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The top four bits give noise of 0 to 15. At x = 3999 red can reach 255 + 15 = 270,
            // which the mask wraps to 14 so that it stays within its byte.
            const uint32_t noise = seed >> 28;
            handle->SetRaw(x, y,
                           ((x * 255 / 3999 + noise) & 0xFF) << 16 | (y * 255 / 2999) << 8 | (noise * 16));
        }
    }
    const StdPicture picture = Picture::FromBitmap(handle);
    ScalePict::Reset();
    int passes = 0;
    StretchMode mode{};
    ScalePict::SetStretchHook([&](const ScalePict::StretchCall& call) {
        ++passes;
        mode = call.mode;
        // Zero reports no error, so the stretch counts as done; another value would set off
        // retries or a failure.
        return 0;
    });
    auto start = testing::BenchmarkClock::now();
    StdPicture r = ScalePict::ScaleByFactor(picture, 1.0f / 3, nullptr, 0, 0);
    const double seconds = testing::SecondsSince(start);
    std::printf("scaling: 4000 x 3000 at 24 bits to a third (halftone) in %.3f s\n", seconds);
    ScalePict::Reset();
    ASSERT_TRUE(r);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(mode, StretchMode::Halftone);
    // 4000 / 3 = 1333.33, of which the whole pixels remain.
    EXPECT_EQ(r->Bitmap()->Width(), 1333);
    EXPECT_EQ(r->Bitmap()->Height(), 1000);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24);
}

}  // namespace
}  // namespace codrovan
