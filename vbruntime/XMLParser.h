#pragma once
// Event-driven XML tokenizer: walks a text once and tells its owner about every tag, text run,
// comment and document type declaration, in document order. It builds nothing itself; the XML
// document model and the encoding detection build on its events. Malformed input never raises an
// error: an unterminated tag or comment ends the walk.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

enum class XMLTagType : int {
    StartTag = 0,
    EndTag = 1,
    EmptyElementTag = 2,        // ends in "/>"
    ProcessingInstruction = 3,  // "<?...?>"
    Declaration = 4,            // any other "<!...>"
};

// The attributes of one tag as written: names and raw values (quotes removed, entity references
// not decoded), in order. Empty for end tags.
struct XMLTagAttributes {
    std::vector<std::pair<std::u16string, std::u16string>> items;
    // The raw value of an attribute (case-sensitive name); nullptr when absent.
    const std::u16string* Value(std::u16string_view name) const {
        for (const auto& [n, v] : items)
            if (n == name) return &v;
        return nullptr;
    }
};

// The owner of a parser; every event is optional. Positions are 1-based positions in the text;
// line numbers are 1-based and count CR LF line breaks.
class XMLParserEvents {
  public:
    virtual ~XMLParserEvents() = default;
    // Before each tag; accept arrives True. A refused tag raises no further events.
    virtual void AcceptTag(std::u16string_view tagName, bool& accept) {}
    // One tag: its whole text from "<" to ">", the positions of "<" and ">".
    virtual void TagEx(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
                       std::int32_t tagStartPos, std::int32_t tagEndPos, std::int32_t lineNr,
                       const XMLTagAttributes& attributes) {}
    virtual void Tag(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
                     std::int32_t codePos, std::int32_t lineNr) {}
    // After Tag: TagOpen for a start tag, TagClose for an end tag, both for an empty-element tag.
    virtual void TagOpen(std::u16string_view tagName, std::u16string_view tagContents, std::int32_t codePos,
                         std::int32_t lineNr) {}
    virtual void TagClose(std::u16string_view tagName, std::u16string_view tagContents, std::int32_t codePos,
                          std::int32_t lineNr) {}
    // The text between two pieces of markup, whitespace included (CDATA sections inside it
    // unchanged in mode 1); the rest after the last markup comes at the end.
    virtual void Text(std::u16string_view text, std::int32_t codePos, std::int32_t lineNr) {}
    // A comment including its delimiters.
    virtual void Comment(std::u16string_view comment, std::int32_t codePos, std::int32_t lineNr) {}
    // Mode 1: the whole document type declaration, internal subset included.
    virtual void DocType(std::u16string_view contents, std::int32_t codePos, std::int32_t lineNr) {}
};

class XMLParser {
  public:
    // Modes: 0 plain tags ("<!--" comments); 1 XML (also CDATA sections and "<!DOCTYPE");
    // 2 plain tags with "<!---" ... "--->" comments.
    enum Mode : int { Plain = 0, XML = 1, TripleDashComments = 2 };

    explicit XMLParser(XMLParserEvents& owner) : owner_(owner) {}

    void Parse(std::u16string_view inputCode, int mode);
    // Stops the walk after the current event.
    void Cancel() { cancelled_ = true; }
    // The line the walk has reached (after Parse: the line where it ended).
    std::int32_t LineNr() const { return lineNr_; }
    // The decoded value of an attribute of the current tag; empty when absent.
    std::u16string AttributeValue(std::u16string_view attributeName) const;

    // Decodes the predefined entities and character references of a raw value.
    static std::u16string DecodeEntities(std::u16string_view raw);

  private:
    std::int32_t LineAt(std::size_t pos);
    void EmitText(std::size_t start, std::size_t end);
    // Returns false when the walk must end.
    bool HandleTag(std::size_t start, std::size_t end);

    XMLParserEvents& owner_;
    std::u16string_view text_;
    bool cancelled_ = false;
    std::int32_t lineNr_ = 1;
    std::size_t linePos_ = 0;  // position up to which lineNr_ counts line breaks
    XMLTagAttributes attributes_;
};

}  // namespace codrovan
