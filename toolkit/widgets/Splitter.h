#pragma once
// Turns a borderless child widget of a form into a bar that the user drags to share the form
// between two panes. The form owns one Splitter per bar and forwards three mouse events: the left
// button going down on the bar (SplitterMouseDown), and its own mouse moves and button release
// (SplitterFormMouseMove, SplitterFormMouseUp). While dragging, the bar is stretched across the
// form, dark grey, in front, kept in its band and follows the pointer; on release it gets its
// extent and colour back, keeps its new place, stores it when a settings key was given, and
// SplitterFormMouseUp returns True so that the form lays out its panes. Positions on the form are
// twips, the splitter itself counts pixels.
//
// Windows also confines the pointer to the form during a drag; neither Qt nor Wayland can, so the
// pointer stays free and the bar is clamped to its band.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

namespace codrovan {

class Splitter {
  public:
    enum eOrientation : int32_t { Vertical = 1, Horizontal = 2 };
    enum eBorderType : int32_t { BorderLeft = 1, BorderTop = 2, BorderRight = 3, BorderBottom = 4 };

    QWidget* SplitObject() const { return bar_; }
    // Stores the bar, removes its frame and gives it the sizing pointer of the orientation.
    void SplitObject(QWidget* bar);
    int32_t Border(eBorderType border) const;
    void Border(eBorderType border, int32_t pixels);
    eOrientation Orientation() const { return orientation_; }
    void Orientation(eOrientation orientation);
    // Thickness of the bar in pixels, used to centre it on the pointer.
    uint8_t Width() const { return width_; }
    void Width(uint8_t width) { width_ = width; }

    // Begins a drag; X and Y are the pointer inside the bar in twips.
    void SplitterMouseDown(QWidget* parentWindow, int32_t x, int32_t y);
    // Moves the bar to the pointer during a drag; otherwise nothing.
    void SplitterFormMouseMove();
    // Ends a drag: True when one was in progress.
    bool SplitterFormMouseUp();

    // Remembers where the position is kept and places the bar there, clamped to MinCoord..MaxCoord
    // (twips; the minimum wins when they cross); without a stored value the bar's own position,
    // clamped.
    void LoadSettings(const std::u16string& section, const std::u16string& name, int32_t minCoord,
                      int32_t maxCoord);
    // Stores the bar's position; nothing when LoadSettings never named a key.
    void SaveSettings();

    bool Dragging() const { return dragging_; }

  private:
    void Follow();
    void Restore();
    int32_t TwipsPerPixelX() const;
    int32_t TwipsPerPixelY() const;

    QPointer<QWidget> bar_;
    eOrientation orientation_ = Vertical;
    std::array<int32_t, 4> borders_{64, 0, 64, 0};
    uint8_t width_ = 5;
    bool dragging_ = false;
    QPointer<QWidget> parent_;
    QRect limit_;
    int32_t offset_ = 0;
    struct Saved {
        int top = 0, height = 0, left = 0, width = 0;  // pixels of the bar's parent
        QColor backColor;
        bool autoFill = false;
    } saved_;
    bool savedFlag_ = false;
    std::u16string section_;
    std::u16string key_;
};

}  // namespace codrovan
