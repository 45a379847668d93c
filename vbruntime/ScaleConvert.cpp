/*
 * Turns a length into twips and then into the target unit, so one factor per mode serves every
 * pair of modes. The X and Y variants differ only in the pixel size they take from one shared
 * screen record, so a new screen value affects the conversions made after it.
 */
#include "vbruntime/ScaleConvert.h"

namespace codrovan::ScaleConvert {

namespace {

struct Screen {
    double x = 15.0;
    double y = 15.0;
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

// Twips in one unit of the mode; 0 for an unknown mode.
double TwipsPerUnit(int scale, double twipsPerPixel) {
    switch (scale) {
        case kTwips:
            return 1.0;
        case kPoints:
            return 20.0;
        case kPixels:
            return twipsPerPixel;
        case kInches:
            return 1440.0;
        case kMillimeters:
            return 56.69291338582677;
        case kCentimeters:
            return 566.9291338582677;
        case kHimetric:
            return 0.5669291338582677;
        default:
            return 0.0;
    }
}

}  // namespace

double ConvertScale(double value, int fromScale, int toScale, double twipsPerPixel) {
    // Tested before the factors, so even an unknown mode converted to itself returns the value.
    if (fromScale == toScale) return value;
    const double from = TwipsPerUnit(fromScale, twipsPerPixel);
    const double to = TwipsPerUnit(toScale, twipsPerPixel);
    // Also keeps a pixel size of 0 from becoming the divisor.
    if (from == 0.0 || to == 0.0) return 0.0;
    // Two inches to points: 2 * 1440 / 20 = 144.
    return value * from / to;
}

double ConvertScaleX(double value, int fromScale, int toScale) {
    return ConvertScale(value, fromScale, toScale, TheScreen().x);
}

double ConvertScaleY(double value, int fromScale, int toScale) {
    return ConvertScale(value, fromScale, toScale, TheScreen().y);
}

double ScreenTwipsPerPixelX() {
    return TheScreen().x;
}

double ScreenTwipsPerPixelY() {
    return TheScreen().y;
}

// Each axis is judged alone: (20, 0) changes the horizontal value and keeps the vertical one.
void SetScreenTwipsPerPixel(double horizontal, double vertical) {
    if (horizontal > 0) TheScreen().x = horizontal;
    if (vertical > 0) TheScreen().y = vertical;
}

}  // namespace codrovan::ScaleConvert
