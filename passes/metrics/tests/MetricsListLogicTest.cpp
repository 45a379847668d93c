// The metrics window's list without the window: the minimum typed, the items over the tables, the
// count and the run's minima.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passes/metrics/MetricsListLogic.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using testing::MetricsTables;

// Drives the list logic without a window: a test selects a metric by number, computes with a typed
// minimum and reads back items, count text and stored minimum. The fixture supplies one module
// with a declarations section, to which tests add procedures. Saved minima persist in the
// settings, so their section is deleted before and after a test. The limits object belongs to the
// fixture and outlives the lists made from it, which is how a minimum passes from one list to the
// next.
class MetricsListLogicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PROFILE32::DeleteSetting(MetricLimits::kSection);
        const int32_t proj = tb.Project(u"Shop", u"/src/Shop.vbp");
        file = tb.File(u"/src/Basket.bas", FileKind::Module, proj);
        mod = tb.Module(u"Basket", file);
        tb.Declarations(mod);
    }
    void TearDown() override { PROFILE32::DeleteSetting(MetricLimits::kSection); }
    // The numbers come back in the order of the values, so nrs[i] is the procedure that got
    // values[i].
    std::vector<int32_t> Procedures(const std::vector<int32_t>& values, int32_t ProcRecord::*field) {
        return tb.ProceduresWith(mod, values, field);
    }
    static std::vector<int32_t> Listed(const MetricsListLogic& list) {
        std::vector<int32_t> nrs;
        for (const MetricListItem& item : list.Items()) nrs.push_back(item.Nr);
        return nrs;
    }

    MetricsTables tb;
    MetricLimits limits;
    int32_t file = 0, mod = 0;
};

TEST_F(MetricsListLogicTest, TypedMinimaAreCorrectedAndBecomeTheRunsMinimum) {
    const auto nrs = Procedures({1, 2, 3, 4}, &ProcRecord::LLOC);
    MetricsListLogic list(limits);
    list.LoadLimits();
    list.Select(1);
    EXPECT_EQ(list.StoredMinimum(), 67);  // the default limit of lines of code
    // Text that is no number and values below 1 become 1, and 40000 is cut to 32000. Halves round
    // to the even neighbour: 2.5 gives 2 and lists three procedures, 3.5 gives 4 and lists one.
    const struct {
        const char16_t* typed;
        int32_t minimum;
        std::vector<int32_t> listed;
    } table[] = {{u"abc", 1, {nrs[3], nrs[2], nrs[1], nrs[0]}},
                 {u"40000", 32000, {}},
                 {u"2.5", 2, {nrs[3], nrs[2], nrs[1]}},
                 {u"3.5", 4, {nrs[3]}},
                 {u"-3", 1, {nrs[3], nrs[2], nrs[1], nrs[0]}}};
    for (const auto& row : table) {
        SCOPED_TRACE(ToUtf8(row.typed));
        list.Compute(row.typed);
        EXPECT_EQ(list.Minimum(), row.minimum);
        EXPECT_EQ(list.StoredMinimum(), row.minimum);
        EXPECT_EQ(Listed(list), row.listed);
        // The statistics cover all four procedures whatever the minimum; the declarations section
        // is not counted.
        EXPECT_EQ(list.Statistics().Count(), 4);
        EXPECT_EQ(list.CountText(),
                  MetricsTables::Digits(static_cast<int32_t>(row.listed.size())) + u" / 4 procedures");
    }
    // Still the result of the last row, where the minimum 1 lists all and the largest value stands
    // first.
    EXPECT_EQ(list.Items().front().Text, u"P4 (Basket)");
}

TEST_F(MetricsListLogicTest, MinimaAreReadOnceAndOutliveTheList) {
    EXPECT_TRUE(PROFILE32::WriteSetting(MetricLimits::kSection, u"6", 5));
    {
        MetricsListLogic list(limits);
        list.LoadLimits();
        list.Select(6);
        EXPECT_EQ(list.StoredMinimum(), 5);
        list.Compute(u"8");
        list.StoreMinimum(u"8");
    }
    EXPECT_EQ(ToUtf8(PROFILE32::ReadSetting(MetricLimits::kSection, u"6", u"none")), "8");
    // A different value is put behind the limits' back: if the second LoadLimits read the settings
    // again, 2 would come out instead of 8.
    EXPECT_TRUE(PROFILE32::WriteSetting(MetricLimits::kSection, u"6", 2));
    MetricsListLogic again(limits);
    again.LoadLimits();
    again.Select(6);
    EXPECT_EQ(again.StoredMinimum(), 8);
    // Metrics without a limit have none to keep.
    again.Select(9);
    EXPECT_EQ(again.StoredMinimum(), 0);
}

TEST_F(MetricsListLogicTest, FanInCountsCallersAndFileListsCountFiles) {
    const auto nrs = Procedures({0, 0, 0}, &ProcRecord::LLOC);
    Procs()[nrs[0]].Callees = {nrs[2]};
    // This procedure also calls itself, and the recursive call counts: nrs[2] has two callers,
    // nrs[1] has one, and nrs[0] with none falls below the minimum 1.
    Procs()[nrs[1]].Callees = {nrs[2], nrs[1]};
    MetricsListLogic list(limits);
    list.Select(2);
    EXPECT_FALSE(list.FileList());
    list.Compute(u"1");
    ASSERT_EQ(Listed(list), (std::vector<int32_t>{nrs[2], nrs[1]}));
    EXPECT_EQ(list.Items()[0].Value, 2);

    const int32_t order = tb.File(u"/src/Order.cls", FileKind::Class, Files()[file].ProjNr);
    Files()[file].LLOC = 40;
    Files()[order].LLOC = 600;
    list.Select(10);
    EXPECT_TRUE(list.FileList());
    // Of 40 and 600 lines one file reaches 100, yet the count text still names both.
    list.Compute(u"100");
    EXPECT_EQ(Listed(list), (std::vector<int32_t>{order}));
    EXPECT_EQ(list.CountText(), u"1 / 2 files");
}

}  // namespace
}  // namespace codrovan
