#pragma once
// The screens of the desktop as window placement sees them: each screen's whole rectangle and its
// work area (the screen without panels and docks, QScreen::availableGeometry), in pixels of the
// virtual desktop, the primary screen first. Tests replace the list with screens of their own.
#include <QRect>
#include <functional>
#include <vector>

namespace codrovan {

// A rectangle in pixels with Windows' edges: Right and Bottom are exclusive for a monitor's work
// area and inclusive where an operation says so.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const PixelRect&) const = default;
};

namespace Screens {

struct Screen {
    QRect Geometry;
    QRect WorkArea;
};

// The screens now, primary first; empty without a screen.
std::vector<Screen> List();
// Replaces the list (nullptr: the real screens again).
void SetList(std::function<std::vector<Screen>()> list);

// The index of the screen nearest to the rectangle: the one it overlaps most, else the one at the
// smallest distance; -1 without screens.
int Nearest(const QRect& rect, const std::vector<Screen>& screens);
// The screen rectangle's work area as Windows gives it: right and bottom exclusive.
PixelRect WorkRect(const Screen& screen);

// Twips per pixel of the primary screen: 1440 / its logical dots per inch (15 without a screen).
double TwipsPerPixelX();
double TwipsPerPixelY();
// Width and height of the primary screen in twips (Screen.Width, Screen.Height).
double ScreenWidthTwips();
double ScreenHeightTwips();

// Hands the screen's twips per pixel and the palette's colours to the toolkit's Qt-free services
// (ScaleConvert, Colors), so that code without a window converts as the windows do.
void InstallScreenValues();

}  // namespace Screens
}  // namespace codrovan
