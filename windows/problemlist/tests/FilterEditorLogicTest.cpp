// The filter editor's logic without its widget: pages, text size, the boxes tied to each other, the
// limit floors and the name asked for before saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/problemlist/FilterEditorLogic.h"

namespace codrovan {
namespace {

// Pages run from 0 to 10, so 10 is accepted, while 11 and -1 are refused and leave the remembered
// page at 10.
TEST(FilterEditorLogicTest, PagesAndTextSizeStayInRangeAndAreKeptInTheMemory) {
    FilterEditorMemory memory;
    FilterEditorLogic logic(memory);
    EXPECT_EQ(logic.PageCount(), 11);
    EXPECT_EQ(logic.HelpTopic(), 618);
    EXPECT_TRUE(logic.ShowPage(10));
    EXPECT_EQ(logic.HelpTopic(), 617);
    EXPECT_FALSE(logic.ShowPage(11));
    EXPECT_FALSE(logic.ShowPage(-1));
    EXPECT_EQ(memory.page, 10);

    // The return value tells whether the size changed: a step of 20 stops at the maximum and still
    // gives true, one more step from there gives false.
    EXPECT_TRUE(logic.ChangePoints(20));
    EXPECT_EQ(logic.Points(), FilterEditorLogic::kMaxPoints);
    EXPECT_FALSE(logic.ChangePoints(1));
    EXPECT_TRUE(logic.ChangePoints(-100));
    EXPECT_EQ(memory.points, FilterEditorLogic::kMinPoints);
    EXPECT_FALSE(logic.ChangePoints(-1));
    // A second logic over the same memory starts where the first left off.
    EXPECT_EQ(FilterEditorLogic(memory).Page(), 10);
}

TEST(FilterEditorLogicTest, TiedBoxesFloorsAndNames) {
    using V = std::vector<std::u16string_view>;
    EXPECT_EQ(FilterEditorLogic::ClearedWith(u"cEnumDead"),
              (V{u"cEnumUsersDead", u"cEnumConstDead", u"cEnumConstUsersDead"}));
    // A box without ties gives an empty list; cGosub clears nothing, though cFixBeforeAfter ticks
    // it.
    EXPECT_EQ(FilterEditorLogic::ClearedWith(u"cGosub"), V{});
    EXPECT_EQ(FilterEditorLogic::TickedWith(u"cFixBeforeAfter"), V{u"cGosub"});
    EXPECT_EQ(FilterEditorLogic::FlooredBoxes().size(), 10u);

    struct Floor {
        std::u16string box, text;
        bool below;
    };
    // For tLOC 3 passes and 2.9 does not, so a fraction is not rounded up; abc counts as below the
    // floor, and 0 passes for tShortNameLimit.
    const Floor floors[] = {{u"tLOC", u"2", true},      {u"tLOC", u"3", false},
                            {u"tLOC", u"2.9", true},    {u"tFileLOC", u"abc", true},
                            {u"tFileLOC", u"1", false}, {u"tShortNameLimit", u"0", false}};
    for (const Floor& f : floors)
        EXPECT_EQ(FilterEditorLogic::BelowFloor(f.box, f.text), f.below)
            << std::string(f.box.begin(), f.box.end());

    using N = FilterEditorLogic::NameCheck;
    EXPECT_EQ(FilterEditorLogic::CheckName(u"", false), N::Missing);
    // With the flag true a name in angle brackets needs replacing; with it false the same name
    // passes, and a lone opening bracket passes even with true.
    EXPECT_EQ(FilterEditorLogic::CheckName(u"<Dead code>", true), N::NewNameNeeded);
    EXPECT_EQ(FilterEditorLogic::CheckName(u"<Dead code>", false), N::Ok);
    EXPECT_EQ(FilterEditorLogic::CheckName(u"<", true), N::Ok);
    EXPECT_EQ(FilterEditorLogic::CheckName(u"Mine", true), N::Ok);
}

}  // namespace
}  // namespace codrovan
