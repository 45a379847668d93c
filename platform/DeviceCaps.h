// What a drawing device can do, as the page layout, the imaging device contexts and the printers
// ask it: resolution, pixels per inch, the physical page and its printable part, colour depth.
// One record for screens, bitmaps, recordings and printers, so that the code that lays out a page
// never needs to know which kind of device it draws on.
#pragma once

#include <cstdint>

namespace codrovan {

// What kind of device the record describes (the numbers callers compare with).
enum class DeviceTechnology : int32_t {
    RasterDisplay = 1,
    RasterPrinter = 2,
    Metafile = 5,
};

struct DeviceCaps {
    DeviceTechnology Technology = DeviceTechnology::RasterDisplay;
    // Printable area in device pixels, and in millimetres.
    int32_t HorzRes = 0;
    int32_t VertRes = 0;
    int32_t HorzSizeMM = 0;
    int32_t VertSizeMM = 0;
    // Device pixels per logical inch.
    int32_t LogPixelsX = 96;
    int32_t LogPixelsY = 96;
    // The whole sheet in device pixels and the offset of the printable area on it (0 for screens
    // and bitmaps, where the printable area is everything).
    int32_t PhysicalWidth = 0;
    int32_t PhysicalHeight = 0;
    int32_t PhysicalOffsetX = 0;
    int32_t PhysicalOffsetY = 0;
    int32_t BitsPerPixel = 32;
    int32_t Planes = 1;
    // Colours the device can show: -1 above 8 bits per pixel, as callers expect of true-colour
    // devices.
    int32_t NumColors = -1;

    // The reference screen of the program: 96 dpi, 32 bits, the given size in pixels.
    static DeviceCaps Screen(int32_t widthPixels, int32_t heightPixels);
    // A printer page: sheet and margins in millimetres at the given resolution.
    static DeviceCaps Printer(int32_t dpiX, int32_t dpiY, double sheetWidthMM, double sheetHeightMM,
                              double offsetXMM, double offsetYMM, int32_t bitsPerPixel);

    // The value of a device-capabilities index as programs of the analysed systems number them
    // (HORZSIZE 4, VERTSIZE 6, HORZRES 8, VERTRES 10, BITSPIXEL 12, PLANES 14, NUMCOLORS 24,
    // LOGPIXELSX 88, LOGPIXELSY 90, PHYSICALWIDTH 110, PHYSICALHEIGHT 111, PHYSICALOFFSETX 112,
    // PHYSICALOFFSETY 113, TECHNOLOGY 2); 0 for any other index, as a failed query answers.
    int32_t Get(int32_t index) const;
    // 2 to the power of bits per pixel times colour planes; a device of at most two is monochrome
    // (a grayscale printer counts as one: it shows one bit of each colour).
    double NumberOfColours() const;
    bool IsMonochrome() const { return NumberOfColours() <= 2; }
};

namespace DeviceCapsIndex {
inline constexpr int32_t Technology = 2;
inline constexpr int32_t HorzSize = 4;
inline constexpr int32_t VertSize = 6;
inline constexpr int32_t HorzRes = 8;
inline constexpr int32_t VertRes = 10;
inline constexpr int32_t BitsPixel = 12;
inline constexpr int32_t Planes = 14;
inline constexpr int32_t NumColors = 24;
inline constexpr int32_t LogPixelsX = 88;
inline constexpr int32_t LogPixelsY = 90;
inline constexpr int32_t PhysicalWidth = 110;
inline constexpr int32_t PhysicalHeight = 111;
inline constexpr int32_t PhysicalOffsetX = 112;
inline constexpr int32_t PhysicalOffsetY = 113;
}  // namespace DeviceCapsIndex

}  // namespace codrovan
