#include "toolkit/widgets/Meta2GIF.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/GIFSaver.h"
#include "toolkit/drawing/Metafile.h"

namespace codrovan::Meta2GIF {

namespace {

bool Save(Metafile& drawing, const StdPicture& picture, const std::u16string& fileName) {
    GIFSaver saver;
    return saver.Save(picture, fileName, 8, drawing.Description(), &drawing.GetColors());
}

}  // namespace

bool SaveGIF(Metafile& drawing, const std::u16string& fileName, int32_t width, int32_t height) {
    if (width != 0 || height != 0) return SaveGIFAtSize(drawing, fileName, width, height);
    return Save(drawing, drawing.GetStdPicture(), fileName);
}

bool SaveGIFAtSize(Metafile& drawing, const std::u16string& fileName, int32_t width, int32_t height) {
    // A missing side follows from the other and the drawing's proportions (fitting the pair
    // would shrink the given side to nothing); with neither the drawing keeps its own size.
    const float ratio = drawing.AspectRatio();
    if (width <= 0 && height <= 0) {
        width = height = 0;
    } else if (height <= 0) {
        height = ratio > 0 ? std::max(1, static_cast<int32_t>(std::lround(width / ratio))) : width;
    } else if (width <= 0) {
        width = std::max(1, static_cast<int32_t>(std::lround(height * ratio)));
    }
    const std::unique_ptr<Bitmap> bitmap = drawing.MakeBitmap(width, height, 0, true);
    if (!bitmap) return false;
    return Save(drawing, bitmap->GetStdPicture(), fileName);
}

}  // namespace codrovan::Meta2GIF
