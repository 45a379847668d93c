// The commands of the main window whose work the table export and the page reports do: table
// export and copy, the data report, the statistics report and the charts report, on the page's
// chart set-up for the reports' pictures.
#include "tallyscope/window/PageExport.h"
#include "tallyscope/window/ui/MetricsWindow.h"

namespace codrovan {

void MetricsWindow::ConnectTableCommands(MetricsWindow& window, TableCommands& table) {
    PageExport& exports = window.Exports();
    exports.SetCharts(window.Logic().Charts().ChartSet());
    table.exportTable = [&exports] { exports.ExportTable(); };
    table.copyTable = [&exports] { exports.CopyTable(); };
    table.writeTable = [&exports](const std::u16string& file, bool withSummary) {
        exports.WriteTable(file, PageExport::kHtml, withSummary);
    };
    table.statisticsReport = [&exports] { exports.ShowStatisticsReport(); };
    table.chartsReport = [&exports] { exports.WriteChartsReport(); };
}

}  // namespace codrovan
