/*
 * Creates a 24-bit section through Bitmap and reports failure as null, whether Create refuses or
 * something throws, so no exception reaches the caller.
 */
#include "toolkit/drawing/DIBCreate.h"

#include <exception>

#include "platform/InternalError.h"
#include "toolkit/drawing/Bitmap.h"

namespace codrovan::DIBCreate {

BitmapHandle Create24BitDIB(int32_t width, int32_t height) {
    try {
        Bitmap bitmap;
        if (!bitmap.Create(width, height, 24)) return nullptr;
        return bitmap.GetHandle();
    } catch (...) {
        InternalError::PassOver("DIBCreate.Create24BitDIB");
        return nullptr;
    }
}

}  // namespace codrovan::DIBCreate
