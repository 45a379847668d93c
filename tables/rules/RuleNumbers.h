#pragma once
// The numbers of the rules that the analysis raises problems for, one name each, after the rule
// table's names; the problem store knows a rule by its number only. Generated from the rule data
// Rules.def, which also names the one file that raises each rule.
#include <cstdint>

namespace codrovan::Rules {

#define CODROVAN_RULE(name, number, ...) inline constexpr int32_t name = number;
#include "tables/rules/Rules.def"

}  // namespace codrovan::Rules
