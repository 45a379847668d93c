/*
 * Turns a picture into an interlaced single-image GIF file. Save first obtains a bitmap, drawing a
 * metafile into one when needed, then fixes a colour table and writes the headers. After that each
 * row, taken in interlace order, becomes palette indices, which the LZW coder appends as bytes to
 * a buffer, and that buffer is cut into sub-blocks for the file. The coder, its buffer and the
 * block cutter share state across rows, so rows must pass in order and the coder must be finished
 * before the last cut. Failures raise up to the headers; from the rows on they give false.
 */
#include "toolkit/drawing/GIFSaver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserYield.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/EMFDescription.h"
#include "toolkit/drawing/GIFText.h"
#include "toolkit/drawing/PaletteReducer.h"
#include "toolkit/drawing/PictureFile.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

constexpr const char* kSource = "GIFSaver.Save";
constexpr size_t kFlushBytes = 65536;

// The LZW coder of GIF image data. The string table maps (prefix code, pixel index) to a code: the
// same codes as a table keyed by the whole pixel string, at a constant cost per pixel. It lives in
// an open-addressed hash whose generation stamp empties it at every clear code in constant time.
class LzwEncoder {
  public:
    LzwEncoder(int bitsPerPixel, std::vector<uint8_t>& out, uint64_t& operations)
        : out_(out), operations_(operations) {
        // One bit per pixel is coded as if it were two, since GIF allows no smaller code size:
        // clear is 4, end 5, the first free code 6 and the starting width 3. With 8 bits they are
        // 256, 257, 258 and 9.
        clear_ = static_cast<uint16_t>(bitsPerPixel == 1 ? 4 : 1 << bitsPerPixel);
        end_ = static_cast<uint16_t>(clear_ + 1);
        firstFree_ = static_cast<uint16_t>(clear_ + 2);
        initialWidth_ = static_cast<uint8_t>(bitsPerPixel == 1 ? 3 : bitsPerPixel + 1);
        width_ = initialWidth_;
        slots_.assign(kSlots, Slot{});
        // This must come after the slots are assigned and the width is set. It also raises the
        // generation to 1, so the fresh slots with generation 0 count as empty.
        WriteClearCode();
    }

    uint8_t MinimumCodeSize() const { return static_cast<uint8_t>(initialWidth_ - 1); }

    // Extends the current string by one pixel at a time and writes a code only when the longer
    // string is unknown. The prefix survives between calls, so strings run on across row ends; for
    // the pixels 7 7 7 the second 7 stores (7,7) as a new code and writes 7, and the third makes
    // that code the prefix.
    void Pixels(const uint8_t* indices, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t c = indices[i];
            if (!started_) {
                started_ = true;
                prefix_ = c;
                continue;
            }
            const uint32_t key = static_cast<uint32_t>(prefix_) << 8 | c;
            Slot& slot = Find(key);
            if (slot.generation == generation_) {
                prefix_ = slot.code;
                continue;
            }
            slot = {key, static_cast<uint16_t>(firstFree_ + entries_), generation_};
            // The entry is counted before the code is written, because WriteCode judges the width
            // by the newest entry.
            ++entries_;
            ++operations_;
            WriteCode(prefix_);
            prefix_ = c;
            // Clears once code 4094 has been given out, so no entry needs more than 12 bits. The
            // prefix is a plain pixel index at this point and stays valid after the clear.
            if (firstFree_ + entries_ == 4095) WriteClearCode();
        }
    }

    // Writes the pending string and the end code, then pads the last partial byte with zero bits.
    // Call it once, after the last pixel.
    void Finish() {
        WriteCode(prefix_);
        WriteCode(end_);
        if (bits_ > 0) out_.push_back(static_cast<uint8_t>(accumulator_));
        accumulator_ = 0;
        bits_ = 0;
    }

  private:
    struct Slot {
        uint32_t key = 0;
        uint16_t code = 0;
        uint32_t generation = 0;
    };
    // At most 4095 - 6 entries between clear codes: a table of twice that keeps probes short.
    static constexpr size_t kSlots = 8192;

    Slot& Find(uint32_t key) {
        // The shift by 19 leaves the top 13 bits of the 32-bit product, which is exactly the range
        // 0 to 8191 of the table.
        size_t at = (key * 2654435761u) >> 19;
        while (true) {
            ++operations_;
            Slot& s = slots_[at];
            // A slot from an older generation counts as free and is handed back for the caller to
            // fill. Nothing is removed within a generation, so a probe may stop at the first free
            // slot; the table is never more than half full, so there is one.
            if (s.generation != generation_ || s.key == key) return s;
            at = (at + 1) & (kSlots - 1);
        }
    }

    void PutBits(uint32_t code, int width) {
        // Codes are packed from the lowest bit up. At most 7 bits wait here and a code adds at
        // most 12, so 32 bits suffice.
        accumulator_ |= code << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            out_.push_back(static_cast<uint8_t>(accumulator_));
            accumulator_ >>= 8;
            bits_ -= 8;
        }
    }

    void WriteCode(uint32_t code) {
        PutBits(code, width_);
        // The code just written still had the old width; the next may be the newest entry. At
        // width 9, once entry 512 exists, the following codes take 10 bits.
        if (firstFree_ + entries_ - 1 == (1 << width_) && width_ < 12) ++width_;
    }

    void WriteClearCode() {
        ++generation_;
        entries_ = 0;
        // The clear code goes out in the width the reader still expects; only then does the width
        // fall back.
        PutBits(clear_, width_);
        width_ = initialWidth_;
    }

    std::vector<uint8_t>& out_;
    uint64_t& operations_;
    uint16_t clear_ = 0, end_ = 0, firstFree_ = 0;
    uint8_t initialWidth_ = 0, width_ = 0;
    int entries_ = 0;
    std::vector<Slot> slots_;
    uint32_t generation_ = 0;
    bool started_ = false;
    uint16_t prefix_ = 0;
    uint32_t accumulator_ = 0;
    int bits_ = 0;
};

// Nearest palette colour (squared distance in RGB, the lower index of equals) through a cache: a
// picture has far fewer colours than pixels. The palette is searched sorted by red, outwards from
// the pixel's red, until the red distance alone exceeds the best match.
class NearestColour {
  public:
    // Keeps a reference, so the palette must outlive this object and stay unchanged. Indices are
    // held in a byte, which limits it to 256 colours.
    explicit NearestColour(const std::vector<uint32_t>& palette) : palette_(palette) {
        for (size_t i = 0; i < palette_.size(); ++i) byRed_.push_back(static_cast<uint8_t>(i));
        std::stable_sort(byRed_.begin(), byRed_.end(), [&](uint8_t a, uint8_t b) { return Red(a) < Red(b); });
        cache_.assign(kCacheSlots, 0);
    }

    uint8_t Index(uint32_t rgb) {
        const size_t slot = (rgb * 2654435761u) >> (32 - kCacheBits);
        const uint64_t entry = cache_[slot];
        // The colour is stored plus one, so that a zeroed slot is not taken for a cached black.
        // Colours that share a slot overwrite each other, which costs only a new search.
        if ((entry >> 8) == static_cast<uint64_t>(rgb) + 1) return static_cast<uint8_t>(entry);
        const uint8_t index = Search(rgb);
        cache_[slot] = (static_cast<uint64_t>(rgb) + 1) << 8 | index;
        return index;
    }

  private:
    static constexpr int kCacheBits = 16;
    static constexpr size_t kCacheSlots = size_t{1} << kCacheBits;

    int Red(uint8_t i) const { return static_cast<int>(palette_[i] >> 16 & 0xFF); }

    uint8_t Search(uint32_t rgb) const {
        const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
                  b = static_cast<int>(rgb & 0xFF);
        const size_t start =
            static_cast<size_t>(std::lower_bound(byRed_.begin(), byRed_.end(), r,
                                                 [&](uint8_t i, int red) { return Red(i) < red; }) -
                                byRed_.begin());
        int best = -1;
        int bestIndex = 0;
        auto consider = [&](uint8_t i) {
            const uint32_t p = palette_[i];
            const int dr = static_cast<int>(p >> 16 & 0xFF) - r, dg = static_cast<int>(p >> 8 & 0xFF) - g,
                      db = static_cast<int>(p & 0xFF) - b;
            const int d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best || (d == best && i < bestIndex)) {
                best = d;
                bestIndex = i;
            }
        };
        for (size_t k = start; k < byRed_.size(); ++k) {
            const int dr = Red(byRed_[k]) - r;
            // Stops only when the red distance is strictly greater, since an equal one may still
            // hold a lower index. For red 100 against entry 0 with red 90 and entry 1 with red
            // 110, all else equal, entry 1 is found first at distance 100, and entry 0 then wins
            // the tie.
            if (best >= 0 && dr * dr > best) break;
            consider(byRed_[k]);
        }
        for (size_t k = start; k-- > 0;) {
            const int dr = Red(byRed_[k]) - r;
            if (best >= 0 && dr * dr > best) break;
            consider(byRed_[k]);
        }
        return static_cast<uint8_t>(bestIndex);
    }

    const std::vector<uint32_t>& palette_;
    std::vector<uint8_t> byRed_;
    std::vector<uint64_t> cache_;
};

[[noreturn]] void Raise(int number, const std::string& description) {
    throw VBError(number, kSource, description);
}

// The background first, then every colour of the drawing once.
ColorCollection MergeColors(int32_t background, const ColorCollection& colors) {
    ColorCollection merged;
    merged.Add(background);
    for (int32_t c : colors.Items()) {
        if (!merged.ContainsValue(c)) merged.Add(c);
    }
    return merged;
}

// Returns a bitmap picture as it is and draws a metafile into a new bitmap. In the metafile case
// the caller's colour collection is replaced by the merged one, background first.
StdPicture PreparePicture(const StdPicture& pict, ColorCollection* colors,
                          std::optional<int32_t> transparent) {
    if (!pict) Raise(481, "Invalid picture");
    const PictureType type = pict->Type();
    if (type == PictureType::Bitmap && pict->Bitmap()) return pict;
    if ((type != PictureType::Metafile && type != PictureType::EnhMetafile) || !pict->Handle()) {
        Raise(481, "Invalid picture");
    }
    const int32_t background = transparent.value_or(0xFFFFFF);
    Bitmap bitmap;
    bool made;
    if (colors) {
        *colors = MergeColors(background, *colors);
        // The background counts too: 255 drawing colours and a new background still fit 8 bits,
        // while 256 and a new background make 257 and need 24.
        made = colors->Count() <= 256
                   ? bitmap.CreateFromStdPicture(pict, 8, 0, 0, colors, false, background)
                   : bitmap.CreateFromStdPicture(pict, 24, 0, 0, nullptr, false, background);
    } else {
        made = bitmap.CreateFromStdPicture(pict, 24, 0, 0, nullptr, false, background);
    }
    if (!made) Raise(481, "Invalid picture");
    StdPicture prepared = bitmap.GetStdPicture();
    if (!prepared || !prepared->Bitmap()) Raise(481, "Invalid picture");
    return prepared;
}

// The smallest depth whose table holds n colours, from 1 to 8: 2 gives 1, 3 gives 2, 17 gives 5.
int BitsForColours(int32_t n) {
    int bits = 1;
    while (bits < 8 && (int32_t{1} << bits) < n) ++bits;
    return bits;
}

void PutWord(std::vector<uint8_t>& out, int32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

// The image data's sub-blocks: every full block of 255 bytes once a further byte follows, and at
// the end the rest (never empty: the data start with a clear code).
void FrameBlocks(std::vector<uint8_t>& data, std::vector<uint8_t>& file, bool last) {
    size_t at = 0;
    while (data.size() - at > 255 || (last && data.size() > at)) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        file.push_back(static_cast<uint8_t>(n));
        file.insert(file.end(), data.begin() + static_cast<long>(at),
                    data.begin() + static_cast<long>(at + n));
        at += n;
    }
    // The rest stays at the front of the buffer, to which the coder goes on appending. Of 600
    // bytes before the end, two blocks take 510 and 90 wait for the next call.
    data.erase(data.begin(), data.begin() + static_cast<long>(at));
}

}  // namespace

// Maps the 1-based position in the file to the 0-based picture row. The limits are the running
// ends of the first three passes: height 10 gives 2, 3 and 5, hence rows 0 8, then 4, then 2 6,
// then 1 3 5 7 9.
int32_t InterlacedRow(int32_t i, int32_t height) {
    const int32_t p1 = (height - 1) / 8 + 1, p2 = (height - 1) / 4 + 1, p3 = (height - 1) / 2 + 1;
    if (i <= p1) return 8 * (i - 1);
    if (i <= p2) return 4 + 8 * (i - 1 - p1);
    if (i <= p3) return 2 + 4 * (i - 1 - p2);
    return 1 + 2 * (i - 1 - p3);
}

bool GIFSaver::Save(const StdPicture& Pict, const std::u16string& GIFFilename, uint8_t MaxBitDepth,
                    const std::u16string& CommentExtension, ColorCollection* Colors,
                    std::optional<int32_t> TransparentColor) {
    if (busy_) return false;
    // Stays set when preparing fails: the object is spent (callers make one per file).
    busy_ = true;
    // The coder adds to this counter by reference, once per probe and once per new entry.
    tableOperations_ = 0;

    std::u16string comment = CommentExtension;
    if (comment.empty() && Pict && Pict->Type() == PictureType::EnhMetafile) {
        for (char16_t c : EMFDescription::GetEMFDescription(Pict->EnhMetafile())) {
            if (c == u'\0') {
                comment += u"\r\n";
            } else {
                comment += c;
            }
        }
    }

    const StdPicture prepared = PreparePicture(Pict, Colors, TransparentColor);
    const DibSection& source = *prepared->Bitmap();
    const int32_t width = source.Width(), height = source.Height();
    // The file holds sizes in 16 bits.
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        Raise(380, "Picture too large for a GIF file");

    const int maxDepth = std::clamp<int>(MaxBitDepth, 1, 8);
    PaletteReducer reducer;
    const int32_t colours = Colors ? reducer.CreateOptimalFromColorCollection(*Colors, 1 << maxDepth)
                                   : reducer.CreateOptimal(prepared, 1 << maxDepth);
    const int bpp = BitsForColours(colours);

    // The colour table (0xRRGGBB) and how pixels find their index in it.
    const bool direct = source.BitsPerPixel() == 8 && bpp == 8;
    std::vector<uint32_t> table(256, 0);
    std::vector<uint32_t> palette;
    // Pixel indices are copied unchanged in this case, so the file needs the bitmap's own table in
    // its own order, not the reducer's.
    if (direct) {
        const std::vector<RgbQuad>& own = source.ColorTable();
        for (size_t i = 0; i < own.size() && i < 256; ++i) table[i] = own[i] & 0xFFFFFF;
    } else {
        for (int32_t i = 1; i <= colours; ++i) {
            palette.push_back(static_cast<uint32_t>(reducer.Red(i)) << 16 |
                              static_cast<uint32_t>(reducer.Green(i)) << 8 | reducer.Blue(i));
        }
        // The search and the padding below both need at least one entry.
        if (palette.empty()) palette.push_back(0);
        for (size_t i = 0; i < 256; ++i) table[i] = i < palette.size() ? palette[i] : palette[0];
    }
    const size_t tableSize = size_t{1} << bpp;
    int transparentIndex = -1;
    if (TransparentColor) {
        int r, g, b;
        Colors::SplitRGB(*TransparentColor, r, g, b);
        const uint32_t wanted = static_cast<uint32_t>(r << 16 | g << 8 | b);
        // Only an exact match counts; without one the file is written with no transparency. The
        // lowest index is taken, as the colour search does among equals, so padding that repeats
        // entry 0 is not chosen.
        for (size_t i = 0; i < tableSize; ++i) {
            if (table[i] == wanted) {
                transparentIndex = static_cast<int>(i);
                break;
            }
        }
    }

    PictureFile::Writer writer(GIFFilename, kSource);

    std::vector<uint8_t> file;
    const bool extensions = transparentIndex >= 0 || !comment.empty();
    const char* signature = extensions ? "GIF89a" : "GIF87a";
    file.insert(file.end(), signature, signature + 6);
    PutWord(file, width);
    PutWord(file, height);
    // The low three bits tell readers the table size as a power of two: depth 8 gives 0xF7 and 256
    // entries, so exactly that many must follow.
    file.push_back(static_cast<uint8_t>(0xF0 + (bpp - 1)));
    file.push_back(0);
    file.push_back(0);
    for (size_t i = 0; i < tableSize; ++i) {
        file.push_back(static_cast<uint8_t>(table[i] >> 16));
        file.push_back(static_cast<uint8_t>(table[i] >> 8));
        file.push_back(static_cast<uint8_t>(table[i]));
    }
    if (transparentIndex >= 0) {
        // Disposal 2 (restore to background) with the transparent flag; no delay.
        file.insert(file.end(), {0x21, 0xF9, 4, 0x09, 0, 0, static_cast<uint8_t>(transparentIndex), 0});
    }
    file.push_back(0x2C);
    PutWord(file, 0);
    PutWord(file, 0);
    PutWord(file, width);
    PutWord(file, height);
    file.push_back(0x47);  // interlaced, no local colour table

    // From the first row on a failure no longer raises: the file is abandoned and the old one kept.
    bool ok = true;
    try {
        std::vector<uint8_t> data;
        LzwEncoder lzw(bpp, data, tableOperations_);
        file.push_back(lzw.MinimumCodeSize());
        // Only pictures that are not taken index for index need the colour search.
        std::optional<NearestColour> nearest;
        if (!direct) nearest.emplace(palette);
        std::vector<uint8_t> row(static_cast<size_t>(width));
        for (int32_t i = 1; i <= height && ok; ++i) {
            const int32_t memoryLine = source.MemoryLine(InterlacedRow(i, height));
            if (direct) {
                const uint8_t* line =
                    source.Bits() + static_cast<size_t>(memoryLine) * static_cast<size_t>(source.Stride());
                // Copies the width, not the stride, so that padding at the line's end is not coded
                // as pixels.
                std::copy_n(line, width, row.begin());
            } else {
                for (int32_t x = 0; x < width; ++x)
                    row[static_cast<size_t>(x)] = nearest->Index(source.PixelRgb(x, memoryLine));
            }
            lzw.Pixels(row.data(), row.size());
            // The end code must be in the buffer before the last cut, which also writes out a
            // short block.
            if (i == height) lzw.Finish();
            FrameBlocks(data, file, i == height);
            if (file.size() >= kFlushBytes) {
                ok = writer.Write(file);
                file.clear();
            }
            if (i % 10 == 0) {
                if (Progress) Progress(static_cast<int16_t>(std::nearbyint(100.0 * i / height)));
                // Other code may run during the yield; a further Save on this object then returns
                // false because busy_ is set.
                TheHost().Yield().ToUser();
            }
        }
        if (ok) {
            // An empty block ends the image data; the comment may only follow after it and before
            // the trailer byte.
            file.push_back(0);
            if (!comment.empty()) {
                const std::vector<uint8_t> ext = GIFCommentExtension(comment);
                file.insert(file.end(), ext.begin(), ext.end());
            }
            file.push_back(0x3B);
            ok = writer.Write(file);
        }
        // Commits only when every write succeeded.
        ok = ok && writer.Commit();
    } catch (...) {
        InternalError::PassOverInHandler("GIFSaver.Save");
        ok = false;
    }
    busy_ = false;
    return ok;
}

}  // namespace codrovan
