/*
 * Fits the two-list dialog to a new client area: the lists share the width equally, and the
 * buttons and second caption follow the list edges.
 */
#include "tallyscope/ProjectPairPicker.h"

#include <cmath>

namespace codrovan {

namespace {

// Rounded to whole twips, then halved with the remainder dropped.
double Half(double twips) {
    return static_cast<double>(static_cast<int64_t>(std::nearbyint(twips)) / 2);
}

}  // namespace

void ProjectPairPicker::Resize(double scaleWidth, double scaleHeight, bool minimized) {
    if (minimized) return;
    Layout& l = layout_;
    // At width 7245 with List0 at 120 this gives 3622 - 180 = 3442.
    l.List0.Width = Half(scaleWidth) - 1.5 * l.List0.Left;
    l.List1.Width = l.List0.Width;
    l.List1.Left = Half(l.List0.Left) + Half(scaleWidth);
    l.Ok.Top = scaleHeight - l.Ok.Height - 120;
    l.Cancel.Top = l.Ok.Top;
    l.Ok.Left = l.List0.Left + l.List0.Width - l.Ok.Width;
    l.Cancel.Left = l.List1.Left;
    l.List0.Height = l.Ok.Top - 120 - l.List0.Top;
    l.List1.Height = l.List0.Height;
    l.CompareTo.Left = l.List1.Left;
}

}  // namespace codrovan
