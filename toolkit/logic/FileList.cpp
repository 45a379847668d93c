#include "toolkit/logic/FileList.h"

#include <algorithm>
#include <utility>

#include "platform/InternalError.h"
#include "platform/SettingsStore.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/TextView.h"
#include "vbruntime/WINDIR.h"

namespace codrovan {
namespace {

constexpr int32_t kMostStored = 100;
// The names shown in menus are cut to this many characters.
constexpr int32_t kCompactLength = 40;

std::u16string Number(int64_t n) {
    return PROFILE32::ToSettingText(n);
}

std::u16string FileKey(int64_t n) {
    return u"File" + Number(n);
}

}  // namespace

FileList::FileList() : FileList(SettingsStore::Instance()) {}
FileList::FileList(SettingsStore& store) : store_(store) {}

void FileList::Init(uint8_t maxSize, std::u16string_view section, bool hidePath) {
    shown_ = maxSize;
    kept_ = 2 * static_cast<int32_t>(maxSize);
    section_ = std::u16string(section);
    compactDisplay_ = !hidePath;
    files_.clear();
    LoadList();
}

void FileList::LoadList() {
    const int32_t stored =
        PROFILE32::ReadSettingInRange<int32_t>(store_, section_, u"Files", 0, 0, kMostStored);
    files_.clear();
    for (int32_t i = 1; i <= stored && static_cast<int32_t>(files_.size()) < kept_; ++i) {
        std::u16string entry(
            TextView::Trim(PROFILE32::ReadSetting<std::u16string>(store_, section_, FileKey(i), u"")));
        if (entry.empty()) continue;
        // A file gone from a local disk is gone; one on a removable, network or unknown drive may
        // only be out of reach for now. On Linux the drive of a path is the mount that holds it.
        const DriveType type = Filename::GetDriveType(entry);
        if ((type == DriveType::Fixed || type == DriveType::RamDisk) && !Filename::PathExists(entry))
            continue;
        files_.push_back(std::move(entry));
    }
}

void FileList::SaveList() {
    if (held_) {
        listChanged_ = true;
        return;
    }
    // One change of the section, so that no crash leaves a count without its entries; values that
    // are not the list's stay.
    std::vector<std::pair<std::u16string, std::u16string>> values;
    values.emplace_back(u"Files", Number(static_cast<int64_t>(files_.size())));
    for (size_t i = 0; i < files_.size(); ++i)
        values.emplace_back(FileKey(static_cast<int64_t>(i + 1)), files_[i]);
    for (auto& [name, value] : store_.ReadSection(section_)) {
        bool ours = SettingsStore::FoldCase(name) == u"files";
        for (int32_t n = 1; n <= kept_ && !ours; ++n)
            ours = SettingsStore::FoldCase(name) == SettingsStore::FoldCase(FileKey(n));
        if (!ours) values.emplace_back(std::move(name), std::move(value));
    }
    try {
        store_.ReplaceSection(section_, values);
    } catch (...) {
        // A store that cannot be written keeps the list in memory; the next change tries to store
        // it again.
        InternalError::PassOver("FileList.Save");
    }
}

void FileList::RegisterForm(MenuItemArray& form) {
    forms_.push_back(&form);
    form.SetVisible(0, false);
    FillMenu(form);
}

void FileList::UnregisterForm(MenuItemArray& form) {
    for (size_t i = forms_.size(); i-- > 0;)
        if (forms_[i] == &form) forms_.erase(forms_.begin() + static_cast<std::ptrdiff_t>(i));
}

void FileList::Show() {
    Hide();
    for (MenuItemArray* form : forms_) FillMenu(*form);
}

void FileList::AddFile(std::u16string_view newFilename) {
    if (held_)
        recentDocuments_.emplace_back(newFilename);
    else
        WINDIR::AddToRecentDocs(newFilename);
    if (!files_.empty() && files_.front() == newFilename) return;
    const std::u16string name(TextView::Trim(newFilename));
    RemoveFile(name);
    if (static_cast<int32_t>(files_.size()) >= kept_)
        files_.resize(static_cast<size_t>(std::max(kept_ - 1, 0)));
    files_.insert(files_.begin(), name);
    SaveList();
    Show();
}

void FileList::RemoveFile(std::u16string_view oldFilename) {
    // Paths compare exactly: two Linux files that differ only in letter case are two files.
    const std::u16string_view key = TextView::Trim(oldFilename);
    for (;;) {
        auto found = std::find(files_.rbegin(), files_.rend(), key);
        if (found == files_.rend()) break;
        RemoveAt(static_cast<size_t>(std::distance(found, files_.rend()) - 1));
        SaveList();
    }
    Show();
}

void FileList::HoldStores(bool hold) {
    if (hold == held_) return;
    held_ = hold;
    if (hold) return;
    for (const std::u16string& file : std::exchange(recentDocuments_, {})) WINDIR::AddToRecentDocs(file);
    if (std::exchange(listChanged_, false)) SaveList();
}

void FileList::RemoveAt(size_t index) {
    if (index < files_.size()) files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::u16string FileList::GetFilename(int32_t index) const {
    if (index < 1 || index > static_cast<int32_t>(files_.size())) return {};
    return files_[static_cast<size_t>(index - 1)];
}

void FileList::Hide() {
    for (MenuItemArray* form : forms_) {
        for (int32_t i = 1; i <= shownItems_; ++i) form->Unload(i);
        form->SetVisible(0, false);
    }
    shownItems_ = 0;
}

void FileList::FillMenu(MenuItemArray& form) {
    if (files_.empty()) return;
    form.SetVisible(0, true);
    const int32_t items = std::min<int32_t>(static_cast<int32_t>(files_.size()), shown_);
    for (int32_t i = 1; i <= items; ++i) {
        if (i > form.UBound()) form.Load(i);
        const std::u16string& entry = files_[static_cast<size_t>(i - 1)];
        // The digits 1 to 9 are the items' access keys; later numbers have none.
        std::u16string caption = (i <= 9 ? u"&" : u"") + Number(i) + u" ";
        caption += MenuCaptionText(compactDisplay_ ? Filename::CompactPath(entry, kCompactLength)
                                                   : Filename::GetName(entry));
        form.SetCaption(i, caption);
        form.SetVisible(i, true);
    }
    shownItems_ = static_cast<uint8_t>(items);
}

void FileList::Enable() {
    EnableItems(true);
}

void FileList::Disable() {
    EnableItems(false);
}

void FileList::EnableItems(bool enabled) {
    for (MenuItemArray* form : forms_)
        for (int32_t i = 1; i <= shownItems_ && i <= form->UBound(); ++i) form->SetEnabled(i, enabled);
}

}  // namespace codrovan
