/*
 * Checks the display texts of the deadness states, the search for projects that do not use a file,
 * and the dead code statistics. The text tests pass plain values to DeadnessText, and the file
 * search runs on a fake table object filled by the test. The statistics tests append records to
 * the shared tables instead, because those functions take no table argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "passes/deadcode/DeadCode.h"
#include "platform/Utf.h"
#include "tables/Tables.h"

namespace codrovan {
namespace {

// A null text is not the same as an empty one: it means that the state has no wording of its own
// and the live text passed in comes back unchanged.
struct StateRow {
    int32_t state;
    const char* text;  // nullptr: the caller's live text
};

// Every state with its display text.
const StateRow kStates[] = {
    {0, nullptr},
    {1, nullptr},
    {2, nullptr},
    {3, "Dead"},
    {4, "Implements interface"},
    {5, nullptr},
    {6, "Live (caller set live by directive)"},
    {7, nullptr},
    {8, nullptr},
    {9, nullptr},
    {10, nullptr},
    {11, "Not declared"},
    {12, nullptr},
    {13, nullptr},
    {14, "Dead but exposed"},
    {15, nullptr},
    {16, "Dead - KeyPreview = False"},
    {17, "Dead - Finalize not called for Structure"},
    {18, nullptr},
    {19, nullptr},
    {20, nullptr},
    {21, "Unexecuted - Callers all dead"},
    {22, "May execute by external call - All found callers unexecuted"},
    {23, "May execute by external call"},
    {24, "Event handled but not raised"},
    {25, "Implemented but not executed"},
    {26, "Written only"},
    {27, "Written only but exposed"},
    {28, "Read only"},
    {29, "Read only but exposed"},
    {30, "No value given"},
    {31, "No value given but exposed"},
    {32, "Users dead"},
    {33, "Users dead (exposed)"},
    {34, "Readers dead"},
    {35, "Readers dead (exposed)"},
    {36, "Writers dead"},
    {37, "Writers dead (exposed)"},
    {38, "Not written, readers dead"},
    {39, "Not written, readers dead (exposed)"},
    {40, "Not read, writers dead"},
    {41, "Not read, writers dead (exposed)"},
    {42, "Unused event parameter"},
    {43, "Unused implements parameter"},
    {44, "Unused Overrides parameter"},
    {45, "Unused callback parameter"},
    {46, "Dead (procedure empty)"},
    {47, nullptr},
    {48, "Required by API"},
    {49, "Implemented but not used"},
    {50, "Implemented but not used (exposed)"},
    {51, "Not implemented"},
    {52, "Not implemented (exposed)"},
    {53, "Not inherited"},
    {54, "Not inherited (exposed)"},
    {55, "Not instantiated"},
    {56, "Not instantiated (exposed)"},
};

// Runs each state twice, with "Live" and with an empty live text. The second run shows that a
// state without its own text returns what the caller gave, here nothing, while state 3 still reads
// "Dead".
TEST(DeadCodeTest, DisplayTextsOnceTheAnalysisIsComplete) {
    // The rows stand for states 0 to 56, so a row added or dropped by mistake fails here before
    // the texts are compared.
    ASSERT_EQ(std::size(kStates), 57u);
    const DeadCode::AnalysisProgress complete{2, false};
    for (const StateRow& row : kStates) {
        SCOPED_TRACE(row.state);
        std::u16string expected = row.text ? FromUtf8(row.text) : u"Live";
        EXPECT_EQ(DeadCode::DeadnessText(row.state, u"Live", complete), expected);
        EXPECT_EQ(DeadCode::DeadnessText(row.state, u"", complete), row.text ? FromUtf8(row.text) : u"");
    }
}

// With the second progress value true the text is "Wait...", whether the first is 0 or 1. With it
// false, a first value of 2 gives the real text, and 0 or 1 gives an empty one, even though a live
// text was passed.
TEST(DeadCodeTest, DisplayTextsFollowTheAnalysisProgress) {
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {1, true}), u"Wait...");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {0, true}), u"Wait...");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {2, false}), u"Dead");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {0, false}), u"");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {1, false}), u"");
    EXPECT_EQ(DeadCode::DeadnessText(2, u"Live", {2, false}), u"Live");
    EXPECT_EQ(DeadCode::DeadnessText(0, u"", {2, false}), u"");
    EXPECT_EQ(DeadCode::DeadnessText(48, u"Live", {2, false}), u"Required by API");
}

// The numbers lie just below the table, just above its last state 56, and far beyond it; they must
// fall back to the live text rather than index out of range.
TEST(DeadCodeTest, StatesOutsideTheTableShowTheLiveText) {
    for (int32_t state : {-1, 57, 1000}) {
        EXPECT_EQ(DeadCode::DeadnessText(state, u"Live", {2, false}), u"Live");
    }
}

}  // namespace
}  // namespace codrovan

// Files are described with designated initializers that name only what a test needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace codrovan {
namespace {

// File and project numbers start at 1 as in the real tables, so the accessors subtract 1 before
// indexing. Number 0 or one past the end makes at() throw, which shows up as a test failure
// instead of a silent wrong read.
class FakeDeadCodeTables : public DeadCode::DeadCodeTables {
  public:
    // The defaults describe a file that is reported for its projects when nothing uses it, so a
    // test names only what differs. Designated initializers must follow the order of declaration,
    // so moving a member here can break the tests below.
    struct File {
        int32_t kind = 3;
        int32_t version = 6;
        bool vba = false;
        bool runtime = false;
        bool typeLib = false;
        bool parsed = true;
        std::vector<int32_t> projects;
        std::vector<int32_t> usedBy;  // projects with a file that depends on it
    };
    // A file number of 0 means none, since no file has that number.
    struct Dazavaz {
        std::u16string name;
        int32_t fileNr = 0;
        int32_t startUpFileNr = 0;
    };

    int32_t FileKind(int32_t f) const override { return files.at(f - 1).kind; }
    int32_t FileVBVersion(int32_t f) const override { return files.at(f - 1).version; }
    bool IsInVBADazavaz(int32_t f) const override { return files.at(f - 1).vba; }
    bool IsVBRuntimeFile(int32_t f) const override { return files.at(f - 1).runtime; }
    bool TypeLibRead(int32_t f) const override { return files.at(f - 1).typeLib; }
    bool IsParsedSource(int32_t f) const override { return files.at(f - 1).parsed; }
    int32_t DazavazCount() const override { return static_cast<int32_t>(projects.size()); }
    bool IsInDazavaz(int32_t f, int32_t p) const override { return Has(files.at(f - 1).projects, p); }
    int32_t DazavazFileNr(int32_t p) const override { return projects.at(p - 1).fileNr; }
    int32_t DazavazStartUpFileNr(int32_t p) const override { return projects.at(p - 1).startUpFileNr; }
    // The bool turns into 0 or 1. That is no true count, but it is enough to tell a used file from
    // an unused one.
    int32_t CountDependentsInDazavaz(int32_t f, int32_t p) const override {
        return Has(files.at(f - 1).usedBy, p);
    }
    std::u16string DazavazName(int32_t p) const override { return projects.at(p - 1).name; }

    static bool Has(const std::vector<int32_t>& list, int32_t value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    }

    std::vector<File> files;
    std::vector<Dazavaz> projects;
};

// Files 1 and 2 are the project files of Client and Server, and the added ones get the numbers
// from 3 on. A project is named when the file belongs to it and no file of it depends on that
// file: usedByOne is in both and used by Server, so only Client comes back.
TEST(DeadCodeTest, DazavazsNotUsingAFile) {
    FakeDeadCodeTables tables;
    tables.projects = {{u"Client", 1}, {u"Server", 2}};
    tables.files = {{.kind = 1, .projects = {1}}, {.kind = 1, .projects = {2}}};
    // The size after the push is the number of the new file, because numbers start at 1.
    auto add = [&](FakeDeadCodeTables::File file) {
        tables.files.push_back(std::move(file));
        return static_cast<int32_t>(tables.files.size());
    };
    const int32_t usedByOne = add({.projects = {1, 2}, .usedBy = {2}});
    const int32_t usedByNone = add({.projects = {1, 2}});
    const int32_t usedByBoth = add({.projects = {1, 2}, .usedBy = {1, 2}});
    // Not parsed, like the binary file below, yet reported, because its type library was read.
    const int32_t typeLib = add({.version = 0, .typeLib = true, .parsed = false, .projects = {2}});
    const int32_t net = add({.version = 10, .projects = {1}});
    const int32_t objectFile = add({.kind = 28, .projects = {1}});
    const int32_t compatibility = add({.kind = 17, .projects = {1}});
    const int32_t vba = add({.vba = true, .projects = {1}});
    const int32_t runtime = add({.runtime = true, .projects = {1}});
    const int32_t binary = add({.parsed = false, .projects = {1}});

    EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, usedByOne), u"Client");
    EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, usedByNone), u"Client, Server");
    EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, usedByBoth), u"");
    EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, typeLib), u"Server");
    EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, 1), u"");  // a project's own project file
    // These belong to Client and have no users, like usedByNone, but each departs from the
    // defaults in one property, so that property alone must account for the empty result.
    for (int32_t fileNr : {net, objectFile, compatibility, vba, runtime, binary})
        EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, fileNr), u"") << fileNr;

    // The start-up module of Server: no file of Server uses it, yet Server starts there.
    tables.projects[1].startUpFileNr = usedByNone;
    // Index 1 is project 2, Server. Only the project that starts in the file drops out; Client
    // still does not use it.
    EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, usedByNone), u"Client");
}

// The helpers append to the tables that the statistics read, and the tests expect exact totals, so
// those tables must hold no other counted records when a test begins.
class DeadStatsOfTablesTest : public ::testing::Test {
  protected:
    // Returns the number given by the table, which a procedure needs as its FileNr to be tied to
    // this file.
    static int32_t File(FileKind kind, bool parsed) {
        FileRecord file;
        file.Kind = kind;
        file.CodeParsed = parsed;
        return Files().Append(std::move(file));
    }
    static void Proc(int32_t fileNr, int32_t state, int32_t lines, int32_t lloc, bool declarations = false) {
        ProcRecord proc;
        proc.FileNr = fileNr;
        proc.Dead = state;
        proc.LineCount = lines;
        proc.LLOC = lloc;
        proc.IsDeclarations = declarations;
        Procs().Append(std::move(proc));
    }
    // The physical line count comes back as Lines and the code line count as LLOC in the
    // statistics.
    static void Module(ModuleKind kind, int32_t sourceState, int32_t state, int32_t lines, int32_t lloc) {
        LogModuleRecord module;
        module.Kind = kind;
        module.SourceState = sourceState;
        module.Liveness = state;
        module.PhysicalLineCount = lines;
        module.CodeLineCount = lloc;
        LogModules().Append(std::move(module));
    }
};

// Four of the seven procedures count: the declarations section, the one in the unparsed library
// and the one with file number 0 drop out. Their sizes would show in the sums if one slipped in;
// the declarations section alone would raise the 41 lines to 46.
TEST_F(DeadStatsOfTablesTest, ProceduresOfParsedSourceFilesWithoutDeclarationsSections) {
    const int32_t source = File(FileKind::Module, true);
    const int32_t library = File(FileKind::LibraryReferenced, false);
    Proc(source, 0, 5, 3, true);
    Proc(source, 2, 10, 8);
    Proc(source, 3, 20, 15);
    Proc(source, 14, 7, 5);
    Proc(source, 42, 4, 2);  // dead only through its signature: live here
    Proc(library, 3, 100, 100);
    Proc(0, 3, 50, 50);  // a member known only from a library
    const DeadStats stats = DeadCode::GetProcedureDeadStats();
    EXPECT_EQ(stats.Count(2), 2);
    // Live is the sum of states 2 and 42: 10 + 4 lines and 8 + 2 logical lines.
    EXPECT_EQ(stats.Lines(2), 14);
    EXPECT_EQ(stats.LLOC(2), 10);
    EXPECT_EQ(stats.Count(3), 1);
    EXPECT_EQ(stats.LLOC(3), 15);
    EXPECT_EQ(stats.TotalCount(DeadStats::kAllStates), 4);
    EXPECT_EQ(stats.Lines(DeadStats::kAllStates), 41);
    // States 3 and 14 are the dead ones. They are told apart by exposure below, with 5 logical
    // lines from state 14 and 15 from state 3.
    EXPECT_EQ(stats.TotalCount(DeadStats::kAllDead), 2);
    EXPECT_EQ(stats.LLOC(DeadStats::kDeadExposed), 5);
    EXPECT_EQ(stats.LLOC(DeadStats::kDeadNotExposed), 15);
}

// The assembly drops out for its source state 0 and the namespace for its kind, although that has
// source state 2. The other three give 30 + 12 + 8 = 50 lines.
TEST_F(DeadStatsOfTablesTest, LogicalModulesWithASourcePartWithoutNamespaces) {
    Module(ModuleKind::Class, 2, 55, 30, 20);
    Module(ModuleKind::Module, 1, 9, 12, 6);
    Module(ModuleKind::SourceFile, 2, 56, 8, 4);
    Module(ModuleKind::NetAssembly, 0, 3, 70, 70);  // known only from a library
    Module(ModuleKind::Namespace, 2, 3, 90, 90);
    const DeadStats stats = DeadCode::GetModuleDeadStats();
    EXPECT_EQ(stats.TotalCount(DeadStats::kAllStates), 3);
    EXPECT_EQ(stats.Lines(DeadStats::kAllStates), 50);
    // This one is the module with state 9, which is counted as live under 2.
    EXPECT_EQ(stats.Count(2), 1);
    EXPECT_EQ(stats.Lines(55), 30);
    // Only state 56 is exposed, with 4 logical lines; state 55 is dead as well but not exposed,
    // which makes the two dead modules below.
    EXPECT_EQ(stats.LLOC(DeadStats::kDeadExposed), 4);
    EXPECT_EQ(stats.TotalCount(DeadStats::kAllDead), 2);
}

}  // namespace
}  // namespace codrovan
