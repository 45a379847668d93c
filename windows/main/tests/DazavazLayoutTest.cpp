// The main window's rules without a widget: the pane arithmetic, the caption, the toolbar stages,
// the failed-load text and the windows an analysis's close keeps.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "phase1/AnalysisState.h"
#include "windows/main/DazavazLayout.h"
#include "windows/main/DazavazState.h"

namespace codrovan {
namespace {

using DazavazLayout::Panes;

// The stored value, or half of the height below the caption, is first cut to client height - 2700
// - caption and then raised to 1800. The default passes through the same steps: for 4000 and 300
// it is 1850, cut to 1000, raised to 1800.
TEST(DazavazLayoutTest, StoredHorizontalBarIsClampedMaximumFirst) {
    struct Case {
        std::optional<double> stored;
        int32_t clientHeight, caption, expected;
    };
    const Case cases[] = {
        {std::nullopt, 9000, 300, 4350},  // half of what is below the caption
        {20000, 9000, 300, 6000},         // above range: client height - 2700 - caption height
        {900, 9000, 300, 1800},           // below 1800
        {3000, 4000, 300, 1800},          // the maximum (1000) is below 1800: the minimum wins
        {std::nullopt, 4000, 300, 1800}, {5000.4, 9000, 300, 5000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DazavazLayout::InitialHSplitTop(c.stored, c.clientHeight, c.caption), c.expected)
            << c.clientHeight << " " << c.stored.value_or(-1);
}

// The arguments are the stored position, the client width and the default. At a width of 12000 a
// stored 11000 is cut to 8400, the limit that Arrange also applies, and 100 is raised to 2700.
TEST(DazavazLayoutTest, StoredVerticalBarAndBarThickness) {
    EXPECT_EQ(DazavazLayout::InitialVSplitLeft(std::nullopt, 12000, 4200), 4200);
    EXPECT_EQ(DazavazLayout::InitialVSplitLeft(11000, 12000, 4200), 8400);
    EXPECT_EQ(DazavazLayout::InitialVSplitLeft(100, 12000, 4200), 2700);
    // The cases fit 90 divided by the argument: 90 / 15 = 6 and 90 / 7.5 = 12.
    EXPECT_EQ(DazavazLayout::BarThickness(15), 6);
    EXPECT_EQ(DazavazLayout::BarThickness(7.5), 12);
    EXPECT_EQ(DazavazLayout::BarThickness(20), 4);  // 4.5 to even
}

// Sets only what Arrange starts from. A Box is left, top, width, height; the vertical bar's top
// and height stay 0 here because Arrange works them out from the strip and the horizontal bar.
Panes Window(int32_t width, int32_t height, int32_t hsplitTop, int32_t panelHeight) {
    Panes panes;
    panes.ClientWidth = width;
    panes.ClientHeight = height;
    panes.HSplit = {0, hsplitTop, width, 90};
    panes.VSplit = {4200, 0, 90, 0};
    panes.Panel.Height = panelHeight;
    return panes;
}

TEST(DazavazLayoutTest, ResizesKeepThePanelWhileRoomStaysAboveTheBar) {
    Panes panes = Window(12000, 9000, 4000, 3000);
    // With false, an ordinary resize, the panel's height decides and the bar follows, so the
    // starting top of 4000 is overruled. With true, a drop of the bar, it is the other way round.
    DazavazLayout::Arrange(panes, false);
    // 9000 - 3000 - 345 - 90: the panel keeps its height.
    EXPECT_EQ(panes.HSplit.Top, 5565);
    // The bar ends at 5565 + 90 = 5655, where the panel begins; 3000 further down is 8655, the top
    // of the status bar.
    EXPECT_EQ(panes.Panel.Top, 5655);
    EXPECT_EQ(panes.Panel.Height, 3000);
    EXPECT_EQ(panes.Panel.Width, 12000 - 120);
    EXPECT_EQ(panes.Strip, (DazavazLayout::Box{0, 0, 12000, 390}));
    EXPECT_EQ(panes.StatusBar, (DazavazLayout::Box{0, 8655, 12000, 345}));
    // The tree starts 45 below the strip, at 390 + 45 = 435, and ends at the bar: 435 + 5130 =
    // 5565. The vertical bar has no such gap and runs from 390 to 5565.
    EXPECT_EQ(panes.Tree, (DazavazLayout::Box{60, 435, 4140, 5130}));
    EXPECT_EQ(panes.VSplit, (DazavazLayout::Box{4200, 390, 90, 5175}));
    // The code view's right margin equals the tree's left one.
    EXPECT_EQ(panes.Browser, (DazavazLayout::Box{4290, 435, 12000 - 4350, 5130}));

    // The same panes are arranged again, so each resize starts from the result of the one before.
    // Here 6000 - 3000 - 345 - 90 = 2565.
    panes.ClientHeight = 6000;  // 2565 stay above the bar
    DazavazLayout::Arrange(panes, false);
    EXPECT_EQ(panes.HSplit.Top, 2565);
    EXPECT_EQ(panes.Panel.Height, 3000);

    panes.ClientHeight = 5000;  // 1565 would stay: the panel gives way, the bar keeps 2700 below
    DazavazLayout::Arrange(panes, false);
    // 5000 - 2700 = 2300. The panel is left with 5000 - 345 - 2390 = 2265, less than its former
    // 3000.
    EXPECT_EQ(panes.HSplit.Top, 2300);
    EXPECT_EQ(panes.Panel.Height, 5000 - 345 - 2390);
}

TEST(DazavazLayoutTest, ADropOfTheHorizontalBarStaysWithinItsLimit) {
    Panes panes = Window(12000, 9000, 3000, 3000);
    DazavazLayout::Arrange(panes, true);
    EXPECT_EQ(panes.HSplit.Top, 3000);
    // After a drop the panel takes what is left below the bar, 5565, and its former height of 3000
    // no longer matters.
    EXPECT_EQ(panes.Panel.Height, 9000 - 345 - 3090);
    panes.HSplit.Top = 8000;
    DazavazLayout::Arrange(panes, true);
    // The limit is 9000 - 2700 = 6300, which leaves the panel 9000 - 345 - 6390 = 2265.
    EXPECT_EQ(panes.HSplit.Top, 6300);
    // The next ordinary resize keeps the panel's new height.
    const int32_t kept = panes.Panel.Height;
    panes.ClientHeight = 10000;
    DazavazLayout::Arrange(panes, false);
    EXPECT_EQ(panes.Panel.Height, kept);
    // With the kept height of 2265 this is 10000 - 2265 - 345 - 90 = 7300.
    EXPECT_EQ(panes.HSplit.Top, 10000 - kept - 345 - 90);
}

TEST(DazavazLayoutTest, VerticalBarIsPulledBackAndTheTreeNeverGetsNegative) {
    Panes panes = Window(12000, 9000, 4000, 3000);
    panes.VSplit.Left = 11000;
    DazavazLayout::Arrange(panes, false);
    EXPECT_EQ(panes.VSplit.Left, 8400);
    EXPECT_EQ(panes.Tree.Width, 8340);
    panes.ClientWidth = 3000;  // the bar goes left of the tree's margin
    DazavazLayout::Arrange(panes, false);
    // The bar's limit is the client width - 3600, and no minimum holds it back here: 3000 - 3600 =
    // -600. The tree's width would be -600 - 60 = -660 and is held at 0.
    EXPECT_EQ(panes.VSplit.Left, -600);
    EXPECT_EQ(panes.Tree.Width, 0);
    EXPECT_GE(panes.Browser.Width, 0);
}

TEST(DazavazLayoutTest, ACollapsedPanelLetsThePanesReachTheStatusBar) {
    Panes panes = Window(12000, 9000, 4000, 3000);
    panes.PanelDownsized = true;
    DazavazLayout::Arrange(panes, false);
    EXPECT_EQ(panes.HSplit.Top, 9000 - 345);
    EXPECT_EQ(panes.Tree.Height, 9000 - 345 - 435);
    EXPECT_EQ(panes.Browser.Height, panes.Tree.Height);
    // The collapsed panel keeps its height in the structure; the way back below depends on it.
    EXPECT_EQ(panes.Panel.Height, 3000);
    // Back again: the panel sits on the status bar and the bar on the panel.
    panes.PanelDownsized = false;
    // PanelResized alone restores the places from the kept height: the panel's top is 9000 - 345 -
    // 3000 = 5655 and the bar's is 5565.
    DazavazLayout::PanelResized(panes);
    EXPECT_EQ(panes.Panel.Top, 9000 - 345 - 3000);
    EXPECT_EQ(panes.HSplit.Top, panes.Panel.Top - 90);
}

TEST(DazavazLayoutTest, StartPageCoversEverythingBelowTheToolbar) {
    Panes panes = Window(12000, 9000, 4000, 3000);
    panes.StartPageVisible = true;
    DazavazLayout::Arrange(panes, false);
    // The page reaches the bottom of the client area, 390 + 8610 = 9000, so it also covers the
    // place of the status bar.
    EXPECT_EQ(panes.StartPage, (DazavazLayout::Box{0, 390, 12000, 9000 - 390}));
}

// The kind decides whether a name is shown: None and Several drop even a given one. An empty name
// leaves the bare " - " for a folder but nothing for ClassicDazavaz. The autoquit mark is added
// last, whatever the kind.
TEST(DazavazStateTest, CaptionNamesTheInput) {
    struct Case {
        InputKind kind;
        std::u16string name;
        bool autoQuit;
        std::u16string expected;
    };
    const Case cases[] = {
        {InputKind::None, u"X", false, u"Codrovan v10.3"},
        {InputKind::Several, u"X", false, u"Codrovan v10.3"},
        {InputKind::DazavazGroup, u"Inventory", false, u"Codrovan v10.3 - Inventory"},
        {InputKind::ClassicDazavaz, u"", false, u"Codrovan v10.3"},
        {InputKind::Folder, u"", false, u"Codrovan v10.3 - "},
        {InputKind::Solution, u"Ledger", true, u"Codrovan v10.3 - Ledger [autoquit]"},
        {InputKind::None, u"", true, u"Codrovan v10.3 [autoquit]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DazavazState::Caption(u"Codrovan v10.3", c.kind, c.name, c.autoQuit), c.expected);
}

TEST(DazavazStateTest, LoadErrorTextNamesTheStep) {
    // The arguments are the error number, its description and the load status, which goes on a
    // line of its own.
    EXPECT_EQ(DazavazState::LoadErrorText(5, u"Invalid procedure call or argument", 3),
              u"Error #5 loading main form: Invalid procedure call or argument\r\nStatus: 3");
}

TEST(DazavazStateTest, ToolbarStagesOfAnAnalysis) {
    using DazavazState::Button;
    DazavazState::Toolbar toolbar;
    // Lists the enabled buttons in index order, so each comparison covers every button, including
    // those that should be off.
    auto enabled = [&] {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < DazavazState::kButtonCount; ++i)
            if (toolbar.Enabled(static_cast<Button>(i)))
                names.emplace_back(DazavazState::ButtonName(static_cast<Button>(i)));
        return names;
    };
    toolbar.DisableToolbar();
    // These six stay enabled even with the toolbar disabled, and they appear in each full list
    // below.
    const std::vector<std::u16string> rest{u"hbReportType", u"hbSuperCv",    u"hbTomesmith",
                                           u"hbGraphavel",  u"hbNamewarden", u"hbMetrovan"};
    EXPECT_EQ(enabled(), rest);
    // Two buttons are switched on by hand so that AnalysisStarting has something to switch off.
    toolbar.Enable(Button::hbOpen, true);
    toolbar.Enable(Button::hbBack, true);
    toolbar.AnalysisStarting();
    EXPECT_EQ(enabled(), rest);
    toolbar.Phase1Done();
    EXPECT_EQ(enabled(), (std::vector<std::u16string>{u"hbFind", u"hbThings0", u"hbThings1", u"hbThings2",
                                                      u"hbThings3", u"hbConstsEnums", u"hbSummaryReport",
                                                      u"hbReportType", u"hbSuperCv", u"hbTomesmith",
                                                      u"hbGraphavel", u"hbNamewarden", u"hbMetrovan"}));
    EXPECT_FALSE(toolbar.Enabled(Button::hbCallTree));
    toolbar.Phase2Done();
    EXPECT_TRUE(toolbar.Enabled(Button::hbCallTree));
    EXPECT_TRUE(toolbar.Enabled(Button::hbEnterpriseDiagrams));
    toolbar.AnalysisEnded();
    // Open was switched off by AnalysisStarting and is still missing after phase 1; the end of the
    // analysis has to bring it back.
    EXPECT_TRUE(toolbar.Enabled(Button::hbOpen));
    EXPECT_EQ(DazavazState::ButtonToolTip(Button::hbCallTree), u"Call tree (Ctrl+T)");
}

// Holds the log by reference, so the vector must outlive the window. Unload only writes the name
// and removes nothing, which leaves it to ChildWindows to drop the window from its list.
class RecordingWindow final : public DazavazState::ChildWindow {
  public:
    RecordingWindow(std::u16string name, std::vector<std::u16string>& log)
        : name_(std::move(name)), log_(log) {}
    std::u16string Name() const override { return name_; }
    void Unload() override { log_.push_back(name_); }

  private:
    std::u16string name_;
    std::vector<std::u16string>& log_;
};

TEST(DazavazStateTest, CloseUnloadsAllButTheSevenKeptWindowsLastFirst) {
    std::vector<std::u16string> unloaded;
    DazavazState::ChildWindows windows;
    for (const char16_t* name : {u"Super", u"ThingList", u"Tutorial", u"GaugeForm", u"CallTreeForm",
                                 u"Legend", u"MacroRunning", u"DDEForm", u"Find", u"Dazavaz", u"Tomewright"})
        windows.Add(std::make_shared<RecordingWindow>(name, unloaded));
    windows.UnloadForClose();
    // Eleven windows were added and four are unloaded, in reverse order of adding: Tomewright went
    // in last and goes first.
    EXPECT_EQ(unloaded, (std::vector<std::u16string>{u"Tomewright", u"Find", u"CallTreeForm", u"ThingList"}));
    EXPECT_EQ(windows.Windows().size(), 7u);
    unloaded.clear();
    windows.UnloadForClose();
    // A second close finds only the seven kept windows, so nothing is unloaded twice.
    EXPECT_TRUE(unloaded.empty());
}

}  // namespace
}  // namespace codrovan
