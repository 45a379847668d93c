#pragma once
// The reports of classic user interfaces (forms, user controls and other designers of VB 3 to 6):
// the form report, the menu and control reports and the access-key conflicts, with the two list
// builders the form and control reports share.
#include <cstdint>
#include <vector>

#include "vbruntime/StringList.h"

namespace codrovan::Report {

// The files that hold code, were found and are not binary, sorted by module name without regard to
// case (ties by character code): with formsOnly the forms, else every file with controls. Data:
// the file number.
StringList<int64_t> GetFormFileList(bool formsOnly);
// The file's controls without its menu items, the top object included, each named by its
// container path (Main.Box.Label); a control array once, as its first member with the member
// count (Main.Choice(3)). Sorted with numbers compared by value. Data: the control number.
StringList<int64_t> GetFormControlList(int32_t fileNr);

// "Form report": the form list, the form properties with a glossary and, once the analysis is
// complete, which modules show each form and which forms it shows.
void ReportForms();

// "Hotkey conflicts": access keys used twice within one submenu, or twice among the menu-bar
// titles and the captioned controls of one form.
void ReportHotkeyConflicts();
// The submenu pass, then the form pass.
void CheckHotkeyConflicts();
// Walks one menu level from the control; returns the last control of the level, 0 when the walk
// reached the end of the table.
int32_t WalkMenuLevel(int32_t start);
// The form pass.
void CheckFormHotkeys();
// Writes the group's section when access keys repeat in it.
void ReportHotkeyGroup(const std::vector<int32_t>& group, bool isSubmenu);

// "Menu report": every menu item as a tree with its option letters, sorted by name, and a glossary.
void ReportMenus();
// "Control report": per designer file its controls in container order with class, help context
// and the events it handles.
void ReportControls();

// The procedures the menu and control reports looked at while searching handlers (their scans
// stay within each file's own procedures). With reset the count starts again at 0.
int32_t ProcedureVisits(bool reset);
void CountProcedureVisit();

}  // namespace codrovan::Report
