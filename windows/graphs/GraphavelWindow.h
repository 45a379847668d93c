#pragma once
// The logic of the graph window without Qt: opening, the kind tabs, the file, procedure and
// module lists with their selections, the depth box, the menu item states, the window keys, the
// node popup, browsing to code, the start-up node and the picture commands (through the program's
// printer object and the graph control's own pictures). The widget mirrors
// the lists, tabs and item states it holds and hands every user action back to it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "windows/graphs/Graphavel.h"

namespace codrovan {

// What the graph window needs of the main window.
class GraphavelMainWindow {
  public:
    virtual ~GraphavelMainWindow() = default;
    virtual int32_t CurProc() const = 0;
    virtual int32_t CurFile() const = 0;
    virtual int32_t CurModule() const = 0;
    // viewType 1 file, 2 module, 3 procedure.
    virtual void SetCurrentView(int32_t value, int32_t viewType) = 0;
    virtual void Focus() = 0;
};

// What the logic asks of the widget.
class GraphavelView {
  public:
    virtual ~GraphavelView() = default;
    virtual bool IsVisible() const = 0;
    virtual void ShowModeless() = 0;
    // Centres over the main window, then restores the saved placement (maximised by default).
    virtual void RestorePlacement() = 0;
    virtual void SavePlacement() = 0;
    virtual void HideWindow() = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;
    // The lists, tabs or item states changed: show them again.
    virtual void Refresh() = 0;
    virtual void SetTruncatedVisible(bool visible) = 0;
    virtual void Beep() = 0;
    virtual void ShowHourglass() = 0;
    virtual void RestoreMousePointer() = 0;
    // Applies the font roles (the node font at 7 points when compressed) and lays out.
    virtual void ApplyFonts(bool compressed) = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowHelp(const std::u16string& topic) = 0;
    // The node popup with the current item states; at the node when by keyboard.
    virtual void ShowPopup(bool byKeyboard) = 0;
    virtual void SetToolTip(const std::u16string& text) = 0;
};

enum class GraphavelList { File = 0, Proc = 1, LogModule = 2, Levels = 3 };

// One drop-down list as the widget shows it.
struct GraphavelListState {
    std::vector<GraphRootEntry> Items;
    int Selected = -1;
    bool Visible = false;
};

// A menu item's state; items are named as the window names them ("mPopupCenter").
struct GraphavelItemState {
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    std::u16string Caption;
};

class GraphavelWindow final : private GraphavelHost {
  public:
    // Key codes and shift bits as the graph control takes them.
    static constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;
    static constexpr int16_t kKeyTab = 9, kKeyEnter = 13, kKeyEscape = 27, kKeyInsert = 45, kKeyF5 = 116,
                             kKeyF10 = 121, kKeyMenu = 93;

    GraphavelWindow(LinkGraph& graph, GraphavelView& view, GraphavelMainWindow& main);

    Graphavel& Graphs() { return graphs_; }
    const GraphavelListState& List(GraphavelList list) const { return lists_[int(list)]; }
    const std::vector<std::u16string>& TabCaptions() const { return tabs_; }
    int SelectedTab() const { return selectedTab_; }  // 1-based; 0 none
    const GraphavelItemState& Item(const std::u16string& name) const;
    bool Filling() const { return filling_; }

    // Opening and the public operations.
    void ShowGraphavel();
    void PrepareWindow();
    void ViewModuleGraph(int32_t fileNr);
    void ViewProcedureGraph(int32_t procNr);
    void UpdateFonts() override;
    void Load();
    void Close();

    void Rebuild();
    void SetGraphKind(GraphKind kind, bool build);
    void SwitchToTab(int tab);
    static int KindTab(GraphKind kind);
    void SelectFile(int32_t fileNr) override;
    void SelectProc(int32_t procNr) override;
    void SelectLogModule(int32_t logModuleNr) override;
    void FillFileList();
    void FillProcList();
    void FillLogModuleList();

    // User actions the widget hands on.
    void ListClicked(GraphavelList list, int index);
    void TabClicked(int tab);
    void Command(const std::u16string& item);
    // The window's key table; keyCode becomes 0 when consumed. Every key then goes to the control.
    void KeyDown(int16_t& keyCode, int16_t shift);
    void KeyUp(int16_t& keyCode, int16_t shift);
    void KeyPress(char16_t key);
    void GraphKeyDown(int16_t keyCode, int16_t shift);
    void GraphKeyPress(char16_t key);
    void GraphDoubleClick();
    // Right button: the popup of that node; left with Shift over a node: browse.
    void GraphMouseDown(const LinkGraphNodePtr& node, bool right, bool shift);
    void GraphMouseMove(const LinkGraphNodePtr& node);

    void BrowseSelected();
    void SwitchToFile();
    void GoToStartUpNode();
    // Sets the popup item states; false when no popup shows.
    bool PreparePopup(const LinkGraphNodePtr& node);
    void ShowNodePopup(const LinkGraphNodePtr& node, bool byKeyboard);
    void UpdateCommands();

    void PrintGraph();
    void CopyGraph();
    void SaveGraph();
    // The remembered save filter; it lasts for the program run.
    static int32_t& SaveFilterIndex();
    // Whether the about box came with an opening in this program run.
    static bool& AboutShown();
    std::u16string Footer() const;

  private:
    void SetTruncatedVisible(bool visible) override { view_.SetTruncatedVisible(visible); }
    void Beep() override { view_.Beep(); }
    void ShowHourglass() override { view_.ShowHourglass(); }
    void RestoreMousePointer() override { view_.RestoreMousePointer(); }
    void SetCompressChecked(bool checked) override;

    GraphavelListState& L(GraphavelList list) { return lists_[int(list)]; }
    GraphavelItemState& I(const std::u16string& name) { return items_[name]; }
    // Selects an entry by program; raises the list's click unless filling.
    void SetListIndex(GraphavelList list, int index);
    int IndexOf(GraphavelList list, int32_t data) const;
    void SelectTab(int tab);
    void SetDirection(uint8_t direction);
    void HideOptionChanged(const std::u16string& item, bool& flag);
    int32_t FileOfLogModule(int32_t logModuleNr) const;
    int32_t MainModuleOf(int32_t logModuleNr) const;
    void Warn(const std::u16string& text);

    LinkGraph& graph_;
    GraphavelView& view_;
    GraphavelMainWindow& main_;
    Graphavel graphs_;
    GraphavelListState lists_[4];
    std::vector<std::u16string> tabs_;
    int selectedTab_ = 0;
    std::map<std::u16string, GraphavelItemState> items_;
    bool filling_ = false;
    bool loaded_ = false;
    bool procListVisible_ = false;  // ProcList's Tag "Visible"
};

}  // namespace codrovan
