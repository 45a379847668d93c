// The visible problems beside source code: severity icons in a code view's margin and problem
// lines under the lines of a source listing. Both read the visible run, whose order (file, line,
// descending severity, rule) puts the most severe problem of a line first.
#include <algorithm>
#include <cmath>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "passes/problems/Problems.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

// Per severity 0 to 3 (Info, Warning, Critical, Limitation).
constexpr int32_t kSeverityColors[4] = {0xFF0000, 0x5EAEFF, 0xFF, 0xFF};
constexpr char16_t kSeverityDingbats[4] = {u'\u24D8', u'\u25B2', u'\u24E7', u'\u203C'};
constexpr int32_t kDescriptionColor = 0x80;
// The report pictures of the severities are 101 to 104.
constexpr int32_t kFirstSeverityPicture = 101;
// Four pixels from the margin's left edge.
constexpr int32_t kIconLeft = 4;

std::u16string SeverityMark(int32_t severity) {
    const Symbols::DisplaySymbols& symbols = Symbols::Current();
    switch (severity) {
        case 0:
            return symbols.Bullet;
        case 1:
            return u"!";
        case 2:
            return symbols.MultiplicationCapitalX;
        default:
            return symbols.Dagger;
    }
}

int32_t ClampSeverity(int32_t severity) {
    return severity < 0 ? 0 : severity > 3 ? 3 : severity;
}

}  // namespace

int32_t Problems::FindFirstOfFile(int32_t FileNr) const {
    int32_t n = FindFileStart(FileNr);
    if (n < 1) return 0;
    while (n > 1 && records_[static_cast<size_t>(n) - 1].FileNr == FileNr) --n;
    return n;
}

int32_t Problems::FindFirstFromLine(int32_t FileNr, int32_t LineNr) const {
    int32_t lo = 1, hi = visibleCount_ + 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const ProblemRecord& r = records_[static_cast<size_t>(mid)];
        if (r.FileNr < FileNr || (r.FileNr == FileNr && r.LineNr < LineNr))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo <= visibleCount_ && records_[static_cast<size_t>(lo)].FileNr == FileNr ? lo : 0;
}

void Problems::ShowProblemIcons(ProblemMarginPainter& PBox, int32_t FileNr, int32_t TopLineNr,
                                int32_t LastLineNr) const {
    // The first record of the file comes from the binary search: the margin repaints often, and
    // walking from record 1 past every earlier file's problems each time would be wasted.
    const int32_t first = FindFirstOfFile(FileNr);
    if (first == 0) return;
    const double h = PBox.LineHeight();
    const double c = std::max(0.0, h / 2 - PBox.IconHeight() / 2);
    int32_t lastHandled = 0;
    for (int32_t n = first; n <= visibleCount_; ++n) {
        const ProblemRecord& r = records_[static_cast<size_t>(n)];
        if (r.FileNr != FileNr) break;
        const int32_t line = r.LineNr == 0 ? 1 : r.LineNr;
        if (line > LastLineNr) break;
        if (line < TopLineNr || line <= lastHandled) continue;
        const double y = std::round(std::round(h * (line - TopLineNr)) + c);
        if (y >= 0) PBox.DrawImage(GetSeverity(r.Kind) + 1, kIconLeft, static_cast<int32_t>(y));
        lastHandled = line;
    }
}

void Problems::ReportProblemsInLine(int32_t FileNr, int32_t LineNr, int32_t Indentation) const {
    // Line-less problems sort first in their file and show on line 1.
    const int32_t start = FindFirstFromLine(FileNr, LineNr == 1 ? 0 : LineNr);
    if (start == 0) return;
    const std::u16string indent(static_cast<size_t>(std::max(0, Indentation)), u'\u00A0');
    bool first = true;
    for (int32_t n = start; n <= visibleCount_ && records_[static_cast<size_t>(n)].FileNr == FileNr; ++n) {
        if (records_[static_cast<size_t>(n)].LineNr > LineNr) break;
        if (!IsOnLine(n, FileNr, LineNr)) continue;
        if (first) StdOutModule::PrintLine(u"");
        first = false;
        if (!indent.empty()) StdOutModule::PrintPart(indent);
        const int32_t severity = ClampSeverity(GetSeverity(records_[static_cast<size_t>(n)].Kind));
        StdOutModule::Color(kSeverityColors[severity]);
        StdOutModule::InsertPicture(kFirstSeverityPicture + severity, SeverityMark(severity),
                                    std::u16string(1, kSeverityDingbats[severity]));
        StdOutModule::Color();
        StdOutModule::Color(kDescriptionColor);
        StdOutModule::Italics(true);
        StdOutModule::PrintPart(u" " + Description(n, 4));
        StdOutModule::Italics(false);
        StdOutModule::Color();
        StdOutModule::PrintPart();
    }
}

}  // namespace codrovan
