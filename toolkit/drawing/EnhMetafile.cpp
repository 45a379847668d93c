/*
 * Parses enhanced-metafile bytes and replays them on a DeviceContext. FromBytes checks the header
 * and keeps the bytes up to the declared size; Play walks them record by record and hands them to
 * a Player, which decodes them through RecordReader and calls the target. Coordinates go from the
 * picture's logical units through its own mapping to reference pixels, then by a linear map to
 * target pixels and back to the target's logical units. Play saves the target's state first and
 * restores it before the picture's objects are deleted.
 */
#include "toolkit/drawing/EnhMetafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/Rounding.h"

namespace codrovan {

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;
constexpr size_t kMinHeaderSize = 88;
// A metafile with more object slots than this is refused its surplus objects.
constexpr uint32_t kMaxObjects = 65535;

// Reads little-endian values of one record; every read is checked against the record's size.
class RecordReader {
  public:
    RecordReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Size() const { return size_; }
    // Subtracts rather than adding offset and bytes, which could overflow with values from the
    // file; the first test keeps the subtraction from wrapping. At size 20, four bytes fit at 16
    // but not at 18.
    bool Has(size_t offset, size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
    // A read past the end gives 0 instead of failing, so a short record decodes as zeros; where
    // that matters, callers test Size or Has first.
    uint32_t U32(size_t offset) const {
        if (!Has(offset, 4)) return 0;
        return static_cast<uint32_t>(data_[offset]) | static_cast<uint32_t>(data_[offset + 1]) << 8 |
               static_cast<uint32_t>(data_[offset + 2]) << 16 |
               static_cast<uint32_t>(data_[offset + 3]) << 24;
    }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    int16_t I16(size_t offset) const {
        if (!Has(offset, 2)) return 0;
        return static_cast<int16_t>(data_[offset] | data_[offset + 1] << 8);
    }
    uint16_t U16(size_t offset) const { return static_cast<uint16_t>(I16(offset)); }
    uint8_t U8(size_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }

  private:
    const uint8_t* data_;
    size_t size_;
};

// Replays records on one target. emf_ follows the mapping that the picture sets, so the target's
// own mapping is left alone; saved_ moves in step with the target's save stack, objects_ turns the
// picture's slots into target handles, and created_ lists the handles that Finish deletes.
class Player {
  public:
    Player(const EmfHeader& header, DeviceContext& target, const LRect& rect) : target_(target) {
        // Without usable device sizes in the header, 96 pixels per inch are assumed.
        emf_.pixelsPerMMX = header.deviceWidthMM > 0 && header.deviceWidth > 0
                                ? static_cast<double>(header.deviceWidth) / header.deviceWidthMM
                                : 96 / 25.4;
        emf_.pixelsPerMMY = header.deviceHeightMM > 0 && header.deviceHeight > 0
                                ? static_cast<double>(header.deviceHeight) / header.deviceHeightMM
                                : 96 / 25.4;
        // The frame (0.01 mm, inclusive) in reference pixels, mapped onto the target rectangle.
        double fl = header.frame.left * emf_.pixelsPerMMX / 100;
        // The + 1 turns the inclusive edge into an end: a frame from 0 to 9999 at 10 pixels per
        // millimetre spans 10000 * 10 / 100 = 1000 pixels.
        double fr = (header.frame.right + 1.0) * emf_.pixelsPerMMX / 100;
        double ft = header.frame.top * emf_.pixelsPerMMY / 100;
        double fb = (header.frame.bottom + 1.0) * emf_.pixelsPerMMY / 100;
        // An empty frame falls back to the header's bounds, which are in pixels already. If those
        // are empty too, the player is invalid and Play draws nothing.
        if (fr - fl <= 0 || fb - ft <= 0) {
            fl = header.bounds.left;
            fr = header.bounds.right + 1.0;
            ft = header.bounds.top;
            fb = header.bounds.bottom + 1.0;
        }
        valid_ = fr - fl > 0 && fb - ft > 0;
        // The rectangle includes its right and bottom edges, as the platform takes it: in device
        // pixels it ends one pixel further.
        LPoint a = target_.GetMapping().ToDevice({rect.left, rect.top});
        LPoint b = target_.GetMapping().ToDevice({rect.right, rect.bottom});
        // The step leads away from the first corner, so a mirrored rectangle grows as well: 0 to
        // 99 ends at 100, and 99 to 0 ends at -1.
        b.x += b.x >= a.x ? 1 : -1;
        b.y += b.y >= a.y ? 1 : -1;
        if (valid_) {
            // Chosen so that fl lands on a.x and fr on b.x. A frame of 0 to 1000 pixels on a
            // target of 0 to 100 gives ax_ = 0.1 and bx_ = 0, so 500 lands on 50.
            ax_ = (b.x - a.x) / (fr - fl);
            bx_ = a.x - fl * ax_;
            ay_ = (b.y - a.y) / (fb - ft);
            by_ = a.y - ft * ay_;
        }
        objects_.resize(std::min<uint32_t>(std::max<uint32_t>(header.handles, 1), kMaxObjects), 0);
    }

    bool Valid() const { return valid_; }

    // A point of the metafile in the target's logical units (through the target's device pixels).
    LPoint Map(double x, double y) const {
        LPoint d = emf_.ToDevice({x, y});
        return target_.GetMapping().ToLogical({d.x * ax_ + bx_, d.y * ay_ + by_});
    }
    // Converts a length, not a position, so offsets play no part and the scales count without
    // their sign. With a picture scale of 2, ax_ of 0.5 and a target scale of 4, a length of 10
    // becomes 10 * 1 / 4 = 2.5.
    double LengthX(double v) const {
        double t = std::fabs(target_.GetMapping().ScaleX());
        return v * std::fabs(emf_.ScaleX() * ax_) / (t > 0 ? t : 1);
    }
    double LengthY(double v) const {
        double t = std::fabs(target_.GetMapping().ScaleY());
        return v * std::fabs(emf_.ScaleY() * ay_) / (t > 0 ? t : 1);
    }

    void Record(uint32_t type, const RecordReader& r);
    void Finish();

  private:
    std::optional<std::vector<LPoint>> Points(const RecordReader& r, size_t countAt, size_t pointsAt,
                                              bool small) const;
    LRect MapRect(const RecordReader& r, size_t at) const {
        LPoint a = Map(r.I32(at), r.I32(at + 4));
        LPoint b = Map(r.I32(at + 8), r.I32(at + 12));
        return {a.x, a.y, b.x, b.y};
    }
    // A point of the reference device in the target's logical units.
    LPoint MapDevice(double x, double y) const {
        return target_.GetMapping().ToLogical({x * ax_ + bx_, y * ay_ + by_});
    }
    // The region data of `bytes` bytes at the offset, in the target's logical units; false when they
    // do not fit the record.
    bool Region(const RecordReader& r, size_t at, uint32_t bytes, RegionRects& out) const;
    void StretchDib(const RecordReader& r);
    void Store(uint32_t index, GdiHandle handle);
    void Text(const RecordReader& r, bool wide);
    void PolyPoly(const RecordReader& r, bool polygon, bool small);

    DeviceContext& target_;
    Mapping emf_;
    std::vector<Mapping> saved_;
    double ax_ = 1, bx_ = 0, ay_ = 1, by_ = 0;
    bool valid_ = false;
    std::vector<GdiHandle> objects_;
    std::vector<GdiHandle> created_;
};

// Reads a counted point array, or gives nothing when the count does not fit the record. The check
// precedes reserve so that a huge count cannot cause a huge allocation, and Has(pointsAt, 0) keeps
// the size subtraction from wrapping.
std::optional<std::vector<LPoint>> Player::Points(const RecordReader& r, size_t countAt, size_t pointsAt,
                                                  bool small) const {
    uint32_t count = r.U32(countAt);
    size_t each = small ? 4 : 8;
    if (!r.Has(pointsAt, 0) || count > (r.Size() - pointsAt) / each) return std::nullopt;
    std::vector<LPoint> points;
    points.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = pointsAt + i * each;
        points.push_back(small ? Map(r.I16(at), r.I16(at + 2)) : Map(r.I32(at), r.I32(at + 4)));
    }
    return points;
}

// The handle is listed for Finish before the slot is checked, so an object whose slot is unusable
// or later overwritten is still deleted at the end.
void Player::Store(uint32_t index, GdiHandle handle) {
    if (handle == 0) return;
    created_.push_back(handle);
    if (index == 0 || index >= objects_.size()) return;  // slot 0 is reserved; beyond the table: unusable
    objects_[index] = handle;
}

// Checks the counts in the region data against bytes first: 64 bytes with a 32-byte header allow
// at most (64 - 32) / 16 = 2 rectangles. The coordinates are reference pixels, so they go through
// MapDevice and bypass emf_.
bool Player::Region(const RecordReader& r, size_t at, uint32_t bytes, RegionRects& out) const {
    out.clear();
    if (bytes < 32 || !r.Has(at, bytes)) return false;
    uint32_t headerBytes = r.U32(at);
    uint32_t count = r.U32(at + 8);
    if (headerBytes < 32 || headerBytes > bytes || count > (bytes - headerBytes) / 16) return false;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        size_t p = at + headerBytes + static_cast<size_t>(i) * 16;
        LPoint a = MapDevice(r.I32(p), r.I32(p + 4));
        LPoint b = MapDevice(r.I32(p + 8), r.I32(p + 12));
        out.push_back({a.x, a.y, b.x, b.y});
    }
    return true;
}

// Reads the layout that EmfRecorder::DoStretchDib writes. Both blocks must lie within the record,
// and the info must hold the 12 bytes decoded below.
void Player::StretchDib(const RecordReader& r) {
    if (r.Size() < 80) return;
    uint32_t infoAt = r.U32(48), infoBytes = r.U32(52), bitsAt = r.U32(56), bitsBytes = r.U32(60);
    if (infoBytes < 12 || !r.Has(infoAt, infoBytes) || !r.Has(bitsAt, bitsBytes)) return;
    PackedDib dib;
    dib.info.resize(infoBytes);
    dib.bits.resize(bitsBytes);
    for (uint32_t i = 0; i < infoBytes; ++i) dib.info[i] = r.U8(infoAt + i);
    for (uint32_t i = 0; i < bitsBytes; ++i) dib.bits[i] = r.U8(bitsAt + i);
    // Source lines of a bottom-up bitmap count from its bottom.
    const uint8_t* p = dib.info.data();
    const uint32_t size = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3])
                                                                                     << 24;
    const int64_t height = size == 12
                               ? (p[6] | p[7] << 8)
                               : static_cast<int32_t>(static_cast<uint32_t>(p[8] | p[9] << 8 | p[10] << 16) |
                                                      static_cast<uint32_t>(p[11]) << 24);
    const double x = r.I32(32), y = r.I32(36), w = r.I32(40), h = r.I32(44);
    // Turns a bottom-up line into one counted from the top: height 100, y 70 and 20 lines give 100
    // - 70 - 20 = 10. Top-down bitmaps keep y.
    const double top = height > 0 ? static_cast<double>(height) - y - h : y;
    const LPoint a = Map(r.I32(24), r.I32(28));
    // The far corner is start plus extent, added as doubles so that large values cannot overflow
    // 32 bits.
    const LPoint b =
        Map(static_cast<double>(r.I32(24)) + r.I32(72), static_cast<double>(r.I32(28)) + r.I32(76));
    target_.StretchDIBits({a.x, a.y, b.x, b.y}, {x, top, x + w, top + h}, dib, r.U32(68));
}

// Layout: number of shapes at 24, total points at 28, one count per shape from 32, then the points
// of all shapes in a row. Counts of 3 and 4 put the points at 32 + 2 * 4 = 40, and the second
// shape begins at point 3.
void Player::PolyPoly(const RecordReader& r, bool polygon, bool small) {
    uint32_t polys = r.U32(24);
    uint32_t total = r.U32(28);
    size_t each = small ? 4 : 8;
    if (r.Size() < 32 || polys > (r.Size() - 32) / 4) return;
    size_t pointsAt = 32 + static_cast<size_t>(polys) * 4;
    if (total > (r.Size() - pointsAt) / each) return;
    size_t next = 0;
    for (uint32_t p = 0; p < polys; ++p) {
        uint32_t n = r.U32(32 + p * 4);
        // next never exceeds total, so the subtraction cannot wrap. A count that overruns ends the
        // record; shapes drawn before it stay.
        if (n > total - next) return;
        std::vector<LPoint> pts;
        pts.reserve(n);
        for (uint32_t i = 0; i < n; ++i, ++next) {
            size_t at = pointsAt + next * each;
            pts.push_back(small ? Map(r.I16(at), r.I16(at + 2)) : Map(r.I32(at), r.I32(at + 4)));
        }
        if (polygon) {
            target_.Polygon(pts);
        } else {
            target_.Polyline(pts);
        }
    }
}

void Player::Text(const RecordReader& r, bool wide) {
    // Bounds 8, graphics mode 24, scales 28 and 32, then the text record at 36.
    if (r.Size() < 76) return;
    LPoint at = Map(r.I32(36), r.I32(40));
    uint32_t chars = r.U32(44);
    uint32_t offset = r.U32(48);
    uint32_t options = r.U32(52);
    size_t each = wide ? 2 : 1;
    if (chars == 0) return;
    if (!r.Has(offset, 0) || chars > (r.Size() - offset) / each) return;
    std::u16string text;
    text.reserve(chars);
    for (uint32_t i = 0; i < chars; ++i) {
        // Single-byte text is taken as Latin-1; the analysed pictures write their text wide.
        text.push_back(wide ? static_cast<char16_t>(r.U16(offset + i * 2))
                            : static_cast<char16_t>(r.U8(offset + i)));
    }
    LRect clip = MapRect(r, 56);
    bool hasRect = (options & (kEtoClipped | kEtoOpaque)) != 0;
    // Only the clip and opaque options are passed on, and the rectangle only with one of them,
    // since the recorder writes zeros when it has none. The recorded advances are not read.
    target_.ExtTextOut(at.x, at.y, options & (kEtoClipped | kEtoOpaque), hasRect ? &clip : nullptr, text);
}

// Offsets count from the start of the record, so parameters begin at 8, behind type and size.
// Records that set the mapping change emf_ only; colours, modes and objects go to the target.
void Player::Record(uint32_t type, const RecordReader& r) {
    // Stock handles pass unchanged, other numbers go through the slot table, and an unknown slot
    // gives 0.
    auto handleAt = [&](size_t at) -> GdiHandle {
        uint32_t index = r.U32(at);
        if (index & kStockObjectBit) return index;
        return index < objects_.size() ? objects_[index] : 0;
    };
    switch (type) {
        case Emr::PolyBezier:
        case Emr::PolyBezier16:
            if (auto p = Points(r, 24, 28, type == Emr::PolyBezier16)) target_.PolyBezier(*p);
            break;
        case Emr::Polygon:
        case Emr::Polygon16:
            if (auto p = Points(r, 24, 28, type == Emr::Polygon16)) target_.Polygon(*p);
            break;
        case Emr::Polyline:
        case Emr::Polyline16:
            if (auto p = Points(r, 24, 28, type == Emr::Polyline16)) target_.Polyline(*p);
            break;
        case Emr::PolyBezierTo:
        case Emr::PolyBezierTo16:
            if (auto p = Points(r, 24, 28, type == Emr::PolyBezierTo16)) {
                // The record leaves out the curve's start, so the current position goes in front;
                // it is already in the target's units and is not mapped. Afterwards the position
                // moves to the last point for the records that follow.
                p->insert(p->begin(), target_.CurrentPosition());
                target_.PolyBezier(*p);
                if (p->size() > 1) target_.MoveTo(p->back().x, p->back().y);
            }
            break;
        case Emr::PolylineTo:
        case Emr::PolylineTo16:
            if (auto p = Points(r, 24, 28, type == Emr::PolylineTo16)) {
                for (const LPoint& q : *p) target_.LineTo(q.x, q.y);
            }
            break;
        case Emr::PolyPolyline:
        case Emr::PolyPolyline16:
            PolyPoly(r, false, type == Emr::PolyPolyline16);
            break;
        case Emr::PolyPolygon:
        case Emr::PolyPolygon16:
            PolyPoly(r, true, type == Emr::PolyPolygon16);
            break;
        case Emr::SetWindowExtEx:
            // A zero extent gives no usable scale, so it is ignored and the previous extent stays.
            if (r.I32(8) != 0 && r.I32(12) != 0) emf_.windowExt = {double(r.I32(8)), double(r.I32(12))};
            break;
        case Emr::SetWindowOrgEx:
            emf_.windowOrg = {double(r.I32(8)), double(r.I32(12))};
            break;
        case Emr::SetViewportExtEx:
            if (r.I32(8) != 0 && r.I32(12) != 0) emf_.viewportExt = {double(r.I32(8)), double(r.I32(12))};
            break;
        case Emr::SetViewportOrgEx:
            emf_.viewportOrg = {double(r.I32(8)), double(r.I32(12))};
            break;
        case Emr::SetMapMode:
            if (r.I32(8) >= MapModes::Text && r.I32(8) <= MapModes::Anisotropic) emf_.mode = r.I32(8);
            break;
        case Emr::SetBkMode:
            target_.SetBkMode(r.I32(8));
            break;
        case Emr::SetPolyFillMode:
            target_.SetPolyFillMode(r.I32(8));
            break;
        case Emr::SetTextAlign:
            target_.SetTextAlign(r.U32(8));
            break;
        case Emr::SetTextColor:
            target_.SetTextColor(r.U32(8));
            break;
        case Emr::SetBkColor:
            target_.SetBkColor(r.U32(8));
            break;
        case Emr::MoveToEx: {
            LPoint p = Map(r.I32(8), r.I32(12));
            target_.MoveTo(p.x, p.y);
            break;
        }
        case Emr::LineTo: {
            LPoint p = Map(r.I32(8), r.I32(12));
            target_.LineTo(p.x, p.y);
            break;
        }
        case Emr::SaveDC:
            // The mapping and the target are saved together, and past 1024 levels neither is, so
            // that the two stacks stay in step.
            if (saved_.size() < 1024) {
                saved_.push_back(emf_);
                target_.SaveDC();
            }
            break;
        case Emr::RestoreDC: {
            int32_t which = r.I32(8);
            // Only relative restores are followed. With three levels saved, -2 gives index 1: emf_
            // takes saved_[1] and one level remains. The limit keeps the picture from popping the
            // level that Play saved, and the 64-bit negation copes with the smallest 32-bit value.
            if (which < 0 && static_cast<size_t>(-static_cast<int64_t>(which)) <= saved_.size()) {
                size_t index = saved_.size() - static_cast<size_t>(-static_cast<int64_t>(which));
                emf_ = saved_[index];
                saved_.resize(index);
                target_.RestoreDC(which);
            }
            break;
        }
        case Emr::SelectObject:
            if (GdiHandle h = handleAt(8)) target_.SelectObject(h);
            break;
        case Emr::DeleteObject: {
            uint32_t index = r.U32(8);
            if (index < objects_.size() && objects_[index] != 0) {
                // A selected object cannot go yet; it is deleted when playing ends.
                target_.DeleteObject(objects_[index]);
                objects_[index] = 0;
            }
            break;
        }
        case Emr::CreatePen: {
            LogPen pen{r.U32(12), NearestInt((LengthX(r.I32(16)))), r.U32(24) & 0xFFFFFF};
            Store(r.U32(8), target_.CreatePen(pen));
            break;
        }
        case Emr::ExtCreatePen: {
            LogPen pen{r.U32(28), NearestInt((LengthX(r.I32(32)))), r.U32(40) & 0xFFFFFF};
            // A pen with a null brush draws nothing, so it becomes a null pen; its other style
            // bits are kept.
            if (r.U32(36) == BrushStyle::Null)
                pen.style = (pen.style & ~PenStyle::StyleMask) | PenStyle::Null;
            Store(r.U32(8), target_.CreatePen(pen));
            break;
        }
        case Emr::CreateBrushIndirect: {
            uint32_t style = r.U32(12);
            // Hatched and pattern brushes are drawn solid in their colour.
            LogBrush brush{style == BrushStyle::Null ? BrushStyle::Null : BrushStyle::Solid,
                           r.U32(16) & 0xFFFFFF};
            Store(r.U32(8), target_.CreateBrush(brush));
            break;
        }
        case Emr::ExtCreateFontIndirectW: {
            // 12 bytes up to the font plus the 92 of its basic description; further fields of the
            // long form are ignored.
            if (r.Size() < 12 + 92) break;
            LogFont font;
            int32_t h = r.I32(12);
            // The sign must survive scaling, since a negative height means character height and a
            // positive one cell height: -12 at half size gives -6.
            font.height = NearestInt((h < 0 ? -LengthY(-static_cast<double>(h)) : LengthY(h)));
            // A height of 0 would ask for a default size, so tiny text keeps 1 with its sign: -1
            // at a fifth gives -0.2, rounded to 0, then set to -1.
            if (h != 0 && font.height == 0) font.height = h < 0 ? -1 : 1;
            font.width = NearestInt((LengthX(r.I32(16))));
            font.escapement = r.I32(20);
            font.orientation = r.I32(24);
            font.weight = r.I32(28);
            font.italic = r.U8(32);
            font.underline = r.U8(33);
            font.strikeOut = r.U8(34);
            font.charSet = r.U8(35);
            for (size_t i = 0; i < 32; ++i) {
                char16_t c = static_cast<char16_t>(r.U16(40 + i * 2));
                if (c == 0) break;
                font.faceName.push_back(c);
            }
            Store(r.U32(8), target_.CreateFontIndirect(font));
            break;
        }
        case Emr::Ellipse: {
            LRect b = MapRect(r, 8);
            target_.Ellipse(b.left, b.top, b.right, b.bottom);
            break;
        }
        case Emr::Rectangle: {
            LRect b = MapRect(r, 8);
            target_.Rectangle(b.left, b.top, b.right, b.bottom);
            break;
        }
        case Emr::Pie:
            if (r.Size() >= 40)
                target_.Pie(MapRect(r, 8), Map(r.I32(24), r.I32(28)), Map(r.I32(32), r.I32(36)));
            break;
        case Emr::Arc:
        case Emr::Chord:
            if (r.Size() < 40) break;
            if (type == Emr::Arc) {
                target_.Arc(MapRect(r, 8), Map(r.I32(24), r.I32(28)), Map(r.I32(32), r.I32(36)));
            } else {
                target_.Chord(MapRect(r, 8), Map(r.I32(24), r.I32(28)), Map(r.I32(32), r.I32(36)));
            }
            break;
        case Emr::RoundRect:
            // Corner sizes are lengths, so they must not pick up the offsets that Map adds.
            if (r.Size() >= 32) target_.RoundRect(MapRect(r, 8), LengthX(r.I32(24)), LengthY(r.I32(28)));
            break;
        case Emr::IntersectClipRect:
            if (r.Size() >= 24) target_.IntersectClipRect(MapRect(r, 8));
            break;
        case Emr::ExcludeClipRect:
            if (r.Size() >= 24) target_.ExcludeClipRect(MapRect(r, 8));
            break;
        case Emr::OffsetClipRgn:
            if (r.Size() >= 16) {
                // The shift is a difference: mapping the origin and the shifted point and
                // subtracting them cancels the translation and leaves scale and direction.
                LPoint a = Map(0, 0);
                LPoint b = Map(r.I32(8), r.I32(12));
                target_.OffsetClipRgn(b.x - a.x, b.y - a.y);
            }
            break;
        case Emr::ExtSelectClipRgn: {
            if (r.Size() < 16) break;
            uint32_t bytes = r.U32(8);
            RegionRects region;
            // Zero bytes mean no region at all, as EmfRecorder::OnSelectClip writes it; data that
            // does not fit leaves the clipping unchanged.
            if (bytes == 0) {
                target_.ExtSelectClipRgn(nullptr, r.I32(12));
            } else if (Region(r, 16, bytes, region)) {
                target_.ExtSelectClipRgn(&region, r.I32(12));
            }
            break;
        }
        case Emr::FillRgn:
        case Emr::FrameRgn:
        case Emr::InvertRgn:
        case Emr::PaintRgn: {
            RegionRects region;
            // The region data follows each type's own fields: from 28 for invert and paint, from
            // 32 behind the brush of a fill, from 40 behind the brush, width and height of a
            // frame.
            if (type == Emr::FillRgn) {
                if (Region(r, 32, r.U32(24), region)) target_.FillRgn(region, handleAt(28));
            } else if (type == Emr::FrameRgn) {
                if (Region(r, 40, r.U32(24), region)) {
                    target_.FrameRgn(region, handleAt(28), LengthX(r.I32(32)), LengthY(r.I32(36)));
                }
            } else if (Region(r, 28, r.U32(24), region)) {
                if (type == Emr::InvertRgn) {
                    target_.InvertRgn(region);
                } else {
                    target_.PaintRgn(region);
                }
            }
            break;
        }
        case Emr::StretchDIBits:
            StretchDib(r);
            break;
        case Emr::SetPixelV:
            if (r.Size() >= 20) {
                LPoint p = Map(r.I32(8), r.I32(12));
                target_.SetPixelV(p.x, p.y, r.U32(16));
            }
            break;
        case Emr::ExtFloodFill: {
            LPoint p = Map(r.I32(8), r.I32(12));
            target_.ExtFloodFill(p.x, p.y, r.U32(16), r.U32(20));
            break;
        }
        case Emr::ExtTextOutW:
        case Emr::ExtTextOutA:
            Text(r, type == Emr::ExtTextOutW);
            break;
        default:
            break;  // records this player does not draw are skipped
    }
}

// Must run after the target's state is restored, because an object that is still selected cannot
// be deleted.
void Player::Finish() {
    for (GdiHandle h : created_) target_.DeleteObject(h);
}

}  // namespace

// Gives null unless the header type, the signature and the header size fit. Reads past the end
// give 0, so empty or short input fails these tests without a length check of its own.
std::shared_ptr<const EnhMetafile> EnhMetafile::FromBytes(std::vector<uint8_t> bytes) {
    RecordReader r(bytes.data(), bytes.size());
    if (r.U32(0) != Emr::Header || r.U32(40) != kEmfSignature) return nullptr;
    uint32_t headerSize = r.U32(4);
    if (headerSize < kMinHeaderSize || headerSize % 4 != 0 || headerSize > bytes.size()) return nullptr;
    EmfHeader h;
    h.bounds = {r.I32(8), r.I32(12), r.I32(16), r.I32(20)};
    h.frame = {r.I32(24), r.I32(28), r.I32(32), r.I32(36)};
    h.bytes = r.U32(48);
    h.records = r.U32(52);
    h.handles = r.U16(56);
    uint32_t chars = r.U32(60);
    uint32_t offset = r.U32(64);
    // The description must lie wholly inside the header record; otherwise it stays empty while the
    // metafile is still accepted. chars counts UTF-16 units, hence the division by 2.
    if (chars > 0 && offset >= kMinHeaderSize && offset <= headerSize && chars <= (headerSize - offset) / 2) {
        for (uint32_t i = 0; i < chars; ++i)
            h.description.push_back(static_cast<char16_t>(r.U16(offset + i * 2)));
    }
    h.deviceWidth = r.I32(72);
    h.deviceHeight = r.I32(76);
    h.deviceWidthMM = r.I32(80);
    h.deviceHeightMM = r.I32(84);
    // The declared size may not exceed the bytes; what follows it is not part of the metafile.
    if (h.bytes < headerSize || h.bytes > bytes.size()) h.bytes = static_cast<uint32_t>(bytes.size());
    // This can only shorten. The reader still holds the old size, so every read through it must
    // come before this line.
    bytes.resize(h.bytes);
    return std::shared_ptr<const EnhMetafile>(new EnhMetafile(std::move(bytes), std::move(h)));
}

// Returns the number of records handed to the player, including those it skips, but not the header
// or EOF.
size_t EnhMetafile::Play(DeviceContext& target, const LRect& rect) const {
    Player player(header_, target, rect);
    if (!player.Valid()) return 0;
    int saved = target.SaveDC();
    size_t played = 0;
    size_t at = 0;
    while (at + 8 <= bytes_.size()) {
        RecordReader head(bytes_.data() + at, bytes_.size() - at);
        uint32_t type = head.U32(0);
        uint32_t size = head.U32(4);
        // A size of 0 would keep the loop in place forever, so a bad size ends playing; what was
        // drawn before it stays. Comparing with the bytes left avoids an overflow in at + size.
        if (size < 8 || size % 4 != 0 || size > bytes_.size() - at) break;
        if (type == Emr::Eof) break;
        if (type != Emr::Header) {
            player.Record(type, RecordReader(bytes_.data() + at, size));
            ++played;
        }
        at += size;
    }
    target.RestoreDC(saved);
    player.Finish();
    return played;
}

}  // namespace codrovan
