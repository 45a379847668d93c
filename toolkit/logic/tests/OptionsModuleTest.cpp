/*
 * Exercises loading, clamping and saving of the program's options through the settings store. A
 * test puts text into the store, a load turns it into the shared record that
 * OptionsModule::Options() refers to, and what a save wrote is read back as raw text. The
 * code-view settings can also be loaded and saved on their own, as a plain value. Store and record
 * both outlive a test, so the fixture has to reset the two of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using Colors::RGB;

// Each test starts from an empty "Options", "General" and "Options\Hypertext" in the private
// settings folder of the test run.
class OptionsModuleTest : public ::testing::Test {
  protected:
    void SetUp() override { Clear(); }
    void TearDown() override {
        Clear();
        // Emptying the store does not touch the record in memory. Without this line, values such
        // as ReportFormat 6 would stay in it for the next test.
        OptionsModule::Options() = OptionsModule::DefaultOptions();
    }
    // "Options\Hypertext" is not named here, yet the tests count on it going together with its
    // parent "Options": one test stores LineNums and another expects it to be absent.
    static void Clear() {
        SettingsStore::Instance().DeleteSection(u"Options");
        SettingsStore::Instance().DeleteSection(u"General");
    }
    static void Store(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
        SettingsStore::Instance().Write(section, key, value);
    }
    // An empty optional means the key is absent, which the saving tests must tell apart from an
    // empty text.
    static std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view key) {
        return SettingsStore::Instance().Read(section, key);
    }
};

TEST_F(OptionsModuleTest, DefaultsWithoutStoredValues) {
    OptionsModule::LoadOptions();
    // A reference to the shared record, so it shows what the load has just filled in.
    const ProgramOptions& options = OptionsModule::Options();
    EXPECT_TRUE(options.UseModuleName);
    EXPECT_EQ(options.Footer, u"%p (%d) %n %v");
    EXPECT_FALSE(options.IgnoreLateBound);
    EXPECT_FALSE(options.DazavazDirectory.empty());  // the program's folder
    EXPECT_FALSE(options.FixedDirectory);
    EXPECT_EQ(options.ModuleDiagramStyle, 1);
    EXPECT_EQ(options.ModuleDiagram, 0);
    EXPECT_EQ(options.ReportDirectory, u"");
    EXPECT_EQ(options.ReportFormat, 0);
    EXPECT_EQ(options.Hotkey, 0);
    EXPECT_EQ(options.DefaultCodepage, 0);
    EXPECT_EQ(options.Hypertext, OptionsModule::DefaultHypertextOptions());
}

// Numbers outside a range move to its nearer end: ReportFormat 12 loads as 8 and -1 as 0,
// ModuleDiagram 17 as 16. The code page is not clamped but replaced: 99999, 42 and -8 all load as
// 0, while 1251 and 65001 stay.
TEST_F(OptionsModuleTest, StoredValuesLoadClampedToTheirRanges) {
    // key, stored text, then the loaded ReportFormat, ModuleDiagramStyle, ModuleDiagram, code page.
    const std::tuple<const char16_t*, const char16_t*, int32_t> cases[] = {
        {u"ReportFormat", u"12", 8},         {u"ReportFormat", u"-1", 0},
        {u"ReportFormat", u"5", 5},          {u"ReportFormat", u"many", 0},
        {u"ModuleDiagramStyle", u"-3", 0},   {u"ModuleDiagramStyle", u"2", 2},
        {u"ModuleDiagramStyle", u"7", 2},    {u"ModuleDiagram", u"17", 16},
        {u"ModuleDiagram", u"9", 9},         {u"DefaultCodepage", u"99999", 0},
        {u"DefaultCodepage", u"1251", 1251}, {u"DefaultCodepage", u"65001", 65001},
        {u"DefaultCodepage", u"42", 0},      {u"DefaultCodepage", u"-8", 0},
        {u"Hotkey", u"1601", 1601},
    };
    for (const auto& [key, text, expected] : cases) {
        // Leaves the value under test as the single one stored, so no earlier case can influence
        // the load.
        Clear();
        Store(u"Options", key, text);
        OptionsModule::LoadOptions();
        const ProgramOptions& o = OptionsModule::Options();
        // Comparing the char16_t pointers would compare addresses; a string compares the text.
        const std::u16string name = key;
        // A key without a branch of its own is read as DefaultCodepage, so a new key in the table
        // needs a new branch here.
        const int32_t loaded = name == u"ReportFormat"         ? o.ReportFormat
                               : name == u"ModuleDiagramStyle" ? o.ModuleDiagramStyle
                               : name == u"ModuleDiagram"      ? o.ModuleDiagram
                               : name == u"Hotkey"             ? o.Hotkey
                                                               : o.DefaultCodepage;
        EXPECT_EQ(loaded, expected) << ToUtf8(name) << " = " << ToUtf8(text);
    }
    Clear();
    Store(u"Options", u"UseModuleName", u"False");
    Store(u"Options", u"IgnoreLateBound", u"True");
    Store(u"Options", u"Footer", u"%p");
    Store(u"General", u"DazavazDirectory", u"/home/vb/projects");
    // A flag may be stored as a number as well as a word: -1 loads as true. Both directory values
    // live in "General", not in "Options".
    Store(u"General", u"FixedDirectory", u"-1");
    OptionsModule::LoadOptions();
    EXPECT_FALSE(OptionsModule::Options().UseModuleName);
    EXPECT_TRUE(OptionsModule::Options().IgnoreLateBound);
    EXPECT_EQ(OptionsModule::Options().Footer, u"%p");
    EXPECT_EQ(OptionsModule::Options().DazavazDirectory, u"/home/vb/projects");
    EXPECT_TRUE(OptionsModule::Options().FixedDirectory);
}

TEST_F(OptionsModuleTest, CodeViewColoursFallBackToTheirDefaults) {
    const HypertextSettings defaults = OptionsModule::DefaultHypertextOptions();
    // System colours have the high bit set and so are negative as int32_t: 0x80000005 is
    // -2147483643, the very text stored for it in the table below.
    EXPECT_EQ(defaults.Color(-1), static_cast<int32_t>(0x80000005u));
    EXPECT_EQ(defaults.Color(0), static_cast<int32_t>(0x80000008u));
    EXPECT_EQ(defaults.Color(5), RGB(148, 87, 67));
    EXPECT_EQ(defaults.Color(25), RGB(255, 0, 0));
    // index, stored text, loaded colour
    const std::tuple<int, const char16_t*, int32_t> cases[] = {
        {5, u"16777216", RGB(148, 87, 67)},                       // 0x1000000: no colour
        {-1, u"-2147483643", static_cast<int32_t>(0x80000005u)},  // a system colour stays
        {-1, u"-2147483623", static_cast<int32_t>(0x80000005u)},  // 0x80000019: no system colour
        {4, u"16777216", RGB(0, 128, 128)},
        {4, u"255", RGB(255, 0, 0)},
        {3, u"purple", RGB(128, 0, 128)},
        {25, u"0", 0},
    };
    // 16777216 is one more than 0xFFFFFF, the largest plain colour, so the default of that index
    // comes back. Red is the lowest byte, which makes 255 pure red. A stored 0 is a real colour
    // and is not mistaken for a missing value.
    for (const auto& [index, text, expected] : cases) {
        Clear();
        Store(u"Options\\Hypertext", u"Color" + FromUtf8(std::to_string(index)), text);
        EXPECT_EQ(OptionsModule::LoadHypertextOptions().Color(index), expected)
            << index << " " << ToUtf8(text);
    }
    // Colour 15 always follows colour 21, whatever is stored for 15.
    Clear();
    // The 255 is ignored and the default of colour 21 comes back. Once 65280 (0x00FF00, green) is
    // stored for 21, both indexes give it.
    Store(u"Options\\Hypertext", u"Color15", u"255");
    EXPECT_EQ(OptionsModule::LoadHypertextOptions().Color(15), RGB(92, 88, 163));
    Store(u"Options\\Hypertext", u"Color21", u"65280");
    EXPECT_EQ(OptionsModule::LoadHypertextOptions().Color(15), RGB(0, 255, 0));
    EXPECT_EQ(OptionsModule::LoadHypertextOptions().Color(21), RGB(0, 255, 0));
    Store(u"Options\\Hypertext", u"LineNums", u"False");
    Store(u"Options\\Hypertext", u"CopyLineNums", u"True");
    EXPECT_FALSE(OptionsModule::LoadHypertextOptions().LineNums);
    EXPECT_TRUE(OptionsModule::LoadHypertextOptions().CopyLineNums);
}

TEST_F(OptionsModuleTest, SavingDefaultColoursDeletesTheirValues) {
    // Color() gives a reference, so the assignments below change this local copy; nothing is
    // stored before the save.
    HypertextSettings changed = OptionsModule::DefaultHypertextOptions();
    changed.Color(7) = RGB(1, 2, 3);
    changed.Color(-1) = RGB(250, 250, 250);
    changed.StrikeOutDead = false;
    OptionsModule::SaveHypertextOptions(changed);
    // Red is the low byte: 1 + 2 * 256 + 3 * 65536 = 197121.
    EXPECT_EQ(Stored(u"Options\\Hypertext", u"Color7"), u"197121");
    EXPECT_EQ(Stored(u"Options\\Hypertext", u"Color-1"), u"16448250");
    EXPECT_EQ(Stored(u"Options\\Hypertext", u"StrikeOutDead"), u"False");
    // A colour equal to its default is not written, and the load below fills it in again, so the
    // round trip still gives an equal record.
    EXPECT_FALSE(Stored(u"Options\\Hypertext", u"Color5"));
    EXPECT_EQ(OptionsModule::LoadHypertextOptions(), changed);

    // Puts a value under every colour key first, so that the save must delete them; merely
    // skipping the defaults would leave them behind.
    for (int i = HypertextSettings::kFirstColor; i <= HypertextSettings::kLastColor; ++i)
        Store(u"Options\\Hypertext", u"Color" + FromUtf8(std::to_string(i)), u"1");
    OptionsModule::SaveHypertextOptions(OptionsModule::DefaultHypertextOptions());
    for (const auto& [name, value] : SettingsStore::Instance().ReadSection(u"Options\\Hypertext"))
        EXPECT_NE(name.substr(0, 5), u"Color") << ToUtf8(name);
    // No colour is left, so these four are the other settings, which stay stored even at their
    // defaults.
    EXPECT_EQ(SettingsStore::Instance().ReadSection(u"Options\\Hypertext").size(), 4u);
}

TEST_F(OptionsModuleTest, SaveWritesTheProgramOptionsButNotTheDirectory) {
    // SaveOptions takes no argument and reads the shared record, so the test has to change that
    // record through a reference.
    ProgramOptions& options = OptionsModule::Options();
    options = OptionsModule::DefaultOptions();
    options.ReportFormat = 6;
    options.DefaultCodepage = 1250;
    options.UseModuleName = false;
    options.Footer = u"%n";
    options.FixedDirectory = true;
    // Set to a recognisable path so that a save which wrote it would be caught below.
    options.DazavazDirectory = u"/somewhere";
    OptionsModule::SaveOptions();
    EXPECT_EQ(Stored(u"Options", u"ReportFormat"), u"6");
    EXPECT_EQ(Stored(u"Options", u"DefaultCodepage"), u"1250");
    EXPECT_EQ(Stored(u"Options", u"UseModuleName"), u"False");
    EXPECT_EQ(Stored(u"Options", u"Footer"), u"%n");
    EXPECT_EQ(Stored(u"General", u"FixedDirectory"), u"True");
    EXPECT_FALSE(Stored(u"General", u"DazavazDirectory"));
    // Written as the code-view dialog writes them, not by SaveOptions.
    EXPECT_FALSE(Stored(u"Options\\Hypertext", u"LineNums"));
    // Wipes the record in memory, so the values checked after the load can come just from the
    // store.
    options = ProgramOptions{};
    OptionsModule::LoadOptions();
    EXPECT_EQ(options.ReportFormat, 6);
    EXPECT_EQ(options.DefaultCodepage, 1250);
    EXPECT_FALSE(options.UseModuleName);
}

}  // namespace
}  // namespace codrovan
