#pragma once
// Colouring of the files a code view shows that are not Visual Basic: INI-style files, solution
// files and tagged text (project files of VB.NET, XML, HTML). One analysis method splits a whole
// text into coloured runs and hands each run to the owner in text order; the code view turns the
// runs into coloured links. Text no run covers keeps the normal code colour.
//
// Lines end at CR LF or at the end of the text (Fileread::ReadLineView); empty lines count. A run
// never spans a line end: a comment or quoted value over several lines is one run per line.
// Columns are 1-based UTF-16 positions within the line.
//
// The texts are untrusted (project files and pages of the analysed systems): anything unclosed
// simply runs to the end of the text, and nothing is ever reported outside its line.
#include <cstdint>
#include <string_view>

namespace codrovan {

// The colour classes of the runs: numbers of the code view's link colours.
namespace FormatClass {
constexpr int32_t SectionName = 1;  // INI section names; solution keys holding "(" ... ")"
constexpr int32_t KeyName = 4;      // INI keys; other solution keys
constexpr int32_t Comment = 11;     // INI comments, the solution header and "#" lines, tagged comments
constexpr int32_t Markup = 23;      // "=" of INI and solution lines; tag punctuation, values, "<!--" "-->"
constexpr int32_t ValueOrElement = 24;  // values of solution lines; element names of tagged text
constexpr int32_t AttributeName = 25;   // attribute names of tagged text, with the blanks before them
}  // namespace FormatClass

// The owner of a Formatter.
class FormatterEvents {
  public:
    virtual ~FormatterEvents() = default;
    // One run: its text (a view into the analysed text, valid during the call), the column of its
    // first character, its line number (both from 1) and its FormatClass.
    virtual void Format(std::u16string_view text, int32_t column, int32_t lineNr, int32_t runClass) = 0;
};

class Formatter {
  public:
    explicit Formatter(FormatterEvents& owner) : owner_(owner) {}

    // Section names, comment lines, and the key and "=" of "key=value" lines.
    void AnalyzeINI(std::u16string_view InputCode);
    // The header line, "#" lines, and the key, "=" and value of "key = value" lines.
    void AnalyzeSLN(std::u16string_view InputCode);
    // Tags, their names, attributes and values, and comments.
    void AnalyzeTagged(std::u16string_view InputCode);

  private:
    FormatterEvents& owner_;
};

}  // namespace codrovan
