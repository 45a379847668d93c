#include "gui/ScaleIconBitmap.h"

#include <cmath>

#include "gui/VISUALFX.h"

namespace codrovan::ScaleIconBitmap {

int ScaleFactorForDpi(double dpi) {
    if (dpi <= 144)
        return 1;
    return static_cast<int>(std::ceil(dpi / 96 - 0.25));
}

int GetScaleFactor() {
    return ScaleFactorForDpi(VISUALFX::GetScreenDPI());
}

}  // namespace codrovan::ScaleIconBitmap
