/*
 * Joins physical modules into logical ones, so that the parts of a partial class or of a namespace
 * share one record, and answers questions about the result. BuildLogModules resets the table and
 * comes first: it numbers qualified names, lets FindPartialLogModule pick the record a further
 * part belongs to, has AddLogModule merge the part in, then fills scopes, parents and member
 * lists. Queries read that table, many through Rec, and walk base, parent or holder links with a
 * guard against cycles. Some answers rest on later passes over the same records, as
 * IsInterfaceModule does on MarkImplementedInterfaces. The step counter, the file index and the
 * descendant flag live in the current AnalysisContext.
 */
#include "tables/modLogModule.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <iterator>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/CaseFold.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Services.h"
#include "tables/TypeRefInfo.h"
#include "tables/Types.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::modLogModule {

namespace {

// The modifier letter of a part declared partial. It is read from the physical module's letters,
// because NormalizeModifierLetters drops it from those of the logical module.
constexpr char16_t kPartialLetter = u'\u00BD';

bool Valid(int32_t logModuleNr) {
    return LogModules().IsValid(logModuleNr);
}

// Entry 0 and numbers outside the table read as the empty record.
const LogModuleRecord& Rec(int32_t logModuleNr) {
    // Queries can thus be asked about any number without a check of their own; code that writes
    // must test Valid first, or it would change the shared entry 0.
    return Valid(logModuleNr) ? LogModules()[logModuleNr] : LogModules()[0];
}

// Goes from the logical module to its main part and on to that part's file. A broken link on the
// way gives FileKind::None, which matches none of the kinds the callers test for.
FileKind MainFileKind(int32_t logModuleNr) {
    int32_t main = Rec(logModuleNr).MainVBModule;
    if (!VBModules().IsValid(main)) return FileKind::None;
    int32_t file = VBModules()[main].File;
    return Files().IsValid(file) ? Files()[file].Kind : FileKind::None;
}

// Both ends belong to the range.
bool VersionBetween(VBVersionCode v, VBVersionCode low, VBVersionCode high) {
    return v >= low && v <= high;
}

// Counts the control records looked at by CollectContainingForms, summed over the whole analysis;
// ContainingFormSteps reads it.
struct ContainingFormSearch {
    int64_t steps = 0;
};

// Passes over the whole control table once for each module it visits, going up from a user control
// to the modules that hold it. A form may be added several times; GetContainingForms removes the
// repeats.
void CollectContainingForms(int32_t logModuleNr, std::unordered_set<int32_t>& visited,
                            std::vector<int32_t>& forms) {
    visited.insert(logModuleNr);
    // Counted up front, as the loop below has no early exit: with 200 controls, a user control
    // that sits on one other user control costs 2 passes, 400 steps.
    AnalysisContext::Current().Part<ContainingFormSearch>().steps += Ctrls().Count();
    for (int32_t ctrlNr = 1; ctrlNr <= Ctrls().Count(); ++ctrlNr) {
        // Keeps the controls whose class is this module, that is, the places where it is put to
        // use.
        if (Ctrls()[ctrlNr].ClassModule != logModuleNr) continue;
        int32_t holder = CtrlMod::GetLogModuleNr(ctrlNr);
        // A control without a holder, or one held by the module itself, leads to no form.
        if (holder == logModuleNr || holder == 0) continue;
        if (IsForm(holder)) forms.push_back(holder);
        // Each user control is walked once per call, so controls that contain each other end.
        else if (IsUserControl(holder) && !visited.count(holder))
            CollectContainingForms(holder, visited, forms);
    }
}

// The number of a dotted text's parts, numbered within the name numbered base (0: none); letter
// case ignored.
int32_t NumberParts(int32_t base, std::u16string_view text) {
    // The number of a text stands for its whole path. With an empty map and base 0, "A.B" makes
    // the keys "0:a" and "1:b", numbered 1 and 2; "a.C" then finds "0:a" as 1 and adds "1:c" as 3.
    LogModuleTable& table = LogModules();
    // Each part's key is written in one room, the part lowered as it is copied there: a library's
    // modules are numbered by the thousand. A key the map holds already stays in the room for the
    // next part (try_emplace takes it only when it is new).
    std::u16string key;
    // Ends at the part with no dot after it. An empty text is one empty part and gets a number
    // too, so the result is not 0 even then.
    for (size_t start = 0;;) {
        const size_t dot = text.find(u'.', start);
        const std::u16string_view part =
            text.substr(start, dot == std::u16string_view::npos ? std::u16string_view::npos : dot - start);
        // An int32_t takes at most 11 characters with its sign, so to_chars cannot run out of room
        // and its error code need not be read.
        char digits[16];
        char* const digitsEnd = std::to_chars(std::begin(digits), std::end(digits), base).ptr;
        const auto digitCount = static_cast<size_t>(digitsEnd - std::begin(digits));
        key.resize(digitCount + 1 + part.size());
        std::copy(std::begin(digits), digitsEnd, key.begin());
        // The colon keeps number and part apart: without it, base 1 with part "2a" and base 12
        // with part "a" would give the same key.
        key[digitCount] = u':';
        std::transform(part.begin(), part.end(), key.begin() + static_cast<std::ptrdiff_t>(digitCount) + 1,
                       CaseFold::Lower);
        ++table.QualifiedNameSteps;
        // A new key gets the map's size before the insertion plus 1, so numbers run from 1 without
        // gaps and 0 stays free to mean none. This holds as long as keys are not removed one by
        // one.
        base = table.QualifiedNameParts
                   .try_emplace(std::move(key), static_cast<int32_t>(table.QualifiedNameParts.size()) + 1)
                   .first->second;
        if (dot == std::u16string_view::npos) return base;
        start = dot + 1;
    }
}

// The number of modVBModule::VBModuleQualifiedName of the physical module: equal numbers for
// names equal but for letter case. The chain of parents is numbered from the top without
// recursion, each module once.
int32_t QualifiedNameNumber(int32_t vbModuleNr) {
    // A number outside the table is treated as a module with an empty name.
    if (!VBModules().IsValid(vbModuleNr)) return NumberParts(0, u"");
    LogModuleTable& table = LogModules();
    std::vector<int32_t>& numbers = table.QualifiedNameOfVBModule;
    // The cache is indexed by physical module number, hence the extra cell for 0. A cell of 0
    // means not numbered yet, and growing the vector keeps the numbers already given.
    if (numbers.size() <= static_cast<size_t>(VBModules().Count()))
        numbers.resize(static_cast<size_t>(VBModules().Count()) + 1, 0);
    // Root namespaces go in front of names only when there are several projects. The numbers are
    // cached, so the project table has to be complete before the first call.
    const bool withRootNamespace = Projs().Count() > 1;
    // As the qualified name is built: a parent before its child counts, an assembly does not.
    auto parentOf = [](int32_t nr) {
        // Asking for a parent number below the child's makes each step go down, so the chain ends
        // even when Parent links form a circle.
        const VBModuleRecord& rec = VBModules()[nr];
        return rec.Parent > 0 && rec.Parent < nr && VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly
                   ? rec.Parent
                   : 0;
    };
    // Collected from the module up to the first ancestor that has a number or has no parent; the
    // loop after it runs backwards, so a parent's number is there before its child reads it.
    std::vector<int32_t> chain;
    for (int32_t nr = vbModuleNr; nr != 0 && numbers[static_cast<size_t>(nr)] == 0; nr = parentOf(nr))
        chain.push_back(nr);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const VBModuleRecord& rec = VBModules()[*it];
        int32_t base = 0;
        if (const int32_t parent = parentOf(*it); parent != 0) {
            // The parent's number already covers the names above it, so the child adds just its
            // own: with the parent numbered 7, a module "C" is looked up as "7:c".
            base = numbers[static_cast<size_t>(parent)];
        } else if (withRootNamespace && !rec.IsLibrary) {
            const int32_t projNr = FileModule::GetProjNr(rec.File);
            if (Projs().IsValid(projNr) && !Projs()[projNr].RootNamespace.empty())
                base = NumberParts(0, Projs()[projNr].RootNamespace);
        }
        // A name that itself has dots is split as well, so "X.Y" in one module gets the number of
        // a "Y" nested in an "X".
        numbers[static_cast<size_t>(*it)] = NumberParts(base, rec.Name);
    }
    return numbers[static_cast<size_t>(vbModuleNr)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

void BuildLogModules() {
    // The steps build on each other: scopes, parents and lists need the LogModule number of the
    // physical modules, and the nested lists at the end need the parents. Moving one up would read
    // zeros.
    LogModules().Reset();
    {
        // Holds the name numbers met so far. The first module of a name can have no earlier part,
        // so the search for one is left out; the second "a.b" after an "A.B" does search.
        std::unordered_set<int32_t> seen;
        for (int32_t nr = 1; nr <= VBModules().Count(); ++nr) {
            const int32_t target = seen.insert(QualifiedNameNumber(nr)).second ? 0 : FindPartialLogModule(nr);
            AddLogModule(nr, target);
        }
    }
    // A default scope counts only where no part declared one. That is known once all parts are
    // joined, so this cannot be done in AddLogModule; the first part with a default other than
    // None then decides.
    for (const VBModuleRecord& module : VBModules()) {
        LogModuleRecord& log = LogModules()[module.LogModule];
        if (module.LogModule > 0 && log.Scope == ScopeLevel::None) log.Scope = module.DefaultScope;
    }
    // Runs after the joining, since a nested module must point to its parent's logical number, not
    // the physical one. Where parts differ, the last part in the table decides.
    for (const VBModuleRecord& module : VBModules()) {
        if (module.LogModule <= 0) continue;
        int32_t parent = VBModules().IsValid(module.Parent) ? VBModules()[module.Parent].LogModule : 0;
        LogModules()[module.LogModule].Parent = parent;
    }
    // Gives 0 for a module number outside the table; the procedures, variables and structures
    // concerned are then gathered in the lists of entry 0.
    auto logOf = [](int32_t vbModuleNr) {
        return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
    };
    for (ProcRecord& proc : Procs()) proc.LogModuleNr = logOf(proc.VBModuleNr);
    // Numbers are added in rising order. FirstProc and LastProc take the ends of this list as the
    // lowest and highest number, so the order must stay.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        LogModules()[Procs()[nr].LogModuleNr].ProcList.push_back(nr);
    for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
        LogModules()[logOf(Idents()[nr].VBModuleNr)].IdentList.push_back(nr);
    for (int32_t nr = 1; nr <= Structs().Count(); ++nr)
        LogModules()[logOf(Structs()[nr].VBModuleNr)].StructList.push_back(nr);
    // Works from the finished Parent values, so a nested module made of several parts is listed
    // once.
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) {
        int32_t parent = LogModules()[nr].Parent;
        if (parent > 0 && Valid(parent)) LogModules()[parent].NestedList.push_back(nr);
    }
}

// Merges a physical module into the given logical one, or into a new one when the number is 0 or
// not in the table. Returns the logical number, or 0 when the physical module does not exist.
// Calls follow the order of the parts, and several fields depend on which part came first or last.
int32_t AddLogModule(int32_t vbModuleNr, int32_t logModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    bool isNew = logModuleNr == 0 || !Valid(logModuleNr);
    if (isNew) {
        logModuleNr = LogModules().Append();
        // Only a new record is entered here. Further parts were matched by the same name number,
        // so they are found under the entry of the first.
        LogModules().QualifiedNameIndex[QualifiedNameNumber(vbModuleNr)].push_back(logModuleNr);
    }
    LogModuleRecord& log = LogModules()[logModuleNr];
    log.Name = module.Name;
    ++log.PartCount;
    // The first part that declares a scope decides; parts after it do not change it.
    if (isNew || log.Scope == ScopeLevel::None) log.Scope = module.DeclaredScope;
    // The three fields are replaced together, so that name, procedure and variable come from the
    // same part.
    if (!module.DefaultMemberName.empty()) {
        log.DefaultMemberName = module.DefaultMemberName;
        log.DefaultMemberProc = module.DefaultMemberProc;
        log.DefaultMemberIdent = module.DefaultMemberIdent;
    }
    // A generated part becomes the main one only if it comes first. Designer part, then
    // handwritten part: the second takes over. The other way round, the first stays.
    if (isNew || !module.Generated) log.MainVBModule = vbModuleNr;
    if (isNew) {
        // 0 means library parts only, 2 source parts only and 1 both. A 1 does not change again,
        // since the test below looks for 2 or 0.
        log.SourceState = module.IsLibrary ? 0 : 2;
    } else if ((module.IsLibrary && log.SourceState == 2) || (!module.IsLibrary && log.SourceState == 0)) {
        log.SourceState = 1;
    }
    log.Kind = module.Kind;
    // The letters of the parts are united, so a modifier written on one part holds for the whole
    // module.
    log.ModifierLetters = NormalizeModifierLetters(log.ModifierLetters + module.ModifierLetters);
    log.DesignerGenerated = log.DesignerGenerated || module.DesignerGenerated;
    if (!module.Guid.empty()) log.Guid = module.Guid;
    // The version, and the three flags that follow from it, are those of the part added last.
    log.VBVersion = FileModule::GetVBVersion(module.File);
    if (IsClassicVersion(log.VBVersion)) {
        log.IsNet = log.IsCOMLibrary = log.IsDLL = false;
    } else if (log.VBVersion == VBVersionCode::None) {
        // A file without a VB version is no VB source, so the flags are told from the file, the
        // library test and the module kind instead.
        log.IsNet = Files().IsValid(module.File) && Files()[module.File].IsAssembly;
        log.IsCOMLibrary = modPhysModule::IsInLibraryModule(vbModuleNr);
        log.IsDLL = module.Kind == ModuleKind::Dll;
    } else {
        // VB.NET, including versions newer than those the readers give.
        log.IsNet = true;
        log.IsCOMLibrary = log.IsDLL = false;
    }
    if (!module.InheritsText.empty()) log.InheritsText = module.InheritsText;
    if (!module.ImplementsText.empty()) {
        // Starts with the names earlier parts left and is kept in step by Add, so a long list is
        // not searched anew for each name. Each name that Add accepts must be pushed to
        // ImplementsNames, or the positions would drift from the list.
        ImplementsPositions positions(logModuleNr);
        bool added = false;
        for (const std::u16string& name : SplitTypeNames(module.ImplementsText)) {
            std::u16string trimmed(TextView::Trim(name, TextView::Blanks::SpaceTab));
            if (!positions.Add(trimmed)) continue;
            log.ImplementsNames.push_back(std::move(trimmed));
            added = true;
        }
        // ImplementsModules runs parallel to the names. Growing the list sets all its numbers back
        // to 0, so the names have to be resolved to modules after the last part is added.
        if (added) log.ImplementsModules.assign(log.ImplementsNames.size(), 0);
    }
    // A second part proves the module partial, whatever its letters say.
    if (log.Kind == ModuleKind::Class || log.Kind == ModuleKind::Structure) log.IsPartial = !isNew;
    // Covers a part that stands alone but is declared partial. The letter must be looked for in
    // the physical module, as the joined letters no longer have it.
    if (!log.IsPartial && module.ModifierLetters.find(kPartialLetter) != std::u16string::npos)
        log.IsPartial = true;
    if (!module.TypeParams.empty()) log.IsGeneric = true;
    // The link back is what BuildLogModules and the file index use to go from a part to its
    // logical module.
    VBModules()[vbModuleNr].LogModule = logModuleNr;
    return logModuleNr;
}

// Finds the logical module that a physical one continues, or 0 when it starts its own. Both must
// agree in kind, qualified name and number of type parameters, and their files must pass
// FileModule::IsInSameDazavaz. It sees only modules already added, so parts are added one after
// the other.
int32_t FindPartialLogModule(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    // The oldest project version in which such a module can have several parts: partial classes
    // and structures came with VB2005, namespaces with VB2002. Other kinds are not joined.
    VBVersionCode needed;
    if (module.Kind == ModuleKind::Class || module.Kind == ModuleKind::Structure)
        needed = VBVersionCode::VB2005;
    else if (module.Kind == ModuleKind::Namespace)
        needed = VBVersionCode::VB2002;
    else
        return 0;
    int32_t projNr = FileModule::GetProjNr(module.File);
    if (!Projs().IsValid(projNr) || Projs()[projNr].VBVersion < needed) return 0;
    const int32_t qualified = QualifiedNameNumber(vbModuleNr);
    int32_t typeParams = modVBModule::CountTypeParameters(module.TypeParams);
    // Leaves just the modules of the same qualified name to look at, instead of the whole table.
    auto it = LogModules().QualifiedNameIndex.find(qualified);
    if (it == LogModules().QualifiedNameIndex.end()) return 0;
    for (int32_t nr : it->second) {
        const LogModuleRecord& log = LogModules()[nr];
        // A class and a namespace can share a qualified name and so the same entry of the index.
        if (log.Kind != module.Kind || !TextView::EqualsNoCase(log.Name, module.Name)) continue;
        if (!VBModules().IsValid(log.MainVBModule)) continue;
        if (QualifiedNameNumber(log.MainVBModule) != qualified) continue;
        const VBModuleRecord& main = VBModules()[log.MainVBModule];
        // Types that differ in the number of their type parameters are different types: Box and
        // Box(Of T) are not joined.
        if (modVBModule::CountTypeParameters(main.TypeParams) != typeParams) continue;
        if (FileModule::IsInSameDazavaz(main.File, module.File)) return nr;
    }
    return 0;
}

// Keeps each letter once, at its last place, and drops the partial letter: "abac" becomes "bac".
std::u16string NormalizeModifierLetters(std::u16string_view letters) {
    std::u16string result;
    for (size_t i = 0; i < letters.size(); ++i) {
        char16_t c = letters[i];
        if (c == kPartialLetter) continue;
        if (letters.find(c, i + 1) != std::u16string_view::npos) continue;
        result.push_back(c);
    }
    return result;
}

// Splits at the commas outside parentheses, so that generic arguments stay with their name: "A(Of
// B, C), D" gives "A(Of B, C)" and "D". Blanks after a separator are skipped, but names are not
// trimmed otherwise; AddLogModule and AddImplementsName do that.
std::vector<std::u16string> SplitTypeNames(std::u16string_view text) {
    std::vector<std::u16string> names;
    if (text.empty()) return names;
    // Without a comma the text is one name and is returned as it stands.
    if (text.find(u',') == std::u16string_view::npos) {
        names.emplace_back(text);
        return names;
    }
    std::u16string_view rest = text;
    auto skipBlanks = [&rest] {
        while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    };
    while (!rest.empty()) {
        // The paren is sought before the next comma only: a search of the whole rest for each
        // name made a long list quadratic.
        size_t comma = rest.find(u',');
        size_t paren = rest.substr(0, comma).find(u'(');
        if (paren != std::u16string_view::npos) {
            // The limit keeps remove_prefix within the text, whatever end the group search gives.
            size_t end = std::min(TextView::GroupEnd(rest, paren, TextView::kParentheses), rest.size());
            names.push_back(std::u16string(rest.substr(0, end)));
            rest.remove_prefix(end);
            skipBlanks();
            // The comma after a closing parenthesis belongs to the name just taken; left in place,
            // it would yield an empty name in the next round.
            if (!rest.empty() && rest.front() == u',') rest.remove_prefix(1);
            skipBlanks();
        } else if (comma == std::u16string_view::npos) {
            names.emplace_back(rest);
            rest = {};
        } else {
            names.emplace_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
            skipBlanks();
        }
    }
    return names;
}

// Adds one name, trimmed, unless FindImplementsName knows it. Entry 0 may be written here; other
// numbers outside the table are ignored. The lookup indexes the whole list in each call, so for
// many names an ImplementsPositions kept over the loop, as in AddLogModule, costs less.
void AddImplementsName(int32_t logModuleNr, std::u16string_view name) {
    if (!Valid(logModuleNr) && logModuleNr != 0) return;
    std::u16string trimmed(TextView::Trim(name, TextView::Blanks::SpaceTab));
    if (FindImplementsName(logModuleNr, trimmed) != 0) return;
    LogModuleRecord& log = LogModules()[logModuleNr];
    log.ImplementsNames.push_back(std::move(trimmed));
    // As in AddLogModule, the module numbers start again from 0 when the list grows.
    log.ImplementsModules.assign(log.ImplementsNames.size(), 0);
}

// Gives the position in ImplementsNames counted from 1, or 0 when the name is not there.
int32_t FindImplementsName(int32_t logModuleNr, std::u16string_view name) {
    return ImplementsPositions(logModuleNr).Find(name);
}

// Indexes the module's list twice: by the whole names and by the names before their generic
// arguments. Names are recorded in list order, which makes their count their position.
ImplementsPositions::ImplementsPositions(int32_t logModuleNr) {
    const std::vector<std::u16string>& names = Rec(logModuleNr).ImplementsNames;
    // Half full at most: the table's room is the power of two above twice the names.
    size_t room = 16;
    while (room < 2 * names.size()) room *= 2;
    // 8 names still fit 16 cells; 9 names need 18, so the room becomes 32.
    whole_.Make(room);
    base_.Make(room);
    for (const std::u16string& name : names) Record(name, KeysOf(name));
}

// The room must be a power of two: the probing masks with the size minus 1, and the shift is
// counted from its zero bits. 16 cells give a shift of 60, which leaves the top 4 bits of a 64-bit
// value. The count of used cells is left alone, which Insert relies on when it grows the table.
void ImplementsPositions::Index::Make(size_t room) {
    cells.assign(room, Slot{});
    shift = 64 - std::countr_zero(room);
}

// Probes cell by cell from the hash's home, round the end of the table, until the name or an empty
// cell turns up. At least half of the cells are empty, so the loop ends. Returns the recorded
// position, or 0.
int32_t ImplementsPositions::Lookup(const Index& index, std::u16string_view name, uint64_t hash) const {
    if (index.cells.empty()) return 0;
    const size_t mask = index.cells.size() - 1;
    for (size_t at = index.Home(hash);; at = (at + 1) & mask) {
        const Slot& slot = index.cells[at];
        if (slot.position == 0) return 0;
        // The low 32 bits of the hash and the length turn away nearly all other names before
        // letters are compared.
        if (slot.tag != static_cast<uint32_t>(hash) || slot.length != name.size()) continue;
        // The kept text is lowered already, so just the sought name is lowered, letter by letter
        // and without a copy.
        const char16_t* kept = lowered_.data() + slot.at;
        size_t i = 0;
        while (i < name.size() && CaseFold::Lower(name[i]) == kept[i]) ++i;
        if (i == name.size()) return slot.position;
    }
}

// Enters a name that lies in lowered_ at the given offset. Slots hold offsets, not pointers,
// because lowered_ moves when it grows.
void ImplementsPositions::Insert(Index& index, uint32_t at, uint32_t length, int32_t position,
                                 uint64_t hash) {
    const std::u16string_view name(lowered_.data() + at, length);
    // A name already there keeps its first position. This is common in the index of starts, where
    // "IList(Of A)" and "IList(Of B)" are both "ilist".
    if (Lookup(index, name, hash) != 0) return;
    // Keeps the table half empty, as Lookup needs: with 16 cells, the ninth name makes 18 and the
    // room doubles to 32.
    if (2 * (index.used + 1) > index.cells.size()) {
        std::vector<Slot> old = std::move(index.cells);
        index.Make(std::max<size_t>(16, 2 * old.size()));
        const size_t mask = index.cells.size() - 1;
        for (const Slot& slot : old) {
            if (slot.position == 0) continue;
            // A slot keeps only 32 bits of its hash, too few to find its new home, so the hash is
            // computed again from the kept letters.
            size_t to =
                index.Home(CaseFold::HashLower(std::u16string_view(lowered_.data() + slot.at, slot.length)));
            while (index.cells[to].position != 0) to = (to + 1) & mask;
            index.cells[to] = slot;
        }
    }
    const size_t mask = index.cells.size() - 1;
    size_t to = index.Home(hash);
    while (index.cells[to].position != 0) to = (to + 1) & mask;
    index.cells[to] = {static_cast<uint32_t>(hash), at, length, position};
    ++index.used;
}

ImplementsPositions::NameKeys ImplementsPositions::KeysOf(std::u16string_view name) {
    // The name before its generic arguments is the start of the whole one, and the hash runs
    // unit by unit: the whole name's hash goes on from that of its start.
    const size_t paren = name.find(u'(');
    NameKeys keys;
    // A parenthesis at the very start leaves no name before it, so such a text counts as a whole.
    // "IList(Of T)" has a base of 5.
    keys.base = paren != std::u16string_view::npos && paren >= 1 ? paren : name.size();
    keys.baseHash = CaseFold::HashLower(name.substr(0, keys.base));
    keys.wholeHash = CaseFold::HashLower(name.substr(keys.base), keys.baseHash);
    return keys;
}

int32_t ImplementsPositions::Find(std::u16string_view name, const NameKeys& keys) const {
    // Without generic arguments the start is the whole name, and its hash the whole one's.
    const bool generic = keys.base != name.size();
    // A name with generic arguments is sought by its start alone: "IList(Of A)" finds a recorded
    // "IList(Of B)" or "IList". A plain "IList" is sought among the whole names and finds just
    // "IList".
    return Lookup(generic ? base_ : whole_, name.substr(0, keys.base), keys.baseHash);
}

// Appends the lowered name to the shared text once and enters it in both indexes. The count goes
// up for repeated names too, so that positions stay those of the list.
void ImplementsPositions::Record(std::u16string_view name, const NameKeys& keys) {
    ++count_;
    // Taken before the text grows: this is where the new name begins.
    const auto at = static_cast<uint32_t>(lowered_.size());
    lowered_.resize(lowered_.size() + name.size());
    std::transform(name.begin(), name.end(), lowered_.begin() + at, CaseFold::Lower);
    // Lowering keeps the hash: HashLower lowers each unit, and a lowered unit lowers to itself.
    Insert(whole_, at, static_cast<uint32_t>(name.size()), count_, keys.wholeHash);
    Insert(base_, at, static_cast<uint32_t>(keys.base), count_, keys.baseHash);
}

int32_t ImplementsPositions::Find(std::u16string_view name) const {
    return Find(name, KeysOf(name));
}

// Returns true when the name was new and has been recorded. The keys are computed once and serve
// both the search and the entry.
bool ImplementsPositions::Add(std::u16string_view name) {
    const NameKeys keys = KeysOf(name);
    if (Find(name, keys) != 0) return false;
    Record(name, keys);
    return true;
}

// Sets IsImplemented on the modules that others name in ImplementsModules. It has to run after
// those numbers are resolved; the zeros that stand there before are skipped. Flags are set here
// but not cleared.
void MarkImplementedInterfaces() {
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        for (int32_t target : LogModules()[nr].ImplementsModules)
            if (target > 0 && Valid(target)) LogModules()[target].IsImplemented = true;
}

// Lists each widening CType operator with the type it converts from: one that takes an A and
// returns a B is entered at A, even when it is declared in B. Parameter types must be resolved
// before. Numbers are appended, so a second run would list them twice.
void CollectWideningCTypeOperators() {
    VBVersionCode highest = VBVersionCode::None;
    for (const ProjRecord& proj : Projs()) highest = std::max(highest, proj.VBVersion);
    // The highest version among the projects decides for the whole analysis; up to VB2005 no
    // operators are collected.
    if (highest <= VBVersionCode::VB2005) return;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (!proc.IsOperator || !TextView::EqualsNoCase(proc.Name, u"ctype") ||
            proc.Modifiers.find(u'>') == std::u16string::npos || proc.ParamCount != 1)
            continue;
        if (!LocalIdents().IsValid(proc.FirstParamNr)) continue;
        const IdentRecord& param = LocalIdents()[proc.FirstParamNr];
        if (param.TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) && Valid(param.TypeRefNr))
            LogModules()[param.TypeRefNr].WideningOperators.push_back(nr);
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool IsInterfaceImplemented(int32_t logModuleNr) {
    return Rec(logModuleNr).IsImplemented;
}

// Looks at the names the module itself implements, not at those of its bases.
bool ImplementsModule(int32_t logModuleNr, int32_t otherNr) {
    const auto& modules = Rec(logModuleNr).ImplementsModules;
    return std::find(modules.begin(), modules.end(), otherNr) != modules.end();
}

// The module kind decides where it says enough. A SourceFile takes its type from the kind of its
// main part's file instead, so the same kind can come out as form, class or module.
UnifiedModuleType GetUnifiedType(int32_t logModuleNr) {
    switch (Rec(logModuleNr).Kind) {
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::Dll:
        case ModuleKind::NetAssembly:
            return UnifiedModuleType::Library;
        case ModuleKind::Class:
            return UnifiedModuleType::Class;
        case ModuleKind::Structure:
            return UnifiedModuleType::Structure;
        case ModuleKind::Module:
            return UnifiedModuleType::Module;
        case ModuleKind::Namespace:
            return UnifiedModuleType::Namespace;
        case ModuleKind::Interface:
            return UnifiedModuleType::Interface;
        // Leaves the first switch for the second one, which goes by the file.
        case ModuleKind::SourceFile:
            break;
        default:
            return UnifiedModuleType::Other;
    }
    switch (MainFileKind(logModuleNr)) {
        case FileKind::Module:
            return UnifiedModuleType::Module;
        case FileKind::Form:
            return UnifiedModuleType::Form;
        case FileKind::UserControl:
            return UnifiedModuleType::UserControl;
        case FileKind::UserDocument:
        case FileKind::Designer:
        case FileKind::PropertyPage:
        case FileKind::Object:
            return UnifiedModuleType::OtherForm;
        case FileKind::Class:
            return UnifiedModuleType::Class;
        case FileKind::LibraryDeclared:
            return UnifiedModuleType::Library;
        default:
            return UnifiedModuleType::Other;
    }
}

std::u16string UnifiedTypeName(UnifiedModuleType type) {
    switch (type) {
        case UnifiedModuleType::Class:
            return u"Class";
        case UnifiedModuleType::Module:
            return u"Module";
        case UnifiedModuleType::Structure:
            return u"Structure";
        case UnifiedModuleType::Interface:
            return u"Interface";
        case UnifiedModuleType::Form:
            return u"Form";
        case UnifiedModuleType::OtherForm:
            return u"Other form";
        case UnifiedModuleType::UserControl:
            return u"UserControl";
        case UnifiedModuleType::Library:
            return u"Library";
        case UnifiedModuleType::Namespace:
            return u"Namespace";
        default:
            return u"Other";
    }
}

namespace {
// The files of each logical module's physical modules, for the tables of the counts it was made of.
struct ModuleFileIndex {
    bool built = false;
    // The table sizes at the time of building. IndexedModuleFiles takes a difference as a sign
    // that the index is out of date; a change that keeps both sizes calls for a new
    // IndexModuleFiles.
    int32_t vbModules = 0, logModules = 0;
    std::vector<std::vector<int32_t>> files;
};
// Built over the tables of the current analysis: it belongs to their context.
ModuleFileIndex& FileIndex() {
    return AnalysisContext::Current().Part<ModuleFileIndex>();
}
}  // namespace

// Lists each logical module's files without repeats, so that IsInDazavaz need not pass over all
// physical modules. Runs once the modules are joined.
void IndexModuleFiles() {
    ModuleFileIndex& index = FileIndex();
    index.files.assign(static_cast<size_t>(LogModules().Count()) + 1, {});
    for (const VBModuleRecord& module : VBModules()) {
        if (!Valid(module.LogModule)) continue;
        auto& files = index.files[static_cast<size_t>(module.LogModule)];
        if (std::find(files.begin(), files.end(), module.File) == files.end()) files.push_back(module.File);
    }
    index.vbModules = VBModules().Count();
    index.logModules = LogModules().Count();
    index.built = true;
}

// Returns nullptr when the module is not in the table, or the index was not built or no longer
// fits the table sizes. The list belongs to the index, so the pointer must not be kept over the
// next IndexModuleFiles.
const std::vector<int32_t>* IndexedModuleFiles(int32_t logModuleNr) {
    if (!Valid(logModuleNr)) return nullptr;
    const ModuleFileIndex& index = FileIndex();
    if (!index.built || index.vbModules != VBModules().Count() || index.logModules != LogModules().Count())
        return nullptr;
    return &index.files[static_cast<size_t>(logModuleNr)];
}

// True as soon as one part's file passes FileModule::IsInDazavaz for the project. Without a usable
// index it goes through the physical modules and comes to the same answer, just slower.
bool IsInDazavaz(int32_t logModuleNr, int32_t projNr) {
    if (!Valid(logModuleNr)) return false;
    if (const std::vector<int32_t>* files = IndexedModuleFiles(logModuleNr)) {
        for (const int32_t file : *files)
            if (FileModule::IsInDazavaz(file, projNr)) return true;
        return false;
    }
    for (const VBModuleRecord& module : VBModules())
        if (module.LogModule == logModuleNr && FileModule::IsInDazavaz(module.File, projNr)) return true;
    return false;
}

int32_t FirstProc(int32_t logModuleNr) {
    const auto& list = Rec(logModuleNr).ProcList;
    return list.empty() ? 0 : list.front();
}

int32_t LastProc(int32_t logModuleNr) {
    const auto& list = Rec(logModuleNr).ProcList;
    return list.empty() ? 0 : list.back();
}

namespace {

// The search of FindDefaultProcedureNr through base interfaces, which may name several each.
int32_t DefaultProcedureThroughInterfaces(int32_t logModuleNr) {
    // The visited set keeps inheritance cycles that are not broken yet from looping.
    std::unordered_set<int32_t> visited;
    std::vector<int32_t> pending{logModuleNr};
    while (!pending.empty()) {
        int32_t nr = pending.back();
        pending.pop_back();
        // Numbers are pushed unchecked and tested here, so bad ones and modules met before drop
        // out in one place.
        if (!Valid(nr) || !visited.insert(nr).second) continue;
        const LogModuleRecord& log = LogModules()[nr];
        if (log.DefaultMemberProc != 0) return log.DefaultMemberProc;
        if (log.BaseModule != 0) {
            // With a base class, the walk goes on there and the module's interfaces are not looked
            // at.
            pending.push_back(log.BaseModule);
            continue;
        }
        // Pushed in reverse because the last one in is taken first: for interfaces 4 and 7, 4 and
        // the bases of 4 are searched before 7.
        for (auto it = log.InheritedInterfaces.rbegin(); it != log.InheritedInterfaces.rend(); ++it)
            pending.push_back(*it);
    }
    return 0;
}

}  // namespace

// Returns the default member nearest to the module, so one declared in a derived class hides that
// of its base; 0 when there is none.
int32_t FindDefaultProcedureNr(int32_t logModuleNr) {
    // Phase 2 asks this at nearly every use of an object, and nearly every walk is a step or two
    // along base classes: those are followed without a set or a list of modules to visit. A
    // module without a base class but with base interfaces hands the walk to the search of
    // several ways, from the start again (the modules passed had no default member).
    ChainCycleMark mark;
    for (int32_t nr = logModuleNr; Valid(nr) && !mark.CameRound(nr);) {
        const LogModuleRecord& log = LogModules()[nr];
        if (log.DefaultMemberProc != 0) return log.DefaultMemberProc;
        if (log.BaseModule == 0)
            return log.InheritedInterfaces.empty() ? 0 : DefaultProcedureThroughInterfaces(logModuleNr);
        nr = log.BaseModule;
    }
    return 0;
}

// Picks the procedure that runs for a use: 1 reads, 2 assigns a value, 3 assigns with Set. A
// NetProperty holds its accessors in one procedure and is returned for each use. An ordinary
// procedure can only be read, and only when it is a function. 0 means no accessor fits.
int32_t GetAccessorForUse(int32_t procNr, int32_t use) {
    if (!Procs().IsValid(procNr) || use < 1 || use > 3) return 0;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.PropertyKind == PropertyKind::NetProperty) return procNr;
    if (proc.PropertyKind != PropertyKind::None) {
        auto accessors = ProcModule::GetPropertyAccessors(procNr);  // Get, Set, Let
        if (use == 1) return accessors[0];
        // A value assignment prefers Let and falls back to Set; a Set assignment has no such
        // fallback.
        if (use == 2) return accessors[2] != 0 ? accessors[2] : accessors[1];
        return accessors[1];
    }
    return use == 1 && proc.IsFunction ? procNr : 0;
}

// Can be 0 although a default member exists, for instance when a property has no accessor for that
// use.
int32_t GetDefaultProcedureNr(int32_t logModuleNr, int32_t use) {
    int32_t procNr = FindDefaultProcedureNr(logModuleNr);
    return procNr == 0 ? 0 : GetAccessorForUse(procNr, use);
}

bool HasChildren(int32_t logModuleNr) {
    return Rec(logModuleNr).DescendantCount >= 1;
}

namespace {

// Belongs to the analysis context, so the mark of one analysis does not carry over to another.
struct DescendantLists {
    bool built = false;
};

}  // namespace

void MarkDescendantListsBuilt() {
    AnalysisContext::Current().Part<DescendantLists>().built = true;
}

bool DescendantListsBuilt() {
    return AnalysisContext::Current().Part<DescendantLists>().built;
}

// DescendantCount serves here just to leave early; the result is counted by asking InheritsFrom of
// each module. That makes a pass over the table with a chain walk for each entry, so keep it out
// of inner loops.
int32_t CountDescendants(int32_t logModuleNr) {
    if (Rec(logModuleNr).DescendantCount < 1) return 0;
    int32_t count = 0;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        if (nr != logModuleNr && InheritsFrom(logModuleNr, nr)) ++count;
    return count;
}

// Looks one level up, at the base class and the inherited interfaces. The module comes first here,
// while InheritsFrom takes the base first.
bool InheritsDirectly(int32_t logModuleNr, int32_t otherNr) {
    const LogModuleRecord& log = Rec(logModuleNr);
    if (log.BaseModule == otherNr) return true;
    return std::find(log.InheritedInterfaces.begin(), log.InheritedInterfaces.end(), otherNr) !=
           log.InheritedInterfaces.end();
}

// Follows BaseModule alone, not interfaces. A module counts as inheriting from itself, which is
// why CountDescendants leaves out the module it was asked about.
bool InheritsFrom(int32_t baseNr, int32_t logModuleNr) {
    if (baseNr == logModuleNr) return true;
    // A chain that returns to a module already passed is a cycle (a module naming itself as its
    // base among them) and does not reach the base. The override search asks this of every module
    // for each overridable procedure, so the walk keeps no set of the modules passed.
    ChainCycleMark mark(logModuleNr);
    for (int32_t nr = logModuleNr; Valid(nr);) {
        nr = LogModules()[nr].BaseModule;
        // At the end of a chain nr is 0; asked about base 0, this must not pass for a match.
        if (nr == baseNr) return nr != 0;
        if (mark.CameRound(nr)) return false;
    }
    return false;
}

bool IsOrInheritsName(std::u16string_view typeName, int32_t logModuleNr) {
    return IsOrInheritsAnyName({&typeName, 1}, logModuleNr);
}

bool IsOrInheritsAnyName(std::span<const std::u16string_view> typeNames, int32_t logModuleNr) {
    // A cycle is told as InheritsFrom tells it, by a mark: the name and form checks ask this for
    // every module, and a set of the passed modules was most of their cost.
    ChainCycleMark mark;
    // Each module's own name and its base text are both compared, so a base that is not in the
    // table is still recognised by the name written in the source.
    for (int32_t nr = logModuleNr; Valid(nr) && !mark.CameRound(nr); nr = LogModules()[nr].BaseModule) {
        const LogModuleRecord& log = LogModules()[nr];
        for (const std::u16string_view typeName : typeNames)
            if (TextView::EqualsNoCase(log.Name, typeName) ||
                TextView::EqualsNoCase(log.InheritsText, typeName))
                return true;
    }
    return false;
}

// The module itself is not tested, just those around it. The step limit is the number of modules,
// which no chain without a circle can exceed.
bool IsNestedIn(int32_t outerNr, int32_t logModuleNr) {
    int32_t steps = LogModules().Count();
    for (int32_t nr = Rec(logModuleNr).Parent; nr != 0 && steps-- > 0; nr = Rec(nr).Parent)
        if (nr == outerNr) return true;
    return false;
}

// The smallest scope among the module and those around it. The order of the ScopeLevel values is
// thus part of the rule: the tighter scope must have the lower value.
ScopeLevel EffectiveScope(int32_t logModuleNr) {
    ScopeLevel scope = Rec(logModuleNr).Scope;
    int32_t steps = LogModules().Count();
    for (int32_t nr = Rec(logModuleNr).Parent; nr != 0 && steps-- > 0; nr = Rec(nr).Parent)
        scope = std::min(scope, Rec(nr).Scope);
    return scope;
}

bool IsAttributeClass(int32_t logModuleNr) {
    // The procedure checks and the dead-code pass ask this for each procedure: the chain of base
    // modules is walked as InheritsFrom walks it, a cycle told by a mark instead of a set of the
    // modules passed, and the root's base text compared without a lowered copy.
    // With the framework read, Attribute is a module of its own, whose base is Object: a class
    // whose base is read from an assembly is an attribute class when it names Attribute as its
    // base, as one whose base is not read is. Walked on to Object, no attribute class of a VB.NET
    // project was one, and the properties and constructors that its uses set were dead.
    const auto namesAttribute = [](const LogModuleRecord& rec) {
        return TextView::EqualsNoCase(rec.InheritsText, u"system.attribute") ||
               TextView::EqualsNoCase(rec.InheritsText, u"attribute");
    };
    int32_t nr = logModuleNr;
    ChainCycleMark mark(logModuleNr);
    // Walks up while a base is known. With A inheriting B, and B inheriting an Attribute read from
    // an assembly, the first step passes B, which is source, and the second ends at B's base text.
    while (Valid(nr) && LogModules()[nr].BaseModule != 0) {
        const LogModuleRecord& rec = LogModules()[nr];
        const LogModuleRecord& base = Rec(rec.BaseModule);
        // SourceState 0 is a module with library parts only, so the base is the framework's and
        // not a project class of the same name.
        if (base.IsNet && base.SourceState == 0 && namesAttribute(rec)) return true;
        nr = rec.BaseModule;
        if (mark.CameRound(nr)) return false;
    }
    // Reached with the top of the chain, whose base was not resolved to a module; its text is all
    // there is to go by.
    return namesAttribute(Rec(nr));
}

// The search starts at the base module, so the module's own member of that name is not found.
// Without a resolved base the answer is false.
bool IsInheritedMemberName(int32_t logModuleNr, std::u16string_view name) {
    const LogModuleRecord& rec = Rec(logModuleNr);
    if (rec.BaseModule == 0) return false;
    // Asked from the child: a base's Private member is no member the child can see or reuse. The
    // class checks ask this of every member of a derived class, and the search compares names
    // without regard to case: the name goes as it is spelled, without a lowered copy.
    int32_t found = 0;
    return DatabaseServices::MemberFind().FindAccessibleMember(rec.BaseModule, name, found, rec.MainVBModule,
                                                               false) != 0;
}

// Meant for classic class modules: a VB.NET class gives false here, whatever its kind.
bool IsClassModule(int32_t logModuleNr) {
    return VersionBetween(Rec(logModuleNr).VBVersion, VBVersionCode::VB4, VBVersionCode::VBA7) &&
           MainFileKind(logModuleNr) == FileKind::Class;
}

bool IsUserControl(int32_t logModuleNr) {
    return VersionBetween(Rec(logModuleNr).VBVersion, VBVersionCode::VB5, VBVersionCode::VBA7) &&
           MainFileKind(logModuleNr) == FileKind::UserControl;
}

// Classic forms are told by the kind of their file, VB.NET forms by a base class of one of the
// names below, at any depth.
bool IsForm(int32_t logModuleNr) {
    const LogModuleRecord& log = Rec(logModuleNr);
    if (!log.IsNet)
        return VersionBetween(log.VBVersion, VBVersionCode::VB3, VBVersionCode::VBA7) &&
               MainFileKind(logModuleNr) == FileKind::Form;
    static constexpr std::u16string_view kFormBases[] = {
        u"system.windows.forms.form", u"system.windows.forms.printpreviewdialog", u"system.windows.window"};
    return IsOrInheritsAnyName(kFormBases, logModuleNr);
}

// Classic VB has no interface declaration, so a source file counts as an interface once another
// module implements it. For those the answer holds after MarkImplementedInterfaces has run.
bool IsInterfaceModule(int32_t logModuleNr) {
    const LogModuleRecord& log = Rec(logModuleNr);
    if (log.Kind == ModuleKind::Interface) return true;
    return log.Kind == ModuleKind::SourceFile && log.IsImplemented;
}

// Tells whether members can be used without naming the module. Number 0, no module, counts as
// global; among libraries just the COM ones do.
bool HasGlobalMembers(int32_t logModuleNr) {
    if (logModuleNr == 0) return true;
    UnifiedModuleType type = GetUnifiedType(logModuleNr);
    if (type == UnifiedModuleType::Module || type == UnifiedModuleType::Namespace) return true;
    return type == UnifiedModuleType::Library && Rec(logModuleNr).IsCOMLibrary;
}

// False also for modules that are no VB.NET class, so a false does not mean that there is a base
// class. Naming Object as the base counts as having none.
bool HasNoBaseClass(int32_t logModuleNr) {
    const LogModuleRecord& log = Rec(logModuleNr);
    if (!log.IsNet || log.Kind != ModuleKind::Class) return false;
    std::u16string inherits = TextView::Lower(TextView::Trim(log.InheritsText, TextView::Blanks::SpaceTab));
    return inherits.empty() || inherits == u"object" || inherits == u"system.object";
}

bool IsMustInherit(int32_t logModuleNr) {
    return Rec(logModuleNr).ModifierLetters.find(ModifierLetters::MustInherit) != std::u16string::npos;
}

bool IsNotInheritable(int32_t logModuleNr) {
    return Rec(logModuleNr).ModifierLetters.find(ModifierLetters::NotInheritable) != std::u16string::npos;
}

int32_t FindFinalizeProcedure(int32_t logModuleNr) {
    for (int32_t nr : Rec(logModuleNr).ProcList)
        if (Procs()[nr].Role == ProcRole::Finalizer) return nr;
    return 0;
}

// Tells whether a derived class outside can reach a constructor. One Public, Protected or
// Protected Friend constructor is enough; without a declared one the implicit constructor serves,
// so the answer is true.
bool HasInheritableConstructor(int32_t logModuleNr) {
    bool any = false;
    for (int32_t nr : Rec(logModuleNr).ProcList) {
        const ProcRecord& proc = Procs()[nr];
        if (proc.Role != ProcRole::Constructor) continue;
        any = true;
        if (proc.Scope == ScopeLevel::Protected || proc.Scope == ScopeLevel::ProtectedFriend ||
            proc.Scope == ScopeLevel::Public)
            return true;
    }
    return !any;
}

// Fills forms with the numbers in rising order, each once, and returns how many there are. What
// the vector held before is dropped.
int32_t GetContainingForms(int32_t logModuleNr, std::vector<int32_t>& forms) {
    forms.clear();
    std::unordered_set<int32_t> visited;
    CollectContainingForms(logModuleNr, visited, forms);
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return static_cast<int32_t>(forms.size());
}

int64_t ContainingFormSteps() {
    return AnalysisContext::Current().Part<ContainingFormSearch>().steps;
}

// The sign tells the cases apart: one form gives its number, none gives 0 and three give -3.
int32_t GetContainingForm(int32_t logModuleNr) {
    std::vector<int32_t> forms;
    int32_t count = GetContainingForms(logModuleNr, forms);
    return count == 1 ? forms.front() : -count;
}

// Marks the module and those its variables have as type, and so on from there. The flag doubles as
// the list of modules visited: circles end, and later calls stop at modules already marked. A flag
// set beforehand by other means would cut the walk short.
void MarkUsedByExposed(int32_t logModuleNr) {
    std::vector<int32_t> pending{logModuleNr};
    while (!pending.empty()) {
        int32_t nr = pending.back();
        pending.pop_back();
        if (!Valid(nr) || LogModules()[nr].UsedByExposed) continue;
        LogModules()[nr].UsedByExposed = true;
        for (int32_t identNr : LogModules()[nr].IdentList) {
            const IdentRecord& ident = Idents()[identNr];
            if (ident.TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule))
                pending.push_back(ident.TypeRefNr);
        }
    }
}

// Copies the first link to the other module into link; when there is none, link keeps its old
// content. Entry 0 can have links and is accepted.
bool GetModuleLink(int32_t logModuleNr, int32_t otherNr, ModuleLinkRecord& link) {
    if (!Valid(logModuleNr) && logModuleNr != 0) return false;
    for (const ModuleLinkRecord& entry : LogModules()[logModuleNr].Links) {
        if (entry.Other == otherNr) {
            link = entry;
            return true;
        }
    }
    return false;
}

bool IsStartupModule(int32_t logModuleNr) {
    // A project without a start module may hold 0 here, which must not match.
    if (logModuleNr == 0) return false;
    for (const ProjRecord& proj : Projs())
        if (proj.StartUpLogModNr == logModuleNr) return true;
    return false;
}

// ---- Operations over the views

void StoreWidensToLists() {
    // Without a project of VB2002 or later the WidensTo lists are left as they are. Otherwise Mark
    // is cleared in all modules before one walk object is used for the whole table.
    VBVersionCode highest = VBVersionCode::None;
    for (int32_t nr = 1; nr <= Projs().Count(); ++nr) highest = std::max(highest, Projs()[nr].VBVersion);
    if (highest < VBVersionCode::VB2002) return;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) LogModules()[nr].Mark = false;
    WidensToWalk walk;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        LogModules()[nr].WidensTo = walk.EntriesOf(LogModInfo(nr).TypeRefInfo());
}

std::u16string LogModuleDeclaration(int32_t logModuleNr, bool qualified) {
    // Puts together modifiers, kind, name and type parameters. The last two belong to the main
    // part, unless the qualified name is asked for. No blank is added between modifiers and kind.
    const LogModuleRecord& rec = Rec(logModuleNr);
    std::u16string text = Types::GetModifierText(rec.ModifierLetters);
    const std::u16string kind = modVBModule::LogModuleKindName(logModuleNr);
    if (!kind.empty()) text += kind + u" ";
    text += qualified ? modVBModule::LogModuleQualifiedName(logModuleNr)
                      : PhysModInfo(rec.MainVBModule).Fullname();
    if (VBModules().IsValid(rec.MainVBModule)) text += VBModules()[rec.MainVBModule].TypeParams;
    return text;
}

// Finds the default procedure that obj!name would call with the name as its text argument. Classic
// and COM modules use the default procedure for reading; in VB.NET modules the default properties
// are searched for one that needs a single argument.
int32_t FindBangDefaultProcedure(int32_t logModuleNr) {
    const LogModuleRecord& rec = Rec(logModuleNr);
    if (!rec.IsNet) {
        if (!rec.IsCOMLibrary &&
            !(rec.VBVersion >= VBVersionCode::VB4 && rec.VBVersion <= VBVersionCode::VBA7))
            return 0;
        const std::optional<ProcInfo> proc = LogModInfo(logModuleNr).DefaultProcedure(1);
        return proc ? proc->Nr() : 0;
    }
    // A parameter of type Object, or without a type, would take the text too, but a String
    // overload found later must win, so it is kept aside. With Item(Object) as 12 and Item(String)
    // as 15 the result is 15; without the latter it is 12.
    int32_t fallback = 0;
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (proc.LogModuleNr != logModuleNr ||
            proc.Modifiers.find(ModifierLetters::Default) == std::u16string::npos)
            continue;
        if (proc.PropertyKind != PropertyKind::Get && proc.PropertyKind != PropertyKind::NetProperty)
            continue;
        if (ProcInfo(procNr).CallParamsRequired(false) != 1) continue;
        // With one argument required but no parameter record to read, the type cannot be checked
        // and the property is accepted.
        if (proc.FirstParamNr <= 0 || !LocalIdents().IsValid(proc.FirstParamNr)) return procNr;
        const std::u16string type = TextView::Lower(LocalIdents()[proc.FirstParamNr].TypeName);
        if (type == u"string" || type == u"system.string") return procNr;
        if (type.empty() || type == u"object" || type == u"system.object") fallback = procNr;
    }
    return fallback;
}

// The same walk as MarkUsedByExposed with a flag of its own, so that modules marked by one do not
// stop the other.
void MarkUsedInInterface(int32_t logModuleNr) {
    std::vector<int32_t> pending{logModuleNr};
    while (!pending.empty()) {
        const int32_t nr = pending.back();
        pending.pop_back();
        if (!Valid(nr) || LogModules()[nr].UsedInAPIInterface) continue;
        LogModules()[nr].UsedInAPIInterface = true;
        for (const int32_t identNr : LogModules()[nr].IdentList) {
            if (!Idents().IsValid(identNr)) continue;
            const IdentRecord& ident = Idents()[identNr];
            if (ident.TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule))
                pending.push_back(ident.TypeRefNr);
        }
    }
}

}  // namespace codrovan::modLogModule
