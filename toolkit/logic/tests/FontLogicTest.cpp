// The font roles in a temporary settings folder (the test environment's XDG_CONFIG_HOME), the size
// lists and the picker's limits.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "toolkit/logic/FontLogic.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using namespace FontSettings;

// Both the ANSI code page and the settings store outlive a single test, so each test starts by
// putting them in a known state. The default fonts depend on the code page, and a stored key would
// replace a default.
class FontRolesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CodePage::SetSystemAnsiCodePage(1252);
        // Clears the sections of roles 0 to 4, so values saved by an earlier test can't pass for
        // defaults.
        for (FontRole role = 0; role <= 4; ++role) PROFILE32::DeleteSetting(Section(role));
    }
    // Undoes the 932 set by JapaneseDefaults. TearDown also runs after a skip or a failed check,
    // so the code page can't leak into later tests.
    void TearDown() override { CodePage::SetSystemAnsiCodePage(1252); }
    static void Store(FontRole role, const char16_t* key, const char16_t* value) {
        EXPECT_TRUE(PROFILE32::WriteSetting(Section(role), key, std::u16string(value)));
    }
    // Tells whether the key exists at all. LoadFont can't show this, because it returns the
    // default for a key that isn't stored.
    static bool Stored(FontRole role, const char16_t* key) {
        return PROFILE32::ReadText(SettingsStore::Instance(), Section(role), key).has_value();
    }
};

TEST_F(FontRolesTest, StoredChoicesAndTheirTexts) {
    struct Case {
        FontRole role;
        std::vector<std::pair<const char16_t*, const char16_t*>> stored;
        const char16_t* name;
        // The loaded size is held to a range but not rounded: for role 0 a stored 20 loads as 14
        // and a stored 4 as 6, while 8.25 stays 8.25 for role 1. Role 3 ignores a stored 12 and
        // stays at 9.
        double size;
        int32_t charSet;
        // Rounding happens in the text alone: 8.5 reads "9 pt" and 8.25 reads "8 pt". Character
        // set 1 adds nothing, while 161 adds "(Greek)".
        const char16_t* text;
    } const cases[] = {
        {0, {}, u"Courier New", 8, 1, u"Courier New 8 pt"},
        {1, {}, u"Arial", 8, 1, u"Arial 8 pt"},
        {2, {}, u"Courier New", 9, 1, u"Courier New 9 pt"},
        {3, {}, u"Arial", 9, 1, u"Arial autosize"},
        {4, {}, u"Lucida Console", 7, 1, u"Lucida Console 7 pt"},
        {7, {}, u"", 0, 1, u" autosize"},
        {0, {{u"DefaultSize", u"20"}}, u"Courier New", 14, 1, u"Courier New 14 pt"},
        {0, {{u"DefaultSize", u"4"}}, u"Courier New", 6, 1, u"Courier New 6 pt"},
        {3, {{u"DefaultSize", u"12"}}, u"Arial", 9, 1, u"Arial autosize"},
        {1, {{u"DefaultSize", u"8.5"}}, u"Arial", 8.5, 1, u"Arial 9 pt"},
        {1, {{u"DefaultSize", u"8.25"}}, u"Arial", 8.25, 1, u"Arial 8 pt"},
        {1,
         {{u"Name", u"Arial"}, {u"CharSet", u"161"}, {u"DefaultSize", u"9"}},
         u"Arial",
         9,
         161,
         u"Arial (Greek) 9 pt"},
        {2, {{u"Name", u"DejaVu Sans Mono"}}, u"DejaVu Sans Mono", 9, 1, u"DejaVu Sans Mono 9 pt"},
    };
    for (const Case& c : cases) {
        // Roles 0 to 3 occur in more than one row and role 7 isn't cleared by SetUp, so each row
        // empties its own section first.
        PROFILE32::DeleteSetting(Section(c.role));
        for (const auto& [key, value] : c.stored) Store(c.role, key, value);
        const FontChoice choice = LoadFont(c.role);
        EXPECT_EQ(choice.Name, c.name) << c.role;
        EXPECT_EQ(choice.Size, c.size) << c.role;
        EXPECT_EQ(choice.CharSet, c.charSet) << c.role;
        EXPECT_EQ(FontNameSize(c.role), c.text) << c.role;
        // Role 3 and the unknown role 7 offer no size choice, which matches their "autosize"
        // texts.
        EXPECT_EQ(CanSelectFontSize(c.role), c.role != 3 && c.role <= 4) << c.role;
    }
}

TEST_F(FontRolesTest, SavingWritesOnlyWhatDiffersFromTheDefault) {
    // The name differs from the default "Courier New" in case alone and still counts as the
    // default, so no key is written.
    SaveFont(0, std::u16string(u"courier new"), 8.0, 1);
    EXPECT_FALSE(Stored(0, u"Name"));
    EXPECT_FALSE(Stored(0, u"DefaultSize"));
    EXPECT_FALSE(Stored(0, u"CharSet"));
    SaveFont(0, std::u16string(u"DejaVu Sans Mono"), 11.0, 204);
    EXPECT_EQ(FontNameSize(0), u"DejaVu Sans Mono (Cyrillic) 11 pt");
    SaveFont(3, std::u16string(u"DejaVu Sans"), 12.0, 1);  // no size for the proportional report font
    EXPECT_FALSE(Stored(3, u"DefaultSize"));
    SaveFont(0, std::nullopt, std::nullopt, 204);  // the name and size stay
    EXPECT_EQ(Fontname(0), u"DejaVu Sans Mono");
    EXPECT_EQ(FontSize(0), 11.0);
    ResetFont(0);
    // An empty section proves that the keys are gone, not merely overwritten with default values.
    EXPECT_TRUE(SettingsStore::Instance().ReadSection(Section(0)).empty());
    EXPECT_EQ(FontCharset(0), 1);
}

TEST_F(FontRolesTest, JapaneseDefaults) {
    CodePage::SetSystemAnsiCodePage(932);
    // Reads the setting back, because 932 takes effect only where its conversion exists. Without
    // it the Japanese names below can't be expected.
    if (CodePage::SystemAnsiCodePage() != 932) GTEST_SKIP() << "no CP932 conversion";
    const std::u16string gothic = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
    EXPECT_EQ(LoadFont(4).Name, gothic);
    // The default size changes with the code page too: role 4 has 7 under 1252 and 8 here.
    EXPECT_EQ(LoadFont(4).Size, 8);
    EXPECT_EQ(FontNameSize(4), gothic + u" 8 pt");
    EXPECT_EQ(LoadFont(0).Name, gothic);
    // The proportional role's name has one more full-width letter, U+FF30, than the name shared by
    // roles 0 and 4.
    EXPECT_EQ(LoadFont(3).Name, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF");
}

TEST(FontLogicTest, CappedSizesOptionTextsAndSizeLists) {
    EXPECT_EQ(CappedSize(12, 10), 10);
    EXPECT_EQ(CappedSize(8, 10), 8);
    // A cap of 0 means no cap; taken literally it would turn 12 into 0.
    EXPECT_EQ(CappedSize(12, 0), 12);

    std::vector<std::u16string> texts;
    // Joins text and role into one string, so a single comparison checks the order, the wording
    // and the role. The digit arithmetic holds for roles 0 to 9.
    for (const auto& item : FontOptionsLogic::RoleList())
        texts.push_back(std::u16string(item.Text) + u"=" + static_cast<char16_t>(u'0' + item.Role));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Code (dialogs)=1", u"Code (hypertext)=0",
                                                  u"Code (print & PDF)=4", u"Report fixed=2",
                                                  u"Report proportional=3"}));
    EXPECT_EQ(FontOptionsLogic::RoleDescription(1),
              u"Code font for dialog fields. A proportional font is recommended.");
    EXPECT_EQ(FontOptionsLogic::RoleDescription(5), u"");

    struct Case {
        std::vector<int16_t> sizes;
        // Both bounds are inclusive: 10 to 20 keeps 10 and 20 themselves.
        float min, max;
        std::vector<int16_t> left;
    } const cases[] = {
        {FontEnumeratorModule::StandardSizes(false), 10, 20, {10, 11, 12, 14, 16, 18, 20}},
        {FontEnumeratorModule::StandardSizes(true), 0, 100, FontEnumeratorModule::StandardSizes(true)},
        {FontEnumeratorModule::StandardSizes(true), 6, 14, {6, 7, 8, 9, 10, 11, 12, 14}},
        {{5, 3, 4}, 6, 14, {5}},      // all below: the largest stays
        {{20, 18, 30}, 6, 14, {18}},  // all above: the smallest stays
        {{10, 8, 10, 12}, 6, 14, {8, 10, 12}},
        {{}, 6, 14, {}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> sizes = c.sizes;
        // Works in place, hence the copy. The result is sorted and free of duplicates: 10, 8, 10,
        // 12 becomes 8, 10, 12. A list with no size in range keeps the one nearest to it, so only
        // an empty input comes back empty.
        FontEnumeratorModule::FilterSizes(sizes, c.min, c.max);
        EXPECT_EQ(sizes, c.left) << c.min << ".." << c.max;
    }
    EXPECT_EQ(FontEnumeratorModule::StandardSizes(true).size(), 18u);
}

TEST(FontLogicTest, PickerLimitsAndNearestSize) {
    struct Limits {
        float min, max;
        // A minimum of 0 or below settles at 1. A maximum of 0 counts as no limit and gives 144,
        // as does 200. Fractions go to whole sizes: 6.4 to 6 and 13.6 to 14.
        int16_t settledMin, settledMax;
    } const limits[] = {{0, 200, 1, 144}, {-3, 0, 1, 144}, {6, 14, 6, 14}, {6.4f, 13.6f, 6, 14}};
    for (const Limits& l : limits) {
        const auto settled = FontPickLogic::SettleLimits(l.min, l.max);
        EXPECT_EQ(settled.Min, l.settledMin) << l.min;
        EXPECT_EQ(settled.Max, l.settledMax) << l.max;
    }
    const std::vector<int16_t> sizes = {8, 10, 12, 16};
    EXPECT_EQ(FontPickLogic::NearestSizeIndex(sizes, 12.2f), 2);
    EXPECT_EQ(FontPickLogic::NearestSizeIndex(sizes, 9.0f), 0);  // equal distance: the first
    // 14.6 is 2.6 away from 12 but 1.4 from 16, so index 3 wins.
    EXPECT_EQ(FontPickLogic::NearestSizeIndex(sizes, 14.6f), 3);
    EXPECT_EQ(FontPickLogic::NearestSizeIndex(sizes, 40.0f), 3);
    // With no sizes the result is -1, which must be checked before it is used as an index.
    EXPECT_EQ(FontPickLogic::NearestSizeIndex({}, 9.0f), -1);
}

}  // namespace
}  // namespace codrovan
