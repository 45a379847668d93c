#pragma once
// The charts of the current page on screen: the picture window a chart opens in, and the chart
// pane that shows the value chart. The main window calls these from its PageChartSite.
#include <memory>

class QWidget;

namespace codrovan {

class MetaForm;
class MetaView;
class PageChart;

namespace PageChartScreens {

// Opens the zoomable picture window on the chart's picture, owned by the owner; the chart lives as
// long as the window.
MetaForm* ShowChartWindow(QWidget* owner, std::shared_ptr<PageChart> chart);
// Shows the chart's picture in the pane; null clears it. The caller keeps the chart alive while
// the pane shows it.
void ShowInPane(MetaView& pane, const PageChart* chart);

}  // namespace PageChartScreens

}  // namespace codrovan
