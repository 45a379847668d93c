/*
 * Runs a tab strip without a window: it works out where the tabs lie, turns mouse and key input
 * into a selection, and plans the painting as a list of operations for a TabSurface. Input ends in
 * SelectedTab, which raises the events and repaints through Changed and DrawControl. Hit testing
 * and painting of row tabs share GetTabExtent, so a change there moves both together. Positions
 * and widths given by the user are in scaleMode_ units, while painting works in pixels.
 */
#include "toolkit/logic/QuilTabLogic.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "platform/VBError.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Math.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/Text.h"

namespace codrovan {
namespace {

namespace SC = ScaleConvert;

// Rounds halves to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}
// Rounds down, also below zero: -0.5 gives -1. The callers add 0.5 first, which makes it round
// halves up.
int32_t WholePart(double value) {
    return static_cast<int32_t>(std::floor(value));
}

// The user scale stands at twips: no control here sets a user scale of its own.
int32_t Effective(int32_t mode) {
    return mode == 0 ? SC::kTwips : mode;
}

// Blend and Adjust pass their colours through here first, since a system colour such as 0x8000000F
// has no red, green and blue parts to mix.
uint32_t Rgb(uint32_t color) {
    return static_cast<uint32_t>(Colors::SysColorToRGB(static_cast<int32_t>(color)));
}
uint32_t Blend(uint32_t a, uint32_t b) {
    return static_cast<uint32_t>(
        Colors::BlendColors(static_cast<int32_t>(Rgb(a)), static_cast<int32_t>(Rgb(b))));
}
uint32_t Adjust(uint32_t color, double hue, double saturation, double value) {
    return static_cast<uint32_t>(Colors::AdjustHSV(static_cast<int32_t>(Rgb(color)), hue, saturation, value));
}

TabPaintOp Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    TabPaintOp op;
    op.kind = TabPaintOp::Line;
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.color = color;
    return op;
}
// Takes a distance in place of an end point: from (5, 0) by (0, 10) ends at (5, 10).
TabPaintOp LineBy(int32_t x, int32_t y, int32_t dx, int32_t dy, uint32_t color) {
    return Line(x, y, x + dx, y + dy, color);
}
TabPaintOp Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    TabPaintOp op = Line(x1, y1, x2, y2, color);
    op.kind = TabPaintOp::Box;
    return op;
}
TabPaintOp Pixel(int32_t x, int32_t y, uint32_t color) {
    TabPaintOp op = Line(x, y, x, y, color);
    op.kind = TabPaintOp::Pixel;
    return op;
}

}  // namespace

// The surface may be null: text and control then measure 0 and nothing is painted, but properties
// and selection still work.
QuilTabLogic::QuilTabLogic(int32_t style, TabSurface* surface) : surface_(surface), style_(style) {}

// Conversions and metrics.

double QuilTabLogic::UnitsX(double pixels, int32_t mode) const {
    return SC::ConvertScale(pixels, SC::kPixels, Effective(mode), SC::ScreenTwipsPerPixelX());
}
double QuilTabLogic::UnitsY(double pixels, int32_t mode) const {
    return SC::ConvertScale(pixels, SC::kPixels, Effective(mode), SC::ScreenTwipsPerPixelY());
}
// Measured in pixels, then converted and rounded to a whole unit of the mode.
int32_t QuilTabLogic::CaptionWidth(std::u16string_view text, bool bold, int32_t mode) const {
    return surface_ ? Round(UnitsX(surface_->TextWidth(text, bold), mode)) : 0;
}
// Always measures the regular weight, so a tab's height does not depend on its being selected.
int32_t QuilTabLogic::CaptionHeight(std::u16string_view text, int32_t mode) const {
    return surface_ ? Round(UnitsY(surface_->TextHeight(text, false), mode)) : 0;
}
double QuilTabLogic::ControlWidth(int32_t mode) const {
    return UnitsX(surface_ ? surface_->WidthPixels() : 0, mode);
}
double QuilTabLogic::ControlHeight(int32_t mode) const {
    return UnitsY(surface_ ? surface_->HeightPixels() : 0, mode);
}
bool QuilTabLogic::Narrow() const {
    // At 15 twips a pixel, 66 pixels are 990 twips and narrow, while 67 are 1005 and not.
    return ControlWidth(SC::kTwips) < 1000;
}

int32_t QuilTabLogic::TopMargin() const {
    return Round(45 / SC::ScreenTwipsPerPixelY());
}
int32_t QuilTabLogic::TextIndent() const {
    // At 15 twips a pixel this is 2 pixels in a narrow row and 5 otherwise.
    const double twips = style_ != kLeftColumn && Narrow() ? 30 : 75;
    return Round(twips / SC::ScreenTwipsPerPixelX());
}
int32_t QuilTabLogic::TabPadding() const {
    // At 15 twips a pixel, rows get 6 pixels and the column 2; at 12 twips a pixel it is 7.5,
    // rounded to 8, and 2.5, rounded to 2.
    const double padding = 15 / SC::ScreenTwipsPerPixelX() * (style_ != kLeftColumn ? 6 : 2);
    return std::clamp(Round(padding), 0, 255);
}
int32_t QuilTabLogic::TabRowHeight(int32_t mode) const {
    double height = CaptionHeight(u"W", mode);
    // Mode 0 yields the bare text height without the padding.
    if (mode != 0) height += UnitsY(TabPadding(), mode);
    return Math::Ceiling(height);
}

// Walks from the first tab to the wanted one, since each starts one pixel after the end of the one
// before. In pixels, with margin and indent of 5 each, no LeftWidth and captions 40 and 30 wide,
// tab 1 runs from 0 to 50 and tab 2 from 51 to 91.
QuilTabLogic::Extent QuilTabLogic::GetTabExtent(int32_t tab, int32_t mode) const {
    const double margin = Round((Narrow() ? 30 : 75) / SC::ScreenTwipsPerPixelX());
    double left = leftWidth_;
    // leftWidth_ is stored in scaleMode_ units; dividing by the size of one pixel turns it into
    // pixels.
    if (mode == SC::kPixels && scaleMode_ != SC::kPixels) left /= UnitsX(1, scaleMode_);
    Extent extent{Round(left), 0};
    for (int32_t n = 1; n <= tab && n <= kMaxTabs; ++n) {
        if (n > 1) extent.left = extent.right + Round(UnitsX(1, mode));
        // Every caption is measured in the weight of a selected tab, so the tabs do not shift when
        // the selection moves.
        extent.right = extent.left + Round(UnitsX(margin + TextIndent(), mode) +
                                           CaptionWidth(captions_[n - 1], selectedTabBold_, mode));
    }
    double right = rightWidth_;
    if (mode != scaleMode_) right = right / UnitsX(1, scaleMode_) * UnitsX(1, mode);
    const double limit = ControlWidth(mode) - (right + UnitsX(1, mode));
    // Cuts a tab that crosses the limit; one that starts beyond it keeps its extent. With a
    // control 200 pixels wide and 20 reserved on the right, the limit is 179, and a tab from 170
    // to 210 ends at 179.
    if (extent.right > limit && extent.left < limit) extent.right = Round(limit);
    return extent;
}

int32_t QuilTabLogic::TabColumnWidth(int32_t mode) const {
    // A positive LeftWidth fixes the column's width. Otherwise the widest caption decides, with
    // room for "WW" beside it and "WWW" as the minimum.
    if (leftWidth_ > 0) {
        double width = leftWidth_;
        if (mode != scaleMode_) width = width / UnitsX(1, scaleMode_) * UnitsX(1, mode);
        return Round(width);
    }
    int32_t width = CaptionWidth(u"WWW", selectedTabBold_, mode);
    for (int32_t n = 1; n <= tabCount_ && n <= kMaxTabs; ++n)
        width = std::max(width, CaptionWidth(captions_[n - 1] + u"WW", selectedTabBold_, mode));
    return width;
}

float QuilTabLogic::ClientLeft() const {
    const double border = borderLine_ ? UnitsX(1, scaleMode_) : 0;
    if (style_ == kLeftColumn) return static_cast<float>(TabColumnWidth(scaleMode_) + border);
    return static_cast<float>(border);
}
float QuilTabLogic::ClientTop() const {
    const double q = UnitsY(1, scaleMode_);
    const double border = borderLine_ ? q : 0;
    // Only tabs at the top push the client area down. In pixels, padding 6, text height 13, the
    // separating line and a border make 21.
    if (style_ == kAtTop)
        return static_cast<float>(TabPadding() * q + CaptionHeight(u"W", scaleMode_) + q + border);
    return static_cast<float>(border);
}
float QuilTabLogic::ClientWidth() const {
    const double border = borderLine_ ? UnitsX(1, scaleMode_) : 0;
    // ClientLeft already contains the left border, so only the right one is taken off here.
    return static_cast<float>(ControlWidth(scaleMode_) - ClientLeft() - border);
}
float QuilTabLogic::ClientHeight() const {
    const double q = UnitsY(1, scaleMode_);
    const double border = borderLine_ ? q : 0;
    double height;
    if (style_ == kLeftColumn)
        height = ControlHeight(scaleMode_) - 2 * border;
    else
        height =
            ControlHeight(scaleMode_) - CaptionHeight(u"W", scaleMode_) - TabPadding() * q - (q + border);
    // A control lower than its own tab row gets height 0, not a negative one.
    return static_cast<float>(std::max(0.0, height));
}

// Takes the position along the strip, x for a row and y for the column, in scaleMode_ units, and
// returns the tab's number or 0 for none. The caller has to check the other axis.
int32_t QuilTabLogic::TabAtPosition(float c) const {
    if (style_ != kLeftColumn) {
        if (c < leftWidth_) return 0;
        for (int32_t n = 1; n <= tabCount_ && n <= kMaxTabs; ++n) {
            const Extent extent = GetTabExtent(n, scaleMode_);
            if (extent.left <= c && c <= extent.right) return n;
        }
        return 0;
    }
    const double pixels = c / UnitsY(1, scaleMode_);
    if (pixels < TopMargin()) return 0;
    const int32_t row = Round(TabRowHeight(SC::kPixels));
    // Guards the division below.
    if (row <= 0) return 0;
    // With a margin of 3 and rows of 20 pixels, y = 45 gives 42 / 20 + 1, which is tab 3.
    const int32_t n = Round(pixels - TopMargin()) / row + 1;
    return n > tabCount_ ? 0 : n;
}

// Properties.

void QuilTabLogic::Changed(std::u16string_view name, bool repaint) {
    if (PropertyChanged) PropertyChanged(name);
    if (repaint) DrawControl();
}

// This and the following simple setters do not compare with the old value, so setting the same
// value again also notifies and repaints.
void QuilTabLogic::BackColor(uint32_t color) {
    backColor_ = color, Changed(u"BackColor");
}
void QuilTabLogic::ForeColor(uint32_t color) {
    foreColor_ = color, Changed(u"ForeColor");
}
void QuilTabLogic::Enabled(bool enabled) {
    enabled_ = enabled, Changed(u"Enabled");
}
void QuilTabLogic::Font(const PropertyFont& font) {
    font_ = font, Changed(u"Font");
}
void QuilTabLogic::TabColor(uint32_t color) {
    tabColor_ = color, Changed(u"TabColor");
}
void QuilTabLogic::Flat(bool value) {
    flat_ = value, Changed(u"Flat");
}
void QuilTabLogic::BorderLine(bool value) {
    borderLine_ = value, Changed(u"BorderLine");
}
void QuilTabLogic::InsetTabPanel(bool value) {
    insetTabPanel_ = value, Changed(u"InsetTabPanel");
}
void QuilTabLogic::LeftWidth(float value) {
    leftWidth_ = value, Changed(u"LeftWidth");
}
void QuilTabLogic::TabBehindColor(uint32_t color) {
    tabBehindColor_ = color, Changed(u"TabBehindColor");
}
void QuilTabLogic::SelectedTabColor(uint32_t color) {
    selectedTabColor_ = color, Changed(u"SelectedTabColor");
}
void QuilTabLogic::SelectedTabBold(bool value) {
    selectedTabBold_ = value, Changed(u"SelectedTabBold");
}
void QuilTabLogic::Shiny(bool value) {
    shiny_ = value, Changed(u"Shiny");
}
void QuilTabLogic::RightWidth(int32_t value) {
    rightWidth_ = value, Changed(u"RightWidth");
}

// The style comes from the constructor or from ReadProperties; this setter refuses every value.
void QuilTabLogic::Style(int32_t) {
    throw VBError(393, "QuilTab.Style", "Property cannot be set at run time");
}

// Set it to true around several changes: each DrawControl in between returns at once, and setting
// it back to false paints the result once.
void QuilTabLogic::RefreshDisabled(bool value) {
    refreshDisabled_ = value;
    if (!value) DrawControl();
}

std::u16string QuilTabLogic::TabCaption(int32_t index) const {
    return index >= 1 && index <= kMaxTabs ? captions_[index - 1] : std::u16string();
}
void QuilTabLogic::TabCaption(int32_t index, std::u16string_view caption) {
    // Tabs count from 1 and the array from 0. The limit is kMaxTabs, not TabCount, so a caption
    // can be set before its tab is shown.
    if (index < 1 || index > kMaxTabs) return;
    captions_[index - 1] = caption;
    Changed(u"TabCaption");
}

// Splits a caption with & marks into the shown text and the position of its access key. "Save &As"
// gives "Save As" with key 5, "A&&B" gives "A&B" without one, and a single & at the very end stays
// in the text. Only the first mark counts, though later ones are removed too.
QuilTabLogic::MarkedCaption QuilTabLogic::SplitAccessKey(std::u16string_view marked) {
    MarkedCaption caption;
    for (size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == u'&' && i + 1 < marked.size()) {
            ++i;
            if (marked[i] != u'&' && caption.accessKey < 0)
                caption.accessKey = static_cast<int32_t>(caption.text.size());
        }
        caption.text += marked[i];
    }
    return caption;
}

int32_t QuilTabLogic::TabAccessKey(int32_t index) const {
    return index >= 1 && index <= kMaxTabs ? accessKeys_[index - 1] : -1;
}
void QuilTabLogic::TabAccessKey(int32_t index, int32_t position) {
    if (index < 1 || index > kMaxTabs) return;
    // Negative positions are all stored as -1, the value for no access key. The repaint is called
    // directly, so no PropertyChanged goes out.
    accessKeys_[index - 1] = position < 0 ? -1 : position;
    DrawControl();
}

int32_t QuilTabLogic::TabOfAccessKey(char16_t key) const {
    const auto lower = [](char16_t c) { return std::towlower(static_cast<wint_t>(c)); };
    if (key == 0 || key == u' ') return 0;
    for (int32_t tab = 1; tab <= tabCount_; ++tab) {
        const int32_t at = accessKeys_[tab - 1];
        const std::u16string& caption = captions_[tab - 1];
        // The stored position may lie beyond a caption that was shortened later, so the length is
        // checked before indexing.
        if (at >= 0 && static_cast<size_t>(at) < caption.size() && lower(caption[at]) == lower(key))
            return tab;
    }
    return 0;
}

bool QuilTabLogic::AccessKeyPressed(char16_t key) {
    const int32_t tab = TabOfAccessKey(key);
    if (tab == 0) return false;
    SelectedTab(tab);
    // True also when the tab was already selected, so the key still counts as taken.
    return true;
}

void QuilTabLogic::TabCount(int32_t count) {
    // An invalid count is ignored. A lower valid one leaves selectedTab_ as it is, which is why
    // SelectedTab checks the old tab against the count before it reports the deselection.
    if (count < 1 || count > kMaxTabs) return;
    tabCount_ = count;
    Changed(u"TabCount");
}

void QuilTabLogic::SelectedTab(int32_t tab) {
    // Invalid numbers and the current tab end here without events; KeyDown relies on this when it
    // steps past either end.
    if (tab > tabCount_ || tab < 1 || tab == selectedTab_) return;
    if (selectedTab_ >= 1 && selectedTab_ <= tabCount_ && TabDeselectedEvent)
        TabDeselectedEvent(selectedTab_);
    // The order matters to handlers: during TabDeselectedEvent the old tab is still the selected
    // one, and TabSelectedEvent comes when the new one is stored and the repaint has been
    // requested.
    selectedTab_ = tab;
    Changed(u"SelectedTab");
    if (TabSelectedEvent) TabSelectedEvent(tab);
}

void QuilTabLogic::ScaleMode(int32_t mode) {
    // leftWidth_ and rightWidth_ keep their numbers and are from now on read in the new unit.
    scaleMode_ = mode;
    Changed(u"ScaleMode");
}

// Persistence.

namespace {

std::u16string CaptionName(int32_t n) {
    std::u16string name = u"TabCaption";
    for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
    return name;
}

}  // namespace

// A value equal to its default is not stored, so the defaults here must match the fallbacks in
// ReadProperties. The variant types must match too, or the bag answers with the fallback.
void QuilTabLogic::WriteProperties(PropertyBag& bag) const {
    using V = PropertyBag::Value;
    const auto color = [](uint32_t c) { return V(static_cast<int32_t>(c)); };
    bag.WriteProperty(u"BackColor", color(backColor_), color(0x8000000Fu));
    bag.WriteProperty(u"ForeColor", color(foreColor_), color(0x80000012u));
    bag.WriteProperty(u"Enabled", V(enabled_), V(true));
    // The font is compared with an empty PropertyFont, while reading falls back to the font the
    // control already has.
    bag.WriteProperty(u"Font", V(font_), V(PropertyFont{}));
    bag.WriteProperty(u"BorderStyle", V(borderStyle_), V(int32_t{0}));
    bag.WriteProperty(u"TabCount", V(tabCount_), V(int32_t{4}));
    bag.WriteProperty(u"SelectedTab", V(selectedTab_), V(int32_t{1}));
    bag.WriteProperty(u"TabColor", color(tabColor_), color(0x8000000Fu));
    for (int32_t n = 1; n <= tabCount_ && n <= kMaxTabs; ++n)
        bag.WriteProperty(CaptionName(n), V(captions_[n - 1]), V(std::u16string()));
    bag.WriteProperty(u"ScaleMode", V(scaleMode_), V(int32_t{1}));
    bag.WriteProperty(u"Flat", V(flat_), V(false));
    bag.WriteProperty(u"BorderLine", V(borderLine_), V(true));
    bag.WriteProperty(u"InsetTabPanel", V(insetTabPanel_), V(false));
    bag.WriteProperty(u"Style", V(style_), V(int32_t{0}));
    bag.WriteProperty(u"LeftWidth", V(leftWidth_), V(0.0f));
    bag.WriteProperty(u"TabBehindColor", color(tabBehindColor_), color(0x8000000Fu));
    bag.WriteProperty(u"SelectedTabColor", color(selectedTabColor_), color(0x8000000Fu));
    bag.WriteProperty(u"SelectedTabBold", V(selectedTabBold_), V(true));
    bag.WriteProperty(u"Shiny", V(shiny_), V(false));
    bag.WriteProperty(u"RightWidth", V(rightWidth_), V(int32_t{0}));
}

void QuilTabLogic::ReadProperties(const PropertyBag& bag) {
    const auto color = [&](std::u16string_view name, uint32_t fallback) {
        return static_cast<uint32_t>(bag.Read<int32_t>(name, static_cast<int32_t>(fallback)));
    };
    // Reading stores directly, without the setters' checks, except for the three below.
    const bool drawing = refreshDisabled_;
    // ForeColor, Font and ScaleMode repaint through Changed; without this they would paint a
    // half-loaded control. The old state is put back before the single DrawControl at the end.
    refreshDisabled_ = true;
    backColor_ = color(u"BackColor", 0x8000000Fu);
    ForeColor(color(u"ForeColor", 0x80000012u));
    enabled_ = bag.Read<bool>(u"Enabled", true);
    Font(bag.Read<PropertyFont>(u"Font", font_));
    borderStyle_ = bag.Read<int32_t>(u"BorderStyle", 0);
    // Has to be read before the captions, whose loop runs up to this count.
    tabCount_ = bag.Read<int32_t>(u"TabCount", 4);
    selectedTab_ = bag.Read<int32_t>(u"SelectedTab", 1);
    tabColor_ = color(u"TabColor", 0x8000000Fu);
    for (int32_t n = 1; n <= tabCount_ && n <= kMaxTabs; ++n)
        captions_[n - 1] = bag.Read<std::u16string>(CaptionName(n), std::u16string());
    ScaleMode(bag.Read<int32_t>(u"ScaleMode", 1));
    flat_ = bag.Read<bool>(u"Flat", false);
    borderLine_ = bag.Read<bool>(u"BorderLine", true);
    insetTabPanel_ = bag.Read<bool>(u"InsetTabPanel", false);
    style_ = bag.Read<int32_t>(u"Style", 0);
    leftWidth_ = bag.Read<float>(u"LeftWidth", 0.0f);
    tabBehindColor_ = color(u"TabBehindColor", 0x8000000Fu);
    selectedTabColor_ = color(u"SelectedTabColor", 0x8000000Fu);
    selectedTabBold_ = bag.Read<bool>(u"SelectedTabBold", true);
    shiny_ = bag.Read<bool>(u"Shiny", false);
    rightWidth_ = bag.Read<int32_t>(u"RightWidth", 0);
    refreshDisabled_ = drawing;
    DrawControl();
}

// Mouse, keys and focus.

void QuilTabLogic::MouseDown(int16_t button, int16_t shift, float x, float y) {
    // The event is raised for every button and position; only button 1 goes on to select a tab.
    if (MouseDownEvent) MouseDownEvent(button, shift, x, y);
    if (button != 1) return;
    float along;
    if (style_ == kAtTop) {
        // The axis across the strip is checked here, because TabAtPosition looks only along it.
        if (y < 0 || y > TabRowHeight(scaleMode_)) return;
        along = x;
    } else if (style_ == kAtBottom) {
        if (y < ClientHeight() || y > ControlHeight(scaleMode_)) return;
        along = x;
    } else {
        if (x < 0 || x > TabColumnWidth(scaleMode_)) return;
        along = y;
    }
    const int32_t n = TabAtPosition(along);
    if (n <= 0) return;
    // A click on the selected tab raises this event too, although SelectedTab then does nothing.
    if (TabClickEvent) TabClickEvent(n);
    SelectedTab(n);
}

void QuilTabLogic::MouseMove(int16_t button, int16_t shift, float x, float y) {
    if (MouseMoveEvent) MouseMoveEvent(button, shift, x, y);
    // Only a flat left column highlights the tab under the mouse.
    if (!flat_ || style_ != kLeftColumn) return;
    const int32_t n = x >= 0 && x <= TabColumnWidth(scaleMode_) ? TabAtPosition(y) : 0;
    // Nothing is painted while the mouse stays on one tab. Moving from tab 2 to tab 3 plans 2
    // plain and 3 hot.
    if (n == hotTab_) return;
    if (hotTab_ > 0) DrawTab(hotTab_, false);
    if (n > 0) DrawTab(n, true);
    if (n == 0 && surface_) surface_->CaptureMouse(false);
    hotTab_ = n;
    // With the mouse captured, moves outside the control still arrive, so the highlight can be
    // taken off when the pointer leaves.
    if (n > 0 && surface_) surface_->CaptureMouse(true);
}

void QuilTabLogic::MouseUp(int16_t button, int16_t shift, float x, float y) {
    if (MouseUpEvent) MouseUpEvent(button, shift, x, y);
}

void QuilTabLogic::KeyDown(int16_t& keyCode, int16_t& shift) {
    // The handler gets the key code by reference and can replace it before the control acts on it.
    if (KeyDownEvent) KeyDownEvent(keyCode, shift);
    // The pair of key codes depends on whether the tabs run down a column or along a row.
    const int16_t next = style_ == kLeftColumn ? 40 : 39, previous = style_ == kLeftColumn ? 38 : 37;
    if (keyCode == next) {
        SelectedTab(selectedTab_ + 1);
        // Zero tells the caller that the key is used up, also at the last tab, where the selection
        // stays put and does not wrap.
        keyCode = 0;
    } else if (keyCode == previous) {
        SelectedTab(selectedTab_ - 1);
        keyCode = 0;
    }
}

void QuilTabLogic::KeyPress(int16_t& keyAscii) {
    if (KeyPressEvent) KeyPressEvent(keyAscii);
    if (tabCount_ < 2) return;
    // Codes 49 to 57 stand for tabs 1 to 9: code 51 selects tab 3. A number above the tab count
    // changes nothing.
    if (keyAscii >= 49 && keyAscii <= 57) {
        SelectedTab(keyAscii - 48);
        return;
    }
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    const char16_t typed = lower(static_cast<char16_t>(keyAscii));
    int32_t n = selectedTab_;
    // Starts after the selected tab, wraps round and skips the selected one: with 4 tabs and tab 3
    // selected it tries 4, 1, 2. Typing the same letter again thus steps through the tabs that
    // begin with it.
    for (int32_t tries = 1; tries < tabCount_; ++tries) {
        n = n >= tabCount_ ? 1 : n + 1;
        const std::u16string& caption = captions_[n - 1];
        if (!caption.empty() && lower(Text::AscSafe(caption)) == typed) {
            SelectedTab(n);
            return;
        }
    }
}

void QuilTabLogic::KeyUp(int16_t& keyCode, int16_t& shift) {
    if (KeyUpEvent) KeyUpEvent(keyCode, shift);
}

void QuilTabLogic::GotFocus() {
    hasFocus_ = true;
    focusRectDrawn_ = true;
    TabPaintOp op;
    op.kind = TabPaintOp::FocusRect;
    // The rectangle was left by the last PlanTab of the selected tab, so the strip has to be
    // planned once before it fits a caption.
    op.x1 = focusRect_[0], op.y1 = focusRect_[1], op.x2 = focusRect_[2], op.y2 = focusRect_[3];
    Send({op});
}

void QuilTabLogic::LostFocus() {
    hasFocus_ = false;
    // The same rectangle is sent again only if one was drawn, which keeps the two sends paired.
    if (!focusRectDrawn_) return;
    TabPaintOp op;
    op.kind = TabPaintOp::FocusRect;
    op.x1 = focusRect_[0], op.y1 = focusRect_[1], op.x2 = focusRect_[2], op.y2 = focusRect_[3];
    Send({op});
}

// Painting.

void QuilTabLogic::Send(std::vector<TabPaintOp> ops) {
    if (surface_ && !ops.empty()) surface_->Paint(ops);
}

void QuilTabLogic::DrawControl() {
    if (refreshDisabled_ || surface_ == nullptr) return;
    Send(PlanControl());
}

void QuilTabLogic::DrawTab(int32_t tab, bool hot) {
    if (surface_ == nullptr) return;
    std::vector<TabPaintOp> ops;
    PlanTab(tab, hot, ops);
    Send(std::move(ops));
}

// The operations are in painting order, and later ones cover earlier ones: background, border,
// inset frame, then the tabs.
std::vector<TabPaintOp> QuilTabLogic::PlanControl() const {
    constexpr int32_t px = SC::kPixels;
    std::vector<TabPaintOp> ops;
    const int32_t cw = Round(ControlWidth(px)), ch = Round(ControlHeight(px));
    const int32_t trh = TabRowHeight(px), tcw = TabColumnWidth(px);
    // aw, ab and at are the right, bottom and top edges of the strip. With a height of 100 and
    // rows of 20, tabs at the bottom get ab = 99 and at = 78.
    int32_t aw, ab, at = 0;
    if (style_ == kLeftColumn)
        aw = tcw, ab = ch;
    else if (style_ == kAtTop)
        aw = cw, ab = trh;
    else
        aw = cw, ab = ch - 1, at = ab - trh - 1;

    if (style_ == kLeftColumn) {
        // Only the parts of the strip that no tab covers are filled here, above and below the
        // column or left and right of the row.
        ops.push_back(Box(0, 0, aw - 1, TopMargin(), tabBehindColor_));
        ops.push_back(Box(0, tabCount_ * trh + TopMargin(), aw - 1, ch, tabBehindColor_));
    } else {
        const int32_t l1 = GetTabExtent(1, px).left, rn = GetTabExtent(tabCount_, px).right;
        const int32_t bottom = style_ == kAtTop ? ab - 1 : ab;
        ops.push_back(Box(0, at, l1 - 1, bottom, tabBehindColor_));
        ops.push_back(Box(rn + 1, at, cw, bottom, tabBehindColor_));
    }

    // The frame goes round the client panel, not the tabs: light at the left and top, dark at the
    // right and bottom, with a second inner shadow unless flat.
    if (borderLine_) {
        if (style_ == kLeftColumn) {
            ops.push_back(LineBy(tcw, 0, 0, ch, k3DHighlight));
            ops.push_back(Line(tcw, 0, cw - 1, 0, k3DHighlight));
            ops.push_back(Line(cw - 1, 0, cw - 1, ch - 1, k3DDarkShadow));
            if (!flat_) ops.push_back(Line(cw - 2, 1, cw - 2, ch - 1, kButtonShadow));
            ops.push_back(Line(tcw, ch - 1, cw, ch - 1, k3DDarkShadow));
            if (!flat_) ops.push_back(Line(tcw + 1, ch - 2, cw - 1, ch - 2, kButtonShadow));
        } else if (style_ == kAtTop) {
            ops.push_back(Line(0, ab, 0, ch, k3DHighlight));
            ops.push_back(LineBy(0, ab, cw - 1, 0, k3DHighlight));
            ops.push_back(Line(cw - 1, ab, cw - 1, ch - 1, k3DDarkShadow));
            if (!flat_) ops.push_back(Line(cw - 2, ab + 1, cw - 2, ch - 1, kButtonShadow));
            ops.push_back(Line(0, ch - 1, cw, ch - 1, k3DDarkShadow));
            if (!flat_) ops.push_back(Line(1, ch - 2, cw - 1, ch - 2, kButtonShadow));
        } else {
            ops.push_back(Line(0, 0, 0, at, k3DHighlight));
            ops.push_back(LineBy(0, 0, cw - 1, 0, k3DHighlight));
            ops.push_back(Line(cw - 1, 0, cw - 1, at - 1, k3DDarkShadow));
            if (!flat_) ops.push_back(Line(cw - 2, 1, cw - 2, at - 1, kButtonShadow));
            ops.push_back(LineBy(0, at - 1, cw, 0, k3DDarkShadow));
            if (!flat_) ops.push_back(LineBy(1, at - 2, cw - 2, 0, kButtonShadow));
        }
    } else if (style_ == kLeftColumn) {
        // Without a border a single line still separates the tabs from the panel.
        ops.push_back(LineBy(tcw, 0, 0, ch, k3DHighlight));
    } else if (style_ == kAtTop) {
        ops.push_back(LineBy(0, ab, cw - 1, 0, k3DHighlight));
    } else {
        ops.push_back(LineBy(0, at, cw, 0, kButtonShadow));
    }

    if (insetTabPanel_) {
        // Dark at the top and left and light at the bottom and right, the reverse of the panel's
        // frame, so the strip looks sunken.
        ops.push_back(Line(0, at, aw - 1, at, k3DDarkShadow));
        ops.push_back(Line(0, at, 0, ab - 1, k3DDarkShadow));
        ops.push_back(LineBy(0, ab - 1, aw - 1, 0, k3DHighlight));
        ops.push_back(Line(aw - 1, ab - 1, aw - 1, at, k3DHighlight));
    }
    for (int32_t n = 1; n <= tabCount_ && n <= kMaxTabs; ++n) PlanTab(n, false, ops);
    return ops;
}

// Appends the operations for one tab: fill, caption, focus rectangle and edges. Although const, it
// also records the selected tab's focus rectangle for GotFocus and LostFocus.
void QuilTabLogic::PlanTab(int32_t n, bool hot, std::vector<TabPaintOp>& ops) const {
    constexpr int32_t px = SC::kPixels;
    if (n < 1 || n > kMaxTabs) return;
    const bool row = style_ != kLeftColumn;
    const int32_t ch = Round(ControlHeight(px));
    int32_t x = flat_ ? 0 : Round(30 / SC::ScreenTwipsPerPixelX());
    int32_t w = TabColumnWidth(px) - x;
    int32_t h = TabRowHeight(px);
    int32_t y;
    if (style_ == kLeftColumn)
        y = (n - 1) * h + TopMargin();
    else if (style_ == kAtTop)
        y = 0;
    else
        y = ch - h - TopMargin() + 1;
    if (row) {
        const Extent extent = GetTabExtent(n, px);
        x = extent.left;
        // Both ends belong to the tab, hence the added 1: from 51 to 91 it is 41 pixels wide.
        w = extent.right - x + 1;
        h += 1;
    }
    const bool selected = n == selectedTab_;
    uint32_t c;
    if (selected) {
        if (!flat_) {
            if (row)
                w -= 1;
            else
                h += 1;
        }
        c = selectedTabColor_;
        // The selected tab is not shown as hot, even when DrawTab asks for it.
        hot = false;
    } else {
        if (!flat_) {
            if (row)
                w -= 1;
            else
                x += 2, w -= 2, y += 1;
        }
        c = tabColor_;
    }

    // fx, fy, fw and fh are the area to fill, kept apart from x, y, w and h, which the edges need
    // later.
    int32_t fx = x, fw = Narrow() ? w : w - 1, fy, fh;
    if (!row) {
        fy = y, fh = h - 1;
        if (flat_) {
            if (!selected) fx += 1, fw -= 2;
        } else if (selected) {
            fx += 1;
            if (!borderLine_) fw -= 1;
        } else {
            fw -= 1;
        }
    } else if (flat_) {
        if (selected)
            fy = y, fh = h - 1;
        else if (insetTabPanel_)
            fy = y + 1, fh = h - 4;
        else
            fy = y, fh = h - 2;
    } else {
        if (!selected) {
            if (style_ == kAtTop)
                ops.push_back(Box(fx, y, fx + fw + 1, y + 2, tabBehindColor_));
            else
                ops.push_back(Box(fx, ch - 1, fx + fw + 1, ch - 3, tabBehindColor_));
            // An unselected raised tab is 2 pixels lower than the selected one, and the strip's
            // colour fills the gap. At the top the tab also starts 2 pixels further down, so its
            // lower end stays in line.
            h -= 2;
            if (style_ == kAtTop) y += 2;
        }
        if (style_ == kAtTop)
            fy = y + 1, fh = selected ? h - 2 : h - 3;
        else
            fy = y - 1, fh = h;
    }

    int32_t bottomLimit;
    if (row) {
        bottomLimit = y + h - 1;
    } else {
        const int32_t e = ch - (insetTabPanel_ ? 1 : 0) - (borderLine_ ? 1 : 0);
        bottomLimit = e;
        // Keeps the fill of a column tab above the bottom lines. At height 100 with border and
        // inset, e is 98; a tab at y = 90 with fh = 19 is cut to 7 and ends at 97.
        if (y + fh >= e) fh = e - y - 1;
    }

    uint32_t edge;
    if (shiny_) {
        FillShinyGradient(fx, fy, fx + fw + 1, fy + fh, c, true, ops);
        edge = Adjust(c, 0, 0.5, 0.5);
        if (style_ == kAtTop) ops.push_back(LineBy(fx, fy, fw, 0, kWhite));
        if (style_ == kAtBottom) ops.push_back(LineBy(fx, fy + fh, fw, 0, kWhite));
    } else {
        ops.push_back(Box(fx, fy, fx + fw, fy + fh, c));
        edge = k3DHighlight;
    }

    // The caption.
    const std::u16string& caption = captions_[n - 1];
    const int32_t indent = TextIndent();
    int32_t tx = x + indent;
    const int32_t th = surface_ ? surface_->TextHeight(caption, false) : 0;
    // Centres the text vertically: h = 20, y = 0 and a text 13 high give 4.
    const int32_t ty = WholePart(h / 2.0 + y - th / 2.0 + 0.5);
    const bool bold = selected && selectedTabBold_;
    std::u16string text = FitCaption(caption, static_cast<float>(fw - indent - 2), bold);
    // When not one character fits beside the normal indent, a row tab tries again with only 2
    // pixels on the left.
    if (text.empty() && row) {
        text = FitCaption(caption, static_cast<float>(fw - 2), bold);
        tx = x + 2;
    }
    const int32_t textWidth = surface_ ? surface_->TextWidth(text, bold) : 0;
    const int32_t textHeight = surface_ ? surface_->TextHeight(text, bold) : 0;
    // The tab was measured for bold text, so a regular caption would sit too far left; centring
    // evens this out, and max keeps it from moving left of the indent. With fw = 60, x = 51 and a
    // text 30 wide, it starts at 66.
    if (row && selectedTabBold_) tx = std::max(tx, WholePart(fw / 2.0 + x - textWidth / 2.0 + 0.5));
    TabPaintOp label;
    label.kind = TabPaintOp::Text;
    label.x1 = tx, label.y1 = ty, label.text = text, label.bold = bold, label.underline = hot;
    label.clipLeft = tx, label.clipTop = ty, label.clipRight = tx + textWidth;
    label.clipBottom = std::min(ty + textHeight, bottomLimit);
    // A caption cut before its access key shows no mark.
    const int32_t key = accessKeys_[n - 1];
    if (key >= 0 && static_cast<size_t>(key) < text.size()) label.accessKey = key;
    // If bold type marks the selected tab, all captions keep the text colour; if not, the
    // unselected ones are greyed to tell them apart.
    label.color =
        hot ? kWhite : (selectedTabBold_ || selected ? foreColor_ : Blend(foreColor_, kCaptionGrey));
    ops.push_back(label);
    if (selected) {
        focusRect_ = {label.clipLeft - 1, label.clipTop, label.clipRight + 2, label.clipBottom};
        // The fill planned above covers any focus rectangle drawn before, so a control with the
        // focus adds it again.
        if (hasFocus_) {
            focusRectDrawn_ = true;
            TabPaintOp focus;
            focus.kind = TabPaintOp::FocusRect;
            focus.x1 = focusRect_[0], focus.y1 = focusRect_[1], focus.x2 = focusRect_[2],
            focus.y2 = focusRect_[3];
            ops.push_back(focus);
        }
    }

    // The edges.
    if (flat_) {
        if (selected && row) {
            ops.push_back(LineBy(x, y, w, 0, edge));
            ops.push_back(LineBy(x, y, 0, h, edge));
            ops.push_back(LineBy(x + w - 1, y, 0, h, shiny_ ? edge : k3DDarkShadow));
        } else if (selected) {
            ops.push_back(LineBy(x, y, w, 0, edge));
            ops.push_back(LineBy(x, y + h - 1, insetTabPanel_ ? w - 1 : w, 0, k3DDarkShadow));
        } else if (style_ == kAtTop && n + 1 != selectedTab_) {
            ops.push_back(LineBy(x + w - 1, y + 2, 0, h - 5, kAppWorkspace));
        }
        return;
    }
    const uint32_t behind = tabBehindColor_;
    // Halfway between edge and fill, to soften the corners.
    const uint32_t corner = Blend(edge, c);
    if (style_ == kAtTop) {
        ops.push_back(LineBy(x, y + 1, 0, h - 2, edge));
        if (selected) {
            ops.push_back(LineBy(x + 1, y, w - 2, 0, edge));
            // The edges are drawn first and the corner pixels then get the strip's colour, which
            // makes the corners look rounded.
            for (auto [px1, py1] : {std::pair{x, y}, {x + w - 1, y}, {x + w, y}, {x + w, y + 1}})
                ops.push_back(Pixel(px1, py1, behind));
            ops.push_back(Pixel(x + w, y + 2, Blend(behind, k3DDarkShadow)));
            ops.push_back(LineBy(x + w - 1, y + 1, 0, h - 2, kButtonShadow));
            ops.push_back(LineBy(x + w, y + 3, 0, h - 4, k3DDarkShadow));
        } else {
            ops.push_back(LineBy(x + 1, y, w - 1, 0, edge));
            ops.push_back(Pixel(x, y, behind));
            ops.push_back(Pixel(x + w, y, behind));
            ops.push_back(LineBy(x + w, y + 1, 0, h - 2, kButtonShadow));
        }
        ops.push_back(Pixel(x + 1, y + 1, corner));
        ops.push_back(Pixel(selected ? x + w - 2 : x + w - 1, y + 1, corner));
    } else if (style_ == kAtBottom) {
        // The mirror image of the tabs at the top: b is the outer edge, and the corners are cut
        // there.
        const int32_t b = y + h;
        ops.push_back(LineBy(x, y, 0, h, edge));
        if (selected) {
            ops.push_back(LineBy(x + 1, b, w - 2, 0, edge));
            for (auto [px1, py1] : {std::pair{x, b}, {x + w - 1, b}, {x + w, b}, {x + w, b - 1}})
                ops.push_back(Pixel(px1, py1, behind));
            ops.push_back(Pixel(x + w, b - 2, Blend(behind, k3DDarkShadow)));
            ops.push_back(LineBy(x + w - 1, y + 1, 0, h - 1, kButtonShadow));
            ops.push_back(LineBy(x + w, y + 1, 0, h - 3, k3DDarkShadow));
        } else {
            ops.push_back(LineBy(x + 1, b, w - 1, 0, edge));
            ops.push_back(Pixel(x, b, behind));
            ops.push_back(Pixel(x + w, b, behind));
            ops.push_back(LineBy(x + w, y, 0, h, kButtonShadow));
        }
        ops.push_back(Pixel(x + 1, b - 1, corner));
        ops.push_back(Pixel(selected ? x + w - 2 : x + w - 1, b - 1, corner));
    } else {
        ops.push_back(LineBy(x + 2, y, w - 2, 0, edge));
        ops.push_back(LineBy(x, y + 2, 0, h - 5, edge));
        ops.push_back(LineBy(x, y + 2, 2, -2, edge));
        // The tab above the selected one omits its lower edge, because the second of these lines
        // would fall on the selected tab's top row.
        if (n + 1 != selectedTab_) {
            ops.push_back(LineBy(x + 1, y + h - 2, w - 1, 0, kButtonShadow));
            ops.push_back(LineBy(x + 2, y + h - 1, w - 2, 0, k3DDarkShadow));
        }
    }
}

void QuilTabLogic::FillShinyGradient(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color,
                                     bool edge, std::vector<TabPaintOp>& ops) {
    const int32_t c = static_cast<int32_t>(Rgb(color));
    const int32_t tint = Colors::BlendColors(c, static_cast<int32_t>(kWhite));
    const int32_t middle = Colors::BlendColors(tint, c);
    const int32_t bright = Colors::AdjustHSV(c, 10, 0.5, 2);
    // The upper third runs in lightened shades, the rest from the plain colour to a brighter one.
    // From y1 = 0 to y2 = 20 the split is 7: with edge set, rows 1 to 6 are light and 7 to 20 form
    // the lower band.
    const int32_t split = y1 + (y2 - y1 + 1) / 3;
    for (int32_t row = edge ? y1 + 1 : y1; row <= split - 1; ++row) {
        const auto shade = static_cast<uint32_t>(Colors::BlendColorsWeighted(
            tint, static_cast<float>(split - row), middle, static_cast<float>(row)));
        ops.push_back(Line(x1, row, x2, row, shade));
        if (edge) ops.push_back(Pixel(x1, row, kWhite));
    }
    for (int32_t row = split; row <= y2; ++row) {
        // At the split the weights are all on c and in the last row all on bright.
        const auto shade = static_cast<uint32_t>(Colors::BlendColorsWeighted(
            c, static_cast<float>(y2 - row), bright, static_cast<float>(row - split)));
        ops.push_back(Line(x1, row, x2, row, shade));
        if (edge) ops.push_back(Pixel(x1, row, Blend(kWhite, shade)));
    }
}

// Cuts characters off the end until the rest fits, without dots to show the cut. The result is
// empty when nothing fits, which PlanTab uses to try a smaller margin.
std::u16string QuilTabLogic::FitCaption(std::u16string_view text, float width, bool bold) const {
    if (width <= 0) return {};
    std::u16string fitted(text);
    while (!fitted.empty() && CaptionWidth(fitted, bold, SC::kPixels) > width) fitted.pop_back();
    return fitted;
}

}  // namespace codrovan
