#pragma once
// The report facade as code below the output layer sees it. Every report writes through the one
// facade of the output layer (StdOutModule); readers, resolution and the other subsystems that
// come before that layer in the build reach it through this interface, which the facade
// implements and installs at start. Each operation has the meaning of the facade operation of
// the same name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class ReportSink {
  public:
    virtual ~ReportSink() = default;

    // Report life cycle: style is the product code handed to the host for the end text
    // (0 analyzer); endDocument also ends a document of several reports.
    virtual void StartReport(int16_t reportStyle, bool inDocument) = 0;
    virtual void EndReport(bool endDocument) = 0;
    // Without a subtitle the host's subtitle (the analysed project) is used.
    virtual void Title(std::u16string_view title,
                       std::optional<std::u16string_view> subtitle = std::nullopt) = 0;

    virtual void MainHeading(std::u16string_view text) = 0;  // level 2
    virtual void SubHeading(std::u16string_view text) = 0;   // level 3
    // A horizontal rule; inside a table a row of dashes.
    virtual void Ruler() = 0;
    // One line per CR LF-separated piece; an empty text gives a blank line.
    virtual void PrintLine(std::u16string_view text) = 0;
    // A piece of a line; PrintPart() ends the line.
    virtual void PrintPart(std::u16string_view text) = 0;
    virtual void PrintPart() = 0;

    virtual void Bold(bool on) = 0;
    virtual void Italics(bool on) = 0;
    // Relative font size; a negative size returns to the normal size.
    virtual void FontSize(int32_t relativeSize) = 0;
    // Sets the text colour (a Windows RGB value, red in the low byte); Color() restores the default.
    virtual void Color(int32_t color) = 0;
    virtual void Color() = 0;
    // Paragraph style: 0 normal, 2 code, 3 fixed-width text.
    virtual void Style(int32_t paragraphStyle) = 0;
    // On paper, the current position becomes the indent of the paragraph's wrapped lines.
    virtual void SetWrapPoint() = 0;

    // Tables: widths in characters, alignments 0 left, 1 right, 2 centred (set just before
    // TableStart), rows as their cell texts.
    virtual void SetColumnAlignment(const std::vector<int32_t>& alignments) = 0;
    virtual void TableStart(const std::vector<int32_t>& columnWidths) = 0;
    virtual void TablePrint(bool isHeader, const std::vector<std::u16string>& cells) = 0;
    virtual void TableEnd() = 0;

    // The facade installed by the output layer. Throws an InternalFault when none is.
    static ReportSink& Current();
    // Installs the facade (null: none) and returns the one installed before.
    static ReportSink* Install(ReportSink* sink);
};

// Installs a sink for the lifetime of the object and restores the previous one after.
class ScopedReportSink {
  public:
    explicit ScopedReportSink(ReportSink& sink) : previous_(ReportSink::Install(&sink)) {}
    ~ScopedReportSink() { ReportSink::Install(previous_); }
    ScopedReportSink(const ScopedReportSink&) = delete;
    ScopedReportSink& operator=(const ScopedReportSink&) = delete;

  private:
    ReportSink* previous_;
};

}  // namespace codrovan
