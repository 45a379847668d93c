/*
 * Enlarges pictures by whole factors or to a given pixel size; both ways end in ResizePicture,
 * which renders onto a white bitmap.
 */
#include "toolkit/widgets/ScaleIconBitmap.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan::ScaleIconBitmap {

int ScaleFactorForDpi(double dpi) {
    if (dpi <= 144) return 1;
    // Subtracting 0.25 delays each step by a quarter: 168 dpi gives 1.75 - 0.25 = 1.5 and so 2,
    // 216 dpi gives exactly 2, and 240 dpi gives 2.25 and so 3.
    return static_cast<int>(std::ceil(dpi / 96 - 0.25));
}

int GetScaleFactor() {
    return ScaleFactorForDpi(VISUALFX::GetScreenDPI());
}

StdPicture ScalePicture(const StdPicture& picture, int factor) {
    if (!picture) return nullptr;
    if (factor == 1 || picture->Type() == PictureType::Metafile ||
        picture->Type() == PictureType::EnhMetafile)
        return picture;
    int32_t width = 0, height = 0;
    StdPict::GetPixelSize(picture, width, height);
    // At least one pixel per side, since ResizePicture returns no picture for a size of 0.
    return ResizePicture(picture, std::max(width * factor, 1), std::max(height * factor, 1));
}

StdPicture ResizePicture(const StdPicture& picture, int32_t width, int32_t height) {
    if (!picture || width == 0 || height == 0) return nullptr;
    // The bitmap maker takes bitmaps and metafiles: an icon is laid on white first.
    const StdPicture source =
        picture->Type() == PictureType::Icon ? Ico2Bmp::IconToPicture(picture, 0xFFFFFF) : picture;
    Bitmap bitmap;
    if (!source || !bitmap.CreateFromStdPicture(source, 0, width, height, nullptr, false, 0xFFFFFF))
        return nullptr;
    return bitmap.GetStdPicture();
}

}  // namespace codrovan::ScaleIconBitmap
