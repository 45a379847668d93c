#pragma once
// Where the main window's panes go, in twips of its client area: the toolbar strip across the top,
// the project tree and the code view side by side under it, divided by the vertical bar, the
// details panel under the horizontal bar and the status bar at the bottom. The widget hands in the
// present places, calls one of the steps below and moves its controls to what comes back; nothing
// here knows a widget.
#include <cstdint>
#include <optional>

namespace codrovan::DazavazLayout {

inline constexpr int32_t kMinWindowWidth = 8100;
inline constexpr int32_t kMinWindowHeight = 6000;
inline constexpr int32_t kLeastAboveHSplit = 1800;
inline constexpr int32_t kLeastBelowHSplit = 2700;
inline constexpr int32_t kLeastLeftOfVSplit = 2700;
inline constexpr int32_t kLeastRightOfVSplit = 3600;
// While more than this stays above the horizontal bar, a resize keeps the details panel's height.
inline constexpr int32_t kPanelKeepingMargin = 1800;
// Design places of the form.
inline constexpr int32_t kDesignVSplitLeft = 4200;
inline constexpr int32_t kTreeLeft = 60;
inline constexpr int32_t kPanelLeft = 60;
inline constexpr int32_t kStatusBarHeight = 345;
inline constexpr int32_t kHoverButtonSize = 330;

struct Box {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const Box&) const = default;
};

// The panes as the window holds them; Arrange and its helpers change them in place.
struct Panes {
    int32_t ClientWidth = 0, ClientHeight = 0;
    int32_t HbOpenHeight = kHoverButtonSize;
    int32_t StatusBarHeight = kStatusBarHeight;
    bool StartPageVisible = false;
    bool PanelDownsized = false;
    Box Strip;  // the toolbar strip, aligned to the top
    Box StartPage;
    Box Tree{kTreeLeft, 420, 0, 0};
    Box Browser{4440, 420, 0, 0};
    Box Panel{kPanelLeft, 0, 0, 0};
    Box HSplit;
    Box VSplit{kDesignVSplitLeft, 0, 45, 0};
    Box StatusBar;  // aligned to the bottom
};

// 90 twips in whole pixels (6 at 96 dots per inch), at least one.
int32_t BarThickness(double twipsPerPixelX);

// A stored value brought into its range the way the settings reader does it: first down to the
// maximum, then up to the minimum, so the minimum wins when the window is too small for both.
double ClampStored(double value, double minimum, double maximum);

// The horizontal bar's first top: the stored "Dazavaz.HSplit", else half of (client height -
// caption height), within 1800 and client height - 2700 - caption height.
int32_t InitialHSplitTop(std::optional<double> stored, int32_t clientHeight, int32_t captionHeight);
// The vertical bar's first left: the stored "Dazavaz.VSplit", else the present left, within 2700
// and client width - 3600.
int32_t InitialVSplitLeft(std::optional<double> stored, int32_t clientWidth, int32_t presentLeft);

// Lays out every pane after a resize (afterHSplitDrag False) or after the horizontal bar was
// dropped (True: the bar stays where it fell, within its limit).
void Arrange(Panes& panes, bool afterHSplitDrag);
// The details panel under the horizontal bar, margins equal on both sides; it takes the room down
// to the status bar unless collapsed.
void SetProbViewToHSplit(Panes& panes);
// After the details panel collapsed or came back: the panel sits on the status bar and, expanded,
// the horizontal bar on the panel.
void PanelResized(Panes& panes);

}  // namespace codrovan::DazavazLayout
