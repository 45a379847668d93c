#include "common/CodepageLib.h"

#include "platform/CodePage.h"

namespace codrovan::CodepageLib {

bool IsValidCodepage(int codePage) {
    return codePage > 0 && CodePage::IsSupported(codePage);
}

int32_t CodePagesFromFontSignature(uint32_t range1, uint32_t range2, std::vector<int32_t>& codePages) {
    // The code page of each bit of the ranges; 0 for reserved bits and for the bits that stand
    // for no code page (Macintosh character set, OEM character set, symbol).
    static const int32_t kPages[64] = {
        1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257, 1258, 0,   0,   0,   0,   0,   0,   0,
        874,  932,  936,  949,  950,  1361, 0,    0,    0,    0,   0,   0,   0,   0,   0,   0,
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,   0,   0,   0,   0,   0,   0,
        869,  866,  865,  864,  863,  862,  861,  860,  857,  855, 852, 775, 737, 708, 850, 437};
    int32_t added = 0;
    for (int bit = 0; bit < 64; ++bit) {
        uint32_t range = bit < 32 ? range1 : range2;
        if ((range >> (bit % 32) & 1) == 0 || kPages[bit] == 0) continue;
        codePages.push_back(kPages[bit]);
        ++added;
    }
    return added;
}

}  // namespace codrovan::CodepageLib
