#include "phase1/AnalysisProgress.h"

#include "platform/InternalFault.h"
#include "tables/AnalysisContext.h"

namespace codrovan {
namespace {

// The part of the analysis context that holds the progress of its run: one per analysis, so a
// progress given to one analysis never reaches the next.
struct RunProgressPart {
    AnalysisProgress* progress = nullptr;
};

}  // namespace

AnalysisProgress& RunProgress() {
    AnalysisProgress* progress = AnalysisContext::Current().Part<RunProgressPart>().progress;
    if (progress == nullptr)
        throw InternalFault("RunProgress", "the analysis was started without the progress of its host");
    return *progress;
}

AnalysisProgress* SetRunProgress(AnalysisProgress* progress) {
    AnalysisProgress*& part = AnalysisContext::Current().Part<RunProgressPart>().progress;
    AnalysisProgress* previous = part;
    part = progress;
    return previous;
}

}  // namespace codrovan
