/*
 * Checks that a group of usage counters shares one settings entry, in which each counter holds a
 * fixed-width run of hexadecimal digits. The fixture gives every test its own temporary directory
 * and store, and Register ties eight counters to a list and loads them. The tests then change
 * counters and look at the raw text of the entry, at the values in memory, or at a second list
 * loaded from the same store.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "vbruntime/UsageData.h"

namespace codrovan {
namespace {

class UsageDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/usageXXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer, and the
        // name can be kept only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        store_ = std::make_unique<SettingsStore>(dir_ + "/settings.ini");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The eight counters of the program's usage record, registered in their fixed order.
    void Register(UsageDataList& list, UsageData (&counters)[8]) {
        // The type sets the width of a field: four digits for an Integer, eight for a Date, two
        // for a Byte. The record is thus 4 + 8 + 2 + 5 * 4 = 34 digits long, and a change of this
        // order shifts the fields behind it.
        const UsageValueType types[8] = {UsageValueType::Integer, UsageValueType::Date,
                                         UsageValueType::Byte,    UsageValueType::Integer,
                                         UsageValueType::Integer, UsageValueType::Integer,
                                         UsageValueType::Integer, UsageValueType::Integer};
        list.Init(u"General", u"UD", store_.get());
        for (int i = 0; i < 8; ++i) counters[i].Init(list, types[i]);
        list.Load();
    }

    std::string dir_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_F(UsageDataTest, StoresAllCountersAsOneText) {
    UsageDataList list;
    UsageData c[8];
    Register(list, c);
    EXPECT_EQ(c[0].Data(), 0);
    EXPECT_EQ(c[1].Data(), std::nullopt);  // a date counter at 0 is Empty
    c[0].Incr();
    c[0].Incr();
    c[3].Incr();
    EXPECT_EQ(store_->Read(u"General", u"UD"),
              u"0002"
              u"00000000"
              u"00"
              u"0001"
              u"0000"
              u"0000"
              u"0000"
              u"0000");
    c[7].SetMax(1500);  // not saved yet
    c[7].SetMax(20);    // lower: no change
    EXPECT_EQ(c[7].Data(), 1500);
    // The last field starts at 4 + 8 + 2 + 4 * 4 = 30. SetMax changed the value in memory alone,
    // so the store still has zeros here.
    EXPECT_EQ(store_->Read(u"General", u"UD")->substr(30), u"0000");
    // SetData saves the whole record, so the 1500 left by SetMax reaches the store along with it,
    // as 05DC.
    c[1].SetData(46000);
    c[2].SetData(300);  // a Byte stops at 255
    EXPECT_EQ(store_->Read(u"General", u"UD"),
              u"0002"
              u"0000B3B0"
              u"FF"
              u"0001"
              u"0000"
              u"0000"
              u"0000"
              u"05DC");

    UsageDataList again;
    UsageData d[8];
    Register(again, d);
    const std::optional<std::int32_t> expected[8] = {2, 46000, 255, 1, 0, 0, 0, 1500};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d[i].Data(), expected[i]) << i;
}

TEST_F(UsageDataTest, IntegerCounterStopsAtItsLimitAndNegativeValuesSurvive) {
    UsageDataList list;
    UsageData c[8];
    Register(list, c);
    c[4].SetData(32767);
    c[4].Incr();
    EXPECT_EQ(c[4].Data(), 32767);
    // The value must come back from its four digits as -2 and not as 65534.
    c[5].SetData(-2);
    UsageDataList again;
    UsageData d[8];
    Register(again, d);
    EXPECT_EQ(d[5].Data(), -2);
}

TEST_F(UsageDataTest, ShortOrDamagedRecordReadsZeroWhereItLacks) {
    store_->Write(u"General", u"UD", u"0010zz");
    UsageDataList list;
    UsageData c[8];
    Register(list, c);
    // The digits are hexadecimal, so 0010 is 16. The letters where the date field starts count as
    // 0, which a date shows as Empty.
    EXPECT_EQ(c[0].Data(), 16);
    EXPECT_EQ(c[1].Data(), std::nullopt);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(c[i].Data(), 0);
}

TEST_F(UsageDataTest, CountersOfANewerVersionAreKept) {
    store_->Write(u"General", u"UD",
                  u"0001"
                  u"00000000"
                  u"00"
                  u"0000"
                  u"0000"
                  u"0000"
                  u"0000"
                  u"0000"
                  u"ABCD");
    UsageDataList list;
    UsageData c[8];
    Register(list, c);
    // The save triggered here must write back the four digits behind the 34 known ones, although
    // no counter is registered for them.
    c[0].Incr();
    EXPECT_EQ(store_->Read(u"General", u"UD"),
              u"0002"
              u"00000000"
              u"00"
              u"0000"
              u"0000"
              u"0000"
              u"0000"
              u"0000"
              u"ABCD");
}

}  // namespace
}  // namespace codrovan
