// Filling the name lookup table that phase 2 asks for every word: every element of the analysis
// tables under its name, at each place (project, file, module, control, namespace, record) from
// which it can be reached, with the kind of visibility it has there.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/semantics/Scope.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"

namespace codrovan::modPhase2LookUp {
namespace {

// Scopes of the table.
constexpr int16_t kLateBound = 2;
constexpr int16_t kProjectVisible = 3;
constexpr int16_t kProjectOwn = 4;
constexpr int16_t kFileImports = 5;
constexpr int16_t kModuleMember = 6;
constexpr int16_t kControlMember = 7;
constexpr int16_t kNamespaceMember = 8;
constexpr int16_t kStructEntry = 9;
constexpr int16_t kNone = 0;

// Result types.
constexpr int16_t kProcedure = 1;
constexpr int16_t kLogModule = 2;
constexpr int16_t kIdent = 4;
constexpr int16_t kStruct = 16;
constexpr int16_t kStructEntryType = 32;
constexpr int16_t kControl = 64;
constexpr int16_t kImportsAlias = 128;
constexpr int16_t kProject = 512;
constexpr int16_t kEvent = 1024;
constexpr int16_t kNamespace = 2048;

// Keyword numbers of the built-in names.
constexpr int32_t kMe = 51, kMyClass = 52, kMyBase = 53, kShow = 59, kControls = 60, kActiveControl = 61,
                  kWidth = 62, kHeight = 63, kKeyPreview = 64, kVisible = 65, kEnabled = 66, kLeft = 67,
                  kTop = 68, kMove = 69, kParent = 70, kUserControl = 71;

bool IsNetProject(int32_t projNr) {
    return IsNetVersion(Projs()[projNr].VBVersion);
}

bool InProject(int32_t fileNr, int32_t projNr) {
    return FileModule::IsInDazavaz(fileNr, projNr);
}

bool HoldsParsedSource(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed && !Files()[fileNr].IsBinary;
}

bool IsVersionCompatibilityFile(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].Kind == FileKind::VersionCompatibilityFile;
}

int32_t FileOfModule(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].File : 0;
}

int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

// A project that holds a file or sees it through a reference.
struct ProjectReach {
    int32_t proj;
    bool in;       // FileModule::IsInDazavaz
    bool visible;  // Scope::IsFileVisibleInDazavaz
};

// What the first build of an analysis keeps for the final one (Builder::Replay): its raw entries
// in the order they were added, where the built-in names of each logical module stand among
// them, where the late-bound names would have gone, and the sizes of the tables it was made of.
struct FirstBuild {
    struct BuiltIns {
        int32_t logModuleNr, from, to;
    };
    std::unique_ptr<NameLookUp::KeptEntries> entries;
    std::vector<BuiltIns> builtIns;
    int32_t lateBoundAt = 0;
    std::array<int32_t, 9> sizes{};
    // The projects that hold or see each file, as far as asked (Builder::Reach): the steps
    // between the builds change neither projects nor files.
    std::vector<std::vector<ProjectReach>> reach;
    std::vector<bool> reachKnown;
    bool askEveryProject = false;
    bool libraryNames = false;

    static std::array<int32_t, 9> Sizes() {
        return {Projs().Count(),     Files().Count(), LogModules().Count(),
                VBModules().Count(), Procs().Count(), Idents().Count(),
                Structs().Count(),   Ctrls().Count(), Namespaces().Count()};
    }
    // Made of the same records, asked the same way.
    bool Serves(const Phase2LookUpOptions& options) const {
        return entries && sizes == Sizes() && askEveryProject == options.AskEveryProject &&
               libraryNames == static_cast<bool>(options.LibraryNameWritten);
    }
};

// What the builds of the current analysis leave for the next one: the visibility questions
// they asked, and the room for raw entries the last one grew to.
struct BuildSteps {
    int64_t visibility = 0;
    int32_t rawRoom = 0;
    // Whether the files write the name of each library procedure and variable, by its number (0:
    // not asked yet, 1: written, 2: not): the builds of an analysis enter the same members, made
    // in phase 1 and never renamed, and each would ask again for every one.
    std::vector<uint8_t> procsWritten, identsWritten;
    // Kept by a first build that was not final, taken by the next build.
    std::unique_ptr<FirstBuild> first;
};
BuildSteps& Steps() {
    return AnalysisContext::Current().Part<BuildSteps>();
}
int64_t& VisibilityStepCount() {
    return Steps().visibility;
}

// What IsVisibleInDazavaz reads of a module alone, the same whichever project asks.
enum class ModuleReach : uint8_t { None, GlobalNameSpace, LibraryGlobalNameSpace, Standard, TypeLibrary };

ModuleReach ReachOfModule(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return ModuleReach::None;
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    if (module.GlobalNameSpace)
        return modPhysModule::IsInLibraryModule(vbModuleNr) ? ModuleReach::LibraryGlobalNameSpace
                                                            : ModuleReach::GlobalNameSpace;
    if (modPhysModule::IsStandardModule(vbModuleNr)) return ModuleReach::Standard;
    if (module.Kind == ModuleKind::COMTypeLibrary) return ModuleReach::TypeLibrary;
    return ModuleReach::None;
}

// IsVisibleInDazavaz with what it reads of the module (ReachOfModule) already known.
bool IsVisibleAs(int32_t projNr, int32_t vbModuleNr, ModuleReach reach, ScopeLevel scope) {
    if (vbModuleNr != 0) {
        if (reach == ModuleReach::None || !Projs().IsValid(projNr)) return false;
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        const auto inOrVisible = [&] {
            return InProject(module.File, projNr) || Scope::IsFileVisibleInDazavaz(module.File, projNr);
        };
        switch (reach) {
            case ModuleReach::GlobalNameSpace:
                if (IsNetProject(projNr) || !inOrVisible()) return false;
                break;
            case ModuleReach::LibraryGlobalNameSpace:
            case ModuleReach::TypeLibrary:
                if (IsNetProject(projNr) || !InProject(module.File, projNr)) return false;
                break;
            case ModuleReach::Standard: {
                const ScopeLevel level = LogModules().IsValid(module.LogModule)
                                             ? LogModules()[module.LogModule].Scope
                                             : ScopeLevel::None;
                bool reached = false;
                if (level == ScopeLevel::Friend)
                    reached = InProject(module.File, projNr);
                else if (level == ScopeLevel::Public)
                    reached = inOrVisible();
                if (!reached) return false;
                // Parents always have smaller numbers, so the walk ends.
                if (module.Parent != 0 &&
                    (module.Parent >= vbModuleNr || !IsVisibleInDazavaz(projNr, module.Parent, level)))
                    return false;
                break;
            }
            case ModuleReach::None:
                return false;
        }
    }
    switch (scope) {
        case ScopeLevel::Friend:
            return InProject(FileOfModule(vbModuleNr), projNr);
        case ScopeLevel::Public:
            return true;
        default:
            return false;
    }
}

class Builder {
  public:
    Builder(NameLookUp& table, bool isFinal, const Phase2LookUpOptions& options)
        : table_(table),
          isFinal_(isFinal),
          options_(options),
          steps_(VisibilityStepCount()),
          procsWritten_(Steps().procsWritten),
          identsWritten_(Steps().identsWritten) {
        const int32_t count = Projs().Count();
        for (const ProjRecord& proj : Projs())
            if (IsNetVersion(proj.VBVersion)) onlyClassic_ = false;
        referencedBy_.resize(static_cast<size_t>(count) + 1);
        for (int32_t p = 1; p <= count; ++p)
            for (const int32_t q : Projs()[p].ReferencedProjNrs)
                if (q >= 1 && q <= count) referencedBy_[static_cast<size_t>(q)].push_back(p);
        for (int32_t p = 1; p <= count; ++p) everyProject_.push_back(p);
        // Sized once: the answers of a file stay where they are while others are added.
        reach_.resize(static_cast<size_t>(Files().Count()) + 1);
        reachKnown_.resize(reach_.size());
        lateBoundGroups_.resize(reach_.size());
    }

    // False when the build was stopped.
    bool Run() {
        // A first build's entries serve the next build only.
        const std::unique_ptr<FirstBuild> first = std::move(Steps().first);
        if (isFinal_ && first && first->Serves(options_)) return Replay(*first);
        if (!isFinal_) {
            recording_ = std::make_unique<FirstBuild>();
            recording_->sizes = FirstBuild::Sizes();
            recording_->askEveryProject = options_.AskEveryProject;
            recording_->libraryNames = static_cast<bool>(options_.LibraryNameWritten);
        }
        AddProjects();
        AddIdents();
        AddLogModules();
        if (Stopped()) return false;
        AddProcedures();
        if (Stopped()) return false;
        AddImportsAliases();
        AddControls();
        if (recording_) recording_->lateBoundAt = table_.RawPosition();
        if (isFinal_ && !options_.IgnoreLateBound) AddLateBoundNames();
        if (Stopped()) return false;
        AddStructs();
        if (Stopped()) return false;
        AddStructEntries();
        if (Stopped()) return false;
        AddKeywords();
        if (Stopped()) return false;
        AddModuleCopies();
        if (Stopped()) return false;
        AddNamespaces();
        if (Stopped()) return false;
        // The next build of the analysis enters about as many names: it starts with this room
        // instead of growing to it again, copying the entries at every doubling.
        Steps().rawRoom = table_.RawAllocated();
        if (recording_) table_.KeepEntries();
        table_.Sort();
        if (recording_) {
            // Kept only when every entry stayed in memory, where its position counts.
            recording_->entries = table_.TakeKept();
            recording_->reach = std::move(reach_);
            recording_->reachKnown = std::move(reachKnown_);
            if (recording_->entries) Steps().first = std::move(recording_);
        }
        return true;
    }

  private:
    bool Stopped() const { return options_.StopRequested && options_.StopRequested(); }

    // The final build after the first of a VB.NET analysis. Between them the Imports, the
    // Inherits, the overridden and the overloaded procedures are resolved: they write the imports'
    // targets, the base classes and descendants, and flags of procedures, and of all that the
    // entries read only the base classes, in the built-in names of a class (one that inherits a
    // form is a form, and has MyBase). So the first build's entries are entered again in their
    // order, with the built-in names of each logical module made anew where they stood and the
    // late-bound names where they go: the raw entries a build of its own adds, in its order.
    bool Replay(FirstBuild& first) {
        const NameLookUp::KeptEntries& kept = *first.entries;
        reach_ = std::move(first.reach);
        reachKnown_ = std::move(first.reachKnown);
        table_.InitFrom(kept, std::max(1024, Steps().rawRoom));
        int32_t at = 0;
        for (const FirstBuild::BuiltIns& builtIns : first.builtIns) {
            table_.AppendKept(kept, at, builtIns.from);
            AddBuiltInNames(builtIns.logModuleNr);
            at = builtIns.to;
        }
        table_.AppendKept(kept, at, first.lateBoundAt);
        if (Stopped()) return false;
        if (!options_.IgnoreLateBound) AddLateBoundNames();
        if (Stopped()) return false;
        table_.AppendKept(kept, first.lateBoundAt, kept.Count());
        Steps().rawRoom = table_.RawAllocated();
        table_.Sort();
        return true;
    }

    // The projects, in order, that hold the file or see it through a reference, with both
    // answers: an element of the file is entered at no other project. Only the projects holding
    // the file and those referencing one of them can be either, so a file costs those questions
    // once, not one question per element and project. The answers read only the projects and
    // files, which the build leaves as they are.
    const std::vector<ProjectReach>& Reach(int32_t fileNr) {
        // A number that names no file is held and seen by no project: slot 0 stays empty.
        const size_t slot = Files().IsValid(fileNr) ? static_cast<size_t>(fileNr) : 0;
        std::vector<ProjectReach>& answers = reach_[slot];
        if (reachKnown_[slot] || (slot == 0 && !options_.AskEveryProject)) return answers;
        reachKnown_[slot] = true;
        std::vector<int32_t>& candidates = candidates_;
        candidates.clear();
        if (options_.AskEveryProject) {
            candidates = everyProject_;
        } else {
            const int32_t count = Projs().Count();
            for (const int32_t q : Files()[fileNr].ProjNrs) {
                if (q < 1 || q > count) continue;
                candidates.push_back(q);
                const auto& users = referencedBy_[static_cast<size_t>(q)];
                candidates.insert(candidates.end(), users.begin(), users.end());
            }
            std::sort(candidates.begin(), candidates.end());
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        }
        for (const int32_t p : candidates) {
            ++steps_;
            const ProjectReach answer{p, InProject(fileNr, p), Scope::IsFileVisibleInDazavaz(fileNr, p)};
            if (answer.in || answer.visible || options_.AskEveryProject) answers.push_back(answer);
        }
        return answers;
    }

    // The projects, in order, that see a member of this scope in a module. The answer reads only
    // the projects, files and modules, which the build leaves as they are: it is worked out once
    // per module and scope, not for every member by every project. A member of a module is seen
    // only where the module's file is held or seen; one outside any module, everywhere.
    const std::vector<int32_t>& VisibleProjects(int32_t vbModuleNr, ScopeLevel scope) {
        const uint64_t key =
            (static_cast<uint64_t>(static_cast<uint32_t>(vbModuleNr)) << 8) | static_cast<uint8_t>(scope);
        auto [it, added] = visibleIn_.try_emplace(key);
        std::vector<int32_t>& visible = it->second;
        if (!added) return visible;
        // What the answers read of the module alone is read once, and the members of a module
        // that no project reaches this way (a class) ask no project.
        const ModuleReach moduleReach = ReachOfModule(vbModuleNr);
        const auto ask = [&](int32_t p) {
            ++steps_;
            if (IsVisibleAs(p, vbModuleNr, moduleReach, scope)) visible.push_back(p);
        };
        if (vbModuleNr == 0) {
            for (const int32_t p : everyProject_) ask(p);
        } else if (moduleReach != ModuleReach::None) {
            for (const ProjectReach& reach : Reach(FileOfModule(vbModuleNr))) ask(reach.proj);
        }
        return visible;
    }

    void Add(std::u16string_view name, int32_t locationNr, int16_t scope, int16_t dataRefType,
             int32_t refNr) {
        table_.AddName(name, locationNr, scope, dataRefType, refNr);
    }

    // Adds the name at every namespace the place lies in (scope 8); False, and nothing added,
    // when it lies in none. The namespaces read only the modules, files and projects, which the
    // build leaves as they are, and the members of a module come one after another: the answer
    // for the place asked last serves them all, where a file many projects hold sorted their list
    // for each. A file several projects hold stands in each of their root namespaces: the name
    // is found once for all.
    bool AddToSpaces(std::u16string_view name, int32_t fileNr, int32_t vbModuleNr, int16_t dataRefType,
                     int32_t refNr) {
        if (!lastSpaces_.known || lastSpaces_.fileNr != fileNr || lastSpaces_.vbModuleNr != vbModuleNr)
            lastSpaces_ = {true, fileNr, vbModuleNr, NamespaceModule::GetNamespaces(fileNr, vbModuleNr)};
        if (!lastSpaces_.spaces) return false;
        table_.AddNameAt(name, *lastSpaces_.spaces, kNamespaceMember, dataRefType, refNr);
        return true;
    }

    void AddProjects() {
        for (int32_t c = 1; c <= Projs().Count(); ++c) {
            const ProjRecord& named = Projs()[c];
            // .NET projects are reached through their root namespace instead.
            if (named.RootNamespaceNr != 0 || named.RootNamespace.empty()) continue;
            for (int32_t a = 1; a <= Projs().Count(); ++a) {
                if (a == c)
                    Add(named.RootNamespace, a, kProjectOwn, kProject, c);
                else if (ProjModule::IsDazavazVisibleFrom(c, a))
                    Add(named.RootNamespace, a, kProjectVisible, kProject, c);
            }
        }
    }

    // A library member whose name no analysed file writes is asked for by no word: phase 2
    // looks up only the files' words, and finds inherited, overridden and implemented members in
    // the modules' own lists. Asked once per analysis of each procedure or variable nr.
    bool Unnamed(std::vector<uint8_t>& written, int32_t nr, std::u16string_view name, int32_t fileNr) const {
        if (!options_.LibraryNameWritten || HoldsParsedSource(fileNr)) return false;
        const auto at = static_cast<size_t>(nr);
        if (at >= written.size()) written.resize(at + 1, 0);
        if (written[at] == 0) written[at] = options_.LibraryNameWritten(name) ? 1 : 2;
        return written[at] == 2;
    }
    bool UnnamedProc(int32_t n) const {
        const ProcRecord& proc = Procs()[n];
        return Unnamed(procsWritten_, n, proc.Name, proc.FileNr);
    }
    bool UnnamedIdent(int32_t i) const {
        const IdentRecord& ident = Idents()[i];
        return Unnamed(identsWritten_, i, ident.Name, ident.FileNr);
    }

    void AddIdents() {
        for (int32_t i = 1; i <= Idents().Count(); ++i) {
            const IdentRecord& ident = Idents()[i];
            if (UnnamedIdent(i)) continue;
            if (!AddToSpaces(ident.Name, ident.FileNr, ident.VBModuleNr, kIdent, i)) {
                for (const int32_t p : VisibleProjects(ident.VBModuleNr, ident.Scope))
                    Add(ident.Name, p, InProject(ident.FileNr, p) ? kProjectOwn : kProjectVisible, kIdent, i);
            }
            Add(ident.Name, LogModuleOf(ident.VBModuleNr), kModuleMember, kIdent, i);
        }
    }

    int16_t LogModuleScopeIn(int32_t l, const ProjectReach& reach) const {
        const LogModuleRecord& log = LogModules()[l];
        const int32_t p = reach.proj;
        if (IsNetProject(p)) {
            if (log.Kind == ModuleKind::COMTypeLibrary) return reach.in ? kProjectVisible : kNone;
            if (log.IsCOMLibrary) return kNone;
            if (reach.in) return IsTypeVisibleInDazavaz(l, p, ScopeLevel::Friend) ? kProjectOwn : kNone;
            if (reach.visible)
                return IsTypeVisibleInDazavaz(l, p, ScopeLevel::Public) ? kProjectVisible : kNone;
            return kNone;
        }
        if (reach.in) return log.IsCOMLibrary ? kProjectVisible : kProjectOwn;
        return reach.visible ? kProjectVisible : kNone;
    }

    void AddBuiltInNames(int32_t l) {
        const LogModuleRecord& log = LogModules()[l];
        const auto add = [&](std::u16string_view name, int32_t number) {
            Add(name, l, kModuleMember, kKeywordResultType, number);
        };
        switch (modLogModule::GetUnifiedType(l)) {
            case UnifiedModuleType::Class:
            case UnifiedModuleType::Structure:
            case UnifiedModuleType::Form:
            case UnifiedModuleType::OtherForm:
            case UnifiedModuleType::UserControl:
                add(u"me", kMe);
                if (log.IsNet) {
                    add(u"myclass", kMyClass);
                    if (log.BaseModule != 0 || !log.InheritsText.empty()) add(u"mybase", kMyBase);
                }
                break;
            default:
                break;
        }
        if (modLogModule::IsForm(l)) {
            add(u"show", kShow);
            if (log.VBVersion >= VBVersionCode::VB2002) {
                add(u"showdialog", kShow);
            } else {
                add(u"controls", kControls);
                add(u"activecontrol", kActiveControl);
                add(u"width", kWidth);
                add(u"height", kHeight);
                add(u"move", kMove);
                add(u"keypreview", kKeyPreview);
            }
        } else if (!log.IsNet && modLogModule::GetUnifiedType(l) == UnifiedModuleType::UserControl) {
            add(u"controls", kControls);
            add(u"activecontrol", kActiveControl);
            add(u"parent", kParent);
            add(u"usercontrol", kUserControl);
            add(u"keypreview", kKeyPreview);
        }
    }

    void AddLogModules() {
        for (int32_t l = 1; l <= LogModules().Count(); ++l) {
            const LogModuleRecord& log = LogModules()[l];
            if (log.Name.empty() || log.Kind == ModuleKind::Dll || log.Kind == ModuleKind::NetAssembly)
                continue;
            const int32_t main = log.MainVBModule;
            const int32_t fileNr = FileOfModule(main);
            if (IsVersionCompatibilityFile(fileNr)) continue;
            int16_t type = kLogModule;
            int32_t ref = l;
            if (log.Kind == ModuleKind::Namespace) {
                type = kNamespace;
                ref = VBModules().IsValid(main) ? VBModules()[main].Namespace : 0;
            }
            const int32_t parentVB = VBModules().IsValid(main) ? VBModules()[main].Parent : 0;
            if (!AddToSpaces(log.Name, fileNr, parentVB, type, ref)) {
                for (const ProjectReach& reach : Reach(fileNr))
                    if (const int16_t scope = LogModuleScopeIn(l, reach); scope != kNone)
                        Add(log.Name, reach.proj, scope, type, ref);
            }
            if (log.Parent != 0) Add(log.Name, log.Parent, kModuleMember, type, ref);
            const int32_t from = table_.RawPosition();
            AddBuiltInNames(l);
            if (recording_) recording_->builtIns.push_back({l, from, table_.RawPosition()});
        }
    }

    void AddProcedures() {
        for (int32_t n = 1; n <= Procs().Count(); ++n) {
            const ProcRecord& proc = Procs()[n];
            if (proc.IsDeclarations || proc.IsDllExport || proc.Role == ProcRole::SharedConstructor ||
                IsVersionCompatibilityFile(proc.FileNr) || UnnamedProc(n))
                continue;
            const bool isEvent = proc.IsEvent || proc.CustomEventPart == CustomEventPart::RaiseEvent;
            const int16_t type = isEvent ? kEvent : kProcedure;
            if (!AddToSpaces(proc.Name, proc.FileNr, proc.VBModuleNr, type, n) &&
                !(isEvent && onlyClassic_)) {
                for (const int32_t p : VisibleProjects(proc.VBModuleNr, proc.Scope))
                    Add(proc.Name, p,
                        InProject(proc.FileNr, p) && HoldsParsedSource(proc.FileNr) ? kProjectOwn
                                                                                    : kProjectVisible,
                        type, n);
            }
            Add(proc.Name, proc.LogModuleNr, kModuleMember, type, n);
        }
    }

    void AddImportsAliases() {
        for (int32_t f = 1; f <= Files().Count(); ++f) {
            const auto& imports = Files()[f].Imports;
            for (size_t e = 0; e < imports.size(); ++e)
                if (!imports[e].Alias.empty())
                    Add(imports[e].Alias, f, kFileImports, kImportsAlias, static_cast<int32_t>(e + 1));
        }
    }

    void AddControls() {
        for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
            const CtrlRecord& ctrl = Ctrls()[c];
            if (ctrl.Level == 0) continue;
            Add(ctrl.Name, CtrlMod::GetLogModuleNr(c), kModuleMember, kControl, c);
            if (CtrlMod::IsVisibleAtRuntime(c)) {
                Add(u"Visible", c, kControlMember, kKeywordResultType, kVisible);
                Add(u"Enabled", c, kControlMember, kKeywordResultType, kEnabled);
                Add(u"Move", c, kControlMember, kKeywordResultType, kMove);
                Add(u"Left", c, kControlMember, kKeywordResultType, kLeft);
                Add(u"Top", c, kControlMember, kKeywordResultType, kTop);
            }
            Add(u"Parent", c, kControlMember, kKeywordResultType, kParent);
        }
    }

    // The number of the group of those projects, from 1: the same projects, the same group.
    int32_t GroupOf(std::span<const int32_t> projects) {
        return groupNumbers_
            .try_emplace(std::vector<int32_t>(projects.begin(), projects.end()),
                         static_cast<int32_t>(groupNumbers_.size()) + 1)
            .first->second;
    }

    int32_t EveryProjectGroup() {
        if (everyProjectGroup_ == 0 && !everyProject_.empty()) everyProjectGroup_ = GroupOf(everyProject_);
        return everyProjectGroup_;
    }

    // The group of the projects a late-bound member of the file reaches; 0 where it reaches none.
    // Friend members reach code of the own project, Public ones also code that sees the file
    // through a reference. The members of a file share the two answers, worked out once from
    // Reach.
    int32_t LateBoundGroup(int32_t fileNr, ScopeLevel scope) {
        // A scope above every level reaches each project, the ones that neither hold nor see
        // the file too.
        if (scope > ScopeLevel::Public) return EveryProjectGroup();
        // Asked for a scope that reaches no project too: the visibility questions counted are
        // those of every member's file.
        const std::vector<ProjectReach>& reach = Reach(fileNr);
        if (scope < ScopeLevel::Friend) return 0;
        LateBoundGroups& groups = lateBoundGroups_[Files().IsValid(fileNr) ? static_cast<size_t>(fileNr) : 0];
        if (!groups.known) {
            groups.known = true;
            std::vector<int32_t> atFriend, atPublic;
            for (const ProjectReach& answer : reach) {
                if (answer.in) atFriend.push_back(answer.proj);
                if (answer.in || answer.visible) atPublic.push_back(answer.proj);
            }
            if (!atFriend.empty()) groups.atFriend = GroupOf(atFriend);
            if (!atPublic.empty()) groups.atPublic = GroupOf(atPublic);
        }
        return scope >= ScopeLevel::Public ? groups.atPublic : groups.atFriend;
    }

    void AddLateBoundMember(std::u16string_view name, int32_t fileNr, ScopeLevel scope, int16_t type,
                            int32_t refNr) {
        if (const int32_t group = LateBoundGroup(fileNr, scope); group != 0)
            Add(name, group, kLateBound, type, refNr);
    }

    // A member name reaches most projects, and the members of a file reach the same ones: each
    // member is entered once, at the group of the projects it reaches, not once at each project.
    void AddLateBoundNames() {
        for (int32_t n = 1; n <= Procs().Count(); ++n) {
            const ProcRecord& proc = Procs()[n];
            if (!proc.IsDeclarations && !proc.IsEvent && proc.CustomEventPart == CustomEventPart::None &&
                proc.Role != ProcRole::Constructor && proc.Role != ProcRole::SharedConstructor &&
                proc.Scope > ScopeLevel::Protected && modPhysModule::IsClassLikeModule(proc.VBModuleNr) &&
                !UnnamedProc(n))
                AddLateBoundMember(proc.Name, proc.FileNr, proc.Scope, kProcedure, n);
            if (Stopped()) return;
        }
        for (int32_t i = 1; i <= Idents().Count(); ++i) {
            const IdentRecord& ident = Idents()[i];
            if (!ident.IsConst && modPhysModule::IsClassLikeModule(ident.VBModuleNr) && !UnnamedIdent(i))
                AddLateBoundMember(ident.Name, ident.FileNr, ident.Scope, kIdent, i);
            if (Stopped()) return;
        }
        // Controls and the built-in names are seen by every project.
        const int32_t everywhere = EveryProjectGroup();
        for (int32_t c = 1; c <= Ctrls().Count(); ++c) {
            if (Ctrls()[c].Level != 0 && everywhere != 0)
                Add(Ctrls()[c].Name, everywhere, kLateBound, kControl, c);
            if (Stopped()) return;
        }
        if (everywhere != 0) {
            Add(u"activecontrol", everywhere, kLateBound, kKeywordResultType, kActiveControl);
            Add(u"controls", everywhere, kLateBound, kKeywordResultType, kControls);
        }
        // Each project's set marks the groups it is in.
        std::vector<std::vector<uint8_t>> sets(everyProject_.size() + 1,
                                               std::vector<uint8_t>(groupNumbers_.size() + 1, 0));
        for (const auto& [projects, group] : groupNumbers_)
            for (const int32_t p : projects) sets[static_cast<size_t>(p)][static_cast<size_t>(group)] = 1;
        table_.SetLocationSets(std::move(sets));
    }

    void AddStructs() {
        // A classic project reaches a Private Type of another of its modules too, but the first
        // entry of a name answers: entered after the rest, a Private record never hides a Public
        // one of the same name from the modules outside its own (which find theirs first).
        struct Deferred {
            int32_t project;
            int16_t scope;
            int32_t record;
        };
        std::vector<Deferred> privateRecords;
        for (int32_t s = 1; s <= Structs().Count(); ++s) {
            const StructRecord& rec = Structs()[s];
            if (!AddToSpaces(rec.Name, rec.FileNr, rec.VBModuleNr, kStruct, s)) {
                // A project that neither holds nor sees the record's file can still see its
                // module's members (a module of another file), and no other project sees it.
                const std::vector<ProjectReach>& reach = Reach(rec.FileNr);
                static const std::vector<int32_t> kNoProjects;
                const std::vector<int32_t>& seeing =
                    rec.VBModuleNr != 0 ? VisibleProjects(rec.VBModuleNr, rec.Scope) : kNoProjects;
                auto nextReach = reach.begin();
                auto nextSeeing = seeing.begin();
                while (nextReach != reach.end() || nextSeeing != seeing.end()) {
                    const int32_t p = nextSeeing == seeing.end() ||
                                              (nextReach != reach.end() && nextReach->proj < *nextSeeing)
                                          ? nextReach->proj
                                          : *nextSeeing;
                    const bool held = nextReach != reach.end() && nextReach->proj == p;
                    const bool inProject = held && nextReach->in;
                    const bool fileVisible = held && nextReach->visible;
                    const bool seen = nextSeeing != seeing.end() && *nextSeeing == p;
                    if (held) ++nextReach;
                    if (seen) ++nextSeeing;
                    int16_t scope = kNone;
                    if (rec.VBModuleNr != 0 && IsNetProject(p)) {
                        if (seen) scope = inProject ? kProjectOwn : kProjectVisible;
                    } else if (inProject) {
                        // Classic code reaches a record of its project whatever its scope.
                        scope = HoldsParsedSource(rec.FileNr) ? kProjectOwn : kProjectVisible;
                        if (rec.Scope == ScopeLevel::Private) {
                            privateRecords.push_back({p, scope, s});
                            scope = kNone;
                        }
                    } else if (fileVisible) {
                        scope = kProjectVisible;
                    }
                    if (scope != kNone) Add(rec.Name, p, scope, kStruct, s);
                }
            }
            if (rec.VBModuleNr != 0) Add(rec.Name, LogModuleOf(rec.VBModuleNr), kModuleMember, kStruct, s);
        }
        for (const Deferred& entry : privateRecords)
            Add(Structs()[entry.record].Name, entry.project, entry.scope, kStruct, entry.record);
    }

    void AddStructEntries() {
        for (int32_t s = 1; s <= Structs().Count(); ++s) {
            const StructRecord& rec = Structs()[s];
            const int32_t entryCount = static_cast<int32_t>(rec.Entries.size());
            const auto addEntries = [&](int32_t locationNr, int16_t scope) {
                for (int32_t e = 1; e <= entryCount; ++e)
                    Add(rec.Entries[e - 1].Name, locationNr, scope, kStructEntryType, rec.EntryBase + e);
            };
            if (rec.Kind == StructKind::Enum) {
                if (rec.Scope == ScopeLevel::Public) {
                    for (const ProjectReach& reach : Reach(rec.FileNr)) {
                        const VBVersionCode version = Projs()[reach.proj].VBVersion;
                        if (version < VBVersionCode::VB4 || version > VBVersionCode::VBA7) continue;
                        int16_t scope = kNone;
                        if (reach.in && HoldsParsedSource(rec.FileNr))
                            scope = kProjectOwn;
                        else if (reach.in || reach.visible)
                            scope = kProjectVisible;
                        if (scope != kNone) addEntries(reach.proj, scope);
                    }
                }
                const VBVersionCode fileVersion = FileModule::GetVBVersion(rec.FileNr);
                const int32_t logModuleNr = LogModuleOf(rec.VBModuleNr);
                if (LogModules().IsValid(logModuleNr) &&
                    (fileVersion == VBVersionCode::None ||
                     (fileVersion >= VBVersionCode::VB4 && fileVersion <= VBVersionCode::VBA7)) &&
                    (LogModules()[logModuleNr].IsCOMLibrary || LogModules()[logModuleNr].SourceState == 2))
                    addEntries(logModuleNr, kModuleMember);
            }
            for (int32_t e = 1; e <= entryCount; ++e)
                Add(rec.Entries[e - 1].Name, s, kStructEntry, kStructEntryType, e);
        }
    }

    void AddKeywords() { modPhase2LookUp::AddKeywords(); }

    // The members of a standard module, or of a global name space class, inside another module
    // are members of the enclosing module too.
    void AddModuleCopies() {
        for (int32_t l = 1; l <= LogModules().Count(); ++l) {
            const LogModuleRecord& log = LogModules()[l];
            if (log.Parent == 0) continue;
            const bool global =
                VBModules().IsValid(log.MainVBModule) && VBModules()[log.MainVBModule].GlobalNameSpace;
            if (log.Kind == ModuleKind::Module || global)
                table_.CopyNames(l, kModuleMember, log.Parent, kModuleMember);
        }
    }

    // A namespace outside any other is seen by every project: it is entered once where every
    // project also looks, after the project's own entries. A project whose root namespace holds
    // one of the same name sees the two in the order they were declared, so there the outer one
    // is still entered at the project, before or after the inner as before. Names are matched by
    // their hash: one that only shares it is entered at the project too, where it answers as it
    // did before.
    std::vector<std::vector<int32_t>> ProjectsSeeingOuterAtOwnPlace() const {
        const int32_t count = Namespaces().Count();
        std::unordered_map<uint32_t, std::vector<int32_t>> outerByHash;
        std::vector<std::vector<int32_t>> inner(static_cast<size_t>(count) + 1);
        for (int32_t n = 1; n <= count; ++n) {
            const NamespaceRecord& space = Namespaces()[n];
            if (space.Parent == 0)
                outerByHash[NameLookUp::HashName(space.Name)].push_back(n);
            else if (Namespaces().IsValid(space.Parent))
                inner[static_cast<size_t>(space.Parent)].push_back(n);
        }
        std::vector<std::vector<int32_t>> projects(static_cast<size_t>(count) + 1);
        for (int32_t p = 1; p <= Projs().Count(); ++p) {
            const int32_t root = Projs()[p].RootNamespaceNr;
            if (!Namespaces().IsValid(root)) continue;
            for (const int32_t c : inner[static_cast<size_t>(root)]) {
                const auto same = outerByHash.find(NameLookUp::HashName(Namespaces()[c].Name));
                if (same == outerByHash.end()) continue;
                for (const int32_t n : same->second) {
                    auto& at = projects[static_cast<size_t>(n)];
                    if (at.empty() || at.back() != p) at.push_back(p);
                }
            }
        }
        return projects;
    }

    void AddNamespaces() {
        const std::vector<std::vector<int32_t>> alsoAtProject = ProjectsSeeingOuterAtOwnPlace();
        for (int32_t n = 1; n <= Namespaces().Count(); ++n) {
            const NamespaceRecord& space = Namespaces()[n];
            if (space.Parent != 0) Add(space.Name, space.Parent, kNamespaceMember, kNamespace, n);
            if (space.Parent == 0) {
                if (Projs().Count() > 0)
                    Add(space.Name, kEveryProjectLocation, kProjectVisible, kNamespace, n);
                for (const int32_t p : alsoAtProject[static_cast<size_t>(n)])
                    Add(space.Name, p, kProjectVisible, kNamespace, n);
            } else {
                for (int32_t p = 1; p <= Projs().Count(); ++p)
                    if (space.Parent == Projs()[p].RootNamespaceNr)
                        Add(space.Name, p, kProjectVisible, kNamespace, n);
            }
            for (const NamespacePlace& place : space.Places)
                if (place.Kind == NamespaceModule::kPlaceVBModule)
                    table_.CopyNames(LogModuleOf(place.Nr), kModuleMember, n, kNamespaceMember);
        }
    }

    NameLookUp& table_;
    bool isFinal_;
    std::unique_ptr<FirstBuild> recording_;  // what a first build keeps; null in a final one
    const Phase2LookUpOptions& options_;
    int64_t& steps_;
    std::vector<uint8_t>& procsWritten_;
    std::vector<uint8_t>& identsWritten_;
    bool onlyClassic_ = true;
    std::vector<int32_t> everyProject_;               // 1 to the project count
    std::vector<std::vector<int32_t>> referencedBy_;  // project -> the projects referencing it, in order
    std::vector<std::vector<ProjectReach>> reach_;    // file (0: none) -> its projects
    std::vector<bool> reachKnown_;
    std::vector<int32_t> candidates_;  // reused by each file's questions
    struct LateBoundGroups {
        bool known = false;
        int32_t atFriend = 0, atPublic = 0;  // the groups a Friend and a Public member reach; 0: none
    };
    // file (0: none) -> the groups of projects its late-bound members reach
    std::vector<LateBoundGroups> lateBoundGroups_;
    std::map<std::vector<int32_t>, int32_t> groupNumbers_;  // the projects of a group -> its number
    int32_t everyProjectGroup_ = 0;
    std::unordered_map<uint64_t, std::vector<int32_t>> visibleIn_;  // module and scope -> projects
    struct PlaceSpaces {
        bool known = false;
        int32_t fileNr = 0, vbModuleNr = 0;
        std::optional<std::vector<int32_t>> spaces;
    };
    PlaceSpaces lastSpaces_;  // the namespaces of the place AddToSpaces asked last
};

bool IsTypeVisibleAt(int32_t logModuleNr, int32_t projNr, ScopeLevel requiredLevel, int32_t depth) {
    if (!LogModules().IsValid(logModuleNr) || depth > LogModules().Count()) return false;
    const LogModuleRecord& log = LogModules()[logModuleNr];
    if (requiredLevel == ScopeLevel::Public && log.Scope == ScopeLevel::Friend &&
        Scope::IsFriendDazavaz(projNr, FileModule::GetProjNr(FileOfModule(log.MainVBModule))))
        requiredLevel = ScopeLevel::Friend;
    if (log.Scope < requiredLevel) return false;
    if (log.Parent == 0) return true;
    if (!LogModules().IsValid(log.Parent)) return false;
    const LogModuleRecord& parent = LogModules()[log.Parent];
    switch (parent.Kind) {
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::NetAssembly:
        case ModuleKind::Module:
            return IsTypeVisibleAt(log.Parent, projNr, requiredLevel, depth + 1);
        case ModuleKind::Namespace:
            // Only the nameless global namespace has no entry of its own.
            return !VBModules().IsValid(parent.MainVBModule) ||
                   VBModules()[parent.MainVBModule].Namespace == 0;
        default:
            return false;
    }
}

}  // namespace

bool IsVisibleInDazavaz(int32_t projNr, int32_t vbModuleNr, ScopeLevel scope) {
    return IsVisibleAs(projNr, vbModuleNr, ReachOfModule(vbModuleNr), scope);
}

bool IsTypeVisibleInDazavaz(int32_t logModuleNr, int32_t projNr, ScopeLevel requiredLevel) {
    return IsTypeVisibleAt(logModuleNr, projNr, requiredLevel, 0);
}

int64_t VisibilitySteps() {
    return VisibilityStepCount();
}

void LateBoundCandidates(NameLookUp& table, int32_t projNr, int32_t requiredResultType,
                         std::vector<LookUpResult>& candidates) {
    const auto found = table.LookUpAllAt(kLateBound, table.LocationSet(projNr), requiredResultType);
    candidates.assign(found.begin(), found.end());
    // The entries come group by group, in the order added within each: where a project's
    // candidates stand in several groups they are put back in the order AddLateBoundNames adds
    // them.
    const auto key = [](const LookUpResult& c) {
        const int32_t rank = c.DataRefType == kProcedure ? 0
                             : c.DataRefType == kIdent   ? 1
                             : c.DataRefType == kControl ? 2
                                                         : 3;  // the built-in names
        return static_cast<uint64_t>(rank) << 32 | static_cast<uint32_t>(c.RefNr);
    };
    uint64_t last = 0;
    for (const LookUpResult& c : candidates) {
        const uint64_t at = key(c);
        if (at < last) {
            std::sort(candidates.begin(), candidates.end(),
                      [&key](const LookUpResult& a, const LookUpResult& b) { return key(a) < key(b); });
            return;
        }
        last = at;
    }
}

bool SetPhase2LookUp(bool isFinal, const Phase2LookUpOptions& options) {
    NameLookUp& table = NewGlobalNameLookUp();
    table.Init(std::max(1024, Steps().rawRoom));
    return Builder(table, isFinal, options).Run();
}

}  // namespace codrovan::modPhase2LookUp
