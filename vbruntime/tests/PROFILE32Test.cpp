/*
 * Checks typed reading and writing of settings over a SettingsStore kept in a temporary folder.
 * Values are stored as text; on reading, the type of the default argument decides the conversion,
 * and text that does not convert gives that default back. Each test starts with a new store, so
 * nothing written by one is seen by another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

// Gives each test its own folder and store and removes the folder afterwards.
class PROFILE32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/profileXXXXXX";
        // mkdtemp replaces the six X characters in the buffer itself, so the string must be
        // writable and holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The codrovan folder is not made here; the writes below succeed because the store creates
        // it.
        store_ = std::make_unique<SettingsStore>(dir_ + "/codrovan/settings.ini");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Returns the stored text with no conversion, so a test can see exactly what a write produced.
    std::optional<std::u16string> Stored(std::u16string_view key) { return store_->Read(u"Test", key); }

    std::string dir_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_F(PROFILE32Test, WritesValuesAsText) {
    using PROFILE32::WriteSetting;
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Bool", true));
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"BoolF", false));
    // The casts and suffixes matter: the overload or template instance is chosen by the argument's
    // type.
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Int", std::int16_t(-12)));
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Long", 210));
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Double", 1.5));
    // The text has just the digits a float needs. Widened to double first, the same value would
    // come out as 0.10000000149011612.
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Single", 0.1f));
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Big", 1e20));
    // The exponent is written with a capital E, a sign and at least two digits.
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Small", -2.5e-7));
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Date", 46000.75));  // a date as its serial number
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"Text", u"10.3.02"));
    // Blanks at both ends must survive storing, which the comparison below checks on the raw text.
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"String", std::u16string(u" padded ")));
    const std::pair<std::u16string, std::u16string> expected[] = {
        {u"Bool", u"True"},     {u"BoolF", u"False"},  {u"Int", u"-12"},         {u"Long", u"210"},
        {u"Double", u"1.5"},    {u"Single", u"0.1"},   {u"Big", u"1E+20"},       {u"Small", u"-2.5E-07"},
        {u"Date", u"46000.75"}, {u"Text", u"10.3.02"}, {u"String", u" padded "},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(Stored(key), text);
}

TEST_F(PROFILE32Test, ReadsInTheTypeOfTheDefault) {
    using PROFILE32::ReadSetting;
    // One table of raw texts serves all reads below; the same entry is read in several types.
    const std::pair<std::u16string, std::u16string> stored[] = {
        {u"Int", u"42"},      {u"Neg", u"-7"},     {u"Half", u"2.5"},   {u"Half3", u"3.5"},
        {u"Double", u"1.25"}, {u"Exp", u"1E+20"},  {u"True", u"True"},  {u"TrueLower", u"true"},
        {u"False", u"False"}, {u"Minus1", u"-1"},  {u"Zero", u"0"},     {u"Text", u"abc"},
        {u"Empty", u""},      {u"Huge", u"70000"}, {u"Blank", u" 12 "}, {u"Comma", u"1,5"},
    };
    for (const auto& [k, v] : stored) store_->Write(u"Test", k, v);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Int", 0), 42);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Neg", std::int16_t(0)), -7);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Half", 0), 2);  // half to even
    // Rounding half up would give 4 here as well; it is 2.5 giving 2 above that tells rounding to
    // even apart.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Half3", 0), 4);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Double", 0.0), 1.25);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Exp", 0.0), 1e20);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"True", false), true);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"TrueLower", false), true);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"False", true), false);
    // Boolean reads accept numbers as well as the words, here -1 for true and 0 for false. The
    // defaults are the opposite of the results, so a read that fell back would show.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Minus1", false), true);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Zero", true), false);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"True", 0), -1);  // a Boolean read as a number
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Text", std::u16string(u"x")), u"abc");
    // Blanks around a number are ignored, while a string read keeps them.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Blank", 0), 12);
    // Not convertible, out of range or missing: the default.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Text", 5), 5);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Empty", 5), 5);
    // 70000 does not fit 16 bits. The default comes back, not the wrapped value 4464.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Huge", std::int16_t(3)), 3);
    // The decimal sign is a point in every locale, and text that is a number just at its start is
    // refused whole, not read as 1.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Comma", 9.0), 9.0);
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Missing", std::u16string(u"dflt")), u"dflt");
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Missing", true), true);
    EXPECT_EQ(ReadSetting(*store_, u"Missing section", u"Int", 17), 17);
    // An empty value is present, so a string read returns it and not the default, although a
    // numeric read of the same key above falls back.
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"Empty", std::u16string(u"dflt")), u"");
}

TEST_F(PROFILE32Test, RoundTripsEveryType) {
    using namespace PROFILE32;
    // The comparison is exact, so the text must carry enough digits to give back the same double,
    // also for 1/3 and for very small and very large exponents.
    const double doubles[] = {0.0, -0.5, 1.0 / 3.0, 123456789.125, 1e-300, 6.02214076e23};
    for (double d : doubles) {
        EXPECT_TRUE(WriteSetting(*store_, u"Test", u"D", d));
        // The default, 99, is not among the values, so a failed read cannot pass.
        EXPECT_EQ(ReadSetting(*store_, u"Test", u"D", 99.0), d);
    }
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"F", 3.14159f));
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"F", 0.0f), 3.14159f);
    // The division truncates to -9007199254740, far outside 32 bits, so the value must stay 64
    // bits wide both ways.
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"L", std::int64_t(-9007199254740993LL) / 1000));
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"L", std::int64_t(0)), std::int64_t(-9007199254740993LL) / 1000);
    // A byte is stored as a number, not as a character, and 255 must not turn into -1.
    EXPECT_TRUE(WriteSetting(*store_, u"Test", u"B", std::uint8_t(255)));
    EXPECT_EQ(ReadSetting(*store_, u"Test", u"B", std::uint8_t(0)), 255);
}

TEST_F(PROFILE32Test, ClampsToARange) {
    using PROFILE32::ReadSettingInRange;
    store_->Write(u"Font", u"High", u"20");
    store_->Write(u"Font", u"Low", u"2");
    store_->Write(u"Font", u"Inside", u"9.5");
    // 20 is above the maximum and becomes 14; 2 below is under the minimum and becomes 6.
    EXPECT_EQ(ReadSettingInRange(*store_, u"Font", u"High", 10.0, 6.0, 14.0), 14.0);
    EXPECT_EQ(ReadSettingInRange(*store_, u"Font", u"Low", 10.0, 6.0, 14.0), 6.0);
    EXPECT_EQ(ReadSettingInRange(*store_, u"Font", u"Inside", 10.0, 6.0, 14.0), 9.5);
    EXPECT_EQ(ReadSettingInRange(*store_, u"Font", u"Missing", 20, 6, 14), 14);  // the default is clamped too
    // Here the minimum exceeds the maximum, which std::clamp does not allow. 20 is lowered to 14
    // and then raised to 16, so the order of the two steps decides the result.
    EXPECT_EQ(ReadSettingInRange(*store_, u"Font", u"High", 0, 16, 14), 16);     // the minimum wins
}

TEST_F(PROFILE32Test, DeletesValuesAndWholeSections) {
    using namespace PROFILE32;
    // The backslash separates nested sections, so 1 and 2 are children of AnalysisOptions.
    EXPECT_TRUE(WriteSetting(*store_, u"AnalysisOptions\\1", u"Name", u"a.vbp"));
    EXPECT_TRUE(WriteSetting(*store_, u"AnalysisOptions\\1", u"Other", 1));
    EXPECT_TRUE(WriteSetting(*store_, u"AnalysisOptions\\2", u"Name", u"b.vbp"));
    EXPECT_TRUE(WriteSetting(*store_, u"General", u"Keep", 1));
    DeleteSetting(*store_, u"AnalysisOptions\\1", u"Other");
    // The stored value was 1, so reading the default 0 shows that the key is gone; its neighbour
    // Name must stay.
    EXPECT_EQ(ReadSetting(*store_, u"AnalysisOptions\\1", u"Other", 0), 0);
    EXPECT_EQ(ReadSetting(*store_, u"AnalysisOptions\\1", u"Name", std::u16string()), u"a.vbp");
    // Without a key the call removes the section with everything under it, though AnalysisOptions
    // holds no values of its own.
    DeleteSetting(*store_, u"AnalysisOptions");
    EXPECT_TRUE(store_->EnumSubKeys(u"AnalysisOptions").empty());
    // Deleting what does not exist is no error, with or without a key.
    DeleteSetting(*store_, u"No such section");
    DeleteSetting(*store_, u"No such section", u"value");
    DeleteSetting(*store_, u"");  // never wipes every setting
    EXPECT_EQ(ReadSetting(*store_, u"General", u"Keep", 0), 1);
}

TEST_F(PROFILE32Test, FailuresGiveTheDefaultOrFalse) {
    std::filesystem::create_directories(dir_ + "/blocked");
    SettingsStore broken(dir_ + "/blocked/codrovan/settings.ini");
    // A folder at the file's path makes reading and writing fail for root as well, which
    // permissions alone would not do.
    std::filesystem::create_directories(dir_ + "/blocked/codrovan/settings.ini");  // a folder, not a file
    EXPECT_EQ(PROFILE32::ReadSetting(broken, u"General", u"X", 7), 7);
    EXPECT_FALSE(PROFILE32::WriteSetting(broken, u"General", u"X", 1));
    // Nothing is returned to check; the call must come back without throwing.
    PROFILE32::DeleteSetting(broken, u"General", u"X");
}

}  // namespace
}  // namespace codrovan
