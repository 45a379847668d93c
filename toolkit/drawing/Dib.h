#pragma once
// Device-independent bitmaps in the exact memory layout of the platform: lines of a 4-byte stride,
// bottom-up or top-down, B-G-R bytes, 5-5-5 at 16 bits, colour tables of B, G, R, 0 entries; the
// info block that describes them; the pixel reads and conversions behind GetDIBits (with the
// published RLE8 and RLE4 encodings) and CreateDIBitmap; and the BMP file layout.
#include <cstdint>
#include <memory>
#include <vector>

namespace codrovan {

class DeviceContext;

inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;

struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // negative: top-down
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = kBiRgb;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// A colour-table entry as stored: blue + 256 x green + 65536 x red (the B, G, R, 0 bytes read as one
// little-endian value).
using RgbQuad = uint32_t;

struct BitmapInfo {
    BitmapInfoHeader header;
    std::vector<RgbQuad> colors;
};

// What GetObject tells of a bitmap.
struct BitmapAttributes {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
    uint8_t* bmBits = nullptr;
};

// The supported depth a bit count rounds up to (1, 4, 8, 16, 24, 32).
uint16_t SupportedDepth(int bitsPerPixel);
// Bytes of one line: bits rounded up to 32.
int64_t DibStride(int32_t width, int bitsPerPixel);

class DibSection {
  public:
    // The section the info block describes (bit count as given: 1, 4, 8, 16, 24 or 32; no
    // compression), pixels zero, the table from the block (padded with black to the depth's size).
    // Null, with errno set, when the block is invalid (EINVAL) or too large to hold (ENOMEM).
    static std::shared_ptr<DibSection> Create(const BitmapInfo& info);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    bool TopDown() const { return topDown_; }
    uint16_t BitsPerPixel() const { return bpp_; }
    int32_t Stride() const { return stride_; }
    size_t ImageSize() const { return pixels_.size(); }
    uint8_t* Bits() { return pixels_.data(); }
    const uint8_t* Bits() const { return pixels_.data(); }
    std::vector<RgbQuad>& ColorTable() { return table_; }
    const std::vector<RgbQuad>& ColorTable() const { return table_; }
    BitmapAttributes Attributes();

    // Memory line of a picture row counted from the top.
    int32_t MemoryLine(int32_t rowFromTop) const { return topDown_ ? rowFromTop : height_ - 1 - rowFromTop; }
    // The stored value of a pixel (index or packed colour) and its colour as 0x00RRGGBB.
    uint32_t Raw(int32_t x, int32_t memoryLine) const;
    void SetRaw(int32_t x, int32_t memoryLine, uint32_t value);
    uint32_t PixelRgb(int32_t x, int32_t memoryLine) const;
    // Stores a 0x00RRGGBB colour: the nearest table entry at 8 bits or fewer, 5-5-5 at 16 bits.
    void SetPixelRgb(int32_t x, int32_t memoryLine, uint32_t rgb);
    // The table entry nearest to a 0x00RRGGBB colour (the first of equals).
    uint32_t NearestIndex(uint32_t rgb) const;

    // The context the section is selected into (one at a time), null when none.
    DeviceContext* SelectedIn() const { return selectedIn_; }
    void SetSelectedIn(DeviceContext* dc) { selectedIn_ = dc; }

  private:
    DibSection() = default;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool topDown_ = false;
    uint16_t bpp_ = 0;
    int32_t stride_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<RgbQuad> table_;
    DeviceContext* selectedIn_ = nullptr;
};

using BitmapHandle = std::shared_ptr<DibSection>;

// Failures tests provoke in the calls below, as a system under memory pressure or with a full disk
// answers; all off by default.
struct DibFaults {
    // A GetDIBits size query with RLE compression requested fails with this errno (0: never).
    int rleQueryErrno = 0;
    // A BMP file write fails after this many bytes (negative: never).
    int64_t writeFailsAfter = -1;
    // CreateDIBitmap fails with this errno (0: never).
    int createBitmapErrno = 0;
};
DibFaults& Faults();

// The lines `start` to `start + lines - 1` (counted from the bottom) of the section in the format
// the header asks: bit count 0 fills in the header of the section itself; compression 0 at the
// section's depth or at 16, 24 or 32 bits, bottom-up for a positive height, top-down for a
// negative one; RLE8 from 8 bits and RLE4 from 4 bits. With `bits` null it only fills in the header
// (image size) and the colour table; otherwise it also sets `bits` to the pixel data. Answers the
// lines, or 0 with errno set.
int32_t GetDIBits(const DibSection& section, uint32_t start, uint32_t lines, std::vector<uint8_t>* bits,
                  BitmapInfo& info);

// A new bottom-up section of the header's depth holding the pixel data (uncompressed or RLE); null
// with errno set when the data do not fit the header.
BitmapHandle CreateDIBitmap(const BitmapInfo& info, const std::vector<uint8_t>& bits);

// The published run-length encodings of 8 and 4 bits per pixel, of whole lines bottom-up.
std::vector<uint8_t> EncodeRle8(const DibSection& section);
std::vector<uint8_t> EncodeRle4(const DibSection& section);

// Bitmaps that come with drawing records (metafiles of other programs), checked against their
// bytes. The size of the info block at the start of a packed bitmap (the 40-byte header or a longer
// one, or the 12-byte header of old programs, and the colour table after it); 0 when it does not fit
// the bytes or describes no bitmap this reader takes.
size_t PackedDibInfoSize(const uint8_t* data, size_t size);
// The bitmap of an info block and its pixel data: uncompressed (1, 4, 8, 16, 24 or 32 bits), RLE8
// or RLE4; colour tables of colours only (indices into a palette are not taken). Null when the data
// are shorter than the header says or the picture is larger than such data can describe.
BitmapHandle DibFromPacked(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize);

// The 14-byte file header and the info block (header and table) of a BMP file.
std::vector<uint8_t> BmpFileStart(const BitmapInfo& info);
// A whole BMP file of the section, uncompressed.
std::vector<uint8_t> BmpFile(const DibSection& section);

}  // namespace codrovan
