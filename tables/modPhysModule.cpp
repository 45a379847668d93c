#include "tables/modPhysModule.h"

#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Services.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::modPhysModule {

namespace {
const std::vector<int32_t>& ModulesOf(int32_t fileNr) {
    static const std::vector<int32_t> none;
    auto it = VBModules().ModulesOfFile.find(fileNr);
    return it == VBModules().ModulesOfFile.end() ? none : it->second;
}
}  // namespace

int32_t AddVBModule(std::u16string_view name, int32_t fileNr, int32_t parentNr, ModuleKind kind,
                    ScopeLevel declaredScope, ScopeLevel defaultScope, std::u16string_view guid,
                    std::u16string_view description) {
    // Filled where it stays: every module, namespace and library type passes here, and the record
    // is large.
    const int32_t nr = VBModules().AppendFilled([&](VBModuleRecord& rec) {
        rec.Name = name;
        rec.File = fileNr;
        rec.Kind = kind;
        rec.DeclaredScope = declaredScope;
        rec.DefaultScope = defaultScope;
        rec.Parent = parentNr;
        rec.Guid = guid;
        rec.Description = description;
        if (kind == ModuleKind::COMTypeLibrary || kind == ModuleKind::Dll || kind == ModuleKind::NetAssembly)
            rec.IsLibrary = true;
        else
            rec.IsLibrary = Files().IsValid(fileNr) && Files()[fileNr].IsBinary;
    });
    if (kind == ModuleKind::Namespace) {
        VBModules()[nr].Namespace = DatabaseServices::NamespaceRegistry().RegisterNamespaceModule(nr);
    }
    return nr;
}

int32_t FindFirstVBModuleOfFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    const FileRecord& file = Files()[fileNr];
    if (IsNetVersion(file.VBVersion)) return 0;
    bool library = file.IsTypeLibrary || file.IsAssembly || file.ExportsRead;
    if ((!file.HasCode || file.IsBinary) && !library) return 0;
    const auto& modules = ModulesOf(fileNr);
    return modules.empty() ? 0 : modules.front();
}

int32_t FindVBModuleOfFile(int32_t fileNr) {
    int32_t first = FindFirstVBModuleOfFile(fileNr);
    if (first != 0) return first;
    for (int32_t nr : ModulesOf(fileNr))
        if (VBModules()[nr].Kind != ModuleKind::Namespace) return nr;
    return 0;
}

bool IsStandardModule(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return false;
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    if (rec.Kind == ModuleKind::Module) return true;
    return rec.Kind == ModuleKind::SourceFile && Files().IsValid(rec.File) &&
           Files()[rec.File].Kind == FileKind::Module;
}

bool IsClassLikeModule(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return false;
    const VBModuleRecord& rec = VBModules()[vbModuleNr];
    switch (rec.Kind) {
        case ModuleKind::Class:
        case ModuleKind::Structure:
        case ModuleKind::Interface:
            return true;
        case ModuleKind::SourceFile:
            return FileModule::IsObjectModule(rec.File);
        default:
            return false;
    }
}

int32_t GetVBModuleOfLogModule(int32_t logModuleNr, int32_t vbModuleNr, int32_t fileNr) {
    if (VBModules().IsValid(vbModuleNr) && VBModules()[vbModuleNr].LogModule == logModuleNr)
        return vbModuleNr;
    if (fileNr > 0) {
        int32_t inFile = FindVBModuleInFile(logModuleNr, fileNr);
        if (inFile != 0) return inFile;
    }
    return LogModules().IsValid(logModuleNr) ? LogModules()[logModuleNr].MainVBModule : 0;
}

int32_t FindVBModuleInFile(int32_t logModuleNr, int32_t fileNr) {
    for (int32_t nr : ModulesOf(fileNr))
        if (VBModules()[nr].LogModule == logModuleNr) return nr;
    return 0;
}

int32_t FindVBModuleByQualifiedName(std::u16string_view name, int32_t fileNr) {
    for (int32_t nr : ModulesOf(fileNr))
        if (TextView::EqualsNoCase(modVBModule::VBModuleQualifiedName(nr), name)) return nr;
    return 0;
}

int32_t GetInterfaceClassLevel(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    if (!Files().IsValid(module.File) || Files()[module.File].Kind != FileKind::Class) return 0;
    if (FileModule::GetVBVersion(module.File) == VBVersionCode::VB4) return 1;
    bool nonPublic = false, emptyPublic = false, nonEmptyPublic = false;
    auto scan = [&](int32_t procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (proc.VBModuleNr != vbModuleNr || proc.IsDeclarations) return;
        if (proc.Scope < ScopeLevel::Public) {
            nonPublic = true;
        } else if (ProcModule::HasBody(procNr)) {
            if (ProcModule::CountBodyLines(procNr) == 0)
                emptyPublic = true;
            else
                nonEmptyPublic = true;
        }
    };
    if (LogModules().IsValid(module.LogModule)) {
        for (int32_t procNr : LogModules()[module.LogModule].ProcList) scan(procNr);
    } else {
        for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) scan(procNr);
    }
    const FileRecord& file = Files()[module.File];
    for (int32_t i = 0; i < file.IdentCount; ++i) {
        int32_t identNr = file.FirstIdentNr + i;
        if (!Idents().IsValid(identNr)) break;
        const IdentRecord& ident = Idents()[identNr];
        if (!ident.IsConst && ident.Scope < ScopeLevel::Public) nonPublic = true;
    }
    if (!emptyPublic) return 1;
    if (nonPublic || nonEmptyPublic) return 2;
    return 3;
}

void SetInterfaceClassLevels() {
    for (int32_t nr = 1; nr <= VBModules().Count(); ++nr) {
        if (modLogModule::IsClassModule(VBModules()[nr].LogModule))
            VBModules()[nr].InterfaceClassLevel = GetInterfaceClassLevel(nr);
    }
}

bool IsInLibraryModule(int32_t vbModuleNr) {
    // Parents always have smaller numbers, so the walk ends.
    while (VBModules().IsValid(vbModuleNr)) {
        const VBModuleRecord& rec = VBModules()[vbModuleNr];
        if (rec.Kind == ModuleKind::COMTypeLibrary) return true;
        if (rec.Parent >= vbModuleNr) return false;
        vbModuleNr = rec.Parent;
    }
    return false;
}

}  // namespace codrovan::modPhysModule
