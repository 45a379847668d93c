#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/VBError.h"
#include "tables/Tables.h"

namespace codrovan {
namespace {

// A table of locals grows in blocks: once the first block is full, records keep their place (a
// reference taken then stays valid), numbers run on across block boundaries, and iteration,
// algorithms and truncation see the entries in number order.
TEST(Tables, GrowInBlocksKeepingRecordsInPlace) {
    IdentTable table("Local", 1000);
    EXPECT_EQ(table.Capacity(), 1000);
    constexpr int32_t kCount = 5000;  // several blocks
    const IdentRecord* kept = nullptr;
    for (int32_t n = 1; n <= kCount; ++n) {
        IdentRecord record;
        record.LineNr = n;
        EXPECT_EQ(table.Append(std::move(record)), n);
        if (n == 1500) kept = &table[n];
    }
    EXPECT_EQ(&table[1500], kept);
    EXPECT_EQ(table.Count(), kCount);
    EXPECT_GE(table.Capacity(), kCount);
    EXPECT_EQ(table.Last().LineNr, kCount);
    EXPECT_THROW(table[kCount + 1], VBError);
    EXPECT_EQ(table[0].LineNr, 0);

    int32_t expected = 1;
    for (const IdentRecord& ident : table) EXPECT_EQ(ident.LineNr, expected++);
    EXPECT_EQ(expected, kCount + 1);
    EXPECT_EQ(table.end() - table.begin(), kCount);
    const auto found =
        std::find_if(table.begin(), table.end(), [](const IdentRecord& r) { return r.LineNr == 3000; });
    ASSERT_NE(found, table.end());
    EXPECT_EQ(found - table.begin(), 2999);
    EXPECT_EQ(
        std::count_if(table.begin(), table.end(), [](const IdentRecord& r) { return r.LineNr % 2 == 0; }),
        kCount / 2);

    table.Truncate(1030);
    EXPECT_EQ(table.Count(), 1030);
    EXPECT_EQ(table.Last().LineNr, 1030);
    EXPECT_THROW(table[1031], VBError);
    EXPECT_EQ(table.Append(), 1031);
    EXPECT_EQ(table[1031].LineNr, 0);
    table.Truncate(0);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.begin(), table.end());

    table.Reset();
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.Capacity(), 1000);
}

// A table that starts without room doubles up to its first block's size.
TEST(Tables, SmallTableStartsSmall) {
    ProjTable projs;
    EXPECT_EQ(projs.Capacity(), 0);
    projs.Append();
    EXPECT_EQ(projs.Capacity(), 1);
    projs.Append();
    EXPECT_EQ(projs.Capacity(), 3);
    for (int i = 0; i < 100; ++i) projs.Append();
    EXPECT_EQ(projs.Count(), 102);
    EXPECT_LT(projs.Capacity(), 200);
}

}  // namespace
}  // namespace codrovan
