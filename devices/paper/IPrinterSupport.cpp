/*
 * Makes page printers: the system one comes from the host's maker, the PDF one gets its file name
 * here, ahead of StartJob.
 */
#include "devices/paper/IPrinterSupport.h"

#include "devices/paper/PDFPrinter.h"
#include "platform/Host.h"

namespace codrovan::IPrinterSupport {

std::unique_ptr<IPrinter> NewPrintPrinter() {
    return TheHost().SystemPrinters().NewPrintPrinter();
}

std::unique_ptr<IPrinter> NewPDFPrinter(std::u16string_view PDFFilename) {
    auto printer = std::make_unique<PDFPrinter>();
    printer->Initialize(PDFFilename);
    return printer;
}

}  // namespace codrovan::IPrinterSupport
