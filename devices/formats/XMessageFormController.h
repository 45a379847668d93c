#pragma once
// The logic of the report window, free of the toolkit: the scroll ranges and the lines per
// scroll unit, the layout of the canvas and the bars, the keys and the wheel, and the commands
// (save, print, copy). The window widget forwards its events here and does what the host
// interface asks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace codrovan {

class XDisplay;

struct ScrollBarState {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Value = 0;
    int32_t SmallChange = 1;
    int32_t LargeChange = 1;
    // Sets the value held within Min and Max; true when it changed.
    bool Set(int64_t value);
};

// What the controller needs of the window.
class XMessageFormHost {
  public:
    virtual ~XMessageFormHost() = default;
    virtual void CloseWindow() = 0;
    // The popup menu at the canvas's top-left corner.
    virtual void ShowPopupMenu() = 0;
    // 0 normal, 2 maximized.
    virtual void SetWindowState(int state) = 0;
    // Paints the document again at the scroll values.
    virtual void Repaint() = 0;
    // The hourglass pointer on (true) and off while a command runs.
    virtual void SetBusy(bool busy) = 0;
};

// The keys the window handles; everything else is Other.
enum class ReportKey {
    Other,
    Escape,
    Space,
    PageUp,
    PageDown,
    Home,
    End,
    Up,
    Down,
    Left,
    Right,
    Insert,
    ContextMenu,
    F5,
    F10,
};

struct KeyModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// Positions and sizes of the window's parts, in twips of the window's inner area.
struct XMessageFormLayout {
    struct Box {
        int32_t Left = 0, Top = 0, Width = 0, Height = 0;
        bool operator==(const Box&) const = default;
    };
    Box Canvas, VScroll, HScroll, Corner;
    // False when the window is too low for the bars: they stand out of sight.
    bool BarsVisible = true;
    // The height of the canvas the document is drawn on: down to the horizontal bar, so that no
    // line shows in the strip under the bar.
    int32_t PaintHeight = 0;
};

class XMessageFormController {
  public:
    static constexpr int32_t kTwipsPerPixel = 15;
    // The design caption and vertical range that a window not set up for a document has.
    static constexpr int32_t kDesignMax = 200;

    explicit XMessageFormController(XMessageFormHost& host);

    // The range of the vertical bar and the document lines per scroll unit for a document.
    static void ScrollRange(int32_t lineCount, int32_t& max, int16_t& yStep);
    // Sets the window up for a document (caption, range, lines per unit) and keeps it; both bars
    // start at their beginning.
    void SetUp(const std::shared_ptr<XDisplay>& document);
    const std::shared_ptr<XDisplay>& Document() const { return document_; }
    const std::u16string& Caption() const { return caption_; }
    // The window closed: a large document gives its memory back until it is shown again
    // (XDisplay::Park).
    void Closed();

    ScrollBarState& VScroll() { return v_; }
    ScrollBarState& HScroll() { return h_; }
    int16_t YStep() const { return yStep_; }
    // The document line at the top of the canvas.
    int32_t FirstLine() const { return yStep_ * (v_.Value - 1) + 1; }

    // The layout for an inner area (twips), the toolbar's button height and top, the bars'
    // thicknesses (twips); pixel sizes p_x, p_y in twips.
    static XMessageFormLayout Layout(int32_t innerWidth, int32_t innerHeight, int32_t buttonHeight,
                                     int32_t buttonTop, int32_t vBarWidth, int32_t hBarHeight,
                                     int32_t px = 15, int32_t py = 15);

    // A key pressed; true when the window consumed it.
    bool KeyDown(ReportKey key, KeyModifiers modifiers);
    // A typed character (Ctrl+S 19, Ctrl+P 16, Ctrl+C 3); true when consumed.
    bool KeyPress(char16_t character);
    // A wheel turn: YSteps signed, ScrollPage when the steps are pages.
    void Wheel(int32_t YSteps, bool ScrollPage);

    // The commands of the toolbar, the popup menu and the keys.
    void Save();
    // What Save writes (the filter's number: 1 RTF, 2 PDF, 3 UTF-8 text, 4 ANSI text): the
    // extension typed when it names a format of this window ("rtf", "pdf", "txt", in any letter
    // case), else the chosen filter. A ".txt" name under the RTF or PDF filter is UTF-8 text, the
    // text a person reads on this system; under a text filter it keeps that filter's encoding.
    // 0 for another extension ("x.html"): the window writes no such file.
    static int SaveFormat(std::u16string_view file, int filterIndex);
    // The name Save writes: a name without an extension gets the one of its format ("x" saved as
    // RTF is "x.rtf").
    static std::u16string SaveName(std::u16string_view file, int format);
    void Print();
    void Copy();

  private:
    void MoveV(int64_t value);
    void MoveH(int64_t value);

    XMessageFormHost& host_;
    std::shared_ptr<XDisplay> document_;
    std::u16string caption_ = u"Report";
    ScrollBarState v_{1, kDesignMax, 1, 1, 20};
    ScrollBarState h_{0, 255, 0, 1, 8};
    int16_t yStep_ = 1;
};

}  // namespace codrovan
