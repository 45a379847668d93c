#include "toolkit/widgets/SystemMetrics.h"

#include <QApplication>
#include <QStyle>

#include "toolkit/widgets/Screens.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan::SystemMetrics {

namespace {

int Metric(QStyle::PixelMetric metric) {
    const QStyle* style = QApplication::style();
    return style ? style->pixelMetric(metric) : 0;
}

// The frame in pixels: the thin frame of fixed windows, the sizing frame of sizable ones.
int FramePixels(int borderStyle) {
    switch (borderStyle) {
        case 1:
        case 3:
        case 4:
            return Metric(QStyle::PM_DefaultFrameWidth);
        case 2:
        case 5:
            return Metric(QStyle::PM_MdiSubWindowFrameWidth);
        default:
            return 0;
    }
}

float Convert(int pixels, int scaleMode, bool horizontal) {
    const double twipsPerPixel = horizontal ? Screens::TwipsPerPixelX() : Screens::TwipsPerPixelY();
    return static_cast<float>(
        ScaleConvert::ConvertScale(pixels, ScaleConvert::kPixels, scaleMode, twipsPerPixel));
}

}  // namespace

float GetBorderWidth(int borderStyle, int scaleMode) {
    return Convert(FramePixels(borderStyle), scaleMode, true);
}

float GetBorderHeight(int borderStyle, int scaleMode) {
    return Convert(FramePixels(borderStyle), scaleMode, false);
}

float GetCaptionHeight(int borderStyle, int scaleMode) {
    int pixels = 0;
    if (borderStyle >= 1 && borderStyle <= 3)
        pixels = Metric(QStyle::PM_TitleBarHeight);
    else if (borderStyle == 4 || borderStyle == 5)
        // Tool windows have the small caption: the height of the style's small icons plus a
        // margin above and below.
        pixels = Metric(QStyle::PM_SmallIconSize) + 2 * Metric(QStyle::PM_DefaultFrameWidth);
    return Convert(pixels, scaleMode, false);
}

}  // namespace codrovan::SystemMetrics
