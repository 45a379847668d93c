/*
 * Draws and measures UTF-16 text with the painter's current font, converting each view to a
 * QString first.
 */
#include "toolkit/widgets/TextWide.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace codrovan::TextWide {

namespace {

// The length comes from the view, so no terminating null is needed.
QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TextOutClipped(QPainter& painter, std::u16string_view text, int x, int y, const QRect& clip) {
    painter.save();
    // Intersecting keeps a clip that the caller has already set in force.
    painter.setClipRect(clip, Qt::IntersectClip);
    const QFontMetrics metrics(painter.font());
    // drawText wants the baseline: y 20 with ascent 12 gives 32.
    painter.drawText(x, y + metrics.ascent(), ToQString(text));
    painter.restore();
}

int32_t TextWidth(const QPainter& painter, std::u16string_view text) {
    return QFontMetrics(painter.font()).horizontalAdvance(ToQString(text));
}

int32_t GetTextHeight(const QPainter& painter, std::u16string_view) {
    // A one-line extent is as high as the font's line, whatever characters it holds.
    return QFontMetrics(painter.font()).height();
}

}  // namespace codrovan::TextWide
