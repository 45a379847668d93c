/*
 * Maps character set numbers to names, and code pages and font signature bits to character set
 * numbers, by scanning small constant tables. The signature function takes its names from the name
 * function, so both lists it fills agree with it. Nothing is kept between calls.
 */
#include "vbruntime/CharSetInfo.h"

#include <array>

#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace codrovan::CharSetInfo {

std::u16string CharsetName(int32_t charset) {
    struct Named {
        int32_t Charset;
        const char16_t* Name;
    };
    static constexpr Named kNames[] = {
        {0, u"Western"},
        {1, u"Default"},
        {2, u"Symbol"},
        {77, u"Mac"},
        {128, u"Japanese"},
        {129, u"Korean"},
        {130, u"Johab"},
        {134, u"Simplified Chinese"},
        {136, u"Traditional Chinese"},
        {161, u"Greek"},
        {162, u"Turkish"},
        {163, u"Vietnamese"},
        {177, u"Hebrew"},
        {178, u"Arabic"},
        {186, u"Baltic"},
        {204, u"Cyrillic"},
        {222, u"Thai"},
        {238, u"Central European"},
        {255, u"OEM/DOS"},
    };
    for (const Named& named : kNames)
        if (named.Charset == charset) return named.Name;
    // The number is written out with its sign, so -5 gives "Other (-5)".
    return u"Other (" + FromUtf8(std::to_string(charset)) + u")";
}

int32_t GetSystemCharset() {
    struct Page {
        int CodePage;
        int32_t Charset;
    };
    static constexpr Page kPages[] = {
        {1252, 0},   {1250, 238}, {1251, 204}, {1253, 161}, {1254, 162}, {1255, 177}, {1256, 178},
        {1257, 186}, {1258, 163}, {874, 222},  {932, 128},  {936, 134},  {949, 129},  {950, 136},
    };
    const int page = CodePage::SystemAnsiCodePage();
    for (const Page& entry : kPages)
        if (entry.CodePage == page) return entry.Charset;
    // The same 1 that the name table calls "Default".
    return 1;
}

int32_t CharsetsFromFontSignature(uint32_t range1, uint32_t /*range2*/, std::vector<int32_t>& charsets,
                                  std::vector<std::u16string>& names) {
    // The character set of each bit of the first range; -1 where a bit is reserved or stands
    // for no set the system translates (bits 29 to 31: Macintosh, OEM and symbol pages).
    static constexpr std::array<int16_t, 30> kSets = {0,   238, 204, 161, 162, 177, 178, 186, 163, -1,
                                                      -1,  -1,  -1,  -1,  -1,  -1,  222, 128, 134, 129,
                                                      136, 130, -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1};
    // Counts this call's additions only; entries already in the lists stay in front.
    int32_t added = 0;
    for (size_t bit = 0; bit < kSets.size(); ++bit) {
        // Set 0 is a real character set, which is why the marker is negative and the test is not
        // for zero. A range of 5 has bits 0 and 2 set: it appends 0 and 204 with the names
        // "Western" and "Cyrillic" and returns 2.
        if ((range1 >> bit & 1u) == 0 || kSets[bit] < 0) continue;
        charsets.push_back(kSets[bit]);
        names.push_back(CharsetName(kSets[bit]));
        ++added;
    }
    return added;
}

}  // namespace codrovan::CharSetInfo
