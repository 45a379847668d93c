#pragma once
// Picture objects made from handles, their size on the screen, the clipboard and saving a picture
// to a file (palette bitmaps as run-length compressed BMP files, everything else in its own format).
#include <cstdint>
#include <string>

#include "toolkit/drawing/Picture.h"

namespace codrovan::StdPict {

// Pictures that own the handle; Nothing for no handle. The palette handle is kept for the
// callers' sake: sections carry their own colour table.
StdPicture BitmapToPicture(BitmapHandle bitmap, int32_t palette = 0);
StdPicture EMFToPicture(EnhMetafileHandle metafile);
StdPicture IconToPicture(IconHandle icon);

// The picture's HIMETRIC size at the screen's logical pixels per inch, halves to even.
void GetPixelSize(const StdPicture& picture, int32_t& width, int32_t& height);

// A bitmap as "image/bmp", an icon drawn over white as a bitmap, a metafile in its own format.
void CopyToClipboard(const StdPicture& picture);

// The platform's save of a picture in its own format (OleSavePictureFile): BMP for bitmaps, ICO
// for icons, a placeable WMF or an EMF for metafiles, written as every picture file is (the old
// file to the Trash, a temporary file renamed when complete). Failures throw VBError.
void SavePicture(const StdPicture& picture, const std::u16string& path);

// Palette bitmaps of up to 256 distinct colours as RLE4 or RLE8 BMP files, any other picture with
// SavePicture. Never raises: False when the picture could not be saved.
bool SavePictureFile(const StdPicture& picture, const std::u16string& path);

}  // namespace codrovan::StdPict
