/*
 * Turns a numeric VB message box style into a typed request and finds the answer its default
 * button stands for. MsgBox packs its arguments into the same kind of request and hands it to the
 * virtual MessageBox.
 */
#include "platform/UserPrompts.h"

#include <vector>

namespace codrovan {

namespace {

// The order is the button order, which DefaultAnswer indexes into.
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
    // A value outside the enum still gives one button, so set.front() in DefaultAnswer has an
    // element.
    return {R::vbOK};
}

}  // namespace

MessageBoxRequest MessageBoxRequest::FromStyle(std::u16string text, int style, std::u16string title) {
    MessageBoxRequest request;
    request.text = std::move(text);
    request.title = std::move(title);
    // Style 291 (256 + 32 + 3) gives vbYesNoCancel, vbQuestion and the second button. The mask
    // also lets through 6 and 7, which name no set and become vbOKOnly.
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
    // For vbYesNo, 256 gives index 1, vbNo; 512 gives 2, beyond the set, so vbYes.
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

}  // namespace codrovan
