/*
 * Each class overrides virtual methods of one interface, so the control's calls land in public
 * members that a test reads back afterwards. The owner and host logs grow until a test clears
 * them, whereas the surface starts its log afresh at each BeginPaint. Calls that are not
 * overridden, such as ScrollBarsChanged, PropertyChanged or EndPaint, fall through to the base
 * class and leave no trace.
 */
#pragma once
// Stand-ins for the graph control's owner, host and drawing surface: they record what the control
// raises and draws, and measure text with fixed metrics (7 pixels a character, 13 pixels a line,
// 15 twips a pixel), or with the widths a test sets for particular texts.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "toolkit/graph/LinkGraph.h"

namespace codrovan::testing_graph {

// Converts each UTF-16 unit to one char, so only ASCII keys come through unchanged: U+0141 and "A"
// would both give "A".
inline std::string Narrow(std::u16string_view s) {
    return std::string(s.begin(), s.end());
}

class RecordingOwner : public LinkGraphOwner {
  public:
    std::vector<std::string> events;
    // KeyDown handlers that zero the key code.
    bool swallowKeys = false;

    void Click() override { events.push_back("Click"); }
    void DblClick() override { events.push_back("DblClick"); }
    void KeyDown(int16_t& keyCode, int16_t& shift) override {
        // Logged before the code is zeroed, so the entry shows the key as it arrived; the zero
        // then reaches the caller through the reference.
        events.push_back("KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
        if (swallowKeys) keyCode = 0;
    }
    void KeyPress(int16_t& keyAscii) override { events.push_back("KeyPress " + std::to_string(keyAscii)); }
    void KeyUp(int16_t& keyCode, int16_t&) override { events.push_back("KeyUp " + std::to_string(keyCode)); }
    // The entry holds the button alone; shift state and position are dropped.
    void MouseDown(int16_t& button, int16_t&, float&, float&) override {
        events.push_back("MouseDown " + std::to_string(button));
    }
    void MouseMove(int16_t&, int16_t&, float&, float&) override { events.push_back("MouseMove"); }
    void MouseUp(int16_t& button, int16_t&, float&, float&) override {
        events.push_back("MouseUp " + std::to_string(button));
    }
    void EnterNode(const std::u16string& key) override { events.push_back("EnterNode " + Narrow(key)); }
    void ExitNode(const std::u16string& key) override { events.push_back("ExitNode " + Narrow(key)); }
    void NodeChanged(const std::u16string& key) override { events.push_back("NodeChanged " + Narrow(key)); }
    void BeforePaint() override { events.push_back("BeforePaint"); }

    // The events other than NodeChanged and BeforePaint.
    std::vector<std::string> Selection() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Click, key and mouse entries are left out too.
        for (const auto& e : events)
            if (e.rfind("EnterNode", 0) == 0 || e.rfind("ExitNode", 0) == 0) out.push_back(e);
        return out;
    }
    // Counts by prefix: "Click" does not count "DblClick", but "EnterNode A" also counts
    // "EnterNode AB".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

class RecordingHost : public LinkGraphHost {
  public:
    std::vector<std::string> calls;
    // Empty until the first placement, then the horizontal bar, vertical bar and corner of the
    // latest call, in that order.
    std::vector<GraphRect> placed;
    float cursorX = 0, cursorY = 0;
    struct Menu {
        std::any menu;
        int32_t flags = 0;
        // Left empty when the caller gave no coordinate, which keeps that case distinct from 0.
        std::optional<float> x, y;
        std::any defaultItem;
    };
    std::vector<Menu> menus;

    void PlaceScrollBars(const GraphRect& h, const GraphRect& v, const GraphRect& corner) override {
        placed = {h, v, corner};
        calls.push_back("PlaceScrollBars");
    }
    void SetHandCursor() override { calls.push_back("Hand"); }
    void SetDefaultCursor() override { calls.push_back("Default"); }
    void GetCursorPosInWindow(float& x, float& y) const override {
        x = cursorX;
        y = cursorY;
    }
    void PopupMenu(const std::any& menu, int32_t flags, std::optional<float> x, std::optional<float> y,
                   const std::any& defaultItem) override {
        menus.push_back(Menu{menu, flags, x, y, defaultItem});
    }
};

class RecordingSurface : public LinkGraphSurface {
  public:
    // Filled by position, so reordering the fields would silently change what each recorder
    // stores.
    struct Op {
        std::string kind;  // Clear, Box, Line, Circle, Text
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int32_t color = 0, fill = 0;
        int width = 0;
        std::u16string text;
    };
    double width = 9000, height = 6000;
    // Below 0 means no border: OuterWidth then returns width.
    double outerWidth = -1;
    std::map<std::u16string, double> widthPixels;  // particular text widths
    double linePixels = 13;
    // A face without sizes below this many points (0: every size).
    float smallestSize = 0;
    // Only the latest font is kept, and it has no effect on the measured widths or heights.
    PropertyFont drawingFont;
    std::vector<Op> ops;
    int paints = 0;

    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    double OuterWidth() const override { return outerWidth < 0 ? width : outerWidth; }
    double TextWidth(std::u16string_view line) const override {
        // An exact match on the whole line wins, even with a width of 0. Otherwise "abcd" gives 4
        // * 7 = 28 pixels, or 420 twips.
        auto it = widthPixels.find(std::u16string(line));
        return 15 * (it != widthPixels.end() ? it->second : 7.0 * double(line.size()));
    }
    double TextHeight(std::u16string_view) const override { return 15 * linePixels; }
    float SizeTaken(const PropertyFont& font) const override {
        // With smallestSize 8, a request for 6 gives 8 and one for 10 stays 10.
        return font.size < smallestSize ? smallestSize : font.size;
    }
    void SetDrawingFont(const PropertyFont& font) override { drawingFont = font; }
    void BeginPaint() override {
        // Leaves only the latest paint in ops, while paints goes on counting.
        ops.clear();
        ++paints;
    }
    void Clear(int32_t color) override { ops.push_back(Op{"Clear", 0, 0, 0, 0, color}); }
    void FillBox(double l, double t, double r, double b, int32_t color) override {
        ops.push_back(Op{"Box", l, t, r, b, color});
    }
    void Line(double x1, double y1, double x2, double y2, int32_t color, int w) override {
        ops.push_back(Op{"Line", x1, y1, x2, y2, color, 0, w});
    }
    void Circle(double x, double y, double r, int32_t outline, int32_t fill, int w) override {
        // The radius sits in x2 and the outline colour in color; y2 is unused.
        ops.push_back(Op{"Circle", x, y, r, 0, outline, fill, w});
    }
    void Text(double x, double y, std::u16string_view line, int32_t color) override {
        // Copies the text, because the view need not outlive the call.
        ops.push_back(Op{"Text", x, y, 0, 0, color, 0, 0, std::u16string(line)});
    }
    std::vector<Op> Of(const std::string& kind) const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind) out.push_back(op);
        return out;
    }
};

}  // namespace codrovan::testing_graph
