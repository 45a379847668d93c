/*
 * Collects report output as lines of plain text and passes the module's free functions on to
 * whichever device is current. In the text recorder, finished lines gather in lines_ and an
 * unfinished one in part_, until EndReport joins them into one entry of reports_. The current
 * device is a single pointer shared by the whole program; null stands for the built-in recorder.
 */
#include "readers/StdOutModule.h"

namespace codrovan {

void TextReportDevice::StartReport(int32_t style, bool continued) {
    // A continued report keeps the earlier lines, so its entry in reports_ will contain them
    // again. An unfinished part is dropped in either case.
    if (!continued) lines_.clear();
    part_.clear();
    open_ = true;
}

void TextReportDevice::EndReport(bool endAll) {
    // A line still being built from parts would otherwise be missing from the report.
    if (!part_.empty()) PrintPart(std::nullopt);
    std::u16string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += u"\r\n";
        text += lines_[i];
    }
    reports_.push_back(std::move(text));
    open_ = false;
}

void TextReportDevice::Title(std::u16string_view title, std::u16string_view subtitle) {
    Add(title);
    // Add would turn an empty subtitle into an empty line.
    if (!subtitle.empty()) Add(subtitle);
}

void TextReportDevice::MainHeading(std::u16string_view text) {
    Add(text);
}

void TextReportDevice::SubHeading(std::u16string_view text) {
    Add(text);
}

// Text pending from PrintPart is not ended here; it enters lines_ at the next PrintPart without
// text, or at EndReport.
void TextReportDevice::PrintLine(std::u16string_view text) {
    Add(text);
}

void TextReportDevice::PrintPart(std::optional<std::u16string_view> text) {
    if (text) {
        part_ += *text;
        return;
    }
    lines_.push_back(std::move(part_));
    // A moved-from string has an unspecified value, so it is cleared before the next line is
    // built.
    part_.clear();
}

void TextReportDevice::TablePrint(bool header, const std::vector<std::u16string>& cells) {
    std::u16string row;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += u'\t';
        row += cells[i];
    }
    lines_.push_back(std::move(row));
}

// "A\r\nB" gives two lines, and "A\r\n" gives "A" and an empty line. A lone LF does not split.
void TextReportDevice::Add(std::u16string_view text) {
    // A text of several lines becomes several lines; an empty text one empty line.
    size_t start = 0;
    for (;;) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) {
            lines_.emplace_back(text.substr(start));
            return;
        }
        lines_.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
}

namespace StdOutModule {

namespace {
TextReportDevice& BuiltIn() {
    static TextReportDevice device;
    return device;
}
// Returns a reference to the pointer so that SetDevice can assign through it.
ReportDevice*& CurrentSlot() {
    static ReportDevice* current = nullptr;
    return current;
}
}  // namespace

ReportDevice& Device() {
    ReportDevice* current = CurrentSlot();
    return current ? *current : BuiltIn();
}

// Takes no ownership: the device must outlive its time as the current one. The result is null when
// the built-in recorder was current, and passing that null back restores it, as ScopedReportDevice
// does.
ReportDevice* SetDevice(ReportDevice* device) {
    ReportDevice* previous = CurrentSlot();
    CurrentSlot() = device;
    return previous;
}

void StartReport(int32_t style, bool continued) {
    Device().StartReport(style, continued);
}
void EndReport(bool endAll) {
    Device().EndReport(endAll);
}
void Title(std::u16string_view title, std::u16string_view subtitle) {
    Device().Title(title, subtitle);
}
void MainHeading(std::u16string_view text) {
    Device().MainHeading(text);
}
void SubHeading(std::u16string_view text) {
    Device().SubHeading(text);
}
void PrintLine(std::u16string_view text) {
    Device().PrintLine(text);
}
void PrintPart(std::optional<std::u16string_view> text) {
    Device().PrintPart(text);
}
void Style(int32_t paragraphStyle) {
    Device().Style(paragraphStyle);
}
void Color(std::optional<uint32_t> color) {
    Device().Color(color);
}
void SetWrapPoint() {
    Device().SetWrapPoint();
}
void TableStart(const std::vector<int32_t>& columnWidths) {
    Device().TableStart(columnWidths);
}
void SetColumnAlignment(const std::vector<int32_t>& alignments) {
    Device().SetColumnAlignment(alignments);
}
void TablePrint(bool header, const std::vector<std::u16string>& cells) {
    Device().TablePrint(header, cells);
}
void TableEnd() {
    Device().TableEnd();
}

}  // namespace StdOutModule
}  // namespace codrovan
