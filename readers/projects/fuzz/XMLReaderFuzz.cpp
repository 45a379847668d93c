// libFuzzer target: arbitrary bytes as an XML text through the reader, the path queries, the node
// texts, encoding detection of the declaration and property expansion.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/MSBuildProperties.h"
#include "readers/projects/XMLEncoding.h"
#include "readers/projects/XMLReader.h"
#include "readers/projects/XMLSupport.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int codePages[] = {65001, 1200, 1252, 932, 20127};
    std::u16string text =
        CodePage::Decode(bytes.substr(size > 0 ? 1 : 0), codePages[size > 0 ? data[0] % 5 : 0]);
    XMLEncoding().GetCodeEncoding(text);
    XMLSupport::DecodeText(text);
    XMLSupport::LooksLikeXML(text);
    XMLSupport::IsInQuotes(text, static_cast<long>(text.size() / 2), 1);
    try {
        XMLReader reader;
        reader.SetRootOnly(size > 1 && data[1] == 'R');
        auto document = reader.ReadXML(text);
        if (!document) return 0;
        for (std::u16string_view path : {u"/*", u"*", u"*/*/*[2]", u"/a/b", u"\\*\\*", u".[1]", u"//*[0]"}) {
            for (const auto& node : document->GetNodes(path)) {
                node->Text();
                node->innerXML();
                node->outerXML();
                node->Attributes().Change(u"x", u"<&>");
                node->OpenTagSerialized();
                node->Attributes().Serialized();
            }
        }
        MSBuildProperties properties;
        properties.SetValue(u"A", document->Root->Text());
        properties.ConditionHolds(properties.Expand(text.substr(0, 200)));
        document->Changed();
    } catch (const VBError&) {
        // Attribute names differing only in letter case are refused with an error.
    }
    return 0;
}
