#include "common/EXE_IDE.h"

#include <unistd.h>

#include "platform/Utf.h"

namespace codrovan::EXE_IDE {

bool IsInIDE() {
    return false;
}

std::u16string GetProgramFile() {
    std::string buffer(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<size_t>(n));
    return FromUtf8(buffer);
}

std::u16string GetProgramPath() {
    return GetProgramFile();
}

}  // namespace codrovan::EXE_IDE
