// Kept apart from the window's Qt code: the name lookup's header does not mix with Qt's keywords.
#include "phase2/resolution/modPhase2LookUp.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {

void ReleaseAnalyzerData() {
    modPhase2LookUp::ReleaseGlobalNameLookUp();
}

}  // namespace codrovan
