#include "readers/LibraryServices.h"

#include "platform/Utf.h"
#include "readers/ReaderFiles.h"

namespace codrovan {

std::u16string UnregisteredLibraries::LocateAssembly(int, const std::u16string&, const std::u16string&,
                                                     const std::u16string&, const std::u16string& hintPath) {
    return !hintPath.empty() && readerfiles::FileExists(ToUtf8(hintPath)) ? hintPath : std::u16string();
}

}  // namespace codrovan
