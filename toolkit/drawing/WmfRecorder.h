#pragma once
// A recording context that writes Windows metafile records (16-bit coordinates, objects in a
// table of lowest free slots), and the conversion of an enhanced metafile to Windows-metafile
// bytes for mapping mode 8 (anisotropic) that the clipboard and placeable metafile files take.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "toolkit/drawing/DeviceContext.h"
#include "toolkit/drawing/EnhMetafile.h"

namespace codrovan {

class WmfRecorder : public DeviceContext {
  public:
    explicit WmfRecorder(const DeviceCaps& reference);
    ~WmfRecorder() override;

    // Ends the recording with the EOF record and the header's totals; the bytes of the metafile.
    std::vector<uint8_t> Close();
    // Writes the window origin and extent records of an anisotropic drawing.
    void WriteWindow(int16_t width, int16_t height);

    // The enhanced metafile as Windows-metafile bytes: the frame becomes a window of at most 32767
    // units a side, Béziers are flattened, text is written in the ANSI code page. Empty without a
    // metafile.
    static std::vector<uint8_t> FromEnhMetafile(const EnhMetafile& emf, const DeviceCaps& reference);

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

  private:
    void Record(uint16_t function, const std::vector<uint16_t>& words);
    void Points(uint16_t function, const std::vector<LPoint>& points);
    uint16_t CreateRecord(const GdiObject& object);
    uint16_t FreeSlot();

    std::vector<uint8_t> out_;
    uint32_t maxRecord_ = 0;
    bool open_ = true;
    std::unordered_map<GdiHandle, uint16_t> slotOf_;
    std::vector<bool> usedSlot_;
};

}  // namespace codrovan
