#pragma once
// Names in the conditions and constant expressions a test walks resolve through a phase-2 walk of
// the test's own services, as the program's assembly makes them resolve through its services.
#include <cstdint>
#include <memory>

#include "phase2/resolution/Phase2.h"
#include "tables/language/EvalWithPhase2.h"

namespace codrovan::testing {

inline void ResolveConditionsThrough(Phase2Services& services) {
    EvalWithPhase2::SetResolverFactory(
        [&services](int32_t type, int32_t nr, int32_t structNr, bool nonConstants) {
            auto resolver = std::make_unique<Phase2>(services);
            resolver->InitIConstant(type, nr, structNr, nonConstants);
            return std::unique_ptr<IConstant>(std::move(resolver));
        });
}

}  // namespace codrovan::testing
