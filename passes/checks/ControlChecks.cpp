// Rules of controls and menu items, the font rule of forms, and access-key conflicts.
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "platform/FontFormats.h"
#include "tables/CtrlMod.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

// The gauge moves once per this many controls, not once per control. CheckControls hands over what
// is left after its loop, so the steps add up to the number of controls.
constexpr int32_t kGaugeStep = 256;

// Takes the file number from the control's own record, so a caller can't pair a control with the
// wrong file. The 0 after it is the procedure number: these problems belong to a control, not to
// code.
void AddCtrlProblem(int32_t kind, int32_t ctrlNr, int32_t lineNr, std::u16string_view text = {},
                    int32_t value = 0) {
    AddProblem(kind, Ctrls()[ctrlNr].FileNr, 0, lineNr, ctrlNr, ProblemRefType::Control, value, text);
}

// The class a default name's letter part stands for, when it is not the class name itself.
std::u16string_view DefaultNameClass(std::u16string_view letters) {
    // Holds just the classes whose default letters differ from the class name. A name such as
    // Timer1 needs no entry, because IsDefaultCtrlName compares the letters with the class itself
    // first. Both columns must stay in lower case, since they are compared exactly.
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 12> kNames{{
        {u"command", u"commandbutton"},
        {u"text", u"textbox"},
        {u"check", u"checkbox"},
        {u"option", u"optionbutton"},
        {u"picture", u"picturebox"},
        {u"combo", u"combobox"},
        {u"list", u"listbox"},
        {u"hscroll", u"hscrollbar"},
        {u"vscroll", u"vscrollbar"},
        {u"drive", u"drivelistbox"},
        {u"file", u"filelistbox"},
        {u"dir", u"dirlistbox"},
    }};
    for (const auto& [name, cls] : kNames)
        if (name == letters) return cls;
    // An empty result differs from every non-empty class name, so unknown letters simply fail the
    // caller's comparison.
    return {};
}

// An accented or other non-ASCII letter ends the letter part of a name. As it is no digit either,
// IsDefaultCtrlName then rejects the name.
bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// A name as the designer gives it: the class's letters and a number without leading zero.
bool IsDefaultCtrlName(std::u16string_view name, std::u16string_view lowerClass) {
    // For "Command1" of class commandbutton the scan stops at 7, the rest is the digit 1, and
    // "command" maps to commandbutton, so the name counts as default. "Command01" fails on its
    // leading zero and "Command1a" on its last letter.
    size_t letters = 0;
    while (letters < name.size() && IsAsciiLetter(name[letters])) ++letters;
    // The test for the end of the name must come before name[letters] is read: a name made of
    // letters alone would otherwise be indexed past its end.
    if (letters == 0 || letters == name.size() || name[letters] < u'1' || name[letters] > u'9') return false;
    for (size_t n = letters; n < name.size(); ++n)
        if (name[n] < u'0' || name[n] > u'9') return false;
    const std::u16string letterPart = TextView::Lower(name.substr(0, letters));
    return letterPart == lowerClass || DefaultNameClass(letterPart) == lowerClass;
}

// Goes one step further than the HasEventHandler tests below: it looks up the handler's procedure
// and asks whether that has code, so an empty handler does not raise a change of behaviour.
bool HasCodeHandler(int32_t ctrlNr, std::u16string_view eventName) {
    return HasCode(CtrlMod::FindEventHandler(ctrlNr, eventName));
}

// Relies on the order of the control table, where a parent is followed directly by its children.
// One look at the next record is enough: same file and one level deeper. It does not look at the
// class, so callers that need a menu below must test that themselves.
bool HasSubmenu(int32_t ctrlNr) {
    // The last control has no successor; without this test the next line would read past the
    // table.
    if (ctrlNr >= Ctrls().Count()) return false;
    const CtrlRecord& next = Ctrls()[ctrlNr + 1];
    return next.FileNr == Ctrls()[ctrlNr].FileNr && next.Level == Ctrls()[ctrlNr].Level + 1;
}

// Expects cls in lower case, as CheckControls prepares it, because the comparisons are exact. The
// caller runs this once per control array, so what is added here must hold for the whole array.
void CheckNamesAndEvents(int32_t ctrlNr, const CtrlRecord& ctrl, const std::u16string& cls) {
    const ProblemSite site{Ctrls()[ctrlNr].FileNr, 0, 0, ctrlNr, ProblemRefType::Control, 0};
    if (IsDefaultCtrlName(ctrl.Name, cls)) RaiseDefaultName(site);
    RaiseShortName(site, ctrl.Name);
    if (cls == u"menu") {
        // A separator, whose caption is "-", and an item that opens a submenu have nothing to do
        // on a click, so neither needs a handler.
        if (ctrl.Caption != u"-" && !CtrlMod::HasEventHandler(ctrlNr, u"click") && !HasSubmenu(ctrlNr))
            AddCtrlProblem(Rules::ClickEventMissing, ctrlNr, 1);
    } else if (cls == u"commandbutton") {
        if (!CtrlMod::HasEventHandler(ctrlNr, u"click")) AddCtrlProblem(Rules::ClickEventMissing, ctrlNr, 1);
    } else if (cls == u"timer") {
        if (!CtrlMod::HasEventHandler(ctrlNr, u"timer")) AddCtrlProblem(Rules::TimerEventMissing, ctrlNr, 1);
        // An interval of 0 is not reported, since it means the timer is switched off. 54 is
        // reported and 55 passes.
        if (ctrl.Interval >= 1 && ctrl.Interval <= 54) AddCtrlProblem(Rules::TimerIntervalBelow55, ctrlNr, 1);
    } else if (cls == u"data") {
        if (!CtrlMod::HasEventHandler(ctrlNr, u"error")) AddCtrlProblem(Rules::ErrorEventMissing, ctrlNr, 1);
    } else if (cls == u"picturebox") {
        // Any one of these handlers shows that the control does more than display a picture. A
        // child control or a toolbar as container also rules out the suggestion below.
        static constexpr std::array<std::u16string_view, 12> kPictureEvents{
            u"change",    u"gotfocus",   u"keydown",   u"keypress", u"keyup",  u"linkclose",
            u"linkerror", u"linknotify", u"lostfocus", u"paint",    u"resize", u"validate"};
        bool handled = false;
        for (const std::u16string_view event : kPictureEvents)
            handled = handled || CtrlMod::HasEventHandler(ctrlNr, event);
        // The container number is tested before it is used as an index, so a control without a
        // valid container counts as not being in a toolbar.
        const int32_t container = CtrlMod::GetContainer(ctrlNr);
        const bool inToolbar = Ctrls().IsValid(container) &&
                               TextView::EqualsNoCase(Ctrls()[container].ClassName, u"mscomctllib.toolbar");
        if (!handled && !CtrlMod::HasChildren(ctrlNr) && !inToolbar)
            AddCtrlProblem(Rules::ConsiderImageControl, ctrlNr, 1);
    } else if (cls == u"ole" || cls == u"image" || cls == u"mscomctl2.updown") {
        AddCtrlProblem(Rules::ControlUnsupported, ctrlNr, 1);
    } else if (cls == u"dhtmlpagedesigner.dhtmlpage") {
        // The designer classes here and below are reported on the whole file, not on the control,
        // because it is the module that cannot be upgraded.
        RaiseModuleNotUpgradable(ctrl.FileNr, u"Keep DHTML in VB6");
    } else if (cls == u"msdatareportlib.datareport") {
        RaiseModuleNotUpgradable(ctrl.FileNr, u"DataReport does not migrate");
    } else if (cls == u"webclassdesigner.webclass") {
        AddFileProblem(Rules::WebClassesUpgrade, ctrl.FileNr, 0);
    }
    // These tests stand outside the chain above, so one combo box can raise both the Change and
    // the Scroll problem. They are placed on the handler's procedure, which HasCodeHandler has
    // confirmed before the number is looked up again.
    if (cls == u"combobox" && HasCodeHandler(ctrlNr, u"change"))
        RaiseEventBehaviorChanges(CtrlMod::FindEventHandler(ctrlNr, u"change"),
                                  u"Fires even if Text changed programmatically");
    if ((cls == u"combobox" || cls == u"listbox") && HasCodeHandler(ctrlNr, u"scroll"))
        RaiseEventBehaviorChanges(CtrlMod::FindEventHandler(ctrlNr, u"scroll"),
                                  u"New event: SelectedIndexChanged");
}

void CheckAccessKey(int32_t ctrlNr, const CtrlRecord& ctrl, const std::u16string& cls) {
    if (ctrl.Caption.empty()) return;
    // The key is trimmed, so a key that consists of blanks counts as missing.
    const bool missing = TextView::Trim(CtrlMod::GetHotkey(ctrl.Caption)).empty();
    if (!missing) return;
    // Stays false for classes not named below, so a label or text box without an access key raises
    // nothing.
    bool report = false;
    // A default or cancel button already answers to Enter or Esc and needs no access key. A frame
    // is judged by its children, and a menu separator has nothing to select.
    if (cls == u"commandbutton")
        report = !ctrl.Default && !ctrl.Cancel;
    else if (cls == u"checkbox" || cls == u"optionbutton")
        report = true;
    else if (cls == u"frame")
        report = CtrlMod::HasNoCaptionedChildren(ctrlNr);
    else if (cls == u"menu")
        report = ctrl.Caption != u"-";
    if (report) AddCtrlProblem(Rules::HotkeyMissing, ctrlNr, 1, u"\"" + ctrl.Caption + u"\"");
}

// Unlike the name and event checks, this runs for every control, including later members of a
// control array, because position and visibility differ between members.
void CheckUpgradeAndVisibility(int32_t ctrlNr, const CtrlRecord& ctrl, const std::u16string& cls) {
    // Both coordinates must differ: a line from (0,0) to (100,0) is horizontal and passes, one
    // from (0,0) to (100,50) is reported.
    if (cls == u"line" && ctrl.X1 != ctrl.X2 && ctrl.Y1 != ctrl.Y2)
        AddCtrlProblem(Rules::DiagonalLine, ctrlNr, 1);
    if (cls == u"data") AddCtrlProblem(Rules::ADORequired, ctrlNr, 1, u"DAO binding unsupported");
    if (cls == u"remotedata") AddCtrlProblem(Rules::ADORequired, ctrlNr, 1, u"RDO binding unsupported");
    if (ctrl.HasDDELink)
        RaiseDDEUnsupported(Problems::Current(),
                            {Ctrls()[ctrlNr].FileNr, 0, 1, ctrlNr, ProblemRefType::Control, 0}, 0);
    // The three tests inside are independent, so one control can be reported as never visible,
    // outside its container and never enabled at the same time.
    if (ctrl.Level > 0 && CtrlMod::IsVisibleAtRuntime(ctrlNr) && !ctrl.IsMultiMemberArray) {
        if (CtrlMod::IsNeverVisible(ctrlNr)) AddCtrlProblem(Rules::ControlNotVisible, ctrlNr, 1);
        // The call fills where with the description that becomes the problem's text, so the text
        // may be used only after the call has returned true.
        if (std::u16string where; CtrlMod::IsOutsideContainer(ctrlNr, where))
            AddCtrlProblem(Rules::ControlOutsideVisibleArea, ctrlNr, 1, where);
        if (CtrlMod::IsNeverEnabled(ctrlNr)) AddCtrlProblem(Rules::ControlNotEnabled, ctrlNr, 1);
    }
}

// The class names here are in lower case: compared without regard to case, the control's class
// needs no lower-cased copy.
bool UsesFormFont(std::u16string_view className) {
    // A control of another class without a font of its own is left out of the font rule. The form
    // is listed too, so its own record can be the first entry of the text.
    static constexpr std::array<std::u16string_view, 12> kClasses{
        u"textbox",       u"checkbox", u"optionbutton", u"listbox",      u"label",      u"frame",
        u"commandbutton", u"combobox", u"filelistbox",  u"drivelistbox", u"dirlistbox", u"form"};
    for (const std::u16string_view c : kClasses)
        if (TextView::EqualsNoCase(className, c)) return true;
    return false;
}

// The controls of a file whose fonts VB.NET cannot show, by font; rule 92.
void CheckFonts(int32_t fileNr) {
    // The caller must have checked that FirstCtrlNr is a valid control, because the form's record
    // is read from it without a test.
    const FileRecord& file = Files()[fileNr];
    const CtrlRecord& form = Ctrls()[file.FirstCtrlNr];
    // A form without a font of its own shows the system's default dialog font.
    const std::u16string formFont = form.FontName.empty() ? u"MS Sans Serif" : form.FontName;
    // Worked out once, since the answer is the same for every control that takes its font from the
    // form.
    const bool formFontCounts = !IsTrueTypeFont(formFont);
    std::u16string text, lastFont;
    for (int32_t ctrlNr = file.FirstCtrlNr; ctrlNr <= file.LastCtrlNr; ++ctrlNr) {
        const CtrlRecord& ctrl = Ctrls()[ctrlNr];
        std::u16string font;
        if (!ctrl.FontName.empty()) {
            if (IsTrueTypeFont(ctrl.FontName)) continue;
            font = ctrl.FontName;
        } else {
            if (!UsesFormFont(ctrl.ClassName) || !formFontCounts) continue;
            font = formFont;
        }
        // The length is tested before an entry is added, so the text may run past 39 characters by
        // one entry. The dots appear only when a further control would have been listed.
        if (text.size() > 39) {
            text += u"...";
            break;
        }
        // The font name is written when it changes, without regard to case: two labels in MS Sans
        // Serif and a list in System give "MS Sans Serif: Label1, Label2, System: List1". The
        // separator must be added first, or the first entry could not be told from the others.
        if (!text.empty()) text += u", ";
        if (text.empty() || !TextView::EqualsNoCase(font, lastFont)) text += font + u": ";
        lastFont = font;
        text += CtrlMod::GetDisplayName(ctrlNr);
    }
    if (!text.empty()) AddFileProblem(Rules::TrueTypeFontsRequired, fileNr, 1, text);
}

}  // namespace

bool IsTrueTypeFont(std::u16string_view fontName) {
    const std::u16string_view family = TextView::Trim(fontName);
    // The optional keeps "not a TrueType font" apart from "family not known". A known answer is
    // final, even when it is false; only an unknown family goes on to the list below.
    if (const std::optional<bool> installed = FontFormats::IsTrueTypeFamily(family)) return *installed;
    // The raster fonts of Windows are not installed here; every other family gets a scalable
    // substitute.
    static constexpr std::array<std::u16string_view, 4> kRasterFonts{u"MS Sans Serif", u"MS Serif",
                                                                     u"Small Fonts", u"System"};
    for (const std::u16string_view raster : kRasterFonts)
        if (TextView::EqualsNoCase(family, raster)) return false;
    return true;
}

void CheckControls(QuilGauge* gauge) {
    const CtrlTable& ctrls = Ctrls();
    // Holds the lower-cased control names met so far in the current file. It is emptied when the
    // file number changes, which relies on the controls of a file standing together in the table.
    std::unordered_set<std::u16string> namesOfFile;
    int32_t currentFile = 0;
    int32_t sinceAdvance = 0;
    // Lowered into buffers that keep their room from control to control.
    std::u16string cls, lowerName;
    for (int32_t ctrlNr = 1; ctrlNr <= ctrls.Count(); ++ctrlNr) {
        const CtrlRecord& ctrl = ctrls[ctrlNr];
        if (ctrl.FileNr != currentFile) {
            currentFile = ctrl.FileNr;
            namesOfFile.clear();
        }
        TextView::LowerInto(ctrl.ClassName, cls);
        TextView::LowerInto(ctrl.Name, lowerName);
        // A control array's members share name and handlers: the first member speaks for all.
        const bool seen = !namesOfFile.insert(lowerName).second;
        // Of Cmd(0), Cmd(1) and Cmd(2) only the first is checked, since its name is new to the
        // set. A repeated name on a control that is no array member is still checked.
        if (ctrl.Level > 0 && !(ctrl.IsArrayMember && seen)) CheckNamesAndEvents(ctrlNr, ctrl, cls);
        CheckAccessKey(ctrlNr, ctrl, cls);
        CheckUpgradeAndVisibility(ctrlNr, ctrl, cls);
        // With 600 controls the gauge moves by 256 twice in the loop and by the remaining 88 after
        // it.
        if (++sinceAdvance == kGaugeStep) {
            AdvanceGauge(gauge, kGaugeStep);
            sinceAdvance = 0;
        }
    }
    AdvanceGauge(gauge, sinceAdvance);
    // The first font question reads the whole fontconfig setup, as much work as the analysis of
    // some thousands of lines: it is asked only when the filter keeps what the answers find.
    if (!Problems::Current().Keeps(Rules::TrueTypeFontsRequired, 0)) return;
    const FileTable& files = Files();
    for (int32_t fileNr = 1; fileNr <= files.Count(); ++fileNr)
        if (files[fileNr].FirstCtrlNr != 0 && ctrls.IsValid(files[fileNr].FirstCtrlNr)) CheckFonts(fileNr);
}

// Returns the number of submenu levels examined, with or without a conflict. A start index below 1
// is raised to 1, the first control, and the loop ends before the last one, which can have no
// submenu.
int32_t CheckMenuHotkeys(int32_t startIndex) {
    const CtrlTable& ctrls = Ctrls();
    int32_t levels = 0;
    auto isMenu = [&](int32_t nr) { return TextView::EqualsNoCase(ctrls[nr].ClassName, u"menu"); };
    for (int32_t parent = std::max(startIndex, 1); parent < ctrls.Count(); ++parent) {
        // HasSubmenu compares only file and level, so the class of the next control is tested as
        // well.
        if (!isMenu(parent) || !HasSubmenu(parent) || !isMenu(parent + 1)) continue;
        const CtrlRecord& p = ctrls[parent];
        std::vector<int32_t> level;
        // Walks through everything below the parent and collects its direct children. With File
        // (1), Open (2), Recent (2), A (3), Edit (1), the parent File collects Open and Recent and
        // stops at Edit. A is skipped here and collected when the outer loop reaches Recent.
        for (int32_t nr = parent + 1; nr <= ctrls.Count(); ++nr) {
            const CtrlRecord& item = ctrls[nr];
            if (item.FileNr != p.FileNr || !isMenu(nr) || item.Level <= p.Level) break;
            if (item.Level == p.Level + 1) level.push_back(nr);
        }
        ReportHotkeyConflicts(level, true);
        ++levels;
    }
    return levels;
}

void CheckControlHotkeys() {
    const FileTable& files = Files();
    for (int32_t fileNr = 1; fileNr <= files.Count(); ++fileNr) {
        const FileRecord& file = files[fileNr];
        if (file.FirstCtrlNr == 0 || !Ctrls().IsValid(file.FirstCtrlNr)) continue;
        // Top-level menus and captioned controls share one list per file, because their access
        // keys compete on the same form. Deeper menu items are left to CheckMenuHotkeys.
        std::vector<int32_t> list;
        for (int32_t nr = file.FirstCtrlNr; nr <= file.LastCtrlNr; ++nr) {
            const CtrlRecord& ctrl = Ctrls()[nr];
            const bool menu = TextView::EqualsNoCase(ctrl.ClassName, u"menu");
            if (menu ? ctrl.Level == 1 : ctrl.Level > 0 && !ctrl.Caption.empty()) list.push_back(nr);
        }
        ReportHotkeyConflicts(list, false);
    }
}

void ReportHotkeyConflicts(const std::vector<int32_t>& controlList, bool isMenuLevel) {
    if (controlList.empty()) return;
    const CtrlTable& ctrls = Ctrls();
    // Runs parallel to controlList. An entry left empty, as for a control marked NoMnemonic, takes
    // no part in a conflict.
    std::vector<std::u16string> keys(controlList.size());
    std::unordered_set<std::u16string> met;
    std::u16string conflicts;
    std::unordered_set<std::u16string> conflicting;
    for (size_t n = 0; n < controlList.size(); ++n) {
        const CtrlRecord& ctrl = ctrls[controlList[n]];
        if (ctrl.NoMnemonic) continue;
        keys[n] = CtrlMod::GetHotkey(ctrl.Caption);
        if (TextView::Trim(keys[n]).empty()) continue;
        // The second set keeps a key from being listed twice. If three controls use F, the first
        // enters met, the second enters conflicting and adds F to the text, and the third fails
        // both insertions.
        if (!met.insert(keys[n]).second && conflicting.insert(keys[n]).second) conflicts += keys[n];
    }
    if (conflicts.empty()) return;
    const int32_t first = controlList.front();
    std::u16string text = conflicts + u": ";
    // A second pass is needed because the first holder of a key is not known to be in conflict
    // until a later one turns up. Two menu items with the key F give: F: "&File" "&Find".
    for (size_t n = 0; n < controlList.size(); ++n) {
        if (keys[n].empty() || !conflicting.contains(keys[n])) continue;
        const std::u16string& caption = ctrls[controlList[n]].Caption;
        text += u" \"" + (isMenuLevel ? caption : caption.substr(0, 15)) + u"\"";
    }
    if (isMenuLevel) {
        // The list of a menu level starts with the record right after its parent, so the parent is
        // one before it. The tests below confirm this by class and level; if they fail, nothing is
        // reported.
        const int32_t parent = first - 1;
        const bool parentItem = ctrls.IsValid(parent) &&
                                TextView::EqualsNoCase(ctrls[parent].ClassName, u"menu") &&
                                ctrls[parent].Level + 1 == ctrls[first].Level;
        if (parentItem)
            AddProblem(Rules::HotkeyConflict, ctrls[first].FileNr, 0, 1, parent, ProblemRefType::Control, 0,
                       text);
    } else {
        AddFileProblem(Rules::HotkeyConflict, ctrls[first].FileNr, 1, text);
    }
}

// Shared by the control checks and the project checks, which pass a site that refers to a project
// instead of a control.
void RaiseDefaultName(const ProblemSite& at) {
    AddProblemAt(Rules::DefaultName, at);
}

void RaiseModuleNotUpgradable(int32_t fileNr, std::u16string_view why) {
    AddFileProblem(Rules::ModuleNotUpgradable, fileNr, 0, why);
}

}  // namespace codrovan::CheckPasses
