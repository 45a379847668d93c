/*
 * Keeps bitmaps as pixel memory with an optional colour table and converts them to and from
 * uncompressed and run-length encoded bytes, BMP files and packed bitmaps. Pixel access works on
 * memory lines, so the encoder, the decoder and GetDIBits first turn a line counted from the
 * bottom into a memory line by the section's direction. Incoming packed data has its header and
 * sizes checked, then goes through CreateDIBitmap, which allocates with DibSection::Create and
 * copies or decodes into the result. Outgoing data runs through GetDIBits, which BmpFile uses
 * before putting a file header in front. Create, GetDIBits and CreateDIBitmap report failure by a
 * null or 0 result with errno set, and the shared Faults() record can force some of those
 * failures.
 */
#include "toolkit/drawing/Dib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace codrovan {

namespace {

// The largest pixel block a section may have: larger requests fail as the platform's do.
constexpr int64_t kMaxImageBytes = int64_t{1} << 30;

bool ValidDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Turns 0xRRGGBB into the stored value of a true-colour depth. At 16 bits each channel keeps its
// top five bits: 0xFF8040 gives 31, 16 and 8, packed as 0x7E08. At 24 and 32 bits the colour
// passes through without its top byte.
uint32_t Pack(uint32_t rgb, int bpp) {
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (bpp == 16) return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    return rgb & 0xFFFFFF;
}

// Writes the lowest byte first whatever the byte order of the host, as the BMP format requires.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// One run-length encoder for both depths: runs of equal pixels as (count, value), other pixels as
// literal groups of three or more (0, n, values, padded to a 16-bit boundary), each line ending with
// (0, 0) and the bitmap with (0, 1).
std::vector<uint8_t> EncodeRle(const DibSection& s, int bits, uint32_t start, uint32_t lines) {
    std::vector<uint8_t> out;
    const int32_t w = s.Width();
    // Holds one pixel per byte at either depth, so the search for runs below need not know about
    // nibbles.
    std::vector<uint8_t> v(static_cast<size_t>(w));
    for (uint32_t j = 0; j < lines; ++j) {
        int32_t fromBottom = static_cast<int32_t>(start + j);
        int32_t memoryLine = s.TopDown() ? s.Height() - 1 - fromBottom : fromBottom;
        if (s.BitsPerPixel() == 8) {
            std::memcpy(v.data(),
                        s.Bits() + static_cast<size_t>(memoryLine) * static_cast<size_t>(s.Stride()),
                        v.size());
        } else {
            for (int32_t x = 0; x < w; ++x)
                v[static_cast<size_t>(x)] = static_cast<uint8_t>(s.Raw(x, memoryLine));
        }
        int32_t x = 0;
        while (x < w) {
            // The count must fit one byte, so 300 equal pixels become a run of 255 and one of 45.
            int32_t run = 1;
            while (x + run < w && run < 255 && v[x + run] == v[x]) ++run;
            if (run >= 2) {
                out.push_back(static_cast<uint8_t>(run));
                // At 4 bits the value byte carries two pixels that the decoder uses in turn, so a
                // run of one colour repeats it in both nibbles.
                out.push_back(bits == 8 ? v[x] : static_cast<uint8_t>(v[x] << 4 | v[x]));
                x += run;
                continue;
            }
            int32_t n = 0;
            while (x + n < w && n < 255) {
                if (x + n + 1 < w && v[x + n] == v[x + n + 1]) break;
                ++n;
            }
            if (n == 0) n = 1;
            // After a zero byte, the values 0, 1 and 2 mean line end, bitmap end and a position
            // jump, so a literal group cannot be shorter than three. One or two pixels go out as
            // runs of one instead.
            if (n >= 3) {
                out.push_back(0);
                out.push_back(static_cast<uint8_t>(n));
                size_t begin = out.size();
                if (bits == 8) {
                    for (int32_t i = 0; i < n; ++i) out.push_back(v[x + i]);
                } else {
                    // Two pixels share a byte, the left one in the high nibble. Five pixels take
                    // three bytes with the last low nibble 0, and the padding below makes it four.
                    for (int32_t i = 0; i < n; i += 2) {
                        uint8_t hi = v[x + i];
                        uint8_t lo = i + 1 < n ? v[x + i + 1] : 0;
                        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
                    }
                }
                if ((out.size() - begin) % 2) out.push_back(0);
            } else {
                for (int32_t i = 0; i < n; ++i) {
                    out.push_back(1);
                    out.push_back(bits == 8 ? v[x + i] : static_cast<uint8_t>(v[x + i] << 4));
                }
            }
            x += n;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

// Decodes an RLE stream into a bottom-up section; every count is checked against the line and the
// bytes left.
bool DecodeRle(const std::vector<uint8_t>& in, int bits, DibSection& s) {
    int32_t x = 0, y = 0;  // y counts from the bottom
    size_t i = 0;
    // Pixels outside the section are dropped, but x still advances, so an overlong line cannot
    // spill into the next one.
    auto put = [&](uint32_t value) {
        if (x < s.Width() && y < s.Height()) s.SetRaw(x, s.TopDown() ? s.Height() - 1 - y : y, value);
        ++x;
    };
    // A stream that stops without the end marker still counts as decoded; pixels it never reached
    // keep the value they had in the section.
    while (i + 1 < in.size()) {
        uint8_t count = in[i], value = in[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two nibbles, high first: count 5 with value 0x12 gives 1
            // 2 1 2 1.
            for (int c = 0; c < count; ++c) put(bits == 8 ? value : (c % 2 == 0 ? value >> 4 : value & 0xF));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            // The jump moves right and up by the next two bytes. The pixels passed over are not
            // written.
            if (i + 1 >= in.size()) return false;
            x += in[i];
            y += in[i + 1];
            i += 2;
        } else {
            // Literal pixels: at 4 bits, five of them occupy (5 + 1) / 2 = 3 bytes, and with the
            // padding byte the position moves on by 4.
            size_t bytes = bits == 8 ? value : (value + 1u) / 2;
            // The loop condition guarantees that i is at most the input size here, so the
            // subtraction cannot wrap.
            if (bytes > in.size() - i) return false;
            for (int c = 0; c < value; ++c) {
                put(bits == 8 ? in[i + c] : (c % 2 == 0 ? in[i + c / 2] >> 4 : in[i + c / 2] & 0xF));
            }
            // The padding byte may be absent at the end of the input; i then lies one past the
            // size and the loop ends.
            i += bytes + (bytes % 2);
        }
        // y may equal the height, as it does after the last line's end mark, so that the end
        // marker can still be read. Beyond that nothing more could be drawn.
        if (y > s.Height()) return true;
    }
    return true;
}

}  // namespace

// One record for the whole process, created on first use. A nonzero rleQueryErrno makes run-length
// size queries in GetDIBits fail with that errno, and createBitmapErrno does the same for
// CreateDIBitmap; a value stays in force until it is set back to 0.
DibFaults& Faults() {
    static DibFaults faults;
    return faults;
}

// Rounds up to the next depth that ValidDepth accepts: 15 becomes 16, anything below 1 becomes 1
// and anything above 32 becomes 32.
uint16_t SupportedDepth(int bitsPerPixel) {
    if (bitsPerPixel <= 1) return 1;
    if (bitsPerPixel <= 4) return 4;
    if (bitsPerPixel <= 8) return 8;
    if (bitsPerPixel <= 16) return 16;
    if (bitsPerPixel <= 24) return 24;
    return 32;
}

// Bytes per line, padded to a multiple of four: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32
// = 4 words, 16 bytes. The product is taken in 64 bits because a wide line's bit count can exceed
// 32.
int64_t DibStride(int32_t width, int bitsPerPixel) {
    return (static_cast<int64_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

std::shared_ptr<DibSection> DibSection::Create(const BitmapInfo& info) {
    const BitmapInfoHeader& h = info.header;
    // Only uncompressed layouts are stored; CreateDIBitmap clears the compression before it calls
    // here. The smallest 32-bit height is refused because it has no positive counterpart.
    if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<int32_t>::min() || !ValidDepth(h.biBitCount) ||
        h.biCompression != kBiRgb) {
        errno = EINVAL;
        return nullptr;
    }
    int64_t stride = DibStride(h.biWidth, h.biBitCount);
    int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    if (stride * height > kMaxImageBytes) {
        errno = ENOMEM;
        return nullptr;
    }
    std::shared_ptr<DibSection> s(new DibSection);
    s->width_ = h.biWidth;
    s->height_ = static_cast<int32_t>(height);
    // A negative height means the top line comes first in memory. From here on the direction lives
    // in this flag and height_ is positive.
    s->topDown_ = h.biHeight < 0;
    s->bpp_ = h.biBitCount;
    s->stride_ = static_cast<int32_t>(stride);
    s->pixels_.assign(static_cast<size_t>(stride * height), 0);
    if (h.biBitCount <= 8) {
        // The table gets its full size of 2, 16 or 256 entries, so any index a pixel can hold
        // finds one. Colours not supplied stay black and surplus ones are ignored.
        s->table_.assign(size_t{1} << h.biBitCount, 0);
        for (size_t i = 0; i < s->table_.size() && i < info.colors.size(); ++i)
            s->table_[i] = info.colors[i] & 0xFFFFFF;
    }
    return s;
}

// The last field points at the section's own pixels: writes through it change the bitmap, and it
// must not be used after the section is gone.
BitmapAttributes DibSection::Attributes() {
    return {0, width_, height_, stride_, 1, bpp_, pixels_.data()};
}

// Returns the stored value, which is a table index up to 8 bits and a packed colour above. Lines
// count in memory order, and neither coordinate is checked, so callers must stay within the
// section.
uint32_t DibSection::Raw(int32_t x, int32_t memoryLine) const {
    const uint8_t* line = pixels_.data() + static_cast<size_t>(memoryLine) * static_cast<size_t>(stride_);
    switch (bpp_) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            return (line[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return x % 2 == 0 ? line[x / 2] >> 4 : line[x / 2] & 0xF;
        case 8:
            return line[x];
        case 16:
            return static_cast<uint32_t>(line[2 * x] | line[2 * x + 1] << 8);
        case 24:
            return static_cast<uint32_t>(line[3 * x] | line[3 * x + 1] << 8 | line[3 * x + 2] << 16);
        default:
            return static_cast<uint32_t>(line[4 * x] | line[4 * x + 1] << 8 | line[4 * x + 2] << 16);
    }
}

// Counterpart of Raw with the same unchecked coordinates. Below 8 bits it rewrites only the
// pixel's own bits, leaving its neighbours in the byte alone, and bits of the value beyond the
// depth are cut off.
void DibSection::SetRaw(int32_t x, int32_t memoryLine, uint32_t value) {
    uint8_t* line = pixels_.data() + static_cast<size_t>(memoryLine) * static_cast<size_t>(stride_);
    switch (bpp_) {
        case 1: {
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            line[x / 8] = static_cast<uint8_t>(value & 1 ? line[x / 8] | bit : line[x / 8] & ~bit);
            break;
        }
        case 4:
            line[x / 2] = static_cast<uint8_t>(x % 2 == 0 ? (line[x / 2] & 0x0F) | (value & 0xF) << 4
                                                          : (line[x / 2] & 0xF0) | (value & 0xF));
            break;
        case 8:
            line[x] = static_cast<uint8_t>(value);
            break;
        case 16:
            line[2 * x] = static_cast<uint8_t>(value);
            line[2 * x + 1] = static_cast<uint8_t>(value >> 8);
            break;
        case 24:
            line[3 * x] = static_cast<uint8_t>(value);
            line[3 * x + 1] = static_cast<uint8_t>(value >> 8);
            line[3 * x + 2] = static_cast<uint8_t>(value >> 16);
            break;
        default:
            line[4 * x] = static_cast<uint8_t>(value);
            line[4 * x + 1] = static_cast<uint8_t>(value >> 8);
            line[4 * x + 2] = static_cast<uint8_t>(value >> 16);
            line[4 * x + 3] = 0;
            break;
    }
}

// Gives 0xRRGGBB at any depth, with black for an index outside the table.
uint32_t DibSection::PixelRgb(int32_t x, int32_t memoryLine) const {
    uint32_t v = Raw(x, memoryLine);
    if (bpp_ <= 8) return v < table_.size() ? table_[v] & 0xFFFFFF : 0;
    if (bpp_ == 16) {
        uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // Repeats a channel's top bits in its low ones so that the full range is reached: 31
        // becomes 255 rather than 248, and 16 becomes 132.
        return ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
    }
    return v & 0xFFFFFF;
}

// Storing may lose precision: a 16-bit section given 0xFF8040 reads back as 0xFF8442, and an
// indexed one takes the nearest table colour.
void DibSection::SetPixelRgb(int32_t x, int32_t memoryLine, uint32_t rgb) {
    SetRaw(x, memoryLine, bpp_ <= 8 ? NearestIndex(rgb & 0xFFFFFF) : Pack(rgb, bpp_));
}

// Searches the table for the smallest sum of squared channel differences. Equal distances go to
// the lowest index, and an exact match ends the search early.
uint32_t DibSection::NearestIndex(uint32_t rgb) const {
    uint32_t best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < table_.size(); ++i) {
        // The signed 64-bit cast matters: with unsigned operands a darker table entry would wrap
        // instead of giving a negative difference.
        int64_t dr = static_cast<int64_t>((table_[i] >> 16) & 0xFF) - ((rgb >> 16) & 0xFF);
        int64_t dg = static_cast<int64_t>((table_[i] >> 8) & 0xFF) - ((rgb >> 8) & 0xFF);
        int64_t db = static_cast<int64_t>(table_[i] & 0xFF) - (rgb & 0xFF);
        int64_t d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint32_t>(i);
            if (d == 0) break;
        }
    }
    return best;
}

// Serves three calls: a bit count of 0 asks for the section's format, null bits ask for the size
// and colour table, and otherwise the lines are copied or converted too. `start` counts from the
// bottom line in either direction. Answers the number of lines, or 0 with errno set.
int32_t GetDIBits(const DibSection& s, uint32_t start, uint32_t lines, std::vector<uint8_t>* bits,
                  BitmapInfo& info) {
    BitmapInfoHeader& h = info.header;
    if (h.biSize < 40) {
        errno = EINVAL;
        return 0;
    }
    // The format query ignores `start`, `lines` and `bits`; the height comes back negative for a
    // top-down section.
    if (h.biBitCount == 0) {
        h.biWidth = s.Width();
        h.biHeight = s.TopDown() ? -s.Height() : s.Height();
        h.biPlanes = 1;
        h.biBitCount = s.BitsPerPixel();
        h.biCompression = kBiRgb;
        h.biSizeImage = static_cast<uint32_t>(s.ImageSize());
        return s.Height();
    }
    if (h.biWidth != s.Width() || start >= static_cast<uint32_t>(s.Height()) || lines == 0) {
        errno = EINVAL;
        return 0;
    }
    // Cuts the request at the top line: height 10, start 8 and 5 lines leaves 2. The check above
    // keeps the subtraction from wrapping.
    lines = std::min<uint32_t>(lines, static_cast<uint32_t>(s.Height()) - start);
    if (h.biCompression == kBiRle8 || h.biCompression == kBiRle4) {
        int depth = h.biCompression == kBiRle8 ? 8 : 4;
        // Run-length output is not converted between depths; the indices are written as stored.
        if (h.biBitCount != depth || s.BitsPerPixel() != depth) {
            errno = EINVAL;
            return 0;
        }
        if (!bits && Faults().rleQueryErrno != 0) {
            errno = Faults().rleQueryErrno;
            return 0;
        }
        // The encoded size is known only after encoding, so a size query does the full work as
        // well.
        std::vector<uint8_t> encoded = EncodeRle(s, depth, start, lines);
        // The header now describes just the encoded lines, with a positive height because the
        // stream runs bottom-up.
        h.biHeight = static_cast<int32_t>(lines);
        h.biSizeImage = static_cast<uint32_t>(encoded.size());
        info.colors = s.ColorTable();
        h.biClrUsed = static_cast<uint32_t>(info.colors.size());
        if (bits) *bits = std::move(encoded);
        return static_cast<int32_t>(lines);
    }
    // An indexed format is given only at the section's own depth, since no palette is made here.
    // 16, 24 and 32 bits can be asked of any section.
    if (h.biCompression != kBiRgb || !ValidDepth(h.biBitCount) ||
        (h.biBitCount <= 8 && h.biBitCount != s.BitsPerPixel())) {
        errno = EINVAL;
        return 0;
    }
    const int depth = h.biBitCount;
    const int64_t stride = DibStride(s.Width(), depth);
    h.biSizeImage = static_cast<uint32_t>(stride * lines);
    if (depth <= 8) {
        info.colors = s.ColorTable();
        h.biClrUsed = static_cast<uint32_t>(info.colors.size());
    } else {
        info.colors.clear();
        h.biClrUsed = 0;
    }
    if (!bits) return static_cast<int32_t>(lines);
    bits->assign(static_cast<size_t>(stride) * lines, 0);
    const bool topDownOut = h.biHeight < 0;
    for (uint32_t j = 0; j < lines; ++j) {
        uint32_t fromBottom = topDownOut ? start + lines - 1 - j : start + j;
        int32_t memoryLine = s.TopDown() ? s.Height() - 1 - static_cast<int32_t>(fromBottom)
                                         : static_cast<int32_t>(fromBottom);
        uint8_t* out = bits->data() + static_cast<size_t>(stride) * j;
        // Equal width and depth mean equal stride, so the whole line is copied, padding included.
        if (depth == s.BitsPerPixel()) {
            std::memcpy(out, s.Bits() + static_cast<size_t>(memoryLine) * static_cast<size_t>(s.Stride()),
                        static_cast<size_t>(stride));
            continue;
        }
        for (int32_t x = 0; x < s.Width(); ++x) {
            // Goes through the RGB colour, which resolves table indices, then writes the value's
            // low bytes first. Padding at the line end stays 0 from the assign above.
            uint32_t v = Pack(s.PixelRgb(x, memoryLine), depth);
            size_t each = static_cast<size_t>(depth / 8);
            for (size_t b = 0; b < each; ++b)
                out[static_cast<size_t>(x) * each + b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
    return static_cast<int32_t>(lines);
}

BitmapHandle CreateDIBitmap(const BitmapInfo& info, const std::vector<uint8_t>& bits) {
    if (Faults().createBitmapErrno != 0) {
        errno = Faults().createBitmapErrno;
        return nullptr;
    }
    // The section is created uncompressed even for run-length input, with a positive height
    // because such streams start at the bottom line.
    BitmapInfo plain = info;
    plain.header.biCompression = kBiRgb;
    uint32_t compression = info.header.biCompression;
    if (compression != kBiRgb) plain.header.biHeight = std::abs(info.header.biHeight);
    BitmapHandle s = DibSection::Create(plain);
    if (!s) return nullptr;
    if (compression == kBiRgb) {
        // Too few bytes fail, while bytes beyond the image size are ignored. The input must
        // already have the padded stride of DibStride.
        if (bits.size() < s->ImageSize()) {
            errno = EINVAL;
            return nullptr;
        }
        std::memcpy(s->Bits(), bits.data(), s->ImageSize());
        return s;
    }
    // Any other compression leaves depth 0 and is refused, as is a bit count that does not match
    // the encoding.
    int depth = compression == kBiRle8 ? 8 : compression == kBiRle4 ? 4 : 0;
    if (depth == 0 || depth != info.header.biBitCount || !DecodeRle(bits, depth, *s)) {
        errno = EINVAL;
        return nullptr;
    }
    return s;
}

std::vector<uint8_t> EncodeRle8(const DibSection& section) {
    return EncodeRle(section, 8, 0, static_cast<uint32_t>(section.Height()));
}

// Needs a section whose pixel values fit in 4 bits; larger ones would run into the neighbouring
// pixel's nibble.
std::vector<uint8_t> EncodeRle4(const DibSection& section) {
    return EncodeRle(section, 4, 0, static_cast<uint32_t>(section.Height()));
}

// Writes all that precedes the pixels; the caller appends them. biSizeImage must be filled in
// beforehand, as GetDIBits does, because the file size is computed from it.
std::vector<uint8_t> BmpFileStart(const BitmapInfo& info) {
    std::vector<uint8_t> out;
    const BitmapInfoHeader& h = info.header;
    uint32_t table = static_cast<uint32_t>(info.colors.size()) * 4;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + table + h.biSizeImage);
    Put16(out, 0);
    Put16(out, 0);
    // Offset of the pixels from the start of the file: with 256 colours, 14 + 40 + 1024 = 1078.
    Put32(out, 14 + 40 + table);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(h.biWidth));
    Put32(out, static_cast<uint32_t>(h.biHeight));
    Put16(out, h.biPlanes);
    Put16(out, h.biBitCount);
    Put32(out, h.biCompression);
    Put32(out, h.biSizeImage);
    Put32(out, static_cast<uint32_t>(h.biXPelsPerMeter));
    Put32(out, static_cast<uint32_t>(h.biYPelsPerMeter));
    Put32(out, static_cast<uint32_t>(info.colors.size()));
    Put32(out, 0);
    for (RgbQuad c : info.colors) Put32(out, c & 0xFFFFFF);
    return out;
}

std::vector<uint8_t> BmpFile(const DibSection& section) {
    BitmapInfo info;
    info.header.biWidth = section.Width();
    // The positive height asks GetDIBits for bottom-up lines, so a top-down section is turned over
    // for the file.
    info.header.biHeight = section.Height();
    info.header.biBitCount = section.BitsPerPixel();
    std::vector<uint8_t> bits;
    if (GetDIBits(section, 0, static_cast<uint32_t>(section.Height()), &bits, info) == 0) return {};
    std::vector<uint8_t> out = BmpFileStart(info);
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

namespace {

// What an info block of a packed bitmap says, once its sizes are checked.
struct PackedHeader {
    // biSize is set to 40 after reading, whatever the size of the block it came from.
    BitmapInfoHeader header;
    size_t tableAt = 0;
    size_t tableEntries = 0;
    size_t entryBytes = 4;
    size_t infoSize = 0;
};

// A run-length picture may claim far more pixels than its bytes hold; beyond this many pixels, or
// this many per byte of data, it is refused rather than allocated.
constexpr int64_t kMaxRlePixels = int64_t{1} << 24;
// At this ratio a 1024 by 1024 picture needs at least 2048 bytes of data.
constexpr int64_t kMaxRlePixelsPerByte = 512;

// Reads the header byte by byte, so the data needs no alignment. The 12-byte minimum covers the
// old header and the check for 40 covers the fields of the newer one. Only uncompressed and the
// two run-length formats pass.
bool ReadPackedHeader(const uint8_t* p, size_t n, PackedHeader& out) {
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(p[at] | p[at + 1] << 8); };
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
    };
    if (!p || n < 12) return false;
    uint32_t size = u32(0);
    BitmapInfoHeader& h = out.header;
    if (size == 12) {
        // The old header: 16-bit sizes and three-byte table entries.
        h.biWidth = u16(4);
        h.biHeight = u16(6);
        h.biBitCount = u16(10);
        h.biCompression = kBiRgb;
        out.entryBytes = 3;
        out.tableEntries = h.biBitCount <= 8 ? size_t{1} << h.biBitCount : 0;
    } else {
        if (size < 40 || size > n) return false;
        h.biWidth = static_cast<int32_t>(u32(4));
        h.biHeight = static_cast<int32_t>(u32(8));
        h.biBitCount = u16(14);
        h.biCompression = u32(16);
        uint32_t used = u32(32);
        if (h.biBitCount <= 8) {
            // A count of 0 stands for the full table, so 256 entries at 8 bits.
            size_t full = size_t{1} << h.biBitCount;
            out.tableEntries = used == 0 ? full : std::min<size_t>(used, full);
        } else {
            // A table beside true colours only advises a palette; it still lies before the pixels.
            out.tableEntries = used;
        }
    }
    if (!ValidDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == std::numeric_limits<int32_t>::min()) {
        return false;
    }
    bool rle = h.biCompression == kBiRle8 || h.biCompression == kBiRle4;
    if (h.biCompression != kBiRgb && !rle) return false;
    if (rle && (h.biHeight < 0 || h.biBitCount != (h.biCompression == kBiRle8 ? 8 : 4))) return false;
    out.tableAt = size;
    // Dividing the remaining bytes avoids a product that a huge entry count could overflow.
    if (out.tableEntries > (n - size) / out.entryBytes) return false;
    // With 256 colours this is 40 + 1024 = 1064 for a 40-byte header and 12 + 768 = 780 for the
    // old one.
    out.infoSize = size + out.tableEntries * out.entryBytes;
    // DibSection::Create refuses headers below 40 bytes, so the old 12-byte size cannot be passed
    // on.
    h.biSize = 40;
    return true;
}

}  // namespace

// The result is the offset of the pixels in a bitmap stored in one block, and 0 means the header
// was refused.
size_t PackedDibInfoSize(const uint8_t* data, size_t size) {
    PackedHeader h;
    return ReadPackedHeader(data, size, h) ? h.infoSize : 0;
}

// Takes header and pixels as separate buffers, so they need not adjoin. All checks on claimed size
// come before CreateDIBitmap allocates.
BitmapHandle DibFromPacked(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
    PackedHeader h;
    if (!ReadPackedHeader(info, infoSize, h) || (!bits && bitsSize > 0)) return nullptr;
    const int64_t height =
        h.header.biHeight < 0 ? -static_cast<int64_t>(h.header.biHeight) : h.header.biHeight;
    const int64_t pixels = static_cast<int64_t>(h.header.biWidth) * height;
    if (h.header.biCompression == kBiRgb) {
        // Uncompressed pixels must all be there: the bytes bound the allocation.
        if (DibStride(h.header.biWidth, h.header.biBitCount) > static_cast<int64_t>(bitsSize) / height)
            return nullptr;
    } else if (pixels > kMaxRlePixels || pixels / kMaxRlePixelsPerByte > static_cast<int64_t>(bitsSize)) {
        return nullptr;
    }
    BitmapInfo bi;
    bi.header = h.header;
    bi.colors.reserve(h.tableEntries);
    // A table beside true colours is not carried over; it counted only towards the info size.
    if (h.header.biBitCount <= 8) {
        for (size_t i = 0; i < h.tableEntries; ++i) {
            // Entries lie blue, green, red, which makes 0xRRGGBB. The fourth byte of a newer entry
            // is not read, so both entry sizes share this line.
            const uint8_t* e = info + h.tableAt + i * h.entryBytes;
            bi.colors.push_back(static_cast<RgbQuad>(e[0] | e[1] << 8 | e[2] << 16));
        }
    }
    return CreateDIBitmap(bi, std::vector<uint8_t>(bits, bits + bitsSize));
}

}  // namespace codrovan
