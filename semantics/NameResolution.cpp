/*
 * Keeps one process-wide pointer to the name resolution in use; it is never freed here, and asking
 * for it while it is null throws error 51.
 */
#include "semantics/NameResolution.h"

#include "platform/VBError.h"

namespace codrovan {
namespace {
NameResolution* installed = nullptr;
}  // namespace

void NameResolution::Install(NameResolution* resolution) {
    installed = resolution;
}

NameResolution& NameResolution::Current() {
    if (installed == nullptr)
        throw VBError(51, "NameResolution.Current",
                      "Internal error: name resolution is not installed for the analysis");
    return *installed;
}

}  // namespace codrovan
