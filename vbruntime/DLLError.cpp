/*
 * Turns errno into text and, on request, into a warning box. ShowLastDllError copies errno first
 * and builds its message on ErrorText, which LastDllErrorText also uses. Nothing here clears
 * errno, so showing an error does not mark it as handled.
 */
#include "vbruntime/DLLError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"

namespace codrovan::DLLError {

namespace {
constexpr std::u16string_view kProgramTitle = u"Codrovan";
constexpr size_t kMaxText = 2000;
}  // namespace

int LastDllError() {
    return errno;
}

std::u16string ErrorText(int code) {
    if (code == 0) return {};
    char buffer[512];
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    const char* text = ::strerror_r(code, buffer, sizeof buffer);
    std::u16string result = text ? FromUtf8(text) : std::u16string();
    if (result.size() > kMaxText) result.resize(kMaxText);
    return result;
}

std::u16string LastDllErrorText() {
    return ErrorText(errno);
}

void ShowLastDllError(std::u16string_view context) {
    // Copied before anything else runs, since the string building and the calls below may change
    // errno.
    int code = errno;
    if (code == 0) return;
    std::u16string text = u"Error ";
    if (code >= 0 && code < 1024) {
        text += u"#" + FromUtf8(std::to_string(code));
    } else {
        // A negative code prints as its 32-bit two's complement: -1 gives 0xFFFFFFFF, while 1024
        // gives 0x400.
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
        text += u"0x" + FromUtf8(hex);
    }
    std::u16string message = ErrorText(code);
    if (!message.empty()) text += u": " + message;
    if (!context.empty()) text += u"\r\n" + std::u16string(context);
    TheHost().Prompts().MessageBox({text, std::u16string(kProgramTitle), MsgBoxIcon::vbExclamation});
}

}  // namespace codrovan::DLLError
