#include "tallyscope/charts/CorrelationWindowModel.h"

#include <algorithm>

namespace codrovan {

CorrelationWindowModel::CorrelationWindowModel(CorrelationWindowSite& site,
                                               const CorrelationMetricList& metrics,
                                               CorrelationChartMaker chartMaker)
    : site_(site), metrics_(metrics), chartMaker_(std::move(chartMaker)) {}

void CorrelationWindowModel::Load() {
    site_.ApplyDialogFont();
}

void CorrelationWindowModel::Display(int32_t XMetric, int32_t YMetric) {
    Fill(kX, XMetric);
    Fill(kY, YMetric);
    site_.ShowModeless();
}

void CorrelationWindowModel::Fill(int list, int32_t metric) {
    MetricCombo& combo = lists_.at(static_cast<size_t>(list));
    combo.Entries = metrics_.PageMetrics();
    combo.Selected = -1;
    site_.ListsChanged();
    int32_t index = -1;
    for (size_t i = 0; i < combo.Entries.size(); ++i) {
        if (combo.Entries[i].MetricId == metric) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    if (index < 0 && !combo.Entries.empty()) index = 0;
    if (index >= 0) Choose(list, index);
}

void CorrelationWindowModel::Choose(int list, int32_t index) {
    MetricCombo& combo = lists_.at(static_cast<size_t>(list));
    if (index < 0 || static_cast<size_t>(index) >= combo.Entries.size() || index == combo.Selected) return;
    combo.Selected = index;
    site_.ListsChanged();
    MetricChosen();
}

void CorrelationWindowModel::MetricChosen() {
    // A list without a choice leaves the view as it is.
    if (!lists_[kX].HasSelection() || !lists_[kY].HasSelection()) return;
    const int32_t x = lists_[kX].SelectedMetric(), y = lists_[kY].SelectedMetric();
    // One metric against itself has no chart: the view is emptied.
    std::unique_ptr<QuilChart> next = x == y || !chartMaker_ ? nullptr : chartMaker_(x, y);
    // The view takes the new picture before the old chart goes.
    site_.ShowPicture(next ? next->GetMetafile() : nullptr);
    chart_ = std::move(next);
}

void CorrelationWindowModel::Switch() {
    const int32_t x = lists_[kX].Selected, y = lists_[kY].Selected;
    Choose(kX, y);
    Choose(kY, x);
}

void CorrelationWindowModel::KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 27) {
        KeyAscii = 0;
        site_.Close();
    }
}

void CorrelationWindowModel::Resize() {
    site_.LimitSize(kMinimumWidth, kMinimumHeight);
    // Equal margins left, right and below the view; a window too small for them gives the view no
    // room rather than a negative size.
    site_.ResizeView(std::max(0, site_.InnerWidth() - 2 * kView.Left),
                     std::max(0, site_.InnerHeight() - kView.Top - kView.Left));
}

}  // namespace codrovan
