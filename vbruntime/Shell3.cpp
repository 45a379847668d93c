/*
 * Passes the target to the host's launcher as UTF-8, where 0 means success; any other code is put
 * into words by the launcher and shown in a message box before the caller gets false.
 */
#include "vbruntime/Shell3.h"

#include <cstring>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::Shell3 {

bool ShellOpen(std::u16string_view target) {
    const int err = TheHost().TheLauncher().OpenDocument(ToUtf8(target));
    if (err == 0) return true;
    TheHost().Prompts().MsgBox(u"Cannot execute command or open file:\r\n" + std::u16string(target) +
                                   u"\r\n\r\n" + FromUtf8(Launcher::ErrorText(err)),
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(ProgramInfo::kTitle));
    return false;
}

}  // namespace codrovan::Shell3
