// The chunked record storage of the problem store: records keep their place while more come, and
// truncating keeps the first ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "passes/problems/RecordChunks.h"

namespace codrovan {
namespace {

struct Item {
    int32_t Value = 0;
    int32_t Other = 7;
};

TEST(RecordChunksTest, RecordsStayWhereTheyWereMade) {
    RecordChunks<Item> items;
    EXPECT_EQ(items.size(), 0u);
    const size_t count = 3 * RecordChunks<Item>::kChunkSize + 5;
    std::vector<const Item*> places;
    for (size_t n = 0; n < count; ++n) {
        Item& item = items.emplace_back();
        EXPECT_EQ(item.Other, 7);  // fresh, as a default-made record
        item.Value = static_cast<int32_t>(n);
        places.push_back(&item);
    }
    ASSERT_EQ(items.size(), count);
    for (const size_t n :
         {size_t{0}, RecordChunks<Item>::kChunkSize - 1, RecordChunks<Item>::kChunkSize, count - 1}) {
        EXPECT_EQ(items[n].Value, static_cast<int32_t>(n));
        EXPECT_EQ(&items[n], places[n]);
    }
}

TEST(RecordChunksTest, TruncateKeepsTheFirstRecords) {
    RecordChunks<Item> items;
    const size_t count = 2 * RecordChunks<Item>::kChunkSize + 1;
    for (size_t n = 0; n < count; ++n) items.emplace_back().Value = static_cast<int32_t>(n);
    items.Truncate(count + 1);  // longer than the store: nothing changes
    EXPECT_EQ(items.size(), count);
    items.Truncate(RecordChunks<Item>::kChunkSize + 2);
    ASSERT_EQ(items.size(), RecordChunks<Item>::kChunkSize + 2);
    EXPECT_EQ(items[RecordChunks<Item>::kChunkSize + 1].Value,
              static_cast<int32_t>(RecordChunks<Item>::kChunkSize + 1));
    // A record made after truncating is fresh, though its place held a record before.
    Item& again = items.emplace_back();
    EXPECT_EQ(again.Value, 0);
    items.Truncate(0);
    EXPECT_EQ(items.size(), 0u);
    EXPECT_EQ(items.emplace_back().Value, 0);
}

}  // namespace
}  // namespace codrovan
