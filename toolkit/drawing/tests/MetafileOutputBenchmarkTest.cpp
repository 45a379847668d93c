// Output of large drawings: the conversion to a Windows metafile of 10,000 and 100,000 records, the
// conversion of such metafiles back to enhanced ones, and MakeBitmap at 1000 x 750 and 4000 x 3000. Prints
// the seconds so that a step worse than linear shows in the ratios; asserts only on what was written, never
// on time.
#include <gtest/gtest.h>

#include <cstdio>

#include "testsupport/BenchmarkClock.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/drawing/WinMetafile.h"
#include "toolkit/drawing/WmfRecorder.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

// Records count short lines in a fixed pattern, so that two runs measure the same drawing. Mapping
// mode 2 counts tenths of a millimetre with y upwards: the 400 x 300 mm sheet is 4000 x 3000 units
// and the y values are negative. The remainders keep the far ends at 3949 and -2939 at most,
// inside the sheet.
std::unique_ptr<Metafile> Lines(int count) {
    auto m = std::make_unique<Metafile>();
    // EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_TRUE(m->Create(400, 300, false, u"Bench", u"Lines", 2));
    for (int i = 0; i < count; ++i) {
        float x = static_cast<float>((i * 37) % 3900);
        float y = -static_cast<float>((i * 53) % 2900);
        m->DrawLine(x, y, x + 50, y - 40, 0x000000 + (i % 7) * 0x102030);
    }
    m->Ready();
    return m;
}

TEST(MetafileOutputBenchmark, ConversionAndBitmapsInLinearTime) {
    double seconds[2] = {};
    size_t bytes[2] = {};
    int i = 0;
    for (int count : {10000, 100000}) {
        std::unique_ptr<Metafile> m = Lines(count);
        // The clock starts after the drawing is recorded, so the recording does not count.
        auto start = testing::BenchmarkClock::now();
        std::vector<uint8_t> wmf =
            WmfRecorder::FromEnhMetafile(*m->Drawing(), EmfRecorder::ReferenceScreen());
        seconds[i] = testing::SecondsSince(start);
        bytes[i] = wmf.size();
        // A line takes a MoveTo and a LineTo record of 10 bytes each in a Windows metafile, so
        // 10,000 lines come to more than 200,000 bytes.
        EXPECT_GT(wmf.size(), static_cast<size_t>(count) * 20);
        ++i;
    }
    std::unique_ptr<Metafile> m = Lines(2000);
    auto start = testing::BenchmarkClock::now();
    std::unique_ptr<Bitmap> small = m->MakeBitmap(1000, 750, 24);
    double smallSeconds = testing::SecondsSince(start);
    start = testing::BenchmarkClock::now();
    std::unique_ptr<Bitmap> large = m->MakeBitmap(4000, 3000, 24);
    double largeSeconds = testing::SecondsSince(start);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->Width(), 4000);
    // Linear work gives a ratio near 10 for the conversions and near 16 for the bitmaps.
    std::printf(
        "wmf conversion: 10,000 lines %.3f s (%zu bytes), 100,000 lines %.3f s (%zu bytes), ratio %.1f; "
        "MakeBitmap 1000x750 %.3f s, 4000x3000 %.3f s, ratio %.1f (16 times the pixels)\n",
        seconds[0], bytes[0], seconds[1], bytes[1], seconds[1] / seconds[0], smallSeconds, largeSeconds,
        largeSeconds / smallSeconds);
}

TEST(MetafileOutputBenchmark, WindowsMetafilesReadInLinearTime) {
    double seconds[2] = {};
    size_t records[2] = {};
    int i = 0;
    for (int count : {10000, 100000}) {
        std::unique_ptr<Metafile> m = Lines(count);
        WinMetafileHandle wmf = WinMetafile::FromBytes(
            WmfRecorder::FromEnhMetafile(*m->Drawing(), EmfRecorder::ReferenceScreen()));
        ASSERT_NE(wmf, nullptr);
        auto start = testing::BenchmarkClock::now();
        // 40000 x 30000 is the drawing's 400 x 300 mm in hundredths of a millimetre.
        EnhMetafileHandle emf = WMF2EMF::ConvertWMFToEMF(wmf, nullptr, 40000, 30000);
        seconds[i] = testing::SecondsSince(start);
        ASSERT_NE(emf, nullptr);
        records[i] = emf->Header().records;
        // At least one record for a line, besides the header and the end record.
        EXPECT_GT(records[i], static_cast<size_t>(count));
        ++i;
    }
    std::printf(
        "wmf reading: 10,000 lines %.3f s (%zu records), 100,000 lines %.3f s (%zu records), ratio %.1f\n",
        seconds[0], records[0], seconds[1], records[1], seconds[1] / seconds[0]);
}

}  // namespace
}  // namespace codrovan
