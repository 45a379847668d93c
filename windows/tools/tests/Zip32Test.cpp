// The zip archive writer: names held once, batches of 8000, the version check, the library's
// error texts, and real archives checked by unzip, zipinfo and Python's zipfile.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ProgramVersions.h"
#include "windows/tools/Zip32.h"
#include "windows/tools/Zip32lib.h"

namespace codrovan {
namespace {

// Serves the missing, too old and failing library paths and counts the calls.
class FakeZipLibrary final : public ZipLibrary {
  public:
    // Throws the error of a missing file when missing is set, which lets the tests reach the
    // version check's handling of an absent library.
    ZipVersion Version() override {
        ++versionCalls;
        if (missing) throw VBError(53, "Zip32lib.GetDllVersion", "File not found");
        return version;
    }
    bool Init(const ZipCallbacks&) override {
        ++initCalls;
        return !initFails;
    }
    void SetOptions(const ZipOptions& o) override {
        ++optionCalls;
        options = o;
    }
    // Records the batch and answers with the next prepared code. The whole name list may come with
    // each call, so count can be smaller than its size but not larger.
    int32_t Archive(int32_t count, std::u16string_view path,
                    const std::vector<std::u16string>& names) override {
        counts.push_back(count);
        paths.emplace_back(path);
        EXPECT_LE(static_cast<size_t>(count), names.size());
        // Taken after the push, so the first call is number 1. With codes {0, 14} the first call
        // returns 0, the second 14 and a third 0.
        size_t call = counts.size();
        return call <= codes.size() ? codes[call - 1] : 0;
    }

    bool missing = false;
    bool initFails = false;
    // Exactly the lowest version the check accepts, so a test that leaves it alone gets past the
    // check.
    ZipVersion version{2, 3, 2};
    std::vector<int32_t> codes;  // the result of each Archive call in turn; 0 beyond
    int versionCalls = 0, initCalls = 0, optionCalls = 0;
    std::vector<int32_t> counts;
    std::vector<std::u16string> paths;
    ZipOptions options;
};

std::u16string Title() {
    return DazavazMainModule::ProgramTitle();
}

// The messages tested here share one look, an exclamation mark and a single OK button, and differ
// in their text.
Prompt Warning(std::u16string text) {
    return Prompt::Message({}, std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

TEST(Zip32Test, NamesAreHeldOnceWhateverTheirCase) {
    Zip32 zip;
    zip.AddFile(u"/a/Form1.frm");
    try {
        zip.AddFile(u"/A/FORM1.FRM");
        // Reached when AddFile did not throw; FAIL records the failure and leaves the test.
        FAIL() << "no error";
    } catch (const VBError& e) {
        // The number is vbObjectError (0x80040000) plus 2001, and 2002 for the removal below. The
        // cast makes the value comparable with its unsigned hexadecimal form.
        EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x800407D1u);
        EXPECT_EQ(e.Source(), "CGZip::AddFile");
        EXPECT_EQ(e.Description(), "File is already in Zip List");
    }
    // The refused name leaves the list as it was.
    EXPECT_EQ(zip.ZipFileCount(), 1);
    try {
        zip.RemoveFile(u"/b");
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x800407D2u);
        EXPECT_EQ(e.Source(), "CGZip::RemoveFile");
        EXPECT_EQ(e.Description(), "File is not in Zip List");
    }
    // Removal ignores case as well: the name was added as /a/Form1.frm.
    zip.RemoveFile(u"/A/form1.frm");
    EXPECT_EQ(zip.ZipFileCount(), 0);
    zip.Encrypted(true);
    EXPECT_TRUE(zip.Encrypted());
    EXPECT_FALSE(zip.RecurseFolders());
}

TEST(Zip32Test, ErrorTexts) {
    EXPECT_EQ(Zip32::GetErrorText(0), u"");
    EXPECT_EQ(Zip32::GetErrorText(2), u"Unexpected end of zip file");
    EXPECT_EQ(Zip32::GetErrorText(18), u"Could not open file to read");
    EXPECT_EQ(Zip32::GetErrorText(50), u"ZpInit failed. File not found?");
    // The codes have gaps, and a number without its own text, such as 1 or 17, gets the general
    // one instead of an empty string, which stands for success.
    EXPECT_EQ(Zip32::GetErrorText(17), u"Unknown error");
    EXPECT_EQ(Zip32::GetErrorText(1), u"Unknown error");
}

// The parts are compared from left to right as numbers. {2, 3, 10} is accepted because 10 is more
// than 2, though as text "2.310" would sort before "2.32". {1, 9, 9} fails on its first part,
// whatever follows.
TEST(Zip32Test, VersionCheckComparesThePartsAsNumbers) {
    struct Case {
        ZipVersion version;
        std::u16string found;  // empty: accepted
    };
    for (const Case& c : std::vector<Case>{{{2, 3, 1}, u"2.31"},
                                           {{2, 3, 2}, u""},
                                           {{2, 3, 10}, u""},
                                           {{3, 0, 0}, u""},
                                           {{1, 9, 9}, u"1.99"}}) {
        FakeZipLibrary library;
        library.version = c.version;
        std::u16string message = Zip32lib::CheckVersion(library, {2, 3, 2}, u"2.32");
        // The found version is written with one point, after the first part: {2, 3, 1} becomes
        // 2.31.
        EXPECT_EQ(message,
                  c.found.empty()
                      ? u""
                      : Title() + u" requires zip32vb6.dll v2.32 or later. Found version: " + c.found);
    }
    FakeZipLibrary library;
    library.missing = true;
    // For a missing library the text of the thrown error takes the place of the version, with a
    // full stop added.
    EXPECT_EQ(Zip32lib::CheckVersion(library, {2, 3, 2}, u"2.32"),
              Title() + u" requires zip32vb6.dll v2.32 or later. File not found.");
}

TEST(Zip32Test, TooOldOrMissingLibraryShowsTheMessageAndArchivesNothing) {
    for (bool missing : {false, true}) {
        ScriptedPrompts prompts;
        FakeZipLibrary library;
        library.missing = missing;
        // Too old by one in the last part. It matters in the first round alone, since a missing
        // library throws before giving a version.
        library.version = {2, 3, 1};
        Zip32 zip(library);
        zip.ZipFileName(u"/tmp/x.zip");
        // With an empty list MakeZipFile would return false anyway, so a name is needed to show
        // that the version check is what stops it.
        zip.AddFile(u"/a");
        prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(zip.MakeZipFile());
        prompts.ExpectPrompts({Warning(Title() + u" requires zip32vb6.dll v2.32 or later. " +
                                       (missing ? u"File not found." : u"Found version: 2.31"))});
        EXPECT_TRUE(library.counts.empty());
    }
}

TEST(Zip32Test, NoNamesIsFalseWithoutMessage) {
    ScriptedPrompts prompts;
    FakeZipLibrary library;
    Zip32 zip(library);
    zip.ZipFileName(u"/tmp/x.zip");
    EXPECT_FALSE(zip.MakeZipFile());
    // The version is asked for before the list is looked at, so even a call with nothing to do
    // requires a usable library.
    EXPECT_EQ(library.versionCalls, 1);
    EXPECT_TRUE(library.counts.empty());
    prompts.ExpectPrompts({});
}

TEST(Zip32Test, BatchesOf8000AndEveryFailedBatchCounts) {
    std::vector<std::u16string> names;
    // One name more than a batch holds, giving the counts 8000 and 1.
    for (int i = 0; i < 8001; ++i) names.push_back(u"/n/" + FromUtf8(std::to_string(i)));
    struct Case {
        std::vector<int32_t> codes;
        bool result;
        std::vector<std::u16string> messages;
    };
    // A failed batch shows its message and the next one still runs, so the library gets both
    // batches in each case. One failure is enough for the result false, even when the last batch
    // succeeds, as with {18, 0}.
    for (const Case& c :
         std::vector<Case>{{{}, true, {}},
                           {{0, 14}, false, {u"Error with zip32vb6.dll: Error writing to file"}},
                           {{18, 0}, false, {u"Error with zip32vb6.dll: Could not open file to read"}}}) {
        ScriptedPrompts prompts;
        FakeZipLibrary library;
        library.codes = c.codes;
        Zip32 zip(library);
        zip.ZipFileName(u"/tmp/big.zip");
        zip.Encrypted(true);
        for (const auto& n : names) zip.AddFile(n);
        std::vector<Prompt> expected;
        for (const auto& m : c.messages) {
            // One answer is queued for each message expected in this case.
            prompts.Answer(MsgBoxResult::vbOK);
            expected.push_back(Warning(m));
        }
        EXPECT_EQ(zip.MakeZipFile(), c.result);
        prompts.ExpectPrompts(expected);
        EXPECT_EQ(library.counts, (std::vector<int32_t>{8000, 1}));
        // Both batches name the same archive, so the second has to add to what the first wrote.
        EXPECT_EQ(library.paths, (std::vector<std::u16string>{u"/tmp/big.zip", u"/tmp/big.zip"}));
        // Initialization and options are repeated for each batch, not done once for the archive.
        EXPECT_EQ(library.initCalls, 2);
        EXPECT_EQ(library.optionCalls, 2);
        EXPECT_TRUE(library.options.quiet);
        // The level is the character '9', not the number 9.
        EXPECT_EQ(library.options.level, '9');
        EXPECT_FALSE(library.options.junkFolders);
        EXPECT_FALSE(library.options.comment);
        EXPECT_FALSE(library.options.freshen);
        EXPECT_TRUE(library.options.encrypt);
    }
}

// When Init returns false there is no code from the library, so the writer uses 50 and reports it
// in the same form as an Archive failure.
TEST(Zip32Test, FailedInitIsCode50) {
    ScriptedPrompts prompts;
    FakeZipLibrary library;
    library.initFails = true;
    Zip32 zip(library);
    zip.ZipFileName(u"/tmp/x.zip");
    zip.AddFile(u"/a");
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(zip.MakeZipFile());
    prompts.ExpectPrompts({Warning(u"Error with zip32vb6.dll: ZpInit failed. File not found?")});
}

TEST(Zip32Test, StoredNamesAreRelative) {
    EXPECT_EQ(ZipStoredName(u"/home/u/p/Form1.frm", u""), "home/u/p/Form1.frm");
    // Each ".." takes back the folder before it: home and u are both dropped, which leaves etc/x.
    // In the next line there is nothing to take back, so the leading ".." parts vanish, and no
    // stored name can climb out of the folder it is unpacked in.
    EXPECT_EQ(ZipStoredName(u"/home/u/../../etc/x", u""), "etc/x");
    EXPECT_EQ(ZipStoredName(u"../../x/./y", u""), "x/y");
    EXPECT_EQ(ZipStoredName(u"/home/u/p/Form1.frm", u"/home/u"), "p/Form1.frm");
    // The file lies outside the given root folder, so its whole path is kept without the leading
    // slash.
    EXPECT_EQ(ZipStoredName(u"/etc/x", u"/home/u"), "etc/x");
}

// Returns the program's output and puts its exit status in rc.
std::string RunCommand(const std::vector<std::string>& args, int& rc) {
    const testing::ProgramRun run = testing::RunProgram(args);
    rc = run.status;
    return run.output;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the file is zipped.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Zip32Test, RealArchivePassesIndependentReaders) {
    namespace fs = std::filesystem;
    ScriptedPrompts prompts;
    const std::string dir = testing::TestTempPath("real");
    fs::create_directories(dir + "/p");
    std::string big;
    // 2000 lines of 30 bytes make 60000 bytes of repeating text, which takes the compressor well
    // beyond a trivial input.
    for (int i = 0; i < 2000; ++i) big += "Private Sub Command1_Click()\r\n";
    WriteFile(dir + "/p/Form1.frm", big);
    // The length is given because the zero byte would otherwise end the string after its first
    // character.
    WriteFile(dir + "/p/Form1.frx", std::string("\x01\x00\xff", 3));
    const std::string zipPath = dir + "/out.zip";
    // Without a library argument the writer uses the real implementation, not the fake.
    Zip32 zip;
    zip.ZipFileName(FromUtf8(zipPath));
    zip.AddFile(FromUtf8(dir + "/p/Form1.frm"));
    zip.AddFile(FromUtf8(dir + "/p/Form1.frx"));
    ASSERT_TRUE(zip.MakeZipFile());
    int rc = 0;
    RunCommand({"unzip", "-tq", zipPath}, rc);
    EXPECT_EQ(rc, 0);
    std::string listing = RunCommand({"zipinfo", "-1", zipPath}, rc);
    // Stored names have no leading slash, so it is cut off here; the script below puts it back to
    // open the original file.
    const std::string rel = dir.substr(1);
    EXPECT_EQ(listing, rel + "/p/Form1.frm\n" + rel + "/p/Form1.frx\n");
    // Reads each entry back and compares it with its source byte for byte. It also requires
    // deflate for each entry, even for the file of three bytes.
    std::string check = RunCommand({"/usr/bin/python3", "-c",
                                    "import sys, zipfile\n"
                                    "z = zipfile.ZipFile(sys.argv[1])\n"
                                    "for i in z.infolist():\n"
                                    "    assert i.compress_type == zipfile.ZIP_DEFLATED, i\n"
                                    "    assert z.read(i) == open('/' + i.filename, 'rb').read(), i\n"
                                    "print('ok', len(z.infolist()))",
                                    zipPath},
                                   rc);
    EXPECT_EQ(check, "ok 2\n");
}

TEST(Zip32Test, RealArchiveOf8001Names) {
    namespace fs = std::filesystem;
    ScriptedPrompts prompts;
    const std::string dir = testing::TestTempPath("many");
    fs::create_directories(dir);
    Zip32 zip;
    for (int i = 0; i < 8001; ++i) {
        std::string path = dir + "/f" + std::to_string(i) + ".bas";
        WriteFile(path, "x");
        zip.AddFile(FromUtf8(path));
    }
    const std::string zipPath = dir + "/many.zip";
    zip.ZipFileName(FromUtf8(zipPath));
    ASSERT_TRUE(zip.MakeZipFile());
    int rc = 0;
    const std::string listed = RunCommand({"zipinfo", "-1", zipPath}, rc);
    // The listing has one name per line. If the second batch replaced the archive instead of
    // adding to it, a single line would be left.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 8001);
}

TEST(Zip32Test, UnreadableFileFailsWithoutHalfArchive) {
    namespace fs = std::filesystem;
    ScriptedPrompts prompts;
    const std::string dir = testing::TestTempPath("fail");
    fs::create_directories(dir);
    Zip32 zip;
    zip.ZipFileName(FromUtf8(dir + "/x.zip"));
    // This file is never created, so the real library has to fail while opening it and give the
    // text of code 18.
    zip.AddFile(FromUtf8(dir + "/missing.bas"));
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(zip.MakeZipFile());
    prompts.ExpectPrompts({Warning(u"Error with zip32vb6.dll: Could not open file to read")});
    EXPECT_FALSE(fs::exists(dir + "/x.zip"));
    // An empty folder means that no temporary file is left behind either, not just no x.zip.
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
}  // namespace codrovan
