#pragma once
// Qt key events as the views' key handlers take them: Windows virtual-key codes and the shift
// bits 1 Shift, 2 Ctrl, 4 Alt, and the character typed. One map for every view.
#include <QKeyEvent>
#include <cstdint>
#include <initializer_list>

namespace codrovan::KeyMap {

// The shift bits of the modifiers held.
int16_t ShiftBits(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a key event (0 for keys without one). Ctrl+Pause is Cancel (3).
int16_t VirtualKey(const QKeyEvent& event);
// The virtual-key code of a key event when it is one of the codes a view answers, else 0, so that
// the keys it leaves alone keep the widget's own handling.
int16_t AnsweredKey(const QKeyEvent& event, std::initializer_list<int16_t> answered);
// The character typed: the event text's first unit, and with Ctrl and a letter its code & 0x1F;
// 0 when the event types nothing.
int16_t TypedCharacter(const QKeyEvent& event);

// The main window's key handlers know the same codes but no punctuation and no Clear, and take a
// keypad digit as the digit of the main row.
int16_t CommandKey(const QKeyEvent& event);
// The character typed as the main window takes it: the event text's first unit; only when the
// event has no text does Ctrl with a letter (and without Alt) give its control character.
int16_t CommandCharacter(const QKeyEvent& event);

}  // namespace codrovan::KeyMap
