#include "toolkit/widgets/Resources.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <map>
#include <memory>

namespace codrovan {
namespace {

// Draws one severity icon at a size. The small sizes are drawn one by one so that their strokes
// fall on whole pixels; 30 and 44 are scaled up from 15 and 22.
QPixmap DrawIcon(int severity, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const double pen = s >= 15 ? 1.6 : 1.2;
    const QRectF box(0.5, 0.5, s - 1, s - 1);
    switch (severity) {
        case 0: {  // Info: a blue disc with an i
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x1E, 0x64, 0xD2));
            p.drawEllipse(box);
            p.setBrush(Qt::white);
            const double w = s / 6.5;
            p.drawEllipse(QRectF(s / 2 - w / 2, s * 0.18, w, w));
            p.drawRect(QRectF(s / 2 - w / 2, s * 0.40, w, s * 0.42));
            break;
        }
        case 1: {  // Warning: an amber triangle with an exclamation mark
            QPolygonF triangle;
            triangle << QPointF(s / 2, 0.5) << QPointF(s - 0.5, s - 0.5) << QPointF(0.5, s - 0.5);
            p.setPen(QPen(QColor(0x9A, 0x6A, 0x00), 1));
            p.setBrush(QColor(0xFF, 0xC4, 0x20));
            p.drawPolygon(triangle);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            const double w = s / 8;
            p.drawRect(QRectF(s / 2 - w / 2, s * 0.36, w, s * 0.32));
            p.drawRect(QRectF(s / 2 - w / 2, s * 0.76, w, w));
            break;
        }
        case 2: {  // Critical: a red disc with a cross
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD0, 0x10, 0x10));
            p.drawEllipse(box);
            p.setPen(QPen(Qt::white, pen * 1.3, Qt::SolidLine, Qt::RoundCap));
            const double a = s * 0.31, b = s * 0.69;
            p.drawLine(QPointF(a, a), QPointF(b, b));
            p.drawLine(QPointF(a, b), QPointF(b, a));
            break;
        }
        default: {  // Limitation: a dark red square with a double exclamation mark
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x80, 0x00, 0x20));
            p.drawRoundedRect(box, s / 6, s / 6);
            p.setBrush(Qt::white);
            const double w = s / 8;
            for (const double x : {s * 0.34, s * 0.66}) {
                p.drawRect(QRectF(x - w / 2, s * 0.18, w, s * 0.44));
                p.drawRect(QRectF(x - w / 2, s * 0.70, w, w));
            }
            break;
        }
    }
    return pixmap;
}

int IconSize(int size) {
    if (size > 43) return 44;
    if (size >= 30) return 30;
    if (size > 21) return 22;
    if (size > 14) return 15;
    if (size >= 13) return 13;
    return 10;
}

}  // namespace

const ProblemImageList& Resources::GetProblemImages(int size) {
    static std::map<int, std::unique_ptr<ProblemImageList>> lists;
    const int iconSize = IconSize(size);
    auto& list = lists[iconSize];
    if (!list) {
        list = std::make_unique<ProblemImageList>();
        list->Size = iconSize;
        const int drawn = iconSize == 44 ? 22 : iconSize == 30 ? 15 : iconSize;
        for (int severity = 0; severity < 4; ++severity) {
            QPixmap image = DrawIcon(severity, drawn);
            if (drawn != iconSize)
                image = image.scaled(iconSize, iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            list->Images[static_cast<size_t>(severity)] = image;
        }
    }
    return *list;
}

namespace {
// Button names come from the program; the check keeps a mistyped one from reaching outside the
// pictures' resource folder.
QImage LoadToolbarPicture(const QString& name, const char* extension) {
    for (QChar c : name)
        if (!c.isLetterOrNumber()) return {};
    return QImage(QStringLiteral(":/gui/toolbar/") + name + QLatin1String(extension));
}
}  // namespace

QImage Resources::ToolbarBitmap(const QString& button) {
    // Names that start with a digit are the report-format pictures.
    if (button.isEmpty() || !button.front().isLetter()) return {};
    return LoadToolbarPicture(button, ".bmp");
}

QImage Resources::ReportFormatBitmap(int32_t number) {
    if (number < 200 || number > 209) return {};
    return LoadToolbarPicture(QString::number(number), ".bmp");
}

QImage Resources::ToolbarIcon(const QString& name) {
    return LoadToolbarPicture(name, ".ico");
}

}  // namespace codrovan
