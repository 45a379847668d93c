/*
 * Holds the state behind the database manager window: search folders, files found in them, the
 * selection in both lists, sort order and detail line. Refresh fills both lists from a new
 * catalogue through two small adapter classes and then sorts the files. The file actions start
 * from SelectedFile, so a row has to be chosen with ClickRow first. Adding or removing a folder
 * writes the settings and then refreshes to read the change back, while deleting or renaming a
 * file patches its row.
 */
#include "tallyscope/MetricDatabases.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/mtxfile/MtxSearchFolders.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "vbruntime/WINDIR.h"

namespace codrovan {
namespace {

// Lets the catalogue write its folder list into a plain vector. Refresh does not empty that vector
// itself, so old entries go only when the catalogue calls Clear.
class PathTarget final : public ListTarget {
  public:
    explicit PathTarget(std::vector<std::u16string>& items) : items_(items) {}
    void Clear() override { items_.clear(); }
    void AddItem(const std::u16string& text) override { items_.push_back(text); }
    void AddItemWithData(const std::u16string& text, int32_t) override { items_.push_back(text); }
    int32_t FindItemData(int32_t) const override { return -1; }
    void Select(int32_t) override {}
    int32_t GetSelectedItemData() const override { return 0; }
    void SetTag(const std::u16string&) override {}

  private:
    std::vector<std::u16string>& items_;
};

class RowTarget final : public ListViewTarget {
  public:
    explicit RowTarget(std::vector<MetricDatabases::FileRow>& rows) : rows_(rows) {}
    void Clear() override { rows_.clear(); }
    void AddItem(const std::u16string& text, const std::u16string& folder, const std::u16string& project,
                 const std::u16string& tag) override {
        // The four texts fill FileRow by position, so reordering the fields of that struct would
        // silently mix up the columns.
        rows_.push_back({text, folder, project, tag});
    }

  private:
    std::vector<MetricDatabases::FileRow>& rows_;
};

void Warn(UserPrompts& prompts, const std::u16string& text) {
    prompts.MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

// The error text VB users know for an error number where it differs from the system's.
std::u16string ErrorDescription(int err) {
    if (err == EEXIST) return u"File already exists";
    return FromUtf8(std::strerror(err));
}

}  // namespace

MetricDatabases::MetricDatabases(Services services) : services_(std::move(services)) {
    // Replaces whatever store the read services came with: AddPath and RemovePath must write to
    // the store the next catalogue reads, or Refresh would not show the change.
    services_.read.settings = services_.settings;
}

UserPrompts& MetricDatabases::Prompts() const {
    return services_.prompts != nullptr ? *services_.prompts : TheHost().Prompts();
}

void MetricDatabases::Refresh() {
    MetricRead catalogue(services_.read);
    ++refreshes_;
    PathTarget paths(paths_);
    catalogue.ListDatabaseSearchPaths(paths);
    RowTarget rows(rows_);
    catalogue.ListDatabases(rows);
    // Keeps the folder selection by index, pulled back to the new end: with index 3 and three
    // folders left it becomes 2. No selection stays -1.
    selectedPath_ = paths_.empty() ? -1 : std::min(selectedPath_, static_cast<int32_t>(paths_.size()) - 1);
    selectedRow_ = -1;
    Sort();
    details_.clear();
}

void MetricDatabases::Sort() {
    const int32_t column = sortColumn_;
    auto key = [column](const FileRow& row) -> const std::u16string& {
        return column == 1 ? row.Path : column == 2 ? row.Dazavaz : row.File;
    };
    // Both directions compare strictly, as the sort requires. Rows with equal keys keep their
    // earlier order, so sorting by name and then by folder leaves the names sorted inside each
    // folder.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const FileRow& a, const FileRow& b) {
        const int order = TextView::CompareNoCase(key(a), key(b));
        return ascending_ ? order < 0 : order > 0;
    });
}

void MetricDatabases::SelectPath(int32_t index) {
    selectedPath_ = index >= 0 && index < static_cast<int32_t>(paths_.size()) ? index : -1;
}

void MetricDatabases::ClickRow(int32_t index) {
    selectedRow_ = index >= 0 && index < static_cast<int32_t>(rows_.size()) ? index : -1;
    if (selectedRow_ >= 0) details_ = rows_[static_cast<size_t>(selectedRow_)].Tag;
}

void MetricDatabases::ClickColumn(int32_t column) {
    if (column < 0 || column > 2) return;
    // Taken before the sort, because afterwards the old index may belong to another row.
    std::u16string selectedFile = SelectedFile();
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    Sort();
    // The selection follows its row.
    selectedRow_ = -1;
    // Without a selection the loop does not run. There is no break, so of two rows with the same
    // path the last is selected.
    for (size_t i = 0; i < rows_.size() && !selectedFile.empty(); ++i)
        if (Filename::ResolvePath(rows_[i].Path, rows_[i].File) == selectedFile)
            selectedRow_ = static_cast<int32_t>(i);
}

std::u16string MetricDatabases::SelectedFile() const {
    // The index is either -1 or valid: ClickRow checks it, and Refresh, ClickColumn and DeleteFile
    // reset it when the rows change. The indexing below relies on that.
    if (selectedRow_ < 0) return {};
    const FileRow& row = rows_[static_cast<size_t>(selectedRow_)];
    return Filename::ResolvePath(row.Path, row.File);
}

void MetricDatabases::AddPath() {
    std::u16string start;
    if (selectedPath_ >= 0)
        start = paths_[static_cast<size_t>(selectedPath_)];
    else if (!paths_.empty())
        start = paths_.front();
    else
        start = services_.documentsFolder ? services_.documentsFolder()
                                          : WINDIR::GetSpecialFolder(WINDIR::kCsidlPersonal);
    std::u16string folder;
    if (services_.pickFolder) {
        folder = services_.pickFolder(start, u"Select directory");
    } else {
        FolderDialogRequest request;
        request.title = u"Select directory";
        request.startFolder = start;
        folder = Prompts().FolderDialog(request);
    }
    if (folder.empty()) return;
    MtxSearchFolders::StoreInRegistry(*services_.settings, folder);
    Refresh();
}

void MetricDatabases::RemovePath() {
    if (selectedPath_ >= 0) {
        const std::u16string wanted = TextView::Lower(paths_[static_cast<size_t>(selectedPath_)]);
        // The list holds no value names, so the stored value is found again by its text, ignoring
        // case. The loop ends at the first match; a second value with the same folder stays in the
        // store.
        for (const auto& [name, value] : services_.settings->ReadSection(MtxSearchFolders::kSection)) {
            if (TextView::Lower(name).starts_with(u"path") && TextView::Lower(value) == wanted) {
                services_.settings->DeleteValue(MtxSearchFolders::kSection, name);
                break;
            }
        }
    }
    Refresh();
}

void MetricDatabases::EditFile() {
    const std::u16string path = SelectedFile();
    if (path.empty() || !services_.editDatabase) return;
    if (services_.editDatabase(path)) Refresh();
}

void MetricDatabases::DeleteFile() {
    const std::u16string path = SelectedFile();
    if (path.empty()) return;
    if (!Filename::FileExists(path)) {
        Warn(Prompts(), u"File " + path + u" doesn't exist.");
        return;
    }
    // The second button, No, is the default, so a stray Enter does not delete the file.
    if (Prompts().MsgBox(u"Delete disk file " + path + u"?", MsgBoxButtons::vbYesNo, MsgBoxIcon::vbQuestion,
                         u"", MsgBoxDefaultButton::vbDefaultButton2) != MsgBoxResult::vbYes)
        return;
    if (::unlink(ToUtf8(path).c_str()) != 0) {
        // Saved at once, since building the message can change errno.
        const int err = errno;
        Warn(Prompts(), u"Error #" + TextView::Number(VBError::NumberFromErrno(err)) + u" deleting file " +
                            path + u": " + ErrorDescription(err));
        return;
    }
    // After the erase the same index would mean the following row, hence the reset.
    rows_.erase(rows_.begin() + selectedRow_);
    selectedRow_ = -1;
}

void MetricDatabases::RenameFile() {
    const std::u16string path = SelectedFile();
    if (path.empty()) return;
    if (!Filename::FileExists(path)) {
        Warn(Prompts(), u"File not found: \r\n" + path);
        return;
    }
    FileDialogRequest request;
    request.save = true;
    request.title = u"Rename " + Filename::GetName(path) + u" as";
    request.initialFolder = Filename::GetDirectory(path);
    request.defaultExtension = u"mtx";
    request.filter = u"Tallyscope database (*.mtx)|*.mtx";
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::PathMustExist |
                    FileDialogFlags::NoReadOnlyReturn | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::NoChangeDir;
    const std::u16string target = Prompts().FileDialog(request).path;
    if (target.empty()) return;
    // Compared without case, so renaming a.mtx to A.mtx is turned down too.
    if (TextView::Lower(target) == TextView::Lower(path)) {
        Warn(Prompts(), u"Old and new filename are the same.");
        return;
    }
    if (TextView::Lower(Filename::GetExtension(target)) != u"mtx") {
        Warn(Prompts(), u"New filename extension is not .mtx.");
        return;
    }
    // VB's Name never replaces a file; rename(2) would, destroying the other database.
    if (::renameat2(AT_FDCWD, ToUtf8(path).c_str(), AT_FDCWD, ToUtf8(target).c_str(), RENAME_NOREPLACE) !=
        0) {
        Warn(Prompts(), u"Error renaming: " + ErrorDescription(errno));
        return;
    }
    // The row keeps its place until the next sort, even if its new name belongs elsewhere.
    if (Filename::FileExists(target) && selectedRow_ >= 0) {
        FileRow& row = rows_[static_cast<size_t>(selectedRow_)];
        row.File = Filename::GetName(target);
        row.Path = Filename::GetDirectory(target);
    }
}

bool MetricDatabases::FileListKey(int32_t keyCode, bool shift, bool ctrl, bool alt) {
    constexpr int32_t kDelete = 46;
    // Once past this test the key counts as handled, even when the user answers No or the file is
    // gone.
    if (keyCode != kDelete || shift || ctrl || alt || selectedRow_ < 0) return false;
    DeleteFile();
    return true;
}

std::array<MetricDatabases::Rect, MetricDatabases::kControlCount> MetricDatabases::Layout(
    int32_t scaleWidth, int32_t scaleHeight) {
    const int32_t w = std::max(scaleWidth, kMinWidth), h = std::max(scaleHeight, kMinHeight);
    // The rows follow the order of the Control enum, which indexes the array; each gives Left,
    // Top, Width and Height.
    std::array<Rect, kControlCount> r = {{{120, 60, 990, 195},
                                          {60, 360, 6690, 1020},
                                          {6840, 360, 1335, 375},
                                          {6840, 840, 1335, 375},
                                          {120, 1560, 1905, 195},
                                          {60, 1800, 8115, 2535},
                                          {120, 4440, 8055, 315},
                                          {60, 4740, 1335, 375},
                                          {1500, 4740, 1335, 375},
                                          {6840, 4740, 1335, 375}}};
    // The order of these steps matters, as later ones use earlier results. For a height of 5190
    // the detail label lands at 5190 - 315 - 375 - 60 = 4440, and the file list then gets a height
    // of 4440 - 1800 - 60 = 2580.
    r[lblFileDetails].Top = h - r[lblFileDetails].Height - r[bEditDatabase].Height - 60;
    r[lblFileDetails].Width = w - 2 * r[lblFileDetails].Left;
    r[bEditDatabase].Top = h - r[bEditDatabase].Height - 60;
    r[bDeleteFile].Top = r[bEditDatabase].Top;
    r[bClose].Left = w - r[bClose].Width - 60;
    r[bClose].Top = r[bEditDatabase].Top;
    r[FileList].Width = w - 2 * r[FileList].Left;
    r[FileList].Height = r[lblFileDetails].Top - r[FileList].Top - 60;
    r[bAddPath].Left = r[bClose].Left;
    r[bRemovePath].Left = r[bClose].Left;
    // Needs the Left just taken from bClose: at width 8280 that is 6885, which leaves 6885 - 60 -
    // 60 = 6765.
    r[PathList].Width = r[bAddPath].Left - r[PathList].Left - 60;
    r[lblSearchPaths].Width = r[PathList].Width;
    return r;
}

}  // namespace codrovan
