#pragma once
// The chart panes of Tallyscope's main window over the page's chart set-up: PageCharts draws the
// first pane's histogram or time chart and the second pane's value chart, and opens the picture
// window of the Chart menu, all through the window's view.
#include <memory>

#include "tallyscope/PageCharts.h"
#include "tallyscope/window/MetricsWindowLogic.h"

namespace codrovan {

class WindowCharts final : public PageChartPanes, private PageChartSite {
  public:
    struct Views {
        MetricPages* pages = nullptr;
        PageReader* reader = nullptr;
        PageGrid* grid = nullptr;
        PageWindow* window = nullptr;
        MetricsWindowView* view = nullptr;
        PageList* analysis = nullptr;
        PageList* inTimeStyle = nullptr;
        PageList* compareRecord = nullptr;
        PageList* metricLimit = nullptr;
        SettingsStore* limitStore = nullptr;
        std::function<bool()> displayCharts;
        PageChartMaker* maker = nullptr;  // null: the real charts
    };

    explicit WindowCharts(Views views);
    ~WindowCharts() override;

    PageCharts& Charts() { return *charts_; }

    void SelectSeriesColumn(int32_t column) override { charts_->SelectSeriesColumn(column); }
    void RefreshSeriesChart(int32_t reason) override { charts_->RefreshSeriesChart(reason); }
    void ClearValueChart() override;
    std::unique_ptr<PageChart> GetSeriesChart(int32_t series) override {
        return charts_->GetSeriesChart(series);
    }
    PageCharts* ChartSet() override { return charts_.get(); }

  private:
    bool DisplayCharts() const override { return views_.displayCharts(); }
    std::u16string MetricLimitText() const override;
    void FocusInTimeStyle() override { views_.view->FocusInTimeStyle(); }
    void SetValueChart(const PageChart* chart) override;
    void ShowChartWindow(std::shared_ptr<PageChart> chart) override {
        views_.view->ShowChartWindow(std::move(chart));
    }

    Views views_;
    std::unique_ptr<QuilPageChartMaker> ownMaker_;
    std::unique_ptr<PageCharts> charts_;
};

}  // namespace codrovan
