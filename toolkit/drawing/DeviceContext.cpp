/*
 * Holds the state of a drawing surface (mapping, selected objects, clipping, text settings) and
 * passes the drawing itself on to Do... methods. Public drawing calls count themselves in
 * operations_, check their input where needed and hand over logical coordinates. State changes are
 * stored in state_ first and then reported through On... hooks, many with a metafile record
 * number. Arcs, chords and rounded rectangles are computed in device space, mapped back to logical
 * points and drawn as polygons or polylines. Clipping regions are kept in device pixels, so a
 * later change of mapping does not move them.
 */
#include "toolkit/drawing/DeviceContext.h"

#include <QFontMetricsF>
#include <QList>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Rounding.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

// Metafile record numbers of the state records.
constexpr uint32_t kEmrSetWindowExtEx = 9;
constexpr uint32_t kEmrSetWindowOrgEx = 10;
constexpr uint32_t kEmrSetViewportExtEx = 11;
constexpr uint32_t kEmrSetViewportOrgEx = 12;
constexpr uint32_t kEmrSetMapMode = 17;
constexpr uint32_t kEmrSetBkMode = 18;
constexpr uint32_t kEmrSetPolyFillMode = 19;
constexpr uint32_t kEmrSetTextAlign = 22;
constexpr uint32_t kEmrSetTextColor = 24;
constexpr uint32_t kEmrSetBkColor = 25;
constexpr uint32_t kEmrMoveToEx = 27;
constexpr uint32_t kEmrSaveDC = 33;
constexpr uint32_t kEmrRestoreDC = 34;

// Device coordinates of regions stay within this many pixels of the origin, so that the rectangle
// arithmetic of the toolkit's regions cannot overflow.
constexpr double kMaxRegionCoordinate = 1 << 24;
// A clipping region of more rectangles than this takes no further exclusions: a file of nothing but
// small exclusions must not make every later one slower.
constexpr int kMaxClipRects = 4096;

// Cell height of the platform's default font in device pixels.
constexpr int kDefaultFontPixels = 16;

// The length is passed along because a string view need not end in a zero character.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Device pixels per logical unit across. At 96 dots per inch a twip is 96 / 1440, or 1/15 of a
// pixel, and a LoMetric unit of 0.1 mm is about 0.38 pixels.
double Mapping::ScaleX() const {
    switch (mode) {
        case MapModes::LoMetric:
            return pixelsPerMMX / 10;
        case MapModes::HiMetric:
            return pixelsPerMMX / 100;
        case MapModes::LoEnglish:
            return pixelsPerMMX * 25.4 / 100;
        case MapModes::HiEnglish:
            return pixelsPerMMX * 25.4 / 1000;
        case MapModes::Twips:
            return pixelsPerMMX * 25.4 / 1440;
        case MapModes::Isotropic:
        case MapModes::Anisotropic:
            // A zero window extent falls back to 1 so that the scale never comes from a division
            // by zero.
            return windowExt.x != 0 ? viewportExt.x / windowExt.x : 1;
        default:
            return 1;
    }
}

double Mapping::ScaleY() const {
    switch (mode) {
        case MapModes::LoMetric:
        case MapModes::HiMetric:
        case MapModes::LoEnglish:
        case MapModes::HiEnglish:
        case MapModes::Twips: {
            // ScaleX's table is reused by placing the vertical resolution in a copy's horizontal
            // field. The sign is turned because y grows upwards in these modes.
            Mapping m = *this;
            m.mode = mode;
            m.pixelsPerMMX = pixelsPerMMY;
            return -m.ScaleX();
        }
        case MapModes::Isotropic:
        case MapModes::Anisotropic:
            return windowExt.y != 0 ? viewportExt.y / windowExt.y : 1;
        default:
            return 1;
    }
}

// Takes off the window origin, scales, and adds the viewport origin. With window origin 100,
// window extent 1000, viewport extent 500 and viewport origin 10, x = 300 becomes 200 * 0.5 + 10 =
// 110.
LPoint Mapping::ToDevice(LPoint p) const {
    return {(p.x - windowOrg.x) * ScaleX() + viewportOrg.x, (p.y - windowOrg.y) * ScaleY() + viewportOrg.y};
}

// The inverse of ToDevice: 110 in the same mapping gives 100 / 0.5 + 100 = 300. A scale of zero is
// replaced by 1 to keep the division defined.
LPoint Mapping::ToLogical(LPoint p) const {
    double sx = ScaleX();
    double sy = ScaleY();
    return {(p.x - viewportOrg.x) / (sx != 0 ? sx : 1) + windowOrg.x,
            (p.y - viewportOrg.y) / (sy != 0 ? sy : 1) + windowOrg.y};
}

DeviceContext::DeviceContext(const DeviceCaps& caps) : caps_(caps) {
    // A device that reports no resolution is treated as having 96 dots per inch, about 3.78 pixels
    // per millimetre, so the metric modes never get a zero scale from it.
    state_.mapping.pixelsPerMMX = caps.LogPixelsX > 0 ? caps.LogPixelsX / 25.4 : 96 / 25.4;
    state_.mapping.pixelsPerMMY = caps.LogPixelsY > 0 ? caps.LogPixelsY / 25.4 : 96 / 25.4;
}

DeviceContext::~DeviceContext() = default;

// The object is in the table before OnCreate runs, so the hook can already look the handle up.
// Handles come from a counter and not from freed places, so a deleted object's handle is not
// passed on to the next one.
GdiHandle DeviceContext::Add(const GdiObject& object) {
    GdiHandle handle = nextHandle_++;
    objects_.emplace(handle, object);
    OnCreate(handle, object);
    return handle;
}

GdiHandle DeviceContext::CreatePen(const LogPen& pen) {
    return Add(pen);
}
GdiHandle DeviceContext::CreateBrush(const LogBrush& brush) {
    return Add(brush);
}

GdiHandle DeviceContext::CreateSysColorBrush(int index) {
    // The index is checked before it is added to the system colour base; 0 is the answer for an
    // unknown one, and no object is made.
    if (index < 0 || index >= Colors::kSystemColorCount) return 0;
    int32_t rgb = Colors::SysColorToRGB(static_cast<int32_t>(Colors::kSystemColorBase + index));
    return Add(LogBrush{BrushStyle::Solid, static_cast<uint32_t>(rgb)});
}

GdiHandle DeviceContext::CreateFontIndirect(const LogFont& font) {
    return Add(font);
}

// Stock objects are not kept in objects_: their handles carry kStockObjectBit and the record is
// built on request. An ordinary handle or an unlisted number returns false and leaves the output
// as it was.
bool DeviceContext::StockObjectRecord(GdiHandle handle, GdiObject& out) {
    if ((handle & kStockObjectBit) == 0) return false;
    switch (handle & ~kStockObjectBit) {
        case StockObject::WhiteBrush:
            out = LogBrush{BrushStyle::Solid, 0xFFFFFF};
            return true;
        case 1:
            out = LogBrush{BrushStyle::Solid, 0xC0C0C0};
            return true;
        case 2:
            out = LogBrush{BrushStyle::Solid, 0x808080};
            return true;
        case 3:
            out = LogBrush{BrushStyle::Solid, 0x404040};
            return true;
        case StockObject::BlackBrush:
            out = LogBrush{BrushStyle::Solid, 0};
            return true;
        case StockObject::NullBrush:
            out = LogBrush{BrushStyle::Null, 0};
            return true;
        case StockObject::WhitePen:
            out = LogPen{PenStyle::Solid, 0, 0xFFFFFF};
            return true;
        case StockObject::BlackPen:
            out = LogPen{PenStyle::Solid, 0, 0};
            return true;
        case StockObject::NullPen:
            out = LogPen{PenStyle::Null, 0, 0};
            return true;
        case 10:
        case 11:
        case 16: {
            LogFont f;
            f.faceName = u"Courier New";
            out = f;
            return true;
        }
        case 12:
        case 13:
        case 14:
        case StockObject::DefaultGuiFont: {
            LogFont f;
            f.faceName = u"Arial";
            out = f;
            return true;
        }
        default:
            return false;
    }
}

bool DeviceContext::GetObject(GdiHandle object, GdiObject& out) const {
    if (StockObjectRecord(object, out)) return true;
    auto it = objects_.find(object);
    if (it == objects_.end()) return false;
    out = it->second;
    return true;
}

// The type of the record decides which slot is replaced, and the old handle is returned so that
// the caller can select it again. An unknown handle returns 0 and changes nothing. Whatever is
// neither pen nor brush goes to the font slot, so a new kind of GdiObject needs its own branch
// here.
GdiHandle DeviceContext::SelectObject(GdiHandle object) {
    GdiObject record;
    if (!GetObject(object, record)) return 0;
    GdiHandle* slot = std::holds_alternative<LogPen>(record)     ? &state_.pen
                      : std::holds_alternative<LogBrush>(record) ? &state_.brush
                                                                 : &state_.font;
    GdiHandle previous = *slot;
    *slot = object;
    OnSelect(object);
    return previous;
}

bool DeviceContext::DeleteObject(GdiHandle object) {
    if (object & kStockObjectBit) return true;  // stock objects are never deleted
    auto it = objects_.find(object);
    if (it == objects_.end()) return false;
    // An object in use is refused. The saved states count as use too, since RestoreDC would
    // otherwise bring back a handle that no longer has a record.
    if (object == state_.pen || object == state_.brush || object == state_.font) return false;
    for (const State& s : saved_) {
        if (object == s.pen || object == s.brush || object == s.font) return false;
    }
    // The record is gone by the time OnDelete runs, so the hook gets the handle only and cannot
    // look the object up.
    objects_.erase(it);
    OnDelete(object);
    return true;
}

LogPen DeviceContext::SelectedPen() const {
    GdiObject o;
    return GetObject(state_.pen, o) && std::holds_alternative<LogPen>(o) ? std::get<LogPen>(o) : LogPen{};
}

LogBrush DeviceContext::SelectedBrush() const {
    GdiObject o;
    // Without a usable brush the fallback is the null style, so shapes stay unfilled, whereas pen
    // and font fall back to their default records.
    return GetObject(state_.brush, o) && std::holds_alternative<LogBrush>(o) ? std::get<LogBrush>(o)
                                                                             : LogBrush{BrushStyle::Null, 0};
}

LogFont DeviceContext::SelectedFont() const {
    GdiObject o;
    return GetObject(state_.font, o) && std::holds_alternative<LogFont>(o) ? std::get<LogFont>(o) : LogFont{};
}

int DeviceContext::SetMapMode(int mode) {
    int previous = state_.mapping.mode;
    // A mode out of range returns 0 and is neither stored nor recorded.
    if (mode < MapModes::Text || mode > MapModes::Anisotropic) return 0;
    state_.mapping.mode = mode;
    OnState(kEmrSetMapMode, {mode});
    return previous;
}

void DeviceContext::SetWindowOrg(int32_t x, int32_t y) {
    state_.mapping.windowOrg = {double(x), double(y)};
    OnState(kEmrSetWindowOrgEx, {x, y});
}

void DeviceContext::SetWindowExt(int32_t x, int32_t y) {
    // A zero extent is ignored, because the scale divides by the window extent.
    if (x == 0 || y == 0) return;
    state_.mapping.windowExt = {double(x), double(y)};
    OnState(kEmrSetWindowExtEx, {x, y});
}

void DeviceContext::SetViewportOrg(int32_t x, int32_t y) {
    state_.mapping.viewportOrg = {double(x), double(y)};
    OnState(kEmrSetViewportOrgEx, {x, y});
}

void DeviceContext::SetViewportExt(int32_t x, int32_t y) {
    // A zero viewport extent would make the scale 0 and squeeze the whole drawing into one line,
    // so it is ignored as well.
    if (x == 0 || y == 0) return;
    state_.mapping.viewportExt = {double(x), double(y)};
    OnState(kEmrSetViewportExtEx, {x, y});
}

int DeviceContext::SetBkMode(int mode) {
    int previous = state_.bkMode;
    state_.bkMode = mode;
    OnState(kEmrSetBkMode, {mode});
    return previous;
}

uint32_t DeviceContext::SetBkColor(uint32_t color) {
    uint32_t previous = state_.bkColor;
    // Only the three colour bytes are kept, and the record gets the masked value too, so state and
    // record agree.
    state_.bkColor = color & 0xFFFFFF;
    OnState(kEmrSetBkColor, {static_cast<int32_t>(state_.bkColor)});
    return previous;
}

uint32_t DeviceContext::SetTextColor(uint32_t color) {
    uint32_t previous = state_.textColor;
    state_.textColor = color & 0xFFFFFF;
    OnState(kEmrSetTextColor, {static_cast<int32_t>(state_.textColor)});
    return previous;
}

uint32_t DeviceContext::SetTextAlign(uint32_t align) {
    uint32_t previous = state_.textAlign;
    state_.textAlign = align;
    OnState(kEmrSetTextAlign, {static_cast<int32_t>(align)});
    return previous;
}

int DeviceContext::SetPolyFillMode(int mode) {
    int previous = state_.polyFillMode;
    // Anything other than winding becomes alternate, and this settled value is what gets recorded.
    state_.polyFillMode = mode == kPolyFillWinding ? kPolyFillWinding : kPolyFillAlternate;
    OnState(kEmrSetPolyFillMode, {state_.polyFillMode});
    return previous;
}

// Unlike the other setters this one reports nothing through OnState. A mode out of range returns 0
// and leaves the current one in place.
StretchMode DeviceContext::SetStretchBltMode(StretchMode mode) {
    if (mode < StretchMode::BlackOnWhite || mode > StretchMode::Halftone) return StretchMode{0};
    StretchMode previous = state_.stretchMode;
    state_.stretchMode = mode;
    return previous;
}

int DeviceContext::SaveDC() {
    saved_.push_back(state_);
    OnState(kEmrSaveDC, {});
    // The answer is the new depth of the stack, 1 for the first save, and is the number RestoreDC
    // accepts as a positive argument.
    return static_cast<int>(saved_.size());
}

bool DeviceContext::RestoreDC(int which) {
    // Negative: relative to the newest saved state; positive: the number SaveDC answered.
    int64_t index = which < 0 ? static_cast<int64_t>(saved_.size()) + which : which - 1;
    // With three saved states, -1 gives index 2 and is recorded as -1, while 1 gives index 0 and
    // is recorded as -3. An argument of 0 gives index -1 and fails, as does one beyond the stack.
    if (index < 0 || index >= static_cast<int64_t>(saved_.size())) return false;
    // Records always hold the relative form.
    int32_t relative = static_cast<int32_t>(index - static_cast<int64_t>(saved_.size()));
    state_ = saved_[static_cast<size_t>(index)];
    // The restored state and those saved after it are dropped, so the same number cannot be
    // restored twice.
    saved_.resize(static_cast<size_t>(index));
    OnState(kEmrRestoreDC, {relative});
    return true;
}

void DeviceContext::MoveTo(double x, double y) {
    // The position keeps its fractions for the next LineTo; only the reported record is rounded to
    // whole numbers.
    state_.position = {x, y};
    OnState(kEmrMoveToEx, {NearestInt(x), NearestInt(y)});
}

void DeviceContext::LineTo(double x, double y) {
    ++operations_;
    // The line starts at the old position, so the position may only move on after the drawing.
    DoLine(state_.position, {x, y});
    state_.position = {x, y};
}

void DeviceContext::Polyline(const std::vector<LPoint>& points) {
    // The call is counted even when it has too few points to draw anything.
    ++operations_;
    if (points.size() >= 2) DoPolyline(points);
}

void DeviceContext::PolyBezier(const std::vector<LPoint>& points) {
    ++operations_;
    // The shortest curve takes four points: a start, two control points and an end.
    if (points.size() >= 4) DoPolyBezier(points);
}

void DeviceContext::Polygon(const std::vector<LPoint>& points) {
    ++operations_;
    if (points.size() >= 2) DoPolygon(points);
}

void DeviceContext::Rectangle(double left, double top, double right, double bottom) {
    ++operations_;
    DoRectangle({left, top, right, bottom});
}

void DeviceContext::Ellipse(double left, double top, double right, double bottom) {
    ++operations_;
    DoEllipse({left, top, right, bottom});
}

void DeviceContext::Pie(const LRect& box, LPoint start, LPoint end) {
    ++operations_;
    DoPie(box, start, end);
}

void DeviceContext::Arc(const LRect& box, LPoint start, LPoint end) {
    ++operations_;
    DoArc(box, start, end, false);
}

void DeviceContext::Chord(const LRect& box, LPoint start, LPoint end) {
    ++operations_;
    // Arc and Chord share DoArc; the flag closes the outline and makes it a filled shape.
    DoArc(box, start, end, true);
}

void DeviceContext::RoundRect(const LRect& box, double cornerWidth, double cornerHeight) {
    ++operations_;
    DoRoundRect(box, cornerWidth, cornerHeight);
}

// The corners are sorted after mapping, since a mode with y upwards or a negative extent swaps
// them. Each coordinate is limited to the region range, and a value that is not a number becomes
// 0.
QRect DeviceContext::DeviceRectOf(const LRect& rect) const {
    LPoint a = state_.mapping.ToDevice({rect.left, rect.top});
    LPoint b = state_.mapping.ToDevice({rect.right, rect.bottom});
    auto clamp = [](double v) {
        return NearestInt(std::isnan(v) ? 0 : std::clamp(v, -kMaxRegionCoordinate, kMaxRegionCoordinate));
    };
    int x1 = clamp(std::min(a.x, b.x)), x2 = clamp(std::max(a.x, b.x));
    int y1 = clamp(std::min(a.y, b.y)), y2 = clamp(std::max(a.y, b.y));
    // This QRect constructor takes the last pixel inside, not the edge beyond it. Edges 10 and 20
    // give pixels 10 to 19, a width of 10, and equal edges give an empty rectangle.
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

QRegion DeviceContext::DeviceRegion(const RegionRects& region) const {
    QList<QRect> rects;
    rects.reserve(static_cast<qsizetype>(region.size()));
    for (const LRect& r : region) {
        QRect d = DeviceRectOf(r);
        // A rectangle that shrinks to no pixel after mapping is left out, as it adds no area to
        // the region.
        if (!d.isEmpty()) rects.push_back(d);
    }
    QRegion out;
    out.setRects(rects.constData(), static_cast<int>(rects.size()));
    return out;
}

void DeviceContext::IntersectClipRect(const LRect& rect) {
    QRegion r(DeviceRectOf(rect));
    // The first rectangle becomes the clipping region itself, since there is nothing yet to
    // intersect with. The hook below receives the rectangle in logical units, not the device
    // region.
    state_.clip = state_.clipped ? state_.clip.intersected(r) : r;
    state_.clipped = true;
    OnClipRect(Emr::IntersectClipRect, rect);
}

void DeviceContext::ExcludeClipRect(const LRect& rect) {
    if (state_.clipped && state_.clip.rectCount() > kMaxClipRects) return;
    // Without a clipping region the whole device is drawn on.
    const int all = static_cast<int>(kMaxRegionCoordinate);
    // There is no region to subtract from until clipping is set, so a square covering the whole
    // allowed coordinate range stands in for the unclipped device.
    QRegion base = state_.clipped ? state_.clip : QRegion(-all, -all, 2 * all, 2 * all);
    state_.clip = base.subtracted(QRegion(DeviceRectOf(rect)));
    state_.clipped = true;
    OnClipRect(Emr::ExcludeClipRect, rect);
}

void DeviceContext::OffsetClipRgn(double dx, double dy) {
    if (state_.clipped) {
        // Mapping both the origin and the offset and taking the difference cancels the window and
        // viewport origins and leaves the scale alone. In twips at 96 dots per inch an offset of
        // (150, 150) moves the region 10 pixels right and 10 up.
        LPoint a = state_.mapping.ToDevice({0, 0});
        LPoint b = state_.mapping.ToDevice({dx, dy});
        auto clamp = [](double v) {
            return NearestInt(std::isnan(v) ? 0 : std::clamp(v, -kMaxRegionCoordinate, kMaxRegionCoordinate));
        };
        QRect bounds = state_.clip.boundingRect();
        int ox = clamp(b.x - a.x), oy = clamp(b.y - a.y);
        // A region moved beyond the coordinates regions keep is gone from the device.
        if (std::abs(static_cast<double>(bounds.left()) + ox) > kMaxRegionCoordinate * 2 ||
            std::abs(static_cast<double>(bounds.top()) + oy) > kMaxRegionCoordinate * 2) {
            // clipped stays true, so the empty region hides all later drawing and does not lift
            // the clipping.
            state_.clip = QRegion();
        } else {
            state_.clip.translate(ox, oy);
        }
    }
    OnState(Emr::OffsetClipRgn, {NearestInt(dx), NearestInt(dy)});
}

void DeviceContext::ExtSelectClipRgn(const RegionRects* region, int mode) {
    if (!region) {
        // Only Copy gives a null region a meaning, which is to remove the clipping. Any other mode
        // returns without a change or a report.
        if (mode != RegionMode::Copy) return;
        state_.clipped = false;
        state_.clip = QRegion();
        OnSelectClip(nullptr, mode);
        return;
    }
    QRegion r = DeviceRegion(*region);
    const int all = static_cast<int>(kMaxRegionCoordinate);
    // Combining with an unclipped device needs a region as well: Diff, for example, must leave all
    // but the given part visible.
    QRegion current = state_.clipped ? state_.clip : QRegion(-all, -all, 2 * all, 2 * all);
    switch (mode) {
        case RegionMode::And:
            state_.clip = current.intersected(r);
            break;
        case RegionMode::Or:
            state_.clip = current.united(r);
            break;
        case RegionMode::Xor:
            state_.clip = current.xored(r);
            break;
        case RegionMode::Diff:
            state_.clip = current.subtracted(r);
            break;
        case RegionMode::Copy:
            state_.clip = r;
            break;
        default:
            // An unknown mode leaves before clipped is set, so an unclipped surface stays
            // unclipped.
            return;
    }
    state_.clipped = true;
    OnSelectClip(region, mode);
}

bool DeviceContext::FillRgn(const RegionRects& region, GdiHandle brush) {
    GdiObject o;
    // The brush is checked before the call is counted, so a wrong handle neither draws nor raises
    // operations_. The brush is used by handle and need not be selected.
    if (!GetObject(brush, o) || !std::holds_alternative<LogBrush>(o)) return false;
    ++operations_;
    DoRegion(Emr::FillRgn, region, brush, 0, 0);
    return true;
}

bool DeviceContext::FrameRgn(const RegionRects& region, GdiHandle brush, double width, double height) {
    GdiObject o;
    if (!GetObject(brush, o) || !std::holds_alternative<LogBrush>(o)) return false;
    ++operations_;
    DoRegion(Emr::FrameRgn, region, brush, width, height);
    return true;
}

void DeviceContext::InvertRgn(const RegionRects& region) {
    ++operations_;
    DoRegion(Emr::InvertRgn, region, 0, 0, 0);
}

void DeviceContext::PaintRgn(const RegionRects& region) {
    ++operations_;
    // The same path as FillRgn, but with the selected brush, whose handle is passed on without a
    // check of its type.
    DoRegion(Emr::PaintRgn, region, state_.brush, 0, 0);
}

void DeviceContext::SetPixelV(double x, double y, uint32_t color) {
    ++operations_;
    DoSetPixel({x, y}, color & 0xFFFFFF);
}

void DeviceContext::StretchDIBits(const LRect& dest, const LRect& source, const PackedDib& dib,
                                  uint32_t rop) {
    ++operations_;
    DoStretchDib(dest, source, dib, rop);
}

// Gives the points of the elliptical arc from start to end, counterclockwise as seen on the
// device. Start and end only fix directions from the centre and need not lie on the ellipse. An
// empty result means a box without area or values that are not finite.
std::vector<LPoint> DeviceContext::ArcPoints(const LRect& box, LPoint start, LPoint end) const {
    const Mapping& m = state_.mapping;
    LPoint a = m.ToDevice({box.left, box.top});
    LPoint b = m.ToDevice({box.right, box.bottom});
    LPoint s = m.ToDevice(start);
    LPoint e = m.ToDevice(end);
    double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    double rx = std::fabs(b.x - a.x) / 2, ry = std::fabs(b.y - a.y) / 2;
    std::vector<LPoint> points;
    // Written as a negated test so that a radius that is not a number is caught as well.
    if (!(rx > 0 && ry > 0) || !std::isfinite(rx) || !std::isfinite(ry)) return points;
    // Angles as seen on the device, where y grows downwards.
    double t1 = std::atan2(-(s.y - cy) / ry, (s.x - cx) / rx);
    // Dividing by the radii turns the ellipse into a unit circle, so the angle fits the cosine and
    // sine used below. The minus sign makes angles grow counterclockwise although y runs down.
    double t2 = std::atan2(-(e.y - cy) / ry, (e.x - cx) / rx);
    if (!std::isfinite(t1) || !std::isfinite(t2)) return points;
    double span = t2 - t1;
    // An end at or before the start goes round through the full circle, so equal directions give
    // the whole ellipse.
    if (span <= 0) span += 2 * std::numbers::pi;
    // About one segment per two device pixels of the arc, at least 8 and at most 720.
    double length = span * (rx + ry) / 2;
    // For a quarter of a circle of radius 50 the length is about 78.5 pixels, which gives 39 steps
    // and 40 points.
    int steps = static_cast<int>(std::clamp(length / 2, 8.0, 720.0));
    points.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        double t = t1 + span * i / steps;
        // The Do... methods take logical coordinates, so the device points are mapped back.
        points.push_back(m.ToLogical({cx + rx * std::cos(t), cy - ry * std::sin(t)}));
    }
    return points;
}

void DeviceContext::DoArc(const LRect& box, LPoint start, LPoint end, bool chord) {
    std::vector<LPoint> points = ArcPoints(box, start, end);
    // ArcPoints returned nothing for a degenerate box, and then nothing is drawn.
    if (points.size() < 2) return;
    if (chord) {
        // The polygon joins the last point to the first, which is the straight edge of the chord.
        DoPolygon(points);
    } else {
        DoPolyline(points);
    }
}

void DeviceContext::DoRoundRect(const LRect& box, double cornerWidth, double cornerHeight) {
    // Built on the device, where the corners' quarters keep their places whatever way y runs.
    const Mapping& m = state_.mapping;
    LPoint a = m.ToDevice({box.left, box.top});
    LPoint b = m.ToDevice({box.right, box.bottom});
    double l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y), bo = std::max(a.y, b.y);
    // The corner sizes are full widths and heights of the corner ellipse, so half of each is the
    // radius, and the limit keeps two corners from overlapping. A box of 100 by 40 pixels with
    // corners of 60 by 60 gets radii 30 and 20.
    double rx = std::min(std::fabs(cornerWidth * m.ScaleX()), r - l) / 2;
    double ry = std::min(std::fabs(cornerHeight * m.ScaleY()), bo - t) / 2;
    // Corners without size leave a plain rectangle, which is drawn from the original box.
    if (!(rx > 0 && ry > 0) || !std::isfinite(r - l) || !std::isfinite(bo - t)) {
        DoRectangle(box);
        return;
    }
    int steps = static_cast<int>(std::clamp((rx + ry) / 2, 2.0, 180.0));
    std::vector<LPoint> points;
    points.reserve(4 * (static_cast<size_t>(steps) + 1));
    // The order top right, top left, bottom left, bottom right must match the angles below:
    // quarter q runs from q * 90 to (q + 1) * 90 degrees. The polygon's edges between the quarters
    // form the straight sides.
    const double centres[4][2] = {{r - rx, t + ry}, {l + rx, t + ry}, {l + rx, bo - ry}, {r - rx, bo - ry}};
    for (int q = 0; q < 4; ++q) {
        for (int i = 0; i <= steps; ++i) {
            double angle = (q + static_cast<double>(i) / steps) * std::numbers::pi / 2;
            points.push_back(
                m.ToLogical({centres[q][0] + rx * std::cos(angle), centres[q][1] - ry * std::sin(angle)}));
        }
    }
    DoPolygon(points);
}

bool DeviceContext::ExtFloodFill(double x, double y, uint32_t color, uint32_t mode) {
    ++operations_;
    // The result is whatever DoFloodFill answers; only the colour is cut to its three bytes here.
    return DoFloodFill({x, y}, color & 0xFFFFFF, mode);
}

void DeviceContext::ExtTextOut(double x, double y, uint32_t options, const LRect* rect,
                               std::u16string_view text) {
    ++operations_;
    DoTextOut({x, y}, options, rect, text);
}

// Builds the selected font in device pixels, so it depends on the current mapping and must be
// built anew after a change of mode or extent.
QFont DeviceContext::DeviceFont() const {
    LogFont lf = SelectedFont();
    QFont font(lf.faceName.empty() ? QStringLiteral("Arial") : ToQString(lf.faceName));
    double scale = std::fabs(state_.mapping.ScaleY());
    // The absolute scale is used because it is negative in modes with y upwards. A height of 0
    // takes the default size without scaling.
    double pixels = lf.height == 0 ? kDefaultFontPixels : std::fabs(lf.height) * scale;
    int px = std::clamp(NearestInt(pixels), 1, 0x7FFF);
    font.setPixelSize(px);
    if (lf.height > 0) {
        // A positive height is the cell (ascent + descent), larger than the character's em.
        QFontMetricsF metrics(font);
        if (metrics.height() > 0) {
            // The font is measured at the first size and then shrunk in proportion. If 20 pixels
            // are wanted and the metrics report a height of 23, the size becomes 20 * 20 / 23,
            // rounded to 17.
            font.setPixelSize(std::clamp(NearestInt(pixels * px / metrics.height()), 1, 0x7FFF));
        }
    }
    // A weight of 0 or less means normal, 400; others are limited to the 1 to 1000 that QFont
    // accepts.
    int weight = lf.weight <= 0 ? 400 : std::clamp(lf.weight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.italic != 0);
    font.setUnderline(lf.underline != 0);
    font.setStrikeOut(lf.strikeOut != 0);
    return font;
}

// Measures in device pixels and divides by the scale to answer in logical units. The height is
// that of one line whatever the text is, even an empty one.
LPoint DeviceContext::GetTextExtent(std::u16string_view text) const {
    QFontMetricsF metrics(DeviceFont());
    double sx = std::fabs(state_.mapping.ScaleX());
    double sy = std::fabs(state_.mapping.ScaleY());
    double width = metrics.horizontalAdvance(ToQString(text));
    double height = metrics.height();
    return {sx > 0 ? width / sx : width, sy > 0 ? height / sy : height};
}

double DeviceContext::DrawText(std::u16string_view text, const LRect& rect, uint32_t format) {
    // Lines break at CR LF, at a lone CR and at a lone LF, as the platform's DrawText does.
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.push_back(text.substr(start, i - start));
            // The LF of a CR LF pair is skipped here, or it would count as a second break and add
            // an empty line.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    // The rest is added even when it is empty: an empty text is one line, and "a" followed by a
    // break is two.
    lines.push_back(text.substr(start));
    double step = GetTextExtent(u"").y;
    // In modes whose y grows upwards the next line lies at a smaller y.
    double direction = state_.mapping.ScaleY() < 0 ? -1 : 1;
    // With CalcRect only the height is worked out; the return comes before any change of state and
    // any drawing.
    if ((format & DrawTextFormat::CalcRect) != 0) return step * static_cast<double>(lines.size());
    uint32_t savedAlign = state_.textAlign;
    uint32_t horizontal = (format & DrawTextFormat::Right)    ? TextAlign::Right
                          : (format & DrawTextFormat::Center) ? TextAlign::Center
                                                              : TextAlign::Left;
    // x is the point the alignment refers to, so it moves to the right edge or the middle and each
    // line is placed by ExtTextOut without being measured here.
    double x = horizontal == TextAlign::Right    ? rect.right
               : horizontal == TextAlign::Center ? (rect.left + rect.right) / 2
                                                 : rect.left;
    // The caller's alignment is replaced for the duration of the drawing. The change is reported
    // as well, so that a recording places the lines the same way.
    state_.textAlign = horizontal | TextAlign::Top;
    OnState(kEmrSetTextAlign, {static_cast<int32_t>(state_.textAlign)});
    double y = rect.top;
    bool clip = (format & DrawTextFormat::NoClip) == 0;
    for (std::u16string_view line : lines) {
        // Each line is a drawing operation of its own, so a text of three lines raises operations_
        // by three.
        ExtTextOut(x, y, clip ? kEtoClipped : 0, clip ? &rect : nullptr, line);
        y += direction * step;
    }
    // The alignment is put back and reported again; otherwise later text output would keep the one
    // used here.
    state_.textAlign = savedAlign;
    OnState(kEmrSetTextAlign, {static_cast<int32_t>(savedAlign)});
    return step * static_cast<double>(lines.size());
}

}  // namespace codrovan
