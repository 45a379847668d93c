#pragma once
// What the owner-drawn grid talks to: its owner, who holds the data and receives the events; its
// host, the window around it (invalidation, scroll bars, pointer, message box, persistence
// marks); and the device it paints on, in pixels of the client area. Tests stand in for all three.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/logic/PropertyBag.h"

namespace codrovan {

// The events, raised synchronously; arguments by reference may be changed by the handler.
class GridOwner {
  public:
    virtual ~GridOwner() = default;
    virtual void DataRequest(int32_t /*row*/, int32_t /*column*/, std::u16string& /*showText*/,
                             int32_t& /*foreColor*/) {}
    virtual void KeyDown(int16_t& /*keyCode*/, int16_t& /*shift*/) {}
    virtual void KeyPress(int16_t& /*keyAscii*/) {}
    virtual void KeyUp(int16_t& /*keyCode*/, int16_t& /*shift*/) {}
    virtual void SortBy(int32_t& /*newSortColumn*/) {}
    virtual void EnterColumn(int32_t /*column*/) {}
    virtual void EnterRow(int32_t /*row*/) {}
    virtual void EnterCell(int32_t /*row*/, int32_t /*column*/) {}
    virtual void Popup(int32_t /*row*/, int32_t /*column*/) {}
    virtual void DblClickCell(int32_t /*row*/, int32_t /*column*/) {}
};

// Text anchors: the x of a text is its left edge, its right edge or its centre.
enum class GridTextAlign : int { Left = 0, Right = 1, Center = 2 };

// A rectangle with both corners inside it, as the grid's drawing names them.
struct GridRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const GridRect&) const = default;
};

// The painting device. Colours arrive resolved to RGB (red in the low byte). Rectangles include
// both corners; lines are one pixel wide and leave out their end point.
class GridDevice {
  public:
    virtual ~GridDevice() = default;
    // The pixel height of "Wg" in the font.
    virtual double TextHeight(const PropertyFont& font) = 0;
    // A batch of drawing runs between BeginPaint and EndPaint.
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    virtual void FillRect(const GridRect& rect, int32_t color) = 0;
    virtual void FrameRect(const GridRect& rect, int32_t color) = 0;
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) = 0;
    // Text with its top at y and its anchor at x, clipped to the rectangle.
    virtual void Text(const PropertyFont& font, int32_t x, int32_t y, GridTextAlign align,
                      const GridRect& clip, std::u16string_view text, int32_t color) = 0;
};

// Where a part of the grid stands: position and size.
struct GridPlace {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GridPlace&) const = default;
};

// A scroll bar as the grid keeps it: the value is a step number.
struct GridScrollBar {
    int32_t min = 1, max = 100, value = 1, smallChange = 1, largeChange = 1;
    bool visible = true;
    GridPlace place;
};

// The window side.
class GridHost {
  public:
    virtual ~GridHost() = default;
    // The window is to be repainted (RepaintGrid through the paint request).
    virtual void Invalidate() {}
    // A scroll bar's range, value, visibility or place, or the corner's place, changed.
    virtual void ScrollBarsChanged() {}
    virtual void SetHandCursor() {}
    virtual void SetDefaultCursor() {}
    // The pointer relative to the control, in pixels; false when unknown.
    virtual bool CursorPosInWindow(int32_t& /*x*/, int32_t& /*y*/) const { return false; }
    // The automatic pop-up: an information box with the program's title.
    virtual void ShowInformation(const std::u16string& /*text*/) {}
    // A persisted property changed.
    virtual void PropertyChanged(std::u16string_view /*name*/) {}
    // Enabled or BorderStyle of the control's window changed.
    virtual void WindowChanged() {}
};

}  // namespace codrovan
