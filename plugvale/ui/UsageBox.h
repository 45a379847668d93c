#pragma once
// The exporter's command-line help in the tabbed message box.
#include <string>
#include <vector>

class QWidget;

namespace codrovan {
class TabMsgBox;

// Fills the box with the usage lines (for the applications that can be connected to) and
// prepares its title.
void FillUsageBox(TabMsgBox& box, const std::vector<std::u16string>& applications);
// Shows the usage box modally.
void ShowExporterUsage(const std::vector<std::u16string>& applications, QWidget* parent = nullptr);

}  // namespace codrovan
