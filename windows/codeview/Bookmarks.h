#pragma once
// The user's bookmarks of code places, kept across runs in the settings section "Bookmarks". A
// bookmark names its place by the file's path, the module's qualified name, the procedure's display
// name and the view's top line, so that it outlives an analysis; after each analysis the names are
// resolved against the tables again. The main window shows the bookmarks in its "&Bookmarks" menu;
// choosing one raises Jump, whose handler shows the place.
//
// Stored values: key n (the position as decimal text) = path, tab, module, tab, procedure, tab,
// line; an empty value is a deleted bookmark whose slot a later Add reuses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/logic/MenuItemArray.h"

namespace codrovan {

class SettingsStore;

struct BookmarkRecord {
    std::u16string Filename;                       // full path
    std::u16string ModuleName;                     // qualified module name; empty for a bookmark on a file
    std::u16string ProcName;                       // procedure display name; empty for a file or module
    int32_t LineNr = 0;                            // 0-based top line of the view
    std::u16string Key;                            // path, tab, module and procedure in lower case
    int32_t FileNr = 0, ModuleNr = 0, ProcNr = 0;  // in the current analysis; 0 when not found
    int32_t TargetNumber = 0, TargetViewType = 0;  // what a jump shows
    bool Deleted = false;                          // a free slot
    bool Changed = false;                          // written at the next save
    bool Invalid = false;      // a stored value of other than four parts, or a file outside the analysis
    bool Approximate = false;  // the module or the procedure was not found: the target is the file or module
};

// The "&Bookmarks" menu as the bookmarks fill it.
class BookmarkMenu {
  public:
    virtual ~BookmarkMenu() = default;
    // "mViewBookmarksList": element 0 of the layout is hidden and never holds a bookmark.
    virtual MenuItemArray& BookmarkItems() = 0;
    virtual void SetSeparatorVisible(bool visible) = 0;  // above the bookmark items
    virtual void SetDeleteEnabled(bool enabled) = 0;     // "&Delete..."
    virtual void SetMenuEnabled(bool enabled) = 0;       // the "&Bookmarks" menu itself
};

// The dialog in which the user picks bookmarks to delete.
class BookmarkDeletion {
  public:
    virtual ~BookmarkDeletion() = default;
    virtual void AddItem(std::u16string_view text, int32_t itemData) = 0;
    // Shows the dialog modally; when the user saves, Delete is raised for every entry removed.
    virtual void Display(std::u16string_view dialogTitle) = 0;
    std::function<void(int32_t ID)> Delete;
};

class Bookmarks {
  public:
    // Reads the bookmarks from the settings (the program's by default) and resolves them.
    Bookmarks();
    explicit Bookmarks(SettingsStore& store);
    // Writes the changed bookmarks.
    ~Bookmarks();
    Bookmarks(const Bookmarks&) = delete;
    Bookmarks& operator=(const Bookmarks&) = delete;

    // Adds a bookmark, or moves the one of the same place to the line, and saves.
    void Add(std::u16string_view Filename, std::u16string_view ModuleName, std::u16string_view ProcName,
             int32_t LineNr);
    // The deletion dialog over the listed bookmarks; saves and lists again when something went.
    void Delete(BookmarkMenu& menu);
    // Raises Jump with the target of the bookmark at position bmk.
    void Jump(int32_t bmk);
    // Fills the bookmark menu, sorted by caption without regard to case.
    void List(BookmarkMenu& menu);
    // Reads every bookmark from the settings and resolves it against the tables.
    void Load();
    // Writes the changed bookmarks.
    void Save();
    // The deletion dialog's Delete: the bookmark at position ID is deleted.
    void Deletion_Delete(int32_t ID);

    int32_t Count() const { return static_cast<int32_t>(records_.size()); }
    // The bookmark at a position 1 to Count().
    const BookmarkRecord& Record(int32_t position) const {
        return records_[static_cast<size_t>(position - 1)];
    }

    // Raised by Jump: target number, target view type, top line.
    std::function<void(int32_t number, int32_t viewType, int32_t lineNr)> OnJump;
    // Makes the deletion dialog; set by the window (a test sets a double).
    std::function<std::unique_ptr<BookmarkDeletion>()> CreateDeletion;

  private:
    int32_t Find(const std::u16string& key) const;
    void MarkDeleted(int32_t position);
    void Resolve(int32_t position);

    SettingsStore& store_;
    std::vector<BookmarkRecord> records_;  // position n at n - 1
    int32_t nextFree_ = 1;
    bool deletedSomething_ = false;
};

}  // namespace codrovan
