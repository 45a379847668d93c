#pragma once
// UTF-16 text drawn and measured whole, whatever the code page: the tab strip draws its captions
// with these.
#include <QRect>
#include <string>

class QPainter;

namespace codrovan::TextWide {

// Draws the text with its top-left corner at (x, y), clipped to the rectangle.
void TextOutClipped(QPainter& painter, std::u16string_view text, int x, int y, const QRect& clip);
// The width of the whole text in the painter's font, in pixels.
int32_t TextWidth(const QPainter& painter, std::u16string_view text);
// The height of the text's one-line extent in the painter's font, in pixels (the line height).
int32_t GetTextHeight(const QPainter& painter, std::u16string_view text);

}  // namespace codrovan::TextWide
