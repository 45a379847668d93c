#include "tables/ReferencesOpener.h"

#include "platform/Host.h"

namespace codrovan::XRefModule {

bool ShowsReferencesOf(int32_t targetKind) {
    // 7 (file) has no list: a file is referred to through what it declares.
    return targetKind >= 1 && targetKind <= 11 && targetKind != 7;
}

void ShowReferences(int32_t targetNr, int32_t targetKind) {
    if (!ShowsReferencesOf(targetKind)) return;
    TheHost().References().OpenReferences(targetNr, targetKind);
}

}  // namespace codrovan::XRefModule
