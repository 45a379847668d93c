#include "database/IdentMod.h"

#include "common/DazavazMainModule.h"
#include "common/TextView.h"
#include "database/Declarator.h"
#include "database/DefType.h"
#include "database/FileModule.h"
#include "database/LocalIdentMod.h"
#include "database/Types.h"
#include "database/ViewServices.h"

namespace codrovan::IdentMod {

using namespace TextView;

int32_t AddIdent(int32_t vbModuleNr, std::u16string_view letters, std::u16string_view name,
                 std::u16string_view typeChar, std::u16string_view bounds, std::u16string_view typeText,
                 bool isConst, int32_t lineNr, bool firstInStatement, std::u16string_view valueText) {
    IdentRecord rec;
    rec.Name = std::u16string(name);
    rec.ModifierLetters = std::u16string(letters);
    rec.TypeChar = std::u16string(typeChar);
    rec.Bounds = std::u16string(bounds);
    rec.TypeName = std::u16string(typeText);
    rec.IsConst = isConst;
    rec.IsArray = !isConst && Declarator::IsArrayBounds(bounds);
    rec.LineNr = lineNr;
    rec.FirstInStatement = firstInStatement;
    rec.ValueText = std::u16string(valueText);
    rec.VBModuleNr = vbModuleNr;
    rec.WithEvents = ModifierLetters::Has(letters, ModifierLetters::WithEvents);
    ScopeLevel defaultScope = ScopeLevel::Private;
    if (VBModules().IsValid(vbModuleNr)) {
        const VBModuleRecord& module = VBModules()[vbModuleNr];
        rec.FileNr = module.File;
        if (module.Kind == ModuleKind::Structure && IsNetVersion(FileModule::GetVBVersion(module.File)))
            defaultScope = ScopeLevel::Public;
    }
    rec.Scope = Types::GetScope(letters, defaultScope);
    int32_t fileNr = rec.FileNr;
    int32_t nr = Idents().Append(std::move(rec));
    if (Files().IsValid(fileNr)) {
        FileRecord& file = Files()[fileNr];
        if (file.FirstIdentNr == 0) file.FirstIdentNr = nr;
        file.IdentCount = nr - file.FirstIdentNr + 1;
    }
    return nr;
}

void AddDeclarators(bool isLocal, int32_t owner, std::u16string_view letters, std::u16string_view text,
                    int32_t lineNr, bool firstInStatement, VBVersionCode version) {
    bool first = firstInStatement;
    for (const std::u16string& part : Declarator::SplitTopLevel(text)) {
        if (part.empty()) continue;
        Declarator::Parts d = Declarator::Parse(part);
        if (d.Name.empty()) continue;
        if (isLocal) {
            int32_t nr = LocalIdentMod::AddLocalIdent(owner, letters, d.Name, d.TypeChar, d.Bounds,
                                                      d.TypeText, PassingMode::None, lineNr, first, false,
                                                      false, d.ValueText, false);
            LocalIdents()[nr].IsConst = true;
        } else {
            AddIdent(owner, letters, d.Name, d.TypeChar, d.Bounds, d.TypeText, true, lineNr, first,
                     d.ValueText);
        }
        first = false;
    }
}

int32_t FindDeclaratorEnd(std::u16string_view text, int32_t start, VBVersionCode version) {
    return Declarator::FindEnd(text, start);
}

std::u16string GetQualifiedName(int32_t identNr, bool withTypeChar) {
    if (!Idents().IsValid(identNr)) return {};
    const IdentRecord& rec = Idents()[identNr];
    std::u16string name(RTrim(rec.Name));
    if (withTypeChar) name += rec.TypeChar;
    if (VBModules().IsValid(rec.VBModuleNr)) return VBModules()[rec.VBModuleNr].Name + u"." + name;
    return name;
}

std::u16string GetNameWithBounds(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return {};
    const IdentRecord& rec = Idents()[identNr];
    std::u16string text = rec.Name + rec.TypeChar;
    if (!rec.IsConst && (rec.IsArray || !rec.Bounds.empty())) text += rec.Bounds.empty() ? u"()" : rec.Bounds;
    return text;
}

std::u16string GetNameWithParens(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return {};
    const IdentRecord& rec = Idents()[identNr];
    std::u16string text = rec.Name + rec.TypeChar;
    if (rec.IsArray) text += u"()";
    return text;
}

std::u16string GetDeclarationText(const IdentRecord& rec, bool noInferredType, bool omitValue) {
    std::u16string text = rec.Name + rec.TypeChar + rec.Bounds;
    if (!rec.TypeName.empty()) {
        text += ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::New) ? u" As New " : u" As ";
        text += rec.TypeName;
    }
    if (rec.IsConst && !omitValue && !rec.ValueText.empty()) text += u" = " + rec.ValueText;
    return text;
}

std::u16string GetFullDeclaration(const IdentRecord& rec, bool noInferredType, bool plainPassing) {
    std::u16string lead;
    if (rec.Passing != PassingMode::None) {
        if (rec.IsOptional) lead += u"Optional ";
        if (rec.IsParamArray) lead += u"ParamArray ";
        switch (rec.Passing) {
            case PassingMode::ByRef:
                lead += u"ByRef ";
                break;
            case PassingMode::ByVal:
                lead += u"ByVal ";
                break;
            case PassingMode::ByRefByDefault:
                lead += plainPassing ? u"ByRef " : u"[ByRef] ";
                break;
            case PassingMode::ByValByDefault:
                lead += plainPassing ? u"ByVal " : u"[ByVal] ";
                break;
            default:
                break;
        }
    } else {
        lead = Types::GetModifierText(rec.ModifierLetters);
    }
    std::u16string text = lead + GetDeclarationText(rec, noInferredType, false);
    if (rec.Passing != PassingMode::None && rec.IsOptional && !rec.ValueText.empty())
        text += u" = " + rec.ValueText;
    return text;
}

std::u16string GetDeclaredType(const IdentRecord& rec) {
    std::u16string typeChar = rec.TypeChar;
    if (!typeChar.empty() && typeChar.back() == u'?') typeChar.pop_back();
    if (!typeChar.empty()) return typeChar;
    std::u16string type = rec.TypeName;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::New)) {
        // The New form without constructor arguments or initializer.
        size_t open = type.find(u'(');
        if (open != std::u16string::npos &&
            !StartsWithNoCase(std::u16string_view(type).substr(open), u"(Of "))
            type = std::u16string(Trim(std::u16string_view(type).substr(0, open), Blanks::SpaceTab));
    }
    return type;
}

int32_t GetImplicitTypeState(const IdentRecord& rec) {
    if (!rec.TypeChar.empty() || !rec.TypeName.empty()) return 0;
    if (rec.ProcNr > 0 && rec.Passing == PassingMode::None && !rec.ValueText.empty() &&
        FileModule::GetVBVersion(rec.FileNr) >= VBVersionCode::VB2008 &&
        FileModule::GetOptionInfer(rec.FileNr) == 1)
        return 2;
    return 1;
}

bool IsSharedVariable(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& rec = Idents()[identNr];
    if (rec.IsConst) return false;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::Shared) ||
        ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::SharedAfterDim))
        return true;
    if (!IsNetVersion(FileModule::GetVBVersion(rec.FileNr))) return false;
    if (VBModules().IsValid(rec.VBModuleNr) && VBModules()[rec.VBModuleNr].Kind == ModuleKind::Module)
        return true;
    return false;
}

bool IsInstanceVariable(int32_t identNr) {
    if (!Idents().IsValid(identNr)) return false;
    const IdentRecord& rec = Idents()[identNr];
    if (rec.IsConst || IsSharedVariable(identNr) || !VBModules().IsValid(rec.VBModuleNr)) return false;
    ModuleKind kind = VBModules()[rec.VBModuleNr].Kind;
    if (kind == ModuleKind::Class || kind == ModuleKind::Structure) return true;
    return kind == ModuleKind::SourceFile && FileModule::IsObjectModule(rec.FileNr);
}

bool IsDefTyped(const IdentRecord& rec) {
    if (!IsClassicVersion(FileModule::GetVBVersion(rec.FileNr))) return false;
    if (!rec.TypeChar.empty() || !rec.TypeName.empty()) return false;
    return DefType::HasDefType(rec.Name, rec.FileNr);
}

std::u16string GetTypeText(const IdentRecord& rec, int32_t mode) {
    std::u16string suffix;
    if (const size_t paren = rec.TypeName.find(u'('); paren != std::u16string::npos)
        suffix = rec.TypeName.substr(paren);
    const auto refKind = static_cast<TypeRefKind>(rec.TypeRefKind);
    if (refKind == TypeRefKind::LogModule && LogModules().IsValid(rec.TypeRefNr))
        return LogModules()[rec.TypeRefNr].Name + suffix;
    if (refKind == TypeRefKind::Struct && Structs().IsValid(rec.TypeRefNr))
        return Structs()[rec.TypeRefNr].Name + suffix;
    const VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    if (!rec.TypeChar.empty()) return Types::GetSuffixType(rec.TypeChar, version);
    if (std::u16string declared = GetDeclaredType(rec); !declared.empty()) return declared;
    std::u16string implicit =
        IsClassicVersion(version) ? DefType::GetDefaultType(rec.Name, rec.FileNr) : std::u16string(u"Object");
    return mode == 1 ? u"[" + implicit + u"]" : implicit;
}

Objectness GetObjectness(const IdentRecord& rec) {
    if (!rec.TypeChar.empty()) return Objectness::Value;
    const VBVersionCode version = FileModule::GetVBVersion(rec.FileNr);
    const auto refKind = static_cast<TypeRefKind>(rec.TypeRefKind);
    const std::u16string lowerType = TextView::Lower(GetDeclaredType(rec));
    Objectness objectness = ViewServices::Get().GetObjectness(refKind, rec.TypeRefNr, lowerType, version);
    if (objectness == Objectness::Unknown) {
        // Before types are resolved the reference and the written type tell enough.
        if (refKind == TypeRefKind::Struct)
            objectness = Objectness::ClassicRecord;
        else if (refKind == TypeRefKind::LogModule && LogModules().IsValid(rec.TypeRefNr))
            objectness = LogModules()[rec.TypeRefNr].Kind == ModuleKind::Structure
                             ? Objectness::NetStructure
                             : Objectness::ObjectReference;
        else if (lowerType == u"object")
            objectness =
                IsClassicVersion(version) ? Objectness::ObjectReference : Objectness::VariantOrLateBound;
        else if (lowerType.empty() || lowerType == u"variant")
            objectness = Objectness::VariantOrLateBound;
    }
    return objectness;
}

bool IsObjectVariable(const IdentRecord& rec, bool countVariants) {
    const Objectness objectness = GetObjectness(rec);
    return objectness == Objectness::ObjectReference ||
           (countVariants && objectness == Objectness::VariantOrLateBound);
}

bool HasScopeKeyword(const IdentRecord& rec) {
    return Types::HasScopeLetter(rec.ModifierLetters);
}

bool IsUninitialized(const IdentRecord& rec) {
    return !rec.IsConst && rec.ValueText.empty();
}

bool HasEventHandlers(const IdentRecord& rec) {
    if (!VBModules().IsValid(rec.VBModuleNr)) return false;
    const int32_t logNr = VBModules()[rec.VBModuleNr].LogModule;
    if (!LogModules().IsValid(logNr)) return false;
    const std::u16string prefix = rec.Name + u"_";
    for (const int32_t procNr : LogModules()[logNr].ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        if (proc.IsEventHandler && TextView::StartsWithNoCase(proc.Name, prefix)) return true;
    }
    return false;
}

std::u16string GetReadWriteText(const IdentRecord& rec) {
    return DazavazMainModule::ReadWriteCountText(rec.ReadCount, rec.WriteCount);
}

}  // namespace codrovan::IdentMod
