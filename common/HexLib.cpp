#include "common/HexLib.h"

namespace codrovan::HexLib {

bool IsHex(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text) {
        bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace codrovan::HexLib
