// libFuzzer target: arbitrary bytes as a file the code view colours (a project file or page of an
// analysed system), decoded as files are loaded. Every run of every analysis, the tagged scanner's
// above all, must lie inside its line, equal the text there and follow the run before it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "devices/formats/tests/FormatRuns.h"
#include "testsupport/FuzzSupport.h"
#include "vbruntime/ExtFileread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    int encoding = 0;
    const std::u16string text =
        ExtFileread::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size), 1252, encoding);
    for (FormatKind kind : {FormatKind::Tagged, FormatKind::INI, FormatKind::SLN}) {
        const std::string fault = CheckFormatRuns(text, FormatRuns(kind, text));
        if (!fault.empty()) {
            std::fprintf(stderr, "kind %d: %s\n", static_cast<int>(kind), fault.c_str());
            std::abort();
        }
    }
    return 0;
}
