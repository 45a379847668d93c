#include "imaging/WinMetafile.h"

#include <cstring>
#include <functional>
#include <queue>
#include <string>

#include "common/VBBuiltins.h"
#include "imaging/DeviceContext.h"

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
constexpr uint16_t CreatePenIndirect = 0x02FA;
constexpr uint16_t CreateFontIndirect = 0x02FB;
constexpr uint16_t CreateBrushIndirect = 0x02FC;
constexpr uint16_t Polygon = 0x0324;
constexpr uint16_t Polyline = 0x0325;
constexpr uint16_t ScaleWindowExt = 0x0410;
constexpr uint16_t ScaleViewportExt = 0x0412;
constexpr uint16_t Ellipse = 0x0418;
constexpr uint16_t FloodFill = 0x0419;
constexpr uint16_t Rectangle = 0x041B;
constexpr uint16_t TextOut = 0x0521;
constexpr uint16_t PolyPolygon = 0x0538;
constexpr uint16_t ExtFloodFill = 0x0548;
constexpr uint16_t CreateRegion = 0x06FF;
constexpr uint16_t Pie = 0x081A;
constexpr uint16_t ExtTextOut = 0x0A32;
}  // namespace Meta

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16; }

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
    void Select(size_t index) {
        if (index < table_.size() && table_[index] != kFree && table_[index] != 0) dc_.SelectObject(table_[index]);
    }
    // Frees the slot; an object still selected is deleted once the playback has put the old state back.
    void Delete(size_t index) {
        if (index >= table_.size() || table_[index] == kFree) return;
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
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) return nullptr;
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
            case Meta::Eof: at = n; break;
            case Meta::SaveDC:
                if (depth < kMaxSavedStates) {
                    dc.SaveDC();
                    ++depth;
                }
                break;
            case Meta::RestoreDC:
                if (p.Has(1) && p.S(0) < 0 && -p.S(0) <= depth && dc.RestoreDC(p.S(0))) depth += p.S(0);
                break;
            case Meta::SetBkMode: dc.SetBkMode(p.W(0)); break;
            case Meta::SetMapMode: dc.SetMapMode(p.W(0)); break;
            case Meta::SetPolyFillMode: dc.SetPolyFillMode(p.W(0)); break;
            case Meta::SetTextAlign: dc.SetTextAlign(p.W(0)); break;
            case Meta::SetBkColor: dc.SetBkColor(p.D(0) & 0xFFFFFF); break;
            case Meta::SetTextColor: dc.SetTextColor(p.D(0) & 0xFFFFFF); break;
            case Meta::SetWindowOrg: dc.SetWindowOrg(p.S(1), p.S(0)); break;
            case Meta::SetWindowExt: dc.SetWindowExt(p.S(1), p.S(0)); break;
            case Meta::SetViewportOrg: dc.SetViewportOrg(p.S(1), p.S(0)); break;
            case Meta::SetViewportExt: dc.SetViewportExt(p.S(1), p.S(0)); break;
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
            case Meta::SelectObject: objects.Select(p.W(0)); break;
            case Meta::DeleteObject: objects.Delete(p.W(0)); break;
            case Meta::CreatePenIndirect:
                objects.Add(dc.CreatePen(LogPen{p.W(0), p.S(1), p.D(3) & 0xFFFFFF}));
                break;
            case Meta::CreateBrushIndirect: {
                // Hatched and pattern styles fill with their colour: the drawing keeps its areas.
                uint16_t style = p.W(0);
                objects.Add(dc.CreateBrush(LogBrush{style == BrushStyle::Null ? BrushStyle::Null : BrushStyle::Solid,
                                                    p.D(1) & 0xFFFFFF}));
                break;
            }
            case Meta::CreateFontIndirect: CreateFont(dc, objects, p, size - 6); break;
            case Meta::CreatePatternBrush:
            case Meta::DibCreatePatternBrush:
                objects.Add(dc.CreateBrush(LogBrush{BrushStyle::Null, 0}));
                break;
            case Meta::CreatePalette:
            case Meta::CreateRegion: objects.Add(0); break;
            case Meta::MoveTo: dc.MoveTo(p.S(1), p.S(0)); break;
            case Meta::LineTo: dc.LineTo(p.S(1), p.S(0)); break;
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
                if (p.Has(8)) dc.Pie(RecordBox(p, 4), {double(p.S(3)), double(p.S(2))}, {double(p.S(1)), double(p.S(0))});
                break;
            case Meta::FloodFill:
            case Meta::ExtFloodFill: {
                const bool ext = function == Meta::ExtFloodFill;
                const size_t c = ext ? 1 : 0;
                if (!p.Has(c + 4)) break;
                dc.ExtFloodFill(p.S(c + 3), p.S(c + 2), p.D(c) & 0xFFFFFF, ext ? p.W(0) : kFloodFillBorder);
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
            default: break;
            }
        }
    }
    dc.RestoreDC(saved);
    objects.Release();
    return played;
}

}  // namespace codrovan
