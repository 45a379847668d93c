/*
 * Writes the correlation texts for the series of the current page, and moves the grid cursor to
 * the next row whose header holds a searched text. The correlation first checks that the page can
 * be analysed, then walks the pairs of series, fits a line to each and tests its coefficient
 * before writing it out. The search asks for a text or reuses the last one, makes a wildcard
 * pattern of it and steps through the rows in grid order. Both show the hourglass until they
 * return.
 */
#include "tallyscope/PageAnalysis.h"

#include <cmath>

#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "tallyscope/General.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/charts/TDistribution.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

constexpr int32_t kDate = 1000;

// The pointer shows the hourglass until the scope ends, whichever way it ends.
class BusyPointer {
  public:
    explicit BusyPointer(PageWindow& window) : window_(window) { window_.Hourglass(true); }
    ~BusyPointer() { window_.Hourglass(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    PageWindow& window_;
};

void Tell(const std::u16string& text, MsgBoxIcon icon) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, icon, std::u16string(General::kProgramTitle));
}

}  // namespace

// ---- correlation analysis

void PageCorrelation::Refuse(const std::u16string& text) const {
    Tell(text, MsgBoxIcon::vbExclamation);
}

bool PageCorrelation::TakesPart(int32_t series) const {
    const CStats* values = pages_.Series(series);
    // Without a spread the coefficient would divide by zero. The null test also lets
    // BuildCorrelationText dereference a series that has passed.
    return values != nullptr && values->Count() >= 3 && values->StdDev() > 0;
}

bool PageCorrelation::BuildCorrelationText() {
    BusyPointer busy(window_);
    matrix_.clear();
    detail_.clear();
    const int32_t page = pages_.CurrentPage();
    const PageState& state = pages_.Page(page);
    if (page == 0) {
        Refuse(u"Correlation analysis is not available on this page. See help for explanation.");
        return false;
    }
    if (state.RowCount < 3) {
        Refuse(u"You need to have at least 3 data lines before correlation analysis is possible.");
        return false;
    }
    if (!state.Loaded) {
        Refuse(u"No data loaded on page.");
        return false;
    }
    if (state.SeriesCount < 2) {
        Refuse(u"Must have several data series on page.");
        return false;
    }

    const int32_t first = state.FirstSeries, last = state.FirstSeries + state.SeriesCount - 1;
    // On page 2 every metric is set against the analysis date only.
    auto partner = [&](int32_t s) {
        return TakesPart(s) && (page != 2 || pages_.MetricOfSeries(s) == kDate);
    };
    std::u16string captions;
    // In a lower triangle the last series heads no column and the first no row: series 5 to 8 give
    // columns 5, 6, 7 and rows 6, 7, 8.
    for (int32_t s = first; s < last; ++s)
        if (partner(s)) captions += u"\t" + pages_.SeriesCaption(s);
    matrix_ = u"Correlation r" + captions + kCrLf;

    for (int32_t t = first + 1; t <= last; ++t) {
        if (!TakesPart(t)) continue;
        const std::u16string rowCaption = pages_.SeriesCaption(t);
        matrix_ += rowCaption;
        bool detailed = false;
        for (int32_t s = first; s < t; ++s) {
            if (!partner(s)) continue;
            double a = 0, b = 0, r = 0;
            int32_t n = 0;
            // Series s is the X side and t the Y side, so the detail text names t on the left and
            // s inside the formula.
            if (!pages_.Series(s)->Regression(*pages_.Series(t), a, b, r, n)) {
                matrix_ += u"\tN/A";
                continue;
            }
            if (!TDistribution::IsCorrelationSignificant(r, n)) {
                // The cell stays blank, but its tab is still written, or later values would slide
                // under the wrong caption.
                matrix_ += u"\t";
                continue;
            }
            const std::u16string value = VBBuiltins::Format(r, u"0.0000");
            matrix_ += r < 0 ? u"\t@@" + value + u"$$" : u"\t" + value;
            const std::u16string share = VBBuiltins::Format(r * r, u"0%");
            if (page == 2) {
                // A slope whose hundredfold rounds to 0 gets more decimals: 0.0004 per day would
                // otherwise show as 0.0.
                const bool tiny = std::nearbyint(b * 100) == 0;
                detail_ += rowCaption + u": " + VBBuiltins::Format(b, tiny ? u"0.0#######" : u"0.0##") +
                           u" / day (R\u00B2=" + share + u")" + kCrLf;
            } else {
                detail_ += rowCaption + u" = " +
                           PageCharts::RegressionFormulaText(a, b, pages_.SeriesCaption(s)) + u" (R\u00B2=" +
                           share + u")" + kCrLf;
            }
            detailed = true;
        }
        matrix_ += kCrLf;
        // A blank line closes the block of a metric; one without a significant pair adds nothing
        // to the detail text.
        if (detailed) detail_ += kCrLf;
    }
    matrix_ += captions + kCrLf;
    return true;
}

// ---- find line

void PageFind::FindLine(bool again) {
    BusyPointer busy(window_);
    const PageState& state = pages_.Page(pages_.CurrentPage());
    if (!state.Loaded || state.RowCount < 1) {
        Tell(u"No data to search in.", MsgBoxIcon::vbInformation);
        return;
    }
    std::u16string text;
    // "Find again" without an earlier text falls through to the prompt.
    if (again && !lastFindText_.empty()) {
        text = lastFindText_;
    } else {
        InputBoxRequest request;
        request.prompt = u"Find line: ";
        request.title = std::u16string(General::kProgramTitle);
        request.defaultText = lastFindText_;
        const std::optional<std::u16string> answer = TheHost().Prompts().InputBox(request);
        if (!answer || answer->empty()) return;
        text = *answer;
    }
    // Remembered before the search, so a text that finds nothing can still be repeated or edited.
    lastFindText_ = text;
    // The user's text is part of the pattern, so its wildcards work.
    const std::u16string pattern = u"*" + TextView::Lower(text) + u"*";

    int32_t row = grid_.GetCurRow(), column = grid_.GetCurColumn();
    // Turns the grid position into a data row, which matters when the grid is rotated; column is
    // not read afterwards.
    pages_.MapGridCell(row, column);
    const int32_t start = row;
    int32_t r = start;
    // With 5 rows and the cursor on 4 the order is 5, 1, 2, 3, 4, so the cursor's own row comes
    // last. The count also ends the loop when the start lies outside the data rows and r never
    // meets it.
    for (int32_t tried = 0; tried < state.RowCount; ++tried) {
        ++r;
        if (r > state.RowCount) r = 1;
        const int32_t item = pages_.GridRowToItem(r, 1);
        const std::u16string header = item >= 1 && static_cast<size_t>(item) < state.RowHeaders.size()
                                          ? TextView::Lower(state.RowHeaders[static_cast<size_t>(item)])
                                          : std::u16string();
        bool found = false;
        try {
            found = VBBuiltins::Like(header, pattern, VBBuiltins::CompareMethod::Text);
        } catch (const VBError&) {
            // A pattern that cannot be matched ("[" without its "]") matches no row.
            return;
        }
        if (found) {
            // In a rotated grid data row r stands in grid column r + 2, so the match moves the
            // column and keeps the cursor's row.
            if (pages_.Rotated())
                grid_.PlaceCursor(grid_.GetCurRow(), r + 2);
            else
                grid_.PlaceCursor(r, grid_.GetCurColumn());
            return;
        }
        if (r == start) return;
    }
}

}  // namespace codrovan
