#pragma once
// Printing and saving as PDF of a screen report document, for the report window. The page
// printers sit in a later layer than the window, so the program's host provides this service
// (Host::ReportPrinter).
#include <string_view>

namespace codrovan {

class XDisplay;

class ReportPrinting {
  public:
    virtual ~ReportPrinting() = default;
    // Saves the document as a PDF file, with the success box when ShowSuccess is set and a
    // warning on failure; true when saved.
    virtual bool SavePDF(XDisplay& document, std::u16string_view Filename, bool ShowSuccess) = 0;
    // Prints the document on the system printer, after the print dialog when the flag is set.
    virtual void PrintReport(XDisplay& document, bool ShowPrintDialog) = 0;
};

}  // namespace codrovan
