/*
 * Translates Qt key events into key codes, shift bits and characters, keeping no state. VirtualKey
 * is the full map; AnsweredKey filters its result and CommandKey narrows it. TypedCharacter
 * applies its Ctrl and letter rule before looking at the text, while CommandCharacter looks at the
 * text first and falls back on TypedCharacter. A result of 0 means no key or no character.
 */
#include "toolkit/widgets/KeyMap.h"

namespace codrovan::KeyMap {

int16_t ShiftBits(Qt::KeyboardModifiers modifiers) {
    int16_t bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= 1;
    if (modifiers & Qt::ControlModifier) bits |= 2;
    if (modifiers & Qt::AltModifier) bits |= 4;
    return bits;
}

// Digits, letters and function keys are mapped by their distance from the first of their range: 7
// gives 48 + 7 = 55, or 103 on the keypad, and F5 gives 112 + 4 = 116.
int16_t VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Keypad digits have codes of their own (96 to 105), as keypad 5 without Num Lock is Clear.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>((keypad ? 96 : 48) + key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>(65 + key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<int16_t>(112 + key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; both give 9, and ShiftBits tells them apart.
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return (event.modifiers() & Qt::ControlModifier) ? 3 : 19;
        case Qt::Key_Cancel:
            return 3;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Menu:
            return 93;
        case Qt::Key_Minus:
            return keypad ? 109 : 189;
        case Qt::Key_Plus:
            return keypad ? 107 : 187;
        case Qt::Key_Equal:
            return 187;
        // Off the keypad this is the code of the digit 8, the key that types an asterisk with
        // Shift on a US keyboard.
        case Qt::Key_Asterisk:
            return keypad ? 106 : 56;
        case Qt::Key_Slash:
            return keypad ? 111 : 191;
        case Qt::Key_Period:
            return keypad ? 110 : 190;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Clear:
            return 12;
        default:
            return 0;
    }
}

int16_t AnsweredKey(const QKeyEvent& event, std::initializer_list<int16_t> answered) {
    const int16_t code = VirtualKey(event);
    for (int16_t one : answered)
        if (one == code) return code;
    return 0;
}

int16_t TypedCharacter(const QKeyEvent& event) {
    const int key = event.key();
    // Ctrl+C gives 67 & 0x1F = 3 whatever text the event carries.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<int16_t>((key - Qt::Key_A + 'A') & 0x1F);
    const QString text = event.text();
    return text.isEmpty() ? int16_t{0} : static_cast<int16_t>(text.at(0).unicode());
}

int16_t CommandKey(const QKeyEvent& event) {
    const int key = event.key();
    // Handled before VirtualKey is asked, which would give a keypad 7 the code 103 instead of 55.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>(48 + key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Minus:
        case Qt::Key_Plus:
        case Qt::Key_Equal:
        case Qt::Key_Asterisk:
        case Qt::Key_Slash:
        case Qt::Key_Period:
        case Qt::Key_Comma:
        case Qt::Key_Clear:
            // VirtualKey has codes for these keys, so they must be stopped before the default case
            // passes them on.
            return 0;
        default:
            return VirtualKey(event);
    }
}

int16_t CommandCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (!text.isEmpty()) return static_cast<int16_t>(text.at(0).unicode());
    // Without text, Ctrl+Q gives 17 but Ctrl+Alt+Q gives 0.
    return (event.modifiers() & Qt::AltModifier) ? int16_t{0} : TypedCharacter(event);
}

}  // namespace codrovan::KeyMap
