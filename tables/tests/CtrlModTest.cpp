/*
 * Checks the queries on a form's controls: containers, layout, arrays, visibility, hotkeys and tab
 * order. The fixture makes one VB6 form file, and the tests append controls to it one by one. A
 * control's container follows from its level and the controls added before it, so the order of the
 * calls shapes the tree. Where absolute positions, array flags or neighbours are read,
 * InitCtrlLayout runs first, after the records are filled.
 */
#include <gtest/gtest.h>

#include "tables/CtrlMod.h"
#include "tables/FileModule.h"

// A physical module record with the fields these tests need.
static int32_t AppendModule(std::u16string name, int32_t file, codrovan::ModuleKind kind) {
    codrovan::VBModuleRecord rec;
    rec.Name = std::move(name);
    rec.File = file;
    rec.Kind = kind;
    return codrovan::VBModules().Append(std::move(rec));
}

namespace codrovan {
namespace {

class CtrlModTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form_ = FileModule::AddFile(u"/x/Form1.frm", FileKind::Form);
        Files()[form_].VBVersion = VBVersionCode::VB6;
    }

    // Level 0 is the form, level 1 its direct children, and level 2 lies in the level 1 control
    // added last before it. Left and top are relative to that container, not to the form.
    int32_t Add(std::u16string cls, std::u16string name, uint8_t level, float left = 0, float top = 0,
                float width = 100, float height = 100) {
        int32_t nr = CtrlMod::AddCtrl(form_, cls, name, u"VB." + cls);
        CtrlRecord& rec = Ctrls()[nr];
        rec.Level = level;
        rec.Left = left;
        rec.Top = top;
        rec.Width = width;
        rec.Height = height;
        return nr;
    }

    // The number of the form's file, not of its control record; the form control has a number of
    // its own, which Add returns.
    int32_t form_ = 0;
};

TEST_F(CtrlModTest, ControlsOutsideTheirContainer) {
    const int32_t form = Add(u"Form", u"Form1", 0, 0, 0, 4680, 3195);
    Ctrls()[form].ScaleWidth = 4680;
    Ctrls()[form].ScaleHeight = 3195;
    const struct {
        uint8_t level;
        float left, top;
        const char16_t* expected;
    } cases[] = {
        {1, 20000, 100, u"Too far right"},
        {1, -200, 100, u"Too far left"},  // Left + Width (100) still at or left of 0
        {1, -50, 100, u""},               // partly inside
        {1, 100, -100, u"Too far up"},
        {1, 100, 3195, u"Too far down"},  // starts on the bottom edge
        {1, 4600, 3100, u""},             // a corner inside
        {2, 100, 1200, u"Too far down"},  // inside the frame's 1000 twips: measured against the frame
        {2, 100, 800, u""},
    };
    for (const auto& c : cases) {
        // Level 2: inside a frame of 2000 by 1000 twips added just before.
        if (c.level == 2) Add(u"Frame", u"fraBox", 1, 120, 120, 2000, 1000);
        const int32_t nr = Add(u"CommandButton", u"cmdProbe", c.level, c.left, c.top);
        // The text starts out filled to show that a control found inside its container clears it
        // instead of leaving the old reason.
        std::u16string text = u"stale";
        EXPECT_EQ(CtrlMod::IsOutsideContainer(nr, text), *c.expected != 0) << c.left << "," << c.top;
        EXPECT_EQ(text, c.expected) << c.left << "," << c.top;
    }
    std::u16string text;
    // This is the position judged too far right in the first case. A Left set in code lifts the
    // judgement, as the design-time value then says little about where the control stands at run
    // time.
    const int32_t moved = Add(u"TextBox", u"txtMoved", 1, 20000, 100);
    Ctrls()[moved].LeftSetInCode = true;
    EXPECT_FALSE(CtrlMod::IsOutsideContainer(moved, text));
    EXPECT_FALSE(CtrlMod::IsOutsideContainer(form, text));
    // With no position and no size, Left + Width is 0, which would count as too far left if menus
    // were judged.
    const int32_t menu = Add(u"Menu", u"mnuFile", 1, 0, 0, 0, 0);
    EXPECT_FALSE(CtrlMod::IsOutsideContainer(menu, text));
    // Controls on the hidden pages of a tab control stand far left; only forms, frames and
    // picture boxes are judged.
    Add(u"SSTab", u"tabPages", 1, 100, 100, 3000, 2000);
    const int32_t onHiddenPage = Add(u"TextBox", u"txtPage", 2, -74000, 100);
    EXPECT_FALSE(CtrlMod::IsOutsideContainer(onHiddenPage, text));
    // A form in pixels or in a scale of its own: its children still stand in twips, bounded by
    // the client size and not by the scale.
    for (const float scale : {312.0f, 1.0f, -100.0f}) {
        // Left 4000 exceeds all three scales yet lies inside the width of 4680 twips, while 4700
        // lies beyond it. Judging by the scale would report both labels.
        Ctrls()[form].ScaleWidth = scale;
        const int32_t inside = Add(u"Label", u"lblPixels", 1, 4000, 10);
        EXPECT_FALSE(CtrlMod::IsOutsideContainer(inside, text)) << scale;
        const int32_t outsideNr = Add(u"Label", u"lblPast", 1, 4700, 10);
        EXPECT_TRUE(CtrlMod::IsOutsideContainer(outsideNr, text)) << scale;
        EXPECT_EQ(text, u"Too far right") << scale;
    }
}

TEST_F(CtrlModTest, FormLayoutContainersAndArrays) {
    int32_t form = Add(u"Form", u"Form1", 0, 0, 0, 5000, 4000);
    Ctrls()[form].Caption = u"Main";
    int32_t frame = Add(u"Frame", u"fraOptions", 1, 100, 200, 2000, 1000);
    int32_t opt1 = Add(u"OptionButton", u"optKind", 2, 10, 20);
    Ctrls()[opt1].IsArrayMember = true;
    Ctrls()[opt1].Index = 0;
    int32_t opt2 = Add(u"OptionButton", u"optKind", 2, 10, 140);
    Ctrls()[opt2].IsArrayMember = true;
    Ctrls()[opt2].Index = 2;
    int32_t ok = Add(u"CommandButton", u"cmdOK", 1, 3000, 3000);
    // Adding controls keeps the file's first and last control number up to date, with the form
    // itself as the first.
    EXPECT_EQ(Files()[form_].FirstCtrlNr, form);
    EXPECT_EQ(Files()[form_].LastCtrlNr, ok);
    EXPECT_TRUE(Ctrls()[ok].Visible);
    EXPECT_TRUE(Ctrls()[ok].Enabled);
    CtrlMod::InitCtrlLayout();
    // Absolute positions add up the containers' offsets: 100 + 10 = 110 from the left and 200 +
    // 140 = 340 from the top. The right edge is 110 plus the width of 100.
    EXPECT_EQ(Ctrls()[opt2].AbsLeft, 110);
    EXPECT_EQ(Ctrls()[opt2].AbsTop, 340);
    EXPECT_EQ(Ctrls()[opt2].AbsRight, 210);
    EXPECT_TRUE(Ctrls()[opt1].IsMultiMemberArray);
    EXPECT_FALSE(Ctrls()[ok].IsMultiMemberArray);
    EXPECT_EQ(CtrlMod::GetContainer(opt2), frame);
    EXPECT_EQ(CtrlMod::GetContainer(ok), form);
    EXPECT_EQ(CtrlMod::GetContainer(form), 0);
    EXPECT_TRUE(CtrlMod::IsInside(opt1, form));
    EXPECT_FALSE(CtrlMod::IsInside(ok, frame));
    EXPECT_TRUE(CtrlMod::HasChildren(frame));
    EXPECT_FALSE(CtrlMod::HasChildren(opt1));
    EXPECT_FALSE(CtrlMod::HasNoCaptionedChildren(frame));
    EXPECT_EQ(CtrlMod::GetDisplayName(opt2), u"optKind(2)");
    // The array name runs from the lowest to the highest index and does not show gaps: there is no
    // member 1 here.
    EXPECT_EQ(CtrlMod::GetArrayName(opt2), u"optKind(0..2)");
    EXPECT_EQ(CtrlMod::GetDisplayName(ok), u"cmdOK");
    EXPECT_TRUE(CtrlMod::IsFirstOfArray(opt1));
    EXPECT_FALSE(CtrlMod::IsFirstOfArray(opt2));
    EXPECT_EQ(CtrlMod::GetFormCaption(form_), u"Main");
    EXPECT_EQ(CtrlMod::GetFileNr(ok), form_);
    // FindCtrl searches by module and not by file, so the form's file needs a module record first.
    // The name matches in any letter case.
    int32_t module = AppendModule(u"Form1", form_, ModuleKind::SourceFile);
    EXPECT_EQ(CtrlMod::FindCtrl(module, u"CMDOK"), ok);
    EXPECT_EQ(CtrlMod::FindCtrl(module, u"none"), 0);
    EXPECT_TRUE(CtrlMod::CanGetFocus(ok));
    EXPECT_FALSE(CtrlMod::CanGetFocus(frame));
}

TEST_F(CtrlModTest, ButtonsAndMenus) {
    Add(u"Form", u"Form1", 0);
    int32_t cancel = Add(u"CommandButton", u"cmdCancel", 1);
    Ctrls()[cancel].Cancel = true;
    Ctrls()[cancel].Visible = false;
    int32_t menu = Add(u"Menu", u"mnuFile", 1);
    Ctrls()[menu].Visible = false;
    Add(u"Menu", u"mnuOpen", 2);
    // The cancel button exists but is hidden and no code shows it; a default button does not exist
    // at all. Both cases give false.
    EXPECT_FALSE(CtrlMod::IsCancelButtonUsable(form_));
    EXPECT_FALSE(CtrlMod::IsDefaultButtonUsable(form_));
    // The state is 1 while the top-level menu is hidden for good, although its entry mnuOpen is
    // visible, and 2 once code may show it.
    EXPECT_EQ(CtrlMod::GetMenuState(form_), 1);
    EXPECT_TRUE(CtrlMod::IsNeverVisible(cancel));
    // Visible stays false; that code sets the property at all is enough to count the control as
    // possibly visible.
    Ctrls()[cancel].VisibleSetInCode = true;
    Ctrls()[menu].VisibleSetInCode = true;
    EXPECT_TRUE(CtrlMod::IsCancelButtonUsable(form_));
    EXPECT_EQ(CtrlMod::GetMenuState(form_), 2);
    EXPECT_TRUE(CtrlMod::IsVisibleAtRuntime(menu));
}

// The hotkey is the character after a single ampersand, in upper case, accented letters included.
// A doubled ampersand is a literal one and is skipped as a pair, so "A&&B &c" gives C. An
// ampersand at the end marks nothing.
TEST_F(CtrlModTest, Hotkeys) {
    struct Case {
        const char16_t* caption;
        const char16_t* key;
    };
    const Case cases[] = {
        {u"&File", u"F"}, {u"Save &as", u"A"}, {u"Tom && Jerry", u""},        {u"A&&B &c", u"C"},
        {u"End&", u""},   {u"", u""},          {u"&\u00e9t\u00e9", u"\u00c9"}};
    for (const auto& c : cases) EXPECT_EQ(CtrlMod::GetHotkey(c.caption), c.key);
}

TEST_F(CtrlModTest, TabOrderAndNeighbours) {
    Add(u"Form", u"Form1", 0, 0, 0, 5000, 4000);
    int32_t label = Add(u"Label", u"lblName", 1, 0, 0);
    int32_t name = Add(u"TextBox", u"txtName", 1, 200, 0);
    int32_t ok = Add(u"CommandButton", u"cmdOK", 1, 400, 0);
    int32_t below = Add(u"TextBox", u"txtBelow", 1, 200, 500);
    // The indexes differ from the order of adding: txtBelow comes before cmdOK. The list follows
    // the index, leaves out the form and keeps the label, though a label takes no focus.
    Ctrls()[label].TabIndex = 1;
    Ctrls()[name].TabIndex = 2;
    Ctrls()[ok].TabIndex = 4;
    Ctrls()[below].TabIndex = 3;
    CtrlMod::InitCtrlLayout();
    std::vector<int32_t> list = CtrlMod::GetTabOrder(form_);
    EXPECT_EQ(list, (std::vector<int32_t>{label, name, below, ok}));
    // Both the argument and the result are positions in the list, counted from 0, not control
    // numbers. From cmdOK at 3 the search wraps to 0, passes over the label and stops at txtName.
    EXPECT_EQ(CtrlMod::NextInTabOrder(list, 3), 1);  // wraps over the label
    // The neighbour searches take and return control numbers, with 0 for no neighbour. Unlike the
    // step above, they accept a label.
    EXPECT_EQ(CtrlMod::FindRightNeighbour(list, name), ok);
    EXPECT_EQ(CtrlMod::FindLeftNeighbour(list, name), label);
    EXPECT_EQ(CtrlMod::FindLowerNeighbour(list, name), below);
    EXPECT_EQ(CtrlMod::FindLowerNeighbour(list, below), 0);
    // AddCtrl is called directly because Add would put "VB." before the class. One TabStrip on the
    // form is enough to make the tab order empty.
    int32_t tabs = CtrlMod::AddCtrl(form_, u"TabStrip", u"tabMain", u"MSComctlLib.TabStrip");
    Ctrls()[tabs].Level = 1;
    EXPECT_TRUE(CtrlMod::GetTabOrder(form_).empty());
}

}  // namespace
}  // namespace codrovan
