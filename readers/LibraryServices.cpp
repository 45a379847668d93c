#include "readers/LibraryServices.h"

#include "common/Filename.h"

namespace codrovan {

std::u16string UnregisteredLibraries::LocateAssembly(VBVersionCode, const std::u16string&,
                                                     const std::u16string&, const std::u16string&,
                                                     const std::u16string& hintPath) {
    return !hintPath.empty() && Filename::FileExists(hintPath) ? hintPath : std::u16string();
}

}  // namespace codrovan
