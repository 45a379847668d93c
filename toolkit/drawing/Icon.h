#pragma once
// An icon as the platform keeps one: a colour image and an AND mask of the same size (white where
// the icon is transparent), or, for a monochrome icon, no colour image and one mask of twice the
// height (the AND mask above, the XOR image below). Icons come from .ico files (BMP entries with
// their masks, 1-bit entries, PNG entries), which also arrive inside forms of analysed projects:
// every offset, count and size is checked against the bytes, and an entry larger than 256 pixels
// a side is refused.
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/drawing/Dib.h"

namespace codrovan {

class MemoryContext;

class Icon {
  public:
    // The entry of the file whose size is nearest to `size` (ties: the deeper one, then the first);
    // null when the bytes are no icon file or that entry cannot be read.
    static std::shared_ptr<const Icon> FromFile(const std::vector<uint8_t>& bytes, int32_t size = 32);
    // An icon of a colour image and a mask of the same size (1 bit per pixel, white where
    // transparent); without a colour image the mask holds the two halves of a monochrome icon.
    static std::shared_ptr<const Icon> FromBitmaps(BitmapHandle color, BitmapHandle mask);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // GetIconInfo: copies of the colour image (null for a monochrome icon) and of the mask, which
    // the caller owns.
    bool GetIconInfo(BitmapHandle& color, BitmapHandle& mask) const;
    // The icon in its own file format: the bytes it was read from, or one entry made of its images.
    std::vector<uint8_t> IcoFile() const;

  private:
    Icon() = default;
    BitmapHandle color_;
    BitmapHandle mask_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> file_;
};

using IconHandle = std::shared_ptr<const Icon>;

// DrawIconEx with DI_NORMAL at the icon's own size: the destination keeps its pixels where the mask
// is white and loses them where it is black, then the image is combined by XOR; an image with an
// alpha channel is blended by it instead.
bool DrawIconEx(MemoryContext& dc, int32_t x, int32_t y, const Icon& icon);

// A copy of a section (pixels and table), selected nowhere.
BitmapHandle CopySection(const DibSection& section);

}  // namespace codrovan
