#pragma once
// What a toolbar button does and how it looks, without a widget: the mouse states (0 normal,
// 1 highlighted, 2 pressed), the capture it holds, toggling and clicking, and the colours of its
// highlight. The HoverButton widget forwards its mouse events here and draws what this decides.
#include <cstdint>
#include <functional>
#include <vector>

namespace codrovan {

class HoverButtonLogic {
  public:
    // Set by the widget: draw again, take or release the mouse capture, raise Click.
    std::function<void()> OnRedraw;
    std::function<void(bool capture)> OnCapture;
    std::function<void()> OnClick;

    int32_t State() const { return state_; }
    // A new state redraws; the same state again does not.
    void SetState(int32_t state);
    bool HasCapture() const { return hasCapture_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    // 0 push button, 1 toggle button.
    int32_t Style = 0;
    bool Enabled() const { return enabled_; }
    // Disabling drops to State 0 and releases a held capture; both redraw.
    void SetEnabled(bool enabled);
    // Redraws counted since the start (tests count them).
    int RedrawCount() const { return redraws_; }
    void Redraw();

    // Mouse input in pixels of a button w x h; leftHeld is whether the left button is down during
    // a move. Buttons: 1 left, 2 right, 4 middle.
    void MouseDown(int button, float x, float y, int w, int h);
    void MouseMove(bool leftHeld, float x, float y, int w, int h);
    void MouseUp(int button, float x, float y, int w, int h);
    // Drops a stuck highlight (the host lost activation): only in State 1; the next move at the
    // same place is then ignored, so the highlight does not come straight back.
    void ReleaseCapture();

    // The margin in screen pixels for a margin in 96-dpi pixels.
    static int MarginPixels(int margin, double twipsPerPixel);
    // The highlight colour for the button's state: blue shades on backgrounds whose hue is near
    // the light orange of the main toolbar (&HC0E0FF), orange shades elsewhere; the back colour
    // itself when disabled.
    int32_t HighlightColor(int32_t backColor) const;
    // The border around a highlight of colour c: half way to black when pressed, to grey
    // otherwise; black when that is c itself.
    int32_t BorderColor(int32_t highlight) const;
    // The colours of the gradient rows 0 to h - 2 (rows before the first drawn one are 0) for a
    // highlight colour: light to mid over the upper third, the colour to a darker shade below.
    static std::vector<int32_t> GradientRows(int32_t highlight, int h, bool edge);
    // A pixel of the generated disabled look: the back colour's hue and saturation with the
    // pixel's grey as lightness, lifted to the upper two thirds.
    static int32_t WashedPixel(int32_t pixel, int32_t backColor);
    // A pixel of the dimmed picture: the high bit of blue set.
    static int32_t DimmedPixel(int32_t pixel) { return pixel | 0x800000; }

  private:
    void Capture(bool capture);
    static bool Inside(float x, float y, int w, int h) { return x >= 0 && x < w && y >= 0 && y < h; }

    int32_t state_ = 0;
    bool hasCapture_ = false;
    bool released_ = false;
    float lastX_ = -1;
    float lastY_ = -1;
    bool checked_ = false;
    bool enabled_ = true;
    int redraws_ = 0;
};

}  // namespace codrovan
