#include "phase2/semantics/IdentValues.h"

#include "phase2/semantics/Phase2Resolver.h"
#include "vbruntime/TextView.h"

namespace codrovan::IdentMod {

namespace {

// Constants naming constants: the chain ends well before a cycle could matter.
constexpr int32_t kMaxConstantChain = 8;

bool IsEnum(int32_t structNr) {
    return Structs().IsValid(structNr) && Structs()[structNr].Kind == StructKind::Enum;
}

// The record or Enum that the identifier's initial value belongs to; 0 when none is found.
int32_t ValueStruct(const IdentRecord& rec, int32_t depth) {
    const std::u16string_view value = TextView::Trim(rec.ValueText);
    if (value.empty() || depth > kMaxConstantChain) return 0;
    Phase2Resolver resolver;
    // A local's value is read inside its procedure, a module-level one in its module.
    if (rec.ProcNr > 0)
        resolver.Init_Location(LocationKind::Procedure, rec.ProcNr, rec.LineNr);
    else
        resolver.Init_Location(LocationKind::VBModule, rec.VBModuleNr, rec.LineNr);
    if (!resolver.ResolveExpressionDatatypeEx(value)) return 0;
    if (resolver.TypeRefType == TypeRefKind::Struct && Structs().IsValid(resolver.TypeRefNr))
        return resolver.TypeRefNr;
    // Const k = Shape.Circle has a number type of its own, but its value is still a Shape.
    const IdentTable* table = resolver.TargetType == ResolvedKind::GlobalIdent  ? &Idents()
                              : resolver.TargetType == ResolvedKind::LocalIdent ? &LocalIdents()
                                                                                : nullptr;
    if (table == nullptr || !table->IsValid(resolver.TargetNr)) return 0;
    const IdentRecord& named = (*table)[resolver.TargetNr];
    if (!named.IsConst || &named == &rec) return 0;
    return ValueStruct(named, depth + 1);
}

}  // namespace

bool IsValueOfStruct(const IdentRecord& rec, int32_t structNr) {
    return structNr > 0 && ValueStruct(rec, 0) == structNr;
}

bool HasForeignEnumValue(const IdentRecord& rec, std::u16string& text) {
    text.clear();
    if (rec.TypeRefKind != static_cast<int32_t>(TypeRefKind::Struct) || !IsEnum(rec.TypeRefNr)) return false;
    const int32_t found = ValueStruct(rec, 0);
    if (!IsEnum(found) || found == rec.TypeRefNr) return false;
    text = u"Expected: " + Structs()[rec.TypeRefNr].Name + u". Found: " + Structs()[found].Name;
    return true;
}

}  // namespace codrovan::IdentMod
