#include "tables/FileModule.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <type_traits>
#include <unordered_map>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/PathResolve.h"
#include "platform/RegularFile.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/ProcModule.h"
#include "tables/Services.h"
#include "tables/ViewServices.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/English.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"
#include "vbruntime/VBCodeManipulator.h"

namespace codrovan::FileModule {

using namespace TextView;

namespace {

std::filesystem::path NativePath(std::u16string_view path) {
    return std::filesystem::path(Filename::ToNativePath(path));
}

bool PathExists(std::u16string_view path) {
    return !path.empty() && Filename::PathExists(path);
}

bool IsRegularFile(std::u16string_view path) {
    return !path.empty() && Filename::FileExists(path);
}

int32_t KindNumber(FileKind kind) {
    return static_cast<int32_t>(kind);
}

void SetKindFlags(FileRecord& rec) {
    int32_t k = KindNumber(rec.Kind);
    rec.IsBinary = (k >= 12 && k <= 17) || k == 26;
    rec.HasCode = IsCodeKind(rec.Kind);
    rec.IsDeclaredLibrary = rec.Kind == FileKind::LibraryDeclared;
    rec.IsFormLike = k >= 5 && k <= 9;
    rec.IsDesigner = rec.IsFormLike;
}

void RemoveFromNameIndex(FileTable& table, int32_t nr) {
    FileRecord& rec = table[nr];
    if (rec.ModuleName.empty()) return;
    auto it = table.ModuleNameIndex.find(Lower(rec.ModuleName));
    if (it == table.ModuleNameIndex.end()) return;
    auto& nrs = it->second;
    auto pos = std::lower_bound(nrs.begin(), nrs.end(), nr);
    if (pos != nrs.end() && *pos == nr) nrs.erase(pos);
    if (nrs.empty()) table.ModuleNameIndex.erase(it);
}

const std::array<const char16_t*, kFileKindCount + 1> kKindNames = {
    u"",
    u"Unanalyzed File",
    u"Module",
    u"Code File",
    u"Code File (Generated)",
    u"Form",
    u"UserControl",
    u"UserDocument",
    u"Designer",
    u"PropertyPage",
    u"Class",
    u"Resource File",
    u"Library (Declared)",
    u"Binary Property File",
    u"Library (Controls)",
    u"Binary File",
    u"Library (Referenced)",
    u"Version Compatibility File",
    u"Related File",
    u"Solution Item",
    u"Content File",
    u"Project Workspace",
    u"Project File",
    u"Project Group File",
    u"Solution File",
    u"Project User Options File",
    u"Solution User Options File",
    u"WebInfo File",
    u"Object",
    u"XAML File",
};

// The files that make up the analysed structure (a project, group, solution, workspace or user
// options file): never code, whatever a project line names them as.
bool IsStructureKind(FileKind kind) {
    return KindNumber(kind) >= KindNumber(FileKind::DazavazWorkspace) &&
           KindNumber(kind) <= KindNumber(FileKind::SolutionUserOptionsFile);
}

bool ExtensionIn(std::u16string_view path, std::initializer_list<std::u16string_view> list) {
    std::u16string ext = UpperAscii(Filename::GetExtension(path));
    for (auto e : list)
        if (ext == e) return true;
    return false;
}

}  // namespace

int32_t AddFile(std::u16string_view path, FileKind kind, int32_t replaceNr) {
    FileTable& table = Files();
    // Every file of the analysis comes here, by a path of tens of units: it is lowered in bulk.
    std::u16string key;
    LowerInto(path, key);
    // The table keeps one record per path, and a second line of a path gets the first one's
    // record. A module line that names the project file itself (or its group, solution or
    // workspace) would so vanish into the project file's record: it gets a record of its own
    // instead, outside the path index and missing, as a module line naming a folder is, so that
    // it is reported with its path. Read the other way round (a project of a group named as a
    // module by a project read before it), the module's record turns missing and the project
    // file takes the path.
    const auto held = table.PathIndex.find(key);
    const int32_t heldNr = held == table.PathIndex.end() ? 0 : held->second;
    const FileKind heldKind = heldNr > 0 ? table[heldNr].Kind : FileKind::None;
    const bool moduleNamesStructure = IsCodeKind(kind) && IsStructureKind(heldKind);
    const bool structureOverModule = IsStructureKind(kind) && IsCodeKind(heldKind);
    int32_t nr;
    if (replaceNr > 0 && table.IsValid(replaceNr)) {
        FileRecord& old = table[replaceNr];
        auto it = table.PathIndex.find(Lower(old.Path));
        if (it != table.PathIndex.end() && it->second == replaceNr) table.PathIndex.erase(it);
        if (auto names = table.FileNameIndex.find(Lower(Filename::GetName(old.Path)));
            names != table.FileNameIndex.end()) {
            std::erase(names->second, replaceNr);
            if (names->second.empty()) table.FileNameIndex.erase(names);
        }
        RemoveFromNameIndex(table, replaceNr);
        // The cleared entry takes no dependencies along.
        for (int32_t b : old.Requires) {
            table.DependencyPairs.Erase(static_cast<uint32_t>(replaceNr) << 16 | static_cast<uint32_t>(b));
            std::erase(table[b].RequiredBy, replaceNr);
        }
        for (int32_t a : old.RequiredBy) {
            table.DependencyPairs.Erase(static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(replaceNr));
            std::erase(table[a].Requires, replaceNr);
        }
        old = FileRecord();
        nr = replaceNr;
    } else {
        if (heldNr > 0 && !moduleNamesStructure && !structureOverModule) return heldNr;
        if (table.Count() >= FileTable::kMaxFiles) {
            std::u16string text = u"Too many files to analyze. Max=" + Number(FileTable::kMaxFiles) + u"." +
                                  u"\r\n" + u"Adding file: " + std::u16string(path);
            TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"Codrovan");
            throw VBError(9, "AddFile", ToUtf8(text));
        }
        nr = table.Append();
    }
    FileRecord& rec = table[nr];
    rec.Path = std::u16string(path);
    rec.Kind = kind;
    SetKindFlags(rec);
    // A module, class or form that names a folder, a device or a FIFO is as missing as one that
    // names nothing: only a regular file can be read as code.
    rec.Missing = moduleNamesStructure || (IsCodeKind(kind) ? !IsRegularFile(path) : !PathExists(path));
    if (structureOverModule && heldNr != nr) table[heldNr].Missing = true;
    if (!moduleNamesStructure) table.PathIndex[std::move(key)] = nr;
    auto& named = table.FileNameIndex[Lower(Filename::GetName(path))];
    named.insert(std::lower_bound(named.begin(), named.end(), nr), nr);
    return nr;
}

int32_t FindFileByName(std::u16string_view name) {
    const FileTable& table = Files();
    auto it = table.FileNameIndex.find(Lower(name));
    return it == table.FileNameIndex.end() || it->second.empty() ? 0 : it->second.front();
}

int32_t FindFile(std::u16string_view text, bool byPath, int32_t projNr) {
    FileTable& table = Files();
    if (byPath) {
        auto it = table.PathIndex.find(Lower(text));
        if (it == table.PathIndex.end()) return 0;
        if (projNr > 0 && !IsInDazavaz(it->second, projNr)) return 0;
        return it->second;
    }
    auto it = table.ModuleNameIndex.find(Lower(text));
    if (it == table.ModuleNameIndex.end()) return 0;
    for (int32_t nr : it->second) {
        if (projNr > 0 && !IsInDazavaz(nr, projNr)) continue;
        return nr;
    }
    return 0;
}

int32_t FindDependentUponFile(int32_t fileNr) {
    FileTable& table = Files();
    if (!table.IsValid(fileNr)) return 0;
    const std::u16string name = Filename::GetName(table[fileNr].Path);
    for (int32_t nr = 1; nr <= table.Count(); ++nr) {
        const FileRecord& file = table[nr];
        if (nr == fileNr || file.DependentUpon.empty()) continue;
        // The setting names a file relative to the dependent file's folder, as the project wrote it;
        // the name alone rules out nearly every file before a path is built.
        if (CompareNoCase(Filename::GetName(file.DependentUpon), name) != 0) continue;
        const std::u16string named =
            Filename::GetAbsolutePath(Filename::GetDirectory(file.Path), file.DependentUpon);
        if (FindFile(named, true) == fileNr) return nr;
    }
    return 0;
}

void SetModuleName(int32_t fileNr, std::u16string_view name) {
    FileTable& table = Files();
    if (!table.IsValid(fileNr)) return;
    RemoveFromNameIndex(table, fileNr);
    table[fileNr].ModuleName = std::u16string(name);
    if (name.empty()) return;
    auto& nrs = table.ModuleNameIndex[Lower(name)];
    nrs.insert(std::lower_bound(nrs.begin(), nrs.end(), fileNr), fileNr);
}

void AddImport(int32_t fileNr, std::u16string_view nameSpace, std::u16string_view alias) {
    if (!Files().IsValid(fileNr)) return;
    ImportEntry entry;
    entry.Namespace = std::u16string(nameSpace);
    entry.Alias = std::u16string(alias);
    Files()[fileNr].Imports.push_back(std::move(entry));
}

void AddDependency(int32_t a, int32_t b) {
    FileTable& table = Files();
    if (a == b || !table.IsValid(a) || !table.IsValid(b)) return;
    uint32_t pair = static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b);
    if (!table.DependencyPairs.Insert(pair)) return;
    table[a].Requires.push_back(b);
    table[b].RequiredBy.push_back(a);
}

bool DependsOn(int32_t a, int32_t b) {
    FileTable& table = Files();
    if (!table.IsValid(a) || !table.IsValid(b)) return false;
    return table.DependencyPairs.Contains(static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b));
}

int32_t CountDependentsInDazavaz(int32_t fileNr, int32_t projNr) {
    if (!Files().IsValid(fileNr)) return 0;
    int32_t count = 0;
    for (int32_t user : Files()[fileNr].RequiredBy)
        if (IsInDazavaz(user, projNr)) ++count;
    return count;
}

FileKind GetFileKindByExtension(std::u16string_view path, VBVersionCode version) {
    static const std::unordered_map<std::u16string, FileKind> kByExtension = {
        {u"BAS", FileKind::Module},
        {u"GLB", FileKind::Module},
        {u"FRM", FileKind::Form},
        {u"EBF", FileKind::Form},
        {u"CLS", FileKind::Class},
        {u"FRX", FileKind::BinaryPropertyFile},
        {u"CTX", FileKind::BinaryPropertyFile},
        {u"PGX", FileKind::BinaryPropertyFile},
        {u"DSX", FileKind::BinaryPropertyFile},
        {u"DOX", FileKind::BinaryPropertyFile},
        {u"CTL", FileKind::UserControl},
        {u"PAG", FileKind::PropertyPage},
        {u"DOB", FileKind::UserDocument},
        {u"RES", FileKind::ResourceFile},
        {u"DSR", FileKind::Designer},
        {u"VBW", FileKind::DazavazWorkspace},
        {u"OCX", FileKind::LibraryControls},
        {u"VBX", FileKind::LibraryControls},
        {u"DLL", FileKind::RelatedFile},
        {u"EXE", FileKind::RelatedFile},
        {u"TLB", FileKind::RelatedFile},
        {u"OLB", FileKind::RelatedFile},
        {u"VB", FileKind::CodeFile},
        {u"VBP", FileKind::DazavazFile},
        {u"MAK", FileKind::DazavazFile},
        {u"VBPROJ", FileKind::DazavazFile},
        {u"VBDPROJ", FileKind::DazavazFile},
        {u"EBP", FileKind::DazavazFile},
        {u"VBG", FileKind::DazavazGroupFile},
        {u"SLN", FileKind::SolutionFile},
        {u"USER", FileKind::DazavazUserOptionsFile},
        {u"SUO", FileKind::SolutionUserOptionsFile},
        {u"WEBINFO", FileKind::WebInfoFile},
        {u"VBADOC", FileKind::Object},
        {u"PDM", FileKind::RelatedFile},
        {u"XAML", FileKind::XAMLFile},
    };
    std::u16string ext = UpperAscii(Filename::GetExtension(path));
    if (ext == u"TXT") return version == VBVersionCode::VB3 ? FileKind::Module : FileKind::UnanalyzedFile;
    auto it = kByExtension.find(ext);
    return it == kByExtension.end() ? FileKind::UnanalyzedFile : it->second;
}

std::u16string GetFileKindName(FileKind kind, bool plural) {
    int32_t k = KindNumber(kind);
    if (k < 1 || k > kFileKindCount) return {};
    std::u16string name = kKindNames[static_cast<size_t>(k)];
    if (!plural) return name;
    if (StartsWithNoCase(name, u"Library")) return u"Libraries" + name.substr(7);
    if (StartsWithNoCase(name, u"Code File")) return u"Code Files" + name.substr(9);
    return English::Plural(name);
}

std::u16string GetFileTypeName(int32_t fileNr, bool plural, bool byKind) {
    if (!Files().IsValid(fileNr)) return {};
    const FileRecord& rec = Files()[fileNr];
    auto withPlural = [&](std::u16string name) { return plural ? English::Plural(name) : name; };
    switch (rec.Kind) {
        case FileKind::Form:
            if (rec.IsMDIForm) return withPlural(u"MDI Form");
            if (rec.MDIChild) return withPlural(u"MDI Child");
            return withPlural(u"Form");
        case FileKind::Designer:
        case FileKind::VersionCompatibilityFile:
        case FileKind::LibraryDeclared:
        case FileKind::LibraryControls:
        case FileKind::BinaryFile:
        case FileKind::LibraryReferenced:
            if (!byKind && !rec.TopObjectClass.empty()) return withPlural(rec.TopObjectClass);
            return GetFileKindName(rec.Kind, plural);
        case FileKind::Object:
            return plural ? u"Objects" : u"Object";
        default:
            return GetFileKindName(rec.Kind, plural);
    }
}

std::u16string GetBaseClassName(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return {};
    const FileRecord& rec = Files()[fileNr];
    switch (rec.Kind) {
        case FileKind::Form:
            if (rec.VBVersion == VBVersionCode::VBA7) return u"UserForm";
            return rec.IsMDIForm ? u"MDIForm" : u"Form";
        case FileKind::UserControl:
            return u"UserControl";
        case FileKind::UserDocument:
            return u"UserDocument";
        case FileKind::PropertyPage:
            return u"PropertyPage";
        case FileKind::Class:
            return u"Class";
        case FileKind::Designer:
            return rec.TopObjectClass;
        default:
            return {};
    }
}

bool IsCodeKind(FileKind kind) {
    int32_t k = KindNumber(kind);
    return (k >= 2 && k <= 10) || kind == FileKind::Object;
}

bool IsAnalyzable(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& rec = Files()[fileNr];
    if (rec.Missing) return false;
    return IsCodeKind(rec.Kind) || !rec.LibraryReferences.empty() || rec.IsAssembly;
}

bool IsViewableAsText(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& rec = Files()[fileNr];
    if (rec.Missing) return false;
    if (rec.IsBinary || rec.Kind == FileKind::BinaryPropertyFile || rec.Kind == FileKind::ResourceFile)
        return false;
    if (IsCodeKind(rec.Kind)) return true;
    if (ExtensionIn(
            rec.Path,
            {u"TXT",  u"VBP",  u"MAK",    u"VBG",  u"VBW",      u"SLN",   u"VBPROJ", u"VBDPROJ", u"EBP",
             u"XML",  u"XAML", u"CONFIG", u"RESX", u"SETTINGS", u"MYAPP", u"USER",   u"WEBINFO", u"HTM",
             u"HTML", u"CSS",  u"JS",     u"ASP",  u"ASPX",     u"ASCX",  u"ASAX",   u"ASMX",    u"VB",
             u"BAS",  u"CLS",  u"FRM",    u"CTL",  u"DOB",      u"PAG",   u"DSR",    u"LOG",     u"INI",
             u"SQL",  u"CSV",  u"XSD",    u"XSL",  u"XSLT",     u"WSDL",  u"DISCO",  u"MAP"}))
        return true;
    if (ExtensionIn(rec.Path, {u"FRX",  u"CTX", u"PGX", u"DSX", u"DOX", u"RES", u"DLL", u"EXE",
                               u"OCX",  u"TLB", u"OLB", u"VBX", u"SUO", u"GIF", u"BMP", u"JPG",
                               u"JPEG", u"PNG", u"ICO", u"CUR", u"WMF", u"EMF", u"ZIP", u"PDB"}))
        return false;
    // Otherwise by its contents: a text has a byte-order mark, or no NUL bytes and few control
    // characters in its first 4 KB.
    std::string head = ExtFileread::ReadFileByteString(rec.Path, 4096);
    if (head.empty()) return false;
    if (head.rfind("\xEF\xBB\xBF", 0) == 0 || head.rfind("\xFF\xFE", 0) == 0 ||
        head.rfind("\xFE\xFF", 0) == 0)
        return true;
    size_t controls = 0;
    for (unsigned char b : head) {
        if (b == 0) return false;
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != '\f') ++controls;
    }
    return controls * 20 <= head.size();
}

bool IsObjectModule(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    int32_t k = KindNumber(Files()[fileNr].Kind);
    return (k >= 5 && k <= 10) || k == KindNumber(FileKind::Object);
}

bool IsDazavazFile(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].Kind == FileKind::DazavazFile;
}

bool IsHTMLFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& rec = Files()[fileNr];
    return ExtensionIn(rec.Path, {u"HTM", u"HTML"}) && IsRegularFile(rec.Path);
}

bool IsPictureFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& rec = Files()[fileNr];
    return ExtensionIn(rec.Path, {u"GIF", u"BMP", u"RLE", u"WMF", u"EMF", u"JPG", u"ICO", u"CUR"}) &&
           IsRegularFile(rec.Path);
}

bool HasReferences(int32_t fileNr) {
    return Files().IsValid(fileNr) && !Files()[fileNr].LibraryReferences.empty();
}

bool HasReferenceToLibID(int32_t fileNr, std::u16string_view libID) {
    if (!Files().IsValid(fileNr)) return false;
    for (const auto& ref : Files()[fileNr].LibraryReferences)
        if (EqualsNoCase(ref.LibID, libID)) return true;
    return false;
}

bool HasReferenceToLibName(int32_t fileNr, std::u16string_view name) {
    if (!Files().IsValid(fileNr)) return false;
    for (const auto& ref : Files()[fileNr].LibraryReferences)
        if (EqualsNoCase(ref.Name, name)) return true;
    return false;
}

bool HasOptionExplicit(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (file.OptionExplicit) return true;
    // A VB.NET file without its own statement follows its project's setting.
    return IsNetVersion(file.VBVersion) && !file.OptionExplicitOff && Projs().IsValid(file.ProjNr) &&
           Projs()[file.ProjNr].HasOptionExplicit;
}

bool IsResizable(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& rec = Files()[fileNr];
    // BorderStyle 2 Sizable and 5 Sizable ToolWindow.
    return rec.Kind == FileKind::Form && (rec.BorderStyle == 2 || rec.BorderStyle == 5);
}

bool IsInClassicDazavaz(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& rec = Files()[fileNr];
    if (Projs().IsValid(rec.ProjNr)) return IsClassicVersion(Projs()[rec.ProjNr].VBVersion);
    return IsClassicVersion(rec.VBVersion);
}

int32_t GetInstancing(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    const FileRecord& rec = Files()[fileNr];
    if (!rec.Exposed) return 1;
    if (!rec.Creatable) return 2;
    if (rec.MultiUse) return rec.GlobalNameSpace ? 6 : 5;
    return rec.GlobalNameSpace ? 4 : 3;
}

int32_t GetProjNr(int32_t fileNr) {
    return Files().IsValid(fileNr) ? Files()[fileNr].ProjNr : 0;
}

VBVersionCode GetVBVersion(int32_t fileNr) {
    return Files().IsValid(fileNr) ? Files()[fileNr].VBVersion : VBVersionCode::None;
}

VBVersionCode GetVBVersionForDazavaz(std::u16string_view path, VBVersionCode projVersion) {
    FileKind kind = GetFileKindByExtension(path, projVersion);
    if (!IsCodeKind(kind)) return VBVersionCode::None;
    VBVersionCode fileDefault = kind == FileKind::CodeFile ? VBVersionCode::VB2013 : VBVersionCode::VB6;
    if (IsClassicVersion(projVersion) && IsClassicVersion(fileDefault)) return projVersion;
    if (IsNetVersion(projVersion) && IsNetVersion(fileDefault)) return projVersion;
    return fileDefault;
}

VBVersionCode GetItemVBVersion(int32_t kind, int32_t nr) {
    switch (kind) {
        case 0:
            return Projs().IsValid(nr) ? Projs()[nr].VBVersion : VBVersionCode::None;
        case 1:
            return GetVBVersion(nr);
        case 2:
            return VBModules().IsValid(nr) ? GetVBVersion(VBModules()[nr].File) : VBVersionCode::None;
        case 3:
            return Procs().IsValid(nr) ? GetVBVersion(Procs()[nr].FileNr) : VBVersionCode::None;
        default:
            return VBVersionCode::None;
    }
}

int32_t GetOptionInfer(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    const FileRecord& rec = Files()[fileNr];
    if (rec.OptionInfer != 0) return rec.OptionInfer;
    return Projs().IsValid(rec.ProjNr) ? Projs()[rec.ProjNr].OptionInfer : 0;
}

bool IsInDazavaz(int32_t fileNr, int32_t projNr) {
    if (!Files().IsValid(fileNr) || projNr <= 0) return false;
    const auto& nrs = Files()[fileNr].ProjNrs;
    return std::find(nrs.begin(), nrs.end(), projNr) != nrs.end();
}

bool IsInSameDazavaz(int32_t a, int32_t b) {
    if (Projs().Count() == 1) return true;
    int32_t proj = GetProjNr(a);
    if (proj == 0) return false;
    if (GetProjNr(b) == proj) return true;
    return IsInDazavaz(b, proj);
}

std::u16string GetDisplayName(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return {};
    const FileRecord& rec = Files()[fileNr];
    bool byModule = OptionsModule::Options().UseModuleName && !rec.ModuleName.empty() &&
                    IsClassicVersion(rec.VBVersion) && KindNumber(rec.Kind) <= 7;
    if (!byModule) return GetShortName(fileNr);
    if (Projs().Count() > 1 && Projs().IsValid(rec.ProjNr) && !Projs()[rec.ProjNr].Name.empty())
        return Projs()[rec.ProjNr].Name + u"." + rec.ModuleName;
    return rec.ModuleName;
}

std::u16string GetShortName(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return {};
    const FileRecord& rec = Files()[fileNr];
    if (!rec.ShortName.empty()) return rec.ShortName;
    return std::u16string(Filename::GetName(rec.Path));
}

void SetShortNames() {
    FileTable& table = Files();
    std::unordered_map<std::u16string, std::vector<int32_t>> byName;
    for (int32_t nr = 1; nr <= table.Count(); ++nr)
        byName[Lower(Filename::GetName(table[nr].Path))].push_back(nr);
    // The trailing `parts` components of a path.
    auto suffix = [](std::u16string_view path, int parts) {
        size_t i = path.size();
        while (i > 0) {
            if (PathResolve::IsSeparator(path[i - 1]) && --parts == 0) break;
            --i;
        }
        return path.substr(i);
    };
    for (auto& [name, nrs] : byName) {
        if (nrs.size() == 1) {
            table[nrs[0]].ShortName = std::u16string(Filename::GetName(table[nrs[0]].Path));
            continue;
        }
        // Clashing names take as many parent folders as make them differ within the group.
        size_t maxParts = 1;
        for (int32_t nr : nrs) {
            const auto& p = table[nr].Path;
            maxParts = std::max(
                maxParts,
                static_cast<size_t>(std::count_if(p.begin(), p.end(), PathResolve::IsSeparator)) + 1);
        }
        // Records of one path (a project file that a project line also names as a module) share
        // their short name: no number of folders tells them apart. Each path is lowered once for
        // every number of folders tried: lowering maps unit to unit and leaves the separators, so
        // the trailing folders of the lowered path are the lowered trailing folders.
        std::vector<std::u16string> lowered;
        lowered.reserve(nrs.size());
        for (int32_t nr : nrs) lowered.push_back(Lower(table[nr].Path));
        std::unordered_map<std::u16string_view, std::u16string_view> seen;
        for (size_t parts = 1; parts <= maxParts + 1; ++parts) {
            seen.clear();
            bool unique = true;
            for (const std::u16string& path : lowered) {
                const auto [at, added] = seen.try_emplace(suffix(path, static_cast<int>(parts)), path);
                if (!added && at->second != path) unique = false;
            }
            if (unique || parts > maxParts) {
                for (int32_t nr : nrs) {
                    std::u16string_view s = suffix(table[nr].Path, static_cast<int>(parts));
                    while (!s.empty() && PathResolve::IsSeparator(s.front())) s.remove_prefix(1);
                    table[nr].ShortName = std::u16string(s);
                }
                break;
            }
        }
    }
}

std::u16string GetLongDisplayName(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return {};
    const FileRecord& rec = Files()[fileNr];
    std::u16string shortName = GetShortName(fileNr);
    std::u16string text = shortName;
    std::u16string folder = Filename::GetDirectory(shortName);
    if (!folder.empty()) text = Filename::GetName(shortName) + u" - " + folder;
    if (!rec.ModuleName.empty()) text = rec.ModuleName + u" (" + text + u")";
    return text;
}

std::u16string GetNameAndFilename(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return {};
    const FileRecord& rec = Files()[fileNr];
    std::u16string name(Filename::GetName(rec.Path));
    if (!rec.ModuleName.empty() && !EqualsNoCase(rec.ModuleName, name) &&
        !EqualsNoCase(rec.ModuleName, Filename::GetBaseName(rec.Path)))
        return name + u" (" + rec.ModuleName + u")";
    return name;
}

std::u16string StripResourceNumber(std::u16string_view path) {
    std::u16string last = Filename::GetName(path);
    if (last.empty() || last.size() == path.size()) return std::u16string(path);
    for (char16_t c : last)
        if (c < u'0' || c > u'9') return std::u16string(path);
    if (PathExists(path)) return std::u16string(path);
    return Filename::GetDirectory(path);
}

std::vector<int32_t> GetSortedFileNrs(bool byPath) {
    int32_t count = Files().Count();
    std::vector<std::u16string> keys(static_cast<size_t>(count) + 1);
    for (int32_t nr = 1; nr <= count; ++nr)
        keys[static_cast<size_t>(nr)] = byPath ? Files()[nr].Path : GetDisplayName(nr);
    std::vector<int32_t> nrs(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) nrs[static_cast<size_t>(i)] = i + 1;
    std::stable_sort(nrs.begin(), nrs.end(), [&](int32_t a, int32_t b) {
        const auto& x = keys[static_cast<size_t>(a)];
        const auto& y = keys[static_cast<size_t>(b)];
        int c = CompareNoCase(x, y);
        return c != 0 ? c < 0 : x < y;
    });
    return nrs;
}

namespace {

// The file numbers ordered by a key made once per file, ties by the path's character codes.
StringList<int32_t> FilesByKey(const std::function<std::u16string(const std::u16string& path)>& key) {
    const int32_t count = Files().Count();
    std::vector<std::u16string> keys(static_cast<size_t>(count) + 1);
    std::vector<int32_t> nrs(static_cast<size_t>(count));
    for (int32_t nr = 1; nr <= count; ++nr) {
        keys[static_cast<size_t>(nr)] = key(Files()[nr].Path);
        nrs[static_cast<size_t>(nr - 1)] = nr;
    }
    std::stable_sort(nrs.begin(), nrs.end(), [&](int32_t a, int32_t b) {
        const int c = keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]);
        return c != 0 ? c < 0 : Files()[a].Path < Files()[b].Path;
    });
    StringList<int32_t> list;
    for (int32_t nr : nrs) list.Add(Files()[nr].Path, nr);
    return list;
}

}  // namespace

StringList<int32_t> GetFilesByFolder() {
    // U+0001 between folder and name sorts a folder before every longer folder that begins alike.
    return FilesByKey([](const std::u16string& path) {
        return StringListCaseKey(Filename::GetDirectory(path)) + u'\x01' +
               StringListCaseKey(Filename::GetName(path));
    });
}

StringList<int32_t> GetFilesSortedByPath() {
    return FilesByKey([](const std::u16string& path) {
        const std::u16string folder = Filename::GetDirectory(path);
        // The separators become U+0002 and the folder ends in U+0001, so that a folder's files come
        // before its subfolders and a subfolder's tree stays together; no folder: a leading U+0003.
        std::u16string key = folder.empty() ? std::u16string(1, u'\x03') : std::u16string(1, u'\x02');
        for (char16_t c : StringListCaseKey(folder)) key += (c == u'/' || c == u'\\') ? u'\x02' : c;
        key += u'\x01';
        key += StringListCaseKey(Filename::GetName(path));
        return key;
    });
}

namespace {

// The prepared text offered to the next load of one file; a part of the analysis, so that no
// offer outlives it.
struct OfferedContents {
    int32_t FileNr = 0;
    std::optional<PreparedContents> Prepared;
    // The lines of the offer a load took, for the file's reader.
    int32_t LinesFileNr = 0;
    std::optional<PreparedLines> Lines;
    // The code lines of the texts the loads took, by file number, until the detector takes them.
    std::vector<std::optional<PreparedCodeLines>> CodeLines;
    // The bytes read before phase 1 came to a file, by file number, until its preparation takes them.
    std::vector<std::shared_ptr<RegularFile::Bytes>> ReadBefore;
};

OfferedContents& Offer() {
    return AnalysisContext::Current().Part<OfferedContents>();
}

// The text of a file's bytes, as every load makes it; the bytes are let go on the way.
// room: where the bytes are normalised (and then copied into the text at their size), else a string
// of the text's own.
FileText DecodeAndNormalize(RegularFile::Bytes& bytes, const ContentsRequest& request, int& encoding,
                            std::string* room = nullptr) {
    const std::string_view view = bytes.View();
    // Nearly every source is Windows-1252 without a byte-order mark, and many of the rest are
    // ASCII after the mark of UTF-8: either way the bytes (after the mark) are the text's compact
    // form already, so they are normalised as they stand instead of being widened, normalised and
    // narrowed again. ASCII reads the same in UTF-8 and in the code page, and normalising treats
    // each of its units alike in either form.
    const int mark = ExtFileread::DetectBytesEncoding(view);
    const int unmarked = ExtFileread::UnmarkedEncoding(request.DefaultCodePage);
    constexpr size_t kUtf8MarkLength = 3;
    const bool plain = mark == 0 && CodePage::IsWindows1252(unmarked);
    if (plain || (mark == CodePage::kUtf8 &&
                  UnitSearch::FindNonAscii(view, kUtf8MarkLength) == std::string_view::npos)) {
        encoding = plain ? unmarked : mark;
        const std::string_view units = plain ? view : view.substr(kUtf8MarkLength);
        std::string own;
        std::string& normalized = room ? *room : own;
        if (VBCodeManipulator::NormalizeWindows1252(units, request.HasCode, request.Net, normalized)) {
            bytes = {};
            return room ? FileText::OfCompact(std::string_view(normalized))
                        : FileText::OfCompact(std::move(own));
        }
        if (!plain) {
            FileText text = FileText::OfCompact(units);
            bytes = {};
            return text;
        }
        // The text keeps the room the bytes were read into instead of a copy of them.
        const size_t size = bytes.Size;
        FileText text = FileText::OfCompact(std::move(bytes.Data), size);
        bytes = {};
        return text;
    }
    std::u16string text = ExtFileread::DecodeText(view, request.DefaultCodePage, encoding);
    // The bytes go before the text is normalised: both at once held three times the file.
    bytes = {};
    VBCodeManipulator::NormalizeText(text, request.HasCode, request.Net);
    return text;
}

std::u16string CapFailure() {
    return u"With this file the analysis would read more than " + Number(FileTable::kMaxContentBytes >> 20) +
           u" MB, the most it reads";
}

}  // namespace

ContentsRequest ContentsRequestOf(int32_t fileNr) {
    const FileRecord& rec = Files()[fileNr];
    const VBVersionCode version = Projs().IsValid(rec.ProjNr) ? Projs()[rec.ProjNr].VBVersion : rec.VBVersion;
    const bool net = IsNetVersion(version);
    // The VB.NET reader cuts the lines of a code file with the file's own version.
    const int32_t linesVersion =
        net && IsNetVersion(rec.VBVersion) && IsCodeKind(rec.Kind) ? static_cast<int32_t>(rec.VBVersion) : 0;
    // Taken here, on the analysis's own thread, so that the workers that prepare texts read no option.
    return {rec.Path, rec.HasCode, net, linesVersion, OptionsModule::Options().DefaultCodepage};
}

void KeepReadBytes(int32_t fileNr, RegularFile::Bytes bytes) {
    if (fileNr <= 0) return;
    std::vector<std::shared_ptr<RegularFile::Bytes>>& kept = Offer().ReadBefore;
    const auto slot = static_cast<size_t>(fileNr);
    if (kept.size() <= slot) kept.resize(slot + 1);
    kept[slot] = std::make_shared<RegularFile::Bytes>(std::move(bytes));
}

std::shared_ptr<RegularFile::Bytes> TakeReadBytes(int32_t fileNr) {
    std::vector<std::shared_ptr<RegularFile::Bytes>>& kept = Offer().ReadBefore;
    const auto slot = static_cast<size_t>(fileNr);
    if (fileNr <= 0 || slot >= kept.size()) return nullptr;
    return std::move(kept[slot]);
}

void DropReadBytes() {
    std::vector<std::shared_ptr<RegularFile::Bytes>>().swap(Offer().ReadBefore);
}

namespace {

// room: where the bytes are normalised (as DecodeAndNormalize takes it).
PreparedContents Prepare(const ContentsRequest& request, std::string* room) {
    PreparedContents prepared;
    prepared.Request = request;
    prepared.Request.ReadBefore.reset();
    RegularFile::Bytes bytes;
    int64_t size = -1;
    if (request.ReadBefore && request.ReadBefore->Data &&
        request.ReadBefore->Size <= static_cast<size_t>(FileTable::kMaxContentBytes)) {
        // What a regular file held when it was read: this preparation is the bytes' one taker.
        bytes = std::move(*request.ReadBefore);
        size = static_cast<int64_t>(bytes.Size);
    } else {
        if (!IsRegularFile(request.Path)) return prepared;
        if (ExtFileread::ReadWholeFile(request.Path, FileTable::kMaxContentBytes, bytes, size) != 0)
            return prepared;
    }
    prepared.Size = size;
    prepared.ByteCount = static_cast<int64_t>(bytes.Size);
    prepared.Head = bytes.View().substr(0, PreparedContents::kHeadBytes);
    prepared.Text = DecodeAndNormalize(bytes, request, prepared.Encoding, room);
    prepared.Read = true;
    return prepared;
}

}  // namespace

PreparedContents PrepareContents(const ContentsRequest& request) {
    return Prepare(request, nullptr);
}

PreparedContents PrepareContents(const ContentsRequest& request, PrepareRoom& room) {
    return Prepare(request, &room.normalized);
}

void OfferPreparedContents(int32_t fileNr, PreparedContents prepared) {
    OfferedContents& offer = Offer();
    offer.FileNr = fileNr;
    offer.Prepared = std::move(prepared);
}

void WithdrawPreparedContents() {
    OfferedContents& offer = Offer();
    offer.FileNr = 0;
    offer.Prepared.reset();
    offer.LinesFileNr = 0;
    offer.Lines.reset();
}

std::optional<PreparedLines> TakePreparedLines(int32_t fileNr) {
    OfferedContents& offer = Offer();
    if (offer.LinesFileNr != fileNr || !offer.Lines) return std::nullopt;
    std::optional<PreparedLines> lines = std::move(offer.Lines);
    offer.Lines.reset();
    offer.LinesFileNr = 0;
    return lines;
}

void PrepareRoom::Trim() {
    // A buffer of more than a mebibyte held the cut of a file of some thirty thousand lines.
    constexpr size_t kKeptBytes = size_t{1} << 20;
    const auto trim = [](auto& buffer) {
        using Buffer = std::remove_reference_t<decltype(buffer)>;
        if (buffer.capacity() * sizeof(typename Buffer::value_type) > kKeptBytes) Buffer().swap(buffer);
    };
    trim(normalized);
    trim(lines);
    trim(codeLines);
    trim(joined);
    trim(raw);
    trim(other);
    trim(wide);
    trim(untabbed);
}

std::optional<PreparedCodeLines> TakePreparedCodeLines(int32_t fileNr) {
    OfferedContents& offer = Offer();
    const auto slot = static_cast<size_t>(fileNr);
    if (fileNr < 0 || slot >= offer.CodeLines.size() || !offer.CodeLines[slot]) return std::nullopt;
    std::optional<PreparedCodeLines> lines = std::move(offer.CodeLines[slot]);
    offer.CodeLines[slot].reset();
    return lines;
}

namespace {

// The prepared text on offer for file fileNr as its record names it, read; nullptr when none is.
const PreparedContents* ReadOnOffer(int32_t fileNr) {
    const OfferedContents& offer = Offer();
    if (offer.FileNr != fileNr || !offer.Prepared || !offer.Prepared->Read || !Files().IsValid(fileNr) ||
        offer.Prepared->Request.Path != Files()[fileNr].Path)
        return nullptr;
    return &*offer.Prepared;
}

}  // namespace

bool SourceFileExists(int32_t fileNr) {
    // The text was read from a regular file at this path.
    if (ReadOnOffer(fileNr) != nullptr) return true;
    return Files().IsValid(fileNr) && Filename::FileExists(Files()[fileNr].Path);
}

std::vector<uint8_t> SourceFileHead(int32_t fileNr, size_t maxBytes) {
    if (const PreparedContents* prepared = ReadOnOffer(fileNr);
        prepared != nullptr && maxBytes <= PreparedContents::kHeadBytes) {
        const std::string_view head = std::string_view(prepared->Head).substr(0, maxBytes);
        return std::vector<uint8_t>(head.begin(), head.end());
    }
    if (!Files().IsValid(fileNr)) return {};
    return ExtFileread::ReadFileBytes(Files()[fileNr].Path, static_cast<int64_t>(maxBytes));
}

bool LoadFileContents(int32_t fileNr, std::u16string* failure) {
    if (!Files().IsValid(fileNr)) return false;
    FileRecord& rec = Files()[fileNr];
    if (rec.ContentsLoaded) return true;
    FileTable& files = Files();
    // Text prepared for this file as it is now is what the steps below would read; anything else
    // (another file, a file read otherwise, a failure) the steps below read and name themselves.
    if (OfferedContents& offer = Offer(); offer.FileNr == fileNr && offer.Prepared) {
        PreparedContents prepared = std::move(*offer.Prepared);
        WithdrawPreparedContents();
        if (prepared.Request == ContentsRequestOf(fileNr)) {
            if (prepared.Failure) std::rethrow_exception(prepared.Failure);
            if (prepared.Read) {
                if (files.ContentBytes + prepared.Size > FileTable::kMaxContentBytes) {
                    if (failure) *failure = CapFailure();
                    return false;
                }
                files.ContentBytes += prepared.ByteCount;
                rec.Contents = std::move(prepared.Text);
                rec.CodePage = prepared.Encoding;
                rec.ContentsLoaded = true;
                if (prepared.Lines) {
                    OfferedContents& taken = Offer();
                    taken.LinesFileNr = fileNr;
                    taken.Lines = std::move(prepared.Lines);
                }
                if (prepared.CodeLines) {
                    std::vector<std::optional<PreparedCodeLines>>& kept = Offer().CodeLines;
                    const auto slot = static_cast<size_t>(fileNr);
                    if (kept.size() <= slot) kept.resize(slot + 1);
                    kept[slot] = std::move(prepared.CodeLines);
                }
                return true;
            }
        }
    }
    // Only regular files are read: a device or a pipe could block the analysis for ever.
    if (!IsRegularFile(rec.Path)) {
        if (failure)
            *failure = PathExists(rec.Path) ? u"Not a regular file" : FromUtf8(std::strerror(ENOENT));
        return false;
    }
    // Past the cap of the whole input a file is refused before it is read, naming the cap. The
    // opened file tells its size; a file that cannot be opened is asked its size by its path, so
    // that one past the cap is said so before the reason it cannot be read.
    const int64_t room = FileTable::kMaxContentBytes - files.ContentBytes;
    RegularFile::Bytes bytes;
    int64_t size = -1;
    if (const int error = ExtFileread::ReadWholeFile(rec.Path, room, bytes, size); error != 0) {
        if (size < 0) {
            std::error_code sizeError;
            const auto pathSize = std::filesystem::file_size(NativePath(rec.Path), sizeError);
            if (!sizeError) size = static_cast<int64_t>(pathSize);
        }
        if (failure) *failure = size > room ? CapFailure() : FromUtf8(std::strerror(error));
        return false;
    }
    files.ContentBytes += static_cast<int64_t>(bytes.Size);
    int encoding = 0;
    rec.Contents = DecodeAndNormalize(bytes, ContentsRequestOf(fileNr), encoding);
    rec.CodePage = encoding;
    rec.ContentsLoaded = true;
    return true;
}

void ReleaseWideTexts() {
    for (const FileRecord& rec : Files()) rec.Contents.Release();
}

void ReadFileAttributes(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    FileRecord& rec = Files()[fileNr];
    // One look-up gives both: the size of a regular file (a folder or device has none) and the
    // time of its last change to the second.
    struct stat info {};
    // A name the resolution has just found missing is not asked about again.
    bool missing = false;
    const std::optional<std::string> native = PathResolve::ToNative(rec.Path, missing);
    const bool found = native && !native->empty() && !missing && PathResolve::StatNative(*native, info);
    rec.Size = found && S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : 0;
    if (!found) {
        rec.Date.reset();
    } else {
        rec.Date = std::chrono::sys_seconds{std::chrono::seconds{info.st_mtim.tv_sec}};
    }
    if (rec.IsBinary && found) DatabaseServices::BinaryFileReader().ReadBinaryInfo(rec);
}

void AddLogModuleDependency(int32_t fileNr, int32_t logModuleNr) {
    if (logModuleNr <= 0 || !LogModules().IsValid(logModuleNr)) return;
    for (const VBModuleRecord& module : VBModules())
        if (module.LogModule == logModuleNr) AddDependency(fileNr, module.File);
}

int32_t CountProcs(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    if (Files()[fileNr].ProcedureCount > 0) return Files()[fileNr].ProcedureCount;
    int32_t count = 0;
    for (const ProcRecord& proc : Procs())
        if (proc.FileNr == fileNr && !proc.IsDeclarations) ++count;
    return count;
}

bool HasProcsWithBody(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        if (Procs()[nr].FileNr == fileNr && !Procs()[nr].IsDeclarations && ProcModule::HasBody(nr))
            return true;
    return false;
}

std::vector<bool> FilesWithProcsWithBody() {
    std::vector<bool> result(static_cast<size_t>(Files().Count()) + 1, false);
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (Files().IsValid(proc.FileNr) && !proc.IsDeclarations && ProcModule::HasBody(nr))
            result[static_cast<size_t>(proc.FileNr)] = true;
    }
    return result;
}

bool HasSeveralModules(int32_t fileNr) {
    auto it = VBModules().ModulesOfFile.find(fileNr);
    return it != VBModules().ModulesOfFile.end() && it->second.size() > 1;
}

bool HasIcon(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].IconEntry != 0;
}

bool IsImported(int32_t fileNr, std::u16string_view nameSpace) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    for (const ImportEntry& entry : file.Imports)
        if (TextView::EqualsNoCase(entry.Namespace, nameSpace)) return true;
    return false;
}

bool IsOptionStrictMissing(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (!IsNetVersion(file.VBVersion) || file.OptionStrict != 0) return false;
    return !Projs().IsValid(file.ProjNr) || Projs()[file.ProjNr].OptionStrict == 0;
}

std::u16string GetLogicalLineAt(int32_t fileNr, int32_t lineNr) {
    return ViewServices::Get().GetLogicalLineAt(fileNr, lineNr);
}

void AddLibraryHeader(int32_t fileNr, LibraryHeaderWriter& builder) {
    if (!Files().IsValid(fileNr)) return;
    const FileRecord& file = Files()[fileNr];
    const std::u16string name = Filename::GetName(file.Path);
    // Compilers write a single blank for a text the author left empty: it counts as empty.
    auto line = [&](std::u16string_view label, const std::u16string& value) {
        if (!TextView::Trim(value).empty()) builder.AddCommentLine(std::u16string(label) + value);
    };
    builder.AddCommentLine(u"' File: " + name);
    line(u"' ", file.FileDescription);
    line(u"' v", file.FileVersion);
    if (!CaseFold::EqualsNoCase(file.OriginalFilename, name) &&
        !CaseFold::EqualsNoCase(file.OriginalFilename, Filename::GetBaseName(file.Path)))
        line(u"' Original filename: ", file.OriginalFilename);
    line(u"' ", file.Comments);
    line(u"' Internal name: ", file.InternalName);
    if (!TextView::Trim(file.ProductName).empty() || !TextView::Trim(file.ProductVersion).empty())
        builder.AddCommentLine(u"' Product: " + file.ProductName + u" " + file.ProductVersion);
    line(u"' Company: ", file.CompanyName);
    if (!file.ImageVersion.empty() || !file.ImageCompiled.empty() || !file.ImageType.empty() ||
        !file.ImageBase.empty()) {
        builder.AddCommentLine(u"'");
        line(u"' Image version:      ", file.ImageVersion);
        line(u"' Image compiled:     ", file.ImageCompiled);
        line(u"' Image type:         ", file.ImageType);
        if (!file.ImageBase.empty())
            builder.AddCommentLine(u"' Image base address: " + file.ImageBase + u" (hex)");
    }
    builder.AddNewLine();
}

}  // namespace codrovan::FileModule
