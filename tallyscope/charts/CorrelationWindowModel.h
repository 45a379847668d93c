#pragma once
// The regression analysis window without its window: two lists of the current page's metrics (Y
// and X), a button that swaps them, and the XY chart of the two chosen metrics in a chart view.
// What the lists hold and the chart itself come from the viewer's main window through the two
// small services below; the widget (tallyscope/charts/ui/CorrelationWindow) answers the site. Lengths
// are twips.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tallyscope/charts/QuilChart.h"

namespace codrovan {

class DrawingSurface;

// One entry of a metric list: the metric and its caption.
struct MetricListEntry {
    int32_t MetricId = 0;
    std::u16string Caption;
    bool operator==(const MetricListEntry&) const = default;
};

// The metrics the main window lists for its current page, in its order.
class CorrelationMetricList {
  public:
    virtual ~CorrelationMetricList() = default;
    virtual std::vector<MetricListEntry> PageMetrics() const = 0;
};

// The main window's XY chart of metric Y against metric X over its current page, drawn; none when
// it has none to give.
using CorrelationChartMaker = std::function<std::unique_ptr<QuilChart>(int32_t XMetric, int32_t YMetric)>;

// A drop-down list as the window keeps it.
struct MetricCombo {
    std::vector<MetricListEntry> Entries;
    int32_t Selected = -1;  // none
    bool HasSelection() const { return Selected >= 0 && static_cast<size_t>(Selected) < Entries.size(); }
    int32_t SelectedMetric() const {
        return HasSelection() ? Entries[static_cast<size_t>(Selected)].MetricId : 0;
    }
};

// The window's controls as laid out in the form.
struct CorrelationControlRect {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// What the window model asks of its window.
class CorrelationWindowSite {
  public:
    virtual ~CorrelationWindowSite() = default;
    // The lists changed (entries or choice): show them.
    virtual void ListsChanged() = 0;
    // The chart view's picture; null empties the view. The model keeps the chart alive while shown.
    virtual void ShowPicture(DrawingSurface* picture) = 0;
    virtual void ApplyDialogFont() = 0;
    virtual void ShowModeless() = 0;
    virtual void Close() = 0;
    // The inner size of the window.
    virtual int32_t InnerWidth() const = 0;
    virtual int32_t InnerHeight() const = 0;
    // Holds the window at least this large (no maximum).
    virtual void LimitSize(int32_t minWidth, int32_t minHeight) = 0;
    virtual void ResizeView(int32_t width, int32_t height) = 0;
};

class CorrelationWindowModel {
  public:
    static constexpr const char16_t* kCaption = u"Regression analysis";
    // The lists: 0 the X metric, 1 the Y metric.
    static constexpr int kX = 0;
    static constexpr int kY = 1;
    static constexpr CorrelationControlRect kYLabel{120, 180, 150, 195};
    static constexpr CorrelationControlRect kYList{360, 120, 2295, 315};
    static constexpr CorrelationControlRect kSwitch{2760, 120, 375, 315};
    static constexpr CorrelationControlRect kXLabel{3240, 180, 150, 195};
    static constexpr CorrelationControlRect kXList{3480, 120, 2295, 315};
    static constexpr CorrelationControlRect kView{120, 540, 7695, 4995};
    static constexpr int32_t kMinimumHeight = 5000;
    // As wide as the X list's right edge and a margin of the view on either side.
    static constexpr int32_t kMinimumWidth = kXList.Left + kXList.Width + 2 * kView.Left;

    CorrelationWindowModel(CorrelationWindowSite& site, const CorrelationMetricList& metrics,
                           CorrelationChartMaker chartMaker);

    void Load();
    // Fills both lists, chooses the two metrics (the first entry for one not listed) and shows
    // the window.
    void Display(int32_t XMetric, int32_t YMetric);
    const MetricCombo& List(int list) const { return lists_.at(static_cast<size_t>(list)); }
    // A choice in a list, by the user or by code; choosing the chosen entry again changes nothing.
    void Choose(int list, int32_t index);
    // cmdSwitch: the two lists trade their choices, and the chart follows.
    void Switch();
    void KeyPress(int16_t& KeyAscii);
    void Resize();
    // The chart shown; null when the view is empty.
    const QuilChart* Chart() const { return chart_.get(); }

  private:
    void Fill(int list, int32_t metric);
    // A list's click: with both lists chosen the chart of the two metrics replaces the one shown.
    void MetricChosen();

    CorrelationWindowSite& site_;
    const CorrelationMetricList& metrics_;
    CorrelationChartMaker chartMaker_;
    std::array<MetricCombo, 2> lists_;
    std::unique_ptr<QuilChart> chart_;
};

}  // namespace codrovan
