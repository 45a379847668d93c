#include "common/DazavazMainModule.h"

#include <algorithm>
#include <string>

namespace codrovan::DazavazMainModule {

std::u16string VBVersionName(int32_t code) {
    switch (code) {
        case 3:
            return u"VB3";
        case 4:
            return u"VB4";
        case 5:
            return u"VB5";
        case 6:
            return u"VB6";
        case 7:
            return u"VBA7";
        case 8:
            return u"VB2002";
        case 9:
            return u"VB2003";
        case 10:
            return u"VB2005";
        case 11:
            return u"VB2008";
        case 12:
            return u"VB2010";
        case 13:
            return u"VB2010/12/13";
        case 14:
            return u"VB2012";
        case 15:
            return u"VB2013";
        default:
            return code > 15 ? u"VB.NET" : u"Unknown";
    }
}

int32_t GetMaxVBVersion(std::span<const int32_t> projectVersions) {
    if (projectVersions.empty()) return 15;
    // Projects whose version is not known yet (0) count as the oldest language, never as .NET.
    int32_t best = 3;
    for (int32_t v : projectVersions) best = std::max(best, v);
    return best;
}

int32_t GetCurrentVBVersion(std::span<const int32_t> projectVersions) {
    return projectVersions.empty() ? 7 : projectVersions.front();
}

int32_t GetMinVBVersion(std::span<const int32_t> projectVersions) {
    int32_t best = 0;
    for (int32_t v : projectVersions)
        if (v > 2 && (best == 0 || v < best)) best = v;
    return best == 0 ? 15 : best;
}

std::u16string ReadWriteCountText(int32_t reads, int32_t writes) {
    auto count = [](int32_t n, std::u16string_view one, std::u16string_view many) {
        if (n == 1) return std::u16string(one);
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end()) + std::u16string(many);
    };
    return count(reads, u"1 read, ", u" reads, ") + count(writes, u"1 write", u" writes");
}

}  // namespace codrovan::DazavazMainModule
