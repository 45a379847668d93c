/*
 * Turns report calls into plain text lines that a test can compare. Titles, headings, rulers and
 * table rows go straight into lines, while printed pieces gather in current_ until the PrintPart
 * without text closes the line. The font setters only change state, which is applied to each piece
 * as it is printed.
 */
#pragma once
// Text recorder of a report: every printed line as text, the title marked "# ", headings "## "
// and "### ", bold pieces "**...**", italic pieces "_..._", pieces of another relative font size
// "<size>...", coloured pieces "{colour:text}", table rows their cells joined with "|".
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "vbruntime/ReportSink.h"

namespace codrovan {

class RecordingReport : public ReportSink {
  public:
    void StartReport(int16_t, bool) override {}
    void EndReport(bool) override {}
    void Title(std::u16string_view title, std::optional<std::u16string_view>) override {
        lines.push_back("# " + ToUtf8(title));
    }
    void Style(int32_t) override {}
    void SetWrapPoint() override {}
    void SetColumnAlignment(const std::vector<int32_t>&) override {}
    void TableStart(const std::vector<int32_t>&) override {}
    void TablePrint(bool, const std::vector<std::u16string>& cells) override {
        std::string row;
        for (const auto& cell : cells) row += (row.empty() ? "" : "|") + ToUtf8(cell);
        lines.push_back(row);
    }
    void TableEnd() override {}
    void Bold(bool on) override { bold_ = on; }
    void Italics(bool on) override { italics_ = on; }
    // A negative size returns to 1, the size that gets no mark.
    void FontSize(int32_t relativeSize) override { fontSize_ = relativeSize < 0 ? 1 : relativeSize; }
    void Color(int32_t color) override { color_ = color; }
    // Colour 0 still gets a mark, so -1 stands for no colour.
    void Color() override { color_ = -1; }
    void MainHeading(std::u16string_view text) override { lines.push_back("## " + ToUtf8(text)); }
    void SubHeading(std::u16string_view text) override { lines.push_back("### " + ToUtf8(text)); }
    void Ruler() override { lines.push_back("---"); }
    // Empty text adds no piece but the line is still closed, so an empty PrintLine after a closed
    // line records an empty string.
    void PrintLine(std::u16string_view text) override {
        PrintPart(text);
        PrintPart();
    }
    void PrintPart(std::u16string_view text) override {
        if (text.empty()) return;
        std::string piece = ToUtf8(text);
        // The marks nest in a fixed order, colour innermost and size outermost: "a" in colour 255,
        // bold, italic and size 2 becomes "<2>_**{255:a}**_".
        if (color_ >= 0) piece = "{" + std::to_string(color_) + ":" + piece + "}";
        if (bold_) piece = "**" + piece + "**";
        if (italics_) piece = "_" + piece + "_";
        if (fontSize_ != 1) piece = "<" + std::to_string(fontSize_) + ">" + piece;
        current_ += piece;
    }
    void PrintPart() override {
        // The font state is left alone here, so bold or a colour carries over to the next line
        // until it is switched off.
        lines.push_back(current_);
        current_.clear();
    }

    std::vector<std::string> lines;

  private:
    bool bold_ = false;
    bool italics_ = false;
    int32_t fontSize_ = 1;
    int32_t color_ = -1;
    std::string current_;
};

}  // namespace codrovan
