/*
 * Keeps one pointer to the installed printer system for the whole program; Install swaps it, and
 * Current hands it out as a reference after refusing null.
 */
#include "pictures/printer/PrinterSystem.h"

#include "pictures/printer/PrintDialog.h"
#include "platform/VBError.h"

namespace codrovan {

namespace {
PrinterSystem* installed = nullptr;
}  // namespace

PrinterSystem& PrinterSystem::Current() {
    // A program that never said where it prints would print nowhere without a word.
    if (!installed) throw VBError(51, "PrinterSystem.Current", "Internal error: no printer system installed");
    return *installed;
}

PrinterSystem* PrinterSystem::Install(PrinterSystem* system) {
    PrinterSystem* previous = installed;
    installed = system;
    // Only a real change is reported, and after the pointer is set, so Current already reflects it
    // while PrintDialog reacts.
    if (previous != system) PrintDialog::SystemChanged(system);
    return previous;
}

bool PrinterSystem::IsInstalled() {
    return installed != nullptr;
}

PrinterDialogAnswer NoPrinterSystem::ShowDialog(const PrinterDialogRequest&) {
    PrinterDialogAnswer answer;
    answer.ExtendedError = PrinterDialogError::NoDefaultPrinter;
    return answer;
}

}  // namespace codrovan
