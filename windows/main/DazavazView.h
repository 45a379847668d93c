#pragma once
// The main window's one current view, without a widget: the file, module and procedure that the
// code view shows and the project tree and the details panel follow, the rule that decides whether
// a choice really changes the view, its history, and the routing of every request of the panes and
// the other windows to the pane that answers it. The window implements the panes' interface; tests
// drive recording ones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windows/codeview/History.h"

namespace codrovan {

// The three panes that follow the current view, with the requests that address one of them.
class DazavazViewPanes {
  public:
    virtual ~DazavazViewPanes() = default;
    // The project tree.
    virtual void TreeSelectItem(int32_t value, int32_t viewType) = 0;
    // The code view: an item of a view type, with a word to highlight, a 0-based row to bring into
    // sight, rows to select from it (negative counts as its absolute value) and the margin mark.
    virtual void BrowserSetCurrentView(int32_t value, int32_t viewType, std::u16string_view highlight,
                                       int32_t lineNr, int32_t numLinesToSelect, bool highlightMargin) = 0;
    // The code view: an item of a view type with the 0-based row topLine as its first visible row,
    // the place a history entry or a bookmark kept.
    virtual void BrowserShowAtTopLine(int32_t value, int32_t viewType, int32_t topLine) = 0;
    virtual void BrowserGotoIdent(int32_t identNr) = 0;
    virtual void BrowserGotoLocalIdent(int32_t localIdentNr, bool selectDeclarationLine) = 0;
    // entryNr 0: the type itself.
    virtual void BrowserGotoStruct(int32_t structNr, int32_t entryNr) = 0;
    // The details panel.
    virtual void PanelUpdateCurrentView(int32_t fileNr, int32_t moduleNr, int32_t procNr) = 0;
    virtual void PanelGotoIdent(int32_t identNr) = 0;
    virtual void PanelGotoStructEntry(int32_t structNr, int16_t entryNr) = 0;
    virtual void PanelGotoControl(int32_t ctrlNr) = 0;
    // The toolbar's Back and Forward buttons.
    virtual void EnableBackForward(bool back, bool forward) = 0;
};

// The windows that the current view opens; each belongs to a window layer of its own.
class DazavazViewWindows {
  public:
    virtual ~DazavazViewWindows() = default;
    // A form's binary property file whose owner was analysed: its entries in the FRX viewer.
    virtual void ShowFRX(int32_t fileNr) = 0;
    // A picture, modal, saving allowed; errors are the viewer's to swallow.
    virtual void DisplayPicture(const std::u16string& path, const std::u16string& caption) = 0;
    // A document opened with its associated program.
    virtual void ShellOpen(const std::u16string& path) = 0;
    // The call-tree window: whether it is loaded; Load also gives it the tree's pictures and places
    // it at the main window's left edge, vertically centred.
    virtual bool CallTreeLoaded() = 0;
    virtual void CallTreeLoad() = 0;
    // kind 0 a file dependency tree selecting file nr (0 none), 1 a procedure call tree of nr.
    virtual void CallTreeBuild(int32_t kind, int32_t nr) = 0;
    virtual void CallTreeSelectProcedure(int32_t procNr) = 0;
    virtual void CallTreeSelectFile(int32_t fileNr) = 0;
    // Modeless, owned by the main window.
    virtual void CallTreeShow() = 0;
    // The metrics window with the tree's pictures.
    virtual void ShowMetrics() = 0;
};

// What a double-click on a file node opens.
enum class FileItemAction : int32_t { None, FRXViewer, NotAnalyzedWarning, Picture, HTML };

// The tree's item menu as a right click finds it. Captions are set only where given.
struct TreePopupState {
    bool Opens = false;
    bool SecondMenu = false;  // the Expand and Collapse menu of project nodes and empty space
    bool ExpandEnabled = false;
    bool FullFileVisible = false;
    std::u16string ModuleMembersCaption;
    std::optional<std::u16string> ReferencesCaption, GraphCaption, InfoCaption, CallTreesCaption,
        ProblemReportCaption;
    std::optional<bool> ReferencesVisible;
    // The graph, references, call trees and problem report items.
    bool AnalysisItemsEnabled = false;
};

class DazavazView {
  public:
    DazavazView(DazavazViewPanes& panes, DazavazViewWindows& windows, History& history);

    int32_t CurFile() const { return curFile_; }
    int32_t CurModule() const { return curModule_; }
    int32_t CurProc() const { return curProc_; }
    // 1 file, 2 module, 3 procedure; 0 before the first view.
    int32_t ViewType() const { return viewType_; }

    // Every change of the view ends here: recorded once in the history, then told to the tree,
    // the code view and the panel in that order. Numbers outside their table change nothing.
    void SetCurrentView(int32_t value, int32_t viewType);
    // The analysis closed: no current view; the view type keeps its last value.
    void Clear();

    // Events of the panes.
    void TreeProcedureSelected(int32_t procNr);
    // The code view now shows a file whole, a module or a procedure. A file shown whole is kept in
    // the history as a file view, so that going back to it shows it whole again.
    void BrowserFileSelected(int32_t fileNr);
    void BrowserProcedureSelected(int32_t procNr) { SetCurrentView(procNr, 3); }
    void BrowserModuleSelected(int32_t moduleNr) { SetCurrentView(moduleNr, 2); }
    // A click inside a procedure of the file or module shown: it becomes the current procedure of
    // the procedure commands (call tree, its report) while the code view keeps what it shows.
    void CodeProcedureClicked(int32_t procNr);
    // A problem's place: location type and number, the text to select, a 0-based row in the
    // location, whether to select lineCount rows, the margin mark.
    void ShowHypertextLocation(int32_t type, int32_t nr, std::u16string_view text, int32_t lineNr,
                               bool selectLines, bool highlightMargin, int32_t lineCount);
    void PanelShowVBModule(int32_t moduleNr);
    // The code view's first visible row after a paint: kept in the current history entry.
    void BrowserTopLine(int32_t topLine);
    // History moves and bookmark jumps go to the code view at the top line they kept, and the code
    // view reports the view back.
    void HistoryMoved(int32_t number, int32_t viewType, int32_t lineNr);
    void BookmarkJump(int32_t number, int32_t viewType, int32_t lineNr) {
        HistoryMoved(number, viewType, lineNr);
    }
    void GoBack();
    void GoForward();
    // A new analysis's start empties the history; until it goes ahead, the one on screen keeps its
    // places: a start the user cancels shows the analysis again at the view and row it left, with
    // Back and Forward as they were. RestorePlaces answers whether a place was shown.
    void KeepPlaces() { keptPlaces_ = history_; }
    void DropKeptPlaces() { keptPlaces_.reset(); }
    bool RestorePlaces();

    // Requests of the other windows.
    void ShowIdent(int32_t identNr);
    void ShowLocalIdent(int32_t localIdentNr);
    void ShowStruct(int32_t structNr);
    void ShowEnumEntry(int32_t structNr, int32_t entryNr);
    // A duplicate block: one-based file line and its line count.
    void ShowDuplicateCode(int32_t fileNr, int32_t startLineNr, int32_t numLines);
    // A search result: localLineNr is one-based within the object, 0 for none.
    void ShowFindResult(int32_t number, int32_t viewType, int32_t localLineNr, bool selectLine);
    void JumpToControl(int32_t ctrlNr);
    // The references window's target for the tree's current item (TargetKind 5 procedure, 6 logical
    // module); none without a module.
    struct XRefTarget {
        int32_t Number = 0, TargetKind = 0;
    };
    std::optional<XRefTarget> ViewXRefsTarget() const;
    void ViewXRefs_DazavazTree() const;

    void ShowCallTree();
    void ShowMetrics() { windows_.ShowMetrics(); }
    // A file node double-clicked: what opens; the warning is given here.
    FileItemAction OpenFileItem(int32_t fileNr);
    // The item menu for a right click on a node of the type (0 procedure, 1 file, 2 project or no
    // node, 3 module); treeHasSelection enables Expand and Collapse.
    TreePopupState TreePopup(int32_t nodeType, bool treeHasSelection) const;

  private:
    void SetCurModule(int32_t n);
    void SetCurProc(int32_t n);
    void AddHistoryEntry(int32_t number, int32_t viewType);
    // Runs a jump of the code view; one that stays in the view shown (another line of the same
    // module) is a place of its own in the history, so that Back returns to the line left.
    template <class Jump>
    void JumpInCodeView(Jump&& jump);
    void ShowInCodeView(int32_t value, int32_t viewType, int32_t lineNr, int32_t numLinesToSelect);

    DazavazViewPanes& panes_;
    DazavazViewWindows& windows_;
    History& history_;
    int32_t curFile_ = 0, curModule_ = 0, curProc_ = 0, viewType_ = 0;
    std::optional<History> keptPlaces_;
};

// A file's first procedure entry (its declarations section), 0 when none or outside the table.
int32_t FirstProcOfFile(int32_t fileNr);

}  // namespace codrovan
