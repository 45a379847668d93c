#pragma once
// Colour arithmetic on Windows colour values: 0x00BBGGRR (red in the lowest byte), or a system
// colour 0x80000000 + index that stands for the user's current colour of that element. Every
// operation resolves system colours first through a table of the 25 system colours; the GUI fills
// the table from its palette, code without a GUI sees the classic Windows defaults.
#include <array>
#include <cstdint>

namespace codrovan::Colors {

inline constexpr int32_t kSystemColorCount = 25;  // indices 0 (scroll bar) to 24 (info background)
inline constexpr uint32_t kSystemColorBase = 0x80000000u;

// Windows' RGB(): the three channels as one colour value.
constexpr int32_t RGB(int red, int green, int blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The table behind SysColorToRGB: RGB values of the system colour indices 0 to 24.
using SystemColorTable = std::array<int32_t, kSystemColorCount>;
const SystemColorTable& SystemColors();
void SetSystemColors(const SystemColorTable& table);
// The classic Windows defaults the table starts with.
SystemColorTable DefaultSystemColors();

// True for a system colour value (0x80000000 to 0x80000018).
bool IsSystemColor(int32_t color);
// True for 0 to 0xFFFFFF and for the system colours.
bool IsValidColor(int32_t color);
// A system colour becomes its RGB value from the table; a value with the high bit set beyond the
// table gives black, as the system answers for an unknown element; other values are unchanged.
int32_t SysColorToRGB(int32_t color);
// The nearest colour the screen can show: every colour at 24 bits per pixel.
int32_t NearestColor(int32_t color);

// The red, green and blue bytes of a colour.
void SplitRGB(int32_t color, int& red, int& green, int& blue);
// Per-channel average, halves to even.
int32_t BlendColors(int32_t color1, int32_t color2);
// Per-channel (weight1 x c1 + weight2 x c2) / (weight1 + weight2), halves to even; both weights 0
// give BlendColors.
int32_t BlendColorsWeighted(int32_t color1, float weight1, int32_t color2, float weight2);
// The grey of the same luminance (0.299 R + 0.587 G + 0.114 B, halves to even).
int32_t ToGray(int32_t color);
// Rotates the hue by degrees and scales saturation and value (brightness), in linear light
// (gamma 2.2) through YIQ space; channels below 0 are cut to 0, above 255 to 255.
int32_t AdjustHSV(int32_t color, double hueDegrees, double saturation, double value);
// The standard conversions between RGB and hue (whole degrees 0 to 360), saturation and
// lightness (0 to 1).
void RGBToHSL(int32_t color, int16_t& hue, double& saturation, double& lightness);
int32_t HSLToRGB(double hue, double saturation, double lightness);

}  // namespace codrovan::Colors
