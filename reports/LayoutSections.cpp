// The layout and structure sections of the design quality report: line length and whitespace,
// indentation with its tab stop ruler and likely tab width, and object-orientedness.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/naming/CodeStats.h"
#include "platform/Utf.h"
#include "reports/DesignQuality.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/Tables.h"
#include "tables/metricdata/CStats.h"
#include "tables/modLogModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/ArrayModule.h"
#include "vbruntime/English.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/LongTable.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

// Rounds to the nearest whole number by the current rounding mode, which by default takes halves
// to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The statistics hold their values as double,
// so counts and lengths pass through here before they serve as an index or are printed.
int64_t Whole(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

// One count per indentation 0 to the series' maximum, as a histogram over the limits 0, 1, 2 ...
// gives them; counted in one pass, since a histogram over that many limits rescans the series once
// per limit.
CStats IndentationHistogram(const CStats& indentations) {
    // Clamped at 0 so that there is at least one counter even when the maximum is not positive. A
    // maximum of 8 gives nine counters, for the indentations 0 to 8.
    const int64_t max = std::max<int64_t>(0, Whole(indentations.Max()));
    std::vector<int32_t> counts(static_cast<size_t>(max) + 1, 0);
    for (int32_t i = 1; i <= indentations.Count(); ++i) {
        const int64_t v = Whole(indentations.ValueAtIndex(i));
        if (v >= 0 && v <= max) ++counts[static_cast<size_t>(v)];
    }
    // CStats counts its values from 1, so the lines with indentation v end up at index v + 1.
    // Every reader of this histogram has to keep that shift in mind.
    CStats histogram;
    for (int32_t n : counts) histogram.AddValue(n);
    histogram.CalcStatsQuick();
    return histogram;
}

}  // namespace

// Builds the three series over all files that qualify. Each helper takes the series so far by move
// and returns it extended, so a series must be assigned back before the next file. When no file
// qualifies the series stay unset, which is what the report functions test before they dereference
// them.
LayoutSeries GatherLayout() {
    LayoutSeries layout;
    FileTable& files = Files();
    for (int32_t nr = 1; nr <= files.Count(); ++nr) {
        const FileRecord& file = files[nr];
        if (!file.CodeParsed || file.IsBinary || file.IsGenerated) continue;
        // Contents are loaded on demand; a file that cannot be loaded is passed over and adds
        // nothing to the series.
        if (!file.ContentsLoaded && !FileModule::LoadFileContents(nr)) continue;
        std::u16string_view text = files[nr].Contents;
        // CodeStartPos counts from 1, and 0 or less is taken as 1: position 1 gives offset 0,
        // position 41 gives offset 40. The designer part in front of the code is thus not
        // measured. An offset past the end yields an empty text, because substr would throw there.
        const auto start = static_cast<size_t>(std::max(files[nr].CodeStartPos, 1) - 1);
        text = start <= text.size() ? text.substr(start) : std::u16string_view();
        const std::vector<std::u16string_view> lines = Text::SplitLines(text);
        layout.Lengths = CodeStats::LineLengths(lines, std::move(layout.Lengths), false);
        // The same lines as for Lengths, but measured trimmed. The two series must cover the same
        // files, since ReportLineLength takes the difference of their sums as the total
        // indentation.
        layout.Trimmed = CodeStats::LineLengths(lines, std::move(layout.Trimmed), true);
        layout.Indentations = CodeStats::Indentations(lines, std::move(layout.Indentations));
    }
    return layout;
}

void ReportLineLength(LayoutSeries& layout) {
    if (!layout.Lengths) {
        StdOutModule::PrintLine(u"No files to analyze");
        return;
    }
    CStats& lengths = *layout.Lengths;
    CStats& trimmed = *layout.Trimmed;
    // The statistics are calculated before Max, Sum and Mean are read below.
    lengths.CalcStatsQuick();
    trimmed.CalcStatsQuick();
    const double max = lengths.Max();
    const auto maxWhole = static_cast<int32_t>(Whole(max));

    // Lower limits of the length classes. Class 0 holds the blank lines alone, so 1 has to start a
    // class of its own. Steps are 20 up to 180 and 200 from there on: a longest line of 95 gives
    // 0, 1, 20, 40, 60, 80, and one of 450 continues with 200 and 400 after 180. Below 20 there
    // are just the first two.
    std::vector<int32_t> limits = {0, 1};
    if (max >= 20) {
        if (max >= 200) {
            ArrayModule::Append(limits, ArrayModule::LongRange(20, 180, 20));
            ArrayModule::Append(limits, ArrayModule::LongRange(200, maxWhole, 200));
        } else {
            ArrayModule::Append(limits, ArrayModule::LongRange(20, maxWhole, 20));
        }
    }
    const std::vector<double> lowers(limits.begin(), limits.end());
    const CStats histogram = lengths.CalcHistogram3(lowers);

    StdOutModule::SetColumnAlignment({2, 1, 0, 1, 0});
    StdOutModule::TableStart({12, 9, 20, 9, 20});
    StdOutModule::TablePrint(true, {u"Line length", u"Lines", u"Distribution"});
    for (size_t j = 0; j < limits.size(); ++j) {
        const int32_t low = limits[j];
        // A class ends one below the next limit, the last one at the longest line. With a maximum
        // of 95 the labels run 0, 01–19, 20–39 and so on to 80–95. If all lines are blank, the
        // class from 1 has the upper end 0, but its count is 0 and the row is not printed.
        const int32_t high = j + 1 < limits.size() ? limits[j + 1] - 1 : maxWhole;
        const std::u16string label =
            low < high ? VBBuiltins::Format(low, u"#00") + Symbols::EnDash() + Number(high) : Number(high);
        const auto count = static_cast<int64_t>(histogram.ValueAtIndex(static_cast<int32_t>(j) + 1));
        if (count > 0)
            StdOutModule::TablePrint(
                false, {label, Number(count), ValueBar(histogram, static_cast<int32_t>(j) + 1, 20)});
    }
    StdOutModule::TablePrint(false, {u"Total lines", Number(Whole(histogram.Sum()))});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");

    // What trimming removed from all lines together, in characters.
    const int64_t indentation = Whole(lengths.Sum() - trimmed.Sum());
    // Index 1 is the class from 0 to below 1, so these are the lines of length 0.
    const double blank = histogram.ValueAtIndex(1);
    const int32_t n = lengths.Count();
    // Two different borders at 80: a line of exactly 80 is not longer than 80, yet it fills the
    // assumed page width. It therefore counts in atLeast80 but not in above80, and its length
    // stays out of shortSum.
    int64_t above80 = 0, above132 = 0, atLeast80 = 0;
    double shortSum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const double v = lengths.ValueAtIndex(i);
        if (v >= 81) ++above80;
        if (v >= 133) ++above132;
        if (v >= 80)
            ++atLeast80;
        else
            shortSum += v;
    }
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({12, 9, 20});
    StdOutModule::TablePrint(false,
                             {u"Average line", VBBuiltins::Format(lengths.Mean(), u"0"), u"characters"});
    StdOutModule::TablePrint(false, {u"Longest line", Number(maxWhole), u"characters"});
    // Gives an empty cell instead of dividing by zero when there are no lines.
    auto share = [n](int64_t count) {
        return n > 0 ? WholePercent(static_cast<double>(count) / n) + u" of lines" : u"";
    };
    StdOutModule::TablePrint(false, {u"Length >80", Number(above80), share(above80)});
    StdOutModule::TablePrint(false, {u"Length >132", Number(above132), share(above132)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Line length is visible length of physical lines.");
    StdOutModule::PrintLine(u"Indentation is included in length but trailing spaces are not.");
    if (Totals().GeneratedLineCount != 0)
        StdOutModule::PrintLine(u"Automatically generated files are excluded.");
    StdOutModule::PrintLine(u"");

    StdOutModule::SubHeading(u"Whitespace");
    // The percentages below divide by n and by the columns derived from it.
    if (n < 1) return;
    const double columns = 80.0 * n;
    // The printed columns within a page 80 wide: short lines count with their length, longer ones
    // with 80, and the indentation is taken off again. Take a line of 100 with 4 characters of
    // indentation and a blank line: ink is 0 + 80 - 4 = 76 of 160 columns, so the whiteness is 84
    // / 160 = 52.5%.
    const double ink =
        std::nearbyint(shortSum) + 80.0 * static_cast<double>(atLeast80) - static_cast<double>(indentation);
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({12, 9, 20});
    StdOutModule::TablePrint(false, {u"Blank lines", FormatNum::FormatPercent(blank / n)});
    StdOutModule::TablePrint(false, {u"Non-blank", FormatNum::FormatPercent((n - blank) / n)});
    StdOutModule::TablePrint(false, {u"Whiteness", FormatNum::FormatPercent((columns - ink) / columns)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Whiteness means blank lines, indentation and unused space after end-of-line.");
    StdOutModule::PrintLine(
        u"Assumption: Code is viewed with a fixed-pitch font at a width of 80 characters.");
}

void ReportIndentation(LayoutSeries& layout) {
    StdOutModule::PrintLine(u"");
    StdOutModule::SubHeading(u"Indentation");
    if (!layout.Indentations) {
        StdOutModule::PrintLine(u"No files to analyze");
        return;
    }
    CStats& indentations = *layout.Indentations;
    indentations.CalcStatsQuick();
    const int64_t max = Whole(indentations.Max());
    const CStats histogram = IndentationHistogram(indentations);
    // The number of lines in the indentation series. Index 1 holds the lines with indentation 0,
    // so 50 of those among 200 lines make 75% indented.
    const double total = histogram.Sum();
    // Files of blank lines only have no indentation to share out: the line is left out rather than
    // dividing by zero.
    if (total > 0)
        StdOutModule::PrintLine(u"Of all non-blank lines, " +
                                WholePercent((total - histogram.ValueAtIndex(1)) / total) +
                                u" are indented.");
    StdOutModule::PrintLine(u"Average indentation: " + Number(Whole(indentations.Mean())) + u" spaces.");
    StdOutModule::PrintLine(u"Maximum indentation: " + Number(max) + u" spaces.");
    StdOutModule::PrintLine(u"");

    const std::u16string& dot = Symbols::Current().MiddleDot;
    std::array<std::u16string, 80> markers;
    markers.fill(u" ");
    // Histogram index i belongs to ruler column i - 1. A column nobody indents to keeps its blank.
    // Because v is above 0 at the division, total is above 0 as well. With 200 lines, 3 at one
    // column are 1.5% and get the plus, 1 is 0.5% and gets the dot.
    for (int32_t i = 1; i <= 79 && i <= histogram.Count(); ++i) {
        const double v = histogram.ValueAtIndex(i);
        if (v <= 0) continue;
        markers[static_cast<size_t>(i - 1)] = v / total >= 0.01 ? u"+" : dot;
    }

    StdOutModule::SubHeading(u"Tab stops");
    // This style stays in force until Style(0) near the end, so the legend and the line of
    // ReportTabWidth are printed in it too.
    StdOutModule::Style(3);
    const std::u16string rule(80, u'_');
    StdOutModule::PrintLine(rule);
    StdOutModule::PrintLine(u"");
    // Prints one ruler column on its own so that its colour can change from column to column. A
    // digit and the marker below it look at the same markers entry and therefore turn red
    // together. The row of tens passes false and stays uncoloured.
    auto piece = [&](size_t c, const std::u16string& text, bool mayBeRed) {
        const bool red = mayBeRed && markers[c] == u"+";
        if (red) StdOutModule::Color(255);
        StdOutModule::PrintPart(text);
        if (red) StdOutModule::Color();
    };
    for (size_t c = 0; c < 80; ++c) {
        std::u16string tens = u" ";
        // The tens are spread over two columns: column 20 shows 2 and column 21 shows 0, which
        // reads as 20 with its first digit right above the bar at column 20. Columns 0 to 9 stay
        // blank.
        if (c >= 10 && c % 10 == 0) tens = Number(static_cast<int64_t>(c / 10));
        if (c >= 11 && c % 10 == 1) tens = u"0";
        piece(c, tens, false);
    }
    StdOutModule::PrintPart();
    for (size_t c = 0; c < 80; ++c)
        piece(c, c >= 10 && c % 10 == 0 ? u"|" : Number(static_cast<int64_t>(c % 10)), true);
    StdOutModule::PrintPart();
    for (size_t c = 0; c < 80; ++c) piece(c, markers[c], true);
    StdOutModule::PrintPart();
    StdOutModule::PrintLine(rule);
    StdOutModule::PrintLine(u"");

    StdOutModule::Color(255);
    StdOutModule::PrintPart(u"+");
    StdOutModule::Color();
    StdOutModule::PrintPart(u" = common tab stop");
    StdOutModule::PrintPart();
    StdOutModule::PrintLine(dot + u" = uncommon tab stop, less than " + FormatNum::FormatPercent(0.01) +
                            u" of lines");
    StdOutModule::PrintLine(u"  = no tab stop here");
    ReportTabWidth(histogram);
    StdOutModule::Style(0);
    if (Totals().GeneratedLineCount != 0) {
        StdOutModule::PrintLine(u"");
        StdOutModule::PrintLine(u"Automatically generated files are excluded from analysis of whitespace,");
        StdOutModule::PrintLine(u"indentation and tab stops.");
    }
}

// Scores each width from 1 to 16 by the lines whose indentation is a multiple of it, less those
// whose indentation is not, divided by the number of multiples up to the maximum. With 100 lines
// at 4 and 50 at 8, width 4 scores 150 / 2 = 75, width 2 scores 150 / 4, rounded to 38, and width
// 8 scores (50 - 100) / 1 = -50, so the answer is 4. Returns 0 when no width stands out.
int32_t MostLikelyTabWidth(const CStats& histogram) {
    const int32_t k = histogram.Count();
    std::vector<double> scores(16, 0);  // width w at w - 1
    for (int32_t w = 1; w <= 16; ++w) {
        int64_t on = 0, off = 0, stops = 0;
        // Here i is the indentation itself, hence the index i + 1. Indentation 0 is a multiple of
        // every width and would tell nothing, so it is left out.
        for (int32_t i = 1; i <= k - 1; ++i) {
            const int64_t v = Whole(histogram.ValueAtIndex(i + 1));
            if (i % w == 0) {
                on += v;
                ++stops;
            } else {
                off += v;
            }
        }
        // Lines on a multiple imply at least one multiple, so stops is not 0 here. A width that no
        // line uses keeps the score 0.
        if (on > 0)
            scores[static_cast<size_t>(w - 1)] =
                std::nearbyint(static_cast<double>(on - off) / static_cast<double>(stops));
    }
    std::vector<double> order = scores;
    // Replaces the scores in order by their positions, counted from 0, in ascending order of
    // score. That is why the loop below walks backwards from the best and uses each element as an
    // index into scores.
    LongTable::GetSortOrder(order);
    int32_t width = 0;
    for (auto at = order.rbegin(); at != order.rend(); ++at) {
        if (scores[static_cast<size_t>(*at)] == 0) continue;
        width = static_cast<int32_t>(*at) + 1;
        break;
    }
    if (width == 0) return 0;
    // A width whose half (or quarter ...) explains the indentations better is no tab width.
    for (int32_t m = width; m >= 2; m /= 2)
        if (scores[static_cast<size_t>(m - 1)] > scores[static_cast<size_t>(width - 1)]) return 0;
    return width;
}

void ReportTabWidth(const CStats& histogram) {
    const int32_t width = MostLikelyTabWidth(histogram);
    if (width == 0) return;
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Most likely tab width: " + Number(width));
}

// The position in counts is the numeric value of the UnifiedModuleType. Types with a count of 0
// are left out, and the rest are joined with commas and a final "and".
std::u16string ListModuleTypeCounts(const std::array<int32_t, 10>& counts) {
    std::vector<std::u16string> items;
    for (size_t t = 0; t < counts.size(); ++t) {
        if (counts[t] <= 0) continue;
        std::u16string name = modLogModule::UnifiedTypeName(static_cast<UnifiedModuleType>(t));
        // The search goes on 15 characters further, the length of "standard module", and so
        // continues behind the text just put in.
        for (size_t at = name.find(u"Module"); at != std::u16string::npos; at = name.find(u"Module", at + 15))
            name.replace(at, 6, u"standard module");
        items.push_back(English::CountNoun(counts[t], name));
    }
    return ArrayModule::JoinList(items, u", ", u" and ");
}

// Sums code and variables over the Basic modules and sets those in standard modules against the
// whole. With 1000 executable statements, 250 of them in standard modules, the code is 75%
// object-oriented. Nothing is printed, not even the heading, when there is neither code nor data.
void ReportObjectOrientedness() {
    int64_t code = 0, data = 0, nonOOCode = 0, nonOOData = 0;
    std::array<int32_t, 10> oo{}, nonOO{};
    const LogModInfos modules = InfoSupport::GetAllLogModInfos();
    for (const LogModInfo& module : modules) {
        if (!module.IsBasic()) continue;
        const LogModuleRecord& rec = LogModules()[module.Nr()];
        // Executable statements are what remains after the declarative ones are taken off.
        const int64_t x = static_cast<int64_t>(rec.StatementCount) - rec.DeclarativeStatementCount;
        const int64_t v = rec.VariableCount;
        const auto type = static_cast<size_t>(module.UnifiedType());
        code += x;
        data += v;
        const bool standard = module.UnifiedType() == UnifiedModuleType::Module;
        if (standard) {
            nonOOCode += x;
            nonOOData += v;
        }
        // A module with neither code nor variables is not listed. The bound check protects the
        // arrays of ten; a type beyond it still counts in the sums above.
        if (x + v > 0 && type < oo.size()) ++(standard ? nonOO : oo)[type];
    }
    if (code <= 0 && data <= 0) return;

    StdOutModule::MainHeading(u"Object-orientedness");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({29, 7, 42});
    // Both shares in single precision, as the figures have always been computed.
    if (code > 0)
        StdOutModule::TablePrint(false,
                                 {u"Object-orientedness of code",
                                  WholePercent(1 - static_cast<float>(nonOOCode) / static_cast<float>(code)),
                                  u"(executable statements)"});
    if (data > 0)
        StdOutModule::TablePrint(
            false,
            {u"Object-orientedness of data",
             WholePercent(1 - static_cast<float>(nonOOData) / static_cast<float>(data)), u"(variables)"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(
        u"Object-orientedness is the relative amount of code or data in class-like modules.");
    const auto any = [](const std::array<int32_t, 10>& counts) {
        return std::any_of(counts.begin(), counts.end(), [](int32_t n) { return n > 0; });
    };
    if (any(oo)) StdOutModule::PrintLine(u"OO code or data found in: " + ListModuleTypeCounts(oo) + u".");
    if (any(nonOO))
        StdOutModule::PrintLine(u"Non-OO code or data found in: " + ListModuleTypeCounts(nonOO) + u".");
}

}  // namespace codrovan::Report
