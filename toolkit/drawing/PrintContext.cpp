/*
 * Gets a new print context from the host's current printer source.
 */
#include "toolkit/drawing/PrintContext.h"

#include "platform/Host.h"

namespace codrovan {

std::unique_ptr<PrintContext> PrintContext::CurrentPrinter() {
    return TheHost().CurrentPrinter().NewContext();
}

}  // namespace codrovan
