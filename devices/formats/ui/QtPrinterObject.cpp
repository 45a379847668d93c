/*
 * Prints text at a current position kept in twips and converts to device pixels only when drawing
 * or measuring. Print moves the position right, EndLine moves it to the start of the next line,
 * and NewPage returns it to the top left. The printer is held by reference and must outlive this
 * object, whose painter is open on it from construction to destruction.
 */
#include "devices/formats/ui/QtPrinterObject.h"

#include <QFontMetricsF>

namespace codrovan {

QtPrinterObject::QtPrinterObject(QPrinter& printer, const QFont& font) : printer_(printer), font_(font) {
    // Binds the font to the printer, so that its point size is worked out at the printer's
    // resolution and not the screen's.
    font_ = QFont(font, &printer_);
    if (painter_.begin(&printer_)) painter_.setFont(font_);
}

QtPrinterObject::~QtPrinterObject() {
    if (painter_.isActive()) painter_.end();
}

double QtPrinterObject::TwipsPerPixel() const {
    const int dpi = printer_.resolution();
    // An inch has 1440 twips, so 600 dots per inch gives 2.4 twips per pixel. The result 0 means
    // no resolution is known, and Print then does nothing.
    return dpi > 0 ? 1440.0 / dpi : 0;
}

double QtPrinterObject::ScaleWidth() const {
    return printer_.pageRect(QPrinter::DevicePixel).width() * TwipsPerPixel();
}

double QtPrinterObject::ScaleHeight() const {
    return printer_.pageRect(QPrinter::DevicePixel).height() * TwipsPerPixel();
}

double QtPrinterObject::TextWidth(std::u16string_view text) const {
    const QFontMetricsF metrics(font_, &printer_);
    // Lines are measured one by one and the widest counts, since the break itself takes no width.
    double widest = 0;
    for (const QString& line : QString::fromStdU16String(std::u16string(text)).split(QStringLiteral("\r\n")))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest * TwipsPerPixel();
}

double QtPrinterObject::TextHeight(std::u16string_view text) const {
    const QFontMetricsF metrics(font_, &printer_);
    // One break makes two lines, and empty text still counts as one.
    const qsizetype lines = QString::fromStdU16String(std::u16string(text)).count(QStringLiteral("\r\n")) + 1;
    return lines * metrics.height() * TwipsPerPixel();
}

void QtPrinterObject::Print(std::u16string_view text) {
    const double tpp = TwipsPerPixel();
    if (!painter_.isActive() || tpp <= 0) return;
    const QFontMetricsF metrics(font_, &printer_);
    // At 600 dots per inch an x of 1440 twips becomes pixel 600. The ascent is added because Qt
    // draws from the baseline while y is the top of the line.
    painter_.drawText(QPointF(x_ / tpp, y_ / tpp + metrics.ascent()),
                      QString::fromStdU16String(std::u16string(text)));
    // The next Print continues right behind this text.
    x_ += TextWidth(text);
}

void QtPrinterObject::EndLine() {
    x_ = 0;
    // Any text without a break would do here, as the height depends on the font and the number of
    // lines.
    y_ += TextHeight(u"x");
}

void QtPrinterObject::NewPage() {
    printer_.newPage();
    x_ = 0;
    y_ = 0;
}

}  // namespace codrovan
