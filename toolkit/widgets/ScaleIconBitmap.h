#pragma once
// Whole enlargement factors for icon pictures on high-resolution screens: toolbar pictures are
// drawn for 96 dots per inch and grow only by whole steps, so that their pixels stay sharp.
#include <cstdint>

#include "toolkit/drawing/Picture.h"

namespace codrovan::ScaleIconBitmap {

// The factor for a horizontal resolution in dots per inch: 1 up to 144 (a screen at 150 percent
// still shows the small pictures), above it the ceiling of dpi / 96 - 0.25.
int ScaleFactorForDpi(double dpi);
// The factor of the primary screen (VISUALFX::GetScreenDPI).
int GetScaleFactor();

// The picture enlarged by a whole factor, as a bitmap on white: none stays none, factor 1 and
// metafiles (which scale themselves) come back as they are.
StdPicture ScalePicture(const StdPicture& picture, int factor);
// A new bitmap of the picture at the size in pixels, on white; none for no picture, a size of 0
// or a bitmap that cannot be made.
StdPicture ResizePicture(const StdPicture& picture, int32_t width, int32_t height);

}  // namespace codrovan::ScaleIconBitmap
