#include "platform/ProgramPath.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

namespace codrovan::ProgramPath {

std::string FullPath() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (size_t(length) < buffer.size()) {
            std::string path(buffer.data(), size_t(length));
            // A program file replaced while it runs reads as "<path> (deleted)"; its path is still meant.
            constexpr std::string_view deleted = " (deleted)";
            if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string Folder() {
    std::string path = FullPath();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace codrovan::ProgramPath
