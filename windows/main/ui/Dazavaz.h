#pragma once
// The analyzer's main window: the toolbar strip, the project tree and the code view divided by the
// vertical bar, the details panel under the horizontal bar, the status bar and the start page that
// covers the panes until an analysis starts. The panes are placed by the layout arithmetic of
// DazavazLayout (no docks, no layouts); the window follows the analysis driver through its
// callbacks and offers after each phase what the phase allows (DazavazState).
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "startup/StartupServices.h"
#include "windows/main/DazavazCommandTable.h"
#include "windows/main/DazavazLayout.h"
#include "windows/main/DazavazMenus.h"
#include "windows/main/DazavazState.h"
#include "windows/main/DazavazView.h"
#include "windows/main/TutorialLogic.h"
#include "windows/problemlist/FilterEditorLogic.h"

class QAction;
class QMenu;

namespace codrovan {

// What the analyzer gives back at the program's end (DazavazMainModule::EndProgram): the name
// lookup table, whose run files go with it.
void ReleaseAnalyzerData();

class AdPicture;
class Bookmarks;
class CodeViewWidget;
class CvStatusBar;
class DDEForm;
class DazavazKeyPreview;
class InternalErrorBoxes;
class DazavazBookmarkMenu;
class DazavazReportHost;
class ReportHost;
class DazavazTreeOwner;
class DazavazTreePane;
class FileList;
class History;
class CodeViewEvents;
class HoverButton;
class MenuControlArray;
class ProbView;
class QuilGauge;
class Splitter;

// The windows of later issues that the life cycle tells about an analysis; null while not loaded.
class TutorialWindow {
  public:
    virtual ~TutorialWindow() = default;
    virtual void ShowPage(int32_t page) = 0;
    virtual void AnalysisReady() = 0;
};
class TomewrightWindow {
  public:
    virtual ~TomewrightWindow() = default;
    virtual void Update() = 0;
};

class Dazavaz final : public MainWindowHost, public TutorialOwner {
  public:
    Dazavaz();
    ~Dazavaz() override;

    // MainWindowHost.
    void Load() override;
    void EnableProbView() override;
    bool ProbViewEnabled() const override;
    void Show() override;
    void Refresh() override;
    void InitImages() override;
    std::u16string Caption() const override;
    MenuItemHandle& HelpTutorialMenuItem() override;
    int StartAnalysis(std::u16string_view file) override;
    void ShowAbout() override;

    // "&Analyze...": a warning while an analysis runs, else the analysis of a file the user picks.
    void FileOpen();
    // The same input analysed again; nothing while an analysis runs.
    void Reanalyze();
    // Whether an input is open (what "&Reanalyze" needs).
    bool HasInput() const;
    // A recent file's menu item: analyses entry index of the list; a file that fails to open
    // leaves the list. Index 0 (the separator) and below do nothing.
    void OpenRecentFile(int32_t index);
    void UpdateFonts();
    void SetProbViewToHSplit();

    // The analysis driver's callbacks.
    bool StartAnalysis1();
    // Shows the opened analysis (caption, recent files, menus, tree); a new one is counted too.
    bool StartAnalysis2(bool newAnalysis = true);
    void Phase1Done();
    void Phase2Done();
    // Writes the settings the start of the last analysis changed, if not yet written.
    void StoreAfterAnalysis();
    // The open item lists windows: new rows after phase 2, new fonts after the font options.
    static void ThingListsShowData();
    static void ThingListsUpdateFonts();
    void EndAnalysis();
    void CloseDazavaz();
    // A reanalysis cancelled in its file selection: the previous analysis is back in the tables,
    // and the window shows it again as after its phases.
    void AnalysisRestored();

    // A click on an item of the menu tables: a Report menu page writes the page the item names
    // (many items share Command::ReportPage), every other item runs its command.
    void RunItem(const DazavazMenus::Item& item);
    // The command of a menu item, a toolbar button or a key. Command::ReportPage names no page and
    // is an internal error here: only RunItem knows the page.
    void RunCommand(DazavazMenus::Command command);
    // The rows of the commands (DazavazCommandTable), one a command.
    using CommandRow = DazavazMenus::CommandRow<Dazavaz>;
    static const std::vector<CommandRow>& CommandRows();
    // The naming command: the standard selector, and the problems found again after a change.
    void RunNamewarden();
    // What the menu openers read now.
    DazavazMenus::Context MenuContext() const;
    // A menu item by its name ("mFileAnalyze"), null when none.
    QAction* Action(const QString& name) const;
    void SetReportFormat(int32_t index);
    // The report device requests: the format item checked and the report type button's picture
    // (resource 200-209) of the last selected device.
    void ShowReportDevice(int32_t item, int32_t bitmap);
    int32_t ReportDeviceBitmap() const { return reportDeviceBitmap_; }
    // The Report menu's commands that ask or check before they write.
    // The page of the report table by its key; a key the table lacks is an internal error.
    void RunReportPage(std::u16string_view key);
    void ReportModuleCallTree();
    void ReportProcCallTree();
    void ReportNeed();
    void ReportExecutedBy();
    // The details panel's "problem reports" button: the submenu at x, y in the panel.
    void PopupProblemReports(int32_t x, int32_t y);
    // The configuration dialog of report files; "OK" with a new report folder selects the report
    // format again, so the folder takes effect.
    void ConfigureReports();
    // The remembered places of the View menu: the History entries (refilled when the submenu
    // opens) and the bookmarks (refilled after each analysis and change).
    void ListBookmarks();
    void AddBookmark();
    Bookmarks* BookmarkList() const { return bookmarks_.get(); }
    History* HistoryList() const { return history_.get(); }
    // The beep of a command that has nothing to work on; tests record it.
    std::function<void()> Beep;
    // Where the problem reports submenu popped up last, in panel coordinates plus its top.
    QPoint LastProblemReportsPopup() const { return lastProblemPopup_; }
    int32_t ReportFormat() const { return reportFormat_; }
    void SetTreeStyle(bool directoryPaths);
    void ToggleDirectoryPaths();
    void AnalyzeDirectory();
    void BreakAnalysis();
    void RunTallyscope();
    // The exporter's path: "plugvale" beside the analyzer.
    static std::u16string GetExporterPath();
    // The folder picker of "Analyze &directory..." (start folder, caption); empty when cancelled.
    std::function<std::u16string(const std::u16string& start, const std::u16string& caption)> PickFolder;

    // Windows and panes once loaded, else null.
    QMainWindow* Widget() const;
    QWidget* Client() const { return client_; }
    CvStatusBar* StatusBar() const { return statusBar_; }
    ProbView* ProblemPanel() const { return probView_; }
    AdPicture* StartPage() const { return startPage_; }
    CodeViewWidget* Browser() const { return browser_; }
    DazavazTreePane* Tree() const { return tree_; }
    QWidget* ToolbarBack() const { return toolbarBack_; }
    QWidget* HSplitBar() const { return hSplit_; }
    QWidget* VSplitBar() const { return vSplit_; }
    HoverButton* ToolbarButton(DazavazState::Button button) const {
        return buttons_[static_cast<size_t>(button)];
    }
    QMenu* Menu(const QString& name) const;
    FileList* RecentFiles() const { return fileList_.get(); }
    QuilGauge* Gauge() const { return gauge_; }
    // The panes in twips as last laid out.
    const DazavazLayout::Panes& Panes() const { return panes_; }
    const DazavazState::Toolbar& ToolbarState() const { return toolbar_; }
    // The current view: a file, module and procedure, 0 when none.
    int32_t CurFile() const { return view_ ? view_->CurFile() : 0; }
    int32_t CurModule() const { return view_ ? view_->CurModule() : 0; }
    int32_t CurProc() const { return view_ ? view_->CurProc() : 0; }
    // The one current view that every pane and window goes through; null before the load.
    DazavazView* View() const { return view_.get(); }
    // Makes an item (view type 1 file, 2 module, 3 procedure) the current view. With a 0-based row
    // or rows to select, the code view shows it there and reports the view back.
    void SetCurrentView(int32_t value, int32_t viewType, int32_t lineNr = 0, int32_t numLines = 0);
    // The call-tree window on the current view (Ctrl+T), the metrics window, the history moves.
    void ShowCallTree();
    void ShowMetrics();
    void GoBack();
    void GoForward();
    // The tutorial window, modeless, owned by the main window; the Help menu item again closes it.
    void ShowTutorial();
    void RunTutorialCommand(TutorialCommand command) override;
    // The windows the current view opens; the program's own unless a test sets others (null: the
    // program's own again).
    void SetViewWindows(DazavazViewWindows* windows);
    // The tree menu that the last right click opened ("mTreePopup", "mTreePopup2"), empty when none.
    const QString& LastTreePopup() const { return lastTreePopup_; }
    // Opens the graph window on the current view (F7).
    void ShowGraphavel();
    // A file node double-clicked in the tree: a form's binary property file in the form-resource
    // viewer, a picture in the picture viewer, an HTML file in its program; other files nothing.
    void OpenFileItem(int32_t fileNr);
    // The project tree's menu at a position in twips within the tree: the Expand and Collapse menu
    // for nodes of type 2, else the item menu.
    void ShowTreeMenu(int32_t index, int32_t nodeType, float x, float y);
    // Requests of the details panel that the window does not answer yet, oldest first.
    const std::vector<QString>& Navigation() const { return navigation_; }

    // The windows that an analysis's close unloads unless kept.
    DazavazState::ChildWindows& ChildWindows() { return childWindows_; }
    TutorialWindow* Tutorial = nullptr;
    TomewrightWindow* Tomewright = nullptr;
    // The program's usage record, which counts the analyses started; none in tests that need none.
    UsageCounters* Usage = nullptr;
    // Runs before each load step (1 to 8); an exception thrown here fails the step.
    std::function<void(int32_t step)> LoadStepHook;

    // The hidden server of other programs' commands (load step 5); null before, or when another
    // instance serves.
    DDEForm* DDEServer() const { return ddeForm_.get(); }
    // "Flowchart with Flowquill": the code view's selection, or its whole view when nothing is
    // selected, handed to the flowchart program.
    void Flowchart();
    // The character positions Flowchart hands over (0 and 0 without a current file).
    std::pair<int32_t, int32_t> FlowchartRange() const;
    // Ends the mouse capture of every toolbar button, so none stays lit under a menu.
    void ReleaseHoverButtons();

    // Window events, forwarded by the form.
    void Resized();
    void WindowStateChanged();
    // False when the close must wait: an analysis yields, so the stop flag is set and the window
    // closes once the driver has returned.
    bool CloseRequested();
    void Unloading();
    bool ClientEvent(QEvent* event);
    bool BarEvent(QWidget* bar, QEvent* event);

  private:
    class ActionItem;
    class Form;
    class Host;
    void CreateControls();
    void CreateMenus();
    void InitControls();
    void InitLayout();
    void ArrangeControls(bool afterHSplitDrag);
    void ApplyPanes();
    void ReadPanes();
    void PanelResized();
    void ApplyToolbar();
    void ArrangeToolbarButtons();
    void UpdateCaption();
    void SaveSplitterPositions();
    void ShowStartFile();
    void ConnectProbView();
    int RunAnalysis(std::u16string_view file, bool reanalyze);
    void ButtonClicked(DazavazState::Button button);
    int32_t ClientWidthTwips() const;
    int32_t ClientHeightTwips() const;

    std::unique_ptr<Form> window_;
    QWidget* client_ = nullptr;
    QWidget* toolbarBack_ = nullptr;
    std::array<HoverButton*, DazavazState::kButtonCount> buttons_{};
    DazavazTreePane* tree_ = nullptr;
    std::unique_ptr<DazavazTreeOwner> treeEvents_;
    CodeViewWidget* browser_ = nullptr;
    ProbView* probView_ = nullptr;
    // The problem filter editor's page and text size, kept from one editor to the next.
    FilterEditorMemory filterEditorMemory_;
    CvStatusBar* statusBar_ = nullptr;
    QWidget* hSplit_ = nullptr;
    QWidget* vSplit_ = nullptr;
    AdPicture* startPage_ = nullptr;
    std::unique_ptr<Splitter> hSplitter_, vSplitter_;
    QuilGauge* gauge_ = nullptr;
    std::unique_ptr<Bookmarks> bookmarks_;
    std::unique_ptr<History> history_;
    // The code view's interaction events, answered by the window (made with the current view).
    std::unique_ptr<CodeViewEvents> codeViewHost_;
    std::unique_ptr<FileList> fileList_;
    // The settings writes the start of an analysis leaves for its end.
    std::vector<std::function<void()>> pendingStores_;
    std::unique_ptr<MenuControlArray> fileListMenu_;
    QAction* tutorialAction_ = nullptr;
    QAction* detailsPanelAction_ = nullptr;
    QAction* analyzeAction_ = nullptr;
    std::unique_ptr<ActionItem> tutorialItem_;
    std::vector<QMenu*> menus_;
    std::vector<std::pair<QAction*, const DazavazMenus::Item*>> items_;
    int32_t reportFormat_ = 0;
    int32_t reportDeviceBitmap_ = 200;
    bool updatingReportMarks_ = false;
    QPoint lastProblemPopup_;
    std::unique_ptr<DazavazReportHost> reportHost_;
    ReportHost* replacedReportHost_ = nullptr;
    std::unique_ptr<InternalErrorBoxes> internalErrorBoxes_;
    std::unique_ptr<MenuControlArray> historyItems_;
    std::unique_ptr<DazavazBookmarkMenu> bookmarkItems_;
    void CreatePlaceLists();
    void ConnectPlaces();
    QPointer<QWidget> refs_, constants_, duplicates_;
    void ApplyOpener(QMenu* menu);
    // The handlers of the commands that open a window or dialog of the main window's own.
    void ShowThingList(DazavazMenus::Command command);
    void ShowConstantsWindow();
    void ShowDuplicatesWindow();
    void ChooseHypertextOptions();
    void ChooseFonts();
    void ShowModuleDiagramOptions();
    void ToggleLegend();

    DazavazLayout::Panes panes_;
    DazavazState::Toolbar toolbar_;
    DazavazState::ChildWindows childWindows_;
    bool layoutSuspended_ = false;
    bool closePending_ = false;
    bool unloaded_ = false;
    std::vector<std::pair<QPointer<QWidget>, bool>> savedVisibility_;
    class ViewPanes;
    class ViewWindows;
    void CreateView();
    std::unique_ptr<ViewPanes> viewPanes_;
    std::unique_ptr<ViewWindows> viewWindows_;
    std::unique_ptr<DazavazView> view_;
    QPointer<QWidget> tutorial_;
    QString lastTreePopup_;
    std::vector<QString> navigation_;
    std::unique_ptr<DDEForm> ddeForm_;
    std::unique_ptr<DazavazKeyPreview> keys_;
    void StartDDEServer();
    void StartLinks();
};

}  // namespace codrovan
