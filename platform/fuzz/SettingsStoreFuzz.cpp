// libFuzzer target: arbitrary bytes as the settings file. Every section is listed with its values
// and subsections; then one value is written, which rewrites the whole file, and the rewritten
// file must give back every section and value it had and the new value, text for text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "testsupport/FuzzSupport.h"

namespace {

using Values = std::vector<std::pair<std::u16string, std::u16string>>;

// Every section path (found by walking the subsections from the top) with its values.
std::vector<std::pair<std::u16string, Values>> ReadAll(const codrovan::SettingsStore& store) {
    std::vector<std::pair<std::u16string, Values>> all;
    std::vector<std::u16string> pending{u""};
    while (!pending.empty() && all.size() < 256) {
        std::u16string section = std::move(pending.back());
        pending.pop_back();
        for (const std::u16string& sub : store.EnumSubKeys(section))
            pending.push_back(section.empty() ? sub : section + u"\\" + sub);
        all.emplace_back(section, store.ReadSection(section));
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes = fuzz::Input(data, size).Rest();
    fuzz::WriteScratch("settings.ini", bytes);
    SettingsStore store(fuzz::Scratch().Native("settings.ini"));
    const auto before = ReadAll(store);
    for (const auto& [section, values] : before)
        for (const auto& [name, value] : values) store.Read(section, name);

    // A value with every character that needs escaping, in a section of its own.
    const std::u16string value = u"%\r\n=[;" + FromUtf8(bytes);
    store.Write(u"Fuzz\\Written", u"=Value%", value);
    if (store.Read(u"Fuzz\\Written", u"=Value%") != value) std::abort();
    for (const auto& [section, values] : before) {
        if (SettingsStore::FoldCase(section).starts_with(u"fuzz\\written")) continue;
        if (store.ReadSection(section) != values) std::abort();
    }
    return 0;
}
