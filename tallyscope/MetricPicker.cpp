/*
 * Presets the metric boxes, refuses an OK while no box holds a metric, and then hands over the
 * chosen IDs. Result yields nothing until Ok has succeeded and set accepted_.
 */
#include "tallyscope/MetricPicker.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tallyscope/General.h"

namespace codrovan {

MetricPicker::MetricPicker(const BoxFiller& filler, int32_t metric) {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (filler) filler(boxes_[i]);
        // Only the first box looks for the metric; an unlisted one gives -1 and falls back to
        // entry 0.
        const int32_t index = i == 0 ? boxes_[i].FindItemData(metric) : -1;
        boxes_[i].Select(index >= 0 ? index : 0);
    }
}

bool MetricPicker::Ok() {
    int chosen = 0;
    for (const ListModel& box : boxes_)
        if (box.GetSelectedItemData() >= 1) ++chosen;
    if (chosen == 0) {
        TheHost().Prompts().MsgBox(u"Select 1 or more metrics.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(General::kProgramTitle));
        focusBox_ = 0;
        return false;
    }
    accepted_ = true;
    return true;
}

bool MetricPicker::Result(std::vector<int32_t>& selected) const {
    if (!accepted_) return false;
    selected.clear();
    for (const ListModel& box : boxes_) {
        const int32_t id = box.GetSelectedItemData();
        // Repeats are kept: boxes holding 7, 0 and 7 give 7, 7.
        if (id != 0) selected.push_back(id);
    }
    return !selected.empty();
}

}  // namespace codrovan
