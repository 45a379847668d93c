/*
 * Hands the text and title, copied into strings of their own, to the host's message box and drops
 * its answer.
 */
#include "devices/formats/ReportMessages.h"

#include <string>

#include "platform/Host.h"
#include "platform/UserPrompts.h"

namespace codrovan::ReportMessages {

void Warning(std::u16string_view text, std::u16string_view title) {
    TheHost().Prompts().MsgBox(std::u16string(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(title));
}

}  // namespace codrovan::ReportMessages
