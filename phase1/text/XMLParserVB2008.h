#pragma once
// Finds the XML literals and XML axis properties of VB 2008 and later code lines, and walks the
// embedded expressions of a literal. One object answers the questions about one line; it keeps a
// view of that line, which must stay alive while the object is used.
#include <cstdint>
#include <string_view>
#include <vector>

namespace codrovan {

struct XMLPart {
    int32_t Start = 0;
    int32_t End = 0;
    int32_t Kind = 0;  // 0 XML text, 1 code of an embedded expression
    bool Dropped = false;
};

class XMLParserVB2008 {
  public:
    int32_t GetEndOfXML() const { return whole_.End; }
    bool HasXML(std::u16string_view code, int vbVersion);
    bool IsInXML(std::u16string_view code, int32_t codePos, int vbVersion, bool recursive = false);
    bool IsInXMLAxis(std::u16string_view code, int32_t codePos, int vbVersion);
    // The code from the next embedded expression with untilX at its last position; when none is
    // left, the code after the literal with untilX 0.
    std::u16string_view JumpXML(int32_t& untilX);
    std::u16string_view JumpXMLAxis() const { return axisRest_; }

    // The spans found: entry 0 is the whole literal.
    int32_t PartCount() const { return static_cast<int32_t>(parts_.size()); }
    const XMLPart& Part(int32_t i) const { return i == 0 ? whole_ : parts_[i - 1]; }

    static int32_t NameLength(std::u16string_view text);
    // Cheap test whether the first "<" of a line can begin an XML literal (or a namespace
    // import), judged from the text before it only: when False, IsInXML is False for every
    // position of the line and of any text that continues it.
    static bool MayOpenXML(std::u16string_view code, int vbVersion);

  private:
    void ResetParts();
    void AddPart(int32_t start, int32_t end, int32_t kind);
    void ShiftParts(int32_t offset);
    void Normalize();

    int32_t EndOfTag(std::u16string_view t, int32_t start);
    int32_t EndOfEmbedded(std::u16string_view t, int32_t start);
    int32_t EndOfElement(std::u16string_view t, int32_t start);
    int32_t EndOfContent(std::u16string_view t, int32_t pos);
    int32_t EndOfItem(std::u16string_view t, int32_t start, bool top);

    XMLPart whole_;
    std::vector<XMLPart> parts_;
    std::u16string_view code_;
    int32_t jumpCursor_ = 0;
    bool normalized_ = false;
    std::u16string_view axisRest_;
    int depth_ = 0;  // guards the mutual recursion of the scanners against hostile nesting
};

}  // namespace codrovan
