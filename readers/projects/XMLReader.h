#pragma once
// Reads an XML file or text into an XMLDocument. One reader serves one read. The reader expands
// no entities of a document type declaration and loads no external DTD or entity.
#include <memory>
#include <string>
#include <string_view>

#include "readers/projects/XMLDocument.h"
#include "vbruntime/XMLParser.h"

namespace codrovan {

class XMLReader : private XMLParserEvents {
  public:
    // The message of the last failed read; empty after a successful one.
    const std::u16string& ErrorMessage() const { return errorMessage_; }
    // Reads a file in the encoding its byte-order mark, first bytes or XML declaration name;
    // null on failure (see ErrorMessage).
    std::shared_ptr<XMLDocument> ReadFile(std::u16string_view xmlFilename);
    // The same for the bytes of that file, already read: the file is not read again.
    std::shared_ptr<XMLDocument> ReadFileBytes(std::u16string_view xmlFilename, std::string_view bytes);
    // Parses a text; every line break becomes CR LF first. Null on failure.
    std::shared_ptr<XMLDocument> ReadXML(std::u16string_view xml);

    bool RootOnly() const { return rootOnly_; }
    void SetRootOnly(bool rootOnly) { rootOnly_ = rootOnly; }

  private:
    void AcceptTag(std::u16string_view tagName, bool& accept) override;
    void Comment(std::u16string_view comment, std::int32_t codePos, std::int32_t lineNr) override;
    void DocType(std::u16string_view contents, std::int32_t codePos, std::int32_t lineNr) override;
    void TagEx(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
               std::int32_t tagStartPos, std::int32_t tagEndPos, std::int32_t lineNr,
               const XMLTagAttributes& attributes) override;
    void Text(std::u16string_view text, std::int32_t codePos, std::int32_t lineNr) override;

    void SetError(std::u16string_view message, long lineNr);
    void AppendToCurrent(const xmlNodePtr& node);

    std::shared_ptr<XMLDocument> document_;
    xmlNodePtr current_;
    XMLParser* parser_ = nullptr;
    bool error_ = false;
    bool stop_ = false;
    bool rootOnly_ = false;
    std::u16string errorMessage_;
};

}  // namespace codrovan
