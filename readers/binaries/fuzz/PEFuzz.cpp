// libFuzzer target: arbitrary bytes as a DLL. The bytes are loaded as a file (an anonymous
// memory file) and everything the PE reader offers is asked of them: headers, checksum, sections,
// exports, and the imports of every imported module. Seed it with readers/binaries/tests/fixtures/pe.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "readers/binaries/PEInfo.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const int fd = ::memfd_create("fuzz.dll", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    PEInfo info;
    if (info.Load(FromUtf8("/proc/self/fd/" + std::to_string(fd))) == 0) {
        (void)info.RealChecksum();
        (void)info.TimeStamp();
        (void)info.SubSystem();
        std::vector<PEInfo::SectionText> sections;
        info.EnumerateSections(sections);
        std::vector<PEInfo::ExportText> exports;
        int32_t count = 0;
        info.EnumerateExportedFunctions(exports, count);
        std::vector<std::u16string> modules, functions;
        std::vector<int32_t> ordinals;
        info.EnumerateImportedModules(modules, count);
        for (const std::u16string& module : modules)
            info.EnumerateImportedFunctions(module, functions, ordinals, count);
    }
    info.Unload();
    ::close(fd);
    return 0;
}
