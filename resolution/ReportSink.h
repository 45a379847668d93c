#pragma once
// What analysis code writes to the current report device: headings, lines, pieces of lines, bold
// and colours. The report output layer implements it.
#include <cstdint>
#include <string_view>

namespace codrovan {

class ReportSink {
  public:
    virtual ~ReportSink() = default;

    virtual void Bold(bool on) = 0;
    // Sets the text colour (a Windows RGB value, red in the low byte); Color() restores the default.
    virtual void Color(int32_t color) = 0;
    virtual void Color() = 0;
    virtual void MainHeading(std::u16string_view text) = 0;  // level 2
    virtual void SubHeading(std::u16string_view text) = 0;   // level 3
    // One line; an empty text gives a blank line.
    virtual void PrintLine(std::u16string_view text) = 0;
    // A piece of a line; PrintPart() ends the line.
    virtual void PrintPart(std::u16string_view text) = 0;
    virtual void PrintPart() = 0;
};

}  // namespace codrovan
