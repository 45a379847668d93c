#include "gui/Zuzavezo.h"

#include "gui/VISUALFX.h"

namespace codrovan::Zuzavezo {

int LogoIndexForDpi(double dpi) {
    const double percent = dpi / 96 * 100;
    if (percent >= 300)
        return 3;
    if (percent >= 200)
        return 2;
    if (percent >= 150)
        return 1;
    return 0;
}

int GetZuzavezoIndex() {
    return LogoIndexForDpi(VISUALFX::GetScreenDPI());
}

}  // namespace codrovan::Zuzavezo
