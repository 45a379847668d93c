#include "toolkit/widgets/CommandGuard.h"

#include <string>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {

void ReportCommandError(const std::exception& error) {
    std::u16string text;
    if (const auto* vb = dynamic_cast<const VBError*>(&error))
        text = u"Error " + FromUtf8(std::to_string(vb->Number())) + u": " + FromUtf8(vb->Description());
    else
        text = FromUtf8(error.what());
    try {
        // No title: the message box shows the program's own.
        TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    } catch (...) {
        // The message itself failed: the command has ended, and the program goes on.
        InternalError::LogCurrent("CommandGuard.ReportCommandError");
    }
}

}  // namespace codrovan
