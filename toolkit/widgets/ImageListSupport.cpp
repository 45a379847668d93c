/*
 * Copies an image list by scaling each picture and appending it under its key; the target's mask
 * colour settings stay as they were.
 */
#include "toolkit/widgets/ImageListSupport.h"

#include "toolkit/widgets/ScaleIconBitmap.h"

namespace codrovan::ImageListSupport {

void CopyScaled(const ImageList& source, ImageList& target, int scale) {
    const int factor = scale <= 0 ? ScaleIconBitmap::GetScaleFactor() : scale;
    for (const auto& [key, picture] : source.Images)
        target.Images.emplace_back(key, ScaleIconBitmap::ScalePicture(picture, factor));
}

}  // namespace codrovan::ImageListSupport
