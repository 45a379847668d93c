// An identifier record is what every declared name costs, and a read/write record what every
// module-level one costs after phase 2: the texts few identifiers have live apart, and the
// identifiers nobody reads or writes share one empty read/write record. Readers see the same
// values as with texts and records of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tables/ReadWriteInfo.h"
#include "tables/Tables.h"

namespace codrovan {
namespace {

TEST(RareText, HoldsOnlyAText) {
    IdentRecord rec;
    EXPECT_TRUE(rec.InferSource.empty());
    EXPECT_EQ(rec.InferSource, u"");
    EXPECT_EQ(std::u16string_view(rec.InferSource), u"");

    rec.InferSource = std::u16string_view(u"names.Keys");
    EXPECT_FALSE(rec.InferSource.empty());
    EXPECT_EQ(rec.InferSource, u"names.Keys");
    EXPECT_EQ(rec.InferSource.str(), u"names.Keys");
    // An empty text set later reads as never set.
    rec.InferSource = std::u16string();
    EXPECT_TRUE(rec.InferSource.empty());
    EXPECT_EQ(rec.InferSource, u"");
}

TEST(RareText, ACopyKeepsItsOwn) {
    IdentRecord rec;
    rec.Name = u"item";
    rec.InferSource = std::u16string(u"1 To 10");
    IdentRecord copy = rec;
    copy.InferSource = std::u16string(u"list");
    EXPECT_EQ(rec.InferSource, u"1 To 10");
    EXPECT_EQ(copy.InferSource, u"list");
    copy = IdentRecord{};
    EXPECT_TRUE(copy.InferSource.empty());

    Table<IdentRecord> locals("LocalIdent", 0);
    const int32_t nr = locals.Append(std::move(rec));
    EXPECT_EQ(locals[nr].InferSource, u"1 To 10");
    EXPECT_EQ(locals[nr].Name, u"item");
    EXPECT_TRUE(locals[0].InferSource.empty());
}

// A large analysis holds an identifier record for every declared name and a member record for
// every field and enum member (a type library's by the thousand): the records keep no holes and
// no text that nearly every one leaves empty (type character, value, bounds), and the small
// numbers take a byte.
TEST(IdentRecordSize, TheRecordStaysSmall) {
    EXPECT_LE(sizeof(IdentRecord), 216u);
    EXPECT_LE(sizeof(StructEntry), 136u);
}

// The texts held apart read and compare as the strings they replace, and a record made with them
// keeps them.
TEST(RareText, ReadsAsItsString) {
    IdentRecord rec;
    rec.Name = u"total";
    rec.TypeChar = u"&";
    rec.Bounds = std::u16string(u"(1 To 5)");
    EXPECT_EQ(rec.Name + rec.TypeChar + rec.Bounds, u"total&(1 To 5)");
    EXPECT_EQ(u"=" + rec.ValueText, u"=");
    EXPECT_EQ(rec.Bounds.size(), 8u);
    const std::u16string& bounds = rec.Bounds;
    EXPECT_EQ(bounds, u"(1 To 5)");
    EXPECT_TRUE(rec.ValueText.str().empty());

    const StructEntry entry{.Name = u"Items", .Bounds = std::u16string(u"(10)")};
    EXPECT_EQ(entry.Bounds, u"(10)");
    EXPECT_TRUE(entry.ModifierLetters.empty());
}

TEST(SharedReadWriteInfo, ReadsAsAnEmptyRecordOfItsOwn) {
    const std::shared_ptr<ReadWriteInfo> none = ReadWriteInfo::SharedEmpty();
    const ReadWriteInfo own;
    EXPECT_TRUE(none->IsShared());
    EXPECT_FALSE(own.IsShared());
    EXPECT_EQ(none->Readers().Count(), own.Readers().Count());
    EXPECT_EQ(none->Writers().Count(), own.Writers().Count());
    EXPECT_EQ(none->RealWriters().Count(), own.RealWriters().Count());
    EXPECT_EQ(none->AllUsersDead(), own.AllUsersDead());
    EXPECT_EQ(none->ReadersDead(), ReadWriteDeadLevel::NoUsers);
    EXPECT_EQ(none->WritersDead(), own.WritersDead());
    EXPECT_EQ(none->RealWritersDead(), own.RealWritersDead());
    EXPECT_FALSE(none->ReadOnlyExpected(1, false));
}

TEST(SharedReadWriteInfo, TheFirstSourceGivesTheRecordItsOwn) {
    const std::shared_ptr<ReadWriteInfo> none = ReadWriteInfo::SharedEmpty();
    IdentRecord read, unused;
    read.RWInfo = none;
    unused.RWInfo = none;

    ReadWriteInfo::AddTo(read.RWInfo, 0, true, false, false);
    ASSERT_NE(read.RWInfo, none);
    EXPECT_FALSE(read.RWInfo->IsShared());
    EXPECT_EQ(read.RWInfo->Readers().Count(), 1);
    EXPECT_EQ(read.RWInfo->ReadersDead(), ReadWriteDeadLevel::Alive);
    // The record nothing used still shares the empty one, which nothing was added to.
    EXPECT_EQ(unused.RWInfo, none);
    EXPECT_EQ(none->Readers().Count(), 0);
    EXPECT_EQ(none->Writers().Count(), 0);

    // A record of its own takes further sources in place.
    const ReadWriteInfo* own = read.RWInfo.get();
    ReadWriteInfo::AddTo(read.RWInfo, 0, false, true, true);
    EXPECT_EQ(read.RWInfo.get(), own);
    EXPECT_EQ(read.RWInfo->Writers().Count(), 1);
    EXPECT_EQ(read.RWInfo->RealWriters().Count(), 1);
    EXPECT_EQ(none->Writers().Count(), 0);
}

// One list of procedures with their uses answers as three sets of the readers, writers and real
// writers did, short lists and long ones (searched through an index) alike.
TEST(SharedReadWriteInfo, OneListAnswersAsThreeSets) {
    for (const int32_t procs : {3, 40}) {
        ReadWriteInfo info;
        SetOfLong readers, writers, realWriters;
        uint32_t seed = 12345;
        for (int step = 0; step < 400; ++step) {
            seed = seed * 1103515245u + 12345u;
            const auto source = static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(procs));
            const bool isRead = (seed >> 20) & 1, isWrite = (seed >> 21) & 1, isRealWrite = (seed >> 22) & 1;
            // The same procedure again, as most references of a procedure come one after another.
            for (int again = 0; again < 1 + static_cast<int>((seed >> 24) & 1); ++again) {
                info.Add(source, isRead, isWrite, isRealWrite);
                if (isRead) readers.Store(source);
                if (isWrite) writers.Store(source);
                if (isRealWrite) realWriters.Store(source);
            }
        }
        EXPECT_EQ(info.Readers().GetSortedList(), readers.GetSortedList()) << procs;
        EXPECT_EQ(info.Writers().GetSortedList(), writers.GetSortedList()) << procs;
        EXPECT_EQ(info.RealWriters().GetSortedList(), realWriters.GetSortedList()) << procs;
        EXPECT_EQ(info.Readers().Count(), readers.Count());
    }
}

}  // namespace
}  // namespace codrovan
