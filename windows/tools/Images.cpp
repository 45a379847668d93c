/*
 * Picks the icon slot for files, modules, procedures, types, enum members and identifiers from
 * their kind, scope and liveness. Each choice first reduces liveness to live, dead or exposed,
 * then selects a slot. SourceOf works the other way: it names the base slot and the mark from
 * which a derived slot is made. Both sides share one numbering, so a slot changed in one must be
 * changed in the other. The record lookups expect valid numbers except where IsValid is asked.
 */
#include "windows/tools/Images.h"

#include "phase1/AnalysisState.h"
#include "phase2/resolution/VBARoutines.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"

namespace codrovan::Images {

namespace {

// Liveness as the icons show it: only a complete analysis has final states.
enum class Life { Live, Dead, Exposed };

Life LifeOf(int32_t state) {
    // Before phase 2 everything counts as live, so no dead icon appears while states may still
    // change.
    if (AnalysisState().AnalysisPhase != 2 || !DeadCode::IsDead(state, false)) return Life::Live;
    return DeadCode::IsDeadNotExposed(state, false) ? Life::Dead : Life::Exposed;
}

bool IsPublic(ScopeLevel scope) {
    // Relies on the numeric order of the scopes: values from 2 up count as public.
    return static_cast<int32_t>(scope) >= 2;
}

bool KindHoldsCode(FileKind kind) {
    // A range test, so it depends on the declared order of the file kinds between Module and
    // Class.
    return kind >= FileKind::Module && kind <= FileKind::Class;
}

int32_t DeadFileImage(const FileRecord& f) {
    switch (f.Kind) {
        case FileKind::None:
        case FileKind::UnanalyzedFile:
            return 44;
        case FileKind::Module:
            return 49;
        case FileKind::CodeFile:
        case FileKind::CodeFileGenerated:
            return 57;
        case FileKind::Form:
            // IsMDIForm is asked first and wins when both flags are set.
            return f.IsMDIForm ? 46 : f.MDIChild ? 47 : 45;
        case FileKind::UserControl:
            return 51;
        case FileKind::UserDocument:
            return 55;
        case FileKind::Designer:
            return 54;
        case FileKind::PropertyPage:
            return 53;
        case FileKind::Class:
            return 52;
        case FileKind::Object:
            return 43;
        // Kinds without a dead icon of their own share 56, which SourceOf derives from the general
        // slot 20.
        default:
            return 56;
    }
}

int32_t LiveFileImage(const FileRecord& f) {
    switch (f.Kind) {
        case FileKind::None:
        case FileKind::UnanalyzedFile:
            return 44;
        case FileKind::Module:
            return 7;
        case FileKind::CodeFile:
            // A code file flagged as generated gets the same slot as the separate generated kind
            // below.
            return f.IsGenerated ? 25 : 24;
        case FileKind::CodeFileGenerated:
            return 25;
        case FileKind::Form:
            return f.IsMDIForm ? 4 : f.MDIChild ? 5 : 3;
        case FileKind::UserControl:
            return 9;
        case FileKind::UserDocument:
            return 19;
        case FileKind::Designer:
            return 12;
        case FileKind::PropertyPage:
            return 11;
        case FileKind::Class:
            return 10;
        case FileKind::ResourceFile:
            return 22;
        case FileKind::BinaryPropertyFile:
            return 23;
        case FileKind::LibraryControls:
            return 21;
        case FileKind::RelatedFile:
        case FileKind::SolutionItem:
        case FileKind::ContentFile:
        case FileKind::DazavazWorkspace:
        case FileKind::DazavazUserOptionsFile:
        case FileKind::SolutionUserOptionsFile:
        case FileKind::WebInfoFile:
            return 43;
        case FileKind::DazavazFile:
            return GetDazavazImage(f.ProjNr, true);
        case FileKind::DazavazGroupFile: {
            HostApplication host = VBARoutines::GetCommonVBAHost();
            // The host's numeric value is added to the base, so a host of value 1 gives 99;
            // without a common host it is 95.
            return host != HostApplication::None ? 98 + static_cast<int32_t>(host) : 95;
        }
        case FileKind::SolutionFile:
            return 96;
        case FileKind::Object: {
            // An invalid project number counts as no host, which avoids indexing with it and gives
            // 43. A host of value 1 gives 104.
            HostApplication host =
                Projs().IsValid(f.ProjNr) ? Projs()[f.ProjNr].VBA.Host : HostApplication::None;
            return host != HostApplication::None ? 103 + static_cast<int32_t>(host) : 43;
        }
        case FileKind::XAMLFile:
            return 26;
        default:
            return 20;
    }
}

// Exposed dead / plain dead / live.
int32_t ByLife(Life life, int32_t exposed, int32_t dead, int32_t live) {
    // Mind the argument order: exposed, dead, live, which is not the order of the enum.
    return life == Life::Exposed ? exposed : life == Life::Dead ? dead : live;
}

bool IsEventPart(const ProcRecord& p) {
    return p.IsEvent || p.CustomEventPart != CustomEventPart::None;
}

bool IsLibraryMember(const ProcRecord& p) {
    // The module number is checked before it is used as an index; a procedure without a valid
    // module counts here only as a DLL export.
    return p.IsDllExport || (VBModules().IsValid(p.VBModuleNr) && VBModules()[p.VBModuleNr].IsLibrary);
}

int32_t DeadProcImage(const ProcRecord& p, Life life) {
    bool exposed = life == Life::Exposed;
    bool pub = IsPublic(p.Scope);
    int32_t state = p.Dead;
    // These states lead to the slots marked as exposed for declares and ordinary procedures.
    // Events and handlers below look at 22 alone.
    bool outside = state == 14 || state == 22 || state == 23;
    // The tests run from special to general, and the first match wins: a property that is also a
    // library member keeps its property icon.
    if (p.PropertyKind == PropertyKind::Get || p.PropertyKind == PropertyKind::NetProperty)
        return exposed ? (pub ? 81 : 83) : (pub ? 61 : 63);
    if (p.PropertyKind == PropertyKind::Let || p.PropertyKind == PropertyKind::Set)
        return exposed ? (pub ? 80 : 82) : (pub ? 60 : 62);
    if (IsEventPart(p)) return state == 22 ? 84 : 64;
    if (p.IsEventHandler) return state == 22 ? 85 : 65;
    if (IsLibraryMember(p)) return 67;
    bool declare = p.IsDeclare || p.IsDllImport;
    if (declare && pub) return outside ? 86 : 67;
    if (declare) return state == 23 ? 87 : 66;
    // Must stand before the next test, which also holds for state 23 and would give 78 to a
    // procedure that is not public.
    if (state == 23 && !pub) return 79;
    if (outside) return 78;
    if (pub) return 59;
    if (p.IsDeclarations) return 98;
    return 58;
}

}  // namespace

SlotSource SourceOf(int32_t slot) {
    // Maps a run of slots onto a run of bases in the same order: 47 gives 3 + 47 - 45 = 5, so the
    // dead MDI child is drawn from the live one.
    auto from = [slot](int32_t first, int32_t base, Mark mark) {
        return SlotSource{base + slot - first, mark};
    };
    if (slot == 39) return {38, Mark::Faded};
    if (slot >= 45 && slot <= 54) return from(45, 3, Mark::Dead);
    if (slot == 55) return {19, Mark::Dead};
    if (slot == 56) return {20, Mark::Dead};
    if (slot == 57) return {24, Mark::Dead};
    // Slot 61, the dead public property Get, comes from 27 + 3 = 30, its live icon.
    if (slot >= 58 && slot <= 63) return from(58, 27, Mark::Dead);
    if (slot >= 64 && slot <= 67) return from(64, 34, Mark::Dead);
    if (slot >= 68 && slot <= 70) return from(68, 40, Mark::Dead);
    // 78 and 79 take their bases in reverse order, so the run helper does not fit; the same goes
    // for 86 and 87.
    if (slot == 78) return {28, Mark::DeadExposed};
    if (slot == 79) return {27, Mark::DeadExposed};
    if (slot >= 80 && slot <= 83) return from(80, 29, Mark::DeadExposed);
    if (slot == 84 || slot == 85) return from(84, 34, Mark::DeadExposed);
    if (slot == 86) return {37, Mark::DeadExposed};
    if (slot == 87) return {36, Mark::DeadExposed};
    if (slot >= 88 && slot <= 90) return from(88, 28, Mark::Faded);
    if (slot == 91) return {34, Mark::Faded};
    if (slot == 92) return {109, Mark::Faded};
    if (slot == 93) return {111, Mark::Faded};
    if (slot == 94) return {113, Mark::Faded};
    // Covers dead types, enum members and identifiers in one run: 128 comes from 115, the public
    // enum member.
    if (slot >= 123 && slot <= 135) return from(123, 110, Mark::Dead);
    // Exposed types, enums, members, constants and variables have one slot each whatever their
    // scope, drawn from the public icon. The bases are not consecutive, hence the table: 138 gives
    // index 2 and so 115.
    static constexpr int32_t kExposedBases[] = {111, 113, 115, 118, 122};
    if (slot >= 136 && slot <= 140) return {kExposedBases[slot - 136], Mark::DeadExposed};
    return {slot, Mark::None};
}

int32_t GetDazavazImage(int32_t projNr, bool isDazavazFile) {
    if (!Projs().IsValid(projNr)) return 13;
    const ProjRecord& p = Projs()[projNr];
    // Asked before the version and type tests, so these two types never get a .NET or ActiveX
    // icon. The flag tells the file's icon from the project's.
    if (p.Type == DazavazType::Other || p.Type == DazavazType::Folder) return isDazavazFile ? 13 : 1;
    // A .NET version wins over the type, so a .NET class library gets 18, not 15.
    if (IsNetVersion(p.VBVersion)) return 18;
    switch (p.Type) {
        case DazavazType::ActiveXExe:
            return 16;
        case DazavazType::ActiveXControl:
            return 17;
        case DazavazType::ActiveXDll:
        case DazavazType::ClassLibrary:
            return 15;
        case DazavazType::VBAHost:
            return 14;
        default:
            return 13;
    }
}

int32_t GetFileImage(int32_t fileNr) {
    const FileRecord& f = Files()[fileNr];
    // A missing file shows as such whatever its kind or liveness, and a binary file with code
    // comes next, also before liveness.
    if (f.Missing) return 97;
    if (f.IsBinary && (f.HasCode || KindHoldsCode(f.Kind))) return 142;
    if (LifeOf(f.LivenessState) != Life::Live) return DeadFileImage(f);
    return LiveFileImage(f);
}

int32_t GetModuleImage(int32_t vbModuleNr) {
    const VBModuleRecord& m = VBModules()[vbModuleNr];
    // Liveness belongs to the logical module, not to this record.
    Life life = LifeOf(LogModules()[m.LogModule].Liveness);
    bool net = Files().IsValid(m.File) && IsNetVersion(Files()[m.File].VBVersion);
    // Outside .NET a source file module looks like its file. The SourceFile case in the switch is
    // therefore reached for .NET alone.
    if (!net && m.Kind == ModuleKind::SourceFile) return GetFileImage(m.File);
    switch (m.Kind) {
        case ModuleKind::SourceFile:
        case ModuleKind::Module:
            return net ? ByLife(life, 74, 50, 8) : ByLife(life, 73, 49, 7);
        case ModuleKind::COMTypeLibrary:
        case ModuleKind::Dll:
        case ModuleKind::NetAssembly:
            return 20;
        case ModuleKind::Class:
            // A class whose logical module is a form gets the form icons instead of those of a
            // plain class.
            return m.LogModule > 0 && modLogModule::IsForm(m.LogModule) ? ByLife(life, 72, 48, 6)
                                                                        : ByLife(life, 77, 70, 42);
        case ModuleKind::Structure:
            return ByLife(life, 76, 69, 41);
        case ModuleKind::Namespace:
            return 141;
        case ModuleKind::Interface:
            return ByLife(life, 75, 68, 40);
        default:
            return 0;
    }
}

int32_t GetProcImage(int32_t procNr) {
    const ProcRecord& p = Procs()[procNr];
    Life life = LifeOf(p.Dead);
    // Dead procedures are settled here, so all tests below deal with live ones, in much the same
    // order as DeadProcImage.
    if (life != Life::Live) return DeadProcImage(p, life);
    bool pub = IsPublic(p.Scope);
    bool event = IsEventPart(p);
    // Members of a type library read into the analysis that nothing uses show faded at once.
    bool unused = Files().IsValid(p.FileNr) && Files()[p.FileNr].IsTypeLibrary &&
                  (event ? p.CalleeCount() == 0 : p.CallerCount == 0);
    if (p.PropertyKind == PropertyKind::Get || p.PropertyKind == PropertyKind::NetProperty)
        return unused ? 90 : pub ? 30 : 32;
    if (p.PropertyKind == PropertyKind::Let || p.PropertyKind == PropertyKind::Set)
        return unused ? 89 : pub ? 29 : 31;
    if (event) return unused ? 91 : 34;
    if (p.IsEventHandler) return 35;
    if (p.IsOperator) return 33;
    // 39 is the faded form of 38 and marks an export without a declaration.
    if (IsLibraryMember(p)) return p.IsDllExport && p.IsUndeclaredExport ? 39 : 38;
    if (p.IsDeclare || p.IsDllImport) return pub ? 37 : 36;
    // The declarations part has no icon of its own and shows that of its file.
    if (p.IsDeclarations) return GetFileImage(p.FileNr);
    // Comes after the handler, operator, library and declare tests, so those kinds never show
    // faded here.
    if (unused) return 88;
    return pub ? 28 : 27;
}

int32_t GetStructImage(int32_t structNr) {
    const StructRecord& s = Structs()[structNr];
    bool pub = IsPublic(s.Scope);
    Life life = LifeOf(s.LivenessState);
    // Unlike the procedure icons, types fade only after the complete analysis, and a dead or
    // exposed type keeps its liveness icon.
    bool unused = life == Life::Live && AnalysisState().AnalysisPhase == 2 && Files().IsValid(s.FileNr) &&
                  Files()[s.FileNr].IsTypeLibrary && s.UseCount == 0;
    switch (s.Kind) {
        case StructKind::Type:
            return unused ? 93 : ByLife(life, 136, pub ? 124 : 123, pub ? 111 : 110);
        case StructKind::Enum:
            return unused ? 94 : ByLife(life, 137, pub ? 126 : 125, pub ? 113 : 112);
        case StructKind::Alias:
            // An alias has no dead or exposed icon; its liveness matters only through unused.
            return unused ? 92 : 109;
        default:
            return 0;
    }
}

int32_t GetEnumMemberImage(int32_t structNr, int32_t entryNr) {
    const StructRecord& s = Structs()[structNr];
    // Entry numbers count from 1, so this also guards the index below; a bad number or a struct
    // that is no enum gives 0.
    if (s.Kind != StructKind::Enum || entryNr < 1 || entryNr > static_cast<int32_t>(s.Entries.size()))
        return 0;
    bool pub = IsPublic(s.Scope);
    return ByLife(LifeOf(s.Entries[entryNr - 1].LivenessState), 138, pub ? 128 : 127, pub ? 115 : 114);
}

int32_t GetIdentImage(const IdentRecord& ident) {
    Life life = LifeOf(ident.LivenessState);
    bool pub = IsPublic(ident.Scope);
    bool local = ident.ProcNr > 0;
    // Public is asked before local. A dead local constant gives 129, which SourceOf draws from
    // 116, the live one.
    if (ident.IsConst) return ByLife(life, 139, pub ? 131 : local ? 129 : 130, pub ? 118 : local ? 116 : 117);
    bool param = ident.Passing != PassingMode::None;
    // A parameter belongs to a procedure too, so it is tested before local, or it would get the
    // local variable's icon. A dead one gives 132 and a live one 119.
    return ByLife(life, 140,
                  pub     ? 135
                  : param ? 132
                  : local ? 133
                          : 134,
                  pub     ? 122
                  : param ? 119
                  : local ? 120
                          : 121);
}

}  // namespace codrovan::Images
