#include "resolution/NamespaceModule.h"

#include "database/FileModule.h"
#include "platform/CaseFold.h"

namespace codrovan {

NamespaceTable& Namespaces() {
    static NamespaceTable table;
    return table;
}

namespace NamespaceModule {
namespace {

bool IsLibraryModule(const VBModuleRecord& module) {
    if (module.Kind == ModuleKind::COMTypeLibrary || module.Kind == ModuleKind::Dll ||
        module.Kind == ModuleKind::NetAssembly)
        return true;
    return Files().IsValid(module.FileNr) && Files()[module.FileNr].IsBinary;
}

std::u16string RootNamespaceOfFile(int32_t fileNr) {
    const int32_t projNr = FileModule::GetProjNr(fileNr);
    return Projs().IsValid(projNr) ? Projs()[projNr].RootNamespace : std::u16string();
}

// The dotted name of the module with the root namespace of its file's project in front. A
// namespace block named Global in VB 2012 and later code stands for the nameless global
// namespace: it has an empty name, and blocks inside it get no root namespace.
std::u16string QualifiedNameWithRootnamespace(int32_t vbModuleNr) {
    // Walk up to the outermost module first, then build the name downwards.
    std::vector<int32_t> chain;
    for (int32_t nr = vbModuleNr; VBModules().IsValid(nr);) {
        chain.push_back(nr);
        const VBModuleRecord& module = VBModules()[nr];
        const int32_t parent = module.ParentModule;
        // The chain ends at an assembly's module or when the parent number is not below the
        // module's (which a sound table never has).
        if (parent <= 0 || parent >= nr || VBModules()[parent].Kind == ModuleKind::NetAssembly) break;
        nr = parent;
    }
    std::u16string name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const VBModuleRecord& module = VBModules()[*it];
        const bool isGlobal = module.Kind == ModuleKind::Namespace &&
                              FileModule::GetVBVersion(module.FileNr) >= VBVersionCode::VB2010_12_13 &&
                              CaseFold::CompareNoCase(module.Name, u"global") == 0;
        if (isGlobal) {
            name.clear();
            continue;
        }
        std::u16string prefix;
        if (it == chain.rbegin()) {
            if (!IsLibraryModule(module)) prefix = RootNamespaceOfFile(module.FileNr);
        } else {
            prefix = name;
        }
        name = prefix.empty() ? module.Name : prefix + u"." + module.Name;
    }
    return name;
}

}  // namespace

void Reset() {
    Namespaces().Reset();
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
    const std::u16string qualified = QualifiedNameWithRootnamespace(vbModuleNr);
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
        if (module.ParentModule != 0 && VBModules().IsValid(module.ParentModule))
            parent = VBModules()[module.ParentModule].Namespace;
        else {
            const int32_t projNr = FileModule::GetProjNr(module.FileNr);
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
    Namespaces().Index.try_emplace(CaseFold::LowerText(qualifiedName), newNr);
    return newNr;
}

int32_t FindNamespace(std::u16string_view qualifiedName) {
    const auto it = Namespaces().Index.find(CaseFold::LowerText(qualifiedName));
    return it == Namespaces().Index.end() ? 0 : it->second;
}

std::optional<std::vector<int32_t>> GetNamespaces(int32_t fileNr, int32_t vbModuleNr) {
    // A standard module stands in the namespace around it; follow its parents.
    while (vbModuleNr != 0) {
        if (!VBModules().IsValid(vbModuleNr)) return std::nullopt;
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        if (module.Kind == ModuleKind::Namespace) return std::vector<int32_t>{module.Namespace};
        if (module.Kind != ModuleKind::Module || module.ParentModule >= vbModuleNr) return std::nullopt;
        vbModuleNr = module.ParentModule;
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
        if (module.ParentModule >= vbModuleNr) return 0;
        vbModuleNr = module.ParentModule;
    }
    const int32_t projNr = FileModule::GetProjNr(fileNr);
    return Projs().IsValid(projNr) ? Projs()[projNr].RootNamespaceNr : 0;
}

}  // namespace NamespaceModule
}  // namespace codrovan
