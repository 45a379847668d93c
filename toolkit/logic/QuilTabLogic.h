#pragma once
// The owner-drawn tab strip without its window: the tabs and their properties, the persisted
// design settings, the geometry that the client area, hit testing and painting share, the events,
// the keys, the mouse and the focus, and the drawing as a list of primitives in pixels that the
// widget (toolkit/widgets/QuilTab.h) carries out and tests read directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/logic/PropertyBag.h"

namespace codrovan {

// One drawing step in pixels. A line stops before its end point; a box holds both corners (in
// either order); the focus rectangle (left, top, right, bottom, right and bottom outside) is
// inverted, so drawing it twice removes it; a text is printed with its top-left corner at (x1, y1)
// and clipped to the rectangle clipLeft..clipRight-1, clipTop..clipBottom-1.
struct TabPaintOp {
    enum Kind { Line, Box, Pixel, Text, FocusRect };
    Kind kind = Box;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t color = 0;
    std::u16string text;
    bool bold = false, underline = false;
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    // The character of a text underlined as its tab's access key; -1 none.
    int32_t accessKey = -1;
    bool operator==(const TabPaintOp&) const = default;
};

// What the control measures and draws on: its size and its font's text extents in pixels.
class TabSurface {
  public:
    virtual ~TabSurface() = default;
    virtual int32_t WidthPixels() const = 0;
    virtual int32_t HeightPixels() const = 0;
    virtual int32_t TextWidth(std::u16string_view text, bool bold) const = 0;
    virtual int32_t TextHeight(std::u16string_view text, bool bold) const = 0;
    virtual void Paint(const std::vector<TabPaintOp>& ops) = 0;
    // Holds (true) or releases the mouse, so that leaving a hot tab is seen.
    virtual void CaptureMouse(bool) {}
};

class QuilTabLogic {
  public:
    static constexpr int32_t kMaxTabs = 30;
    static constexpr uint32_t k3DHighlight = 0x80000014u;
    static constexpr uint32_t k3DDarkShadow = 0x80000015u;
    static constexpr uint32_t kButtonShadow = 0x80000010u;
    static constexpr uint32_t kAppWorkspace = 0x8000000Cu;
    static constexpr uint32_t kWhite = 0xFFFFFFu;
    static constexpr uint32_t kCaptionGrey = 0x606060u;
    enum Styles { kLeftColumn = 0, kAtTop = 1, kAtBottom = 2 };

    // The style is fixed when the control is made: there is no design time to change it later.
    explicit QuilTabLogic(int32_t style = kLeftColumn, TabSurface* surface = nullptr);
    void SetSurface(TabSurface* surface) { surface_ = surface; }

    uint32_t BackColor() const { return backColor_; }
    void BackColor(uint32_t color);
    uint32_t ForeColor() const { return foreColor_; }
    void ForeColor(uint32_t color);
    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    const PropertyFont& Font() const { return font_; }
    void Font(const PropertyFont& font);
    void Refresh() { DrawControl(); }
    // Tabs 1..30; other indexes read empty and are not stored.
    std::u16string TabCaption(int32_t index) const;
    void TabCaption(int32_t index, std::u16string_view caption);
    // A caption written with an access key: "&" marks the key's character, "&&" shows one "&".
    struct MarkedCaption {
        std::u16string text;     // as shown
        int32_t accessKey = -1;  // the key's character in text, -1 none
    };
    static MarkedCaption SplitAccessKey(std::u16string_view marked);
    // The character of tab index's caption drawn underlined as its access key (-1 none); the
    // strip of a dialog takes it from its marked caption. Not persisted.
    int32_t TabAccessKey(int32_t index) const;
    void TabAccessKey(int32_t index, int32_t position);
    // The first tab whose access key is the key, letters compared lower-cased; 0 none.
    int32_t TabOfAccessKey(char16_t key) const;
    // Alt with a key: selects the tab of that access key; false when no tab has it.
    bool AccessKeyPressed(char16_t key);
    int32_t TabCount() const { return tabCount_; }
    // Outside 1..30 ignored; SelectedTab is left as it is.
    void TabCount(int32_t count);
    int32_t SelectedTab() const { return selectedTab_; }
    // Outside 1..TabCount, or the current value, ignored; see the events.
    void SelectedTab(int32_t tab);
    uint32_t TabColor() const { return tabColor_; }
    void TabColor(uint32_t color);
    // The client area in ScaleMode units.
    float ClientWidth() const;
    float ClientHeight() const;
    float ClientLeft() const;
    float ClientTop() const;
    int32_t ScaleMode() const { return scaleMode_; }
    void ScaleMode(int32_t mode);
    bool Flat() const { return flat_; }
    void Flat(bool value);
    bool BorderLine() const { return borderLine_; }
    void BorderLine(bool value);
    bool InsetTabPanel() const { return insetTabPanel_; }
    void InsetTabPanel(bool value);
    int32_t Style() const { return style_; }
    // Raises error 393 and changes nothing: the style is given when the control is made.
    [[noreturn]] void Style(int32_t style);
    float LeftWidth() const { return leftWidth_; }
    void LeftWidth(float value);
    uint32_t TabBehindColor() const { return tabBehindColor_; }
    void TabBehindColor(uint32_t color);
    bool RefreshDisabled() const { return refreshDisabled_; }
    void RefreshDisabled(bool value);
    uint32_t SelectedTabColor() const { return selectedTabColor_; }
    void SelectedTabColor(uint32_t color);
    bool SelectedTabBold() const { return selectedTabBold_; }
    void SelectedTabBold(bool value);
    bool Shiny() const { return shiny_; }
    void Shiny(bool value);
    int32_t RightWidth() const { return rightWidth_; }
    void RightWidth(int32_t value);

    // Persistence in the property bag, in the control's order; defaults are not written.
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

    // Input from the widget: mouse positions in ScaleMode units, key codes and shift bits as the
    // key map gives them.
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    void KeyDown(int16_t& keyCode, int16_t& shift);
    void KeyPress(int16_t& keyAscii);
    void KeyUp(int16_t& keyCode, int16_t& shift);
    void GotFocus();
    void LostFocus();

    // Events, raised in the control's order.
    std::function<void(int32_t)> TabClickEvent, TabSelectedEvent, TabDeselectedEvent;
    std::function<void(int16_t&, int16_t&)> KeyDownEvent, KeyUpEvent;
    std::function<void(int16_t&)> KeyPressEvent;
    std::function<void(int16_t&, int16_t&, float&, float&)> MouseDownEvent, MouseMoveEvent, MouseUpEvent;
    // The change of a persisted property, by its name.
    std::function<void(std::u16string_view)> PropertyChanged;

    // Geometry, in the units of the given scale mode (3 pixels, as painting measures).
    struct Extent {
        int32_t left = 0, right = 0;
    };
    Extent GetTabExtent(int32_t tab, int32_t mode) const;
    int32_t TabColumnWidth(int32_t mode) const;
    int32_t TabRowHeight(int32_t mode) const;
    int32_t TopMargin() const;
    int32_t TextIndent() const;
    int32_t TabPadding() const;
    int32_t TabAtPosition(float c) const;
    int32_t HotTab() const { return hotTab_; }
    // Pixels in ScaleMode units, as the widget hands mouse positions over.
    float ScaleX(double pixels) const { return static_cast<float>(UnitsX(pixels, scaleMode_)); }
    float ScaleY(double pixels) const { return static_cast<float>(UnitsY(pixels, scaleMode_)); }
    bool HasFocus() const { return hasFocus_; }

    // Painting: the whole control, one tab, and the pieces they are built of.
    void DrawControl();
    void DrawTab(int32_t tab, bool hot);
    std::vector<TabPaintOp> PlanControl() const;
    void PlanTab(int32_t tab, bool hot, std::vector<TabPaintOp>& ops) const;
    static void FillShinyGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, bool edge,
                                  std::vector<TabPaintOp>& ops);
    std::u16string FitCaption(std::u16string_view text, float width, bool bold) const;

  private:
    double UnitsX(double pixels, int32_t mode) const;
    double UnitsY(double pixels, int32_t mode) const;
    int32_t CaptionWidth(std::u16string_view text, bool bold, int32_t mode) const;
    int32_t CaptionHeight(std::u16string_view text, int32_t mode) const;
    double ControlWidth(int32_t mode) const;
    double ControlHeight(int32_t mode) const;
    bool Narrow() const;
    void Changed(std::u16string_view name, bool repaint = true);
    void Send(std::vector<TabPaintOp> ops);

    TabSurface* surface_ = nullptr;
    std::array<std::u16string, kMaxTabs> captions_;
    std::array<int32_t, kMaxTabs> accessKeys_ = Unmarked();
    static std::array<int32_t, kMaxTabs> Unmarked() {
        std::array<int32_t, kMaxTabs> keys;
        keys.fill(-1);
        return keys;
    }
    int32_t tabCount_ = 4, selectedTab_ = 1;
    uint32_t backColor_ = 0x80000005u, foreColor_ = 0x80000012u;
    uint32_t tabColor_ = 0x8000000Fu, tabBehindColor_ = 0x8000000Fu, selectedTabColor_ = 0x8000000Fu;
    bool enabled_ = true, flat_ = false, borderLine_ = true, insetTabPanel_ = false, selectedTabBold_ = true;
    bool shiny_ = false, refreshDisabled_ = false;
    int32_t style_ = kLeftColumn;
    float leftWidth_ = 0;
    int32_t rightWidth_ = 0;
    int32_t scaleMode_ = 1;
    int32_t borderStyle_ = 0;
    PropertyFont font_;
    int32_t hotTab_ = 0;
    mutable std::array<int32_t, 4> focusRect_{};
    mutable bool focusRectDrawn_ = false;
    bool hasFocus_ = false;
};

}  // namespace codrovan
