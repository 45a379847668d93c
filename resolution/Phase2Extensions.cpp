// The extension methods a place of the code sees for a type: those of its own module, of the
// namespace it lies in and the namespaces around it, and of the modules and namespaces its file
// and its project import.
#include <tuple>

#include "common/TextView.h"
#include "database/FileModule.h"
#include "database/LogModInfo.h"
#include "database/ProcInfo.h"
#include "database/ProcInfos.h"
#include "database/Tables.h"
#include "resolution/NamespaceModule.h"
#include "resolution/Phase2.h"

namespace codrovan {

namespace {

// The extension methods of that name for the extended module that the modules of a namespace
// declare, with those of the enclosing namespaces when asked.
void ForNamespace(int32_t namespaceNr, bool withParents, int32_t extendedNr, std::u16string_view name,
                  ProcInfos& found) {
    // A damaged parent chain ends here.
    for (int depth = 0; namespaceNr > 0 && depth < 64; ++depth) {
        if (!Namespaces().IsValid(namespaceNr)) return;
        for (int32_t m = 1; m <= LogModules().Count(); ++m) {
            const LogModuleRecord& module = LogModules()[m];
            if (!module.DeclaresExtensionMethods || !VBModules().IsValid(module.MainVBModule)) continue;
            const VBModuleRecord& main = VBModules()[module.MainVBModule];
            int32_t belongsTo = 0;
            if (main.Parent != 0) {
                if (VBModules().IsValid(main.Parent)) belongsTo = VBModules()[main.Parent].Namespace;
            } else {
                const int32_t projNr = FileModule::GetProjNr(main.File);
                belongsTo = Projs().IsValid(projNr) ? Projs()[projNr].RootNamespaceNr : 0;
            }
            if (belongsTo == namespaceNr)
                found.Join(LogModInfo(m).GetExtensionMethods_ForModule(extendedNr, name));
        }
        if (!withParents) return;
        namespaceNr = Namespaces()[namespaceNr].Parent;
    }
}

// The extension methods that the imports of a file bring: modules first, then namespaces.
void ForImports(const std::vector<ImportEntry>& imports, int32_t extendedNr, std::u16string_view name,
                ProcInfos& found) {
    for (const ImportEntry& entry : imports)
        if (entry.Kind == ImportKind::LogModule && LogModules().IsValid(entry.TargetNr))
            found.Join(LogModInfo(entry.TargetNr).GetExtensionMethods_ForModule(extendedNr, name));
    for (const ImportEntry& entry : imports)
        if (entry.Kind == ImportKind::Namespace) ForNamespace(entry.TargetNr, false, extendedNr, name, found);
}

}  // namespace

ProcInfos Phase2::ExtensionMethodsFor(int32_t extendedNr, std::u16string_view name, int32_t callParamCount) {
    ProcInfos result;
    if (!LogModules().IsValid(extendedNr) || !LogModules()[extendedNr].HasExtensionMethods ||
        !VBModules().IsValid(VBModuleNr))
        return result;
    const std::u16string lower = TextView::Lower(name);
    // Each type, name and place is searched once.
    auto key = std::make_tuple(extendedNr, VBModuleNr, lower);
    auto cached = extensionMethods_.find(key);
    if (cached == extensionMethods_.end()) {
        ProcInfos found;
        const VBModuleRecord& place = VBModules()[VBModuleNr];
        found.Join(LogModInfo(place.LogModule).GetExtensionMethods_ForModule(extendedNr, lower));
        ForNamespace(NamespaceModule::GetNamespaceNr(place.File, VBModuleNr), true, extendedNr, lower, found);
        if (Files().IsValid(place.File)) ForImports(Files()[place.File].Imports, extendedNr, lower, found);
        const int32_t projNr = FileModule::GetProjNr(place.File);
        if (Projs().IsValid(projNr) && Files().IsValid(Projs()[projNr].ProjFileNr) &&
            Projs()[projNr].ProjFileNr != place.File)
            ForImports(Files()[Projs()[projNr].ProjFileNr].Imports, extendedNr, lower, found);
        cached = extensionMethods_.emplace(std::move(key), found.Unique()).first;
    }
    for (const ProcInfo& info : cached->second) {
        const ProcKind kind = info.ProcType();
        if (kind != ProcKind::Sub && kind != ProcKind::Function) continue;
        if (callParamCount >= 0 && !info.SignatureOK(callParamCount + 1)) continue;
        result.Add(info);
    }
    return result;
}

}  // namespace codrovan
