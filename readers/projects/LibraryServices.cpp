/*
 * Answers two library questions from what is at hand: a type library's description from the
 * classes-root store, and an assembly's file from its hint path alone.
 */
#include "readers/projects/LibraryServices.h"

#include "platform/Utf.h"
#include "vbruntime/Filename.h"

namespace codrovan {

std::u16string DefaultLibraryServices::GetTypeLibDescription(const std::u16string& libid,
                                                             const std::u16string& version) {
    return root_.GetValue(u"TypeLib\\" + libid + u"\\" + version, u"").value_or(std::u16string());
}

std::u16string DefaultLibraryServices::LocateAssembly(VBVersionCode, const std::u16string&,
                                                      const std::u16string&, const std::u16string&,
                                                      const std::u16string& hintPath) {
    // Version, framework and full name play no part, so without an existing hint file the answer
    // is empty.
    return !hintPath.empty() && Filename::FileExists(hintPath) ? hintPath : std::u16string();
}

}  // namespace codrovan
