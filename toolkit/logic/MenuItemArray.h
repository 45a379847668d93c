#pragma once
// A menu control array: numbered menu items that code fills at run time (the recent files, the
// history, the bookmarks). Elements of the layout exist from the start; the others are loaded on
// demand. The lists here stay free of Qt: a window implements the array over its menu, a test over
// anything.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

class MenuItemArray {
  public:
    virtual ~MenuItemArray() = default;

    // The highest element that exists.
    virtual int32_t UBound() const = 0;
    // Loads element index when it does not exist: hidden, enabled and unchecked, in index order
    // among the others.
    virtual void Load(int32_t index) = 0;
    // Unloads a loaded element; elements of the layout and elements that do not exist are left.
    virtual void Unload(int32_t index) = 0;

    virtual void SetCaption(int32_t index, std::u16string_view caption) = 0;
    virtual void SetTag(int32_t index, std::u16string_view tag) = 0;
    virtual void SetVisible(int32_t index, bool visible) = 0;
    virtual void SetEnabled(int32_t index, bool enabled) = 0;
    virtual void SetChecked(int32_t index, bool checked) = 0;

    virtual std::u16string Caption(int32_t index) const = 0;
    virtual std::u16string Tag(int32_t index) const = 0;
    virtual bool Visible(int32_t index) const = 0;
    virtual bool Enabled(int32_t index) const = 0;
    virtual bool Checked(int32_t index) const = 0;
};

// A name as a menu caption shows it: each "&" doubled, so that "R&D.vbp" reads "R&D.vbp" and does
// not turn "D" into an access key.
inline std::u16string MenuCaptionText(std::u16string_view text) {
    std::u16string caption;
    caption.reserve(text.size());
    for (char16_t c : text) {
        caption += c;
        if (c == u'&') caption += u'&';
    }
    return caption;
}

// The name a caption made with MenuCaptionText shows.
inline std::u16string MenuCaptionName(std::u16string_view caption) {
    std::u16string text;
    text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        text += caption[i];
        if (caption[i] == u'&' && i + 1 < caption.size() && caption[i + 1] == u'&') ++i;
    }
    return text;
}

}  // namespace codrovan
