/*
 * Saves naming standards to the settings store and to .std files, loads them back, and compares
 * the result with the raw stored values or the bytes on disk. The fixture empties the Namewarden
 * settings before each test and supplies a scratch directory and scripted prompts. An answer is
 * queued before the call that shows a box, and ExpectPrompts afterwards lists the boxes shown
 * since the last such check. Where Save and Load take a toFile flag, true means the text is a path
 * and false that it is a name in the settings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "passes/naming/Namewarden.h"
#include "passes/naming/Standards.h"
#include "platform/SettingsStore.h"
#include "platform/Trash.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using Values = std::vector<std::pair<std::u16string, std::u16string>>;

std::u16string Fixture(std::string_view name) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/" + std::string(name));
}

std::u16string Incompatible(std::u16string_view name) {
    return u"The naming standard is incompatible with this version of Codrovan.\r\n" + std::u16string(name);
}

class StandardsStorageTest : public ::testing::Test {
  protected:
    // The store is one instance shared by the whole process, so values from an earlier test would
    // otherwise turn up here, such as the selected standard that MissingNamesAndStandards sets
    // after expecting the default.
    void SetUp() override { store.DeleteSection(u"Options\\Namewarden"); }
    // The hook is static, while the lambda that SavingAnIncompatibleStandardAsksFirst installs
    // refers to a local vector. Left in place, it would write to a destroyed vector at the next
    // save.
    void TearDown() override { Namewarden::SetStandardSavedHook(nullptr); }

    Values Stored(std::u16string_view name, std::u16string_view section) {
        return store.ReadSection(Namewarden::StandardSection(name) + u"\\" + std::u16string(section));
    }
    std::vector<std::u16string> Keys(const Standards& standard) {
        std::vector<std::u16string> keys;
        for (int32_t nr = 1; nr <= standard.RecordCount(); ++nr) keys.push_back(standard.Record(nr).Key);
        return keys;
    }

    SettingsStore& store = SettingsStore::Instance();
    ScriptedPrompts prompts;
    testing::ScratchDir dir;
};

TEST_F(StandardsStorageTest, BothFormsHoldTheSameValuesInTheirOrder) {
    Standards standard;
    standard.Add(u"hWnd", u"", u"", NamingRecordKind::Ignore);
    standard.Save(u"Mine", false);
    const Values rec = Stored(u"Mine", u"Rec");
    ASSERT_EQ(rec.size(), 106u);
    // A record is stored under its key as kind;prefixes;suffixes;built-in, with -1 for a built-in
    // record and 0 for one the user added. "2;flb,fil;;-1" is thus kind 2 with two prefixes, no
    // suffix, built in.
    EXPECT_EQ(rec.front(), (Values::value_type{u"Global", u"0;g;;-1"}));
    EXPECT_EQ(rec[20], (Values::value_type{u"FileListBox", u"2;flb,fil;;-1"}));
    EXPECT_EQ(rec.back(), (Values::value_type{u"hWnd", u"5;;;0"}));
    EXPECT_EQ(Stored(u"Mine", u"General"), (Values{{u"Version", u"2"}}));
    const Values misc = Stored(u"Mine", u"Misc");
    ASSERT_EQ(misc.size(), 18u);
    EXPECT_EQ(misc.front(), (Values::value_type{u"CheckConsts", u"0"}));
    EXPECT_EQ(misc[9], (Values::value_type{u"MenuCumu", u"False"}));
    EXPECT_EQ(misc.back(), (Values::value_type{u"IgnoreArrayType", u"False"}));

    // The export of the defaults is the hand-written file, byte for byte.
    Standards defaults;
    defaults.SaveToFile(dir.U16("default.std"));
    // Opened in binary mode, so that line ends and the encoding of the text count in the
    // comparison.
    std::ifstream fixture(std::string(CODROVAN_FIXTURES) + "/default.std", std::ios::binary);
    EXPECT_EQ(dir.Read("default.std"), std::string(std::istreambuf_iterator<char>(fixture), {}));
}

TEST_F(StandardsStorageTest, AStandardComesBackAsItWasSaved) {
    Standards standard;
    standard.Restore(StandardStyle::VBNet, false);
    standard.Add(u"Donn\u00E9es", u"dn;x", u"", NamingRecordKind::Type);
    // The new record is the last one, so RecordCount() is its number. The prefixes "dn;x" are
    // replaced, and the semicolon in "p1;p2" becomes a comma, since semicolons separate the fields
    // of a stored record.
    standard.SaveRecord(u"p1;p2", u"", standard.RecordCount());
    // Removing only marks the record as deleted. It still counts here but is not saved, hence the
    // one record fewer after loading.
    standard.Remove(standard.Add(u"Gone", u"", u"", NamingRecordKind::Ignore));
    standard.Switches.CheckParams = CheckLevel::TestPrivateOnly;
    standard.Switches.ProperCase = true;
    standard.Switches.ScopeBeforeType = false;
    for (bool toFile : {true, false}) {
        const std::u16string name = toFile ? dir.U16("round trip.std") : u"Round trip";
        standard.Save(name, toFile);
        Standards loaded;
        EXPECT_TRUE(loaded.Load(name, toFile, true));
        EXPECT_EQ(loaded.Switches, standard.Switches);
        ASSERT_EQ(loaded.RecordCount(), standard.RecordCount() - 1);
        EXPECT_EQ(loaded.Record(loaded.RecordCount()).Key, u"Donn\u00E9es");
        EXPECT_EQ(loaded.Record(loaded.RecordCount()).PrefixList, (Standards::AffixList{u"p1", u"p2"}));
        EXPECT_FALSE(loaded.Record(loaded.RecordCount()).BuiltIn);
        EXPECT_TRUE(loaded.Record(1).BuiltIn);
    }
    // The file holds one byte for the accented letter, E9. The literal is split because the "e"
    // after it would be read as another hex digit of the escape.
    EXPECT_NE(dir.Read("round trip.std")
                  .find("Donn\xE9"
                        "es=1;p1,p2;;0\r\n"),
              std::string::npos);
    prompts.ExpectPrompts({});
}

TEST_F(StandardsStorageTest, VersionsOtherThanTwoWarnAndLoadNothing) {
    struct Case {
        std::string file;
        bool warns;
    };
    for (const Case& c :
         {Case{"version25.std", false}, Case{"version3.std", true}, Case{"nogeneral.std", true}}) {
        Standards standard;
        if (c.warns) prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_EQ(standard.LoadFromFile(Fixture(c.file)), !c.warns) << c.file;
        EXPECT_EQ(standard.IncompatibleVersion, c.warns);
        // A refused load leaves the standard empty: even the defaults it was built with are gone.
        EXPECT_EQ(standard.RecordCount(), c.warns ? 0 : 2) << c.file;
        if (c.warns)
            prompts.ExpectPrompts({Prompt::Message(u"Namewarden", Incompatible(Fixture(c.file)),
                                                   MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        else
            EXPECT_TRUE(standard.Switches.ProperCase);
    }
    // Without warnings another version is read anyway and remembered as incompatible.
    Standards quiet;
    // The last argument turns warnings off. The load then succeeds, and only IncompatibleVersion
    // tells that the version did not fit.
    EXPECT_TRUE(quiet.Load(Fixture("version3.std"), true, false));
    EXPECT_TRUE(quiet.IncompatibleVersion);
    EXPECT_EQ(Keys(quiet), (std::vector<std::u16string>{u"Global", u"Integer"}));
    prompts.ExpectPrompts({});
}

TEST_F(StandardsStorageTest, RecordValuesWithFieldsMissingOrOdd) {
    Standards standard;
    EXPECT_TRUE(standard.LoadFromFile(Fixture("oddrecords.std")));
    // The second "TextBox" (differing only in case) is dropped.
    EXPECT_EQ(Keys(standard),
              (std::vector<std::u16string>{u"Global", u"NoSemicolon", u"Bare", u"NoFourth", u"Zero",
                                           u"MinusOne", u"Seven", u"TextBox", u"Donn\u00E9e", u"KindSeven"}));
    struct Case {
        int32_t nr;
        int32_t kind;
        std::u16string prefixes, suffixes;
        bool builtIn;
    };
    // Odd values still load: record 3 comes out as kind 0 without affixes, and record 10 keeps
    // kind 7, which is beyond the known kinds and so is compared as a number.
    for (const Case& c :
         {Case{2, 1, u"", u"", false}, Case{3, 0, u"", u"", false}, Case{4, 1, u"x", u"y", false},
          Case{5, 1, u"z", u"", false}, Case{6, 1, u"m", u"", true}, Case{7, 5, u"", u"", true},
          Case{8, 2, u"txt", u"", true}, Case{10, 7, u"k", u"", false}}) {
        const NamingRecord& record = standard.Record(c.nr);
        EXPECT_EQ(static_cast<int32_t>(record.Kind), c.kind) << ToUtf8(record.Key);
        EXPECT_EQ(record.Prefixes, c.prefixes) << ToUtf8(record.Key);
        EXPECT_EQ(record.Suffixes, c.suffixes) << ToUtf8(record.Key);
        EXPECT_EQ(record.BuiltIn, c.builtIn) << ToUtf8(record.Key);
    }
    // Modules take a stored 1 as Ignore, whereas CheckVars=1 in large.std, further down, loads as
    // TestPrivateOnly: what a level means depends on the switch.
    EXPECT_EQ(standard.Switches.CheckModules, CheckLevel::Ignore);  // stored as 1
    EXPECT_EQ(standard.Switches.CheckVars, CheckLevel::TestPrivateOnly);
    EXPECT_TRUE(standard.Switches.ConstALLCAPS);
    EXPECT_TRUE(standard.Switches.IgnoreArrayType);
    EXPECT_TRUE(standard.Switches.CheckScope);  // missing: the default
    // An array name with IgnoreArrayType and no "Array" record: any type part.
    std::u16string text;
    standard.Prepare();
    EXPECT_TRUE(standard.CheckValid(NameKind::Variable, u"list", NameScope::Local, true, u"NoFourth",
                                    VBVersionCode::VB6, text));
    // The same name and type without the array flag must carry prefix x or suffix y from record 4,
    // and "list" has neither.
    EXPECT_FALSE(standard.CheckValid(NameKind::Variable, u"list", NameScope::Local, false, u"NoFourth",
                                     VBVersionCode::VB6, text));
    EXPECT_EQ(text, u"Valid: <list>y, x<list>");
}

// A record whose kind or built-in flag is a number no Double holds is damaged, as one whose kind
// is outside a Long: it is left out, the load says it failed, and the other records load.
TEST_F(StandardsStorageTest, RecordsWithNumbersTooLargeAreLeftOut) {
    // Global fails on its kind, Flag on its built-in flag, and Wide because 3e9 is above
    // 2147483647, the largest Long. Only Local is in range throughout.
    dir.Write("large.std",
              "[General]\r\nVersion=2\r\n[Rec]\r\nGlobal=99999e999999\r\nFlag=1;x;y;1e999\r\n"
              "Wide=3e9;w;;0\r\nLocal=1;loc;;1\r\n[Misc]\r\nCheckVars=1\r\n");
    Standards standard;
    EXPECT_FALSE(standard.Load(dir.U16("large.std"), true, false));
    EXPECT_EQ(Keys(standard), std::vector<std::u16string>{u"Local"});
    EXPECT_EQ(standard.Record(1).Prefixes, u"loc");
    EXPECT_TRUE(standard.Record(1).BuiltIn);
    EXPECT_EQ(standard.Switches.CheckVars, CheckLevel::TestPrivateOnly);
}

TEST_F(StandardsStorageTest, ThreeThousandRecordsLoadWhole) {
    std::string text = "[General]\r\nVersion=2\r\n[Rec]\r\n";
    for (int i = 0; i < 3000; ++i) text += "IgnoredName" + std::to_string(i) + "=5;;;0\r\n";
    // The text has to exceed 32,767 bytes, the largest signed 16-bit value, so that a read cut off
    // at that size would lose records and fail the count below.
    ASSERT_GT(text.size(), 32767u);
    dir.Write("many.std", text);
    Standards standard;
    EXPECT_TRUE(standard.LoadFromFile(dir.U16("many.std")));
    EXPECT_EQ(standard.RecordCount(), 3000);
    EXPECT_EQ(standard.Record(3000).Key, u"IgnoredName2999");
}

TEST_F(StandardsStorageTest, SavingReplacesWhatWasStored) {
    Standards standard;
    const int32_t user = standard.Add(u"MyGrid", u"mg", u"", NamingRecordKind::Control);
    standard.Save(u"S", false);
    EXPECT_EQ(Stored(u"S", u"Rec").size(), 106u);
    standard.Remove(user);
    // The second save under the same name must drop the stored MyGrid value, not merely write the
    // remaining records over the old ones.
    standard.Save(u"S", false);
    EXPECT_EQ(Stored(u"S", u"Rec").size(), 105u);

    // A file save sends the old file to the Trash first.
    dir.Write("old.std", "old");
    standard.SaveToFile(dir.U16("old.std"));
    EXPECT_EQ(dir.Read("old.std").substr(0, 9), "[General]");
    std::ifstream trashed(Trash::Folder() + "/files/old.std", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(trashed), {}), "old");

    struct Case {
        std::u16string path;
        int number;
        std::string description;
    };
    dir.MakeDir("locked");
    ::chmod(dir.Native("locked").c_str(), 0500);
    // The numbers are VB run-time errors: 58 for the relative path, 76 for a folder that does not
    // exist, 70 for denied permission. An empty description leaves source and text unchecked.
    for (const Case& c : {Case{u"relative.std", 58, "Cannot delete existing file: relative.std"},
                          Case{dir.U16("missing/x.std"), 76, ""}, Case{dir.U16("locked/x.std"), 70, ""}}) {
        if (c.number == 70 && ::geteuid() == 0) continue;  // root writes anywhere
        try {
            standard.Save(c.path, true);
            ADD_FAILURE() << "saved " << ToUtf8(c.path);
        } catch (const VBError& error) {
            EXPECT_EQ(error.Number(), c.number) << ToUtf8(c.path);
            if (!c.description.empty()) {
                EXPECT_EQ(error.Source(), "Standards.Save");
                EXPECT_EQ(error.Description(), c.description);
            }
        }
    }
    ::chmod(dir.Native("locked").c_str(), 0700);
}

TEST_F(StandardsStorageTest, NamesAreOpaqueKeys) {
    Standards standard;
    standard.Save(u"x", false);
    // Joined without escaping, the section of "x\Rec" would be the one that holds the records of
    // "x". Each name needs a section of its own.
    standard.Save(u"x\\Rec", false);
    standard.Save(u"50%", false);
    EXPECT_EQ(Stored(u"x", u"Rec").size(), 105u);
    EXPECT_EQ(Stored(u"x\\Rec", u"Rec").size(), 105u);
    Namewarden::DeleteStandard(u"x\\Rec");
    EXPECT_EQ(Stored(u"x", u"Rec").size(), 105u);
    EXPECT_TRUE(Stored(u"x\\Rec", u"Rec").empty());
    // Stored again to test the other direction: deleting "x" must not take along a name that
    // begins with "x\".
    standard.Save(u"x\\Rec", false);
    Namewarden::DeleteStandard(u"x");
    EXPECT_TRUE(Stored(u"x", u"Rec").empty());
    EXPECT_EQ(Stored(u"x\\Rec", u"Rec").size(), 105u);
    // An empty name is refused and deletes nothing.
    EXPECT_THROW(standard.Save(u"", false), VBError);
    Namewarden::DeleteStandard(u"");
    EXPECT_EQ(Stored(u"50%", u"Rec").size(), 105u);
}

TEST_F(StandardsStorageTest, SavingAnIncompatibleStandardAsksFirst) {
    // A standard stored by another version, read without warnings.
    store.Write(Namewarden::StandardSection(u"Old") + u"\\General", u"Version", u"3");
    store.Write(Namewarden::StandardSection(u"Old") + u"\\Rec", u"Global", u"0;glob;;-1");
    std::vector<std::u16string> noted;
    Namewarden::SetStandardSavedHook([&](const Standards& s) { noted.push_back(s.Name); });
    const std::u16string question =
        u"You're going to overwrite an existing naming standard with settings that may be incompatible with "
        u"another version of Codrovan. Would you like to save with another name?";
    const Prompt ask =
        Prompt::Message(u"Namewarden", question, MsgBoxIcon::None, MsgBoxButtons::vbYesNoCancel);

    Standards standard;
    // Loaded without warnings, the standard keeps its incompatible mark, and that mark makes the
    // save ask.
    EXPECT_TRUE(standard.LoadFromRegistry(u"Old", false));
    ASSERT_TRUE(standard.IncompatibleVersion);
    prompts.Answer(MsgBoxResult::vbCancel);
    // Cancel reports false and saves nothing; the hook is not called either, as the final list of
    // noted names shows.
    EXPECT_FALSE(standard.SaveToRegistry(u"Old", false));
    prompts.ExpectPrompts({ask});

    // Yes leads to the input box for another name. The standard takes that name and loses its
    // incompatible mark, and "Old" stays at version 3.
    prompts.Answer(MsgBoxResult::vbYes).AnswerInput(u"New");
    EXPECT_TRUE(standard.SaveToRegistry(u"Old", false));
    prompts.ExpectPrompts({ask, Prompt::Input(u"Namewarden", u"Name standard as:")});
    EXPECT_EQ(standard.Name, u"New");
    EXPECT_FALSE(standard.IncompatibleVersion);
    EXPECT_EQ(Stored(u"New", u"Rec"), (Values{{u"Global", u"0;glob;;-1"}}));
    EXPECT_EQ(Stored(u"Old", u"General"), (Values{{u"Version", u"3"}}));

    EXPECT_TRUE(standard.LoadFromRegistry(u"Old", false));
    prompts.Answer(MsgBoxResult::vbNo);
    // No keeps the name. With an empty argument the name set by the load, "Old", is used, and its
    // stored version becomes 2.
    EXPECT_TRUE(standard.SaveToRegistry(u"", false));
    prompts.ExpectPrompts({ask});
    EXPECT_EQ(Stored(u"Old", u"General"), (Values{{u"Version", u"2"}}));
    EXPECT_EQ(store.ReadSection(u"Options\\Namewarden\\Standards"),
              (Values{{u"New", u"New"}, {u"Old", u"Old"}}));
    EXPECT_EQ(noted, (std::vector<std::u16string>{u"New", u"Old"}));
}

TEST_F(StandardsStorageTest, MissingNamesAndStandards) {
    EXPECT_EQ(Namewarden::GetSelectedStandard(), u"Default");
    Namewarden::SetSelectedStandard(u"Company");
    EXPECT_EQ(Namewarden::GetSelectedStandard(), u"Company");
    // A standard that is not stored leaves the defaults, without a word when warnings are off.
    Standards standard;
    // Unlike a file refused with a warning, a missing standard keeps the 105 default records,
    // though it is marked incompatible.
    EXPECT_FALSE(standard.LoadFromRegistry(u"Company", false));
    EXPECT_EQ(standard.RecordCount(), 105);
    EXPECT_TRUE(standard.IncompatibleVersion);
    // Without a name the user is asked; no answer does nothing.
    Standards unnamed;
    // One cancelled box for each of the three calls below. The two loads report false, and the
    // save simply returns without throwing.
    prompts.CancelInput().CancelInput().CancelInput();
    EXPECT_FALSE(unnamed.LoadFromRegistry(u"", true));
    EXPECT_FALSE(unnamed.LoadFromFile());
    unnamed.SaveToFile();
    prompts.ExpectPrompts({Prompt::Input(u"Codrovan", u"Load from"), Prompt::Input(u"Codrovan", u"Load from"),
                           Prompt::Input(u"Codrovan", u"Save as")});
}

}  // namespace
}  // namespace codrovan
