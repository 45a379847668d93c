#pragma once
// Scroll bar thickness: the style's scroll bar extent, never thinner than 17 pixels, so that bars
// that the program sizes itself stay easy to hit on styles with thin bars.
class QScrollBar;

namespace codrovan::ScrollBarLib {

// The thickness a sized bar gets for the system's thickness in pixels: at least 17.
int SizedThickness(int systemPixels);
// The style's scroll bar thickness in pixels.
int SystemThickness();
// The width of a vertical bar and the height of a horizontal one, in a scale mode of ScaleConvert.
float GetScrollBarWidth(int scaleMode);
float GetScrollBarHeight(int scaleMode);
// Gives a horizontal bar its height and a vertical bar its width (pixels, the other side kept).
void SizeHScrollBar(QScrollBar& bar);
void SizeVScrollBar(QScrollBar& bar);

}  // namespace codrovan::ScrollBarLib
