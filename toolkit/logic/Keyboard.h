#pragma once
// Key questions the views ask in their keyboard handlers, without a window.
#include <cstdint>

namespace codrovan::Keyboard {

// True for the context-menu key (93) and for F10 (121) with Shift (bit 1 of Shift); the other
// bits of Shift do not matter.
bool IsContextMenuKey(int16_t keyCode, int16_t shift);

// The virtual-key code that types Char on the US keyboard layout; ShiftState receives the keys to
// hold with it (1 Shift, 2 Ctrl, 4 Alt). A character no key types gives 0 and ShiftState 0.
uint8_t GetVirtualKey(uint8_t character, uint8_t& shiftState);

// The number of function keys of the keyboard. Linux keeps no such count; the standard keyboard
// has 12.
int FunctionKeyCount();

}  // namespace codrovan::Keyboard
