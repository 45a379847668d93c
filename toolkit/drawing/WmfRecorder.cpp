/*
 * Turns drawing calls into a byte string of 16-bit metafile records. Objects, selections, state
 * changes and shapes arrive through the overridden On and Do methods, which arrange their
 * arguments as words and hand them to Record, the one place that appends records to out_. Create
 * records carry no object number, so slotOf_ and usedSlot_ track the slot a player will assign.
 * The constructor leaves room for the header and Close fills it in once the totals are known,
 * after which nothing more is recorded. FromEnhMetafile runs the whole sequence: window, playback,
 * close.
 */
#include "toolkit/drawing/WmfRecorder.h"

#include <algorithm>
#include <cmath>

namespace codrovan {

namespace {

// Nine 16-bit words, the size of the head array that Close writes over these bytes.
constexpr size_t kHeaderBytes = 18;
constexpr uint16_t kEof = 0x0000;
constexpr uint16_t kSaveDC = 0x001E;
constexpr uint16_t kSetBkMode = 0x0102;
constexpr uint16_t kSetMapMode = 0x0103;
constexpr uint16_t kSetPolyFillMode = 0x0106;
constexpr uint16_t kRestoreDC = 0x0127;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kSetTextAlign = 0x012E;
constexpr uint16_t kDeleteObject = 0x01F0;
constexpr uint16_t kSetBkColor = 0x0201;
constexpr uint16_t kSetTextColor = 0x0209;
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kLineTo = 0x0213;
constexpr uint16_t kMoveTo = 0x0214;
constexpr uint16_t kCreatePenIndirect = 0x02FA;
constexpr uint16_t kCreateFontIndirect = 0x02FB;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kPolyline = 0x0325;
constexpr uint16_t kEllipse = 0x0418;
constexpr uint16_t kRectangle = 0x041B;
constexpr uint16_t kExtFloodFill = 0x0548;
constexpr uint16_t kPie = 0x081A;
constexpr uint16_t kExtTextOut = 0x0A32;

// The enhanced-metafile state records the base context reports.
constexpr uint32_t kEmrSetBkMode = 18;
constexpr uint32_t kEmrSetPolyFillMode = 19;
constexpr uint32_t kEmrSetTextAlign = 22;
constexpr uint32_t kEmrSetTextColor = 24;
constexpr uint32_t kEmrSetBkColor = 25;
constexpr uint32_t kEmrMoveToEx = 27;
constexpr uint32_t kEmrSaveDC = 33;
constexpr uint32_t kEmrRestoreDC = 34;

// The format holds 16-bit coordinates: anything beyond is pinned to the edge.
uint16_t C(double v) {
    double n = std::nearbyint(v);
    // The negated test also catches NaN, which fails >= and so becomes -32768; converting NaN or
    // an out-of-range double to int16_t would be undefined. 40000 ends as 32767, and -1 as the
    // word 0xFFFF.
    if (!(n >= -32768)) n = -32768;
    if (n > 32767) n = 32767;
    return static_cast<uint16_t>(static_cast<int16_t>(n));
}

uint16_t Lo(uint32_t v) {
    return static_cast<uint16_t>(v & 0xFFFF);
}
uint16_t Hi(uint32_t v) {
    return static_cast<uint16_t>(v >> 16);
}

// The ANSI code page (1252) byte of a character; others become "?".
uint8_t Ansi(char16_t c) {
    // Entry i is the character of byte 0x80 + i, so the order of the table is the mapping: 0x2122
    // stands at index 25 and gives 0x99.
    static constexpr char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                         0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (int i = 0; i < 32; ++i) {
        if (k80[i] == c) return static_cast<uint8_t>(0x80 + i);
    }
    // Surrogates arrive one at a time, so a character outside the 16-bit range gives two question
    // marks. One input unit always gives one byte, which DoTextOut relies on for its count.
    return '?';
}

// A cubic Bézier as line points, 16 steps a segment (enough at the sizes of our drawings).
std::vector<LPoint> Flatten(const std::vector<LPoint>& p) {
    std::vector<LPoint> out;
    if (p.empty()) return out;
    out.push_back(p[0]);
    // Each segment takes three further points and starts at the end of the one before: 4 points
    // give 17 line points, 7 give 33. One or two points left over at the end do not make a segment
    // and are dropped.
    for (size_t i = 1; i + 2 < p.size(); i += 3) {
        for (int s = 1; s <= 16; ++s) {
            // Step 16 has t = 1 and u = 0, so the weights are 0, 0, 0, 1 and the segment ends
            // exactly on its last control point, with no gap before the next one.
            double t = s / 16.0, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back({a * p[i - 1].x + b * p[i].x + c * p[i + 1].x + d * p[i + 2].x,
                           a * p[i - 1].y + b * p[i].y + c * p[i + 1].y + d * p[i + 2].y});
        }
    }
    return out;
}

}  // namespace

WmfRecorder::WmfRecorder(const DeviceCaps& reference) : DeviceContext(reference) {
    // Records must start right after the header, whose totals are unknown until Close, so its
    // bytes are held as zeros for now.
    out_.resize(kHeaderBytes, 0);
}

WmfRecorder::~WmfRecorder() = default;

// Appends one record: its size in words as 32 bits, the function number, then the parameters, low
// byte first whatever the host's byte order. The size counts its own two words and the function
// word, hence the 3: a record with two parameters has size 5. Does nothing after Close.
void WmfRecorder::Record(uint16_t function, const std::vector<uint16_t>& words) {
    if (!open_) return;
    uint32_t size = static_cast<uint32_t>(3 + words.size());
    maxRecord_ = std::max(maxRecord_, size);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(size >> (8 * i)));
    out_.push_back(static_cast<uint8_t>(function));
    out_.push_back(static_cast<uint8_t>(function >> 8));
    for (uint16_t w : words) {
        out_.push_back(static_cast<uint8_t>(w));
        out_.push_back(static_cast<uint8_t>(w >> 8));
    }
}

std::vector<uint8_t> WmfRecorder::Close() {
    if (!open_) return {};
    // The EOF record has to go in while open_ is still true, and before the totals are taken,
    // since it counts in them. An empty recording is 18 + 6 = 24 bytes, so 12 words with a largest
    // record of 3.
    Record(kEof, {});
    open_ = false;
    uint32_t words = static_cast<uint32_t>(out_.size() / 2);
    // usedSlot_ never shrinks, so its length is the largest number of slots in use at one time,
    // not the number of objects created.
    uint16_t objects = static_cast<uint16_t>(std::min<size_t>(usedSlot_.size(), 65535));
    const uint16_t head[9] = {1, 9, 0x0300, Lo(words), Hi(words), objects, Lo(maxRecord_), Hi(maxRecord_), 0};
    for (int i = 0; i < 9; ++i) {
        out_[2 * i] = static_cast<uint8_t>(head[i]);
        out_[2 * i + 1] = static_cast<uint8_t>(head[i] >> 8);
    }
    // The buffer is moved out; open_ keeps later calls from touching what is left, and a second
    // Close gives an empty vector.
    return std::move(out_);
}

void WmfRecorder::WriteWindow(int16_t width, int16_t height) {
    Record(kSetMapMode, {MapModes::Anisotropic});
    Record(kSetWindowOrg, {0, 0});
    // Parameters go in reverse order of the drawing call's arguments, so height comes before width
    // here, and y before x in the records below.
    Record(kSetWindowExt, {static_cast<uint16_t>(height), static_cast<uint16_t>(width)});
}

// Must pick slots exactly as a player does, lowest free one first, because later select and delete
// records refer to objects by that number alone. With slots 0, 1 and 2 in use and 1 deleted, the
// next object gets 1, and the one after it 3.
uint16_t WmfRecorder::FreeSlot() {
    auto it = std::find(usedSlot_.begin(), usedSlot_.end(), false);
    if (it != usedSlot_.end()) {
        *it = true;
        return static_cast<uint16_t>(it - usedSlot_.begin());
    }
    usedSlot_.push_back(true);
    return static_cast<uint16_t>(usedSlot_.size() - 1);
}

// Writes the create record for the object's kind and returns the slot it takes. Each call claims a
// new slot, so callers keep the result in slotOf_.
uint16_t WmfRecorder::CreateRecord(const GdiObject& object) {
    if (const auto* pen = std::get_if<LogPen>(&object)) {
        // The width is a point in this record; only its x is used, and y is written as 0.
        Record(kCreatePenIndirect, {static_cast<uint16_t>(pen->style & PenStyle::StyleMask), C(pen->width), 0,
                                    Lo(pen->color), Hi(pen->color)});
    } else if (const auto* brush = std::get_if<LogBrush>(&object)) {
        Record(kCreateBrushIndirect,
               {static_cast<uint16_t>(brush->style), Lo(brush->color), Hi(brush->color), 0});
    } else if (const auto* font = std::get_if<LogFont>(&object)) {
        // Byte-sized fields are packed two to a word, the first in the low byte, so that they come
        // out in their own order when Record splits the words again.
        std::vector<uint16_t> w = {C(font->height),
                                   C(font->width),
                                   C(font->escapement),
                                   C(font->orientation),
                                   C(font->weight),
                                   static_cast<uint16_t>(font->italic | font->underline << 8),
                                   static_cast<uint16_t>(font->strikeOut | font->charSet << 8),
                                   static_cast<uint16_t>(font->outPrecision | font->clipPrecision << 8),
                                   static_cast<uint16_t>(font->quality | font->pitchAndFamily << 8)};
        std::vector<uint8_t> face;
        // At most 31 characters leave room for the terminating zero in a 32-byte name. A second
        // zero pads to whole words when needed: "Arial" takes 6 bytes, "Courier" 8 and "Tahoma" 8
        // with the padding.
        for (char16_t c : font->faceName.substr(0, 31)) face.push_back(Ansi(c));
        face.push_back(0);
        if (face.size() % 2) face.push_back(0);
        for (size_t i = 0; i < face.size(); i += 2)
            w.push_back(static_cast<uint16_t>(face[i] | face[i + 1] << 8));
        Record(kCreateFontIndirect, w);
    }
    return FreeSlot();
}

void WmfRecorder::OnCreate(GdiHandle handle, const GdiObject& object) {
    slotOf_[handle] = CreateRecord(object);
}

void WmfRecorder::OnSelect(GdiHandle handle) {
    auto it = slotOf_.find(handle);
    if (it == slotOf_.end()) {
        // A handle that is neither known nor stock has no slot to name, so the selection is left
        // out.
        if (!(handle & kStockObjectBit)) return;
        // The format has no stock objects: each one used is made once and kept.
        int stock = static_cast<int>(handle & ~kStockObjectBit);
        GdiObject object = LogFont{};
        switch (stock) {
            case StockObject::WhiteBrush:
                object = LogBrush{BrushStyle::Solid, 0xFFFFFF};
                break;
            case StockObject::BlackBrush:
                object = LogBrush{BrushStyle::Solid, 0};
                break;
            case StockObject::NullBrush:
                object = LogBrush{BrushStyle::Null, 0};
                break;
            case StockObject::WhitePen:
                object = LogPen{PenStyle::Solid, 0, 0xFFFFFF};
                break;
            case StockObject::BlackPen:
                object = LogPen{PenStyle::Solid, 0, 0};
                break;
            case StockObject::NullPen:
                object = LogPen{PenStyle::Null, 0, 0};
                break;
            default:
                break;
        }
        // Storing the slot under the stock handle makes later selections find it at the top and
        // write only the select record.
        it = slotOf_.emplace(handle, CreateRecord(object)).first;
    }
    Record(kSelectObject, {it->second});
}

void WmfRecorder::OnDelete(GdiHandle handle) {
    auto it = slotOf_.find(handle);
    // Stock objects keep their slot for the rest of the recording, so a later selection can still
    // name it.
    if (it == slotOf_.end() || (handle & kStockObjectBit)) return;
    Record(kDeleteObject, {it->second});
    // Freed together with the delete record, so that the next create record reuses the slot here
    // and in the player alike.
    usedSlot_[it->second] = false;
    slotOf_.erase(it);
}

void WmfRecorder::OnState(uint32_t type, std::initializer_list<int32_t> values) {
    std::vector<int32_t> v(values);
    // Missing values read as 0, so a short list cannot index past the end.
    auto at = [&](size_t i) { return i < v.size() ? v[i] : 0; };
    switch (type) {
        case kEmrSetBkMode:
            Record(kSetBkMode, {static_cast<uint16_t>(at(0))});
            break;
        case kEmrSetPolyFillMode:
            Record(kSetPolyFillMode, {static_cast<uint16_t>(at(0))});
            break;
        case kEmrSetTextAlign:
            Record(kSetTextAlign, {static_cast<uint16_t>(at(0))});
            break;
        case kEmrSetTextColor:
            Record(kSetTextColor, {Lo(uint32_t(at(0))), Hi(uint32_t(at(0)))});
            break;
        case kEmrSetBkColor:
            Record(kSetBkColor, {Lo(uint32_t(at(0))), Hi(uint32_t(at(0)))});
            break;
        case kEmrMoveToEx:
            Record(kMoveTo, {C(at(1)), C(at(0))});
            break;
        case kEmrSaveDC:
            Record(kSaveDC, {});
            break;
        case kEmrRestoreDC:
            // A relative level keeps its sign in 16 bits: -1 is written as 0xFFFF.
            Record(kRestoreDC, {static_cast<uint16_t>(at(0))});
            break;
        default:
            break;  // mapping records: the window of the whole drawing is written once
    }
}

// Writes its own starting point each time, so the line does not depend on the position left by
// earlier records.
void WmfRecorder::DoLine(LPoint from, LPoint to) {
    Record(kMoveTo, {C(from.y), C(from.x)});
    Record(kLineTo, {C(to.y), C(to.x)});
}

void WmfRecorder::Points(uint16_t function, const std::vector<LPoint>& points) {
    // One record holds at most 32767 points; longer runs go in pieces that share their ends.
    size_t start = 0;
    do {
        size_t n = std::min<size_t>(points.size() - start, 32767);
        std::vector<uint16_t> w = {static_cast<uint16_t>(n)};
        for (size_t i = start; i < start + n; ++i) {
            w.push_back(C(points[i].x));
            w.push_back(C(points[i].y));
        }
        // For 40000 points the first record holds indexes 0 to 32766; the next starts again at
        // 32766 and holds the remaining 7234. A further piece always has at least two points, as
        // it repeats one and there is at least one left.
        Record(function, w);
        if (start + n >= points.size()) break;
        start += n - 1;
    } while (true);
}

void WmfRecorder::DoPolyline(const std::vector<LPoint>& points) {
    if (points.size() >= 2) Points(kPolyline, points);
}

void WmfRecorder::DoPolyBezier(const std::vector<LPoint>& points) {
    // Too few points for a curve flatten to at most one point, which DoPolyline drops.
    DoPolyline(Flatten(points));
}

void WmfRecorder::DoPolygon(const std::vector<LPoint>& points) {
    if (points.size() >= 2) Points(kPolygon, points);
}

void WmfRecorder::DoRectangle(const LRect& box) {
    Record(kRectangle, {C(box.bottom), C(box.right), C(box.top), C(box.left)});
}

void WmfRecorder::DoEllipse(const LRect& box) {
    Record(kEllipse, {C(box.bottom), C(box.right), C(box.top), C(box.left)});
}

void WmfRecorder::DoPie(const LRect& box, LPoint start, LPoint end) {
    Record(kPie, {C(end.y), C(end.x), C(start.y), C(start.x), C(box.bottom), C(box.right), C(box.top),
                  C(box.left)});
}

bool WmfRecorder::DoFloodFill(LPoint at, uint32_t color, uint32_t mode) {
    Record(kExtFloodFill, {static_cast<uint16_t>(mode), Lo(color), Hi(color), C(at.y), C(at.x)});
    // Nothing is painted here, so the answer says only that the call was taken.
    return true;
}

void WmfRecorder::DoTextOut(LPoint at, uint32_t options, const LRect* rect, std::u16string_view text) {
    size_t n = std::min<size_t>(text.size(), 32767);
    std::vector<uint16_t> w = {C(at.y), C(at.x), static_cast<uint16_t>(n),
                               static_cast<uint16_t>(rect ? options & (kEtoOpaque | kEtoClipped) : 0)};
    // The four rectangle words may be present only when the options word has one of these flags,
    // since a reader uses the flags to tell whether text or a rectangle follows.
    if (rect && (options & (kEtoOpaque | kEtoClipped))) {
        for (double v : {rect->left, rect->top, rect->right, rect->bottom}) w.push_back(C(v));
    }
    for (size_t i = 0; i < n; i += 2) {
        uint16_t lo = Ansi(text[i]);
        // An odd length is padded with a zero byte that the count leaves out: "Hi!" is count 3
        // with the words 0x6948 and 0x0021.
        uint16_t hi = i + 1 < n ? Ansi(text[i + 1]) : 0;
        w.push_back(static_cast<uint16_t>(lo | hi << 8));
    }
    Record(kExtTextOut, w);
}

std::vector<uint8_t> WmfRecorder::FromEnhMetafile(const EnhMetafile& emf, const DeviceCaps& reference) {
    const EmfRect32& f = emf.Header().frame;
    // Subtracting as doubles avoids integer overflow on extreme frames; the 1 is added because
    // both edges belong to the frame.
    double w = std::fabs(double(f.right) - f.left) + 1;
    double h = std::fabs(double(f.bottom) - f.top) + 1;
    // The window in 0.01 mm where it fits 16 bits, else in a coarser unit.
    double k = std::max(1.0, std::ceil(std::max(w, h) / 32767.0));
    // A frame 60000 by 21000 gives k = 2 and a window of 30000 by 10500. The lower bound matters
    // for thin frames: 1 by 90000 gives k = 3, and a width that rounds to 0 is raised to 1.
    int16_t ww = static_cast<int16_t>(std::clamp(std::nearbyint(w / k), 1.0, 32767.0));
    int16_t wh = static_cast<int16_t>(std::clamp(std::nearbyint(h / k), 1.0, 32767.0));
    WmfRecorder recorder(reference);
    // The window goes first, so that the played coordinates are read in its units.
    recorder.WriteWindow(ww, wh);
    emf.Play(recorder, {0, 0, double(ww - 1), double(wh - 1)});
    return recorder.Close();
}

}  // namespace codrovan
