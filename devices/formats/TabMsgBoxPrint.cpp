/*
 * Wraps a caption and text onto a printer object, and runs a whole print job while turning its
 * outcome into one message box. The job arrives as a callable, so an error thrown anywhere inside
 * it, from making the printer to ending the job, reaches the same handlers.
 */
#include "devices/formats/TabMsgBoxPrint.h"

#include <exception>
#include <new>
#include <string>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::TabMsgBoxPrint {

void PrintText(PrinterObject& printer, std::u16string_view caption, std::u16string_view text) {
    std::u16string all(caption);
    all += u"\r\n\r\n";
    all += text;
    // About 1133.86 twips, used on all four sides.
    const float margin = static_cast<float>(kMarginTwips);
    PrinterMod::PrintWrapped(printer, all, margin, margin, margin, margin);
}

void PrintAndTell(const std::function<void()>& job, std::u16string_view caption) {
    // Number 0 stands for success and picks the information box below.
    int number = 0;
    std::u16string description;
    try {
        job();
    } catch (const VBError& error) {
        number = error.Number();
        description = FromUtf8(error.Description());
    } catch (const std::bad_alloc&) {
        // 7 is Visual Basic's number for this error. The handler has to stand before the
        // std::exception one, which would catch std::bad_alloc too.
        number = 7;
        description = u"Out of memory";
    } catch (const std::exception&) {
        // A fault of the program is recorded with its own text; the box says "Internal error".
        const InternalError::Caught caught = InternalError::TranslateAndLog("TabMsgBoxPrint.Print");
        number = caught.Number;
        description = FromUtf8(caught.Description);
    }
    const std::u16string title(ProgramInfo::kTitle);
    if (number == 0) {
        TheHost().Prompts().MsgBox(std::u16string(caption) + u" printed.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, title);
        return;
    }
    TheHost().Prompts().MsgBox(
        u"Error #" + FromUtf8(std::to_string(number)) + u" occurred while printing: " + description,
        MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, title);
}

}  // namespace codrovan::TabMsgBoxPrint
