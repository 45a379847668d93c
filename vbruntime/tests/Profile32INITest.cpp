/*
 * Checks reading, writing and copying of INI files, down to the bytes on disk. Section and key
 * names match whatever their letter case, and the first of several equal names wins. Text is
 * Windows-1252 unless the file has a UTF-8 mark or a value needs it. Single values go through free
 * functions, while IniDocument collects changes in memory until Save; the last tests move sections
 * between INI files and a SettingsStore.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/ScratchDir.h"
#include "vbruntime/Profile32INI.h"

namespace codrovan {
namespace {

using namespace Profile32INI;

class Profile32INITest : public ::testing::Test {
  protected:
    testing::ScratchDir dir;
    // Initialised from dir, so it must stay declared after it. The file itself does not exist
    // until a test writes it.
    std::u16string file = dir.U16("my.ini");
};

TEST_F(Profile32INITest, ReadsValuesInTheTypeOfTheirDefault) {
    // Windows-1252 text (0xE9 is e acute), CR LF, blanks around names, a comment and a repeated key.
    dir.Write("my.ini",
              "; comment\r\n[Misc]\r\n  Flag0 = 0\r\nFlagFalse=FALSE\r\nFlagEmpty=\r\nFlagYes=yes\r\n"
              "Int=2.5\r\nNeg=-12x\r\nNone=abc\r\nText = caf\xE9 \r\nflag0=1\r\n"
              "Big=40000\r\n[misc]\r\nLater=1\r\n");
    struct Case {
        std::u16string key;
        bool flagDefault, flag;
    };
    // Flag0 appears twice, and the first, 0, is the one read. An empty flag gives the default, so
    // it is tried with both; a missing key does the same.
    for (const Case& c :
         {Case{u"FLAG0", true, false}, Case{u"FlagFalse", true, false}, Case{u"FlagEmpty", true, true},
          Case{u"FlagEmpty", false, false}, Case{u"FlagYes", false, true}, Case{u"Missing", true, true}})
        EXPECT_EQ(ReadINIValue(u"MISC", c.key, c.flagDefault, file), c.flag) << ToUtf8(c.key);
    // 2.5 becomes 2, and -12x below is read up to the first character that is no part of a number.
    EXPECT_EQ(ReadINIValue(u"Misc", u"Int", int16_t{0}, file), 2);
    EXPECT_EQ(ReadINIValue(u"Misc", u"Neg", int16_t{0}, file), -12);
    // A key that is present but has no number gives 0; the default 7 is for a missing key or
    // section.
    EXPECT_EQ(ReadINIValue(u"Misc", u"None", int16_t{7}, file), 0);
    EXPECT_EQ(ReadINIValue(u"Misc", u"Missing", int16_t{7}, file), 7);
    EXPECT_EQ(ReadINIValue(u"Other", u"Int", int16_t{-1}, file), -1);
    // 40000 is above 32767 and throws, unlike text without a number, which gives 0.
    EXPECT_THROW(ReadINIValue(u"Misc", u"Big", int16_t{0}, file), VBError);
    EXPECT_EQ(ReadINIValue(u"Misc", u"Text", u"", file), u"caf\u00E9");
    EXPECT_EQ(ReadINIValue(u"Misc", u"Missing", u"dflt", file), u"dflt");
    // The first section of a name is the one read.
    EXPECT_EQ(ReadINIValue(u"Misc", u"Later", u"-", file), u"-");
    // Ten entries: the repeated flag0 counts, the comment line and the second misc section do not.
    EXPECT_EQ(ReadINISection(u"misc", file).size(), 10u);
    EXPECT_EQ(ReadINISection(u"misc", file)[8], (std::pair<std::u16string, std::u16string>{u"flag0", u"1"}));
    EXPECT_TRUE(ReadINISection(u"Nothing", dir.U16("missing.ini")).empty());
}

TEST_F(Profile32INITest, WritesCreateTheFileAndSectionAndKeepOtherLines) {
    // The file does not exist yet, so this write creates it along with its section.
    WriteINIValue(u"General", u"Version", u"2", file);
    EXPECT_EQ(dir.Read("my.ini"), "[General]\r\nVersion=2\r\n");
    dir.Write("my.ini", "; kept\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    WriteINIValue(u"a", u"X", u"3", file);
    // A new key goes after the last entry of its section, before the blank line that separates it
    // from B. The accented letter is written as the single byte 0xE9.
    WriteINIValue(u"A", u"z", u"caf\u00E9", file);
    // A section that does not exist yet is added at the end of the file.
    WriteINIValue(u"C", u"w", u"4", file);
    // A replaced value keeps its key's spelling.
    EXPECT_EQ(dir.Read("my.ini"), "; kept\r\n[A]\r\nx=3\r\nz=caf\xE9\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
    // A file with a byte-order mark stays in its encoding.
    dir.Write("utf8.ini", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n");
    // This Cyrillic letter has no place in Windows-1252, but the file already carries the UTF-8
    // mark, so it is stored as two bytes.
    WriteINIValue(u"S", u"n", u"\u0416", dir.U16("utf8.ini"));
    EXPECT_EQ(dir.Read("utf8.ini"), "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\nn=\xD0\x96\r\n");
    EXPECT_EQ(ReadINIValue(u"S", u"k", u"", dir.U16("utf8.ini")), u"\u00E9");
}

TEST_F(Profile32INITest, ASectionIsReadWholeBeyond32767Characters) {
    IniDocument doc;
    // Each line takes at least 21 characters, so 3000 of them go well past the limit in the name.
    for (int i = 0; i < 3000; ++i)
        doc.Set(u"Rec", u"IgnoredName" + std::u16string(1, u'A' + i % 26) + FromUtf8(std::to_string(i)),
                u"5;;;0");
    doc.Save(file);
    KeyValues rec = ReadINISection(u"Rec", file);
    ASSERT_EQ(rec.size(), 3000u);
    // The last index is 2999, and 2999 modulo 26 is 9, which gives the letter J. Finding this
    // entry shows that the end was not cut off.
    EXPECT_EQ(rec.back(), (std::pair<std::u16string, std::u16string>{u"IgnoredNameJ2999", u"5;;;0"}));
    EXPECT_GT(dir.Read("my.ini").size(), 32767u);
}

TEST_F(Profile32INITest, AFailedWriteIsReported) {
    struct Case {
        std::u16string path;
        int number;
    };
    // Mode 0500 below leaves the folder readable but lets no file be created in it; 0700 at the
    // end restores write access.
    dir.MakeDir("locked");
    ::chmod(dir.Native("locked").c_str(), 0500);
    bool root = ::geteuid() == 0;
    // A missing folder must give error 76 and a folder without write permission error 70.
    for (const Case& c : {Case{dir.U16("missing/x.ini"), 76}, Case{dir.U16("locked/x.ini"), 70}}) {
        if (root && c.number == 70) continue;  // root writes anywhere
        try {
            WriteINIValue(u"S", u"k", u"v", c.path);
            // Reached just when the write did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error for " << ToUtf8(c.path);
        } catch (const VBError& error) {
            // The source names the writing routine, so callers that show or log the error depend
            // on this text too.
            EXPECT_EQ(error.Number(), c.number);
            EXPECT_EQ(error.Source(), "Profile32INI.Write");
        }
    }
    ::chmod(dir.Native("locked").c_str(), 0700);
}

TEST_F(Profile32INITest, QuotedValuesLoseTheirQuotes) {
    // Quotes come off as a pair and protect the blanks inside them; a lone opening quote is part
    // of the value.
    dir.Write("q.ini", "[Main]\r\nQuoted=\" kept blanks \"\r\nHalf=\"open\r\n");
    EXPECT_EQ(ReadINIValue(u"Main", u"Quoted", u"", dir.U16("q.ini")), u" kept blanks ");
    EXPECT_EQ(ReadINIValue(u"Main", u"Half", u"", dir.U16("q.ini")), u"\"open");
}

TEST_F(Profile32INITest, SavesInAnsiOrUtf8AndReplacesTheFileWhole) {
    IniDocument ini;
    ini.Set(u"S", u"Name", u"Pr\u00fcfung");
    ini.Set(u"S", u"name", u"Pr\u00fcfung 2");  // the same key, whatever its letter case
    ini.Save(dir.U16("ansi.ini"));
    // The second Set replaced the value but kept the first spelling of the key. All characters fit
    // Windows-1252, so there is no mark and the u-umlaut is one byte.
    EXPECT_EQ(dir.Read("ansi.ini"),
              "[S]\r\nName=Pr\xFC"
              "fung 2\r\n");
    // These characters do not fit Windows-1252, so the whole file changes to UTF-8 with a mark,
    // and the umlaut saved before becomes two bytes.
    ini.Set(u"T", u"Wide", u"\u65e5\u672c");
    ini.Save(dir.U16("ansi.ini"));
    EXPECT_EQ(dir.Read("ansi.ini"),
              "\xEF\xBB\xBF[S]\r\nName=Pr\xC3\xBC"
              "fung 2\r\n[T]\r\nWide=\xE6\x97\xA5\xE6\x9C\xAC\r\n");
    // The loaded document is a temporary that lives to the end of this statement, so what Find
    // returns must be used within it.
    EXPECT_EQ(*IniDocument::Load(dir.U16("ansi.ini")).Find(u"T", u"Wide"), u"\u65e5\u672c");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(Profile32INITest, CopiesBetweenIniFilesAndSettingsRefusingUnsafeNames) {
    using Values = std::vector<std::pair<std::u16string, std::u16string>>;
    SettingsStore store(dir.Native("settings.ini"));
    dir.Write("in.ini",
              "[Filter]\r\nName=Mine\r\nEnabled5=True\r\nname=second\r\nEvil\\Key=1\r\nA/B=2\r\nC=D=3\r\n");
    // False reports that some names were refused, here the ones with a backslash and a slash; the
    // other entries are copied all the same.
    EXPECT_FALSE(CopyINIToRegistry(store, u"Filter", u"Copied", dir.U16("in.ini")));
    // The repeated name keeps its first value, Mine, and an entry is split at its first equals
    // sign, so C holds D=3.
    EXPECT_EQ(store.ReadSection(u"Copied"),
              (Values{{u"Name", u"Mine"}, {u"Enabled5", u"True"}, {u"C", u"D=3"}}));
    EXPECT_TRUE(CopyRegistryToINI(store, u"Copied", u"Out", dir.U16("out.ini")));
    EXPECT_EQ(dir.Read("out.ini"), "[Out]\r\nName=Mine\r\nEnabled5=True\r\nC=D=3\r\n");
    // out.ini is a file, so nothing can be created beneath it, and the failure comes back as
    // false, not as an exception.
    EXPECT_FALSE(CopyRegistryToINI(store, u"Copied", u"Out", dir.U16("out.ini/sub.ini")));
    for (const char16_t* name : {u"Name", u"Enabled5", u"Flag16"}) EXPECT_TRUE(IsSafeSettingName(name));
    // A slash or backslash could lead to another section, and an equals sign or line break would
    // change how the line is read back. The length is given for the last name because the zero
    // character would end the literal.
    for (const std::u16string& name : std::vector<std::u16string>{u"", u"a\\b", u"a/b", u"a=b", u"a\nb",
                                                                  u"a\rb", std::u16string(u"a\0b", 3)})
        EXPECT_FALSE(IsSafeSettingName(name)) << ToUtf8(name);
}

TEST_F(Profile32INITest, SectionNamesAndWholeFileCopies) {
    using Values = std::vector<std::pair<std::u16string, std::u16string>>;
    // A limit set file: its own section first, then the rule sections, one of them repeated.
    dir.Write("set.mtl",
              "[MTL Metric limits]\r\nName=Mine\r\n[Rule1]\r\nID=1001\r\nMax=5\r\n"
              "[Rule12]\r\nID=3001\r\nMin=1\r\n[rule1]\r\nID=9\r\n[A\\B]\r\nX=1\r\n");
    // The repeated rule1 is listed once, in its first spelling and place. Listing does not filter
    // names, so the one with a backslash is still here.
    EXPECT_EQ(ReadINISectionNames(dir.U16("set.mtl")),
              (std::vector<std::u16string>{u"MTL Metric limits", u"Rule1", u"Rule12", u"A\\B"}));
    // Sections without any keys are listed as well.
    dir.Write("plain.mtl", "[MTL Metric limits]\r\n[Rule1]\r\n[Rule12]\r\n");
    EXPECT_EQ(ReadINISectionNames(dir.U16("plain.mtl")),
              (std::vector<std::u16string>{u"MTL Metric limits", u"Rule1", u"Rule12"}));
    dir.Write("one.ini", "[A]\r\n");
    EXPECT_EQ(ReadINISectionNames(dir.U16("one.ini")), std::vector<std::u16string>{u"A"});
    dir.Write("empty.ini", "");
    EXPECT_TRUE(ReadINISectionNames(dir.U16("empty.ini")).empty());
    EXPECT_TRUE(ReadINISectionNames(dir.U16("missing.ini")).empty());

    SettingsStore store(dir.Native("settings.ini"));
    // The section that would reach outside the prefix is left out and reported.
    EXPECT_FALSE(CopyINIFileToRegistry(store, dir.U16("set.mtl"), u"Limits\\7", u"MTL Metric limits"));
    // The section named in the last argument is left out on request, so just the two rules arrive.
    EXPECT_EQ(store.EnumSubKeys(u"Limits\\7"), (std::vector<std::u16string>{u"Rule1", u"Rule12"}));
    // Keys come from the first Rule1, so ID is 1001 and not the 9 of the later rule1.
    EXPECT_EQ(store.ReadSection(u"Limits\\7\\Rule1"), (Values{{u"ID", u"1001"}, {u"Max", u"5"}}));
    EXPECT_EQ(store.ReadSection(u"Limits\\7\\Rule12"), (Values{{u"ID", u"3001"}, {u"Min", u"1"}}));
    EXPECT_TRUE(store.ReadSection(u"Limits\\7\\MTL Metric limits").empty());
    // A file that does not exist has nothing to copy, which counts as success and creates no
    // section.
    EXPECT_TRUE(CopyINIFileToRegistry(store, dir.U16("missing.ini"), u"Limits\\8", u""));
    EXPECT_TRUE(store.EnumSubKeys(u"Limits\\8").empty());
}

}  // namespace
}  // namespace codrovan
