/*
 * Supplies the scroll bar thickness of the application's style, converted to a scale mode or
 * applied to a bar with a minimum of 17 pixels.
 */
#include "toolkit/widgets/ScrollBarLib.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "vbruntime/ScaleConvert.h"

namespace codrovan::ScrollBarLib {

int SizedThickness(int systemPixels) {
    return std::max(systemPixels, 17);
}

int SystemThickness() {
    // Asked anew on each call, so a change of application style takes effect at the next call.
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

float GetScrollBarWidth(int scaleMode) {
    // Converts the style's own thickness without the minimum: with a 12-pixel style this reports
    // 12 pixels, while SizeVScrollBar makes the bar 17 wide.
    return static_cast<float>(
        ScaleConvert::ConvertScaleX(SystemThickness(), ScaleConvert::kPixels, scaleMode));
}

float GetScrollBarHeight(int scaleMode) {
    return static_cast<float>(
        ScaleConvert::ConvertScaleY(SystemThickness(), ScaleConvert::kPixels, scaleMode));
}

void SizeHScrollBar(QScrollBar& bar) {
    bar.resize(bar.width(), SizedThickness(SystemThickness()));
}

void SizeVScrollBar(QScrollBar& bar) {
    bar.resize(SizedThickness(SystemThickness()), bar.height());
}

}  // namespace codrovan::ScrollBarLib
