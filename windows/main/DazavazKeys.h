#pragma once
// The main window's keys without a widget: the window previews every key before the focused pane
// gets it, acts on the keys no menu item takes (history, tree movement, panel pages, window
// state, the status report) and on typed capital letters that open the lists, and forwards every
// key to the details panel and the code view. Key codes are Windows virtual-key codes; the shift
// state is 1 Shift, 2 Ctrl, 4 Alt.
#include <cstdint>

namespace codrovan {

class DazavazKeyOwner {
  public:
    virtual ~DazavazKeyOwner() = default;
    virtual void BreakAnalysis() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void PanelNextPage() = 0;
    virtual void PanelPrevPage() = 0;
    // 0 the node above, 1 the node below, 2 the parent, 3 the first child.
    virtual void MoveInTree(int32_t direction) = 0;
    virtual void CopySelection() = 0;
    virtual bool IsCopyHTMLEnabled() = 0;
    virtual void CopyHTMLToClipboard() = 0;
    // "Status" and the analysis status, to the current report device.
    virtual void StatusReport() = 0;
    // 0 normal, 2 maximized.
    virtual void SetWindowState(int32_t state) = 0;
    virtual void ReleaseHoverButtons() = 0;
    virtual bool TreeHasFocus() = 0;
    virtual void ViewXRefsTree() = 0;
    virtual void ShowConstants() = 0;
    // 0 variables, 1 procedures, 2 data types, 3 modules.
    virtual void ShowThingList(int32_t style) = 0;
    virtual void ShowReferencesWindow() = 0;
    virtual void PanelKeyDown(int16_t& keyCode, int16_t shift) = 0;
    virtual void CodeViewKeyDown(int16_t& keyCode, int16_t shift) = 0;
    virtual void PanelKeyUp(int16_t& keyCode, int16_t shift) = 0;
    virtual void CodeViewKeyUp(int16_t& keyCode, int16_t shift) = 0;
};

namespace DazavazKeys {

inline constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;

// The key-down handler; keyCode is 0 afterwards when the key was consumed. inIDE stands for
// running inside the development environment, which this build never does.
void KeyDown(int16_t& keyCode, int16_t shift, DazavazKeyOwner& owner, bool inIDE = false);
// The typed-character handler; keyAscii is 0 afterwards when the character was consumed.
void KeyPress(int16_t& keyAscii, DazavazKeyOwner& owner);
void KeyUp(int16_t& keyCode, int16_t shift, DazavazKeyOwner& owner);

}  // namespace DazavazKeys
}  // namespace codrovan
