#pragma once
// A finished drawing saved as a GIF file with 8 bits per pixel, its description as the comment
// and its colours for the palette: at its own size, or rendered at a size in pixels first.
#include <cstdint>
#include <string>

namespace codrovan {

class Metafile;

namespace Meta2GIF {

// 0 x 0: the drawing itself (which the metafile then no longer holds); any other size goes
// through SaveGIFAtSize. The saver's success.
bool SaveGIF(Metafile& drawing, const std::u16string& fileName, int32_t width, int32_t height);
// A width or height of 0 or less is first fitted to the drawing's proportions.
bool SaveGIFAtSize(Metafile& drawing, const std::u16string& fileName, int32_t width, int32_t height);

}  // namespace Meta2GIF

}  // namespace codrovan
