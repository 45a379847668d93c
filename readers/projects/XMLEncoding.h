#pragma once
// Detection of the code page an XML file is to be read in: byte-order mark, then the first four
// bytes, then the encoding named by the XML declaration.
#include <string>
#include <string_view>

#include "vbruntime/XMLParser.h"

namespace codrovan {

class IEncoding {
  public:
    virtual ~IEncoding() = default;
    // The code page named by the XML declaration at the start of a text, else the one found so far.
    virtual int GetCodeEncoding(std::u16string_view code) = 0;
    // The code page in which the file is to be read (0 = the system ANSI code page).
    virtual int GetCodefileEncoding(std::u16string_view filename) = 0;
};

class XMLEncoding : public IEncoding, private XMLParserEvents {
  public:
    int GetCodeEncoding(std::u16string_view code) override;
    int GetCodefileEncoding(std::u16string_view filename) override;
    // The same for a file's bytes (all of them, or at least its first 500).
    int GetBytesEncoding(std::string_view bytes);

  private:
    void AcceptTag(std::u16string_view tagName, bool& accept) override;
    void Tag(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
             std::int32_t codePos, std::int32_t lineNr) override;

    int codePage_ = 0;
    bool acceptTags_ = true;
    XMLParser* parser_ = nullptr;
};

}  // namespace codrovan
