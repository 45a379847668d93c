#pragma once
// Wheel turns and the back/forward buttons of the mouse, turned into the events a view acts on.
// One Mouse object serves one view; the window side (toolkit/widgets/WheelMouse.h) hands it the raw wheel
// deltas and application commands of the view's windows. The arithmetic lives here, without a
// window, so that it is tested directly.
#include <cstdint>
#include <functional>

namespace codrovan {

// The events of a Mouse object, numbered 1 to 5 in this order. Defaults ignore the event.
class MouseEvents {
  public:
    virtual ~MouseEvents() = default;
    // Every wheel message that makes at least one step. MouseButton: 1 left, 2 right, 4 middle;
    // Shift: 1 Shift, 2 Ctrl.
    virtual void Wheeled(int32_t /*Steps*/, int32_t /*MouseButton*/, int32_t /*Shift*/) {}
    virtual void Zoom(int32_t /*ZoomSteps*/) {}
    virtual void BackwardForwardMove(int32_t /*Steps*/) {}
    virtual void BackwardForwardClick(int32_t /*Steps*/) {}
    virtual void Scroll(int32_t /*XSteps*/, int32_t /*YSteps*/, bool /*ScrollPage*/) {}
};

class Mouse {
  public:
    // One notch of a classic wheel.
    static constexpr int32_t kWheelDelta = 120;
    // The scroll-lines setting that means "one page per notch".
    static constexpr int32_t kScrollPage = -1;
    // The application commands of the back and forward buttons.
    static constexpr int32_t kBrowserBackward = 1;
    static constexpr int32_t kBrowserForward = 2;

    // ScrollLines answers the lines per notch (-1: a page, 0: no scrolling); without one, the
    // default of 3 lines holds.
    explicit Mouse(MouseEvents* events = nullptr, std::function<int32_t()> scrollLines = {});
    // An object that goes away leaves nothing behind that could still call it: the window side
    // that hooked it learns of its end through OnDestroyed and drops its entries.
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // Called with this object when it ends; the window side sets it when it hooks a window for it.
    void OnDestroyed(std::function<void(const Mouse*)> destroyed) { destroyed_ = std::move(destroyed); }

    void SetEvents(MouseEvents* events) { events_ = events; }
    void SetScrollLines(std::function<int32_t()> scrollLines) { scrollLines_ = std::move(scrollLines); }

    // A wheel message: Delta (positive: turned away from the user), the buttons and keys held.
    void Wheel(int32_t delta, int32_t mouseButton, int32_t shift);
    // An application command; true when it was the back (1) or forward (2) command and was taken.
    bool AppCommand(int32_t command);

    // Wheel movement not yet turned into steps.
    int32_t Carry() const { return carry_; }

  private:
    int32_t ScrollLines() const;

    MouseEvents* events_ = nullptr;
    std::function<int32_t()> scrollLines_;
    std::function<void(const Mouse*)> destroyed_;
    int32_t carry_ = 0;
};

}  // namespace codrovan
