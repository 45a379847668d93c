#include "phase2/resolution/NamespaceModule.h"

#include <algorithm>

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

namespace {

// The number of `part` within the dotted name numbered `before`; 0 when it is not numbered yet
// and `create` is false.
int32_t NumberPart(int32_t before, std::u16string_view part, bool create) {
    NamespaceTable& table = Namespaces();
    ++table.PartSteps;
    std::u16string key;
    key.reserve(part.size() + 2);
    key.push_back(static_cast<char16_t>(static_cast<uint32_t>(before) & 0xFFFFu));
    key.push_back(static_cast<char16_t>(static_cast<uint32_t>(before) >> 16));
    key += TextView::Lower(part);
    if (const auto it = table.PartNumbers.find(key); it != table.PartNumbers.end()) return it->second;
    if (!create) return 0;
    table.Parts.push_back({before, std::u16string(part)});
    const auto nr = static_cast<int32_t>(table.Parts.size());
    table.PartNumbers.emplace(std::move(key), nr);
    return nr;
}

// The number of the dotted name `before` (0: none) continued by `text`, each dot starting a part
// as it does in the joined name; an empty text continues nothing, as joining skips an empty start.
int32_t NumberDotted(int32_t before, std::u16string_view text, bool create) {
    if (before == 0 && text.empty()) return 0;
    for (size_t start = 0;;) {
        const size_t dot = text.find(u'.', start);
        const size_t end = dot == std::u16string_view::npos ? text.size() : dot;
        before = NumberPart(before, text.substr(start, end - start), create);
        if (before == 0 || dot == std::u16string_view::npos) return before;
        start = dot + 1;
    }
}

int32_t RootNameOf(int32_t projNr) {
    std::vector<int32_t>& numbers = Namespaces().RootNameOfProj;
    if (numbers.size() <= static_cast<size_t>(projNr)) numbers.resize(static_cast<size_t>(projNr) + 1, 0);
    if (numbers[static_cast<size_t>(projNr)] == 0)
        numbers[static_cast<size_t>(projNr)] = NumberDotted(0, Projs()[projNr].RootNamespace, true) + 1;
    return numbers[static_cast<size_t>(projNr)] - 1;
}

// The number of modVBModule::QualifiedNameWithRootnamespace of a physical module, got without
// joining the name: each module is numbered once, from the number of its parent.
int32_t NameOfModule(int32_t vbModuleNr) {
    std::vector<int32_t>& numbers = Namespaces().NameOfVBModule;
    auto known = [&numbers](int32_t nr) {
        return static_cast<size_t>(nr) < numbers.size() ? numbers[static_cast<size_t>(nr)] : 0;
    };
    auto remember = [&numbers](int32_t nr, int32_t number) {
        if (numbers.size() <= static_cast<size_t>(nr)) numbers.resize(static_cast<size_t>(nr) + 1, 0);
        numbers[static_cast<size_t>(nr)] = number + 1;
    };
    // Up to a module numbered before, or to the top; then numbered down again.
    std::vector<int32_t> chain;
    int32_t number = 0;
    for (int32_t nr = vbModuleNr; VBModules().IsValid(nr);) {
        if (const int32_t k = known(nr); k != 0) {
            number = k - 1;
            break;
        }
        const VBModuleRecord& rec = VBModules()[nr];
        // "Namespace Global" of VB 2012 and later starts the name afresh.
        if (rec.Kind == ModuleKind::Namespace && TextView::EqualsNoCase(rec.Name, u"global") &&
            FileModule::GetVBVersion(rec.File) >= VBVersionCode::VB2010_12_13) {
            remember(nr, 0);
            break;
        }
        chain.push_back(nr);
        if (rec.Parent > 0 && rec.Parent < nr && VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly) {
            nr = rec.Parent;
            continue;
        }
        if (!rec.IsLibrary) {
            const int32_t projNr = FileModule::GetProjNr(rec.File);
            if (Projs().IsValid(projNr)) number = RootNameOf(projNr);
        }
        break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        number = NumberDotted(number, VBModules()[*it].Name, true);
        remember(*it, number);
    }
    return number;
}

int32_t AddNumberedNamespace(int32_t nameNr, std::u16string_view name, int32_t kind, int32_t nr) {
    NamespaceRecord record;
    record.QualifiedNameNr = nameNr;
    record.Name = name;
    record.Places.push_back({kind, nr});
    const int32_t newNr = Namespaces().Append(std::move(record));
    // The first entry of a name wins a look-up, as a search from the first entry would find it.
    Namespaces().Index.try_emplace(nameNr, newNr);
    return newNr;
}

int32_t AddNumberedPlace(int32_t nameNr, std::u16string_view name, int32_t kind, int32_t nr) {
    if (const auto it = Namespaces().Index.find(nameNr); it != Namespaces().Index.end()) {
        Namespaces()[it->second].Places.push_back({kind, nr});
        return it->second;
    }
    const int32_t found = AddNumberedNamespace(nameNr, name, kind, nr);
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

}  // namespace

int32_t AddModuleNamespace(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    const int32_t nameNr = NameOfModule(vbModuleNr);
    if (nameNr == 0) return 0;
    return AddNumberedPlace(nameNr, VBModules()[vbModuleNr].Name, kPlaceVBModule, vbModuleNr);
}

int32_t AddNamespacePlace(std::u16string_view qualifiedName, std::u16string_view name, int32_t kind,
                          int32_t nr) {
    return AddNumberedPlace(NumberDotted(0, qualifiedName, true), name, kind, nr);
}

int32_t AddNamespace(std::u16string_view qualifiedName, std::u16string_view name, int32_t kind, int32_t nr) {
    return AddNumberedNamespace(NumberDotted(0, qualifiedName, true), name, kind, nr);
}

int32_t FindNamespace(std::u16string_view qualifiedName) {
    const int32_t nameNr = NumberDotted(0, qualifiedName, false);
    if (nameNr == 0 && !qualifiedName.empty()) return 0;
    const auto it = Namespaces().Index.find(nameNr);
    return it == Namespaces().Index.end() ? 0 : it->second;
}

std::u16string QualifiedName(int32_t namespaceNr) {
    if (!Namespaces().IsValid(namespaceNr)) return {};
    const std::vector<DottedNamePart>& parts = Namespaces().Parts;
    std::vector<const std::u16string*> names;
    size_t length = 0;
    for (int32_t n = Namespaces()[namespaceNr].QualifiedNameNr;
         n > 0 && static_cast<size_t>(n) <= parts.size();) {
        const DottedNamePart& part = parts[static_cast<size_t>(n) - 1];
        names.push_back(&part.Part);
        length += part.Part.size() + 1;
        // Numbers grow along a name, so the walk ends.
        if (part.Before >= n) break;
        n = part.Before;
    }
    std::u16string qualified;
    qualified.reserve(length);
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) qualified += u'.';
        qualified += **it;
    }
    return qualified;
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
    // The root namespaces of the projects that hold the file, in project order: the file's own
    // list names them, where asking every project whether it holds the file grew with the
    // projects for each declaration.
    if (!Files().IsValid(fileNr)) return std::nullopt;
    const std::vector<int32_t>& holders = Files()[fileNr].ProjNrs;
    const auto rootOf = [](int32_t projNr) {
        return projNr >= 1 && projNr <= Projs().Count() ? Projs()[projNr].RootNamespaceNr : 0;
    };
    std::vector<int32_t> result;
    if (holders.size() == 1) {
        if (const int32_t root = rootOf(holders.front()); root != 0) result.push_back(root);
    } else {
        std::vector<int32_t> inOrder = holders;
        std::sort(inOrder.begin(), inOrder.end());
        inOrder.erase(std::unique(inOrder.begin(), inOrder.end()), inOrder.end());
        for (const int32_t projNr : inOrder)
            if (const int32_t root = rootOf(projNr); root != 0) result.push_back(root);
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
