/*
 * Reads the pixels of a bitmap picture into one array of 32-bit values and answers questions about
 * them from that copy. GetData must succeed first; until then width and height are 0, so
 * single-pixel queries fall outside and the array getters give nothing. The lines stay in the
 * bottom-up order in which they were read. GetPixel, GetPixels and IsEmptyRectangle count y from
 * the top and turn it round, while GetPixelRGB and the BGR getters use the stored order.
 */
#include "toolkit/drawing/BitmapData.h"

#include <cerrno>
#include <cstring>

#include "toolkit/drawing/DIBColorInfo.h"

namespace codrovan {

bool BitmapData::GetData(const StdPicture& vData, int32_t StartLine, int32_t NumLines) {
    if (!vData) return false;
    // Cleared before the remaining checks, so that a failure from here on leaves an empty object
    // and not the previous picture's pixels.
    pixels_.clear();
    width_ = height_ = 0;
    if (vData->Type() != PictureType::Bitmap || !vData->Bitmap()) return false;
    const DibSection& s = *vData->Bitmap();
    if (s.Width() <= 0 || s.Height() <= 0 || StartLine < 0 || StartLine >= s.Height()) return false;
    // A count of 0 or one beyond the end means all remaining lines: with height 100, StartLine 90
    // and NumLines 20, 10 lines are read. The sum is 64-bit so that a huge count cannot wrap.
    if (NumLines <= 0 || static_cast<int64_t>(StartLine) + NumLines > s.Height())
        NumLines = s.Height() - StartLine;
    BitmapInfo request;
    request.header.biWidth = s.Width();
    request.header.biHeight = s.Height();
    request.header.biBitCount = 32;
    errno = 0;
    // The call without a buffer comes first, to check that the request still has the section's
    // width and 32 bits before any bytes are fetched.
    if (GetDIBits(s, static_cast<uint32_t>(StartLine), static_cast<uint32_t>(NumLines), nullptr, request) ==
            0 ||
        request.header.biWidth != s.Width() || request.header.biBitCount != 32) {
        return false;
    }
    std::vector<uint8_t> bytes;
    if (GetDIBits(s, static_cast<uint32_t>(StartLine), static_cast<uint32_t>(NumLines), &bytes, request) ==
        0) {
        return false;
    }
    // A 32-bit line needs no padding to a four-byte boundary, so the lines can be copied as one
    // block.
    pixels_.resize(static_cast<size_t>(s.Width()) * NumLines);
    std::memcpy(pixels_.data(), bytes.data(), pixels_.size() * 4);
    width_ = s.Width();
    height_ = NumLines;
    return true;
}

int32_t BitmapData::GetPixel(int32_t X, int32_t Y) const {
    if (X < 0 || X >= width_ || Y < 0 || Y >= height_) return -1;
    return DIBColorInfo::FromEntry(At(X, height_ - Y - 1) & 0xFFFFFF);
}

bool BitmapData::GetPixelRGB(int32_t X, int32_t Y, uint8_t& Red, uint8_t& Green, uint8_t& Blue) const {
    if (X < 0 || X >= width_ || Y < 0 || Y >= height_) return false;
    uint32_t v = At(X, Y);
    Blue = static_cast<uint8_t>(v);
    Green = static_cast<uint8_t>(v >> 8);
    Red = static_cast<uint8_t>(v >> 16);
    return true;
}

std::vector<std::vector<int32_t>> BitmapData::GetPixels() const {
    std::vector<std::vector<int32_t>> out(static_cast<size_t>(width_),
                                          std::vector<int32_t>(static_cast<size_t>(height_)));
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t j = 0; j < height_; ++j)
            out[x][height_ - j - 1] = DIBColorInfo::FromEntry(At(x, j) & 0xFFFFFF);
    }
    return out;
}

bool BitmapData::GetPixelsBGRBytes(std::vector<uint8_t>& Pixels) const {
    Pixels.resize(pixels_.size() * 4);
    if (!pixels_.empty()) std::memcpy(Pixels.data(), pixels_.data(), Pixels.size());
    return true;
}

bool BitmapData::GetPixelsBGR(std::vector<uint32_t>& Target) const {
    Target = pixels_;
    return true;
}

bool BitmapData::IsEmptyRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    // Five passes over every fifth line find a mark early.
    for (int32_t pass = 0; pass < 5; ++pass) {
        // y is 64-bit because y1 plus the pass and the steps of 5 may exceed the 32-bit range.
        for (int64_t y = static_cast<int64_t>(y1) + pass; y <= y2; y += 5) {
            for (int32_t x = x1; x <= x2; ++x) {
                int32_t c = GetPixel(x, static_cast<int32_t>(y));
                // GetPixel's -1 for a point outside also masks to 0xFFFFFF, so parts of the
                // rectangle beyond the bitmap count as white.
                if ((c & 0xFFFFFF) != 0xFFFFFF) return false;
            }
        }
    }
    return true;
}

}  // namespace codrovan
