#pragma once
// A Windows metafile (the 16-bit record format of pictures in older forms and of .wmf files), read
// from bytes that come from outside: the header is checked, every record's size must lie within
// the bytes, every count within its record, and the object table is the size the header gives.
// Playing draws the records into any device context: shapes, text, bitmaps (packed and the oldest
// device bitmaps of one bit or true colours), regions and clipping. Palettes, pattern brushes (drawn
// hollow), escapes and the raster operations of lines are skipped; bitmaps of raster operations
// other than copying, inverting, AND, OR and XOR with the source, or filling with the brush, black
// or white, draw nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace codrovan {

class DeviceContext;

class WinMetafile {
  public:
    // The metafile of these bytes, with or without a placeable header in front; null when they do
    // not start with a valid header.
    static std::shared_ptr<const WinMetafile> FromBytes(std::vector<uint8_t> bytes);

    // The metafile without the placeable header.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // The placeable header's box (left, top, right, bottom) and units per inch; 0 units without one.
    const std::array<int16_t, 4>& Box() const { return box_; }
    uint16_t UnitsPerInch() const { return unitsPerInch_; }

    // Plays the records into the context, which has the same state and objects afterwards. Stops at
    // the end record, at a record that does not fit the bytes, or at the end. Answers the number of
    // records played.
    size_t Play(DeviceContext& dc) const;

  private:
    WinMetafile() = default;
    std::vector<uint8_t> bytes_;
    std::array<int16_t, 4> box_{};
    uint16_t unitsPerInch_ = 0;
    uint16_t objects_ = 0;
};

using WinMetafileHandle = std::shared_ptr<const WinMetafile>;

}  // namespace codrovan
