/*
 * Records lines, shapes, text and nested metafiles into an enhanced metafile, then plays the
 * finished drawing on a context, a printer page or a bitmap, or hands it to files and the
 * clipboard. Create opens recorder_, the drawing methods write to it, and Ready closes it into
 * drawing_, which the output methods read. Without a recorder the drawing methods leave no record,
 * and Play does nothing until a drawing exists, so the order is Create, draw, Ready, output.
 * Colours used on the way gather in colors_, from which MakeBitmap picks the depth and palette of
 * a bitmap. Pens, brushes and fonts belong to the recorder and have to be released before it goes.
 */
#include "toolkit/drawing/Metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/EMF2WMF.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/drawing/PrintContext.h"
#include "toolkit/drawing/Rounding.h"
#include "toolkit/drawing/WmfRecorder.h"
#include "vbruntime/Colors.h"
#include "vbruntime/DLLError.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/Text.h"

namespace codrovan {

namespace {

// The running program's title, which stands in for an empty application text.
constexpr std::u16string_view kProgramTitle = u"Codrovan";

int32_t Nearest(double v) {
    return NearestInt(v);
}

// Coordinates are rounded to whole logical units but stay doubles, so shapes given the same edge
// value meet exactly.
LPoint P(double x, double y) {
    return {static_cast<double>(Nearest(x)), static_cast<double>(Nearest(y))};
}

}  // namespace

Metafile::Metafile() {
    Reset();
}

Metafile::~Metafile() {
    Reset();
}

// System colours are resolved to plain RGB first. In a monochrome drawing whatever is not pure
// white then becomes black: 0x0000FF gives 0, 0xFFFFFF stays as it is.
int32_t Metafile::TranslateColor(int32_t color) const {
    int32_t rgb = Colors::SysColorToRGB(color);
    if (monochrome_) return rgb == 0xFFFFFF ? 0xFFFFFF : 0;
    return rgb;
}

// Stores the resolved RGB value once, however often it is used, because MakeBitmap reads the
// number of entries as the number of colours in the drawing.
void Metafile::AddColor(int32_t color) {
    int32_t rgb = Colors::SysColorToRGB(color);
    if (!colors_.ContainsValue(rgb)) colors_.Add(rgb, ColorKey(rgb));
}

// The colour is noted even when there is no recorder to make a brush, in which case the result is
// 0. A brush that is returned belongs to the caller, who deletes it after selecting the old one
// back.
GdiHandle Metafile::CreateFillBrush(int32_t color) {
    AddColor(color);
    if (!recorder_) return 0;
    if (Colors::IsSystemColor(color)) {
        // Masking the top bit leaves the system colour index, so 0x8000000F gives 15. The record
        // then names the system colour rather than its present RGB value.
        return recorder_->CreateSysColorBrush(static_cast<int>(static_cast<uint32_t>(color) & 0x7FFFFFFF));
    }
    return recorder_->CreateBrush(LogBrush{BrushStyle::Solid, static_cast<uint32_t>(color) & 0xFFFFFF});
}

// The end cap is a set of style bits, which platform pens honour on geometric pens, so it is
// merged into the style. The callers pass a colour already run through TranslateColor and own the
// pen returned; 0 means there is no recorder.
GdiHandle Metafile::CreateLinePen(int32_t width, int32_t color, int32_t cap) {
    if (!recorder_) return 0;
    return recorder_->CreatePen(LogPen{PenStyle::Geometric | static_cast<uint32_t>(cap), width,
                                       static_cast<uint32_t>(color) & 0xFFFFFF});
}

void Metafile::Reset() {
    // Has to come before recorder_ is dropped: the pen and font handles can be deleted only
    // through the recorder that made them.
    ReleaseObjects();
    drawing_.reset();
    recorder_.reset();
    colors_.Clear();
    // White is in the table from the start because MakeBitmap paints its background with it. A
    // drawing in black alone therefore counts two colours.
    colors_.Add(TranslateColor(0xFFFFFF));
}

// The displaced font is selected back first, since an object still selected into a context cannot
// be deleted properly. Both handles are cleared even without a recorder, so a second call does
// nothing.
void Metafile::ReleaseFont() {
    if (recorder_ && displacedFont_) recorder_->SelectObject(displacedFont_);
    if (recorder_ && createdFont_) recorder_->DeleteObject(createdFont_);
    createdFont_ = 0;
    displacedFont_ = 0;
}

// linePen_ needs no deselecting here: the drawing methods select it only for the length of one
// call and put the previous pen back.
void Metafile::ReleaseObjects() {
    if (recorder_ && linePen_) recorder_->DeleteObject(linePen_);
    linePen_ = 0;
    ReleaseFont();
}

// Starts a new recording and discards any earlier drawing, pen, font and colour list. The size is
// in millimetres and is kept in frame_ as hundredths, so 100 x 50 becomes {0, 0, 10000, 5000}.
// Line properties return to width 1, black and cap 0, so SetLineProperties has to be called after
// this. On a false result recorder_ stays empty and later drawing calls record nothing.
bool Metafile::Create(double WidthMM, double HeightMM, bool DoMonochrome, const std::u16string& pApplication,
                      const std::u16string& pTitle, int32_t NewMapMode, DeviceContext* pReferenceDC) {
    Reset();
    monochrome_ = DoMonochrome;
    lineWidth_ = 1;
    lineColor_ = 0;
    lineCap_ = 0;
    double w = WidthMM * 100;
    // NaN, infinity and values beyond 32 bits are caught before rounding, since converting them to
    // int32_t has no defined result.
    double h = HeightMM * 100;
    // A size the platform cannot hold as a frame gives no recording context.
    if (!std::isfinite(w) || !std::isfinite(h) || std::fabs(w) > std::numeric_limits<int32_t>::max() ||
        std::fabs(h) > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    frame_ = {0, 0, Nearest(w), Nearest(h)};
    application_ = pApplication.empty() ? std::u16string(kProgramTitle) : pApplication;
    title_ = pTitle;
    // The enhanced metafile format stores its description as application, null, title and two
    // closing nulls.
    std::u16string description = application_ + u'\0' + title_ + u'\0' + u'\0';
    DeviceCaps reference = pReferenceDC ? pReferenceDC->Caps() : EmfRecorder::ReferenceScreen();
    recorder_ = std::make_unique<EmfRecorder>(reference, frame_, description);
    // Kept as a plain pointer and used again by CloneRegularMetafile, so the caller's context has
    // to outlive the calls that fall back on it.
    referenceDC_ = pReferenceDC;
    recorder_->SetBkMode(kBkTransparent);
    mapMode_ = NewMapMode;
    recorder_->SetMapMode(NewMapMode);
    // One pixel in hundredths of a millimetre. The metric modes take it off the right and bottom
    // edges, so that area_ ends on the last pixel inside the frame.
    double p = ScaleConvert::ConvertScaleY(1, ScaleConvert::kPixels, ScaleConvert::kHimetric);
    double left = frame_.left, top = frame_.top, right = frame_.right, bottom = frame_.bottom;
    switch (NewMapMode) {
        case 3:
            // In the metric modes y grows upwards, so the bottom is negative. With a 10000 x 5000
            // frame and p = 26.46 the area is {0, 0, 9974, -4974}.
            area_ = {Nearest(left), Nearest(-top), Nearest(right - p), Nearest(-bottom + p)};
            break;
        case 2:
            // Mode 2 counts tenths of a millimetre, hence the division by 10: the same frame gives
            // 1000 and -500, then 997 and -497 after the pixel is taken off.
            area_ = {Nearest(left / 10), Nearest(-top / 10), Nearest(right / 10), Nearest(-bottom / 10)};
            area_.bottom = Nearest(area_.bottom + p / 10);
            area_.right = Nearest(area_.right - p / 10);
            break;
        case 1:
            area_ = {
                Nearest(ScaleConvert::ConvertScaleX(left, ScaleConvert::kHimetric, ScaleConvert::kPixels)),
                Nearest(ScaleConvert::ConvertScaleY(top, ScaleConvert::kHimetric, ScaleConvert::kPixels)),
                Nearest(ScaleConvert::ConvertScaleX(right, ScaleConvert::kHimetric, ScaleConvert::kPixels)),
                Nearest(ScaleConvert::ConvertScaleY(bottom, ScaleConvert::kHimetric, ScaleConvert::kPixels))};
            break;
        default:
            area_ = {};
            break;
    }
    return true;
}

// Gives the name PrintOut uses for the print job: application "Report" with a title whose first
// line is "Sales" yields "Report - Sales" and a closing null. An empty first line leaves the
// application alone.
std::u16string Metafile::Description() const {
    std::u16string rest = title_;
    std::u16string first = Text::PopLine(rest);
    std::u16string d = application_;
    if (!first.empty()) d += u" - " + first;
    d += u'\0';
    return d;
}

// The shared end of the straight-edged shapes. A colour fills the outline, and Border adds the
// line around it; without a colour the line is drawn even when Border is false, so a call with
// points always leaves something in the record.
void Metafile::DrawPoints(const std::vector<LPoint>& points, std::optional<int32_t> Color, bool Border) {
    if (!recorder_ || points.empty()) return;
    if (Color) {
        // The region fill is recorded as a polygon with the null pen and the winding rule: the same
        // picture as a filled region.
        GdiHandle brush = CreateFillBrush(*Color);
        if (brush) {
            GdiHandle oldBrush = recorder_->SelectObject(brush);
            GdiHandle oldPen = recorder_->SelectObject(DeviceContext::GetStockObject(StockObject::NullPen));
            int oldMode = recorder_->SetPolyFillMode(kPolyFillWinding);
            recorder_->Polygon(points);
            // The old mode, pen and brush go back before the brush is deleted, so that it is no
            // longer selected at that moment.
            recorder_->SetPolyFillMode(oldMode);
            recorder_->SelectObject(oldPen);
            recorder_->SelectObject(oldBrush);
            recorder_->DeleteObject(brush);
        }
    }
    if (Border || !Color) {
        GdiHandle oldPen = linePen_ ? recorder_->SelectObject(linePen_) : 0;
        recorder_->Polyline(points);
        // Polyline neither closes the figure nor moves the current position, so the last edge is
        // drawn by moving to the last point and running a line to the first.
        recorder_->MoveTo(points.back().x, points.back().y);
        recorder_->LineTo(points.front().x, points.front().y);
        if (oldPen) recorder_->SelectObject(oldPen);
    }
}

void Metafile::DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                            std::optional<int32_t> Color, bool Border) {
    DrawPoints({P(x1, y1), P(x2, y2), P(x3, y3)}, Color, Border);
}

void Metafile::DrawBox(float x1, float y1, float x2, float y2, std::optional<int32_t> Color, bool Border) {
    DrawPoints({P(x1, y1), P(x1, y2), P(x2, y2), P(x2, y1)}, Color, Border);
}

void Metafile::DrawDiamond(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                           bool Border) {
    double c = Nearest((double(x1) + x2) / 2);
    double m = Nearest((double(y1) + y2) / 2);
    DrawPoints({P(x1, m), P(c, y2), P(x2, m), P(c, y1)}, Color, Border);
}

// The slanted ends take a quarter of the width each: from 0 to 100 the upper and lower corners lie
// at 25 and 75. The quarter is an unsigned length, so x1 is expected to be the left side.
void Metafile::DrawHexagon(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                           bool Border) {
    double m = Nearest((double(y1) + y2) / 2);
    double a = Nearest(std::fabs(double(x2) - x1) / 4);
    DrawPoints({P(x1, m), P(x1 + a, y1), P(x2 - a, y1), P(x2, m), P(x2 - a, y2), P(x1 + a, y2)}, Color,
               Border);
}

// The flat side lies at y2 and the tip at y1, with the shoulders a third of the height from the
// tip. For x 0 to 100 and y 0 to 90 the points are (0,90), (0,30), (50,0), (100,30) and (100,90).
void Metafile::DrawInvHouse(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                            bool Border) {
    double c = Nearest((double(x1) + x2) / 2);
    double a = Nearest(std::fabs(double(y2) - y1) / 3);
    DrawPoints({P(x1, y2), P(x1, y1 + a), P(c, y1), P(x2, y1 + a), P(x2, y2)}, Color, Border);
}

// The slant shifts the y2 side by a fifth of the width. With DoubleBorder the outer figure is only
// outlined and the colour goes into the inner one, leaving the band between them unfilled.
void Metafile::DrawParallelogram(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                                 bool DoubleBorder) {
    double a = Nearest((double(x2) - x1) / 5);
    std::vector<LPoint> outer{P(x1 + a, y2), P(x2, y2), P(x2 - a, y1), P(x1, y1)};
    if (!DoubleBorder) {
        DrawPoints(outer, Color, true);
        return;
    }
    DrawPoints(outer, std::nullopt, true);
    double half = (double(y2) - y1) / 2;
    double i = Nearest((double(y2) - y1) * 0.15);
    // Keeps the inner sides parallel to the outer ones. With a width and height of 100, a is 20,
    // half 50 and i 15, so j is 6: at both inner corners on the left the gap to the outer edge is
    // 3. A box without height would divide by zero, hence the test.
    double j = half != 0 ? Nearest(i * a / half) : 0;
    DrawPoints({P(x1 + a, y2 - i), P(x2 - j, y2 - i), P(x2 - a, y1 + i), P(x1 + j, y1 + i)}, Color, true);
}

// Places the corners on a circle of the larger half extent, then squeezes the shorter axis so that
// the figure fits the box. For a 200 x 100 box at the origin r is 100 and sy 0.5, and the first
// corner, at 90 degrees, lands on (100, 100), the middle of the y2 side. Fewer than one point
// draws nothing.
void Metafile::DrawPolygon(float x1, float y1, float x2, float y2, int32_t NumPoints,
                           std::optional<int32_t> Color) {
    if (NumPoints < 1) return;
    double cx = (double(x1) + x2) / 2;
    double cy = (double(y1) + y2) / 2;
    double hw = (double(x2) - x1) / 2;
    double hh = (double(y2) - y1) / 2;
    double r = Nearest(std::max(hw, hh));
    double sx = 1, sy = 1;
    if (hw > hh) {
        sy = hw != 0 ? hh / hw : 1;
    } else {
        sx = hh != 0 ? hw / hh : 1;
    }
    std::vector<LPoint> points;
    points.reserve(static_cast<size_t>(std::min(NumPoints, 1 << 20)));
    // The limit bounds the memory taken and keeps i * 2 within 32 bits.
    for (int32_t i = 0; i < NumPoints && i < (1 << 20); ++i) {
        double t = i * 2 * std::numbers::pi / NumPoints + std::numbers::pi / 2;
        double px = Nearest(std::cos(t) * r);
        double py = Nearest(std::sin(t) * r);
        points.push_back(P(px * sx + cx, py * sy + cy));
    }
    DrawPoints(points, Color, true);
}

// Without colour and width the pen from SetLineProperties is used. If either is given, a pen is
// made for this one line and the missing value is taken from the current line properties.
void Metafile::DrawLine(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                        std::optional<double> Width) {
    if (!recorder_) return;
    GdiHandle made = 0;
    GdiHandle oldPen = 0;
    if (!Color && !Width) {
        if (linePen_) oldPen = recorder_->SelectObject(linePen_);
    } else {
        double width = Width ? *Width : lineWidth_;
        int32_t color = TranslateColor(Color ? *Color : lineColor_);
        AddColor(color);
        made = CreateLinePen(Nearest(width), color, lineCap_);
        if (made) oldPen = recorder_->SelectObject(made);
    }
    LPoint a = P(x1, y1);
    LPoint b = P(x2, y2);
    recorder_->MoveTo(a.x, a.y);
    recorder_->LineTo(b.x, b.y);
    if (oldPen) recorder_->SelectObject(oldPen);
    if (made) recorder_->DeleteObject(made);
}

// Compares the translated colour, because that is what lineColor_ holds; the same properties set
// again keep the existing pen instead of recording another one. The colour is noted here, so the
// methods that use linePen_ need not add it.
void Metafile::SetLineProperties(int32_t Width, int32_t Color, int32_t LineCap) {
    int32_t color = TranslateColor(Color);
    if (linePen_ && Width == lineWidth_ && color == lineColor_ && LineCap == lineCap_) return;
    if (recorder_ && linePen_) recorder_->DeleteObject(linePen_);
    linePen_ = 0;
    lineWidth_ = Width;
    lineColor_ = color;
    lineCap_ = LineCap;
    linePen_ = CreateLinePen(Width, color, LineCap);
    if (linePen_) AddColor(color);
}

void Metafile::SetTextColor(int32_t Color) {
    if (recorder_) recorder_->SetTextColor(static_cast<uint32_t>(TranslateColor(Color)));
}

// Coordinates holds x and y in turn; an odd last value is ignored. The platform expects a start
// point followed by three points for each curve, thus 4, 7, 10 and so on.
void Metafile::DrawBezier(const std::vector<double>& Coordinates, std::optional<int32_t> Color,
                          std::optional<double> Width, int32_t ArrowHead) {
    if (!recorder_) return;
    GdiHandle made = 0;
    GdiHandle oldPen = 0;
    std::optional<int32_t> arrowColor;
    if (!Color && !Width) {
        if (linePen_) oldPen = recorder_->SelectObject(linePen_);
        arrowColor = lineColor_;
    } else {
        double width = Width ? *Width : lineWidth_;
        int32_t color = TranslateColor(Color ? *Color : lineColor_);
        AddColor(color);
        // Line caps do not apply to curves: a plain solid pen.
        made = recorder_->CreatePen(LogPen{PenStyle::Solid, Nearest(width), static_cast<uint32_t>(color)});
        if (made) oldPen = recorder_->SelectObject(made);
        arrowColor = color;
    }
    size_t n = Coordinates.size() / 2;
    std::vector<LPoint> points;
    points.reserve(n);
    for (size_t i = 0; i < n; ++i) points.push_back(P(Coordinates[2 * i], Coordinates[2 * i + 1]));
    recorder_->PolyBezier(points);
    if (oldPen) recorder_->SelectObject(oldPen);
    if (made) recorder_->DeleteObject(made);
    // An arrowhead needs a whole segment to take its direction from: never a point before the first.
    if (ArrowHead != 0 && n >= 4) {
        LPoint end = points[n - 1];
        // A curve arrives at its end from the direction of the last control point. If that point
        // coincides with the end it gives no direction, so the start of the last curve segment is
        // used instead.
        LPoint from = points[n - 2] == end ? points[n - 4] : points[n - 2];
        DrawArrowHead(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(end.x),
                      static_cast<float>(end.y), arrowColor.value_or(0), false, ArrowHead);
    }
}

// Works with the angle phi that looks back from the tip along the line, so both wings are found by
// turning it 15 degrees to either side. For a line from (0,0) to (1000,0) in mode 3, phi is pi and
// the wings lie at about (614, -104) and (614, 104).
void Metafile::DrawArrowHead(float x1, float y1, float x2, float y2, int32_t Color, bool X2Y2StartingPoint,
                             int32_t ArrowHead) {
    int32_t dx = Nearest(double(x2) - x1);
    int32_t dy = Nearest(double(y2) - y1);
    constexpr float pi = std::numbers::pi_v<float>;
    float phi;
    if (dx != 0) {
        phi = static_cast<float>(std::atan(static_cast<double>(dy) / dx));
        // atan covers only the right half plane. A line running left already has its backward
        // direction there; one running right needs half a turn more.
        if (dx > 0) phi += pi;
    } else {
        // A vertical line cannot be divided by dx: upwards in y gives 3/2 pi, downwards 1/2 pi.
        // When both points coincide the result is pi, as for a line running right.
        phi = static_cast<float>((dy > 0) - (dy < 0)) * pi / 2 + pi;
    }
    // Both metric modes give a head 4 mm long: 40 tenths or 400 hundredths.
    double L = mapMode_ == 2 ? 40 : mapMode_ == 3 ? 400 : 0;
    double tx = x2, ty = y2;
    if (X2Y2StartingPoint) {
        // Pushes the tip two thirds of the head beyond the given point, so that the point lies
        // inside the head: with L = 400 and a line running right, the tip moves from 1000 to about
        // 1267.
        tx = x2 - (2 * L / 3) * std::cos(phi);
        ty = y2 - (2 * L / 3) * std::sin(phi);
    }
    double wing = std::numbers::pi / 12;
    double w1x = tx + L * std::cos(phi + wing), w1y = ty + L * std::sin(phi + wing);
    double w2x = tx + L * std::cos(phi - wing), w2y = ty + L * std::sin(phi - wing);
    auto f = [](double v) { return static_cast<float>(v); };
    switch (ArrowHead) {
        case 1:
            DrawTriangle(f(tx), f(ty), f(w1x), f(w1y), f(w2x), f(w2y), Color, false);
            break;
        case 2:
            // The white filling covers the line beneath the head, and the border is drawn with the
            // current line pen, not with Color.
            DrawTriangle(f(tx), f(ty), f(w1x), f(w1y), f(w2x), f(w2y), 0xFFFFFF, true);
            break;
        case 3:
            DrawLine(f(tx), f(ty), f(w1x), f(w1y), Color);
            DrawLine(f(tx), f(ty), f(w2x), f(w2y), Color);
            break;
        case 4:
            // The centre is one radius from the tip, so the circle passes through the tip. The
            // border width 0 selects the current line pen.
            DrawCircle(Nearest(tx + L * std::cos(phi + wing) / 4), Nearest(ty + L * std::sin(phi + wing) / 4),
                       Nearest(L / 4), 0, 0xFFFFFF);
            break;
        default:
            break;
    }
}

// The first two points span the box of the whole ellipse; the last two only give the directions of
// the radii and need not lie on the curve. The line pen is not selected here, so the outline uses
// the pen the recorder holds.
void Metafile::DrawPie(float x1, float y1, float x2, float y2, float x3, float y3, float X4, float Y4,
                       int32_t FillColor) {
    if (!recorder_) return;
    GdiHandle brush = CreateFillBrush(FillColor);
    GdiHandle old = brush ? recorder_->SelectObject(brush) : 0;
    LPoint a = P(x1, y1), b = P(x2, y2);
    recorder_->Pie({a.x, a.y, b.x, b.y}, P(x3, y3), P(X4, Y4));
    if (old) recorder_->SelectObject(old);
    if (brush) recorder_->DeleteObject(brush);
}

// Angles are in radians from the positive x axis towards increasing y. With centre 0, radius 100
// and angles 0 and pi/2, the radii pass through (100, 0) and (0, 100).
void Metafile::DrawPieAngle(int32_t CenterX, int32_t CenterY, int32_t Radius, float StartAngle,
                            float EndAngle, int32_t FillColor) {
    double cx = CenterX, cy = CenterY, r = Radius;
    DrawPie(static_cast<float>(cx - r), static_cast<float>(cy - r), static_cast<float>(cx + r),
            static_cast<float>(cy + r), static_cast<float>(Nearest(cx + r * std::cos(StartAngle))),
            static_cast<float>(Nearest(cy + r * std::sin(StartAngle))),
            static_cast<float>(Nearest(cx + r * std::cos(EndAngle))),
            static_cast<float>(Nearest(cy + r * std::sin(EndAngle))), FillColor);
}

// A BorderWidth of 0 means the current line pen; other values make a pen of that width in the
// current line colour. Without a fill colour the null brush leaves the inside open.
void Metafile::DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t BorderWidth,
                           std::optional<int32_t> FillColor) {
    if (!recorder_) return;
    GdiHandle brush =
        FillColor ? CreateFillBrush(*FillColor) : DeviceContext::GetStockObject(StockObject::NullBrush);
    GdiHandle oldBrush = brush ? recorder_->SelectObject(brush) : 0;
    GdiHandle pen = 0;
    GdiHandle oldPen = 0;
    if (BorderWidth != 0) {
        pen = recorder_->CreatePen(LogPen{PenStyle::Solid, BorderWidth, static_cast<uint32_t>(lineColor_)});
        if (pen) oldPen = recorder_->SelectObject(pen);
    } else if (linePen_) {
        oldPen = recorder_->SelectObject(linePen_);
    }
    recorder_->Ellipse(x1, y1, x2, y2);
    if (oldBrush) recorder_->SelectObject(oldBrush);
    if (oldPen) recorder_->SelectObject(oldPen);
    // The null brush is a stock object and is not deleted; only a brush made for this call is.
    if (FillColor && brush) recorder_->DeleteObject(brush);
    if (pen) recorder_->DeleteObject(pen);
}

void Metafile::DrawCircle(int32_t CenterX, int32_t CenterY, int32_t Radius, int16_t BorderWidth,
                          std::optional<int32_t> FillColor) {
    DrawEllipse(CenterX - Radius, CenterY - Radius, CenterX + Radius, CenterY + Radius, BorderWidth,
                FillColor);
}

void Metafile::Fill(int32_t x, int32_t y, int32_t FillColor, int32_t BorderColor) {
    if (!recorder_) return;
    GdiHandle brush = CreateFillBrush(FillColor);
    GdiHandle old = brush ? recorder_->SelectObject(brush) : 0;
    // The fill spreads from the point until it meets BorderColor, so the outline has to be
    // recorded first and closed in exactly that colour.
    recorder_->ExtFloodFill(x, y, static_cast<uint32_t>(BorderColor), kFloodFillBorder);
    if (old) recorder_->SelectObject(old);
    if (brush) recorder_->DeleteObject(brush);
}

LPoint Metafile::MeasureLine(std::u16string_view line) const {
    if (recorder_) return recorder_->GetTextExtent(line);
    return {0, 0};
}

// Reads the colour back when text is written, so a text colour that was set but not used takes no
// place in the bitmap palette.
void Metafile::AddTextColor() {
    if (recorder_) AddColor(static_cast<int32_t>(recorder_->GetTextColor()));
}

// The width of the widest line, in logical units of the font now selected, so ApplyFont comes
// first. The loop runs at least once, so empty text is measured as one empty line.
float Metafile::TextWidth(const std::u16string& Text) {
    std::u16string rest = Text;
    double width = 0;
    do {
        std::u16string line = Text::PopToken(rest, u"\r\n");
        width = std::max(width, MeasureLine(line).x);
    } while (!rest.empty());
    return static_cast<float>(width);
}

// Lines are added up: two lines of 423 units give 846.
float Metafile::TextHeight(const std::u16string& Text) {
    std::u16string rest = Text;
    double height = 0;
    do {
        std::u16string line = Text::PopToken(rest, u"\r\n");
        height += MeasureLine(line).y;
    } while (!rest.empty());
    return static_cast<float>(height);
}

void Metafile::PrintText(const std::u16string& Text, float x, float y) {
    if (!recorder_) return;
    LPoint p = P(x, y);
    // The rectangle has no size, so NoClip is what lets the text show at all; NoPrefix keeps an
    // ampersand as a character instead of underlining the next one.
    recorder_->DrawText(Text, {p.x, p.y, p.x, p.y}, DrawTextFormat::NoClip | DrawTextFormat::NoPrefix);
    AddTextColor();
}

void Metafile::PrintTextRect(const std::u16string& Text, float x1, float y1, float x2, float y2,
                             int32_t Alignment, int32_t VAlignment) {
    if (!recorder_) return;
    LRect r{double(Nearest(x1)), double(Nearest(y1)), double(Nearest(x2)), double(Nearest(y2))};
    double h = Nearest(TextHeight(Text));
    double boxHeight = std::fabs(double(y2) - y1);
    // The top is moved only when the text is lower than the box; taller text stays at the upper
    // edge. With y growing upwards, y1 = 0, y2 = -1000 and h = 200 give a top of -800 for bottom
    // alignment and -400 for centring.
    if (VAlignment == 1 && boxHeight > h) {
        r.top = Nearest(y2) + h;
    } else if (VAlignment == 2 && boxHeight > h) {
        r.top = Nearest((double(y2) - y1) / 2 + Nearest(y1) + h / 2);
    }
    uint32_t format = DrawTextFormat::NoPrefix | (Alignment == 1   ? DrawTextFormat::Right
                                                  : Alignment == 2 ? DrawTextFormat::Center
                                                                   : DrawTextFormat::Left);
    recorder_->DrawText(Text, r, format);
    AddTextColor();
}

void Metafile::PrintTextBox(const std::u16string& Text, float x1, float y1, float x2, float y2,
                            int32_t FillColor, bool Border) {
    if (!recorder_) return;
    // A monochrome drawing gets an outlined box without filling, whatever FillColor and Border
    // say.
    if (monochrome_) {
        DrawBox(x1, y1, x2, y2, std::nullopt, true);
    } else {
        DrawBox(x1, y1, x2, y2, FillColor, Border);
    }
    uint32_t oldAlign = recorder_->SetTextAlign(TextAlign::Center | TextAlign::Top);
    // Centre alignment makes x the middle of each line. The first line starts half the text height
    // above the box centre and the following ones step down by subtraction: a box from 0 to -1000
    // with two lines of 200 puts them at -300 and -500.
    double y = Nearest((double(y1) + y2) / 2 + TextHeight(Text) / 2);
    double x = Nearest((double(x1) + x2) / 2);
    LRect clip{double(Nearest(x1)), double(Nearest(y1)), double(Nearest(x2)), double(Nearest(y2))};
    std::u16string rest = Text;
    do {
        std::u16string line = Text::PopToken(rest, u"\r\n");
        recorder_->ExtTextOut(x, y, kEtoClipped, &clip, line);
        y = Nearest(y - TextHeight(line));
    } while (!rest.empty());
    recorder_->SetTextAlign(oldAlign);
    AddTextColor();
}

void Metafile::PrintTextBox_NoFill(const std::u16string& Text, float x1, float y1, float x2, float y2) {
    if (!recorder_) return;
    DrawBox(x1, y1, x2, y2, std::nullopt, true);
    uint32_t oldAlign = recorder_->SetTextAlign(TextAlign::Center | TextAlign::Top);
    double y = Nearest((double(y1) + y2) / 2 + TextHeight(Text) / 2);
    double x = Nearest((double(x1) + x2) / 2);
    LRect clip{double(Nearest(x1)), double(Nearest(y1)), double(Nearest(x2)), double(Nearest(y2))};
    std::u16string rest = Text;
    do {
        std::u16string line = Text::PopToken(rest, u"\r\n");
        recorder_->ExtTextOut(x, y, kEtoClipped, &clip, line);
        y = Nearest(y - TextHeight(line));
    } while (!rest.empty());
    recorder_->SetTextAlign(oldAlign);
    AddTextColor();
}

// A point is 1/72 inch or 0.3528 mm: 12 points make 42 units in mode 2 and 423 in mode 3. Other
// modes give 0.
int32_t Metafile::PointsToUnits(double points) const {
    if (mapMode_ == 2) return Nearest(points * 3.5277777777777777);
    if (mapMode_ == 3) return Nearest(points * 35.27777777777778);
    return 0;
}

// Replaces the font in use by one built from font_, so changes to font_ take effect only after
// this call. The new font stays selected until ReleaseFont.
void Metafile::ApplyFont(bool FontSizeInPt) {
    ReleaseFont();
    if (!recorder_) return;
    LogFont lf;
    // A negative height asks the platform for the character height without internal leading, which
    // is what a point size means: 12 points in mode 3 give -423. Otherwise the size is taken as
    // logical units.
    lf.height = FontSizeInPt ? -PointsToUnits(font_.Size) : -Nearest(font_.Size);
    lf.weight = font_.Weight;
    lf.italic = font_.Italic;
    lf.underline = font_.Underline;
    lf.strikeOut = font_.Strikethrough;
    lf.charSet = static_cast<uint8_t>(font_.Charset);
    lf.faceName = font_.Name;
    createdFont_ = recorder_->CreateFontIndirect(lf);
    if (createdFont_) displacedFont_ = recorder_->SelectObject(createdFont_);
}

// Stretches the other metafile over area_, the whole frame in logical units as Create worked it
// out for the mapping mode.
void Metafile::DrawEMF(const EnhMetafileHandle& hEMF) {
    if (!recorder_ || !hEMF) return;
    hEMF->Play(*recorder_,
               {double(area_.left), double(area_.top), double(area_.right), double(area_.bottom)});
}

// Ends the recording. The objects are released while the recorder still exists, and only then is
// it closed into drawing_. A second call finds no recorder and leaves the drawing as it is.
void Metafile::Ready() {
    if (recorder_) recorder_->Flush();
    ReleaseObjects();
    if (recorder_) {
        drawing_ = recorder_->Close();
        recorder_.reset();
    }
}

// Hands the drawing over and keeps none, so a later Play draws nothing and GetSize fails until a
// new recording is finished.
EnhMetafileHandle Metafile::TakeDrawing() {
    EnhMetafileHandle d = std::move(drawing_);
    drawing_.reset();
    return d;
}

// ---- Output of the finished drawing ----

float Metafile::AspectRatio() const {
    double w = double(frame_.right) - frame_.left + 1;
    double h = double(frame_.bottom) - frame_.top + 1;
    return static_cast<float>(std::fabs(w / h));
}

// Shrinks one side so that the drawing fits the given size. With a ratio of 2, 300 x 100 becomes
// 200 x 100, and 100 x 100 becomes 100 x 50.
void Metafile::GetSizeFit(int32_t& Width, int32_t& Height) const {
    float r = AspectRatio();
    if (Width / r >= Height) {
        Width = Nearest(double(r) * Height);
    } else {
        Height = Nearest(Width / r);
    }
}

// Without stretching, the corner x1, y1 stays put and the far edge moves in to keep the ratio: a
// 300 x 100 box and a ratio of 2 give a width of 200. The sizes are expected to be positive.
void Metafile::Play(DeviceContext& hDC, float x1, float y1, float x2, float y2, bool AllowStretch) {
    if (!drawing_) return;
    if (!AllowStretch) {
        float r = AspectRatio();
        float w = x2 - x1;
        float h = y2 - y1;
        if (h <= w / r) {
            x2 = x1 + h * r;
        } else {
            y2 = y1 + w / r;
        }
    }
    drawing_->Play(hDC, {double(Nearest(x1)), double(Nearest(y1)), double(Nearest(x2)), double(Nearest(y2))});
}

void Metafile::PlayCentered(DeviceContext& hDC, float x1, float y1, float x2, float y2) {
    float r = AspectRatio();
    float w = x2 - x1;
    float h = y2 - y1;
    if (h <= w / r) {
        float nw = h * r;
        float shift = w / 2 - nw / 2;
        // x2 is worked out before x1 moves, as it depends on the old value. A 300 wide box with
        // 200 to draw has a shift of 50 and runs from 50 to 250.
        x2 = x1 + nw + shift;
        x1 = x1 + shift;
    } else {
        float nh = w / r;
        float shift = h / 2 - nh / 2;
        y2 = y1 + nh + shift;
        y1 = y1 + shift;
    }
    // The rectangle already has the right ratio, so stretching to it distorts nothing.
    Play(hDC, x1, y1, x2, y2, true);
}

// Takes the size from the header of the finished drawing, so Ready has to come first. On failure
// both arguments keep their values.
bool Metafile::GetSize(int32_t& WidthPixel, int32_t& HeightPixel) const {
    if (!drawing_) {
        PictureFile::Warn(u"Cannot retrieve metafile size. Call to GetEnhMetaFileHeader failed.");
        return false;
    }
    const EmfRect32& f = drawing_->Header().frame;
    WidthPixel = Nearest(ScaleConvert::ConvertScaleX(double(f.right) - f.left + 1, ScaleConvert::kHimetric,
                                                     ScaleConvert::kPixels));
    HeightPixel = Nearest(ScaleConvert::ConvertScaleY(double(f.bottom) - f.top + 1, ScaleConvert::kHimetric,
                                                      ScaleConvert::kPixels));
    return true;
}

// Ends the recording itself. Once a picture is made this object lets go of the drawing, and later
// output calls find none; if no picture results, the drawing is kept.
StdPicture Metafile::GetStdPicture() {
    Ready();
    if (!drawing_) return nullptr;
    StdPicture picture = Picture::FromEnhMetafile(drawing_);
    if (picture) drawing_.reset();
    return picture;
}

bool Metafile::SaveEMF(const std::u16string& szFileName) {
    if (!drawing_ || drawing_->Bytes().empty()) {
        int code = DLLError::LastDllError();
        PictureFile::Warn(u"Metafile.SaveEMF: Call to GetEnhMetaFileBits failed with error code " +
                          FromUtf8(std::to_string(code)));
        return false;
    }
    // Mended: a failed write kept a partial file where the old one was; the bytes now go to a
    // temporary file that takes the name when complete.
    try {
        return PictureFile::WriteReplacing(szFileName, {}, drawing_->Bytes(), "Metafile.SaveEMF");
    } catch (const VBError& e) {
        PictureFile::Warn(u"Error #" + FromUtf8(std::to_string(e.Number())) + u" in Metafile.SaveEMF:\r\n" +
                          FromUtf8(e.Description()));
        return false;
    }
}

bool Metafile::SavePlaceableWMF(const std::u16string& szFileName, float Scaled, DeviceContext* hReferenceDC) {
    return EMF2WMF::SaveEMFHandletoPlaceableWMF(drawing_, szFileName, Scaled, hReferenceDC);
}

// Prints one page at natural size, centred across the page and starting at its top. Anything
// larger than the page is limited to it, with the ratio kept by Play.
bool Metafile::PrintOut(PrintContext* hDC) {
    std::unique_ptr<PrintContext> current;
    if (!hDC) {
        current = PrintContext::CurrentPrinter();
        hDC = current.get();
        if (!hDC) return false;
    }
    // Whole millimetres from hundredths, 10001 giving 100. The clamp comes before the cast because
    // a double outside the range of int16_t has no defined conversion.
    auto w = static_cast<int16_t>(
        std::clamp<double>(std::nearbyint((double(frame_.right) - frame_.left + 1) / 100), -32768, 32767));
    auto h = static_cast<int16_t>(std::clamp<double>(
        std::nearbyint(std::fabs(double(frame_.bottom) - frame_.top + 1) / 100), -32768, 32767));
    const DeviceCaps& page = hDC->Caps();
    const int32_t pageMMX = page.Get(DeviceCapsIndex::HorzSize);
    const int32_t pageMMY = page.Get(DeviceCapsIndex::VertSize);
    const int32_t pagePixX = page.Get(DeviceCapsIndex::HorzRes);
    const int32_t pagePixY = page.Get(DeviceCapsIndex::VertRes);
    float perMMX = pageMMX > 0 ? float(pagePixX) / float(pageMMX) : 0.0f;
    float perMMY = pageMMY > 0 ? float(pagePixY) / float(pageMMY) : 0.0f;
    int32_t pw = Nearest(double(perMMX) * std::min<int32_t>(w, pageMMX));
    int32_t ph = Nearest(double(perMMY) * std::min<int32_t>(h, pageMMY));
    float x1 = 0, x2 = 0;
    if (pw >= pagePixX) {
        x2 = float(pw - 1);
    } else {
        // On a page of 200 mm and 4800 pixels, a 100 mm drawing is 2400 pixels wide and runs from
        // 1200 to 3599.
        x1 = float(pagePixX - pw) * 0.5f;
        x2 = x1 + float(pw) - 1;
    }
    std::u16string name = Description();
    if (auto nul = name.find(u'\0'); nul != std::u16string::npos) name.resize(nul);
    if (hDC->StartDoc(name) <= 0) {
        DLLError::ShowLastDllError(u"Failed to start print job");
        return false;
    }
    if (!hDC->StartPage()) {
        DLLError::ShowLastDllError(u"Failed to start print page");
        // From here on the document is open, so a failure has to abort it; a failed StartDoc
        // leaves nothing to end.
        hDC->AbortDoc();
        return false;
    }
    Play(hDC->Context(), x1, 0, x2, float(ph - 1), false);
    if (hDC->EndPage()) {
        hDC->EndDoc();
        return true;
    }
    DLLError::ShowLastDllError(u"Failed to end printed page");
    hDC->AbortDoc();
    return false;
}

// The resolution comes from the context passed in, else from the one given to Create, else from
// the reference screen. Both a missing drawing and a failed conversion return no bytes, but only
// the latter warns.
std::vector<uint8_t> Metafile::CloneRegularMetafile(DeviceContext* hReferenceDC) const {
    if (!drawing_) return {};
    DeviceContext* reference = hReferenceDC ? hReferenceDC : referenceDC_;
    std::vector<uint8_t> wmf = WmfRecorder::FromEnhMetafile(
        *drawing_, reference ? reference->Caps() : EmfRecorder::ReferenceScreen());
    if (wmf.empty()) {
        PictureFile::Warn(
            u"Metafile.CloneRegularMetafile: Call to GetWinMetaFileBits failed with error code " +
            FromUtf8(std::to_string(DLLError::LastDllError())));
    }
    return wmf;
}

// Offers the drawing as a metafile and then as a bitmap. If only the bitmap fails the result is
// false although the metafile is already on the clipboard.
bool Metafile::CopyToClipboard(DeviceContext* hReferenceDC, int32_t WidthPix, int32_t HeightPix) {
    std::u16string reason;
    int32_t mode = MapModes::Anisotropic;
    // Widened to 64 bits so that the difference of two edges cannot overflow.
    int64_t xExt = int64_t(frame_.right) - frame_.left + 1;
    int64_t yExt = std::llabs(int64_t(frame_.bottom) - frame_.top + 1);
    if (xExt >= 32768 || yExt >= 32768) {
        // Negative extents give only the aspect ratio, no suggested size.
        mode = MapModes::Isotropic;
        // From 32768 on the extents no longer fit the signed 16 bits of the old format, so only
        // the ratio is passed on: 40001 x 20001 becomes -156 x -78.
        xExt = Nearest(-double(xExt) / 256);
        yExt = Nearest(-double(yExt) / 256);
    }
    std::vector<uint8_t> wmf = CloneRegularMetafile(hReferenceDC);
    if (wmf.empty()) {
        reason = u"Cannot get a copy of metafile for the clipboard.";
        TheHost().TheClipboard().SetItems({});
    } else {
        // The metafile-picture header as the platform's clipboard format holds it: mapping mode,
        // extents and the handle, which here is the metafile item beside it (1).
        std::string header(16, '\0');
        const int32_t fields[4] = {mode, static_cast<int32_t>(xExt), static_cast<int32_t>(yExt), 1};
        for (int f = 0; f < 4; ++f) {
            for (int i = 0; i < 4; ++i)
                header[4 * f + i] = static_cast<char>(static_cast<uint32_t>(fields[f]) >> (8 * i));
        }
        TheHost().TheClipboard().SetItems(
            {{"application/x-metafilepict", header}, {"image/x-wmf", std::string(wmf.begin(), wmf.end())}});
        std::unique_ptr<Bitmap> bitmap = MakeBitmap(WidthPix, HeightPix, 0, true);
        if (!bitmap) {
            reason = u"Call to MakeBitmap failed.";
        } else {
            bitmap->CopyToClipboard(true);
        }
    }
    if (!reason.empty()) {
        PictureFile::Warn(u"Error in Metafile.CopyToClipboard: " + reason);
        return false;
    }
    return true;
}

std::unique_ptr<Bitmap> Metafile::MakeBitmap(int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                                             bool AutoDetectRLE) {
    // A width alone gets its height from the ratio, so 200 at a ratio of 2 gives 100. A width of 0
    // takes both sizes from the drawing, replacing a height that was passed.
    if (WidthPixel != 0 && HeightPixel == 0) HeightPixel = Nearest(WidthPixel / AspectRatio());
    if (WidthPixel == 0 && !GetSize(WidthPixel, HeightPixel)) return nullptr;
    if (Mode == 0) {
        // Mode 0 picks the smallest depth that holds the noted colours, white included: 2 colours
        // take 1 bit, 3 to 16 take 4, 17 to 256 take 8 and more take 16. The negative modes are
        // chosen when AutoDetectRLE is set.
        int32_t c = colors_.Count();
        if (c <= 2) {
            Mode = 1;
        } else if (c <= 16) {
            Mode = AutoDetectRLE ? -4 : 4;
        } else if (c <= 256) {
            Mode = AutoDetectRLE ? -8 : 8;
        } else {
            Mode = 16;
        }
    }
    auto bitmap = std::make_unique<Bitmap>();
    if (!bitmap->Create(WidthPixel, HeightPixel, Mode, &colors_, false)) return nullptr;
    MemoryContext* dc = bitmap->hDC();
    GdiHandle brush = dc->CreateBrush(
        LogBrush{BrushStyle::Solid, static_cast<uint32_t>(TranslateColor(0xFFFFFF)) & 0xFFFFFF});
    if (brush) {
        // The background goes down before the drawing, which covers only the places it draws on.
        // FillRect excludes the right and bottom edges and so takes the full size, while Play is
        // given the last pixel.
        FillRect(*dc, {0, 0, double(WidthPixel), double(HeightPixel)}, brush);
        dc->DeleteObject(brush);
    }
    Play(*dc, 0, 0, float(WidthPixel - 1), float(HeightPixel - 1), true);
    return bitmap;
}

bool Metafile::SaveBMP(const std::u16string& Filename, int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                       bool AutoDetectRLE) {
    std::unique_ptr<Bitmap> bitmap = MakeBitmap(WidthPixel, HeightPixel, Mode, AutoDetectRLE);
    if (!bitmap) return false;
    return bitmap->Save(Filename);
}

}  // namespace codrovan
