/*
 * Carries out the device context's drawing operations with a QPainter on an image or another paint
 * device. The drawing methods share one order: return unless Active(), call BeforePaint, set the
 * clip and whatever pen and brush the shape needs from the current state, map the logical points,
 * draw, then report with AfterPaint or AfterPaintRows. The painter stays open between calls, so
 * what one call sets is still there for the next. Retarget, Flush and the flood fill end it and
 * open a new one through Begin, which restores the transform and the hints but no clip, pen or
 * brush.
 */
#include "toolkit/drawing/RasterContext.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Rounding.h"

namespace codrovan {

namespace {

// The colour holds red in its lowest byte, then green, then blue: 0x0000FF is pure red, where a
// QRgb of that value would be blue.
QColor ToQColor(uint32_t color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QString ToQString(std::u16string_view text) {
    // The length is passed along because a string view need not end in a null character.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Keeps the image's address as well as the device's: the flood fill works on the pixels themselves
// and refuses to run without image_.
RasterContext::RasterContext(QImage& image, const DeviceCaps& caps, const QTransform& deviceTransform)
    : DeviceContext(caps), image_(&image), device_(&image), transform_(deviceTransform) {
    Begin();
}

RasterContext::RasterContext(QPaintDevice& device, const DeviceCaps& caps)
    : DeviceContext(caps), device_(&device) {
    Begin();
}

// Names no device to paint on; Retarget can supply an image later.
RasterContext::RasterContext(const DeviceCaps& caps) : DeviceContext(caps) {
    Begin();
}

void RasterContext::Retarget(QImage* image, const QTransform& deviceTransform) {
    // The painter must end on the old image before the pointers change, so that image must still
    // exist when this is called. With a null image Begin leaves the new painter inactive.
    if (painter_ && painter_->isActive()) painter_->end();
    image_ = image;
    device_ = image;
    transform_ = deviceTransform;
    Begin();
}

void RasterContext::BlitImage(const QRectF& deviceTarget, const QImage& source, const QRectF& sourcePart) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    painter_->save();
    // Source mode replaces the pixels of the target, alpha included, where the default mode would
    // blend them. The save and restore around it keep the mode and the hint from reaching later
    // drawing.
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(deviceTarget, source, sourcePart);
    painter_->restore();
    // A row more on each side than the target covers, whichever way its edges round.
    AfterPaintRows(static_cast<int32_t>(std::floor(deviceTarget.top())) - 1,
                   static_cast<int32_t>(std::ceil(deviceTarget.bottom())) + 1);
}

// Ends painting while the device is still there: the image or device must outlive this context, or
// be replaced through Retarget first.
RasterContext::~RasterContext() {
    if (painter_ && painter_->isActive()) painter_->end();
}

DeviceCaps RasterContext::ImageCaps(const QImage& image) {
    DeviceCaps caps = DeviceCaps::Screen(image.width(), image.height());
    // The screen's capabilities serve as the base, with the image's own colour depth in place of
    // the screen's.
    caps.BitsPerPixel = image.depth();
    return caps;
}

void RasterContext::Begin() {
    painter_ = std::make_unique<QPainter>();
    // A device takes one painter at a time. If there is no device, or another painter is at work
    // on it, painter_ exists but stays inactive.
    if (!device_ || device_->paintingActive()) return;
    painter_->begin(device_);
    painter_->setTransform(transform_);
    // The platform draws aliased: a line of one pixel covers whole pixels, which the bitmaps' colour
    // tables and the flood fill rely on.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
}

void RasterContext::Flush() {
    if (painter_ && painter_->isActive()) {
        // Ending the painter completes its drawing on the device; Begin then opens a fresh one for
        // the calls that follow.
        painter_->end();
        Begin();
    }
}

// Applies the logical mapping only. The painter adds transform_ itself when it draws, so code that
// bypasses the painter has to apply it too, as DoFloodFill does.
QPointF RasterContext::Device(LPoint p) const {
    LPoint d = CurrentState().mapping.ToDevice(p);
    return {d.x, d.y};
}

QRectF RasterContext::DeviceRect(const LRect& r) const {
    QPointF a = Device({r.left, r.top});
    QPointF b = Device({r.right, r.bottom});
    // A mapping whose axis runs the other way swaps the corners; normalizing keeps width and
    // height from being negative.
    return QRectF(a, b).normalized();
}

void RasterContext::ApplyPen() {
    LogPen pen = SelectedPen();
    if ((pen.style & PenStyle::StyleMask) == PenStyle::Null) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    // A mirrored mapping has a negative scale, hence the absolute value. The horizontal scale
    // alone decides the width.
    double width = std::fabs(pen.width * CurrentState().mapping.ScaleX());
    QPen qpen(ToQColor(pen.color));
    bool geometric = (pen.style & PenStyle::Geometric) != 0;
    // A pen never gets thinner than one unit: width 3 at scale 0.1 comes to 0.3 and is drawn as 1.
    qpen.setWidthF(width < 1 ? 1 : width);
    // A cosmetic pen keeps its width whatever transform_ does. Only a geometric pen wider than 1
    // is scaled by it along with the shape.
    if (!geometric || width <= 1) qpen.setCosmetic(true);
    uint32_t cap = pen.style & PenStyle::EndCapMask;
    qpen.setCapStyle(cap == PenStyle::EndCapSquare ? Qt::SquareCap
                     : cap == PenStyle::EndCapFlat ? Qt::FlatCap
                                                   : Qt::RoundCap);
    uint32_t join = pen.style & PenStyle::JoinMask;
    qpen.setJoinStyle(join == PenStyle::JoinBevel   ? Qt::BevelJoin
                      : join == PenStyle::JoinMiter ? Qt::MiterJoin
                                                    : Qt::RoundJoin);
    painter_->setPen(qpen);
}

void RasterContext::ApplyClip() {
    if (CurrentState().clipped) {
        painter_->setClipRegion(CurrentState().clip);
    } else {
        // The painter still has the clip of an earlier call, so a state without one must switch it
        // off.
        painter_->setClipping(false);
    }
}

void RasterContext::ApplyBrush() {
    LogBrush brush = SelectedBrush();
    if (brush.style == BrushStyle::Null) {
        painter_->setBrush(Qt::NoBrush);
    } else {
        painter_->setBrush(ToQColor(brush.color));
    }
}

void RasterContext::DoLine(LPoint from, LPoint to) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    painter_->drawLine(Device(from), Device(to));
    AfterPaint();
}

void RasterContext::DoPolyline(const std::vector<LPoint>& points) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    std::vector<QPointF> device;
    device.reserve(points.size());
    for (const LPoint& p : points) device.push_back(Device(p));
    painter_->drawPolyline(device.data(), static_cast<int>(device.size()));
    AfterPaint();
}

void RasterContext::DoPolyBezier(const std::vector<LPoint>& points) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    // Needs at least one point: the first is where the curve starts, and the rest come in threes
    // of two control points and an end point.
    QPainterPath path(Device(points[0]));
    // Seven points make two curves, at i = 1 and 4. With six, the second group is short, so the
    // loop stops after one curve and the last two points are not used.
    for (size_t i = 1; i + 2 < points.size(); i += 3) {
        path.cubicTo(Device(points[i]), Device(points[i + 1]), Device(points[i + 2]));
    }
    // drawPath fills as well as strokes, so a brush left by an earlier shape would fill the open
    // curve.
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPath(path);
    AfterPaint();
}

void RasterContext::DoPolygon(const std::vector<LPoint>& points) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    ApplyBrush();
    std::vector<QPointF> device;
    device.reserve(points.size());
    for (const LPoint& p : points) device.push_back(Device(p));
    // Qt joins the last point to the first. The fill mode matters where the outline crosses
    // itself: winding fills by direction, odd-even leaves out areas enclosed an even number of
    // times.
    painter_->drawPolygon(
        device.data(), static_cast<int>(device.size()),
        CurrentState().polyFillMode == kPolyFillWinding ? Qt::WindingFill : Qt::OddEvenFill);
    AfterPaint();
}

void RasterContext::DoRectangle(const LRect& box) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    ApplyBrush();
    painter_->drawRect(DeviceRect(box));
    AfterPaint();
}

void RasterContext::DoEllipse(const LRect& box) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    ApplyBrush();
    painter_->drawEllipse(DeviceRect(box));
    AfterPaint();
}

// Turns the two points into Qt's start angle and sweep. Multiplying by the opposite side of the
// box treats the ellipse as a circle, which is how Qt measures its angles. In a box 200 wide and
// 100 high, a point 100 right of and 50 above the centre gives atan2(10000, 10000), or 45 degrees,
// though the ray itself rises only about 27.
void RasterContext::ArcAngles(const QRectF& r, LPoint start, LPoint end, int& from, int& span) const {
    QPointF c = r.center();
    QPointF s = Device(start);
    QPointF e = Device(end);
    // Qt counts angles counter-clockwise from three o'clock with y growing downwards on screen.
    double a1 =
        std::atan2(-(s.y() - c.y()) * r.width(), (s.x() - c.x()) * r.height()) * 180 / std::numbers::pi;
    double a2 =
        std::atan2(-(e.y() - c.y()) * r.width(), (e.x() - c.x()) * r.height()) * 180 / std::numbers::pi;
    double sweep = a2 - a1;
    // The arc runs counter-clockwise from start to end. From 90 to 0 degrees the difference of -90
    // becomes 270, and equal angles give the full ellipse.
    if (sweep <= 0) sweep += 360;
    // Qt takes sixteenths of a degree, so 45 degrees are passed as 720.
    from = NearestInt(a1 * 16);
    span = NearestInt(sweep * 16);
}

void RasterContext::DoPie(const LRect& box, LPoint start, LPoint end) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    ApplyBrush();
    QRectF r = DeviceRect(box);
    int from = 0, span = 0;
    ArcAngles(r, start, end, from, span);
    painter_->drawPie(r, from, span);
    AfterPaint();
}

void RasterContext::DoArc(const LRect& box, LPoint start, LPoint end, bool chord) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    QRectF r = DeviceRect(box);
    int from = 0, span = 0;
    ArcAngles(r, start, end, from, span);
    // A chord closes the arc with a straight line and so has an inside to fill; a plain arc is
    // stroked only and needs no brush.
    if (chord) {
        ApplyBrush();
        painter_->drawChord(r, from, span);
    } else {
        painter_->drawArc(r, from, span);
    }
    AfterPaint();
}

void RasterContext::DoRoundRect(const LRect& box, double cornerWidth, double cornerHeight) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    ApplyPen();
    ApplyBrush();
    QRectF r = DeviceRect(box);
    const Mapping& m = CurrentState().mapping;
    // The corner size is the whole ellipse's; Qt takes its radii.
    double rx = std::min(std::fabs(cornerWidth * m.ScaleX()), r.width()) / 2;
    // The corner is held to the box before it is halved: a corner 30 high in a box 20 high gives a
    // radius of 10, which makes the side fully round.
    double ry = std::min(std::fabs(cornerHeight * m.ScaleY()), r.height()) / 2;
    painter_->drawRoundedRect(r, rx, ry, Qt::AbsoluteSize);
    AfterPaint();
}

void RasterContext::DoRegion(uint32_t type, const RegionRects& region, GdiHandle brush, double width,
                             double height) {
    if (!Active()) return;
    QRegion device = DeviceRegion(region);
    // An empty region returns before BeforePaint, so no painting is announced for it.
    if (device.isEmpty()) return;
    BeforePaint();
    ApplyClip();
    painter_->save();
    if (type == Emr::InvertRgn) {
        // This mode flips the bits already on the device and ignores the black passed to fillRect.
        // The rectangles of a QRegion do not overlap, so no pixel is flipped twice and back.
        painter_->setCompositionMode(QPainter::RasterOp_NotDestination);
        for (const QRect& r : device) painter_->fillRect(r, Qt::black);
    } else {
        GdiObject o;
        // A handle that is not found, or that belongs to something other than a brush, counts as
        // the null brush, with which nothing is filled.
        LogBrush b = GetObject(brush, o) && std::holds_alternative<LogBrush>(o)
                         ? std::get<LogBrush>(o)
                         : LogBrush{BrushStyle::Null, 0};
        if (type == Emr::FrameRgn) {
            // The frame is what is left of the region once it is shrunk by the stroke on each side.
            const Mapping& m = CurrentState().mapping;
            // The stroke is at least one pixel, so a frame does not vanish at a small scale, and
            // at most 65536, which bounds the shifts below.
            int w = std::clamp(NearestInt(std::fabs(width * m.ScaleX())), 1, 1 << 16);
            int h = std::clamp(NearestInt(std::fabs(height * m.ScaleY())), 1, 1 << 16);
            // A pixel is inner when the ones w to its left and right and h above and below it all
            // lie in the region too. For a 10 by 10 square with w = h = 1 that leaves 8 by 8, so
            // the frame is the outer ring of 36 pixels.
            QRegion inner = device.translated(w, 0) & device.translated(-w, 0) & device.translated(0, h) &
                            device.translated(0, -h) & device;
            device -= inner;
        }
        if (b.style != BrushStyle::Null) {
            for (const QRect& r : device) painter_->fillRect(r, ToQColor(b.color));
        }
    }
    painter_->restore();
    AfterPaint();
}

void RasterContext::DoStretchDib(const LRect& dest, const LRect& source, const PackedDib& dib, uint32_t rop) {
    if (!Active()) return;
    BitmapHandle section = DibFromPacked(dib.info.data(), dib.info.size(), dib.bits.data(), dib.bits.size());
    // Data that give no bitmap draw nothing, and the painter is not touched.
    if (!section) return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    bool invert = false;
    // The raster operation picks how source and destination bits combine. The inverted copy has no
    // mode of its own here: the image is inverted first and then copied.
    switch (rop) {
        case kSrcCopy:
            break;
        case kNotSrcCopy:
            invert = true;
            break;
        case kSrcAnd:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case kSrcPaint:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case kSrcInvert:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        default:
            return;  // operations with the brush or the destination alone come as other records
    }
    QImage image = ImageOf(*section);
    if (invert) image.invertPixels();
    QRectF target = DeviceRect(dest);
    QRectF asked =
        QRectF(QPointF(source.left, source.top), QPointF(source.right, source.bottom)).normalized();
    QRectF from = asked & QRectF(0, 0, image.width(), image.height());
    // An empty source rectangle has to be caught here, as its width and height are divisors below.
    if (from.isEmpty() || target.isEmpty() || asked.isEmpty()) return;
    // Only the part of the source that lies in the bitmap is drawn, on its share of the destination.
    const double sx = target.width() / asked.width(), sy = target.height() / asked.height();
    // With 100 source pixels asked for from -10 onwards, a bitmap 50 wide and a target 200 wide
    // from 0, sx is 2: the part drawn is 0 to 50, and it goes to 20 with a width of 100.
    target = QRectF(target.left() + (from.left() - asked.left()) * sx,
                    target.top() + (from.top() - asked.top()) * sy, from.width() * sx, from.height() * sy);
    BeforePaint();
    ApplyClip();
    painter_->save();
    painter_->setCompositionMode(mode);
    // Scaling repeats or drops whole pixels, so no colours appear that the bitmap does not hold.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(target, image, from);
    painter_->restore();
    AfterPaint();
}

void RasterContext::DoSetPixel(LPoint at, uint32_t color) {
    if (!Active()) return;
    QPointF d = Device(at);
    // Pixels far off every device are not drawn (nor their rectangle's edges computed).
    constexpr double kFar = 1 << 24;
    // Written as a negated comparison so that a coordinate that is not a number is turned away
    // too. It also keeps the casts to int below in range.
    if (!(std::fabs(d.x()) < kFar) || !(std::fabs(d.y()) < kFar)) return;
    BeforePaint();
    ApplyClip();
    // Rounding down puts -0.5 in pixel -1; a plain cast would move it to pixel 0.
    painter_->fillRect(QRect(static_cast<int>(std::floor(d.x())), static_cast<int>(std::floor(d.y())), 1, 1),
                       ToQColor(color));
    AfterPaint();
}

// Copies the bitmap into a 32-bit image from the top row down. MemoryLine finds where each row
// lies in memory, and the top byte is set to make the pixels opaque.
QImage RasterContext::ImageOf(const DibSection& s) {
    QImage image(s.Width(), s.Height(), QImage::Format_RGB32);
    for (int32_t row = 0; row < s.Height(); ++row) {
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        int32_t line = s.MemoryLine(row);
        for (int32_t x = 0; x < s.Width(); ++x) out[x] = 0xFF000000u | s.PixelRgb(x, line);
    }
    return image;
}

// Fills the area around a point by reading and writing the image's pixels directly, so it returns
// false on a context without an image. It also returns false when the point is outside the image,
// the brush is null, the point is not in a fillable area or it has the fill colour already.
bool RasterContext::DoFloodFill(LPoint at, uint32_t color, uint32_t mode) {
    if (!image_ || !Active()) return false;
    BeforePaint();
    // Drawing must be complete and the painter gone before the pixels are touched. The paths from
    // here on all reach the Begin at the end, which opens a new one.
    painter_->end();
    QImage& img = *image_;
    // The painter would apply transform_ itself; here it has to be done by hand to reach real
    // image pixels.
    QPointF d = transform_.map(Device(at));
    // A coordinate far outside the int range is saturated, and the bounds check below then rejects
    // it.
    int x0 = SaturateInt(std::floor(d.x()));
    int y0 = SaturateInt(std::floor(d.y()));
    bool done = false;
    LogBrush brush = SelectedBrush();
    if (x0 >= 0 && y0 >= 0 && x0 < img.width() && y0 < img.height() && brush.style != BrushStyle::Null) {
        // Colours as the image stores them: a colour of a 16-bit image loses its low bits.
        auto stored = [&](uint32_t c) {
            QImage one(1, 1, img.format());
            one.setPixel(0, 0, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            return one.pixel(0, 0) & 0xFFFFFF;
        };
        const QRgb target = stored(color);
        const QRgb fill = stored(brush.color);
        // These two formats hold one QRgb per pixel, so lines can be read and written directly;
        // other formats go through the slower pixel calls. The alpha byte is masked off before
        // colours are compared.
        const bool fast = img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32;
        auto rgbOf = [&](int x, int y) -> QRgb {
            if (fast) return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] & 0xFFFFFF;
            return img.pixel(x, y) & 0xFFFFFF;
        };
        // Border mode fills everything that is not the border colour; surface mode everything that is
        // the given colour.
        auto inside = [&](int x, int y) {
            QRgb c = rgbOf(x, y);
            return mode == kFloodFillSurface ? c == target : c != target;
        };
        if (inside(x0, y0) && fill != rgbOf(x0, y0)) {
            // Scanline fill: each span is filled once and its neighbour lines are scanned for new seeds.
            std::vector<uint8_t> visited(static_cast<size_t>(img.width()) * img.height(), 0);
            // Seeds wait on an explicit stack, so a large area does not deepen the call stack. The
            // visited map is needed in border mode, where a freshly filled pixel still differs
            // from the border colour and would be filled again without end.
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            // Puts back the opaque alpha that stored() masked off.
            const QRgb fillPixel = qRgb(qRed(fill), qGreen(fill), qBlue(fill));
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                size_t row = static_cast<size_t>(y) * img.width();
                // A span filled since this seed was pushed may have covered it already.
                if (visited[row + x] || !inside(x, y)) continue;
                int left = x;
                while (left > 0 && !visited[row + left - 1] && inside(left - 1, y)) --left;
                int right = x;
                while (right + 1 < img.width() && !visited[row + right + 1] && inside(right + 1, y)) ++right;
                for (int i = left; i <= right; ++i) {
                    if (fast) {
                        reinterpret_cast<QRgb*>(img.scanLine(y))[i] = fillPixel;
                    } else {
                        img.setPixel(i, y, fillPixel);
                    }
                    visited[row + i] = 1;
                }
                for (int ny : {y - 1, y + 1}) {
                    if (ny < 0 || ny >= img.height()) continue;
                    size_t nrow = static_cast<size_t>(ny) * img.width();
                    // Pushes one seed per run of fillable pixels: if the neighbour line reads in,
                    // in, out, in, seeds go to the first and fourth. The run may reach beyond left
                    // and right, and is followed outwards when its seed is popped.
                    bool inSpan = false;
                    for (int i = left; i <= right; ++i) {
                        bool seed = !visited[nrow + i] && inside(i, ny);
                        if (seed && !inSpan) stack.emplace_back(i, ny);
                        inSpan = seed;
                    }
                }
            }
            done = true;
        }
    }
    // Runs whether or not anything was filled, because the painter was ended and BeforePaint has
    // been called in either case.
    Begin();
    AfterPaint();
    return done;
}

// Works out the left end of the baseline from the alignment, paints the backgrounds asked for,
// then draws the text over them.
void RasterContext::DoTextOut(LPoint at, uint32_t options, const LRect* rect, std::u16string_view text) {
    if (!Active()) return;
    BeforePaint();
    ApplyClip();
    QFont font = DeviceFont();
    // Measured for the device being drawn on, so that the width used for alignment matches the
    // text drawn there.
    QFontMetricsF metrics(font, device_);
    QString qtext = ToQString(text);
    QPointF p = Device(at);
    double width = metrics.horizontalAdvance(qtext);
    uint32_t align = CurrentState().textAlign;
    double x = p.x();
    // For text 40 wide at x = 100, centring starts it at 80 and right alignment at 60; other
    // values leave it at 100.
    if ((align & TextAlign::HorizontalMask) == TextAlign::Center) {
        x -= width / 2;
    } else if ((align & TextAlign::HorizontalMask) == TextAlign::Right) {
        x -= width;
    }
    // drawText wants the baseline, so top alignment adds the ascent. With y = 100, ascent 12 and
    // descent 4, the baseline is 112 for top, 100 for baseline and 96 for bottom alignment.
    double baseline = p.y() + metrics.ascent();
    if ((align & TextAlign::VerticalMask) == TextAlign::Baseline) {
        baseline = p.y();
    } else if ((align & TextAlign::VerticalMask) == TextAlign::Bottom) {
        baseline = p.y() - metrics.descent();
    }
    painter_->save();
    // The rectangle is used only if an option asks for it. Its clip is intersected with the
    // state's clip, so text cannot leave either one, and the restore below removes it again.
    if (rect && (options & (kEtoClipped | kEtoOpaque)) != 0) {
        QRectF clip = DeviceRect(*rect);
        if (options & kEtoOpaque) painter_->fillRect(clip, ToQColor(CurrentState().bkColor));
        if (options & kEtoClipped) painter_->setClipRect(clip, Qt::IntersectClip);
    }
    // Separate from the opaque rectangle above: this fills just the cell behind the text, from
    // ascent to descent, and must come before the text is drawn.
    if (CurrentState().bkMode == kBkOpaque) {
        painter_->fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.height()),
                           ToQColor(CurrentState().bkColor));
    }
    painter_->setFont(font);
    painter_->setPen(ToQColor(CurrentState().textColor));
    painter_->drawText(QPointF(x, baseline), qtext);
    painter_->restore();
    AfterPaint();
}

}  // namespace codrovan
