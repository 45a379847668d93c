/*
 * Answers questions about code pages from constant tables and, for convertibility, from the
 * platform layer. Naming and convertibility are independent: a page can have a name here without
 * being supported, and the other way round. The signature function walks two 32-bit ranges as one
 * run of 64 bits.
 */
#include "vbruntime/CodepageLib.h"

#include "platform/CodePage.h"

namespace codrovan::CodepageLib {

std::u16string CodepageName(int codePage) {
    // The names Windows gives its code pages, for those the program offers.
    struct Named {
        int page;
        const char* name;
    };
    static const Named kNames[] = {
        {437, "(OEM - United States)"},
        {850, "(OEM - Multilingual Latin I)"},
        {852, "(OEM - Latin II)"},
        {866, "(OEM - Russian)"},
        {874, "(ANSI/OEM - Thai)"},
        {932, "(ANSI/OEM - Japanese Shift-JIS)"},
        {936, "(ANSI/OEM - Simplified Chinese GBK)"},
        {949, "(ANSI/OEM - Korean)"},
        {950, "(ANSI/OEM - Traditional Chinese Big5)"},
        {1250, "(ANSI - Central Europe)"},
        {1251, "(ANSI - Cyrillic)"},
        {1252, "(ANSI - Latin I)"},
        {1253, "(ANSI - Greek)"},
        {1254, "(ANSI - Turkish)"},
        {1255, "(ANSI - Hebrew)"},
        {1256, "(ANSI - Arabic)"},
        {1257, "(ANSI - Baltic)"},
        {1258, "(ANSI/OEM - Viet Nam)"},
        {1361, "(Korean - Johab)"},
        {10000, "(MAC - Roman)"},
        {10001, "(MAC - Japanese)"},
        {10002, "(MAC - Traditional Chinese Big5)"},
        {10003, "(MAC - Korean)"},
        {10004, "(MAC - Arabic)"},
        {10005, "(MAC - Hebrew)"},
        {10006, "(MAC - Greek I)"},
        {10007, "(MAC - Cyrillic)"},
        {10008, "(MAC - Simplified Chinese GB 2312)"},
        {10010, "(MAC - Romania)"},
        {10017, "(MAC - Ukraine)"},
        {10021, "(MAC - Thai)"},
        {10029, "(MAC - Latin II)"},
        {10079, "(MAC - Icelandic)"},
        {10081, "(MAC - Turkish)"},
        {10082, "(MAC - Croatia)"},
        {65001, "(UTF-8)"},
    };
    for (const Named& named : kNames) {
        if (named.page != codePage) continue;
        std::u16string text;
        // Widening each char by itself is correct only for ASCII, so the names in the table must
        // stay ASCII.
        for (char c : std::to_string(codePage) + " " + named.name) text += char16_t(c);
        return text;
    }
    return u"UNKNOWN";
}

bool IsValidCodepage(int codePage) {
    // The sign test comes first, so that 0 and negative numbers are refused without asking the
    // platform.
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
    // The list is not cleared; the count covers only what this call appends.
    int32_t added = 0;
    for (int bit = 0; bit < 64; ++bit) {
        uint32_t range = bit < 32 ? range1 : range2;
        // The remainder turns the running bit into a position within its own range, as a shift by
        // 32 or more would be undefined: bit 63 is bit 31 of the second range. Zero can mark
        // unused bits because it is no code page here. With range1 = 1 and range2 = 0x80000000 the
        // list gets 1252, then 437, and the result is 2.
        if ((range >> (bit % 32) & 1) == 0 || kPages[bit] == 0) continue;
        codePages.push_back(kPages[bit]);
        ++added;
    }
    return added;
}

}  // namespace codrovan::CodepageLib
