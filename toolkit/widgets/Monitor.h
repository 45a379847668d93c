#pragma once
// Which rectangle of the desktop may a window use: the work area of one selected screen (nearest
// to a rectangle, a window or the active window), in twips or pixels, with inclusive edges (Width =
// Right - Left + 1). Without a selection, or when the selected screen is gone, the whole primary
// screen.
#include <cstdint>
#include <optional>

class QWidget;

namespace codrovan {

class Monitor {
  public:
    Monitor();

    // Selects the screen nearest to the rectangle (twips).
    void InitToArea(float leftTwips, float topTwips, float widthTwips, float heightTwips);
    void InitToForm(const QWidget& form);
    // The active window's screen; without an active window the earlier selection stays.
    void InitToActiveForm();
    // The screen of the window (the nearest one when it lies on none).
    void InitTohWnd(const QWidget& window);

    bool UseTwips() const { return useTwips_; }
    void UseTwips(bool value);

    int32_t Width() const;
    int32_t Height() const;
    int32_t Left() const;
    int32_t Top() const;
    int32_t Right() const;
    int32_t Bottom() const;

  private:
    struct Edges {
        int32_t left, top, right, bottom;
    };
    Edges Compute() const;

    std::optional<int> monitor_;
    // Linux always has the multi-screen functions.
    bool monitorsSupported_ = true;
    bool useTwips_ = true;
    int32_t factorX_ = 1;
    int32_t factorY_ = 1;
};

}  // namespace codrovan
