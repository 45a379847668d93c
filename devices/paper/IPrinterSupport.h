#pragma once
// Makes the page printers. The PDF printer needs nothing but a file name; the system printer
// paints with the toolkit, so the program's host provides its maker (Host::SystemPrinters; the
// toolkit's is printer/PrintPrinter.h).
#include <memory>
#include <string_view>

#include "devices/paper/IPrinter.h"

namespace codrovan {

// Makes a page printer on the system printer.
class SystemPrinterMaker {
  public:
    virtual ~SystemPrinterMaker() = default;
    virtual std::unique_ptr<IPrinter> NewPrintPrinter() = 0;
};

}  // namespace codrovan

namespace codrovan::IPrinterSupport {

// A new system printer, from the host's maker.
std::unique_ptr<IPrinter> NewPrintPrinter();
// A new PDF printer for the file; the file is only made by StartJob.
std::unique_ptr<IPrinter> NewPDFPrinter(std::u16string_view PDFFilename);

}  // namespace codrovan::IPrinterSupport
