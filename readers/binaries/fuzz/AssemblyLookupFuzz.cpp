// libFuzzer target: finding the file of an assembly that a VB.NET project references, in an
// assembly store of the scratch folder. The input is a byte for the project's VB version, then,
// each up to a NUL: the framework version, the framework identifier, the referenced name (simple
// or a full display name), the hint path (a file name in the scratch folder), the target framework
// and the store folder's "<version>_<culture>_<token>"; the rest is an assembly file, stored both
// in the cache layout under the referenced name and as the hint file. Seed it with
// make-lookup-seeds.py.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Utf.h"
#include "readers/binaries/AsmoryLocator.h"
#include "readers/binaries/AssemblyStore.h"
#include "testsupport/FuzzSupport.h"

namespace {

// A single file or folder name of safe characters, never "." or "..": nothing is written outside
// the store.
std::string SafeName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (name.size() >= 64) break;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-')
            name += c;
    }
    return name.find_first_not_of('.') == std::string::npos ? "x" : name;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    namespace fs = std::filesystem;
    static const bool installed = [] {
        AssemblyStore::Instance().SetFolders({fuzz::Scratch().U16("store")});
        return true;
    }();
    (void)installed;
    fuzz::Input input(data, size);
    const auto vbVersion = static_cast<VBVersionCode>(input.Byte() % 16);
    const std::u16string frameworkVersion = FromUtf8(input.UpToNul());
    const std::u16string frameworkIdentifier = FromUtf8(input.UpToNul());
    const std::string_view reference = input.UpToNul();
    const std::string hint = SafeName(input.UpToNul());
    const std::u16string targetFramework = FromUtf8(input.UpToNul());
    const std::string entry = SafeName(input.UpToNul());
    const std::string_view assembly = input.Rest();

    const fs::path store = fuzz::Scratch().Native("store");
    std::error_code error;
    fs::remove_all(store, error);
    fs::remove_all(fuzz::Scratch().Native("hint"), error);
    const std::string name = SafeName(reference.substr(0, reference.find(',')));
    WriteFile(store / "gac" / name / entry / (name + ".dll"), assembly);
    WriteFile(fs::path(fuzz::Scratch().Native("hint")) / hint, assembly);

    AsmoryLocator locator;
    locator.Initialize(vbVersion, frameworkVersion, frameworkIdentifier);
    locator.Locate(FromUtf8(reference), hint.empty() ? u"" : fuzz::Scratch().U16("hint/" + hint),
                   targetFramework);
    locator.Locate(FromUtf8(reference), u"", targetFramework);
    return 0;
}
