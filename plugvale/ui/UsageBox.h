#pragma once
// The exporter's command-line help in the tabbed message box.
class QWidget;

namespace codrovan {
class TabMsgBox;

// Fills the box with the usage lines and prepares its title.
void FillUsageBox(TabMsgBox& box);
// Shows the usage box modally.
void ShowExporterUsage(QWidget* parent = nullptr);

}  // namespace codrovan
