#include "driver/PhaseResolution.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/Phase2.h"
#include "platform/CaseFold.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::ANALYSIS2 {
namespace {

void Yield() {
    RunProgress().Yield();
}

using TextView::EqualsNoCase;
using namespace std::string_view_literals;

// The answers one step gave for the framework's names that library types write in full, by the
// key under which the top-level library types of a namespace share them (Phase2::RootedNameKey):
// hundreds of the framework's types name the same few bases and interfaces. The step writes
// only the bases and interfaces it finds, and a library type's members and bases take no such
// name's first word, so the answers hold for the length of the step.
struct SharedAnswers {
    std::unordered_map<std::u16string, int32_t> byKey;
    std::u16string lowered, key;  // rooms kept for every name
    std::unique_ptr<TypeNameResolver> resolver = AnalysisAssembly::NewTypeNames();  // the step's
};

// Resolves a type name at a physical module; a logical module number or 0.
int32_t ResolveLogModuleAt(std::u16string_view name, int32_t vbModuleNr, SharedAnswers& shared) {
    TypeNameResolver& resolver = *shared.resolver;
    const auto& module = VBModules()[vbModuleNr];
    const int32_t version =
        Files().IsValid(module.File) ? static_cast<int32_t>(Files()[module.File].VBVersion) : 0;
    int32_t* kept = nullptr;
    TextView::LowerInto(TextView::Trim(name), shared.lowered);
    if (Phase2::RootedNameKey(2, vbModuleNr, shared.lowered, version, true, shared.key)) {
        const auto [it, isNew] = shared.byKey.try_emplace(shared.key, 0);
        if (!isNew) return it->second;
        kept = &it->second;
    }
    int32_t kind = 0;
    const int32_t nr = resolver.ResolveTypename(name, 2, vbModuleNr, version, true, kind);
    const int32_t result = kind == 1 && LogModules().IsValid(nr) ? nr : 0;
    if (kept) *kept = result;
    return result;
}

// Ordinary procedures (no declarations section, Declare or event) of a logical module.
int32_t FindProcedureByName(int32_t logModuleNr, std::u16string_view name) {
    if (logModuleNr == 0) return 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const auto& proc = Procs()[p];
        if (proc.LogModuleNr == logModuleNr && !proc.IsDeclarations && !proc.IsDeclare && !proc.IsEvent &&
            EqualsNoCase(proc.Name, name))
            return p;
    }
    return 0;
}

// The first ordinary procedure named Main of each physical module, from one pass over the
// procedures: the start-up search visits every module, and a scan per module would grow with
// modules times procedures.
std::unordered_map<int32_t, int32_t> MainOfVBModules() {
    std::unordered_map<int32_t, int32_t> mains;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const auto& proc = Procs()[p];
        if (!proc.IsDeclarations && !proc.IsDeclare && !proc.IsEvent && EqualsNoCase(proc.Name, u"Main"))
            mains.emplace(proc.VBModuleNr, p);
    }
    return mains;
}

int32_t MainOf(const std::unordered_map<int32_t, int32_t>& mains, int32_t vbModuleNr) {
    auto it = mains.find(vbModuleNr);
    return it == mains.end() ? 0 : it->second;
}

int32_t FormLoadOf(int32_t vbModuleNr) {
    const int32_t log = VBModules()[vbModuleNr].LogModule;
    int32_t proc = FindProcedureByName(log, u"Form_Load");
    if (proc == 0) proc = FindProcedureByName(log, u"MDIForm_Load");
    return proc;
}

bool IsAcceptableSubMain(int32_t procNr) {
    const auto& proc = Procs()[procNr];
    if (!EqualsNoCase(proc.Name, u"main")) return false;
    if (proc.PropertyKind != PropertyKind::None || proc.IsEvent ||
        proc.CustomEventPart != CustomEventPart::None || proc.IsDeclare || proc.IsDeclarations ||
        proc.Scope < ScopeLevel::Protected || proc.ParamCount >= 2)
        return false;
    if (modLogModule::GetUnifiedType(proc.LogModuleNr) != UnifiedModuleType::Module &&
        !ModifierLetters::Has(proc.Modifiers, u'H'))
        return false;
    for (int32_t m = proc.VBModuleNr; VBModules().IsValid(m); m = VBModules()[m].Parent) {
        const int32_t log = VBModules()[m].LogModule;
        if (LogModules().IsValid(log) && LogModules()[log].Scope < ScopeLevel::Protected) return false;
        if (VBModules()[m].Parent >= m) break;
    }
    return true;
}

}  // namespace

void AddImplementsName(int32_t vbModuleNr, std::u16string_view name) {
    if (!VBModules().IsValid(vbModuleNr)) return;
    auto& text = VBModules()[vbModuleNr].ImplementsText;
    if (!text.empty()) text += u",";
    text += name;
}

void AddPartialClassDependencies() {
    // The files of the parts of one logical class or structure, grouped once: every two of them
    // depend on each other. Parts in one file add no dependency, so a class declared Partial many
    // times in one file costs its parts once, not once for every pair of them.
    std::unordered_map<int32_t, std::vector<int32_t>> files;
    std::unordered_set<int64_t> seen;
    for (int32_t i = 1; i <= VBModules().Count(); ++i) {
        const auto& module = VBModules()[i];
        if (module.LogModule == 0 ||
            (module.Kind != ModuleKind::Class && module.Kind != ModuleKind::Structure))
            continue;
        if (seen.insert(int64_t{module.LogModule} << 32 | static_cast<uint32_t>(module.File)).second)
            files[module.LogModule].push_back(module.File);
    }
    for (const auto& [log, parts] : files) {
        for (size_t a = 0; a < parts.size(); ++a) {
            for (size_t b = a + 1; b < parts.size(); ++b) {
                FileModule::AddDependency(parts[a], parts[b]);
                FileModule::AddDependency(parts[b], parts[a]);
            }
        }
    }
}

void SetImports() {
    const std::unique_ptr<TypeNameResolver> resolver = AnalysisAssembly::NewTypeNames();
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        for (auto& entry : Files()[f].Imports) {
            int32_t kind = 0;
            const int32_t nr = resolver->ResolveTypename(
                entry.Namespace, 1, f, static_cast<int32_t>(Files()[f].VBVersion), false, kind);
            entry.Kind = static_cast<ImportKind>(kind);
            entry.TargetNr = nr;
        }
    }
}

void SetImplements() {
    SharedAnswers shared;
    for (int32_t i = 1; i <= VBModules().Count(); ++i) {
        const auto& module = VBModules()[i];
        const int32_t log = module.LogModule;
        if (!LogModules().IsValid(log) || module.ImplementsText.empty()) continue;
        const modLogModule::ImplementsPositions positions(log);
        for (const auto& name : modLogModule::SplitTypeNames(module.ImplementsText)) {
            const int32_t position = positions.Find(name);
            if (position == 0) continue;
            auto& targets = LogModules()[log].ImplementsModules;
            if (targets.size() < static_cast<size_t>(position))
                targets.resize(static_cast<size_t>(position), 0);
            if (targets[static_cast<size_t>(position) - 1] != 0) continue;
            targets[static_cast<size_t>(position) - 1] = ResolveLogModuleAt(name, i, shared);
        }
    }
}

void SetInherits() {
    SharedAnswers shared;
    for (int32_t i = 1; i <= VBModules().Count(); ++i) {
        const auto& module = VBModules()[i];
        const int32_t log = module.LogModule;
        if (module.InheritsText.empty() || !LogModules().IsValid(log)) continue;
        for (const auto& name : modLogModule::SplitTypeNames(module.InheritsText)) {
            const int32_t result = ResolveLogModuleAt(name, i, shared);
            if (result == 0 || result == log) continue;
            auto& record = LogModules()[log];
            if (record.Kind == ModuleKind::Interface) {
                record.InheritedInterfaces.push_back(result);
                LogModules()[result].DescendantCount++;
            } else if (record.BaseModule == 0) {
                record.BaseModule = result;
                LogModules()[result].DescendantCount++;
            }
        }
    }
    BuildDescendantLists();
}

bool BreakInheritanceCycle(int32_t m, std::vector<uint8_t>& colour) {
    if (m == 0 || !LogModules().IsValid(m)) return false;
    if (colour.size() <= static_cast<size_t>(LogModules().Count()))
        colour.resize(LogModules().Count() + 1, 0);
    // A module whose walk finished cannot close a cycle any more: the links below it are free of
    // cycles, and later walks only remove links. So each module is walked once.
    if (colour[m] != 0) return colour[m] == 1;
    colour[m] = 1;
    const int32_t base = LogModules()[m].BaseModule;
    if (base != 0 && BreakInheritanceCycle(base, colour)) {
        LogModules()[base].DescendantCount--;
        LogModules()[m].BaseModule = 0;
    }
    for (size_t k = 0; k < LogModules()[m].InheritedInterfaces.size(); ++k) {
        const int32_t n = LogModules()[m].InheritedInterfaces[k];
        if (n != 0 && BreakInheritanceCycle(n, colour)) {
            LogModules()[n].DescendantCount--;
            LogModules()[m].InheritedInterfaces[k] = 0;
        }
    }
    colour[m] = 2;
    return false;
}

void BuildDescendantLists() {
    auto& logs = LogModules();
    std::vector<uint8_t> colour(static_cast<size_t>(logs.Count()) + 1, 0);
    for (int32_t i = 1; i <= logs.Count(); ++i) BreakInheritanceCycle(i, colour);
    for (auto& record : logs) {
        if (record.DescendantCount > 0) {
            record.Descendants.assign(static_cast<size_t>(record.DescendantCount), 0);
            record.DescendantFill = 0;
        }
    }
    for (int32_t i = 1; i <= logs.Count(); ++i) {
        std::vector<int32_t> bases;
        if (logs[i].BaseModule != 0) {
            bases.push_back(logs[i].BaseModule);
        } else {
            for (const int32_t n : logs[i].InheritedInterfaces) {
                if (n != 0) bases.push_back(n);
            }
        }
        for (const int32_t b : bases) {
            auto& base = logs[b];
            base.DescendantFill++;
            if (base.DescendantFill > base.DescendantCount) {
                base.Descendants.push_back(0);
                base.DescendantCount++;
            }
            base.Descendants[static_cast<size_t>(base.DescendantFill) - 1] = i;
        }
    }
    modLogModule::MarkDescendantListsBuilt();
}

void SetOverloads2() {
    // Same-named procedures of one .NET logical module: ordered by module and by a hash of the
    // name without regard to case, namesakes stand together among the few of their hash, and no
    // lowered copy of a name is made nor a name compared while sorting (a library class brings
    // hundreds of members, each compared with its neighbours).
    struct Entry {
        int32_t logModuleNr;
        uint32_t nameHash;
        int32_t procNr;
    };
    std::vector<Entry> entries;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const auto& proc = Procs()[p];
        if (!LogModules().IsValid(proc.LogModuleNr) || !LogModules()[proc.LogModuleNr].IsNet) continue;
        if (proc.CustomEventPart != CustomEventPart::None || proc.Role == ProcRole::SharedConstructor)
            continue;
        entries.push_back({proc.LogModuleNr, NameLookUp::HashName(proc.Name), p});
    }
    const auto order = [](const Entry& a, const Entry& b) {
        if (a.logModuleNr != b.logModuleNr) return a.logModuleNr < b.logModuleNr;
        if (a.nameHash != b.nameHash) return a.nameHash < b.nameHash;
        return a.procNr < b.procNr;
    };
    std::sort(entries.begin(), entries.end(), order);
    Yield();
    // Only flags are set, each from fields no step here changes: the order the namesakes are
    // met in does not matter.
    for (size_t start = 0, end = 0; start < entries.size(); start = end) {
        for (end = start + 1;
             end < entries.size() && entries[end].logModuleNr == entries[start].logModuleNr &&
             entries[end].nameHash == entries[start].nameHash;
             ++end) {
        }
        if (end - start <= 1) continue;
        for (size_t n = start; n < end; ++n) {
            const int32_t i = entries[n].procNr;
            auto& proc = Procs()[i];
            for (size_t k = start; k < end; ++k) {
                const int32_t a = entries[k].procNr;
                if (a == i || a == proc.PartnerNr || a == proc.PartialImplementorNr) continue;
                auto& other = Procs()[a];
                if (!CaseFold::EqualsNoCase(other.Name, proc.Name)) continue;
                if (i != other.PartialImplementorNr && other.Role != ProcRole::SharedConstructor) {
                    proc.IsOverloaded = proc.HasNamesake = true;
                    other.IsOverloaded = other.HasNamesake = true;
                }
            }
            Yield();
        }
    }
    for (const Entry& entry : entries) {
        if (ModifierLetters::Has(Procs()[entry.procNr].Modifiers, u'L'))
            Procs()[entry.procNr].IsOverloaded = true;
    }
}

bool IsOverriddenCandidate(int32_t procNr) {
    const auto& proc = Procs()[procNr];
    if (!proc.HasDerivedClasses) return false;
    return !ProcModule::FindOverridingProcs(proc.LogModuleNr, proc.Name, proc.ParamCount, proc.PropertyKind)
                .empty();
}

namespace {

// The overriding procedures below one class by lower-case name, made once for all the class's
// procedures: a library class such as Control has hundreds that may be overridden, and each
// walked the lists of all its descendants again. Answers as IsOverriddenCandidate.
class OverridesBelowClass {
  public:
    bool IsOverridden(const ProcRecord& proc) {
        if (!proc.HasDerivedClasses) return false;
        if (!made_ || proc.LogModuleNr != logModuleNr_) Make(proc.LogModuleNr);
        if (byName_.empty()) return false;
        // The name is lowered into a kept room: it is only looked up.
        TextView::LowerInto(proc.Name, key_);
        const auto found = byName_.find(key_);
        if (found == byName_.end()) return false;
        for (const int32_t nr : found->second) {
            const ProcRecord& rec = Procs()[nr];
            if (rec.ParamCount == proc.ParamCount && rec.PropertyKind == proc.PropertyKind) return true;
        }
        return false;
    }

  private:
    void Make(int32_t logModuleNr) {
        logModuleNr_ = logModuleNr;
        made_ = true;
        byName_.clear();
        for (const int32_t module : ProcModule::OverridingModules(logModuleNr))
            for (const int32_t nr : LogModules()[module].ProcList)
                if (ModifierLetters::Has(Procs()[nr].Modifiers, ModifierLetters::Overrides))
                    byName_[CaseFold::LowerText(Procs()[nr].Name)].push_back(nr);
    }

    bool made_ = false;
    int32_t logModuleNr_ = 0;
    std::unordered_map<std::u16string, std::vector<int32_t>> byName_;
    std::u16string key_;
};

}  // namespace

void SetOverridden() {
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        auto& proc = Procs()[p];
        const int32_t log = proc.LogModuleNr;
        if (!LogModules().IsValid(log) || !LogModules()[log].IsNet) continue;
        const auto& m = proc.Modifiers;
        const bool overridable = (ModifierLetters::Has(m, u'V') && !ModifierLetters::Has(m, u'Q')) ||
                                 ModifierLetters::Has(m, u'O') || ModifierLetters::Has(m, u'M');
        if (overridable && !modLogModule::IsNotInheritable(log) &&
            LogModules()[log].Kind == ModuleKind::Class) {
            proc.IsOverridable = true;
            if (LogModules()[log].DescendantCount > 0) proc.HasDerivedClasses = true;
        }
    }
    Yield();
    // A class's procedures stand together in the table: the index of the last class serves them.
    OverridesBelowClass overrides;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        if (overrides.IsOverridden(Procs()[p])) {
            Procs()[p].IsOverridden = true;
            Yield();
        }
        if (AnalysisState().StopRequested) break;
    }
}

// ------------------------------------------------------------------------------------------
// Start-up objects

void ResolveStartupObjects() {
    std::vector<int32_t> subMains;
    bool subMainsFound = false;
    for (int32_t n = 1; n <= Projs().Count(); ++n) {
        auto& proj = Projs()[n];
        const VBVersionCode v = proj.VBVersion;
        int32_t file = 0, module = 0, proc = 0;
        if (v == VBVersionCode::VB3 || v == VBVersionCode::VB4) {
            FindDefaultStartup(n, file, module, proc);
            module = VBModules().IsValid(module) ? VBModules()[module].LogModule : 0;
        } else if (v == VBVersionCode::VB5 || v == VBVersionCode::VB6) {
            FindClassicStartup(n, proj.StartUpObject, file, module, proc);
            module = VBModules().IsValid(module) ? VBModules()[module].LogModule : 0;
        } else if (IsNetVersion(v)) {
            // Every project of the solution asks, and the framework's members read are thousands:
            // the procedures that may start a project are found once.
            if (!subMainsFound) {
                for (int32_t p = 1; p <= Procs().Count(); ++p)
                    if (IsAcceptableSubMain(p)) subMains.push_back(p);
                subMainsFound = true;
            }
            FindNetStartup(n, proj.StartUpObject, subMains, file, module, proc);
            if (v >= VBVersionCode::VB2005) {
                const std::unique_ptr<TypeNameResolver> resolver = AnalysisAssembly::NewTypeNames();
                // The application's settings name the forms within the root namespace ("Form1"):
                // they are resolved inside the project, as its own code names them.
                for (const auto* name : {&proj.MainForm, &proj.SplashScreen}) {
                    if (name->empty()) continue;
                    int32_t kind = 0;
                    const int32_t nr =
                        resolver->ResolveTypename(*name, 0, n, static_cast<int32_t>(v), true, kind);
                    if (kind == 1 && LogModules().IsValid(nr)) LogModules()[nr].IsInstantiated = true;
                }
            }
        } else {
            continue;
        }
        proj.StartUpFileNr = file;
        proj.StartUpLogModNr = module;
        proj.StartUpProcNr = proc;
    }
}

void FindDefaultStartup(int32_t projNr, int32_t& fileNr, int32_t& vbModuleNr, int32_t& procNr) {
    fileNr = vbModuleNr = procNr = 0;
    const auto mains = MainOfVBModules();
    bool first = true;
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const int32_t file = VBModules()[m].File;
        if (!Files().IsValid(file) || !FileModule::IsInDazavaz(file, projNr)) continue;
        if (first) {
            first = false;
            if (Files()[file].Kind == FileKind::Form) {
                fileNr = file;
                vbModuleNr = m;
                procNr = FormLoadOf(m);
                if (LogModules().IsValid(VBModules()[m].LogModule))
                    LogModules()[VBModules()[m].LogModule].IsInstantiated = true;
                return;
            }
        }
        if (Files()[file].Kind == FileKind::Module) {
            const int32_t main = MainOf(mains, m);
            if (main != 0) {
                procNr = main;
                vbModuleNr = m;
                fileNr = file;
                return;
            }
        }
    }
}

void FindClassicStartup(int32_t projNr, std::u16string_view startUpObject, int32_t& fileNr,
                        int32_t& vbModuleNr, int32_t& procNr) {
    fileNr = vbModuleNr = procNr = 0;
    const std::u16string text = CaseFold::LowerText(startUpObject);
    if (text == u"(none)") return;
    const bool subMain = text == u"sub main";
    const auto mains = subMain ? MainOfVBModules() : std::unordered_map<int32_t, int32_t>();
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const int32_t file = VBModules()[m].File;
        if (!Files().IsValid(file) || !FileModule::IsInDazavaz(file, projNr)) continue;
        if (!subMain) {
            if (Files()[file].Kind != FileKind::Form || CaseFold::LowerText(VBModules()[m].Name) != text)
                continue;
            fileNr = file;
            vbModuleNr = m;
            procNr = FormLoadOf(m);
            if (LogModules().IsValid(VBModules()[m].LogModule))
                LogModules()[VBModules()[m].LogModule].IsInstantiated = true;
            return;
        }
        if (Files()[file].Kind != FileKind::Module) continue;
        const int32_t main = MainOf(mains, m);
        if (main != 0) {
            procNr = main;
            vbModuleNr = m;
            fileNr = file;
            return;
        }
    }
}

void FindNetStartup(int32_t projNr, std::u16string_view startUpObject, const std::vector<int32_t>& subMains,
                    int32_t& fileNr, int32_t& logModuleNr, int32_t& procNr) {
    fileNr = logModuleNr = procNr = 0;
    std::u16string_view text = startUpObject;
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    const std::u16string lower = CaseFold::LowerText(text);
    const bool early = Projs()[projNr].VBVersion < VBVersionCode::VB2005;
    // A program that names no start-up object starts, as the compiler builds it, with its Sub Main:
    // a console project whose file leaves the object out had its Main and its module reported
    // dead. Only a library starts nowhere.
    const DazavazType type = Projs()[projNr].Type;
    const bool program = type == DazavazType::WindowsExe || type == DazavazType::ConsoleExe;
    const bool subMain = early ? lower.empty() : lower == u"sub main" || (lower.empty() && program);
    const bool none = early ? (lower.size() >= 6 && lower.ends_with(u"(none)")) : lower.empty();
    if (subMain) {
        for (const int32_t p : subMains) {
            const int32_t file = Procs()[p].FileNr;
            if (Files().IsValid(file) && FileModule::IsInDazavaz(file, projNr)) {
                procNr = p;
                logModuleNr = Procs()[p].LogModuleNr;
                fileNr = file;
                return;
            }
        }
        return;
    }
    if (none) return;
    // The text is the class's full name, root namespace and all, read as from outside the project
    // ("Catalog.Catalog" is the module Catalog of the root namespace Catalog, not a member of that
    // module). A Friend class ("Friend NotInheritable Class Program") is seen from outside by no
    // name: what is not found so is looked for inside the project.
    const std::unique_ptr<TypeNameResolver> resolver = AnalysisAssembly::NewTypeNames();
    const auto version = static_cast<int32_t>(Projs()[projNr].VBVersion);
    int32_t kind = 0;
    int32_t log = resolver->ResolveTypename(text, 0, -projNr, version, true, kind);
    if (kind != 1 || !LogModules().IsValid(log))
        log = resolver->ResolveTypename(text, 0, projNr, version, true, kind);
    if (kind != 1 || !LogModules().IsValid(log)) return;
    logModuleNr = log;
    for (const int32_t p : subMains) {
        if (Procs()[p].LogModuleNr == log) {
            procNr = p;
            fileNr = Procs()[p].FileNr;
            return;
        }
    }
    procNr = ProcModule::FindConstructor(log, 0, 0, false, false);
    fileNr = Procs().IsValid(procNr) ? Procs()[procNr].FileNr : 0;
    LogModules()[log].IsInstantiated = true;
}

bool IsAddInDazavaz(int32_t projNr) {
    const auto& proj = Projs()[projNr];
    if (IsNetVersion(proj.VBVersion)) return false;
    bool connectClass = false, designerLibrary = false;
    for (const int32_t f : proj.FileNrs) {
        if (!Files().IsValid(f)) continue;
        if (Files()[f].Kind == FileKind::Class) {
            auto it = VBModules().ModulesOfFile.find(f);
            if (it != VBModules().ModulesOfFile.end()) {
                for (const int32_t m : it->second) {
                    if (modLogModule::FindImplementsName(VBModules()[m].LogModule, u"IDTExtensibility") != 0)
                        connectClass = true;
                }
            }
        } else if (Files()[f].Kind == FileKind::LibraryReferenced &&
                   FileModule::HasReferenceToLibID(f, u"{EF404E00-EDA6-101A-8DAF-00DD010F7EBB}")) {
            designerLibrary = true;
        }
    }
    if (connectClass && designerLibrary) return true;
    for (const auto& proc : Procs()) {
        if (proc.IsDeclarations || proc.IsDeclare || proc.IsEvent) continue;
        if (!proj.FileSet.contains(proc.FileNr)) continue;
        // Every procedure is asked for every classic project: compared in place, not lowered,
        // with names of a known length (a plain literal has its length counted at each call).
        if (CaseFold::EqualsNoCase(proc.Name, u"connectaddin"sv) ||
            CaseFold::EqualsNoCase(proc.Name, u"disconnectaddin"sv))
            return true;
    }
    return false;
}

}  // namespace codrovan::ANALYSIS2
