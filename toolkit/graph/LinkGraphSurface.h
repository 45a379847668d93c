#pragma once
// What the graph control talks to: its owner, who receives the twelve events; its host, the
// widget that gives it scroll bars, the pointer and pop-up menus; and the drawing surface, which
// measures and draws in twips with the drawing font. Tests stand in for all three.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/logic/PropertyBag.h"

namespace codrovan {

// The events, raised synchronously in the order the control's operations reach them. Arguments
// are by reference, so that a handler may change them (a KeyCode set to 0 stops the control's own
// key handling). Coordinates are twips of the control's surface.
class LinkGraphOwner {
  public:
    virtual ~LinkGraphOwner() = default;
    virtual void Click() {}
    virtual void DblClick() {}
    virtual void KeyDown(int16_t& /*keyCode*/, int16_t& /*shift*/) {}
    virtual void KeyPress(int16_t& /*keyAscii*/) {}
    virtual void KeyUp(int16_t& /*keyCode*/, int16_t& /*shift*/) {}
    virtual void MouseDown(int16_t& /*button*/, int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void MouseMove(int16_t& /*button*/, int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void MouseUp(int16_t& /*button*/, int16_t& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void EnterNode(const std::u16string& /*nodeKey*/) {}
    virtual void ExitNode(const std::u16string& /*nodeKey*/) {}
    virtual void NodeChanged(const std::u16string& /*nodeKey*/) {}
    virtual void BeforePaint() {}
};

// A rectangle in twips, for placing the scroll bars.
struct GraphRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const GraphRect&) const = default;
};

// The widget side: scroll bars, pointer, pop-up menus, persistence marks.
class LinkGraphHost {
  public:
    virtual ~LinkGraphHost() = default;
    // A scroll bar's value, Min or Max changed by the control.
    virtual void ScrollBarsChanged() {}
    // The system's scroll bar thickness, in twips: the width of the vertical bar and the height
    // of the horizontal one.
    virtual double VScrollWidth() const { return 255; }
    virtual double HScrollHeight() const { return 255; }
    // A height below 0 keeps the bar's height.
    virtual void PlaceScrollBars(const GraphRect& /*hScroll*/, const GraphRect& /*vScroll*/,
                                 const GraphRect& /*corner*/) {}
    virtual void SetHandCursor() {}
    virtual void SetDefaultCursor() {}
    // The pointer relative to the control's window, in twips.
    virtual void GetCursorPosInWindow(float& /*x*/, float& /*y*/) const {}
    // Shows a menu at (x, y) of the control, twips; an absent coordinate is the pointer's.
    virtual void PopupMenu(const std::any& /*menu*/, int32_t /*flags*/, std::optional<float> /*x*/,
                           std::optional<float> /*y*/, const std::any& /*defaultItem*/) {}
    // A persisted property changed (the designer's dirty mark).
    virtual void PropertyChanged(std::u16string_view /*name*/) {}
};

// The drawing surface, in twips with y downwards. Colours arrive resolved to RGB (red in the low
// byte). Text is measured and drawn one line at a time in the drawing font, with a transparent
// background, its top-left corner at the given point.
class LinkGraphSurface {
  public:
    virtual ~LinkGraphSurface() = default;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The control's outer width (its border included).
    virtual double OuterWidth() const { return ScaleWidth(); }
    virtual double TwipsPerPixelX() const { return 15; }
    virtual double TwipsPerPixelY() const { return 15; }
    virtual double TextWidth(std::u16string_view line) const = 0;
    virtual double TextHeight(std::u16string_view line) const = 0;
    // The size a face really takes when asked for font.size (a face without small sizes answers
    // its smallest one).
    virtual float SizeTaken(const PropertyFont& font) const { return font.size; }
    virtual void SetDrawingFont(const PropertyFont& /*font*/) {}

    // A paint runs between BeginPaint and EndPaint.
    virtual void BeginPaint() {}
    virtual void EndPaint() {}
    virtual void Clear(int32_t color) = 0;
    // A box filled without outline, corners included.
    virtual void FillBox(double left, double top, double right, double bottom, int32_t color) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, int32_t color, int widthPixels) = 0;
    virtual void Circle(double x, double y, double radius, int32_t outline, int32_t fill,
                        int widthPixels) = 0;
    virtual void Text(double x, double y, std::u16string_view line, int32_t color) = 0;
};

}  // namespace codrovan
