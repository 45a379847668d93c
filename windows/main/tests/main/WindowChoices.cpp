// What the main window's test program chooses where the program's root chooses (programs/dazavaz):
// the problem panel's pages are the real info panels with their call trees. Made before the first
// test runs. Its library modules keep no pseudo-source (driver/tests/main/NoLibraryText.h).
#include "windows/trees/ui/ModuleInfo.h"

namespace codrovan::testing {
namespace {

[[maybe_unused]] const bool kChosen = [] {
    InstallInfoPanels();
    return true;
}();

}  // namespace
}  // namespace codrovan::testing
