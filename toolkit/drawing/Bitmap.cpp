/*
 * Builds a DIB section, keeps it selected in a memory context and moves its pixels between
 * pictures, byte arrays, BMP files and the clipboard. Create sets up the shared state (context,
 * section, pixel pointer, size, depth, RLE flag) that the drawing and byte methods work on.
 * GetHandle and GetStdPicture give the bitmap away, and the byte methods then find no pixel
 * pointer until Create runs again. Save and GetFileBytes both take their content from
 * BMPFileParts, and SaveRLE borrows a caller's bitmap just long enough to run Save on it.
 */
#include "toolkit/drawing/Bitmap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "vbruntime/DLLError.h"

namespace codrovan {

namespace {

constexpr std::u16string_view kProgramTitle = u"Codrovan";

std::string Text(std::u16string_view text) {
    return ToUtf8(text);
}

// Control never comes back from here, so the code after a check can use the checked value without
// testing it again.
[[noreturn]] void Raise(int number, const std::string& description) {
    throw VBError(number, "Bitmap", description);
}

std::string SystemText() {
    return Text(DLLError::LastDllErrorText());
}

void Warn(std::u16string_view text) {
    TheHost().Prompts().MessageBox(
        {std::u16string(text), std::u16string(kProgramTitle), MsgBoxIcon::vbExclamation});
}

// The 16 standard colours (red, green, blue).
constexpr uint8_t kStandard[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                      {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                      {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                      {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

// Blue goes into the lowest byte, then green, then red, as a DIB colour table wants it: red 128
// alone gives 0x800000.
RgbQuad Entry(uint32_t r, uint32_t g, uint32_t b) {
    return b | g << 8 | r << 16;
}

}  // namespace

Bitmap::Bitmap() = default;

Bitmap::~Bitmap() {
    Release();
}

std::vector<RgbQuad> Bitmap::DefaultTable(int bitsPerPixel, const ColorCollection* colors, bool grayscale) {
    // Above 8 bits each pixel carries its own colour, so the table stays empty.
    if (bitsPerPixel > 8) return {};
    size_t size = size_t{1} << bitsPerPixel;
    std::vector<RgbQuad> table(size, 0);
    if (colors) {
        // Entry i takes item i + 1; a shorter list repeats its first item; an empty one leaves black.
        for (size_t i = 0; i < size && colors->Count() > 0; ++i) {
            // With three colours and a 4-bit table, entries 0 to 2 take items 1 to 3 and entries 3
            // to 15 take item 1.
            int32_t c = i < static_cast<size_t>(colors->Count()) ? colors->Item(static_cast<int32_t>(i) + 1)
                                                                 : colors->Item(1);
            table[i] = DIBColorInfo::ToEntry(c);
        }
        return table;
    }
    // One bit is tested before grayscale, so without a colour list a 1-bit table is white and
    // black whatever the flag says.
    if (bitsPerPixel == 1) {
        table[0] = 0xFFFFFF;  // white first, not black
        table[1] = 0;
    } else if (grayscale) {
        // The step makes the greys reach full white: 15 * 17 = 255 with 16 entries, 255 * 1 = 255
        // with 256.
        uint32_t step = bitsPerPixel == 4 ? 17 : 1;
        for (size_t i = 0; i < size; ++i) table[i] = Entry(step * i, step * i, step * i);
    } else {
        for (size_t i = 0; i < 16; ++i) table[i] = Entry(kStandard[i][0], kStandard[i][1], kStandard[i][2]);
        if (bitsPerPixel == 8) {
            // A 4-bit table is full after the standard colours. An 8-bit one goes on with six
            // levels per channel (0, 51, ... 255): 216 entries at 16 to 231, while 232 to 255 stay
            // black.
            size_t i = 16;
            for (uint32_t r = 0; r < 6; ++r) {
                for (uint32_t g = 0; g < 6; ++g) {
                    for (uint32_t b = 0; b < 6; ++b) table[i++] = Entry(r * 51, g * 51, b * 51);
                }
            }
        }
    }
    return table;
}

bool Bitmap::Create(int32_t Width, int32_t Height, int32_t Mode, const ColorCollection* Colors,
                    bool Grayscale) {
    switch (Mode) {
        case 1:
        case 4:
        case -4:
        case 8:
        case -8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            Raise(14344, "Unsupported Mode (" + std::to_string(Mode) + ") in Bitmap.Create");
    }
    // The sign only records that the bitmap is to be saved as RLE; the section is made from the
    // depth alone. Mode -8 gives rle_ true and bpp_ 8, which Mode() joins to -8 again.
    rle_ = Mode < 0;
    bpp_ = static_cast<uint16_t>(Mode < 0 ? -Mode : Mode);
    dc_ = std::make_unique<MemoryContext>();
    BitmapInfo info;
    info.header.biWidth = Width;
    info.header.biHeight = Height;
    info.header.biBitCount = SupportedDepth(bpp_);
    info.header.biClrUsed = info.header.biBitCount < 16 ? (1u << info.header.biBitCount) : 0;
    info.colors = DefaultTable(info.header.biBitCount, Colors, Grayscale);
    errno = 0;
    bitmap_ = DibSection::Create(info);
    if (!bitmap_) Raise(14343, "Cannot create bitmap. Call to CreateDIBSection failed. " + SystemText());
    bits_ = bitmap_->Bits();
    width_ = Width;
    // The section gets the signed height, where a negative value means lines running from the top.
    // height_ is the plain line count that buffer sizes and copy loops need: -50 is kept as 50.
    height_ = Height < 0 ? -Height : Height;
    // What the context held before is remembered, because it must be selected back before this
    // bitmap is dropped or handed over.
    previous_ = dc_->SelectBitmap(bitmap_);
    if (!previous_) Raise(14345, "Cannot create bitmap. SelectObject failed. " + SystemText());
    return true;
}

// The old bitmap goes back into the context first, so that ours is no longer selected when both
// are let go. A second call finds nothing to do; size and depth keep their last values.
void Bitmap::Release() {
    if (dc_ && previous_) dc_->SelectBitmap(previous_);
    previous_.reset();
    dc_.reset();
    bitmap_.reset();
    bits_ = nullptr;
}

void Bitmap::DrawBackColor(int32_t BackColor) {
    if (!dc_) return;
    // The mask keeps the three colour bytes, so -1 becomes 0xFFFFFF, white.
    GdiHandle brush =
        dc_->CreateBrush(LogBrush{BrushStyle::Solid, static_cast<uint32_t>(BackColor) & 0xFFFFFF});
    if (!brush) return;
    FillRect(*dc_, {0, 0, double(width_), double(height_)}, brush);
    dc_->DeleteObject(brush);
}

void Bitmap::PlayMeta(const StdPicture& StdPicture, int32_t Width, int32_t Height,
                      std::optional<int32_t> BackColor) {
    if (!dc_ || !StdPicture) return;
    // A Windows metafile is played through a temporary enhanced metafile of the picture's size.
    EnhMetafileHandle metafile = StdPicture->EnhMetafile();
    if (StdPicture->Type() == PictureType::Metafile) {
        metafile = WMF2EMF::ConvertWMFToEMF(StdPicture->WinMetafile(), nullptr, StdPicture->Width(),
                                            StdPicture->Height());
    }
    if (!metafile) return;
    if (BackColor) {
        GdiHandle brush =
            dc_->CreateBrush(LogBrush{BrushStyle::Solid, static_cast<uint32_t>(*BackColor) & 0xFFFFFF});
        if (brush) {
            FillRect(*dc_, {0, 0, double(Width), double(Height)}, brush);
            dc_->DeleteObject(brush);
        }
    }
    // A metafile's target rectangle includes its right and bottom edges, so a width of 100 runs
    // from 0 to 99, while the fill above takes the full width.
    metafile->Play(*dc_, {0, 0, double(Width - 1), double(Height - 1)});
}

bool Bitmap::CreateFromStdPicture(const StdPicture& StdPicture, int32_t Mode, int32_t WidthPix,
                                  int32_t HeightPix, const ColorCollection* Colors, bool Grayscale,
                                  int32_t BackColor) {
    if (!StdPicture) return false;
    // Declared at this level because Colors may point to it until Create has read the table.
    std::optional<ColorCollection> pictureColors;
    bool grey = Grayscale;
    PictureType type = StdPicture->Type();
    if (type == PictureType::Bitmap && StdPicture->Bitmap()) {
        const DibSection& source = *StdPicture->Bitmap();
        if (Mode == 0) {
            Mode = source.BitsPerPixel();
            // A 4-bit or 8-bit source gets the negative mode, so that the copy is later saved
            // compressed.
            if (Mode == 4 || Mode == 8) Mode = -Mode;
        }
        int depth = Mode < 0 ? -Mode : Mode;
        if (!Colors && !Grayscale && depth >= 1 && depth <= 8) {
            MemoryContext temp;
            if (temp.SelectBitmap(StdPicture->Bitmap())) {
                pictureColors = DIBColorInfo::GetUniqueColors(temp);
                // The picture's own colours are used only if they all fit: depth 4 has room for 1
                // << 4 = 16, so 17 colours drop the list. The default table then applies, in greys
                // if the source's table is grey.
                if (pictureColors && (1 << depth) < pictureColors->Count()) pictureColors.reset();
                if (!pictureColors) grey = DIBColorInfo::IsGrayscaleTable(temp);
            }
            if (pictureColors) Colors = &*pictureColors;
        }
    } else if (type == PictureType::Metafile || type == PictureType::EnhMetafile) {
        if (Mode == 0) Mode = Grayscale ? -8 : 24;
    } else {
        return false;
    }
    int32_t pw = 0, ph = 0;
    StdPicture->GetPixelSize(pw, ph);
    int32_t w, h;
    // A width below 1 means the picture's own, but for the height only 0 does, since a negative
    // height asks for lines from the top.
    if (WidthPix < 1) {
        w = pw;
        h = HeightPix == 0 ? ph : HeightPix;
    } else {
        w = WidthPix;
        h = HeightPix == 0 ? ph : HeightPix;
    }
    if (w < 1) w = 1;
    if (h == 0) h = 1;
    Create(w, h, Mode, Colors, grey);
    // A metafile can be played only now, as PlayMeta draws on the context Create has just made.
    if (type != PictureType::Bitmap) {
        PlayMeta(StdPicture, width_, height_, BackColor);
        return true;
    }
    MemoryContext source;
    if (!source.SelectBitmap(StdPicture->Bitmap())) return true;
    // The sign of h gives only the line order: a picture 40 high copied with h = -40 still needs
    // no stretching. The copies use height_, which is positive either way.
    if (w == pw && std::abs(h) == ph) {
        BitBlt(*dc_, 0, 0, w, height_, source, 0, 0, kSrcCopy);
    } else {
        StretchBlt(*dc_, 0, 0, w, height_, source, 0, 0, pw, ph, kSrcCopy);
    }
    return true;
}

// Data is resized to fit, and the result is the number of bytes per line, which the caller needs
// to find a line in it.
int32_t Bitmap::GetBits(std::vector<uint8_t>& Data, bool Aligned) {
    if (!bits_) Raise(481, "GetBits: No pointer to bitmap data");
    const size_t stride = static_cast<size_t>(DibStride(width_, bpp_));
    // Unaligned lines are rounded up to whole bytes only: 5 pixels of 24 bits take 15 bytes where
    // the aligned line takes 16, and 10 pixels of 1 bit take (10 + 7) / 8 = 2.
    const size_t perLine = Aligned ? stride : (static_cast<size_t>(width_) * bpp_ + 7) / 8;
    Data.resize(perLine * static_cast<size_t>(height_));
    if (perLine == stride) {
        std::memcpy(Data.data(), bits_, Data.size());
    } else {
        for (int32_t i = 0; i < height_; ++i)
            std::memcpy(Data.data() + perLine * i, bits_ + stride * i, perLine);
    }
    return static_cast<int32_t>(perLine);
}

int32_t Bitmap::GetBits2(ByteArray2D& Data, bool Aligned) {
    if (!bits_) Raise(481, "GetBits2: No pointer to bitmap data");
    std::vector<uint8_t> bytes;
    int32_t perLine = GetBits(bytes, Aligned);
    // The width is counted in bytes, not pixels, so that At(i, line) addresses single bytes.
    Data.width = perLine;
    Data.height = height_;
    Data.bytes = std::move(bytes);
    return perLine;
}

// Hands the bitmap over no longer selected. The pixel pointer is cleared because the memory now
// goes with the returned handle; the context remains, so hDC() is still not null.
BitmapHandle Bitmap::GetHandle() {
    if (dc_ && previous_) dc_->SelectBitmap(previous_);
    previous_.reset();
    bits_ = nullptr;
    return std::move(bitmap_);
}

StdPicture Bitmap::GetStdPicture() {
    if (dc_ && previous_) dc_->SelectBitmap(previous_);
    previous_.reset();
    // The picture must be made before Release, which clears bitmap_. Unlike GetHandle, this drops
    // the context too.
    StdPicture picture = bitmap_ ? Picture::FromBitmap(bitmap_) : nullptr;
    Release();
    return picture && picture->Handle() ? picture : nullptr;
}

// DrawMode is the raster operation for copying a bitmap; BackColor is the fill beneath a metafile.
void Bitmap::PlayStdPicture(const StdPicture& StdPicture, int32_t X, int32_t Y,
                            std::optional<int32_t> BackColor, uint32_t DrawMode) {
    if (!StdPicture || !dc_) return;
    int32_t w = 0, h = 0;
    StdPicture->GetPixelSize(w, h);
    if (StdPicture->Type() == PictureType::Bitmap) {
        MemoryContext source;
        if (!source.SelectBitmap(StdPicture->Bitmap())) return;
        BitBlt(*dc_, X, Y, w, h, source, 0, 0, DrawMode);
        return;
    }
    PlayMeta(StdPicture, w, h, BackColor);
}

bool Bitmap::SetBits(const std::vector<uint8_t>& Data, int32_t OriginalBytesPerLine) {
    if (!bits_) return false;
    const size_t stride = static_cast<size_t>(DibStride(width_, bpp_));
    if (OriginalBytesPerLine != 0) {
        if (OriginalBytesPerLine < 0) return false;
        // Only whole lines count: 100 bytes at 16 per line hold 6 lines, too few for a height of
        // 7.
        const size_t original = static_cast<size_t>(OriginalBytesPerLine);
        // The array must hold every line it claims: a shorter one is refused, nothing copied.
        if (Data.size() / original < static_cast<size_t>(height_)) return false;
        if (original != stride) {
            // Longer source lines are cut at the stride; shorter ones leave the end of each target
            // line as it was.
            size_t n = std::min(original, stride);
            for (int32_t i = 0; i < height_; ++i)
                std::memcpy(bits_ + stride * i, Data.data() + original * i, n);
        } else {
            std::memcpy(bits_, Data.data(), stride * static_cast<size_t>(height_));
        }
        // The pixels were written directly into memory, so the context has to be told.
        if (dc_) dc_->Invalidate();
        return true;
    }
    if (!bitmap_) Raise(481, "GetObject failed in Bitmap.SetBits. " + SystemText());
    // Without a line length, Data is copied as one block. A bit count of 0 makes GetDIBits fill in
    // just the header, whose biSizeImage is the upper limit for Data; a smaller block overwrites
    // only the beginning.
    BitmapInfo query;
    query.header.biBitCount = 0;
    if (GetDIBits(*bitmap_, 0, static_cast<uint32_t>(height_), nullptr, query) == 0) {
        Raise(14342, "GetDIBits failed in Bitmap.SetBits. " + SystemText());
    }
    if (query.header.biSizeImage < Data.size()) Raise(5, "Too much data to set to bitmap");
    std::memcpy(bits_, Data.data(), Data.size());
    if (dc_) dc_->Invalidate();
    return true;
}

void Bitmap::Paint(DeviceContext& hDestDC, int32_t X, int32_t Y, int32_t nWidth, int32_t nHeight,
                   int32_t xSrc, int32_t ySrc, uint32_t dwRop) {
    if (dc_) BitBlt(hDestDC, X, Y, nWidth, nHeight, *dc_, xSrc, ySrc, dwRop);
}

// Describes the bitmap from its own attributes rather than from what Create stored. The table
// holds zeros merely as room for the colours GetDIBits fills in.
BitmapInfo Bitmap::FileInfo() {
    if (!bitmap_) Raise(481, "GetObject failed in CreateBitmapInfoStruct. " + SystemText());
    BitmapAttributes a = bitmap_->Attributes();
    BitmapInfo info;
    info.header.biWidth = a.bmWidth;
    info.header.biHeight = a.bmHeight;
    info.header.biPlanes = a.bmPlanes;
    info.header.biBitCount = SupportedDepth(a.bmBitsPixel * a.bmPlanes);
    info.header.biClrUsed = info.header.biBitCount < 16 ? (1u << info.header.biBitCount) : 0;
    info.colors.assign(info.header.biClrUsed, 0);
    return info;
}

bool Bitmap::BMPFileParts(std::vector<uint8_t>& start, std::vector<uint8_t>& pixels,
                          std::span<const uint8_t>& body) {
    BitmapInfo info = FileInfo();
    bool compressed = false;
    // The flag counts even at other depths: a 24-bit bitmap given to SaveRLE keeps its
    // uncompressed format, yet its pixels are read through GetDIBits, which needs no bits_.
    if (rle_) {
        if (info.header.biBitCount == 4) info.header.biCompression = kBiRle4;
        if (info.header.biBitCount == 8) info.header.biCompression = kBiRle8;
        compressed = true;
    }
    // Cleared so that an ENOMEM seen below comes from this call and not from an earlier one. The
    // null buffer asks for the size alone.
    errno = 0;
    if (GetDIBits(*bitmap_, 0, static_cast<uint32_t>(height_), nullptr, info) == 0) {
        // Without memory for the compressed form the file is written uncompressed.
        if (compressed && errno == ENOMEM) {
            info.header.biCompression = kBiRgb;
            compressed = false;
            if (GetDIBits(*bitmap_, 0, static_cast<uint32_t>(height_), nullptr, info) == 0) {
                Raise(14342,
                      "CreateBMPFile cannot GetDIBits (RLE off) to determine picture size. " + SystemText());
            }
        } else {
            Raise(14342, "CreateBMPFile cannot GetDIBits to determine picture size. " + SystemText());
        }
    }
    if (compressed) {
        if (GetDIBits(*bitmap_, 0, static_cast<uint32_t>(height_), &pixels, info) == 0) {
            Raise(14342, "CreateBMPFile cannot GetDIBits. " + SystemText());
        }
        body = pixels;
    } else {
        // The pixels are written from the section's memory, which a bitmap handed to SaveRLE does
        // not expose: nothing is written then.
        if (!bits_) return false;
        // A section whose memory runs from the top says so in the file, and the lines are written
        // as they are (a positive height would store the picture upside down).
        if (bitmap_->TopDown()) info.header.biHeight = -height_;
        // The smaller of the two sizes keeps the span inside the section's memory. It is a view,
        // so the section must outlive its use.
        body =
            std::span<const uint8_t>(bits_, std::min<size_t>(info.header.biSizeImage, bitmap_->ImageSize()));
    }
    // Built last, because compression, height and image size may have changed above.
    start = BmpFileStart(info);
    return true;
}

bool Bitmap::Save(const std::u16string& Filename) {
    FileInfo();  // a bitmap without attributes is an error of the caller
    // A path the Recycle Bin refuses gets nothing written.
    if (!PictureFile::CanReplace(Filename)) return false;
    // A VBError from here on is shown to the user and becomes false, while the one FileInfo raises
    // above reaches the caller.
    try {
        std::vector<uint8_t> start, pixels;
        std::span<const uint8_t> body;
        if (!BMPFileParts(start, pixels, body)) return false;
        // Written next to its final name, the file takes that name only when complete: a failure
        // keeps the old file and leaves no half-written one.
        return PictureFile::TryReplace(Filename, start, body, "Bitmap.Save");
    } catch (const VBError& e) {
        Warn(u"Error #" + FromUtf8(std::to_string(e.Number())) + u" saving bitmap " + Filename + u": " +
             FromUtf8(e.Description()));
        return false;
    }
}

bool Bitmap::GetFileBytes(std::vector<uint8_t>& Bytes) {
    Bytes.clear();
    FileInfo();  // a bitmap without attributes is an error of the caller, as for Save
    try {
        std::vector<uint8_t> pixels;
        std::span<const uint8_t> body;
        if (!BMPFileParts(Bytes, pixels, body)) {
            Bytes.clear();
            return false;
        }
        // The body lies in pixels or in the section, never in Bytes, so it stays valid when Bytes
        // grows.
        Bytes.insert(Bytes.end(), body.begin(), body.end());
        return true;
    } catch (const VBError& e) {
        Bytes.clear();
        Warn(u"Error #" + FromUtf8(std::to_string(e.Number())) + u" encoding bitmap: " +
             FromUtf8(e.Description()));
        return false;
    }
}

bool Bitmap::SaveRLE(const std::u16string& Filename, const BitmapHandle& hBMPtoSave) {
    // Whatever this object held is dropped first, and nothing is left in it afterwards either.
    Release();
    if (!hBMPtoSave) return false;
    // The caller's bitmap is read, never selected into the context and never deleted.
    bitmap_ = hBMPtoSave;
    bits_ = nullptr;
    width_ = hBMPtoSave->Width();
    height_ = hBMPtoSave->Height();
    bpp_ = hBMPtoSave->BitsPerPixel();
    dc_ = std::make_unique<MemoryContext>();
    rle_ = true;
    bool saved = false;
    // Save lets some exceptions through, such as FileInfo's, so both ways out drop the borrowed
    // handle. It is a copy; the caller's own handle is untouched.
    try {
        saved = Save(Filename);
    } catch (...) {
        dc_.reset();
        bitmap_.reset();
        throw;
    }
    dc_.reset();
    bitmap_.reset();
    return saved;
}

// Two calls are needed: the first, without a buffer, finds the size in the chosen format, the
// second reads the pixels. The copy is then built from them, independent of the section.
BitmapHandle Bitmap::CloneBitmap() {
    BitmapInfo info = FileInfo();
    if (rle_) {
        if (info.header.biBitCount == 4) info.header.biCompression = kBiRle4;
        if (info.header.biBitCount == 8) info.header.biCompression = kBiRle8;
    }
    if (GetDIBits(*bitmap_, 0, static_cast<uint32_t>(height_), nullptr, info) == 0) {
        Raise(14342, "CloneBitmap cannot GetDIBits to detect picture size. " + SystemText());
    }
    std::vector<uint8_t> pixels;
    if (GetDIBits(*bitmap_, 0, static_cast<uint32_t>(height_), &pixels, info) == 0) {
        Raise(14342, "CloneBitmap cannot GetDIBits. " + SystemText());
    }
    return CreateDIBitmap(info, pixels);
}

void Bitmap::CopyToClipboard(bool AddToOpenClipboard) {
    BitmapHandle clone = CloneBitmap();
    if (!clone) {
        Warn(u"Cannot clone bitmap to copy to clipboard.");
        return;
    }
    std::vector<uint8_t> bmp = BmpFile(*clone);
    std::vector<ClipboardItem> items;
    // Without the flag the list starts empty, so SetItems replaces everything on the clipboard.
    if (AddToOpenClipboard) items = TheHost().TheClipboard().Items();
    // An earlier bitmap is taken out, so that only one image/bmp item remains beside the other
    // formats.
    std::erase_if(items, [](const ClipboardItem& item) { return item.mimeType == "image/bmp"; });
    items.push_back({"image/bmp", std::string(bmp.begin(), bmp.end())});
    TheHost().TheClipboard().SetItems(items);
}

}  // namespace codrovan
