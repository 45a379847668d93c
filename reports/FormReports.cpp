// The reports of classic user interfaces: forms, menus, controls and access-key conflicts. They read
// the Ctrl table that phase 1 fills from form files and write through the report facade.
#include "reports/FormReports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

// Folds only the ASCII letters A to Z; an accented capital such as É stays as it is. Names
// compared through this function therefore match without regard to case only in their ASCII
// letters.
std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// The whole class name must match, in upper or lower case, so "Menu" and "MENU" pass and a longer
// name that merely contains the word does not.
bool IsMenu(const CtrlRecord& ctrl) {
    return Lower(ctrl.ClassName) == u"menu";
}

bool IsMenu(int32_t ctrlNr) {
    return IsMenu(Ctrls()[ctrlNr]);
}

// Removes blanks only; a tab or line break at the end stays. A text of nothing but blanks becomes
// empty.
std::u16string TrimRight(std::u16string text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

// The count is in UTF-16 units. A text shorter than the count comes back whole.
std::u16string Left(std::u16string_view text, size_t count) {
    return std::u16string(text.substr(0, std::min(count, text.size())));
}

constexpr char16_t kNothingClassic[] = u"This report works with Visual Basic versions from 3.0 to 6.0.";

}  // namespace

// Each entry pairs the module name with its file number. After the sort the position in the list
// says nothing about the file, so callers read the number through Data.
StringList<int64_t> GetFormFileList(bool formsOnly) {
    StringList<int64_t> list;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (!file.HasCode || file.Missing || file.IsBinary) continue;
        // With formsOnly the file kind decides, so a form that has no controls is still taken.
        // Without it, a file of whatever kind qualifies once it owns at least one control.
        const bool take = formsOnly ? file.Kind == FileKind::Form : file.FirstCtrlNr > 0;
        if (take) list.Add(file.ModuleName, f);
    }
    list.Sort(StringListSortMode::TextThenBinary);
    return list;
}

// Works in two passes: the first builds a dotted name for each control, the second picks the
// entries to show. Menus are left out, and the members of a control array share one entry. The
// data of an entry is its control number, for an array that of the first member.
StringList<int64_t> GetFormControlList(int32_t fileNr) {
    StringList<int64_t> list;
    const FileRecord& file = Files()[fileNr];
    // A file without controls ends here with an empty list, before the range is used to size the
    // vector.
    if (file.FirstCtrlNr <= 0) return list;
    const int32_t first = file.FirstCtrlNr, last = file.LastCtrlNr;
    std::vector<std::u16string> qualified(static_cast<size_t>(last - first + 1));
    // The container of each control as CtrlMod::GetContainer finds it (the nearest earlier control
    // of a lower level, when that level is one less), from a stack of the open containers: a
    // search back from each control made a form of many controls on one level quadratic.
    std::vector<int32_t> open;
    // For levels 0, 1, 2, 1 the fourth control first pops the entries of level 2 and level 1. That
    // leaves the control of level 0 on top, and as 0 + 1 = 1, it is the container.
    for (int32_t c = first; c <= last; ++c) {
        const CtrlRecord& ctrl = Ctrls()[c];
        while (!open.empty() && Ctrls()[open.back()].Level >= ctrl.Level) open.pop_back();
        // A gap in the levels gives no container: a control of level 2 right after one of level 0
        // gets 0 here and keeps its bare name.
        const int32_t container =
            ctrl.Level > 0 && !open.empty() && Ctrls()[open.back()].Level + 1 == ctrl.Level ? open.back() : 0;
        open.push_back(c);
        std::u16string& name = qualified[static_cast<size_t>(c - first)];
        // The first control starts the chain of names, and a menu takes its bare name whatever its
        // level. Menus still get a slot and a place on the stack, because the vector is indexed by
        // control number and the levels must stay in step.
        if (c == first || IsMenu(ctrl)) {
            name = ctrl.Name;
            continue;
        }
        // The container has a lower number than the control, so its qualified name is already
        // complete. A button Cmd in Frame1 on Form1 becomes "Form1.Frame1.Cmd".
        name = container >= first && container < c
                   ? qualified[static_cast<size_t>(container - first)] + u"." + ctrl.Name
                   : ctrl.Name;
    }
    for (int32_t c = first; c <= last; ++c) {
        const CtrlRecord& ctrl = Ctrls()[c];
        if (IsMenu(ctrl)) continue;
        const std::u16string& name = qualified[static_cast<size_t>(c - first)];
        if (!ctrl.IsArrayMember) {
            list.Add(name, c);
            continue;
        }
        // Only the first member of an array gives an entry. If Cmd stands at 5, 6 and 9, control 5
        // is listed with a count of 3, while 6 and 9 find an earlier namesake and are skipped. The
        // search begins after the file's first control, so an array member that shares that
        // control's name is not dropped because of it.
        bool earlier = false;
        for (int32_t e = first + 1; e < c && !earlier; ++e) earlier = Ctrls()[e].Name == ctrl.Name;
        if (earlier) continue;
        // Counting can start at c because the search above found no earlier namesake after the
        // first control.
        int32_t members = 0;
        for (int32_t m = c; m <= last; ++m)
            if (Ctrls()[m].Name == ctrl.Name) ++members;
        list.Add(name + u"(" + Number(members) + u")", c);
    }
    list.Sort(StringListSortMode::Logical);
    return list;
}

// The form list and the property table need only the file table and appear when there are forms.
// The show order reads the links between modules and is added only when the analysis phase is
// above 1, whether or not the first part was printed.
void ReportForms() {
    const StringList<int64_t> forms = GetFormFileList(true);
    const std::u16string& dash = Symbols::EnDash();
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Form report");
    if (forms.Count() > 0) {
        StdOutModule::MainHeading(u"Form list");
        StdOutModule::SetColumnAlignment({0, 0, 0});
        StdOutModule::TableStart({24, 25, 30});
        StdOutModule::TablePrint(true, {u"Form", u"File", u"Caption"});
        for (int32_t i = 1; i <= forms.Count(); ++i) {
            const int32_t f = static_cast<int32_t>(forms.Data(i));
            StdOutModule::TablePrint(
                false, {Files()[f].ModuleName, Files()[f].ShortName, CtrlMod::GetFormCaption(f)});
        }
        StdOutModule::TableEnd();
        StdOutModule::PrintLine(u"");

        StdOutModule::MainHeading(u"Form properties");
        StdOutModule::SetColumnAlignment({0, 0, 0, 0, 0, 0, 0, 0});
        StdOutModule::TableStartEx(8, 1, true, {50, 4, 3, 3, 7, 4, 3, 6});
        StdOutModule::TablePrint(true,
                                 {u"Form", u"Cbox", u"Min", u"Max", u"Border", u"Menu", u"Btn", u"MDI"});
        // The order follows the BorderStyle numbers in the glossary, so 2 gives "Sizable". A value
        // above 5 has no name here and is printed as a number instead of being used as an index.
        static const char16_t* const kBorder[] = {u"None",   u"Fixed",   u"Sizable",
                                                  u"Dialog", u"ToolFix", u"ToolSiz"};
        for (int32_t i = 1; i <= forms.Count(); ++i) {
            const int32_t f = static_cast<int32_t>(forms.Data(i));
            const FileRecord& file = Files()[f];
            const auto yes = [&](bool flag) { return flag ? std::u16string(u"Y") : dash; };
            // State 0 prints a dash, 1 prints H for hidden menus only, and other values print Y.
            const int32_t menu = CtrlMod::GetMenuState(f);
            // Both letters can apply, which gives "DC"; an empty text is replaced by the dash when
            // the row is printed.
            std::u16string buttons;
            if (CtrlMod::IsDefaultButtonUsable(f)) buttons += u"D";
            if (CtrlMod::IsCancelButtonUsable(f)) buttons += u"C";
            StdOutModule::TablePrint(
                false,
                {file.ModuleName, yes(file.ControlBox), yes(file.MinButton), yes(file.MaxButton),
                 file.BorderStyle <= 5 ? std::u16string(kBorder[file.BorderStyle]) : Number(file.BorderStyle),
                 menu == 0   ? dash
                 : menu == 1 ? u"H"
                             : u"Y",
                 buttons.empty() ? dash : buttons,
                 file.MDIChild    ? u"Child"
                 : file.IsMDIForm ? u"Parent"
                                  : dash});
        }
        StdOutModule::TableEnd();
        StdOutModule::PrintLine(u"");
        StdOutModule::Heading(3, u"Glossary");
        StdOutModule::SetColumnAlignment({0, 0});
        StdOutModule::TableStart({7, 60});
        // The rows that hold a single empty text separate the groups of the glossary. The border
        // names must agree with kBorder above.
        const std::vector<std::vector<std::u16string>> glossary = {
            {u"Cbox", u"ControlBox enabled"},
            {u"Min", u"Minimize button enabled"},
            {u"Max", u"Maximize button enabled"},
            {u""},
            {u"Border", u"BorderStyle:"},
            {u"None", u"0 - None"},
            {u"Fixed", u"1 - Fixed Single"},
            {u"Sizable", u"2 - Sizable"},
            {u"Dialog", u"3 - Fixed Dialog"},
            {u"ToolFix", u"4 - Fixed ToolWindow"},
            {u"ToolSiz", u"5 - Sizable ToolWindow"},
            {u""},
            {u"Menu", u"Y=Has menu(s), H=Has only hidden menu(s) [potentially popup]"},
            {u"Btn", u"D=Has Default button, C=Has Cancel button"},
            {u"MDI", u"MDI parent or child"}};
        for (const auto& row : glossary) StdOutModule::TablePrint(false, row);
        StdOutModule::TableEnd();
    }
    if (AnalysisState().AnalysisPhase > 1) {
        StdOutModule::MainHeading(u"Form show order");
        bool anyForm = false;
        // The sorted list sets only the order of the sections. Links and anchors use the module
        // number from Nr, not the position in this list.
        const LogModInfos sorted = InfoSupport::GetLogModInfosSorted();
        for (int32_t i = 1; i <= sorted.Count(); ++i) {
            const int32_t n = sorted.Item(i).Nr();
            if (!modLogModule::IsForm(n)) continue;
            anyForm = true;
            // The anchor is "M" and the module number. The links below build their targets in the
            // same way, so both must change together.
            StdOutModule::Anchor(u"M" + Number(n));
            StdOutModule::Heading(3, sorted.Item(i).DisplayName(1));
            bool any = false;
            // A link is stored with the module that shows the form, so finding who shows form n
            // takes a pass over the links of all modules. The opposite direction, further down,
            // needs only the links of n itself.
            for (int32_t j = 1; j <= LogModules().Count(); ++j) {
                for (const ModuleLinkRecord& link : LogModules()[j].Links) {
                    // Only links with a positive FormShow count as showing a form; other
                    // references to the module are passed over.
                    if (link.Other != n || link.FormShow <= 0) continue;
                    // The caption is printed with the first hit, so a form without hits gets the
                    // "none" line instead of an empty list.
                    if (!any) StdOutModule::PrintLine(u"Shown by:");
                    any = true;
                    StdOutModule::PrintPart(InboundListMarker());
                    StdOutModule::InternalLink(u"", LogModInfo(j).DisplayName(1), u"", u"M" + Number(j));
                    StdOutModule::PrintPart();
                }
            }
            if (!any) StdOutModule::PrintLine(u"Shown by: none");
            StdOutModule::PrintLine(u"");
            // The flag is used again for the second list and must be cleared, or a form that is
            // shown by others would lose its "Shows:" caption.
            any = false;
            for (const ModuleLinkRecord& link : LogModules()[n].Links) {
                if (link.FormShow <= 0) continue;
                if (!any) StdOutModule::PrintLine(u"Shows:");
                any = true;
                StdOutModule::PrintPart(ListMarker());
                StdOutModule::InternalLink(u"", LogModInfo(link.Other).DisplayName(1), u"",
                                           u"M" + Number(link.Other));
                StdOutModule::PrintPart();
            }
            if (!any) StdOutModule::PrintLine(u"Shows: none");
            StdOutModule::PrintLine(u"");
        }
        if (!anyForm) StdOutModule::PrintLine(u"No forms in analysis");
    }
    StdOutModule::EndReport(false);
}

// ---- Hotkey conflicts ----

void ReportHotkeyGroup(const std::vector<int32_t>& group, bool isSubmenu) {
    // Takes controls whose access keys compete with each other and prints nothing unless a key
    // occurs twice. The first entry identifies the file, and for a submenu also the parent menu,
    // so the group must be in control order.
    if (group.empty()) return;
    // Both texts serve as sets of keys. The keys F, E, F, F leave "FE" in seen and "F" in
    // duplicated: the second F is recorded as a duplicate, and the third is found there and not
    // added again.
    std::u16string seen, duplicated;
    for (const int32_t c : group) {
        const CtrlRecord& ctrl = Ctrls()[c];
        if (ctrl.NoMnemonic) continue;
        const std::u16string key = CtrlMod::GetHotkey(ctrl.Caption);
        if (key.empty()) continue;
        if (seen.find(key) != std::u16string::npos) {
            if (duplicated.find(key) == std::u16string::npos) duplicated += key;
        } else {
            seen += key;
        }
    }
    if (duplicated.empty()) return;
    const int32_t first = group.front();
    const int32_t fileNr = CtrlMod::GetFileNr(first);
    std::u16string heading =
        FileModule::GetFileTypeName(fileNr, false, true) + u" " + FileModule::GetDisplayName(fileNr);
    if (isSubmenu) {
        // The first item of a submenu directly follows its parent in the control table, so the
        // parent is one number lower and one level up. For the top-level menus of a form the
        // control before is no such menu, and the group is dropped here; CheckFormHotkeys covers
        // these menus together with the other controls.
        const int32_t parent = first - 1;
        if (parent < 1 || parent < Files()[fileNr].FirstCtrlNr || !IsMenu(parent) ||
            Ctrls()[parent].Level + 1 != Ctrls()[first].Level)
            return;
        heading = u"Menu \"" + VBParse::RemoveAmpersands(Ctrls()[parent].Caption) + u"\" of " + heading;
    }
    StdOutModule::SubHeading(heading);
    StdOutModule::PrintLine(u"");
    StdOutModule::Bold(true);
    StdOutModule::PrintNameValue(u"Conflicting keys", duplicated);
    StdOutModule::Bold(false);
    StdOutModule::PrintLine(u"");
    for (const int32_t c : group) {
        const CtrlRecord& ctrl = Ctrls()[c];
        const std::u16string key = CtrlMod::GetHotkey(ctrl.Caption);
        const bool conflicting = !key.empty() && duplicated.find(key) != std::u16string::npos;
        // A submenu is listed in full, with the key beside the conflicting items, so that the
        // reader sees the whole menu. For a form only the conflicting controls are listed, with
        // their display names, since the caption alone may not tell which control is meant.
        if (isSubmenu) {
            if (conflicting)
                StdOutModule::PrintNameValue(TrimRight(ctrl.Caption), key);
            else
                StdOutModule::PrintLine(ctrl.Caption);
        } else if (conflicting && !ctrl.NoMnemonic) {
            StdOutModule::PrintNameValue(ctrl.Caption + u" (" + CtrlMod::GetDisplayName(c) + u")", key);
        }
    }
    StdOutModule::PrintLine(u"");
    StdOutModule::Ruler();
}

// Collects the menus of one level and calls itself for deeper ones. It returns the number of the
// last control it consumed, or 0 when the control table ended. Take File (5, level 1), New (6,
// level 2), Open (7, level 2), Edit (8, level 1) and a button (9). The inner call from 6 groups 6
// and 7 and returns 7; the outer call goes on at 8, groups 5 and 8, and returns 8.
int32_t WalkMenuLevel(int32_t start) {
    std::vector<int32_t> group;
    int32_t firstLevel = -1;
    const int32_t count = Ctrls().Count();
    int32_t c = start;
    int32_t result = 0;
    while (true) {
        if (c > count) {
            result = 0;
            break;
        }
        const CtrlRecord& ctrl = Ctrls()[c];
        const bool menu = IsMenu(ctrl);
        // The first menu met fixes the level of this call. Both callers start on a menu, so that
        // happens in the first round.
        if (firstLevel < 0) {
            if (menu) {
                firstLevel = ctrl.Level;
                group.push_back(c);
            }
            ++c;
            continue;
        }
        // Control c belongs to the caller, so the result is the one before it. As at least the
        // starting control was consumed, this result is 1 or more and cannot be mistaken for the 0
        // that marks the end of the table.
        if (!menu || ctrl.Level < firstLevel) {
            result = c - 1;
            break;
        }
        if (ctrl.Level > firstLevel) {
            const int32_t taken = WalkMenuLevel(c);
            // The inner call reached the end of the table, so nothing is left for this level
            // either. The 0 is passed up through the callers, each of which still reports the
            // group it has gathered.
            if (taken == 0) {
                result = 0;
                break;
            }
            c = taken + 1;
            continue;
        }
        group.push_back(c);
        ++c;
    }
    // Runs on each way out of the loop, the end of the table included. Inner levels return first,
    // so a submenu is reported before the level that contains it.
    ReportHotkeyGroup(group, true);
    return result;
}

// Builds one group per file, because top-level menus and controls with a caption compete for the
// same access keys while the form is active.
void CheckFormHotkeys() {
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (file.FirstCtrlNr <= 0) continue;
        std::vector<int32_t> group;
        for (int32_t c = file.FirstCtrlNr; c <= file.LastCtrlNr; ++c) {
            const CtrlRecord& ctrl = Ctrls()[c];
            if (ctrl.Caption.empty()) continue;
            // Deeper menu items are left out, as their keys count only within their own open menu
            // and WalkMenuLevel has grouped them there. Level 0, the form itself, is left out too.
            const bool take = IsMenu(ctrl) ? ctrl.Level == 1 : ctrl.Level >= 1;
            if (take) group.push_back(c);
        }
        ReportHotkeyGroup(group, false);
    }
}

// Reports the submenus of the whole control table first and then the groups by file. Each walk
// consumes a run of menus, and the scan goes on behind it.
void CheckHotkeyConflicts() {
    int32_t c = 1;
    const int32_t count = Ctrls().Count();
    while (c <= count) {
        if (!IsMenu(c)) {
            ++c;
            continue;
        }
        const int32_t last = WalkMenuLevel(c);
        // A result of 0 means that the walk used up the table. Going on with last + 1 would
        // restart at control 1 and never end. The check by file still follows.
        if (last == 0) break;
        c = last + 1;
    }
    CheckFormHotkeys();
}

void ReportHotkeyConflicts() {
    // Returns before StartReport, so that no report is opened when the control table is not ready.
    if (AnalysisState().AnalysisPhase < 1) {
        TheHost().Prompts().MsgBox(u"Analysis phase 1/2 not complete.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, u"Hotkey conflicts");
        return;
    }
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Hotkey conflicts");
    if (Ctrls().Count() == 0)
        StdOutModule::PrintLine(std::u16string(u"Nothing to report. ") + kNothingClassic);
    else
        CheckHotkeyConflicts();
    StdOutModule::EndReport(false);
}

// ---- Menu and control reports ----

namespace {

// The first procedure of the file, after its declarations section, that satisfies the test; the
// scan stops at the first procedure of another file.
template <class Test>
void ForEachFileProc(int32_t fileNr, Test test) {
    // The test returns true to go on to the next procedure and false to stop. The scan relies on
    // the procedures of a file standing together in the table, with the declarations section
    // first.
    const int32_t firstProc = Files()[fileNr].FirstProcNr;
    if (firstProc <= 0) return;
    for (int32_t p = firstProc + 1; p <= Procs().Count(); ++p) {
        // The visit is counted before the file check, so the procedure that ends the scan counts
        // as well. Three procedures passed with a test that never stops give 4 visits when another
        // file follows.
        CountProcedureVisit();
        if (Procs()[p].FileNr != fileNr) break;
        if (!test(p)) break;
    }
}

}  // namespace

namespace {
// The count is of one analysis's procedures, so it lives and ends with that analysis.
struct ProcedureVisitCount {
    int32_t visits = 0;
};
// Returns a reference, so that both the increment and the reset act on the count kept in the
// current analysis context.
int32_t& VisitCounter() {
    return AnalysisContext::Current().Part<ProcedureVisitCount>().visits;
}
}  // namespace

void CountProcedureVisit() {
    ++VisitCounter();
}

int32_t ProcedureVisits(bool reset) {
    // The value is read before the reset, so the caller gets the count up to this call even when
    // it clears it.
    const int32_t value = VisitCounter();
    if (reset) VisitCounter() = 0;
    return value;
}

// Gathers all rows first because they are printed twice: in control order under their file, and
// then as a summary sorted by name.
void ReportMenus() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Menu report");
    if (Ctrls().Count() == 0) {
        StdOutModule::PrintLine(std::u16string(u"No menus detected. ") + kNothingClassic);
        StdOutModule::EndReport(false);
        return;
    }
    struct MenuRow {
        std::u16string name, caption, shortcut, options;
        int32_t fileNr = 0, indent = 0;
        std::u16string help;
        bool grey = false;
    };
    std::vector<MenuRow> rows;
    for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
        const CtrlRecord& ctrl = Ctrls()[c];
        if (!IsMenu(ctrl)) continue;
        const int32_t fileNr = CtrlMod::GetFileNr(c);
        bool clickCode = false;
        // Visual Basic ties an event procedure to its control by name, so menu mnuOpen looks for
        // "mnuopen_click" in its own file. The first match ends the scan, and it earns the K only
        // if its LLOC is above 2.
        const std::u16string handler = Lower(ctrl.Name) + u"_click";
        ForEachFileProc(fileNr, [&](int32_t p) {
            if (Lower(Procs()[p].Name) != handler) return true;
            clickCode = Procs()[p].LLOC > 2;
            return false;
        });
        MenuRow row;
        row.name = CtrlMod::GetDisplayName(c);
        row.caption = ctrl.Caption;
        row.shortcut = ctrl.Shortcut;
        // Each option has a fixed position, with a blank where it is off, so the letters line up
        // in the column. A visible, enabled and checked menu without click code gives "VE C ".
        row.options = std::u16string(ctrl.Visible ? u"V" : u" ") + (ctrl.Enabled ? u"E" : u" ") +
                      (clickCode ? u"K" : u" ") + (ctrl.Checked ? u"C" : u" ") +
                      (ctrl.WindowList ? u"W" : u" ");
        row.fileNr = fileNr;
        // Top-level menus have level 1 and get no indent; level 3 gives 2 blanks. The lower bound
        // keeps a level of 0 from producing a negative count, which the cast to size_t below would
        // turn into a huge one.
        row.indent = std::max(0, ctrl.Level - 1);
        row.help = ctrl.HelpContextID >= 1 ? Number(ctrl.HelpContextID) : u"";
        row.grey = !ctrl.Enabled || !ctrl.Visible;
        rows.push_back(std::move(row));
    }
    // The value 128 in each of the three color bytes, 8421504 in all, marks the menus that are
    // disabled or invisible.
    constexpr int32_t kGrey = 128 + 128 * 256 + 128 * 65536;
    StdOutModule::TableStart({25, 33, 5, 10, 7});
    StdOutModule::TablePrint(true, {u"Menu", u"Caption", u"Optns", u"Shortcut", u"HelpID"});
    StdOutModule::SetColumnAlignment({0, 0, 0, 0, 1});
    // No file has the number -1, so the first row opens a file heading like each later change of
    // file.
    int32_t previousFile = -1;
    for (const MenuRow& row : rows) {
        // A change of file prints a blank row and the file name; within a file a blank row
        // precedes each top-level menu. This needs the rows in control order, where the menus of a
        // file stand together.
        if (row.fileNr != previousFile) {
            StdOutModule::TablePrint(false, {u""});
            StdOutModule::TablePrint(true, {FileModule::GetDisplayName(row.fileNr)});
        } else if (row.indent == 0) {
            StdOutModule::TablePrint(false, {u""});
        }
        previousFile = row.fileNr;
        if (row.grey) StdOutModule::Color(kGrey);
        StdOutModule::TablePrint(false, {std::u16string(static_cast<size_t>(row.indent), u' ') + row.name,
                                         Left(row.caption, 33), row.options, row.shortcut, row.help});
        if (row.grey) StdOutModule::Color();
    }
    StdOutModule::TableEnd();

    // Sorting has to wait until the first table is printed, since that table depends on control
    // order. The stable sort keeps menus of the same name, such as those of different forms, in
    // control order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const MenuRow& a, const MenuRow& b) { return Lower(a.name) < Lower(b.name); });
    StdOutModule::MainHeading(u"Menu summary");
    StdOutModule::TableStart({25, 20, 20, 5, 10});
    StdOutModule::TablePrint(true, {u"Menu", u"Module", u"Caption", u"Optns", u"Shortcut"});
    for (const MenuRow& row : rows)
        StdOutModule::TablePrint(false, {row.name, FileModule::GetDisplayName(row.fileNr),
                                         Left(row.caption, 20), row.options, row.shortcut});
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Glossary");
    StdOutModule::Heading(3, u"Options");
    for (const char16_t* line :
         {u"V Visible", u"E Enabled", u"K Has Click event", u"C Checked", u"W WindowList"})
        StdOutModule::PrintLine(line);
    StdOutModule::PrintLine(u"");
    StdOutModule::Heading(3, u"Shortcuts");
    for (const char16_t* line : {u"+ Shift", u"^ Control", u"% Alt"}) StdOutModule::PrintLine(line);
    StdOutModule::EndReport(false);
}

// Takes the files and their controls from the two list functions above and finds the events of
// each control by matching procedure names. A file whose control list is empty gets no heading.
void ReportControls() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Control report");
    if (Ctrls().Count() == 0) {
        StdOutModule::PrintLine(std::u16string(u"No controls detected. ") + kNothingClassic);
        StdOutModule::EndReport(false);
        return;
    }
    // From phase 2 on, a handler is listed only if its LLOC is above 2; before that each matching
    // handler is listed, whatever its length.
    const bool complete = AnalysisState().AnalysisPhase >= 2;
    StdOutModule::SetColumnAlignment({0, 0, 1, 0});
    StdOutModule::TableStart({26, 23, 6, 25});
    const StringList<int64_t> files = GetFormFileList(false);
    for (int32_t i = 1; i <= files.Count(); ++i) {
        const int32_t fileNr = static_cast<int32_t>(files.Data(i));
        const FileRecord& file = Files()[fileNr];
        if (!file.IsDesigner || file.IsBinary) continue;
        const StringList<int64_t> controls = GetFormControlList(fileNr);
        if (controls.Count() == 0) continue;
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(true, {file.ModuleName, u"Class", u"HelpID", u"Events"});
        const std::u16string baseClass = FileModule::GetBaseClassName(fileNr);
        for (int32_t k = 1; k <= controls.Count(); ++k) {
            const int32_t c = static_cast<int32_t>(controls.Data(k));
            const CtrlRecord& ctrl = Ctrls()[c];
            const std::u16string& text = controls.Item(k);
            // The qualified name served for sorting; the table shows only the part after the last
            // dot, and depth appears as indent. "Form1.Frame1.Cmd(3)" at level 2 is printed as
            // "Cmd(3)" behind one blank.
            const size_t dot = text.rfind(u'.');
            std::u16string name = dot == std::u16string::npos ? text : text.substr(dot + 1);
            if (ctrl.Level >= 2) name = std::u16string(static_cast<size_t>(ctrl.Level - 1), u' ') + name;
            // The first control is the form itself, whose handlers Visual Basic names after the
            // class, as in Form_Load, and not after the form's own name. The underscore in the
            // prefix keeps Cmd from also collecting the events of Cmd1.
            const std::u16string prefix = Lower(c == file.FirstCtrlNr ? baseClass : ctrl.Name) + u"_";
            std::u16string events;
            ForEachFileProc(fileNr, [&](int32_t p) {
                const ProcRecord& proc = Procs()[p];
                if (proc.IsEventHandler && Lower(proc.Name).starts_with(prefix) &&
                    (!complete || proc.LLOC > 2)) {
                    const size_t underscore = proc.Name.find(u'_');
                    if (!events.empty()) events += u", ";
                    events += TrimRight(proc.Name.substr(underscore + 1));
                }
                // Always goes on, because a control can have several handlers and they may stand
                // anywhere in the file.
                return true;
            });
            StdOutModule::TablePrint(
                false, {name, ctrl.ClassName,
                        ctrl.HelpContextID == 0 ? Symbols::EnDash() : Number(ctrl.HelpContextID), events});
        }
    }
    StdOutModule::TableEnd();
    StdOutModule::EndReport(false);
}

}  // namespace codrovan::Report
