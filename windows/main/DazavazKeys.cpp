/*
 * Turns key codes and typed characters into calls on a DazavazKeyOwner and holds no state of its
 * own. A key press goes through KeyDown, which acts on it and then hands it to the panel and the
 * code view in that order, while KeyPress acts on characters and forwards nothing. The
 * by-reference key argument carries the result: 0 tells the caller and the later handlers that the
 * key is used up.
 */
#include "windows/main/DazavazKeys.h"

namespace codrovan::DazavazKeys {

void KeyDown(int16_t& keyCode, int16_t shift, DazavazKeyOwner& owner, bool inIDE) {
    // The shift state is a bit mask, so combinations add up: 6 sets both ctrl and alt, 3 sets
    // withShift and ctrl.
    const bool withShift = shift & kShift, ctrl = shift & kCtrl, alt = shift & kAlt;
    bool consumed = false;
    switch (keyCode) {
        case 3:  // Ctrl+Break
            if (ctrl && !inIDE) owner.BreakAnalysis();
            break;
        case 19:  // Pause
            if (inIDE) owner.BreakAnalysis();
            break;
        // Needs no modifier and is not consumed, so both panes still receive the Backspace after
        // the history has moved.
        case 8:  // Backspace
            if (withShift)
                owner.GoForward();
            else
                owner.GoBack();
            break;
        case 9:  // Tab
            // The pair with Shift must be tested first, because ctrl is also true for
            // Ctrl+Shift+Tab.
            if (ctrl && withShift)
                owner.PanelPrevPage();
            else if (ctrl)
                owner.PanelNextPage();
            break;
        case 37:  // Left: Alt is tested first, so Ctrl+Alt+Left goes back
            if (alt)
                owner.GoBack(), consumed = true;
            else if (ctrl)
                owner.MoveInTree(2), consumed = true;
            break;
        case 38:  // Up
            if (ctrl) owner.MoveInTree(0), consumed = true;
            break;
        case 39:  // Right
            if (alt)
                owner.GoForward(), consumed = true;
            else if (ctrl)
                owner.MoveInTree(3), consumed = true;
            break;
        case 40:  // Down
            if (ctrl) owner.MoveInTree(1), consumed = true;
            break;
        case 45:  // Insert
            if (ctrl) owner.CopySelection();
            break;
        case 67:  // C
            if (ctrl && withShift) {
                // With HTML copying disabled, Ctrl+Shift+C does nothing here; it does not fall
                // back to the plain copy.
                if (owner.IsCopyHTMLEnabled()) owner.CopyHTMLToClipboard();
            } else if (ctrl) {
                owner.CopySelection();
            }
            break;
        case 83:  // S
            if (ctrl && alt) owner.StatusReport(), consumed = true;
            break;
        case 116:  // F5
            if (alt) owner.SetWindowState(0), consumed = true;
            break;
        case 121:  // F10
            if (alt)
                owner.SetWindowState(2), consumed = true;
            else
                owner.ReleaseHoverButtons();
            break;
        case 18:  // Alt
        case 93:  // the context-menu key
            owner.ReleaseHoverButtons();
            break;
        default:
            break;
    }
    // Must come before the forwarding: the panes are called even for a consumed key and recognise
    // it only by the code 0. After Ctrl+Up, for example, they get 0 instead of 38.
    if (consumed) keyCode = 0;
    owner.PanelKeyDown(keyCode, shift);
    owner.CodeViewKeyDown(keyCode, shift);
}

void KeyPress(int16_t& keyAscii, DazavazKeyOwner& owner) {
    // Only capitals act (Shift or Caps Lock); lower-case letters are typed as they are.
    switch (keyAscii) {
        case 24:  // Ctrl+X
            // The character is left unchanged whether or not the tree has the focus.
            if (owner.TreeHasFocus()) owner.ViewXRefsTree();
            break;
        case 'C':
            // Opens the constants window and is still typed into the focused pane.
            owner.ShowConstants();
            break;
        case 'D':
            owner.ShowThingList(2), keyAscii = 0;
            break;
        case 'M':
            owner.ShowThingList(3), keyAscii = 0;
            break;
        case 'P':
            owner.ShowThingList(1), keyAscii = 0;
            break;
        case 'R':
            owner.ShowReferencesWindow(), keyAscii = 0;
            break;
        case 'V':
            owner.ShowThingList(0), keyAscii = 0;
            break;
        default:
            break;
    }
}

void KeyUp(int16_t& keyCode, int16_t shift, DazavazKeyOwner& owner) {
    owner.PanelKeyUp(keyCode, shift);
    owner.CodeViewKeyUp(keyCode, shift);
}

}  // namespace codrovan::DazavazKeys
