#include "phase2/semantics/NameResolution.h"

#include "tables/AnalysisContext.h"
#include "tables/RequiredHook.h"

namespace codrovan {
namespace {
// The part of an analysis context that holds its name resolution.
struct NameResolutionWiring {
    NameResolution* resolution = nullptr;
};
}  // namespace

void NameResolution::Install(NameResolution* resolution) {
    AnalysisContext::Current().Part<NameResolutionWiring>().resolution = resolution;
}

NameResolution& NameResolution::Current() {
    return *RequiredHook(AnalysisContext::Current().Part<NameResolutionWiring>().resolution,
                         "NameResolution.Current", "name resolution");
}

}  // namespace codrovan
