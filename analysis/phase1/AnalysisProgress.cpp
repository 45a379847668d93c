#include "analysis/phase1/AnalysisProgress.h"

namespace codrovan {
namespace {

AnalysisProgress* installed = nullptr;

}  // namespace

AnalysisProgress& AnalysisProgress::Current() {
    static AnalysisProgress nobody;
    return installed ? *installed : nobody;
}

AnalysisProgress* AnalysisProgress::Install(AnalysisProgress* progress) {
    AnalysisProgress* previous = installed;
    installed = progress;
    return previous;
}

}  // namespace codrovan
