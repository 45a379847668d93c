// libFuzzer target: arbitrary bytes as a registry export file (".reg") merged into a classes-root
// store, twice (so that keys and values are replaced and removed in a filled store), then every
// key named in a section line is looked up with its values and subkeys.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ClassesRoot.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = ClassesRoot::DecodeRegBytes(bytes);
    ClassesRoot store;
    store.LoadRegText(text);
    store.LoadRegText(text);
    size_t open = text.find(u'[');
    for (int asked = 0; open != std::u16string::npos && asked < 64; ++asked) {
        const size_t close = text.find(u']', open);
        if (close == std::u16string::npos) break;
        std::u16string_view key = std::u16string_view(text).substr(open + 1, close - open - 1);
        // The path below the root, as lookups name it.
        const size_t slash = key.find(u'\\');
        key = slash == std::u16string_view::npos ? std::u16string_view() : key.substr(slash + 1);
        store.KeyExists(key);
        store.GetValue(key, u"");
        store.GetValue(key, u"VersionIndependentProgID");
        for (const std::u16string& sub : store.EnumSubKeys(key))
            store.GetValue(std::u16string(key) + u"\\" + sub, u"");
        open = text.find(u'[', close);
    }
    return 0;
}
