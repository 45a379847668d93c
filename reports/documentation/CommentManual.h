#pragma once
// The comment block of a file, module or procedure, as a comment manual prints it: read from the
// source text already in memory, and written either in a small comment syntax (bold labels,
// paragraphs, tables) or as the comment lines stand.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class CommentManual {
  public:
    // allowHTML: comment text reaches HTML output unescaped, but only through the allowlist of
    // inert formatting tags (FilterHTML): the code documented may be anyone's.
    explicit CommentManual(bool allowHTML) : allowHTML_(allowHTML) {}

    // The heading of a procedure before its block (the document's heading and declaration in
    // bold); empty: none.
    std::function<void(int32_t procNr)> ProcedureHeading;

    // Kind 1 file, 2 physical module, 3 procedure; Nr its table number. A block that cannot be
    // read prints nothing.
    void WriteFormattedComments(int32_t kind, int32_t nr);
    void WritePlainComments(int32_t kind, int32_t nr);

    // Where a block is read: the text, the 1-based position of its first line, how many code lines
    // it may pass (the declaration line of a module or procedure) and the file's version code.
    struct Range {
        std::u16string_view Text;
        int32_t Start = 0;
        int32_t AllowedCodeLines = 0;
        int32_t VBVersion = 0;
        bool Valid = false;
    };
    static Range BlockRange(int32_t kind, int32_t nr);
    // Calls each(line) for every comment line of the block (the logical line, trimmed): blank lines
    // and directives before the first code line are passed over; a blank line after a code line or
    // one code line more than allowed ends the block.
    static void ReadBlock(const Range& range, const std::function<void(const std::u16string& line)>& each);

    // The two writers over the lines of one block (the unit the tests drive).
    void WriteFormattedLines(const std::vector<std::u16string>& lines, int32_t vbVersion);
    void WritePlainLines(const std::vector<std::u16string>& lines, int32_t vbVersion);

    // Comment text for an HTML page when tags are allowed: b, i, u, em, strong, code, tt, br, p,
    // pre, ul, ol, li, sub, sup without attributes pass; every other "<", ">" and a bare "&" are
    // escaped.
    static std::u16string FilterHTML(std::u16string_view text);

  private:
    struct Table;
    void FormattedLine(const std::u16string& line, int32_t vbVersion, Table& table);
    void Paragraph(std::u16string_view text, Table& table);
    void Print(std::u16string_view text);
    std::u16string Out(std::u16string_view text) const;
    void Heading(int32_t kind, int32_t nr);

    bool allowHTML_;
    bool filter_ = false;  // HTML output with tags allowed: text goes through FilterHTML
};

}  // namespace codrovan
