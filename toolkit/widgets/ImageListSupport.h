#pragma once
// Image lists of pictures with keys and their copy enlarged for high-resolution screens by a whole
// factor, so that the program's 16 x 16 icons stay sharp.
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

// Appends every picture of the source, in order and under its key, to the target, each enlarged
// by the whole factor (ScaleIconBitmap::ScalePicture; 0: the screen's factor); the target keeps
// what it held.
void CopyScaled(const ImageList& source, ImageList& target, int scale = 0);

}  // namespace ImageListSupport

}  // namespace codrovan
