// The commands of the main window whose work the table export and the page reports do: table
// export and copy, the data report, the statistics report and the charts report. Until they are
// connected here, the menu tells that the command is not connected.
#include "viewer/window/ui/MetricsWindow.h"

namespace codrovan {

void MetricsWindow::ConnectTableCommands(MetricsWindow& window, TableCommands& table) {
    (void)window;
    (void)table;
}

}  // namespace codrovan
