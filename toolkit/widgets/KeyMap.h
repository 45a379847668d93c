#pragma once
// Qt key events as the views' key handlers take them: Windows virtual-key codes and the shift
// bits 1 Shift, 2 Ctrl, 4 Alt, and the character typed. One map for every view.
#include <QKeyEvent>
#include <cstdint>

namespace codrovan::KeyMap {

// The shift bits of the modifiers held.
int16_t ShiftBits(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a key event (0 for keys without one). Ctrl+Pause is Cancel (3).
int16_t VirtualKey(const QKeyEvent& event);
// The character typed: the event text's first unit, and with Ctrl and a letter its code & 0x1F;
// 0 when the event types nothing.
int16_t TypedCharacter(const QKeyEvent& event);

}  // namespace codrovan::KeyMap
