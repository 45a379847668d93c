#include "tables/modVBModule.h"

#include <vector>

#include "tables/FileModule.h"
#include "tables/TypeNames.h"
#include "vbruntime/TextView.h"

namespace codrovan::modVBModule {

namespace {

bool IsNetFile(int32_t fileNr) {
    return IsNetVersion(FileModule::GetVBVersion(fileNr));
}

}  // namespace

int32_t CountTypeParameters(std::u16string_view typeParams) {
    // Most modules have no type parameters: asked of every part of every partial module and
    // namespace, the answer for a blank text needs no list of names.
    if (TextView::Trim(typeParams, TextView::Blanks::SpaceTab).empty()) return 0;
    std::u16string names = GenericParamDisplay(typeParams);
    if (names.empty()) return 0;
    int32_t commas = 0;
    for (char16_t c : names)
        if (c == u',') ++commas;
    return commas + 1;
}

std::u16string GenericParamDisplay(std::u16string_view typeParams) {
    return Namewarden::GetGenericParamNames(TextView::Trim(typeParams, TextView::Blanks::SpaceTab));
}

namespace {

// The names walked up once and joined once: a name joined again at every level of nesting cost
// the square of the depth. Past `maxChars` the outer names are left out and "..." stands in their
// place; the module's own name always stays.
std::u16string JoinedName(int32_t vbModuleNr, bool withRootNamespace, size_t maxChars) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    std::vector<const std::u16string*> names;
    size_t length = 0;
    bool cut = false;
    auto add = [&](const std::u16string& name) {
        const size_t grown = names.empty() ? name.size() : length + 1 + name.size();
        if (!names.empty() && grown > maxChars) {
            cut = true;
            return false;
        }
        names.push_back(&name);
        length = grown;
        return true;
    };
    for (int32_t nr = vbModuleNr;;) {
        const VBModuleRecord& rec = VBModules()[nr];
        if (!add(rec.Name)) break;
        if (rec.Parent > 0 && rec.Parent < nr && VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly) {
            nr = rec.Parent;
            continue;
        }
        if (withRootNamespace && !rec.IsLibrary) {
            const int32_t projNr = FileModule::GetProjNr(rec.File);
            if (Projs().IsValid(projNr) && !Projs()[projNr].RootNamespace.empty())
                add(Projs()[projNr].RootNamespace);
        }
        break;
    }
    std::u16string qualified;
    qualified.reserve(length + 3);
    if (cut) qualified = u"...";
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) qualified += u'.';
        qualified += **it;
    }
    return qualified;
}

}  // namespace

std::u16string QualifiedNameWork(int32_t vbModuleNr, bool withRootNamespace) {
    return JoinedName(vbModuleNr, withRootNamespace, std::u16string::npos);
}

std::u16string QualifiedNameWithRootnamespace(int32_t vbModuleNr) {
    // Walked up the parents once and joined once: qualifying every level again made deeply nested
    // namespaces cost the cube of their depth.
    std::vector<const std::u16string*> names;
    std::u16string qualified;
    for (int32_t nr = vbModuleNr; VBModules().IsValid(nr);) {
        const VBModuleRecord& rec = VBModules()[nr];
        if (rec.Kind == ModuleKind::Namespace && TextView::EqualsNoCase(rec.Name, u"global") &&
            FileModule::GetVBVersion(rec.File) >= VBVersionCode::VB2010_12_13)
            break;
        names.push_back(&rec.Name);
        if (rec.Parent > 0 && rec.Parent < nr && VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly) {
            nr = rec.Parent;
            continue;
        }
        if (!rec.IsLibrary) {
            int32_t projNr = FileModule::GetProjNr(rec.File);
            if (Projs().IsValid(projNr)) qualified = Projs()[projNr].RootNamespace;
        }
        break;
    }
    // Appended in place: a new string per level made each name cost the square of its depth.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!qualified.empty()) qualified += u'.';
        qualified += **it;
    }
    return qualified;
}

std::u16string VBModuleQualifiedName(int32_t vbModuleNr) {
    return QualifiedNameWork(vbModuleNr, Projs().Count() > 1);
}

std::u16string VBModuleQualifiedName(int32_t vbModuleNr, size_t maxChars) {
    return JoinedName(vbModuleNr, Projs().Count() > 1, maxChars);
}

std::u16string LogModuleQualifiedName(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return {};
    return VBModuleQualifiedName(LogModules()[logModuleNr].MainVBModule);
}

std::u16string DisplayName(int32_t vbModuleNr, int32_t style) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    switch (style) {
        case 0:
            return rec.Name + GenericParamDisplay(rec.TypeParams);
        case 1:
            return VBModuleQualifiedName(vbModuleNr) + GenericParamDisplay(rec.TypeParams);
        case 2:
        case 3:
            return VBModuleKindName(vbModuleNr) + u" " + DisplayName(vbModuleNr, style - 2);
        default:
            return {};
    }
}

std::u16string ModuleDisplayName(int32_t fileNr, int32_t vbModuleNr) {
    bool byModule = IsNetFile(fileNr);
    if (!byModule && Files().IsValid(fileNr)) {
        const FileRecord& file = Files()[fileNr];
        byModule = file.IsTypeLibrary || file.IsAssembly || file.ExportsRead;
    }
    if (!byModule) return FileModule::GetDisplayName(fileNr);
    if (vbModuleNr > 0) return DisplayName(vbModuleNr, 0);
    return FileModule::GetShortName(fileNr);
}

std::u16string VBModuleKindName(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    switch (rec.Kind) {
        case ModuleKind::SourceFile:
            if (IsNetFile(rec.File)) return u"Code module";
            return FileModule::GetFileTypeName(rec.File, false, false);
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::Dll:
            return u"Library";
        case ModuleKind::NetAssembly:
            return u"Assembly";
        case ModuleKind::Class:
            return u"Class";
        case ModuleKind::Structure:
            return u"Structure";
        case ModuleKind::Module:
            return u"Module";
        case ModuleKind::Namespace:
            return u"Namespace";
        case ModuleKind::Interface:
            return u"Interface";
    }
    return {};
}

std::u16string VBModuleKindShortName(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    switch (VBModules()[vbModuleNr].Kind) {
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::Dll:
            return u"Lib";
        case ModuleKind::Structure:
            return u"Struct";
        case ModuleKind::Namespace:
            return u"Namesp";
        case ModuleKind::Interface:
            return u"Interf";
        default:
            return VBModuleKindName(vbModuleNr);
    }
}

std::u16string LogModuleKindName(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return {};
    return VBModuleKindName(LogModules()[logModuleNr].MainVBModule);
}

}  // namespace codrovan::modVBModule
