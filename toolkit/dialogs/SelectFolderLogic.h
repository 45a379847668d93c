#pragma once
// The folder picker without its window: the name box, the folder the list shows, the drive (mount
// point) list, the enabled states of the buttons and the checks of "&Select". The window shows
// what this says and reports what the user does.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

// What UpdateControls sets.
struct SelectFolderControls {
    bool nameRed = true;
    bool selectEnabled = false;
    bool warnVisible = false;
    std::u16string warnText;
    bool deleteVisible = false;
    bool createEnabled = false;
    bool viewEnabled = false;
    bool operator==(const SelectFolderControls&) const = default;
};

// One row of the folder list: the ancestors of the folder shown (index below -1), the folder
// itself (-1) and its subfolders (from 0), each with its full path.
struct FolderListEntry {
    std::u16string path;
    std::u16string text;  // the last component ("/" for the root)
    int index = -1;
};

// The file system calls the dialog makes, replaceable in tests.
struct SelectFolderCalls {
    // Creates path exclusively (a file made there meanwhile is never overwritten) and writes the
    // content; 0 and "" on success, else a VB error number and its text.
    std::function<std::pair<int, std::u16string>(const std::u16string& path, const std::string& content)>
        createFile;
    std::function<void(const std::u16string& path)> removeFile;
    // The mount points of the machine, in the order the system lists them.
    std::function<std::vector<std::u16string>()> mountPoints;
    // 0 when the folder can be listed, else the errno value.
    std::function<int(const std::u16string& folder)> openFolder;
    static SelectFolderCalls Real();
};

class SelectFolderLogic {
  public:
    SelectFolderLogic(bool requireEmpty, bool requireWritable,
                      SelectFolderCalls calls = SelectFolderCalls::Real());

    bool Accepted() const { return accepted_; }
    bool RequireEmpty() const { return requireEmpty_; }
    bool RequireWritable() const { return requireWritable_; }
    const std::u16string& Name() const { return name_; }
    const std::u16string& ListFolder() const { return listFolder_; }
    const std::u16string& Drive() const { return drive_; }
    const SelectFolderControls& Controls() const { return controls_; }

    // Opening: the lists on path (its nearest existing ancestor, else the program's folder).
    void ShowFolder(std::u16string_view path);
    // GetAnyFolder with SuggestNewDirectory: the name box back to the default after positioning.
    void SetNameOnly(std::u16string_view text);
    // The user typed in the name box; an existing absolute folder moves the list along.
    void NameEdited(std::u16string_view text);
    // The list moved to folder (navigation, double-click, drive change).
    void ListMoved(std::u16string_view folder);
    std::vector<FolderListEntry> ListEntries() const;

    std::vector<std::u16string> Drives() const;
    // The mount point holding path (the longest that prefixes it).
    std::u16string DriveOf(std::u16string_view path) const;
    // The user chose another drive: the list on it, or a warning and the drive back.
    void DriveChanged(std::u16string_view mountPoint);

    bool IsExistingFolder() const;
    void UpdateControls();

    // The buttons.
    void Create();
    void DeleteAllFiles();
    void View();
    // True (and Accepted) when the name box passes every check; the window then hides.
    bool Select();

    bool AcceptFolder(std::u16string_view path);
    bool TestWritable(std::u16string_view folder);

    // The mount points of a mounts table (/proc/self/mounts), without the system's own file systems.
    static std::vector<std::u16string> ParseMounts(std::string_view table);

  private:
    void SetList(std::u16string_view folder);

    bool requireEmpty_;
    bool requireWritable_;
    SelectFolderCalls calls_;
    bool accepted_ = false;
    bool syncingList_ = false;
    std::u16string name_;
    std::u16string listFolder_;
    std::u16string drive_;
    SelectFolderControls controls_;
};

}  // namespace codrovan
