#pragma once
// A number that grows whenever the analysis tables are emptied (the File table's Reset): work that
// yields to the user interface, such as the Find window's code search, sees after the yield that the
// analysis was closed or replaced under it and touches no table again.
#include <cstdint>

namespace codrovan {

uint64_t TablesGeneration();

}  // namespace codrovan
