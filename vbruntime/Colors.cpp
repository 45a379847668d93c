/*
 * Resolves, mixes and converts colours held as numbers with red in the lowest byte. The
 * calculating functions first split a colour into channels, which also replaces a system colour by
 * its entry in a shared, replaceable table. They then work in floating point and round and limit
 * each channel when packing the result. Replacing the table thus changes later results for system
 * colours.
 */
#include "vbruntime/Colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace codrovan::Colors {

namespace {

// The table is created on first use and there is one for the process; a reference handed out by
// SystemColors shows later replacements too.
SystemColorTable& Table() {
    static SystemColorTable table = DefaultSystemColors();
    return table;
}

using Matrix = std::array<std::array<double, 3>, 3>;

// For column vectors the right-hand matrix acts first. The result must start at zero because the
// products are summed into it.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) c[i][j] += a[i][k] * b[k][j];
    return c;
}

// Cofactors divided by the determinant; the matrix must not be singular, since the division is
// unguarded.
Matrix Inverse(const Matrix& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix inv{};
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return inv;
}

int Channel(double value) {
    // Halves go to the even neighbour in the default rounding mode, so 126.5 gives 126 and 127.5
    // gives 128.
    return static_cast<int>(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

}  // namespace

SystemColorTable DefaultSystemColors() {
    // The colours of the standard Windows scheme, index by index (scroll bar, desktop, active
    // caption, ..., info text, info background).
    return {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
        RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(51, 153, 255),  RGB(255, 255, 255),
        RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(67, 78, 84),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225)};
}

const SystemColorTable& SystemColors() {
    return Table();
}

void SetSystemColors(const SystemColorTable& table) {
    Table() = table;
}

bool IsSystemColor(int32_t color) {
    const auto value = static_cast<uint32_t>(color);
    return value >= kSystemColorBase && value < kSystemColorBase + kSystemColorCount;
}

bool IsValidColor(int32_t color) {
    return (color >= 0 && color <= 0xFFFFFF) || IsSystemColor(color);
}

// Non-negative numbers come back unchanged, even above 0xFFFFFF; a negative number that is no
// system colour becomes black.
int32_t SysColorToRGB(int32_t color) {
    if (color >= 0) return color;
    if (!IsSystemColor(color)) return 0;
    return Table()[static_cast<uint32_t>(color) - kSystemColorBase];
}

int32_t NearestColor(int32_t color) {
    return color;
}

void SplitRGB(int32_t color, int& red, int& green, int& blue) {
    const int32_t rgb = SysColorToRGB(color);
    // For 0x336699 this gives red 153, green 102 and blue 51.
    red = rgb & 0xFF;
    green = (rgb >> 8) & 0xFF;
    blue = (rgb >> 16) & 0xFF;
}

int32_t BlendColors(int32_t color1, int32_t color2) {
    return BlendColorsWeighted(color1, 1.0f, color2, 1.0f);
}

int32_t BlendColorsWeighted(int32_t color1, float weight1, int32_t color2, float weight2) {
    // Two zero weights would make the total zero, so they count as equal shares.
    if (weight1 == 0 && weight2 == 0) weight1 = weight2 = 1;
    int r1, g1, b1, r2, g2, b2;
    SplitRGB(color1, r1, g1, b1);
    SplitRGB(color2, r2, g2, b2);
    const double total = static_cast<double>(weight1) + weight2;
    auto mix = [&](int a, int b) {
        // Only the ratio of the weights matters: 0 and 255 weighted 3 to 1 give 63.75, stored as
        // 64.
        return Channel((weight1 * a + weight2 * static_cast<double>(b)) / total);
    };
    return RGB(mix(r1, r2), mix(g1, g2), mix(b1, b2));
}

int32_t ToGray(int32_t color) {
    int r, g, b;
    SplitRGB(color, r, g, b);
    // The factors add up to 1, so greys keep their level; pure red gives 76.
    const int l = Channel(0.299 * r + 0.587 * g + 0.114 * b);
    return RGB(l, l, l);
}

int32_t AdjustHSV(int32_t color, double hueDegrees, double saturation, double value) {
    int r, g, b;
    SplitRGB(color, r, g, b);
    // The matrices work on linear light, so the 2.2 gamma is removed here and put back by encode.
    // A value of 2 therefore lifts a grey of 100 to 137, not 200.
    auto decode = [](int c) { return std::pow(c / 255.0, 2.2); };
    const double lr = decode(r), lg = decode(g), lb = decode(b);
    // RGB to YIQ, the chroma plane (I, Q) rotated by the hue and scaled by saturation and value,
    // the luma by value, and back.
    static const Matrix yiq = {{{0.299, 0.587, 0.114}, {0.596, -0.274, -0.322}, {0.211, -0.523, 0.312}}};
    // Computed once, on the first call.
    static const Matrix rgb = Inverse(yiq);
    const double angle = hueDegrees * 3.14159265358979323846 / 180.0;
    const double vsu = value * saturation * std::cos(angle);
    const double vsw = value * saturation * std::sin(angle);
    const Matrix adjust = {{{value, 0, 0}, {0, vsu, -vsw}, {0, vsw, vsu}}};
    // Read from the right: to YIQ, adjust, back to RGB. Hue 0 with both factors 1 leaves the
    // colour as it was, apart from rounding.
    const Matrix m = Multiply(rgb, Multiply(adjust, yiq));
    const double nr = m[0][0] * lr + m[0][1] * lg + m[0][2] * lb;
    const double ng = m[1][0] * lr + m[1][1] * lg + m[1][2] * lb;
    const double nb = m[2][0] * lr + m[2][1] * lg + m[2][2] * lb;
    // A strong hue turn or saturation can push a channel below zero, where a fractional power
    // would be NaN.
    auto encode = [](double c) { return Channel(std::pow(std::max(c, 0.0), 1.0 / 2.2) * 255.0); };
    return RGB(encode(nr), encode(ng), encode(nb));
}

void RGBToHSL(int32_t color, int16_t& hue, double& saturation, double& lightness) {
    int r8, g8, b8;
    SplitRGB(color, r8, g8, b8);
    const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double delta = high - low;
    lightness = (high + low) / 2;
    // Greys have no hue, and the divisions below would be by zero.
    if (delta == 0) {
        hue = 0;
        saturation = 0;
        return;
    }
    saturation = lightness <= 0.5 ? delta / (high + low) : delta / (2 - high - low);
    double h;
    // Exact comparison works because high is a copy of one of the channels; on a tie red goes
    // before green, and green before blue.
    if (high == r)
        h = (g - b) / delta;
    else if (high == g)
        h = 2 + (b - r) / delta;
    else
        h = 4 + (r - g) / delta;
    h *= 60;
    // Red as the highest channel with more blue than green gives a negative angle: (255, 0, 128)
    // gives about -30, which becomes 330.
    if (h < 0) h += 360;
    // Rounding can reach 360, as for (255, 0, 1) with 359.76; HSLToRGB takes that as 0.
    hue = static_cast<int16_t>(std::nearbyint(h));
}

int32_t HSLToRGB(double hue, double saturation, double lightness) {
    saturation = std::clamp(saturation, 0.0, 1.0);
    lightness = std::clamp(lightness, 0.0, 1.0);
    if (saturation == 0) {
        const int l = Channel(lightness * 255);
        return RGB(l, l, l);
    }
    const double q =
        lightness < 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    // q and p are the highest and lowest channel levels, with the lightness halfway between them.
    const double p = 2 * lightness - q;
    double h = std::fmod(hue, 360.0);
    // fmod keeps the sign, so -30 stays negative until it is moved to 330.
    if (h < 0) h += 360;
    h /= 360;
    auto part = [&](double t) {
        // The thirds added for red and subtracted for blue can leave the range 0 to 1, so the
        // position wraps by one turn. Hue 120 at full saturation and lightness 0.5 has q = 1 and p
        // = 0: green falls on the plateau and gives 255, red and blue give 0.
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return RGB(Channel(part(h + 1.0 / 3) * 255), Channel(part(h) * 255), Channel(part(h - 1.0 / 3) * 255));
}

}  // namespace codrovan::Colors
