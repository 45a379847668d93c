#include "phase1/librarymodules/Phase1COM.h"

#include <exception>

#include "phase1/ANALYSIS2.h"
#include "phase1/ErrorMessage.h"
#include "platform/CaseFold.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "readers/binaries/TypeLibComponent.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

struct ProcKindInfo {
    PropertyKind property;
    bool isFunction;
    bool isEvent;
};

ProcKindInfo KindOf(int32_t procType) {
    switch (static_cast<LibProcType>(procType)) {
        case LibProcType::Function:
            return {PropertyKind::None, true, false};
        case LibProcType::PropertyGet:
            return {PropertyKind::Get, true, false};
        case LibProcType::PropertySet:
            return {PropertyKind::Set, false, false};
        case LibProcType::PropertyLet:
            return {PropertyKind::Let, false, false};
        case LibProcType::Event:
            return {PropertyKind::None, false, true};
        default:
            return {PropertyKind::None, false, false};
    }
}

// A Struct of the library module, filled as library content.
void AddLibraryStruct(std::u16string_view name, StructKind kind, std::u16string_view underlyingType,
                      std::u16string_view guid, int32_t fileNr, int32_t libModuleNr) {
    StructRecord record;
    record.Name = name;
    record.Kind = kind;
    record.UnderlyingType = underlyingType;
    record.Guid = guid;
    record.FileNr = fileNr;
    record.VBModuleNr = libModuleNr;
    record.Scope = ScopeLevel::Public;
    record.LivenessState = Phase1COM::kLibraryState;
    StructMod::AddStruct(std::move(record));
}

}  // namespace

Phase1COM::Phase1COM(LibraryPhase1Services services) : services_(std::move(services)) {
    if (!services_.StopRequested || !services_.YieldToMessageLoop)
        throw InternalFault("Phase1COM.Create", "no stop flag or yield installed");
}

void Phase1COM::Yield() {
    services_.YieldToMessageLoop();
    if (info_ && services_.StopRequested()) info_->StopProcessLib = true;
}

void Phase1COM::Analyze(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return;
    fileNr_ = fileNr;
    parameterLists_.Clear();
    // A copy: the walk appends to the tables, and a reference list is small.
    const std::vector<LibraryReference> references = Files()[fileNr].LibraryReferences;
    int32_t libModuleNr = 0;
    for (const LibraryReference& reference : references) {
        try {
            libModuleNr = ReadReference(reference);
        } catch (...) {
            // One library that fails leaves the others.
            InternalError::PassOver("Phase1COM.Analyze");
            libModuleNr = 0;
        }
    }
    // Phase 1 reads the files in order: after the last file of libraries no walk asks for the
    // readings, and held on they would stay beside the tables that phase 1 goes on to fill.
    bool later = false;
    for (int32_t j = fileNr + 1; j <= Files().Count() && !later; ++j)
        later = Files()[j].Selected && (Files()[j].IsTypeLibrary || !Files()[j].LibraryReferences.empty());
    if (!later) AnalysisContext::Current().Part<TypeLibraryReadings>().Readings.clear();
    if (Files()[fileNr].ModuleName.empty() && references.size() == 1 && libModuleNr > 0)
        FileModule::SetModuleName(fileNr, VBModules()[libModuleNr].Name);
}

void Phase1COM::BeginLibrary(int32_t fileNr, int32_t libModuleNr) {
    fileNr_ = fileNr;
    libModuleNr_ = libModuleNr;
    currentModuleNr_ = currentEnumNr_ = currentRecordNr_ = 0;
    appObjectNames_.clear();
}

int32_t Phase1COM::ReadReference(const LibraryReference& reference) {
    LibInfo info(this);
    // The project file's reference parsed the library already, and the libraries import the same
    // few others.
    info.Component().ShareReadings(true);
    BeginLibrary(fileNr_, 0);
    struct Connection {
        Phase1COM& owner;
        ~Connection() {
            owner.EndStruct();
            owner.info_ = nullptr;
            owner.libModuleNr_ = owner.currentModuleNr_ = owner.currentEnumNr_ = owner.currentRecordNr_ = 0;
        }
    } connection{*this};
    info_ = &info;
    if (!info.InitLibInfo(reference.FileName, true)) {
        // A missing library is told where the project names it; one that is there but cannot be
        // read would otherwise lose its modules without a word.
        const LibInfo::InitError& error = info.LastInitError();
        if (error.Number != 53)
            ErrorMessage::RecordError(u"The library " + reference.FileName + u" cannot be read (error #" +
                                          TextView::Number(error.Number) + u": " + error.Description +
                                          u"); its modules are left out.",
                                      1, fileNr_, 0);
        return 0;
    }
    FileRecord& file = Files()[fileNr_];
    const bool net = Projs().IsValid(file.ProjNr) && IsNetVersion(Projs()[file.ProjNr].VBVersion);
    info.SetTerminology(net ? static_cast<int32_t>(LibTerminology::DotNet)
                            : static_cast<int32_t>(LibTerminology::Classic));
    file.Exposed = true;
    const std::u16string name = info.GetLibname();
    if (name.empty()) return 0;
    const int32_t libModuleNr = modPhysModule::AddVBModule(name, fileNr_, 0, ModuleKind::COMTypeLibrary,
                                                           ScopeLevel::Public, ScopeLevel::Public, u"", u"");
    if (libModuleNr <= 0) return 0;
    Files()[fileNr_].IsTypeLibrary = true;
    VBModuleRecord& module = VBModules()[libModuleNr];
    module.Guid = info.GetLIBID();
    module.LibVersion = info.GetLibVersion();
    module.ReferencedVersion = reference.Version;
    module.LCID = info.GetLibLCID();
    libModuleNr_ = libModuleNr;
    if (info.ProcessLib()) MarkAppObjectModules();
    return libModuleNr;
}

void Phase1COM::EndStruct() {
    // A library's enums and records keep their members for the whole analysis: without the room
    // the growing list kept unused.
    for (const int32_t nr : {currentEnumNr_, currentRecordNr_})
        if (Structs().IsValid(nr)) Structs()[nr].Entries.shrink_to_fit();
}

void Phase1COM::MarkAppObjectModules() {
    for (const std::u16string& name : appObjectNames_) {
        for (int32_t nr = libModuleNr_ + 1; nr <= VBModules().Count(); ++nr) {
            if (CaseFold::CompareNoCase(VBModules()[nr].Name, name) == 0) {
                VBModules()[nr].GlobalNameSpace = true;
                break;
            }
        }
    }
}

void Phase1COM::OnModule(const std::u16string& Name, int32_t ModuleType, bool, bool IsAppObject,
                         const std::u16string& Guid, const std::u16string& Description,
                         const std::u16string& InterfaceList) {
    EndStruct();
    currentModuleNr_ = currentEnumNr_ = currentRecordNr_ = 0;
    if (IsAppObject) {
        // Its members are those of the module that becomes global after the walk.
        appObjectNames_.push_back(Name);
        return;
    }
    switch (static_cast<LibModuleType>(ModuleType)) {
        case LibModuleType::Class:
        case LibModuleType::Module:
        case LibModuleType::Interface: {
            static constexpr ModuleKind kKinds[] = {ModuleKind::Class, ModuleKind::Module,
                                                    ModuleKind::Interface};
            const ModuleKind kind = kKinds[ModuleType];
            currentModuleNr_ = modPhysModule::AddVBModule(
                Name, fileNr_, libModuleNr_, kind, ScopeLevel::Public, ScopeLevel::Public, Guid, Description);
            if (currentModuleNr_ > 0 && !InterfaceList.empty()) {
                VBModuleRecord& module = VBModules()[currentModuleNr_];
                (kind == ModuleKind::Class ? module.ImplementsText : module.InheritsText) = InterfaceList;
            }
            break;
        }
        case LibModuleType::Record:
            AddLibraryStruct(Name, StructKind::Type, u"", Guid, fileNr_, libModuleNr_);
            currentRecordNr_ = Structs().Count();
            break;
        default:
            break;
    }
    Yield();
}

void Phase1COM::OnAlias(const std::u16string& Aliasname, const std::u16string& Datatype,
                        const std::u16string& Guid) {
    EndStruct();
    currentModuleNr_ = currentEnumNr_ = currentRecordNr_ = 0;
    AddLibraryStruct(Aliasname, StructKind::Alias, Datatype, Guid, fileNr_, libModuleNr_);
}

void Phase1COM::OnEnum(const std::u16string& Name, const std::u16string& Guid) {
    EndStruct();
    AddLibraryStruct(Name, StructKind::Enum, u"", Guid, fileNr_, libModuleNr_);
    currentEnumNr_ = Structs().Count();
    Yield();
}

void Phase1COM::OnEnumConstant(const std::u16string&, const std::u16string& Name,
                               const std::u16string& Value) {
    if (currentEnumNr_ != 0) StructMod::AddEntry({.Name = Name, .LineNr = 0, .Text = Value});
    Yield();
}

void Phase1COM::OnConstant(const std::u16string&, const std::u16string& Name, const std::u16string& Datatype,
                           const std::u16string& Value) {
    if (currentModuleNr_ > 0) {
        const int32_t identNr =
            IdentMod::AddIdent(currentModuleNr_, u"", Name, u"", u"", Datatype, true, 0, true, Value);
        Idents()[identNr].LivenessState = kLibraryState;
        Idents()[identNr].Scope = ScopeLevel::Public;
    }
    Yield();
}

void Phase1COM::OnVariable(const std::u16string&, const std::u16string& Name, const std::u16string& Datatype,
                           bool IsArray, const std::u16string& ArrayBounds) {
    const std::u16string bounds = IsArray ? ArrayBounds : std::u16string();
    if (currentRecordNr_ != 0) {
        StructMod::AddEntry({.Name = Name, .LineNr = 0, .Text = Datatype, .Bounds = bounds});
    } else if (currentModuleNr_ != 0) {
        const int32_t identNr =
            IdentMod::AddIdent(currentModuleNr_, u"", Name, u"", bounds, Datatype, false, 0, true, u"");
        Idents()[identNr].LivenessState = kLibraryState;
    }
    Yield();
}

void Phase1COM::OnProcedure(const std::u16string&, const std::u16string& Name,
                            const std::u16string& ReturnType, int32_t ProcType, int16_t, int16_t, bool,
                            uint8_t, const std::u16string& ParamDeclaration,
                            const std::u16string& Description, int32_t MemberID) {
    if (currentModuleNr_ == 0) return;
    const ProcKindInfo kind = KindOf(ProcType);
    // A function's header is its return type alone: its parameters come from the list added
    // below, and an empty list before the type would only be read as none.
    std::u16string& header = header_;
    header.clear();
    if (kind.isFunction) header.append(u"As ").append(ReturnType);
    const int32_t procNr = ANALYSIS2::AddProcedure(header, Name, ScopeLevel::Public, kind.isFunction,
                                                   currentModuleNr_, u"", 0, kind.isEvent, false, false);
    if (procNr != 0) {
        ProcRecord& proc = Procs()[procNr];
        proc.Dead = kind.isEvent ? kLibraryEventState : kLibraryState;
        proc.PropertyKind = kind.property;
        proc.SetDescription(Description);
        // Every member of one kind has the same keywords: its record differs from another's of that
        // kind only in its name, module, types and texts, which the keywords do not show.
        auto [keywords, isNew] = keywordsOfKind_.try_emplace(ProcType);
        if (isNew) keywords->second = ProcModule::GetDeclarationKeywords(procNr);
        // The declaration is kept as a compact text of its own: the room it is joined in is reused.
        std::u16string& declaration = declaration_;
        declaration.clear();
        declaration.append(keywords->second).append(u" ").append(proc.Name).append(ParamDeclaration);
        if (kind.isFunction) declaration.append(u" As ").append(ReturnType);
        Procs()[procNr].SetDeclareText(declaration);
        // The list is read once for every member that declares it (as ParseParameterList reads
        // it, for the version of the procedure's file).
        const VBVersionCode version = FileModule::GetVBVersion(Procs()[procNr].FileNr);
        parameterLists_.AddTo(ParamDeclaration, version, procNr);
        ProcModule::SetUserMemId(procNr, MemberID);
    }
    Yield();
}

}  // namespace codrovan
