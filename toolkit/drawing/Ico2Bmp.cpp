/*
 * Takes the images out of an icon, paints an icon over a colour, and recolours pictures pixel by
 * pixel. The icon routines work on the copies that GetIconInfo hands out or draw through
 * DrawIconEx into a fresh Bitmap, so the icon itself stays unchanged. TintPicture takes no icon:
 * it reads the pixels through BitmapData and builds a new bitmap from a byte buffer.
 */
#include "toolkit/drawing/Ico2Bmp.h"

#include <cmath>

#include "platform/InternalError.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/drawing/StdPictInfo.h"
#include "vbruntime/Colors.h"

namespace codrovan::Ico2Bmp {

StdPicture GetIconImage(const StdPicture& icon, bool monochrome) {
    if (!icon || !icon->Icon()) return nullptr;
    BitmapHandle color, mask;
    if (!icon->Icon()->GetIconInfo(color, mask)) return nullptr;
    if (color) return StdPict::BitmapToPicture(std::move(color));
    if (!monochrome) return nullptr;
    StdPicture maskPicture = StdPict::BitmapToPicture(std::move(mask));
    int32_t w = 0, h = 0;
    StdPict::GetPixelSize(maskPicture, w, h);
    // The mask holds the AND mask above the XOR image: only the top half lands in the new bitmap.
    Bitmap bitmap;
    // A monochrome mask of 32 x 64 gives a bitmap of 32 x 32. The inverted copy below turns the
    // mask's white, which means transparent, into black.
    bitmap.Create(w, static_cast<int32_t>(std::nearbyint(h / 2.0)), 1);
    bitmap.DrawBackColor(0xFFFFFF);
    bitmap.PlayStdPicture(maskPicture, 0, 0, std::nullopt, kNotSrcCopy);
    return bitmap.GetStdPicture();
}

StdPicture IconImage(const StdPicture& icon) {
    return GetIconImage(icon, true);
}

StdPicture IconMask(const StdPicture& icon) {
    if (!icon || !icon->Icon()) return nullptr;
    BitmapHandle color, mask;
    if (!icon->Icon()->GetIconInfo(color, mask)) return nullptr;
    return StdPict::BitmapToPicture(std::move(mask));
}

StdPicture IconToPicture(const StdPicture& icon, int32_t backColor) {
    if (!icon || !icon->Icon()) return nullptr;
    StdPictInfo info;
    info.SetPicture(icon);
    if (!info.hDIB()) return nullptr;
    std::optional<ColorCollection> colors = info.GetColors(false);
    bool grey = info.IsGrayscale();
    Bitmap bitmap;
    // The bitmap takes its depth, colour table and grey flag from the icon's own image; without a
    // table a null pointer is passed.
    bitmap.Create(info.Width(), info.Height(), info.ColorDepth(), colors ? &*colors : nullptr, grey);
    bitmap.DrawBackColor(backColor);
    // The background must be painted before this call, because the icon is combined with the
    // pixels already there.
    DrawIconEx(*bitmap.hDC(), 0, 0, *icon->Icon());
    return bitmap.GetStdPicture();
}

StdPicture TintPicture(const StdPicture& picture, int32_t keyColor, int32_t tintColor, float lighten) {
    int16_t hue = 0;
    double saturation = 0, lightness = 0;
    Colors::RGBToHSL(tintColor, hue, saturation, lightness);
    BitmapData data;
    if (!data.GetData(picture)) return picture;
    const int32_t w = data.Width(), h = data.Height();
    std::vector<std::vector<int32_t>> pixels = data.GetPixels();
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * h * 4);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t c = pixels[x][y];
            if (c != keyColor) {
                float grey = static_cast<float>(Colors::ToGray(c) & 0xFF);
                // With lighten 0.5 black rises to 0.5 / 1.5 = 0.33 while white stays at 1; with
                // lighten 0 the grey value is used as it is.
                float light = (grey / 255.0f + lighten) / (lighten + 1.0f);
                c = Colors::HSLToRGB(hue, saturation, light);
            }
            uint8_t* out = bytes.data() + (static_cast<size_t>(y) * w + x) * 4;
            // Colours hold red in the lowest byte while the bitmap wants blue first: 0xFF8000 is
            // stored as FF, 80, 00.
            out[0] = static_cast<uint8_t>(c >> 16);
            out[1] = static_cast<uint8_t>(c >> 8);
            out[2] = static_cast<uint8_t>(c);
            out[3] = 0;
        }
    }
    Bitmap bitmap;
    try {
        // The negative height makes the rows run from the top, matching the order in which the
        // buffer was filled. At 32 bits a row is exactly 4 * w bytes, with no padding.
        if (!bitmap.Create(w, -h, 32)) return picture;
    } catch (...) {
        InternalError::PassOver("Ico2Bmp.TintPicture");
        return picture;
    }
    bitmap.SetBits(bytes, 4 * w);
    return bitmap.GetStdPicture();
}

}  // namespace codrovan::Ico2Bmp
