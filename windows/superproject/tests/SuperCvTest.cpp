#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "windows/superproject/SuperCv.h"
#include "windows/superproject/tests/GeneratedData.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using testing::TestTempPath;

// Ends in a slash, so a file name is appended directly. The definition tests also compare it byte
// for byte with the paths written to a .sup file.
const std::string kData = std::string(CODROVAN_FIXTURES) + "/data/";

std::u16string Data(const char* name) {
    return FromUtf8(kData + name);
}

// Binary mode keeps each \r\n as two bytes, which the comparisons of definition files rely on. A
// file that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window as SuperCv drives it, every call recorded.
class RecordingWindow : public SuperCvWindow {
  public:
    // Hands out the member itself, so a test reads from window.gauge exactly what SuperCv did to
    // it.
    QuilGauge& Gauge() override { return gauge; }
    void StopButton(bool shown) override { calls.push_back(shown ? "StopButton on" : "StopButton off"); }
    void LoadingLabel(const std::u16string& text) override { calls.push_back("Loading " + ToUtf8(text)); }
    void RefreshProjectList() override { calls.push_back("RefreshProjectList"); }
    void ShowDazavazs() override { calls.push_back("ShowDazavazs"); }
    void Caption(const std::u16string& text) override { caption = text; }
    void BusyPointer(bool busy) override { calls.push_back(busy ? "Busy" : "Normal"); }
    // Erasing before inserting keeps a path in the list once, however often it is used.
    void RecentFileToTop(const std::u16string& path) override {
        std::erase(recent, path);
        recent.insert(recent.begin(), path);
    }
    // A path that is not in the list changes nothing.
    void RemoveRecentFile(const std::u16string& path) override { std::erase(recent, path); }

    RecordingGauge gauge;
    // Holds the calls in the order they came. Caption and the two recent file methods leave no
    // entry here; their effect is in the fields below.
    std::vector<std::string> calls;
    std::u16string caption;
    std::vector<std::u16string> recent;
};

// GoogleTest builds a new fixture for each test, so each starts with an empty SuperCv, no recorded
// calls and no queued answers.
class SuperCvTest : public ::testing::Test {
  protected:
    // A private folder for this test's files.
    std::string Folder() {
        // The folder is named after the running test, so this must be called from inside a test
        // body. Calling it again in the same test gives the same folder.
        const std::string folder =
            TestTempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        return folder;
    }
    // Adds a data file as the window's Add project command does.
    void Add(const std::u16string& path) {
        // The answer has to be queued first, because AddDazavaz opens its dialog before it
        // returns.
        prompts.AnswerFile(path);
        cv.AddDazavaz();
    }
    // A file by the end of its path ("A/Module1.bas"), or by its name in a data file that gives
    // names only.
    int32_t FindFile(std::u16string_view tail) const {
        // The leading slash makes the tail start at a whole path part: "Module1.bas" matches
        // "A/Module1.bas" but not "OldModule1.bas".
        const std::u16string folderAndTail = u"/" + std::u16string(tail);
        for (int32_t f = 1; f <= cv.FileCount(); ++f)
            if (cv.FileAt(f).fileName == tail || cv.FileAt(f).fileName.ends_with(folderAndTail)) return f;
        // Numbers start at 1, so 0 means not found. Callers that pass the result straight to
        // FileAt need the file to exist.
        return 0;
    }
    // Returns every match in table order, since overloads share one name. A size of 1 therefore
    // also proves that merging projects made no second entry.
    std::vector<int32_t> Procs(std::u16string_view name) const {
        std::vector<int32_t> found;
        for (int32_t n = 1; n <= cv.ProcCount(); ++n)
            if (cv.ProcAt(n).name == name) found.push_back(n);
        return found;
    }
    std::vector<int32_t> Idents(std::u16string_view name) const {
        std::vector<int32_t> found;
        for (int32_t n = 1; n <= cv.IdentCount(); ++n)
            if (cv.IdentAt(n).name == name) found.push_back(n);
        return found;
    }
    // Writes one digit per project with project 1 on the left. With two projects, an entry flagged
    // in the second alone gives "01". Bit 0 is skipped because projects count from 1.
    static std::string FlagsOf(const SuperCv::Flags& flags, int32_t count) {
        std::string text;
        for (int32_t p = 1; p <= count; ++p) text += flags.test(static_cast<size_t>(p)) ? '1' : '0';
        return text;
    }

    ScriptedPrompts prompts;
    RecordingWindow window;
    // Declared after the window it is built on, so the window exists first and is destroyed last.
    SuperCv cv{window};
};

// Two projects analysed alone, each with its own Module1.bas in another folder: files of the same
// name are two files, and nothing is shared.
TEST_F(SuperCvTest, FilesOfTheSameNameInTwoFoldersAreTwoFiles) {
    Add(Data("A.sud"));
    Add(Data("B.sud"));
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    // ASSERT rather than EXPECT: the lines below index projects 1 and 2, which must be there.
    ASSERT_EQ(cv.DazavazCount(), 2);
    EXPECT_EQ(cv.DazavazAt(1).title, u"A");
    EXPECT_EQ(cv.DazavazAt(2).saved, (DateTimeParts{2026, 12, 18, 10, 0, 0}));
    EXPECT_FLOAT_EQ(cv.DazavazAt(2).version, 1.4F);
    EXPECT_TRUE(cv.Modified());
    EXPECT_TRUE(cv.SuperDazavazHasData());
    // A/Module1.bas, A/Person.cls, B/Module1.bas, B/Library.cls: each in one project.
    ASSERT_EQ(cv.FileCount(), 4);
    for (int32_t f = 1; f <= cv.FileCount(); ++f) {
        EXPECT_EQ(cv.FileAt(f).projectCount, 1) << ToUtf8(cv.FileAt(f).fileName);
        EXPECT_FALSE(cv.IsShared(cv.FileAt(f)));
    }
    const SuperCv::File& moduleA = cv.FileAt(FindFile(u"A/Module1.bas"));
    const SuperCv::File& moduleB = cv.FileAt(FindFile(u"B/Module1.bas"));
    EXPECT_EQ(moduleA.lines, 13);
    EXPECT_EQ(moduleB.lines, 8);  // its own counts, not the first project's
    EXPECT_EQ(cv.NamesOfDazavazs(moduleB.included), u"B");
    // Greet is in B's module only.
    ASSERT_EQ(Procs(u"Greet").size(), 1u);
    // Procs is indexed with [0] here, which needs the size check just above it.
    const SuperCv::Proc& greet = cv.ProcAt(Procs(u"Greet")[0]);
    EXPECT_EQ(greet.file, FindFile(u"B/Module1.bas"));
    // B was added second, so its flag is the second digit.
    EXPECT_EQ(FlagsOf(greet.live, 2), "01");
    EXPECT_EQ(cv.NamesOfUsers(greet.live), u"B");
    EXPECT_EQ(cv.UsedIn(greet), 1);
    const SuperCv::Proc& reset = cv.ProcAt(Procs(u"Reset")[0]);
    EXPECT_EQ(cv.LiveIn(reset), 1);
    EXPECT_EQ(cv.UsedIn(reset), 0);  // live (exposed) but nobody calls it
    const SuperCv::Ident& name = cv.IdentAt(Idents(u"CurrentName")[0]);
    EXPECT_EQ(cv.LiveIn(name), 0);
    // An entry with no flag set gets this text in place of a list of project names.
    EXPECT_EQ(cv.NamesOfUsers(name.live), u"* DEAD *");
    EXPECT_EQ(cv.IdentAt(Idents(u"Total")[0]).file, FindFile(u"Library.cls"));
    // The library's types add nothing: only Address of Person.cls is a type.
    ASSERT_EQ(cv.TypeCount(), 1);
    EXPECT_EQ(cv.TypeAt(1).name, u"Address");
    EXPECT_EQ(cv.TypeAt(1).file, FindFile(u"A/Person.cls"));
    EXPECT_EQ(window.gauge.Caption(), u"Ready!");
}

// Project A alone and the group that holds it: A's files are the same files (the same full paths)
// and are shared; B's are the group's only.
TEST_F(SuperCvTest, FilesOfTheSamePathAreShared) {
    Add(Data("A.sud"));
    Add(Data("Group.sud"));
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    // A brings two files and the group brings four, six in all. The two with A's paths fall
    // together, which leaves four entries.
    ASSERT_EQ(cv.FileCount(), 4);
    const SuperCv::File& moduleA = cv.FileAt(FindFile(u"A/Module1.bas"));
    EXPECT_EQ(moduleA.projectCount, 2);
    EXPECT_TRUE(cv.IsShared(moduleA));
    EXPECT_EQ(cv.FileAt(FindFile(u"A/Person.cls")).projectCount, 2);
    EXPECT_EQ(cv.FileAt(FindFile(u"B/Module1.bas")).projectCount, 1);
    EXPECT_EQ(cv.FileAt(FindFile(u"B/Library.cls")).projectCount, 1);
    // Main of A's module is one procedure of both projects.
    ASSERT_EQ(Procs(u"Main").size(), 1u);
    EXPECT_EQ(FlagsOf(cv.ProcAt(Procs(u"Main")[0]).live, 2), "11");
}

TEST_F(SuperCvTest, ProcessingDrivesTheWindow) {
    Add(Data("B.sud"));
    // The whole list is compared, so an extra call, a missing one or a changed order fails. The
    // project list is refreshed while the stop button is still on, and the empty label ends the
    // loading text.
    const std::vector<std::string> expected = {
        "Normal",   "StopButton on", "Loading Loading file B.sud", "RefreshProjectList",
        "Loading ", "StopButton off"};
    EXPECT_EQ(window.calls, expected);
    const std::vector<std::string>& gauge = window.gauge.Calls();
    // Guards the indexing below and also the step of three back from the end.
    ASSERT_GE(gauge.size(), 4u);
    EXPECT_EQ(gauge[0], "ForeColor &H5EAEFF");
    EXPECT_EQ(gauge[2], "Start");
    EXPECT_EQ(gauge[3], "Max 7");
    // The closing calls are checked from the end, so the number of steps in between does not
    // matter.
    EXPECT_EQ(std::vector<std::string>(gauge.end() - 3, gauge.end()),
              (std::vector<std::string>{"Halt", "ForeColor &H0", "Caption Ready!"}));
    EXPECT_FALSE(cv.SuperCvProcessing);
}

TEST_F(SuperCvTest, SameDataFileTwiceIsOneProjectNowTheLast) {
    Add(Data("B.sud"));
    Add(Data("A.sud"));
    // Drops the calls of the first two adds, so that the count below concerns the third alone.
    window.calls.clear();
    Add(Data("B.sud"));
    // The span of the command lasts until B is read again: the stop button stays meanwhile.
    EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "StopButton off"), 1);
    EXPECT_EQ(window.calls.back(), "StopButton off");
    // Adding B again leaves two projects, not three: the old B goes and the new one is put last,
    // so the order B, A becomes A, B.
    ASSERT_EQ(cv.DazavazCount(), 2);
    EXPECT_EQ(cv.DazavazAt(1).title, u"A");
    EXPECT_EQ(cv.DazavazAt(2).title, u"B");
    EXPECT_TRUE(cv.Modified());
    EXPECT_EQ(Procs(u"Greet").size(), 1u);
    // Greet belongs to B, which was project 1 and is now project 2. The flags have to follow that
    // renumbering: "10" would still point at A's place.
    EXPECT_EQ(FlagsOf(cv.ProcAt(Procs(u"Greet")[0]).live, 2), "01");
    EXPECT_FALSE(cv.SuperCvProcessing);
}

TEST_F(SuperCvTest, AtMostAHundredProjects) {
    const std::string folder = Folder();
    std::vector<std::u16string> paths;
    for (int i = 1; i <= 101; ++i) {
        // Each copy needs a path of its own. The contents are the same, and the same path again
        // would replace a project instead of adding one.
        const std::string path = folder + "/p" + std::to_string(i) + ".sud";
        fs::copy_file(kData + "B.sud", path, fs::copy_options::overwrite_existing);
        paths.push_back(FromUtf8(path));
    }
    // LoadDazavaz is called directly here, so the test opens the processing span itself and closes
    // it with EndProcessing at the end.
    cv.StartProcessing();
    // Loads paths[0] to paths[99], files p1 to p100. The 101st, paths[100], is kept back for the
    // refusal.
    for (int i = 0; i < 100; ++i) cv.LoadDazavaz(paths[static_cast<size_t>(i)]);
    ASSERT_EQ(cv.DazavazCount(), 100);
    prompts.Answer(MsgBoxResult::vbOK);
    cv.LoadDazavaz(paths[100]);
    prompts.ExpectPrompts({Prompt::Message(
        u"Super Codrovan",
        u"You have reached the maximum number of projects (100). Cannot load more .sud files.",
        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    // The refusal raises the stop flag and leaves the hundred projects as they were.
    EXPECT_TRUE(cv.StopNow);
    EXPECT_EQ(cv.DazavazCount(), 100);
    // The flag is still set within the same span, so it is lowered by hand before the next load.
    cv.StopNow = false;
    // One of the hundred again is reloaded as the last.
    cv.LoadDazavaz(paths[0]);
    // No message this time: a reload first gives up its old place, so a full table is no obstacle.
    // File p1 moves from place 1 to place 100.
    prompts.ExpectPrompts({});
    EXPECT_EQ(cv.DazavazCount(), 100);
    EXPECT_EQ(cv.DazavazAt(100).path, paths[0]);
    cv.EndProcessing();
}

TEST_F(SuperCvTest, RemovingTheOnlyProjectEmptiesTheTables) {
    Add(Data("A.sud"));
    ASSERT_TRUE(cv.SuperDazavazHasData());
    // The argument is the number of the project to take out, counted from 1.
    cv.RefreshSuperDazavaz(1);
    EXPECT_EQ(cv.DazavazCount(), 0);
    // Checks the four tables in one sum, which is 0 when nothing of the removed project is left in
    // them.
    EXPECT_EQ(cv.FileCount() + cv.ProcCount() + cv.IdentCount() + cv.TypeCount(), 0);
    EXPECT_FALSE(cv.SuperDazavazHasData());
}

// Overloads and identifiers a later project added stay on their own entries in every project.
TEST_F(SuperCvTest, EveryProjectKeepsItsFlagsOnItsOwnEntries) {
    for (const char* name : {"Overload1.sud", "Overload2.sud", "Overload3.sud"}) Add(Data(name));
    // The three data files describe one and the same source file, so their entries meet in a
    // single file's range.
    ASSERT_EQ(cv.FileCount(), 1);
    const std::vector<int32_t> adds = Procs(u"Tools.Calc.Add");
    ASSERT_EQ(adds.size(), 2u);
    // The two overloads share a name but not an entry: the first is live in project 1 alone, the
    // second in project 2 alone. Matching by name only would mix these flags.
    EXPECT_EQ(FlagsOf(cv.ProcAt(adds[0]).live, 3), "100");
    EXPECT_EQ(FlagsOf(cv.ProcAt(adds[1]).live, 3), "010");
    EXPECT_EQ(FlagsOf(cv.ProcAt(adds[1]).called, 3), "010");
    ASSERT_EQ(Idents(u"Tools.Calc.Extra").size(), 1u);
    const SuperCv::Ident& extra = cv.IdentAt(Idents(u"Tools.Calc.Extra")[0]);
    // Live and strictly live are separate sets: project 3 sets the first for Extra but not the
    // second.
    EXPECT_EQ(FlagsOf(extra.live, 3), "011");
    EXPECT_EQ(FlagsOf(extra.strictlyLive, 3), "010");
    EXPECT_EQ(Idents(u"Tools.Calc.Total").size(), 1u);
    // The file's first identifier is still Total after a later project has added Extra, so the
    // index kept in the file must stay right when entries are added.
    EXPECT_EQ(cv.FileAt(1).firstIdent, Idents(u"Tools.Calc.Total")[0]);
}

TEST_F(SuperCvTest, MoreProceduresThanAnnouncedIsAReadError) {
    prompts.AnswerFile(FromUtf8(std::string(CODROVAN_FIXTURES) + "/broken/MoreProcedures.sud"));
    // Two answers are queued because the command prompts twice: the dialog for the file, then the
    // message about the read error.
    prompts.Answer(MsgBoxResult::vbOK);
    cv.AddDazavaz();
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Message(u"Error in Sub ReadModule", u"Subscript out of range",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The project stays in the list although its file could not be read to the end.
    EXPECT_EQ(cv.DazavazCount(), 1);
    EXPECT_EQ(cv.FileCount(), 2);
    EXPECT_EQ(cv.ProcCount(), 2);  // what was read stays
    // Identifiers follow the file sections in a data file, so an error among the procedures ends
    // the reading before any of them.
    EXPECT_EQ(cv.IdentCount(), 0);
    EXPECT_EQ(window.gauge.Caption(), u"Error, Analysis not Complete");
}

// Counts of an outside file size nothing: two thousand million files is past what the format
// holds, and as many procedures are only read as they come.
TEST_F(SuperCvTest, ForgedCountsAllocateNothing) {
    prompts.AnswerFile(Data("Forged.sud"));
    prompts.Answer(MsgBoxResult::vbOK);
    cv.AddDazavaz();
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Message(u"Error in Sub ReadModule", u"Subscript out of range",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(cv.DazavazCount(), 1);
    // The file count is refused before the first file entry is made.
    EXPECT_EQ(cv.FileCount(), 0);

    const std::string path = Folder() + "/procs.sud";
    std::string text = Bytes(kData + "Forged.sud");
    // The text replaced is ten digits and the comma, 11 characters. With a file count of 1 the
    // reader gets past the first check and meets the huge procedure count. If the text were not
    // found, replace would throw.
    text.replace(text.find("2000000000,"), 11, "1,");
    { std::ofstream(path, std::ios::binary) << text; }
    // The stream above was a temporary, closed at the end of its statement, so the bytes are in
    // the file before it is loaded.
    Add(FromUtf8(path));
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    EXPECT_EQ(cv.FileCount(), 1);
    EXPECT_EQ(cv.ProcCount(), 1);
    // This is the largest int32_t: the gauge's maximum ends there instead of wrapping round to a
    // negative number.
    EXPECT_EQ(window.gauge.Max(), 2147483647);
}

TEST_F(SuperCvTest, StopBetweenSections) {
    // The stop button, pressed while the gauge yields for the first file section.
    int yields = 0;
    // Returns true on the first yield alone, which counts as one press of the button. The hook
    // stays in place until the end of the test.
    ScopedYieldHook hook([&] { return ++yields == 1; });
    Add(Data("A.sud"));
    EXPECT_EQ(cv.DazavazCount(), 1);
    EXPECT_EQ(cv.FileCount(), 1);  // the section under way is read whole
    // The stop takes effect after the first file section, before the identifiers are reached.
    EXPECT_EQ(cv.IdentCount(), 0);
    EXPECT_EQ(window.gauge.Caption(), u"User Break, Analysis not Complete");
    // The flag is lowered again when the command ends, so it does not carry over to the next load.
    EXPECT_FALSE(cv.StopNow);
}

// Files, procedures, identifiers and types are found through lookups, not scans: the steps grow
// with the entries read, whatever the size of the tables.
TEST_F(SuperCvTest, LookupsGrowWithTheEntries) {
    const std::string folder = Folder();
    auto stepsPerLine = [&](int32_t files) {
        // A SuperCv of its own for each size, so the steps of the small run are not counted in the
        // large one.
        SuperCv merged(window);
        for (int32_t p = 1; p <= 3; ++p) {
            // The name holds the size and the project number, as in "g20-1.sud", so the two runs
            // do not overwrite each other's files.
            const std::string path = folder + "/g" + std::to_string(files) + "-" + std::to_string(p) + ".sud";
            testing::WriteGeneratedSud(path, p, files, 8, 4);
            merged.LoadDazavaz(FromUtf8(path));
        }
        EXPECT_EQ(merged.FileCount(), files);
        // The three projects describe the same files, so the tables hold one set: for 20 files
        // that is 160 procedures, not 480.
        EXPECT_EQ(merged.ProcCount(), files * 8);
        EXPECT_EQ(merged.IdentCount(), files * 4);
        // Divides by what was read, not by what the tables hold: 20 files give 3 * 20 * 14 = 840,
        // and 400 files give 16800. The cast keeps the fraction.
        return double(merged.LookupSteps()) / (3.0 * files * (8 + 4 + 2));
    };
    const double small = stepsPerLine(20), large = stepsPerLine(400);
    EXPECT_LE(small, 2.0);
    // Twenty times the files may cost 5 percent more steps per entry. Scans over the tables would
    // make this figure grow with the number of files.
    EXPECT_LE(large, small * 1.05);
}

// ---- Definitions

TEST_F(SuperCvTest, SavingANewSuperProjectAsksForANameOnce) {
    Add(Data("A.sud"));
    Add(Data("B.sud"));
    const std::string sup = Folder() + "/Both.sup";
    prompts.AnswerFile(FromUtf8(sup));
    prompts.Answer(MsgBoxResult::vbOK);
    cv.FileSave();
    prompts.ExpectPrompts(
        {Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
         Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
         Prompt::Save(u"Save super project", u"Super project (*.sup)|*.sup|All files|*.*"),
         Prompt::Message(u"Super Codrovan", u"Super project definition saved as " + FromUtf8(sup),
                         MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    // A definition is plain text: one data file path per line, in project order, each line ended
    // by \r\n, the last one too.
    EXPECT_EQ(Bytes(sup), kData + "A.sud\r\n" + kData + "B.sud\r\n");
    EXPECT_FALSE(cv.Modified());
    // The caption shows the file name without its folder, while the recent list keeps the full
    // path.
    EXPECT_EQ(window.caption, u"Super Codrovan Both.sup");
    EXPECT_EQ(window.recent, std::vector<std::u16string>{FromUtf8(sup)});
    // Saved again: no dialog.
    prompts.Answer(MsgBoxResult::vbOK);
    // No file name is queued here, just the button of the message: the name from the first save is
    // used again.
    EXPECT_TRUE(cv.SaveSuperCv());
    prompts.ExpectPrompts(
        {Prompt::Message(u"Super Codrovan", u"Super project definition saved as " + FromUtf8(sup),
                         MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(SuperCvTest, OpeningADefinition) {
    const std::string folder = Folder();
    const std::string sup = folder + "/Twice.sup";
    // B listed twice, A between, and a data file that is gone.
    {
        std::ofstream(sup, std::ios::binary) << kData << "B.sud\r\n"
                                             << kData << "A.sud\r\n"
                                             << folder << "/gone.sud\r\n"
                                             << kData << "B.sud\r\n";
    }
    prompts.AnswerFile(FromUtf8(sup));
    cv.FileOpen();
    // The missing data file brings up no message as long as other projects load.
    prompts.ExpectPrompts(
        {Prompt::Open(u"Open super project", u"Super project (*.sup)|*.sup|All files|*.*")});
    // The four lines are taken in order: B, then A, then the missing file is passed over, then B
    // again, which moves to the end. That leaves A, B.
    ASSERT_EQ(cv.DazavazCount(), 2);
    EXPECT_EQ(cv.DazavazAt(1).title, u"A");
    EXPECT_EQ(cv.DazavazAt(2).title, u"B");
    // Two projects came from four lines, and the super project counts as modified as soon as it is
    // open.
    EXPECT_TRUE(cv.Modified());
    EXPECT_EQ(cv.DefinitionFilename(), FromUtf8(sup));
    EXPECT_EQ(window.caption, u"Super Codrovan Twice.sup");
    EXPECT_EQ(window.recent, std::vector<std::u16string>{FromUtf8(sup)});
    // The busy pointer is the first call and the normal pointer the last, so it covers the whole
    // opening.
    EXPECT_EQ(window.calls.front(), "Busy");
    EXPECT_EQ(window.calls.back(), "Normal");
    EXPECT_EQ(window.gauge.Caption(), u"Ready!");
}

TEST_F(SuperCvTest, DefinitionWhoseDataFilesAreGone) {
    const std::string folder = Folder();
    const std::string sup = folder + "/Gone.sup";
    { std::ofstream(sup, std::ios::binary) << folder << "/gone.sud\r\n"; }
    // The list is filled beforehand, so that the removal can be seen.
    window.recent = {FromUtf8(sup)};
    prompts.Answer(MsgBoxResult::vbOK);
    cv.FileRecent(FromUtf8(sup));
    prompts.ExpectPrompts({Prompt::Message(
        u"Super Codrovan", u"No projects found. File may not be a super project file.\r\n" + FromUtf8(sup),
        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    // A definition from which no project could be loaded is dropped from the recent files, just
    // like one that does not exist.
    EXPECT_TRUE(window.recent.empty());
    EXPECT_EQ(cv.DazavazCount(), 0);
    // A recent file that is gone itself.
    window.recent = {FromUtf8(folder + "/none.sup")};
    prompts.Answer(MsgBoxResult::vbOK);
    cv.FileRecent(FromUtf8(folder + "/none.sup"));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Super Codrovan", u"File not found:\r\n" + FromUtf8(folder + "/none.sup"),
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(window.recent.empty());
    // A definition named on the command line that cannot be read: its error, an empty super project
    // under the new name.
    const std::u16string missing = FromUtf8(folder + "/missing.sup");
    window.recent = {missing};
    prompts.Answer(MsgBoxResult::vbOK);
    // Unlike FileRecent, this reports the error without the path and still takes over the new
    // name.
    cv.LoadSUP(missing);
    prompts.ExpectPrompts({Prompt::Message(u"Super Codrovan", u"File not found", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(window.recent.empty());
    EXPECT_EQ(window.caption, u"Super Codrovan missing.sup");
}

TEST_F(SuperCvTest, CancelOnTheUnsavedQuestionChangesNothing) {
    Add(Data("A.sud"));
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*")});
    prompts.Answer(MsgBoxResult::vbCancel);
    // With Cancel the projects and the modified flag must both survive, so that the question can
    // be asked again.
    cv.FileNew();
    prompts.ExpectPrompts({Prompt::Message(u"Super Codrovan", u"Super project not saved. Save it now?",
                                           MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNoCancel)});
    EXPECT_EQ(cv.DazavazCount(), 1);
    EXPECT_TRUE(cv.Modified());
    // No: the new super project, without asking again.
    prompts.Answer(MsgBoxResult::vbNo);
    cv.FileNew();
    EXPECT_EQ(cv.DazavazCount(), 0);
    EXPECT_EQ(window.caption, u"Super Codrovan <New super project>");
    // No answer is queued, and none is needed: an empty new super project has nothing to save.
    EXPECT_TRUE(cv.CheckSuperDazavazSaved());
}

// Loading a single data file from the command line does not mark the super project modified.
TEST_F(SuperCvTest, LoadSUDLeavesItUnmodified) {
    cv.LoadSUD(Data("A.sud"));
    EXPECT_EQ(cv.DazavazCount(), 1);
    // Add leaves the flag set after the same file, so the difference lies in the command and not
    // in the loading.
    EXPECT_FALSE(cv.Modified());
    EXPECT_EQ(window.caption, u"Super Codrovan <New super project>");
}

TEST_F(SuperCvTest, FailedWriteKeepsTheOldDefinitionAndTheModifiedFlag) {
    const std::string folder = Folder();
    const std::string sup = folder + "/Old.sup";
    { std::ofstream(sup, std::ios::binary) << kData << "A.sud\r\n"; }
    // The definition on disk lists A alone. Adding B makes the one in memory differ, so a write
    // that went through would show in the file.
    cv.LoadSUP(FromUtf8(sup));
    Add(Data("B.sud"));
    ASSERT_TRUE(cv.Modified());
    // The definition's folder becomes a file's name: nothing can be written beside it.
    const std::string blocked = folder + "/blocked";
    { std::ofstream(blocked) << "x"; }
    prompts.AnswerFile(FromUtf8(blocked + "/New.sup"));
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(cv.SaveSuperDazavazAs());
    prompts.ExpectPrompts({Prompt::Open(u"Add project", u"Project data (*.sud)|*.sud|All files|*.*"),
                           Prompt::Save(u"Save super project", u"Super project (*.sup)|*.sup|All files|*.*"),
                           Prompt::Message(u"Super Codrovan", u"Path not found", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(cv.Modified());
    EXPECT_EQ(cv.DefinitionFilename(), FromUtf8(blocked + "/New.sup"));  // the new name is kept
    EXPECT_EQ(Bytes(sup), kData + "A.sud\r\n");
    // Permission bits do not hold back root, so the write would succeed and the checks below would
    // fail.
    if (::geteuid() != 0) {
        // A folder without write permission keeps the old file as it was.
        ::chmod(folder.c_str(), 0500);
        prompts.AnswerFile(FromUtf8(sup));
        prompts.Answer(MsgBoxResult::vbOK);
        // The old file itself may be written, but its folder may not (0500 is read and enter).
        // That this fails shows that saving needs to write in the folder, not just in the file.
        EXPECT_FALSE(cv.SaveSuperDazavazAs());
        ::chmod(folder.c_str(), 0700);
        // The folder has its write permission back before anything is checked, so a failing check
        // cannot leave it locked.
        prompts.ExpectPrompts(
            {Prompt::Save(u"Save super project", u"Super project (*.sup)|*.sup|All files|*.*"),
             Prompt::Message(u"Super Codrovan", u"Permission denied", MsgBoxIcon::vbExclamation,
                             MsgBoxButtons::vbOKOnly)});
        EXPECT_EQ(Bytes(sup), kData + "A.sud\r\n");
        EXPECT_TRUE(cv.Modified());
    }
}

}  // namespace
}  // namespace codrovan
