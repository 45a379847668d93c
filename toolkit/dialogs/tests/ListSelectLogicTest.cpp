/*
 * Checks the sizing and layout arithmetic of the list dialog as plain numbers in twips, without
 * creating a window. The first test runs a table of dialogs and entries against one fixed work
 * area and one set of metrics. The second checks where the list and the two buttons go.
 */
#include <gtest/gtest.h>

#include "toolkit/dialogs/ListSelectLogic.h"

namespace codrovan {
namespace {

using namespace ListSelectLogic;

// A 4800 x 3600 dialog at 3000, 4000 on a 19200 x 14400 work area; rows 195 high.
const Metrics kMetrics{300, 60, 60, 195, 375, 255};
const TwipsRect kDialog{3000, 4000, 4800, 3600};
const TwipsRect kWork{0, 0, 19200, 14400};

std::vector<Entry> Entries(size_t count, double width = 1000, bool tab = false) {
    return std::vector<Entry>(count, Entry{width, tab});
}

TEST(ListSelectLogicTest, FirstSize) {
    // Adds up to 3735 twips, just over the designed 3600, so twelve rows are enough to make the
    // dialog grow. By the same sum five rows need 2370 and change nothing.
    const double tall12 = 300 + (12 * 195 + 240) + 120 + 360 + 375;
    const struct {
        const char* what;
        TwipsRect dialog;
        std::vector<Entry> entries;
        double tabStop;
        TwipsRect expected;
    } cases[] = {
        {"5 entries keep the designed height", kDialog, Entries(5), 0, kDialog},
        {"12 grow about the centre", kDialog, Entries(12), 0, {3000, 4000 + 1800 - tall12 / 2, 4800, tall12}},
        {"40 stop at half the work area", kDialog, Entries(40), 0, {3000, 5800 - 3600, 4800, 7200}},
        {"never above the work area's top", {3000, 100, 4800, 3600}, Entries(40), 0, {3000, 0, 4800, 7200}},
        {"a long entry widens", kDialog, Entries(1, 6000), 0, {3000, 4000, 6000 + 255 + 480 + 120, 3600}},
        {"at most half the width", kDialog, Entries(1, 20000), 0, {3000, 4000, 9600, 3600}},
        {"an entry with a tab counts from the stop",
         kDialog,
         Entries(1, 3000, true),
         2000,
         {3000, 4000, 5000 + 255 + 480 + 120, 3600}},
        {"never below 3000 x 2000", {0, 0, 1000, 800}, Entries(1, 10), 0, {0, 0, 3000, 2000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstSize(c.dialog, kWork, kMetrics, c.entries, c.tabStop), c.expected) << c.what;
    EXPECT_EQ(TabStopTwips(40, 15), 1500);
}

TEST(ListSelectLogicTest, Arrange) {
    // The buttons stand 120 either side of the centre at 2000: OK spans 780 to 1880, Cancel starts
    // at 2120. The list ends at 2385, 120 above them.
    const Layout l = Arrange(4000, 3000, 1100, 375, 1100);
    EXPECT_EQ(l.list, (TwipsRect{120, 120, 3760, 3000 - 375 - 360}));
    EXPECT_EQ(l.ok, (TwipsRect{2000 - 120 - 1100, 3000 - 375 - 120, 1100, 375}));
    EXPECT_EQ(l.cancel, (TwipsRect{2120, 3000 - 375 - 120, 1100, 375}));
}

}  // namespace
}  // namespace codrovan
