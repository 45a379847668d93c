#pragma once
// The raster device context: draws with QPainter on a 32-bit image, or on any paint device a caller
// supplies (a printer, an image in another format). Flood fill needs the image's pixels and works
// only on an image.
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <memory>

#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/Dib.h"

namespace codrovan {

class RasterContext : public DeviceContext {
  public:
    // Draws on the image (kept by the caller for the context's life). `deviceTransform` maps device
    // pixels to the image's own (a flip for bitmaps stored bottom-up).
    RasterContext(QImage& image, const DeviceCaps& caps, const QTransform& deviceTransform = {});
    // Draws on any paint device; flood fill is not available.
    RasterContext(QPaintDevice& device, const DeviceCaps& caps);
    // Draws nowhere until a kind gives it an image (Retarget).
    explicit RasterContext(const DeviceCaps& caps);
    ~RasterContext() override;

    // The caps of an image: its size at 96 dpi.
    static DeviceCaps ImageCaps(const QImage& image);
    void Flush() override;
    QPainter& Painter() { return *painter_; }
    // A section as a top-down 32-bit image.
    static QImage ImageOf(const DibSection& section);
    // Copies the source part of an image onto the device rectangle (device pixels), stretched to
    // it, replacing what was there.
    void BlitImage(const QRectF& deviceTarget, const QImage& source, const QRectF& sourcePart);

  protected:
    // Around every drawing call: kinds that keep the image in another form bring it up to date
    // before and take the result back after.
    virtual void BeforePaint() {}
    virtual void AfterPaint() {}
    // After a drawing that can have changed the device rows from top to bottom (excluded) only:
    // a kind that takes the result back may take back those rows alone.
    virtual void AfterPaintRows(int32_t top, int32_t bottom) {
        (void)top;
        (void)bottom;
        AfterPaint();
    }

    void DoLine(LPoint from, LPoint to) override;
    void DoPolyline(const std::vector<LPoint>& points) override;
    void DoPolyBezier(const std::vector<LPoint>& points) override;
    void DoPolygon(const std::vector<LPoint>& points) override;
    void DoRectangle(const LRect& box) override;
    void DoEllipse(const LRect& box) override;
    void DoPie(const LRect& box, LPoint start, LPoint end) override;
    bool DoFloodFill(LPoint at, uint32_t color, uint32_t mode) override;
    void DoTextOut(LPoint at, uint32_t options, const LRect* rect, std::u16string_view text) override;
    void DoArc(const LRect& box, LPoint start, LPoint end, bool chord) override;
    void DoRoundRect(const LRect& box, double cornerWidth, double cornerHeight) override;
    void DoRegion(uint32_t type, const RegionRects& region, GdiHandle brush, double width,
                  double height) override;
    void DoStretchDib(const LRect& dest, const LRect& source, const PackedDib& dib, uint32_t rop) override;
    void DoSetPixel(LPoint at, uint32_t color) override;

    // Draws on another image from now on (null: nowhere).
    void Retarget(QImage* image, const QTransform& deviceTransform);
    bool Active() const { return painter_ && painter_->isActive(); }

  private:
    void Begin();
    QPointF Device(LPoint p) const;
    QRectF DeviceRect(const LRect& r) const;
    void ApplyPen();
    void ApplyBrush();
    // Limits the painter to the clipping region of the current state.
    void ApplyClip();
    // The angles (sixteenths of a degree, counter-clockwise from three o'clock) of an arc.
    void ArcAngles(const QRectF& box, LPoint start, LPoint end, int& from, int& span) const;

    QImage* image_ = nullptr;
    QPaintDevice* device_ = nullptr;
    QTransform transform_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace codrovan
