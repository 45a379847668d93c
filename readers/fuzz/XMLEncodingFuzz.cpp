// libFuzzer target: arbitrary bytes as an XML file whose encoding is to be found: byte-order mark,
// first four bytes, then the declaration's encoding name. The file is then decoded in the code
// page found, and also as EBCDIC (IBM037) and as UTF-7, the two pages the XML readers decode
// themselves; the declaration's text is asked for its encoding once more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "readers/XMLCodePage.h"
#include "readers/XMLEncoding.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace codrovan;
    const std::u16string file = fuzz::WriteScratch("File.xml", fuzz::Input(data, size).Rest());
    const int codePage = XMLEncoding().GetCodefileEncoding(file);
    for (const int page : {codePage, 37, 65000}) {
        const std::u16string text = XMLCodePage::ReadTextFile(file, 4096, page);
        XMLEncoding().GetCodeEncoding(text);
        XMLCodePage::CharsetCodePage(text.substr(0, 64));
    }
    return 0;
}
