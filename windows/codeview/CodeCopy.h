#pragma once
// The forms in which the code view hands its shown code, or the selected part of it, to the
// outside: plain text with optional line numbers, an RTF document with the colours, underlines
// and bold and italic rows of the hypertext, and an HTML fragment of coloured spans. Everything
// here reads a snapshot of the view (text, range, links, selection, code font) and builds its
// result afresh; the widget in ui/ fills the snapshot and puts the result on the clipboard or in
// a file.
#include <cstdint>
#include <string>
#include <string_view>

#include "vbruntime/CString.h"
#include "windows/codeview/CodeViewModel.h"

namespace codrovan {

class HypertextFX;

// A place in the view: a row (from 1) and the number of characters of the row before it.
struct TextPos {
    int32_t Line = 0;
    int32_t Column = 0;
    double X = 0;  // twips from the start of the row's text, not scrolled
    bool Valid = false;
};

// The selection as the copies read it: its two end points in text order.
struct CodeSelection {
    bool On = false;
    TextPos First, Last;
};

// The code font the copies name, and the margin the numbered RTF lines take their tabs from.
struct CodeCopyFont {
    std::u16string Name = u"Courier New";
    double Size = 10;
    bool Fixed = true;                            // measured as fixed-pitch
    bool Measurable = true;                       // the font could be measured at all
    std::u16string DefaultName = u"Courier New";  // the code-view role's default face
    double MarginTwips = 0, MarginSpaceTwips = 0;
};

struct CodeCopySource {
    std::u16string_view Text;
    CodeViewRange Range;  // positions 1-based, the last one included
    const HypertextFX* Links = nullptr;
    CodeSelection Selection;
    CodeCopyFont Font;
    uint32_t NumberColor = 0x808080;  // the colour of line numbers (0x00BBGGRR)
};

// The text of an HTML copy being built: content is escaped, markup appended as it is; in mode 1
// every character outside tab, LF, CR and printable ASCII becomes a numeric reference (for the
// clipboard), in mode 0 characters stay (for a file written in UTF-8).
class HTMLBuilder {
  public:
    void AppendContent(std::u16string_view content);
    void AppendRaw(std::u16string_view rawHTML);
    int32_t Mode() const { return mode_; }
    void SetMode(int32_t mode) { mode_ = mode; }
    const CString& Value() const { return value_; }
    void SetValue(const CString& value) { value_ = value; }

  private:
    int32_t mode_ = 0;
    CString value_;
};

namespace CodeCopy {

// Each line prefixed with its number and a TAB, counting from firstNr; a text without CR LF (a
// single line) is returned unchanged.
std::u16string NumberLines(std::u16string_view text, int32_t firstNr);
// The whole view's text (empty without a range), numbered from the view's first line.
std::u16string GetViewText(const CodeCopySource& source, bool withLineNumbers);
// The selected characters, rows joined with CR LF; empty without a selection.
std::u16string GetSelectedText(const CodeCopySource& source, bool withLineNumbers);
// linksVisited, when given, counts the link records the line loop looked at.
std::u16string BuildRTF(const CodeCopySource& source, bool selectionOnly, bool withLineNumbers,
                        int64_t* linksVisited = nullptr);
std::u16string BuildHTML(const CodeCopySource& source, bool selectionOnly, bool withLineNumbers, int32_t mode,
                         int64_t* linksVisited = nullptr);

}  // namespace CodeCopy

}  // namespace codrovan
