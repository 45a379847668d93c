// Speed of saving a large analysis: a million procedures with the 26 procedure metrics. Prints
// the seconds of sorting the names, writing the names, writing the series and completing the
// file; run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/SettingsStore.h"
#include "tables/metricdata/CStats.h"
#include "tables/mtxfile/MtxFormat.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

// Unoptimised and sanitised builds save a twentieth of the procedures.
#ifdef NDEBUG
constexpr int32_t kItems = 1000000;
#else
constexpr int32_t kItems = 50000;
#endif

// Each phase is timed on its own, and the time spent inventing series values is taken off the
// total at the end, because a real save gets its values from elsewhere. The total also covers
// creating the writer and starting the database, so it can exceed the sum of the printed phases.
TEST(MetricSaveBenchmark, AMillionProcedures) {
    // The procedure metrics a save declares, in their order.
    const int32_t metricIds[] = {4001, 4012, 4013, 4014, 4020, 4025, 4030, 4035, 4050,
                                 4051, 4053, 4200, 4201, 4120, 4121, 4122, 4141, 4140,
                                 4142, 4143, 4080, 4081, 4100, 4101, 4161, 4180};
    // The fixed seed gives the same names and counts on each run, so timings of two builds are
    // comparable.
    std::mt19937 random(7);
    std::vector<std::u16string> names;
    names.reserve(kItems);
    // The running number keeps names unique, while the random module number leaves them unsorted,
    // so AddClass has real sorting to do. For example, i = 14 ends in ".Proc14 [Get]" since 14 is
    // divisible by 7.
    for (int32_t i = 0; i < kItems; ++i)
        names.push_back(FromUtf8("Module" + std::to_string(random() % 5000) + ".Proc" + std::to_string(i) +
                                 (i % 7 == 0 ? " [Get]" : "")));
    const std::vector<int16_t> fileNrs(kItems, 1);

    testing::ScratchDir dir;
    SettingsStore settings(dir.Native("settings.ini"));
    ScriptedPrompts prompts;
    MetricSave::Services services;
    services.settings = &settings;
    const std::string file = dir.Native("big.mtx");

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    const auto total = Clock::now();
    MetricSave writer(services);
    ASSERT_TRUE(writer.SaveDatabase(FromUtf8(file), u"Bench", u"Bench.vbp", testing::Serial(2024, 5, 6)));
    auto start = Clock::now();
    writer.AddClass(3, kItems, names, fileNrs);
    for (int32_t id : metricIds) writer.AddMetricToClass(id);
    writer.ClassDone();
    const double declare = seconds(start);
    start = Clock::now();
    writer.SaveClasses();
    const double classes = seconds(start);
    double fill = 0, series = 0;
    for (size_t m = 0; m < std::size(metricIds); ++m) {
        start = Clock::now();
        CStats stats;
        stats.Init(kItems, false);
        for (int32_t i = 0; i < kItems; ++i) {
            // The test for 4161 must come first: it sits at index 24, which m % 3 would otherwise
            // turn into whole numbers. The other series alternate between values up to 99999, too
            // wide for 16 bits, and values below 60, which fit a byte, so different value widths
            // get timed.
            const double value = metricIds[m] == 4161 ? std::uniform_real_distribution<double>(0, 40)(random)
                                 : m % 3 == 0         ? double(random() % 100000)
                                                      : double(random() % 60);
            stats.AddValue(value);
        }
        fill += seconds(start);
        start = Clock::now();
        writer.SaveSeries(stats);
        series += seconds(start);
    }
    start = Clock::now();
    // The file is read only after Close, since the digest check below needs the finished header
    // and the final length.
    ASSERT_TRUE(writer.Close());
    const double close = seconds(start);
    const double all = seconds(total);

    std::ifstream in(file, std::ios::binary);
    MtxFormat::HeaderBytes header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const uint64_t length = std::filesystem::file_size(file);
    // The digest depends on the length, so this shows that the timed save produced a complete
    // file.
    EXPECT_TRUE(MtxFormat::DigestMatches(MtxFormat::UnpackHeader(header), length));
    std::printf(
        "mtx save: %d procedures, %zu series, %.1f MB: declare (sort names) %.2f s, names %.2f s, "
        "series %.2f s (statistics and values; filling the series %.2f s more), close %.2f s; "
        "saving %.2f s in all\n",
        kItems, std::size(metricIds), double(length) / 1e6, declare, classes, series, fill, close,
        all - fill);
}

}  // namespace
}  // namespace codrovan
