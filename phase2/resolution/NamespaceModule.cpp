#include "phase2/resolution/NamespaceModule.h"

#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"

namespace codrovan {

// The namespaces of the current analysis, kept with its tables.
NamespaceTable& Namespaces() {
    return AnalysisContext::Current().Part<NamespaceTable>();
}

namespace NamespaceModule {

void Reset() {
    Namespaces().Reset();
}

int32_t Registry::RegisterNamespaceModule(int32_t vbModuleNr) {
    return AddModuleNamespace(vbModuleNr);
}

std::u16string Registry::GetName(int32_t namespaceNr) const {
    return Namespaces().IsValid(namespaceNr) ? Namespaces()[namespaceNr].Name : std::u16string();
}

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void AddRootNamespace(int32_t projNr) {
    if (!Projs().IsValid(projNr)) return;
    ProjRecord& proj = Projs()[projNr];
    if (!IsNetVersion(proj.VBVersion) || proj.RootNamespace.empty()) return;
    const std::u16string root = proj.RootNamespace;
    int32_t previous = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = root.find(u'.', start);
        const size_t end = dot == std::u16string::npos ? root.size() : dot;
        const std::u16string_view prefix(root.data(), end);
        const std::u16string_view name(root.data() + start, end - start);
        const int32_t nr = AddNamespacePlace(prefix, name, kPlaceRootNamespace, 0);
        Projs()[projNr].RootNamespaceNr = nr;
        if (previous != 0) Namespaces()[nr].Parent = previous;
        previous = nr;
        if (dot == std::u16string::npos) break;
        start = dot + 1;
    }
}

int32_t AddModuleNamespace(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    const std::u16string qualified = modVBModule::QualifiedNameWithRootnamespace(vbModuleNr);
    if (qualified.empty()) return 0;
    return AddNamespacePlace(qualified, VBModules()[vbModuleNr].Name, kPlaceVBModule, vbModuleNr);
}

int32_t AddNamespacePlace(std::u16string_view qualifiedName, std::u16string_view name, int32_t kind,
                          int32_t nr) {
    int32_t found = FindNamespace(qualifiedName);
    if (found != 0) {
        Namespaces()[found].Places.push_back({kind, nr});
        return found;
    }
    found = AddNamespace(qualifiedName, name, kind, nr);
    if (kind == kPlaceVBModule && VBModules().IsValid(nr)) {
        const VBModuleRecord& module = VBModules()[nr];
        int32_t parent = 0;
        if (module.Parent != 0 && VBModules().IsValid(module.Parent))
            parent = VBModules()[module.Parent].Namespace;
        else {
            const int32_t projNr = FileModule::GetProjNr(module.File);
            if (Projs().IsValid(projNr)) parent = Projs()[projNr].RootNamespaceNr;
        }
        Namespaces()[found].Parent = parent;
    }
    return found;
}

int32_t AddNamespace(std::u16string_view qualifiedName, std::u16string_view name, int32_t kind, int32_t nr) {
    NamespaceRecord record;
    record.QualifiedName = qualifiedName;
    record.Name = name;
    record.Places.push_back({kind, nr});
    const int32_t newNr = Namespaces().Append(std::move(record));
    // The first entry of a name wins a look-up, as a search from the first entry would find it.
    Namespaces().Index.try_emplace(TextView::Lower(qualifiedName), newNr);
    return newNr;
}

int32_t FindNamespace(std::u16string_view qualifiedName) {
    const auto it = Namespaces().Index.find(TextView::Lower(qualifiedName));
    return it == Namespaces().Index.end() ? 0 : it->second;
}

std::optional<std::vector<int32_t>> GetNamespaces(int32_t fileNr, int32_t vbModuleNr) {
    // A standard module stands in the namespace around it; follow its parents.
    while (vbModuleNr != 0) {
        if (!VBModules().IsValid(vbModuleNr)) return std::nullopt;
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        if (module.Kind == ModuleKind::Namespace) return std::vector<int32_t>{module.Namespace};
        if (module.Kind != ModuleKind::Module || module.Parent >= vbModuleNr) return std::nullopt;
        vbModuleNr = module.Parent;
    }
    std::vector<int32_t> result;
    for (int32_t projNr = 1; projNr <= Projs().Count(); ++projNr) {
        const int32_t root = Projs()[projNr].RootNamespaceNr;
        if (root != 0 && FileModule::IsInDazavaz(fileNr, projNr)) result.push_back(root);
    }
    if (result.empty()) return std::nullopt;
    return result;
}

int32_t GetNamespaceNr(int32_t fileNr, int32_t vbModuleNr) {
    // Parents always have smaller numbers, so the walk ends.
    while (vbModuleNr != 0) {
        if (!VBModules().IsValid(vbModuleNr)) return 0;
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        if (module.Kind == ModuleKind::Namespace) return module.Namespace;
        if (module.Parent >= vbModuleNr) return 0;
        vbModuleNr = module.Parent;
    }
    const int32_t projNr = FileModule::GetProjNr(fileNr);
    return Projs().IsValid(projNr) ? Projs()[projNr].RootNamespaceNr : 0;
}

}  // namespace NamespaceModule
}  // namespace codrovan
