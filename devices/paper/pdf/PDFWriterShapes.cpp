// Closed and curved figures of the PDF writer: rectangles, ellipses, polygons, polylines, Bezier
// paths, wavy and rounded rectangles.
#include <algorithm>
#include <cmath>

#include "PDFWriter.h"
#include "devices/paper/pdf/GeoIntersect.h"
#include "platform/VBError.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

// Turns closed and curved figures into PDF path operators, collected in drawBuffer_. A painted
// figure first asks PreparePaint for its colours and its painting operator, then selects line
// style and width, writes the path and ends it with that operator. This order matters because PDF
// allows no colour or line state operators between the start of a path and its painting. Callers
// give user units with y growing downwards; scaleFactor_ and PdfY turn them into page points with
// y growing upwards. Gradient fills also add an entry to patternList_, which WritePatternObject
// later writes as one object.
void Line(std::string& buffer, std::string_view text) {
    buffer.append(text);
    buffer.append("\r\n");
}

std::string N(double v) {
    return PDFWriter::FormatNumber(v, 1);
}

std::string Pair(double x, double y) {
    return N(x) + " " + N(y);
}

// All three colour bytes at 255, that is 0xFFFFFF.
constexpr double kWhite = 16777215;

// An odd count means a last x without its y. An empty list passes, so callers test for it
// themselves before they read coords[0].
void CheckPairs(const std::vector<double>& coords, const char* source) {
    if (coords.size() % 2 != 0) throw VBError(9, source, "Subscript out of range");
}

}  // namespace

// Expects page points, not user units. When the second control point equals the end point, the
// operator y says the same with two pairs instead of three.
std::string PDFWriter::CurveOperator(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (x2 != x3 || y2 != y3) return Pair(x1, y1) + " " + Pair(x2, y2) + " " + Pair(x3, y3) + " c";
    return Pair(x1, y1) + " " + Pair(x3, y3) + " y";
}

// Only stores the gradient; PreparePaint builds a pattern from it for each figure that is filled.
// The blend of both colours becomes the plain draw colour.
void PDFWriter::SetGradient(int32_t color1, int32_t color2, int32_t degrees) {
    SetDrawColor(static_cast<double>(Colors::BlendColors(color1, color2)));
    gradientColor1_ = color1;
    gradientColor2_ = color2;
    gradientAngle_ = degrees;
    gradientOn_ = true;
}

// The axis is given in page points because a pattern is placed in the page's default coordinates.
// Extend continues the end colours beyond both ends of the axis, so the corners of a box with a
// slanted axis are painted too. N 1 makes the change of colour linear.
std::string PDFWriter::GradientPatternText(int32_t color1, int32_t color2, double x1, double y1, double x2,
                                           double y2) const {
    auto rgbText = [](int32_t color) {
        std::array<int, 3> rgb = ColorToRGB(color);
        return ColorComponentText(rgb[0]) + " " + ColorComponentText(rgb[1]) + " " +
               ColorComponentText(rgb[2]);
    };
    return "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [" +
           Pair(x1 * scaleFactor_, PdfY(y1)) + " " + Pair(x2 * scaleFactor_, PdfY(y2)) +
           "] /Extend [true true]\r\n/Function << /FunctionType 2 /Domain [0 1] /C0 [" + rgbText(color1) +
           "] /C1 [" + rgbText(color2) + "] /N 1 >> >> >>";
}

// Has to run after the last gradient figure, since it writes patternList_ as it stands. Without
// patterns no object number is used.
void PDFWriter::WritePatternObject() {
    if (patternCount_ == 0) return;
    patternObject_ = ++objectCount_;
    std::string t;
    Line(t, std::to_string(patternObject_) + " 0 obj");
    Line(t, "<<");
    Line(t, patternList_);
    Line(t, ">>");
    Line(t, "endobj");
    WriteObjectLines(t);
}

// Writes the colour operators at once and returns the painting operator, which the caller must
// write after its path. Mode 0 strokes, 1 fills, 2 does both, and each of these operators closes
// the path. The box only serves to place the gradient's axis.
std::string PDFWriter::PreparePaint(double x1, double y1, double x2, double y2) {
    if (gradientOn_ && drawMode_ != 0) {
        // The axis runs through the centre of the box. A box from 0,0 to 100,50 gives an axis from
        // 0,25 to 100,25 at 0 degrees, and from 50,0 to 50,50 at 90 degrees, which is top to
        // bottom.
        const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, theta = gradientAngle_ * 0.017453292519943278;
        const double dx = std::abs(x1 - x2) * std::cos(theta) / 2,
                     dy = std::abs(y1 - y2) * std::sin(theta) / 2;
        // Each figure gets a pattern of its own, as the axis depends on its box. Names start at
        // P1.
        const int32_t n = ++patternCount_;
        patternList_ +=
            "/P" + std::to_string(n) + " " +
            GradientPatternText(gradientColor1_, gradientColor2_, cx - dx, cy - dy, cx + dx, cy + dy) +
            "\r\n";
        // The name must match the entry just added to patternList_, and the Pattern colour space
        // must be chosen before scn accepts a pattern name.
        Line(drawBuffer_, "/Pattern cs /P" + std::to_string(n) + " scn ");
        // The fill colour is the pattern now: the next text or fill colour is written again.
        lastFillOp_.clear();
        if (drawMode_ == 1) return "h f";
        if (drawMode_ == 2) {
            SelectLineColor();
            return "b";
        }
        return {};
    }
    switch (drawMode_) {
        case 0:
            SelectLineColor();
            return "s";
        case 1:
            SelectDrawColor();
            return "h f";
        case 2:
            SelectDrawColor();
            SelectLineColor();
            return "b";
        default:
            return {};
    }
}

void PDFWriter::MoveTo(double x, double y) {
    Line(drawBuffer_, Pair(x * scaleFactor_, PdfY(y)) + " m");
}

void PDFWriter::LineTo(double x, double y) {
    Line(drawBuffer_, Pair(x * scaleFactor_, PdfY(y)) + " l");
}

// Works in user units, so the page size in points is divided by the scale. A single point has no
// segment and counts as not visible.
bool PDFWriter::IsPathVisible(const std::vector<double>& coords, bool closed) const {
    size_t n = coords.size() / 2;
    double right = PageWidth() / scaleFactor_, bottom = PageHeight() / scaleFactor_;
    auto meets = [&](size_t i, size_t j) {
        return GeoIntersect::SegmentMeetsRect(coords[2 * i], coords[2 * i + 1], coords[2 * j],
                                              coords[2 * j + 1], 0, 0, right, bottom);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        if (meets(i, i + 1)) return true;
    }
    // The test for two points also keeps n - 1 from wrapping round on an empty list.
    return closed && n >= 2 && meets(n - 1, 0);
}

// Gives left, top, right and bottom as whole numbers: x values from 10.4 to 20.6 become 10 and 21.
// DrawPolygon uses them just for the gradient's axis and draws with the exact coordinates.
std::array<int32_t, 4> PDFWriter::GetPolygonBounds(const std::vector<double>& coords) {
    if (coords.size() < 2) return {0, 0, 0, 0};
    double minX = coords[0], maxX = coords[0], minY = coords[1], maxY = coords[1];
    for (size_t i = 0; i + 1 < coords.size(); i += 2) {
        minX = std::min(minX, coords[i]);
        maxX = std::max(maxX, coords[i]);
        minY = std::min(minY, coords[i + 1]);
        maxY = std::max(maxY, coords[i + 1]);
    }
    auto whole = [](double v) {
        // Clamped before the cast, because converting a double outside the int32_t range is
        // undefined.
        return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
    };
    return {whole(minX), whole(minY), whole(maxX), whole(maxY)};
}

void PDFWriter::DrawRectangle(double x, double y, double w, double h, std::u16string_view urlLink) {
    const double k = scaleFactor_;
    std::string op = PreparePaint(x, y, x + w, y + h);
    SelectLineStyle();
    SelectLineWidth();
    // The height is negative because the rectangle starts at its top edge and PDF's y axis points
    // up: 100 by 50 at scale 1 becomes "100 -50 re".
    Line(drawBuffer_, Pair(x * k, PdfY(y)) + " " + Pair(w * k, -h * k) + " re " + op);
    SetTextColor(kWhite);
    linkAreaText_ = u"LINK";
    linkAreaWidth_ = static_cast<int32_t>(std::clamp(std::nearbyint(w), -2147483648.0, 2147483647.0));
    AddAreaLink(urlLink, "RECTANGLE", std::floor(x + 5), std::floor(y + h / 2));
    // The current position moves to the left end of the lower edge.
    currentX_ = x;
    currentY_ = y + h;
}

// x and y are the top left of the enclosing box, rx and ry its full width and height. An ry of 0
// gives a circle of diameter rx.
void PDFWriter::DrawEllipse(double x, double y, double rx, double ry, std::u16string_view urlLink) {
    const double k = scaleFactor_;
    const double bw = rx, bh = ry != 0 ? ry : rx;
    // c is the share of the half axis at which control points lie to make a Bezier curve look like
    // a quarter ellipse, 0.55.
    const double cx = x + bw / 2, cy = y + bh / 2, a = bw / 2, b = bh / 2, c = 11.0 / 20;
    std::string op = PreparePaint(x, y, x + bw, y + bh);
    SelectLineStyle();
    SelectLineWidth();
    MoveTo(x, cy);
    auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        Line(drawBuffer_, CurveOperator(x1 * k, PdfY(y1), x2 * k, PdfY(y2), x3 * k, PdfY(y3)));
    };
    // Four quarters, clockwise from the middle of the left side. With x and y 0 and a diameter of
    // 100, the first has control points 0,22.5 and 22.5,0 and ends at 50,0.
    curve(x, cy - c * b, cx - c * a, y, cx, y);
    curve(cx + c * a, y, x + bw, cy - c * b, x + bw, cy);
    curve(x + bw, cy + c * b, cx + c * a, y + bh, cx, y + bh);
    curve(cx - c * a, y + bh, x, cy + c * b, x, cy);
    Line(drawBuffer_, op);
    SetTextColor(kWhite);
    linkAreaText_ = u"LINK";
    AddAreaLink(urlLink, "ELLIPSE", std::floor(x - bw / 2), std::floor(cy - c * b));
    currentX_ = x;
    currentY_ = cy;
}

// A polygon with no edge on the page writes nothing, not even colours. The current position stays
// where it was.
void PDFWriter::DrawPolygon(const std::vector<double>& coords) {
    CheckPairs(coords, "PDFWriter.DrawPolygon");
    if (coords.empty() || !IsPathVisible(coords, true)) return;
    std::array<int32_t, 4> box = GetPolygonBounds(coords);
    std::string op = PreparePaint(box[0], box[1], box[2], box[3]);
    SelectLineStyle();
    SelectLineWidth();
    MoveTo(coords[0], coords[1]);
    // The edge back to the first point is left to the painting operator, which closes the path.
    for (size_t i = 2; i + 1 < coords.size(); i += 2) LineTo(coords[i], coords[i + 1]);
    Line(drawBuffer_, op);
}

// Corners in the order bottom, right, top, left.
void PDFWriter::DrawLosange(double x, double y, double width, double height) {
    DrawPolygon(std::vector<double>{x + width / 2, y + height, x + width, y + height / 2, x + width / 2, y, x,
                                    y + height / 2});
}

// Stays open and is stroked in the line colour whatever the draw mode. The current position moves
// to the last point, but only if something is drawn.
void PDFWriter::DrawPolyline(const std::vector<double>& coords) {
    CheckPairs(coords, "PDFWriter.DrawPolyline");
    if (coords.empty() || !IsPathVisible(coords, false)) return;
    SelectLineStyle();
    SelectLineColor();
    SelectLineWidth();
    MoveTo(coords[0], coords[1]);
    for (size_t i = 2; i + 1 < coords.size(); i += 2) LineTo(coords[i], coords[i + 1]);
    Line(drawBuffer_, "S");
    currentX_ = coords[coords.size() - 2];
    currentY_ = coords[coords.size() - 1];
}

// Takes a start point, then groups of three points for curves, then single points for straight
// lines. Twelve values make the start, one curve and two lines.
void PDFWriter::DrawBezier(const std::vector<double>& p) {
    if (p.size() < 2) return;
    const double k = scaleFactor_;
    SelectLineStyle();
    SelectLineColor();
    SelectLineWidth();
    double px = p[0], py = p[1];
    // Set again after a piece is skipped: the path's last written point is then not where the next
    // piece starts.
    bool needsMove = true;
    auto pt = [&](double x, double y) { return Pair(x * k, PdfY(y)); };
    size_t i = 2;
    for (; i + 6 <= p.size(); i += 6) {
        double c1x = p[i], c1y = p[i + 1], c2x = p[i + 2], c2y = p[i + 3], ex = p[i + 4], ey = p[i + 5];
        // A curve is judged by its four points joined into a closed outline.
        if (IsPathVisible({px, py, c1x, c1y, c2x, c2y, ex, ey}, true)) {
            if (needsMove) {
                Line(drawBuffer_, pt(px, py) + " m");
                needsMove = false;
            }
            // The operator v takes the current point as first control point, y takes the end point
            // as second; both save a pair.
            if (c1x == px && c1y == py) {
                Line(drawBuffer_, pt(c2x, c2y) + " " + pt(ex, ey) + " v");
            } else if (c2x == ex && c2y == ey) {
                Line(drawBuffer_, pt(c1x, c1y) + " " + pt(ex, ey) + " y");
            } else {
                Line(drawBuffer_, pt(c1x, c1y) + " " + pt(c2x, c2y) + " " + pt(ex, ey) + " c");
            }
            currentX_ = ex;
            currentY_ = ey;
        } else {
            needsMove = true;
        }
        px = ex;
        py = ey;
    }
    for (; i + 2 <= p.size(); i += 2) {
        if (needsMove) {
            Line(drawBuffer_, pt(px, py) + " m");
            needsMove = false;
        }
        Line(drawBuffer_, pt(p[i], p[i + 1]) + " l");
        currentX_ = p[i];
        currentY_ = p[i + 1];
    }
    Line(drawBuffer_, "S");
}

// Bits of waves choose the wavy sides: 1 top, 2 bottom, 4 right, 8 left. The others are straight.
// reverseWaves mirrors every wave through the sign t.
void PDFWriter::DrawWavyRectangle(double x, double y, double w, double h, int32_t waves, bool reverseWaves) {
    const double k = scaleFactor_;
    const double t = reverseWaves ? -1 : 1;
    bool top = (waves & 1) != 0, bottom = (waves & 2) != 0, right = (waves & 4) != 0, left = (waves & 8) != 0;
    std::string op = PreparePaint(x, y, x + w, y + h);
    SelectLineStyle();
    SelectLineWidth();
    const double wp = w * k, hp = h * k;
    // Wavy sides move inwards, by a twelfth of the width or a fifteenth of the height. A wave
    // swings about 0.058 of that size to either side, so it stays inside the rectangle.
    const double l = (left ? x + w / 12 : x) * k, r = (right ? x + w - w / 12 : x + w) * k;
    const double tp = PdfY(top ? y + h / 15 : y), bt = PdfY(bottom ? y + h - h / 15 : y + h);
    Line(drawBuffer_, Pair(l, tp) + " m");
    auto curveOr = [&](bool wavy, double x1, double y1, double x2, double y2, double x3, double y3) {
        Line(drawBuffer_, wavy ? CurveOperator(x1, y1, x2, y2, x3, y3) : Pair(x3, y3) + " l");
    };
    // Clockwise from the top left. The two control points lie on opposite sides of the edge, which
    // gives the S shape.
    curveOr(top, l + wp / 4, tp - t * hp / 5, r - wp / 4, tp + t * hp / 5, r, tp);
    curveOr(right, r - t * wp / 5, tp - hp / 4, r + t * wp / 5, bt + hp / 4, r, bt);
    curveOr(bottom, r - wp / 4, bt + t * hp / 5, l + wp / 4, bt - t * hp / 5, l, bt);
    // A straight left side is closed by the painting operator.
    if (left)
        Line(drawBuffer_, CurveOperator(l + t * wp / 5, bt + hp / 4, l - t * wp / 5, tp - hp / 4, l, tp));
    Line(drawBuffer_, op);
    currentX_ = x;
    currentY_ = y + h;
}

// Style 0 rounds all four corners. Styles 1 to 4 shape the left side over half the height each way
// and round the right side; 5 to 8 shape the top over half the width each way and round the
// bottom.
void PDFWriter::DrawRoundedRectangle(double x, double y, double w, double h, double roundSize,
                                     int32_t style) {
    const double k = scaleFactor_;
    const double L = x * k, R = (x + w) * k, T = PdfY(y), B = T - h * k;
    auto sgn = [](double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
    // For 100 by 40 with a roundSize of 10 at scale 1, style 0 gives rx and ry 10, style 1 gives
    // 10 and 20, style 5 gives 50 and 10.
    double rx = 0, ry = 0, d = 0, e = 0;
    if (style == 0) {
        rx = k * std::min(roundSize, w / 2);
        ry = k * std::min(roundSize, h / 2);
        // Distance from the corner to the control point, the rest of the 0.55 that DrawEllipse
        // uses.
        d = 0.45 * rx;
        e = 0.45 * ry;
    } else if (style >= 5 && style <= 8) {
        rx = w / 2 * k;
        ry = sgn(h) * k * std::min(roundSize, std::abs(h) / 2);
    } else {
        rx = sgn(w) * k * std::min(roundSize, std::abs(w) / 2);
        ry = h / 2 * k;
    }
    std::string op = PreparePaint(x, y, x + w, y + h);
    SelectLineStyle();
    SelectLineWidth();
    auto m = [&](double px, double py) { Line(drawBuffer_, Pair(px, py) + " m"); };
    auto l = [&](double px, double py) { Line(drawBuffer_, Pair(px, py) + " l"); };
    auto c = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
        Line(drawBuffer_, CurveOperator(x1, y1, x2, y2, x3, y3));
    };
    const bool other = style < 0 || style > 8;
    m(L, T - ry);
    // Top left.
    switch (style) {
        case 0:
            c(L, T - e, L + d, T, L + rx, T);
            break;
        case 1:
        case 5:
            c(L, T - ry, L, T, L + rx, T);
            break;
        case 2:
        case 7:
            // A move right after a move replaces it, so the path starts at the square corner.
            m(L, T);
            break;
        case 3:
            // The left side bows inwards: from its middle, rx inside, out to the corner. The lower
            // half mirrors this at the end of the path.
            m(L + rx, T - ry);
            c(L + rx, T - ry, L + rx, T, L, T);
            break;
        case 4:
            // A straight slope from the middle of the left edge; with its lower counterpart it
            // forms a point.
            l(L + rx, T);
            break;
        case 8:
            m(L, T);
            c(L, T, L, T - ry, L + rx, T - ry);
            break;
        default:
            break;
    }
    // Style 8 has no top line, as its two inward arcs meet in the middle of the top, ry below the
    // edge.
    if (style != 8) l(R - rx, T);
    if (other) {
        Line(drawBuffer_, op);
        currentX_ = x;
        currentY_ = y + h;
        return;
    }
    // Top right and the right side.
    switch (style) {
        case 0:
            c(R - d, T, R, T - e, R, T - ry);
            l(R, B + ry);
            break;
        case 6:
            l(R, T - ry);
            break;
        case 7:
            l(R, T);
            break;
        case 8:
            c(R, T - ry, R, T, R, T);
            break;
        default:
            c(R, T, R, T - ry, R, T - ry);
            break;  // 1 to 5
    }
    // Bottom right.
    if (style == 0) {
        c(R, B + e, R - d, B, R - rx, B);
    } else if (style <= 4) {
        // No side line is needed for 1 to 4: ry is half the height, so the upper curve has ended
        // exactly where this one starts.
        c(R, B + ry, R, B, R - rx, B);
    } else {
        l(R, B + ry);
        c(R, B + ry, R, B, R - rx, B);
    }
    // Bottom left and the left side.
    switch (style) {
        case 0:
            l(L + rx, B);
            c(L + d, B, L, B + e, L, B + ry);
            break;
        case 1:
            l(L + rx, B);
            c(L, B, L, B + ry, L, B + ry);
            break;
        case 2:
            l(L, B);
            break;
        case 3:
            l(L, B);
            c(L, B, L + rx, B, L + rx, B + ry);
            break;
        case 4:
            l(L + rx, B);
            break;
        default:
            // rx is half the width here, so the bottom right curve has ended where this one
            // starts.
            c(L, B, L, B + ry, L, B + ry);
            break;  // 5 to 8
    }
    Line(drawBuffer_, op);
    currentX_ = x;
    currentY_ = y + h;
}

}  // namespace codrovan
