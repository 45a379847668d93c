/*
 * Computes where the caption goes and carries out clicks without needing a widget. OnClick runs
 * before the URL is read, so a handler can still change or empty the address that is then opened.
 */
#include "toolkit/widgets/LinkLabelLogic.h"

#include <cmath>
#include <cstring>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"

namespace codrovan {

int LinkLabelLogic::LabelLeft(int innerWidth, int labelWidth) const {
    switch (Alignment) {
        case 1:
            return innerWidth - labelWidth;
        case 2:
            // Halves go to the even pixel: widths 101 and 50 give 25.5, so 26, while 99 and 50
            // give 24.5, so 24.
            return static_cast<int>(std::nearbyint(innerWidth / 2.0 - labelWidth / 2.0));
        default:
            return 0;
    }
}

int LinkLabelLogic::LabelTop(int innerHeight, int labelHeight) {
    return static_cast<int>(std::nearbyint(innerHeight / 2.0 - labelHeight / 2.0));
}

void LinkLabelLogic::ClickLabel() {
    if (OnClick) OnClick();
    if (URL.empty()) return;
    // Zero means success; another value is turned into the message's reason.
    if (const int err = TheHost().TheLauncher().OpenDocument(ToUtf8(URL)))
        TheHost().Prompts().MsgBox(u"Cannot execute command or open file:\r\n" + URL + u"\r\n\r\n" +
                                       FromUtf8(Launcher::ErrorText(err)),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Codrovan");
}

void LinkLabelLogic::ChooseOpen() {
    if (OnClick) OnClick();
}

}  // namespace codrovan
