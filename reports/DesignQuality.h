#pragma once
// The design quality report and its sections: procedure length, complexity, conditional nesting,
// structural fan-in, comments, line length and whitespace, indentation and tab stops,
// object-orientedness, the problem summaries and the overall quality level. The sections write into
// the report their caller has started; only DesignQualityReport starts and ends one.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tables/metricdata/CStats.h"

namespace codrovan::Report {

// The "Design quality report" (style 0). A failing step prints an error block naming the step and
// asks OK/Cancel: OK goes on after the failed statement, Cancel ends the report with what was written.
void DesignQualityReport();

// "Procedure length": the distribution of the procedures' logical lines; nothing for an empty series.
void ReportProcedureLength(CStats& lloc);
// The cyclomatic complexity distribution when any procedure has a complexity; returns the bad fix
// probability (0 to 0.6, four decimals) in every case.
double ReportCyclomaticComplexity();
// The distribution of meaningful comments per procedure; nothing when no procedure takes part.
void ReportCommentDensity();
// "Nesting of conditional statements" over the depths of the procedures with a body (not empty).
void ReportConditionalNesting(CStats& dcond);

// The per-line series of the analysed text: every file whose code was parsed, neither binary nor
// generated, from its code start on. Gathered in one pass, each file's text split once; a series is
// null when no file was taken.
struct LayoutSeries {
    std::unique_ptr<CStats> Lengths;       // each line's length without trailing blanks
    std::unique_ptr<CStats> Trimmed;       // without leading and trailing blanks
    std::unique_ptr<CStats> Indentations;  // the leading blanks of each non-blank line
};
LayoutSeries GatherLayout();

// The line length table, the length notes and the "Whitespace" table.
void ReportLineLength(LayoutSeries& layout);
// "Indentation" and "Tab stops" with the ruler of the common tab stops.
void ReportIndentation(LayoutSeries& layout);
// "Most likely tab width: " when one width explains the indentations; histogram value i counts the
// non-blank lines indented i - 1 blanks.
void ReportTabWidth(const CStats& histogram);
// The tab width that ReportTabWidth writes, 0 for none.
int32_t MostLikelyTabWidth(const CStats& histogram);
// "Object-orientedness" of the code and data of Basic modules; nothing without code and data.
void ReportObjectOrientedness();
// "3 Classes, 2 standard modules and 1 Form": the counts by unified module type 0 to 9.
std::u16string ListModuleTypeCounts(const std::array<int32_t, 10>& counts);

// "Problems": the dead code, declaration, naming and problem summaries; returns the overall deadness.
double ReportProblemSummaries();
double ReportDeadCodeSummary();
void ReportDeclarationProblems();
void ReportNamingSummary();
void ReportProblemSummary();

}  // namespace codrovan::Report
