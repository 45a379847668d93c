/*
 * Runs the tab strip without a window: mouse and key calls go in, and results are read from
 * events, properties and the drawing operations handed to a stub surface. The stub's fixed
 * character widths make tab extents figures that can be worked out by hand. Mouse positions are in
 * twips, 15 to a pixel, while the surface measures in pixels. Paint lists pile up on the surface,
 * so a test clears them before the step it examines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VBError.h"
#include "toolkit/logic/QuilTabLogic.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

// A font of fixed widths: 6 pixels a character, 7 in bold, 13 pixels high.
class FixedSurface : public TabSurface {
  public:
    int32_t width = 200, height = 150;
    // One entry for a Paint call, so the size counts repaints and an entry keeps its operations in
    // drawing order.
    std::vector<std::vector<TabPaintOp>> paints;
    // True where the strip took the mouse capture, false where it gave it up, in order of the
    // calls.
    std::vector<bool> captures;
    int32_t WidthPixels() const override { return width; }
    int32_t HeightPixels() const override { return height; }
    int32_t TextWidth(std::u16string_view text, bool bold) const override {
        return static_cast<int32_t>(text.size()) * (bold ? 7 : 6);
    }
    int32_t TextHeight(std::u16string_view, bool) const override { return 13; }
    void Paint(const std::vector<TabPaintOp>& ops) override { paints.push_back(ops); }
    void CaptureMouse(bool on) override { captures.push_back(on); }
};

void SetCaptions(QuilTabLogic& tab, const std::vector<std::u16string>& captions) {
    tab.TabCount(static_cast<int32_t>(captions.size()));
    for (size_t i = 0; i < captions.size(); ++i) tab.TabCaption(static_cast<int32_t>(i + 1), captions[i]);
}

TEST(QuilTabLogic, NewControlCountsAndSelection) {
    QuilTabLogic tab;
    EXPECT_EQ(tab.TabCount(), 4);
    EXPECT_EQ(tab.SelectedTab(), 1);
    EXPECT_EQ(tab.Style(), QuilTabLogic::kLeftColumn);
    EXPECT_TRUE(tab.BorderLine());
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(tab.TabCaption(n), u"");
    // A count outside the range is dropped, not clamped: 31 leaves the old 4 in place.
    for (int32_t count : {0, 31, -1}) {
        tab.TabCount(count);
        EXPECT_EQ(tab.TabCount(), 4) << count;
    }
    // A tab number out of range is ignored when written and reads as an empty caption, without an
    // error.
    tab.TabCaption(31, u"x");
    EXPECT_EQ(tab.TabCaption(31), u"");
    // The inner handler checks the error number and throws again, since EXPECT_THROW must still
    // see the exception. Style is fixed at construction; the failed write leaves it as it was.
    EXPECT_THROW(
        try { tab.Style(1); } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 393);
            throw;
        },
        VBError);
    EXPECT_EQ(tab.Style(), QuilTabLogic::kLeftColumn);

    std::vector<std::string> log;
    tab.TabSelectedEvent = [&](int32_t n) { log.push_back("TabSelected(" + std::to_string(n) + ")"); };
    tab.TabDeselectedEvent = [&](int32_t n) { log.push_back("TabDeselected(" + std::to_string(n) + ")"); };
    tab.TabClickEvent = [&](int32_t n) { log.push_back("TabClick(" + std::to_string(n) + ")"); };
    // Selecting the current tab, or a number outside 1 to 4, raises no event.
    tab.SelectedTab(1);
    tab.SelectedTab(0);
    tab.SelectedTab(5);
    EXPECT_TRUE(log.empty());
    tab.SelectedTab(2);
    EXPECT_EQ(log, (std::vector<std::string>{"TabDeselected(1)", "TabSelected(2)"}));
    tab.SelectedTab(4);
    // Lowering the count does not move the selection, so tab 4 stays selected in a strip of three.
    tab.TabCount(3);
    EXPECT_EQ(tab.SelectedTab(), 4);
    // Leaving a tab beyond the count raises no TabDeselected.
    log.clear();
    tab.SelectedTab(1);
    EXPECT_EQ(log, (std::vector<std::string>{"TabSelected(1)"}));

    // A click on the selected tab of a column (tab 1 lies from 3 pixels down, 15 tall) only clicks.
    FixedSurface surface;
    tab.SetSurface(&surface);
    log.clear();
    tab.MouseDown(1, 0, 30, 4 * 15);
    EXPECT_EQ(log, (std::vector<std::string>{"TabClick(1)"}));
    // 20 pixels down is past tab 1, which ends at 3 + 15 = 18. The click is reported before the
    // selection changes, and the old tab is deselected before the new one is selected.
    tab.MouseDown(1, 0, 30, 20 * 15);
    EXPECT_EQ(log,
              (std::vector<std::string>{"TabClick(1)", "TabClick(2)", "TabDeselected(1)", "TabSelected(2)"}));
    tab.MouseDown(2, 0, 30, 4 * 15);  // the right button selects nothing
    EXPECT_EQ(tab.SelectedTab(), 2);
}

TEST(QuilTabLogic, ArrowsAndTypedCharacters) {
    for (int32_t style : {0, 1, 2}) {
        QuilTabLogic tab(style);
        SetCaptions(tab, {u"Info", u"Procs", u"Vars"});
        std::vector<int16_t> seen;
        tab.KeyDownEvent = [&](int16_t& key, int16_t&) { seen.push_back(key); };
        const bool row = style != 0;
        // An arrow the strip uses is set to 0, and one it does not use keeps its code. A column
        // (style 0) takes 40 and 38, a row takes 39 and 37. The last 37 in a row is used up
        // although the selection is already at the first tab.
        const struct {
            int16_t key;
            int32_t selected;
            int16_t left;
        } keys[] = {{40, row ? 1 : 2, static_cast<int16_t>(row ? 40 : 0)},
                    {38, 1, static_cast<int16_t>(row ? 38 : 0)},
                    {39, row ? 2 : 1, static_cast<int16_t>(row ? 0 : 39)},
                    {37, 1, static_cast<int16_t>(row ? 0 : 37)},
                    {37, 1, static_cast<int16_t>(row ? 0 : 37)}};  // no wrap at the first tab
        for (const auto& k : keys) {
            int16_t key = k.key, shift = 0;
            tab.KeyDown(key, shift);
            EXPECT_EQ(tab.SelectedTab(), k.selected) << style << " " << k.key;
            EXPECT_EQ(key, k.left) << style << " " << k.key;
        }
        // The handler sees the codes unchanged, so it runs before the strip sets a used key to 0.
        EXPECT_EQ(seen, (std::vector<int16_t>{40, 38, 39, 37, 37}));
    }
    QuilTabLogic tab;
    SetCaptions(tab, {u"Info", u"Procs", u"Vars"});
    const struct {
        char16_t typed;
        int32_t selected;
    } presses[] = {{u'v', 3}, {u'I', 1}, {u'i', 1}, {u'7', 1}, {u'2', 2}, {u'0', 2}, {u'P', 2}, {u'x', 2}};
    // A letter picks a tab by the first character of its caption in either case, and a digit picks
    // it by number: "2" selects tab 2, while "7" and "0" match none and change nothing. The key
    // code is left as it was.
    for (const auto& p : presses) {
        int16_t key = static_cast<int16_t>(p.typed);
        tab.KeyPress(key);
        EXPECT_EQ(tab.SelectedTab(), p.selected) << char(p.typed);
        EXPECT_EQ(key, static_cast<int16_t>(p.typed));
    }
    // A selection beyond the count: an unmatched letter tries each tab once and leaves it.
    tab.SelectedTab(3);
    tab.TabCount(2);
    int16_t key = u'z';
    tab.KeyPress(key);
    EXPECT_EQ(tab.SelectedTab(), 3);
}

TEST(QuilTabLogic, ClientAreaAndExtents) {
    // 200 x 150 pixels = 3000 x 2250 twips; a caption of n characters is 7n pixels wide in bold.
    const struct {
        int32_t style;
        bool border;
        float left, top, width, height;
    } cases[] = {
        {0, true, 750, 15, 2235, 2220},  // column: "ProcsWW" 49 px = 735 twips, plus the border line
        {0, false, 735, 0, 2265, 2250},
        {1, true, 15, 315, 2970, 1935},  // row: padding 6 px, "W" 13 px, (1 +
                                         // 1) px
        {1, false, 0, 300, 3000, 1950},
        {2, true, 15, 15, 2970, 1935},
        {2, false, 0, 0, 3000, 1950},
    };
    // The parts add up to the surface: with a border line a column has 750 + 2235 + 15 = 3000
    // twips, without one 735 + 2265. A row takes 20 pixels, 300 twips, above the client area in
    // style 1 and below it in style 2, which leaves 2250 - 300 = 1950.
    for (const auto& c : cases) {
        FixedSurface surface;
        QuilTabLogic tab(c.style, &surface);
        SetCaptions(tab, {u"Info", u"Procs", u"Vars"});
        tab.BorderLine(c.border);
        EXPECT_FLOAT_EQ(tab.ClientLeft(), c.left) << c.style << c.border;
        EXPECT_FLOAT_EQ(tab.ClientTop(), c.top) << c.style << c.border;
        EXPECT_FLOAT_EQ(tab.ClientWidth(), c.width) << c.style << c.border;
        EXPECT_FLOAT_EQ(tab.ClientHeight(), c.height) << c.style << c.border;
        // Scale mode 3 reports pixels, so the same top is divided by 15: 315 twips become 21.
        tab.ScaleMode(3);
        EXPECT_FLOAT_EQ(tab.ClientTop(), c.top / 15) << c.style << c.border;
    }
    FixedSurface tiny;
    // Less than the height of the tab row, so the client height would be negative; it stops at 0.
    tiny.height = 5;
    QuilTabLogic low(1, &tiny);
    EXPECT_EQ(low.ClientHeight(), 0);

    // Tabs of 10 pixels of margin and indent and 7 a character, 1 pixel apart; the limit clips.
    FixedSurface surface;
    QuilTabLogic tab(1, &surface);
    SetCaptions(tab, {u"Problems", u"File", u"Module", u"Procedure"});
    // Unit 3 gives pixels and unit 1 twips. "Problems" is 8 * 7 + 10 = 66 wide, so "File" runs
    // from 67 to 67 + 38 = 105 and "Module" from 106 to 158. "Procedure" would end at 159 + 73 =
    // 232 but is cut at 199.
    const auto extent = [&](int32_t n) {
        const auto e = tab.GetTabExtent(n, 3);
        return std::pair{e.left, e.right};
    };
    EXPECT_EQ(extent(1), (std::pair{0, 66}));
    EXPECT_EQ(extent(2), (std::pair{67, 105}));
    EXPECT_EQ(extent(4), (std::pair{159, 199}));  // held 1 pixel inside the edge
    // The same 66 pixels in twips, 66 * 15.
    EXPECT_EQ(tab.GetTabExtent(1, 1).right, 990);
    EXPECT_EQ(tab.TabRowHeight(3), 19);
    tab.RightWidth(750);  // 50 pixels: the limit 149 crosses tab 3, tab 4 starts beyond it
    EXPECT_EQ(extent(3), (std::pair{106, 149}));
    EXPECT_EQ(extent(4), (std::pair{159, 232}));
    // Hit testing of the row: left of LeftWidth no tab.
    tab.LeftWidth(300);
    std::vector<int32_t> clicks;
    tab.TabClickEvent = [&](int32_t n) { clicks.push_back(n); };
    tab.MouseDown(1, 0, 150, 100);
    tab.MouseDown(1, 0, 400, 100);
    tab.MouseDown(1, 0, 400, 400);  // below the row
    EXPECT_EQ(clicks, (std::vector<int32_t>{1}));
    // The margin ends just before 300: the boundary itself already belongs to tab 1.
    EXPECT_EQ(tab.TabAtPosition(299), 0);
    EXPECT_EQ(tab.TabAtPosition(300), 1);
}

TEST(QuilTabLogic, PropertyBagOrderDefaultsAndCase) {
    QuilTabLogic tab(1);
    PropertyBag empty;
    tab.WriteProperties(empty);
    // A new control's background (window) is not the stored default (button face), so it is written.
    EXPECT_EQ(empty.Names(), (std::vector<std::u16string>{u"BackColor", u"Style"}));

    SetCaptions(tab, {u"Problems", u"File", u"Module", u"Procedure"});
    tab.Flat(true);
    tab.BorderLine(false);
    tab.RightWidth(300);
    tab.LeftWidth(12.5f);
    PropertyBag bag;
    tab.WriteProperties(bag);
    // The order is part of what is checked. TabCount and SelectedTab are missing because 4 and 1
    // are their defaults.
    EXPECT_EQ(bag.Names(), (std::vector<std::u16string>{
                               u"BackColor", u"TabCaption1", u"TabCaption2", u"TabCaption3", u"TabCaption4",
                               u"Flat", u"BorderLine", u"Style", u"LeftWidth", u"RightWidth"}));
    // Written as "LeftWidth" and found in lower case, so the lookup ignores case.
    EXPECT_EQ(bag.Read<float>(u"leftwidth", 0), 12.5f);

    // Read back, names in any case; the stored count and selection are taken without a check.
    PropertyBag stored;
    // The third argument is the default; the values here all differ from theirs.
    stored.WriteProperty(u"tabcount", int32_t{2}, int32_t{4});
    stored.WriteProperty(u"SELECTEDTAB", int32_t{7}, int32_t{1});
    stored.WriteProperty(u"tabcaption2", std::u16string(u"Two"), std::u16string());
    stored.WriteProperty(u"scalemode", int32_t{3}, int32_t{1});
    stored.WriteProperty(u"Style", int32_t{2}, int32_t{0});
    QuilTabLogic read;
    std::vector<std::u16string> announced;
    read.PropertyChanged = [&](std::u16string_view name) { announced.emplace_back(name); };
    read.ReadProperties(stored);
    EXPECT_EQ(read.TabCount(), 2);
    // Tab 7 of 2 would be refused by the property, but reading takes it over as stored.
    EXPECT_EQ(read.SelectedTab(), 7);
    EXPECT_EQ(read.TabCaption(2), u"Two");
    EXPECT_EQ(read.ScaleMode(), 3);
    EXPECT_EQ(read.Style(), 2);
    // Just these three are announced, in this order, although count, selection, caption and style
    // were read as well.
    EXPECT_EQ(announced, (std::vector<std::u16string>{u"ForeColor", u"Font", u"ScaleMode"}));
}

TEST(QuilTabLogic, ShinyGradientRows) {
    std::vector<TabPaintOp> ops;
    QuilTabLogic::FillShinyGradient(0, 0, 10, 5, 0x808080, true, ops);
    // Thirds of 6 rows: the upper band is row 1 (row 0 left for the edge), the lower rows 2 to 5.
    std::vector<std::pair<int32_t, uint32_t>> lines;
    for (const TabPaintOp& op : ops)
        if (op.kind == TabPaintOp::Line) lines.emplace_back(op.y1, op.color);
    const auto bright = static_cast<uint32_t>(Colors::AdjustHSV(0x808080, 10, 0.5, 2));
    // Must stop the test on failure, as the indexes below would otherwise run past the end.
    ASSERT_EQ(lines.size(), 5u);
    // Equal weights give the mean of C0 and A0: (192 + 160) / 2 = 176, which is B0.
    EXPECT_EQ(lines[0], (std::pair<int32_t, uint32_t>{1, 0xB0B0B0}));  // tint C0, middle A0, weights 1 and 1
    EXPECT_EQ(lines[1], (std::pair<int32_t, uint32_t>{2, 0x808080}));
    EXPECT_EQ(lines[4], (std::pair<int32_t, uint32_t>{5, bright}));
    // Positions in the list matter, since an operation drawn later covers what lies under it.
    EXPECT_EQ(ops[1], (TabPaintOp{TabPaintOp::Pixel, 0, 1, 0, 1, 0xFFFFFF}));
    EXPECT_EQ(ops[3].color, static_cast<uint32_t>(Colors::BlendColors(0xFFFFFF, 0x808080)));
}

TEST(QuilTabLogic, HoverOfAFlatColumnAndRefreshDisabled) {
    FixedSurface surface;
    QuilTabLogic tab(0, &surface);
    tab.Flat(true);
    SetCaptions(tab, {u"Info", u"Procs", u"Vars"});
    // Drops whatever the setup above painted, so the counts below start from zero.
    surface.paints.clear();
    tab.MouseMove(0, 0, 30, 20 * 15);  // over tab 2
    EXPECT_EQ(tab.HotTab(), 2);
    ASSERT_EQ(surface.paints.size(), 1u);
    const auto text = [](const std::vector<TabPaintOp>& ops) {
        for (const TabPaintOp& op : ops)
            if (op.kind == TabPaintOp::Text) return op;
        return TabPaintOp{};
    };
    EXPECT_TRUE(text(surface.paints[0]).underline);
    EXPECT_EQ(text(surface.paints[0]).color, 0xFFFFFFu);
    // Two more paints follow: tab 2 loses its underline and tab 1 is drawn again.
    tab.MouseMove(0, 0, 30, 4 * 15);  // over the selected tab: drawn as it is, never hot
    ASSERT_EQ(surface.paints.size(), 3u);
    EXPECT_FALSE(text(surface.paints[1]).underline);
    EXPECT_FALSE(text(surface.paints[2]).underline);
    // 30000 twips are 2000 pixels, far outside the strip, so no tab is hot and the capture is
    // released.
    tab.MouseMove(0, 0, 30000, 4 * 15);
    EXPECT_EQ(tab.HotTab(), 0);
    EXPECT_EQ(surface.captures, (std::vector<bool>{true, true, false}));

    surface.paints.clear();
    tab.RefreshDisabled(true);
    // The selection changes while painting is off. Turning it on again paints once, however many
    // refreshes were held back.
    tab.SelectedTab(3);
    tab.Refresh();
    EXPECT_TRUE(surface.paints.empty());
    tab.RefreshDisabled(false);
    EXPECT_EQ(surface.paints.size(), 1u);
}

// The key is an index into the text without its marks: in "Save & Exit" the "x" is at 8. A doubled
// "&" stands for one real "&", and a lone one at the end stays as text. With two marks the first
// wins, but both are removed. -1 means no key.
TEST(QuilTabLogic, AccessKeysOfMarkedCaptions) {
    struct Case {
        std::u16string marked, text;
        int32_t key;
    };
    const Case cases[] = {
        {u"&Dead", u"Dead", 0},       {u"Style &1", u"Style 1", 6},
        {u"Cl&asses", u"Classes", 2}, {u"Save && E&xit", u"Save & Exit", 8},
        {u"A&&B", u"A&B", -1},        {u"Plain", u"Plain", -1},
        {u"End&", u"End&", -1},       {u"&A&B", u"AB", 0},
    };
    for (const Case& c : cases) {
        const QuilTabLogic::MarkedCaption caption = QuilTabLogic::SplitAccessKey(c.marked);
        EXPECT_EQ(caption.text, c.text);
        EXPECT_EQ(caption.accessKey, c.key) << std::string(c.marked.begin(), c.marked.end());
    }
}

TEST(QuilTabLogic, AltKeySelectsTheTabAndItsCharacterIsMarked) {
    FixedSurface surface;
    QuilTabLogic tab(QuilTabLogic::kAtTop, &surface);
    // At 7 pixels a character plus 10, the four tabs need 52 + 59 + 52 + 38 and three gaps of 1,
    // which is 204 pixels. The usual 200 would cut the last one.
    surface.width = 400;
    SetCaptions(tab, {u"Scopes", u"Modules", u"Ignore", u"Misc"});
    // The second argument is the position of the key in the caption, counted from 0.
    tab.TabAccessKey(1, 0);
    tab.TabAccessKey(2, 1);  // M&odules
    tab.TabAccessKey(3, 0);
    tab.TabAccessKey(4, 0);
    std::vector<int32_t> selected;
    tab.TabSelectedEvent = [&](int32_t n) { selected.push_back(n); };
    EXPECT_EQ(tab.TabOfAccessKey(u'O'), 2);
    EXPECT_EQ(tab.TabOfAccessKey(u'm'), 4);  // the "M" of Modules is no key
    // The result tells whether a tab took the key. "x" belongs to none, so the list below holds
    // just tabs 3 and 2.
    EXPECT_TRUE(tab.AccessKeyPressed(u'i'));
    EXPECT_FALSE(tab.AccessKeyPressed(u'x'));
    EXPECT_TRUE(tab.AccessKeyPressed(u'O'));
    EXPECT_EQ(selected, (std::vector<int32_t>{3, 2}));

    surface.paints.clear();
    tab.Refresh();
    ASSERT_EQ(surface.paints.size(), 1u);
    std::vector<std::pair<std::u16string, int32_t>> marks;
    for (const TabPaintOp& op : surface.paints[0])
        if (op.kind == TabPaintOp::Text) marks.emplace_back(op.text, op.accessKey);
    EXPECT_EQ(marks, (std::vector<std::pair<std::u16string, int32_t>>{
                         {u"Scopes", 0}, {u"Modules", 1}, {u"Ignore", 0}, {u"Misc", 0}}));
    // A strip without marks (the panels' own) draws none and selects nothing by Alt.
    QuilTabLogic plain(QuilTabLogic::kAtTop, &surface);
    SetCaptions(plain, {u"Problems", u"File"});
    // The first letter of "File" is no key by itself; without a set position the answer is 0, no
    // tab.
    EXPECT_EQ(plain.TabOfAccessKey(u'f'), 0);
    surface.paints.clear();
    plain.Refresh();
    for (const TabPaintOp& op : surface.paints[0]) EXPECT_EQ(op.accessKey, -1);
}

TEST(QuilTabLogic, ACaptionCutBeforeItsAccessKeyShowsNoMark) {
    FixedSurface surface;
    // The caption needs 13 * 7 + 10 = 101 pixels, so 60 forces a cut and position 12 is no longer
    // in the drawn text. The mark must then be -1, not an index past its end.
    surface.width = 60;
    QuilTabLogic tab(QuilTabLogic::kAtTop, &surface);
    SetCaptions(tab, {u"Functionality"});
    tab.TabAccessKey(1, 12);  // the last character, cut away in a narrow strip
    surface.paints.clear();
    tab.Refresh();
    // Without this flag the test would pass even if no text were drawn, as the checks in the loop
    // would not run.
    bool sawText = false;
    for (const TabPaintOp& op : surface.paints[0])
        if (op.kind == TabPaintOp::Text) {
            sawText = true;
            EXPECT_LT(op.text.size(), 13u);
            EXPECT_EQ(op.accessKey, -1);
        }
    EXPECT_TRUE(sawText);
}

}  // namespace
}  // namespace codrovan
