#include "vbruntime/ShellAPI.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::ShellAPI {

bool ShellExecuteFile(std::u16string_view file, bool showError, std::u16string_view verb,
                      std::u16string_view parameters, std::u16string_view directory, int showCommand) {
    int err = 0;
    if (verb.empty() || verb == u"open" || verb == u"explore") {
        if (parameters.empty())
            err = TheHost().TheLauncher().OpenDocument(ToUtf8(file));
        else
            err = TheHost().TheLauncher().Start({ToUtf8(file), ToUtf8(parameters)}, ToUtf8(directory));
    } else {
        err = ENOSYS;
    }
    if (err == 0) return true;
    if (showError) {
        const std::u16string reason =
            err == ENOSYS ? std::u16string(u"No application is associated with this operation.")
                          : FromUtf8(std::strerror(err));
        TheHost().Prompts().MsgBox(std::u16string(file) + u"\r\n" + reason, MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(ProgramInfo::kTitle));
    }
    return false;
}

}  // namespace codrovan::ShellAPI
