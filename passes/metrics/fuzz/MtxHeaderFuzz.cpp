// libFuzzer target: the header editor of metrics databases (.mtx) over arbitrary bytes. The input
// is the new title up to a NUL, the new project file name up to a NUL, a byte for the day of the
// new analysis date, then the file's bytes. An edit that succeeds must leave a valid header whose
// digest matches the file and every byte after the header as it was; one that fails must leave the
// file untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "passes/metrics/MetricSave.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/mtxfile/MtxFormat.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    static SettingsStore* settings = [] {
        return new SettingsStore(fuzz::Scratch().Native("config/tallyscope/settings.ini"));
    }();
    fuzz::Input input(data, size);
    const std::u16string title = FromUtf8(input.UpToNul());
    const std::u16string name = FromUtf8(input.UpToNul());
    // 1 January 2024 and up to 255 days later, at a quarter past six.
    const double date = 45292.0 + input.Byte() + 0.26;
    const std::string before(input.Rest());
    const std::u16string path = fuzz::WriteScratch("Input.mtx", before);

    MetricSave::Services services;
    services.settings = settings;
    services.now = [] { return 45300.5; };
    services.generator = u"Codrovan v1.0.0";
    services.programTitle = u"Codrovan";
    MetricSave editor(services);
    const bool edited = editor.EditHeader(path, title, name, date);

    std::ifstream in(fuzz::Scratch().Native("Input.mtx"), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!edited) {
        if (after != before) std::abort();
        return 0;
    }
    if (after.size() != before.size() || after.size() < MtxFormat::kHeaderSize ||
        after.compare(MtxFormat::kHeaderSize, std::string::npos, before, MtxFormat::kHeaderSize) != 0)
        std::abort();
    const auto* bytes = reinterpret_cast<const uint8_t*>(after.data());
    const MtxHeader header = MtxFormat::UnpackHeader(
        std::span<const uint8_t, MtxFormat::kHeaderSize>(bytes, MtxFormat::kHeaderSize));
    if (!MtxFormat::DigestMatches(header, after.size())) std::abort();
    return 0;
}
