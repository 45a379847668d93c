/*
 * Gives the names, declaration text, parent and language version of one physical module, found by
 * its number in the module table. Simple and chained names are put together here, while qualified
 * and display names come from modVBModule.
 */
#include "tables/PhysModInfo.h"

#include "tables/FileModule.h"
#include "tables/Types.h"
#include "tables/modVBModule.h"

namespace codrovan {

namespace {
// Falls back to entry 0 for an invalid number, so the methods can read fields unchecked.
const VBModuleRecord& Rec(int32_t nr) {
    return VBModules()[VBModules().IsValid(nr) ? nr : 0];
}
}  // namespace

VBVersionCode PhysModInfo::VBVersion() const {
    return FileModule::GetVBVersion(Rec(nr_).File);
}

std::optional<PhysModInfo> PhysModInfo::ParentInfo() const {
    const int32_t parent = Rec(nr_).Parent;
    if (parent == 0) return std::nullopt;
    return PhysModInfo(parent);
}

std::u16string PhysModInfo::Fullname() const {
    const VBModuleRecord& rec = Rec(nr_);
    // Without a usable chain the module's own name has to do; testing the last number keeps the
    // loop below inside the table.
    if (rec.NameChainFirst <= 0 || rec.NameChainLast < rec.NameChainFirst ||
        !VBModules().IsValid(rec.NameChainLast))
        return rec.Name;
    std::u16string name;
    // The chain is a run of consecutive module numbers, outermost name first: 7 to 8 named Outer
    // and Inner gives "Outer.Inner".
    for (int32_t nr = rec.NameChainFirst; nr <= rec.NameChainLast; ++nr) {
        if (!name.empty()) name += u'.';
        name += VBModules()[nr].Name;
    }
    return name;
}

std::u16string PhysModInfo::Declaration() const {
    const VBModuleRecord& rec = Rec(nr_);
    std::u16string text = Types::GetModifierText(rec.ModifierLetters);
    const std::u16string kind = modVBModule::VBModuleKindName(nr_);
    // The space belongs to the kind, so a module without a kind name gets no stray blank.
    if (!kind.empty()) text += kind + u" ";
    return text + Fullname() + rec.TypeParams;
}

std::u16string PhysModInfo::QualifiedName() const {
    return modVBModule::VBModuleQualifiedName(nr_);
}

std::u16string PhysModInfo::QualifiedName_Work(bool withRootNamespace) const {
    return modVBModule::QualifiedNameWork(nr_, withRootNamespace);
}

std::u16string PhysModInfo::QualifiedNameWithRootnamespace() const {
    return modVBModule::QualifiedNameWithRootnamespace(nr_);
}

std::u16string PhysModInfo::DisplayName(int32_t style) const {
    return modVBModule::DisplayName(nr_, style);
}

}  // namespace codrovan
