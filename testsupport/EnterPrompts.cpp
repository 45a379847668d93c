/*
 * Answers prompts at once with nothing on screen: message and input boxes take their defaults,
 * file and folder dialogs count as cancelled, and each call leaves a line on stderr.
 */
#include "testsupport/EnterPrompts.h"

#include <cstdio>
#include <string>

#include "platform/Utf.h"

namespace codrovan {

namespace {

void Log(const std::string& what) {
    std::fprintf(stderr, "codrovan: no user interface: %s\n", what.c_str());
}

}  // namespace

MsgBoxResult EnterPrompts::MessageBox(const MessageBoxRequest& request) {
    MsgBoxResult answer = DefaultAnswer(request.buttons, request.defaultButton);
    // The log shows the answer as the number of its MsgBoxResult value, not as a button name.
    Log("message \"" + ToUtf8(request.title) + "\": \"" + ToUtf8(request.text) + "\" answered " +
        std::to_string(int(answer)));
    return answer;
}

std::optional<std::u16string> EnterPrompts::InputBox(const InputBoxRequest& request) {
    Log("input box \"" + ToUtf8(request.title) + "\": \"" + ToUtf8(request.prompt) +
        "\" answered with the default text");
    return request.defaultText;
}

FileDialogAnswer EnterPrompts::FileDialog(const FileDialogRequest& request) {
    Log(std::string(request.save ? "save" : "open") + " dialog \"" + ToUtf8(request.title) + "\" cancelled");
    // An empty path means cancelled, for open and save alike; the filter index goes back as
    // requested.
    return {std::u16string(), request.filterIndex};
}

std::u16string EnterPrompts::FolderDialog(const FolderDialogRequest& request) {
    Log("folder dialog \"" + ToUtf8(request.title) + "\" cancelled");
    return {};
}

}  // namespace codrovan
