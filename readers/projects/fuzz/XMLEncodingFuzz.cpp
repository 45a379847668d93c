// libFuzzer target: arbitrary bytes as an XML file whose encoding is to be found: byte-order mark,
// first four bytes, then the declaration's encoding name. The file is then decoded in the code
// page found, and also as EBCDIC (IBM037) and as UTF-7, the two pages the XML readers decode
// themselves; the declaration's text is asked for its encoding once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CodePage.h"
#include "readers/projects/XMLEncoding.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes = fuzz::Input(data, size).Rest();
    const std::u16string file = fuzz::WriteScratch("File.xml", bytes);
    const int codePage = XMLEncoding().GetCodefileEncoding(file);
    for (const int page : {codePage, CodePage::kEbcdic, CodePage::kUtf7}) {
        const std::u16string text = CodePage::Decode(bytes.substr(0, 4096), page);
        XMLEncoding().GetCodeEncoding(text);
    }
    return 0;
}
