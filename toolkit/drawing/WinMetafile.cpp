#include "toolkit/drawing/WinMetafile.h"

#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>

#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/MemoryContext.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kHeaderSize = 18;
// Saved states beyond this depth are not kept: a file of nothing but SaveDC records must not make
// the context's stack grow with every six bytes.
constexpr int kMaxSavedStates = 1024;

namespace Meta {
constexpr uint16_t Eof = 0x0000;
constexpr uint16_t SaveDC = 0x001E;
constexpr uint16_t CreatePalette = 0x00F7;
constexpr uint16_t SetBkMode = 0x0102;
constexpr uint16_t SetMapMode = 0x0103;
constexpr uint16_t SetPolyFillMode = 0x0106;
constexpr uint16_t RestoreDC = 0x0127;
constexpr uint16_t SelectObject = 0x012D;
constexpr uint16_t InvertRegion = 0x012A;
constexpr uint16_t PaintRegion = 0x012B;
constexpr uint16_t SelectClipRegion = 0x012C;
constexpr uint16_t SetTextAlign = 0x012E;
constexpr uint16_t DibCreatePatternBrush = 0x0142;
constexpr uint16_t DeleteObject = 0x01F0;
constexpr uint16_t CreatePatternBrush = 0x01F9;
constexpr uint16_t SetBkColor = 0x0201;
constexpr uint16_t SetTextColor = 0x0209;
constexpr uint16_t SetWindowOrg = 0x020B;
constexpr uint16_t SetWindowExt = 0x020C;
constexpr uint16_t SetViewportOrg = 0x020D;
constexpr uint16_t SetViewportExt = 0x020E;
constexpr uint16_t OffsetWindowOrg = 0x020F;
constexpr uint16_t OffsetViewportOrg = 0x0211;
constexpr uint16_t LineTo = 0x0213;
constexpr uint16_t MoveTo = 0x0214;
constexpr uint16_t OffsetClipRgn = 0x0220;
constexpr uint16_t FillRegion = 0x0228;
constexpr uint16_t CreatePenIndirect = 0x02FA;
constexpr uint16_t CreateFontIndirect = 0x02FB;
constexpr uint16_t CreateBrushIndirect = 0x02FC;
constexpr uint16_t Polygon = 0x0324;
constexpr uint16_t Polyline = 0x0325;
constexpr uint16_t ScaleWindowExt = 0x0410;
constexpr uint16_t ScaleViewportExt = 0x0412;
constexpr uint16_t ExcludeClipRect = 0x0415;
constexpr uint16_t IntersectClipRect = 0x0416;
constexpr uint16_t Ellipse = 0x0418;
constexpr uint16_t FloodFill = 0x0419;
constexpr uint16_t Rectangle = 0x041B;
constexpr uint16_t SetPixel = 0x041F;
constexpr uint16_t FrameRegion = 0x0429;
constexpr uint16_t TextOut = 0x0521;
constexpr uint16_t PolyPolygon = 0x0538;
constexpr uint16_t ExtFloodFill = 0x0548;
constexpr uint16_t RoundRect = 0x061C;
constexpr uint16_t PatBlt = 0x061D;
constexpr uint16_t CreateRegion = 0x06FF;
constexpr uint16_t Arc = 0x0817;
constexpr uint16_t Pie = 0x081A;
constexpr uint16_t Chord = 0x0830;
constexpr uint16_t BitBlt = 0x0922;
constexpr uint16_t DibBitBlt = 0x0940;
constexpr uint16_t ExtTextOut = 0x0A32;
constexpr uint16_t StretchBlt = 0x0B23;
constexpr uint16_t DibStretchBlt = 0x0B41;
constexpr uint16_t SetDibToDev = 0x0D33;
constexpr uint16_t StretchDib = 0x0F43;
}  // namespace Meta

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16;
}

// The parameters of one record: 16-bit words, read only within the record.
class Params {
  public:
    Params(const uint8_t* p, size_t bytes) : p_(p), bytes_(bytes) {}
    size_t Words() const { return bytes_ / 2; }
    bool Has(size_t words) const { return words <= Words(); }
    int16_t S(size_t i) const { return i < Words() ? static_cast<int16_t>(U16(p_ + 2 * i)) : 0; }
    uint16_t W(size_t i) const { return i < Words() ? U16(p_ + 2 * i) : 0; }
    uint32_t D(size_t i) const { return static_cast<uint32_t>(W(i)) | static_cast<uint32_t>(W(i + 1)) << 16; }
    // `count` bytes from word i; empty when they run past the record.
    std::u16string Ansi(size_t i, size_t count) const {
        std::u16string text;
        if (i > Words() || count > bytes_ - 2 * i) return text;
        for (size_t k = 0; k < count; ++k) text.push_back(VBBuiltins::AnsiToChar(p_[2 * i + k]));
        return text;
    }
    // The bytes from word i to the end of the record.
    const uint8_t* From(size_t i) const { return p_ + 2 * std::min(i, Words()); }
    size_t BytesFrom(size_t i) const { return i < Words() ? bytes_ - 2 * i : 0; }
    // `count` points (x, y words) from word i; false when they run past the record.
    bool Points(size_t i, size_t count, std::vector<LPoint>& out) const {
        if (i > Words() || count > (Words() - i) / 2) return false;
        out.clear();
        out.reserve(count);
        for (size_t k = 0; k < count; ++k) out.push_back({double(S(i + 2 * k)), double(S(i + 2 * k + 1))});
        return true;
    }

  private:
    const uint8_t* p_;
    size_t bytes_;
};

// The object table of the playback: slots filled lowest first, as the recorder numbered them.
class Objects {
  public:
    Objects(DeviceContext& dc, size_t count) : dc_(dc), table_(count, kFree) {
        for (size_t i = 0; i < count; ++i) free_.push(i);
    }
    // Takes the lowest free slot; a handle of 0 holds a slot for an object that is not drawn with.
    void Add(GdiHandle handle) {
        if (free_.empty()) {
            if (handle != 0) orphans_.push_back(handle);
            return;
        }
        table_[free_.top()] = handle;
        free_.pop();
    }
    // A region takes a slot of its own; the context keeps no region objects.
    void AddRegion(RegionRects region) {
        if (free_.empty()) return;
        regions_[free_.top()] = std::move(region);
        Add(0);
    }
    void Select(size_t index) {
        if (const RegionRects* region = Region(index)) {
            // Selecting a region makes it the clipping region.
            dc_.ExtSelectClipRgn(region, RegionMode::Copy);
            return;
        }
        if (index < table_.size() && table_[index] != kFree && table_[index] != 0)
            dc_.SelectObject(table_[index]);
    }
    GdiHandle Handle(size_t index) const {
        return index < table_.size() && table_[index] != kFree ? table_[index] : 0;
    }
    const RegionRects* Region(size_t index) const {
        auto it = regions_.find(index);
        return it == regions_.end() ? nullptr : &it->second;
    }
    // Frees the slot; an object still selected is deleted once the playback has put the old state back.
    void Delete(size_t index) {
        if (index >= table_.size() || table_[index] == kFree) return;
        regions_.erase(index);
        GdiHandle h = table_[index];
        table_[index] = kFree;
        free_.push(index);
        if (h != 0 && !dc_.DeleteObject(h)) orphans_.push_back(h);
    }
    // Deletes every object left, once none is selected any more.
    void Release() {
        for (GdiHandle h : table_) {
            if (h != kFree && h != 0) dc_.DeleteObject(h);
        }
        for (GdiHandle h : orphans_) dc_.DeleteObject(h);
        table_.clear();
        orphans_.clear();
    }

  private:
    static constexpr GdiHandle kFree = 0xFFFFFFFFu;
    DeviceContext& dc_;
    std::vector<GdiHandle> table_;
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> free_;
    std::vector<GdiHandle> orphans_;
    std::unordered_map<size_t, RegionRects> regions_;
};

LRect RecordBox(const Params& p, size_t i) {
    // Records store bottom, right, top, left.
    return {double(p.S(i + 3)), double(p.S(i + 2)), double(p.S(i + 1)), double(p.S(i))};
}

void CreateFont(DeviceContext& dc, Objects& objects, const Params& p, size_t bytes) {
    LogFont font;
    font.height = p.S(0);
    font.width = p.S(1);
    font.escapement = p.S(2);
    font.orientation = p.S(3);
    font.weight = p.S(4);
    auto byte = [&](size_t at) { return static_cast<uint8_t>(at % 2 == 0 ? p.W(at / 2) : p.W(at / 2) >> 8); };
    font.italic = byte(10);
    font.underline = byte(11);
    font.strikeOut = byte(12);
    font.charSet = byte(13);
    font.outPrecision = byte(14);
    font.clipPrecision = byte(15);
    font.quality = byte(16);
    font.pitchAndFamily = byte(17);
    for (size_t at = 18; at < bytes && at < 18 + 32; ++at) {
        uint8_t c = byte(at);
        if (c == 0) break;
        font.faceName.push_back(VBBuiltins::AnsiToChar(c));
    }
    objects.Add(dc.CreateFontIndirect(font));
}

// The region object of a region record: a header of eleven words, then scans of (count, top,
// bottom, count / 2 pairs of left and right, count again). Every scan is checked against the record.
RegionRects ReadRegion(const Params& p) {
    RegionRects region;
    if (!p.Has(11)) return region;
    const size_t scans = p.W(5);
    size_t at = 11;
    for (size_t k = 0; k < scans; ++k) {
        if (!p.Has(at + 3)) break;
        const size_t count = p.W(at);
        if (count % 2 != 0 || !p.Has(at + 3 + count + 1)) break;
        const double top = p.S(at + 1), bottom = p.S(at + 2);
        for (size_t i = 0; i < count; i += 2) {
            region.push_back({double(p.S(at + 3 + i)), top, double(p.S(at + 4 + i)), bottom});
        }
        at += 3 + count + 1;
    }
    return region;
}

// The rectangle (x, y, width, height) filled by a raster operation that takes no source: the brush,
// black, white, or the destination inverted. Others are left out.
void PatBlt(DeviceContext& dc, double x, double y, double w, double h, uint32_t rop) {
    const LRect rect{x, y, x + w, y + h};
    switch (rop) {
        case kPatCopy:
            FillRect(dc, rect, dc.CurrentBrush());
            break;
        case kBlackness:
            FillRect(dc, rect, DeviceContext::GetStockObject(StockObject::BlackBrush));
            break;
        case kWhiteness:
            FillRect(dc, rect, DeviceContext::GetStockObject(StockObject::WhiteBrush));
            break;
        case kDstInvert:
            dc.InvertRgn({rect});
            break;
        default:
            break;
    }
}

bool TakesSource(uint32_t rop) {
    return rop == kSrcCopy || rop == kNotSrcCopy || rop == kSrcAnd || rop == kSrcPaint || rop == kSrcInvert;
}

// The height of a packed bitmap's header (positive: stored bottom-up); 0 when there is none.
int64_t DibHeight(const uint8_t* info, size_t size) {
    if (size < 12) return 0;
    uint32_t header = U32(info);
    if (header == 12) return U16(info + 6);
    return static_cast<int32_t>(U32(info + 8));
}

// A packed bitmap from word i of the record: the info block and the pixels after it.
bool PackedFrom(const Params& p, size_t i, PackedDib& dib) {
    const uint8_t* data = p.From(i);
    const size_t size = p.BytesFrom(i);
    const size_t info = PackedDibInfoSize(data, size);
    if (info == 0) return false;
    dib.info.assign(data, data + info);
    dib.bits.assign(data + info, data + size);
    return true;
}

// A device-dependent bitmap of the oldest records (type, width, height, bytes per line, planes and
// bits per pixel, then the lines from the top) as a packed bitmap. Only depths whose colours need no
// device palette are taken: one bit (black and white), 24 and 32 bits.
bool PackedFromBitmap16(const Params& p, size_t i, PackedDib& dib) {
    if (!p.Has(i + 5)) return false;
    const int32_t width = p.S(i + 1), height = p.S(i + 2);
    const size_t lineBytes = p.W(i + 3);
    const uint16_t planes = p.W(i + 4) & 0xFF, bits = p.W(i + 4) >> 8;
    if (width <= 0 || height <= 0 || planes != 1 || (bits != 1 && bits != 24 && bits != 32)) return false;
    const size_t used = (static_cast<size_t>(width) * bits + 7) / 8;
    if (lineBytes < used || lineBytes * static_cast<size_t>(height) > p.BytesFrom(i + 5)) return false;
    const uint8_t* src = p.From(i + 5);
    const size_t stride = static_cast<size_t>(DibStride(width, bits));
    std::vector<uint8_t>& info = dib.info;
    info.assign(40, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) info[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(-height));  // lines from the top
    info[12] = 1;
    info[14] = static_cast<uint8_t>(bits);
    if (bits == 1) {
        for (uint8_t b : {0, 0, 0, 0, 255, 255, 255, 0}) info.push_back(b);
    }
    dib.bits.assign(stride * static_cast<size_t>(height), 0);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(dib.bits.data() + stride * static_cast<size_t>(row),
                    src + lineBytes * static_cast<size_t>(row), used);
    }
    return true;
}

// Draws the source part (x, y, width, height from the bitmap's top left) of a bitmap onto the
// destination (x, y, width, height in logical units).
void DrawDib(DeviceContext& dc, const PackedDib& dib, double sx, double sy, double sw, double sh, double dx,
             double dy, double dw, double dh, uint32_t rop) {
    dc.StretchDIBits({dx, dy, dx + dw, dy + dh}, {sx, sy, sx + sw, sy + sh}, dib, rop);
}

// The bitmap records: `source` is the word of the first source field, `dest` of the destination's
// height; a record without a bitmap (size word as the function's high byte says) fills by the brush.
void BlockTransfer(DeviceContext& dc, uint16_t function, const Params& p, uint32_t words) {
    if (!p.Has(2)) return;
    const uint32_t rop = p.D(0);
    const bool stretch = function == Meta::StretchBlt || function == Meta::DibStretchBlt;
    const bool withBitmap = words != static_cast<uint32_t>(function >> 8) + 3u;
    if (!withBitmap) {
        // Without a bitmap the destination is the last four words: height, width, y, x.
        const size_t n = p.Words();
        if (n < 6) return;
        PatBlt(dc, p.S(n - 1), p.S(n - 2), p.S(n - 3), p.S(n - 4), rop);
        return;
    }
    // rop, [source height, source width,] source y, source x, height, width, y, x, bitmap.
    const size_t s = 2;
    const size_t d = stretch ? s + 4 : s + 2;
    const size_t bitmapAt = d + 4;
    if (!p.Has(bitmapAt)) return;
    const double dh = p.S(d), dw = p.S(d + 1), dy = p.S(d + 2), dx = p.S(d + 3);
    const double sh = stretch ? p.S(s) : dh, sw = stretch ? p.S(s + 1) : dw;
    const double sy = p.S(stretch ? s + 2 : s), sx = p.S(stretch ? s + 3 : s + 1);
    if (!TakesSource(rop)) {
        PatBlt(dc, dx, dy, dw, dh, rop);
        return;
    }
    PackedDib dib;
    const bool packed = function == Meta::DibStretchBlt || function == Meta::DibBitBlt;
    if (!(packed ? PackedFrom(p, bitmapAt, dib) : PackedFromBitmap16(p, bitmapAt, dib))) return;
    DrawDib(dc, dib, sx, sy, sw, sh, dx, dy, dw, dh, rop);
}

// StretchDIBits and SetDIBitsToDevice records: source lines of a bottom-up bitmap count from its
// bottom.
void DibToDevice(DeviceContext& dc, uint16_t function, const Params& p) {
    PackedDib dib;
    if (function == Meta::StretchDib) {
        // rop, usage, source height, width, y, x, destination height, width, y, x, bitmap.
        if (!p.Has(11) || p.W(2) != 0 || !PackedFrom(p, 11, dib)) return;
        const uint32_t rop = p.D(0);
        const double sh = p.S(3), sw = p.S(4), sy = p.S(5), sx = p.S(6);
        const double dh = p.S(7), dw = p.S(8), dy = p.S(9), dx = p.S(10);
        if (!TakesSource(rop)) {
            PatBlt(dc, dx, dy, dw, dh, rop);
            return;
        }
        const int64_t height = DibHeight(dib.info.data(), dib.info.size());
        const double top = height > 0 ? static_cast<double>(height) - sy - sh : sy;
        DrawDib(dc, dib, sx, top, sw, sh, dx, dy, dw, dh, rop);
        return;
    }
    // usage, scan count, start scan, source y, x, height, width, destination y, x, bitmap.
    if (!p.Has(9) || p.W(0) != 0 || !PackedFrom(p, 9, dib)) return;
    const double scans = p.W(1), start = p.W(2), sy = p.S(3), sx = p.S(4), h = p.S(5), w = p.S(6);
    const double dy = p.S(7), dx = p.S(8);
    const int64_t height = DibHeight(dib.info.data(), dib.info.size());
    // The bits hold the lines from the start scan on: the bitmap is that band.
    if (height > 0 && dib.info.size() >= 40 && U32(dib.info.data()) >= 40 && scans > 0 && scans < height) {
        const uint32_t band = static_cast<uint32_t>(scans);
        for (int k = 0; k < 4; ++k) dib.info[8 + k] = static_cast<uint8_t>(band >> (8 * k));
    }
    const int64_t bandHeight = DibHeight(dib.info.data(), dib.info.size());
    const double top = bandHeight > 0 ? static_cast<double>(bandHeight) - (sy - start) - h : sy;
    DrawDib(dc, dib, sx, top, w, h, dx, dy, w, h, kSrcCopy);
}

}  // namespace

std::shared_ptr<const WinMetafile> WinMetafile::FromBytes(std::vector<uint8_t> bytes) {
    std::shared_ptr<WinMetafile> wmf(new WinMetafile);
    if (bytes.size() >= kPlaceableSize && U32(bytes.data()) == kPlaceableKey) {
        for (size_t i = 0; i < 4; ++i) wmf->box_[i] = static_cast<int16_t>(U16(bytes.data() + 6 + 2 * i));
        wmf->unitsPerInch_ = U16(bytes.data() + 14);
        bytes.erase(bytes.begin(), bytes.begin() + kPlaceableSize);
    }
    if (bytes.size() < kHeaderSize) return nullptr;
    const uint8_t* h = bytes.data();
    uint16_t type = U16(h), headerWords = U16(h + 2), version = U16(h + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return nullptr;
    wmf->objects_ = U16(h + 10);
    wmf->bytes_ = std::move(bytes);
    return wmf;
}

size_t WinMetafile::Play(DeviceContext& dc) const {
    const int saved = dc.SaveDC();
    size_t played = 0;
    int depth = 0;
    Objects objects(dc, objects_);
    {
        std::vector<LPoint> points;
        const size_t n = bytes_.size();
        size_t at = kHeaderSize;
        while (at + 6 <= n) {
            const uint8_t* r = bytes_.data() + at;
            const uint32_t words = U32(r);
            const uint16_t function = U16(r + 4);
            // A record is at least its size and function; one that claims more than the bytes left
            // ends the playback.
            if (words < 3 || words > (n - at) / 2) break;
            const size_t size = static_cast<size_t>(words) * 2;
            const Params p(r + 6, size - 6);
            at += size;
            ++played;
            switch (function) {
                case Meta::Eof:
                    at = n;
                    break;
                case Meta::SaveDC:
                    if (depth < kMaxSavedStates) {
                        dc.SaveDC();
                        ++depth;
                    }
                    break;
                case Meta::RestoreDC:
                    if (p.Has(1) && p.S(0) < 0 && -p.S(0) <= depth && dc.RestoreDC(p.S(0))) depth += p.S(0);
                    break;
                case Meta::SetBkMode:
                    dc.SetBkMode(p.W(0));
                    break;
                case Meta::SetMapMode:
                    dc.SetMapMode(p.W(0));
                    break;
                case Meta::SetPolyFillMode:
                    dc.SetPolyFillMode(p.W(0));
                    break;
                case Meta::SetTextAlign:
                    dc.SetTextAlign(p.W(0));
                    break;
                case Meta::SetBkColor:
                    dc.SetBkColor(p.D(0) & 0xFFFFFF);
                    break;
                case Meta::SetTextColor:
                    dc.SetTextColor(p.D(0) & 0xFFFFFF);
                    break;
                case Meta::SetWindowOrg:
                    dc.SetWindowOrg(p.S(1), p.S(0));
                    break;
                case Meta::SetWindowExt:
                    dc.SetWindowExt(p.S(1), p.S(0));
                    break;
                case Meta::SetViewportOrg:
                    dc.SetViewportOrg(p.S(1), p.S(0));
                    break;
                case Meta::SetViewportExt:
                    dc.SetViewportExt(p.S(1), p.S(0));
                    break;
                case Meta::OffsetWindowOrg: {
                    const LPoint o = dc.GetMapping().windowOrg;
                    dc.SetWindowOrg(static_cast<int32_t>(o.x) + p.S(1), static_cast<int32_t>(o.y) + p.S(0));
                    break;
                }
                case Meta::OffsetViewportOrg: {
                    const LPoint o = dc.GetMapping().viewportOrg;
                    dc.SetViewportOrg(static_cast<int32_t>(o.x) + p.S(1), static_cast<int32_t>(o.y) + p.S(0));
                    break;
                }
                case Meta::ScaleWindowExt:
                case Meta::ScaleViewportExt: {
                    // yDenom, yNum, xDenom, xNum; a zero denominator leaves the extent.
                    if (p.S(0) == 0 || p.S(2) == 0) break;
                    const bool window = function == Meta::ScaleWindowExt;
                    const LPoint e = window ? dc.GetMapping().windowExt : dc.GetMapping().viewportExt;
                    const int64_t x = static_cast<int64_t>(e.x) * p.S(3) / p.S(2);
                    const int64_t y = static_cast<int64_t>(e.y) * p.S(1) / p.S(0);
                    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) break;
                    if (window) {
                        dc.SetWindowExt(static_cast<int32_t>(x), static_cast<int32_t>(y));
                    } else {
                        dc.SetViewportExt(static_cast<int32_t>(x), static_cast<int32_t>(y));
                    }
                    break;
                }
                case Meta::SelectObject:
                    objects.Select(p.W(0));
                    break;
                case Meta::DeleteObject:
                    objects.Delete(p.W(0));
                    break;
                case Meta::CreatePenIndirect:
                    objects.Add(dc.CreatePen(LogPen{p.W(0), p.S(1), p.D(3) & 0xFFFFFF}));
                    break;
                case Meta::CreateBrushIndirect: {
                    // Hatched and pattern styles fill with their colour: the drawing keeps its areas.
                    uint16_t style = p.W(0);
                    objects.Add(dc.CreateBrush(
                        LogBrush{style == BrushStyle::Null ? BrushStyle::Null : BrushStyle::Solid,
                                 p.D(1) & 0xFFFFFF}));
                    break;
                }
                case Meta::CreateFontIndirect:
                    CreateFont(dc, objects, p, size - 6);
                    break;
                case Meta::CreatePatternBrush:
                case Meta::DibCreatePatternBrush:
                    objects.Add(dc.CreateBrush(LogBrush{BrushStyle::Null, 0}));
                    break;
                case Meta::CreatePalette:
                    objects.Add(0);
                    break;
                case Meta::CreateRegion:
                    objects.AddRegion(ReadRegion(p));
                    break;
                case Meta::SelectClipRegion:
                    // An index that names no region removes the clipping region.
                    if (const RegionRects* region = objects.Region(p.W(0))) {
                        dc.ExtSelectClipRgn(region, RegionMode::Copy);
                    } else {
                        dc.ExtSelectClipRgn(nullptr, RegionMode::Copy);
                    }
                    break;
                case Meta::IntersectClipRect:
                    if (p.Has(4)) dc.IntersectClipRect(RecordBox(p, 0));
                    break;
                case Meta::ExcludeClipRect:
                    if (p.Has(4)) dc.ExcludeClipRect(RecordBox(p, 0));
                    break;
                case Meta::OffsetClipRgn:
                    if (p.Has(2)) dc.OffsetClipRgn(p.S(1), p.S(0));
                    break;
                case Meta::FillRegion:
                    if (const RegionRects* region = objects.Region(p.W(0))) {
                        if (GdiHandle brush = objects.Handle(p.W(1))) dc.FillRgn(*region, brush);
                    }
                    break;
                case Meta::FrameRegion:
                    if (const RegionRects* region = objects.Region(p.W(0))) {
                        if (GdiHandle brush = objects.Handle(p.W(1)))
                            dc.FrameRgn(*region, brush, p.S(3), p.S(2));
                    }
                    break;
                case Meta::InvertRegion:
                    if (const RegionRects* region = objects.Region(p.W(0))) dc.InvertRgn(*region);
                    break;
                case Meta::PaintRegion:
                    if (const RegionRects* region = objects.Region(p.W(0))) dc.PaintRgn(*region);
                    break;
                case Meta::Arc:
                case Meta::Chord:
                    // yEnd, xEnd, yStart, xStart, bottom, right, top, left.
                    if (!p.Has(8)) break;
                    if (function == Meta::Arc) {
                        dc.Arc(RecordBox(p, 4), {double(p.S(3)), double(p.S(2))},
                               {double(p.S(1)), double(p.S(0))});
                    } else {
                        dc.Chord(RecordBox(p, 4), {double(p.S(3)), double(p.S(2))},
                                 {double(p.S(1)), double(p.S(0))});
                    }
                    break;
                case Meta::RoundRect:
                    // height, width, bottom, right, top, left.
                    if (p.Has(6)) dc.RoundRect(RecordBox(p, 2), p.S(1), p.S(0));
                    break;
                case Meta::SetPixel:
                    // colour, y, x.
                    if (p.Has(4)) dc.SetPixelV(p.S(3), p.S(2), p.D(0));
                    break;
                case Meta::PatBlt:
                    // rop, height, width, y, x.
                    if (p.Has(6)) PatBlt(dc, p.S(5), p.S(4), p.S(3), p.S(2), p.D(0));
                    break;
                case Meta::BitBlt:
                case Meta::StretchBlt:
                case Meta::DibBitBlt:
                case Meta::DibStretchBlt:
                    BlockTransfer(dc, function, p, words);
                    break;
                case Meta::StretchDib:
                case Meta::SetDibToDev:
                    DibToDevice(dc, function, p);
                    break;
                case Meta::MoveTo:
                    dc.MoveTo(p.S(1), p.S(0));
                    break;
                case Meta::LineTo:
                    dc.LineTo(p.S(1), p.S(0));
                    break;
                case Meta::Polyline:
                case Meta::Polygon:
                    if (!p.Has(1) || !p.Points(1, p.W(0), points)) break;
                    if (function == Meta::Polyline) {
                        dc.Polyline(points);
                    } else {
                        dc.Polygon(points);
                    }
                    break;
                case Meta::PolyPolygon: {
                    const size_t count = p.W(0);
                    if (!p.Has(1 + count)) break;
                    size_t next = 1 + count;
                    for (size_t k = 0; k < count; ++k) {
                        const size_t each = p.W(1 + k);
                        if (!p.Points(next, each, points)) break;
                        dc.Polygon(points);
                        next += 2 * each;
                    }
                    break;
                }
                case Meta::Rectangle:
                    if (p.Has(4)) {
                        LRect b = RecordBox(p, 0);
                        dc.Rectangle(b.left, b.top, b.right, b.bottom);
                    }
                    break;
                case Meta::Ellipse:
                    if (p.Has(4)) {
                        LRect b = RecordBox(p, 0);
                        dc.Ellipse(b.left, b.top, b.right, b.bottom);
                    }
                    break;
                case Meta::Pie:
                    // yEnd, xEnd, yStart, xStart, bottom, right, top, left.
                    if (p.Has(8))
                        dc.Pie(RecordBox(p, 4), {double(p.S(3)), double(p.S(2))},
                               {double(p.S(1)), double(p.S(0))});
                    break;
                case Meta::FloodFill:
                case Meta::ExtFloodFill: {
                    const bool ext = function == Meta::ExtFloodFill;
                    const size_t c = ext ? 1 : 0;
                    if (!p.Has(c + 4)) break;
                    dc.ExtFloodFill(p.S(c + 3), p.S(c + 2), p.D(c) & 0xFFFFFF,
                                    ext ? p.W(0) : kFloodFillBorder);
                    break;
                }
                case Meta::TextOut: {
                    const size_t count = p.W(0);
                    const size_t after = 1 + (count + 1) / 2;
                    if (!p.Has(after + 2)) break;
                    dc.ExtTextOut(p.S(after + 1), p.S(after), 0, nullptr, p.Ansi(1, count));
                    break;
                }
                case Meta::ExtTextOut: {
                    // y, x, count, options, [rectangle], text, [widths].
                    if (!p.Has(4)) break;
                    const size_t count = p.W(2);
                    const uint16_t options = p.W(3);
                    size_t text = 4;
                    LRect clip;
                    const bool hasRect = (options & (kEtoOpaque | kEtoClipped)) != 0;
                    if (hasRect) {
                        if (!p.Has(8)) break;
                        clip = {double(p.S(4)), double(p.S(5)), double(p.S(6)), double(p.S(7))};
                        text = 8;
                    }
                    if (!p.Has(text + (count + 1) / 2)) break;
                    dc.ExtTextOut(p.S(1), p.S(0), options, hasRect ? &clip : nullptr, p.Ansi(text, count));
                    break;
                }
                default:
                    break;
            }
        }
    }
    dc.RestoreDC(saved);
    objects.Release();
    return played;
}

}  // namespace codrovan
