/*
 * Loads registry export files and texts into a ClassesRoot store and checks which keys, values and
 * subkeys can be read back. Loads add up: a later file changes or removes what an earlier one
 * stored, until Clear. Keys are given relative to the classes root, and a value with an empty name
 * is the key's default. Damaged lines are skipped, whereas a file that can't be found raises a
 * VBError.
 */
#include <gtest/gtest.h>

#include "platform/ClassesRoot.h"
#include "platform/VBError.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

// The build defines this macro as the folder of the fixture files.
const std::string kFixtures = CODROVAN_FIXTURES;
constexpr std::u16string_view kListView = u"CLSID\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}";

TEST(ClassesRoot, EmptyStoreAnswersNotRegistered) {
    ClassesRoot store;
    EXPECT_FALSE(store.KeyExists(u"CLSID"));
    EXPECT_EQ(store.GetValue(kListView, u""), std::nullopt);
    EXPECT_TRUE(store.EnumSubKeys(u"TypeLib").empty());
    EXPECT_TRUE(store.EnumSubKeys(u"").empty());
}

TEST(ClassesRoot, ReadsAVersion5ExportInUtf16) {
    ClassesRoot store;
    store.LoadRegFile(kFixtures + "/classes-v5.reg");
    struct Case {
        std::u16string key, name;
        std::optional<std::u16string> value;
    } cases[] = {
        {std::u16string(kListView) + u"\\VersionIndependentProgID", u"", u"MSComctlLib.ListViewCtrl"},
        {u"clsid\\{831fdd16-0c5c-11d2-a9fc-0000f8754da1}\\progid", u"", u"MSComctlLib.ListViewCtrl.2"},
        {u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0", u"",
         u"Microsoft Windows Common Controls 6.0 (SP6)"},
        {u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0", u"flags", u"0"},
        {u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0\\0\\win32", u"",
         u"C:\\Windows\\SysWOW64\\MSCOMCTL.OCX"},
        {u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0\\0\\win32", u"Expand", u"%SystemRoot%"},
        {u".vbp", u"", u"VisualBasic.Project"},  // from HKEY_LOCAL_MACHINE\SOFTWARE\Classes
        {u".vbp", u"Content Type", u"text/plain"},
        {u"Software\\Microsoft\\Notepad", u"fWrap", std::nullopt},  // not below the classes root
        {u"TypeLib", u"", std::nullopt},                            // key without default value
    };
    // The second case asks in small letters for a key stored with capitals, so lookups ignore
    // case. An empty optional means there is no such value, even if the key itself exists.
    for (const auto& c : cases) EXPECT_EQ(store.GetValue(c.key, c.name), c.value);
    EXPECT_EQ(store.EnumSubKeys(kListView),
              (std::vector<std::u16string>{u"ProgID", u"VersionIndependentProgID"}));
    // Subkeys come in the order they were first loaded, not sorted: sorting would put .vbp first.
    EXPECT_EQ(store.EnumSubKeys(u""), (std::vector<std::u16string>{u"CLSID", u"TypeLib", u".vbp"}));
    EXPECT_TRUE(store.KeyExists(u"TypeLib\\{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}\\2.0\\0"));
}

TEST(ClassesRoot, LaterRegedit4FileAddsAndRemoves) {
    ClassesRoot store;
    store.LoadRegFile(kFixtures + "/classes-v5.reg");
    store.LoadRegFile(kFixtures + "/classes-v4.reg");
    EXPECT_EQ(store.GetValue(u"VisualBasic.Project", u""), u"Visual Basic Project \u2013 caf\u00e9");
    EXPECT_EQ(store.GetValue(u"VisualBasic.Project\\shell\\open\\command", u""),
              u"\"C:\\Program Files\\VB98\\VB6.EXE\" \"%1\"");
    // The second file removes this key but leaves its sibling, as the next check shows.
    EXPECT_FALSE(store.KeyExists(std::u16string(kListView) + u"\\ProgID"));
    EXPECT_EQ(store.EnumSubKeys(kListView), (std::vector<std::u16string>{u"VersionIndependentProgID"}));
    // A single value can be removed too: the key and its default value remain.
    EXPECT_EQ(store.GetValue(u".vbp", u"Content Type"), std::nullopt);
    EXPECT_EQ(store.GetValue(u".vbp", u""), u"VisualBasic.Project");
    store.Clear();
    EXPECT_FALSE(store.KeyExists(u".vbp"));
}

TEST(ClassesRoot, ToleratesBrokenLines) {
    ClassesRoot store;
    // Four kinds of damage: a name without its closing quote, a dword that is no number, a line of
    // no known form, and a key header without its bracket.
    store.LoadRegText(
        u"REGEDIT4\r\n[HKEY_CLASSES_ROOT\\A]\r\n\"unterminated=\"x\r\n@=\"ok\"\r\n\"n\"=dword:xyz\r\n"
        u"garbage\r\n[HKEY_CLASSES_ROOT\\B\r\n\"b\"=\"lost\"\r\n@=hex:01,02,\\\r\n  03\r\n");
    // This also guards the broken header: if A stayed the current key after it, the hex value at
    // the end would replace "ok".
    EXPECT_EQ(store.GetValue(u"A", u""), u"ok");
    EXPECT_EQ(store.GetValue(u"A", u"n"), std::nullopt);
    EXPECT_FALSE(store.KeyExists(u"B"));
    // A continued line at the very end of a (cut off) file ends with the file.
    store.LoadRegText(
        u"Windows Registry Editor Version 5.00\r\n[HKEY_CLASSES_ROOT\\C]\r\n"
        u"\"v\"=hex(2):41,00,\\\r\n  42,00,\\");
    // The bytes 41 00 42 00 from both lines are UTF-16 for AB. The last backslash promises a line
    // that never comes.
    EXPECT_EQ(store.GetValue(u"C", u"v"), u"AB");
}

// A file is decoded a line at a time: the same keys come out of each encoding, with a hex value
// continued over lines and a last line without its line end.
TEST(ClassesRoot, EachEncodingReadsTheSameKeysLineByLine) {
    // The accented letter is the single byte E9 here, as Windows-1252 has it. The hex value is
    // UTF-16 and is split over two lines.
    const std::string text =
        "[HKEY_CLASSES_ROOT\\TypeLib\\{1}\\1.0]\r\n@=\"Gauges \xE9\"\r\n"
        "\"Path\"=hex(2):43,00,3a,00,\\\r\n  5c,00,00,00\r\n\r\n[HKEY_CLASSES_ROOT\\.gau]\r\n@=\"Gauge\"";
    std::string utf16 = "\xFF\xFE";
    // Adding a zero byte is enough for UTF-16 little endian, since the characters used, E9
    // included, have the same number in Windows-1252 and Unicode.
    for (char c : "Windows Registry Editor Version 5.00\r\n" + text) {
        utf16 += c;
        utf16 += '\0';
    }
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"cp1252.reg", "REGEDIT4\r\n" + text},
        {"utf8.reg", "\xEF\xBB\xBFWindows Registry Editor Version 5.00\n" +
                         std::string(text).replace(text.find('\xE9'), 1, "\xC3\xA9")},
        {"utf16.reg", utf16},
    };
    const testing::ScratchDir scratch;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // A copy, because the table is const and the REGEDIT4 text needs its hex bytes shortened.
        std::string bytes = file.bytes;
        // REGEDIT4 hex(2) values are Windows-1252 bytes; the others are UTF-16.
        if (bytes.starts_with("REGEDIT4"))
            bytes.replace(bytes.find("43,00,3a,00,"), 12, "43,3a,")
                .replace(bytes.find("5c,00,00,00"), 11, "5c,00");
        scratch.Write(file.name, bytes);
        ClassesRoot store;
        store.LoadRegFile(scratch / file.name);
        EXPECT_EQ(store.GetValue(u"TypeLib\\{1}\\1.0", u""), u"Gauges \u00E9");
        // The bytes give C, colon, backslash and a terminating zero, and that zero is not part of
        // the value.
        EXPECT_EQ(store.GetValue(u"TypeLib\\{1}\\1.0", u"Path"), u"C:\\");
        EXPECT_EQ(store.GetValue(u".gau", u""), u"Gauge");
        EXPECT_EQ(store.EnumSubKeys(u"TypeLib"), std::vector<std::u16string>{u"{1}"});
    }
}

TEST(ClassesRoot, MissingFileRaisesFileNotFound) {
    ClassesRoot store;
    try {
        store.LoadRegFile(kFixtures + "/missing.reg");
        // Reached when no error was raised. Without it the test would pass silently.
        ADD_FAILURE();
    } catch (const VBError& e) {
        // 53 is Visual Basic's number for "File not found".
        EXPECT_EQ(e.Number(), 53);
    }
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(ClassesRoot, RandomInputNeverFails) {
    // Built from pieces of the file syntax, so random texts often come close to valid headers,
    // values and continuations.
    const std::u16string alphabet = u"[]-\\@\"=:,dwordhex(2)HKEY_CLASSES_ROOT\r\n ";
    // A fixed seed gives the same 2000 texts in each run, so a failure can be repeated.
    std::uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the result takes 15 bits from
        // further up.
        return (seed >> 16) & 0x7FFF;
    };
    // One store serves all rounds, so later texts also meet the keys that earlier ones left
    // behind.
    ClassesRoot store;
    for (int round = 0; round < 2000; ++round) {
        std::u16string text = u"REGEDIT4\r\n[HKEY_CLASSES_ROOT\\";
        const int length = static_cast<int>(next() % 80);
        for (int i = 0; i < length; ++i) text += alphabet[next() % alphabet.size()];
        // The rounds have no expectations: they pass if loading and listing neither throw nor
        // crash.
        store.LoadRegText(text);
        store.EnumSubKeys(u"");
    }
    store.LoadRegText(u"REGEDIT4\r\n[-HKEY_CLASSES_ROOT]\r\n");  // removing the root itself is refused
    // The empty path is the root, which still exists after the attempt to remove it.
    EXPECT_TRUE(store.KeyExists(u""));
}

}  // namespace
}  // namespace codrovan
