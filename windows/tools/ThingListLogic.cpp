/*
 * Builds a filtered, sorted list of identifiers (style 0), procedures (1), records and structure
 * modules (2) or modules (3) from the analysis tables. Display sets up the tick boxes for a style
 * and calls ShowData, which takes over ticks and pattern, lets Fill collect the rows, sorts them
 * and reports through RowsChanged. Box clicks end in ShowData too. A row's Tag holds a table index
 * whose sign can name the table; Fill writes it and ViewDeclaration and ShowReferences decode it
 * by style_, so these three have to change together.
 */
#include "windows/tools/ThingListLogic.h"

#include <algorithm>
#include <filesystem>

#include "devices/formats/StdOutModule.h"
#include "passes/deadcode/DeadCode.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/Scope.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/ReferencesOpener.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "toolkit/widgets/LikeLib.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"
#include "windows/tools/Images.h"

namespace codrovan {
namespace {

std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Scope alone is not enough: a member at level 3 or above still counts as module-level when its
// logical module has no global members.
bool IsGlobalIn(ScopeLevel scope, int32_t logModuleNr) {
    return static_cast<int32_t>(scope) >= 3 && modLogModule::HasGlobalMembers(logModuleNr);
}

// Fill passes the negated result as isBinary, so an entry whose file number is out of range is
// filtered as a binary one.
bool HoldsCode(int32_t fileNr) {
    if (fileNr <= 0 || fileNr > Files().Count()) return false;
    const FileRecord& file = Files()[fileNr];
    return file.HasCode && !file.IsBinary;
}

std::u16string FileName(int32_t fileNr) {
    if (fileNr <= 0 || fileNr > Files().Count()) return {};
    return std::filesystem::path(std::u16string(Files()[fileNr].Path)).filename().u16string();
}

DeadCode::AnalysisProgress Progress() {
    return {AnalysisState().AnalysisPhase, false};
}

}  // namespace

bool ThingListLogic::HasBinaryModules() {
    for (int32_t m = 1; m <= LogModules().Count(); ++m)
        if (LogModules()[m].SourceState != 2) return true;
    return false;
}

// References need the finished analysis, the same phase 2 that ShowData stores in complete_.
bool ThingListLogic::XrefEnabled() const {
    return selected_ >= 0 && AnalysisState().AnalysisPhase == 2;
}

void ThingListLogic::Display(int32_t style) {
    style_ = std::clamp(style, 0, 3);
    for (Box b : {Consts, Variables, Params}) boxes_[b].Visible = style_ == 0;
    if (style_ != 0) {
        // Hiding the box would not be enough, because BoxClicked counts ticks without looking at
        // visibility: a hidden Local tick would let the user clear both Global and ModuleLevel.
        boxes_[Local].Visible = false;
        boxes_[Local].Ticked = false;
    }
    if (style_ == 3) boxes_[Global].Visible = boxes_[ModuleLevel].Visible = false;
    const bool binaries = HasBinaryModules();
    if (Scope::AnyDazavazExposes()) {
        boxes_[Exposed].Enabled = boxes_[Internal].Enabled = true;
        boxes_[Exposed].Visible = boxes_[Internal].Visible = true;
        boxes_[Binaries].Enabled = binaries;
        boxes_[Binaries].Visible = true;
    } else {
        // With nothing exposed, the Exposed box loses its tick as well. Internal and Binaries are
        // then the only choices left, so both disappear when there are no binary modules to tell
        // apart.
        boxes_[Exposed] = {false, false, false};
        boxes_[Internal].Visible = boxes_[Internal].Enabled = binaries;
        boxes_[Binaries].Visible = boxes_[Binaries].Enabled = binaries;
    }
    ShowData();
}

void ThingListLogic::ShowData() {
    complete_ = AnalysisState().AnalysisPhase == 2;
    boxes_[Live].Enabled = boxes_[Dead].Enabled = complete_;
    std::u16string pattern;
    TextView::LowerInto(criterium_, pattern);
    int32_t column = -1;
    if (!pattern.empty()) {
        column = std::clamp(filterType_, 0, 4);
        // The added star turns the text into a prefix search: "Get" becomes "get*" and finds
        // GetName, while "*name" becomes "*name*" and finds the word anywhere in the cell.
        if (pattern.back() != u'*') pattern += u'*';
    }
    // The check comes before flags_, pattern_, filterColumn_ and rows_ are touched, so after a bad
    // pattern the old rows stay together with the settings they were built from.
    if (!LikeLib::IsValidLikePattern(pattern)) {
        TheHost().Prompts().MsgBox(std::u16string(kInvalidPattern), MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(ProgramInfo::kTitle));
        if (FocusPattern) FocusPattern();
        return;
    }
    pattern_ = std::move(pattern);
    filterColumn_ = column;
    // Fill and its tests read this snapshot, not the boxes, so the filter state changes only with
    // a refresh.
    for (int32_t b = 0; b < kBoxCount; ++b)
        flags_[static_cast<size_t>(b)] = boxes_[static_cast<size_t>(b)].Ticked;
    rows_.clear();
    Fill();
    countText_ = Number(static_cast<int64_t>(rows_.size())) + u" listed";
    // The first row added stays selected after the one sort.
    const int32_t firstTag = rows_.empty() ? 0 : rows_.front().Tag;
    const size_t before = rows_.size();
    Sort();
    // selected_ is a position and sorting moves the rows, so the first row added is found again by
    // its Tag, which is unique within a list. With tags 4, 9, 12 sorted to 9, 12, 4 the selection
    // becomes 2; an empty list leaves it at -1.
    selected_ = -1;
    for (size_t r = 0; r < before && !rows_.empty(); ++r)
        if (rows_[r].Tag == firstTag) {
            selected_ = static_cast<int32_t>(r);
            break;
        }
    ++refreshes_;
    if (RowsChanged) RowsChanged();
}

// A binary entry depends on the Binaries box alone. Any other entry needs a tick in both pairs: a
// global, unexposed one is left out when Global and Exposed are ticked but Internal is not.
bool ThingListLogic::PassesScope(bool isGlobal, bool isExposed, bool isBinary) const {
    if (isBinary) return flags_[Binaries];
    return flags_[isGlobal ? Global : ModuleLevel] && flags_[isExposed ? Exposed : Internal];
}

// Before the analysis is complete a state cannot be judged, so everything passes, whatever the
// disabled Live and Dead boxes hold.
bool ThingListLogic::PassesLiveness(int32_t state) const {
    if (!complete_) return true;
    return DeadCode::IsDead(state, false) ? flags_[Dead] : flags_[Live];
}

// Both sides are lowered beforehand, which is why a binary comparison ignores case here. Rows that
// fail the pattern are dropped and so do not count in the "listed" total.
void ThingListLogic::AddRow(ThingRow row) {
    if (filterColumn_ >= 0) {
        TextView::LowerInto(row.Texts[static_cast<size_t>(filterColumn_)], lower_);
        if (!VBBuiltins::Like(lower_, pattern_, VBBuiltins::CompareMethod::Binary)) return;
    }
    rows_.push_back(std::move(row));
}

// Every style fills the same five columns: name, type or kind, place, deadness and declaration. In
// style 0 a positive tag is a module-level identifier and a negative one a local; in style 2 a
// negative tag is a record and a positive one a logical module. Tag -7 is thus local identifier 7
// or record 7, depending on style_.
void ThingListLogic::Fill() {
    const DeadCode::AnalysisProgress progress = Progress();
    auto dead = [&](int32_t state) { return DeadCode::DeadnessText(state, u"", progress); };
    auto logOf = [](int32_t vbModuleNr) {
        return vbModuleNr > 0 && vbModuleNr <= VBModules().Count() ? VBModules()[vbModuleNr].LogModule : 0;
    };
    if (style_ == 0) {
        // This outer test also holds back binary identifiers, which PassesScope by itself would
        // admit on the Binaries tick.
        if (flags_[Global] || flags_[ModuleLevel])
            for (int32_t i = 1; i <= Idents().Count(); ++i) {
                const IdentRecord& ident = Idents()[i];
                if (!PassesScope(IsGlobalIn(ident.Scope, logOf(ident.VBModuleNr)),
                                 Scope::IsExposedScope(0, ident.VBModuleNr, ident.Scope),
                                 !HoldsCode(ident.FileNr)))
                    continue;
                if (!flags_[ident.IsConst ? Consts : Variables] || !PassesLiveness(ident.LivenessState))
                    continue;
                AddRow({{IdentMod::GetNameWithBounds(i), IdentMod::GetDeclaredType(ident),
                         modVBModule::ModuleDisplayName(ident.FileNr, ident.VBModuleNr),
                         dead(ident.LivenessState), IdentMod::GetFullDeclaration(ident, false, false)},
                        i,
                        Images::GetIdentImage(ident)});
            }
        // Locals and parameters are filed under Internal, so without that tick none are listed.
        // Those in files without code need the Binaries tick in addition, unlike module-level
        // entries, for which Binaries alone decides.
        if (flags_[Internal] && (flags_[Local] || flags_[Params]))
            for (int32_t i = 1; i <= LocalIdents().Count(); ++i) {
                const IdentRecord& ident = LocalIdents()[i];
                if (ident.IsRemoved || (!HoldsCode(ident.FileNr) && !flags_[Binaries])) continue;
                // A parameter, recognised by its passing mode, needs only the Params tick. A local
                // constant or variable needs Local as well as the box of its own sort.
                const bool wanted = ident.Passing != PassingMode::None ? flags_[Params]
                                    : ident.IsConst                    ? flags_[Consts] && flags_[Local]
                                                                       : flags_[Variables] && flags_[Local];
                if (!wanted || !PassesLiveness(ident.LivenessState)) continue;
                AddRow({{ident.Name, IdentMod::GetDeclaredType(ident),
                         ProcModule::GetDisplayName(ident.ProcNr, false, true), dead(ident.LivenessState),
                         IdentMod::GetFullDeclaration(ident, false, false)},
                        -i,
                        Images::GetIdentImage(ident)});
            }
    } else if (style_ == 1) {
        for (int32_t p = 1; p <= Procs().Count(); ++p) {
            const ProcRecord& proc = Procs()[p];
            if (proc.IsDeclarations) continue;
            if (!PassesScope(IsGlobalIn(proc.Scope, proc.LogModuleNr),
                             Scope::IsExposedScope(0, proc.VBModuleNr, proc.Scope),
                             !HoldsCode(proc.FileNr)) ||
                !PassesLiveness(proc.Dead))
                continue;
            AddRow({{ProcModule::GetDisplayName(p, false, false), ProcModule::GetKindName(p, false),
                     modVBModule::ModuleDisplayName(proc.FileNr, proc.VBModuleNr), dead(proc.Dead),
                     ProcModule::GetDeclarationLine(p)},
                    p,
                    Images::GetProcImage(p)});
        }
    } else if (style_ == 2) {
        // The record's Kind is the index, so the order of these words has to follow the values of
        // that enum.
        static constexpr std::u16string_view kKinds[] = {u"", u"Type", u"Enum", u"Alias"};
        for (int32_t s = 1; s <= Structs().Count(); ++s) {
            const StructRecord& record = Structs()[s];
            if (!PassesScope(IsGlobalIn(record.Scope, logOf(record.VBModuleNr)), Scope::IsStructExposed(0, s),
                             !HoldsCode(record.FileNr)) ||
                !PassesLiveness(record.LivenessState))
                continue;
            AddRow({{record.Name, std::u16string(kKinds[std::clamp(static_cast<int32_t>(record.Kind), 0, 3)]),
                     modVBModule::ModuleDisplayName(record.FileNr, record.VBModuleNr),
                     dead(record.LivenessState), StructMod::GetDeclaration(s, true)},
                    -s,
                    Images::GetStructImage(s)});
        }
        // Structures that are kept as logical modules join the records in the same list. Their
        // positive tags keep them apart from the records' negative ones, even where both have the
        // same index.
        for (int32_t m = 1; m <= LogModules().Count(); ++m) {
            const LogModuleRecord& log = LogModules()[m];
            if (log.Kind != ModuleKind::Structure) continue;
            const LogModInfo info(m);
            const bool global = IsGlobalIn(log.Scope, log.Parent);
            if (!PassesScope(global, info.IsExposedAnywhere(), log.SourceState == 0) ||
                !PassesLiveness(log.Liveness))
                continue;
            const int32_t main = log.MainVBModule;
            const int32_t fileNr = main > 0 && main <= VBModules().Count() ? VBModules()[main].File : 0;
            // Only files with a VBVersion above 7 get a declaration text; for others the fifth
            // column stays empty. Testing fileNr first keeps 0 from being used as an index.
            const bool net = fileNr > 0 && static_cast<int32_t>(Files()[fileNr].VBVersion) > 7;
            AddRow(
                {{info.DisplayName(0), modVBModule::LogModuleKindName(m), FileName(fileNr),
                  dead(log.Liveness), net ? modLogModule::LogModuleDeclaration(m, false) : std::u16string()},
                 m,
                 main > 0 ? Images::GetModuleImage(main) : 0});
        }
    } else {
        // The loop runs over VBModules, so modules that share one logical module each get a row,
        // with the scope and liveness of that shared module but their own file and name.
        for (int32_t v = 1; v <= VBModules().Count(); ++v) {
            const VBModuleRecord& module = VBModules()[v];
            if (module.Kind == ModuleKind::Namespace || module.LogModule <= 0) continue;
            const LogModuleRecord& log = LogModules()[module.LogModule];
            const int32_t parentLog = module.Parent > 0 ? VBModules()[module.Parent].LogModule : 0;
            // A module without a parent is global by its scope alone; a nested one also needs a
            // parent with global members.
            const bool global = static_cast<int32_t>(log.Scope) >= 3 &&
                                (parentLog == 0 || modLogModule::HasGlobalMembers(parentLog));
            if (!PassesScope(global, LogModInfo(module.LogModule).IsExposedAnywhere(), module.IsLibrary) ||
                !PassesLiveness(log.Liveness))
                continue;
            const PhysModInfo info(v);
            std::u16string kind = modVBModule::VBModuleKindName(v);
            if (log.IsPartial) kind = u"Partial " + kind;
            const bool net = module.File > 0 && static_cast<int32_t>(Files()[module.File].VBVersion) > 7;
            AddRow({{info.DisplayName(0), kind, FileName(module.File), dead(log.Liveness),
                     net ? info.Declaration() : std::u16string()},
                    v,
                    Images::GetModuleImage(v)});
        }
    }
}

// Texts compare by code unit, so capitals come before small letters: "Zeta" stands before "alpha".
// Descending swaps the operands instead of reversing the rows, so equal cells keep their earlier
// order either way.
void ThingListLogic::Sort() {
    const size_t c = static_cast<size_t>(sortColumn_);
    std::stable_sort(rows_.begin(), rows_.end(), [&](const ThingRow& a, const ThingRow& b) {
        return ascending_ ? a.Texts[c] < b.Texts[c] : b.Texts[c] < a.Texts[c];
    });
}

void ThingListLogic::SortByColumn(int32_t column) {
    column = std::clamp(column, 0, 4);
    // The tag has to be read before sorting, because afterwards selected_ points at whatever row
    // has moved to that position. The rows are only reordered, not collected again.
    const int32_t tag = SelectedNumber();
    ascending_ = column == sortColumn_ ? !ascending_ : true;
    sortColumn_ = column;
    Sort();
    if (selected_ >= 0)
        for (size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].Tag == tag) selected_ = static_cast<int32_t>(r);
    if (RowsChanged) RowsChanged();
}

// Acts like a user's click, including the refresh, but does nothing when the tick is already as
// wanted.
void ThingListLogic::SetBox(Box box, bool ticked) {
    if (boxes_[box].Ticked == ticked) return;
    boxes_[box].Ticked = ticked;
    BoxClicked(box);
}

// Expects the box to hold its new tick already. If the click emptied a group, a substitute is
// ticked through SetBox, which calls back here and refreshes; returning at once avoids a second
// refresh. Unticking Live while Dead is clear thus ticks Dead and lists once.
void ThingListLogic::BoxClicked(Box box) {
    auto any = [&](std::initializer_list<Box> group) {
        return std::any_of(group.begin(), group.end(), [&](Box b) { return boxes_[b].Ticked; });
    };
    auto usable = [&](Box b) { return boxes_[b].Enabled && boxes_[b].Visible; };
    switch (box) {
        case Live:
        case Dead:
            if (!any({Live, Dead})) return SetBox(box == Live ? Dead : Live, true);
            break;
        case Global:
        case ModuleLevel:
        case Local:
            // While Local is visible the substitute moves from Global to ModuleLevel to Local and
            // back to Global; otherwise Global and ModuleLevel replace each other.
            if (!any({Global, ModuleLevel, Local}))
                return SetBox(box == Global           ? ModuleLevel
                              : box == Local          ? Global
                              : boxes_[Local].Visible ? Local
                                                      : Global,
                              true);
            break;
        case Internal:
            // Params and Local follow Internal because Fill lists neither without it. Their ticks
            // are kept for when it returns. If the group check below ticks Internal again, the
            // nested call enables them again.
            boxes_[Params].Enabled = boxes_[Internal].Ticked;
            if (boxes_[Local].Visible) boxes_[Local].Enabled = boxes_[Internal].Ticked;
            [[fallthrough]];
        case Exposed:
        case Binaries:
            if (!any({Exposed, Internal, Binaries})) {
                if (box == Binaries) return SetBox(Internal, true);
                if (box == Exposed) return SetBox(usable(Binaries) ? Binaries : Internal, true);
                // When neither Exposed nor Binaries can take over, Internal itself is ticked
                // again, which undoes the click.
                return SetBox(boxes_[Exposed].Enabled ? Exposed
                              : usable(Binaries)      ? Binaries
                                                      : Internal,
                              true);
            }
            break;
        case Consts:
        case Variables:
        case Params:
            if (!any({Consts, Variables, Params})) {
                // The box ticked by code refreshes by its own click.
                return SetBox(box == Consts ? Variables : box == Params ? Consts : Params, true);
            }
            break;
        default:
            break;
    }
    ShowData();
}

// Show takes a kind and then a number: 1 module-level identifier, 2 local identifier, 3 procedure,
// 4 record, 5 module. Kind 5 is given a VBModules index, so a structure's logical module number is
// first turned into its main module.
void ThingListLogic::ViewDeclaration() const {
    const int32_t tag = SelectedNumber();
    if (tag == 0 || !Show) return;
    switch (style_) {
        case 0:
            Show(tag > 0 ? 1 : 2, tag > 0 ? tag : -tag);
            break;
        case 1:
            if (tag > 0) Show(3, tag);
            break;
        case 2:
            if (tag < 0)
                Show(4, -tag);
            else
                Show(5, LogModules()[tag].MainVBModule);
            break;
        default:
            if (tag > 0) Show(5, tag);
            break;
    }
}

// The number comes first here and the kinds differ from those of Show: a procedure is 5, a record
// 3 and a logical module 6. Kind 6 takes a LogModules index, so style 3 converts the opposite way:
// module 12 with LogModule 4 asks for number 4.
void ThingListLogic::ShowReferences() const {
    const int32_t tag = SelectedNumber();
    if (tag == 0) return;
    switch (style_) {
        case 0:
            XRefModule::ShowReferences(tag > 0 ? tag : -tag, tag > 0 ? 1 : 2);
            break;
        case 1:
            if (tag > 0) XRefModule::ShowReferences(tag, 5);
            break;
        case 2:
            XRefModule::ShowReferences(tag < 0 ? -tag : tag, tag < 0 ? 3 : 6);
            break;
        default:
            if (tag > 0 && VBModules()[tag].LogModule > 0)
                XRefModule::ShowReferences(VBModules()[tag].LogModule, 6);
            break;
    }
}

void ThingListLogic::Report() const {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(kCaptions[static_cast<size_t>(style_)]);
    StdOutModule::Italics(true);
    const bool g = On(Global), m = On(ModuleLevel), l = On(Local);
    std::u16string scope = g && m && l ? u"Scope: Global, module-level and local"
                           : g && m    ? u"Scope: Global and module-level"
                           : g && l    ? u"Scope: Global and local"
                           : m && l    ? u"Scope: Module-level and local"
                           : g         ? u"Scope: Global"
                           : m         ? u"Scope: Module-level"
                                       : u"Scope: Local";
    StdOutModule::PrintLine(scope);
    StdOutModule::PrintLine(On(Live) && On(Dead) ? u"Live and dead definitions"
                            : On(Live)           ? u"Live definitions only"
                                                 : u"Dead definitions only");
    if (filterColumn_ >= 0)
        StdOutModule::PrintLine(std::u16string(kHeaders[static_cast<size_t>(filterColumn_)]) + u": " +
                                pattern_);
    StdOutModule::PrintLine(u"Sorted by column '" +
                            std::u16string(kHeaders[static_cast<size_t>(sortColumn_)]) + u"'");
    StdOutModule::Italics(false);
    StdOutModule::PrintLine();
    StdOutModule::TableStart({20, 20, 20, 20});
    // The declaration column is left out of the report, though it can still be the filter or sort
    // column named above; CopyText includes it.
    StdOutModule::TablePrint(true, {std::u16string(kHeaders[0]), std::u16string(kHeaders[1]),
                                    std::u16string(kHeaders[2]), std::u16string(kHeaders[3])});
    for (const ThingRow& row : rows_)
        StdOutModule::TablePrint(false, {row.Texts[0], row.Texts[1], row.Texts[2], row.Texts[3]});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
    StdOutModule::Bold(true);
    StdOutModule::PrintLine(Number(static_cast<int64_t>(rows_.size())) + u" listed");
    StdOutModule::Bold(false);
    StdOutModule::EndReport();
}

std::u16string ThingListLogic::CopyText() const {
    std::u16string text;
    // The lambda is generic so that the fixed headers and a row's texts can share it. Cells are
    // parted by tabs, and each line, the last one too, ends in a carriage return and line feed.
    auto line = [&](auto&& cells) {
        for (size_t c = 0; c < 5; ++c) {
            if (c) text += u'\t';
            text += cells[c];
        }
        text += u"\r\n";
    };
    line(kHeaders);
    for (const ThingRow& row : rows_) line(row.Texts);
    return text;
}

}  // namespace codrovan
