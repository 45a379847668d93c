#pragma once
// The "Select hotkey" dialog and the program's global hot key. The dialog offers the entries of
// HotkeyList; HotkeySettings registers the chosen key (the "Hotkey" option) for the main window.
// On the X11 desktop the key is grabbed on the root window and brings the window to the front from
// any program; on Wayland and offscreen there is no such grab, and the option is only stored.
#include <QDialog>
#include <cstdint>

#include "toolkit/logic/HotkeyList.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace codrovan {

class Hotkey final : public QDialog {
    Q_OBJECT
  public:
    explicit Hotkey(QWidget* parent = nullptr);

    // Removes the entry of that key and modifiers from the list (before Display).
    void Disable(int keyCode, int modifiers);
    // Removes the keys of the program's own commands (HotkeyList::DisableProgramKeys).
    void DisableProgramKeys();
    // Shows the dialog modally on the entry of the code ("None" when the list has none); the chosen
    // code after "OK", -1 after "Cancel".
    int32_t Display(int32_t current);
    void SetHelpContext(int context) { helpContext_ = context; }
    int HelpContext() const { return helpContext_; }

    QComboBox& HotCombo() { return *combo_; }
    QLabel& Label() { return *label_; }
    // The code of the entry selected now.
    int32_t SelectedCode() const;
    // The form's key-down: selects the entry of the key; virtual key code and modifiers 1 Shift,
    // 2 Ctrl, 4 Alt.
    void FormKeyDown(int keyCode, int modifiers);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Fill();

    HotkeyList list_;
    QComboBox* combo_ = nullptr;
    QLabel* label_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int helpContext_ = 0;
};

// The virtual key code and modifiers of a Qt key event's key and modifiers; 0 for keys without one.
int VirtualKeyOf(int qtKey);
int ModifiersOf(Qt::KeyboardModifiers modifiers);

namespace HotkeySettings {

// The "&Hotkey..." command: no hot key while choosing, the program's own keys left out, the
// dialog's answer stored as the "Hotkey" option, the key registered again.
void ChooseHotkey(QWidget& mainWindow);
// Registers the "Hotkey" option for the window when enable is true, no hot key otherwise.
void SetWindowHotkey(QWidget& form, bool enable);
// The code registered now (0: none), and whether this desktop can grab keys at all.
int32_t RegisteredHotkey();
bool CanGrabKeys();
// How many times a hot key brought its window to the front.
int RaiseCount();

}  // namespace HotkeySettings
}  // namespace codrovan
