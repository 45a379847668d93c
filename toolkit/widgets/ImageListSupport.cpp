#include "toolkit/widgets/ImageListSupport.h"

#include "toolkit/widgets/ScaleIconBitmap.h"

namespace codrovan::ImageListSupport {

void ScaleImageList(const ImageList& source, ImageList& destination, uint8_t factor) {
    const int scale = factor == 0 ? ScaleIconBitmap::GetScaleFactor() : factor;
    for (const auto& [key, picture] : source.Images)
        destination.Images.emplace_back(key, ScaleIconBitmap::ScalePicture(picture, scale));
}

void CopyImageList(const ImageList& source, ImageList& destination) {
    destination.Images = source.Images;
    destination.UseMaskColor = source.UseMaskColor;
    destination.MaskColor = source.MaskColor;
}

}  // namespace codrovan::ImageListSupport
