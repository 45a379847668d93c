/*
 * Lists the desktop's screens, finds the one nearest to a rectangle, and converts screen sizes to
 * twips. List() is the source for the screen sizes and can be replaced through SetList, while the
 * twips per pixel always come from Qt's primary screen. InstallScreenValues passes the resolution
 * and the palette's colours on to ScaleConvert and Colors.
 */
#include "toolkit/widgets/Screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <limits>

#include "vbruntime/Colors.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan::Screens {

namespace {

// Holds the replacement list in a function-local static, created on first use. An empty function
// means that List() asks Qt.
std::function<std::vector<Screen>()>& Override() {
    static std::function<std::vector<Screen>()> list;
    return list;
}

// A twip is 1/1440 inch, so 96 dpi gives 15 and 144 dpi gives 10. Without a screen, or with a
// resolution that is not positive, 15 is used.
double TwipsPerPixel(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 15.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// Returns the squared distance, which orders screens just as the root would. The products are
// 64-bit because squared desktop coordinates can exceed 32 bits. QRect's right and bottom are the
// last pixel inside, so rectangles that touch side by side are 1 apart, not 0.
int64_t Distance(const QRect& a, const QRect& b) {
    // Gap between the rectangles along each axis (0 when they overlap on it).
    const int64_t dx = std::max<int64_t>({0, int64_t(b.left()) - a.right(), int64_t(a.left()) - b.right()});
    const int64_t dy = std::max<int64_t>({0, int64_t(b.top()) - a.bottom(), int64_t(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

}  // namespace

std::vector<Screen> List() {
    if (Override()) return Override()();
    std::vector<Screen> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen goes first because the screen size functions read front(); the loop then
    // skips it so that it is not listed twice.
    if (primary) screens.push_back({primary->geometry(), primary->availableGeometry()});
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens.push_back({screen->geometry(), screen->availableGeometry()});
    return screens;
}

void SetList(std::function<std::vector<Screen>()> list) {
    Override() = std::move(list);
}

// Two passes: the largest overlap wins, and only when no screen overlaps does the smallest
// distance decide. Both comparisons are strict, so on a tie the earlier screen stays, which
// favours the primary one. An empty rectangle has no overlap area and is placed by distance alone.
int Nearest(const QRect& rect, const std::vector<Screen>& screens) {
    int best = -1;
    int64_t bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        // normalized() turns a rectangle with negative width or height around, which would
        // otherwise count as empty.
        const QRect overlap = screens[i].Geometry.intersected(rect.normalized());
        const int64_t area = overlap.isEmpty() ? 0 : int64_t(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    if (best >= 0) return best;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < screens.size(); ++i) {
        const int64_t distance = Distance(screens[i].Geometry, rect.normalized());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

PixelRect WorkRect(const Screen& screen) {
    const QRect& work = screen.WorkArea;
    // QRect::right() is left + width - 1, so the exclusive edge is computed from the width: a work
    // area from 0 that is 1920 wide gives 1920, not 1919.
    return {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
}

double TwipsPerPixelX() {
    return TwipsPerPixel(true);
}

double TwipsPerPixelY() {
    return TwipsPerPixel(false);
}

double ScreenWidthTwips() {
    const std::vector<Screen> screens = List();
    // A screen 1920 pixels wide at 15 twips per pixel gives 28800.
    return screens.empty() ? 0.0 : screens.front().Geometry.width() * TwipsPerPixelX();
}

double ScreenHeightTwips() {
    const std::vector<Screen> screens = List();
    return screens.empty() ? 0.0 : screens.front().Geometry.height() * TwipsPerPixelY();
}

void InstallScreenValues() {
    ScaleConvert::SetScreenTwipsPerPixel(TwipsPerPixelX(), TwipsPerPixelY());
    // The system colours of the elements the palette knows; the rest keep the Windows defaults.
    const QPalette palette = QApplication::palette();
    // Colors takes its own packed RGB value, so each palette colour is taken apart into red, green
    // and blue.
    auto rgb = [&](QPalette::ColorGroup group, QPalette::ColorRole role) {
        const QColor c = palette.color(group, role);
        return Colors::RGB(c.red(), c.green(), c.blue());
    };
    Colors::SystemColorTable table = Colors::DefaultSystemColors();
    table[2] = rgb(QPalette::Active, QPalette::Highlight);         // active caption
    table[4] = rgb(QPalette::Active, QPalette::Window);            // menu
    table[5] = rgb(QPalette::Active, QPalette::Base);              // window background
    table[7] = rgb(QPalette::Active, QPalette::WindowText);        // menu text
    table[8] = rgb(QPalette::Active, QPalette::Text);              // window text
    table[13] = rgb(QPalette::Active, QPalette::Highlight);        // highlight
    table[14] = rgb(QPalette::Active, QPalette::HighlightedText);  // highlighted text
    table[15] = rgb(QPalette::Active, QPalette::Button);           // button face
    table[16] = rgb(QPalette::Active, QPalette::Dark);             // button shadow
    table[17] = rgb(QPalette::Disabled, QPalette::Text);           // grey text
    table[18] = rgb(QPalette::Active, QPalette::ButtonText);       // button text
    table[20] = rgb(QPalette::Active, QPalette::Light);            // button highlight
    table[21] = rgb(QPalette::Active, QPalette::Shadow);           // 3D dark shadow
    table[22] = rgb(QPalette::Active, QPalette::Midlight);         // 3D light
    table[23] = rgb(QPalette::Active, QPalette::ToolTipText);      // info text
    table[24] = rgb(QPalette::Active, QPalette::ToolTipBase);      // info background
    // The table is handed over complete, after all replacements. The palette is read once per
    // call, so these entries show its state at that moment.
    Colors::SetSystemColors(table);
}

}  // namespace codrovan::Screens
