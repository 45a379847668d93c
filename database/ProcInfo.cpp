#include "database/ProcInfo.h"

#include "common/VBBuiltins.h"
#include "database/DefType.h"
#include "database/FileModule.h"
#include "database/ProcModule.h"
#include "database/TextHelpers.h"
#include "database/Types.h"
#include "database/ViewServices.h"

namespace codrovan {

namespace {

bool HasLetter(const std::u16string& letters, char16_t letter) {
    return letters.find(letter) != std::u16string::npos;
}

const VBModuleRecord& PhysRec(int32_t vbModuleNr) {
    return VBModules()[VBModules().IsValid(vbModuleNr) ? vbModuleNr : 0];
}

}  // namespace

const ProcRecord& ProcInfo::Rec() const {
    return Procs()[Procs().IsValid(nr_) ? nr_ : 0];
}

std::u16string ProcInfo::Name() const {
    return Rec().Name;
}

std::u16string ProcInfo::TypeChar() const {
    return dbtext::Trim(Rec().TypeChar);
}

VBVersionCode ProcInfo::VBVersion() const {
    return FileModule::GetVBVersion(Rec().FileNr);
}

LogModInfo ProcInfo::LogModInfo() const {
    return codrovan::LogModInfo(Rec().LogModuleNr);
}

ScopeLevel ProcInfo::Scope() const {
    return Rec().Scope;
}

PropertyKind ProcInfo::PropertyType() const {
    return Rec().PropertyKind;
}

ProcKind ProcInfo::ProcType() const {
    return ProcModule::GetProcKind(nr_);
}

int32_t ProcInfo::Dead() const {
    return Rec().Dead;
}

bool ProcInfo::IsDeclarations() const {
    return Rec().IsDeclarations;
}

bool ProcInfo::IsCallback() const {
    return Rec().IsCallback;
}

bool ProcInfo::IsImplementation() const {
    return Rec().IsImplementation;
}

bool ProcInfo::IsExtensionMethod() const {
    return Rec().IsExtensionMethod;
}

std::u16string ProcInfo::DisplayName(bool fullyQualified) const {
    return ProcModule::GetDisplayName(nr_, false, fullyQualified);
}

std::u16string ProcInfo::DisplayName_WithShortDeclaration() const {
    return ProcModule::GetKindName(nr_, false) + u" " + Rec().Name + TypeChar() +
           ProcModule::GetParamText(nr_);
}

std::u16string ProcInfo::DeclarationLine() const {
    const ProcRecord& rec = Rec();
    std::u16string line = ViewServices::Get().GetLogicalLineAt(rec.FileNr, rec.DeclLine);
    if (IsNetVersion(VBVersion())) {
        std::u16string_view rest = line;
        ViewServices::Get().PopAttributes(rest);
        return std::u16string(rest);
    }
    return line;
}

int32_t ProcInfo::DeclarationLines() const {
    const ProcRecord& rec = Rec();
    if (!Files().IsValid(rec.FileNr)) return 0;
    return ViewServices::Get().CountLogicalLineLines(Files()[rec.FileNr].Contents, rec.DeclPos, VBVersion());
}

bool ProcInfo::GetDeclareAliases(std::u16string& name1, std::u16string& name2) const {
    name1.clear();
    name2.clear();
    const ProcRecord& rec = Rec();
    if (rec.IsDllExport) {
        name1 = rec.Name.empty() ? u"#" + dbtext::Number(rec.Ordinal) : rec.Name;
        return true;
    }
    if (!rec.IsDeclare && !rec.IsDllImport) return false;
    if (rec.DllExportNr > 0 && Procs().IsValid(rec.DllExportNr) && rec.DllExportNr != nr_)
        return ProcInfo(rec.DllExportNr).GetDeclareAliases(name1, name2);
    const std::u16string& candidate = rec.Alias.empty() ? rec.Name : rec.Alias;
    if (!rec.Alias.empty() && VBBuiltins::Like(rec.Alias, u"[#]#*")) {
        // An ordinal has no character-set variants.
        name1 = rec.Alias;
        return true;
    }
    if (candidate.empty()) return false;
    int variant = 3;
    if (IsNetVersion(VBVersion())) {
        switch (rec.CharSet) {
            case 0:
                variant = rec.IsDllImport ? 0 : 3;
                break;
            case 1:
                variant = rec.IsDllImport ? 1 : 3;
                break;
            case 2:
                // Auto picks the wide entry point, as on every Windows of the NT line.
                variant = 1;
                break;
            case 3:
                variant = 3;
                break;
            default:
                variant = 0;
                break;
        }
    }
    switch (variant) {
        case 0:
            name1 = candidate;
            name2 = candidate + u"A";
            break;
        case 1:
            name1 = candidate + u"W";
            name2 = candidate;
            break;
        default:
            name1 = candidate;
            break;
    }
    return true;
}

std::u16string ProcInfo::ReturnTypename() const {
    return ProcModule::GetTypeText(nr_, 2);
}

int16_t ProcInfo::ReturnTypeArrayParentheses() const {
    const ProcRecord& rec = Rec();
    if (rec.ReturnType.empty()) return 0;
    IViewServices& services = ViewServices::Get();
    return static_cast<int16_t>(
        services.CountArrayParentheses(services.GetArraySuffix(rec.ReturnType, VBVersion())));
}

Objectness ProcInfo::ReturnTypeObjectness() const {
    const ProcRecord& rec = Rec();
    if (!rec.IsFunction) return Objectness::Unknown;
    if (Types::IsTypeChar(TypeChar())) return Objectness::Value;
    return ViewServices::Get().GetObjectness(rec.ReturnRefKind, rec.ReturnRefNr,
                                             dbtext::Lower(rec.ReturnType), VBVersion());
}

bool ProcInfo::UsesDefType() const {
    const ProcRecord& rec = Rec();
    if (!IsClassicVersion(VBVersion())) return false;
    if (!TypeChar().empty() || !rec.ReturnType.empty() || rec.ReturnRefNr != 0) return false;
    const ProcKind kind = ProcType();
    if (kind != ProcKind::Function && kind != ProcKind::PropertyGet) return false;
    return DefType::HasDefType(rec.Name, rec.FileNr);
}

bool ProcInfo::IsMustOverride() const {
    return HasLetter(Rec().Modifiers, ModifierLetters::MustOverride);
}

bool ProcInfo::IsOverrides() const {
    return HasLetter(Rec().Modifiers, ModifierLetters::Overrides);
}

bool ProcInfo::IsPartialMethod() const {
    return HasLetter(Rec().Modifiers, u'\u00BD');
}

bool ProcInfo::IsShared() const {
    const ProcRecord& rec = Rec();
    const LogModuleRecord& log = LogModules()[LogModules().IsValid(rec.LogModuleNr) ? rec.LogModuleNr : 0];
    if (!log.IsNet) return false;
    return log.Kind == ModuleKind::Module || HasLetter(rec.Modifiers, ModifierLetters::Shared);
}

bool ProcInfo::IsVisible(int32_t vbModuleNr) const {
    const ProcRecord& rec = Rec();
    return ViewServices::Get().IsAccessibleFrom(rec.VBModuleNr, vbModuleNr, rec.Scope, true, 0, 0);
}

bool ProcInfo::IsExposed() const {
    const ProcRecord& rec = Rec();
    return ViewServices::Get().IsExposedScope(0, rec.VBModuleNr, rec.Scope);
}

bool ProcInfo::MissingScope() const {
    const ProcRecord& rec = Rec();
    if (rec.Role == ProcRole::SharedConstructor) return false;
    if (Types::GetScope(rec.Modifiers, ScopeLevel::None) != ScopeLevel::None) return false;
    return PhysRec(rec.VBModuleNr).Kind != ModuleKind::Interface;
}

bool ProcInfo::IsDead(bool allowExposedDead) const {
    const int32_t state = Rec().Dead;
    return allowExposedDead ? ViewServices::Get().IsDead(state, true)
                            : ViewServices::Get().IsDeadNotExposed(state, true);
}

bool ProcInfo::IsEmpty() const {
    return ProcModule::IsEmpty(nr_);
}

bool ProcInfo::MissingComments() const {
    return NeedsComment() && Rec().MCOMM == 0;
}

bool ProcInfo::NeedsComment() const {
    const ProcRecord& rec = Rec();
    const VBModuleRecord& module = PhysRec(rec.VBModuleNr);
    if (rec.IsDeclarations) return module.LLOCSum > 0;
    if (HasLetter(rec.Modifiers, ModifierLetters::MustOverride) || module.Kind == ModuleKind::Interface)
        return false;
    // Only the first accessor of a pair needs the comment.
    if (rec.PropertyKind != PropertyKind::None && rec.PartnerNr > 0 && rec.PartnerNr < nr_) return false;
    if (rec.IsDeclare || rec.IsDllImport) return false;
    return ProcModule::CountBodyLines(nr_) > 0;
}

}  // namespace codrovan
