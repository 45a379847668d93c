/*
 * Checks how a finished analysis is saved as a .sud data file: the exact lines, the question about
 * exposed code, and what stays on disk when saving is refused, cancelled or fails. The fixture
 * fills the analysis tables with two small projects; the tests adjust an entry or a state, call
 * SuperCvSave and read the result back. Answers have to be queued in ScriptedPrompts before the
 * call, and the prompts shown are compared after it. The analysis state and the report clock
 * outlive a test, so TearDown sets them back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/ReportClock.h"
#include "windows/superproject/SuperCvSave.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using testing::TableBuilder;
using testing::TestTempPath;

constexpr std::u16string_view kQuestion =
    u"This analysis found code that is exposed to other projects. If this code is not in use, would you like "
    u"to "
    u"mark it dead?";

// Binary mode keeps each CR LF as stored, which Lines depends on.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at CR LF only; a lone LF stays inside its line. For "ab\r\ncd\r\n" start goes 0, 4, 8 and
// ends at the size of the file. Text after the last CR LF is not returned but fails the check
// below.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string bytes = Bytes(path);
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the last line ends in CR LF";
    return lines;
}

// The first line that begins with the text.
std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return line;
    // A value no data line equals, so a missing line shows up readably in a failed comparison and
    // can be tested for with EXPECT_NE.
    return "(none)";
}

// Keeps the lines and fails the one numbered failAt (1-based; 0 never).
class FailingOutput : public SudOutput {
  public:
    explicit FailingOutput(size_t failAt) : failAt_(failAt) {}
    bool WriteLine(std::u16string_view line) override {
        // The failing line is counted too, so later calls succeed again. That is how the end
        // markers written after a failure get into `lines`. Counting starts at 1, so a failAt of 0
        // never matches.
        if (++count_ == failAt_) return false;
        lines.push_back(ToUtf8(line));
        return true;
    }
    std::vector<std::string> lines;

  private:
    size_t failAt_, count_ = 0;
};

// Two projects as an analysis leaves them: an EXE with a module and a class, an ActiveX DLL whose
// class has an unused Public Sub and an unused Public variable (both dead but exposed), a type
// library they reference and a binary file.
class SuperCvSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OptionsModule::Options().UseModuleName = true;
        AnalysisState().Kind = InputKind::Several;
        // The phase saving asks for; RefusedBeforeTheAnalysisCompleted sets 1 and is turned away.
        AnalysisState().AnalysisPhase = 2;
        // A fixed time makes the third line of the data file predictable.
        ReportClock::Set(DateTimeParts{2026, 12, 18, 9, 30, 5});
        const int32_t a = tb.Project(u"A", u"/src/A/A.vbp");
        const int32_t b = tb.Project(u"B", u"/src/B/B.vbp", {.type = DazavazType::ActiveXDll});
        // Kept for ExposureQuestion, which later turns this project into one that exposes nothing.
        dll = b;
        const int32_t module = tb.File(u"/src/A/Module1.bas", FileKind::Module, a);
        // Only this file gets a module name, and it is displayed as A.Module1; the two classes are
        // displayed by their file names.
        Files()[module].ModuleName = u"Module1";
        Files()[module].LineCount = 13;
        Files()[module].LLOC = 8;
        Files()[module].CommentLines = 1;
        Files()[module].WhitespaceLines = 4;
        const int32_t moduleMod = tb.Module(u"Module1", module);
        // What Declarations adds gets no line in the data file: the 4 procedures counted there are
        // Main, Name, Save and Reset.
        tb.Declarations(moduleMod);
        // Dead holds a state, not a yes or no: 9 and 2 are written as #TRUE# (live), 3 as #FALSE#,
        // and 14 depends on the answer to the exposure question.
        Procs()[tb.Proc(moduleMod, u"Main")].Dead = 9;
        tb.Ident(moduleMod, u"Title", u"B", u"");
        // The tables count from 1 and a new entry goes to the end, so Count() is the index of the
        // identifier just added. Its type character becomes part of the key: Title$.
        Idents()[Idents().Count()].TypeChar = u"$";
        const int32_t person = tb.File(u"/src/A/Person.cls", FileKind::Class, a);
        const int32_t personMod = tb.Module(u"Person", person);
        tb.Declarations(personMod);
        const int32_t name = tb.Proc(personMod, u"Name");
        // The kind of property is added to the key, giving "Name [Get]"; the caller count becomes
        // the last field of the line.
        Procs()[name].PropertyKind = PropertyKind::Get;
        Procs()[name].CallerCount = 1;
        Procs()[name].Dead = 2;
        Procs()[tb.Proc(personMod, u"Save")].Dead = 3;  // dead
        const int32_t library = tb.File(u"/src/B/Library.cls", FileKind::Class, b);
        const int32_t libraryMod = tb.Module(u"Library", library);
        tb.Declarations(libraryMod);
        Procs()[tb.Proc(libraryMod, u"Reset")].Dead = 14;  // dead but exposed
        // The same state on an identifier touches two fields: live follows the answer, strictly
        // live is #FALSE# in any case.
        Idents()[tb.Ident(libraryMod, u"Total", u"B")].LivenessState = 14;
        const int32_t typelib = tb.File(u"/lib/Parts.tlb", FileKind::LibraryReferenced, a);
        // Without parsed code the library gets no entry among the files, hence 3 files in the
        // count line, yet its constant and its enum are still written with its path.
        Files()[typelib].CodeParsed = false;
        Files()[typelib].IsBinary = true;
        tb.Ident(tb.Module(u"PartsLib", typelib, {.kind = ModuleKind::COMTypeLibrary}), u"MaxParts", u"B",
                 u"Long", true);
        tb.Struct(u"PartColour", StructKind::Enum, 2, typelib);
        tb.Struct(u"Address", StructKind::Type, 1, person, personMod);
        Structs()[Structs().Count()].LivenessState = 3;  // dead
    }
    void TearDown() override {
        AnalysisState().ResetInput();
        AnalysisState().AnalysisPhase = 0;
        ReportClock::Set(std::nullopt);
    }

    // The namespace table sits above the super project's files: a namespace gets no entry here.
    codrovan::testing::TestTableServices tableServices;
    // Declared after tableServices, so the services are there before the builder is constructed
    // and until after it is destroyed.
    TableBuilder tb;
    int32_t dll = 0;
    // One file per test.
    std::string target =
        TestTempPath(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".sud");
};

TEST_F(SuperCvSaveTest, WritesTheFormatLineByLine) {
    ScriptedPrompts prompts;
    // With false the question about exposed code is skipped although the DLL has some, and Reset
    // and Total are written as live.
    ASSERT_TRUE(SuperCvSave::SaveDazavazData(FromUtf8(target), false));
    prompts.ExpectPrompts({});
    const std::vector<std::string> expected = {
        "Super Dazavaz v1.4",
        "A + B",
        "#2026-12-18 09:30:05#",
        "3,4,3,2",
        "#START FILES",
        // A file is known by its full path: another project's Module1.bas is another file.
        "\"/src/A/Module1.bas\",\"A.Module1\",13,8,1,4",
        "\"Main\",#TRUE#,0",
        "#END FILE",
        "\"/src/A/Person.cls\",\"Person.cls\",0,0,0,0",
        "\"Name [Get]\",#TRUE#,1",
        "\"Save\",#FALSE#,0",
        "#END FILE",
        "\"/src/B/Library.cls\",\"Library.cls\",0,0,0,0",
        "\"Reset\",#TRUE#,0",
        "#END FILE",
        "#END FILES",
        "\"Title$\",#FALSE#,\"/src/A/Module1.bas\",#TRUE#,#TRUE#",
        "\"Total\",#FALSE#,\"/src/B/Library.cls\",#TRUE#,#FALSE#",
        "\"MaxParts\",#TRUE#,\"/lib/Parts.tlb\",#TRUE#,#TRUE#",
        "#END IDENTS",
        "\"PartColour\",2,\"/lib/Parts.tlb\",#TRUE#",
        "\"Address\",1,\"/src/A/Person.cls\",#FALSE#",
    };
    // Compares the whole file, so an extra line or a changed order fails as well.
    EXPECT_EQ(Lines(target), expected);
}

TEST_F(SuperCvSaveTest, VBNetKeysCarryTheQualifiedModuleName) {
    const int32_t proj = tb.Project(u"Shop", u"/src/Shop/Shop.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tb.File(u"/src/Shop/Customer.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    // The namespace is the parent of the class, and both names go before the member:
    // Shop.Customer.Save, where the class of project A has a plain "Save".
    const int32_t ns = tb.Module(u"Shop", file, {.kind = ModuleKind::Namespace});
    const int32_t customer = tb.Module(u"Customer", file, {.kind = ModuleKind::Class, .parent = ns});
    tb.Proc(customer, u"Save");
    tb.Ident(customer, u"mName", u"P", u"String");
    ScriptedPrompts prompts;
    ASSERT_TRUE(SuperCvSave::SaveDazavazData(FromUtf8(target), false));
    const std::vector<std::string> lines = Lines(target);
    EXPECT_EQ(LineOf(lines, "\"Shop.Customer.Save\""), "\"Shop.Customer.Save\",#TRUE#,0");
    // Checks the key alone; the remaining fields are left open.
    EXPECT_NE(LineOf(lines, "\"Shop.Customer.mName\","), "(none)");
}

// The exposure question: Yes writes exposed unused code dead, No live, Cancel writes nothing. The
// strictly-live field of the unused Public variable is False either way.
TEST_F(SuperCvSaveTest, ExposureQuestion) {
    struct Case {
        MsgBoxResult answer;
        bool written;
        const char* reset;
        const char* total;
    };
    // Taking Yes as the example: Reset turns to #FALSE#, and so does the live field of Total,
    // whose line then ends in #FALSE#,#FALSE#.
    for (const Case& c : {Case{MsgBoxResult::vbNo, true, "\"Reset\",#TRUE#,0", "#TRUE#,#FALSE#"},
                          Case{MsgBoxResult::vbYes, true, "\"Reset\",#FALSE#,0", "#FALSE#,#FALSE#"},
                          Case{MsgBoxResult::vbCancel, false, "", ""}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        // Takes away the file of the round before; otherwise the check after Cancel would find
        // that one.
        fs::remove(target);
        ScriptedPrompts prompts;
        prompts.Answer(c.answer);
        // Without the second argument the question is asked.
        EXPECT_EQ(SuperCvSave::SaveDazavazData(FromUtf8(target)), c.written);
        prompts.ExpectPrompts({Prompt::Message(u"Codrovan", std::u16string(kQuestion), MsgBoxIcon::vbQuestion,
                                               MsgBoxButtons::vbYesNoCancel)});
        ASSERT_EQ(fs::exists(target), c.written);
        if (!c.written) continue;
        const std::vector<std::string> lines = Lines(target);
        EXPECT_EQ(LineOf(lines, "\"Reset\""), c.reset);
        EXPECT_EQ(LineOf(lines, "\"Total\""),
                  std::string("\"Total\",#FALSE#,\"/src/B/Library.cls\",") + c.total);
    }
    // Without a project that exposes code nobody is asked.
    Projs()[dll].Type = DazavazType::WindowsExe;
    ScriptedPrompts prompts;
    EXPECT_TRUE(SuperCvSave::SaveDazavazData(FromUtf8(target)));
    prompts.ExpectPrompts({});
    // With nobody asked, the exposed procedure is written as live, just as after the answer No.
    EXPECT_EQ(LineOf(Lines(target), "\"Reset\""), "\"Reset\",#TRUE#,0");
}

TEST_F(SuperCvSaveTest, RefusedBeforeTheAnalysisCompleted) {
    AnalysisState().AnalysisPhase = 1;
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(SuperCvSave::SaveDazavazData(FromUtf8(target), false));
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan",
        u"Analyze a project and let the analysis to complete before saving it for Super Codrovan.",
        MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(SuperCvSaveTest, AsksForTheNameAndACancelledDialogWritesNothing) {
    ScriptedPrompts prompts;
    // An empty file name is how a cancelled dialog answers; the empty path in the call below is
    // what brings the dialog up.
    prompts.AnswerFile(u"");
    EXPECT_FALSE(SuperCvSave::SaveDazavazData(u"", false));
    prompts.ExpectPrompts(
        {Prompt::Save(u"Save super project data as", u"Project data (*.sud)|*.sud|All files|*.*")});

    prompts.AnswerFile(FromUtf8(target));
    EXPECT_TRUE(SuperCvSave::SaveDazavazData(u"", false));
    // The newest request is the dialog just answered. std::get throws if it were a message box,
    // which fails the test.
    const auto& request = std::get<FileDialogRequest>(prompts.Requests().back());
    EXPECT_EQ(request.defaultExtension, u"sud");
    EXPECT_TRUE(HasFlag(request.flags, FileDialogFlags::OverwritePrompt));
    EXPECT_TRUE(HasFlag(request.flags, FileDialogFlags::PathMustExist));
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(SuperCvSaveTest, WithoutParsedSourceOnlyIdentifiersAndTypes) {
    // Takes all files out of the files section, also those of the two projects, while their
    // identifiers and types stay in the tables.
    for (int32_t f = 1; f <= Files().Count(); ++f) Files()[f].CodeParsed = false;
    ScriptedPrompts prompts;
    ASSERT_TRUE(SuperCvSave::SaveDazavazData(FromUtf8(target), false));
    const std::vector<std::string> lines = Lines(target);
    // Four header lines, the two markers of the empty files section, 3 identifiers with their end
    // marker, and 2 types make 12. The marker #END IDENTS therefore stands at index 9.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3], "0,0,3,2");
    EXPECT_EQ(lines[4], "#START FILES");
    EXPECT_EQ(lines[5], "#END FILES");
    EXPECT_EQ(lines[9], "#END IDENTS");
}

// A line that cannot be written ends the writing; the end markers of the open sections follow.
TEST_F(SuperCvSaveTest, WriteStopsAtTheFailingLine) {
    struct Case {
        size_t failAt;
        std::vector<std::string> tail;
    };
    for (const Case& c :
         {Case{7, {"\"/src/A/Module1.bas\",\"A.Module1\",13,8,1,4", "#END FILES", "#END IDENTS"}},
          Case{18, {"\"Title$\",#FALSE#,\"/src/A/Module1.bas\",#TRUE#,#TRUE#", "#END IDENTS"}},
          Case{21, {"#END IDENTS"}}}) {
        SCOPED_TRACE(c.failAt);
        FailingOutput out(c.failAt);
        EXPECT_FALSE(SuperCvSave::WriteDazavazData(out, false));
        // Stops here if there are fewer lines than the tail has; the iterator below would
        // otherwise point before the beginning.
        ASSERT_GE(out.lines.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(out.lines.end() - static_cast<ptrdiff_t>(c.tail.size()),
                                           out.lines.end()),
                  c.tail);
    }
}

// Writing that fails half way (the file size limit of the process stands in for a full disk) keeps
// the previous data file whole and tells why.
TEST_F(SuperCvSaveTest, FailedWriteKeepsTheOldFile) {
    { std::ofstream(target, std::ios::binary) << "Super Dazavaz v1.4\r\nold\r\n"; }
    const std::string old = Bytes(target);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the code can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so the process may raise it again
    // afterwards.
    rlimit small = saved;
    // The first four lines take 59 bytes, so the limit falls inside the fifth and the file cannot
    // be completed.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here. The limit and the handler are put back before any check, so
    // that output of the test run itself is not cut off.
    const bool written = SuperCvSave::SaveDazavazData(FromUtf8(target), false);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(written);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Disk full", MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(Bytes(target), old);
    // The unfinished new file must be gone as well, not just kept away from the target.
    for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(SuperCvSaveTest, UnwritableFolderKeepsTheOldFile) {
    // Permission bits do not hold root back, so the save would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    const std::string folder = TestTempPath("locked");
    fs::create_directories(folder);
    const std::string path = folder + "/old.sud";
    { std::ofstream(path, std::ios::binary) << "old"; }
    ::chmod(folder.c_str(), 0500);
    // Mode 0500 lets the folder be listed and entered but takes no new entries. The mode of
    // old.sud itself is unchanged, so it is the folder that refuses.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(SuperCvSave::SaveDazavazData(FromUtf8(path), false));
    ::chmod(folder.c_str(), 0700);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Permission denied", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(Bytes(path), "old");
}

// Written and read back: a file name holding a double quote comes back whole, and the counts
// announce what the sections hold.
TEST_F(SuperCvSaveTest, ReadsBackWhatItWrote) {
    // Project 1 is A, the first one SetUp adds.
    const int32_t quoted = tb.File(u"/src/A/Say \"Hi\".bas", FileKind::Module, 1);
    tb.Proc(tb.Module(u"Greeting", quoted), u"Hello");
    ScriptedPrompts prompts;
    ASSERT_TRUE(SuperCvSave::SaveDazavazData(FromUtf8(target), false));
    const SudData data = ReadSudFile(FromUtf8(target));
    prompts.ExpectPrompts({});
    ASSERT_TRUE(data.accepted);
    EXPECT_EQ(data.title, u"A + B");
    EXPECT_EQ(*data.saved, (DateTimeParts{2026, 12, 18, 9, 30, 5}));
    ASSERT_EQ(data.files.size(), 4u);
    // Entries follow the file table, and the type library before this file is skipped, which makes
    // the added file the fourth.
    EXPECT_EQ(data.files[3].name, u"/src/A/Say \"Hi\".bas");
    ASSERT_EQ(data.files[3].procs.size(), 1u);
    EXPECT_EQ(data.files[3].procs[0].key, u"Hello");
    // One file and one procedure more than the 3,4,3,2 of the plain fixture.
    EXPECT_EQ(data.counts, (std::vector<int32_t>{4, 5, 3, 2}));
    EXPECT_EQ(data.idents.size(), 3u);
    EXPECT_EQ(data.types.size(), 2u);
}

}  // namespace
}  // namespace codrovan
