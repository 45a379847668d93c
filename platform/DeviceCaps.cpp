/*
 * Fills a device record either from a screen's pixel size or from a printer's sheet in
 * millimetres, and answers queries on it by index number. Both factories set the resolution before
 * they derive sizes, because the conversions between pixels and millimetres depend on it. The
 * queries only read the finished record.
 */
#include "platform/DeviceCaps.h"

#include <cmath>

namespace codrovan {

namespace {

// Rounds to the nearest pixel: 210 mm at 300 dpi is 2480.3, so 2480.
int32_t MillimetresToPixels(double mm, int32_t dpi) {
    return static_cast<int32_t>(std::lround(mm * dpi / 25.4));
}

// A resolution of zero or less gives 0 instead of a division by zero.
int32_t PixelsToMillimetres(int32_t pixels, int32_t dpi) {
    return dpi > 0 ? static_cast<int32_t>(std::lround(pixels * 25.4 / dpi)) : 0;
}

// 1 bit gives 2 colours and 8 bits give 256; a depth of zero or less gives -1, like one above 8.
int32_t ColorsFor(int32_t bitsPerPixel) {
    return bitsPerPixel > 0 && bitsPerPixel <= 8 ? (1 << bitsPerPixel) : -1;
}

}  // namespace

// Resolution, depth and colour count keep the record's defaults, so 1920 by 1080 pixels at 96 dpi
// measure 508 by 286 mm.
DeviceCaps DeviceCaps::Screen(int32_t widthPixels, int32_t heightPixels) {
    DeviceCaps caps;
    caps.Technology = DeviceTechnology::RasterDisplay;
    caps.HorzRes = widthPixels;
    caps.VertRes = heightPixels;
    caps.PhysicalWidth = widthPixels;
    caps.PhysicalHeight = heightPixels;
    caps.HorzSizeMM = PixelsToMillimetres(widthPixels, caps.LogPixelsX);
    caps.VertSizeMM = PixelsToMillimetres(heightPixels, caps.LogPixelsY);
    return caps;
}

DeviceCaps DeviceCaps::Printer(int32_t dpiX, int32_t dpiY, double sheetWidthMM, double sheetHeightMM,
                               double offsetXMM, double offsetYMM, int32_t bitsPerPixel) {
    DeviceCaps caps;
    caps.Technology = DeviceTechnology::RasterPrinter;
    caps.LogPixelsX = dpiX;
    caps.LogPixelsY = dpiY;
    caps.PhysicalWidth = MillimetresToPixels(sheetWidthMM, dpiX);
    caps.PhysicalHeight = MillimetresToPixels(sheetHeightMM, dpiY);
    caps.PhysicalOffsetX = MillimetresToPixels(offsetXMM, dpiX);
    caps.PhysicalOffsetY = MillimetresToPixels(offsetYMM, dpiY);
    // The offset counts on both sides, which takes the margins as symmetric. A 210 mm sheet at 300
    // dpi with a 5 mm offset has 2480 - 2 * 59 = 2362 printable pixels, or 200 mm. The millimetre
    // sizes come from these rounded pixels, so they must be computed after them.
    caps.HorzRes = caps.PhysicalWidth - 2 * caps.PhysicalOffsetX;
    caps.VertRes = caps.PhysicalHeight - 2 * caps.PhysicalOffsetY;
    caps.HorzSizeMM = PixelsToMillimetres(caps.HorzRes, dpiX);
    caps.VertSizeMM = PixelsToMillimetres(caps.VertRes, dpiY);
    caps.BitsPerPixel = bitsPerPixel;
    caps.NumColors = ColorsFor(bitsPerPixel);
    return caps;
}

// Computed as a double because 2 to the power of 32, the result for the default depth, does not
// fit an int32_t.
double DeviceCaps::NumberOfColours() const {
    return std::pow(2.0, static_cast<double>(BitsPerPixel) * Planes);
}

// A 0 does not prove an unknown index, since a field may hold 0 itself, such as a screen's
// offsets.
int32_t DeviceCaps::Get(int32_t index) const {
    switch (index) {
        case DeviceCapsIndex::Technology:
            return static_cast<int32_t>(Technology);
        case DeviceCapsIndex::HorzSize:
            return HorzSizeMM;
        case DeviceCapsIndex::VertSize:
            return VertSizeMM;
        case DeviceCapsIndex::HorzRes:
            return HorzRes;
        case DeviceCapsIndex::VertRes:
            return VertRes;
        case DeviceCapsIndex::BitsPixel:
            return BitsPerPixel;
        case DeviceCapsIndex::Planes:
            return Planes;
        case DeviceCapsIndex::NumColors:
            return NumColors;
        case DeviceCapsIndex::LogPixelsX:
            return LogPixelsX;
        case DeviceCapsIndex::LogPixelsY:
            return LogPixelsY;
        case DeviceCapsIndex::PhysicalWidth:
            return PhysicalWidth;
        case DeviceCapsIndex::PhysicalHeight:
            return PhysicalHeight;
        case DeviceCapsIndex::PhysicalOffsetX:
            return PhysicalOffsetX;
        case DeviceCapsIndex::PhysicalOffsetY:
            return PhysicalOffsetY;
        default:
            return 0;
    }
}

}  // namespace codrovan
