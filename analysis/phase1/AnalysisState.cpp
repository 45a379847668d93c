#include "analysis/phase1/AnalysisState.h"

namespace codrovan {

AnalysisStateRecord& AnalysisState() {
    static AnalysisStateRecord state;
    return state;
}

}  // namespace codrovan
