#pragma once
// The surface the report window draws the document on: a kept image that the window puts on
// screen. Lengths are screen pixels (15 twips each at 96 dpi), y downwards from the top-left
// corner, a text position the top-left corner of its line. Colours are 0x00BBGGRR, system
// colours (high bit set) resolved by the canvas.
#include <cstdint>
#include <string_view>

#include "devices/formats/ReportScreen.h"

namespace codrovan {

class ReportCanvas : public TextSurface {
  public:
    inline static constexpr int32_t kTwipsPerPixel = 15;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // Fills the canvas with its background colour.
    virtual void Clear() = 0;
    // The height of the text's extent in the selected font.
    virtual double TextHeight(std::u16string_view text) const = 0;
    virtual int32_t TextColor() const = 0;
    virtual void SetTextColor(int32_t color) = 0;
    // Text without background, its line's top-left corner at (x, y).
    virtual void DrawText(double x, double y, std::u16string_view text) = 0;
    // A line one pixel wide in the colour.
    virtual void DrawLine(double x1, double y1, double x2, double y2, int32_t color) = 0;
};

}  // namespace codrovan
