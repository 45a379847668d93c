#pragma once
// Two-colour pictures made from a picture by a colour test, and dimmed copies of pictures: the
// hover button draws its highlighted, disabled and dimmed states with them.
#include <cstdint>

#include "toolkit/drawing/Picture.h"

namespace codrovan::MaskLib {

// The colour with the top bit of its blue byte set.
int32_t DimColor(int32_t color);
// A new picture of the picture's size: `matchedColor` where (pixel AND matchMask) = matchColor or
// where the pixel cannot be read, `otherColor` elsewhere. An icon is first drawn over matchColor.
StdPicture MakeMask(const StdPicture& picture, int32_t matchColor, int32_t matchMask, int32_t otherColor,
                    int32_t matchedColor);
// A new picture with every pixel dimmed (DimColor); an icon's transparent pixels take
// DimColor(maskColor), the transparent colour its users draw the result with.
StdPicture MakeDimmed(const StdPicture& picture, int32_t maskColor);

}  // namespace codrovan::MaskLib
