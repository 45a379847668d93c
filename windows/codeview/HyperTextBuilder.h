#pragma once
// Composes a hypertext document line by line for views that are not analysed source (library
// pseudo-code, hex dumps, file headers): plain text, links, comment runs, tab stops and line ends
// go into one growing text, and every link is recorded with its column and row in a link store,
// the same store the code view uses for analysed source.
//
// The output stays readable as Visual Basic: plain text that would run past column 89 is broken
// with the continuation mark " _", and the continuation is indented two blanks deeper than the
// line it continues.
#include <cstdint>
#include <string>
#include <string_view>

#include "phase2/resolution/HypertextFX.h"
#include "tables/FileModule.h"
#include "vbruntime/CString.h"

namespace codrovan {

class HyperTextBuilder final : public LibraryHeaderWriter {
  public:
    // The colour class of a link without a reference that shows a line number or an offset.
    static constexpr int32_t kLineNumberLink = 18;
    static constexpr int32_t kCommentLink = static_cast<int32_t>(LinkType::Comment);

    HyperTextBuilder() : fx_(format_) {}
    // With the colours of the hypertext options, which must outlive the builder.
    explicit HyperTextBuilder(const HypertextLinkFormat& format) : fx_(format) {}
    HyperTextBuilder(const HyperTextBuilder&) = delete;
    HyperTextBuilder& operator=(const HyperTextBuilder&) = delete;

    // The text as a comment run at the current position; never wrapped.
    void AddComment(std::u16string_view text);
    // Each CR LF-separated part as a comment run on a line of its own, each indented to the column
    // at which the call began; the last line is ended.
    void AddCommentLine(std::u16string_view text) override;
    // Comment text wrapped at column 90, every new line beginning with the prefix.
    void AddCommentWrapped2(std::u16string_view commentPrefix, std::u16string_view text);
    void AddNewLine() override { AddTextLine(u""); }
    // Breaks the line with the continuation mark when the current column is past 60; the next
    // item goes on two blanks deeper than the line's indentation.
    void AddPossibleNewLine();
    // Pads with blanks to the first stop initialTab + k * tabStep right of the current column.
    void AddTab(int32_t initialTab, int32_t tabStep);
    // The column at which the next character lands (1 at the start of a line).
    int32_t GetX() const { return x_; }
    const ::codrovan::HypertextFX& HypertextFX() const { return fx_; }
    ::codrovan::HypertextFX& HypertextFX() { return fx_; }
    // The 1-based number of the current line.
    int32_t Line() const { return line_; }
    const CString& Text() const { return text_; }

    // Plain text: cut at every CR LF (the line breaks dropped), each piece wrapped in turn.
    void AddText(std::u16string_view text);
    // The text unchanged (it holds no line break); the column advances by its length.
    void AddText_NoWrap(std::u16string_view text);
    // Records the link at the current column and line, then appends its text unchanged.
    void AddLink(std::u16string_view text, int32_t linkType, int32_t refType, int32_t refNr, int32_t destType,
                 int32_t destNr, bool strikeOut);
    void AddReference(std::u16string_view text, int32_t linkType, int32_t refType, int32_t refNr) {
        AddLink(text, linkType, refType, refNr, 0, 0, false);
    }
    // AddText, then a line end.
    void AddTextLine(std::u16string_view text);
    // Gives back the room beyond the text and links made, for a finished text that is kept.
    void ShrinkToFit() {
        // A copy takes only the room its text needs.
        text_ = CString(text_.Value());
        fx_.ShrinkToFit();
    }

  private:
    void AddWrappedLine(std::u16string_view text);
    void EndLine();
    // The characters written to the current line.
    std::u16string_view CurrentLine() const;
    // The leading blanks of the current line; -1 for a line of blanks only.
    int32_t Indentation() const;

    HypertextLinkFormat format_;
    ::codrovan::HypertextFX fx_;
    CString text_;
    int32_t x_ = 1;
    int32_t line_ = 1;
};

}  // namespace codrovan
