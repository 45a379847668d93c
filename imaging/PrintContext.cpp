#include "imaging/PrintContext.h"

#include <stdexcept>

namespace codrovan {

namespace {

PrintContext::CurrentPrinterHook& Hook() {
    static PrintContext::CurrentPrinterHook hook;
    return hook;
}

}  // namespace

void PrintContext::SetCurrentPrinterHook(CurrentPrinterHook hook) { Hook() = std::move(hook); }

std::unique_ptr<PrintContext> PrintContext::CurrentPrinter() {
    if (!Hook()) throw std::logic_error("PrintContext.CurrentPrinter: no printer hook installed");
    return Hook()();
}

}  // namespace codrovan
