#pragma once
// The modal "Please wait..." progress window without its window: the work that runs inside it,
// its progress bar, the Cancel that raises StopNow, and the one start per opening. It answers the
// progress interface too, so work can be handed either gauge. The window side
// (toolkit/widgets/GaugeForm.h) shows it modally and carries out the drawing and the yields.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/QuilGauge.h"

namespace codrovan {

// What the logic asks of its window.
class GaugeFormWindow {
  public:
    virtual ~GaugeFormWindow() = default;
    // Shows the window modally; returns when it has been closed.
    virtual void ShowModal() = 0;
    virtual void Close() = 0;
    virtual bool IsShown() const = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    virtual std::u16string Title() const = 0;
    virtual void EnableCancel(bool enabled) = 0;
    // Clears the bar's picture.
    virtual void ClearBar() = 0;
    // Fills the bar from its left edge over Fraction (0 to 1) of its width in the drawing colour.
    virtual void FillBar(double fraction) = 0;
    // Lets pending window events run once.
    virtual void Yield() = 0;
};

// The whole auto-fix run, which a window opened with start kind 6 starts instead of Start; it
// closes the window at its end.
class AutoFixRun {
  public:
    virtual ~AutoFixRun() = default;
    virtual void RunAutoFix() = 0;
};

class GaugeFormLogic final : public QuilGauge {
  public:
    static constexpr char16_t kTitle[] = u"Please wait...";
    static constexpr uint8_t kAutoFixKind = 6;
    static constexpr uint32_t kBarColor = 0x5EAEFF;

    explicit GaugeFormLogic(GaugeFormWindow* window = nullptr) : window_(window) {}
    void SetWindow(GaugeFormWindow* window) { window_ = window; }
    void SetAutoFix(AutoFixRun* autoFix) { autoFix_ = autoFix; }

    // Prepares a run (Max below 1 becomes 1) and shows the window modally until Quit.
    void Init(int32_t maximum, uint8_t startKind, std::optional<std::u16string> caption = std::nullopt);
    void Quit();
    // The first activation after Init starts the work once.
    void Activated();
    // Cancel by the button, Enter, Esc or Ctrl+Break: only raises the flag.
    void Cancel();
    // A key reaching the window first: key code 3 (Ctrl+Break) cancels.
    void KeyDown(int32_t keyCode, int32_t shift);

    // Raised at the first activation after Init unless the start kind is 6; the owner works here.
    std::function<void()> OnStart;
    bool StopNow = false;
    bool CancelEnabled() const { return cancelEnabled_; }

    // The progress interface.
    void Add(int32_t amount) override;
    int32_t Value() const override { return value_; }
    // Not clamped; a smaller value clears the bar first; yields unless StopNow.
    void Value(int32_t value) override;
    int32_t Max() const override { return max_; }
    void Max(int32_t max) override;
    uint32_t ForeColor() const override { return foreColor_; }
    void ForeColor(uint32_t color) override { foreColor_ = color; }
    std::u16string Caption() const override;
    void Caption(const std::u16string&) override {}
    bool Working() const override;
    void Start() override {}
    void Halt() override;
    void Draw(int32_t drawValue, bool /*valueUpdateOnly*/) { Value(drawValue); }
    int32_t UpdateInterval() const { return 0; }
    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color) { backColor_ = color; }

    // The part of the bar filled: Value / Max held to 0..1; empty while Max is 0 or less.
    double Fraction() const;

  private:
    void DrawBar();

    GaugeFormWindow* window_ = nullptr;
    AutoFixRun* autoFix_ = nullptr;
    int32_t max_ = 1;
    int32_t value_ = 0;
    uint8_t startKind_ = 0;
    bool activated_ = false;
    bool cancelEnabled_ = true;
    uint32_t foreColor_ = 0;
    uint32_t backColor_ = 0x80000005u;
};

}  // namespace codrovan
