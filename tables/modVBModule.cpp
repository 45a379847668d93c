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

std::u16string QualifiedNameWork(int32_t vbModuleNr, bool withRootNamespace) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    if (rec.Parent > 0 && rec.Parent < vbModuleNr && VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly)
        return QualifiedNameWork(rec.Parent, withRootNamespace) + u"." + rec.Name;
    if (withRootNamespace && !rec.IsLibrary) {
        int32_t projNr = FileModule::GetProjNr(rec.File);
        if (Projs().IsValid(projNr) && !Projs()[projNr].RootNamespace.empty())
            return Projs()[projNr].RootNamespace + u"." + rec.Name;
    }
    return rec.Name;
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
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        qualified = qualified.empty() ? **it : qualified + u"." + **it;
    return qualified;
}

std::u16string VBModuleQualifiedName(int32_t vbModuleNr) {
    return QualifiedNameWork(vbModuleNr, Projs().Count() > 1);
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
