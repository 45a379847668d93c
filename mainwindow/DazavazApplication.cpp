#include "mainwindow/DazavazApplication.h"

#include <string>

#include "analysis/startup/ProgramInfo.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {

bool DazavazApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ReportUnhandled(error);
    }
    return false;
}

void DazavazApplication::ReportUnhandled(const std::exception& error) {
    std::u16string text;
    if (const auto* vb = dynamic_cast<const VBError*>(&error))
        text = u"Error " + FromUtf8(std::to_string(vb->Number())) + u": " + FromUtf8(vb->Description());
    else
        text = FromUtf8(error.what());
    try {
        UserPrompts::Current().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                                      std::u16string(ProgramInfo::kTitle));
    } catch (...) {
        // The message itself failed: the command has ended, and the program goes on.
    }
}

}  // namespace codrovan
