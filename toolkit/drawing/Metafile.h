#pragma once
// The vector drawing surface: records one enhanced metafile in memory, sized in millimetres and
// drawn in the logical units of its mapping mode (3 = 0.01 mm and 2 = 0.1 mm with y growing upwards,
// 1 = reference pixels), with the shapes, curves, arrowheads, pies, ellipses, flood fill and text
// the graph, chart and picture code draws. It remembers every colour it used for a later palette.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/drawing/ColorCollection.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

class Bitmap;
class PrintContext;

// The font object of the surface (the properties of a standard font object).
struct MetafileFont {
    std::u16string Name = u"MS Sans Serif";
    double Size = 8.25;
    int32_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    int16_t Charset = 0;
};

class Metafile {
  public:
    Metafile();
    ~Metafile();
    Metafile(const Metafile&) = delete;
    Metafile& operator=(const Metafile&) = delete;

    std::u16string Description() const;
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                      std::optional<int32_t> Color = std::nullopt, bool Border = true);
    void DrawDiamond(float x1, float y1, float x2, float y2, std::optional<int32_t> Color = std::nullopt,
                     bool Border = true);
    void DrawHexagon(float x1, float y1, float x2, float y2, std::optional<int32_t> Color = std::nullopt,
                     bool Border = true);
    void DrawInvHouse(float x1, float y1, float x2, float y2, std::optional<int32_t> Color = std::nullopt,
                      bool Border = true);
    void DrawParallelogram(float x1, float y1, float x2, float y2,
                           std::optional<int32_t> Color = std::nullopt, bool DoubleBorder = false);
    void DrawPolygon(float x1, float y1, float x2, float y2, int32_t NumPoints,
                     std::optional<int32_t> Color = std::nullopt);
    // The collection itself; its first item is white.
    ColorCollection& GetColors() { return colors_; }
    void DrawBezier(const std::vector<double>& Coordinates, std::optional<int32_t> Color = std::nullopt,
                    std::optional<double> Width = std::nullopt, int32_t ArrowHead = 0);
    void DrawArrowHead(float x1, float y1, float x2, float y2, int32_t Color, bool X2Y2StartingPoint,
                       int32_t ArrowHead);
    void DrawLine(float x1, float y1, float x2, float y2, std::optional<int32_t> Color = std::nullopt,
                  std::optional<double> Width = std::nullopt);
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<int32_t> Color = std::nullopt,
                 bool Border = true);
    void PrintTextRect(const std::u16string& Text, float x1, float y1, float x2, float y2,
                       int32_t Alignment = 0, int32_t VAlignment = 0);
    void PrintTextBox(const std::u16string& Text, float x1, float y1, float x2, float y2, int32_t FillColor,
                      bool Border);
    void PrintTextBox_NoFill(const std::u16string& Text, float x1, float y1, float x2, float y2);
    void PrintText(const std::u16string& Text, float x, float y);
    float TextWidth(const std::u16string& Text);
    float TextHeight(const std::u16string& Text);
    MetafileFont& Font() { return font_; }
    void SetFont(const MetafileFont& New_Font) { font_ = New_Font; }
    void ApplyFont(bool FontSizeInPt = false);
    void Ready();
    bool Create(double WidthMM, double HeightMM, bool DoMonochrome = false,
                const std::u16string& pApplication = {}, const std::u16string& pTitle = {},
                int32_t NewMapMode = 3, DeviceContext* pReferenceDC = nullptr);
    void SetLineProperties(int32_t Width, int32_t Color, int32_t LineCap = 0);
    void SetTextColor(int32_t Color);
    int32_t MapMode() const { return mapMode_; }
    // The recording context while a drawing is recorded, else null.
    DeviceContext* hDC() const { return recorder_.get(); }
    void DrawPieAngle(int32_t CenterX, int32_t CenterY, int32_t Radius, float StartAngle, float EndAngle,
                      int32_t FillColor);
    void DrawPie(float x1, float y1, float x2, float y2, float x3, float y3, float X4, float Y4,
                 int32_t FillColor);
    void DrawCircle(int32_t CenterX, int32_t CenterY, int32_t Radius, int16_t BorderWidth = 0,
                    std::optional<int32_t> FillColor = std::nullopt);
    void DrawEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t BorderWidth = 0,
                     std::optional<int32_t> FillColor = std::nullopt);
    void Fill(int32_t x, int32_t y, int32_t FillColor, int32_t BorderColor);
    const std::u16string& Title() const { return title_; }
    void DrawEMF(const EnhMetafileHandle& hEMF);

    // The finished drawing after Ready (null before), for the output members.
    const EnhMetafileHandle& Drawing() const { return drawing_; }
    // Hands the finished drawing over; the object holds none afterwards.
    EnhMetafileHandle TakeDrawing();
    const EmfRect32& Frame() const { return frame_; }
    // The drawing area in logical units (zero outside modes 1 to 3).
    const EmfRect32& DrawingArea() const { return area_; }
    // The reference context given to Create (null: the screen).
    DeviceContext* ReferenceDC() const { return referenceDC_; }
    bool Monochrome() const { return monochrome_; }

    // Output of the finished drawing. Every member except GetStdPicture leaves the drawing with the
    // object, so it can be output again.
    // Shrinks one of the sizes so that the pair has the drawing's proportions.
    void GetSizeFit(int32_t& Width, int32_t& Height) const;
    // Moves the drawing into an enhanced-metafile picture (after Ready); null keeps it.
    StdPicture GetStdPicture();
    bool SaveEMF(const std::u16string& szFileName);
    // A placeable Windows metafile of the drawing, both axes scaled (reference null: the screen).
    bool SavePlaceableWMF(const std::u16string& szFileName, float Scaled = 1.0f,
                          DeviceContext* hReferenceDC = nullptr);
    // Plays into the box (the target's units); without stretch the box keeps (x1, y1) and shrinks to
    // the drawing's proportions. Failures draw nothing.
    void Play(DeviceContext& hDC, float x1, float y1, float x2, float y2, bool AllowStretch = true);
    void PlayCentered(DeviceContext& hDC, float x1, float y1, float x2, float y2);
    bool SaveBMP(const std::u16string& Filename, int32_t WidthPixel, int32_t HeightPixel, int32_t Mode = 0,
                 bool AutoDetectRLE = true);
    void ShowHeaderData() {}
    // Prints the drawing as one page, never larger than its natural size: a narrow one centred, a
    // wide one from the left edge scaled to the page width. Null: the program's current printer.
    bool PrintOut(PrintContext* hDC);
    // Puts the drawing on the clipboard as a Windows metafile ("image/x-wmf", with its 16-byte
    // metafile-picture header as "application/x-metafilepict") and as a bitmap ("image/bmp") of
    // the given size (0: the natural screen size). Failures are shown; False then.
    bool CopyToClipboard(DeviceContext* hReferenceDC = nullptr, int32_t WidthPix = 0, int32_t HeightPix = 0);
    // The drawing as Windows-metafile bytes for mapping mode 8 through the reference context (null:
    // the one of Create, else the screen); empty, with a message, when there is no drawing.
    std::vector<uint8_t> CloneRegularMetafile(DeviceContext* hReferenceDC) const;
    // The drawing rendered on white into a new bitmap the caller owns; a width alone keeps the
    // proportions, no size takes the natural screen size. Null when no bitmap can be made.
    std::unique_ptr<Bitmap> MakeBitmap(int32_t WidthPixel, int32_t HeightPixel, int32_t Mode = 0,
                                       bool AutoDetectRLE = true);
    // The natural size on the screen, from the drawing's frame.
    bool GetSize(int32_t& WidthPixel, int32_t& HeightPixel) const;
    // |width / height| of the frame.
    float AspectRatio() const;

    // The colour after system-colour resolution and the monochrome rule.
    int32_t TranslateColor(int32_t color) const;

  private:
    void Reset();
    void ReleaseObjects();
    void ReleaseFont();
    void AddColor(int32_t color);
    GdiHandle CreateFillBrush(int32_t color);
    GdiHandle CreateLinePen(int32_t width, int32_t color, int32_t cap);
    void DrawPoints(const std::vector<LPoint>& points, std::optional<int32_t> Color, bool Border);
    int32_t PointsToUnits(double points) const;
    LPoint MeasureLine(std::u16string_view line) const;
    void AddTextColor();

    EmfRect32 frame_;
    EmfRect32 area_;
    DeviceContext* referenceDC_ = nullptr;
    int32_t mapMode_ = 3;
    std::u16string application_;
    std::u16string title_;
    std::unique_ptr<EmfRecorder> recorder_;
    EnhMetafileHandle drawing_;
    GdiHandle createdFont_ = 0;
    GdiHandle displacedFont_ = 0;
    GdiHandle linePen_ = 0;
    MetafileFont font_;
    ColorCollection colors_;
    int32_t lineCap_ = 0;
    int32_t lineWidth_ = 1;
    int32_t lineColor_ = 0;
    bool monochrome_ = false;
};

}  // namespace codrovan
