// Saving big bitmaps: 4000 x 4000 at 24 bits (written in chunks straight from the section) and at
// 8 bits with RLE8 (one linear pass). Prints the seconds; asserts only on what was written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

TEST(BitmapBenchmark, SavesLargeBitmaps) {
    for (int mode : {24, -8}) {
        Bitmap b;
        ASSERT_TRUE(b.Create(4000, 4000, mode));
        // Stripes give the encoder runs and literal groups both.
        std::vector<uint8_t> data;
        int32_t perLine = b.GetBits(data);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>((i / 7) % 5 == 0 ? i % 251 : 3);
        ASSERT_TRUE(b.SetBits(data, perLine));
        std::string file = testing::TestTempPath("big" + std::to_string(mode) + ".bmp");
        auto start = testing::BenchmarkClock::now();
        ASSERT_TRUE(b.Save(FromUtf8(file)));
        double seconds = testing::SecondsSince(start);
        std::printf("bitmap: 4000 x 4000 mode %d saved in %.3f s, %ju bytes\n", mode, seconds,
                    static_cast<uintmax_t>(std::filesystem::file_size(file)));
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace codrovan
