#pragma once
// Questions about a printer context that every printed output asks (printable area, paper size,
// unprintable edges, colours, the locale's default paper), and plain text printed with word wrap
// on a printer object. A null context stands for a failed query: lengths are 0 or left as they
// were.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/printing/PrinterContext.h"

namespace codrovan {

// What PrintWrapped needs of a printer object: its print position and page size in its own scale,
// text sizes in its current font, printing without and with a line end, and a new page.
class PrinterObject {
  public:
    virtual ~PrinterObject() = default;
    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentX(double x) = 0;
    virtual void SetCurrentY(double y) = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual double TextWidth(std::u16string_view text) const = 0;
    virtual double TextHeight(std::u16string_view text) const = 0;
    // Prints the text at the position and moves right past it.
    virtual void Print(std::u16string_view text) = 0;
    // Ends the line: the position goes to the left edge of the next line.
    virtual void EndLine() = 0;
    virtual void NewPage() = 0;
};

namespace PrinterMod {

struct Size {
    double Width = 0;
    double Height = 0;
};

// Paper sizes in millimetres of the locale paper codes (1 Letter, 5 Legal, 8 A3, else A4).
Size PaperSizeMM(int32_t paperSize);

// Prints the text word by word inside the margins (lengths in the printer object's scale); the
// caller starts and ends the job.
void PrintWrapped(PrinterObject& printer, std::u16string_view Text, float LeftMargin, float TopMargin,
                  float RightMargin, float BottomMargin);
// The locale's default paper in the scale mode; NoA3 gives A4 for an A3 locale.
Size GetPaperSize(int ScaleMode, bool NoA3 = false);
// 2 to the power of bits per pixel times colour planes.
double NumberOfColours(const PrinterContext* dc);
bool IsMonochromeDevice(const PrinterContext* dc);
// The printable area in millimetres; an output stays as it was when its query fails.
void GetPrintableSizeMM(const PrinterContext* dc, float& Width, float& Height);
// The printable area converted from the context's pixels with its own pixels per inch.
Size GetPrintableSize(const PrinterContext* dc, int ScaleMode);
// The whole sheet (pixels unless another scale mode is asked); without a context the locale's
// paper.
Size GetPrinterPaperSize(const PrinterContext* dc, int ScaleMode);
// The unprintable left and top edges in millimetres; each set only when the context answers.
void PrintableOffsetMM(const PrinterContext* dc, float& OffsetX, float& OffsetY);
// The same edges in the scale mode; both 0 without a context.
void GetPrintableOffset(const PrinterContext* dc, float& OffsetX, float& OffsetY, int ScaleMode);

}  // namespace PrinterMod
}  // namespace codrovan
