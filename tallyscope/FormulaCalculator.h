#pragma once
// Evaluates a derived metric's formula over one series per operand position.
#include <array>

#include "tables/metricdata/CStats.h"
#include "tallyscope/MetricDefinitions.h"

namespace codrovan::FormulaCalculator {

// operands[k - 1] holds the series of operand k. The tokens are taken in order with three
// positions that start at 1: the accumulator A, the group result G and the last consumed operand
// P. Opening a group moves P and G on and starts A at P; a binary operation consumes the next
// operand into G := A op P; closing a group steps G back and joins there; 6 to 8 act on A into G.
// The result is the series in position 1. Positions outside 1 to 10 end the evaluation there.
CStats Calculate(const MetricFormula& formula, std::array<CStats, 10> operands);

}  // namespace codrovan::FormulaCalculator
