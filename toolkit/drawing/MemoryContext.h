#pragma once
// A memory device context: draws into the device-independent bitmap selected into it. Sections of
// 16, 24 and 32 bits are painted in place; QPainter cannot paint palette images, so 1, 4 and 8 bits
// draw through a 32-bit copy whose drawn pixels are mapped to the nearest table entry, and reads
// of the section's memory see what was drawn.
#include <QImage>

#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/RasterContext.h"

namespace codrovan {

class MemoryContext final : public RasterContext {
  public:
    // A context compatible with the screen, holding the platform's 1 x 1 one-bit bitmap.
    MemoryContext();
    ~MemoryContext() override;

    // Selects a section and answers the one it displaced; null (errno EBUSY) when the section is
    // selected into another context, nothing changed.
    BitmapHandle SelectBitmap(BitmapHandle bitmap);
    const BitmapHandle& Bitmap() const { return bitmap_; }

    // The selected section's memory changed outside drawing (SetBits, a colour table): the copy
    // drawn on is brought up to date before the next drawing.
    void Invalidate() { stale_ = true; }
    // The pixels taken back from the drawing copy of a palette section since the context was
    // made, for the tests that guard against work that grows faster than the pixels drawn.
    uint64_t MappedPixels() const { return mappedPixels_; }

  protected:
    void BeforePaint() override;
    void AfterPaint() override;
    void AfterPaintRows(int32_t top, int32_t bottom) override;

  private:
    void Attach();
    // Takes the memory lines from first to end (excluded) back from the drawing copy.
    void MapBack(int32_t firstLine, int32_t endLine);

    BitmapHandle bitmap_;
    QImage surface_;
    bool palette_ = false;
    bool stale_ = true;
    // The section's pixels as they were when the copy was last made or mapped back.
    std::vector<uint8_t> snapshot_;
    uint64_t mappedPixels_ = 0;
};

// The block transfers and fills of the platform on memory contexts, in logical units of each
// context. Raster operations: SRCCOPY and NOTSRCCOPY.
bool BitBlt(DeviceContext& dest, int32_t x, int32_t y, int32_t width, int32_t height, MemoryContext& source,
            int32_t xSrc, int32_t ySrc, uint32_t rop);
// StretchBlt merges the source pixels by the destination context's stretch mode.
bool StretchBlt(DeviceContext& dest, int32_t x, int32_t y, int32_t width, int32_t height,
                MemoryContext& source, int32_t xSrc, int32_t ySrc, int32_t widthSrc, int32_t heightSrc,
                uint32_t rop);
// The colour (red lowest) of the pixel at a logical point; the invalid colour outside the bitmap.
inline constexpr uint32_t kClrInvalid = 0xFFFFFFFF;
uint32_t GetPixel(MemoryContext& dc, int32_t x, int32_t y);
// Fills the rectangle (right and bottom excluded) with the brush, without an outline.
bool FillRect(DeviceContext& dc, const LRect& rect, GdiHandle brush);
// Colour-table entries of the section selected into the context; 0 without a table.
uint32_t GetDIBColorTable(MemoryContext& dc, uint32_t start, uint32_t count, std::vector<RgbQuad>& entries);
uint32_t SetDIBColorTable(MemoryContext& dc, uint32_t start, uint32_t count,
                          const std::vector<RgbQuad>& entries);

}  // namespace codrovan
