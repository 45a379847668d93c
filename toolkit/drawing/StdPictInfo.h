#pragma once
// Inspection of one picture object: colour depth, resolution, size, uncompressed size and the
// tests on its colour table (which select the picture's bitmap into a memory context of their own
// for the test's duration).
#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

class MemoryContext;

class StdPictInfo {
  public:
    uint8_t ColorDepth() const;
    int16_t DPIx() const;
    int16_t DPIy() const;
    // Bytes per line x lines of the bitmap, as a decimal number.
    double UncompressedSize() const;
    int16_t PixelsPerMeterX() const;
    int16_t PixelsPerMeterY() const;
    BitmapHandle hDIB() const;
    bool IsGrayscale();
    bool IsBlackWhite();
    int32_t UniqueColorCount();
    const StdPicture& Picture() const { return picture_; }
    void SetPicture(const StdPicture& NewPict);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    std::vector<int32_t> GetColorTable(bool distinctOnly);
    std::optional<ColorCollection> GetColors(bool distinctOnly);
    bool HasColorTable();

  private:
    // Runs a test with the picture's bitmap selected into a memory context; false when it cannot
    // be selected.
    template <typename F>
    bool WithContext(F&& test);

    StdPicture picture_;
    BitmapAttributes attributes_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace codrovan
