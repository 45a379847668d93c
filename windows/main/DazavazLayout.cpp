/*
 * Computes the main window's pane rectangles from a shared Panes record, without touching a
 * widget. The Initial functions turn a stored or default splitter position into a permitted one;
 * Arrange then places everything from the client size and the two splitter bars. Panel and
 * horizontal bar depend on each other: Arrange derives the bar from the panel's height and then
 * fits the panel below it, while PanelResized starts from a new panel height and moves the bar.
 */
#include "windows/main/DazavazLayout.h"

#include <algorithm>
#include <cmath>

namespace codrovan::DazavazLayout {

int32_t BarThickness(double twipsPerPixelX) {
    // Written as a negation so that NaN also takes the default, as zero and negative scales do. At
    // 15 twips per pixel the division below gives 6 as well.
    if (!(twipsPerPixelX > 0)) return 6;
    return std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(90.0 / twipsPerPixelX)));
}

double ClampStored(double value, double minimum, double maximum) {
    if (value > maximum) value = maximum;
    // The minimum is applied last and so wins when a small window pushes the maximum below it:
    // value 500, minimum 1000, maximum 300 gives 1000.
    if (value < minimum) value = minimum;
    return value;
}

int32_t InitialHSplitTop(std::optional<double> stored, int32_t clientHeight, int32_t captionHeight) {
    // Without a stored value the bar starts halfway: a client height of 9000 and a caption of 300
    // give 4350 before clamping.
    const double fallback = (clientHeight - captionHeight) * 0.5;
    const double value = ClampStored(stored.value_or(fallback), kLeastAboveHSplit,
                                     double(clientHeight) - kLeastBelowHSplit - captionHeight);
    return static_cast<int32_t>(std::nearbyint(value));
}

int32_t InitialVSplitLeft(std::optional<double> stored, int32_t clientWidth, int32_t presentLeft) {
    const double value = ClampStored(stored.value_or(presentLeft), kLeastLeftOfVSplit,
                                     double(clientWidth) - kLeastRightOfVSplit);
    return static_cast<int32_t>(std::nearbyint(value));
}

void SetProbViewToHSplit(Panes& panes) {
    Box& panel = panes.Panel;
    panel.Top = panes.HSplit.Top + panes.HSplit.Height;
    panel.Width = std::max(0, panes.ClientWidth - 2 * panel.Left);
    const int32_t room = panes.ClientHeight - panes.StatusBarHeight - panel.Top;
    // A downsized panel, or one with no room left, keeps its previous height.
    if (!panes.PanelDownsized && room > 0) panel.Height = room;
}

void Arrange(Panes& panes, bool afterHSplitDrag) {
    const int32_t width = panes.ClientWidth, height = panes.ClientHeight;
    panes.Strip = {0, 0, width, panes.HbOpenHeight + 60};
    panes.StatusBar = {0, height - panes.StatusBarHeight, width, panes.StatusBarHeight};
    const int32_t treeTop = panes.Strip.Height + 45;
    if (panes.StartPageVisible)
        panes.StartPage = {0, panes.Strip.Top + panes.Strip.Height, width, height - panes.Strip.Height};

    Box& bar = panes.HSplit;
    if (panes.PanelDownsized) {
        bar.Top = height - panes.StatusBarHeight;
    } else {
        // The panel keeps its height while the window grows or shrinks; a drag is exempt, so the
        // bar stays where it was dropped.
        const int32_t keptTop = height - panes.Panel.Height - panes.StatusBarHeight - bar.Height;
        // With height 9000, panel 2500, status bar 300 and bar 90 the bar goes to 6110, and
        // SetProbViewToHSplit then finds 2500 again.
        if (!afterHSplitDrag && keptTop > kPanelKeepingMargin) bar.Top = keptTop;
        if (bar.Top > height - kLeastBelowHSplit) bar.Top = height - kLeastBelowHSplit;
    }
    bar.Left = 0;
    bar.Width = width;
    Box& vbar = panes.VSplit;
    if (vbar.Left > width - kLeastRightOfVSplit) vbar.Left = width - kLeastRightOfVSplit;

    vbar.Top = panes.Strip.Height;
    // If the bar lies at or above the strip's lower edge, the old height stays, so no negative
    // height is stored.
    if (bar.Top - vbar.Top > 0) vbar.Height = bar.Top - vbar.Top;
    Box& tree = panes.Tree;
    tree.Top = treeTop;
    if (bar.Top - treeTop > 0) tree.Height = bar.Top - treeTop;
    tree.Width = std::max(vbar.Left - tree.Left, 0);

    // Reads the bar's final top, so it has to follow the adjustments above.
    SetProbViewToHSplit(panes);

    // The code view's right margin equals the tree's left one.
    Box& code = panes.Browser;
    code.Left = vbar.Left + vbar.Width;
    code.Top = treeTop;
    // With width 12000, tree left 60, bar left 4000 and bar width 90, the view starts at 4090, is
    // 7850 wide and ends 60 short of the edge.
    code.Width = std::max(0, width - (tree.Left + vbar.Left + vbar.Width));
    code.Height = tree.Height;
}

// Expects Panel.Height to be set already; tree and code view keep their sizes until Arrange runs.
void PanelResized(Panes& panes) {
    panes.Panel.Top = panes.ClientHeight - panes.StatusBarHeight - panes.Panel.Height;
    if (!panes.PanelDownsized) panes.HSplit.Top = panes.Panel.Top - panes.HSplit.Height;
}

}  // namespace codrovan::DazavazLayout
