/*
 * Looks up pictures by type and number, where a registered picture takes the place of the built-in
 * GIF of the same number.
 */
#include "vbruntime/PictureResources.h"

#include <map>
#include <utility>

namespace codrovan::PictureResources {
namespace {

// Only a to z change: "gif" becomes "GIF".
std::u16string Upper(std::u16string_view type) {
    std::u16string out(type);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

std::map<std::pair<std::u16string, int32_t>, std::string_view>& Store() {
    // Created on first use, so Register may run while other static objects are still being set up.
    static std::map<std::pair<std::u16string, int32_t>, std::string_view> store;
    return store;
}

}  // namespace

std::string_view Get(std::u16string_view Type, int32_t Number) {
    const std::u16string type = Upper(Type);
    const auto it = Store().find({type, Number});
    if (it != Store().end()) return it->second;
    if (type == u"GIF") return BuiltInGIF(Number);
    return {};
}

void Register(std::u16string_view Type, int32_t Number, std::string_view Bytes) {
    Store()[{Upper(Type), Number}] = Bytes;
}

}  // namespace codrovan::PictureResources
