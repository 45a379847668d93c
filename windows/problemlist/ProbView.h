#pragma once
// The details panel below the code view: the list of the problems that pass the current filter on
// its first tab, and the file, module and procedure info panels of the shown code on the others.
// It never talks to the code view: it raises events that its owner turns into navigation.
#include <QTreeView>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "phase1/input/ChooseFiles.h"
#include "toolkit/widgets/Resources.h"
#include "windows/problemlist/InfoPanels.h"

class QAction;
class QMenu;
class QProgressBar;
class QToolButton;

namespace codrovan {
class HoverButton;
}

namespace codrovan {

class ProblemListModel;
class QuilTabPages;

// The events of the panel, raised synchronously to its owner.
struct ProbViewEvents {
    std::function<void()> Resized;
    // X: the report button's right edge, Y: its top, in panel pixels.
    std::function<void(int X, int Y)> PopupMenuProblemReports;
    // LocationType 1 file, 2 physical module, 3 procedure; LineNr relative to the location.
    std::function<void(int32_t LocationType, int32_t LocationNr, const std::u16string& SelectText,
                       int32_t LineNr, bool SelectLine, bool HighlightMargin, int32_t NumLines)>
        ShowHypertextLocation;
    std::function<void(int32_t VBModuleNr)> ShowVBModule;
    std::function<void(int32_t FileNr)> ShowFile;
    std::function<void()> RequireHypertextRefresh;
    std::function<void(int32_t StructNr)> ShowStruct;
    std::function<void(int32_t IdentNr)> ShowIdent;
    std::function<void(int32_t LocalIdentNr)> ShowLocalIdent;
};

// What the panel calls outside itself. The owner sets the two dialogs of problem detection; the
// others default to the program's own.
struct ProbViewServices {
    // The problem filter dialog; true when the user selected a filter there.
    std::function<bool()> ProblemOptionsDisplay;
    // The problem-report command: one file's report, or with 0 the report options.
    std::function<void(int32_t FileNr)> ProblemReport;
    // The modal file chooser (0 cancelled, 1 OK, 2 OK with the save box ticked).
    std::function<int(ChooseFiles& files, const QString& title, int checkBoxStyle, bool checkBoxDefault,
                      int minimumSelected)>
        ChooseFilesDisplay;
    // The settings section of the analysed project set; empty when there is none.
    std::function<std::u16string()> GetOptionsKey;
    // 0 phase 1 running, 1 phase 1 done, 2 complete.
    std::function<int32_t()> AnalysisPhase;
};

// The list of the problem panel: keys and mouse clicks that the panel handles.
class ProblemListView : public QTreeView {
  public:
    explicit ProblemListView(QWidget* parent = nullptr);
    std::function<bool(QKeyEvent& event)> OnKey;  // true: consumed
    std::function<void()> OnRightRelease;
    // The list got its new size: the last column is stretched to it here, where the width is the
    // one on screen, not the stale one of a list that is still hidden.
    std::function<void()> OnResized;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class ProbView : public QWidget {
  public:
    explicit ProbView(QWidget* parent = nullptr);
    ~ProbView() override;

    ProbViewEvents Events;
    ProbViewServices Services;

    void KeyDownNotify(int KeyCode, int Shift);
    void KeyUpNotify(int KeyCode, int Shift);
    void CopyToClipboard();
    bool CopyToClipboardEnabled() const;
    void ForceRefresh();
    void GotoInfo();
    void GotoCallTrees();
    void PopulateOnFilterChange();
    void SelectFiles();
    void Clear(bool ClosingCurrentAnalysis);
    void Populate();
    void GotoLine(int32_t FileNr, int32_t LineNr);
    int NormalHeight() const { return normalHeight_; }
    void NormalHeight(int New_NormalHeight) { normalHeight_ = New_NormalHeight; }
    bool Downsized() const { return downsized_; }
    bool Options();
    void GoDownsized();
    void GoUpsized();
    void Disable();
    void Enable();
    void UpdateFonts();
    void SaveSettings(const QString& Key);
    void LoadSettings(const QString& Key);
    void UpdateCurrentView(int32_t FileNr, int32_t ModuleNr, int32_t ProcNr);
    void InitImages(const PanelImages& images);
    void NextPage();
    void PrevPage();
    void GotoControl(int32_t CtrlNr);
    void GotoIdent(int32_t IdentNr);
    void GotoStructEntry(int32_t StructNr, int16_t EntryNr);

    // The parts a test or the owner looks at.
    ProblemListView& List() const { return *list_; }
    ProblemListModel& Model() const { return *model_; }
    QuilTabPages& Tabs() const { return *tabs_; }
    // Tabs from 1.
    int SelectedTab() const;
    HoverButton& InternalButton() const { return *hbInternal_; }
    QMenu& PopupMenu() const { return *mPopup_; }
    FileInfoPanel& FileInfo() const { return *fileInfo_; }
    ModuleInfoPanel& ModuleInfo() const { return *moduleInfo_; }
    ProcInfoPanel& ProcInfo() const { return *procInfo_; }
    // Opens the pop-up menu (not from the keyboard: at the mouse).
    void ShowPopupMenu(bool fromKeyboard);
    // The first-letter search of a typed letter; true when a row was selected.
    bool FindFirstLetter(char16_t typed);
    // A click on the column header at a display position from 1.
    void SortByColumn(int position);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool UpdateListIcons();
    bool AllFilesSelected() const;
    void EnableButtons(bool enabled);
    void UpdateTabCaptions();
    void UpdateFileButtons();
    void JumpToSelectedProblem();
    void ApplyDownsizedState();
    void ShowTabPage(int tab);
    void SelectHideAllFilter();
    void ArrangeControls();
    void UpdateProblemColumnCaption();
    // The Nr column holds the icon and a number of six digits (the list's limit of 100,000 rows).
    void FitNrColumn();
    void UpdateSortIndicator();
    void SelectTab(int tab);
    // Position of the first selected row; -1 when none.
    int SelectedRow() const;
    int32_t Phase() const;
    // A procedure, not a declarations section, is on the procedure page.
    bool RealProcedureShown() const;
    bool HandleListKey(QKeyEvent& event);

    int normalHeight_ = 0;
    bool downsized_ = false;
    bool saveSelectionDefault_ = false;
    bool saveSelectionDefaultKnown_ = false;
    const ProblemImageList* currentIconList_ = nullptr;
    bool internalShowFlag_ = false;

    QuilTabPages* tabs_ = nullptr;
    ProblemListView* list_ = nullptr;
    ProblemListModel* model_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    FileInfoPanel* fileInfo_ = nullptr;
    ModuleInfoPanel* moduleInfo_ = nullptr;
    ProcInfoPanel* procInfo_ = nullptr;
    HoverButton* hbOptions_ = nullptr;
    HoverButton* hbProblemReport_ = nullptr;
    HoverButton* hbSelectFiles_ = nullptr;
    HoverButton* hbInternal_ = nullptr;
    QToolButton* goDown_ = nullptr;
    QMenu* mPopup_ = nullptr;
    QAction* mPopupJump_ = nullptr;
    QAction* mPopupView_ = nullptr;
    QAction* mPopupCopy_ = nullptr;
    QAction* mPopupOptions_ = nullptr;
    QAction* mPopupSelect_ = nullptr;
    QAction* mPopupReport_ = nullptr;
};

}  // namespace codrovan
