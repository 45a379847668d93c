#pragma once
// A drawing surface that behaves like the classic picture box the code view was designed on: a
// kept image (what was drawn stays until Cls), a pen position CurrentX/CurrentY, lines, boxes and
// dotted lines, and text measured and advanced in whole twips. Coordinates are twips; one pixel is
// kTwipsPerPixel twips. The hyperlink store prints through it (HypertextCanvas) and reads the first
// visible row from it (HypertextScroll), so each painted link records the x range it covers.
#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string_view>

#include "phase2/resolution/HypertextFX.h"

class QPainter;
class QPixmap;

namespace codrovan {

class PictureBox final : public HypertextCanvas, public HypertextScroll {
  public:
    static constexpr int kTwipsPerPixel = 15;  // 96 dots per inch
    // Larger images are refused as the system refuses a kept image it cannot allocate; drawing
    // then raises error 480.
    static constexpr int kMaxPixels = 32767;
    enum class DrawStyle { Solid, Dotted };

    PictureBox();
    ~PictureBox() override;

    // Resizes the kept image (pixels); what was drawn stays where it still fits.
    void Resize(int widthPixels, int heightPixels);
    int WidthPixels() const { return width_; }
    int HeightPixels() const { return height_; }
    // The inside in twips.
    double ScaleWidth() const { return static_cast<double>(width_) * kTwipsPerPixel; }
    double ScaleHeight() const { return static_cast<double>(height_) * kTwipsPerPixel; }
    const QImage& Image() const { return image_; }
    // False when the kept image could not be made (too large).
    bool HasImage() const { return !image_.isNull(); }

    // Font and colours (0x00BBGGRR).
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font);
    bool Bold() const { return font_.bold(); }
    void SetBold(bool bold);
    bool Italic() const { return font_.italic(); }
    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t color) { backColor_ = color; }
    void SetFillColor(uint32_t color) { fillColor_ = color; }
    void SetFillSolid(bool solid) { fillSolid_ = solid; }
    void SetDrawStyle(DrawStyle style) { drawStyle_ = style; }
    void SetDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    double CurrentY() const { return currentY_; }
    void SetCurrentY(double y) { currentY_ = y; }

    // HypertextCanvas.
    void SetItalic(bool italic) override;
    void SetUnderline(bool underline) override;
    void SetStrikeThrough(bool strike) override;
    uint32_t ForeColor() const override { return foreColor_; }
    void SetForeColor(uint32_t color) override { foreColor_ = color; }
    // Whole twips: the height of one line times the lines of the text.
    double TextHeight(std::u16string_view text) override;
    double CurrentX() const override { return currentX_; }
    void SetCurrentX(double x) override { currentX_ = x; }
    // Draws the text with its top at CurrentY; CurrentX grows by the text's width in whole pixels
    // times the twips of a pixel.
    void PrintUnicode(std::u16string_view text) override;

    // HypertextScroll: the first visible row, from the scroll source the owner set.
    int32_t Value() const override { return scroll_ ? scroll_() : 0; }
    void SetScrollSource(std::function<int32_t()> source) { scroll_ = std::move(source); }

    // Whole twips of the text's width in the current font.
    double TextWidth(std::u16string_view text) const;
    // Width of a pixel of the average character of the font, in twips.
    double AverageCharWidth() const;
    bool FontIsFixed() const;

    // Fills the image with the back colour; the pen returns to the top left.
    void Cls();
    // A line in the pen's style; the current point becomes its end.
    void Line(double x1, double y1, double x2, double y2, uint32_t color);
    // A rectangle outlined in the colour and filled with it (filled) or with the fill colour when
    // the fill style is solid; the current point becomes its second corner.
    void Box(double x1, double y1, double x2, double y2, uint32_t color, bool filled);
    // A picture with its top left at a pixel position.
    void DrawPixmap(int xPixels, int yPixels, const QPixmap& pixmap);

  private:
    void Check() const;
    QFont DrawFont() const;
    QColor Color(uint32_t bgr) const;

    QImage image_;
    int width_ = 0, height_ = 0;
    QFont font_;
    bool underline_ = false, strike_ = false;
    uint32_t backColor_ = 0xFFFFFF, foreColor_ = 0, fillColor_ = 0x0000FF;
    bool fillSolid_ = true;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    int drawWidth_ = 1;
    double currentX_ = 0, currentY_ = 0;
    std::function<int32_t()> scroll_;
};

}  // namespace codrovan
