#pragma once
// Test double of the vector drawing surface: keeps every call with its canvas coordinates, the
// colour as the picture would get it (a monochrome drawing turns every colour but white into
// black, as the real surface does) and the font size in force. Text is measured with fixed
// metrics: each character is half the applied font size wide, each line as high as the size.
// Output members only record that they were called and answer `outputResult`.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/DrawingSurface.h"
#include "vbruntime/Colors.h"

namespace codrovan {

struct SurfaceCall {
    // Create, Ready, Pen, Font, Text, TextRect, Line, Box, Triangle, Circle, Pie, or the name of
    // an output member.
    std::string op;
    std::vector<double> at;  // coordinates (and sizes, radii, angles) in the order of the call
    std::u16string text;
    std::optional<int32_t> color;  // as the picture gets it; none where the call gives none
    double fontSize = 0;           // the applied font size when the call was made
    double width = 0;              // pen width (Pen, Line with a width, Circle's border)
    bool border = false;
};

class RecordingDrawingSurface final : public DrawingSurface {
  public:
    bool Create(double WidthMM, double HeightMM, bool DoMonochrome, const std::u16string& pApplication,
                const std::u16string& pTitle, int32_t NewMapMode, DeviceContext*) override {
        monochrome = DoMonochrome;
        application = pApplication;
        title_ = pTitle;
        mapMode = NewMapMode;
        Add({"Create", {WidthMM, HeightMM}, pTitle});
        return createResult;
    }
    void Ready() override { Add({"Ready"}); }
    const std::u16string& Title() const override { return title_; }

    void SetLineProperties(int32_t Width, int32_t Color, int32_t LineCap) override {
        penWidth = Width;
        penColor = Translate(Color);
        penCap = LineCap;
        SurfaceCall c{"Pen", {double(LineCap)}};
        c.color = penColor;
        c.width = Width;
        Add(c);
    }
    MetafileFont& Font() override { return font_; }
    void ApplyFont(bool FontSizeInPt) override {
        appliedSize = font_.Size;
        appliedInPoints = FontSizeInPt;
        appliedName = font_.Name;
        Add({"Font", {font_.Size}, font_.Name});
    }
    float TextWidth(const std::u16string& Text) override {
        size_t widest = 0, line = 0;
        for (size_t i = 0; i < Text.size(); ++i) {
            if (Text.compare(i, 2, u"\r\n") == 0) {
                widest = std::max(widest, line);
                line = 0;
                ++i;
            } else {
                ++line;
            }
        }
        return static_cast<float>(std::max(widest, line) * appliedSize / 2);
    }
    float TextHeight(const std::u16string& Text) override {
        size_t lines = 1;
        for (size_t at = Text.find(u"\r\n"); at != std::u16string::npos; at = Text.find(u"\r\n", at + 2))
            ++lines;
        return static_cast<float>(lines * appliedSize);
    }
    void PrintText(const std::u16string& Text, float x, float y) override { Add({"Text", {x, y}, Text}); }
    void PrintTextRect(const std::u16string& Text, float x1, float y1, float x2, float y2, int32_t Alignment,
                       int32_t VAlignment) override {
        Add({"TextRect", {x1, y1, x2, y2, double(Alignment), double(VAlignment)}, Text});
    }

    void DrawLine(float x1, float y1, float x2, float y2, std::optional<int32_t> Color,
                  std::optional<double> Width) override {
        SurfaceCall c{"Line", {x1, y1, x2, y2}};
        c.color = Color ? Translate(*Color) : penColor;
        c.width = Width ? *Width : penWidth;
        Add(c);
    }
    void DrawBox(float x1, float y1, float x2, float y2, std::optional<int32_t> FillColor,
                 bool Border) override {
        SurfaceCall c{"Box", {x1, y1, x2, y2}};
        if (FillColor) c.color = Translate(*FillColor);
        c.border = Border || !FillColor;
        Add(c);
    }
    void DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                      std::optional<int32_t> Color, bool Border) override {
        SurfaceCall c{"Triangle", {x1, y1, x2, y2, x3, y3}};
        if (Color) c.color = Translate(*Color);
        c.border = Border;
        Add(c);
    }
    void DrawCircle(int32_t CenterX, int32_t CenterY, int32_t Radius, int16_t BorderWidth,
                    std::optional<int32_t> FillColor) override {
        SurfaceCall c{"Circle", {double(CenterX), double(CenterY), double(Radius)}};
        if (FillColor) c.color = Translate(*FillColor);
        c.width = BorderWidth;
        Add(c);
    }
    void DrawPieAngle(int32_t CenterX, int32_t CenterY, int32_t Radius, float StartAngle, float EndAngle,
                      int32_t FillColor) override {
        SurfaceCall c{"Pie", {double(CenterX), double(CenterY), double(Radius), StartAngle, EndAngle}};
        c.color = Translate(FillColor);
        Add(c);
    }

    void Play(DeviceContext&, float x1, float y1, float x2, float y2, bool AllowStretch) override {
        Add({"Play", {x1, y1, x2, y2, AllowStretch ? 1.0 : 0.0}});
    }
    void PlayCentered(DeviceContext&, float x1, float y1, float x2, float y2) override {
        Add({"PlayCentered", {x1, y1, x2, y2}});
    }
    bool GetSize(int32_t&, int32_t&) const override { return false; }
    void GetSizeFit(int32_t&, int32_t&) const override {}
    std::unique_ptr<Bitmap> MakeBitmap(int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                                       bool PaletteFlag) override {
        Add({"MakeBitmap", {double(WidthPixel), double(HeightPixel), double(Mode), PaletteFlag ? 1.0 : 0.0}});
        return nullptr;
    }
    bool SaveBMP(const std::u16string& Filename, int32_t WidthPixel, int32_t HeightPixel, int32_t Mode,
                 bool AutoDetectRLE) override {
        Add({"SaveBMP",
             {double(WidthPixel), double(HeightPixel), double(Mode), AutoDetectRLE ? 1.0 : 0.0},
             Filename});
        return outputResult;
    }
    bool SaveEMF(const std::u16string& szFileName) override {
        Add({"SaveEMF", {}, szFileName});
        return outputResult;
    }
    bool SavePlaceableWMF(const std::u16string& szFileName, float Scaled,
                          DeviceContext* hReferenceDC) override {
        Add({"SavePlaceableWMF", {Scaled, hReferenceDC ? 1.0 : 0.0}, szFileName});
        return outputResult;
    }
    bool CopyToClipboard(DeviceContext* hReferenceDC, int32_t WidthPix, int32_t HeightPix) override {
        Add({"CopyToClipboard", {hReferenceDC ? 1.0 : 0.0, double(WidthPix), double(HeightPix)}});
        return outputResult;
    }
    bool PrintOut(PrintContext* hDC) override {
        Add({"PrintOut", {hDC ? 1.0 : 0.0}});
        return outputResult;
    }

    // The calls of one kind, in order.
    std::vector<SurfaceCall> Of(const std::string& op) const {
        std::vector<SurfaceCall> found;
        for (const SurfaceCall& c : calls)
            if (c.op == op) found.push_back(c);
        return found;
    }
    // The texts printed with PrintText, in order.
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> found;
        for (const SurfaceCall& c : calls)
            if (c.op == "Text") found.push_back(c.text);
        return found;
    }
    // One line per call, as "Line 0,-5,1494,-5 #404080" or "Text 10,-20 Title": for messages.
    std::string Dump() const {
        std::string out;
        for (const SurfaceCall& c : calls) {
            out += c.op;
            for (size_t i = 0; i < c.at.size(); ++i) {
                char number[32];
                std::snprintf(number, sizeof number, "%s%g", i == 0 ? " " : ",", c.at[i]);
                out += number;
            }
            if (c.color) {
                char hex[16];
                std::snprintf(hex, sizeof hex, " #%06X", static_cast<unsigned>(*c.color) & 0xFFFFFFu);
                out += hex;
            }
            if (!c.text.empty()) out += " " + ToUtf8(c.text);
            out += "\n";
        }
        return out;
    }

    std::vector<SurfaceCall> calls;
    // Coordinates that were not finite numbers (none may reach a real picture).
    int nonFinite = 0;
    bool createResult = true;
    bool outputResult = true;
    bool monochrome = false;
    std::u16string application;
    int32_t mapMode = 0;
    int32_t penWidth = 1;
    int32_t penColor = 0;
    int32_t penCap = 0;
    double appliedSize = 8.25;
    bool appliedInPoints = false;
    std::u16string appliedName;

  private:
    int32_t Translate(int32_t color) const {
        if (!monochrome) return color;
        return Colors::SysColorToRGB(color) == 0xFFFFFF ? 0xFFFFFF : 0;
    }
    void Add(SurfaceCall c) {
        for (double v : c.at)
            if (!std::isfinite(v)) ++nonFinite;
        c.fontSize = appliedSize;
        calls.push_back(std::move(c));
    }

    std::u16string title_;
    MetafileFont font_;
};

}  // namespace codrovan
