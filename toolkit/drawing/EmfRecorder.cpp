/*
 * Turns drawing calls into a byte buffer that holds an enhanced metafile. The constructor lays
 * down the header and description, the overridden hooks append records between Begin and End, and
 * Close adds the last record, fills in the header's totals and hands the buffer over. Two kinds of
 * state run alongside the bytes: the device bounds, widened through Include, and the slot table
 * that numbers the live objects for later records. Once open_ is false the hooks append nothing,
 * so all drawing must come before Close.
 */
#include "toolkit/drawing/EmfRecorder.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "toolkit/drawing/Rounding.h"

namespace codrovan {

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr size_t kHeaderSize = 108;
constexpr int32_t kGmCompatible = 1;

int32_t Nearest(double v) {
    return NearestInt(v);
}

}  // namespace

DeviceCaps EmfRecorder::ReferenceScreen() {
    return DeviceCaps::Screen(1920, 1080);
}

// The description belongs to the header record, so the record size at 4 covers it with its
// padding: three characters take 6 bytes, 108 + 6 = 114, padded to 116. The count at 60 is in
// UTF-16 units, not bytes. Bounds and frame stay zero until Close.
EmfRecorder::EmfRecorder(const DeviceCaps& reference, const EmfRect32& frame, std::u16string description)
    : DeviceContext(reference), typeCounts_(128, 0), frame_(frame) {
    // The header is rewritten by Close with its totals; the description follows it.
    out_.resize(kHeaderSize, 0);
    for (char16_t c : description) {
        out_.push_back(static_cast<uint8_t>(c & 0xFF));
        out_.push_back(static_cast<uint8_t>(c >> 8));
    }
    while (out_.size() % 4) out_.push_back(0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, Emr::Header);
    put(4, static_cast<uint32_t>(out_.size()));
    put(40, kEmfSignature);
    put(44, 0x10000);
    put(60, static_cast<uint32_t>(description.size()));
    put(64, description.empty() ? 0 : static_cast<uint32_t>(kHeaderSize));
    put(72, static_cast<uint32_t>(reference.HorzRes));
    put(76, static_cast<uint32_t>(reference.VertRes));
    put(80, static_cast<uint32_t>(reference.HorzSizeMM));
    put(84, static_cast<uint32_t>(reference.VertSizeMM));
    put(100, static_cast<uint32_t>(reference.HorzSizeMM * 1000));
    put(104, static_cast<uint32_t>(reference.VertSizeMM * 1000));
    records_ = 1;
    typeCounts_[Emr::Header] = 1;
}

EmfRecorder::~EmfRecorder() = default;

// Types from 128 up are not tallied and give 0, although records_ counts them.
size_t EmfRecorder::CountRecords(uint32_t type) const {
    return type < typeCounts_.size() ? typeCounts_[type] : 0;
}

void EmfRecorder::Put32(uint32_t value) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void EmfRecorder::PutI(double value) {
    Put32(static_cast<uint32_t>(Nearest(value)));
}

void EmfRecorder::PutRect(const EmfRect32& r) {
    Put32(static_cast<uint32_t>(r.left));
    Put32(static_cast<uint32_t>(r.top));
    Put32(static_cast<uint32_t>(r.right));
    Put32(static_cast<uint32_t>(r.bottom));
}

// Writes the type and a zero in place of the size, and returns the start offset with which End
// fills the size in. Records must not nest: code between the two calls may widen the bounds but
// not begin another record.
size_t EmfRecorder::Begin(uint32_t type) {
    size_t start = out_.size();
    Put32(type);
    Put32(0);
    ++records_;
    if (type < typeCounts_.size()) ++typeCounts_[type];
    return start;
}

// Stores the full record length, type and size fields included, at start + 4. Padding the whole
// buffer also pads the record, since each record starts on a multiple of four.
void EmfRecorder::End(size_t start) {
    while (out_.size() % 4) out_.push_back(0);
    uint32_t size = static_cast<uint32_t>(out_.size() - start);
    for (int i = 0; i < 4; ++i) out_[start + 4 + i] = static_cast<uint8_t>(size >> (8 * i));
}

// Widens the overall bounds by one point, rounded outwards so that partly touched pixels count. A
// device x of 10.4 with a margin of 1.5 gives a left edge of floor(8.9) = 8 and a right edge of
// ceil(11.9) = 12.
void EmfRecorder::Include(LPoint logical, double margin) {
    LPoint d = GetMapping().ToDevice(logical);
    int32_t x1 = Nearest(std::floor(d.x - margin));
    int32_t y1 = Nearest(std::floor(d.y - margin));
    int32_t x2 = Nearest(std::ceil(d.x + margin));
    int32_t y2 = Nearest(std::ceil(d.y + margin));
    // The first point replaces the empty placeholder; merging with it would stretch the bounds to
    // the origin.
    if (!anyDrawn_) {
        bounds_ = {x1, y1, x2, y2};
        anyDrawn_ = true;
        return;
    }
    bounds_.left = std::min(bounds_.left, x1);
    bounds_.top = std::min(bounds_.top, y1);
    bounds_.right = std::max(bounds_.right, x2);
    bounds_.bottom = std::max(bounds_.bottom, y2);
}

// Returns the device box of the points alone and, as a side effect, adds them to the overall
// bounds with half the pen width around them. A pen 3 units wide at a scale of 2 gives a margin of
// 3 pixels. Several callers want just the side effect and drop the result.
EmfRect32 EmfRecorder::DeviceBounds(const std::vector<LPoint>& points) {
    double margin = std::fabs(SelectedPen().width * GetMapping().ScaleX()) / 2;
    EmfRect32 r{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const LPoint& p : points) {
        Include(p, margin);
        LPoint d = GetMapping().ToDevice(p);
        r.left = std::min(r.left, Nearest(std::floor(d.x)));
        r.top = std::min(r.top, Nearest(std::floor(d.y)));
        r.right = std::max(r.right, Nearest(std::ceil(d.x)));
        r.bottom = std::max(r.bottom, Nearest(std::ceil(d.y)));
    }
    return r;
}

// Gives the object the lowest free slot and writes its create record. Slot 0 is taken from the
// start, so the first object gets 1; if 1 and 2 are in use and 1 is deleted, the next object gets
// 1 again.
void EmfRecorder::OnCreate(GdiHandle handle, const GdiObject& object) {
    if (!open_) return;
    auto free = std::find(usedIndex_.begin(), usedIndex_.end(), false);
    // Computed before push_back, which may invalidate the iterator; with no free slot it equals
    // the old size, the position of the new entry.
    uint32_t index = static_cast<uint32_t>(free - usedIndex_.begin());
    if (free == usedIndex_.end()) {
        usedIndex_.push_back(true);
    } else {
        *free = true;
    }
    indexOf_[handle] = index;
    if (const auto* pen = std::get_if<LogPen>(&object)) {
        // The extended record has style, width and colour at 28, 32 and 40, the plain one at 12,
        // 16 and 24; Player reads them there.
        if (pen->style & PenStyle::Geometric) {
            size_t at = Begin(Emr::ExtCreatePen);
            Put32(index);
            Put32(0), Put32(0), Put32(0), Put32(0);  // no brush bitmap
            Put32(pen->style);
            Put32(static_cast<uint32_t>(pen->width));
            Put32(BrushStyle::Solid);
            Put32(pen->color);
            Put32(0);  // hatch
            Put32(0);  // no style entries
            End(at);
        } else {
            size_t at = Begin(Emr::CreatePen);
            Put32(index);
            Put32(pen->style);
            Put32(static_cast<uint32_t>(pen->width));
            Put32(0);
            Put32(pen->color);
            End(at);
        }
    } else if (const auto* brush = std::get_if<LogBrush>(&object)) {
        size_t at = Begin(Emr::CreateBrushIndirect);
        Put32(index);
        Put32(brush->style);
        Put32(brush->color);
        Put32(0);
        End(at);
    } else if (const auto* font = std::get_if<LogFont>(&object)) {
        size_t at = Begin(Emr::ExtCreateFontIndirectW);
        Put32(index);
        Put32(static_cast<uint32_t>(font->height));
        Put32(static_cast<uint32_t>(font->width));
        Put32(static_cast<uint32_t>(font->escapement));
        Put32(static_cast<uint32_t>(font->orientation));
        Put32(static_cast<uint32_t>(font->weight));
        for (uint8_t b : {font->italic, font->underline, font->strikeOut, font->charSet, font->outPrecision,
                          font->clipPrecision, font->quality, font->pitchAndFamily}) {
            out_.push_back(b);
        }
        for (size_t i = 0; i < 32; ++i) {
            char16_t c = i < 31 && i < font->faceName.size() ? font->faceName[i] : 0;
            out_.push_back(static_cast<uint8_t>(c & 0xFF));
            out_.push_back(static_cast<uint8_t>(c >> 8));
        }
        // The full name, style, version fields and PANOSE of the long form stay empty.
        out_.resize(out_.size() + 320 - 92, 0);
        End(at);
    }
}

// Stock handles are written unchanged, other handles as their slot number. An object without a
// slot writes no record.
void EmfRecorder::OnSelect(GdiHandle handle) {
    if (!open_) return;
    uint32_t value = handle;
    if ((handle & kStockObjectBit) == 0) {
        auto it = indexOf_.find(handle);
        if (it == indexOf_.end()) return;
        value = it->second;
    }
    size_t at = Begin(Emr::SelectObject);
    Put32(value);
    End(at);
}

// Frees the slot even after Close, so the table keeps matching the live objects; the delete record
// is written only while recording.
void EmfRecorder::OnDelete(GdiHandle handle) {
    auto it = indexOf_.find(handle);
    if (it == indexOf_.end()) return;
    if (open_) {
        size_t at = Begin(Emr::DeleteObject);
        Put32(it->second);
        End(at);
    }
    usedIndex_[it->second] = false;
    indexOf_.erase(it);
}

void EmfRecorder::OnState(uint32_t type, std::initializer_list<int32_t> values) {
    if (!open_) return;
    size_t at = Begin(type);
    for (int32_t v : values) Put32(static_cast<uint32_t>(v));
    End(at);
}

// Shared layout of the point shapes: bounds at 8, count at 24, points from 28. The points stay in
// logical units; only the bounds are in device pixels.
void EmfRecorder::PointsRecord(uint32_t type, const std::vector<LPoint>& points) {
    if (!open_) return;
    EmfRect32 r = DeviceBounds(points);
    size_t at = Begin(type);
    PutRect(r);
    Put32(static_cast<uint32_t>(points.size()));
    for (const LPoint& p : points) {
        PutI(p.x);
        PutI(p.y);
    }
    End(at);
}

void EmfRecorder::DoLine(LPoint from, LPoint to) {
    if (!open_) return;
    DeviceBounds({from, to});
    size_t at = Begin(Emr::LineTo);
    PutI(to.x);
    PutI(to.y);
    End(at);
}

void EmfRecorder::DoPolyline(const std::vector<LPoint>& points) {
    PointsRecord(Emr::Polyline, points);
}
void EmfRecorder::DoPolyBezier(const std::vector<LPoint>& points) {
    PointsRecord(Emr::PolyBezier, points);
}
void EmfRecorder::DoPolygon(const std::vector<LPoint>& points) {
    PointsRecord(Emr::Polygon, points);
}

void EmfRecorder::DoRectangle(const LRect& box) {
    if (!open_) return;
    DeviceBounds({{box.left, box.top}, {box.right, box.bottom}});
    size_t at = Begin(Emr::Rectangle);
    PutI(box.left), PutI(box.top), PutI(box.right), PutI(box.bottom);
    End(at);
}

void EmfRecorder::DoEllipse(const LRect& box) {
    if (!open_) return;
    DeviceBounds({{box.left, box.top}, {box.right, box.bottom}});
    size_t at = Begin(Emr::Ellipse);
    PutI(box.left), PutI(box.top), PutI(box.right), PutI(box.bottom);
    End(at);
}

// Start and end only give the directions of the two radii and may lie outside the box, so they do
// not enter the bounds.
void EmfRecorder::DoPie(const LRect& box, LPoint start, LPoint end) {
    if (!open_) return;
    DeviceBounds({{box.left, box.top}, {box.right, box.bottom}});
    size_t at = Begin(Emr::Pie);
    PutI(box.left), PutI(box.top), PutI(box.right), PutI(box.bottom);
    PutI(start.x), PutI(start.y), PutI(end.x), PutI(end.y);
    End(at);
}

// The filled area is not known while recording, so only the starting point enters the bounds. True
// means that a record was written, not that anything was filled.
bool EmfRecorder::DoFloodFill(LPoint point, uint32_t color, uint32_t mode) {
    if (!open_) return false;
    Include(point);
    size_t at = Begin(Emr::ExtFloodFill);
    PutI(point.x), PutI(point.y);
    Put32(color);
    Put32(mode);
    End(at);
    return true;
}

// Layout: reference point at 36, character count at 44, string offset at 48, options at 52,
// rectangle at 56, offset of the advances at 72, string from 76. The bounds field takes the
// overall bounds so far, this text included.
void EmfRecorder::DoTextOut(LPoint point, uint32_t options, const LRect* rect, std::u16string_view text) {
    if (!open_) return;
    LPoint extent = GetTextExtent(text);
    Include(point);
    // With a negative vertical scale logical y grows upwards, so the height is subtracted: a point
    // at y 100 with text 20 high reaches to 80.
    LPoint far{point.x + extent.x, point.y + (GetMapping().ScaleY() < 0 ? -extent.y : extent.y)};
    Include(far);
    QFontMetricsF metrics(DeviceFont());
    double sx = std::fabs(GetMapping().ScaleX());
    size_t at = Begin(Emr::ExtTextOutW);
    PutRect(bounds_);
    Put32(kGmCompatible);
    float one = 1.0f;
    uint32_t oneBits;
    std::memcpy(&oneBits, &one, 4);
    Put32(oneBits);
    Put32(oneBits);
    PutI(point.x), PutI(point.y);
    Put32(static_cast<uint32_t>(text.size()));
    uint32_t stringOffset = 76;
    // Rounded up to a multiple of four: 3 characters take 6 bytes and occupy 8, so the advances
    // start at 76 + 8 = 84. This must agree with the padding loop below.
    uint32_t textBytes = static_cast<uint32_t>((text.size() * 2 + 3) / 4 * 4);
    Put32(text.empty() ? 0 : stringOffset);
    Put32(options);
    if (rect) {
        PutI(rect->left), PutI(rect->top), PutI(rect->right), PutI(rect->bottom);
    } else {
        Put32(0), Put32(0), Put32(0), Put32(0);
    }
    Put32(text.empty() ? 0 : stringOffset + textBytes);
    for (char16_t c : text) {
        out_.push_back(static_cast<uint8_t>(c & 0xFF));
        out_.push_back(static_cast<uint8_t>(c >> 8));
    }
    while ((out_.size() - at) % 4) out_.push_back(0);
    // Character advances in logical units, the way readers place each character.
    double sum = 0;
    int32_t placed = 0;
    for (char16_t c : text) {
        // Rounds the running sum, not each advance, so that errors do not add up. Three advances
        // of 6.4 give sums of 6.4, 12.8 and 19.2, placed at 6, 13 and 19, and are written as 6, 7
        // and 6.
        sum += metrics.horizontalAdvance(QChar(c)) / (sx > 0 ? sx : 1);
        int32_t next = Nearest(sum);
        Put32(static_cast<uint32_t>(next - placed));
        placed = next;
    }
    End(at);
}

void EmfRecorder::DoArc(const LRect& box, LPoint start, LPoint end, bool chord) {
    if (!open_) return;
    DeviceBounds({{box.left, box.top}, {box.right, box.bottom}});
    size_t at = Begin(chord ? Emr::Chord : Emr::Arc);
    PutI(box.left), PutI(box.top), PutI(box.right), PutI(box.bottom);
    PutI(start.x), PutI(start.y), PutI(end.x), PutI(end.y);
    End(at);
}

void EmfRecorder::DoRoundRect(const LRect& box, double cornerWidth, double cornerHeight) {
    if (!open_) return;
    DeviceBounds({{box.left, box.top}, {box.right, box.bottom}});
    size_t at = Begin(Emr::RoundRect);
    PutI(box.left), PutI(box.top), PutI(box.right), PutI(box.bottom);
    PutI(cornerWidth), PutI(cornerHeight);
    End(at);
}

// A brush without a slot becomes the stock null brush, so the record still names an existing
// object.
uint32_t EmfRecorder::BrushIndex(GdiHandle brush) const {
    if (brush & kStockObjectBit) return brush;
    auto it = indexOf_.find(brush);
    return it == indexOf_.end() ? (kStockObjectBit | StockObject::NullBrush) : it->second;
}

// Writes 32 bytes of header and 16 per rectangle. Callers announce that same size beforehand, so
// both must change together. Edges are computed as left + width because QRect::right() is one
// less: x 10 with width 5 covers pixels 10 to 14 and is written as 10 and 15.
void EmfRecorder::PutRegion(const QRegion& region) {
    const uint32_t count = static_cast<uint32_t>(region.rectCount());
    QRect b = region.boundingRect();
    Put32(32);
    Put32(1);  // rectangles
    Put32(count);
    Put32(count * 16);
    // Region rectangles exclude their right and bottom edges.
    PutRect({b.left(), b.top(), b.left() + b.width(), b.top() + b.height()});
    for (const QRect& r : region) PutRect({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

// Serves fill, frame, invert and paint. Fill and frame add a brush, frame also a width and height,
// which moves the region data from 28 to 32 or 40.
void EmfRecorder::DoRegion(uint32_t type, const RegionRects& region, GdiHandle brush, double width,
                           double height) {
    if (!open_) return;
    QRegion device = DeviceRegion(region);
    QRect b = device.boundingRect();
    if (!device.isEmpty()) {
        // Include takes logical points, so the device corners are mapped back first; an empty
        // region leaves the bounds alone.
        Include(GetMapping().ToLogical({double(b.left()), double(b.top())}));
        Include(GetMapping().ToLogical({double(b.left() + b.width()), double(b.top() + b.height())}));
    }
    const uint32_t dataBytes = 32 + static_cast<uint32_t>(device.rectCount()) * 16;
    size_t at = Begin(type);
    PutRect({b.left(), b.top(), b.left() + b.width() - 1, b.top() + b.height() - 1});
    Put32(dataBytes);
    if (type == Emr::FillRgn || type == Emr::FrameRgn) Put32(BrushIndex(brush));
    if (type == Emr::FrameRgn) PutI(width), PutI(height);
    PutRegion(device);
    End(at);
}

void EmfRecorder::DoStretchDib(const LRect& dest, const LRect& source, const PackedDib& dib, uint32_t rop) {
    if (!open_ || dib.info.size() < 12) return;
    // The record counts source lines from the bottom of a bottom-up bitmap, as the platform's
    // StretchDIBits does.
    const uint8_t* p = dib.info.data();
    const uint32_t size = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3])
                                                                                     << 24;
    // A 12-byte header holds an unsigned 16-bit height at 6, longer ones a signed 32-bit height at
    // 8 that is negative for top-down bitmaps.
    const int32_t h = size == 12
                          ? (p[6] | p[7] << 8)
                          : static_cast<int32_t>(static_cast<uint32_t>(p[8] | p[9] << 8 | p[10] << 16) |
                                                 static_cast<uint32_t>(p[11]) << 24);
    const double height = h;
    double ySrc = h > 0 ? height - std::max(source.top, source.bottom) : std::min(source.top, source.bottom);
    const uint32_t infoAt = 80;
    const uint32_t infoBytes = static_cast<uint32_t>((dib.info.size() + 3) / 4 * 4);
    size_t at = Begin(Emr::StretchDIBits);
    PutRect(DeviceBounds({{dest.left, dest.top}, {dest.right, dest.bottom}}));
    PutI(dest.left), PutI(dest.top);
    PutI(std::min(source.left, source.right)), PutI(ySrc);
    PutI(std::fabs(source.right - source.left)), PutI(std::fabs(source.bottom - source.top));
    Put32(infoAt);
    Put32(static_cast<uint32_t>(dib.info.size()));
    // The pixels start after the padded header, although the header's size is given unpadded.
    Put32(infoAt + infoBytes);
    Put32(static_cast<uint32_t>(dib.bits.size()));
    Put32(0);  // colours in the table
    Put32(rop);
    PutI(dest.right - dest.left), PutI(dest.bottom - dest.top);
    out_.insert(out_.end(), dib.info.begin(), dib.info.end());
    while ((out_.size() - at) % 4) out_.push_back(0);
    out_.insert(out_.end(), dib.bits.begin(), dib.bits.end());
    End(at);
}

void EmfRecorder::DoSetPixel(LPoint point, uint32_t color) {
    if (!open_) return;
    Include(point, 1);
    size_t at = Begin(Emr::SetPixelV);
    PutI(point.x), PutI(point.y);
    Put32(color);
    End(at);
}

void EmfRecorder::OnClipRect(uint32_t type, const LRect& rect) {
    if (!open_) return;
    size_t at = Begin(type);
    PutI(rect.left), PutI(rect.top), PutI(rect.right), PutI(rect.bottom);
    End(at);
}

// A null region is written with a data size of 0, while an empty one still writes its 32-byte
// header, so that readers can tell them apart.
void EmfRecorder::OnSelectClip(const RegionRects* region, int mode) {
    if (!open_) return;
    size_t at = Begin(Emr::ExtSelectClipRgn);
    if (!region) {
        Put32(0);
        Put32(static_cast<uint32_t>(mode));
    } else {
        QRegion device = DeviceRegion(*region);
        Put32(32 + static_cast<uint32_t>(device.rectCount()) * 16);
        Put32(static_cast<uint32_t>(mode));
        PutRegion(device);
    }
    End(at);
}

// The EOF record is written first because the byte and record totals must include it; then the
// header is patched in place and the buffer moved out.
EnhMetafileHandle EmfRecorder::Close() {
    if (!open_) return nullptr;
    size_t at = Begin(Emr::Eof);
    Put32(0);
    Put32(16);
    // The last field repeats the record's size: type, size and three values make 20 bytes.
    Put32(20);
    End(at);
    open_ = false;
    auto put = [&](size_t pos, uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[pos + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    EmfRect32 b = anyDrawn_ ? bounds_ : EmfRect32{0, 0, -1, -1};
    put(8, static_cast<uint32_t>(b.left));
    put(12, static_cast<uint32_t>(b.top));
    put(16, static_cast<uint32_t>(b.right));
    put(20, static_cast<uint32_t>(b.bottom));
    put(24, static_cast<uint32_t>(frame_.left));
    put(28, static_cast<uint32_t>(frame_.top));
    put(32, static_cast<uint32_t>(frame_.right));
    put(36, static_cast<uint32_t>(frame_.bottom));
    put(48, static_cast<uint32_t>(out_.size()));
    put(52, records_);
    // The table never shrinks, so its length is the highest number of slots needed at once, the
    // reserved slot 0 included. Player sizes its own table from this.
    uint32_t handles = static_cast<uint32_t>(usedIndex_.size());
    out_[56] = static_cast<uint8_t>(handles & 0xFF);
    out_[57] = static_cast<uint8_t>(handles >> 8);
    return EnhMetafile::FromBytes(std::move(out_));
}

}  // namespace codrovan
