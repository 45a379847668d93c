/*
 * Drives the limit sets window: an action takes the chosen entry's item data as the set's id and
 * leaves the work to limits_. Add, EditOrView, Remove, Export and Import end in Done, which brings
 * the buttons in line with the list. Select and Close end the window through closed_ instead.
 */
#include "tallyscope/LimitMaintenance.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tallyscope/General.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan {

namespace {

void Warn(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(General::kProgramTitle));
}

constexpr uint32_t Flags(FileDialogFlags flags) {
    return static_cast<uint32_t>(flags);
}

}  // namespace

const uint32_t LimitMaintenance::kExportFlags =
    Flags(FileDialogFlags::OverwritePrompt | FileDialogFlags::PathMustExist |
          FileDialogFlags::NoReadOnlyReturn | FileDialogFlags::HideReadOnly);
const uint32_t LimitMaintenance::kImportFlags =
    Flags(FileDialogFlags::FileMustExist | FileDialogFlags::PathMustExist | FileDialogFlags::HideReadOnly |
          FileDialogFlags::DontAddToRecent);

// The list is filled first, because the buttons are derived from its selection.
LimitMaintenance::LimitMaintenance(SettingsStore& store) : limits_(store) {
    Refill();
    UpdateButtons();
}

void LimitMaintenance::Refill() {
    limits_.FillList(list_);
}

// Item data of 1 or more marks a user's set. No selection reads as 0, so Remove and Export go off
// both then and on a built-in set, while a built-in set can still be viewed and selected.
void LimitMaintenance::UpdateButtons() {
    const bool selected = list_.HasSelection();
    const bool userSet = list_.GetSelectedItemData() >= 1;
    buttons_.Add = true;
    buttons_.Import = true;
    buttons_.Edit = selected;
    buttons_.Select = selected;
    buttons_.Remove = userSet;
    buttons_.Export = userSet;
    buttons_.EditCaption = userSet ? u"&Edit" : u"&View";
}

// Runs after the list has its final state, and also after a cancelled or failed action, so the
// focus returns to the list each time.
void LimitMaintenance::Done() {
    UpdateButtons();
    ++focusRequests_;
}

void LimitMaintenance::Choose(int32_t index) {
    list_.Select(index);
    UpdateButtons();
}

void LimitMaintenance::Add() {
    limits_.Generate();
    limits_.Edit();
    Refill();
    Done();
}

void LimitMaintenance::EditOrView() {
    // Without a chosen entry the button is off; a stray press does nothing.
    if (list_.HasSelection()) {
        // Edit and View work on the set that limits_ holds, so the chosen one must be loaded
        // first.
        if (limits_.Load(static_cast<int16_t>(list_.GetSelectedItemData()))) {
            if (limits_.ReadOnly())
                limits_.View();
            else
                limits_.Edit();
            Refill();
        } else {
            Warn(u"Cannot load limits to edit.\r\n" + limits_.ErrorMessage);
        }
    }
    Done();
}

void LimitMaintenance::Remove() {
    const int32_t id = list_.GetSelectedItemData();
    if (id >= 1) {
        if (TheHost().Prompts().MsgBox(u"Delete the selected limits?", MsgBoxButtons::vbYesNo,
                                       MsgBoxIcon::vbQuestion,
                                       std::u16string(General::kProgramTitle)) == MsgBoxResult::vbYes) {
            limits_.Delete(static_cast<int16_t>(id));
            Refill();
        }
    }
    Done();
}

void LimitMaintenance::Export() {
    const int32_t id = list_.GetSelectedItemData();
    if (list_.HasSelection()) {
        // The set is loaded before the dialog opens, so a set that cannot be read gives a warning
        // and no file is asked for.
        if (!limits_.Load(static_cast<int16_t>(id))) {
            Warn(limits_.ErrorMessage);
        } else {
            int32_t filterIndex = 1;
            uint32_t flags = kExportFlags;
            const std::u16string file =
                FileDlg::GetSaveFilename(u"mtl", kExportFilter, filterIndex, u"", kExportTitle, flags, u"");
            if (!file.empty()) limits_.Export(file);
        }
    }
    Done();
}

void LimitMaintenance::Import() {
    int32_t filterIndex = 1;
    uint32_t flags = kImportFlags;
    const std::u16string file = FileDlg::GetOpenFilename(u"mtl", kImportFilter, filterIndex, u"", u"", flags);
    // An empty name means no file was chosen; the list is refilled just when the import reports
    // more than 0.
    if (!file.empty() && limits_.Import(file) > 0) Refill();
    Done();
}

void LimitMaintenance::Select() {
    if (!list_.HasSelection()) return;
    limits_.SetCurrentLimitID(static_cast<int16_t>(list_.GetSelectedItemData()));
    closed_ = true;
}

}  // namespace codrovan
