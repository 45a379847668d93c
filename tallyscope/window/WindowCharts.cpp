/*
 * Builds the page's chart set-up from the window's views, with itself as the site the set-up calls
 * back, and hands value charts on to pane 2 of the view.
 */
#include "tallyscope/window/WindowCharts.h"

namespace codrovan {

WindowCharts::WindowCharts(Views views) : views_(std::move(views)) {
    if (views_.maker == nullptr) {
        // A maker from the caller stays the caller's; this one must outlive the set-up, which
        // member order ensures: charts_ is declared later and so destroyed first.
        ownMaker_ = std::make_unique<QuilPageChartMaker>();
        views_.maker = ownMaker_.get();
    }
    PageCharts::Views chartViews;
    chartViews.pages = views_.pages;
    chartViews.reader = views_.reader;
    chartViews.grid = views_.grid;
    chartViews.window = views_.window;
    chartViews.site = this;
    chartViews.charts = views_.maker;
    chartViews.analysis = views_.analysis;
    chartViews.inTimeStyle = views_.inTimeStyle;
    chartViews.compareRecord = views_.compareRecord;
    chartViews.limitStore = views_.limitStore;
    charts_ = std::make_unique<PageCharts>(std::move(chartViews));
}

WindowCharts::~WindowCharts() = default;

// A page being loaded clears the second pane; the chart stays alive until the next one replaces it.
void WindowCharts::ClearValueChart() {
    views_.view->ShowChart(2, nullptr);
}

std::u16string WindowCharts::MetricLimitText() const {
    return views_.metricLimit != nullptr ? views_.metricLimit->SelectedText() : std::u16string();
}

// A null chart reaches the view as a null picture.
void WindowCharts::SetValueChart(const PageChart* chart) {
    views_.view->ShowChart(2, chart != nullptr ? chart->GetMetafile() : nullptr);
}

}  // namespace codrovan
