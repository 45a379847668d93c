/*
 * Holds the state of the seven-tab module panel and answers its clicks, keys and popup menu. The
 * current module is kept as a pair, module and logical module, and changing it or the tab leads to
 * ShowCurrentTab, which rebuilds columns and rows from the analysis tables. A row carries the
 * number of its record as text in its tag, and the tab tells which table that number belongs to;
 * choosing, references, popup and jumps all work through it. Choices leave through the events
 * callbacks and ReportStruct, which may be unset and are tested before use. Rows are snapshots and
 * show later results only after another build.
 */
#include "windows/trees/ModuleInfoLogic.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "passes/deadcode/DeadCode.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/COMSupport.h"
#include "phase2/semantics/TypeSize.h"
#include "platform/CaseFold.h"
#include "tables/CtrlMod.h"
#include "tables/IdentMod.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/ReferencesOpener.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Images.h"

namespace codrovan {
namespace {

using TextView::Number;

// Before phase 2 liveness cells read "Wait...", the deadness and logical line rows are left out,
// and the popup's references are disabled.
bool Complete() {
    return AnalysisState().AnalysisPhase >= 2;
}

// Applied to both control names and procedure name prefixes, so that handlers are matched without
// regard to case.
std::u16string Lower(std::u16string_view text) {
    return CaseFold::LowerText(text);
}

}  // namespace

const std::vector<std::u16string>& ModuleInfoLogic::TabCaptions() {
    // A static local, so the returned reference stays valid as long as the program runs.
    static const std::vector<std::u16string> captions{u"Info",  u"Procs", u"Vars",    u"Consts",
                                                      u"Types", u"Enums", u"Controls"};
    return captions;
}

// Anything that is not a plain number in range yields 0, which the callers treat as no record:
// "12" gives 12, "-12" gives -12, while "", "-" and "12a" give 0.
int32_t ModuleInfoLogic::Row::TagNr() const {
    if (Tag.empty()) return 0;
    int64_t value = 0;
    bool negative = false;
    size_t i = 0;
    if (Tag[0] == u'-') {
        negative = true;
        i = 1;
    }
    for (; i < Tag.size(); ++i) {
        if (Tag[i] < u'0' || Tag[i] > u'9') return 0;
        value = value * 10 + (Tag[i] - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the tag is.
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// A count from a file that was not parsed would mean nothing, so the cell holds a blank. A count
// of 57 lacks two of four digits and is preceded by four blanks; four digits or more get none.
std::u16string ModuleInfoLogic::LinesCell(bool parsed, int32_t lines) {
    if (!parsed) return u" ";
    std::u16string digits = Number(lines);
    // Two blanks per missing digit line the counts up on the right in a proportional font.
    if (digits.size() < 4) digits.insert(0, 2 * (4 - digits.size()), u' ');
    return digits;
}

std::u16string ModuleInfoLogic::DeadCell(int32_t state) {
    if (!Complete()) return u"Wait...";
    return DeadCode::DeadnessText(state, u"", {2, false});
}

// Both numbers are set before the rebuild, because ShowCurrentTab reads both. An invalid module
// leaves logical module 0 and an empty list.
void ModuleInfoLogic::ModuleNr(int32_t moduleNr) {
    const int32_t previous = moduleNr_;
    moduleNr_ = moduleNr;
    logModuleNr_ = VBModules().IsValid(moduleNr) ? VBModules()[moduleNr].LogModule : 0;
    // Setting the same module again does not rebuild. A caller that needs fresh rows must call
    // ShowCurrentTab itself, as the Jump methods do.
    if (moduleNr != previous) ShowCurrentTab();
}

// The counterpart of ModuleNr, entered from the logical module; the module becomes its main part.
// Neither setter calls the other, so one change causes one rebuild.
void ModuleInfoLogic::LogModuleNr(int32_t logModuleNr) {
    const int32_t previous = logModuleNr_;
    logModuleNr_ = logModuleNr;
    moduleNr_ = LogModules().IsValid(logModuleNr) ? LogModules()[logModuleNr].MainVBModule : 0;
    if (logModuleNr != previous) ShowCurrentTab();
}

// An index out of range is ignored, and choosing the current tab again keeps its rows and sort
// order.
void ModuleInfoLogic::SelectTab(int index) {
    if (index < 0 || index >= kTabCount || index == tab_) return;
    tab_ = index;
    ShowCurrentTab();
}

// The columns here and the cells pushed by the method that fills the tab must agree in number and
// order. Message also takes its cell count from here.
void ModuleInfoLogic::SetColumns() {
    switch (tab_) {
        case kInfo:
            columns_ = {{u"Property", 2340}, {u"Value", 3800, true}};
            break;
        case kProcs:
            columns_ = {
                {u"Procedure", 2340}, {u"Type", 1540}, {u"Lines", 640, false, true}, {u"Dead", 640, true}};
            break;
        case kVars:
            columns_ = {{u"Variable", 2240}, {u"Dead", 1200}, {u"Declaration", 2840, true}};
            break;
        case kConsts:
            columns_ = {{u"Constant", 2240}, {u"Dead", 1200}, {u"Declaration", 2840, true}};
            break;
        case kTypes:
            columns_ = {
                {u"Type", 2240}, {u"Dead", 1200}, {u"Size (bytes)", 1600}, {u"Declaration", 2840, true}};
            break;
        case kEnums:
            columns_ = {{u"Enum", 2240}, {u"Dead", 1200}, {u"Declaration", 2840, true}};
            break;
        default:
            columns_ = {{u"Control", 2240}, {u"Class", 1840}, {u"Caption", 2000}, {u"Events", 840, true}};
            break;
    }
}

// Builds the tab from nothing: a sort order chosen by the user is dropped, and row indexes from
// before the call no longer apply.
void ModuleInfoLogic::ShowCurrentTab() {
    ++builds_;
    rows_.clear();
    // Set before the module is checked, so the panel keeps its headings when there is no module to
    // show.
    SetColumns();
    // The properties of the info tab keep the order in which they are added; the other tabs start
    // sorted by their first column, ascending.
    sorted_ = tab_ != kInfo;
    sortColumn_ = 0;
    descending_ = false;
    if (moduleNr_ == 0 || !VBModules().IsValid(moduleNr_)) return;
    switch (tab_) {
        case kInfo:
            ShowModuleInfo();
            break;
        case kProcs:
            ShowProcs();
            break;
        case kVars:
        case kConsts:
            ShowIdents(tab_ == kConsts);
            break;
        case kTypes:
            // For a .NET module the types tab lists its nested modules instead of its structures.
            // The check also guarantees ShowNestedModules a valid logical module.
            if (LogModules().IsValid(logModuleNr_) && LogModules()[logModuleNr_].IsNet)
                ShowNestedModules();
            else
                ShowStructs(false);
            break;
        case kEnums:
            ShowStructs(true);
            break;
        default:
            ShowControls();
            break;
    }
    Sort();
}

// Needs a valid moduleNr_, which ShowCurrentTab has checked. The logical module may still be
// missing, and then the full name is the one row shown.
void ModuleInfoLogic::ShowModuleInfo() {
    const VBModuleRecord& module = VBModules()[moduleNr_];
    const bool hasLog = LogModules().IsValid(logModuleNr_);
    auto add = [this](std::u16string property, std::u16string value) {
        rows_.push_back({{std::move(property), std::move(value)}, {}, 0});
    };
    auto addIf = [&](std::u16string property, std::u16string value) {
        if (!value.empty()) add(std::move(property), std::move(value));
    };
    add(u"Full name",
        modVBModule::LogModuleKindName(logModuleNr_) + u" " + modVBModule::VBModuleQualifiedName(moduleNr_));
    if (!hasLog) return;
    const LogModuleRecord& log = LogModules()[logModuleNr_];
    const LogModInfo info = InfoSupport::NewLogModInfo(logModuleNr_);
    if (log.PartCount > 1) add(u"Defined in", Number(log.PartCount) + u" parts");
    addIf(u"Description", module.Description);
    addIf(u"GUID", module.Guid);
    if (module.Kind == ModuleKind::COMTypeLibrary) {
        addIf(u"Typelib version (found)", module.LibVersion);
        addIf(u"Typelib version (required)", module.ReferencedVersion);
        int32_t lcid = 0;
        // Collects the digits and skips other characters: "1033" becomes 1033. The limit is tested
        // before multiplying, so the largest possible result is 999,999,999, which fits in 32
        // bits.
        for (char16_t c : module.LCID)
            if (c >= u'0' && c <= u'9' && lcid < 100000000) lcid = lcid * 10 + (c - u'0');
        add(u"LCID", (module.LCID.empty() ? std::u16string(u"0") : module.LCID) + u" - " +
                         COMSupport::GetLocaleName(lcid));
    }
    if (module.Kind == ModuleKind::NetAssembly && Files().IsValid(module.File)) {
        const FileRecord& file = Files()[module.File];
        addIf(u"Assembly version", file.AssemblyVersion);
        addIf(u"Assembly culture", file.Culture);
        addIf(u"Public key token", file.PublicKeyToken);
        addIf(u"CLR version", file.RuntimeVersion);
    }
    addIf(u"Inherits", log.InheritsText);
    if (!log.ImplementsNames.empty()) {
        std::u16string names;
        for (const auto& name : log.ImplementsNames) names += (names.empty() ? u"" : u", ") + name;
        add(u"Implements", names);
    }
    // There may be no child information at all, which is different from an empty list; both end
    // without a row.
    if (auto children = info.GetChildInfos()) addIf(u"Inherited by", children->DisplayString());
    addIf(u"Implemented by", info.GetImplementorInfos().DisplayString());
    // States 0 and 1 get no row, and before the analysis is complete the row is left out instead
    // of reading "Wait...".
    if (Complete() && log.Liveness != 0 && log.Liveness != 1)
        add(u"Deadness", DeadCode::DeadnessText(log.Liveness, u"Live", {2, false}));
    if (Complete() && log.SourceState != 0) {
        add(u"Logical lines of code", Number(log.CodeLineCount));
        add(u"Logical lines of comment", Number(log.CommentLineCount));
        add(u"Logical lines of whitespace", Number(log.WhitespaceLineCount));
    }
    // The data size is given for these kinds alone.
    if (log.Kind == ModuleKind::SourceFile || log.Kind == ModuleKind::Class ||
        log.Kind == ModuleKind::Structure || log.Kind == ModuleKind::Module)
        addIf(u"Data size (bytes)", TypeSize::FormatTypeSize(log.DataSize, log.VBVersion));
    addIf(u"Default member", log.DefaultMemberName);
    if (auto enumerator = info.GetEnumerator(moduleNr_))
        add(u"Enumerator", ProcModule::GetDisplayName(enumerator->Nr(), false, false));
    // Counters for modules, classes, interfaces and structures, in the order of nestedNames below;
    // the two must be changed together.
    int32_t nested[4] = {0, 0, 0, 0};
    for (int32_t nr : log.NestedList) {
        // Counts direct children: an entry whose parent is another module is passed over.
        // ShowNestedModules applies the same test, so both agree on what is nested here.
        if (!LogModules().IsValid(nr) || LogModules()[nr].Parent != logModuleNr_) continue;
        switch (LogModules()[nr].Kind) {
            case ModuleKind::Module:
                ++nested[0];
                break;
            case ModuleKind::Class:
                ++nested[1];
                break;
            case ModuleKind::Interface:
                ++nested[2];
                break;
            case ModuleKind::Structure:
                ++nested[3];
                break;
            default:
                break;
        }
    }
    const char16_t* nestedNames[] = {u"Modules", u"Classes", u"Interfaces", u"Structures"};
    for (int i = 0; i < 4; ++i)
        if (nested[i] > 0) add(nestedNames[i], Number(nested[i]));
    // Every part of a merged module may have its declarations section; none is a procedure.
    int32_t procs = 0;
    for (int32_t nr : log.ProcList)
        if (Procs().IsValid(nr) && !Procs()[nr].IsDeclarations) ++procs;
    if (procs > 0) add(u"Procedures", Number(procs));
    int32_t vars = 0, consts = 0;
    // One pass fills both counters; the conditional picks the one to increment.
    for (int32_t nr : log.IdentList)
        if (Idents().IsValid(nr)) ++(Idents()[nr].IsConst ? consts : vars);
    if (vars > 0) add(u"Variables", Number(vars));
    if (consts > 0) add(u"Constants", Number(consts));
    // Indexed by the numeric value of the kind: 1 types, 2 enums, 3 aliases. Slot 0 stays unused,
    // and the range test below keeps a kind outside 1 to 3 from writing past the array.
    int32_t kinds[4] = {0, 0, 0, 0};
    for (int32_t nr : log.StructList)
        if (Structs().IsValid(nr)) {
            const int k = static_cast<int>(Structs()[nr].Kind);
            if (k >= 1 && k <= 3) ++kinds[k];
        }
    if (kinds[1] > 0) add(u"Types", Number(kinds[1]));
    if (kinds[2] > 0) add(u"Enums", Number(kinds[2]));
    if (kinds[3] > 0) add(u"Aliases", Number(kinds[3]));
}

void ModuleInfoLogic::ShowProcs() {
    if (!LogModules().IsValid(logModuleNr_)) return;
    for (const ProcInfo& proc : InfoSupport::NewLogModInfo(logModuleNr_).GetProcInfos(false, u"")) {
        const int32_t nr = proc.Nr();
        const ProcRecord& rec = Procs()[nr];
        // Decides whether the line count is shown; LinesCell leaves the cell blank for a file that
        // was not parsed.
        const bool parsed = Files().IsValid(rec.FileNr) && Files()[rec.FileNr].CodeParsed;
        // The cells follow the columns Procedure, Type, Lines, Dead. A declarations section has no
        // declaration keywords, so its type cell is empty.
        rows_.push_back({{ProcModule::GetDisplayName(nr, false, false),
                          rec.IsDeclarations ? std::u16string() : ProcModule::GetDeclarationKeywords(nr),
                          LinesCell(parsed, rec.LineCount), DeadCell(rec.Dead)},
                         Number(nr),
                         Images::GetProcImage(nr)});
    }
}

void ModuleInfoLogic::ShowIdents(bool consts) {
    if (!LogModules().IsValid(logModuleNr_)) return;
    for (int32_t nr : LogModules()[logModuleNr_].IdentList) {
        if (!Idents().IsValid(nr)) continue;
        const IdentRecord& rec = Idents()[nr];
        // An identifier with a procedure number belongs to that procedure and is left out; this
        // tab lists the module level.
        if (rec.IsConst != consts || rec.ProcNr != 0) continue;
        rows_.push_back(
            {{rec.Name, DeadCell(rec.LivenessState), IdentMod::GetFullDeclaration(rec, false, false)},
             Number(nr),
             Images::GetIdentImage(rec)});
    }
}

void ModuleInfoLogic::ShowStructs(bool enums) {
    // Tells the click, key and popup methods that the tags are now structure numbers.
    // ShowNestedModules sets it the other way, and the two number ranges must not be mixed up.
    showsNestedTypes_ = false;
    if (!LogModules().IsValid(logModuleNr_)) return;
    for (int32_t nr : LogModules()[logModuleNr_].StructList) {
        if (!Structs().IsValid(nr)) continue;
        const StructRecord& rec = Structs()[nr];
        const bool isEnum = rec.Kind == StructKind::Enum;
        // With enums false this lets through types and aliases alike, as long as the record has a
        // kind.
        if (isEnum != enums || rec.Kind == StructKind::None) continue;
        Row row{{rec.Name, DeadCell(rec.LivenessState)}, Number(nr), Images::GetStructImage(nr)};
        if (!enums) {
            const VBVersionCode version =
                Files().IsValid(rec.FileNr) ? Files()[rec.FileNr].VBVersion : VBVersionCode::None;
            // An alias gets an empty size cell rather than none, so that its declaration stays in
            // the fourth column. The enums tab has no size column and skips the whole block.
            row.Cells.push_back(rec.Kind == StructKind::Type ? TypeSize::FormatTypeSize(rec.DataSize, version)
                                                             : std::u16string());
        }
        row.Cells.push_back(StructMod::GetDeclaration(nr, false));
        rows_.push_back(std::move(row));
    }
}

void ModuleInfoLogic::ShowNestedModules() {
    // From here on the tags are logical module numbers: ChooseItem opens the module instead of a
    // declaration, and ShowReferences asks for another kind of item.
    showsNestedTypes_ = true;
    for (int32_t nr : LogModules()[logModuleNr_].NestedList) {
        if (!LogModules().IsValid(nr) || LogModules()[nr].Parent != logModuleNr_) continue;
        const LogModuleRecord& rec = LogModules()[nr];
        rows_.push_back({{InfoSupport::NewLogModInfo(nr).DisplayName(0), DeadCell(rec.Liveness),
                          TypeSize::FormatTypeSize(rec.DataSize, rec.VBVersion),
                          modLogModule::LogModuleDeclaration(nr, false)},
                         Number(nr),
                         Images::GetModuleImage(rec.MainVBModule)});
    }
}

// Puts a notice in the list as a row without a tag, so that choosing it does nothing. SetColumns
// must have run, since with no columns there would be no first cell to write to.
void ModuleInfoLogic::Message(std::u16string text) {
    Row row;
    row.Cells.resize(columns_.size());
    row.Cells[0] = std::move(text);
    rows_.push_back(std::move(row));
}

std::vector<ModuleInfoLogic::Popup::Event> ModuleInfoLogic::ControlEvents(int32_t ctrlNr) const {
    std::vector<Popup::Event> events;
    if (!Ctrls().IsValid(ctrlNr)) return events;
    const int32_t fileNr = Ctrls()[ctrlNr].FileNr;
    if (!Files().IsValid(fileNr)) return events;
    // The underscore is part of the prefix, so control Command1 finds "Command1_Click" but not
    // "Command10_Click".
    const std::u16string prefix = Lower(Ctrls()[ctrlNr].Name) + u"_";
    const int32_t first = Files()[fileNr].FirstProcNr;
    for (int32_t nr : Procs().ProcsOfFile(fileNr)) {
        // Skips the file's first procedure record and procedures of the file's other modules.
        if (nr <= first || Procs()[nr].VBModuleNr != moduleNr_) continue;
        const std::u16string& name = Procs()[nr].Name;
        // Strictly longer than the prefix: a name that ends at the underscore has no event part.
        if (name.size() > prefix.size() &&
            Lower(std::u16string_view(name).substr(0, prefix.size())) == prefix)
            events.push_back({name, nr});
    }
    return events;
}

void ModuleInfoLogic::ShowControls() {
    const int32_t fileNr = VBModules()[moduleNr_].File;
    if (!Files().IsValid(fileNr)) return;
    const FileRecord& file = Files()[fileNr];
    // Version 8 is where .NET begins; such files get a notice instead of a control list.
    if (static_cast<int32_t>(file.VBVersion) >= 8) {
        Message(u"Not available for .NET");
        return;
    }
    if (!file.IsFormLike) {
        Message(u"Not a form");
        return;
    }
    // The first control record is not listed, as both loops below start one after it. A form
    // therefore needs at least two records to have rows.
    if (file.FirstCtrlNr <= 0 || file.LastCtrlNr <= file.FirstCtrlNr) return;
    // The handlers of the file by every prefix before an underscore, so that each control finds its
    // own in one look-up (control names may hold underscores themselves).
    std::unordered_map<std::u16string, std::u16string> handlers;
    for (int32_t nr : Procs().ProcsOfFile(fileNr)) {
        if (nr <= file.FirstProcNr) continue;
        const std::u16string& name = Procs()[nr].Name;
        // Registers the procedure under each prefix that ends at an underscore. "My_Btn_Click" is
        // stored under "my" as "Btn_Click" and under "my_btn" as "Click", so a control My_Btn
        // finds "Click". An underscore at the very end adds nothing.
        for (size_t pos = name.find(u'_'); pos != std::u16string::npos && pos + 1 < name.size();
             pos = name.find(u'_', pos + 1)) {
            std::u16string& list = handlers[Lower(std::u16string_view(name).substr(0, pos))];
            list += (list.empty() ? u"" : u", ") + name.substr(pos + 1);
        }
    }
    // Counted in a pass of its own, because the first member of a control array already shows the
    // size of the array.
    std::unordered_map<std::u16string, int32_t> counts;
    for (int32_t nr = file.FirstCtrlNr + 1; nr <= file.LastCtrlNr && Ctrls().IsValid(nr); ++nr)
        ++counts[Ctrls()[nr].Name];
    std::unordered_set<std::u16string> seen;
    for (int32_t nr = file.FirstCtrlNr + 1; nr <= file.LastCtrlNr && Ctrls().IsValid(nr); ++nr) {
        const CtrlRecord& ctrl = Ctrls()[nr];
        // Recorded for every control, before the test for arrays, so that later members of an
        // array are recognised and skipped.
        const bool firstOfName = seen.insert(ctrl.Name).second;
        std::u16string text = ctrl.Name;
        if (ctrl.IsArrayMember) {
            if (!firstOfName) continue;
            // Every later control of the name is a member of the same array.
            text += u"(" + Number(counts[ctrl.Name]) + u")";
        }
        const auto found = handlers.find(Lower(ctrl.Name));
        // A control without a caption shows its text in that column. The tag is the control's
        // number, for an array that of its first member.
        rows_.push_back({{text, ctrl.ClassName, ctrl.Caption.empty() ? ctrl.Text : ctrl.Caption,
                          found != handlers.end() ? found->second : std::u16string()},
                         Number(nr),
                         0});
    }
}

// Reorders the existing rows without reading the tables again. Cells are compared as text without
// regard to case, numbers included.
void ModuleInfoLogic::Sort() {
    if (!sorted_) return;
    const int column = sortColumn_;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        static const std::u16string empty;
        // A row with fewer cells than the sort column counts as empty there instead of being read
        // out of bounds.
        const std::u16string& x = column < static_cast<int>(a.Cells.size()) ? a.Cells[column] : empty;
        const std::u16string& y = column < static_cast<int>(b.Cells.size()) ? b.Cells[column] : empty;
        const int c = CaseFold::CompareNoCase(x, y);
        // Descending turns the comparison round rather than the finished list, so equal rows keep
        // their order in both directions.
        return descending_ ? c > 0 : c < 0;
    });
}

void ModuleInfoLogic::ColumnClick(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) return;
    // A second click on the sorted column reverses it; another column starts ascending. The info
    // tab is unsorted at first, so there even column 0 starts ascending although sortColumn_ is
    // already 0.
    if (sorted_ && column == sortColumn_)
        descending_ = !descending_;
    else {
        sortColumn_ = column;
        descending_ = false;
    }
    sorted_ = true;
    Sort();
}

// Returns 0 for a row out of range as well as for a row without a tag, so callers need just one
// test.
int32_t ModuleInfoLogic::TagOf(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return 0;
    return rows_[static_cast<size_t>(row)].TagNr();
}

// The tab decides which table nr belongs to. Rows without a record arrive as 0 and are ignored,
// and the info and controls tabs have nothing to choose.
void ModuleInfoLogic::ChooseItem(int32_t nr) {
    if (nr <= 0) return;
    switch (tab_) {
        case kProcs:
            if (events.ProcSelected) events.ProcSelected(nr);
            break;
        case kVars:
        case kConsts:
            if (events.IdentSelected) events.IdentSelected(nr);
            break;
        case kTypes:
        case kEnums:
            if (tab_ == kTypes && showsNestedTypes_) {
                // Moves the panel itself into the nested module. The event comes last, so that a
                // listener finds the panel already on the new module and its info tab.
                LogModuleNr(nr);
                SelectTab(kInfo);
                if (events.LogModuleSelected) events.LogModuleSelected(logModuleNr_);
            } else if (Structs().IsValid(nr) && Structs()[nr].DeclarationLine > 0) {
                if (events.StructSelected) events.StructSelected(nr);
            } else if (ReportStruct) {
                ReportStruct(nr);
            }
            break;
        default:
            break;
    }
}

// The second argument names the kind of item the number stands for, so it has to change with the
// tab.
void ModuleInfoLogic::ShowReferences(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || rows_[static_cast<size_t>(row)].Tag.empty())
        return;
    const int32_t nr = TagOf(row);
    switch (tab_) {
        case kProcs:
            XRefModule::ShowReferences(nr, 5);
            break;
        case kVars:
        case kConsts:
            XRefModule::ShowReferences(nr, 1);
            break;
        case kTypes:
            // The same tab holds logical modules or structures, depending on which method filled
            // it last.
            XRefModule::ShowReferences(nr, showsNestedTypes_ ? 6 : 3);
            break;
        case kEnums:
            XRefModule::ShowReferences(nr, 3);
            break;
        case kControls:
            XRefModule::ShowReferences(nr, 9);
            break;
        default:
            break;
    }
}

// The result says whether the key belongs to this tab and row, not whether a report was opened: it
// is true even when ReportStruct is unset or the row has no number.
bool ModuleInfoLogic::ReportKey(int row) const {
    if ((tab_ != kTypes && tab_ != kEnums) || showsNestedTypes_) return false;
    const int32_t nr = TagOf(row);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
    if (nr > 0 && ReportStruct) ReportStruct(nr);
    return true;
}

void ModuleInfoLogic::EnterKey(int row) {
    if (tab_ == kInfo || tab_ == kControls) return;
    ChooseItem(TagOf(row));
}

// Describes the menu for a row without opening it or changing any state. The Popup methods below
// later act on the number stored in it.
ModuleInfoLogic::Popup ModuleInfoLogic::BuildPopup(int row) const {
    Popup popup;
    if (row < 0 || row >= static_cast<int>(rows_.size())) return popup;
    // References depend on the finished analysis, so until then the item may be present but is
    // disabled.
    popup.ReferencesEnabled = Complete();
    const int32_t nr = TagOf(row);
    popup.Opens = true;
    switch (tab_) {
        case kInfo:
            break;
        case kProcs:
            popup.Tag = nr;
            popup.Declaration = true;
            // A declarations section is not something that can be called, so it offers no
            // references.
            popup.References = !(Procs().IsValid(nr) && Procs()[nr].IsDeclarations);
            popup.DefaultItem = Popup::Default::Declaration;
            break;
        case kVars:
        case kConsts: {
            popup.Tag = nr;
            const int32_t fileNr = Idents().IsValid(nr) ? Idents()[nr].FileNr : 0;
            // A declaration can be shown if the file of the identifier was parsed. Otherwise the
            // menu has no default item.
            popup.Declaration = Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
            popup.References = true;
            popup.DefaultItem = popup.Declaration ? Popup::Default::Declaration : Popup::Default::None;
            break;
        }
        case kTypes:
        case kEnums:
            popup.Tag = nr;
            // Nested modules are settled first, because their tags must not be looked up in the
            // structure table below.
            if (tab_ == kTypes && showsNestedTypes_) {
                popup.Declaration = true;
                popup.References = true;
                popup.DefaultItem = Popup::Default::Declaration;
                break;
            }
            if (nr <= 0 || !Structs().IsValid(nr)) {
                popup.Opens = false;
                break;
            }
            popup.Declaration = Structs()[nr].DeclarationLine > 0;
            popup.Report = true;
            popup.ReportCaption = u"Report " + Structs()[nr].Name;
            popup.References = true;
            // Follows ChooseItem: the declaration if there is one, else the report.
            popup.DefaultItem = popup.Declaration ? Popup::Default::Declaration : Popup::Default::Report;
            break;
        default: {
            // A notice such as "Not a form" has no tag, so it gets no menu.
            if (nr <= 0) {
                popup.Opens = false;
                break;
            }
            popup.Tag = nr;
            popup.References = true;
            // The handlers are collected again from the procedure table, because the menu needs
            // their numbers and the row holds just their names.
            popup.Events = ControlEvents(nr);
            const int32_t classNr = Ctrls().IsValid(nr) ? Ctrls()[nr].ClassModule : 0;
            if (classNr > 0 && LogModules().IsValid(classNr)) {
                popup.CtrlClass = true;
                popup.CtrlClassCaption =
                    u"View " + modVBModule::VBModuleQualifiedName(LogModules()[classNr].MainVBModule);
            }
            break;
        }
    }
    return popup;
}

void ModuleInfoLogic::PopupReport(const Popup& popup) const {
    if (popup.Tag > 0 && ReportStruct) ReportStruct(popup.Tag);
}

void ModuleInfoLogic::PopupEvent(int32_t procNr) const {
    if (procNr > 0 && events.ProcSelected) events.ProcSelected(procNr);
}

// The popup carries the control's number, not that of its class, so the class is looked up again
// here.
void ModuleInfoLogic::PopupCtrlClass(const Popup& popup) const {
    if (!Ctrls().IsValid(popup.Tag)) return;
    const int32_t classNr = Ctrls()[popup.Tag].ClassModule;
    if (classNr > 0 && events.LogModuleSelected) events.LogModuleSelected(classNr);
}

// Compares tags as text, which works because the tags were written with the same Number function.
// Returns -1 if the current tab does not list the record.
int ModuleInfoLogic::FindTag(int32_t nr) const {
    const std::u16string tag = Number(nr);
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Tag == tag) return static_cast<int>(i);
    return -1;
}

// Module first, then tab, then the search, since FindTag looks at the current rows alone. The
// result is a row index that holds until the next build or sort.
int ModuleInfoLogic::JumpStruct(int32_t structNr) {
    if (!Structs().IsValid(structNr)) return -1;
    ModuleNr(Structs()[structNr].VBModuleNr);
    SelectTab(Structs()[structNr].Kind == StructKind::Enum ? kEnums : kTypes);
    // Both setters do nothing when module and tab are already right, so the explicit build makes
    // sure the rows are fresh and in the default order.
    ShowCurrentTab();
    return FindTag(structNr);
}

int ModuleInfoLogic::JumpIdent(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return -1;
    ModuleNr(Idents()[identNr].VBModuleNr);
    // The flag picks the tab just as ShowIdents filters by it, so the identifier is looked for in
    // the list that can hold it.
    SelectTab(Idents()[identNr].IsConst ? kConsts : kVars);
    ShowCurrentTab();
    return FindTag(identNr);
}

int ModuleInfoLogic::JumpCtrl(int32_t ctrlNr) {
    if (!Ctrls().IsValid(ctrlNr)) return -1;
    // A control's module is not read from its record here but worked out by CtrlMod.
    ModuleNr(CtrlMod::GetVBModuleNr(ctrlNr));
    SelectTab(kControls);
    ShowCurrentTab();
    const int found = FindTag(ctrlNr);
    if (found >= 0) return found;
    // A later member of a control array is listed under its first member.
    const std::u16string& name = Ctrls()[ctrlNr].Name;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].Cells.empty() && rows_[i].Cells[0].starts_with(name)) return static_cast<int>(i);
    return -1;
}

}  // namespace codrovan
