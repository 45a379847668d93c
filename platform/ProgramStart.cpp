#include "platform/ProgramStart.h"

#include <cstdlib>

#include "platform/TempFiles.h"
#include "platform/VBError.h"

namespace codrovan::ProgramStart {
namespace {

bool Given(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

std::string UseRuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/')
        return runtime;
    try {
        const std::string folder = TempFiles::PrivateFolder();
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        return folder;
    } catch (const VBError&) {
        // No private folder: Qt says so itself, and the local link keeps to the temporary folder.
        return {};
    }
}

bool HasDisplay() {
    return Given("DISPLAY") || Given("WAYLAND_DISPLAY") || Given("QT_QPA_PLATFORM");
}

}  // namespace codrovan::ProgramStart
