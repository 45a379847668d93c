#include "readers/SLNRead.h"

namespace codrovan {

// Stand-in until the project file reader is connected: no project file can be analysed.
VBVersionCode DefaultCanAnalyzeVBProj(const std::u16string& path, std::u16string& reason) {
    reason = u"Cannot analyze " + path;
    return VBVersionCode::None;
}

}  // namespace codrovan
