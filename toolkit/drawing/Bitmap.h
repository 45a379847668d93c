#pragma once
// The device-independent bitmap of the program: a DIB section of 1, 4, 8, 16, 24 or 32 bits per
// pixel selected into its own memory context, drawn on with the context, read and written as
// bytes, filled from a picture, saved as a BMP file (RLE8 and RLE4 for the negative modes), put on
// the clipboard and handed over as a bitmap or a picture. Errors are VBError with source "Bitmap".
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/MemoryContext.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

// A two-dimensional byte array indexed (byte within line, line).
struct ByteArray2D {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
    uint8_t& At(int32_t i, int32_t line) { return bytes[static_cast<size_t>(line) * width + i]; }
};

class Bitmap {
  public:
    Bitmap();
    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    void DrawBackColor(int32_t BackColor);
    void PlayMeta(const StdPicture& StdPicture, int32_t Width, int32_t Height,
                  std::optional<int32_t> BackColor = std::nullopt);
    bool CreateFromStdPicture(const StdPicture& StdPicture, int32_t Mode = 0, int32_t WidthPix = 0,
                              int32_t HeightPix = 0, const ColorCollection* Colors = nullptr,
                              bool Grayscale = false, int32_t BackColor = 0xFFFFFF);
    int32_t GetBits(std::vector<uint8_t>& Data, bool Aligned = true);
    int32_t GetBits2(ByteArray2D& Data, bool Aligned = true);
    BitmapHandle GetHandle();
    StdPicture GetStdPicture();
    void PlayStdPicture(const StdPicture& StdPicture, int32_t X = 0, int32_t Y = 0,
                        std::optional<int32_t> BackColor = std::nullopt, uint32_t DrawMode = kSrcCopy);
    bool SaveRLE(const std::u16string& Filename, const BitmapHandle& hBMPtoSave);
    void CopyToClipboard(bool AddToOpenClipboard = false);
    bool Save(const std::u16string& Filename);
    // The bytes Save writes, made in memory, for callers that embed the picture elsewhere (an
    // archive) and need no file; false, and Bytes empty, when Save would fail.
    bool GetFileBytes(std::vector<uint8_t>& Bytes);
    bool Create(int32_t Width, int32_t Height, int32_t Mode = 24, const ColorCollection* Colors = nullptr,
                bool Grayscale = false);
    bool SetBits(const std::vector<uint8_t>& Data, int32_t OriginalBytesPerLine = 0);
    MemoryContext* hDC() const { return dc_.get(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void Paint(DeviceContext& hDestDC, int32_t X, int32_t Y, int32_t nWidth, int32_t nHeight, int32_t xSrc,
               int32_t ySrc, uint32_t dwRop);
    int32_t Mode() const { return rle_ ? -static_cast<int32_t>(bpp_) : bpp_; }
    uint8_t* GetBitsPointer() const { return bits_; }

    // The colour table a new bitmap gets (entries blue lowest), as the mode table gives it.
    static std::vector<RgbQuad> DefaultTable(int bitsPerPixel, const ColorCollection* colors, bool grayscale);

  private:
    void Release();
    BitmapInfo FileInfo();
    // The file header and info block, and the pixels (`body`, which may point into `pixels` or
    // into the section); false when the section's memory is not there to write.
    bool BMPFileParts(std::vector<uint8_t>& start, std::vector<uint8_t>& pixels,
                      std::span<const uint8_t>& body);
    BitmapHandle CloneBitmap();

    uint16_t bpp_ = 0;
    bool rle_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    BitmapHandle bitmap_;
    std::unique_ptr<MemoryContext> dc_;
    BitmapHandle previous_;
    uint8_t* bits_ = nullptr;
};

}  // namespace codrovan
