/*
 * Reads icon files into a colour section and a one-bit mask, writes them back, and draws icons
 * onto a memory context. FromFile picks one directory entry and passes its bytes to ReadPng or
 * ReadDib, which fill the same pair of sections; FromBitmaps takes such a pair ready-made. A
 * missing colour image marks a monochrome icon, whose mask is twice the icon's height, and the
 * height, export and drawing code all branch on that. Drawing and GetIconInfo work on copies, so a
 * finished Icon is not changed through them.
 */
#include "toolkit/drawing/Icon.h"

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "toolkit/drawing/MemoryContext.h"

namespace codrovan {

namespace {

// Entries larger than this are no icons the platform draws; the cap also bounds every allocation.
constexpr int32_t kMaxSide = 256;

// Little-endian, as icon files store their numbers. Neither this nor U32 checks a length, so the
// caller must have tested the size first.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The positive height makes a bottom-up section, the line order of BMP entries, which lets ReadDib
// copy whole blocks. Callers test the result for null.
BitmapHandle NewSection(int32_t width, int32_t height, uint16_t bpp, std::vector<RgbQuad> table) {
    BitmapInfo info;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biBitCount = bpp;
    info.colors = std::move(table);
    return DibSection::Create(info);
}

// Index 0 is black and index 1 white, so a set bit means transparent.
BitmapHandle NewMask(int32_t width, int32_t height) {
    return NewSection(width, height, 1, {0, 0xFFFFFF});
}

struct Entry {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitCount = 0;
    uint32_t bytes = 0;
    uint32_t offset = 0;
};

bool IsPng(const uint8_t* p, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::memcmp(p, kSignature, 8) == 0;
}

// A PNG entry: the colour image keeps the alpha channel, the mask marks the fully transparent pixels.
bool ReadPng(const uint8_t* p, size_t size, BitmapHandle& color, BitmapHandle& mask) {
    // The size sits in the IHDR chunk; a picture beyond the cap is refused before it is decoded.
    if (size < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
    // PNG numbers are big-endian, unlike the rest of an icon file: 00 00 01 00 is 256, the largest
    // side accepted. The width follows the 8-byte signature and the chunk's length and type, hence
    // offset 16.
    uint32_t w = static_cast<uint32_t>(p[16]) << 24 | p[17] << 16 | p[18] << 8 | p[19];
    uint32_t h = static_cast<uint32_t>(p[20]) << 24 | p[21] << 16 | p[22] << 8 | p[23];
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    QImage image;
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !image.loadFromData(p, static_cast<int>(size), "PNG")) {
        return false;
    }
    // The decoded picture must have the size that was checked against the cap, since the sections
    // are allocated from it.
    if (image.width() != static_cast<int>(w) || image.height() != static_cast<int>(h)) return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    color = NewSection(image.width(), image.height(), 32, {});
    mask = NewMask(image.width(), image.height());
    if (!color || !mask) return false;
    for (int32_t row = 0; row < image.height(); ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        // QImage counts its lines from the top while the section is stored bottom-up; MemoryLine
        // translates the row.
        uint8_t* out = color->Bits() + static_cast<size_t>(color->MemoryLine(row)) * color->Stride();
        for (int32_t x = 0; x < image.width(); ++x) {
            int alpha = qAlpha(in[x]);
            // Transparent pixels hold black, so that the XOR of a drawing without blending leaves
            // the background.
            uint32_t v = alpha == 0 ? 0 : in[x];
            std::memcpy(out + 4 * x, &v, 4);
            if (alpha == 0) mask->SetRaw(x, mask->MemoryLine(row), 1);
        }
    }
    return true;
}

// A BMP entry: an info header whose height counts the image and the mask, the colour table, the
// image lines and the mask lines, all bottom-up.
bool ReadDib(const uint8_t* p, size_t size, BitmapHandle& color, BitmapHandle& mask) {
    // The fixed fields read below end at byte 36, so a 40-byte minimum covers them all before the
    // first read.
    if (size < 40) return false;
    uint32_t headerSize = U32(p);
    int32_t width = static_cast<int32_t>(U32(p + 4));
    int32_t doubleHeight = static_cast<int32_t>(U32(p + 8));
    uint16_t planes = U16(p + 12);
    uint16_t bpp = U16(p + 14);
    uint32_t compression = U32(p + 16);
    uint32_t used = U32(p + 32);
    if (headerSize < 40 || headerSize > size || planes != 1 || compression != kBiRgb) return false;
    // A double height of at least 2 leaves one image line after halving. Negative sizes, which
    // would mean top-down lines, are refused too.
    if (width <= 0 || width > kMaxSide || doubleHeight <= 1 || doubleHeight > 2 * kMaxSide) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
    int32_t height = doubleHeight / 2;
    // Up to 8 bits the table has its full size unless the header says fewer; deeper images may
    // carry a table the pixels do not use, which is skipped.
    uint64_t tableCount = used;
    if (bpp <= 8) {
        uint64_t full = uint64_t{1} << bpp;
        if (used > full) return false;
        if (used == 0) tableCount = full;
    } else if (used > 256) {
        return false;
    }
    // The sums are in 64 bits so that a large header size cannot wrap. A 32 x 32 entry of 4 bits
    // needs 40 + 64 bytes for header and table, 512 for the image and 128 for the mask, 744 in
    // all; a shorter entry is refused.
    uint64_t tableEnd = uint64_t{headerSize} + 4 * tableCount;
    uint64_t xorBytes = static_cast<uint64_t>(DibStride(width, bpp)) * static_cast<uint64_t>(height);
    uint64_t andBytes = static_cast<uint64_t>(DibStride(width, 1)) * static_cast<uint64_t>(height);
    if (tableEnd + xorBytes + andBytes > size) return false;
    std::vector<RgbQuad> table;
    // The fourth byte of a table entry is cleared, so that white compares equal to 0xFFFFFF in the
    // monochrome test below.
    for (uint64_t i = 0; bpp <= 8 && i < tableCount; ++i)
        table.push_back(U32(p + headerSize + 4 * i) & 0xFFFFFF);
    const uint8_t* xorBits = p + tableEnd;
    const uint8_t* andBits = xorBits + xorBytes;
    // A two-colour black and white image is a monochrome icon: the platform keeps it without a
    // colour image, as one mask of twice the height with the AND mask on top.
    if (bpp == 1 && table.size() == 2 && table[0] == 0 && table[1] == 0xFFFFFF) {
        mask = NewMask(width, 2 * height);
        if (!mask) return false;
        // In a bottom-up section the first bytes are the lowest lines. The XOR image copied first
        // therefore becomes the lower half and the AND mask after it the upper half.
        std::memcpy(mask->Bits(), xorBits, xorBytes);
        std::memcpy(mask->Bits() + xorBytes, andBits, andBytes);
        color.reset();
        return true;
    }
    color = NewSection(width, height, bpp, table);
    mask = NewMask(width, height);
    if (!color || !mask) return false;
    std::memcpy(color->Bits(), xorBits, xorBytes);
    std::memcpy(mask->Bits(), andBits, andBytes);
    return true;
}

// A 32-bit image whose fourth bytes are all 0 counts as having no alpha channel. Blending it would
// make every pixel fully transparent, so it is drawn through its mask instead.
bool HasAlpha(const DibSection& s) {
    if (s.BitsPerPixel() != 32) return false;
    for (size_t i = 3; i < s.ImageSize(); i += 4) {
        if (s.Bits()[i] != 0) return true;
    }
    return false;
}

}  // namespace

BitmapHandle CopySection(const DibSection& section) {
    BitmapInfo info;
    info.header.biWidth = section.Width();
    // The copy keeps the line direction of its source, which is what allows the pixels to be
    // copied as one block.
    info.header.biHeight = section.TopDown() ? -section.Height() : section.Height();
    info.header.biBitCount = section.BitsPerPixel();
    info.colors = section.ColorTable();
    BitmapHandle copy = DibSection::Create(info);
    if (copy) std::memcpy(copy->Bits(), section.Bits(), section.ImageSize());
    return copy;
}

std::shared_ptr<const Icon> Icon::FromFile(const std::vector<uint8_t>& bytes, int32_t size) {
    const size_t n = bytes.size();
    if (n < 6) return nullptr;
    const uint8_t* p = bytes.data();
    uint16_t count = U16(p + 4);
    if (U16(p) != 0 || U16(p + 2) != 1 || count == 0) return nullptr;
    // The directory is a 6-byte header and 16 bytes for each entry, and must fit whole before any
    // entry is read.
    if (6 + 16 * static_cast<size_t>(count) > n) return nullptr;
    std::vector<Entry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* e = p + 6 + 16 * static_cast<size_t>(i);
        Entry entry;
        // One byte cannot hold 256, so the format writes that size as 0.
        entry.width = e[0] == 0 ? 256 : e[0];
        entry.height = e[1] == 0 ? 256 : e[1];
        entry.bitCount = U16(e + 6);
        entry.bytes = U32(e + 8);
        entry.offset = U32(e + 12);
        // An entry reaching past the end of the file is dropped and the others stay in the choice.
        // The 64-bit sum keeps offset plus length from wrapping.
        if (uint64_t{entry.offset} + entry.bytes > n) continue;
        entries.push_back(entry);
    }
    const Entry* best = nullptr;
    for (const Entry& e : entries) {
        if (!best) {
            best = &e;
            continue;
        }
        // Distance is the sum of both side differences. For size 32, entries of 16 x 16 and 48 x
        // 48 both score 32, and the greater bit count given in the directory decides.
        int32_t d = std::abs(e.width - size) + std::abs(e.height - size);
        int32_t bestD = std::abs(best->width - size) + std::abs(best->height - size);
        if (d < bestD || (d == bestD && e.bitCount > best->bitCount)) best = &e;
    }
    if (!best) return nullptr;
    const uint8_t* image = p + best->offset;
    BitmapHandle color, mask;
    bool ok = IsPng(image, best->bytes) ? ReadPng(image, best->bytes, color, mask)
                                        : ReadDib(image, best->bytes, color, mask);
    if (!ok) return nullptr;
    std::shared_ptr<Icon> icon(new Icon);
    icon->color_ = std::move(color);
    icon->mask_ = std::move(mask);
    // The size comes from the image that was read, not from the directory, whose figures serve
    // only to choose the entry.
    icon->width_ = icon->mask_->Width();
    icon->height_ = icon->color_ ? icon->mask_->Height() : icon->mask_->Height() / 2;
    // The whole file is kept, so IcoFile gives back all its entries and not just the chosen one.
    icon->file_ = bytes;
    return icon;
}

std::shared_ptr<const Icon> Icon::FromBitmaps(BitmapHandle color, BitmapHandle mask) {
    if (!mask || mask->BitsPerPixel() != 1) return nullptr;
    if (color && (color->Width() != mask->Width() || color->Height() != mask->Height())) return nullptr;
    if (!color && mask->Height() < 2) return nullptr;
    std::shared_ptr<Icon> icon(new Icon);
    // Both sizes are taken before the handles are moved away; testing color after its move would
    // make a colour icon look monochrome.
    icon->width_ = mask->Width();
    icon->height_ = color ? mask->Height() : mask->Height() / 2;
    icon->color_ = std::move(color);
    icon->mask_ = std::move(mask);
    return icon;
}

bool Icon::GetIconInfo(BitmapHandle& color, BitmapHandle& mask) const {
    color = color_ ? CopySection(*color_) : nullptr;
    mask = mask_ ? CopySection(*mask_) : nullptr;
    // A null colour image is a success for a monochrome icon, but a failure when the icon has one
    // and its copy could not be made.
    return mask != nullptr && (color != nullptr || !color_);
}

std::vector<uint8_t> Icon::IcoFile() const {
    if (!file_.empty()) return file_;
    std::vector<uint8_t> image;
    // The image part: the colour image at its depth, or the XOR half of a monochrome mask.
    const DibSection& xorSource = color_ ? *color_ : *mask_;
    const uint16_t bpp = xorSource.BitsPerPixel();
    // The black and white table for a monochrome icon is the one ReadDib recognises, so the
    // written entry is read back as monochrome.
    std::vector<RgbQuad> table = color_ ? color_->ColorTable() : std::vector<RgbQuad>{0, 0xFFFFFF};
    Put32(image, 40);
    Put32(image, static_cast<uint32_t>(width_));
    Put32(image, static_cast<uint32_t>(2 * height_));
    Put16(image, 1);
    Put16(image, bpp);
    // These 24 zero bytes complete the 40-byte header. They include the compression field, 0 for
    // plain pixels, and the colour count, where 0 stands for the full table.
    for (int i = 0; i < 6; ++i) Put32(image, 0);
    for (RgbQuad q : table) Put32(image, q);
    // Lines bottom-up: the section's own order, or turned for a top-down section.
    auto lines = [&](const DibSection& s, int32_t firstRowFromTop, uint16_t depth) {
        const size_t stride = static_cast<size_t>(DibStride(width_, depth));
        for (int32_t row = firstRowFromTop + height_ - 1; row >= firstRowFromTop; --row) {
            const uint8_t* line = s.Bits() + static_cast<size_t>(s.MemoryLine(row)) * s.Stride();
            image.insert(image.end(), line, line + stride);
        }
    };
    if (color_) {
        lines(*color_, 0, bpp);
        lines(*mask_, 0, 1);
    } else {
        // The file wants the XOR image before the mask, the reverse of their places in the
        // section. For a 32 x 64 mask, rows 63 to 32 are written first, then rows 31 to 0.
        lines(*mask_, height_, 1);
        lines(*mask_, 0, 1);
    }
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(static_cast<uint8_t>(width_ >= 256 ? 0 : width_));
    out.push_back(static_cast<uint8_t>(height_ >= 256 ? 0 : height_));
    // The colour count also has a single byte: 4 bits give 16, while 8 bits and more are written
    // as 0.
    out.push_back(static_cast<uint8_t>(bpp < 8 ? 1u << bpp : 0));
    out.push_back(0);
    Put16(out, 1);
    Put16(out, bpp);
    Put32(out, static_cast<uint32_t>(image.size()));
    // The image starts after the 6-byte header and its single 16-byte entry, at byte 22.
    Put32(out, 22);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool DrawIconEx(MemoryContext& dc, int32_t x, int32_t y, const Icon& icon) {
    BitmapHandle target = dc.Bitmap();
    BitmapHandle color, mask;
    if (!target || !icon.GetIconInfo(color, mask)) return false;
    // Only the corner goes through the mapping; the icon is drawn one image pixel to one device
    // pixel, whatever the scale.
    LPoint at = dc.GetMapping().ToDevice({double(x), double(y)});
    const int32_t left = static_cast<int32_t>(std::nearbyint(at.x));
    const int32_t top = static_cast<int32_t>(std::nearbyint(at.y));
    const bool blend = color && HasAlpha(*color);
    DibSection& d = *target;
    for (int32_t row = 0; row < icon.Height(); ++row) {
        // Widened to 64 bits so that a corner near the integer limits cannot overflow. Rows and
        // columns outside the target are skipped, which clips the icon at all four edges.
        const int64_t dy = int64_t{top} + row;
        if (dy < 0 || dy >= d.Height()) continue;
        const int32_t destLine = d.MemoryLine(static_cast<int32_t>(dy));
        for (int32_t col = 0; col < icon.Width(); ++col) {
            const int64_t dx = int64_t{left} + col;
            if (dx < 0 || dx >= d.Width()) continue;
            uint32_t dest = d.PixelRgb(static_cast<int32_t>(dx), destLine);
            uint32_t result;
            if (blend) {
                const uint8_t* px =
                    color->Bits() + static_cast<size_t>(color->MemoryLine(row)) * color->Stride() + 4 * col;
                uint32_t a = px[3];
                result = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    uint32_t s = px[shift / 8];
                    uint32_t t = (dest >> shift) & 0xFF;
                    // Adding 127 rounds the division to nearest. With source 200, destination 100
                    // and alpha 128 this is (25600 + 12700 + 127) / 255 = 150. The mask plays no
                    // part in this branch.
                    result |= ((s * a + t * (255 - a) + 127) / 255) << shift;
                }
            } else {
                bool transparent = mask->Raw(col, mask->MemoryLine(row)) != 0;
                // For a monochrome icon the XOR image lies one icon height further down in the
                // mask.
                uint32_t image = color ? color->PixelRgb(col, color->MemoryLine(row))
                                       : mask->PixelRgb(col, mask->MemoryLine(row + icon.Height()));
                // Where the mask is set, a black image pixel keeps the destination and a white one
                // inverts it: 0x336699 becomes 0xCC9966. Where it is clear, the image pixel
                // replaces the destination.
                result = ((transparent ? dest : 0) ^ image) & 0xFFFFFF;
            }
            d.SetPixelRgb(static_cast<int32_t>(dx), destLine, result);
        }
    }
    dc.Invalidate();
    return true;
}

}  // namespace codrovan
