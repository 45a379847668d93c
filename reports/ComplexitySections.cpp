// The distributions of the design quality report over per-procedure metrics: procedure length,
// cyclomatic complexity with the bad fix estimate, conditional nesting and meaningful comments.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "platform/Utf.h"
#include "reports/DesignQuality.h"
#include "tables/Tables.h"
#include "tables/metricdata/CStats.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

std::u16string Range(int64_t from, int64_t to) {
    return FormatRange(Number(from), Number(to));
}

std::u16string OpenRange(int64_t from) {
    return FormatRange(Number(from), u"");
}

// The bad fix weight of a complexity, in ten-thousandths. Its classes differ from the rows of the
// distribution: 11 to 19 and 20 to 30.
int64_t BadFixWeight(int32_t cc) {
    // The tests run upwards, so each limit belongs to the lower class: 10 still weighs 500 (5%),
    // while 11 weighs 1000 and 20 already weighs 2000. A complexity of 20 is therefore weighted as
    // the 20 to 30 class, although the printed distribution counts it in its 11 to 20 row.
    if (cc <= 10) return 500;
    if (cc <= 19) return 1000;
    if (cc <= 30) return 2000;
    if (cc <= 50) return 3000;
    if (cc <= 99) return 4000;
    return 6000;
}

// The bounds of length class i: fine classes for short procedures, coarse ones for long procedures.
void LengthClass(int32_t i, int64_t& lower, int64_t& upper) {
    // The classes must join without gaps, because the caller passes only the lower bounds to the
    // histogram. Class 0 is 1 to 4 and class 3 is 15 to 19; class 4 starts at 20 * 4 - 60 = 20 and
    // class 7 ends at 99; class 8 starts at 800 - 700 = 100 and class 11 ends at 499.
    if (i <= 3) {
        lower = i == 0 ? 1 : 5 * i;
        upper = 5 * i + 4;
    } else if (i <= 7) {
        lower = 20 * i - 60;
        upper = lower + 19;
    } else if (i <= 11) {
        lower = 100 * i - 700;
        upper = lower + 99;
    } else if (i == 12) {
        lower = 500;
        upper = 999;
    } else {
        // Class 13 is 1000 to 1999, class 14 is 2000 to 2999, and so on without a last class, so
        // the caller has to decide when to stop. The cast makes the product 64-bit.
        lower = 1000 * static_cast<int64_t>(i) - 12000;
        upper = lower + 999;
    }
}

}  // namespace

// Prints how many procedures fall in each length class, then the longest and the average length.
// The series is the caller's and has its statistics calculated here, before Max and Mean are read;
// an empty series prints nothing, not even the heading.
void ReportProcedureLength(CStats& lloc) {
    lloc.CalcStatsQuick();
    if (lloc.Count() == 0) return;
    StdOutModule::MainHeading(u"Procedure length");
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({22, 7, 7, 20});
    StdOutModule::TablePrint(true, {u"Lines of code (LLOC)", u"Procs", u"%", u"Distribution"});

    const auto max = static_cast<int64_t>(std::nearbyint(lloc.Max()));
    std::vector<double> lowers;
    std::vector<std::u16string> labels;
    // Classes are added until one reaches the longest procedure, and that last class is cut to its
    // length. With a maximum of 23 the labels run 1 to 4, 5 to 9, 10 to 14, 15 to 19 and 20 to 23;
    // with a maximum of 20 the last label is the single number 20.
    for (int32_t i = 0;; ++i) {
        int64_t lower = 0, upper = 0;
        LengthClass(i, lower, upper);
        if (upper > max) upper = max;
        lowers.push_back(static_cast<double>(lower));
        // A class cut below its lower bound (no procedure has a line) is labelled by that bound alone.
        labels.push_back(upper > lower ? Range(lower, upper) : Number(lower));
        // The cut above never leaves upper greater than max, so equality marks the final class.
        // With a maximum of 0 this ends the loop after class 0.
        if (!(upper < max)) break;
    }
    const CStats counts = lloc.CalcHistogram3(lowers);
    // Shares are taken of the procedures that landed in a class, whereas the total row shows the
    // count of the whole series.
    const double classified = counts.Sum();
    for (int32_t j = 0; j < static_cast<int32_t>(labels.size()); ++j) {
        const auto n = static_cast<int64_t>(counts.ValueAtIndex(j + 1));
        // Labels are indexed from 0 and histogram values from 1, hence j + 1. Empty classes below
        // 100 lines keep their row so the scale stays readable; from index 8, which starts at 100
        // lines, empty rows are left out.
        if (n <= 0 && j >= 8) continue;
        // With no procedure of a line or more every share is undefined: the cell stays empty.
        StdOutModule::TablePrint(false,
                                 {labels[static_cast<size_t>(j)], Number(n),
                                  classified > 0 ? WholePercent(static_cast<double>(n) / classified) : u"",
                                  ValueBar(counts, j + 1, 20)});
    }
    StdOutModule::TablePrint(false, {u"Total procedures", Number(lloc.Count()), WholePercent(1)});
    StdOutModule::TablePrint(false, {u""});
    StdOutModule::TablePrint(false, {u"Longest procedure", Number(max), u"lines"});
    StdOutModule::TablePrint(false, {u"Average procedure", FormatNum::FormatFixed(lloc.Mean(), 1), u"lines"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"LLOC  = Logical lines of code, excluding whitespace and comments.");
}

// Returns the bad fix probability as a fraction and prints the complexity tables on the way. The
// result is worked out before the test for an empty series, so the caller gets a number, 0 at the
// least, even when nothing is printed.
double ReportCyclomaticComplexity() {
    CStats series;
    int64_t weighted = 0;  // ten-thousandths times lines
    int64_t llocSum = 0;
    for (const ProcRecord& proc : Procs()) {
        // Procedures without a positive complexity are left out of the distribution and also out
        // of the line total that the weights are divided by.
        if (proc.CC <= 0) continue;
        series.AddValue(proc.CC);
        weighted += BadFixWeight(proc.CC) * proc.LLOC;
        llocSum += proc.LLOC;
    }
    // An average of the weights by lines of code, rounded to a whole ten-thousandth. Thirty lines
    // at complexity 5 and ten lines at complexity 25 give (500 * 30 + 2000 * 10) / 40 = 875,
    // returned as 0.0875. Without any logical lines the result is 0 instead of a division by zero.
    const double badFix =
        llocSum > 0 ? std::nearbyint(static_cast<double>(weighted) / static_cast<double>(llocSum)) / 10000
                    : 0;
    series.CalcStatsQuick();
    if (series.Count() == 0) return badFix;

    StdOutModule::SubHeading(u"Cyclomatic complexity");
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({14, 7, 7, 50});
    StdOutModule::TablePrint(true, {u"Complexity", u"Procs", u"%", u"Description"});
    // Held as a double so that n / count in the row lambda is not an integer division; the return
    // above rules out zero.
    const double count = series.Count();
    auto row = [&](std::u16string label, int32_t n, const char16_t* description) {
        StdOutModule::TablePrint(false, {std::move(label), Number(n), WholePercent(n / count), description});
    };
    // The second bound is exclusive, so it is one more than the upper number in the label: 1 to 4
    // is asked for as 1 and 5. Label and bounds have to be changed together.
    row(Range(1, 4), series.ValueCountRangeOpenMax(1, 5), u"Simple procedure");
    row(Range(5, 10), series.ValueCountRangeOpenMax(5, 11), u"Well structured, stable");
    row(Range(11, 20), series.ValueCountRangeOpenMax(11, 21), u"More complex");
    row(Range(21, 50), series.ValueCountRangeOpenMax(21, 51), u"Complex, alarming");
    // Taken as the remainder after all values up to 50, which needs no upper limit and makes the
    // five rows add up to the total.
    row(OpenRange(51), series.Count() - series.ValueCountRangeOpenMax(0, 51), u"Error-prone, troublesome");
    StdOutModule::TablePrint(false, {u"Total", Number(series.Count()), WholePercent(1)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Cyclomatic complexity (CC) = Number of decisions + 1. Recommended: 1" +
                            Symbols::EnDash() + u"10.");
    StdOutModule::PrintLine(u"");

    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({22, 7, 50});
    StdOutModule::TablePrint(false, {u"Average complexity", FormatNum::FormatFixed(series.Mean(), 2),
                                     u"CC = Number of decisions + 1"});
    // Each complexity holds one more than its decisions, so subtracting the number of procedures
    // leaves the decisions alone, and one is added back for the whole. Complexities 3, 5 and 1
    // give 9 - 3 + 1 = 7, for 2 + 4 + 0 decisions.
    StdOutModule::TablePrint(
        false, {u"Total complexity", VBBuiltins::Format(series.Sum() - series.Count() + 1, u"0"),
                u"TCC = Total number of decisions + 1"});
    if (llocSum > 0)
        StdOutModule::TablePrint(
            false,
            {u"Decision density", FormatNum::FormatFixed(series.Sum() / static_cast<double>(llocSum), 2),
             u"DECDENS = CC/LLOC, complexity per line of code"});
    StdOutModule::TablePrint(false, {u"Bad fix probability", WholePercent(badFix), u"Crude estimate"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Bad fix probability:");
    StdOutModule::PrintLine(u"Probability of introducing a new error while trying to fix a previous error.");
    return badFix;
}

// Sorts the procedures into five classes by meaningful comments. The series classes holds a class
// number per procedure, and counts then holds one value per class, so index j in counts belongs to
// labels[j - 1].
void ReportCommentDensity() {
    CStats classes;
    int64_t mcommSum = 0;
    int32_t largest = 0;
    const ProcTable& procs = Procs();
    for (int32_t nr = 1; nr <= procs.Count(); ++nr) {
        if (!MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Procedure), nr)) continue;
        const int32_t mcomm = procs[nr].MCOMM;
        // Maps the comment count to the class number: 0 gives 1, 1 and 2 give 2, 3 to 5 give 3, 6
        // to 9 give 4, and 10 or more gives 5. The limits must agree with the labels below.
        classes.AddValue(mcomm <= 0 ? 1 : mcomm <= 2 ? 2 : mcomm <= 5 ? 3 : mcomm <= 9 ? 4 : 5);
        mcommSum += mcomm;
        largest = std::max(largest, mcomm);
    }
    // The last label names the largest count found when some procedure reaches 10, and is left
    // open when the class is empty.
    const std::u16string labels[5] = {u"0 (uncommented procedure)", Range(1, 2), Range(3, 5), Range(6, 9),
                                      largest > 9 ? Range(10, largest) : OpenRange(10)};
    CStats counts;
    for (int32_t j = 1; j <= 5; ++j) counts.AddValue(classes.ValueCount(j));
    counts.CalcStatsQuick();
    // Leaving here when no procedure was counted also keeps the shares and the average below from
    // dividing by zero.
    if (classes.Count() == 0) return;

    StdOutModule::PrintLine(u"");
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({27, 9, 5, 35});
    StdOutModule::TablePrint(true, {u"Meaningful comments in proc", u"Procs", u"%", u"Distribution"});
    for (int32_t j = 1; j <= 5; ++j) {
        const double n = counts.ValueAtIndex(j);
        StdOutModule::TablePrint(false, {labels[j - 1], Number(static_cast<int64_t>(n)),
                                         WholePercent(n / counts.Sum()), ValueBar(counts, j, 20)});
    }
    StdOutModule::TablePrint(false, {u"Total procedures", Number(classes.Count()), WholePercent(1)});
    StdOutModule::TablePrint(false, {u""});
    StdOutModule::TablePrint(
        false, {u"Average MCOMM", FormatNum::FormatFixed(static_cast<double>(mcommSum) / classes.Count(), 1),
                u"", u"Average meaningful comments/procedure"});
    StdOutModule::TableEnd();
}

void ReportConditionalNesting(CStats& dcond) {
    const int32_t count = dcond.Count();
    StdOutModule::SubHeading(u"Nesting of conditional statements");
    dcond.CalcStatsQuick();
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({14, 7, 7, 50});
    StdOutModule::TablePrint(true, {u"Nesting depth", u"Procs", u"%", u"Description"});
    // Both bounds are inclusive here, unlike the complexity rows, so 0 to 0 and 1 to 1 each count
    // a single depth.
    auto row = [&](std::u16string label, double low, double high, const char16_t* description) {
        const int32_t n = dcond.ValueCountRange(low, high);
        StdOutModule::TablePrint(
            false, {std::move(label), Number(n), WholePercent(static_cast<double>(n) / count), description});
    };
    row(u"0", 0, 0, u"No conditional statements in procedure");
    row(u"1", 1, 1, u"Conditional statements not nested");
    row(Range(2, 5), 2, 5, u"Conditional statements nested moderately");
    // The deepest nesting found serves as the upper bound, which is why the statistics are
    // calculated before the rows are printed.
    row(OpenRange(6), 6, dcond.Max(), u"Deeply nested complex procedure");
    StdOutModule::TablePrint(false, {u"Total", Number(count), WholePercent(1)});
    StdOutModule::TablePrint(false, {u""});
    StdOutModule::TablePrint(false, {u"Max depth", Number(static_cast<int64_t>(dcond.Max())), u"",
                                     u"Most deeply nested procedure"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintPart(u"Depth of conditional statement nesting in procedure (DCOND). ");
    StdOutModule::PrintPart(u"Recommended: " + Range(0, 5) + u".");
    StdOutModule::PrintPart();
}

}  // namespace codrovan::Report
