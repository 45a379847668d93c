/*
 * Passes each drawing call on to the one Metafile held in metafile_, with the arguments in the
 * same order and the result handed straight back. Nothing is checked, stored or converted here, so
 * the state, the order of calls and the exceptions are those of the Metafile. Bitmap.h is included
 * because returning a unique_ptr to a Bitmap needs the complete type, which the header only
 * forward-declares.
 */
#include "toolkit/drawing/DrawingSurface.h"

#include "toolkit/drawing/Bitmap.h"

namespace codrovan {

// The metafile_ prefix carries the call out of this class: a plain Create here would name this
// same override and recurse without end, and so it is with the methods below. The surface keeps no
// flag of its own, so a false result reaches the caller only as the return value.
bool MetafileSurface::Create(double WidthMM, double HeightMM, bool DoMonochrome,
                             const std::u16string& pApplication, const std::u16string& pTitle,
                             int32_t NewMapMode, DeviceContext* pReferenceDC) {
    return metafile_.Create(WidthMM, HeightMM, DoMonochrome, pApplication, pTitle, NewMapMode, pReferenceDC);
}

void MetafileSurface::Ready() {
    metafile_.Ready();
}

// Hands on a reference, not a copy, so a caller that needs the title after the surface is gone
// must copy the string.
const std::u16string& MetafileSurface::Title() const {
    return metafile_.Title();
}

void MetafileSurface::SetLineProperties(int32_t Width, int32_t Color, int32_t LineCap) {
    metafile_.SetLineProperties(Width, Color, LineCap);
}

// A reference again: changes made through it act on the Metafile's font object, not on a copy.
MetafileFont& MetafileSurface::Font() {
    return metafile_.Font();
}

void MetafileSurface::ApplyFont(bool FontSizeInPt) {
    metafile_.ApplyFont(FontSizeInPt);
}

float MetafileSurface::TextWidth(const std::u16string& Text) {
    return metafile_.TextWidth(Text);
}

float MetafileSurface::TextHeight(const std::u16string& Text) {
    return metafile_.TextHeight(Text);
}

void MetafileSurface::PrintText(const std::u16string& Text, float x, float y) {
    metafile_.PrintText(Text, x, y);
}

void MetafileSurface::PrintTextRect(const std::u16string& Text, float x1, float y1, float x2, float y2,
                                    int32_t Alignment, int32_t VAlignment) {
    metafile_.PrintTextRect(Text, x1, y1, x2, y2, Alignment, VAlignment);
}

// An empty Color or Width travels on as empty. Putting a 0 in its place would turn an omitted
// colour into a real one.
void MetafileSurface::DrawLine(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                               std::optional<double> Width) {
    metafile_.DrawLine(x1, y1, x2, y2, Color, Width);
}

void MetafileSurface::DrawBox(float x1, float y1, float x2, float y2, std::optional<int32_t> FillColor,
                              bool Border) {
    metafile_.DrawBox(x1, y1, x2, y2, FillColor, Border);
}

void MetafileSurface::DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                                   std::optional<int32_t> Color, bool Border) {
    metafile_.DrawTriangle(x1, y1, x2, y2, x3, y3, Color, Border);
}

void MetafileSurface::DrawCircle(int32_t CenterX, int32_t CenterY, int32_t Radius, int16_t BorderWidth,
                                 std::optional<int32_t> FillColor) {
    metafile_.DrawCircle(CenterX, CenterY, Radius, BorderWidth, FillColor);
}

void MetafileSurface::DrawPieAngle(int32_t CenterX, int32_t CenterY, int32_t Radius, float StartAngle,
                                   float EndAngle, int32_t FillColor) {
    metafile_.DrawPieAngle(CenterX, CenterY, Radius, StartAngle, EndAngle, FillColor);
}

void MetafileSurface::Play(DeviceContext& hDC, float x1, float y1, float x2, float y2, bool AllowStretch) {
    metafile_.Play(hDC, x1, y1, x2, y2, AllowStretch);
}

void MetafileSurface::PlayCentered(DeviceContext& hDC, float x1, float y1, float x2, float y2) {
    metafile_.PlayCentered(hDC, x1, y1, x2, y2);
}

// Const, so Metafile::GetSize has to stay callable on a const object; GetSizeFit has the same
// need.
bool MetafileSurface::GetSize(int32_t& WidthPixel, int32_t& HeightPixel) const {
    return metafile_.GetSize(WidthPixel, HeightPixel);
}

void MetafileSurface::GetSizeFit(int32_t& Width, int32_t& Height) const {
    metafile_.GetSizeFit(Width, Height);
}

// Ownership of the bitmap goes to the caller; the surface keeps no pointer to it.
std::unique_ptr<Bitmap> MetafileSurface::MakeBitmap(int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                                                    bool PaletteFlag) {
    return metafile_.MakeBitmap(WidthPixel, HeightPixel, Mode, PaletteFlag);
}

bool MetafileSurface::SaveBMP(const std::u16string& Filename, int32_t WidthPixel, int32_t HeightPixel,
                              int32_t Mode, bool AutoDetectRLE) {
    return metafile_.SaveBMP(Filename, WidthPixel, HeightPixel, Mode, AutoDetectRLE);
}

bool MetafileSurface::SaveEMF(const std::u16string& szFileName) {
    return metafile_.SaveEMF(szFileName);
}

// A null hReferenceDC is passed on as null, not replaced here. The same holds for the context
// pointers of Create, CopyToClipboard and PrintOut.
bool MetafileSurface::SavePlaceableWMF(const std::u16string& szFileName, float Scaled,
                                       DeviceContext* hReferenceDC) {
    return metafile_.SavePlaceableWMF(szFileName, Scaled, hReferenceDC);
}

bool MetafileSurface::CopyToClipboard(DeviceContext* hReferenceDC, int32_t WidthPix, int32_t HeightPix) {
    return metafile_.CopyToClipboard(hReferenceDC, WidthPix, HeightPix);
}

bool MetafileSurface::PrintOut(PrintContext* hDC) {
    return metafile_.PrintOut(hDC);
}

}  // namespace codrovan
