// The graph of a large project: 100,000 shapes and texts recorded and played. Prints the seconds of
// 10,000 and 100,000 so that a quadratic step shows as a ratio far above 10; asserts only on work
// counted, never on time.
#include <gtest/gtest.h>

#include <cstdio>

#include "testsupport/BenchmarkClock.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

struct Figures {
    double record = 0;
    double play = 0;
    size_t records = 0;
};

Figures Measure(int shapes) {
    Figures f;
    auto start = testing::BenchmarkClock::now();
    Metafile m;
    EXPECT_TRUE(m.Create(2000, 2000, false, u"Bench", u"Graph", 2));
    m.Font().Name = u"Arial";
    m.Font().Size = 30;
    m.ApplyFont();
    m.SetLineProperties(2, 0x202020);
    for (int i = 0; i < shapes; ++i) {
        float x = static_cast<float>((i * 37) % 19000);
        float y = -static_cast<float>((i * 53) % 19000);
        // A colour per shape from a palette of 4096: AddColor looks each one up by value.
        int32_t color = (i * 2654435761u) & 0x0F0F0F;
        if (i % 2 == 0) {
            m.PrintTextBox(u"Module" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), x, y, x + 300,
                           y - 80, color, true);
        } else {
            m.DrawBezier({x, y, x + 50, y - 50, x + 100, y - 50, x + 150, y}, std::nullopt, std::nullopt, 1);
        }
    }
    m.Ready();
    f.record = testing::SecondsSince(start);
    start = testing::BenchmarkClock::now();
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterContext dc(image, RasterContext::ImageCaps(image));
    f.records = m.Drawing()->Play(dc, {0, 0, 1000, 1000});
    f.play = testing::SecondsSince(start);
    EXPECT_LE(m.GetColors().Count(), 4097);
    return f;
}

TEST(MetafileBenchmark, RecordsAndPlaysInLinearTime) {
    Figures small = Measure(10000);
    Figures large = Measure(100000);
    std::printf(
        "metafile: 10,000 shapes record %.3f s play %.3f s (%zu records); 100,000 record %.3f s "
        "play %.3f s (%zu records); ratios %.1f and %.1f\n",
        small.record, small.play, small.records, large.record, large.play, large.records,
        large.record / small.record, large.play / small.play);
    EXPECT_NEAR(static_cast<double>(large.records) / small.records, 10.0, 0.5);
}

}  // namespace
}  // namespace codrovan
