#pragma once
// How the pick-one list dialog sizes itself when it is first shown and lays out its controls.
// All lengths are twips; rectangles are the window's outer rectangle (caption and border included).
#include <cstdint>
#include <vector>

namespace codrovan::ListSelectLogic {

struct TwipsRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct Metrics {
    double captionHeight = 0;
    double borderWidth = 0;
    double borderHeight = 0;
    double rowHeight = 0;  // of the text "W" in the list's font
    double okHeight = 0;
    double scrollBarWidth = 0;
};

struct Entry {
    double textWidth = 0;  // of the whole text, or of the part before the first tab
    bool hasTab = false;
};

inline constexpr double kMinimumWidth = 3000, kMinimumHeight = 2000;

// The first tab stop in twips for a stop given in dialog units.
std::int32_t TabStopTwips(std::int16_t tab1, double twipsPerPixelX);

// The size after the first show: taller for 6 entries or more (about the vertical centre, not above
// the work area, at most half its height), wider for a long entry (at most half the work area's
// width); never smaller than the designed size.
TwipsRect FirstSize(const TwipsRect& dialog, const TwipsRect& workArea, const Metrics& metrics,
                    const std::vector<Entry>& entries, double tabStop);

struct Layout {
    TwipsRect list, ok, cancel;
};
// The controls in a client area: the list above the buttons, OK left and Cancel right of the middle.
Layout Arrange(double clientWidth, double clientHeight, double okWidth, double okHeight, double cancelWidth);

}  // namespace codrovan::ListSelectLogic
