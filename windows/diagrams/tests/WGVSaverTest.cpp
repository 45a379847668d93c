/*
 * Saves diagrams through WGVSaver in the formats numbered 0 to 6 (BMP, PNG, GIF, EMF, WMF,
 * PostScript, DOT) and checks the bytes on disk, the message boxes and the files left in the
 * folder. Save is handed no prompt object, so a RecordingPrompts must be alive before the call for
 * its messages to be seen. The fixture pins time zone and report clock, which lets dates inside
 * the files be compared exactly. Binary files are picked apart by byte offset with U32, after a
 * size check. The case without plugins runs in a child process and reports by exit code.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/graphviz/GraphvizDrawing.h"
#include "platform/graphviz/GraphvizRenderer.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/VBBuiltins.h"
#include "windows/diagrams/WGVSaver.h"
#include "windows/diagrams/WGVSupport_Config.h"

// POSIX leaves this declaration to the program; RunProgram passes it on so that the child gets the
// same environment.
extern char** environ;

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// 17 characters long, a length that the expected PNG and GIF bytes below depend on.
const std::u16string kApp = u"Codrovan v10.3.02";

// Records every message box and answers OK. (Plain checks rather than test assertions in the
// cases that run in a process of their own.)
struct RecordingPrompts final : UserPrompts {
    // Declared before the member that installs the object, so the list is already built when that
    // happens and is destroyed after it.
    std::vector<MessageBoxRequest> messages;
    ScopedUserPrompts installed{*this};
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        messages.push_back(request);
        return MsgBoxResult::vbOK;
    }
    // This and the two dialogs below end the process, because a save that asks for input would
    // otherwise need an invented answer.
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { std::abort(); }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { std::abort(); }
    std::u16string FolderDialog(const FolderDialogRequest&) override { std::abort(); }
    // One line per message, the icon's number and then the text, for use as failure output.
    std::string Describe() const {
        std::string text;
        for (const MessageBoxRequest& m : messages)
            text += std::to_string(static_cast<int>(m.icon)) + " " + ToUtf8(m.text) + "\n";
        return text;
    }
};

// Stands for the user at the setup prompt: false is "Cancel", true is "&Skip". The count shows how
// often a save got as far as asking.
struct AnsweringSetup final : GraphvizSetupPrompt {
    bool answer = false;
    int shown = 0;
    bool Display(const std::vector<std::string>&) override {
        ++shown;
        return answer;
    }
};

// Gives an empty string for a file that can't be opened, just as for an empty one, so callers
// check the size or compare the content.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program and gives its exit code and what it printed on both streams.
std::pair<int, std::string> RunProgram(std::vector<std::string> args) {
    const std::string out = testing::TestTempPath("run-output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: descriptor 1 goes to the file first, then 2 is made a copy of it, so both
    // streams share one file position and don't overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which is this function's own copy and outlives
    // the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Stays -1 if the spawn fails. WIFEXITED is false for that value, so the caller gets -1, as it
    // does for a child killed by a signal.
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out)};
}

void WriteFile(const std::string& path, const std::string& data) {
    // The temporary stream is closed at the end of the statement, so the data is written out
    // before the function returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << data;
}

std::u16string Dot() {
    const std::string dot = ReadFile(std::string(CODROVAN_FIXTURES) + "/golden/Calls/12.dot");
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value.
    EXPECT_FALSE(dot.empty());
    return FromUtf8(dot);
}

// A folder of the test's own for the saved files.
std::string Folder(const std::string& name) {
    const std::string folder = testing::TestTempPath(name);
    // Leftovers of an earlier run would upset the exact listings that the tests compare with
    // Entries.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order; sorting makes the list comparable. Hidden and
    // temporary files are listed too, so a stray one shows up.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads four bytes as PNG (big-endian) or BMP, EMF and WMF (little-endian) store them: 00 00 00 0D
// is 13 in the first order and 0x0D000000 in the second. The caller must make sure that at + 4
// lies within the data.
uint32_t U32(const std::string& d, size_t at, bool bigEndian) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // Through uint8_t first, because a plain char of 0x80 or more may be negative and would
        // fill the upper bits with ones.
        const uint32_t byte = static_cast<uint8_t>(d[at + static_cast<size_t>(i)]);
        v |= bigEndian ? byte << (24 - 8 * i) : byte << (8 * i);
    }
    return v;
}

// Central European time and a fixed report clock for the labels' dates; the application object the
// metafile's fonts need.
class WGVSaverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        // A copy, as the pointer from getenv may not survive the setenv that follows. In the value
        // set there the sign counts westward, so CET-1 is one hour ahead of UTC, without summer
        // time.
        if (tz) savedTz_ = tz;
        ::setenv("TZ", "CET-1", 1);
        ::tzset();
        ReportClock::Set(DateTimeParts{2026, 12, 17, 8, 30, 0});
    }
    void TearDown() override {
        ReportClock::Set(std::nullopt);
        if (hadTz_)
            ::setenv("TZ", savedTz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    // Tells an unset TZ from an empty one, so that TearDown can put back exactly what was there.
    bool hadTz_ = false;
    std::string savedTz_;
};

TEST_F(WGVSaverTest, PngCarriesTextAndTimeChunksBeforeIEND) {
    RecordingPrompts prompts;
    const std::string folder = Folder("png");
    const std::string path = folder + "/d.png";
    // The path is already taken, so the save has to replace a file.
    WriteFile(path, "old");
    ASSERT_TRUE(WGVSaver().Save(Dot(), FromUtf8(path), 1, u"Calls \u03A9", u"Title \u03A9", kApp))
        << prompts.Describe();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.Describe();
    const std::string png = ReadFile(path);
    ASSERT_GT(png.size(), 8u);
    std::vector<std::pair<std::string, std::string>> chunks;
    // Starts after the 8-byte signature. A chunk is length, type, data and checksum, so 12 bytes
    // plus the data; a length of 13 moves on by 25.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = U32(png, at, true);
        ASSERT_LE(at + 12 + length, png.size());
        chunks.emplace_back(png.substr(at + 4, 4), png.substr(at + 8, length));
        at += 12 + length;
    }
    // Six label chunks and at least one of the picture's own; this also keeps end() - 6 within the
    // list.
    ASSERT_GE(chunks.size(), 7u);
    const std::vector<std::pair<std::string, std::string>> labels(chunks.end() - 6, chunks.end());
    // iTXt: keyword, NUL, no compression (flag and method), empty language and translation.
    const std::string itxt = std::string("\0\0\0\0\0", 5);
    EXPECT_EQ(labels[0],
              (std::pair<std::string, std::string>{"iTXt", "Description" + itxt + "Calls \xCE\xA9"}));
    EXPECT_EQ(labels[1], (std::pair<std::string, std::string>{"iTXt", "Title" + itxt + "Title \xCE\xA9"}));
    // The length is given because the text holds a NUL: 8 for the keyword, 1 for the NUL and 17
    // for the program name make 26.
    EXPECT_EQ(labels[2],
              (std::pair<std::string, std::string>{"tEXt", std::string("Software\0Codrovan v10.3.02", 26)}));
    EXPECT_EQ(labels[3], (std::pair<std::string, std::string>{
                             "tEXt", std::string("Creation Time\0", 14) + "17 Dec 2026 08:30:00 +0100"}));
    // tIME is in UTC, unlike the text above: 07 EA is 2026, 0C 11 is 17 December, and 08:30 at
    // +0100 becomes 07:30:00.
    EXPECT_EQ(labels[4],
              (std::pair<std::string, std::string>{"tIME", std::string("\x07\xEA\x0C\x11\x07\x1E\x00", 7)}));
    EXPECT_EQ(labels[5].first, "IEND");
    // Needs pngcheck on the PATH. It verifies the checksums, which the loop above steps over.
    const auto [exitCode, said] = RunProgram({"pngcheck", "-v", "-t", path});
    EXPECT_EQ(exitCode, 0) << said;
    EXPECT_NE(said.find("No errors detected"), std::string::npos) << said;
    // The old file went to the Trash; nothing but the picture is left in the folder.
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"d.png"}));
}

TEST_F(WGVSaverTest, GifCommentAndTheBitmapOfItsPixels) {
    RecordingPrompts prompts;
    const std::string folder = Folder("gif");
    ASSERT_TRUE(WGVSaver().Save(Dot(), FromUtf8(folder + "/d.gif"), 2, u"Calls", u"Calls", kApp));
    ASSERT_TRUE(WGVSaver().Save(Dot(), FromUtf8(folder + "/d.bmp"), 0, u"Calls", u"Calls", kApp));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.Describe();
    const std::string gif = ReadFile(folder + "/d.gif");
    // A comment extension: 21 FE, a length byte, the text, a zero block and the trailer ";". The
    // length is 17 + 8 = 25, the 8 being " - Calls".
    const std::string comment = "\x21\xFE" + std::string(1, static_cast<char>(kApp.size() + 8)) +
                                "Codrovan v10.3.02 - Calls" + std::string(1, '\0') + ";";
    ASSERT_GT(gif.size(), comment.size());
    EXPECT_EQ(gif.substr(gif.size() - comment.size()), comment);
    const std::string bmp = ReadFile(folder + "/d.bmp");
    // 54 bytes are the 14-byte file header and the 40-byte info header, which cover the offsets
    // read below.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The GIF's size; a palette of 16 colours or fewer is written with 4 bits a pixel, else 8.
    EXPECT_EQ(U32(bmp, 18, false), static_cast<uint8_t>(gif[6]) | static_cast<uint8_t>(gif[7]) << 8);
    // The height is compared as a positive number, which in a BMP means that rows run from bottom
    // to top.
    EXPECT_EQ(U32(bmp, 22, false), static_cast<uint8_t>(gif[8]) | static_cast<uint8_t>(gif[9]) << 8);
    const int bits = static_cast<uint8_t>(bmp[28]);
    EXPECT_TRUE(bits == 4 || bits == 8) << bits;
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"d.bmp", "d.gif"}));
}

TEST_F(WGVSaverTest, MetafilesCarryTheDescriptionAndEveryLabel) {
    RecordingPrompts prompts;
    const std::string folder = Folder("emf");
    ASSERT_TRUE(WGVSaver().Save(Dot(), FromUtf8(folder + "/d.emf"), 3, u"Calls", u"Calls", kApp));
    ASSERT_TRUE(WGVSaver().Save(Dot(), FromUtf8(folder + "/d.wmf"), 4, u"Calls", u"Calls", kApp));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.Describe();
    const std::string emf = ReadFile(folder + "/d.emf");
    ASSERT_GT(emf.size(), 108u);
    EXPECT_EQ(U32(emf, 0, false), 1u);  // the header record
    EXPECT_EQ(emf.substr(40, 4), " EMF");
    // The header holds the description's length in UTF-16 units, not bytes, hence the doubling in
    // the checks below.
    const uint32_t count = U32(emf, 60, false), offset = U32(emf, 64, false);
    ASSERT_LE(offset + 2 * count, emf.size());
    std::u16string description;
    for (uint32_t i = 0; i < count; ++i)
        description += static_cast<char16_t>(static_cast<uint8_t>(emf[offset + 2 * i]) |
                                             static_cast<uint8_t>(emf[offset + 2 * i + 1]) << 8);
    // The two parts are each closed by a NUL and the whole by one more: 17 + 1 + 5 + 2 = 25 units.
    EXPECT_EQ(description, kApp + std::u16string(1, u'\0') + u"Calls" + std::u16string(2, u'\0'));
    // One text record per label Graphviz laid out.
    std::unique_ptr<GraphvizRenderer> renderer = GraphvizRenderer::Create();
    GraphvizDrawing drawing;
    ASSERT_TRUE(RenderDrawing(*renderer, ToUtf8(Dot()), drawing));
    size_t labels = 0;
    for (const GraphvizDrawingOp& op : drawing.Ops) labels += op.Op == GraphvizDrawingOp::Kind::Text;
    // Keeps the comparison below from passing merely because both counts are zero.
    EXPECT_GT(labels, 10u);
    size_t texts = 0;
    for (size_t at = 0; at + 8 <= emf.size();) {
        const uint32_t type = U32(emf, at, false), size = U32(emf, at + 4, false);
        // A record is at least its type and size, 8 bytes; a size of 0 would otherwise keep the
        // loop in place forever.
        if (size < 8) break;
        texts += type == 84;  // EMR_EXTTEXTOUTW
        at += size;
    }
    EXPECT_EQ(texts, labels);
    const std::string wmf = ReadFile(folder + "/d.wmf");
    ASSERT_GT(wmf.size(), 40u);
    EXPECT_EQ(U32(wmf, 0, false), 0x9AC6CDD7u);  // placeable
    // At one and a half times the metafile's size: the box in units per inch against the frame.
    const auto i16 = [&wmf](size_t at) {
        return static_cast<int16_t>(static_cast<uint8_t>(wmf[at]) | static_cast<uint8_t>(wmf[at + 1]) << 8);
    };
    // Right minus left, divided by units per inch, in hundredths of a millimetre like the EMF
    // frame: a box 1440 wide at 1440 units per inch gives 2540.
    const double wmfWidth = (i16(10) - i16(6)) * 2540.0 / i16(14);
    const double emfWidth =
        static_cast<int32_t>(U32(emf, 32, false)) - static_cast<int32_t>(U32(emf, 24, false));
    EXPECT_NEAR(wmfWidth / emfWidth, 1.5, 0.02) << wmfWidth << " " << emfWidth;
}

TEST_F(WGVSaverTest, PostScriptHeaderNamesTheProgramDateAndTitle) {
    RecordingPrompts prompts;
    const std::string folder = Folder("ps");
    // The two texts differ on purpose: %%Title has to carry the first, which a PNG stores as its
    // description, and not the second.
    ASSERT_TRUE(WGVSaver().Save(Dot(), FromUtf8(folder + "/d.ps"), 5, u"Calls diagram", u"other", kApp));
    EXPECT_TRUE(prompts.messages.empty()) << prompts.Describe();
    const std::string ps = ReadFile(folder + "/d.ps");
    // The same moment as the fixture's clock, formatted by the same functions, so the expected
    // date follows their long and short patterns.
    const double now = *DateFunc::DateToSerial({2026, 12, 17, 8, 30, 0});
    const std::string date =
        ToUtf8(VBBuiltins::FormatDate(now, u"Long Date") + u" " + VBBuiltins::FormatDate(now, u"Short Time"));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n%%Creator: Codrovan v10.3.02 - graphviz version " +
                           GraphvizRenderer::Version(),
                       0),
              0u)
        << ps.substr(0, 300);
    EXPECT_NE(ps.find("\n%%CreationDate: " + date + "\n%%Title: Calls diagram\n"), std::string::npos)
        << ps.substr(0, 300);
    EXPECT_NE(ps.find("\n%%EndComments\n"), std::string::npos);
    EXPECT_EQ(ps.find('\r'), std::string::npos);
}

TEST_F(WGVSaverTest, DotTextAsItStandsAndRefusedPaths) {
    RecordingPrompts prompts;
    const std::string folder = Folder("dot");
    const std::u16string dot = Dot();
    ASSERT_TRUE(WGVSaver().Save(dot, FromUtf8(folder + "/d.dot"), 6, u"Calls", u"Calls", kApp));
    EXPECT_EQ(FromUtf8(ReadFile(folder + "/d.dot")), dot);
    // A bare file name is refused both for the DOT text and for a rendered format, with one
    // message each.
    EXPECT_FALSE(WGVSaver().Save(dot, u"d.dot", 6, u"Calls", u"Calls", kApp));
    EXPECT_FALSE(WGVSaver().Save(dot, u"d.ps", 5, u"Calls", u"Calls", kApp));
    ASSERT_EQ(prompts.messages.size(), 2u) << prompts.Describe();
    EXPECT_EQ(prompts.messages[0].text, u"Error saving to d.dot:\r\nPath not absolute.");
    EXPECT_EQ(prompts.messages[1].text, u"Error saving to d.ps:\r\nPath not absolute.");
    // A relative name would have landed in the working directory, which the listing of the folder
    // doesn't cover.
    EXPECT_FALSE(fs::exists("d.dot"));
    EXPECT_FALSE(fs::exists("d.ps"));
    // No format beyond the seven, and no message for it.
    EXPECT_FALSE(WGVSaver().Save(dot, FromUtf8(folder + "/x"), 7, u"", u"", kApp));
    EXPECT_FALSE(WGVSaver().Save(dot, FromUtf8(folder + "/x"), -1, u"", u"", kApp));
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"d.dot"}));
}

TEST_F(WGVSaverTest, ARenderingThatFailsIsReportedOnceAndWritesNothing) {
    const std::string folder = Folder("bad");
    for (int16_t format = 0; format <= 5; ++format) {
        // New for each format, so the count of one message holds per save and not for the whole
        // loop.
        RecordingPrompts prompts;
        // No extension: the number alone selects the format.
        const std::string path = folder + "/d" + std::to_string(format);
        WriteFile(path, "old");
        // The edge lacks its target on the second line, which is the line number the message has
        // to name.
        EXPECT_FALSE(WGVSaver().Save(u"digraph {\r\n  a -> ;\r\n}", FromUtf8(path), format, u"T", u"T", kApp))
            << format;
        ASSERT_EQ(prompts.messages.size(), 1u) << format << prompts.Describe();
        EXPECT_EQ(prompts.messages[0].text.rfind(
                      u"Graphviz could not draw the diagram.\r\n\r\nError: syntax error in line 2", 0),
                  0u);
        EXPECT_EQ(ReadFile(path), "old");
    }
    EXPECT_EQ(Entries(folder).size(), 6u);
}

// Without the library's plugins (a process of its own: the library reads its plugin folder once):
// "Cancel" gives False without a message for every rendered format, the old files stay as they
// were and nothing else appears; "&Skip" gives the one message; the DOT text needs no renderer.
int SaveWithoutPlugins(const std::string& folder) {
    RecordingPrompts prompts;
    AnsweringSetup setup;
    // Puts the setup prompt in place for the length of this function.
    TestHost::Use<GraphvizSetupPrompt> installed(TestHost::Instance().graphvizSetup_, setup);
    const std::u16string dot = u"digraph { a -> b; }";
    bool ok = true;
    for (int16_t format = 0; format <= 5; ++format) {
        const std::string path = folder + "/d" + std::to_string(format);
        // Once ok is false, && skips the remaining saves, so the count printed at the end hints at
        // where it stopped.
        ok = ok && !WGVSaver().Save(dot, FromUtf8(path), format, u"T", u"T", kApp) && ReadFile(path) == "old";
    }
    // One prompt for each of the six rendered formats, and no message box after any "Cancel".
    ok = ok && setup.shown == 6 && prompts.messages.empty();
    setup.answer = true;
    ok = ok && !WGVSaver().Save(dot, FromUtf8(folder + "/d1"), 1, u"T", u"T", kApp);
    ok = ok && prompts.messages.size() == 1 && prompts.messages[0].text == WGVSupport_Config::kCannotRetrieve;
    ok = ok && WGVSaver().Save(dot, FromUtf8(folder + "/d.dot"), 6, u"T", u"T", kApp) &&
         ReadFile(folder + "/d.dot") == ToUtf8(dot);
    // The six old files and d.dot.
    ok = ok && Entries(folder).size() == 7;
    // Any output here also breaks the empty-output pattern of the death test, which then shows the
    // text.
    if (!ok) std::fprintf(stderr, "shown %d, messages:\n%s", setup.shown, prompts.Describe().c_str());
    return ok ? 0 : 1;
}

TEST(WGVSaverWithoutPlugins, FailedSavesKeepTheOldFiles) {
    // No application object: nothing is drawn, and the child must not tear Qt down at exit.
    const std::string empty = Folder("no-plugins");
    const std::string folder = Folder("kept");
    for (int format = 0; format <= 5; ++format) WriteFile(folder + "/d" + std::to_string(format), "old");
    // In this style the child starts the test program afresh and runs this case from its
    // beginning, so the library hasn't yet read a plugin folder there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("GVBINDIR", empty.c_str(), 1);
    // Passes only with exit code 0 and nothing at all on the error stream.
    EXPECT_EXIT(std::exit(SaveWithoutPlugins(folder)), ::testing::ExitedWithCode(0), "^$");
    ::unsetenv("GVBINDIR");
}

}  // namespace
}  // namespace codrovan
