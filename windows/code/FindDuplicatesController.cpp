/*
 * Finds runs of equal code lines within and between the parsed source files and turns them into
 * result rows, previews and a printed report. Find reads each file into a FileCompare of
 * normalized lines, picks the file pairs worth comparing and lets Compare hand every match to
 * AddResult, which fills results_ and rows_ in step. View and Report then work from those results,
 * so they need a Find that ran to its end. Preview and the report fetch the original text again
 * through ForLines, whose cache of line starts lasts until the next Find.
 */
#include "windows/code/FindDuplicatesController.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "devices/formats/StdOutModule.h"
#include "passes/findings/FileCompare.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/Host.h"
#include "platform/QuilGauge.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "reports/ReportPages.h"
#include "tables/CodeAtLine.h"
#include "tables/FileModule.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// std::to_string yields only ASCII digits and perhaps a minus sign, so widening character by
// character is enough.
std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Each window of minLines consecutive lines of a file as one number: files that share no window
// cannot hold a run of minLines equal lines in common.
std::vector<uint64_t> WindowHashes(const FileCompare& lines, int32_t minLines) {
    std::vector<uint64_t> result;
    const int32_t count = lines.Count();
    // A file shorter than one window has no hashes, and the early return also keeps count -
    // minLines + 1 below from going negative.
    if (count < minLines || minLines < 1) return result;
    std::vector<uint64_t> lineHash(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i)
        lineHash[static_cast<size_t>(i) - 1] = std::hash<std::u16string_view>()(lines.Text(i));
    result.reserve(static_cast<size_t>(count - minLines + 1));
    // One window starts at each line that still has minLines lines from it on: 12 lines with
    // minLines 10 give the starts 0, 1 and 2, so 3 hashes.
    for (int32_t i = 0; i + minLines <= count; ++i) {
        // The multiplication after each xor makes the order of the lines count, not just which
        // lines occur. Two different windows with the same hash do no harm to the results: they
        // only add a pair of files to compare.
        uint64_t h = 1469598103934665603ULL;
        for (int32_t k = 0; k < minLines; ++k)
            h = (h ^ lineHash[static_cast<size_t>(i + k)]) * 1099511628211ULL;
        result.push_back(h);
    }
    return result;
}

}  // namespace

// The default is chosen by position: kDefaultMinLinesIndex 3 is "10". An item inserted before it
// shifts the default, both for callers using that index and for the registered report page, which
// parses the item as a number.
const std::vector<std::u16string>& FindDuplicatesController::MinLinesItems() {
    static const std::vector<std::u16string> items = {u"4",  u"6",  u"8",  u"10", u"12", u"14",
                                                      u"16", u"18", u"20", u"25", u"30", u"50"};
    return items;
}

// Alternates between code, which is lowered, and literals, which are copied with their quotes: X =
// "Ab" & Y becomes x = "Ab" & y. A doubled quote inside a literal needs no special case, as "a""B"
// is read as two adjacent literals with nothing between them to lower.
std::u16string FindDuplicatesController::NormalizeCase(std::u16string_view line) {
    std::u16string result;
    result.reserve(line.size());
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t open = line.find(u'"', pos);
        if (open == std::u16string_view::npos) {
            result += TextView::Lower(line.substr(pos));
            return result;
        }
        const size_t close = line.find(u'"', open + 1);
        if (close == std::u16string_view::npos) {
            // An unclosed literal: the rest keeps its case.
            result += line.substr(pos);
            return result;
        }
        result += TextView::Lower(line.substr(pos, open - pos));
        result += line.substr(open, close - open + 1);
        pos = close + 1;
    }
    return result;
}

// Lowers its argument itself, so it also works on text that did not pass through NormalizeCase.
// The last test compares whole lines: "next" is skipped, while "next i" can still start a block.
bool FindDuplicatesController::SkipsBlockStart(std::u16string_view line) {
    const std::u16string lower = TextView::Lower(line);
    const std::u16string_view text = lower;
    const auto letter = [](char16_t c) { return c >= u'a' && c <= u'z'; };
    // "end [a-z][a-z]*" and "exit [a-z][a-z]*": the keyword, a blank and a letter.
    for (const std::u16string_view keyword : {std::u16string_view(u"end "), std::u16string_view(u"exit ")})
        if (text.size() > keyword.size() && text.starts_with(keyword) && letter(text[keyword.size()]))
            return true;
    // "loop [wu]*": Loop While and Loop Until.
    if (text.size() > 5 && text.starts_with(u"loop ") && (text[5] == u'w' || text[5] == u'u')) return true;
    return text == u"next" || text == u"loop" || text == u"case else";
}

bool FindDuplicatesController::Find(int32_t minLines, bool ignoreComments, bool ignoreLineLabels,
                                    QuilGauge* gauge) {
    // The flag is reset here, so a Cancel made before the search starts has no effect on it.
    cancelSearch_ = false;
    minLines_ = minLines;
    // The cached line starts belong to the file texts of the previous search and must go together
    // with its results.
    lineStarts_.clear();
    results_.clear();
    results_.reserve(100);
    rows_.clear();
    pairsCompared_ = 0;
    const int32_t n = Files().Count();
    if (gauge) {
        // Reading moves the gauge by 1 per file and comparing by n per file, together n + n * n =
        // n * (n + 1); 3 files give 12. The product is formed in 64 bits and capped, since it
        // passes the 32-bit range from about 46,000 files on.
        gauge->Max(static_cast<int32_t>(std::min<int64_t>(int64_t(n) * (n + 1), INT32_MAX)));
        gauge->Start();
    }
    const auto advance = [gauge](int64_t amount) {
        if (gauge && amount > 0) gauge->Add(static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX)));
    };
    // Gives the host a turn and reports whether to stop. A stop can come from the yield's own
    // answer or from Cancel being called meanwhile, so the member flag is returned rather than the
    // answer alone.
    const auto stopped = [this] {
        if (TheHost().Yield().ToUser()) cancelSearch_ = true;
        return cancelSearch_;
    };

    // Reading: every parsed, non-binary file with its text, logical line after logical line.
    std::vector<std::unique_ptr<FileCompare>> compares(static_cast<size_t>(n) + 1);
    std::u16string line;
    for (int32_t f = 1; f <= n && !cancelSearch_; ++f) {
        advance(1);
        const FileRecord& file = Files()[f];
        if (file.CodeParsed && !file.IsBinary && file.ContentsLoaded) {
            auto fc = std::make_unique<FileCompare>();
            fc->Init(file.LineCount);
            const int version = static_cast<int>(file.VBVersion);
            const std::u16string_view text = file.Contents;
            int32_t pos = std::max(file.CodeStartPos, 1);
            int32_t lineNr = 1;
            while (pos != 0 && pos <= static_cast<int32_t>(text.size())) {
                const int32_t thisLine = lineNr;
                lineNr += std::max(
                    VBParseShared::ReadLogicalLine(pos, text, line, version, LogicalLineMode::Join), 1);
                if (line.empty()) continue;
                std::u16string_view view = line;
                // The label goes first, then the comment, and the final trim removes blanks either
                // step leaves behind. A line with nothing left is not added, so blank lines, and
                // comment lines when these are ignored, do not interrupt a run; the reported line
                // range can still span them.
                if (ignoreLineLabels) {
                    view = TextView::LTrim(view);
                    VBParse::PopLineLabel(view, version);
                }
                if (ignoreComments) VBParse::StripComment(view, version);
                view = TextView::Trim(view);
                if (view.empty()) continue;
                fc->AddLine(NormalizeCase(view), thisLine);
            }
            fc->AddDone();
            compares[static_cast<size_t>(f)] = std::move(fc);
        }
        // The return value is not needed here, because the loop condition reads the same flag.
        stopped();
    }

    if (!cancelSearch_) {
        // The pairs to compare: every file with itself and every later file, or only those that
        // share a window of minLines lines.
        std::vector<std::vector<int32_t>> partners(static_cast<size_t>(n) + 1);
        if (indexed_) {
            std::unordered_map<uint64_t, std::vector<int32_t>> windows;
            size_t windowCount = 0;
            for (int32_t f = 1; f <= n; ++f)
                if (compares[static_cast<size_t>(f)])
                    windowCount += static_cast<size_t>(
                        std::max(compares[static_cast<size_t>(f)]->Count() - minLines + 1, 0));
            windows.reserve(windowCount);
            for (int32_t f = 1; f <= n; ++f) {
                if (!compares[static_cast<size_t>(f)]) continue;
                for (const uint64_t h : WindowHashes(*compares[static_cast<size_t>(f)], minLines)) {
                    // Files are visited in ascending order, so each holder list is ascending too
                    // and its last element tells whether f already holds this window. If so, the
                    // window repeats inside f and f is paired with itself; the earlier holders
                    // were paired when f first met it.
                    std::vector<int32_t>& holders = windows[h];
                    if (!holders.empty() && holders.back() == f) {
                        partners[static_cast<size_t>(f)].push_back(f);
                        continue;
                    }
                    // The pair is stored under the lower file number: if files 2 and 5 share a
                    // window, partners[2] receives 5. This keeps File1 <= File2 in the results.
                    for (const int32_t earlier : holders) partners[static_cast<size_t>(earlier)].push_back(f);
                    holders.push_back(f);
                }
            }
            // Two files sharing several windows are listed once for each. Sorting and removing
            // repeats leaves one comparison per pair, in the same ascending order as the full
            // search below.
            for (std::vector<int32_t>& list : partners) {
                std::sort(list.begin(), list.end());
                list.erase(std::unique(list.begin(), list.end()), list.end());
            }
        } else {
            for (int32_t i = 1; i <= n; ++i)
                for (int32_t j = i; j <= n; ++j)
                    if (compares[static_cast<size_t>(i)] && compares[static_cast<size_t>(j)])
                        partners[static_cast<size_t>(i)].push_back(j);
        }
        for (int32_t i = 1; i <= n; ++i) {
            FileCompare* current = compares[static_cast<size_t>(i)].get();
            // Advances for unread files as well, otherwise the gauge would not reach its maximum.
            advance(n);
            if (current) {
                current->OnFirstMatchLine = [](std::u16string_view text, bool& skip) {
                    skip = SkipsBlockStart(text);
                };
                for (const int32_t j : partners[static_cast<size_t>(i)]) {
                    ++pairsCompared_;
                    // Set anew for each partner because the callback holds j by value; a handler
                    // left from the previous pair would record the wrong second file.
                    current->Match = [this, i, j](int32_t myStart, int32_t myEnd, int32_t otherStart,
                                                  int32_t otherEnd, int32_t lines) {
                        AddResult(i, j, myStart, myEnd, otherStart, otherEnd, lines);
                    };
                    current->Compare(*compares[static_cast<size_t>(j)], minLines);
                }
            }
            // Asked once per first file, so a cancel takes effect only after all partners of file
            // i are compared.
            if (stopped()) break;
        }
    }
    if (gauge) gauge->Halt();
    if (cancelSearch_) {
        // Blocks found before the cancel are dropped, so callers see either a complete result or
        // an empty one.
        results_.clear();
        rows_.clear();
        return false;
    }
    resultsPage_ = true;
    return true;
}

template <class Each>
void FindDuplicatesController::ForLines(int32_t fileNr, int32_t first, int32_t last, Each each) const {
    // The starts of the file's code lines, found once per file: a file with many duplicated blocks
    // is not read from its top again for each of them.
    std::vector<int32_t>& starts = lineStarts_[fileNr];
    const FileRecord& file = Files()[fileNr];
    const std::u16string_view text = file.Contents;
    if (starts.empty()) {
        int32_t pos = std::max(file.CodeStartPos, 1);
        while (pos != 0 && pos <= static_cast<int32_t>(text.size())) {
            starts.push_back(pos);
            VBParseShared::ReadPhysicalLine(pos, text);
        }
        // The closing 0 keeps the list non-empty even for a file without code lines, so such a
        // file is not scanned again. It also makes the size one more than the number of lines,
        // which is why the loop below stops at line < size.
        starts.push_back(0);
    }
    for (int32_t line = std::max(first, 1); line <= last && line < static_cast<int32_t>(starts.size());
         ++line) {
        // A copy of the stored start, since ReadPhysicalLine moves the position it is given.
        int32_t pos = starts[static_cast<size_t>(line) - 1];
        if (pos == 0) break;
        each(VBParseShared::ReadPhysicalLine(pos, text));
    }
}

void FindDuplicatesController::AddResult(int32_t file1, int32_t file2, int32_t start1, int32_t end1,
                                         int32_t start2, int32_t end2, int32_t lines) {
    if (results_.size() == results_.capacity()) results_.reserve(results_.size() * 2);
    // Both lists grow together: row r of the list, counted from 1, is block r - 1, and View relies
    // on that.
    results_.push_back({file1, file2, start1, end1, start2, end2});
    rows_.push_back({FileModule::GetDisplayName(file1) + u" " + Number(start1) + u"-" + Number(end1),
                     FileModule::GetDisplayName(file2) + u" " + Number(start2) + u"-" + Number(end2),
                     Number(lines), Preview(file1, start1, end1)});
}

// The length is tested before a line is added, so the text may run past 80 characters by a whole
// line. The dots appear only if a further line follows; after them the remaining calls from
// ForLines are ignored.
std::u16string FindDuplicatesController::Preview(int32_t fileNr, int32_t start, int32_t end) const {
    std::u16string preview;
    bool first = true, done = false;
    ForLines(fileNr, start, end, [&](std::u16string_view physical) {
        if (done) return;
        const std::u16string_view trimmed = TextView::Trim(physical);
        if (first) {
            preview = trimmed;
            first = false;
        } else if (preview.size() >= 80) {
            preview += u" ...";
            done = true;
        } else {
            preview += u" " + Symbols::Current().Bullet + u" ";
            preview += trimmed;
        }
    });
    return preview;
}

void FindDuplicatesController::View(int32_t index, int32_t row) {
    // Row 0 means no selection, and a row beyond the current results is ignored too.
    if (row < 1 || row > static_cast<int32_t>(results_.size())) return;
    const DuplicateBlock& block = results_[static_cast<size_t>(row) - 1];
    const bool second = index == 1;
    const int32_t file = second ? block.File2 : block.File1;
    const int32_t start = second ? block.Start2 : block.Start1;
    const int32_t end = second ? block.End2 : block.End1;
    if (ShowCode) ShowCode(file, start, end - start + 1);
}

bool FindDuplicatesController::ConfirmEscape() const {
    if (!resultsPage_) return true;
    return TheHost().Prompts().MsgBox(u"Close the window " + std::u16string(kCaption) + u"?",
                                      MsgBoxButtons::vbYesNo, MsgBoxIcon::vbQuestion,
                                      std::u16string(ProgramInfo::kTitle)) == MsgBoxResult::vbYes;
}

void FindDuplicatesController::PrintCodeLines(int32_t fileNr, int32_t firstLine, int32_t lastLine) const {
    // The block is collected as a whole first, because the common indent is only known once all
    // its lines are there.
    std::u16string code;
    ForLines(fileNr, firstLine, lastLine, [&](std::u16string_view physical) {
        code += TextView::RTrim(physical);
        code += u"\r\n";
    });
    const std::u16string lines = DazavazMainModule::RemoveCommonIndent(code);
    StdOutModule::Style(2);
    size_t start = 0;
    while (start < lines.size()) {
        // The step of 2 passes over the "\r\n", so the loop counts on every line being ended by
        // one, the last included.
        const size_t end = lines.find(u"\r\n", start);
        StdOutModule::PrintLine(std::u16string_view(lines).substr(start, end - start));
        start = end + 2;
    }
    StdOutModule::Style(0);
}

void FindDuplicatesController::ReportLocation(int32_t fileNr, int32_t firstLine, int32_t lastLine,
                                              int32_t locationNr) const {
    std::u16string heading = Number(locationNr) + u": " + FileModule::GetDisplayName(fileNr);
    int32_t kind = 0, number = 0;
    DazavazMainModule::FindCodeAtLine(fileNr, firstLine, kind, number, 1);
    // Only for kind 3 is the number used as a procedure number; otherwise the heading stays at the
    // file name.
    if (kind == 3) {
        const ProcInfo proc(number);
        if (proc.IsDeclarations())
            heading += u" " + ProcModule::GetDisplayName(number, false, false);
        else
            heading += u" (" + proc.DisplayName_WithShortDeclaration() + u")";
    }
    StdOutModule::MainHeading(heading);
    StdOutModule::Italics(true);
    std::u16string range = u"Lines " + Number(firstLine) + Symbols::EnDash() + Number(lastLine);
    if (locationNr == 1) range += u" (total " + Number(lastLine - firstLine + 1) + u" lines)";
    StdOutModule::PrintLine(range);
    StdOutModule::Italics(false);
    StdOutModule::PrintLine(u"");
    PrintCodeLines(fileNr, firstLine, lastLine);
}

bool FindDuplicatesController::Report() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Duplicate code report");
    int64_t duplicated = 0;
    for (size_t r = 0; r < results_.size(); ++r) {
        const DuplicateBlock& block = results_[r];
        if (r > 0) StdOutModule::Ruler();
        ReportLocation(block.File1, block.Start1, block.End1, 1);
        ReportLocation(block.File2, block.Start2, block.End2, 2);
        duplicated += block.End1 - block.Start1 + 1;
    }
    StdOutModule::MainHeading(u"Summary");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({24, 8, 2});
    const std::u16string times = Symbols::Current().Multiplication + u"2";
    const int64_t total = Totals().TotalLines;
    StdOutModule::TablePrint(false, {u"Minimum lines to match", Number(minLines_), u""});
    StdOutModule::TablePrint(false,
                             {u"Duplicated blocks", Number(static_cast<int64_t>(results_.size())), times});
    StdOutModule::TablePrint(false, {u"Duplicated lines", Number(duplicated), times});
    StdOutModule::TablePrint(false, {u"Total lines", Number(total), u""});
    // Without any line there is no rate to give.
    StdOutModule::TablePrint(false, {u"Duplication rate",
                                     total > 0 ? FormatNum::FormatPercent(static_cast<double>(duplicated) /
                                                                          static_cast<double>(total))
                                               : u"-",
                                     u""});
    StdOutModule::TableEnd();
    StdOutModule::EndReport(false);
    return true;
}

namespace DuplicateCodeReports {
void RegisterPages() {
    ReportPages::Register(
        {0, u"DuplicateCode", u"Duplicate code report",
         [] {
             // A controller of its own, so printing the page leaves the results shown in a window
             // untouched.
             FindDuplicatesController search;
             const std::u16string& items =
                 FindDuplicatesController::MinLinesItems()[FindDuplicatesController::kDefaultMinLinesIndex];
             search.Find(std::stoi(std::string(items.begin(), items.end())), true, false);
             search.Report();
         },
         [] { return AnalysisState().AnalysisPhase >= 1; }});
}
}  // namespace DuplicateCodeReports

}  // namespace codrovan
