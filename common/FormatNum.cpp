#include "common/FormatNum.h"

#include <algorithm>

#include "common/VBBuiltins.h"

namespace codrovan::FormatNum {

std::u16string FormatFixed(double number, int32_t decimals) {
    decimals = std::clamp(decimals, 0, 255);
    std::u16string pattern = u"0";
    if (decimals > 0) pattern += u"." + std::u16string(static_cast<size_t>(decimals), u'0');
    return VBBuiltins::Format(number, pattern);
}

}  // namespace codrovan::FormatNum
