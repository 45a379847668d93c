/*
 * Turns icon numbers into pictures. Stock identifiers become icons of the current style, painted
 * onto a label's pixmap at the place PlaceIcon works out. Program resource numbers become one icon
 * of several sizes, loaded from compiled-in image files by ProgramIcon, which the two setters then
 * give to windows or to the whole application.
 */
#include "toolkit/widgets/IconLib.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <cmath>
#include <optional>
#include <string>

#include "platform/InternalFault.h"

namespace codrovan::IconLib {

namespace {

// The warning, error and information names are aliases of values listed here, so they need no case
// of their own.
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

// A box 35 wide with a 32 icon gives 17.5 - 16 = 1.5, so X is 2; one 33 wide gives 0.5, so 0. If
// either side is too small both sides take the box's size, and the icon starts at 0, 0.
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
    if (!standard) return;
    QStyle* style = QApplication::style();
    const QIcon icon = style->standardIcon(*standard, nullptr, &box);
    if (icon.isNull()) return;
    const int size = style->pixelMetric(QStyle::PM_LargeIconSize, nullptr, &box);
    const IconRect place = PlaceIcon(box.width(), box.height(), size, size);
    // A picture that already has the box's size is kept and painted over; otherwise a new one
    // starts in the box's background colour.
    QPixmap picture = box.pixmap();
    if (picture.size() != box.size()) {
        picture = QPixmap(box.size());
        picture.fill(box.palette().color(box.backgroundRole()));
    }
    QPainter painter(&picture);
    icon.paint(&painter, QRect(place.X, place.Y, place.Width, place.Height));
    // Ended by hand, as the painter would otherwise still be active on the pixmap when the label
    // takes it.
    painter.end();
    box.setPixmap(picture);
}

namespace {

const char* ProgramPrefix(Program program) {
    switch (program) {
        case Program::Analyzer:
            return "analyzer";
        case Program::Tallyscope:
            return "tallyscope";
        case Program::Plugvale:
            return "plugvale";
    }
    return "";
}

}  // namespace

QIcon ProgramIcon(Program program, int iconResource) {
    // Number 101 of the analyzer gives :/gui/icons/analyzer-101-16.png, and the same with 32 and
    // 48.
    const QString base = QStringLiteral(":/gui/icons/%1-%2-")
                             .arg(QString::fromLatin1(ProgramPrefix(program)))
                             .arg(iconResource);
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        const QString file = base + QString::number(size) + QStringLiteral(".png");
        // A missing size is skipped, and one size is enough. The test comes first because adding a
        // file name makes an icon non-null even when the file does not exist, which would defeat
        // the check below.
        if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
    }
    if (icon.isNull())
        throw InternalFault("IconLib.ProgramIcon", "no icon resource " + std::to_string(iconResource) +
                                                       " in " + ProgramPrefix(program));
    return icon;
}

void SetFormIcons(QWidget& window, Program program, int iconResource, bool alsoTopOwner) {
    const QIcon icon = ProgramIcon(program, iconResource);
    // One icon holds both sizes: the desktop takes the big one for the task switcher and the small
    // one for the title bar.
    window.setWindowIcon(icon);
    if (!alsoTopOwner) return;
    // Each step goes from a window to the window holding its parent, until one has no parent.
    QWidget* top = &window;
    while (QWidget* owner = top->parentWidget()) top = owner->window();
    if (top != &window) top->setWindowIcon(icon);
}

void SetProgramIcon(Program program, int iconResource) {
    QApplication::setWindowIcon(ProgramIcon(program, iconResource));
}

}  // namespace codrovan::IconLib
