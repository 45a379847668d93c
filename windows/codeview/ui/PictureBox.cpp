/*
 * Keeps a drawing in an RGB32 image and paints text, lines, rectangles and pixmaps into it,
 * turning twips into pixels only when it paints. Every painting call first runs Check, which
 * throws when a box with a real area has no image. A box with a zero side has no image either, but
 * there the calls pass and paint nothing, while text, lines and boxes still move the pen. Widths
 * are measured without the kept image, so the pen advances equally in both cases.
 */
#include "windows/codeview/ui/PictureBox.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "platform/VBError.h"

namespace codrovan {

namespace {

// Text is measured on one small image of the same resolution as every kept image, so a width
// does not depend on the size of the box or on whether it has an image.
const QImage& Reference() {
    static const QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

// Rounds to the nearest pixel. In the default rounding mode a tie goes to the even neighbour, so
// 22.5 twips (1.5 pixels) and 37.5 twips (2.5 pixels) both give 2.
int Pixel(double twips) {
    return static_cast<int>(std::nearbyint(twips / PictureBox::kTwipsPerPixel));
}

// An empty text counts as one line and a trailing CR LF opens another; a lone CR or LF adds none.
size_t LineCount(std::u16string_view text) {
    size_t lines = 1;
    for (size_t pos = text.find(u"\r\n"); pos != std::u16string_view::npos; pos = text.find(u"\r\n", pos + 2))
        ++lines;
    return lines;
}

}  // namespace

PictureBox::PictureBox() {
    font_ = QFont(QStringLiteral("Courier New"));
    font_.setPointSizeF(10.5);
    font_.setStyleHint(QFont::TypeWriter);
    font_.setHintingPreference(QFont::PreferFullHinting);
}

PictureBox::~PictureBox() = default;

void PictureBox::Resize(int widthPixels, int heightPixels) {
    widthPixels = std::max(0, widthPixels);
    heightPixels = std::max(0, heightPixels);
    // An unchanged size returns early only when the image exists or the box is empty; an oversized
    // box runs on and stays without an image.
    if (widthPixels == width_ && heightPixels == height_ && (HasImage() || width_ == 0 || height_ == 0))
        return;
    width_ = widthPixels;
    height_ = heightPixels;
    if (width_ == 0 || height_ == 0 || width_ > kMaxPixels || height_ > kMaxPixels) {
        image_ = QImage();
        return;
    }
    // The back colour goes in before the old image, so growing from 100 to 150 pixels leaves
    // columns 100 to 149 in that colour.
    QImage next(width_, height_, QImage::Format_RGB32);
    next.fill(Color(backColor_));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void PictureBox::Check() const {
    // A box too large for its kept image cannot be drawn on; an empty one has nothing to draw.
    if (image_.isNull() && width_ > 0 && height_ > 0)
        throw VBError(480, "PictureBox.Draw", "Can't create AutoRedraw image");
}

QColor PictureBox::Color(uint32_t bgr) const {
    // Red sits in the low byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Underline and strike-through are put on only for painting and replace what the font given to
// SetFont says; Font() and the measuring methods do not see these two flags.
QFont PictureBox::DrawFont() const {
    QFont font = font_;
    font.setUnderline(underline_);
    font.setStrikeOut(strike_);
    return font;
}

void PictureBox::SetFont(const QFont& font) {
    font_ = font;
    // Hinted glyphs advance by whole pixels, as the system's text output does: a row printed in
    // pieces (text, link, text) then puts every column where one string would.
    font_.setHintingPreference(QFont::PreferFullHinting);
}

void PictureBox::SetBold(bool bold) {
    font_.setBold(bold);
}

void PictureBox::SetItalic(bool italic) {
    font_.setItalic(italic);
}

void PictureBox::SetUnderline(bool underline) {
    underline_ = underline;
}

void PictureBox::SetStrikeThrough(bool strike) {
    strike_ = strike;
}

double PictureBox::TextHeight(std::u16string_view text) {
    const QFontMetrics metrics(font_, &Reference());
    return static_cast<double>(metrics.height()) * static_cast<double>(LineCount(text)) * kTwipsPerPixel;
}

double PictureBox::TextWidth(std::u16string_view text) const {
    const QFontMetrics metrics(font_, &Reference());
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    return static_cast<double>(metrics.horizontalAdvance(s)) * kTwipsPerPixel;
}

double PictureBox::AverageCharWidth() const {
    const QFontMetrics metrics(font_, &Reference());
    return static_cast<double>(metrics.averageCharWidth()) * kTwipsPerPixel;
}

bool PictureBox::FontIsFixed() const {
    return QFontInfo(font_).fixedPitch();
}

void PictureBox::PrintUnicode(std::u16string_view text) {
    Check();
    if (text.empty()) return;
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    if (!image_.isNull()) {
        QPainter p(&image_);
        const QFont font = DrawFont();
        p.setFont(font);
        p.setPen(Color(foreColor_));
        const QFontMetrics metrics(font, &image_);
        // drawText places the baseline, so the ascent is added to make CurrentY the top of the
        // text.
        p.drawText(Pixel(currentX_), Pixel(currentY_) + metrics.ascent(), s);
    }
    currentX_ += TextWidth(text);
}

void PictureBox::Cls() {
    Check();
    if (!image_.isNull()) image_.fill(Color(backColor_));
    currentX_ = currentY_ = 0;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, uint32_t color) {
    Check();
    currentX_ = x2;
    currentY_ = y2;
    if (image_.isNull()) return;
    const int px1 = Pixel(x1), py1 = Pixel(y1), px2 = Pixel(x2), py2 = Pixel(y2);
    if (drawStyle_ == DrawStyle::Dotted && (px1 == px2 || py1 == py2)) {
        // Every other pixel, as the system's one-pixel dotted pen draws a straight line.
        const QRgb rgb = Color(color).rgb();
        // From pixel 10 to 15 the loop paints 10, 12 and 14; drawn the other way it paints 15, 13
        // and 11. The draw width plays no part in this branch.
        const int steps = std::max(std::abs(px2 - px1), std::abs(py2 - py1));
        for (int i = 0; i <= steps; i += 2) {
            const int x = px1 == px2 ? px1 : px1 + (px2 > px1 ? i : -i);
            const int y = py1 == py2 ? py1 : py1 + (py2 > py1 ? i : -i);
            if (x >= 0 && y >= 0 && x < width_ && y < height_) image_.setPixel(x, y, rgb);
        }
        return;
    }
    QPainter p(&image_);
    QPen pen(Color(color), drawWidth_);
    // Flat caps end a wide line at its end points; square ones would reach past them and close the
    // gaps of the dash pattern.
    pen.setCapStyle(Qt::FlatCap);
    if (drawStyle_ == DrawStyle::Dotted) pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.drawLine(px1, py1, px2, py2);
}

void PictureBox::Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled) {
    Check();
    currentX_ = x2;
    currentY_ = y2;
    if (image_.isNull()) return;
    // Both corners belong to the box, whichever way round they are given.
    const int left = std::min(Pixel(x1), Pixel(x2)), right = std::max(Pixel(x1), Pixel(x2));
    const int top = std::min(Pixel(y1), Pixel(y2)), bottom = std::max(Pixel(y1), Pixel(y2));
    const QRect rect(QPoint(left, top), QPoint(right, bottom));
    QPainter p(&image_);
    if (filled || fillSolid_) p.fillRect(rect, Color(filled ? color : fillColor_));
    if (!filled) {
        p.setPen(QPen(Color(color), 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel outline covers one pixel more to the right and below than the rectangle's
        // size, so it is drawn one smaller: for pixels 10 to 12 it ends on 12, the edge of the
        // fill.
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Takes pixels, unlike the other drawing calls, and leaves the pen where it is.
void PictureBox::DrawPixmap(int xPixels, int yPixels, const QPixmap& pixmap) {
    Check();
    if (image_.isNull()) return;
    QPainter p(&image_);
    p.drawPixmap(xPixels, yPixels, pixmap);
}

}  // namespace codrovan
