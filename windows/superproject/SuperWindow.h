#pragma once
// The super project window without its widgets: it owns the window's SuperCv, keeps which list is
// shown with its filters and sort order, the project list, the recent definition files, the menu
// enabling, the stop button and the closing rules. The form (windows/superproject/ui/Super.h) shows what
// this asks through SuperView and passes the user's clicks and keys here.
//
// A load lets the window's events run at every gauge step, so a close can arrive while SuperCv is
// still reading. The close box is refused then; a close for another reason (the program ending)
// stops the load and is carried out once the command that runs the load has returned, so that the
// window and its SuperCv never go away under it.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/logic/FileList.h"
#include "windows/superproject/SuperCv.h"
#include "windows/superproject/SuperList.h"

namespace codrovan {

class MenuItemArray;

// What the controller asks of the form.
class SuperView {
  public:
    virtual ~SuperView() = default;
    virtual QuilGauge& Gauge() = 0;
    // Shown and enabled, or hidden and disabled.
    virtual void StopButton(bool shown) = 0;
    virtual void StopButtonEnabled(bool enabled) = 0;
    virtual void LoadingLabel(const std::u16string& text) = 0;
    virtual void Caption(const std::u16string& caption) = 0;
    virtual void BusyPointer(bool busy) = 0;
    // The project list: one line per project, "title<Tab>yyyy-mm-dd".
    virtual void ProjectList(const std::vector<std::u16string>& lines) = 0;
    // The list view with its columns, rows (in this order) and the labels above and below it.
    virtual void ShowList(const SuperList& list) = 0;
    virtual void DeadOnlyVisible(bool visible) = 0;
    virtual void FocusProjectList() = 0;
    // The add-in about box, centred over the window when it is visible, else on the screen.
    virtual void ShowAbout() = 0;
    virtual void ShowHelp(const std::u16string& topic) = 0;
    // The File menu's recent definition files ("mFileList").
    virtual MenuItemArray& FileListMenu() = 0;
    // Lets pending window events run (a click on the stop button among them).
    virtual void ProcessMessages() = 0;
    // Closes the window as a close from the program would.
    virtual void CloseWindow() = 0;
};

class SuperWindow final : private SuperCvWindow {
  public:
    // Texts of the window.
    static constexpr std::u16string_view kHint =
        u"Use Super Codrovan to combine several analyses to find dead code. First analyze a couple of "
        u"projects "
        u"in Codrovan and save the results as .sud files. Then add them here via the Project menu.";
    static constexpr std::u16string_view kAboutTitle = u"Super Codrovan";
    static constexpr std::u16string_view kAboutDescription =
        u"Super Codrovan combines analysis of projects that share some files. Find code left dead by all "
        u"your "
        u"projects. Save some analyses in the Pro menu. Then load them in Super Codrovan.";
    static constexpr std::u16string_view kHelpTopic = u"supercv.html";
    static constexpr std::u16string_view kRecentSection = u"Super project files";
    // (255, 174, 94) while loading; (128, 0, 0) after the stop button; OLE colours.
    static constexpr uint32_t kLoadingColour = 0x5EAEFF;
    static constexpr uint32_t kStoppedColour = 0x000080;

    // What the menus enable when they open.
    struct MenuState {
        bool fileNew = false, fileOpen = false, fileSave = false, fileSaveAs = false, fileClose = false;
        bool recentFiles = false;
        bool addProject = false, removeProject = false;
        bool reports = false;
        bool operator==(const MenuState&) const = default;
    };

    explicit SuperWindow(SuperView& view);
    ~SuperWindow() override;
    SuperWindow(const SuperWindow&) = delete;
    SuperWindow& operator=(const SuperWindow&) = delete;

    SuperCv& Cv() { return cv_; }
    const SuperCv& Cv() const { return cv_; }

    // Loading the window: the about box, the gauge colour, the recent definition files.
    void Load();
    // Super.Start: the window was shown; when it was not visible before, it shows the super project.
    void Start(bool wasVisible);
    // Unloading: the recent files leave the menu.
    void Unload();

    // ---- The lists.
    void ShowList();
    // The option buttons: 0 files, 1 procedures, 2 variables; "Dead only" shows for 1 and 2.
    void OptionClicked(int32_t option);
    void DeadOnlyClicked(bool checked);
    void SharedOnlyClicked(bool checked);
    // A click on the header of column (from 1): the same column again turns the order round.
    void ColumnClicked(int32_t column);
    const SuperList& List() const { return list_; }
    int32_t Option() const { return option_; }
    bool DeadOnly() const { return deadOnly_; }
    bool DeadOnlyVisible() const { return option_ != 0; }
    bool SharedOnly() const { return sharedOnly_; }
    int16_t SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }

    MenuState Menus() const;

    // ---- Commands (menus, the start of the program).
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    // A recent definition file of the File menu, by its menu index (1 = newest).
    void FileRecent(int32_t index);
    void AddProject();
    // Remove project: selected is the project list's selected line from 0, -1 when none.
    void RemoveProject(int32_t selected);
    void ReportWhatYouSee();
    void ReuseReport();
    void SuperReport();
    void Help();
    void Terminology();
    void About();
    void LoadSUP(const std::u16string& path);
    void LoadSUD(const std::u16string& path);

    // ---- Stopping and closing.
    void StopClicked();
    // Ctrl+Break: as the stop button, without its colour, while the stop button is enabled.
    void CtrlBreak();
    // Escape closes the window while nothing loads.
    void Escape();
    // Whether the window may close now. fromUser: the close box or the system menu.
    bool QueryClose(bool fromUser);
    // A close waits for the running load.
    bool ClosePending() const { return closePending_; }
    bool StopEnabled() const { return stopEnabled_; }

    FileList& RecentFiles() { return recent_; }

  private:
    // A command's span: a close asked for while it ran is carried out when the outermost ends.
    class Running {
      public:
        explicit Running(SuperWindow& window);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

      private:
        SuperWindow& window_;
    };

    // SuperCvWindow.
    QuilGauge& Gauge() override { return view_.Gauge(); }
    void StopButton(bool shown) override;
    void LoadingLabel(const std::u16string& text) override { view_.LoadingLabel(text); }
    void RefreshProjectList() override;
    void ShowDazavazs() override;
    void Caption(const std::u16string& caption) override { view_.Caption(caption); }
    void BusyPointer(bool busy) override { view_.BusyPointer(busy); }
    void RecentFileToTop(const std::u16string& path) override { recent_.AddFile(path); }
    void RemoveRecentFile(const std::u16string& path) override { recent_.RemoveFile(path); }

    void Sort();

    SuperView& view_;
    SuperCv cv_;
    FileList recent_;
    bool recentRegistered_ = false;
    SuperList list_;
    int32_t option_ = 0;
    bool deadOnly_ = false;
    bool sharedOnly_ = false;
    int16_t sortColumn_ = 1;
    bool descending_ = false;
    bool stopEnabled_ = false;
    int depth_ = 0;
    bool closePending_ = false;
};

}  // namespace codrovan
