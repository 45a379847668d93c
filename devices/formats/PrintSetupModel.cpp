/*
 * Holds the four margins as the texts the dialog shows and converts only at the edges: Show turns
 * twips into text, Value turns text back into a number. The constructor settles the unit first,
 * because both directions depend on it. Loading, resetting and storing run through the same check
 * against the current printer's paper, while the preview reads the texts without correcting them.
 */
#include "devices/formats/PrintSetupModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devices/formats/PrinterMod.h"
#include "platform/LocaleNumbers.h"
#include "toolkit/printing/PageSetup.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {

namespace {

constexpr std::u16string_view kSection = u"Options\\Printer";
constexpr const char16_t* kKeys[4] = {u"Margin.Top", u"Margin.Bottom", u"Margin.Left", u"Margin.Right"};
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerMillimetre = 56.69291338582678;

// A number with at most two decimals, as the boxes show it: "." before the decimals, no trailing
// zeros.
std::u16string Shown(double value) {
    // Rounded to two decimals here, trimmed below: 720 twips in inches are 0.5, printed as "0.50"
    // and shown as "0.5".
    const double rounded = std::nearbyint(value * 100) / 100;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative value such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return std::u16string(text.begin(), text.end());
}

// The number a box holds; false for anything else (empty, signs, letters, two points).
bool Parse(const std::u16string& text, double& value) {
    if (text.empty()) return false;
    std::string narrow;
    for (char16_t c : text) {
        // Without this test the cast would keep only the low byte, and U+0135 would pass as the
        // digit 5 (0x35).
        if (c > 0x7F) return false;
        narrow.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    value = std::strtod(narrow.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.2.3" ends after 1.2 and fails here.
    // The value is written all the same, so callers use it only on true.
    return end == narrow.c_str() + narrow.size() && std::isfinite(value);
}

}  // namespace

PrintSetupModel::PrintSetupModel() {
    inches_ = LocaleNumbers::Paper().Measure == 1;
    PageSetup setup;
    Show(Top, setup.MarginTop);
    Show(Bottom, setup.MarginBottom);
    Show(Left, setup.MarginLeft);
    Show(Right, setup.MarginRight);
    CheckAll();
}

std::u16string PrintSetupModel::UnitText() const {
    return inches_ ? u"inches" : u"mm";
}

double PrintSetupModel::TwipsPerUnit() const {
    return inches_ ? kTwipsPerInch : kTwipsPerMillimetre;
}

std::u16string PrintSetupModel::Caption() const {
    return u"Print setup - " + PrintDialog::Instance().PrinterTitle();
}

void PrintSetupModel::Show(int margin, double twips) {
    text_.at(margin) = Shown(twips / TwipsPerUnit());
}

double PrintSetupModel::Value(int margin) const {
    double value = 0;
    return Parse(text_.at(margin), value) ? value : 0;
}

int32_t PrintSetupModel::Limit(int margin) const {
    const PrinterMod::Size paper = PrinterMod::GetPrinterPaperSize(
        PrintDialog::Instance().GetPrinterDC(), inches_ ? ScaleConvert::kInches : ScaleConvert::kMillimeters);
    const double side = margin == Top || margin == Bottom ? paper.Height : paper.Width;
    // A4 gives 99 mm for top and bottom and 70 mm for left and right; Letter in inches gives 4 and
    // 3, rounded from about 3.67 and 2.83.
    return static_cast<int32_t>(std::nearbyint(side / 3));
}

void PrintSetupModel::Check(int margin) {
    double value = 0;
    // A negative number can parse, so it needs its own test.
    if (!Parse(text_.at(margin), value) || value < 0) {
        text_.at(margin) = u"0";
        return;
    }
    const int32_t limit = Limit(margin);
    if (value > limit) {
        const std::string digits = std::to_string(limit);
        text_.at(margin) = std::u16string(digits.begin(), digits.end());
    }
}

void PrintSetupModel::CheckAll() {
    for (int margin = Top; margin <= Right; ++margin) Check(margin);
}

void PrintSetupModel::Reset() {
    PageSetup setup;
    setup.Default();
    Show(Top, setup.MarginTop);
    Show(Bottom, setup.MarginBottom);
    Show(Left, setup.MarginLeft);
    Show(Right, setup.MarginRight);
    CheckAll();
}

void PrintSetupModel::Store() {
    CheckAll();
    // kKeys follows the order of the Margin values, so one index serves both. 20 mm is stored as
    // about 1133.86 twips.
    for (int margin = Top; margin <= Right; ++margin)
        PROFILE32::StoreSetting(kSection, kKeys[margin], static_cast<float>(Value(margin) * TwipsPerUnit()));
}

bool PrintSetupModel::AcceptsCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

PrintSetupModel::Preview PrintSetupModel::Geometry() const {
    const PrinterContext* dc = PrintDialog::Instance().GetPrinterDC();
    const PrinterMod::Size paper = PrinterMod::GetPrinterPaperSize(dc, ScaleConvert::kTwips);
    float offsetX = 0, offsetY = 0;
    PrinterMod::GetPrintableOffset(dc, offsetX, offsetY, ScaleConvert::kTwips);
    Preview preview;
    if (paper.Width <= 0 || paper.Height <= 0) return preview;
    // Fits the sheet into 2001 by 1601 twips. Upright A4 has a ratio of about 1.41, above 0.8, so
    // the height sets the scale and the page becomes about 1132 by 1601.
    const double scale =
        paper.Height / paper.Width <= 1601.0 / 2001.0 ? 2001 / paper.Width : 1601 / paper.Height;
    const double width = scale * paper.Width;
    const double height = scale * paper.Height;
    preview.Shadow = {2860, 340, width, height};
    preview.Page = {2760, 240, width, height};
    const double insetX = scale * offsetX;
    const double insetY = scale * offsetY;
    // The left and top edges are taken to apply on the opposite sides too, hence twice each inset.
    preview.Printable = {2760 + insetX, 240 + insetY, width - 2 * insetX, height - 2 * insetY};
    const double top = scale * Value(Top) * TwipsPerUnit();
    const double bottom = scale * Value(Bottom) * TwipsPerUnit();
    const double left = scale * Value(Left) * TwipsPerUnit();
    const double right = scale * Value(Right) * TwipsPerUnit();
    // Margins count from the printable area, not from the sheet's edge; a text that is no number
    // counts as 0.
    preview.Margins = {preview.Printable.Left + left, preview.Printable.Top + top,
                       preview.Printable.Width - left - right, preview.Printable.Height - top - bottom};
    return preview;
}

}  // namespace codrovan
