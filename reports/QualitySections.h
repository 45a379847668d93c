#pragma once
// The size sections and the quality verdict shared by the design quality report and the summary
// report. Each writes into the report its caller has started; none starts or ends a report.
#include <cstdint>

namespace codrovan {

class CStats;

namespace Report {

// A fraction on the scale 0 to 10: 0 for a negative value or one that is not a number, 10 above 1.
double QualityScale(double fraction);

// The four sub-levels and the overall level of the "Quality assessment" table.
struct QualityLevels {
    double Complexity = 0, InternalReuse = 0, Understandability = 0, DeadCode = 0;
    int32_t Overall = 0;  // the average of the four, halves to the even neighbour
};
// badFix is a probability held to four decimals (0.05 is 5 %); sfin holds one structural fan-in
// per counted procedure, its statistics computed, and is not empty.
QualityLevels ComputeQualityLevels(double badFix, const CStats& sfin, double commentRatio, double nameLength,
                                   double deadness);
// The name of an overall level ("Excellent", "Good", "Moderate", "Questionable") and its colour.
const char16_t* QualityLevelName(int32_t level);
int32_t QualityLevelColor(int32_t level);
// Writes the "Quality assessment" table and its legend.
void ReportQualityLevel(double badFix, const CStats& sfin, double commentRatio, double nameLength,
                        double deadness);

// The table of source file sizes (minimum, maximum, average), or "No files".
void ReportFileSizes();

// The logical line rows, into a table of at least three columns the caller has open; nothing
// before a complete analysis or when there are no logical lines. Hands the three sums back
// (zeros before a complete analysis).
void ReportLogicalLines(int32_t& lloc, int32_t& commentLines, int32_t& whitespaceLines);

}  // namespace Report
}  // namespace codrovan
