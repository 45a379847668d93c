#pragma once
// The charts of Tallyscope's current page, set up without windows: the value chart of the selected
// column in the second chart pane, the bar, histogram and comparison charts of the Chart menu, the
// line and XY charts of metrics against another metric (the time charts of page 2 with their metric
// groups), the limit charts, and the footer every chart carries. Each builder fills a chart object
// through PageChart and hands it on; the window shows it (PageChartSite), tests record it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "tallyscope/MetricPages.h"
#include "tallyscope/charts/QuilChart.h"

namespace codrovan {

class MetricLimits;
class SettingsStore;
class UserPrompts;

// The chart object as the builders fill it. Lists are used from index 1, as the chart reads them.
class PageChart {
  public:
    using SeriesArray = QuilChart::SeriesArray;
    virtual ~PageChart() = default;
    virtual void SetChartType(int32_t type) = 0;
    virtual void SetData(int16_t count, const SeriesArray& series) = 0;
    virtual void SetDataKiviat(int16_t count, const SeriesArray& series,
                               const std::vector<std::u16string>& labels, bool isPercentage) = 0;
    virtual void SetDataColors(const std::vector<int32_t>& colors) = 0;
    virtual void SetDataLabels(const std::vector<std::u16string>& labels) = 0;
    // Also turns the legend on.
    virtual void SetLegendData(const std::vector<std::u16string>& names) = 0;
    virtual void SetSeriesColor(int16_t series, int32_t color) = 0;
    virtual void AddYLine(double value, const std::u16string& caption, int32_t color) = 0;
    // The axis formats of two display format codes, the value axis first.
    virtual void SetChartNumberFormat(int32_t yFormatCode, int32_t xFormatCode) = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    virtual void SetFooterText(const std::u16string& footer) = 0;
    virtual void SetHasLegend(bool hasLegend) = 0;
    virtual void SetHighlightArrowDataPoint(int32_t point) = 0;
    virtual void Draw(bool monochrome) = 0;
    // The picture of the last Draw; null before it, or for a chart that draws no picture.
    virtual DrawingSurface* GetMetafile() const = 0;
};

// The real chart behind the interface.
class QuilPageChart final : public PageChart {
  public:
    explicit QuilPageChart(std::unique_ptr<QuilChart> chart) : chart_(std::move(chart)) {}
    QuilChart& Chart() { return *chart_; }
    // The chart object itself, for windows that take one (the correlation window); null when the
    // chart is not a QuilPageChart.
    static std::unique_ptr<QuilChart> Take(std::unique_ptr<PageChart> chart);
    void SetChartType(int32_t type) override { chart_->SetChartType(type); }
    void SetData(int16_t count, const SeriesArray& series) override { chart_->SetData(count, series); }
    void SetDataKiviat(int16_t count, const SeriesArray& series, const std::vector<std::u16string>& labels,
                       bool isPercentage) override {
        chart_->SetDataKiviat(count, series, labels, isPercentage);
    }
    void SetDataColors(const std::vector<int32_t>& colors) override { chart_->SetDataColors(colors); }
    void SetDataLabels(const std::vector<std::u16string>& labels) override { chart_->SetDataLabels(labels); }
    void SetLegendData(const std::vector<std::u16string>& names) override { chart_->SetLegendData(names); }
    void SetSeriesColor(int16_t series, int32_t color) override { chart_->SetSeriesColor(series, color); }
    void AddYLine(double value, const std::u16string& caption, int32_t color) override {
        chart_->AddYLine(value, caption, color);
    }
    void SetChartNumberFormat(int32_t yFormatCode, int32_t xFormatCode) override;
    void SetTitle(const std::u16string& title) override { chart_->Title = title; }
    void SetFooterText(const std::u16string& footer) override { chart_->FooterText = footer; }
    void SetHasLegend(bool hasLegend) override { chart_->HasLegend = hasLegend; }
    void SetHighlightArrowDataPoint(int32_t point) override { chart_->HighlightArrowDataPoint = point; }
    void Draw(bool monochrome) override { chart_->Draw(monochrome); }
    DrawingSurface* GetMetafile() const override { return chart_->GetMetafile(); }

  private:
    std::unique_ptr<QuilChart> chart_;
};

// Makes the chart objects: a new empty chart, and the metric histogram of the chart module, drawn.
class PageChartMaker {
  public:
    virtual ~PageChartMaker() = default;
    virtual std::unique_ptr<PageChart> NewChart() = 0;
    virtual std::unique_ptr<PageChart> HistogramChart(int32_t formatCode, const std::u16string& title,
                                                      const std::u16string& footer,
                                                      std::shared_ptr<CStats> series,
                                                      std::shared_ptr<CStats> secondSeries) = 0;
};

class QuilPageChartMaker final : public PageChartMaker {
  public:
    explicit QuilPageChartMaker(QuilChartEnvironment environment = {})
        : environment_(std::move(environment)) {}
    std::unique_ptr<PageChart> NewChart() override;
    std::unique_ptr<PageChart> HistogramChart(int32_t formatCode, const std::u16string& title,
                                              const std::u16string& footer, std::shared_ptr<CStats> series,
                                              std::shared_ptr<CStats> secondSeries) override;

  private:
    QuilChartEnvironment environment_;
};

// What the charts need of the main window beyond the pages.
class PageChartSite {
  public:
    virtual ~PageChartSite() = default;
    // The "Display charts" option.
    virtual bool DisplayCharts() const = 0;
    // The text of the limit set list (cboMetricLimit).
    virtual std::u16string MetricLimitText() const = 0;
    // Gives the focus to the list of time styles (cboDazavazInTimeStyle).
    virtual void FocusInTimeStyle() = 0;
    // The picture of the second chart pane (MetaView2); null clears it. The chart lives until the
    // next call.
    virtual void SetValueChart(const PageChart* chart) = 0;
    // Opens the zoomable picture window on the chart, owned by the main window.
    virtual void ShowChartWindow(std::shared_ptr<PageChart> chart) = 0;
};

// A colour as a 32-bit RGB value (red in the low byte).
constexpr int32_t PageChartRgb(int32_t r, int32_t g, int32_t b) {
    return r | g << 8 | b << 16;
}

class PageCharts {
  public:
    static constexpr auto Rgb = PageChartRgb;
    static constexpr int32_t kBarColor = Rgb(124, 154, 56);
    static constexpr int32_t kCurrentBarColor = Rgb(255, 0, 0);
    static constexpr int32_t kMedianColor = Rgb(0, 85, 229);
    static constexpr int32_t kOutlierColor = Rgb(255, 0, 0);
    static constexpr int32_t kKiviatColor = Rgb(0, 0, 255);
    static constexpr int32_t kWithinLimitsColor = Rgb(92, 148, 237);
    static constexpr int32_t kOutOfLimitsColor = Rgb(222, 113, 129);
    // Larger series are drawn without the current-row mark, once per column, sort or option change.
    static constexpr int32_t kMarkedSeriesLimit = 500;

    struct Views {
        MetricPages* pages = nullptr;
        PageReader* reader = nullptr;
        PageGrid* grid = nullptr;
        PageWindow* window = nullptr;
        PageChartSite* site = nullptr;
        PageChartMaker* charts = nullptr;
        PageList* analysis = nullptr;       // cboAnalysis
        PageList* inTimeStyle = nullptr;    // cboDazavazInTimeStyle
        PageList* compareRecord = nullptr;  // cboCompareRecord
        // Where the limit sets are stored; null: Tallyscope's settings.
        SettingsStore* limitStore = nullptr;
        // Loads the current limit set into the object; empty: Load of GetCurrentLimitID.
        std::function<bool(MetricLimits&)> loadLimits;
    };

    explicit PageCharts(Views views);

    // The grid's cursor entered a column.
    void SelectSeriesColumn(int32_t column);
    // Reason: 0 column selected, 1 cursor moved or page set up, 2 grid sorted again, 3 the
    // "Display charts" option switched.
    void RefreshSeriesChart(int32_t reason);
    // The chart in the picture window; none: "No chart to display.".
    void ShowChartWindow(std::unique_ptr<PageChart> chart);

    std::unique_ptr<PageChart> BuildValueChart(bool highlight, int32_t series);
    std::unique_ptr<PageChart> BuildHistogramChart(int32_t series);
    std::unique_ptr<PageChart> BuildCompareChart(const std::vector<int32_t>& series, bool histograms);
    std::u16string ChartFooterText() const;
    int32_t GridRowToItem(int32_t row, int32_t column) const {
        return views_.pages->GridRowToItem(row, column);
    }
    std::shared_ptr<CStats> SeriesInGridOrder(int32_t series) const;
    // The chart of metrics against the X metric: with the time axis the line chart over the project
    // date, else the XY chart. Metrics of the list that the open databases lack are left out; with
    // none left, or without the X metric, there is no chart.
    std::unique_ptr<PageChart> BuildXYChart(int32_t xMetric, int32_t yMetric, const std::u16string& title,
                                            bool timeAxis);
    std::unique_ptr<PageChart> BuildXYChart(int32_t xMetric, const std::vector<int32_t>& yMetrics,
                                            const std::u16string& title, bool timeAxis);
    static std::u16string RegressionFormulaText(double intercept, double slope, const std::u16string& xName);

    // The time chart of a page-2 column, with the metric's group when it belongs to one.
    std::unique_ptr<PageChart> TimeChartOfSeries(int32_t series);
    struct TimeChartGroup {
        std::u16string Title;
        std::vector<int32_t> Metrics;
    };
    // The group whose trigger holds the metric; null when none does.
    static const TimeChartGroup* TimeChartGroupOf(int32_t metric);

    std::unique_ptr<PageChart> BuildLimitKiviatChart();
    std::unique_ptr<PageChart> BuildLimitPieChart(int32_t series);

    // Single charts of the page: the XY chart of Y against X for the correlation window (none when
    // X = Y), the distribution chart of a column, the chart of the first pane, and the kiviat of
    // limits shown in the chart window.
    std::unique_ptr<PageChart> GetCorrelationChart(int32_t xMetric, int32_t yMetric);
    std::unique_ptr<PageChart> BuildDistributionChart(int32_t series);
    std::unique_ptr<PageChart> GetSeriesChart(int32_t series);
    void ShowKiviatChart();

    // The chart of the second pane; null when it is clear.
    const PageChart* ValueChart() const { return valueChart_.get(); }

  private:
    std::unique_ptr<PageChart> BuildXY(int32_t xMetric, std::vector<int32_t> yMetrics, bool isList,
                                       std::u16string title, bool timeAxis);
    std::u16string SeriesTitle(int32_t series) const;
    void Refuse(const std::u16string& text) const;
    bool LoadLimits(MetricLimits& limits) const;

    Views views_;
    std::unique_ptr<PageChart> valueChart_;
};

}  // namespace codrovan
