/*
 * Answers kLater until SetWindowsVersion stores a code in the one static optional behind Override;
 * a stored zero counts too.
 */
#include "vbruntime/WinVersion.h"

namespace codrovan::WinVersion {

namespace {

std::optional<int>& Override() {
    static std::optional<int> code;
    return code;
}

}  // namespace

int GetWindowsVersion() {
    return Override().value_or(kLater);
}

void SetWindowsVersion(std::optional<int> code) {
    Override() = code;
}

}  // namespace codrovan::WinVersion
