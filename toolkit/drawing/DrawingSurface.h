/*
 * Splits drawing into a contract and one implementation: callers hold a DrawingSurface, describe
 * the picture through it and then ask the same object for output. The drawing state sits behind
 * the interface, in the single Metafile that a MetafileSurface contains. A new member has to be
 * added as a pure virtual, as an override in MetafileSurface and as a forwarding body, and in
 * other implementations too. No default arguments are declared, so callers spell out each value.
 */
#pragma once
// The members of the vector drawing surface that drawing code outside the imaging library calls,
// as an interface: code that draws through it can be tested on a surface that records its calls.
// MetafileSurface is the real one, over a Metafile. Coordinates, colours and fonts mean what they
// mean on a Metafile (see Metafile.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/drawing/Metafile.h"

namespace codrovan {

// Forward declarations are enough because these types appear here only behind pointers, references
// and a returned unique_ptr. Code that calls MakeBitmap must include Bitmap.h itself, since
// destroying the unique_ptr needs the complete type.
class Bitmap;
class DeviceContext;
class PrintContext;

// Apart from the destructor and GetMetafileObject, the members are pure virtual, so an
// implementation that leaves one out cannot be instantiated.
class DrawingSurface {
  public:
    // Virtual so that deleting a surface through a DrawingSurface pointer also destroys the
    // derived part, for a MetafileSurface its Metafile.
    virtual ~DrawingSurface() = default;

    // Recording.
    virtual bool Create(double WidthMM, double HeightMM, bool DoMonochrome,
                        const std::u16string& pApplication, const std::u16string& pTitle, int32_t NewMapMode,
                        DeviceContext* pReferenceDC) = 0;
    virtual void Ready() = 0;
    // Returns a reference, so an implementation needs a string that outlives the call, such as a
    // member; a temporary would dangle.
    virtual const std::u16string& Title() const = 0;

    // Pen, font and text.
    virtual void SetLineProperties(int32_t Width, int32_t Color, int32_t LineCap) = 0;
    // As with Title, an implementation must own a lasting MetafileFont. It is not const, so
    // callers can change the font in place.
    virtual MetafileFont& Font() = 0;
    virtual void ApplyFont(bool FontSizeInPt) = 0;
    // The caller gets a number back at once, so a surface that only records still has to supply a
    // measurement, and layout code will work with it. Not const: measuring may change the
    // surface's state.
    virtual float TextWidth(const std::u16string& Text) = 0;
    virtual float TextHeight(const std::u16string& Text) = 0;
    virtual void PrintText(const std::u16string& Text, float x, float y) = 0;
    virtual void PrintTextRect(const std::u16string& Text, float x1, float y1, float x2, float y2,
                               int32_t Alignment, int32_t VAlignment) = 0;

    // Shapes.
    virtual void DrawLine(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                          std::optional<double> Width) = 0;
    // An empty FillColor is distinct from colour 0, which is a valid colour, so test has_value and
    // not the number.
    virtual void DrawBox(float x1, float y1, float x2, float y2, std::optional<int32_t> FillColor,
                         bool Border) = 0;
    virtual void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                              std::optional<int32_t> Color, bool Border) = 0;
    // Unlike lines and boxes, circles and pies take whole coordinates: a centre of 10.7 passed as
    // a float arrives as 10.
    virtual void DrawCircle(int32_t CenterX, int32_t CenterY, int32_t Radius, int16_t BorderWidth,
                            std::optional<int32_t> FillColor) = 0;
    // FillColor is a plain value here, so a pie has no way to say that the colour was left out.
    virtual void DrawPieAngle(int32_t CenterX, int32_t CenterY, int32_t Radius, float StartAngle,
                              float EndAngle, int32_t FillColor) = 0;

    // Output of the finished drawing.
    virtual void Play(DeviceContext& hDC, float x1, float y1, float x2, float y2, bool AllowStretch) = 0;
    virtual void PlayCentered(DeviceContext& hDC, float x1, float y1, float x2, float y2) = 0;
    // The size comes back through the two references, while the bool is the answer of the call
    // itself. GetSizeFit has no such result.
    virtual bool GetSize(int32_t& WidthPixel, int32_t& HeightPixel) const = 0;
    virtual void GetSizeFit(int32_t& Width, int32_t& Height) const = 0;
    // The caller owns the returned bitmap.
    virtual std::unique_ptr<Bitmap> MakeBitmap(int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                                               bool PaletteFlag) = 0;
    virtual bool SaveBMP(const std::u16string& Filename, int32_t WidthPixel, int32_t HeightPixel,
                         int32_t Mode, bool AutoDetectRLE) = 0;
    virtual bool SaveEMF(const std::u16string& szFileName) = 0;
    virtual bool SavePlaceableWMF(const std::u16string& szFileName, float Scaled,
                                  DeviceContext* hReferenceDC) = 0;
    virtual bool CopyToClipboard(DeviceContext* hReferenceDC, int32_t WidthPix, int32_t HeightPix) = 0;
    virtual bool PrintOut(PrintContext* hDC) = 0;

    // The metafile behind the surface, for code that hands the picture itself on; null for a
    // surface that only records.
    virtual Metafile* GetMetafileObject() { return nullptr; }
};

// The real surface: every member goes to the Metafile it owns.
class MetafileSurface final : public DrawingSurface {
  public:
    // The overrides repeat the interface's signatures exactly; the override keyword makes the
    // compiler reject one that has drifted, for example by a float turned into a double.
    bool Create(double WidthMM, double HeightMM, bool DoMonochrome, const std::u16string& pApplication,
                const std::u16string& pTitle, int32_t NewMapMode, DeviceContext* pReferenceDC) override;
    void Ready() override;
    const std::u16string& Title() const override;
    void SetLineProperties(int32_t Width, int32_t Color, int32_t LineCap) override;
    MetafileFont& Font() override;
    void ApplyFont(bool FontSizeInPt) override;
    float TextWidth(const std::u16string& Text) override;
    float TextHeight(const std::u16string& Text) override;
    void PrintText(const std::u16string& Text, float x, float y) override;
    void PrintTextRect(const std::u16string& Text, float x1, float y1, float x2, float y2, int32_t Alignment,
                       int32_t VAlignment) override;
    void DrawLine(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                  std::optional<double> Width) override;
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<int32_t> FillColor,
                 bool Border) override;
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                      std::optional<int32_t> Color, bool Border) override;
    void DrawCircle(int32_t CenterX, int32_t CenterY, int32_t Radius, int16_t BorderWidth,
                    std::optional<int32_t> FillColor) override;
    void DrawPieAngle(int32_t CenterX, int32_t CenterY, int32_t Radius, float StartAngle, float EndAngle,
                      int32_t FillColor) override;
    void Play(DeviceContext& hDC, float x1, float y1, float x2, float y2, bool AllowStretch) override;
    void PlayCentered(DeviceContext& hDC, float x1, float y1, float x2, float y2) override;
    bool GetSize(int32_t& WidthPixel, int32_t& HeightPixel) const override;
    void GetSizeFit(int32_t& Width, int32_t& Height) const override;
    std::unique_ptr<Bitmap> MakeBitmap(int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                                       bool PaletteFlag) override;
    bool SaveBMP(const std::u16string& Filename, int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                 bool AutoDetectRLE) override;
    bool SaveEMF(const std::u16string& szFileName) override;
    bool SavePlaceableWMF(const std::u16string& szFileName, float Scaled,
                          DeviceContext* hReferenceDC) override;
    bool CopyToClipboard(DeviceContext* hReferenceDC, int32_t WidthPix, int32_t HeightPix) override;
    bool PrintOut(PrintContext* hDC) override;
    // A pointer to the member itself: not null, not owned by the caller, and valid only while this
    // surface lives. What is done through it acts on the same drawing as the methods above.
    Metafile* GetMetafileObject() override { return &metafile_; }

  private:
    // Held by value, so it is created and destroyed with the surface and is not shared with
    // another one.
    Metafile metafile_;
};

}  // namespace codrovan
