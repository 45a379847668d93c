#pragma once
// The mouse wheel and the back/forward buttons for the program's views. A view owns one Mouse
// (toolkit/logic/Mouse.h) and hands it here with its host widget: an event filter on the host and its
// child widgets turns wheel turns and back/forward presses into calls on that Mouse. One process-
// wide table holds an entry per hooked widget and Mouse; a widget hooked twice has two entries and
// one filter, and the first entry whose event area holds the pointer takes the wheel.
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "toolkit/logic/Mouse.h"

namespace codrovan::WheelMouse {

// Hooks the host and its child widgets for Mouse; EventArea (none: anywhere) is the widget the
// pointer must be over for wheel input to count. The scroll lines of Mouse become ScrollLines().
// True when the hooks are in place (there is always a wheel); false without a host.
bool Init(Mouse& mouse, QWidget* host, QWidget* eventArea = nullptr);
// Drops every entry of Mouse, the host's and its controls' alike, so that no event reaches a
// closed view.
void Terminate(Mouse& mouse);

void HookWindow(QWidget* window, QWidget* eventArea, Mouse& mouse);
// Removes every entry of the widget, whichever Mouse made it; false for no widget.
bool UnhookWindow(QWidget* window);
// The number of entries holding the widget, and the lowest entry number (1-based; 0: none).
int32_t CountHooks(const QWidget* window);
int32_t FindHook(const QWidget* window);

// The lines one notch scrolls: the application's wheel scroll lines, or -1 (a page per notch)
// while the page mode is on.
int32_t ScrollLines();
void SetPageMode(bool on);

}  // namespace codrovan::WheelMouse
