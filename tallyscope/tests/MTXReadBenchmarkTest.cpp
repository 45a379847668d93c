// Opening a database of 1,000,000 procedures (values skipped by seeking) and reading one of its
// series. The database is written here through the format's packers, as the writer lays it out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/Utf.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/MTXRead.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// Builds the file in memory, then times three steps of reading it. The times are printed and not
// checked, so a slow machine does not fail the test; the checks cover the contents.
TEST(MTXReadBenchmark, OpensAMillionProcedures) {
    constexpr int32_t kItems = 1000000;
    const int32_t ids[] = {4001, 4012, 4013, 4014, 4020, 4030, 4050, 4120, 4200, 4201};
    std::vector<uint8_t> body;
    // The order of the parts is fixed: class records, metric ids, one name block per class, then
    // the series. Class 0 has one item and no series, class 3 has ten series of a million items.
    for (const TMTXMetricClass& c :
         {TMTXMetricClass{0, 0, 1}, TMTXMetricClass{3, int16_t(std::size(ids)), kItems}}) {
        const auto bytes = MtxFormat::PackClass(c);
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
    for (int32_t id : ids) MtxFormat::AppendLong(body, id);
    // Class 0 has no names, but its block header must still be there, or the reader would take the
    // next block for it.
    const auto empty = MtxFormat::PackNameBlockHeader(0, MtxFormat::kNamesUtf8);
    body.insert(body.end(), empty.begin(), empty.end());
    std::string names;
    for (int32_t i = 1; i <= kItems; ++i) {
        // Names are separated by a zero byte, with none after the last.
        if (i > 1) names += '\0';
        char name[32];
        std::snprintf(name, sizeof name, "Module%03d.Proc%07d", i % 1000, i);
        names += name;
    }
    const auto block =
        MtxFormat::PackNameBlockHeader(static_cast<int32_t>(names.size()), MtxFormat::kNamesUtf8);
    body.insert(body.end(), block.begin(), block.end());
    body.insert(body.end(), names.begin(), names.end());
    for (size_t k = 0; k < std::size(ids); ++k) {
        MtxSeriesHeader header;
        header.Count = kItems;
        header.Mean = 0;
        header.Min = 0;
        header.Max = 1000;
        header.Kind = MtxValueKind::Integer;
        header.BytesPerValue = 2;
        const auto bytes = MtxFormat::PackSeriesHeader(header);
        body.insert(body.end(), bytes.begin(), bytes.end());
        // A value depends on both item and series, so reading from a wrong place would be likely
        // to show. The remainder stays below 1000 and fits two bytes.
        for (int32_t i = 0; i < kItems; ++i)
            MtxFormat::AppendInteger(body, static_cast<int16_t>((i * (k + 1)) % 1000));
    }
    // Written first but filled in last; its class count must match the two records above.
    MtxHeader header;
    std::copy(MtxFormat::kMagic.begin(), MtxFormat::kMagic.end(), header.Magic.begin());
    header.Version = MtxFormat::kVersion;
    header.Flags = MtxFormat::kFlagSortedItems | MtxFormat::kFlagUtf8Texts;
    header.ClassCount = 2;
    const auto headerBytes = MtxFormat::PackHeader(header);
    const std::string path = testing::TestTempPath("million.mtx");
    {
        // The scope closes the stream, so the bytes are in the file before the reader opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(headerBytes.data()),
                  static_cast<std::streamsize>(headerBytes.size()));
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    }
    // This clock never jumps when the system time is set, so the differences are true durations.
    const auto start = std::chrono::steady_clock::now();
    MTXRead reader;
    std::u16string error;
    ASSERT_TRUE(reader.Open(FromUtf8(path), error)) << ToUtf8(error);
    ASSERT_TRUE(reader.ReadSeriesHeaders());
    const auto opened = std::chrono::steady_clock::now();
    // 4120 is the eighth id, so seven series of 2,000,000 value bytes each lie before it.
    const auto series = reader.GetSeries(4120);
    const auto read = std::chrono::steady_clock::now();
    ASSERT_TRUE(series);
    EXPECT_EQ(series->Count(), kItems);
    // Indexes start at 1, so index 3 is the item written with i = 2. In the eighth series k is 7,
    // which gives 2 * 8 % 1000 = 16.
    EXPECT_EQ(series->ValueAtIndex(3), 16);
    std::vector<std::u16string> itemNames;
    std::vector<int32_t> order;
    ASSERT_TRUE(reader.GetItemNames(3, itemNames, order));
    const auto named = std::chrono::steady_clock::now();
    // The vector counts from 0, so entry 1 is the second procedure.
    EXPECT_EQ(itemNames[1], u"Module002.Proc0000002");
    auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::printf(
        "database of %d procedures, %zu bytes: open and series headers %.2f ms, one series %.2f ms, "
        "item names %.2f ms\n",
        kItems, headerBytes.size() + body.size(), ms(start, opened), ms(opened, read), ms(read, named));
}

}  // namespace
}  // namespace codrovan
