/*
 * Turns a FileDialogCall into a QFileDialog, runs it modally and reports the chosen path with the
 * name filter in use. The owner function is called at each Show, so the parent is the window it
 * gives at that moment.
 */
#include "toolkit/dialogs/ui/QtFileDialogBackend.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/UserPrompts.h"

namespace codrovan {

FileDialogOutcome QtFileDialogBackend::Show(const FileDialogCall& call) {
    QFileDialog dialog(owner_ ? owner_() : nullptr, QString::fromStdU16String(call.title),
                       QString::fromStdU16String(call.initialFolder));
    const auto flags = FileDialogFlags(call.flags);
    dialog.setAcceptMode(call.isSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!call.isSave && HasFlag(flags, FileDialogFlags::FileMustExist)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    // QFileDialog asks before overwriting by default, so the question is switched off unless the
    // flag requests it.
    if (call.isSave && !HasFlag(flags, FileDialogFlags::OverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const std::u16string& filter : call.nameFilters) filters << QString::fromStdU16String(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: 2 selects filters[1]. Values outside the list leave Qt's own
        // choice.
        if (call.filterIndex >= 1 && call.filterIndex <= filters.size())
            dialog.selectNameFilter(filters[call.filterIndex - 1]);
    }
    if (!call.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdU16String(call.defaultExtension));
    if (!call.initialName.empty()) dialog.selectFile(QString::fromStdU16String(call.initialName));
    FileDialogOutcome outcome;
    // A cancelled dialog returns the caller's filter index and flags unchanged.
    outcome.filterIndex = call.filterIndex;
    outcome.flags = call.flags;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return outcome;
    outcome.path = dialog.selectedFiles().first().toStdU16String();
    const int index = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    // An unlisted filter gives -1 + 1 = 0, and the caller's index stays.
    if (index >= 1) outcome.filterIndex = index;
    return outcome;
}

}  // namespace codrovan
