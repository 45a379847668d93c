#pragma once
// The picture object of our layer (the platform's OLE picture): a type, the handle it owns (a
// bitmap or an enhanced metafile) and its size in HIMETRIC (0.01 mm). Its pixel size is the
// bitmap's own, or the HIMETRIC size at the screen's 96 dpi.
#include <cstdint>
#include <memory>

#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Icon.h"
#include "toolkit/drawing/WinMetafile.h"

namespace codrovan {

enum class PictureType : int16_t {
    None = 0,
    Bitmap = 1,
    Metafile = 2,
    Icon = 3,
    EnhMetafile = 4,
};

class Picture {
  public:
    // A bitmap picture, sized at 96 dpi, or at the HIMETRIC size given.
    static std::shared_ptr<Picture> FromBitmap(BitmapHandle bitmap);
    static std::shared_ptr<Picture> FromBitmap(BitmapHandle bitmap, int32_t widthHimetric,
                                               int32_t heightHimetric);
    // An enhanced-metafile picture, sized by the metafile's frame.
    static std::shared_ptr<Picture> FromEnhMetafile(EnhMetafileHandle metafile);
    // A Windows metafile picture of the HIMETRIC size given; without one, the size its placeable
    // header gives (none: 0 x 0).
    static std::shared_ptr<Picture> FromWinMetafile(WinMetafileHandle metafile);
    static std::shared_ptr<Picture> FromWinMetafile(WinMetafileHandle metafile, int32_t widthHimetric,
                                                    int32_t heightHimetric);
    // An icon picture, sized by the icon at 96 dpi.
    static std::shared_ptr<Picture> FromIcon(IconHandle icon);
    // A picture of another type (no handle of ours).
    static std::shared_ptr<Picture> OfType(PictureType type, int32_t widthHimetric, int32_t heightHimetric);

    PictureType Type() const { return type_; }
    // True when the picture holds a handle.
    bool Handle() const { return bitmap_ || metafile_ || icon_ || wmf_; }
    const BitmapHandle& Bitmap() const { return bitmap_; }
    const EnhMetafileHandle& EnhMetafile() const { return metafile_; }
    const IconHandle& Icon() const { return icon_; }
    const WinMetafileHandle& WinMetafile() const { return wmf_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void GetPixelSize(int32_t& width, int32_t& height) const;

    static int32_t PixelsToHimetric(int32_t pixels);
    static int32_t HimetricToPixels(int32_t himetric);

  private:
    PictureType type_ = PictureType::None;
    BitmapHandle bitmap_;
    EnhMetafileHandle metafile_;
    IconHandle icon_;
    WinMetafileHandle wmf_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

using StdPicture = std::shared_ptr<Picture>;

}  // namespace codrovan
