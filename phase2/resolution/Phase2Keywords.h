#pragma once
// Named numbers of the phase-2 keywords, generated from the one keyword table Phase2Keywords.def.
// An unscoped enum in a namespace of its own: keyword numbers travel as int32_t (the name look-up
// answers them, the usage counters store them), and the names compare with them directly.
#include <cstdint>

namespace codrovan::Keyword {

enum : int32_t {
#define PHASE2_KEYWORD(name, number, ...) name = number,
#define PHASE2_STATEMENT(name, number) name = number,
#include "phase2/resolution/Phase2Keywords.def"
};

}  // namespace codrovan::Keyword
