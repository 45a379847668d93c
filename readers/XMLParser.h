#pragma once
// Event-driven XML tokenizer. It walks a text once and reports tags, text, comments and document
// type declarations to its owner; it builds nothing and expands nothing (no DTD, no external
// entities). Malformed input never raises an error: an unterminated tag ends the walk.
#include <memory>
#include <string>
#include <string_view>

#include "readers/XMLAttributes.h"

namespace codrovan {

enum class XMLTagType {
    StartTag = 0,
    EndTag = 1,
    EmptyElementTag = 2,
    ProcessingInstruction = 3,
    Declaration = 4
};

// The owner's handlers; every one is optional. Positions are 1-based; LineNr counts CR LF, lone CR
// and lone LF breaks.
class XMLParserEvents {
  public:
    virtual ~XMLParserEvents() = default;
    // Before each tag; a refused tag raises no further events.
    virtual void AcceptTag(std::u16string_view /*tagName*/, bool& /*accept*/) {}
    // One tag from "<" to ">"; attributes is a new set, null for an end tag. The handler may take
    // the set over (move from it); AttributeValue then answers empty for this tag.
    virtual void TagEx(std::u16string_view /*tagName*/, std::u16string_view /*tagContents*/,
                       XMLTagType /*tagType*/, long /*tagStartPos*/, long /*tagEndPos*/, long /*lineNr*/,
                       XMLAttributes* /*attributes*/) {}
    // The same tag again, after TagEx; AttributeValue answers for it.
    virtual void Tag(std::u16string_view /*tagName*/, std::u16string_view /*tagContents*/,
                     XMLTagType /*tagType*/, long /*codePos*/, long /*lineNr*/) {}
    // The text between two pieces of markup, whitespace and CDATA sections included.
    virtual void Text(std::u16string_view /*text*/, long /*codePos*/, long /*lineNr*/) {}
    // A comment including "<!--" and "-->".
    virtual void Comment(std::u16string_view /*comment*/, long /*codePos*/, long /*lineNr*/) {}
    // A whole document type declaration, internal subset included (mode 1).
    virtual void DocType(std::u16string_view /*contents*/, long /*codePos*/, long /*lineNr*/) {}
};

class XMLParser {
  public:
    explicit XMLParser(XMLParserEvents& events) : events_(events) {}

    // Mode 1 = XML (CDATA sections stepped over as text, "<!DOCTYPE" reported by DocType);
    // mode 0 plain; mode 2 with "<!---" / "--->" comments.
    void Parse(std::u16string_view inputCode, int mode);
    // Stops the walk after the current event.
    void Cancel() { cancelled_ = true; }
    // Decoded value of an attribute of the current tag; empty when absent.
    std::u16string AttributeValue(std::u16string_view attributeName) const;
    // The current line; after Parse, the line where the walk ended.
    long LineNr() const { return line_; }

  private:
    long LineAt(size_t pos);
    size_t FindTagEnd(size_t from) const;
    void ParseAttributes(std::u16string_view inner, XMLAttributes& into) const;
    bool RaiseText(size_t from, size_t to);

    XMLParserEvents& events_;
    std::u16string_view text_;
    bool cancelled_ = false;
    long line_ = 1;
    size_t countedUpTo_ = 0;
    XMLAttributes current_;
};

}  // namespace codrovan
