#include "startup/StartupServices.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

std::u16string TabMessage::PlainText() const {
    std::u16string text;
    for (const Line& line : lines) {
        if (!text.empty()) text += u"\r\n";
        text += line.first;
        if (line.twoColumns) text += u'\t' + line.second;
    }
    return text;
}

void StartupServices::LoadOptions() {
    OptionsModule::LoadOptions();
}

void StartupServices::ShowTabMessage(const TabMessage& message) {
    TheHost().Prompts().MsgBox(message.PlainText(), MsgBoxButtons::vbOKOnly, MsgBoxIcon::None, message.title);
}

}  // namespace codrovan
