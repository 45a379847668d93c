#pragma once
// An enhanced metafile: the bytes of the published record layout, as the recorder closes them or
// as they come from outside (pictures of forms, files). Outside bytes are hostile: every size,
// count and offset is checked against the bytes before it is used, tables are capped, and
// unknown records are skipped.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/drawing/GdiObjects.h"

namespace codrovan {

class DeviceContext;

struct EmfRect32 {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const EmfRect32&) const = default;
};

// What the header record says.
struct EmfHeader {
    EmfRect32 bounds;  // device pixels, inclusive
    EmfRect32 frame;   // 0.01 mm, inclusive
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 0;
    std::u16string description;
    int32_t deviceWidth = 0;  // reference device in pixels
    int32_t deviceHeight = 0;
    int32_t deviceWidthMM = 0;
    int32_t deviceHeightMM = 0;
};

class EnhMetafile {
  public:
    // The metafile of these bytes; null when they do not start with a valid header record.
    static std::shared_ptr<const EnhMetafile> FromBytes(std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const EmfHeader& Header() const { return header_; }

    // Plays the records into the context: the frame is mapped onto the rectangle (logical units of
    // the context, right and bottom edges included); the context's state and objects are as before
    // afterwards. Answers the number of
    // records played.
    size_t Play(DeviceContext& target, const LRect& rect) const;

  private:
    EnhMetafile(std::vector<uint8_t> bytes, EmfHeader header)
        : bytes_(std::move(bytes)), header_(std::move(header)) {}
    std::vector<uint8_t> bytes_;
    EmfHeader header_;
};

using EnhMetafileHandle = std::shared_ptr<const EnhMetafile>;

// Metafile record numbers the recorder writes and the player reads.
namespace Emr {
inline constexpr uint32_t Header = 1;
inline constexpr uint32_t PolyBezier = 2;
inline constexpr uint32_t Polygon = 3;
inline constexpr uint32_t Polyline = 4;
inline constexpr uint32_t PolyBezierTo = 5;
inline constexpr uint32_t PolylineTo = 6;
inline constexpr uint32_t PolyPolyline = 7;
inline constexpr uint32_t PolyPolygon = 8;
inline constexpr uint32_t SetWindowExtEx = 9;
inline constexpr uint32_t SetWindowOrgEx = 10;
inline constexpr uint32_t SetViewportExtEx = 11;
inline constexpr uint32_t SetViewportOrgEx = 12;
inline constexpr uint32_t Eof = 14;
inline constexpr uint32_t SetPixelV = 15;
inline constexpr uint32_t SetMapMode = 17;
inline constexpr uint32_t SetBkMode = 18;
inline constexpr uint32_t SetPolyFillMode = 19;
inline constexpr uint32_t SetTextAlign = 22;
inline constexpr uint32_t SetTextColor = 24;
inline constexpr uint32_t SetBkColor = 25;
inline constexpr uint32_t OffsetClipRgn = 26;
inline constexpr uint32_t MoveToEx = 27;
inline constexpr uint32_t ExcludeClipRect = 29;
inline constexpr uint32_t IntersectClipRect = 30;
inline constexpr uint32_t SaveDC = 33;
inline constexpr uint32_t RestoreDC = 34;
inline constexpr uint32_t SelectObject = 37;
inline constexpr uint32_t CreatePen = 38;
inline constexpr uint32_t CreateBrushIndirect = 39;
inline constexpr uint32_t DeleteObject = 40;
inline constexpr uint32_t Ellipse = 42;
inline constexpr uint32_t Rectangle = 43;
inline constexpr uint32_t RoundRect = 44;
inline constexpr uint32_t Arc = 45;
inline constexpr uint32_t Chord = 46;
inline constexpr uint32_t Pie = 47;
inline constexpr uint32_t ExtFloodFill = 53;
inline constexpr uint32_t LineTo = 54;
inline constexpr uint32_t FillRgn = 71;
inline constexpr uint32_t FrameRgn = 72;
inline constexpr uint32_t InvertRgn = 73;
inline constexpr uint32_t PaintRgn = 74;
inline constexpr uint32_t ExtSelectClipRgn = 75;
inline constexpr uint32_t StretchDIBits = 81;
inline constexpr uint32_t ExtCreateFontIndirectW = 82;
inline constexpr uint32_t ExtTextOutA = 83;
inline constexpr uint32_t ExtTextOutW = 84;
inline constexpr uint32_t PolyBezier16 = 85;
inline constexpr uint32_t Polygon16 = 86;
inline constexpr uint32_t Polyline16 = 87;
inline constexpr uint32_t PolyBezierTo16 = 88;
inline constexpr uint32_t PolylineTo16 = 89;
inline constexpr uint32_t PolyPolyline16 = 90;
inline constexpr uint32_t PolyPolygon16 = 91;
inline constexpr uint32_t ExtCreatePen = 95;
}  // namespace Emr

}  // namespace codrovan
