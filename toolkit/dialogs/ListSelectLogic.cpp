/*
 * Computes plain geometry, with no window and no state kept between calls: FirstSize grows the
 * designed rectangle to fit the entries, and Arrange splits a client area into list and buttons.
 */
#include "toolkit/dialogs/ListSelectLogic.h"

#include <algorithm>
#include <cmath>

namespace codrovan::ListSelectLogic {

std::int32_t TabStopTwips(std::int16_t tab1, double twipsPerPixelX) {
    // With 15 twips per pixel a stop of 3 gives 112.5, and nearbyint in the default rounding mode
    // takes the even neighbour, 112.
    return static_cast<std::int32_t>(std::nearbyint(tab1 * 2.5 * twipsPerPixelX));
}

TwipsRect FirstSize(const TwipsRect& dialog, const TwipsRect& workArea, const Metrics& m,
                    const std::vector<Entry>& entries, double tabStop) {
    TwipsRect r = dialog;
    if (entries.size() >= 6) {
        double height = m.captionHeight + (static_cast<double>(entries.size()) * m.rowHeight + 240) +
                        2 * m.borderHeight + 360 + m.okHeight;
        height = std::min(height, workArea.Height / 2);
        if (height > r.Height) {
            // Half the growth goes upwards: Top 1000 and Height 4000 growing to 6000 give Top 0,
            // unless the work area begins lower.
            r.Top = std::max(r.Top + r.Height / 2 - height / 2, workArea.Top);
            r.Height = height;
        }
    }
    double widest = 0;
    for (const Entry& e : entries) widest = std::max(widest, e.hasTab ? tabStop + e.textWidth : e.textWidth);
    double width = widest + m.scrollBarWidth + 240 + 2 * m.borderWidth + 240;
    width = std::min(width, workArea.Width / 2);
    // The cap is applied first, so a designed width or a minimum above half the work area still
    // wins.
    r.Width = std::max(width, r.Width);
    r.Width = std::max(r.Width, kMinimumWidth);
    r.Height = std::max(r.Height, kMinimumHeight);
    return r;
}

Layout Arrange(double clientWidth, double clientHeight, double okWidth, double okHeight, double cancelWidth) {
    Layout l;
    l.list = {120, 120, clientWidth - 240, clientHeight - okHeight - 360};
    const double top = clientHeight - okHeight - 120, middle = clientWidth / 2;
    l.ok = {middle - 120 - okWidth, top, okWidth, okHeight};
    l.cancel = {middle + 120, top, cancelWidth, okHeight};
    return l;
}

}  // namespace codrovan::ListSelectLogic
