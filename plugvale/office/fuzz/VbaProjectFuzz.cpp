// libFuzzer target: arbitrary bytes as the parts of a VBA project. The first byte chooses what
// they are: a compressed dir stream (decompressed, then its records read), a PROJECT stream's text,
// or a whole document (compound file or package). Damaged input may raise the program's error;
// nothing else may escape, crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CodePage.h"
#include "platform/VBError.h"
#include "plugvale/office/VbaCompression.h"
#include "plugvale/office/VbaDocument.h"
#include "plugvale/office/VbaRecords.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
            case 0:
                VbaRecords::ParseDir(VbaCompression::Decompress(bytes, 1u << 20));
                break;
            case 1:
                VbaRecords::ParseProjectStream(CodePage::Decode(bytes, 1252));
                break;
            default:
                VbaDocument::ReadBytes(bytes);
                break;
        }
    } catch (const VBError&) {
    }
    return 0;
}
