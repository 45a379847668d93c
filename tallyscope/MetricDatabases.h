#pragma once
// The database manager window without its widgets: the folders the viewer searches for metrics
// databases (the "Path*" values of the settings section "Databases") and the database files found
// there, with adding and removing folders, and editing the header of, deleting or renaming a file.
// Every list is read from a new catalogue after each change but a delete or a rename, which change
// only their row. The layout rules of the window (in twips) are here too; ui/MetricDatabasesWindow
// mirrors the state.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tallyscope/MetricRead.h"

namespace codrovan {

class SettingsStore;
class UserPrompts;

class MetricDatabases {
  public:
    struct Services {
        SettingsStore* settings = nullptr;  // the viewer's store, which the catalogue reads too
        MetricRead::Services read;          // its settings are taken from `settings`
        UserPrompts* prompts = nullptr;     // null: the prompts of the process
        // The header editor (true when it saved); the folder picker (start folder, caption; "" on
        // Cancel); the user's documents folder.
        std::function<bool(const std::u16string& path)> editDatabase;
        std::function<std::u16string(const std::u16string& start, const std::u16string& caption)> pickFolder;
        std::function<std::u16string()> documentsFolder;
    };
    struct FileRow {
        std::u16string File, Path, Dazavaz;
        std::u16string Tag;  // the detail line: title, " - Date: " and the analysis date
    };
    struct Rect {
        int32_t Left = 0, Top = 0, Width = 0, Height = 0;
        bool operator==(const Rect&) const = default;
    };
    enum Control {
        lblSearchPaths,
        PathList,
        bAddPath,
        bRemovePath,
        Label2,
        FileList,
        lblFileDetails,
        bEditDatabase,
        bDeleteFile,
        bClose,
        kControlCount
    };
    static constexpr int32_t kMinWidth = 8000, kMinHeight = 5000;
    static constexpr int32_t kDesignWidth = 8280, kDesignHeight = 5190;

    explicit MetricDatabases(Services services);

    // Lists the folders and the files from a new catalogue; the detail line empties.
    void Refresh();
    int32_t Refreshes() const { return refreshes_; }

    const std::vector<std::u16string>& Paths() const { return paths_; }
    const std::vector<FileRow>& Rows() const { return rows_; }
    const std::u16string& FileDetails() const { return details_; }
    int32_t SelectedPath() const { return selectedPath_; }
    int32_t SelectedRow() const { return selectedRow_; }
    int32_t SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }

    void SelectPath(int32_t index);
    // A click on a row (-1: none) selects it and shows its detail line.
    void ClickRow(int32_t index);
    // A click on a column header: ascending, or the other way round for the current column.
    void ClickColumn(int32_t column);
    // The full path of the selected row; empty when none is selected.
    std::u16string SelectedFile() const;

    void AddPath();
    void RemovePath();
    void EditFile();
    void DeleteFile();
    void RenameFile();
    // A key in the file list: Delete without Shift, Ctrl or Alt deletes; true when it acted.
    bool FileListKey(int32_t keyCode, bool shift, bool ctrl, bool alt);

    // The controls' places for a client area (twips); the window is never smaller than the
    // minimum, so a smaller area is laid out as the minimum.
    static std::array<Rect, kControlCount> Layout(int32_t scaleWidth, int32_t scaleHeight);

  private:
    UserPrompts& Prompts() const;
    void Sort();

    Services services_;
    std::vector<std::u16string> paths_;
    std::vector<FileRow> rows_;
    std::u16string details_ = u"File details";
    int32_t selectedPath_ = -1, selectedRow_ = -1;
    int32_t sortColumn_ = 0;
    bool ascending_ = true;
    int32_t refreshes_ = 0;
};

}  // namespace codrovan
