#pragma once
// Mouse button state and pointer position for the views' mouse handlers.
#include <QWidget>
#include <cstdint>

namespace codrovan::MouseFunctions {

// The buttons down now: 1 left, 2 right, 4 middle, added.
int32_t GetMouseButtons();
// The pointer's screen position in pixels.
void GetCursorPosition(int32_t& x, int32_t& y);
// The pointer's offset from the window's top-left corner (its frame included), in pixels; X and Y
// stay as they were without a window.
void GetCursorPixelPosInWindow(int32_t& x, int32_t& y, const QWidget* window);
// The same offset in twips.
void GetCursorPosInWindow(float& x, float& y, const QWidget* window);

}  // namespace codrovan::MouseFunctions
