#pragma once
// The page printer: what the paper report device, the code printer and the report window print
// through. Two kinds exist, the system printer (printer/PrintPrinter) and the PDF file
// (PDFPrinter); IPrinterSupport makes them.
//
// Lengths are points (1/72 inch) from the top-left corner of the printable area, y downwards; a
// text position is the top-left corner of its line, not its baseline. Only AddAnchor measures y
// upwards from the bottom of the printable area. Colours are 0x00BBGGRR; a system colour (high
// bit set) is resolved by the printer. Page numbers start at 1.
//
// Every caller follows one order: make the printer, set Monochrome and Orientation, StartJob
// (stop when it fails), set Font and TextColor, NewPage once before the first output (it stays
// on the page StartJob opened), print, EndPage and NewPage for each further page, and EndJob
// with or without a last EndPage. A printer prints one document.
#include <cstdint>
#include <string_view>

#include "devices/formats/FontData.h"

namespace codrovan {

namespace PrinterDrawStyle {
inline constexpr int32_t Solid = 0;
inline constexpr int32_t Dash = 1;
inline constexpr int32_t Dot = 2;
inline constexpr int32_t DashDot = 3;
inline constexpr int32_t DashDotDot = 4;
inline constexpr int32_t Invisible = 5;
inline constexpr int32_t InsideSolid = 6;
}  // namespace PrinterDrawStyle

class IPrinter {
  public:
    virtual ~IPrinter() = default;

    // Without colour; read by StartJob.
    virtual bool Monochrome() const = 0;
    virtual void SetMonochrome(bool monochrome) = 0;
    // 0 the printer's own setting, 1 portrait, 2 landscape; read by StartJob.
    virtual int32_t Orientation() const = 0;
    virtual void SetOrientation(int32_t orientation) = 0;
    // The font of the following text; its values are read when it is set.
    virtual const FontObject& Font() const = 0;
    virtual void SetFont(const FontObject& font) = 0;
    virtual int32_t TextColor() const = 0;
    virtual void SetTextColor(int32_t color) = 0;

    // An outline entry for the current page; Level 0 is the top; Y top-down, -1 the printer's
    // current position.
    virtual void AddBookmark(std::u16string_view Title, uint8_t Level, double Y) = 0;
    // Height above the baseline of the current font.
    virtual double Ascent() = 0;
    // DrawStyle: PrinterDrawStyle.
    virtual void DrawLine(double X1, double Y1, double X2, double Y2, double Width, int32_t DrawStyle,
                          int32_t Color) = 0;
    // Finishes the document; an open page is finished with it.
    virtual void EndJob() = 0;
    // Text as PrintText, as a link to Link: "#" + anchor name inside the document, else an address.
    virtual void PrintLink(double X, double Y, std::u16string_view Text, std::u16string_view Link) = 0;
    virtual bool NewPage() = 0;
    // A named place at height Y above the bottom of the printable area.
    virtual void AddAnchor(std::u16string_view AnchorName, double Y) = 0;
    virtual bool EndPage() = 0;
    // Loads the "JPG" picture resource; its image number, 0 when it cannot be loaded.
    virtual int32_t PrepareImage(int32_t ResourceID) = 0;
    // The document's title and subject.
    virtual void Title(std::u16string_view Title, std::u16string_view Subject) = 0;
    // A prepared image with its top-left corner at (X, Y) scaled to W x H; a URLLink makes it a link.
    virtual void AddImageRef(int32_t ImageNr, double X, double Y, double W, double H,
                             std::u16string_view URLLink) = 0;
    virtual int32_t PageNr() = 0;
    virtual double PrintAreaWidth() = 0;
    virtual double PrintAreaHeight() = 0;
    // One line with its left edge at X and the top of its line at Y, without background.
    virtual void PrintText(std::u16string_view Text, double X, double Y) = 0;
    // Starts the document with its first page; False when it cannot be started (the printer has
    // told the user why).
    virtual bool StartJob(std::u16string_view Title, std::u16string_view Subject) = 0;
    virtual double TextWidth(std::u16string_view Text) = 0;
    virtual double TextHeight(std::u16string_view Text) = 0;
};

}  // namespace codrovan
