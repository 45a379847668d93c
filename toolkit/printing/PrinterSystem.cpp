/*
 * Fails every dialog request with the no-printer code, so callers can name the reason.
 */
#include "toolkit/printing/PrinterSystem.h"

namespace codrovan {

PrinterDialogAnswer NoPrinterSystem::ShowDialog(const PrinterDialogRequest&) {
    PrinterDialogAnswer answer;
    answer.ExtendedError = PrinterDialogError::NoDefaultPrinter;
    return answer;
}

}  // namespace codrovan
