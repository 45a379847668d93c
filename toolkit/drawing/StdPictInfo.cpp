/*
 * Answers questions about one picture from values cached by SetPicture and from its colour table.
 * SetPicture must run first: it stores the picture, or an icon's image in its place, with its
 * bitmap attributes and pixel size. Depth, resolution and byte size are computed from that cache.
 * The colour methods instead go through WithContext, which selects the bitmap into a temporary
 * context and passes it to DIBColorInfo.
 */
#include "toolkit/drawing/StdPictInfo.h"

#include <cmath>
#include <limits>

#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/MemoryContext.h"
#include "toolkit/drawing/StdPict.h"

namespace codrovan {

namespace {
// Clamps before the cast, since converting an out-of-range double to an integer is undefined:
// 40000 becomes 32767.
int16_t NearestShort(double v) {
    double r = std::nearbyint(v);
    if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (r < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(r);
}
}  // namespace

void StdPictInfo::SetPicture(const StdPicture& NewPict) {
    picture_ = NewPict;
    // Cleared first, so nothing of the previous picture survives when there is no new one or the
    // icon has no image.
    attributes_ = {};
    width_ = height_ = 0;
    if (!NewPict) return;
    // An icon is inspected through its image: its colour bitmap, or the one-bit image of a
    // monochrome icon.
    if (NewPict->Type() == PictureType::Icon) picture_ = Ico2Bmp::IconImage(NewPict);
    if (!picture_) return;
    if (picture_->Type() == PictureType::Bitmap) {
        if (picture_->Bitmap()) {
            attributes_ = picture_->Bitmap()->Attributes();
            width_ = attributes_.bmWidth;
            height_ = attributes_.bmHeight;
        }
        return;
    }
    // Metafiles have no pixels of their own, so their size comes from the screen resolution, and
    // the attributes stay as reset above.
    StdPict::GetPixelSize(picture_, width_, height_);
}

uint8_t StdPictInfo::ColorDepth() const {
    return static_cast<uint8_t>(attributes_.bmBitsPixel * attributes_.bmPlanes);
}

// Pixels divided by metres, as 100000 HIMETRIC units make a metre: 96 pixels over 2540 units are
// 96 / 0.0254, rounded to 3780. A zero width returns 0 instead of dividing by it.
int16_t StdPictInfo::PixelsPerMeterX() const {
    if (!picture_ || picture_->Width() == 0) return 0;
    return NearestShort(width_ / (picture_->Width() / 100000.0));
}

int16_t StdPictInfo::PixelsPerMeterY() const {
    if (!picture_ || picture_->Height() == 0) return 0;
    return NearestShort(height_ / (picture_->Height() / 100000.0));
}

// An inch is 0.0254 metres, so 3780 pixels per metre give 96.01, rounded to 96.
int16_t StdPictInfo::DPIx() const {
    return NearestShort(PixelsPerMeterX() * 0.0254);
}
int16_t StdPictInfo::DPIy() const {
    return NearestShort(PixelsPerMeterY() * 0.0254);
}

double StdPictInfo::UncompressedSize() const {
    return static_cast<double>(attributes_.bmWidthBytes) * static_cast<double>(attributes_.bmHeight);
}

BitmapHandle StdPictInfo::hDIB() const {
    return picture_ && picture_->Type() == PictureType::Bitmap ? picture_->Bitmap() : nullptr;
}

template <typename F>
bool StdPictInfo::WithContext(F&& test) {
    // On either early return the test never runs, so callers preset their answer to the value that
    // means "not available": False, 0 or an empty result. The test runs before this function
    // returns, which keeps the callers' by-reference captures valid.
    BitmapHandle bitmap = hDIB();
    if (!bitmap) return false;
    MemoryContext dc;
    if (!dc.SelectBitmap(bitmap)) return false;
    test(dc);
    return true;
}

bool StdPictInfo::IsGrayscale() {
    bool answer = false;
    WithContext([&](MemoryContext& dc) { answer = DIBColorInfo::IsGrayscaleTable(dc); });
    return answer;
}

bool StdPictInfo::IsBlackWhite() {
    bool answer = false;
    WithContext([&](MemoryContext& dc) { answer = DIBColorInfo::IsBlackWhiteTable(dc); });
    return answer;
}

int32_t StdPictInfo::UniqueColorCount() {
    int32_t count = 0;
    WithContext([&](MemoryContext& dc) {
        std::optional<ColorCollection> colors = DIBColorInfo::GetUniqueColors(dc);
        count = colors ? colors->Count() : 0;
    });
    return count;
}

std::vector<int32_t> StdPictInfo::GetColorTable(bool distinctOnly) {
    std::vector<int32_t> table;
    WithContext([&](MemoryContext& dc) {
        if (!distinctOnly) {
            DIBColorInfo::GetColorTable(dc, table);
            return;
        }
        std::optional<ColorCollection> colors = DIBColorInfo::GetUniqueColors(dc);
        if (!colors) return;
        // The collection's colours go through ToEntry, so that the distinct list has the same
        // entry form as the raw table.
        for (int32_t c : colors->Items()) table.push_back(static_cast<int32_t>(DIBColorInfo::ToEntry(c)));
    });
    return table;
}

std::optional<ColorCollection> StdPictInfo::GetColors(bool distinctOnly) {
    std::optional<ColorCollection> colors;
    WithContext([&](MemoryContext& dc) {
        colors = distinctOnly ? DIBColorInfo::GetUniqueColors(dc) : DIBColorInfo::GetColors(dc);
    });
    return colors;
}

bool StdPictInfo::HasColorTable() {
    int32_t count = 0;
    WithContext([&](MemoryContext& dc) {
        std::vector<int32_t> table;
        // Just the returned count matters here; the table is a scratch buffer that the call needs.
        count = DIBColorInfo::GetColorTable(dc, table);
    });
    return count > 0;
}

}  // namespace codrovan
