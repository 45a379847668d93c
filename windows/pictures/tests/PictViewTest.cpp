// The picture view's model with a recording site (size, cursor, repaints) and a recording host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/VBError.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedServices.h"
#include "toolkit/drawing/Bitmap.h"
#include "windows/pictures/PictView.h"

namespace codrovan {
namespace {

// A new 24-bit bitmap that the caller owns.
BitmapHandle New24BitBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    return bitmap.Create(width, height, 24) ? bitmap.GetHandle() : nullptr;
}

// Stands in for the control around the view. Tests write the inputs (size, cursor, buttons, active
// state) directly into the fields, and the view's requests only raise counters, so nothing is
// painted, scheduled or dragged unless the test does it itself. Many expected numbers below rest
// on the 400 x 300 size and the 17-pixel bars.
struct RecordingSite : PictViewSite {
    int32_t width = 400, height = 300;
    int32_t cursorX = 0, cursorY = 0, screenX = 0, screenY = 0, buttons = 0;
    bool active = true;
    int32_t barPixels = 17;
    int refreshes = 0, repaints = 0, schedules = 0, menus = 0, drags = 0;
    std::vector<PictMenuEntry> menu;
    PictPointer pointer = PictPointer::Default;
    int32_t OuterWidthPixels() const override { return width; }
    int32_t OuterHeightPixels() const override { return height; }
    void CursorInControl(int32_t& x, int32_t& y) const override { x = cursorX, y = cursorY; }
    void CursorOnScreen(int32_t& x, int32_t& y) const override { x = screenX, y = screenY; }
    int32_t MouseButtons() const override { return buttons; }
    int32_t SystemScrollBarPixels() const override { return barPixels; }
    bool IsActiveControl() const override { return active; }
    void Refresh() override { ++refreshes; }
    void Repaint() override { ++repaints; }
    void SetPointer(PictPointer p) override { pointer = p; }
    // The place asked for is dropped; only the entries of the latest menu are kept.
    void ShowMenu(const std::vector<PictMenuEntry>& entries, int32_t, int32_t) override {
        ++menus;
        menu = entries;
    }
    void StartDragPan(int32_t, int32_t) override { ++drags; }
    void SchedulePendingZoom() override { ++schedules; }
};

// Writes each notification as a line of text in the order of arrival, so a test can compare a
// whole sequence, look at the last one or count by name. Numbers are made whole first: factors in
// percent, selection places in hundredths.
struct RecordingHost : PictViewOwner {
    std::vector<std::string> events;
    // Starting at -1 tells a position that was never reported from a reported 0.
    float left = -1, top = -1, width = -1, height = -1;
    StdPicture changed;
    // Not owned. When set, KeyDown hands the key back to this view while the view is still inside
    // its own key handling.
    PictView* forwardTo = nullptr;
    void OnPopupMenu(float X, float Y) override {
        events.push_back("OnPopupMenu " + std::to_string(int(X)) + "," + std::to_string(int(Y)));
    }
    void KeyDown(int16_t& KeyCode, int16_t& Shift) override {
        events.push_back("KeyDown " + std::to_string(KeyCode));
        if (forwardTo) {
            // The copy keeps a change made by the nested call from reaching the outer KeyCode;
            // Shift is passed on by reference.
            int16_t k = KeyCode;
            forwardTo->HostKeyDownNotify(k, Shift);
        }
    }
    void Pop() override { events.push_back("Pop"); }
    void Zoomed(float Factor, int32_t Mode) override {
        // Rounding instead of cutting off keeps float noise just below a whole percent out of the
        // text.
        events.push_back("Zoomed " + std::to_string(int(std::lround(Factor * 100))) + " " +
                         std::to_string(Mode));
    }
    void PictureChanged(const StdPicture& p) override {
        changed = p;
        events.push_back(p ? "PictureChanged" : "PictureChanged none");
    }
    void PositionChanged(float l, float t, float w, float h) override {
        // The four numbers are left out of the event text, so tests read them from these fields,
        // which hold the latest report only.
        left = l, top = t, width = w, height = h;
        events.push_back("PositionChanged");
    }
    void SelectionMoved(float l, float t) override {
        events.push_back("SelectionMoved " + std::to_string(int(std::lround(l * 100))) + "," +
                         std::to_string(int(std::lround(t * 100))));
    }
    void SelectionZoomed(int32_t s) override { events.push_back("SelectionZoomed " + std::to_string(s)); }
    int Count(const std::string& prefix) const {
        int n = 0;
        // rfind from position 0 matches only at the start: "Zoomed" does not count
        // "SelectionZoomed 2", but "PictureChanged" also counts "PictureChanged none".
        for (const std::string& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

// A picture of the pixel size at 96 dpi without pixels, for the arithmetic.
StdPicture Sized(int32_t w, int32_t h, PictureType type = PictureType::Bitmap) {
    return Picture::OfType(type, Picture::PixelsToHimetric(w), Picture::PixelsToHimetric(h));
}

// Reduced copies as sized pictures, counted.
PictView::Scaler SizedScaler(int* calls = nullptr) {
    // The counter is captured as a pointer, so it must live for as long as the view may still
    // reduce pictures. Sizes are cut to whole units, and no pixels are made.
    return [calls](const StdPicture& p, float f) {
        if (calls) ++*calls;
        return Picture::OfType(PictureType::Bitmap, int32_t(p->Width() * f), int32_t(p->Height() * f));
    };
}

// Site and host are declared before the view because the view is built from them and must be
// destroyed first. The suites below are aliases of this one type, and gtest builds a fresh object
// for each test, so no scroll, zoom or event carries over.
struct Fixture : ::testing::Test {
    RecordingSite site;
    RecordingHost host;
    PictView view{site, &host};
    Fixture() { view.SetScaler(SizedScaler()); }
};

using PictViewZoom = Fixture;

// An explicit factor is held between 0.01 and 1, and a value close to 1 such as 0.98 becomes
// exactly 1.
TEST_F(PictViewZoom, FactorWritesSnapAndFloor) {
    const struct {
        float written, expected;
    } cases[] = {{0.98f, 1.0f}, {2.0f, 1.0f}, {0.005f, 0.01f}, {0.0f, 0.01f}, {0.5f, 0.5f}};
    for (const auto& c : cases) {
        // Each case starts from 0.3, as neighbouring cases expect the same result and a write that
        // did nothing would otherwise pass.
        view.ZoomFactor(0.3f);
        view.ZoomFactor(c.written);
        EXPECT_FLOAT_EQ(view.ZoomFactor(), c.expected) << c.written;
        EXPECT_EQ(view.FitMode(), 0);
    }
}

// The step size depends on the range and, at a boundary, on the direction: from 0.05 three steps
// of 0.01 give 0.08, from 0.2 a step down is 0.02 (0.18) but a step up is 0.1 (0.3). From 0.95 a
// step up ends at 1.0 and does not pass it.
TEST_F(PictViewZoom, StepsByRange) {
    const struct {
        float from;
        int16_t steps;
        float expected;
    } cases[] = {{0.05f, 3, 0.08f}, {0.1f, 1, 0.12f}, {0.2f, -1, 0.18f},
                 {0.2f, 1, 0.3f},   {0.95f, 1, 1.0f}, {1.0f, -1, 0.9f}};
    for (const auto& c : cases) {
        view.ZoomFactor(c.from);
        view.ZoomSteps(c.steps);
        EXPECT_NEAR(view.ZoomFactor(), c.expected, 1e-6) << c.from << " " << c.steps;
    }
    // At the ends a step changes nothing and raises nothing.
    for (auto [from, steps] :
         {std::pair{1.0f, int16_t(1)}, std::pair{0.01f, int16_t(-1)}, std::pair{0.5f, int16_t(0)}}) {
        view.ZoomFactor(from);
        // Cleared after the factor is set, so that only events of the step itself would be seen.
        host.events.clear();
        view.ZoomSteps(steps);
        EXPECT_FLOAT_EQ(view.ZoomFactor(), from);
        EXPECT_TRUE(host.events.empty());
    }
}

TEST_F(PictViewZoom, IsZoomEnabledByFactorAndMode) {
    view.SetPicture(Sized(2000, 2000));
    // Judged by the rows, 0 is zooming in (off at 1.0), 1 zooming out (off at the floor 0.01) and
    // 2 the actual size (off at 1.0). Actions 3 and 4 are the two fits, both on while the factor
    // is explicit; 5 is refused in each row.
    const struct {
        float factor;
        int mode;  // 0 explicit, 1 fit entirely, 2 fit width or height
        bool expected[6];
    } cases[] = {{1.0f, 0, {false, true, false, true, true, false}},
                 {0.01f, 0, {true, false, true, true, true, false}},
                 {0.5f, 0, {true, true, true, true, true, false}}};
    for (const auto& c : cases) {
        view.ZoomFactor(c.factor);
        for (int action = 0; action < 6; ++action)
            EXPECT_EQ(view.IsZoomEnabled(action), c.expected[action]) << c.factor << " " << action;
    }
    // A fit turns off its own action only: the entire fit disables 3, the width or height fit
    // disables 4. Action 2 is on because the 2000-pixel picture had to be reduced.
    view.ZoomToFit(true);
    EXPECT_EQ(view.FitMode(), 1);
    EXPECT_TRUE(view.IsZoomEnabled(2));
    EXPECT_FALSE(view.IsZoomEnabled(3));
    EXPECT_TRUE(view.IsZoomEnabled(4));
    view.ZoomToFit(false);
    EXPECT_FALSE(view.IsZoomEnabled(4));
    EXPECT_TRUE(view.IsZoomEnabled(3));
}

// Without a picture there is nothing to compute a factor from, so the factor stays 1 while the
// mode is kept and reported; the next picture is then fitted by that mode.
TEST_F(PictViewZoom, FitOnEmptyControlActsWithTheNextPicture) {
    view.ZoomToFit(true);
    EXPECT_EQ(host.events, (std::vector<std::string>{"Zoomed 100 1"}));
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 1.0f);
    // 400 x 300 pixels are 105.83 x 79.375 mm; a 200 x 100 mm picture fits at (79.375 - 1) / 100.
    view.SetPicture(Picture::OfType(PictureType::Bitmap, 20000, 10000));
    // The smallest of the three wins, here the width: (105.83 - 1) / 200 is about 0.524, against
    // 0.784 for the height. The 1.0 keeps a small picture from being enlarged.
    const float expected =
        std::min({1.0f, float((400 * 25.4 / 96 - 1) / 200), float((300 * 25.4 / 96 - 1) / 100)});
    EXPECT_NEAR(view.ZoomFactor(), expected, 1e-5);
    EXPECT_EQ(view.FitMode(), 1);
}

TEST_F(PictViewZoom, FitFactorOfANarrowControlChangesNothing) {
    view.SetPicture(Sized(500, 500));
    // 3 pixels are 3 * 25.4 / 96 = 0.79 mm, so taking off the 1 mm margin leaves a negative width
    // and no usable factor. The request is then dropped as a whole, mode and event included.
    site.width = 3;  // below 1 mm
    host.events.clear();
    view.ZoomToFit(true);
    EXPECT_FLOAT_EQ(view.ZoomFactor(), 1.0f);
    EXPECT_EQ(view.FitMode(), 0);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(PictViewZoom, ClickZoomKeepsTheClickedPointAndOtherZoomsTheMiddle) {
    site.width = 400;
    site.height = 300;
    view.SetPicture(Sized(2000, 2000));
    view.ScrollTo(500, 500);
    // Ctrl with the right button zooms out one step at the click.
    view.MouseDown(2, 2, 100, 50);
    // The picture point under the click is 500 + 100 = 600 across and 500 + 50 = 550 down. At 0.9
    // these lie at 540 and 495, and subtracting the click's place puts them under the mouse again.
    EXPECT_NEAR(view.ZoomFactor(), 0.9, 1e-6);
    EXPECT_EQ(view.HScroll().Value, 540 - 100);
    EXPECT_EQ(view.VScroll().Value, 495 - 50);
    // A menu zoom keeps the middle of the visible part (383 x 283 pixels) in place.
    double vw = 0, vh = 0;
    view.GetVisibleSize(vw, vh);
    // The bars must be read before the menu command, which moves them.
    const int h = view.HScroll().Value, v = view.VScroll().Value;
    // The middle in unscaled picture pixels: (440 + 191.5) / 0.9 rounds to 702. At 0.8 that is
    // 561.6, less 191.5 gives a scroll value of 370. The checks allow 1 for the rounding on the
    // way.
    const long px = std::lround((h + vw / 2) / 0.9), py = std::lround((v + vh / 2) / 0.9);
    view.MenuCommand(PictMenuItem::ZoomOut);
    EXPECT_NEAR(view.ZoomFactor(), 0.8, 1e-6);
    EXPECT_NEAR(view.HScroll().Value, std::lround(0.8 * px - vw / 2), 1);
    EXPECT_NEAR(view.VScroll().Value, std::lround(0.8 * py - vh / 2), 1);
}

using PictViewScroll = Fixture;

TEST_F(PictViewScroll, MaximumIsCappedAt32767) {
    view.SetPicture(Sized(400 + 40000, 100));
    EXPECT_EQ(view.HScroll().Max, 32767);
    // A picture smaller than the visible part gives 0, not a negative maximum.
    EXPECT_EQ(PictView::ComputeScrollMax(100, 200), 0);
    EXPECT_EQ(PictView::ComputeLargeChange(1000, 200, 10, 800), 178);  // round(180 / (800 / 790))
}

// The ranges are so short that a line or a page runs into an end, so the table checks direction
// and clamping, not step sizes.
TEST_F(PictViewScroll, PanInEveryDirectionClampsToTheBars) {
    site.width = site.height = 200;
    view.BorderStyle(0);
    // Visible 197 x 197 beside 3-pixel bars: maxima 5 and 7.
    site.barPixels = 3;
    view.SetPicture(Sized(202, 204));
    ASSERT_EQ(view.HScroll().Max, 5);
    ASSERT_EQ(view.VScroll().Max, 7);
    // The index is the direction. 0 to 3 are up, down, left and right, repeated twice for larger
    // moves; 12 to 15 go to the left end, the top left, the right end and the bottom right. The
    // (2, 4) of direction 16 agrees with half of 5 and 7 rounded to even, and 19 moves nothing.
    const std::pair<int, int> expected[] = {{3, 0}, {3, 7}, {0, 3}, {5, 3}, {3, 0}, {3, 7}, {0, 3},
                                            {5, 3}, {3, 0}, {3, 7}, {0, 3}, {5, 3}, {0, 3}, {0, 0},
                                            {5, 3}, {5, 7}, {2, 4}, {3, 7}, {3, 0}, {3, 3}};
    for (int direction = 0; direction < 20; ++direction) {
        // Starting again from (3, 3) leaves room to both sides and keeps the directions
        // independent of each other.
        view.ScrollTo(3, 3);
        view.Pan(direction);
        EXPECT_EQ(view.HScroll().Value, expected[direction].first) << direction;
        EXPECT_EQ(view.VScroll().Value, expected[direction].second) << direction;
    }
}

// Both values change in one call, yet the view must not repaint or notify once per bar, which
// would show a state with only one of them moved.
TEST_F(PictViewScroll, BothBarsGiveOneRepaintAndOneNotification) {
    view.SetPicture(Sized(2000, 2000));
    host.events.clear();
    site.repaints = 0;
    const int refreshes = site.refreshes;
    view.ScrollTo(100, 200);
    EXPECT_EQ(site.refreshes, refreshes);  // scrolling asks for no full refresh
    EXPECT_EQ(site.repaints, 1);
    EXPECT_EQ(host.Count("PositionChanged"), 1);
}

TEST_F(PictViewScroll, SmallPictureAndPositionRoundTrip) {
    view.SetPicture(Sized(100, 50));
    EXPECT_EQ(host.left, 0);
    EXPECT_EQ(host.top, 0);
    // Width and height are shares of the picture, so a control larger than the picture reports
    // more than 1.
    EXPECT_GT(host.width, 1);
    EXPECT_GT(host.height, 1);
    view.SetPicture(Sized(2000, 1500));
    view.ScrollTo(777, 321);
    // Copied because the next ScrollTo overwrites the host's fields.
    const float l = host.left, t = host.top;
    view.ScrollTo(0, 0);
    // The position goes out as float fractions and must come back to the very same scroll pixel; a
    // rounding loss would let the picture creep whenever a host restores it.
    view.SetPosition(l, t);
    EXPECT_EQ(view.HScroll().Value, 777);
    EXPECT_EQ(view.VScroll().Value, 321);
}

TEST_F(PictViewScroll, ScrollingMakesNoNewReducedCopy) {
    int calls = 0;
    view.SetScaler(SizedScaler(&calls));
    view.SetPicture(Sized(4000, 4000));
    view.ZoomFactor(0.5f);
    // Taken after the zoom, which makes the one reduced copy; the hundred pans, alternately right
    // and down, must reuse it.
    const int made = calls;
    const int refreshes = site.refreshes;
    for (int i = 0; i < 100; ++i) view.Pan(i % 2 ? 1 : 3);
    EXPECT_EQ(calls, made);
    EXPECT_EQ(view.Reductions(), 1);
    EXPECT_EQ(site.refreshes, refreshes);  // scrolling repaints over the surface
}

using PictViewSelection = Fixture;

TEST_F(PictViewSelection, WholePictureShowsNoRectangleAndRightBottomClamp) {
    view.SetPicture(Sized(1000, 1000));
    // A selection that covers the whole picture counts as none.
    view.SetSelection(0, 0, 1, 1);
    EXPECT_FALSE(view.SelectionActive());
    // The last two arguments are width and height: 0.5 + 0.8 would put the right and bottom edges
    // at 1.3, and they are held at 1. Selection returns edges, not sizes.
    view.SetSelection(0.5f, 0.5f, 0.8f, 0.8f);
    float l, t, r, b;
    view.Selection(l, t, r, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(view.SelectionActive());
}

// A click only proposes a new top left corner to the host, with the rectangle centred on the
// mouse; the drawn rectangle stays until the host sets the selection.
TEST_F(PictViewSelection, ClickRaisesMovedAndLeavesTheRectangle) {
    site.width = site.height = 600;
    view.SetPicture(Sized(400, 200));  // fits: no panning
    view.SetSelection(0.1f, 0.1f, 0.2f, 0.4f);
    double x1, y1, x2, y2;
    uint32_t color;
    ASSERT_TRUE(view.DrawnSelection(x1, y1, x2, y2, color));
    EXPECT_EQ(color, PictColor::Red);
    // The cursor is set to the same point as the event's coordinates, so the test holds whichever
    // of the two the view reads.
    site.cursorX = 390, site.cursorY = 10;
    view.MouseDown(1, 0, 390, 10);
    // 390 / 400 - 0.1 and 10 / 200 - 0.2 clamped to 0.
    EXPECT_EQ(host.events.back(), "SelectionMoved 88,0");
    double a1, b1, a2, b2;
    view.DrawnSelection(a1, b1, a2, b2, color);
    EXPECT_EQ(a1, x1);
    EXPECT_EQ(b2, y2);
    // Outside the picture nothing moves.
    host.events.clear();
    // The picture ends at pixel 400, so 500 lies beside it.
    site.cursorX = 500;
    view.MouseDown(1, 0, 500, 10);
    EXPECT_TRUE(host.events.empty());
}

using PictViewPictures = Fixture;

TEST_F(PictViewPictures, IconBecomesABitmapOnWhite) {
    // This test and the clipboard test handle real bitmaps and call this first; the others use
    // pictures without pixels.
    testing_qt::App();
    BitmapHandle color = New24BitBitmap(16, 16);
    BitmapInfo info;
    info.header.biWidth = 16;
    info.header.biHeight = 16;
    info.header.biBitCount = 1;
    info.colors = {0x000000, 0xFFFFFF};
    BitmapHandle mask = DibSection::Create(info);
    // A set mask bit lets the background through, so pixel 0 must come out white, while pixel 12
    // keeps the colour bitmap's black.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) mask->SetRaw(x, y, x < 8 ? 1 : 0);  // left half transparent
    view.SetPicture(Picture::FromIcon(Icon::FromBitmaps(color, mask)));
    ASSERT_TRUE(view.Picture());
    EXPECT_EQ(view.Picture()->Type(), PictureType::Bitmap);
    EXPECT_EQ(view.Picture()->Bitmap()->PixelRgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(view.Picture()->Bitmap()->PixelRgb(12, 0), 0u);
}

TEST_F(PictViewPictures, LargePictureShowsTheZoomingTextWhileReduced) {
    std::u16string during;
    view.SetScaler([&](const StdPicture& p, float f) {
        // The scaler runs in the middle of the zoom, the only moment at which the temporary text
        // can be read.
        during = view.Text();
        return Picture::OfType(PictureType::Bitmap, int32_t(p->Width() * f), int32_t(p->Height() * f));
    });
    view.Text(u"host text");
    view.SetPicture(Picture::OfType(PictureType::Bitmap, 60000, 1000));
    view.ZoomFactor(0.5f);
    EXPECT_EQ(during, u"Zooming to 50%...");
    // The text is emptied after the reduction; the host's own text from before is not put back.
    EXPECT_EQ(view.Text(), u"");
}

TEST_F(PictViewPictures, FailedReductionShowsTheSourceAtScaleOne) {
    // An empty picture from the scaler means failure. The view then falls back to the source
    // itself, so showing it does not depend on the reduction.
    view.SetScaler([](const StdPicture&, float) { return StdPicture(); });
    const StdPicture source = Sized(1000, 1000);
    view.SetPicture(source);
    view.ZoomFactor(0.5f);
    EXPECT_EQ(view.PictureShown(), source);
    EXPECT_FLOAT_EQ(view.PaintScale(), 1.0f);
}

TEST_F(PictViewPictures, CopyPutsTheSourceOnTheClipboard) {
    testing_qt::App();
    MemoryClipboard clipboard;
    // The clipboard is declared before the scope that installs it and so outlives it.
    ScopedClipboard scoped(clipboard);
    PictView real(site, &host);  // the real scaler
    real.SetPicture(Picture::FromBitmap(New24BitBitmap(300, 200)));
    real.ZoomFactor(0.5f);
    // Without a reduced copy, the width check below could not tell the source from what is shown.
    ASSERT_NE(real.PictureShown(), real.Picture());
    // The old item must be replaced, not joined, which is why one item is expected after the copy.
    clipboard.SetItems({{"text/plain", {'x'}}});
    real.Copy();
    ASSERT_EQ(clipboard.Items().size(), 1u);
    const std::string bmp = clipboard.Items()[0].data;
    ASSERT_GT(bmp.size(), 26u);
    // In a BMP file the width starts at byte 18, low byte first, so 300 is 0x2C and 0x01. The
    // casts keep a signed char from spreading its sign bit over the result.
    EXPECT_EQ(uint8_t(bmp[18]) | uint8_t(bmp[19]) << 8, 300);  // the source's width, not the reduced copy's
    EXPECT_EQ(site.pointer, PictPointer::Default);
    // Without a picture the clipboard stays.
    PictView empty(site);
    empty.Copy();
    EXPECT_EQ(clipboard.Items().size(), 1u);
}

TEST_F(PictViewPictures, ClearingShowsThePlaceholder) {
    view.Placeholder(true);
    view.SetPicture(Sized(2000, 2000));
    // Selection and scroll position are moved away from their initial state so that clearing has
    // something to reset.
    view.SetSelection(0.2f, 0.2f, 0.1f, 0.1f);
    view.ScrollTo(50, 60);
    host.events.clear();
    view.SetPicture(nullptr);
    EXPECT_FALSE(view.PictureShown());
    EXPECT_FALSE(view.SelectionActive());
    EXPECT_EQ(view.HScroll().Value, 0);
    EXPECT_EQ(view.VScroll().Value, 0);
    EXPECT_FALSE(view.HScroll().Visible);
    EXPECT_EQ(host.events.back(), "PictureChanged none");
    const auto ops = view.DrawView();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[2].kind, PictPaintOp::Kind::Outline);
    // Nothing shown and nothing set: nothing happens.
    host.events.clear();
    // A second clearing must stay silent, or a host that clears in answer to an event would be
    // notified again.
    view.SetPicture(nullptr);
    EXPECT_TRUE(host.events.empty());
}

// The expected names follow the order in which WriteProperties stores them, not the order of the
// setters here, and values left unchanged are absent.
TEST_F(PictViewPictures, PropertyBagKeepsOnlyChangedValuesInOrder) {
    view.Placeholder(true);
    view.EnableZoom(false);
    view.Text(u"Overview");
    view.EnablePop(true);
    view.BorderStyle(0);
    // Text has to be set before this line and Centered after it, since the first is refused in
    // design mode and the second outside it.
    view.SetDesignMode(true);
    view.Centered(true);
    PropertyBag bag;
    view.WriteProperties(bag);
    EXPECT_EQ(bag.Names(), (std::vector<std::u16string>{u"EnablePop", u"Text", u"EnableZoom", u"Centered",
                                                        u"BorderStyle", u"Placeholder"}));
    PictView other(site);
    // Reading sets Centered although this view is not in design mode, so loading does not go
    // through the refusal. Names missing from the bag give the initial values checked below.
    other.ReadProperties(bag);
    EXPECT_TRUE(other.EnablePop());
    EXPECT_EQ(other.Text(), u"Overview");
    EXPECT_FALSE(other.EnableZoom());
    EXPECT_TRUE(other.Centered());
    EXPECT_EQ(other.BorderStyle(), 0);
    EXPECT_TRUE(other.Placeholder());
    EXPECT_TRUE(other.EnablePopupMenu());
    EXPECT_EQ(other.BackColor(), PictColor::AppWorkspace);
    PropertyBag again;
    other.WriteProperties(again);
    EXPECT_EQ(again.Names(), bag.Names());
}

TEST_F(PictViewPictures, TextInDesignAndCenteredAtRunTimeAreRefused) {
    view.SetDesignMode(true);
    try {
        view.Text(u"x");
        // Reached only if the setter did not throw. The check after the handler makes sure that a
        // refused write left the old value.
        FAIL();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 382);
    }
    EXPECT_EQ(view.Text(), u"");
    view.SetDesignMode(false);
    try {
        view.Centered(true);
        FAIL();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 393);
    }
    EXPECT_FALSE(view.Centered());
}

// ---- Layout, painting plan, keys, mouse and wheel ----------------------------------------------

using PictViewLayout = Fixture;

TEST_F(PictViewLayout, ThinBarsAndBarsTooBig) {
    site.width = 400;
    // A fifth of 68 pixels is 13.6, less than the system's 17 but above the minimum, so the bar is
    // drawn thinner instead of being left out.
    site.height = 4 * 17;
    view.SetPicture(Sized(2000, 2000));
    EXPECT_TRUE(view.HScroll().Visible);
    EXPECT_LT(view.HScroll().Height, 17);
    EXPECT_GE(view.HScroll().Height, 11);
    site.height = 40;  // a fifth is 8 pixels, below the 11-pixel minimum
    // Changing the site's size does not lay out the bars again by itself; Resize does.
    view.Resize();
    EXPECT_FALSE(view.HScroll().Visible);
}

TEST_F(PictViewLayout, CornerButton) {
    view.EnablePop(true);
    view.SetPicture(Sized(2000, 2000));
    ASSERT_TRUE(view.HScroll().Visible && view.VScroll().Visible);
    EXPECT_TRUE(view.CornerButton().Visible);
    // With both bars shown, the button fills the square where they would meet.
    EXPECT_EQ(view.CornerButton().Left, 400 - 17);
    EXPECT_EQ(view.CornerButton().Top, 300 - 17);
    EXPECT_EQ(view.FocusBoxPlace().Visible, true);
    // Only the vertical bar: it is shortened by the button's height.
    view.SetPicture(Sized(100, 2000));
    ASSERT_TRUE(view.VScroll().Visible);
    ASSERT_FALSE(view.HScroll().Visible);
    EXPECT_TRUE(view.CornerButton().Visible);
    EXPECT_EQ(view.VScroll().Height, 300 - 4 - 17);
}

TEST_F(PictViewLayout, CenteredNarrowPictureLiesAgainstTheRightEdge) {
    view.SetDesignMode(true);
    view.Centered(true);
    view.SetDesignMode(false);
    view.SetPicture(Sized(100, 100));
    double x, y;
    view.GetPictureOffset(x, y);
    // Centered acts on the height only: (300 - 100) / 2 = 100. Across, the picture keeps 1 mm,
    // 3.78 pixels, from the right edge: 296.22 becomes 296.
    EXPECT_EQ(x, std::nearbyint(400 - 100 - 96 / 25.4));
    EXPECT_EQ(y, 100);
}

TEST_F(PictViewLayout, EdgesLeftOutWhereThePictureIsCut) {
    view.SetPicture(Sized(2000, 2000));
    int lines = 0;
    for (const PictPaintOp& op : view.DrawView()) lines += op.kind == PictPaintOp::Kind::Line;
    EXPECT_EQ(lines, 0);
    // The same cut picture gives four lines once the border style is 0, so the border has a say in
    // the edges as well.
    view.BorderStyle(0);
    lines = 0;
    for (const PictPaintOp& op : view.DrawView()) lines += op.kind == PictPaintOp::Kind::Line;
    EXPECT_EQ(lines, 4);
}

TEST_F(PictViewLayout, NoPlaceholderNoBorderDrawsNothing) {
    view.BorderStyle(0);
    // Text alone paints nothing; it appears only as part of the placeholder.
    view.Text(u"Empty");
    EXPECT_TRUE(view.DrawView().empty());
    view.Placeholder(true);
    EXPECT_EQ(view.DrawView().size(), 5u);  // frame, shadow, white band, text
}

using PictViewInput = Fixture;

TEST_F(PictViewInput, KeyTable) {
    // Start: zoom 30 %, scrolled to (100, 100); expected zoom and scroll values (-1: any).
    const struct {
        // The shift value adds 1 for Shift, 2 for Ctrl and 4 for Alt.
        int16_t key, shift;
        float zoom;
        // An h of -2 stands for one page back from 100, not below 0; the page length is only known
        // at run time.
        int h, v;
        // 0 means the view consumed the key; an unchanged code leaves it to the host.
        int16_t keyAfter;
    } cases[] = {
        {38, 3, 0.3f, 100, 0, 0},       // Ctrl+Shift+Up: top
        {33, 2, 0.3f, -2, 100, 0},      // Ctrl+PgUp: a page left
        {107, 1, 0.5f, -1, -1, 0},      // keypad + with Shift: two steps
        {107, 4, 0.3f, 100, 100, 107},  // with Alt: nothing
        {53, 2, 0.5f, -1, -1, 53},      // Ctrl+5: 50 %, the key left for the host
        {49, 2, 1.0f, -1, -1, 0},       // Ctrl+1: 100 %, consumed
        {187, 0, 0.4f, -1, -1, 0},      // the layout's plus key
        {111, 0, 1.0f, -1, -1, 0},      // keypad /
        {36, 2, 0.3f, 0, 0, 0},         // Ctrl+Home: top left
    };
    for (const auto& c : cases) {
        view.SetPicture(Sized(2000, 2000));
        view.ZoomFactor(0.3f);
        // At 30 % the picture is 600 pixels wide and high, so (100, 100) lies within both ranges.
        view.ScrollTo(100, 100);
        const int page = view.HScroll().LargeChange;
        int16_t key = c.key;
        view.KeyDownEvent(key, c.shift);
        EXPECT_EQ(key, c.keyAfter) << c.key;
        EXPECT_NEAR(view.ZoomFactor(), c.zoom, 1e-6) << c.key;
        if (c.h == -2) {
            EXPECT_EQ(view.HScroll().Value, std::max(0, 100 - page)) << c.key;
        } else if (c.h >= 0) {
            EXPECT_EQ(view.HScroll().Value, c.h) << c.key;
        }
        if (c.v >= 0) {
            EXPECT_EQ(view.VScroll().Value, c.v) << c.key;
        }
    }
}

TEST_F(PictViewInput, ContextMenuKey) {
    view.SetPicture(Sized(2000, 2000));
    // An inactive control must leave the key alone, as it may be meant for another one.
    site.active = false;
    int16_t key = 93;
    view.KeyDownEvent(key, 0);
    EXPECT_EQ(site.menus, 0);
    EXPECT_EQ(key, 93);
    site.active = true;
    view.EnablePopupMenu(false);
    site.cursorX = 10, site.cursorY = 20;
    key = 93;
    view.KeyDownEvent(key, 0);
    // With the view's own menu off the host is asked instead. At 96 dpi a pixel is 15 twips: 10
    // gives 150 and 20 gives 300.
    EXPECT_EQ(host.events.back(), "OnPopupMenu 150,300");  // twips
    EXPECT_EQ(key, 0);
}

TEST_F(PictViewInput, ShiftStartsMousePanOnlyWhenThePictureCanPan) {
    view.SetPicture(Sized(100, 100));
    int16_t key = 16;
    view.KeyDownEvent(key, 1);
    EXPECT_FALSE(view.MousePan());
    view.SetPicture(Sized(2000, 2000));
    key = 16;
    view.KeyDownEvent(key, 1);
    EXPECT_TRUE(view.MousePan());
    // Shift with the mouse moving right by 3 pixels scrolls right by 30 units.
    site.screenX += 3;
    // The movement is taken from the cursor on the screen, not from the coordinates passed here,
    // which stay 0.
    view.MouseMove(0, 1, 0, 0);
    EXPECT_EQ(view.HScroll().Value, 30);
    key = 16;
    view.KeyUpEvent(key, 1);
    EXPECT_FALSE(view.MousePan());
}

TEST_F(PictViewInput, KeyForwardedDuringTheOwnKeyDownIsIgnored) {
    view.SetPicture(Sized(2000, 2000));
    host.forwardTo = &view;
    int16_t key = 40;  // line down, once
    view.KeyDownEvent(key, 0);
    // The host sends the key back from within its KeyDown; if that were handled too, one press
    // would scroll to 20.
    EXPECT_EQ(view.VScroll().Value, 10);
    host.forwardTo = nullptr;
    key = 40;
    view.HostKeyDownNotify(key, 0);
    // Outside the view's own handling the same call does scroll, so the lock ends with the key
    // event.
    EXPECT_EQ(view.VScroll().Value, 20);
}

TEST_F(PictViewInput, Mouse) {
    // Ctrl with a left click zooms in one step.
    view.SetPicture(Sized(2000, 2000));
    view.ZoomFactor(0.5f);
    view.MouseDown(1, 2, 10, 10);
    EXPECT_NEAR(view.ZoomFactor(), 0.6, 1e-6);
    // A right click on an empty control with its own menu shows nothing.
    PictView empty(site, &host);
    empty.MouseDown(2, 0, 10, 10);
    EXPECT_EQ(site.menus, 0);
    // A left click on a fitting picture without selection does nothing.
    PictView fits(site, &host);
    fits.SetPicture(Sized(50, 50));
    host.events.clear();
    fits.MouseDown(1, 0, 10, 10);
    EXPECT_EQ(site.drags, 0);
    EXPECT_TRUE(host.events.empty());
    // Dragging moves the picture with the mouse: right by the hidden width goes to the left end.
    view.ZoomFactor(1.0f);
    // Goes to the right end, which leaves the whole hidden width to drag back over.
    view.Pan(14);
    view.MouseDown(1, 0, 300, 100);
    EXPECT_EQ(site.drags, 1);
    double vw, vh;
    view.GetVisibleSize(vw, vh);
    // The recording site only counts the start of a drag, so the test sends the movement itself,
    // measured from the press at (300, 100).
    view.DragPan(300 + (2000 - vw), 100);
    EXPECT_EQ(view.HScroll().Value, 0);
}

TEST_F(PictViewInput, WheelZoomCollectsNotches) {
    view.SetPicture(Sized(2000, 2000));
    view.ZoomFactor(0.5f);
    view.Zoom(1);
    view.Zoom(1);
    view.Zoom(1);
    // The first notch asks for the later call and the next two only add to the sum, so a fast
    // wheel causes one zoom: 0.5 and three steps give 0.8 with a single Zoomed.
    EXPECT_EQ(site.schedules, 1);
    EXPECT_EQ(view.PendingZoomSteps(), 3);
    host.events.clear();
    view.ApplyPendingZoom();
    EXPECT_NEAR(view.ZoomFactor(), 0.8, 1e-6);
    EXPECT_EQ(host.Count("Zoomed"), 1);
    EXPECT_EQ(view.PendingZoomSteps(), 0);
    // With zooming off, the notches are passed to the host for the selection.
    view.EnableZoom(false);
    view.Zoom(2);
    view.ApplyPendingZoom();
    EXPECT_EQ(host.events.back(), "SelectionZoomed 2");
}

TEST_F(PictViewInput, CycleZoom) {
    view.SetPicture(Sized(2000, 1000));
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        view.CycleZoom();
        modes.push_back(view.FitMode());
    }
    // The cycle runs from the width or height fit to the entire fit, then to an explicit factor,
    // and round again.
    EXPECT_EQ(modes, (std::vector<int>{2, 1, 0, 2}));
    // The commas run left to right: two more calls lead from mode 2 through 1 to 0, and only then
    // is the factor read.
    EXPECT_FLOAT_EQ((view.CycleZoom(), view.CycleZoom(), view.ZoomFactor()), 1.0f);
}

TEST_F(PictViewInput, MenuItemsAndSelectionDrawnOnce) {
    view.SetPicture(Sized(2000, 2000));
    view.EnableSave(true);
    view.ShowPopupMenu(-5, 10);
    ASSERT_EQ(site.menus, 1);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(site.menu.size(), 11u);
    EXPECT_FALSE(site.menu[2].enabled);  // zoom in at 100 %
    EXPECT_TRUE(site.menu[3].enabled);
    EXPECT_FALSE(site.menu[4].enabled);  // actual size
    EXPECT_TRUE(site.menu[7].visible);
    EXPECT_FALSE(site.menu[8].visible);
    EXPECT_TRUE(site.menu[9].visible);
    EXPECT_EQ(site.menu[5].caption, u"Fit to &width/height");
    view.SetSelection(0.1f, 0.1f, 0.2f, 0.2f);
    view.DrawSelection();
    // A second call must not toggle the rectangle away, and neither must the painting plan below.
    view.DrawSelection();
    double x1, y1, x2, y2;
    uint32_t color;
    EXPECT_TRUE(view.DrawnSelection(x1, y1, x2, y2, color));
    view.DrawView();
    EXPECT_TRUE(view.SelectionDrawn());
    site.active = false;
    view.DrawSelection();
    view.DrawnSelection(x1, y1, x2, y2, color);
    // The colour follows the focus: red while the control is active, the highlight colour when it
    // is not.
    EXPECT_EQ(color, PictColor::Highlight);
}

}  // namespace
}  // namespace codrovan
