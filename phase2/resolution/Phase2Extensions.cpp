// The extension methods a place of the code sees for a type: those of its own module, of the
// namespace it lies in and the namespaces around it, and of the modules and namespaces its file
// and its project import.
#include <array>
#include <tuple>
#include <utility>

#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/Phase2.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/Tables.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The extension methods of that name one module declares for the extended module, or, for a
// negative number, for the intrinsic type of that code: a String has no module of its own when no
// framework library declares it, so its extension methods are found by the type's name.
ProcInfos DeclaredFor(int32_t logModuleNr, int32_t extendedNr, std::u16string_view name) {
    if (extendedNr > 0) return LogModInfo(logModuleNr).GetExtensionMethods_ForModule(extendedNr, name);
    ProcInfos result;
    for (const int32_t procNr : LogModules()[logModuleNr].ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (!proc.IsExtensionMethod || proc.ParamCount < 1 || !LocalIdents().IsValid(proc.FirstParamNr) ||
            TextView::Lower(proc.Name) != name)
            continue;
        const IdentRecord& target = LocalIdents()[proc.FirstParamNr];
        if (target.TypeRefNr < 1 && Phase2::IntrinsicTypeCode(target.TypeName) == -extendedNr)
            result.Add(procNr);
    }
    return result;
}

// The extension methods of that name for the extended module that the modules of a namespace
// declare, with those of the enclosing namespaces when asked.
void ForNamespace(const FileBlockIndex& index, int32_t namespaceNr, bool withParents, int32_t extendedNr,
                  std::u16string_view name, ProcInfos& found) {
    // A damaged parent chain ends here.
    for (int depth = 0; namespaceNr > 0 && depth < 64; ++depth) {
        if (!Namespaces().IsValid(namespaceNr)) return;
        if (index.IsBuilt()) {
            for (const int32_t m : index.ExtensionModulesIn(namespaceNr))
                found.Join(DeclaredFor(m, extendedNr, name));
        } else {
            for (int32_t m = 1; m <= LogModules().Count(); ++m)
                if (LogModules()[m].DeclaresExtensionMethods &&
                    Phase2::ExtensionNamespaceOf(m) == namespaceNr)
                    found.Join(DeclaredFor(m, extendedNr, name));
        }
        if (!withParents) return;
        namespaceNr = Namespaces()[namespaceNr].Parent;
    }
}

// The extension methods that the imports of a file bring: modules first, then namespaces.
void ForImports(const FileBlockIndex& index, const std::vector<ImportEntry>& imports, int32_t extendedNr,
                std::u16string_view name, ProcInfos& found) {
    for (const ImportEntry& entry : imports)
        if (entry.Kind == ImportKind::LogModule && LogModules().IsValid(entry.TargetNr))
            found.Join(DeclaredFor(entry.TargetNr, extendedNr, name));
    for (const ImportEntry& entry : imports)
        if (entry.Kind == ImportKind::Namespace)
            ForNamespace(index, entry.TargetNr, false, extendedNr, name, found);
}

}  // namespace

int32_t Phase2::ExtensionNamespaceOf(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr) || !VBModules().IsValid(LogModules()[logModuleNr].MainVBModule))
        return 0;
    const VBModuleRecord& main = VBModules()[LogModules()[logModuleNr].MainVBModule];
    if (main.Parent != 0) return VBModules().IsValid(main.Parent) ? VBModules()[main.Parent].Namespace : 0;
    const int32_t projNr = FileModule::GetProjNr(main.File);
    return Projs().IsValid(projNr) ? Projs()[projNr].RootNamespaceNr : 0;
}

namespace {

// The intrinsic types of VB.NET by their keywords and by their framework names.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 15> kIntrinsic = {{
    {u"boolean", u"system.boolean"},
    {u"byte", u"system.byte"},
    {u"char", u"system.char"},
    {u"date", u"system.datetime"},
    {u"decimal", u"system.decimal"},
    {u"double", u"system.double"},
    {u"integer", u"system.int32"},
    {u"long", u"system.int64"},
    {u"sbyte", u"system.sbyte"},
    {u"short", u"system.int16"},
    {u"single", u"system.single"},
    {u"string", u"system.string"},
    {u"uinteger", u"system.uint32"},
    {u"ulong", u"system.uint64"},
    {u"ushort", u"system.uint16"},
}};

}  // namespace

int32_t Phase2::IntrinsicTypeCode(std::u16string_view typeName) {
    // Asked for most typed words a walk meets: compared in place, no lowered copy.
    const std::u16string_view name = TextView::Trim(typeName);
    for (size_t i = 0; i < kIntrinsic.size(); ++i)
        if (TextView::EqualsNoCase(name, kIntrinsic[i].first) ||
            TextView::EqualsNoCase(name, kIntrinsic[i].second))
            return static_cast<int32_t>(i) + 1;
    return 0;
}

std::u16string_view Phase2::FrameworkTypeOfKeyword(std::u16string_view keyword) {
    for (const auto& [word, framework] : kIntrinsic)
        if (TextView::EqualsNoCase(keyword, word)) return framework.substr(framework.find(u'.') + 1);
    return {};
}

ProcInfos Phase2::ExtensionMethodsFor(int32_t extendedNr, std::u16string_view name, int32_t callParamCount) {
    ProcInfos result;
    const FileBlockIndex& index = services_.BlockIndex();
    if (!VBModules().IsValid(VBModuleNr)) return result;
    if (extendedNr < 0 ? index.IsBuilt() && !index.ExtendsIntrinsic(-extendedNr)
                       : !LogModules().IsValid(extendedNr) || !LogModules()[extendedNr].HasExtensionMethods)
        return result;
    const std::u16string lower = TextView::Lower(name);
    // Each type, name and place is searched once.
    auto key = std::make_tuple(extendedNr, VBModuleNr, lower);
    auto cached = extensionMethods_.find(key);
    if (cached == extensionMethods_.end()) {
        ProcInfos found;
        const VBModuleRecord& place = VBModules()[VBModuleNr];
        if (LogModules().IsValid(place.LogModule))
            found.Join(DeclaredFor(place.LogModule, extendedNr, lower));
        ForNamespace(index, NamespaceModule::GetNamespaceNr(place.File, VBModuleNr), true, extendedNr, lower,
                     found);
        if (Files().IsValid(place.File))
            ForImports(index, Files()[place.File].Imports, extendedNr, lower, found);
        const int32_t projNr = FileModule::GetProjNr(place.File);
        if (Projs().IsValid(projNr) && Files().IsValid(Projs()[projNr].ProjFileNr) &&
            Projs()[projNr].ProjFileNr != place.File)
            ForImports(index, Files()[Projs()[projNr].ProjFileNr].Imports, extendedNr, lower, found);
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
