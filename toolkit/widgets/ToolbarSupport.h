#pragma once
// Rows of toolbar buttons: centring them on one height and laying them out from the left. The
// arithmetic works on plain numbers (pixels); the widget forms apply it to a window's controls.
// A control that can size itself (an invokable Size(), as the hover button has) is asked to do so
// first; any other control keeps its size.
#include <optional>
#include <vector>

class QWidget;

namespace codrovan::ToolbarSupport {

struct Extent {
    int Top = 0;
    int Height = 0;
};

// The tops that centre each extent on the middle of the reference.
std::vector<int> CenterTopsOn(const Extent& reference, const std::vector<Extent>& buttons);
// The tops that centre the control and every button on the middle of the row they span together
// (from the smallest top, as high as the highest of them): the control's top first, then the
// buttons' in order.
std::vector<int> CenterRowTops(const Extent& control, const std::vector<Extent>& buttons);

struct Slot {
    int Left = 0;  // the control's present left edge
    int Width = 0;
    int ContainerWidth = 0;  // the inner width of its container
};
// The left edges of a row: from 6 pixels, or 20 pixels after the right edge of a start control,
// 2 pixels between controls. A control that would stick out of its container is pulled back by
// the room it has (its present left plus that room), as the toolbars of the main window expect.
std::vector<int> ArrangeLefts(std::optional<int> startRight, const std::vector<Slot>& row);

// The same on widgets.
void CenterButtonsOn(QWidget& form, const QWidget& reference);
void CenterToolbarRow(QWidget& form, QWidget& control);
void ArrangeButtons(const QWidget* start, const std::vector<QWidget*>& controls);

// Asks a control to size itself when it can (an invokable Size()); true when it did.
bool SizeControl(QWidget& control);
// Whether a control is a hover button (by its class name, as the rows recognise them).
bool IsHoverButton(const QWidget& control);

}  // namespace codrovan::ToolbarSupport
