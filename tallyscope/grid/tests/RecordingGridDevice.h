#pragma once
// Test double of the owner-drawn grid's painting device: every call becomes one line of text
// ("Fill 0,0,200,15 #FFFFFF", "Text L 2,1 [1,1,98,14] Name #000000"), and "Wg" in any font is as
// high as the font's size says (the size in points taken as pixels), so that tests know the
// row heights.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tallyscope/grid/GridDevice.h"

namespace codrovan {

class RecordingGridDevice final : public GridDevice {
  public:
    double TextHeight(const PropertyFont& font) override { return std::floor(font.size); }
    void BeginPaint() override { calls.push_back("Begin"); }
    void EndPaint() override { calls.push_back("End"); }
    void FillRect(const GridRect& r, int32_t color) override {
        calls.push_back("Fill " + Box(r) + " " + Hex(color));
    }
    void FrameRect(const GridRect& r, int32_t color) override {
        calls.push_back("Frame " + Box(r) + " " + Hex(color));
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) override {
        calls.push_back("Line " + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) +
                        "," + std::to_string(y2) + " " + Hex(color));
    }
    void Text(const PropertyFont& font, int32_t x, int32_t y, GridTextAlign align, const GridRect& clip,
              std::u16string_view text, int32_t color) override {
        static const char* const kAlign[] = {"L", "R", "C"};
        calls.push_back(std::string("Text ") + kAlign[static_cast<int>(align)] + " " + std::to_string(x) +
                        "," + std::to_string(y) + " [" + Box(clip) + "] " + ToUtf8(text) + " " + Hex(color) +
                        " " + ToUtf8(font.name));
    }

    static std::string Box(const GridRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }
    // Colours as #RRGGBB.
    static std::string Hex(int32_t color) {
        char s[8];
        std::snprintf(s, sizeof s, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        return s;
    }

    std::vector<std::string> calls;
};

}  // namespace codrovan
