#pragma once
// The recording context: everything drawn is written as enhanced-metafile records in the published
// layout (header with bounds, frame, description and reference device; objects, state, shapes,
// text; EOF), which Close hands over as a metafile.
#include <unordered_map>
#include <vector>

#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/EnhMetafile.h"

namespace codrovan {

class EmfRecorder : public DeviceContext {
  public:
    // `frame` in 0.01 mm (inclusive right and bottom, as the platform takes it); `description` as
    // written (with its NULs).
    EmfRecorder(const DeviceCaps& reference, const EmfRect32& frame, std::u16string description);
    ~EmfRecorder() override;

    // Ends the recording: the EOF record, the header's totals. Null once closed.
    EnhMetafileHandle Close();
    bool IsOpen() const { return open_; }
    // Records written so far, by type, for the tests.
    size_t CountRecords(uint32_t type) const;

    // The reference screen every recording without another reference uses.
    static DeviceCaps ReferenceScreen();

  protected:
    void OnCreate(GdiHandle handle, const GdiObject& object) override;
    void OnSelect(GdiHandle handle) override;
    void OnDelete(GdiHandle handle) override;
    void OnState(uint32_t type, std::initializer_list<int32_t> values) override;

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
    void OnClipRect(uint32_t type, const LRect& rect) override;
    void OnSelectClip(const RegionRects* region, int mode) override;

  private:
    size_t Begin(uint32_t type);
    void End(size_t start);
    void Put32(uint32_t value);
    void PutI(double value);
    void PutRect(const EmfRect32& r);
    void Include(LPoint logical, double margin = 0);
    EmfRect32 DeviceBounds(const std::vector<LPoint>& points);
    void PointsRecord(uint32_t type, const std::vector<LPoint>& points);
    // The region data of the published layout (header, bounds, rectangles) in device pixels.
    void PutRegion(const QRegion& region);
    uint32_t BrushIndex(GdiHandle brush) const;

    std::vector<uint8_t> out_;
    std::vector<size_t> typeCounts_;
    uint32_t records_ = 0;
    bool open_ = true;
    EmfRect32 frame_;
    // Device bounds of everything drawn.
    bool anyDrawn_ = false;
    EmfRect32 bounds_{0, 0, -1, -1};
    std::unordered_map<GdiHandle, uint32_t> indexOf_;
    std::vector<bool> usedIndex_{true};  // index 0 is reserved
};

}  // namespace codrovan
