#include "analysis/phase1/AnalysisState.h"

#include "database/AnalysisContext.h"

namespace codrovan {

AnalysisStateRecord& AnalysisState() {
    return AnalysisContext::Current().Part<AnalysisStateRecord>();
}

}  // namespace codrovan
