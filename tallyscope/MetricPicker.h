#pragma once
// The dialog that picks up to five metrics of the main window's current class for a chart of
// several metrics ("Select metrics to plot"). Each box lists "<None>" and the class's metrics;
// the first is preset. What the boxes list comes from the main window's metric-box filler.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "tallyscope/ListModel.h"

namespace codrovan {

class MetricPicker {
  public:
    static constexpr int kBoxes = 5;
    // Fills one box: "<None>" with item data 0 first, then the metrics of the current class with
    // their IDs, in the main window's order.
    using BoxFiller = std::function<void(ListTarget&)>;

    // Fills the five boxes; box 0 chooses the metric (its first entry when the metric is not
    // listed), the others their first entry.
    MetricPicker(const BoxFiller& filler, int32_t metric);

    const ListModel& Box(int box) const { return boxes_.at(size_t(box)); }
    void Choose(int box, int32_t index) { boxes_.at(size_t(box)).Select(index); }
    // OK: True when the dialog is to close; without a chosen metric it warns and keeps it open.
    bool Ok();
    void Cancel() { accepted_ = false; }
    // The box that is to get the focus after a refused OK; -1 when none was asked for.
    int FocusBox() const { return focusBox_; }
    // After the dialog: when accepted, selected becomes the chosen IDs in box order and the
    // answer is whether there is one; otherwise False and selected stays as it was.
    bool Result(std::vector<int32_t>& selected) const;

  private:
    std::array<ListModel, kBoxes> boxes_;
    bool accepted_ = false;
    int focusBox_ = -1;
};

}  // namespace codrovan
