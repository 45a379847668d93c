#pragma once
// The viewer's Options and Help commands that exist before its main window does: the metric
// selection editor ("&Selections...") and the about box ("&About Tallyscope"), added to the menu
// bar of the window the program shows.
#include <functional>

#include "toolkit/widgets/AboutGeneralLogic.h"

class QMenuBar;
class QWidget;

namespace codrovan {

class SettingsStore;

namespace ViewerMenus {

// The viewer's name, its version for the analyzer's version, and what it reads from where.
AboutGeneralRequest AboutRequest();
void ShowAbout(QWidget* owner);
// The selection editor under the hourglass; selectionChanged runs when the view must load the
// current selection again.
void ShowSelections(SettingsStore& store, QWidget* owner, const std::function<void()>& selectionChanged);
// Options with "&Selections..." and Help with "&About Tallyscope".
void AddMenus(QMenuBar& bar, SettingsStore& store, QWidget& window, std::function<void()> selectionChanged);

}  // namespace ViewerMenus
}  // namespace codrovan
