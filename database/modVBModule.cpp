/*
 * Builds the names and kind words shown for modules from their table records. Qualified names come
 * from following Parent numbers upwards, generic suffixes from a type-parameter list reduced to
 * bare names, and DisplayName joins these with the kind word. The functions for logical modules
 * look up MainVBModule and hand over to those for VB modules. A module number that is not valid
 * gives an empty string, not an error.
 */
#include "database/modVBModule.h"

#include "database/FileModule.h"
#include "database/TextHelpers.h"

namespace codrovan::modVBModule {

namespace {

// The names of a type-parameter list without their constraints, joined with ", ".
std::u16string GenericParamNames(std::u16string_view typeParams) {
    std::u16string_view text = typeParams;
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == u'(') text.remove_prefix(1);
    if (!text.empty() && text.back() == u')') text.remove_suffix(1);
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    // Three characters go, the blank included, so a parameter whose name merely begins with those
    // letters keeps its name.
    if (dbtext::StartsWithNoCase(text, u"of ")) text.remove_prefix(3);
    std::u16string result;
    std::u16string item;
    int depth = 0;
    auto flush = [&] {
        std::u16string name = dbtext::Trim(item);
        item.clear();
        // Drop variance modifiers and the constraint.
        if (dbtext::StartsWithNoCase(name, u"in "))
            name = dbtext::Trim(name.substr(3));
        else if (dbtext::StartsWithNoCase(name, u"out "))
            name = dbtext::Trim(name.substr(4));
        size_t blank = name.find(u' ');
        // The name ends at the first blank, so "T As Class" leaves "T".
        if (blank != std::u16string::npos) name.resize(blank);
        if (!result.empty()) result += u", ";
        result += name;
    };
    // A comma separates parameters only at depth 0; those inside braces or parentheses belong to a
    // constraint. "(Of In T As {New, IFoo}, Out U)" gives the items "In T As {New, IFoo}" and "Out
    // U", and so the result "T, U".
    for (char16_t c : text) {
        if (c == u'(' || c == u'{')
            ++depth;
        else if ((c == u')' || c == u'}') && depth > 0)
            --depth;
        if (c == u',' && depth == 0)
            flush();
        else
            item.push_back(c);
    }
    // The last parameter has no comma after it, so the loop leaves it in item.
    flush();
    return result;
}

bool IsNetFile(int32_t fileNr) {
    return IsNetVersion(FileModule::GetVBVersion(fileNr));
}

}  // namespace

// Counts the separators in the reduced list, where commas from constraints are gone: "(Of K, V As
// {A, B})" becomes "K, V" and counts 2. Blank text is caught first, since the final addition would
// make it 1.
int32_t CountTypeParameters(std::u16string_view typeParams) {
    if (dbtext::Trim(typeParams).empty()) return 0;
    std::u16string names = GenericParamNames(typeParams);
    int32_t commas = 0;
    for (char16_t c : names)
        if (c == u',') ++commas;
    return commas + 1;
}

std::u16string GenericParamDisplay(std::u16string_view typeParams) {
    if (dbtext::Trim(typeParams).empty()) return {};
    return u"(Of " + GenericParamNames(typeParams) + u")";
}

std::u16string QualifiedNameWork(int32_t vbModuleNr, bool withRootNamespace) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    // A parent must have a smaller number than its child. The numbers therefore fall with each
    // recursion, and a record naming itself or a later one as parent cannot cause an endless loop.
    // An assembly ends the chain and adds no name of its own.
    if (rec.Parent > 0 && rec.Parent < vbModuleNr && VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly)
        return QualifiedNameWork(rec.Parent, withRootNamespace) + u"." + rec.Name;
    // Reached at the outermost module alone, so the root namespace comes in once, at the front.
    if (withRootNamespace && !rec.IsLibrary) {
        int32_t projNr = FileModule::GetProjNr(rec.File);
        if (Projs().IsValid(projNr) && !Projs()[projNr].RootNamespace.empty())
            return Projs()[projNr].RootNamespace + u"." + rec.Name;
    }
    return rec.Name;
}

std::u16string QualifiedNameWithRootnamespace(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return {};
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    // From this version on, a namespace called Global yields an empty name. A class Foo directly
    // inside it then gets an empty prefix and becomes "Foo", without the project's root namespace.
    if (rec.Kind == ModuleKind::Namespace && dbtext::EqualsNoCase(rec.Name, u"global") &&
        FileModule::GetVBVersion(rec.File) >= VBVersionCode::VB2010_12_13)
        return {};
    std::u16string prefix;
    if (rec.Parent > 0 && rec.Parent < vbModuleNr &&
        VBModules()[rec.Parent].Kind != ModuleKind::NetAssembly) {
        prefix = QualifiedNameWithRootnamespace(rec.Parent);
    } else if (!rec.IsLibrary) {
        int32_t projNr = FileModule::GetProjNr(rec.File);
        if (Projs().IsValid(projNr)) prefix = Projs()[projNr].RootNamespace;
    }
    return prefix.empty() ? rec.Name : prefix + u"." + rec.Name;
}

std::u16string VBModuleQualifiedName(int32_t vbModuleNr) {
    // The root namespace is added when more than one project is loaded, where it helps to tell
    // equal names apart.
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
        // Styles 2 and 3 put the kind word before what styles 0 and 1 return, so the recursion
        // goes one level deep.
        case 2:
        case 3:
            return VBModuleKindName(vbModuleNr) + u" " + DisplayName(vbModuleNr, style - 2);
        default:
            return {};
    }
}

std::u16string ModuleDisplayName(int32_t fileNr, int32_t vbModuleNr) {
    // .NET files, type libraries, assemblies and files with read exports are named by module,
    // other files by their own display name. A module number of 0 or less falls back to the short
    // file name.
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
    // Reached when Kind holds a value without a case above.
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
        // Kinds without an abbreviation keep their full word, so a new kind needs an entry here
        // only if it should be shortened.
        default:
            return VBModuleKindName(vbModuleNr);
    }
}

std::u16string LogModuleKindName(int32_t logModuleNr) {
    if (!LogModules().IsValid(logModuleNr)) return {};
    return VBModuleKindName(LogModules()[logModuleNr].MainVBModule);
}

}  // namespace codrovan::modVBModule
