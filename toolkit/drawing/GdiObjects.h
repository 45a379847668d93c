#pragma once
// The drawing objects and numbers of the platform drawing interface the analysed programs and the
// metafile format use: pens, brushes and fonts as their logical records, the stock objects, the
// mapping modes and the flags of text output. They keep the platform's numbers because enhanced
// metafiles store exactly these values.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace codrovan {

// A drawing object of a device context: 0 is none; stock objects are 0x80000000 + their number
// (the metafile's own encoding of stock objects).
using GdiHandle = uint32_t;
inline constexpr GdiHandle kStockObjectBit = 0x80000000u;

namespace StockObject {
inline constexpr int WhiteBrush = 0;
inline constexpr int BlackBrush = 4;
inline constexpr int NullBrush = 5;
inline constexpr int WhitePen = 6;
inline constexpr int BlackPen = 7;
inline constexpr int NullPen = 8;
inline constexpr int SystemFont = 13;
inline constexpr int DefaultGuiFont = 17;
}  // namespace StockObject

namespace PenStyle {
inline constexpr uint32_t Solid = 0;
inline constexpr uint32_t Null = 5;
inline constexpr uint32_t StyleMask = 0x0F;
inline constexpr uint32_t EndCapRound = 0x000;
inline constexpr uint32_t EndCapSquare = 0x100;
inline constexpr uint32_t EndCapFlat = 0x200;
inline constexpr uint32_t EndCapMask = 0xF00;
inline constexpr uint32_t JoinRound = 0x0000;
inline constexpr uint32_t JoinBevel = 0x1000;
inline constexpr uint32_t JoinMiter = 0x2000;
inline constexpr uint32_t JoinMask = 0xF000;
inline constexpr uint32_t Geometric = 0x10000;
}  // namespace PenStyle

namespace BrushStyle {
inline constexpr uint32_t Solid = 0;
inline constexpr uint32_t Null = 1;
}  // namespace BrushStyle

namespace MapModes {
inline constexpr int Text = 1;
inline constexpr int LoMetric = 2;
inline constexpr int HiMetric = 3;
inline constexpr int LoEnglish = 4;
inline constexpr int HiEnglish = 5;
inline constexpr int Twips = 6;
inline constexpr int Isotropic = 7;
inline constexpr int Anisotropic = 8;
}  // namespace MapModes

namespace TextAlign {
inline constexpr uint32_t Left = 0;
inline constexpr uint32_t Right = 2;
inline constexpr uint32_t Center = 6;
inline constexpr uint32_t HorizontalMask = 6;
inline constexpr uint32_t Top = 0;
inline constexpr uint32_t Bottom = 8;
inline constexpr uint32_t Baseline = 24;
inline constexpr uint32_t VerticalMask = 24;
inline constexpr uint32_t UpdateCp = 1;
}  // namespace TextAlign

// ExtTextOut options.
inline constexpr uint32_t kEtoOpaque = 2;
inline constexpr uint32_t kEtoClipped = 4;

// DrawText formats.
namespace DrawTextFormat {
inline constexpr uint32_t Left = 0;
inline constexpr uint32_t Center = 1;
inline constexpr uint32_t Right = 2;
inline constexpr uint32_t NoClip = 0x100;
inline constexpr uint32_t NoPrefix = 0x800;
inline constexpr uint32_t CalcRect = 0x400;
}  // namespace DrawTextFormat

// How StretchBlt merges the source pixels that fall on one destination pixel (the platform's
// numbers). Black on white keeps thin black lines on white, halftone is the smooth one.
enum class StretchMode : int32_t {
    BlackOnWhite = 1,  // the darkest: the pixels AND-ed
    WhiteOnBlack = 2,  // the lightest: the pixels OR-ed
    ColorOnColor = 3,  // the nearest pixel, the others dropped
    Halftone = 4,      // the average over the covered area
};

inline constexpr int kBkTransparent = 1;
inline constexpr int kBkOpaque = 2;
inline constexpr int kPolyFillAlternate = 1;
inline constexpr int kPolyFillWinding = 2;
inline constexpr uint32_t kFloodFillBorder = 0;
inline constexpr uint32_t kFloodFillSurface = 1;

struct LogPen {
    uint32_t style = PenStyle::Solid;
    int32_t width = 0;  // logical units; 0 = one device pixel
    uint32_t color = 0;
    bool operator==(const LogPen&) const = default;
};

struct LogBrush {
    uint32_t style = BrushStyle::Solid;
    uint32_t color = 0;
    bool operator==(const LogBrush&) const = default;
};

struct LogFont {
    int32_t height = 0;  // negative: character height; positive: cell height; 0: default
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 1;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::u16string faceName;
    bool operator==(const LogFont&) const = default;
};

using GdiObject = std::variant<LogPen, LogBrush, LogFont>;

// A rectangle of logical coordinates (left, top, right, bottom as given, not normalised).
struct LRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct LPoint {
    double x = 0;
    double y = 0;
    bool operator==(const LPoint&) const = default;
};

// A region as the rectangles it is made of, in logical units (right and bottom edges excluded, as
// the platform's regions take them).
using RegionRects = std::vector<LRect>;

// How a region combines with the clipping region (the metafile's numbers).
namespace RegionMode {
inline constexpr int And = 1;
inline constexpr int Or = 2;
inline constexpr int Xor = 3;
inline constexpr int Diff = 4;
inline constexpr int Copy = 5;
}  // namespace RegionMode

// Raster operations of block transfers: how source, brush and destination combine.
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kNotSrcCopy = 0x00330008;
inline constexpr uint32_t kSrcAnd = 0x008800C6;
inline constexpr uint32_t kSrcPaint = 0x00EE0086;
inline constexpr uint32_t kSrcInvert = 0x00660046;
inline constexpr uint32_t kBlackness = 0x00000042;
inline constexpr uint32_t kWhiteness = 0x00FF0062;
inline constexpr uint32_t kPatCopy = 0x00F00021;
inline constexpr uint32_t kDstInvert = 0x00550009;

// A device-independent bitmap as drawing records carry it: the info block (header and colour
// table) and the pixel data, as bytes still to be checked.
struct PackedDib {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
};

}  // namespace codrovan
