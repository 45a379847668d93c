#pragma once
// The pixels of a bitmap picture as 32-bit values (blue lowest, then green, red, 0), read with a
// 32-bit bottom-up request: line 0 is the lowest line read. Served one by one or as arrays, and
// tested for blank (white) rectangles.
#include <cstdint>
#include <vector>

#include "toolkit/drawing/Picture.h"

namespace codrovan {

class BitmapData {
  public:
    bool GetData(const StdPicture& vData, int32_t StartLine = 0, int32_t NumLines = 0);
    // The colour value (red lowest) of the pixel, y counted from the top line read; -1 outside.
    int32_t GetPixel(int32_t X, int32_t Y) const;
    // The bytes of the pixel, y the line index as read (0 = the lowest); false outside.
    bool GetPixelRGB(int32_t X, int32_t Y, uint8_t& Red, uint8_t& Green, uint8_t& Blue) const;
    // Colour values indexed [x][y], y from the top.
    std::vector<std::vector<int32_t>> GetPixels() const;
    // The pixel values unchanged: bytes (0 to 3, x, line) and 32-bit values (x, line), lines as read.
    bool GetPixelsBGRBytes(std::vector<uint8_t>& Pixels) const;
    bool GetPixelsBGR(std::vector<uint32_t>& Target) const;
    bool IsEmptyRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

  private:
    uint32_t At(int32_t x, int32_t line) const { return pixels_[static_cast<size_t>(line) * width_ + x]; }
    std::vector<uint32_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace codrovan
