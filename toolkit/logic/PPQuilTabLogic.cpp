/*
 * Holds the state of the tab strip's property page and moves it between the page and one control.
 * SelectionChanged copies the control's values in, the event methods edit only that copy, and
 * ApplyChanges writes it back. The selected list item ties the caption box to the list: while
 * listIndex_ is 0 or more, text typed in the box goes straight into that caption.
 */
#include "toolkit/logic/PPQuilTabLogic.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/VBError.h"

namespace codrovan {
namespace {

// The text as the property converts it: a number, blanks around it allowed, rounded half to even.
int32_t ToInteger(const std::u16string& text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 127) throw VBError(13, "PPQuilTab.ApplyChanges", "Type mismatch");
        ascii += static_cast<char>(c);
    }
    // Only blanks are trimmed, and a text of nothing but blanks is a type mismatch, not 0.
    const size_t first = ascii.find_first_not_of(' '), last = ascii.find_last_not_of(' ');
    if (first == std::string::npos) throw VBError(13, "PPQuilTab.ApplyChanges", "Type mismatch");
    ascii = ascii.substr(first, last - first + 1);
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    // strtod also reads hexadecimal numbers, infinity and NaN, so their letters are refused here;
    // the end pointer catches trailing text such as "3a".
    if (end != ascii.c_str() + ascii.size() || ascii.find_first_of("xXnNiIpP") != std::string::npos)
        throw VBError(13, "PPQuilTab.ApplyChanges", "Type mismatch");
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and overflows.
    if (rounded < -32768 || rounded > 32767) throw VBError(6, "PPQuilTab.ApplyChanges", "Overflow");
    return static_cast<int32_t>(rounded);
}

}  // namespace

void PPQuilTabLogic::SelectionChanged(QuilTabLogic* control) {
    control_ = control;
    if (control == nullptr) return;
    selectedTab_ = [&] {
        std::u16string text;
        for (char c : std::to_string(control->SelectedTab())) text += static_cast<char16_t>(c);
        return text;
    }();
    captions_.clear();
    listIndex_ = -1;
    for (int32_t n = 1; n <= control->TabCount(); ++n) captions_.push_back(control->TabCaption(n));
    if (control->SelectedTab() > 0 && !captions_.empty()) TabCaptionsClick(0);
    enabled_ = control->Enabled();
}

void PPQuilTabLogic::ApplyChanges() {
    if (control_ == nullptr) return;
    // Converted before the first setter runs, so that a bad number leaves the control untouched.
    const int32_t selected = ToInteger(selectedTab_);
    control_->SelectedTab(selected);
    control_->TabCount(static_cast<int32_t>(captions_.size()));
    for (size_t i = 0; i < captions_.size() && i < static_cast<size_t>(QuilTabLogic::kMaxTabs); ++i)
        control_->TabCaption(static_cast<int32_t>(i + 1), captions_[i]);
    control_->Enabled(enabled_);
}

void PPQuilTabLogic::TabCaptionsClick(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(captions_.size())) return;
    listIndex_ = index;
    TabCaptionChange(captions_[static_cast<size_t>(index)]);
}

void PPQuilTabLogic::TabCaptionChange(const std::u16string& text) {
    if (text != tabCaption_) changed_ = true;
    tabCaption_ = text;
    // With no item selected the text stays in the box and no caption changes.
    if (listIndex_ >= 0) captions_[static_cast<size_t>(listIndex_)] = text;
}

void PPQuilTabLogic::SelectedTabChange(const std::u16string& text) {
    selectedTab_ = text;
    changed_ = true;
}

void PPQuilTabLogic::EnabledClick(bool checked) {
    enabled_ = checked;
    changed_ = true;
}

void PPQuilTabLogic::AddClick() {
    if (listIndex_ < 0) {
        captions_.emplace_back(u"New");
        TabCaptionsClick(static_cast<int32_t>(captions_.size()) - 1);
    } else {
        // The list keeps its selection on the item it had selected.
        captions_.insert(captions_.begin() + listIndex_, u"New");
        // The new entry goes in before the selected one, so the index moves along: with A, B and B
        // selected at 1, the list becomes A, New, B and the index 2.
        ++listIndex_;
    }
}

void PPQuilTabLogic::RemoveClick() {
    if (listIndex_ < 0) return;
    captions_.erase(captions_.begin() + listIndex_);
    // Without a selection, later typing cannot overwrite the caption that moved into the removed
    // one's place.
    listIndex_ = -1;
}

}  // namespace codrovan
