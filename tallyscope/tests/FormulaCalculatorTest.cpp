/*
 * Computes each metric formula in two ways and compares the results: FormulaCalculator works on
 * whole series of random operands, TextFormula reads the formula's text for one position of those
 * series at a time. The names of the operands join the two, since each value is stored under the
 * name by which the text refers to it. TextFormula is a recursive descent parser whose levels
 * share one read position, so an object serves for one evaluation. A last test gives the
 * calculator hand-made tokens instead of a defined formula.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

#include "platform/Utf.h"
#include "tallyscope/FormulaCalculator.h"
#include "tallyscope/MetricDefinitions.h"

namespace codrovan {
namespace {

// A small evaluator of formula texts ("(dPROCS + dVARS) / (PROCS + VARS)", "SFOUT^2") over named
// values, dividing by 0 to 0 as the series do.
class TextFormula {
  public:
    // The text is owned, but the map is held by reference and must outlive the object.
    TextFormula(std::string text, const std::map<std::string, double>& values)
        : text_(std::move(text)), values_(values) {}
    double Evaluate() {
        const double v = Sum();
        // The levels stop at the first character they cannot use, so a malformed text shows up
        // here as an unread rest.
        EXPECT_EQ(at_, text_.size()) << "unread rest of " << text_;
        return v;
    }

  private:
    void Blanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    // Works from left to right, so "A - B + C" is (A - B) + C. Blanks are skipped before each look
    // for an operator.
    double Sum() {
        double v = Product();
        for (Blanks(); at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'); Blanks()) {
            const char op = text_[at_++];
            const double w = Product();
            v = op == '+' ? v + w : v - w;
        }
        return v;
    }
    // Also from left to right: 8 / 4 * 2 is 4. A divisor of 0 makes the quotient so far 0, and the
    // loop goes on from there.
    double Product() {
        double v = Power();
        for (Blanks(); at_ < text_.size() && (text_[at_] == '*' || text_[at_] == '/'); Blanks()) {
            const char op = text_[at_++];
            const double w = Power();
            v = op == '*' ? v * w : (w == 0 ? 0 : v / w);
        }
        return v;
    }
    // Binds tighter than * and /, and takes a single exponent: with SFOUT at 3, "SFOUT^2" is 9.
    double Power() {
        double v = Atom();
        Blanks();
        if (at_ < text_.size() && text_[at_] == '^') {
            ++at_;
            v = std::pow(v, Atom());
        }
        return v;
    }
    // Reads a group, a whole number or a name. A group starts again at Sum, which gives the
    // nesting. At the end of the text text_[at_] is the terminating null, so the name stays empty
    // and fails the lookup.
    double Atom() {
        Blanks();
        if (text_[at_] == '(') {
            ++at_;
            const double v = Sum();
            Blanks();
            EXPECT_EQ(text_[at_], ')') << text_;
            ++at_;
            return v;
        }
        const size_t start = at_;
        // The cast is needed because std::isdigit is undefined for negative char values. The first
        // character decides: a digit starts a number, while names may hold digits further on.
        if (std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
            return std::stod(text_.substr(start, at_ - start));
        }
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                      text_[at_] == '\'' || text_[at_] == '%'))
            ++at_;
        const std::string name = text_.substr(start, at_ - start);
        const auto it = values_.find(name);
        // This check does not end the test; the 0 returned below lets the evaluation run on to its
        // end.
        EXPECT_NE(it, values_.end()) << name << " in " << text_;
        return it == values_.end() ? 0 : it->second;
    }

    std::string text_;
    const std::map<std::string, double>& values_;
    size_t at_ = 0;
};

TEST(FormulaCalculator, EveryFormulaEqualsItsText) {
    const MetricDefinitions definitions;
    // Texts of the formulas whose own text is no expression of their operands, or that have none.
    const std::map<int32_t, std::string> ownTexts = {
        {1017, "LLOC/MCOMM"},        {1421, "(CLS-ROOTS)/(CLS-LEAFS)"}, {1622, "IOgSum/(IOgSum+IOpSum)"},
        {5011, "(WRITES-READS)/RW"}, {5012, "2*WRITES+READS"},
    };
    // These names replace the defined ones, so that they match the text given for 1622 above.
    const std::map<int32_t, std::string> operandNames = {{1620, "IOgSum"}, {1621, "IOpSum"}};
    // A fixed seed keeps a failure repeatable. The range includes 0, so divisions by zero can come
    // up too.
    std::mt19937 random(141);
    std::uniform_int_distribution<int> value(0, 20);
    int formulas = 0;
    for (int32_t id = 1000; id <= 5101; ++id) {
        MetricFormula formula;
        // Skips identifiers without a formula and those that are an alias of another metric.
        if (!MetricDefinitions::GetMetricFormula(id, formula) || formula.AliasId != 0) continue;
        ++formulas;
        constexpr int32_t n = 7;
        std::array<CStats, 10> operands;
        std::vector<std::map<std::string, double>> named(n);
        // The first 0 ends the operand list.
        for (size_t k = 0; k < operands.size() && formula.Operands[k] != 0; ++k) {
            const int32_t operand = formula.Operands[k];
            const auto own = operandNames.find(operand);
            const std::string name =
                own != operandNames.end() ? own->second : ToUtf8(definitions.GetMetricName(operand, 0));
            ASSERT_FALSE(name.empty()) << id << " operand " << operand;
            operands[k].Init(n, false);
            for (int32_t i = 0; i < n; ++i) {
                // An operand that occurs twice has the same values in both places.
                const auto known = named[static_cast<size_t>(i)].find(name);
                const double v = known != named[static_cast<size_t>(i)].end() ? known->second : value(random);
                named[static_cast<size_t>(i)][name] = v;
                operands[k].AddValueQuick(v);
            }
        }
        const auto own = ownTexts.find(id);
        const std::string text =
            own != ownTexts.end() ? own->second : ToUtf8(definitions.GetMetricName(id, 3));
        ASSERT_FALSE(text.empty()) << id;
        const CStats result = FormulaCalculator::Calculate(formula, operands);
        for (int32_t i = 0; i < n; ++i) {
            const double expected = TextFormula(text, named[static_cast<size_t>(i)]).Evaluate();
            // ValueAtIndex counts from 1. The tolerance is absolute near zero and grows with the
            // result: for 400 it is about 4e-7.
            EXPECT_NEAR(result.ValueAtIndex(i + 1), expected, 1e-9 * (1 + std::fabs(expected)))
                << id << " " << text << " at " << i + 1;
        }
    }
    // Shows that the loop did not skip its way to success; the number has to change with the set
    // of formulas that are no alias.
    EXPECT_EQ(formulas, 51);
}

TEST(FormulaCalculator, SquareRootAndAStrayCloseStayInTheSeries) {
    MetricFormula formula;
    formula.OpCount = 2;
    formula.Operands = {1, 0};
    // The group is closed without having been opened. The series must pass through that unchanged,
    // so that the root then turns 9 and 16 into 3 and 4.
    formula.Tokens = {MetricToken::kCloseGroup, MetricToken::kSquareRoot};
    std::array<CStats, 10> operands;
    operands[0].Init(2, false);
    operands[0].AddValueQuick(9);
    operands[0].AddValueQuick(16);
    const CStats result = FormulaCalculator::Calculate(formula, operands);
    EXPECT_EQ(result.ValueAtIndex(1), 3);
    EXPECT_EQ(result.ValueAtIndex(2), 4);
}

}  // namespace
}  // namespace codrovan
