#include "platform/UserPrompts.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/Utf.h"

namespace codrovan {

namespace {

std::vector<MsgBoxResult> ButtonsOf(MsgBoxButtons buttons) {
    using R = MsgBoxResult;
    switch (buttons) {
        case MsgBoxButtons::vbOKOnly:
            return {R::vbOK};
        case MsgBoxButtons::vbOKCancel:
            return {R::vbOK, R::vbCancel};
        case MsgBoxButtons::vbAbortRetryIgnore:
            return {R::vbAbort, R::vbRetry, R::vbIgnore};
        case MsgBoxButtons::vbYesNoCancel:
            return {R::vbYes, R::vbNo, R::vbCancel};
        case MsgBoxButtons::vbYesNo:
            return {R::vbYes, R::vbNo};
        case MsgBoxButtons::vbRetryCancel:
            return {R::vbRetry, R::vbCancel};
    }
    return {R::vbOK};
}

void Log(const std::string& what) {
    std::fprintf(stderr, "codrovan: no user interface: %s\n", what.c_str());
}

// Used while nobody installed an implementation: answers as Enter (or Esc for dialogs) would.
class DefaultUserPrompts final : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        MsgBoxResult answer = DefaultAnswer(request.buttons, request.defaultButton);
        Log("message \"" + ToUtf8(request.title) + "\": \"" + ToUtf8(request.text) + "\" answered " +
            std::to_string(int(answer)));
        return answer;
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest& request) override {
        Log("input box \"" + ToUtf8(request.title) + "\": \"" + ToUtf8(request.prompt) +
            "\" answered with the default text");
        return request.defaultText;
    }
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override {
        Log(std::string(request.save ? "save" : "open") + " dialog \"" + ToUtf8(request.title) +
            "\" cancelled");
        return {std::u16string(), request.filterIndex};
    }
    std::u16string FolderDialog(const FolderDialogRequest& request) override {
        Log("folder dialog \"" + ToUtf8(request.title) + "\" cancelled");
        return {};
    }
};

DefaultUserPrompts defaultPrompts;
std::atomic<UserPrompts*> installed{nullptr};

}  // namespace

MessageBoxRequest MessageBoxRequest::FromStyle(std::u16string text, int style, std::u16string title) {
    MessageBoxRequest request;
    request.text = std::move(text);
    request.title = std::move(title);
    int buttons = style & 0x7;
    request.buttons = buttons <= 5 ? MsgBoxButtons(buttons) : MsgBoxButtons::vbOKOnly;
    int icon = style & 0x70;
    request.icon = icon <= 64 ? MsgBoxIcon(icon) : MsgBoxIcon::None;
    int defaultButton = style & 0x300;
    request.defaultButton =
        defaultButton <= 512 ? MsgBoxDefaultButton(defaultButton) : MsgBoxDefaultButton::vbDefaultButton1;
    return request;
}

MsgBoxResult DefaultAnswer(MsgBoxButtons buttons, MsgBoxDefaultButton defaultButton) {
    std::vector<MsgBoxResult> set = ButtonsOf(buttons);
    size_t index = size_t(defaultButton) / 256;
    return index < set.size() ? set[index] : set.front();
}

MsgBoxResult UserPrompts::MsgBox(std::u16string text, MsgBoxButtons buttons, MsgBoxIcon icon,
                                 std::u16string title, MsgBoxDefaultButton defaultButton) {
    MessageBoxRequest request;
    request.text = std::move(text);
    request.title = std::move(title);
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return MessageBox(request);
}

UserPrompts& UserPrompts::Current() {
    UserPrompts* prompts = installed.load();
    return prompts ? *prompts : defaultPrompts;
}

UserPrompts* UserPrompts::Install(UserPrompts* prompts) {
    return installed.exchange(prompts);
}

}  // namespace codrovan
