#pragma once
// Icons turned into bitmap pictures (the icon's own image, its mask, the icon drawn over a colour),
// and pictures recoloured in the tone of a colour. Errors of Bitmap.Create inside the icon routines
// reach the caller; everything else answers Nothing (or the given picture, for TintPicture).
#include <cstdint>

#include "toolkit/drawing/Picture.h"

namespace codrovan::Ico2Bmp {

// The icon's colour image; for a monochrome icon Nothing, or with `monochrome` a one-bit picture
// made from the top half of its mask.
StdPicture GetIconImage(const StdPicture& icon, bool monochrome);
StdPicture IconImage(const StdPicture& icon);
// The icon's mask (white where transparent, black where opaque).
StdPicture IconMask(const StdPicture& icon);
// The icon at its own size over the background colour, in the colour depth of its image.
StdPicture IconToPicture(const StdPicture& icon, int32_t backColor);
// A new 32-bit picture: every pixel but those of the key colour takes the hue and saturation of the
// tint colour and the lightness (grey / 255 + lighten) / (lighten + 1). The given picture when it
// cannot be read or rebuilt.
StdPicture TintPicture(const StdPicture& picture, int32_t keyColor, int32_t tintColor, float lighten);

}  // namespace codrovan::Ico2Bmp
