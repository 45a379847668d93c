#include "mainwindow/QtPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <vector>

#include "analysis/startup/ProgramInfo.h"

namespace codrovan {

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

QString Title(const std::u16string& title) {
    return title.empty() ? QString::fromStdU16String(std::u16string(ProgramInfo::kTitle)) : Q(title);
}

}  // namespace

MsgBoxResult QtPrompts::MessageBox(const MessageBoxRequest& request) {
    QMessageBox box(Owner());
    box.setWindowTitle(Title(request.title));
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
    size_t defaultIndex = size_t(request.defaultButton) / 256;
    if (defaultIndex >= buttons.size()) defaultIndex = 0;
    box.setDefaultButton(buttons[defaultIndex].first);
    int clicked = box.exec();
    for (const auto& [button, result] : buttons)
        if (clicked == button) return result;
    // Closed without a button: what Esc gives, the cancelling button or the only one.
    for (const auto& [button, result] : buttons)
        if (result == R::vbCancel) return result;
    return buttons.size() == 1 ? buttons[0].second : DefaultAnswer(request.buttons, request.defaultButton);
}

std::optional<std::u16string> QtPrompts::InputBox(const InputBoxRequest& request) {
    bool ok = false;
    QString text = QInputDialog::getText(Owner(), Title(request.title), Q(request.prompt),
                                         request.password ? QLineEdit::Password : QLineEdit::Normal,
                                         Q(request.defaultText), &ok);
    if (!ok) return std::nullopt;
    return text.toStdU16String();
}

QStringList QtPrompts::NameFilters(const std::u16string& filter) {
    QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Windows filters often name their patterns in the description already ("Problem
        // filters (*.flt)"); Qt reads the patterns from those brackets, so they are not repeated.
        QString shown = parts[i].trimmed();
        if (shown.endsWith(QLatin1Char(')'))) {
            const qsizetype open = shown.lastIndexOf(QLatin1Char('('));
            QString named = shown.mid(open + 1, shown.size() - open - 2);
            named.replace(QLatin1Char(';'), QLatin1Char(' '));
            if (open >= 0 && named.simplified() == patterns.simplified()) {
                filters << shown.left(open) + QLatin1Char('(') + patterns + QLatin1Char(')');
                continue;
            }
        }
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

FileDialogAnswer QtPrompts::FileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(Owner(), Q(request.title), Q(request.initialFolder));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.save && !HasFlag(request.flags, FileDialogFlags::FileMustExist))
        dialog.setFileMode(QFileDialog::AnyFile);
    if (request.save && !HasFlag(request.flags, FileDialogFlags::OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[request.filterIndex - 1]);
    }
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(Q(request.defaultExtension));
    if (!request.initialName.empty()) dialog.selectFile(Q(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {u"", request.filterIndex};
    int index = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return {QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdU16String(),
            index >= 1 ? index : request.filterIndex};
}

std::u16string QtPrompts::FolderDialog(const FolderDialogRequest& request) {
    for (;;) {
        QString folder = QFileDialog::getExistingDirectory(Owner(), Q(request.title), Q(request.startFolder));
        if (folder.isEmpty()) return {};
        QFileInfo info(folder);
        if (request.requireWritable && !info.isWritable()) {
            QMessageBox::warning(Owner(), Title(request.title), QStringLiteral("Cannot write to ") + folder);
            continue;
        }
        if (request.requireEmpty && !QDir(folder).isEmpty()) {
            QMessageBox::warning(Owner(), Title(request.title), folder + QStringLiteral(" is not empty."));
            continue;
        }
        return info.absoluteFilePath().toStdU16String();
    }
}

}  // namespace codrovan
