// The code view's interaction without a window: keys, wheel, buttons, positions and the
// selection over a fake surface, and the popup and goto rules over the analysed Inventory group.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ReferencesOpener.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/tests/ScopedReferencesOpener.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/CodeViewEvents.h"
#include "windows/codeview/CodeViewInteraction.h"
#include "windows/codeview/CodeViewModel.h"

namespace codrovan {
namespace {

// Every event as a line of text, in order.
class RecordingEvents final : public CodeViewEvents {
  public:
    void FileSelected(int32_t n) override { Add("FileSelected " + std::to_string(n)); }
    void ModuleSelected(int32_t n) override { Add("ModuleSelected " + std::to_string(n)); }
    void ProcedureSelected(int32_t n) override { Add("ProcedureSelected " + std::to_string(n)); }
    void ShowStatus(std::u16string_view a, std::u16string_view b) override {
        Add("ShowStatus " + ToUtf8(std::u16string(a)) + "|" + ToUtf8(std::u16string(b)));
    }
    void OnProblemIcon(int32_t n) override { Add("OnProblemIcon " + std::to_string(n)); }
    void Backwards() override { Add("Backwards"); }
    void Forwards() override { Add("Forwards"); }
    // The answers come from the back and forward members, so a test sets which of the two buttons
    // the host reports as enabled. The popup copies them: with the defaults it shows Back disabled
    // and Forward enabled.
    void RequireBackwardForwardEnableInfo(bool& bw, bool& fw) override {
        Add("RequireBackwardForwardEnableInfo");
        bw = back;
        fw = forward;
    }
    // Not logged, unlike its neighbours: several tests compare the whole log with an exact list,
    // and an entry for the history would have to appear in each of them.
    void UpdateHistory(int32_t) override {}
    void RequireProblemsForLine(int32_t f, int32_t l) override {
        Add("RequireProblemsForLine " + std::to_string(f) + " " + std::to_string(l));
    }
    void JumpToControl(int32_t n) override { Add("JumpToControl " + std::to_string(n)); }
    void JumpToIdent(int32_t n) override { Add("JumpToIdent " + std::to_string(n)); }
    void JumpToStruct(int32_t n) override { Add("JumpToStruct " + std::to_string(n)); }
    void MoveInTree(int32_t d) override { Add("MoveInTree " + std::to_string(d)); }
    void ProcedureClicked(int32_t n) override { clicked.push_back(n); }
    void Add(std::string s) { log.push_back(std::move(s)); }
    std::vector<std::string> log;
    std::vector<int32_t> clicked;  // kept apart: every click in a procedure raises it
    // The two defaults differ on purpose of the check: if the interaction mixed up the two
    // references, BackEnabled and ForwardEnabled would come out swapped and the popup test would
    // fail.
    bool back = false, forward = true;
};

// Rows 240 twips high, every character 120 twips wide.
class FakeSurface final : public CodeViewSurface {
  public:
    explicit FakeSurface(CodeViewModel& model) : model_(model) {}
    double RowHeight() override { return 240; }
    double SpaceWidth() override { return 120; }
    // The width depends on the number of UTF-16 units alone; the flag is ignored. A text of 5
    // units is 600 twips wide, which lets the tests turn a column into an x by plain
    // multiplication.
    double TextWidth(std::u16string_view text, bool) override {
        return 120.0 * static_cast<double>(text.size());
    }
    void SetCodePointer(CodePointer p) override { pointer = p; }
    void SetMarginPointer(CodePointer p) override { marginPointer = p; }
    void SetMarginToolTip(std::u16string_view text) override { marginTip = text; }
    void RepaintCode() override { ++repaints; }
    void RepaintMargin() override {}
    void ScrollChanged() override {}
    int32_t VLargeChange() override { return 10; }
    int32_t HLargeChange() override { return 16; }
    int32_t VSmallChange() override { return 1; }
    // Records the request and then carries it out on the model. Without the second step a followed
    // link would leave the model on the old view, and checks such as ViewProcNr or ViewFileNr
    // after a click would fail.
    void ShowView(int32_t value, int32_t viewType, std::u16string_view highlight, int32_t lineNr,
                  int32_t rows) override {
        views.push_back({value, viewType, lineNr, rows});
        model_.SetCurrentView(value, viewType, highlight, lineNr, rows);
    }
    void ShowLinkPopup(const LinkPopup& p) override { popups.push_back(p); }
    void ShowProblemPopup(const std::vector<std::u16string>& c, const std::vector<int32_t>&) override {
        problemPopups.push_back(c);
    }
    void OpenWebAddress(std::u16string_view a) override { opened.emplace_back(a); }
    void RunCommand(LinkPopupItem item) override { commands.push_back(item); }
    bool InCodeMode() override { return true; }
    // The margin is 900 twips wide and its icon column takes the first 300. The margin tests rely
    // on both: x 150 lies on an icon, x 600 lies in the margin but right of the icons.
    double MarginWidthTwips() override { return 900; }
    double MarginHeightTwips() override { return 9000; }
    double IconColumnWidth() override { return 300; }

    // One ShowView call without its highlight text. The defaulted comparison covers all four
    // numbers, so a test can compare a whole call at once. In these tests type 1 goes with a file
    // number, 3 with a procedure number and 2 with a reference at module level.
    struct View {
        int32_t value, type, line, rows;
        bool operator==(const View&) const = default;
    };
    // A reference, so the model must outlive the surface; the fixture declares the model first for
    // that reason.
    CodeViewModel& model_;
    CodePointer pointer = CodePointer::Default, marginPointer = CodePointer::Default;
    std::u16string marginTip;
    int repaints = 0;
    std::vector<View> views;
    std::vector<LinkPopup> popups;
    std::vector<std::vector<std::u16string>> problemPopups;
    std::vector<std::u16string> opened;
    std::vector<LinkPopupItem> commands;
};

// Sets each link's painted x range as the widget's paint would: column c starts at 30 + 120 (c - 1).
class RangeCanvas final : public HypertextCanvas {
  public:
    void SetItalic(bool) override {}
    void SetUnderline(bool) override {}
    void SetStrikeThrough(bool) override {}
    uint32_t ForeColor() const override { return 0; }
    void SetForeColor(uint32_t) override {}
    double TextHeight(std::u16string_view) override { return 240; }
    double CurrentX() const override { return x; }
    void SetCurrentX(double v) override { x = v; }
    // Printing moves x by the width of the text, by the same 120 twips a character as FakeSurface.
    // The two must stay equal, or the ranges noted while painting would not match the positions
    // the interaction works out from the mouse.
    void PrintUnicode(std::u16string_view t) override { x += 120.0 * static_cast<double>(t.size()); }
    double x = 0;
};
// A scroll position set by hand. PaintRanges copies the model's position into it before it paints,
// so the links and the model agree on the top row.
class ZeroScroll final : public HypertextScroll {
  public:
    int32_t Value() const override { return value; }
    int32_t value = 0;
};

// Wires the real model and interaction to the fakes. A key or click enters through the
// interaction, which asks the surface to show a view; the surface passes that on to the model, and
// the model reports the selected file or procedure through Host into the same event log the
// interaction writes to. The log therefore holds the events of both in the order they happened.
class CodeViewInteractionTest : public ::testing::Test {
  protected:
    CodeViewInteractionTest()
        : model(format, Host()),
          surface(model),
          interaction(model, surface, OptionsModule::Options().Hypertext) {
        interaction.SetEvents(&events);
    }
    // The lambdas keep this fixture's address and use events later, while a view is set. Both stay
    // valid because events is declared before the model and so is built earlier and destroyed
    // later.
    CodeViewModel::Host Host() {
        CodeViewModel::Host h;
        h.VisibleRows = [] { return 20; };
        h.ProcedureSelected = [this](int32_t n) { events.ProcedureSelected(n); };
        h.FileSelected = [this](int32_t n) { events.FileSelected(n); };
        return h;
    }
    // A workspace file of long lines: both scroll bars have room.
    int32_t AddWorkspace(int32_t lines) {
        std::string text;
        for (int32_t n = 1; n <= lines; ++n)
            text += "Key" + std::to_string(n) + "=" + std::string(200, 'x') + "\r\n";
        const std::string path = testing::TestTempPath("Long.vbw");
        // Binary mode keeps the CR LF pairs as written, which the position checks count as two
        // characters. The stream is a temporary, so the file is flushed and closed at the end of
        // this statement, before the model reads it.
        std::ofstream(path, std::ios::binary) << text;
        FileRecord file;
        file.Path = FromUtf8(path);
        file.Kind = FileKind::DazavazWorkspace;
        return Files().Append(std::move(file));
    }
    void PaintRanges() {
        // Paints the links onto the canvas to give them their x ranges. LinkPoint needs those
        // ranges, so this runs again after SetCurrentView has put another file's links into the
        // model.
        HypertextFX& links = model.Links();
        links.Init(&canvas, &scroll);
        scroll.value = model.VScrollValue();
        for (int32_t k = 0; k < links.Hyperlinks; ++k) {
            // Moves to the left edge of the link's column before printing it: column 1 starts at
            // 30, column 5 at 30 + 120 * 4 = 510. PrintHyperlink then advances x by the link's
            // text, which gives the right edge.
            canvas.x = 30 + 120.0 * (links.HyperlinkCol(k) - 1);
            links.PrintHyperlink(k);
        }
    }
    // The middle of a link in the picture's twips.
    void LinkPoint(int32_t k, double& x, double& y) {
        double a = 0, b = 0;
        model.Links().GetLinkXRange(k, a, b);
        x = (a + b) / 2;
        // HyperlinkRow counts from 1 while the scroll value is the number of rows above the top.
        // Row 3 in an unscrolled view gives 240 * 2 + 100 = 580, inside the band from 480 to 720.
        // The 100 keeps the point away from the border between two rows.
        y = 240.0 * (model.Links().HyperlinkRow(k) - 1 - model.VScrollValue()) + 100;
    }
    // Runs a complete analysis of a fixture below testsupport/fixtures. It returns nothing because
    // ASSERT_EQ leaves the function with a plain return, which compiles in void functions only.
    static void Analyze(const char* rel) {
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(
            Analysis1::StartAnalysis(
                FromUtf8(std::string(CODROVAN_SOURCE_ROOT "/testsupport/fixtures/") + rel), false, host),
            AnalysisStartResult::Completed);
    }
    // Returns the number of the first file whose path ends with the name, in any case, or 0 if
    // there is none; file numbers start at 1. "Journal.vb" does not match "JournalLines.vb", since
    // the end of the path has to agree.
    static int32_t FileEnding(std::u16string_view name) {
        for (int32_t f = 1; f <= Files().Count(); ++f)
            if (TextView::EndsWithNoCase(Files()[f].Path, name)) return f;
        return 0;
    }
    // Link numbers start at 0, unlike the numbers of files and procedures, so "not found" is -1
    // and callers check for at least 0. Without a text the first link of the type is taken.
    int32_t FindLink(int32_t refType, std::u16string_view text = {}) {
        for (int32_t k = 0; k < model.Links().Hyperlinks; ++k) {
            int32_t t = 0, n = 0;
            model.Links().GetLinkRefData(k, t, n);
            if (t == refType && (text.empty() || model.Links().LinkText(k) == text)) return k;
        }
        return -1;
    }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse. The analysis state comes first, the prompts stand before the object that installs
    // them, and the interaction follows the model, the surface and the events it refers to.
    FreshAnalysis analysis;
    ScriptedPrompts prompts;
    ScopedUserPrompts installPrompts{prompts};
    HypertextLinkFormat format;
    RecordingEvents events;
    CodeViewModel model;
    FakeSurface surface;
    CodeViewInteraction interaction;
    RangeCanvas canvas;
    ZeroScroll scroll;
};

TEST_F(CodeViewInteractionTest, KeysScrollAndMoveInTheTree) {
    // No analysis runs in this test, so the phase is set by hand. At phase 1 a workspace file is
    // shown with its own lines as the text, which gives the scroll bars something to scroll.
    AnalysisState().AnalysisPhase = 1;
    model.SetCurrentView(AddWorkspace(300), 1, u"");
    // The cases start from rows up to 25 and columns up to 20. If the text were too small, the
    // setters would clamp those starting values and the expected results would no longer follow
    // from them.
    ASSERT_GT(model.VScrollMax(), 20);
    ASSERT_GT(model.HScrollMax(), 20);
    using I = CodeViewInteraction;
    // A key with its shift state, the scroll position before it, and what must hold after: whether
    // the key was consumed, the new position and the event raised, if any.
    struct Case {
        int16_t key, shift;
        int32_t v0, h0;
        bool consumed;
        int32_t v, h;  // -1: Max
        const char* event;
    };
    // The steps come from the surface: a page is 10 rows or 16 columns, a small step is 1. Page Up
    // from row 25 gives 15, with Ctrl it moves sideways from column 20 to 4, and Shift+Space from
    // row 5 stops at 0 instead of -5. Home and End scroll yet report false. Ctrl with an arrow
    // leaves the position alone and moves in the tree: up 0, down 1, left 2, right 3.
    const Case cases[] = {
        {I::kSpace, 0, 5, 0, true, 15, 0, ""},
        {I::kSpace, I::kShift, 5, 0, true, 0, 0, ""},
        {I::kPageUp, 0, 25, 3, true, 15, 3, ""},
        {I::kPageUp, I::kCtrl, 25, 20, true, 25, 4, ""},
        {I::kPageDown, 0, 25, 3, true, 35, 3, ""},
        {I::kPageDown, I::kCtrl, 25, 3, true, 25, 19, ""},
        {I::kEnd, 0, 25, 3, false, 25, 3, ""},
        {I::kEnd, I::kCtrl, 25, 3, false, -1, 3, ""},
        {I::kHome, 0, 25, 3, false, 25, 0, ""},
        {I::kHome, I::kCtrl, 25, 3, false, 0, 0, ""},
        {I::kLeftKey, 0, 25, 3, true, 25, 2, ""},
        {I::kLeftKey, I::kAlt, 25, 3, false, 25, 3, ""},
        {I::kLeftKey, I::kCtrl, 25, 3, true, 25, 3, "MoveInTree 2"},
        {I::kUp, 0, 25, 3, true, 24, 3, ""},
        {I::kUp, I::kCtrl, 25, 3, true, 25, 3, "MoveInTree 0"},
        {I::kRightKey, 0, 25, 3, true, 25, 4, ""},
        {I::kRightKey, I::kAlt, 25, 3, false, 25, 3, ""},
        {I::kRightKey, I::kCtrl, 25, 3, true, 25, 3, "MoveInTree 3"},
        {I::kDown, 0, 25, 3, true, 26, 3, ""},
        {I::kDown, I::kCtrl, 25, 3, true, 25, 3, "MoveInTree 1"},
        {I::kUp, 0, 0, 0, true, 0, 0, ""},
        {93, 0, 25, 3, false, 25, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " shift " + std::to_string(c.shift));
        model.SetVScrollValue(c.v0);
        model.SetHScrollValue(c.h0);
        // The log is emptied for every case, so that the comparison below sees what this key alone
        // has raised.
        events.log.clear();
        EXPECT_EQ(interaction.HandleKey(c.key, c.shift), c.consumed);
        EXPECT_EQ(model.VScrollValue(), c.v < 0 ? model.VScrollMax() : c.v);
        EXPECT_EQ(model.HScrollValue(), c.h);
        EXPECT_EQ(events.log, std::string(c.event).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.event});
    }
}

TEST_F(CodeViewInteractionTest, WheelAndBackForwardButtons) {
    AnalysisState().AnalysisPhase = 1;
    model.SetCurrentView(AddWorkspace(300), 1, u"");
    model.SetVScrollValue(10);
    // Scroll takes column steps, row steps and whether a row step is a page. From row 10, three
    // steps give 13 and one page adds the surface's 10 rows to give 23; the far larger values
    // after that are clamped to both ends.
    interaction.Scroll(7, 0, false);  // XSteps alone does nothing
    EXPECT_EQ(model.VScrollValue(), 10);
    interaction.Scroll(0, 3, false);
    EXPECT_EQ(model.VScrollValue(), 13);
    interaction.Scroll(0, 1, true);
    EXPECT_EQ(model.VScrollValue(), 23);
    interaction.Scroll(0, -100, false);
    EXPECT_EQ(model.VScrollValue(), 0);
    interaction.Scroll(0, 100000, true);
    EXPECT_EQ(model.VScrollValue(), model.VScrollMax());
    events.log.clear();
    // The sign gives the direction and the size the number of steps: -3 raises Backwards three
    // times and 2 raises Forwards twice.
    interaction.BackwardForwardMove(-3);
    interaction.BackwardForwardMove(2);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"Backwards", "Backwards", "Backwards", "Forwards", "Forwards"}));
}

TEST_F(CodeViewInteractionTest, PositionsAndTheMouseSelection) {
    AnalysisState().AnalysisPhase = 1;
    model.SetCurrentView(AddWorkspace(5), 1, u"");
    // Past a row's end: its end; above row 1: row 1; below the last row: the last row.
    const TextPos end = interaction.PositionAt(300000, 10);
    // Lines count from 1, but a column is the number of characters left of the caret. A row of 205
    // characters therefore has the columns 0 to 205, and 205 stands behind its last character.
    EXPECT_EQ(end.Line, 1);
    EXPECT_EQ(end.Column, 205);
    // x is 30 + 240 + 10: 30 for the left border, two characters, and 10 twips into the third. The
    // caret goes to the nearer edge, column 2.
    const TextPos above = interaction.PositionAt(30 + 120 * 2 + 10, -5000);
    EXPECT_EQ(above.Line, 1);
    EXPECT_EQ(above.Column, 2);
    const TextPos below = interaction.PositionAt(100, 240 * 50);
    EXPECT_EQ(below.Line, 5);
    EXPECT_EQ(below.Column, 205);
    const TextPos left = interaction.PositionAt(-100, 250);
    EXPECT_EQ(left.Line, 2);
    EXPECT_EQ(left.Column, 0);
    // Press and release at one place leave no selection.
    interaction.MouseDown(1, 0, 500, 100);
    interaction.MouseUp(1, 0, 500, 100);
    EXPECT_FALSE(interaction.HasSelection());
    // A drag selects; the caret follows the mouse.
    interaction.MouseDown(1, 0, 30 + 120 * 3, 100);
    interaction.MouseMove(1, 0, 30 + 120 * 8, 250);
    interaction.MouseUp(1, 0, 30 + 120 * 8, 250);
    ASSERT_TRUE(interaction.HasSelection());
    EXPECT_EQ(interaction.OrderedSelection().First.Column, 3);
    EXPECT_EQ(interaction.OrderedSelection().Last.Line, 2);
    EXPECT_EQ(interaction.OrderedSelection().Last.Column, 8);
    // Shift+click extends it.
    interaction.MouseDown(1, CodeViewInteraction::kShift, 30 + 120 * 4, 490);
    interaction.MouseUp(1, CodeViewInteraction::kShift, 30 + 120 * 4, 490);
    EXPECT_EQ(interaction.OrderedSelection().Last.Line, 3);
    // A plain press clears it; Shift+click without a selection starts one at the click.
    interaction.MouseDown(1, 0, 500, 100);
    interaction.MouseUp(1, 0, 500, 100);
    EXPECT_FALSE(interaction.HasSelection());
    interaction.MouseDown(1, CodeViewInteraction::kShift, 30 + 120 * 2, 250);
    EXPECT_TRUE(interaction.SelAnchor().Valid);
    EXPECT_EQ(interaction.SelAnchor().Line, 2);
    EXPECT_EQ(interaction.SelAnchor().Column, 2);
    interaction.MouseMove(1, CodeViewInteraction::kShift, 30 + 120 * 6, 250);
    interaction.MouseUp(1, CodeViewInteraction::kShift, 30 + 120 * 6, 250);
    EXPECT_TRUE(interaction.HasSelection());
    // The positions of the selection in the text: its start; past a line's end the position after
    // its CR LF; on a last line without CR LF its start + the end column.
    int32_t start = 0, stop = 0;
    interaction.GetCopyStartEndPos(start, stop);
    const int32_t row2 = static_cast<int32_t>(model.Text().find(u"Key2")) + 1;
    EXPECT_EQ(start, row2 + 2);
    EXPECT_EQ(stop, row2 + 6);
    interaction.SelectRows(0, 1);
    interaction.GetCopyStartEndPos(start, stop);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(stop, row2 + 205 + 2);
}

TEST_F(CodeViewInteractionTest, LastLineWithoutLineEnd) {
    const std::string path = testing::TestTempPath("Short.vbw");
    std::ofstream(path, std::ios::binary) << "A=1\r\nB=22";
    FileRecord file;
    file.Path = FromUtf8(path);
    file.Kind = FileKind::DazavazWorkspace;
    model.SetCurrentView(Files().Append(std::move(file)), 1, u"");
    interaction.SelectRows(1, 1);  // row 2 to column 1024
    int32_t start = 0, stop = 0;
    interaction.GetCopyStartEndPos(start, stop);
    // "A=1" and its CR LF fill the positions 1 to 5, so "B=22" starts at 6. With no CR LF to stop
    // at, the end column 1024 is added as it is, and stop lies beyond the text's nine characters:
    // whoever cuts text with it has to allow for that.
    EXPECT_EQ(start, 6);
    EXPECT_EQ(stop, 6 + 1024);
}

TEST_F(CodeViewInteractionTest, LinksPopupsAndGotoOnInventory) {
    Analyze("Inventory/Inventory.vbg");
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    const int32_t modData = FileEnding(u"modData.bas");
    model.SetCurrentView(modData, 1, u"");
    PaintRanges();
    // Showing the file has already reported it through the host; the check for exactly one event
    // below needs an empty log.
    events.log.clear();
    // Hover over a call link: the hand and its description; with Ctrl nothing; releasing Ctrl
    // shows it again.
    const int32_t proc = FindLink(LinkTarget::Proc, u"LoadOrders");
    ASSERT_GE(proc, 0);
    double x = 0, y = 0;
    LinkPoint(proc, x, y);
    interaction.MouseMove(0, 0, x, y);
    EXPECT_EQ(surface.pointer, CodePointer::Hand);
    ASSERT_EQ(events.log.size(), 1u);
    EXPECT_EQ(events.log[0], "ShowStatus Function LoadOrders|Stock.modData");
    events.log.clear();
    // Pressing Ctrl and moving with Ctrl held are two separate calls. Together they must leave two
    // empty status lines, and the pointer must fall back to the default although it still stands
    // on the link.
    interaction.KeyDownNotify(CodeViewInteraction::kControl, CodeViewInteraction::kCtrl);
    interaction.MouseMove(0, CodeViewInteraction::kCtrl, x, y);
    EXPECT_EQ(events.log, (std::vector<std::string>{"ShowStatus |", "ShowStatus |"}));
    EXPECT_EQ(surface.pointer, CodePointer::Default);
    events.log.clear();
    // The mouse has not moved, so the key release hands over the point itself; the interaction
    // looks for the link there again and restores the hand and the status text.
    interaction.KeyUpNotify(CodeViewInteraction::kControl, 0, 0, x, y);
    EXPECT_EQ(events.log.size(), 1u);
    EXPECT_EQ(surface.pointer, CodePointer::Hand);
    // Ctrl+click selects instead of following.
    events.log.clear();
    interaction.MouseDown(1, CodeViewInteraction::kCtrl, x, y);
    // 600 twips are five characters, enough for a real selection. The views must still be empty
    // afterwards, which shows that a press with Ctrl on a link does not follow it.
    interaction.MouseMove(1, CodeViewInteraction::kCtrl, x + 600, y);
    interaction.MouseUp(1, CodeViewInteraction::kCtrl, x + 600, y);
    EXPECT_TRUE(interaction.HasSelection());
    EXPECT_TRUE(surface.views.empty());
    // A click follows it: the procedure is shown and announced.
    interaction.MouseDown(1, 0, x, y);
    ASSERT_EQ(surface.views.size(), 1u);
    EXPECT_EQ(surface.views[0].type, 3);
    EXPECT_EQ(model.ViewProcNr(), surface.views[0].value);
    EXPECT_NE(std::find(events.log.begin(), events.log.end(),
                        "ProcedureSelected " + std::to_string(surface.views[0].value)),
              events.log.end());

    // The web link in the comment opens its checked address; Declaration "Open link", no References.
    model.SetCurrentView(modData, 1, u"");
    PaintRanges();
    const int32_t web = FindLink(LinkTarget::WebLink);
    ASSERT_GE(web, 0);
    // RunPopupItem takes an item and an index but no link number. It works on the popup shown
    // last, so PopupForLink has to run before it.
    interaction.PopupForLink(web);
    ASSERT_EQ(surface.popups.size(), 1u);
    EXPECT_EQ(surface.popups[0].Declarations, std::vector<std::u16string>{u"Open link"});
    EXPECT_FALSE(surface.popups[0].DeclarationSeparator);
    EXPECT_FALSE(surface.popups[0].ReferencesVisible);
    EXPECT_FALSE(surface.popups[0].HighlightVisible);
    interaction.RunPopupItem(LinkPopupItem::Declaration, 0);
    EXPECT_EQ(surface.opened, std::vector<std::u16string>{u"http://www.example.org"});

    // A type: "Report " and its kind; References enabled after phase 2 and not before; Back and
    // Forward as the host answers.
    const int32_t modCodes = FileEnding(u"modCodes.bas");
    model.SetCurrentView(modCodes, 1, u"");
    // PaintRanges is not needed for this file: the popup is asked for by link number and not by a
    // point.
    const int32_t type = FindLink(LinkTarget::Struct, u"Address");
    ASSERT_GE(type, 0);
    interaction.PopupForLink(type);
    // The reference points into the popups vector. The next popup is appended to that vector and
    // may move its elements, so p must not be used after the next PopupForLink; the later checks
    // call back() again.
    const LinkPopup& p = surface.popups.back();
    EXPECT_TRUE(p.ReportVisible);
    EXPECT_EQ(p.ReportCaption, u"Report Type");
    EXPECT_TRUE(p.ReferencesEnabled);
    EXPECT_FALSE(p.BackEnabled);
    EXPECT_TRUE(p.ForwardEnabled);
    EXPECT_TRUE(p.HighlightVisible);
    EXPECT_EQ(p.HighlightCaption, u"&Highlight Address");
    AnalysisState().AnalysisPhase = 1;
    interaction.PopupForLink(type);
    EXPECT_FALSE(surface.popups.back().ReferencesEnabled);
    // Back to the finished state before References is run, because the item has just been shown to
    // be disabled at phase 1.
    AnalysisState().AnalysisPhase = 2;
    // The References item asks the references window through its opener.
    std::vector<std::pair<int32_t, int32_t>> asked;
    // The lambda writes to asked through a reference, so asked is declared first and outlives the
    // opener.
    XRefModule::ScopedReferencesOpener opener(
        [&](int32_t nr, int32_t kind) { asked.emplace_back(nr, kind); });
    interaction.RunPopupItem(LinkPopupItem::References);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].second, LinkTarget::Struct);

    // Captions: a single one of 81 characters shows 77 and "..."; an array is not cut; "&" is
    // doubled; one declaration has no separator, two have one.
    const std::u16string long81(81, u'a');
    // The limit is 80 characters: 81 is one too many, and the caption becomes 77 characters plus
    // three dots, 80 again.
    interaction.ShowLinkPopup(type, true, {long81}, false, 0, false);
    EXPECT_EQ(surface.popups.back().Declarations[0], std::u16string(77, u'a') + u"...");
    EXPECT_FALSE(surface.popups.back().DeclarationSeparator);
    interaction.ShowLinkPopup(type, true, {long81, u"R&D"}, true, 5, false);
    EXPECT_EQ(surface.popups.back().Declarations, (std::vector<std::u16string>{long81, u"R&&D"}));
    EXPECT_TRUE(surface.popups.back().DeclarationSeparator);
    // The default item asked for was 5, but there are two captions; an index outside the list
    // falls back to the first.
    EXPECT_EQ(surface.popups.back().DefaultItem, 0);
    // The general popup at the text corner.
    interaction.ContextMenuKey(5000, 100000);
    // -1 marks a popup that belongs to no link.
    EXPECT_EQ(surface.popups.back().HyperlinkNr, -1);
    EXPECT_TRUE(surface.popups.back().AtTextCorner);
    EXPECT_FALSE(surface.popups.back().Separator1);

    // The numbering items toggle and store the options.
    const bool nums = OptionsModule::Options().Hypertext.LineNums;
    interaction.RunPopupItem(LinkPopupItem::LineNums);
    EXPECT_EQ(OptionsModule::Options().Hypertext.LineNums, !nums);
    // Declaration and References ran earlier in this test and are not in the list: the interaction
    // handles those itself, while the numbering item is also handed to the surface.
    EXPECT_EQ(surface.commands, std::vector<LinkPopupItem>{LinkPopupItem::LineNums});
    interaction.RunPopupItem(LinkPopupItem::LineNums);
    const bool copyNums = OptionsModule::Options().Hypertext.CopyLineNums;
    interaction.RunPopupItem(LinkPopupItem::CopyLineNums);
    EXPECT_EQ(OptionsModule::Options().Hypertext.CopyLineNums, !copyNums);
    interaction.RunPopupItem(LinkPopupItem::CopyLineNums);
}

// A click on a line of a procedure in the file shown whole names that procedure to the host; a
// line of the declarations section names none.
TEST_F(CodeViewInteractionTest, AClickInAProcedureNamesIt) {
    Analyze("Inventory/Inventory.vbg");
    const int32_t modData = FileEnding(u"modData.bas");
    int32_t load = 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].FileNr == modData && Procs()[p].Name == u"LoadOrders") load = p;
    ASSERT_GT(load, 0);
    model.SetCurrentView(modData, 1, u"");
    ASSERT_EQ(model.VScrollValue(), 0);
    const auto rowY = [](int32_t line) { return 240.0 * (line - 1) + 100; };
    // The x is 200 columns to the right, away from the links in the code. A press on a link would
    // open another view instead of naming the procedure of the line.
    interaction.MouseDown(1, 0, 30 + 120 * 200, rowY(Procs()[load].FirstLine + 1));
    interaction.MouseUp(1, 0, 30 + 120 * 200, rowY(Procs()[load].FirstLine + 1));
    EXPECT_EQ(events.clicked, (std::vector<int32_t>{load}));
    interaction.MouseDown(1, 0, 30 + 120 * 200, rowY(1));
    EXPECT_EQ(events.clicked, (std::vector<int32_t>{load}));
    // The last line belongs to the procedure as well, and a row outside the text gives 0 for no
    // procedure.
    EXPECT_EQ(model.ProcedureAtRow(Procs()[load].LastLine), load);
    EXPECT_EQ(model.ProcedureAtRow(0), 0);
}

TEST_F(CodeViewInteractionTest, GotoDeclarationsAndReferences) {
    Analyze("Inventory/Inventory.vbg");
    // A module-level identifier of a file with a declarations section: that section, one row.
    const int32_t gCount = [] {
        for (int32_t i = 1; i <= Idents().Count(); ++i)
            if (Idents()[i].Name == u"gCount") return i;
        return 0;
    }();
    ASSERT_GT(gCount, 0);
    interaction.GotoIdent(gCount);
    ASSERT_EQ(surface.views.size(), 1u);
    EXPECT_EQ(surface.views[0].type, 3);
    EXPECT_TRUE(Procs()[surface.views[0].value].IsDeclarations);
    EXPECT_EQ(surface.views[0].rows, 1);
    EXPECT_EQ(surface.views[0].line, Idents()[gCount].LineNr - Procs()[surface.views[0].value].FirstLine);
    // Without a source line the host is asked.
    const int32_t saved = Idents()[gCount].LineNr;
    // The record in the table is changed for a single call and put back at once, because it is the
    // live table that the rest of the test works with. The event this raises is checked further
    // down.
    Idents()[gCount].LineNr = 0;
    interaction.GotoIdent(gCount);
    Idents()[gCount].LineNr = saved;
    int32_t address = 0;
    for (int32_t s = 1; s <= Structs().Count(); ++s)
        if (Structs()[s].Name == u"Address") address = s;
    ASSERT_GT(address, 0);
    interaction.GotoStruct(address, 1);
    EXPECT_EQ(surface.views.back().rows, 1);
    interaction.GotoStruct(address);
    EXPECT_EQ(surface.views.back().rows,
              Structs()[address].LastLine - Structs()[address].DeclarationLine + 1);
    const int32_t structLine = Structs()[address].DeclarationLine;
    Structs()[address].DeclarationLine = 0;
    interaction.GotoStruct(address);
    Structs()[address].DeclarationLine = structLine;
    EXPECT_EQ(events.log.back(), "JumpToStruct " + std::to_string(address));
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "JumpToIdent " + std::to_string(gCount)),
              events.log.end());
    // References: the view by where the reference stands.
    int32_t inProc = 0, atModule = 0;
    for (int32_t x = 1; x <= XRefs().Count() && (inProc == 0 || atModule == 0); ++x) {
        // ProcNr is tested before it is used as an index, since a reference outside any procedure
        // has a number below 1. References in a declarations section are passed over, as they are
        // not inside a real procedure.
        if (XRefs()[x].ProcNr >= 1 && !Procs()[XRefs()[x].ProcNr].IsDeclarations && inProc == 0) inProc = x;
        if (XRefs()[x].ProcNr < 1 && XRefs()[x].VBModuleNr >= 1 && atModule == 0) atModule = x;
    }
    ASSERT_GT(inProc, 0);
    interaction.GotoXRef(inProc);
    EXPECT_EQ(surface.views.back(),
              (FakeSurface::View{XRefs()[inProc].ProcNr, 3,
                                 XRefs()[inProc].LineNr - Procs()[XRefs()[inProc].ProcNr].FirstLine, 1}));
    // A reference at module level is checked if the fixture has one; the test does not demand it.
    if (atModule > 0) {
        interaction.GotoXRef(atModule);
        EXPECT_EQ(surface.views.back().type, 2);
    }
}

TEST_F(CodeViewInteractionTest, APartialClassOpensTheNearerFileAndListsBoth) {
    Analyze("Ledger/Ledger.sln");
    // A link to the class Journal, declared in Journal.vb and JournalLines.vb.
    int32_t journal = 0;
    for (int32_t l = 1; l <= LogModules().Count(); ++l)
        if (LogModules()[l].Name == u"Journal") journal = l;
    ASSERT_GT(journal, 0);
    const int32_t lines = FileEnding(u"JournalLines.vb");
    model.SetCurrentView(lines, 1, u"");
    PaintRanges();
    int32_t link = -1;
    for (int32_t k = 0; k < model.Links().Hyperlinks && link < 0; ++k) {
        int32_t t = 0, n = 0, dt = 0, dn = 0;
        model.Links().GetLinkRefData(k, t, n);
        model.Links().GetLinkDestData(k, dt, dn);
        // The link may name the class as the thing it refers to or as the place it leads to, so
        // both pairs of type and number are compared.
        if ((t == LinkTarget::LogModule && n == journal) || (dt == LinkTarget::LogModule && dn == journal))
            link = k;
    }
    ASSERT_GE(link, 0) << "no link to the class in JournalLines.vb";
    interaction.PopupForLink(link);
    ASSERT_FALSE(surface.popups.empty());
    const LinkPopup& p = surface.popups.back();
    ASSERT_EQ(p.Declarations.size(), 2u);
    EXPECT_NE(p.Declarations[0].find(u"Journal.vb"), std::u16string::npos);
    EXPECT_NE(p.Declarations[1].find(u"JournalLines.vb"), std::u16string::npos);
    EXPECT_TRUE(p.DeclarationSeparator);
    // Index 1 is JournalLines.vb, the file on show, and the same choice a plain click makes.
    EXPECT_EQ(p.DefaultItem, 1);  // the module of the shown file
    // A click opens the nearer module (the one shown); the first item the other file.
    double x = 0, y = 0;
    LinkPoint(link, x, y);
    interaction.MouseDown(1, 0, x, y);
    ASSERT_FALSE(surface.views.empty());
    EXPECT_EQ(model.ViewFileNr(), lines);
    // The popup of the shown file's link: its first item leads to the other file.
    model.SetCurrentView(lines, 1, u"");
    interaction.PopupForLink(link);
    interaction.RunPopupItem(LinkPopupItem::Declaration, 0);
    EXPECT_EQ(model.ViewFileNr(), FileEnding(u"Journal.vb"));
}

TEST_F(CodeViewInteractionTest, MarginIconsClicksAndTheProblemPopup) {
    Analyze("Inventory/Inventory.vbg");
    int32_t file = 0, line = 0;
    for (int32_t f = 1; f <= Files().Count() && line == 0; ++f) {
        // Lines are tried in parsed text files only, because the margin check needs a file that is
        // shown as code with one row for each line.
        if (!Files()[f].CodeParsed || Files()[f].IsBinary) continue;
        for (int32_t l = 1; l <= 200 && line == 0; ++l)
            if (Problems::Current().GetProblemOnLine(f, l) != 0) {
                file = f;
                line = l;
            }
    }
    ASSERT_GT(line, 0);
    model.SetCurrentView(file, 1, u"");
    events.log.clear();
    const double y = 240.0 * (line - 1) + 100;
    interaction.MarginMouseMove(0, 0, 150, y);
    EXPECT_EQ(surface.marginPointer, CodePointer::Hand);
    // The icon's tooltip: the short texts of the line's problems.
    EXPECT_FALSE(surface.marginTip.empty());
    EXPECT_EQ(surface.marginTip, Problems::Current().ShowProblems(file, line, u"\n", true));
    EXPECT_EQ(events.log,
              std::vector<std::string>{"OnProblemIcon " +
                                       std::to_string(Problems::Current().GetProblemOnLine(file, line))});
    // 600 is past the 300 twips of the icon column, so the pointer and the tooltip have to be
    // reset; otherwise the tooltip of the last icon would stay.
    interaction.MarginMouseMove(0, 0, 600, y);
    EXPECT_EQ(surface.marginPointer, CodePointer::Default);
    EXPECT_TRUE(surface.marginTip.empty());
    // A point slightly left of 0 is still taken by the margin and offers the pointer for changing
    // its width.
    interaction.MarginMouseMove(0, 0, -15, y);
    EXPECT_EQ(surface.marginPointer, CodePointer::SizeWE);
    events.log.clear();
    // Button 1 on an icon asks the host for the problems of the line; button 2 at the same place
    // opens the popup.
    interaction.MarginMouseDown(1, 0, 150, y);
    EXPECT_EQ(events.log, std::vector<std::string>{"RequireProblemsForLine " + std::to_string(file) + " " +
                                                   std::to_string(line)});
    interaction.MarginMouseDown(2, 0, 150, y);
    ASSERT_EQ(surface.problemPopups.size(), 1u);
    const std::vector<int32_t> problems = Problems::Current().MakePopupMenu(file, line);
    ASSERT_EQ(surface.problemPopups[0].size(), problems.size());
    std::u16string expected;
    // In a Windows menu caption a single "&" marks the access key and is not shown. The expected
    // text doubles it, so "A & B" has to arrive as "A && B".
    for (const char16_t c : Problems::Current().Description(problems[0], 4)) {
        expected += c;
        if (c == u'&') expected += u'&';
    }
    EXPECT_EQ(surface.problemPopups[0][0], expected);
    // The context-menu key over the margin opens the same popup.
    interaction.ContextMenuKey(150 - surface.MarginWidthTwips(), y);
    EXPECT_EQ(surface.problemPopups.size(), 2u);
    // Right of the icons, the general popup.
    interaction.MarginMouseDown(2, 0, 600, y);
    EXPECT_EQ(surface.popups.back().HyperlinkNr, -1);
}

}  // namespace
}  // namespace codrovan
