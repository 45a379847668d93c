// 4000 x 3000 pixels at 24 bits to a third through the built library: one pass over the source
// rows. Prints the seconds; asserts only the result.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/Zoomlet.h"
#include "toolkit/drawing/ZoomletHost.h"

namespace codrovan {
namespace {

TEST(ZoomletBenchmark, FourThousandByThreeThousandToAThird) {
    // RTLD_NOW binds every function the library needs during the load, so an unresolved one fails
    // here with a dlerror text and not inside a timed run.
    void* handle = ::dlopen(ZOOMLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    auto scale = reinterpret_cast<ScaleBitmapFunction>(::dlsym(handle, Zoomlet::kEntryPoint));
    ASSERT_NE(scale, nullptr);
    BitmapInfo info;
    info.header.biWidth = 4000;
    info.header.biHeight = 3000;
    info.header.biBitCount = 24;
    BitmapHandle source = DibSection::Create(info);
    ASSERT_TRUE(source);
    for (size_t i = 0; i < source->ImageSize(); ++i)
        source->Bits()[i] = static_cast<uint8_t>(i * 7 + i / 4001);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // The caller owns the heap-allocated BitmapHandle that comes back. The unique_ptr deletes
        // it at the end of each run, after the clock has been read, so the release is not timed.
        std::unique_ptr<BitmapHandle> result(static_cast<BitmapHandle*>(scale(&source, 1333, 1000, 24)));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(result && *result);
        EXPECT_EQ((*result)->Width(), 1333);
        best = std::min(best, seconds);
    }
    // 12.0 is the source size in millions of pixels, 4000 x 3000 / 1e6, so a best run of 0.1 s
    // prints 120.0 Mpixel/s.
    std::printf("4000 x 3000 at 24 bits to 1333 x 1000: %.3f s (best of 5, %.1f Mpixel/s)\n", best,
                12.0 / best);
}

}  // namespace
}  // namespace codrovan
