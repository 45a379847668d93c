#pragma once
// The commands of the main window's six menus without their widgets: each checks its
// precondition, calls the page, chart, report or dialog that does the work, and shows the chart
// or opens the file. The dialogs are the window's (MetricsCommandDialogs); tests script them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tallyscope/MetricRead.h"
#include "tallyscope/PageAnalysis.h"
#include "tallyscope/window/MetricsWindowLogic.h"

namespace codrovan {

class MetricsCommandDialogs {
  public:
    virtual ~MetricsCommandDialogs() = default;
    // The pick-many-metrics dialog of a class with a metric preselected: true with the chosen
    // IDs when confirmed.
    virtual bool PickMetrics(int32_t metricClass, int32_t metric, std::vector<int32_t>& chosen) = 0;
    // The correlation chart window on two metrics of the page.
    virtual void ShowCorrelationWindow(int32_t firstMetric, int32_t secondMetric) = 0;
    // The project pair dialog, both lists filled by fill: true ("OK") with the two analyses.
    virtual bool PickProjectPair(const std::function<void(ListTarget&)>& fill, int32_t& first,
                                 int32_t& second) = 0;
    virtual AnalysisPicker& ProjectPicker() = 0;
    // Opens a folder or address with the desktop's program.
    virtual void Open(const std::u16string& folderOrAddress) = 0;
};

// The commands whose work another part of the viewer does (table export and copy, the data,
// statistics and charts reports); the window connects them.
struct TableCommands {
    std::function<void()> exportTable, copyTable, statisticsReport, chartsReport;
    std::function<void(const std::u16string& file, bool withSummary)> writeTable;
};

class MetricsCommands {
  public:
    MetricsCommands(MetricsWindowLogic& window, MetricsCommandDialogs& dialogs,
                    MetricRead::Services catalogue, SettingsStore& settings);

    TableCommands& Table() { return table_; }
    PageFind& Find() { return find_; }

    // File.
    void ExportTable();
    // The XML file of the current analysis; false when none was written.
    bool ExportXml();
    // Edit.
    void CopyTable();
    void FindLine(bool again) { find_.FindLine(again); }
    // Chart: opening the menu tells whether "Time chart..." is enabled.
    bool TimeChartEnabled() const;
    void BarChart();
    void HistogramChart();
    void DistributionChart();
    void CompareCharts(int32_t index);
    void TimeChart();
    void PieOfLimits();
    void KiviatOfLimits();
    void XYChart();
    // Report.
    void DataReport(int32_t index);
    void StatisticsReport();
    void ChartsReport();
    void CorrelationReport();
    void StatusReport();
    void CompareStatusReport();
    void LimitsReport();
    void MetricsList(bool sorted);
    void ExploreReports();
    // Options.
    void ToggleDisplayCharts();
    void ToggleRotated();
    // Help: the help file's page, else the same page under the web help address.
    void HelpContents();
    static constexpr const char16_t* kHelpTopic = u"www/kv-index.html";
    // The web help address when the setting "Options" "WebHelp" names none.
    static constexpr const char16_t* kDefaultWebHelp = u"https://codrovan.example/tallyscope/";

  private:
    PageCharts& Charts();
    // The first "Save report as" opens in the folder of the analysis shown.
    void StartReportsBesideAnalysis();
    void Show(std::unique_ptr<PageChart> chart);
    void Exclamation(const std::u16string& text) const;
    void Call(const std::function<void()>& command, const char16_t* name) const;

    MetricsWindowLogic& window_;
    MetricsCommandDialogs& dialogs_;
    MetricRead::Services catalogue_;
    SettingsStore& settings_;
    PageFind find_;
    TableCommands table_;
};

}  // namespace codrovan
