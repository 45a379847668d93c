#pragma once
// Image lists of pictures with keys, their copies and their enlargement for high-resolution
// screens by a whole factor.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/drawing/Picture.h"

namespace codrovan {

struct ImageList {
    std::vector<std::pair<std::u16string, StdPicture>> Images;  // key, picture
    bool UseMaskColor = false;
    int32_t MaskColor = 0xC0C0C0;
};

namespace ImageListSupport {

// Appends every image of the source, in order and under its key, scaled by the factor (0: the
// screen's, ScaleIconBitmap::GetScaleFactor); the destination keeps what it held.
void ScaleImageList(const ImageList& source, ImageList& destination, uint8_t factor = 0);
// The destination becomes a copy of the source's images, keys and mask colour.
void CopyImageList(const ImageList& source, ImageList& destination);

}  // namespace ImageListSupport

}  // namespace codrovan
