#include "platform/ProgramStart.h"

#include <xcb/xcb.h>

#include <cstdio>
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

std::string NoDisplayReason() {
    if (!HasDisplay()) return "DISPLAY is not set";
    if (Given("WAYLAND_DISPLAY") || Given("QT_QPA_PLATFORM")) return {};
    // The same connection Qt's xcb plugin makes, with the same authority, opened and closed again.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (answers) return {};
    return std::string("the X display DISPLAY=") + std::getenv("DISPLAY") + " does not answer";
}

bool DisplayOrSay(const char* program, const char* advice) {
    const std::string reason = NoDisplayReason();
    if (reason.empty()) return true;
    std::fprintf(stderr, "%s: no display to open a window on (%s)%s\n", program, reason.c_str(), advice);
    return false;
}

}  // namespace codrovan::ProgramStart
