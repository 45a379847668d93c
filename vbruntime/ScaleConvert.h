#pragma once
// Lengths between the scale modes of VB forms, converted through twips (1440 per inch). Pixels
// use the screen's twips per pixel, which the GUI sets from the screen's logical resolution
// (15 at 96 dots per inch, the value code without a GUI sees).
namespace codrovan::ScaleConvert {

// VB's ScaleMode values.
inline constexpr int kTwips = 1;
inline constexpr int kPoints = 2;
inline constexpr int kPixels = 3;
inline constexpr int kInches = 5;
inline constexpr int kMillimeters = 6;
inline constexpr int kCentimeters = 7;
inline constexpr int kHimetric = 8;

// Converts with the given twips per pixel; the same mode returns the value, a mode other than
// those above gives 0.
double ConvertScale(double value, int fromScale, int toScale, double twipsPerPixel);
// The same with the screen's horizontal or vertical twips per pixel.
double ConvertScaleX(double value, int fromScale, int toScale);
double ConvertScaleY(double value, int fromScale, int toScale);

// The screen's twips per pixel (Screen.TwipsPerPixelX and Y).
double ScreenTwipsPerPixelX();
double ScreenTwipsPerPixelY();
// Values of 0 or less are ignored.
void SetScreenTwipsPerPixel(double horizontal, double vertical);

}  // namespace codrovan::ScaleConvert
