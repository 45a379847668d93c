// libFuzzer target: arbitrary bytes as a type library file (MSFT, SLTG, or a PE file with a
// TYPELIB resource). The library is opened from the bytes and walked under both rule settings;
// the PE resource directory is listed. Seed it with readers/binaries/tests/fixtures/typelib.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/VBError.h"
#include "readers/binaries/LibInfo.h"
#include "readers/binaries/PEImage.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        if (PEImage::LooksLikePE(bytes)) PEImage(bytes).Resources();
    } catch (const VBError&) {
    }
    LibInfoEvents owner;
    LibInfo info(&owner);
    try {
        info.Component().LoadData(bytes, u"/fuzz/library.tlb");
    } catch (const VBError&) {
        return 0;
    }
    for (bool rules : {true, false}) {
        info.SetVBRules(rules);
        info.SetTerminology(rules ? 0 : 2);
        info.ProcessLib();
    }
    return 0;
}
