#pragma once
// A device context: the drawing state the analysed programs' drawing code expects (selected pen,
// brush and font, text colour and alignment, background mode, mapping mode with window and viewport,
// a save and restore stack) and the device-capabilities record of the device behind it. Kinds: the
// raster context (QPainter on an image or any paint device), the recording context (the enhanced
// metafile recorder) and the screen reference used to measure. Coordinates are logical units of the
// mapping mode, as doubles; recorders take them to the nearest integer.
#include <QFont>
#include <QPointF>
#include <QRegion>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceCaps.h"
#include "toolkit/drawing/GdiObjects.h"

namespace codrovan {

// Logical to device coordinates: the mapping mode with window and viewport origin and extent.
struct Mapping {
    int mode = MapModes::Text;
    LPoint windowOrg;
    LPoint windowExt{1, 1};
    LPoint viewportOrg;
    LPoint viewportExt{1, 1};
    // Device pixels per millimetre, from the device's resolution.
    double pixelsPerMMX = 96 / 25.4;
    double pixelsPerMMY = 96 / 25.4;

    // Device pixels per logical unit; negative where y grows upwards.
    double ScaleX() const;
    double ScaleY() const;
    LPoint ToDevice(LPoint p) const;
    LPoint ToLogical(LPoint p) const;
};

class DeviceContext {
  public:
    explicit DeviceContext(const DeviceCaps& caps);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    const DeviceCaps& Caps() const { return caps_; }
    int GetDeviceCaps(int32_t index) const { return caps_.Get(index); }

    // Objects. Creation answers 0 when the object cannot be made; SelectObject answers the object
    // of the same kind it displaced (0 for an unknown handle); deleting a selected object fails,
    // as on the platform.
    GdiHandle CreatePen(const LogPen& pen);
    GdiHandle CreateBrush(const LogBrush& brush);
    // The brush of a system colour (index 0 to 24), in its current colour.
    GdiHandle CreateSysColorBrush(int index);
    GdiHandle CreateFontIndirect(const LogFont& font);
    static GdiHandle GetStockObject(int number) { return kStockObjectBit | static_cast<uint32_t>(number); }
    GdiHandle SelectObject(GdiHandle object);
    bool DeleteObject(GdiHandle object);
    GdiHandle CurrentPen() const { return state_.pen; }
    GdiHandle CurrentBrush() const { return state_.brush; }
    GdiHandle CurrentFont() const { return state_.font; }
    // The logical record of an object (stock objects included); false for an unknown handle.
    bool GetObject(GdiHandle object, GdiObject& out) const;

    // State.
    int SetMapMode(int mode);
    int GetMapMode() const { return state_.mapping.mode; }
    void SetWindowOrg(int32_t x, int32_t y);
    void SetWindowExt(int32_t x, int32_t y);
    void SetViewportOrg(int32_t x, int32_t y);
    void SetViewportExt(int32_t x, int32_t y);
    const Mapping& GetMapping() const { return state_.mapping; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    uint32_t SetBkColor(uint32_t color);
    uint32_t SetTextColor(uint32_t color);
    uint32_t GetTextColor() const { return state_.textColor; }
    uint32_t SetTextAlign(uint32_t align);
    uint32_t GetTextAlign() const { return state_.textAlign; }
    int SetPolyFillMode(int mode);
    // The stretch mode of StretchBlt; answers the previous mode, or 0 (nothing changed) for a
    // value that is not a mode.
    StretchMode SetStretchBltMode(StretchMode mode);
    StretchMode GetStretchBltMode() const { return state_.stretchMode; }
    int SaveDC();
    bool RestoreDC(int which);
    LPoint CurrentPosition() const { return state_.position; }

    // Drawing in logical units with the selected objects.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Polyline(const std::vector<LPoint>& points);
    // A start point and three points per segment.
    void PolyBezier(const std::vector<LPoint>& points);
    // Filled with the brush by the fill mode and outlined with the pen.
    void Polygon(const std::vector<LPoint>& points);
    void Rectangle(double left, double top, double right, double bottom);
    void Ellipse(double left, double top, double right, double bottom);
    // The arc runs counter-clockwise from the radial through the start point to the one through the
    // end point.
    void Pie(const LRect& box, LPoint start, LPoint end);
    // The arc of the ellipse in the box, counter-clockwise from the radial through the start point to
    // the one through the end point, with the pen; a chord also closes it with a line and fills it.
    void Arc(const LRect& box, LPoint start, LPoint end);
    void Chord(const LRect& box, LPoint start, LPoint end);
    // A rectangle whose corners are quarters of an ellipse of the corner width and height.
    void RoundRect(const LRect& box, double cornerWidth, double cornerHeight);

    // Clipping: the region (device pixels) that drawing is limited to, kept with the saved states.
    // Rectangles and regions are given in logical units. A context starts without one.
    void IntersectClipRect(const LRect& rect);
    void ExcludeClipRect(const LRect& rect);
    void OffsetClipRgn(double dx, double dy);
    // Combines the region with the clipping region by the mode; null with the copy mode removes
    // the clipping region.
    void ExtSelectClipRgn(const RegionRects* region, int mode);
    bool HasClipRegion() const { return state_.clipped; }
    const QRegion& ClipRegion() const { return state_.clip; }

    // Regions drawn: filled with a brush, framed with a brush of the given stroke size (logical
    // units), inverted, or painted with the selected brush. False when the brush is unknown.
    bool FillRgn(const RegionRects& region, GdiHandle brush);
    bool FrameRgn(const RegionRects& region, GdiHandle brush, double width, double height);
    void InvertRgn(const RegionRects& region);
    void PaintRgn(const RegionRects& region);

    // Copies the part of a bitmap (pixels from its top left corner, right and bottom excluded) onto
    // the destination rectangle (logical units), stretched to it, by the raster operation
    // (SRCCOPY, NOTSRCCOPY, SRCAND, SRCPAINT, SRCINVERT). A bitmap that is not valid draws nothing.
    void StretchDIBits(const LRect& dest, const LRect& source, const PackedDib& dib, uint32_t rop);

    // Sets the device pixel at the point to the colour.
    void SetPixelV(double x, double y, uint32_t color);

    // Fills from the point outwards with the brush: up to the colour (border mode) or over the
    // colour (surface mode). False when the device cannot.
    bool ExtFloodFill(double x, double y, uint32_t color, uint32_t mode);
    // Text at the reference point by the text alignment; clipped to the rectangle with kEtoClipped.
    void ExtTextOut(double x, double y, uint32_t options, const LRect* rect, std::u16string_view text);
    // Text in a rectangle: lines broken at CR LF, LF or CR, aligned by the format. Answers the
    // height of the text in logical units.
    double DrawText(std::u16string_view text, const LRect& rect, uint32_t format);
    // The extent of one line in the selected font, in logical units (width, height).
    LPoint GetTextExtent(std::u16string_view text) const;
    // Flushes pending drawing (the platform's drawing queue).
    virtual void Flush() {}

    // The selected font as Qt draws it, sized in device pixels.
    QFont DeviceFont() const;

    // Steps the drawing calls took, for the tests that guard against quadratic work.
    uint64_t Operations() const { return operations_; }

  protected:
    struct State {
        GdiHandle pen = GetStockObject(StockObject::BlackPen);
        GdiHandle brush = GetStockObject(StockObject::WhiteBrush);
        GdiHandle font = GetStockObject(StockObject::SystemFont);
        Mapping mapping;
        int bkMode = kBkOpaque;
        uint32_t bkColor = 0xFFFFFF;
        uint32_t textColor = 0;
        uint32_t textAlign = 0;
        int polyFillMode = kPolyFillAlternate;
        // The platform's default for a new context.
        StretchMode stretchMode = StretchMode::BlackOnWhite;
        LPoint position;
        bool clipped = false;
        QRegion clip;
    };

    // Hooks of the kinds. State changes and object handling are reported so that a recorder can
    // write them; drawing is done by the kind.
    virtual void OnCreate(GdiHandle handle, const GdiObject& object) {}
    virtual void OnSelect(GdiHandle handle) {}
    virtual void OnDelete(GdiHandle handle) {}
    // A state record: its type number (the metafile's) and its values.
    virtual void OnState(uint32_t type, std::initializer_list<int32_t> values) {}

    virtual void DoLine(LPoint from, LPoint to) = 0;
    virtual void DoPolyline(const std::vector<LPoint>& points) = 0;
    virtual void DoPolyBezier(const std::vector<LPoint>& points) = 0;
    virtual void DoPolygon(const std::vector<LPoint>& points) = 0;
    virtual void DoRectangle(const LRect& box) = 0;
    virtual void DoEllipse(const LRect& box) = 0;
    virtual void DoPie(const LRect& box, LPoint start, LPoint end) = 0;
    virtual bool DoFloodFill(LPoint at, uint32_t color, uint32_t mode) = 0;
    virtual void DoTextOut(LPoint at, uint32_t options, const LRect* rect, std::u16string_view text) = 0;
    // Kinds that have no arcs of their own get them as lines and polygons through the points of the
    // ellipse.
    virtual void DoArc(const LRect& box, LPoint start, LPoint end, bool chord);
    virtual void DoRoundRect(const LRect& box, double cornerWidth, double cornerHeight);
    // Regions and bitmaps: kinds that cannot draw them leave them out.
    // `type` is the metafile's record number of the operation (fill, frame, invert, paint).
    virtual void DoRegion(uint32_t type, const RegionRects& region, GdiHandle brush, double width,
                          double height) {}
    virtual void DoStretchDib(const LRect& dest, const LRect& source, const PackedDib& dib, uint32_t rop) {}
    virtual void DoSetPixel(LPoint at, uint32_t color) {}
    // A clipping record: intersect or exclude a rectangle (record numbers as above) or select a
    // region (null: none) with a mode.
    virtual void OnClipRect(uint32_t type, const LRect& rect) {}
    virtual void OnSelectClip(const RegionRects* region, int mode) {}

    // The region's rectangles in device pixels (rounded, each edge kept within 2^24 pixels).
    QRegion DeviceRegion(const RegionRects& region) const;
    QRect DeviceRectOf(const LRect& rect) const;
    // The points of the ellipse in the box from the start radial counter-clockwise to the end
    // radial (logical units), as the platform's arcs run on the screen.
    std::vector<LPoint> ArcPoints(const LRect& box, LPoint start, LPoint end) const;

    const State& CurrentState() const { return state_; }
    // The selected objects' records (stock ones resolved).
    LogPen SelectedPen() const;
    LogBrush SelectedBrush() const;
    LogFont SelectedFont() const;

  private:
    GdiHandle Add(const GdiObject& object);
    static bool StockObjectRecord(GdiHandle handle, GdiObject& out);

    DeviceCaps caps_;
    State state_;
    std::vector<State> saved_;
    std::map<GdiHandle, GdiObject> objects_;
    GdiHandle nextHandle_ = 1;
    uint64_t operations_ = 0;
};

}  // namespace codrovan
