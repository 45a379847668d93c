/*
 * Checks how character sets are named, how the ANSI code page selects the system's set and the
 * local font names, and how font signature bits become lists of sets. The code page is a shared
 * setting that the middle test changes, so that test ends on 1252.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "vbruntime/CharSetInfo.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

TEST(CharSetInfoTest, CharsetNames) {
    struct Case {
        int32_t charset;
        const char16_t* name;
    } const cases[] = {
        {0, u"Western"},   {2, u"Symbol"},      {204, u"Cyrillic"},         {161, u"Greek"},
        {177, u"Hebrew"},  {178, u"Arabic"},    {238, u"Central European"}, {128, u"Japanese"},
        {3, u"Other (3)"}, {-1, u"Other (-1)"},
    };
    // A number without a name of its own appears in the text, negative ones included: -1 gives
    // "Other (-1)".
    for (const Case& c : cases) EXPECT_EQ(CharSetInfo::CharsetName(c.charset), c.name) << c.charset;
}

// The system's character set and the font names of the string resources follow the ANSI code
// page; only 932 takes the Japanese names.
TEST(CharSetInfoTest, SystemCharsetAndLocalFontNames) {
    struct Case {
        int codePage;
        int32_t charset;
        const char16_t* gothic;
    } const cases[] = {{1252, 0, u"MS Gothic"},
                       {1251, 204, u"MS Gothic"},
                       {1253, 161, u"MS Gothic"},
                       {874, 222, u"MS Gothic"},
                       {932, 128, u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"},
                       {936, 134, u"MS Gothic"},
                       {437, 1, u"MS Gothic"}};
    for (const Case& c : cases) {
        // The setting may not take effect, so it is read back before anything is compared.
        CodePage::SetSystemAnsiCodePage(c.codePage);
        if (CodePage::SystemAnsiCodePage() != c.codePage) continue;  // a page this system cannot convert
        EXPECT_EQ(CharSetInfo::GetSystemCharset(), c.charset) << c.codePage;
        EXPECT_EQ(DazavazMainModule::LoadLocalResString(202), c.gothic) << c.codePage;
    }
    // Set explicitly because the loop ends on another page, and the Japanese name needs 932.
    CodePage::SetSystemAnsiCodePage(932);
    EXPECT_EQ(DazavazMainModule::LoadLocalResString(203), u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
    CodePage::SetSystemAnsiCodePage(1252);
    EXPECT_EQ(DazavazMainModule::LoadLocalResString(200), u"MS Mincho");
    EXPECT_EQ(DazavazMainModule::LoadLocalResString(201), u"MS PMincho");
    // A number without a string gives empty text, not an error.
    EXPECT_EQ(DazavazMainModule::LoadLocalResString(204), u"");
}

TEST(CharSetInfoTest, CharsetsFromFontSignatureInBitOrder) {
    // Sets come out in the order of their bits, not of their numbers: bits 2, 5 and 6 give 204,
    // 177, 178. Reserved bits add nothing.
    struct Case {
        uint32_t range1, range2;
        std::vector<int32_t> charsets;
    } const cases[] = {
        {0, 0xFFFFFFFFu, {}},  // the second range is not looked at
        {1u, 0, {0}},          // Latin 1
        {(1u << 2) | (1u << 5) | (1u << 6), 0, {204, 177, 178}},
        {(1u << 9) | (1u << 15) | (1u << 22), 0, {}},   // reserved bits
        {(1u << 29) | (1u << 30) | (1u << 31), 0, {}},  // Macintosh, OEM, symbol: beyond the 30 bits
        {(1u << 16) | (1u << 21), 0, {222, 130}},
    };
    for (const Case& c : cases) {
        // The lists start with one entry each to show that the call appends and does not clear.
        std::vector<int32_t> charsets{99};
        std::vector<std::u16string> names{u"kept"};
        // The result counts only the sets added, not the entry already there.
        EXPECT_EQ(CharSetInfo::CharsetsFromFontSignature(c.range1, c.range2, charsets, names),
                  static_cast<int32_t>(c.charsets.size()));
        // Appended after what the arrays held, names beside their sets.
        ASSERT_EQ(charsets.size(), c.charsets.size() + 1);
        // Fatal, like the check before it, because the loop below indexes both lists.
        ASSERT_EQ(names.size(), charsets.size());
        for (size_t i = 0; i < c.charsets.size(); ++i) {
            // Shifted by one for the entry that was there first.
            EXPECT_EQ(charsets[i + 1], c.charsets[i]);
            EXPECT_EQ(names[i + 1], CharSetInfo::CharsetName(c.charsets[i]));
        }
    }
}

}  // namespace
}  // namespace codrovan
