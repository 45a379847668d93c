/*
 * Runs a formula's tokens over the operand series and leaves the result in operands[0]. The array
 * is both input and workspace: a group's result overwrites the slot at its depth, so operand
 * series are replaced as the tokens are taken.
 */
#include "tallyscope/FormulaCalculator.h"

#include <utility>

namespace codrovan::FormulaCalculator {

CStats Calculate(const MetricFormula& formula, std::array<CStats, 10> operands) {
    // For (1 + 2) * (3 + 4) the tokens are add, open, add, close, multiply. The first add fills
    // slot 1, the open sets p = 3, g = 2 and a = 3, and the second add fills slot 2 from 3 and 4.
    size_t a = 1, g = 1, p = 1;
    auto valid = [](size_t position) { return position >= 1 && position <= 10; };
    const size_t count = std::min<size_t>(formula.OpCount, formula.Tokens.size());
    for (size_t i = 0; i < count; ++i) {
        const int32_t token = formula.Tokens[i];
        switch (token) {
            case MetricToken::kOpenGroup:
                ++p;
                ++g;
                a = p;
                break;
            case MetricToken::kAdd:
            case MetricToken::kMultiply:
            case MetricToken::kDivide:
            case MetricToken::kSubtract:
                ++p;
                if (!valid(p) || !valid(a) || !valid(g)) return std::move(operands[0]);
                operands[g - 1] = operands[a - 1].Operate(token, operands[p - 1]);
                a = g;
                break;
            case MetricToken::kCloseGroup:
                // A close without its open would step below the first position: it stays there.
                if (g > 1) --g;
                // With p back at g, the next binary step consumes slot g + 1, where the closed
                // group left its result.
                a = p = g;
                break;
            case MetricToken::kSquare:
            case MetricToken::kDouble:
            case MetricToken::kSquareRoot: {
                if (!valid(a) || !valid(g)) return std::move(operands[0]);
                // Doubling multiplies by 2; square and square root are powers with exponents 2 and
                // 0.5.
                const int32_t operation = token == MetricToken::kDouble ? CStats::kMultiply : CStats::kPower;
                const double constant = token == MetricToken::kSquareRoot ? 0.5 : 2.0;
                operands[g - 1] = operands[a - 1].OperateConstant(operation, constant);
                break;
            }
            default:
                // An unknown code is a binary step whose series operation knows no such code: the
                // target receives a series without values.
                ++p;
                if (!valid(p) || !valid(a) || !valid(g)) return std::move(operands[0]);
                operands[g - 1] = operands[a - 1].Operate(token, operands[p - 1]);
                a = g;
                break;
        }
    }
    return std::move(operands[0]);
}

}  // namespace codrovan::FormulaCalculator
