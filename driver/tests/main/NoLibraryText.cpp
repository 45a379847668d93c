#include "driver/tests/main/NoLibraryText.h"

#include <cstdint>

#include "driver/AnalysisSetup.h"

namespace codrovan::testing {

void KeepNoLibraryText() {
    SetLibraryHypertextBuilder([](int32_t) {});
}

namespace {

[[maybe_unused]] const bool kChosen = [] {
    KeepNoLibraryText();
    return true;
}();

}  // namespace
}  // namespace codrovan::testing
