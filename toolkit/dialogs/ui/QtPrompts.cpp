/*
 * Puts the program's questions to the user through Qt and translates the answers back into the
 * request types' terms. Message and input boxes are built here, while file and folder questions
 * pass to FileDlg and SelectFolder. Except for file dialogs, which get no owner here, each
 * question asks Owner() for its parent window when it is shown.
 */
#include "toolkit/dialogs/ui/QtPrompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <vector>

#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

namespace {

using QtText::Q;

QString Title(const std::u16string& title) {
    return title.empty() ? QString::fromStdU16String(std::u16string(ProgramInfo::kTitle)) : Q(title);
}

}  // namespace

// The title is the request's own, else messageTitle_, else the program title that Title supplies.
// The button set is kept as pairs of Qt button and result, and this one table serves for adding
// the buttons, choosing the default and translating the click.
MsgBoxResult QtPrompts::MessageBox(const MessageBoxRequest& request) {
    QMessageBox box(Owner());
    box.setWindowTitle(Title(request.title.empty() ? messageTitle_ : request.title));
    box.setText(Q(request.text));
    switch (request.icon) {
        case MsgBoxIcon::vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgBoxIcon::vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgBoxIcon::vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgBoxIcon::vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgBoxIcon::None:
            break;
    }
    using B = QMessageBox::StandardButton;
    using R = MsgBoxResult;
    std::vector<std::pair<B, R>> buttons;
    switch (request.buttons) {
        case MsgBoxButtons::vbOKOnly:
            buttons = {{B::Ok, R::vbOK}};
            break;
        case MsgBoxButtons::vbOKCancel:
            buttons = {{B::Ok, R::vbOK}, {B::Cancel, R::vbCancel}};
            break;
        case MsgBoxButtons::vbAbortRetryIgnore:
            buttons = {{B::Abort, R::vbAbort}, {B::Retry, R::vbRetry}, {B::Ignore, R::vbIgnore}};
            break;
        case MsgBoxButtons::vbYesNoCancel:
            buttons = {{B::Yes, R::vbYes}, {B::No, R::vbNo}, {B::Cancel, R::vbCancel}};
            break;
        case MsgBoxButtons::vbYesNo:
            buttons = {{B::Yes, R::vbYes}, {B::No, R::vbNo}};
            break;
        case MsgBoxButtons::vbRetryCancel:
            buttons = {{B::Retry, R::vbRetry}, {B::Cancel, R::vbCancel}};
            break;
    }
    for (const auto& [button, result] : buttons) box.addButton(button);
    // The default button comes in steps of 256: 0 is the first, 256 the second, 512 the third. A
    // position the set doesn't have falls back to the first, as 512 does with Yes and No: 512 /
    // 256 = 2, and there are only two buttons.
    size_t defaultIndex = size_t(request.defaultButton) / 256;
    if (defaultIndex >= buttons.size()) defaultIndex = 0;
    box.setDefaultButton(buttons[defaultIndex].first);
    int clicked = box.exec();
    for (const auto& [button, result] : buttons)
        if (clicked == button) return result;
    // Closed without a button: what Esc gives, the cancelling button or the only one.
    for (const auto& [button, result] : buttons)
        if (result == R::vbCancel) return result;
    // Of the sets above, only Abort/Retry/Ignore and Yes/No get as far as DefaultAnswer, having
    // neither a Cancel nor a single button.
    return buttons.size() == 1 ? buttons[0].second : DefaultAnswer(request.buttons, request.defaultButton);
}

// ok separates cancelling from confirming an empty box: the first gives nullopt, the second an
// empty string.
std::optional<std::u16string> QtPrompts::InputBox(const InputBoxRequest& request) {
    bool ok = false;
    QString text = QInputDialog::getText(Owner(), Title(request.title), Q(request.prompt),
                                         request.password ? QLineEdit::Password : QLineEdit::Normal,
                                         Q(request.defaultText), &ok);
    if (!ok) return std::nullopt;
    return text.toStdU16String();
}

QStringList QtPrompts::NameFilters(const std::u16string& filter) {
    QStringList filters;
    for (const std::u16string& one : FileDlg::NameFilters(filter)) filters << Q(one);
    return filters;
}

FileDialogAnswer QtPrompts::FileDialog(const FileDialogRequest& request) {
    // Every caller's dialog goes through FileDlg, so they share the folder last used; FileDlg shows
    // the host's dialog, the desktop's in the program (tests put in a fake).
    int32_t filterIndex = request.filterIndex;
    // The request is const, so the filter index and flags are passed as local copies. The answer
    // carries filterIndex as it stands after the call; flags is dropped.
    uint32_t flags = uint32_t(request.flags);
    const std::u16string path =
        FileDlg::ShowFileDialog(request.save, request.defaultExtension, request.filter, filterIndex,
                                request.initialFolder, request.title, flags, request.initialName);
    return {path, filterIndex};
}

std::u16string QtPrompts::FolderDialog(const FolderDialogRequest& request) {
    // requireEmpty takes precedence: suggestNewFolder counts only when any folder will do.
    if (request.requireEmpty)
        return SelectFolder::GetEmptyFolder(request.startFolder, true, request.title, request.requireWritable,
                                            Owner());
    return SelectFolder::GetAnyFolder(request.startFolder, request.title, request.requireWritable,
                                      request.suggestNewFolder, Owner());
}

}  // namespace codrovan
