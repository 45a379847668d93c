#include <gtest/gtest.h>

#include "devices/formats/FontData.h"
#include "devices/paper/typesetting/TTInfo.h"
#include "devices/paper/typesetting/tests/FixtureFonts.h"
#include "platform/LocaleNames.h"
#include "vbruntime/CodepageLib.h"

namespace codrovan {
namespace {

const bool kFixtureFonts = testing::UseFixtureFonts();

// Init on the face fontconfig selects for the family.
bool InitFor(TTInfo& info, const std::u16string& family, bool bold = false, bool italic = false) {
    FontData font;
    if (!font.SetFont2(family, 10, bold, italic)) return false;
    return info.Init(font);
}

TEST(TTInfoTest, NamesFollowTheSystemLanguage) {
    ASSERT_TRUE(kFixtureFonts);
    struct Case {
        const char* locale;
        const char16_t* family;
    };
    // The naming table keeps its records sorted: the German ones come first.
    const Case cases[] = {{"de_DE.UTF-8", u"Codrovan Namen"},
                          {"en_US.UTF-8", u"Codrovan Names"},
                          {"fr_FR.UTF-8", u"Codrovan Namen"}};
    for (const Case& c : cases) {
        TTInfo info;
        info.SystemLanguage = LocaleNames::LocaleIdOfName(c.locale);
        ASSERT_TRUE(InitFor(info, u"Codrovan Names")) << c.locale;
        EXPECT_EQ(info.FamilyName(), c.family) << c.locale;
    }
    TTInfo info;
    info.SystemLanguage = 0x0409;
    ASSERT_TRUE(InitFor(info, u"Codrovan Names"));
    EXPECT_EQ(info.PostscriptName(), u"CodrovanNames-Regular");
    EXPECT_EQ(info.Fullname(), u"Codrovan Names Regular");
    EXPECT_EQ(info.SubFamilyName(), u"Regular");
    EXPECT_EQ(info.Copyright(), u"");
    std::vector<int32_t> pages;
    EXPECT_EQ(info.GetCodePages(pages), 3);
    EXPECT_EQ(pages, (std::vector<int32_t>{1252, 1251, 437}));
    // The same ranges as character sets: the OEM page 437 of the second range is none.
    std::vector<int32_t> charsets;
    std::vector<std::u16string> names;
    EXPECT_EQ(info.GetCharSetInfo(charsets, names), 2);
    EXPECT_EQ(charsets, (std::vector<int32_t>{0, 204}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Western", u"Cyrillic"}));
}

TEST(TTInfoTest, MacNamesStylesAndOldTables) {
    TTInfo mac;
    ASSERT_TRUE(InitFor(mac, u"Codrovan Mac"));
    EXPECT_EQ(mac.FamilyName(), u"Codrovan Mac");
    EXPECT_EQ(mac.PostscriptName(), u"CodrovanMac");
    TTInfo old;
    ASSERT_TRUE(InitFor(old, u"Codrovan Old"));
    EXPECT_EQ(old.Version, 0);
    std::vector<int32_t> pages;
    EXPECT_EQ(old.GetCodePages(pages), 0);
    std::vector<int32_t> charsets;
    std::vector<std::u16string> names;
    EXPECT_EQ(old.GetCharSetInfo(charsets, names), 0);
    EXPECT_TRUE(names.empty());
    TTInfo slant;
    // Asked for plain, the only face of the family is bold italic: its own flags answer.
    ASSERT_TRUE(InitFor(slant, u"Codrovan Slant"));
    EXPECT_TRUE(slant.Bold());
    EXPECT_TRUE(slant.Italic());
    EXPECT_FALSE(slant.StrikeOut());
    TTInfo plain;
    ASSERT_TRUE(InitFor(plain, u"My Font"));
    EXPECT_FALSE(plain.Bold());
    EXPECT_EQ(plain.PostscriptName(), u"");
    EXPECT_EQ(plain.FamilyName(), u"My Font");
}

TEST(TTInfoTest, DamagedFontFiles) {
    ASSERT_TRUE(kFixtureFonts);
    // An OS/2 table of 68 bytes: Init fails, the names stay usable.
    TTInfo shortTable;
    shortTable.SystemLanguage = 0x0409;
    EXPECT_FALSE(InitFor(shortTable, u"Codrovan Short"));
    EXPECT_EQ(shortTable.FamilyName(), u"Codrovan Short");
    EXPECT_EQ(shortTable.PostscriptName(), u"CodrovanShort");
    EXPECT_FALSE(shortTable.Bold());
    std::vector<int32_t> pages;
    EXPECT_EQ(shortTable.GetCodePages(pages), 0);
    // Records whose strings start past the table's end or run over it are skipped.
    TTInfo outside;
    outside.SystemLanguage = 0x0409;
    ASSERT_TRUE(InitFor(outside, u"Codrovan Outside"));
    EXPECT_EQ(outside.NameRecords().size(), 2u);
    EXPECT_EQ(outside.FamilyName(), u"Codrovan Outside");
    EXPECT_EQ(outside.SubFamilyName(), u"Regular");
    EXPECT_EQ(outside.Fullname(), u"");
    EXPECT_EQ(outside.PostscriptName(), u"");
}

std::string Be16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

// A naming table of records (platform, encoding, language, name, length, offset) and storage.
std::string NameTable(const std::vector<std::array<uint16_t, 6>>& records, const std::string& storage) {
    std::string t = Be16(0) + Be16(static_cast<uint16_t>(records.size())) +
                    Be16(static_cast<uint16_t>(6 + 12 * records.size()));
    for (const auto& r : records)
        for (uint16_t v : r) t += Be16(v);
    return t + storage;
}

TEST(TTInfoTest, DamagedTables) {
    const std::string storage = std::string("\0A\0b", 4) + "Mac";
    std::string name = NameTable({{3, 1, 0x409, 1, 4, 0},      // "Ab"
                                  {3, 1, 0x409, 4, 4, 60000},  // outside the table: skipped
                                  {1, 0, 0, 6, 3, 4},          // "Mac"
                                  {3, 1, 0x409, 6, 200, 0},    // longer than the table
                                  {2, 0, 0, 9, 3, 4},          // ISO 8859-1
                                  {7, 0, 0, 10, 3, 4}},        // an unknown platform
                                 storage);
    std::string os2(86, '\0');
    os2[1] = 1;      // version 1
    os2[63] = 0x21;  // bold italic
    os2[81] = 1;     // code page 1252
    TTInfo info;
    info.SystemLanguage = 0x0409;
    EXPECT_TRUE(info.InitFromTables(name, os2));
    EXPECT_EQ(info.FamilyName(), u"Ab");
    EXPECT_EQ(info.Fullname(), u"");
    EXPECT_EQ(info.PostscriptName(), u"Mac");
    EXPECT_EQ(info.Designer(), u"Mac");
    EXPECT_EQ(info.Description(), u"");
    EXPECT_TRUE(info.Bold() && info.Italic());
    std::vector<int32_t> pages;
    EXPECT_EQ(info.GetCodePages(pages), 1);
    // An OS/2 table under 78 bytes: Init fails, the names stay usable.
    TTInfo shortTable;
    EXPECT_FALSE(shortTable.InitFromTables(name, os2.substr(0, 77)));
    EXPECT_EQ(shortTable.FamilyName(), u"Ab");
    // A count that promises more records than the table holds; a table too short for its header.
    std::string promised = name.substr(0, 2) + Be16(5000) + name.substr(4);
    EXPECT_TRUE(info.InitFromTables(promised, os2));
    EXPECT_EQ(info.NameRecords().size(), 4u) << "six records held, two of them outside";
    EXPECT_FALSE(info.InitFromTables(std::string("\0\0", 2), os2));
    EXPECT_EQ(info.FamilyName(), u"");
}

TEST(TTInfoTest, LocaleIdentifiersOfPosixNames) {
    EXPECT_EQ(LocaleNames::LocaleIdOfName("de_DE.UTF-8"), 0x0407u);
    EXPECT_EQ(LocaleNames::LocaleIdOfName("fr_FR@euro"), 0x040Cu);
    EXPECT_EQ(LocaleNames::LocaleIdOfName("de_LU"), 0x0407u);
    EXPECT_EQ(LocaleNames::LocaleIdOfName("he"), 0x040Du);
    EXPECT_EQ(LocaleNames::LocaleIdOfName("C.UTF-8"), 0x0409u);
    EXPECT_EQ(LocaleNames::LocaleIdOfName(""), 0x0409u);
    std::vector<int32_t> pages{7};
    EXPECT_EQ(CodepageLib::CodePagesFromFontSignature(0x80000001u | (1u << 17), 0x80000000u, pages), 3);
    EXPECT_EQ(pages, (std::vector<int32_t>{7, 1252, 932, 437}));
}

}  // namespace
}  // namespace codrovan
