/*
 * Checks that StructEntryNrDecoder turns a running entry number back into a structure and the
 * entry's place in it. Numbers start at 1 and run on through the structures in table order, so a
 * number is its owner's EntryBase plus the entry number. A TableBuilder fills the tables first;
 * Decode then tells whether the number was found, and StructNr and EntryNr give the answer of the
 * latest call. Some tests keep one decoder while the tables change, because what it keeps from
 * earlier calls must not decide a later answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tables/StructEntryNrDecoder.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::TableBuilder;

TEST(StructEntryNrDecoderTest, DecodesAcrossStructuresWithoutEntries) {
    TableBuilder tb;
    tb.Struct(u"A", StructKind::Type, 3);
    tb.Struct(u"B", StructKind::Enum, 0);
    tb.Struct(u"C", StructKind::Enum, 2);
    ASSERT_EQ(Structs()[2].EntryBase, 3);
    // B is empty and so shares base 3 with C: number 4 has to pass over B and become entry 1 of C,
    // 4 - 3.
    ASSERT_EQ(Structs()[3].EntryBase, 3);

    struct Case {
        int32_t number;
        bool found;
        int32_t structNr, entryNr;
    };
    const Case cases[] = {{1, true, 1, 1}, {2, true, 1, 2},  {3, true, 1, 3},  {4, true, 3, 1},
                          {5, true, 3, 2}, {6, false, 0, 0}, {0, false, 0, 0}, {-1, false, 0, 0}};
    StructEntryNrDecoder decoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(decoder.Decode(c.number), c.found);
        EXPECT_EQ(decoder.StructNr(), c.structNr);
        EXPECT_EQ(decoder.EntryNr(), c.entryNr);
    }
}

TEST(StructEntryNrDecoderTest, KeepsOnlyTheLastAnswer) {
    TableBuilder tb;
    tb.Struct(u"A", StructKind::Type, 2);
    tb.Struct(u"B", StructKind::Type, 2);
    StructEntryNrDecoder& decoder = StructEntryNrDecoder::Shared();
    ASSERT_TRUE(decoder.Decode(4));
    EXPECT_EQ(decoder.StructNr(), 2);
    // There are only four entries. The failed call has to clear the answer for 4, or a caller
    // would take structure 2 for the owner of 5.
    EXPECT_FALSE(decoder.Decode(5));
    EXPECT_EQ(decoder.StructNr(), 0);
    EXPECT_EQ(decoder.EntryNr(), 0);
    ASSERT_TRUE(decoder.Decode(1));
    EXPECT_EQ(decoder.StructNr(), 1);
    EXPECT_EQ(decoder.EntryNr(), 1);
}

TEST(StructEntryNrDecoderTest, EmptyTableFindsNothing) {
    // Without a builder the structure table of the test's context stays empty.
    StructEntryNrDecoder decoder;
    EXPECT_FALSE(decoder.Decode(1));
    EXPECT_EQ(decoder.StructNr(), 0);
}

TEST(StructEntryNrDecoderTest, ManyStructuresDecodeEveryNumber) {
    TableBuilder tb;
    int32_t total = 0;
    for (int32_t i = 1; i <= 300; ++i) {
        // Sizes cycle through 1, 2, 3 and 0, so the 300 structures hold 75 * 6 = 450 entries and
        // every fourth one is empty.
        tb.Struct(u"S", StructKind::Enum, i % 4);
        total += i % 4;
    }
    StructEntryNrDecoder decoder;
    std::vector<int32_t> owners(static_cast<size_t>(total) + 1);
    for (int32_t n = 1; n <= total; ++n) {
        ASSERT_TRUE(decoder.Decode(n)) << n;
        const StructRecord& rec = Structs()[decoder.StructNr()];
        // The sum alone would also accept a neighbour with a wrong entry number; the two range
        // checks below leave only the structure that really holds n.
        ASSERT_EQ(rec.EntryBase + decoder.EntryNr(), n);
        ASSERT_GE(decoder.EntryNr(), 1);
        ASSERT_LE(decoder.EntryNr(), static_cast<int32_t>(rec.Entries.size()));
        owners[static_cast<size_t>(n)] = decoder.StructNr();
    }
    EXPECT_FALSE(decoder.Decode(total + 1));
    // Backwards and by jumps, where the structure of the last answer seldom holds the next number.
    for (int32_t n = total; n >= 1; --n) {
        ASSERT_TRUE(decoder.Decode(n)) << n;
        ASSERT_EQ(decoder.StructNr(), owners[static_cast<size_t>(n)]) << n;
        ASSERT_EQ(Structs()[decoder.StructNr()].EntryBase + decoder.EntryNr(), n);
    }
    // Swings between both ends of the table: 450 then 1, 413 then 38, and so on.
    for (int32_t n = 1; n <= total; n += 37) {
        ASSERT_TRUE(decoder.Decode(total + 1 - n));
        ASSERT_EQ(decoder.StructNr(), owners[static_cast<size_t>(total + 1 - n)]);
        ASSERT_TRUE(decoder.Decode(n));
        ASSERT_EQ(decoder.StructNr(), owners[static_cast<size_t>(n)]);
    }
}

// An answer about one table says nothing about the next analysis's table.
TEST(StructEntryNrDecoderTest, AnswersTheTableOfTheTime) {
    StructEntryNrDecoder decoder;
    {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        TableBuilder tb;
        tb.Struct(u"A", StructKind::Type, 1);
        tb.Struct(u"B", StructKind::Type, 5);
        ASSERT_TRUE(decoder.Decode(3));
        EXPECT_EQ(decoder.StructNr(), 2);
    }
    // The inner context has ended, so this builder finds empty tables, while the decoder still
    // comes from a table where 3 was in structure 2. Here A holds numbers 1 to 4.
    TableBuilder tb;
    tb.Struct(u"A", StructKind::Type, 4);
    tb.Struct(u"B", StructKind::Type, 1);
    ASSERT_TRUE(decoder.Decode(3));
    EXPECT_EQ(decoder.StructNr(), 1);
    EXPECT_EQ(decoder.EntryNr(), 3);
    ASSERT_TRUE(decoder.Decode(5));
    EXPECT_EQ(decoder.StructNr(), 2);
    EXPECT_EQ(decoder.EntryNr(), 1);
}

// The decoder remembers where numbers were found, by their low bits: a remembered structure is
// taken only when the table of the time confirms it, for the same number in another table and
// for another number that shares the low bits.
TEST(StructEntryNrDecoderTest, RememberedStructuresAreConfirmedByTheTable) {
    StructEntryNrDecoder decoder;
    {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        TableBuilder tb;
        for (int32_t i = 1; i <= 8; ++i) tb.Struct(u"S", StructKind::Enum, 100);
        ASSERT_TRUE(decoder.Decode(250));
        EXPECT_EQ(decoder.StructNr(), 3);
        // Moves the last answer to structure 1, so that the next number is not simply found in the
        // structure before it. 762 shares its low nine bits with 250 but is entry 62 of structure
        // 8, whose base is 700.
        ASSERT_TRUE(decoder.Decode(1));
        ASSERT_TRUE(decoder.Decode(250 + 512));
        EXPECT_EQ(decoder.StructNr(), 8);
        EXPECT_EQ(decoder.EntryNr(), 62);
        ASSERT_TRUE(decoder.Decode(1));
        ASSERT_TRUE(decoder.Decode(250));
        EXPECT_EQ(decoder.StructNr(), 3);
        EXPECT_EQ(decoder.EntryNr(), 50);
    }
    TableBuilder tb;
    tb.Struct(u"A", StructKind::Enum, 10);
    tb.Struct(u"B", StructKind::Enum, 300);
    ASSERT_TRUE(decoder.Decode(1));
    // This table has no structure 3, the earlier answer for 250; B has base 10, which makes it
    // entry 240.
    ASSERT_TRUE(decoder.Decode(250));
    EXPECT_EQ(decoder.StructNr(), 2);
    EXPECT_EQ(decoder.EntryNr(), 240);
    EXPECT_FALSE(decoder.Decode(250 + 512));
    EXPECT_EQ(decoder.StructNr(), 0);
}
