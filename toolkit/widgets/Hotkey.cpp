/*
 * Joins two halves: a dialog that picks an entry's code from a HotkeyList, and a single
 * process-wide X11Hotkey object that holds the grab for one window. ChooseHotkey ties them
 * together by dropping the grab, running the dialog, storing an accepted code in the options and
 * grabbing again from the options. A code carries the virtual key in its low byte and the
 * modifiers in the bits above, and Set takes it apart again.
 */
#include "toolkit/widgets/Hotkey.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "toolkit/logic/Keyboard.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

using QtText::Q;

// The X11 grab of one key on the root window and the filter that answers it.
class X11Hotkey final : public QAbstractNativeEventFilter {
  public:
    static X11Hotkey& Instance() {
        static X11Hotkey instance;
        return instance;
    }

    static xcb_connection_t* Connection() {
        auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return app ? app->connection() : nullptr;
    }

    void Set(QWidget* window, int32_t code) {
        // Must come first: it needs the old keycode_ and modifiers_ to undo the previous grab.
        Release();
        window_ = window;
        // Kept ahead of the checks below, so Code reports the requested code also on a desktop
        // without X11, where keycode_ stays 0.
        code_ = code;
        xcb_connection_t* c = Connection();
        if (!c || code == 0 || !window) return;
        const int key = code & 255;
        if (key < kVkF1 || key > kVkF24) return;
        // Both numberings run without gaps: F5 is 4 above kVkF1, so it gives 0xFFBE + 4 = 0xFFC2.
        keycode_ = KeycodeOf(c, 0xFFBE + (key - kVkF1));  // XK_F1 onwards
        if (keycode_ == 0) return;
        // Bits 8 to 10 hold the modifiers: a code of 0x200 plus the key gives m = 2, which is
        // Ctrl.
        const int m = (code >> 8) & 7;
        modifiers_ = ((m & kShiftMask) ? XCB_MOD_MASK_SHIFT : 0) |
                     ((m & kCtrlMask) ? XCB_MOD_MASK_CONTROL : 0) | ((m & kAltMask) ? XCB_MOD_MASK_1 : 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        // Caps Lock and Num Lock change the state the server compares, so each is grabbed too.
        for (const uint16_t extra : kLockCombinations)
            xcb_grab_key(c, 1, root_, static_cast<uint16_t>(modifiers_ | extra), keycode_,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // xcb only queues requests; without the flush the grabs could wait in the buffer.
        xcb_flush(c);
        // The filter is installed once and stays; while no key is grabbed, keycode_ 0 makes it
        // return at once.
        if (!filterInstalled_) {
            qGuiApp->installNativeEventFilter(this);
            filterInstalled_ = true;
        }
    }

    int32_t Code() const { return code_; }
    int Raised() const { return raised_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || keycode_ == 0) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client; it is masked off before the type is
        // compared.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        // Only Shift, Ctrl and Alt are compared, so a press with Caps Lock or Num Lock on still
        // matches.
        if (press->detail != keycode_ || (press->state & relevant) != modifiers_) return false;
        // The QPointer turns null when the window is destroyed; the key is then swallowed without
        // raising anything.
        if (QWidget* window = window_) {
            if (window->isMinimized()) window->showNormal();
            window->show();
            window->raise();
            window->activateWindow();
            ++raised_;
        }
        return true;
    }

  private:
    static constexpr uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                     XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

    static xcb_keycode_t KeycodeOf(xcb_connection_t* c, xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, static_cast<xcb_keycode_t>(first), static_cast<uint8_t>(count)),
            nullptr);
        if (!reply) return 0;
        // xcb allocates the reply with malloc, hence free as the deleter.
        const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, void (*)(void*)> owned(reply, free);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        const int total = xcb_get_keyboard_mapping_keysyms_length(reply);
        // The reply is a flat table with perCode symbols for each keycode: with first 8 and 7
        // symbols each, index 420 is keycode 8 + 60 = 68. The max guards the division against a
        // count of 0.
        for (int i = 0; i < total; ++i)
            if (syms[i] == keysym) return static_cast<xcb_keycode_t>(first + i / std::max(perCode, 1));
        return 0;
    }

    void Release() {
        xcb_connection_t* c = Connection();
        if (c && keycode_ != 0) {
            for (const uint16_t extra : kLockCombinations)
                xcb_ungrab_key(c, keycode_, root_, static_cast<uint16_t>(modifiers_ | extra));
            xcb_flush(c);
        }
        keycode_ = 0;
        code_ = 0;
    }

    QPointer<QWidget> window_;
    int32_t code_ = 0;
    xcb_keycode_t keycode_ = 0;
    uint16_t modifiers_ = 0;
    xcb_window_t root_ = 0;
    bool filterInstalled_ = false;
    int raised_ = 0;
};

}  // namespace

// Qt numbers F1 to F24 in a row as the virtual keys do, so an offset is enough. A result of 0
// tells eventFilter that there is no entry to look for.
int VirtualKeyOf(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + (qtKey - Qt::Key_F1);
    if (qtKey == Qt::Key_Delete) return kVkDelete;
    if (qtKey == Qt::Key_Backspace) return kVkBack;
    return 0;
}

int ModifiersOf(Qt::KeyboardModifiers modifiers) {
    return ((modifiers & Qt::ShiftModifier) ? kShiftMask : 0) |
           ((modifiers & Qt::ControlModifier) ? kCtrlMask : 0) |
           ((modifiers & Qt::AltModifier) ? kAltMask : 0);
}

Hotkey::Hotkey(QWidget* parent) : QDialog(parent), list_(Keyboard::FunctionKeyCount()) {
    setObjectName(QStringLiteral("Hotkey"));
    const QString title = Q(DazavazMainModule::ProgramTitle());
    setWindowTitle(title + QStringLiteral(" hotkey"));
    const auto px = [](double twips) { return VISUALFX::TwipsToPixelsX(twips); };
    const auto py = [](double twips) { return VISUALFX::TwipsToPixelsY(twips); };
    setFixedSize(px(4200), py(1800));
    label_ = new QLabel(
        QStringLiteral("Set hotkey that brings up #APP#.").replace(QStringLiteral("#APP#"), title), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    label_->setGeometry(px(120), py(120), px(3960), py(420));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("HotCombo"));
    combo_->setGeometry(px(120), py(600), px(3960), py(315));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    ok_->setGeometry(px(1440), py(1200), px(1215), py(375));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setGeometry(px(2865), py(1200), px(1215), py(375));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    VISUALFX::SetDialogFont(*this);
    combo_->installEventFilter(this);
    Fill();
}

void Hotkey::Fill() {
    combo_->clear();
    // The code travels as the item's data, where SelectedCode reads it. Refilling puts the
    // selection back on the first entry, so keys must be disabled before Display picks the current
    // one.
    for (const HotkeyEntry& entry : list_.Entries()) combo_->addItem(Q(entry.text), entry.code);
}

void Hotkey::Disable(int keyCode, int modifiers) {
    list_.Disable(keyCode, modifiers);
    Fill();
}

void Hotkey::DisableProgramKeys() {
    list_.DisableProgramKeys();
    Fill();
}

int32_t Hotkey::SelectedCode() const {
    return HotkeyList::CodeFromData(combo_->currentData().toInt());
}

int32_t Hotkey::Display(int32_t current) {
    const int index = list_.IndexOfCode(current);
    combo_->setCurrentIndex(index < 0 ? 0 : index);
    // -1 stands apart from 0, which is a real answer meaning no hot key.
    if (exec() != QDialog::Accepted) return -1;
    return SelectedCode();
}

void Hotkey::FormKeyDown(int keyCode, int modifiers) {
    const int index = list_.IndexForKey(keyCode, modifiers);
    if (index >= 0) combo_->setCurrentIndex(index);
}

bool Hotkey::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = VirtualKeyOf(key->key());
        const int modifiers = ModifiersOf(key->modifiers());
        // The form sees keys first: it selects the entry; the list then swallows function keys.
        if (vk != 0) FormKeyDown(vk, modifiers);
        if (HotkeyList::ListSwallowsKey(vk, modifiers, helpContext_ != 0)) return true;
        // Delete and Backspace have already selected their entry through FormKeyDown if there is
        // one; the combo box must not act on them too.
        if (vk == kVkDelete || vk == kVkBack) return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace HotkeySettings {

void ChooseHotkey(QWidget& mainWindow) {
    // While grabbed, a press of the current hot key would be taken by the native filter and never
    // reach the dialog.
    SetWindowHotkey(mainWindow, false);
    Hotkey dialog(&mainWindow);
    dialog.DisableProgramKeys();
    dialog.SetHelpContext(320);
    const int32_t chosen = dialog.Display(OptionsModule::Options().Hotkey);
    if (chosen != -1) OptionsModule::Options().Hotkey = chosen;
    // Runs after a cancel as well and then grabs the old key again, because the option was left
    // alone.
    SetWindowHotkey(mainWindow, true);
}

void SetWindowHotkey(QWidget& form, bool enable) {
    X11Hotkey::Instance().Set(&form, enable ? OptionsModule::Options().Hotkey : 0);
}

int32_t RegisteredHotkey() {
    return X11Hotkey::Instance().Code();
}

bool CanGrabKeys() {
    return X11Hotkey::Connection() != nullptr;
}

int RaiseCount() {
    return X11Hotkey::Instance().Raised();
}

}  // namespace HotkeySettings
}  // namespace codrovan
