/*
 * Turns the pixel counts a printer context reports into lengths, using the context's own
 * resolution on each axis, and falls back to the locale's paper when the sheet is asked for
 * without a context. Separately, it lays out plain text word by word on a printer object, whose
 * current position is the only record of how far the line and page are filled.
 */
#include "devices/formats/PrinterMod.h"

#include <cmath>

#include "platform/LocaleNumbers.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/Text.h"

namespace codrovan::PrinterMod {

namespace {

constexpr double kMillimetresPerInch = 25.4;

// Twips per device pixel of the context; 0 when it gives no resolution.
double TwipsPerPixel(int32_t dpi) {
    // At 600 dots per inch a pixel is 2.4 twips.
    return dpi > 0 ? 1440.0 / dpi : 0;
}

double FromPixels(double pixels, int32_t dpi, int scaleMode) {
    // Pixels need no resolution, so this answer comes before the test that gives 0 for a context
    // without one.
    if (scaleMode == ScaleConvert::kPixels) return pixels;
    const double tpp = TwipsPerPixel(dpi);
    if (tpp == 0) return 0;
    return ScaleConvert::ConvertScale(pixels * tpp, ScaleConvert::kTwips, scaleMode, tpp);
}

}  // namespace

Size PaperSizeMM(int32_t paperSize) {
    switch (paperSize) {
        case 1:
            return {215.9, 279.4};
        case 5:
            return {215.9, 355.6};
        case 8:
            return {297, 420};
        default:
            return {210, 297};
    }
}

void PrintWrapped(PrinterObject& printer, std::u16string_view Text, float LeftMargin, float TopMargin,
                  float RightMargin, float BottomMargin) {
    std::u16string rest(Text);
    printer.SetCurrentX(LeftMargin);
    printer.SetCurrentY(TopMargin);
    while (!rest.empty()) {
        std::u16string word = Text::PopWord(rest);
        // Checked before each word against the top of the current line: with a height of 15000 and
        // a margin of 1000, a line at 14000 still prints and one at 14001 moves to a new page.
        if (printer.CurrentY() > printer.ScaleHeight() - BottomMargin) {
            printer.NewPage();
            printer.SetCurrentX(LeftMargin);
            printer.SetCurrentY(TopMargin);
        }
        bool lineBreak = false;
        // The line end is cut off before measuring, so it neither widens the word nor gets
        // printed.
        if (word.size() >= 2 && word.compare(word.size() - 2, 2, u"\r\n") == 0) {
            word.resize(word.size() - 2);
            lineBreak = true;
        }
        // A word that does not fit ends the line first, also an empty one: a word longer than a
        // whole line then runs past the margin rather than being cut.
        if (printer.CurrentX() + printer.TextWidth(word) > printer.ScaleWidth() - RightMargin) {
            printer.EndLine();
            printer.SetCurrentX(LeftMargin);
        }
        // Must be read before Print, which moves the position to the right.
        const bool lineWasEmpty = printer.CurrentX() <= LeftMargin;
        printer.Print(word);
        // A line end that comes alone at the left margin is dropped, so it adds no blank line.
        if (lineBreak && (!lineWasEmpty || !word.empty())) {
            printer.EndLine();
            printer.SetCurrentX(LeftMargin);
        }
    }
}

Size GetPaperSize(int ScaleMode, bool NoA3) {
    int32_t paper = LocaleNumbers::Paper().PaperSize;
    // 9 has no case of its own in PaperSizeMM and so gets the A4 default.
    if (NoA3 && paper == 8) paper = 9;
    const Size mm = PaperSizeMM(paper);
    return {ScaleConvert::ConvertScaleX(mm.Width, ScaleConvert::kMillimeters, ScaleMode),
            ScaleConvert::ConvertScaleY(mm.Height, ScaleConvert::kMillimeters, ScaleMode)};
}

double NumberOfColours(const PrinterContext* dc) {
    // 1 without a context, in keeping with IsMonochromeDevice, which then answers true.
    return dc ? dc->Caps().NumberOfColours() : 1;
}

bool IsMonochromeDevice(const PrinterContext* dc) {
    return !dc || dc->Caps().IsMonochrome();
}

void GetPrintableSizeMM(const PrinterContext* dc, float& Width, float& Height) {
    // The outputs are left alone here and for an axis without resolution, so callers set them
    // beforehand. 4800 pixels at 600 dots per inch give 203.2 mm.
    if (!dc) return;
    const DeviceCaps& caps = dc->Caps();
    if (caps.LogPixelsX > 0)
        Width = static_cast<float>(caps.HorzRes / (caps.LogPixelsX / kMillimetresPerInch));
    if (caps.LogPixelsY > 0)
        Height = static_cast<float>(caps.VertRes / (caps.LogPixelsY / kMillimetresPerInch));
}

Size GetPrintableSize(const PrinterContext* dc, int ScaleMode) {
    if (!dc) return {};
    const DeviceCaps& caps = dc->Caps();
    return {FromPixels(caps.HorzRes, caps.LogPixelsX, ScaleMode),
            FromPixels(caps.VertRes, caps.LogPixelsY, ScaleMode)};
}

Size GetPrinterPaperSize(const PrinterContext* dc, int ScaleMode) {
    if (!dc) return GetPaperSize(ScaleMode, false);
    const DeviceCaps& caps = dc->Caps();
    // The physical size includes the unprintable edges, unlike the HorzRes and VertRes used for
    // the printable area.
    return {FromPixels(caps.PhysicalWidth, caps.LogPixelsX, ScaleMode),
            FromPixels(caps.PhysicalHeight, caps.LogPixelsY, ScaleMode)};
}

void PrintableOffsetMM(const PrinterContext* dc, float& OffsetX, float& OffsetY) {
    if (!dc) return;
    // The edge in pixels at the context's own resolution; the edge measured against the rest of
    // the sheet would come out short by the width of the other edge.
    const DeviceCaps& caps = dc->Caps();
    if (caps.LogPixelsX > 0)
        OffsetX = static_cast<float>(caps.PhysicalOffsetX / (caps.LogPixelsX / kMillimetresPerInch));
    if (caps.LogPixelsY > 0)
        OffsetY = static_cast<float>(caps.PhysicalOffsetY / (caps.LogPixelsY / kMillimetresPerInch));
}

void GetPrintableOffset(const PrinterContext* dc, float& OffsetX, float& OffsetY, int ScaleMode) {
    OffsetX = 0;
    OffsetY = 0;
    if (!dc) return;
    // Start at 0 because PrintableOffsetMM leaves an axis without resolution untouched. 100 pixels
    // at 600 dots per inch are about 4.23 mm, or 240 twips.
    float mmX = 0, mmY = 0;
    PrintableOffsetMM(dc, mmX, mmY);
    const double tppX = TwipsPerPixel(dc->Caps().LogPixelsX);
    const double tppY = TwipsPerPixel(dc->Caps().LogPixelsY);
    OffsetX =
        static_cast<float>(ScaleConvert::ConvertScale(mmX, ScaleConvert::kMillimeters, ScaleMode, tppX));
    OffsetY =
        static_cast<float>(ScaleConvert::ConvertScale(mmY, ScaleConvert::kMillimeters, ScaleMode, tppY));
}

}  // namespace codrovan::PrinterMod
