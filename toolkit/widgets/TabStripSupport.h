#pragma once
// Fitting a control into the page area of a tab strip.
class QTabWidget;
class QWidget;

namespace codrovan::TabStripSupport {

struct ClientArea {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// The page area of the tab strip in its parent's coordinates, in twips. Qt knows the screen's
// resolution, so no virtualized-dpi factor applies.
ClientArea GetClientArea(const QTabWidget& tabStrip);
// Moves the control onto that area (VISUALFX::MoveControl).
void FitToTabStrip(QWidget& control, const QTabWidget& tabStrip);

}  // namespace codrovan::TabStripSupport
