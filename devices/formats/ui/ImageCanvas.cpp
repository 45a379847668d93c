/*
 * Draws text and lines into a 32-bit image held at 96 dots per inch, for a widget to put on screen
 * later. SelectFont and SetTextColor set what later calls use, and measuring and drawing both take
 * the font at the image's resolution, so measured widths match the drawn text. Resize replaces the
 * image and clears it, so the document must be drawn again afterwards.
 */
#include "devices/formats/ui/ImageCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include "vbruntime/Colors.h"

namespace codrovan {

namespace {
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

ImageCanvas::ImageCanvas(int32_t background) : image_(1, 1, QImage::Format_RGB32), background_(background) {
    // Screen pixels of 15 twips: 96 dots per inch, so points become pixels as on the screen.
    image_.setDotsPerMeterX(3780);
    image_.setDotsPerMeterY(3780);
}

// System colour numbers are resolved first. The result has red in the lowest byte: 0x0080FF gives
// red 255, green 128 and blue 0.
QColor ImageCanvas::ToQColor(int32_t color) {
    const int32_t rgb = Colors::SysColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void ImageCanvas::Resize(int width, int height) {
    // A side of 0 would make a null image that no painter can open, hence at least 1. A new QImage
    // has its own resolution and undefined pixels, so both are set again.
    image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image_.setDotsPerMeterX(3780);
    image_.setDotsPerMeterY(3780);
    Clear();
}

bool ImageCanvas::SelectFont(std::u16string_view name, float size, bool bold, bool italic, int32_t) {
    font_ = QFont(ToQString(name));
    // Qt wants a point size above 0, so 0 or less becomes 10.
    font_.setPointSizeF(size > 0 ? size : 10);
    font_.setBold(bold);
    font_.setItalic(italic);
    return true;
}

bool ImageCanvas::IsVariablePitch() const {
    // Asks about the font the system really matched, which may differ from the one requested.
    return !QFontInfo(font_).fixedPitch();
}

double ImageCanvas::TextWidth(std::u16string_view text) const {
    return QFontMetricsF(font_, &image_).horizontalAdvance(ToQString(text));
}

QColor ImageCanvas::BackgroundColor() const {
    return ToQColor(background_);
}

void ImageCanvas::Clear() {
    image_.fill(ToQColor(background_));
}

double ImageCanvas::TextHeight(std::u16string_view) const {
    // The extent of a line of text: one line height of the font whatever the characters.
    return QFontMetricsF(font_, &image_).height();
}

void ImageCanvas::DrawText(double x, double y, std::u16string_view text) {
    QPainter painter(&image_);
    painter.setFont(font_);
    painter.setPen(ToQColor(textColor_));
    // Qt places text by its baseline while y is the top of the line, so the ascent is added.
    painter.drawText(QPointF(x, y + QFontMetricsF(font_, &image_).ascent()), ToQString(text));
}

void ImageCanvas::DrawLine(double x1, double y1, double x2, double y2, int32_t color) {
    QPainter painter(&image_);
    painter.setPen(QPen(ToQColor(color), 1));
    painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

}  // namespace codrovan
