#include "toolkit/dialogs/HtmlHelp.h"

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/Shell3.h"

namespace codrovan::htmlhelp {
namespace {

std::u16string& HelpFile() {
    static std::u16string file;
    return file;
}

void Warn(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(ProgramInfo::kTitle));
}

}  // namespace

std::u16string GetHelpFile() {
    return HelpFile();
}

void SetHelpFile(std::u16string_view path) {
    HelpFile() = std::u16string(path);
}

std::u16string TopicAddress(std::u16string_view helpFile, std::u16string_view topic,
                            std::u16string_view windowName) {
    std::u16string address(helpFile);
    if (!topic.empty()) address += u"::/" + std::u16string(topic);
    if (!windowName.empty()) address += u">" + std::u16string(windowName);
    return address;
}

void ShowHelpTopic(std::u16string_view topic, std::u16string_view windowName,
                   std::u16string_view fallbackURL) {
    const std::u16string file = GetHelpFile();
    if (file.empty()) {
        if (!fallbackURL.empty())
            Shell3::ShellOpen(fallbackURL);
        else
            Warn(u"Cannot show help, help file not defined");
        return;
    }
    bool shown = false;
    try {
        shown = TheHost().HelpViewer().ShowTopic(file, std::u16string(topic), std::u16string(windowName));
    } catch (...) {
        // A viewer that fails counts as a page not shown.
        InternalError::PassOverInHandler("HtmlHelp.ShowHelpTopic");
    }
    if (shown) return;
    if (!fallbackURL.empty()) {
        // Says why when no browser opens the page.
        Shell3::ShellOpen(fallbackURL);
    } else if (!Filename::FileExists(file)) {
        Warn(u"Help file not found: " + file);
    } else {
        std::u16string text = u"Problem showing ";
        if (!topic.empty()) text += u"page " + std::u16string(topic) + u" in ";
        Warn(text + u"file " + file);
    }
}

void ShowProgramHelp(std::u16string_view page, std::u16string_view windowName) {
    const std::u16string topic = u"www/" + std::u16string(page);
    ShowHelpTopic(topic, windowName, std::u16string(ProgramInfo::kWebAddress) + topic);
}

void ShowHelpContext(std::int32_t contextId, std::u16string_view windowName) {
    const std::u16string file = GetHelpFile();
    bool shown = false;
    try {
        shown = TheHost().HelpViewer().ShowContext(file, contextId, std::u16string(windowName));
    } catch (...) {
        // As for a topic.
        InternalError::PassOverInHandler("HtmlHelp.ShowHelpContext");
    }
    if (!shown) Warn(u"Problem showing page " + PROFILE32::ToSettingText(contextId) + u" in file " + file);
}

}  // namespace codrovan::htmlhelp
