#include "toolkit/widgets/IconLib.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <cmath>
#include <optional>

namespace codrovan::IconLib {

namespace {

std::optional<QStyle::StandardPixmap> StandardIcon(int iconId) {
    switch (iconId) {
        case kIdiApplication:
            return QStyle::SP_DesktopIcon;
        case kIdiHand:
            return QStyle::SP_MessageBoxCritical;
        case kIdiQuestion:
            return QStyle::SP_MessageBoxQuestion;
        case kIdiExclamation:
            return QStyle::SP_MessageBoxWarning;
        case kIdiAsterisk:
            return QStyle::SP_MessageBoxInformation;
        default:
            return std::nullopt;
    }
}

}  // namespace

IconRect PlaceIcon(int boxWidth, int boxHeight, int iconWidth, int iconHeight) {
    if (boxWidth < iconWidth || boxHeight < iconHeight) {
        iconWidth = boxWidth;
        iconHeight = boxHeight;
    }
    return {static_cast<int>(std::nearbyint(boxWidth / 2.0 - iconWidth / 2.0)),
            static_cast<int>(std::nearbyint(boxHeight / 2.0 - iconHeight / 2.0)), iconWidth, iconHeight};
}

void DrawSystemIcon(QLabel& box, int iconId) {
    const std::optional<QStyle::StandardPixmap> standard = StandardIcon(iconId);
    if (!standard)
        return;
    QStyle* style = QApplication::style();
    const QIcon icon = style->standardIcon(*standard, nullptr, &box);
    if (icon.isNull())
        return;
    const int size = style->pixelMetric(QStyle::PM_LargeIconSize, nullptr, &box);
    const IconRect place = PlaceIcon(box.width(), box.height(), size, size);
    QPixmap picture = box.pixmap();
    if (picture.size() != box.size()) {
        picture = QPixmap(box.size());
        picture.fill(box.palette().color(box.backgroundRole()));
    }
    QPainter painter(&picture);
    icon.paint(&painter, QRect(place.X, place.Y, place.Width, place.Height));
    painter.end();
    box.setPixmap(picture);
}

}  // namespace codrovan::IconLib
