#include "toolkit/widgets/TabStripSupport.h"

#include <QStackedWidget>
#include <QTabWidget>

#include "toolkit/widgets/VISUALFX.h"

namespace codrovan::TabStripSupport {

ClientArea GetClientArea(const QTabWidget& tabStrip) {
    // The pages live in the tab widget's stacked widget; without one the whole strip below the
    // tabs is the area.
    QRect area;
    if (const auto* pages = tabStrip.findChild<const QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        area = pages->geometry();
    else
        area = tabStrip.rect();
    area.translate(tabStrip.pos());
    const double x = VISUALFX::TwipsPerPixelX();
    const double y = VISUALFX::TwipsPerPixelY();
    return {static_cast<float>(area.left() * x), static_cast<float>(area.top() * y),
            static_cast<float>(area.width() * x), static_cast<float>(area.height() * y)};
}

void FitToTabStrip(QWidget& control, const QTabWidget& tabStrip) {
    const ClientArea area = GetClientArea(tabStrip);
    VISUALFX::MoveControl(control, area.Left, area.Top, area.Width, area.Height);
}

}  // namespace codrovan::TabStripSupport
