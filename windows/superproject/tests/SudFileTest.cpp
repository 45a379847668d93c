/*
 * Checks .sud data files from three sides: the conversion of single fields in both directions, the
 * reading of whole fixture files by ReadSudFile, and the replacement of a file on disk by
 * SudFileOutput. The reading tests compare the returned SudData; where message boxes matter,
 * ScriptedPrompts gets its answers before the call and is compared with the expected prompts
 * afterwards. The output tests go through Create, WriteLine and Commit in that order and look at
 * the raw bytes between the steps.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "windows/superproject/SudFile.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using testing::TestTempPath;

// UTF-16 because ReadSudFile takes its path so; ReadRules also puts the same string into the
// message texts it expects.
std::u16string Fixture(const char* name) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/broken/" + name);
}

// Binary mode, so that CR LF and bytes above 127 are compared as stored. A file that cannot be
// opened reads as empty text, just like an empty file.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SudFileTest, FieldsAsWritten) {
    EXPECT_EQ(SudFile::TextField(u"Name [Get]"), u"\"Name [Get]\"");
    // A quote inside a text is doubled before the outer quotes go on, so that the reader can tell
    // it from the end of the field.
    EXPECT_EQ(SudFile::TextField(u"Say \"Hi\".bas"), u"\"Say \"\"Hi\"\".bas\"");
    EXPECT_EQ(SudFile::BoolField(true), u"#TRUE#");
    EXPECT_EQ(SudFile::BoolField(false), u"#FALSE#");
    EXPECT_EQ(SudFile::IntField(-42), u"-42");
    EXPECT_EQ(SudFile::DateField({2026, 12, 18, 9, 5, 7}), u"#2026-12-18 09:05:07#");
    // Midnight exactly drops the time part; one second later the whole time is written again.
    EXPECT_EQ(SudFile::DateField({2026, 3, 1, 0, 0, 0}), u"#2026-03-01#");
    EXPECT_EQ(SudFile::DateField({2026, 3, 1, 0, 0, 1}), u"#2026-03-01 00:00:01#");
}

TEST(SudFileTest, FieldConversions) {
    EXPECT_TRUE(SudReader::ToBool(u"#TRUE#"));
    EXPECT_FALSE(SudReader::ToBool(u"#FALSE#"));
    // A bare number is taken as well as the # forms: -1 is how VB stores True.
    EXPECT_TRUE(SudReader::ToBool(u"-1"));
    EXPECT_EQ(SudReader::ToInt(u"-2147483648"), INT32_MIN);
    EXPECT_EQ((SudReader::ToDate(u"#2026-03-01#")), (DateTimeParts{2026, 3, 1, 0, 0, 0}));
    EXPECT_EQ((SudReader::ToDate(u"#2026-12-18 23:59:59#")), (DateTimeParts{2026, 12, 18, 23, 59, 59}));
    // The literal has to be whole: #true without its closing mark is refused, as are empty text
    // and a fraction.
    for (const std::u16string_view bad : {u"maybe", u"", u"#true", u"1.5"}) {
        EXPECT_THROW(SudReader::ToBool(bad), VBError) << ToUtf8(bad);
    }
    // EXPECT_THROW checks the type only. The number and text matter too, as ReadRules expects this
    // same description in a message box.
    try {
        SudReader::ToInt(u"12a");
        FAIL();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_EQ(e.Description(), "Type mismatch");
    }
    // Above INT32_MAX (2147483647), so the value must be refused and not wrapped round.
    EXPECT_THROW(SudReader::ToInt(u"2000000000000"), VBError);
    // Each text breaks one rule: a day that February lacks, missing # marks, month and day without
    // two digits, an hour past 23.
    for (const std::u16string_view bad :
         {u"#2026-02-30#", u"2026-03-01", u"#2026-3-1#", u"#2026-03-01 24:00:00#"}) {
        EXPECT_THROW(SudReader::ToDate(bad), VBError) << ToUtf8(bad);
    }
}

TEST(SudFileTest, FieldsAsRead) {
    const SudData data = ReadSudFile(Fixture("Fields.sud"));
    ASSERT_TRUE(data.accepted);
    EXPECT_FLOAT_EQ(data.version, 1.4F);
    EXPECT_EQ(data.title, u"Shop, Front + Back");  // line 2 is read whole
    ASSERT_TRUE(data.saved);
    EXPECT_EQ(*data.saved, (DateTimeParts{2026, 3, 1, 0, 0, 0}));
    // The announced counts in the order files, procedures, identifiers, types. They are kept apart
    // from the sections, whose sizes are checked on their own below.
    EXPECT_EQ(data.counts, (std::vector<int32_t>{2, 3, 2, 1}));
    ASSERT_EQ(data.files.size(), 2u);
    const SudData::File& module = data.files[0];
    EXPECT_EQ(module.name, u"Module1.bas");
    EXPECT_EQ(module.displayName, u"Shop.Module1");
    EXPECT_EQ(
        (std::vector<int32_t>{module.lines, module.codeLines, module.commentLines, module.whitespaceLines}),
        (std::vector<int32_t>{20, 12, 3, 5}));
    ASSERT_EQ(module.procs.size(), 2u);
    EXPECT_EQ(module.procs[0].key, u"Main");
    EXPECT_TRUE(module.procs[0].live);
    // The comma stands inside the quotes and must not split the field; otherwise the live flag and
    // the callers would be read from the wrong places.
    EXPECT_EQ(module.procs[1].key, u"Total, with tax");
    EXPECT_FALSE(module.procs[1].live);
    EXPECT_EQ(module.procs[1].callers, 2);
    ASSERT_EQ(data.idents.size(), 2u);  // "#end idents" ends the section whatever its case
    EXPECT_EQ(data.idents[1].key, u"Greeting$");
    EXPECT_TRUE(data.idents[1].isConst);
    EXPECT_EQ(data.idents[1].path, u"C:\\Shop\\Module1.bas");
    // Two separate fields: an identifier can be live without being strictly live.
    EXPECT_TRUE(data.idents[0].live);
    EXPECT_FALSE(data.idents[0].strictlyLive);
    ASSERT_EQ(data.types.size(), 1u);
    EXPECT_EQ(data.types[0].key, u"OrderLine");
    EXPECT_EQ(data.types[0].kind, 1);
    EXPECT_TRUE(data.types[0].live);
    EXPECT_TRUE(data.readError.empty());
}

// The read rules on hand-edited files: what is refused, what is kept, what is said.
TEST(SudFileTest, ReadRules) {
    const std::u16string notSud = u"Not a super project data file:\r\n";
    struct Case {
        const char* file;
        std::vector<Prompt> prompts;  // the path of the file follows a text ending in CR LF
        bool accepted;
        std::vector<size_t> entries;  // files, procedures, identifiers, types
    };
    // An error ends the reading where it occurs: BadProcedure.sud keeps one file with one
    // procedure and gets no identifiers or types, while BadIdent.sud still has its 2 files and 3
    // procedures.
    const std::vector<Case> cases = {
        {"Fields.sud", {}, true, {2, 3, 2, 1}},
        {"Version13.sud",
         {Prompt::Message(u"Super Codrovan",
                          u"Cannot load data file %PATH%\r\nUnsupported file version: Super Dazavaz v1.3",
                          MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)},
         false,
         {0, 0, 0, 0}},
        {"LowerCase.sud",
         {Prompt::Message(u"Super Codrovan", notSud + u"%PATH%", MsgBoxIcon::vbCritical,
                          MsgBoxButtons::vbOKOnly)},
         false,
         {0, 0, 0, 0}},
        {"Version140.sud",
         {Prompt::Message(u"Super Codrovan", notSud + u"%PATH%", MsgBoxIcon::vbCritical,
                          MsgBoxButtons::vbOKOnly)},
         false,
         {0, 0, 0, 0}},
        // The end of the file ends any section without a word.
        {"CutAfterFileLine.sud", {}, true, {1, 0, 0, 0}},
        // Line 3 unreadable: the project stays, empty, and nobody is told.
        {"BadDate.sud", {}, true, {0, 0, 0, 0}},
        // A field that does not convert: the error with its section's caption; what was read stays.
        {"BadProcedure.sud",
         {Prompt::Message(u"Error in Sub ReadModule", u"Type mismatch", MsgBoxIcon::vbExclamation,
                          MsgBoxButtons::vbOKOnly)},
         true,
         {1, 1, 0, 0}},
        {"MoreProcedures.sud",
         {Prompt::Message(u"Error in Sub ReadModule", u"Subscript out of range", MsgBoxIcon::vbExclamation,
                          MsgBoxButtons::vbOKOnly)},
         true,
         {2, 2, 0, 0}},
        {"BadIdent.sud",
         {Prompt::Message(u"Error reading var/const", u"Type mismatch", MsgBoxIcon::vbExclamation,
                          MsgBoxButtons::vbOKOnly)},
         true,
         {2, 3, 2, 0}},
        {"BadType.sud",
         {Prompt::Message(u"Error reading Type/Enum", u"Type mismatch", MsgBoxIcon::vbExclamation,
                          MsgBoxButtons::vbOKOnly)},
         true,
         {2, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedPrompts prompts;
        // One OK for each expected message, queued before ReadSudFile runs because the box is
        // answered during the call.
        for (size_t i = 0; i < c.prompts.size(); ++i) prompts.Answer(MsgBoxResult::vbOK);
        const std::u16string path = Fixture(c.file);
        const SudData data = ReadSudFile(path);
        std::vector<Prompt> expected = c.prompts;
        for (Prompt& p : expected) {
            // The folder of the fixtures is known only at run time, so the six characters of the
            // marker give way to the real path here. Texts without the marker stay as they are.
            const size_t at = p.text.find(u"%PATH%");
            if (at != std::u16string::npos) p.text.replace(at, 6, path);
        }
        prompts.ExpectPrompts(expected);
        // Holds for refused files too: `opened` tells that the file could be opened, `accepted`
        // that its header was recognized.
        EXPECT_TRUE(data.opened);
        EXPECT_EQ(data.accepted, c.accepted);
        size_t procs = 0;
        for (const auto& file : data.files) procs += file.procs.size();
        EXPECT_EQ((std::vector<size_t>{data.files.size(), procs, data.idents.size(), data.types.size()}),
                  c.entries);
        // readError is filled only when an accepted file fails later on with a message.
        // Version13.sud shows a message but is refused, and BadDate.sud is accepted in silence;
        // both leave it empty.
        EXPECT_EQ(data.readError.empty(), c.prompts.empty() || !c.accepted);
    }
}

TEST(SudFileTest, UnreadableFileAddsNothingAndSaysNothing) {
    ScriptedPrompts prompts;
    EXPECT_FALSE(ReadSudFile(FromUtf8(TestTempPath("no-such.sud"))).opened);
    EXPECT_FALSE(ReadSudFile(FromUtf8(TestTempPath(""))).opened);  // a folder
    prompts.ExpectPrompts({});
}

TEST(SudFileTest, DoubledQuoteReadsAsOne) {
    const SudData data = ReadSudFile(Fixture("Quote.sud"));
    ASSERT_EQ(data.files.size(), 2u);
    EXPECT_EQ(data.files[1].name, u"Say \"Hi\".cls");
    EXPECT_EQ(data.files[1].displayName, u"Say \"Hi\".cls");
    // The fields after the doubled quotes still land in their places, and the procedure below is
    // still found.
    EXPECT_EQ(data.files[1].lines, 9);
    EXPECT_EQ(data.files[1].procs.size(), 1u);
}

TEST(SudFileTest, OutputReplacesTheFileWhenComplete) {
    const std::string path = TestTempPath("replace.sud");
    { std::ofstream(path, std::ios::binary) << "old"; }
    SudFileOutput out;
    ASSERT_TRUE(out.Create(FromUtf8(path)));
    ASSERT_TRUE(out.WriteLine(u"Caf\u00e9"));
    EXPECT_EQ(Bytes(path), "old");  // nothing of the new file shows before it is complete
    ASSERT_TRUE(out.Commit());
    // U+00E9 goes out as the single byte E9, where UTF-8 would need the two bytes C3 A9. WriteLine
    // adds the CR LF itself.
    EXPECT_EQ(Bytes(path), "Caf\xe9\r\n");
    // Looks for a working file left behind by Commit. Every entry of the folder is checked, so
    // anything put there without the extension .sud fails this too.
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path()))
        EXPECT_EQ(entry.path().extension(), ".sud") << entry.path();
}

TEST(SudFileTest, OutputInAMissingFolderFails) {
    SudFileOutput out;
    EXPECT_FALSE(out.Create(FromUtf8(TestTempPath("missing/x.sud"))));
    // The error of the failed Create stays readable on the object and converts to the VB wording.
    EXPECT_EQ(SudFile::ErrorDescription(out.Error()), u"Path not found");
    // Without a successful Create there is nowhere to write, and WriteLine reports that by its
    // result.
    EXPECT_FALSE(out.WriteLine(u"x"));
}

}  // namespace
}  // namespace codrovan
