#include "toolkit/widgets/CommandGuard.h"

#include <string>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"

namespace codrovan {

void ReportCurrentCommandError(std::string_view where) {
    const InternalError::Caught caught = InternalError::TranslateAndLog(where);
    // The internal error is shown by the window that shows the record; a second box would repeat it.
    if (caught.Internal) return;
    const std::u16string text =
        u"Error " + FromUtf8(std::to_string(caught.Number)) + u": " + FromUtf8(caught.Description);
    try {
        // No title: the message box shows the program's own.
        TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    } catch (...) {
        // The message itself failed: the command has ended, and the program goes on.
        InternalError::PassOverInHandler("CommandGuard.ReportCurrentCommandError");
    }
}

}  // namespace codrovan
