#pragma once
// The progress gauge of the status bar, without its window: the state behind the progress
// interface and the drawing it asks of its surface, as a list of filled boxes and a caption that
// the widget (toolkit/widgets/QuilGaugeWidget.h) carries out and tests read directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/QuilGauge.h"

namespace codrovan {

// One step of a drawing. Boxes hold both corners (x1 <= x2, y1 <= y2); colours are Windows
// colour values, system colours included.
struct GaugePaintOp {
    enum Kind { Box, Text };
    Kind kind = Box;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Text: the print position in x1, y1
    uint32_t color = 0;
    std::u16string text;
    bool operator==(const GaugePaintOp&) const = default;
};

// What the gauge draws on.
class GaugeSurface {
  public:
    virtual ~GaugeSurface() = default;
    virtual int32_t InnerWidth() const = 0;
    virtual int32_t InnerHeight() const = 0;
    // The height of one text line in the control's font.
    virtual int32_t LineHeight() const = 0;
    virtual void Paint(const std::vector<GaugePaintOp>& ops) = 0;
};

class GaugeControl final : public QuilGauge {
  public:
    static constexpr uint32_t kButtonShadow = 0x80000010u;
    static constexpr uint32_t k3DHighlight = 0x80000014u;
    static constexpr uint32_t kWindowText = 0x80000008u;
    static constexpr uint32_t kWindowBackground = 0x80000005u;

    explicit GaugeControl(GaugeSurface* surface = nullptr) : surface_(surface) {}
    void SetSurface(GaugeSurface* surface) { surface_ = surface; }

    void Add(int32_t amount) override;
    int32_t Value() const override { return value_; }
    // Never above Max; redraws the bar without the frame.
    void Value(int32_t value) override;
    int32_t Max() const override { return max_; }
    // Not checked and not redrawn: the next drawing uses the new scale.
    void Max(int32_t max) override { max_ = max; }
    uint32_t ForeColor() const override { return foreColor_; }
    void ForeColor(uint32_t color) override;
    std::u16string Caption() const override { return caption_; }
    void Caption(const std::u16string& caption) override { caption_ = caption; }
    bool Working() const override { return working_; }
    void Start() override;
    void Halt() override;

    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color);
    // Given in milliseconds, held in seconds; nothing else reads it.
    int32_t UpdateInterval() const;
    void UpdateInterval(int32_t milliseconds) {
        updateIntervalSeconds_ = static_cast<float>(milliseconds) / 1000.0f;
    }
    float UpdateIntervalSeconds() const { return updateIntervalSeconds_; }
    // Repaints (the control's own repaint and resize draw this way too).
    void UpdateFonts() { Draw(0, false); }

    // Draws with DrawValue (0: the current Value); ValueUpdateOnly leaves the frame out.
    void Draw(int32_t drawValue, bool valueUpdateOnly);
    // The drawing for a surface of w x h pixels, without drawing it.
    std::vector<GaugePaintOp> Plan(int32_t drawValue, bool valueUpdateOnly, int32_t w, int32_t h,
                                   int32_t lineHeight) const;
    // The bar's end column for v on a surface w pixels wide: (v / Max)^1.5 x (w - 2) + 1, the
    // ratio held to 0..1 (a Value above a lowered Max, or below 0, has no sensible bar otherwise).
    float BarEnd(int32_t v, int32_t w) const;

    // Raised as the last step of Start and of Halt.
    std::function<void()> Started;
    std::function<void()> Halted;

  private:
    GaugeSurface* surface_ = nullptr;
    int32_t value_ = 0;
    int32_t max_ = 1;
    uint32_t foreColor_ = 0;
    uint32_t backColor_ = kWindowBackground;
    std::u16string caption_;
    bool working_ = false;
    float updateIntervalSeconds_ = 0;
    bool drawing_ = false;
};

}  // namespace codrovan
