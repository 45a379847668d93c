#pragma once
// The most recently used files of a window: a list of paths, newest first, kept in one section of
// the program's settings and shown as numbered items at the end of the File menu of every window
// that registered with it. The main window keeps one list of analysed project files ("Dazavaz
// files"), the super project window one of super project files; both show 8 and keep 16.
//
// A registered window's menu is a control array "mFileList" whose element 0 is a separator of the
// layout and whose elements 1 onward are loaded here. The owner adds a file it opened, removes one
// that failed to open, and asks for the file name of a clicked item's index.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/logic/MenuItemArray.h"

namespace codrovan {

class SettingsStore;

class FileList {
  public:
    // The list keeps its settings in store (the program's settings by default).
    FileList();
    explicit FileList(SettingsStore& store);

    // Shows maxSize entries and keeps twice as many, in the settings section; with hidePath the
    // menus show file names alone instead of compacted paths. Reads the list from the settings
    // (without showing it). Called once, before anything else.
    void Init(uint8_t maxSize, std::u16string_view section, bool hidePath = false);
    // Adds the window's "mFileList" array, hides its separator and fills it.
    void RegisterForm(MenuItemArray& form);
    // Removes every registration of the array; its menu stays as it is.
    void UnregisterForm(MenuItemArray& form);
    // Empties the menus and fills them again.
    void Show();
    // Puts the file at the top, stores the list and shows it. The file goes to the desktop's
    // recently used documents too.
    void AddFile(std::u16string_view newFilename);
    // Removes every entry that is the trimmed name, stores the list and shows it.
    void RemoveFile(std::u16string_view oldFilename);
    // While held, the list changes in memory and in the menus only, and the files added wait for
    // the desktop's recent documents; the release stores what changed, once.
    void HoldStores(bool hold);
    // Unloads the numbered items of every registered menu and hides the separators.
    void Hide();
    // Entry index (1 = newest); empty for 0 and for an index above the count.
    std::u16string GetFilename(int32_t index) const;
    // The numbered items enabled (no analysis runs) or disabled (one runs).
    void Enable();
    void Disable();
    // The number of entries.
    uint8_t GetSize() const { return static_cast<uint8_t>(files_.size()); }

  private:
    void LoadList();
    void SaveList();
    void RemoveAt(size_t index);
    void FillMenu(MenuItemArray& form);
    void EnableItems(bool enabled);

    SettingsStore& store_;
    uint8_t shown_ = 0;
    int32_t kept_ = 0;
    std::vector<std::u16string> files_;  // newest first
    std::u16string section_;
    bool compactDisplay_ = true;
    std::vector<MenuItemArray*> forms_;
    uint8_t shownItems_ = 0;
    bool held_ = false;
    bool listChanged_ = false;
    std::vector<std::u16string> recentDocuments_;
};

}  // namespace codrovan
