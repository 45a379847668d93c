/*
 * Tests a pattern by running one throwaway match and taking a thrown VBError as rejection.
 */
#include "toolkit/widgets/LikeLib.h"

#include "platform/VBError.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::LikeLib {

bool IsValidLikePattern(std::u16string_view pattern) {
    try {
        VBBuiltins::Like(u"a", pattern);
        return true;
    } catch (const VBError&) {
        return false;
    }
}

}  // namespace codrovan::LikeLib
