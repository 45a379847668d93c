/*
 * Asks a fresh resolver what the name of each remaining tentative local means at module level, and
 * removes the local when the answer is a variable.
 */
#include "phase2/semantics/TentativeLocals.h"

#include <string>

#include "phase2/semantics/Phase2Resolver.h"
#include "tables/LocalIdentMod.h"
#include "tables/Tables.h"

namespace codrovan::LocalIdentMod {

void ResolveTentativeLocals() {
    for (int32_t nr = 1; nr <= LocalIdents().Count(); ++nr) {
        const IdentRecord& local = LocalIdents()[nr];
        if (!local.Tentative || local.IsRemoved) continue;
        const std::u16string name = local.Name;
        const int32_t vbModuleNr = local.VBModuleNr;
        // From the module, not the procedure: there the name would find the tentative local itself.
        Phase2Resolver resolver;
        if (!resolver.ResolveWord(name, LocationKind::VBModule, vbModuleNr)) continue;
        // A name that resolves to a constant, a procedure or a type keeps its local, since a loop
        // cannot count in any of those.
        if (resolver.TargetType == ResolvedKind::GlobalIdent && Idents().IsValid(resolver.TargetNr) &&
            !Idents()[resolver.TargetNr].IsConst)
            RemoveLocalIdent(nr);
    }
}

}  // namespace codrovan::LocalIdentMod
