/*
 * Registers the logo and the four problem icons, each under the same number that fetches its
 * bytes.
 */
#include "devices/paper/PaperPictures.h"

#include <mutex>

#include "vbruntime/PictureResources.h"

namespace codrovan::PaperPictures {

void Register() {
    static std::once_flag once;
    // Concurrent first callers wait here until registration is done.
    std::call_once(once, [] {
        PictureResources::Register(u"JPG", kLogo, BuiltInJPG(kLogo));
        for (int32_t icon = kFirstProblemIcon; icon < kFirstProblemIcon + 4; ++icon)
            PictureResources::Register(u"JPG", icon, BuiltInJPG(icon));
    });
}

}  // namespace codrovan::PaperPictures
