/*
 * Builds new 32-bit pictures pixel by pixel from a source picture, either as a two-colour mask or
 * as a dimmed copy. Icons are first flattened onto a background colour, then their pixels are read
 * through BitmapData and written to a fresh section that becomes the result. Colours are handled
 * with red in the lowest byte and are swapped only on writing.
 */
#include "toolkit/drawing/MaskLib.h"

#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/StdPict.h"

namespace codrovan::MaskLib {

namespace {

// The bitmap a screen-compatible bitmap is here: 32 bits per pixel, bottom-up.
BitmapHandle ScreenBitmap(int32_t width, int32_t height) {
    BitmapInfo info;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biBitCount = 32;
    return DibSection::Create(info);
}

uint32_t Rgb(int32_t color) {
    uint32_t c = static_cast<uint32_t>(color);
    // Swaps red and blue and drops the top byte: 0x123456 becomes 0x563412.
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// `y` counts from the top; MemoryLine turns it into the section's own line.
void SetPixel(DibSection& s, int32_t x, int32_t y, int32_t color) { s.SetPixelRgb(x, s.MemoryLine(y), Rgb(color)); }

}  // namespace

// 0x0000FF becomes 0x8000FF; a colour whose blue byte is already 0x80 or more is unchanged.
int32_t DimColor(int32_t color) { return color | 0x800000; }

StdPicture MakeMask(const StdPicture& picture, int32_t matchColor, int32_t matchMask, int32_t otherColor,
                    int32_t matchedColor) {
    StdPicture source = picture;
    if (source && source->Type() == PictureType::Icon) source = Ico2Bmp::IconToPicture(source, matchColor);
    if (!source) return nullptr;
    int32_t w = 0, h = 0;
    StdPict::GetPixelSize(source, w, h);
    BitmapHandle bitmap = ScreenBitmap(w, h);
    if (!bitmap) return nullptr;
    BitmapData data;
    if (data.GetData(source)) {
        for (int32_t x = 0; x < w; ++x) {
            for (int32_t y = 0; y < h; ++y) {
                int32_t p = data.GetPixel(x, y);
                // With matchMask and matchColor both 0x800000, pixel 0x801234 matches and 0x7F1234
                // does not. A matchColor with bits outside matchMask can match no readable pixel.
                bool matched = p == -1 || (p & matchMask) == matchColor;
                SetPixel(*bitmap, x, y, matched ? matchedColor : otherColor);
            }
        }
    }
    return StdPict::BitmapToPicture(std::move(bitmap));
}

StdPicture MakeDimmed(const StdPicture& picture, int32_t maskColor) {
    StdPicture source = picture;
    StdPicture mask;
    if (source && source->Type() == PictureType::Icon) {
        // The mask must be taken before the next line replaces the icon with its flattened
        // picture, which no longer tells transparent pixels apart.
        mask = Ico2Bmp::IconMask(source);
        source = Ico2Bmp::IconToPicture(source, maskColor);
    }
    if (!source) return picture;
    int32_t w = 0, h = 0;
    StdPict::GetPixelSize(source, w, h);
    BitmapHandle bitmap = ScreenBitmap(w, h);
    BitmapData data;
    // Failure here gives back the undimmed source, which for an icon is the flattened picture and
    // not the icon passed in.
    if (!bitmap || !data.GetData(source)) return source;
    BitmapData maskData;
    // Without readable mask data every pixel is simply dimmed.
    bool masked = mask && maskData.GetData(mask);
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            int32_t p = data.GetPixel(x, y);
            // The icon's transparent pixels take the dimmed mask colour: the button draws the result
            // with DimColor(mask colour) as its transparent colour, and the plain mask colour would
            // show wherever its blue byte lacks the top bit.
            bool transparent = masked && maskData.GetPixel(x, y) != 0;
            SetPixel(*bitmap, x, y, transparent ? DimColor(maskColor) : DimColor(p));
        }
    }
    return StdPict::BitmapToPicture(std::move(bitmap));
}

}  // namespace codrovan::MaskLib
