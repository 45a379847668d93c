// A 4000 x 4000 true-colour picture saved as GIF: a photographic gradient with noise, so that the
// palette is sampled, thousands of colours go through the nearest-colour search and the LZW table
// runs full again and again. Prints the seconds; asserts only on what was written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/GIFSaver.h"
#include "toolkit/drawing/tests/GifReader.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

TEST(GIFSaverBenchmark, SavesALargeTrueColourPicture) {
    Bitmap b;
    ASSERT_TRUE(b.Create(4000, 4000, 24));
    BitmapHandle handle = b.GetHandle();
    uint32_t seed = 1;
    for (int32_t y = 0; y < 4000; ++y) {
        for (int32_t x = 0; x < 4000; ++x) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t noise = seed >> 28;
            const uint32_t r = (x * 255 / 3999 + noise) & 0xFF, g = (y * 255 / 3999) & 0xFF,
                           bl = ((x + y) * 255 / 7998 + noise) & 0xFF;
            handle->SetRaw(x, y, r << 16 | g << 8 | bl);
        }
    }
    const StdPicture picture = Picture::FromBitmap(handle);
    const std::string file = testing::TestTempPath("big.gif");
    GIFSaver saver;
    auto start = testing::BenchmarkClock::now();
    ASSERT_TRUE(saver.Save(picture, FromUtf8(file), 8, u"benchmark", nullptr));
    const double seconds = testing::SecondsSince(start);
    std::printf("gif: 4000 x 4000 at 24 bits saved in %.3f s, %ju bytes, %ju table operations\n", seconds,
                static_cast<uintmax_t>(std::filesystem::file_size(file)),
                static_cast<uintmax_t>(saver.TableOperations()));
    const imaging_test::GifFile gif = imaging_test::ReadGif(imaging_test::ReadBytes(file));
    EXPECT_EQ(gif.error, "");
    EXPECT_EQ(gif.indices.size(), 4000u * 4000u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace codrovan
