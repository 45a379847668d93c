#include "common/WinVersion.h"

namespace codrovan::WinVersion {

WindowsVersion GetWindowsVersion() {
    return WindowsVersion::Later;
}

}  // namespace codrovan::WinVersion
