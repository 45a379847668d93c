// libFuzzer target: arbitrary bytes as a .NET assembly file. The manifest is read, the types a
// project needs chosen in rounds (with the words of the bytes as the project's names), and the
// contents opened and walked as phase 1 walks them. Seed it with
// readers/binaries/tests/fixtures/assemblies/lib and gac.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/VBError.h"
#include "readers/binaries/Asmory.h"
#include "readers/binaries/AsmoryContents.h"
#include "testsupport/FuzzSupport.h"

namespace {

size_t Walk(const codrovan::AsmoryType& type) {
    size_t count = type.GetFields().size() + type.GetMembers().size() + type.GetEnums().size();
    for (const auto& member : type.GetMembers()) count += member.Parameters.size();
    for (const auto& nested : type.GetNestedTypes()) count += Walk(nested);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    auto assembly =
        AsmoryAssembly::FromBytes(std::string(reinterpret_cast<const char*>(data), size), u"/fuzz/a.dll");
    if (!assembly) return 0;
    size_t count = 0;
    if (const CliMetadata* metadata = assembly->Metadata()) {
        try {
            AsmoryContents::NeededTypes needed(*metadata);
            AsmoryContents::NameSet names{"object", "string"};
            AsmoryContents::AddNames(
                std::string_view(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096)), names);
            while (needed.ReadRound(names)) {
            }
            count += needed.Take().Types.size();
        } catch (const VBError&) {
        }
    }
    if (!assembly->Open(0, 0)) return 0;
    for (const auto& type : assembly->GetTypes()) count += Walk(type);
    for (const auto& e : assembly->GetEnums()) count += e.GetMembers().size();
    assembly->Close();
    return count == static_cast<size_t>(-1);
}
