// INI files as the profile functions read and write them, and copies between INI files and the
// settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/IniFile.h"
#include "common/Profile32INI.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "platform/tests/ScratchDir.h"

namespace codrovan {
namespace {

using Values = std::vector<std::pair<std::u16string, std::u16string>>;

TEST(IniFile, ReadsAsTheProfileFunctionsDo) {
    const IniFile ini = IniFile::Parse(
        u"Orphan=before any section\r\n"
        u"; a comment\r\n"
        u"[ Main ]\r\n"
        u"  Key = spaced value  \r\n"
        u"Quoted=\" kept blanks \"\r\n"
        u"key=second is ignored\r\n"
        u"no equals sign\r\n"
        u"=no name\r\n"
        u"Empty=\n"
        u"[main]\r\n"
        u"Later=joins the first section\r\n"
        u"[Other]\r\n"
        u"Key=other");
    struct Case {
        std::u16string section, key;
        std::optional<std::u16string> value;
    };
    const Case cases[] = {
        {u"MAIN", u"KEY", u"spaced value"}, {u"Main", u"Quoted", u" kept blanks "}, {u"Main", u"Empty", u""},
        {u"Main", u"Later", u"joins the first section"}, {u"Other", u"key", u"other"}, {u"Main", u"Orphan", std::nullopt},
        {u"Main", u"no equals sign", std::nullopt},     {u"Missing", u"Key", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.Get(c.section, c.key), c.value) << ToUtf8(c.section + u"/" + c.key);
    EXPECT_EQ(ini.Section(u"main"),
              (Values{{u"Key", u"spaced value"}, {u"Quoted", u" kept blanks "}, {u"Empty", u""}, {u"Later", u"joins the first section"}}));
}

TEST(IniFile, SavesInAnsiOrUtf8AndReplacesTheFileWhole) {
    testing::ScratchDir dir;
    IniFile ini;
    ini.Set(u"S", u"Name", u"Prüfung");
    ini.Set(u"S", u"name", u"Prüfung 2");  // the same key, whatever its letter case
    ini.Save(dir.U16("ansi.ini"));
    EXPECT_EQ(dir.Read("ansi.ini"), "[S]\r\nName=Pr\xFC" "fung 2\r\n");
    ini.Set(u"T", u"Wide", u"日本");
    ini.Save(dir.U16("ansi.ini"));
    EXPECT_EQ(dir.Read("ansi.ini"), "\xEF\xBB\xBF[S]\r\nName=Pr\xC3\xBC" "fung 2\r\n[T]\r\nWide=\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    EXPECT_EQ(IniFile::Load(dir.U16("ansi.ini")).Get(u"T", u"Wide"), u"日本");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // A failed save raises and leaves the file as it was.
    dir.Write("plain", "x");
    try {
        ini.Save(dir.U16("plain/x.ini"));
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 76);
        EXPECT_EQ(e.Source(), "IniFile.Save");
    }
}

TEST(Profile32INI, ReadsWritesAndCopies) {
    testing::ScratchDir dir;
    const std::u16string file = dir.U16("filter.ini");
    dir.Write("filter.ini", "[Sec]\r\nNumber=42abc\r\nNegative=-7\r\nWord=abc\r\nLong=" + std::string(300, 'x') + "\r\n");
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Number", 5, file), 42);
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Negative", 5, file), -7);
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Word", 5, file), 0);
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Missing", 5, file), 5);
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Missing", u"default", file), u"default");
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Long", u"", file).size(), 255u);
    EXPECT_TRUE(Profile32INI::WriteINIValue(u"Sec", u"Number", u"1", file));
    EXPECT_EQ(Profile32INI::ReadINIValue(u"Sec", u"Number", 5, file), 1);
    EXPECT_FALSE(Profile32INI::WriteINIValue(u"Sec", u"Number", u"1", dir.U16("filter.ini/sub.ini")));

    SettingsStore store(dir.Native("settings.ini"));
    dir.Write("in.ini", "[Filter]\r\nName=Mine\r\nEnabled5=True\r\nEvil\\Key=1\r\nA/B=2\r\nC=D=3\r\n");
    EXPECT_FALSE(Profile32INI::CopyINIToRegistry(store, u"Filter", u"Copied", dir.U16("in.ini")));
    EXPECT_EQ(store.ReadSection(u"Copied"), (Values{{u"Name", u"Mine"}, {u"Enabled5", u"True"}, {u"C", u"D=3"}}));
    EXPECT_TRUE(Profile32INI::CopyRegistryToINI(store, u"Copied", u"Out", dir.U16("out.ini")));
    EXPECT_EQ(dir.Read("out.ini"), "[Out]\r\nName=Mine\r\nEnabled5=True\r\nC=D=3\r\n");
    for (const char16_t* name : {u"Name", u"Enabled5", u"Flag16"}) EXPECT_TRUE(Profile32INI::IsSafeSettingName(name));
    for (const std::u16string& name : std::vector<std::u16string>{u"", u"a\\b", u"a/b", u"a=b", u"a\nb", u"a\rb",
                                                                   std::u16string(u"a\0b", 3)})
        EXPECT_FALSE(Profile32INI::IsSafeSettingName(name)) << ToUtf8(name);
}

}  // namespace
}  // namespace codrovan
