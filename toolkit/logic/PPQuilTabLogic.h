#pragma once
// The tab strip's property page without its dialog: the caption list, the caption and selected-tab
// boxes and the enabled check, loaded from the first control and written back to it by its
// public properties.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/logic/QuilTabLogic.h"

namespace codrovan {

class PPQuilTabLogic {
  public:
    // The page always works on the first of the selected controls; nullptr is no control.
    void SelectionChanged(QuilTabLogic* control);
    // Writes SelectedTab, TabCount, the captions and Enabled, in that order. A selected-tab text
    // that is not a number raises error 13 before anything is written.
    void ApplyChanges();

    // The controls' events.
    void TabCaptionsClick(int32_t index);
    void TabCaptionChange(const std::u16string& text);
    void SelectedTabChange(const std::u16string& text);
    void EnabledClick(bool checked);
    void AddClick();
    void RemoveClick();

    const std::vector<std::u16string>& Captions() const { return captions_; }
    // The selected list item, -1 none.
    int32_t ListIndex() const { return listIndex_; }
    const std::u16string& TabCaptionText() const { return tabCaption_; }
    const std::u16string& SelectedTabText() const { return selectedTab_; }
    bool EnabledChecked() const { return enabled_; }
    bool Changed() const { return changed_; }
    void Changed(bool value) { changed_ = value; }

  private:
    QuilTabLogic* control_ = nullptr;
    std::vector<std::u16string> captions_;
    int32_t listIndex_ = -1;
    std::u16string tabCaption_ = u"Tab caption";
    std::u16string selectedTab_;
    bool enabled_ = true;
    bool changed_ = false;
};

}  // namespace codrovan
