#pragma once
// Lays a screen report document out on the pages of a page printer: the first page starts with
// the title at the top margin, every later page below a header (title, page number, rule); a line
// too long for the print width continues on the next lines after a grey arrow; headings of levels
// 1 and 2 become outline entries under the title; a long print-out on paper ends with a table of
// contents, which is taken away again after the job.
#include <string_view>

#include "devices/formats/ReportPrinting.h"

namespace codrovan {

class IPrinter;
class XDisplay;

namespace XDisplayPrint {

// The header colour, RGB (54, 95, 145), and the continuation mark's, RGB (128, 128, 128).
inline constexpr int32_t kHeaderColor = 145 << 16 | 95 << 8 | 54;
inline constexpr int32_t kMarkColor = 128 << 16 | 128 << 8 | 128;

// False when the job could not start.
bool PrintDocument(XDisplay& Document, IPrinter& Printer);
// Writes the document as a PDF file; true on success. Errors pass to the caller.
bool XMessageToPDF(XDisplay& Document, std::u16string_view PDFFilename);
// XMessageToPDF with the success box and the failure warning.
bool SavePDF(XDisplay& Document, std::u16string_view Filename, bool ShowSuccess);
// Prints on the system printer, after the print dialog when asked; errors end it silently.
void PrintReport(XDisplay& Document, bool ShowPrintDialog);

}  // namespace XDisplayPrint

// The report window's printing service; the analyzer's root owns it and its host gives it out.
class PaperReportPrinting final : public ReportPrinting {
  public:
    bool SavePDF(XDisplay& document, std::u16string_view Filename, bool ShowSuccess) override {
        return XDisplayPrint::SavePDF(document, Filename, ShowSuccess);
    }
    void PrintReport(XDisplay& document, bool ShowPrintDialog) override {
        XDisplayPrint::PrintReport(document, ShowPrintDialog);
    }
};

}  // namespace codrovan
