/*
 * Makes picture objects from the handle kinds and converts their sizes between pixels and
 * HIMETRIC. The one-argument bitmap and Windows metafile factories work out a size and hand over
 * to the three-argument ones; the enhanced metafile and icon factories do both steps themselves. A
 * null handle gives a null picture, so callers must test the result before using it.
 */
#include "toolkit/drawing/Picture.h"

#include "toolkit/drawing/Rounding.h"

namespace codrovan {

int32_t Picture::PixelsToHimetric(int32_t pixels) {
    // 96 pixels give 2540 and 1 pixel gives 26 (26.458 rounded), which converts back to 1.
    // Multiplying as double keeps the product from overflowing 32 bits, which would happen above
    // some 845,000 pixels.
    return NearestInt(static_cast<double>(pixels) * 2540 / 96);
}

int32_t Picture::HimetricToPixels(int32_t himetric) {
    return NearestInt(static_cast<double>(himetric) * 96 / 2540);
}

std::shared_ptr<Picture> Picture::FromBitmap(BitmapHandle bitmap) {
    if (!bitmap) return nullptr;
    // Both sizes are taken before the handle is moved into the call below.
    int32_t w = PixelsToHimetric(bitmap->Width());
    int32_t h = PixelsToHimetric(bitmap->Height());
    return FromBitmap(std::move(bitmap), w, h);
}

std::shared_ptr<Picture> Picture::FromBitmap(BitmapHandle bitmap, int32_t widthHimetric,
                                             int32_t heightHimetric) {
    if (!bitmap) return nullptr;
    auto p = std::make_shared<Picture>();
    p->type_ = PictureType::Bitmap;
    p->bitmap_ = std::move(bitmap);
    p->width_ = widthHimetric;
    p->height_ = heightHimetric;
    return p;
}

std::shared_ptr<Picture> Picture::FromEnhMetafile(EnhMetafileHandle metafile) {
    if (!metafile) return nullptr;
    auto p = std::make_shared<Picture>();
    p->type_ = PictureType::EnhMetafile;
    const EmfRect32& f = metafile->Header().frame;
    // A hostile header's frame can span more than 32 bits; the size saturates rather than wraps.
    p->width_ = SaturateInt(static_cast<double>(f.right) - f.left);
    p->height_ = SaturateInt(static_cast<double>(f.bottom) - f.top);
    p->metafile_ = std::move(metafile);
    return p;
}

std::shared_ptr<Picture> Picture::FromWinMetafile(WinMetafileHandle metafile) {
    if (!metafile) return nullptr;
    int32_t w = 0, h = 0;
    // Zero units per inch would divide by zero, so the size stays 0 x 0. A box 720 units wide at
    // 1440 units per inch gives 1270.
    if (metafile->UnitsPerInch() != 0) {
        const auto& box = metafile->Box();
        w = NearestInt((static_cast<double>(box[2]) - box[0]) * 2540 / metafile->UnitsPerInch());
        h = NearestInt((static_cast<double>(box[3]) - box[1]) * 2540 / metafile->UnitsPerInch());
    }
    return FromWinMetafile(std::move(metafile), w, h);
}

std::shared_ptr<Picture> Picture::FromWinMetafile(WinMetafileHandle metafile, int32_t widthHimetric,
                                                  int32_t heightHimetric) {
    if (!metafile) return nullptr;
    auto p = std::make_shared<Picture>();
    p->type_ = PictureType::Metafile;
    p->width_ = widthHimetric;
    p->height_ = heightHimetric;
    p->wmf_ = std::move(metafile);
    return p;
}

std::shared_ptr<Picture> Picture::FromIcon(IconHandle icon) {
    if (!icon) return nullptr;
    auto p = std::make_shared<Picture>();
    p->type_ = PictureType::Icon;
    p->width_ = PixelsToHimetric(icon->Width());
    p->height_ = PixelsToHimetric(icon->Height());
    p->icon_ = std::move(icon);
    return p;
}

std::shared_ptr<Picture> Picture::OfType(PictureType type, int32_t widthHimetric, int32_t heightHimetric) {
    auto p = std::make_shared<Picture>();
    p->type_ = type;
    p->width_ = widthHimetric;
    p->height_ = heightHimetric;
    return p;
}

void Picture::GetPixelSize(int32_t& width, int32_t& height) const {
    // The bitmap's own pixels win even when the picture was given another HIMETRIC size.
    if (bitmap_) {
        width = bitmap_->Width();
        height = bitmap_->Height();
        return;
    }
    width = HimetricToPixels(width_);
    height = HimetricToPixels(height_);
}

}  // namespace codrovan
