// libFuzzer target: arbitrary bytes as the cache file of an assembly's tables. The index is
// checked and, when it passes, every record read as the choosing of needed types reads them.
// Seeds: readers/binaries/fuzz/make-cache-seeds.py writes files of the key below.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "readers/binaries/AsmoryCache.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static const AsmoryCache::Key key{"/fuzz/a.dll", 7680, 1, 2};
    const std::unique_ptr<AsmoryCache::Tables> tables =
        AsmoryCache::Tables::Parse(std::string_view(reinterpret_cast<const char*>(data), size), key);
    if (!tables) return 0;
    size_t count = tables->Namespaces().size();
    for (const AsmoryCache::Candidate& candidate : tables->Candidates()) {
        AsmoryType type;
        AsmoryEnum readEnum;
        if (tables->ReadType(candidate, type)) count += type.Members.size() + type.NestedTypes.size();
        if (tables->ReadEnum(candidate, readEnum)) count += readEnum.Members.size();
    }
    return count == static_cast<size_t>(-1);
}
