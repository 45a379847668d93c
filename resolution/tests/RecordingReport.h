/*
 * Bold and Color set a style that stays in force until it is changed; PrintPart applies it to each
 * piece and gathers the pieces, and the PrintPart without text closes the line and adds it to
 * lines. Text not yet closed is therefore missing from lines.
 */
#pragma once
// Text recorder of the report device: every printed line as text, headings marked "## " and
// "### ", bold lines "**...**", coloured pieces "{colour:text}".
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "resolution/ReportSink.h"

namespace codrovan {

class RecordingReport : public ReportSink {
  public:
    void Bold(bool on) override { bold_ = on; }
    void Color(int32_t color) override { color_ = color; }
    void Color() override { color_ = -1; }
    // Goes straight to lines, past the gathered text and the current style.
    void MainHeading(std::u16string_view text) override { lines.push_back("## " + ToUtf8(text)); }
    void SubHeading(std::u16string_view text) override { lines.push_back("### " + ToUtf8(text)); }
    // Continues a line that PrintPart has begun, then closes it.
    void PrintLine(std::u16string_view text) override {
        PrintPart(text);
        PrintPart();
    }
    void PrintPart(std::u16string_view text) override {
        // Keeps empty pieces from leaving bare marks such as "****".
        if (text.empty()) return;
        std::string piece = ToUtf8(text);
        // Bold goes around the colour: "x" in colour 255 and bold becomes "**{255:x}**".
        if (color_ >= 0) piece = "{" + std::to_string(color_) + ":" + piece + "}";
        if (bold_) piece = "**" + piece + "**";
        current_ += piece;
    }
    void PrintPart() override {
        // With nothing gathered this records an empty line.
        lines.push_back(current_);
        current_.clear();
    }

    std::vector<std::string> lines;

  private:
    bool bold_ = false;
    // A negative value means no colour, so colour 0 still gets its mark.
    int32_t color_ = -1;
    std::string current_;
};

}  // namespace codrovan
