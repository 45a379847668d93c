/*
 * Chooses one of four logo pictures in the program's resources from the primary screen's
 * resolution, by putting an index into the picture's name.
 */
#include "toolkit/widgets/Zuzavezo.h"

#include <QPixmap>

#include "toolkit/widgets/VISUALFX.h"

namespace codrovan::Zuzavezo {

int LogoIndexForDpi(double dpi) {
    const double percent = dpi / 96 * 100;
    // 144 dpi is 150 percent, so the answer is 1.
    if (percent >= 300) return 3;
    if (percent >= 200) return 2;
    if (percent >= 150) return 1;
    return 0;
}

int GetZuzavezoIndex() {
    return LogoIndexForDpi(VISUALFX::GetScreenDPI());
}

QPixmap GetZuzavezo() {
    return QPixmap(QStringLiteral(":/gui/start/logo%1.png").arg(GetZuzavezoIndex()));
}

}  // namespace codrovan::Zuzavezo
