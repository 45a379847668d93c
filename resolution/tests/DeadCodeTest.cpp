/*
 * Checks the functions that interpret a deadness state, and the search for projects that contain a
 * file without using it. The first tests run a table of all states through the four dead tests and
 * the display text, then try other progress values and numbers outside the table. The last test
 * feeds the search from an in-memory fake, so it needs no analysis tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "resolution/DeadCode.h"

namespace codrovan {
namespace {

// One state and its expected answers. For example, "x--x" in row 24 means dead for IsDead(False)
// and IsDeadItself(False), but not dead for IsDead(True) and IsDeadNotExposed(True).
struct StateRow {
    int32_t state;
    const char* text;   // nullptr: the caller's live text
    const char* tests;  // D S N I: 'x' dead, '-' not dead
};

// Every state with its display text and its answers to IsDead(False), IsDead(True),
// IsDeadNotExposed(True) and IsDeadItself(False).
const StateRow kStates[] = {
    {0, nullptr, "----"},
    {1, nullptr, "----"},
    {2, nullptr, "----"},
    {3, "Dead", "xxxx"},
    {4, "Implements interface", "----"},
    {5, nullptr, "----"},
    {6, "Live (caller set live by directive)", "----"},
    {7, nullptr, "----"},
    {8, nullptr, "----"},
    {9, nullptr, "----"},
    {10, nullptr, "----"},
    {11, "Not declared", "----"},
    {12, nullptr, "----"},
    {13, nullptr, "----"},
    {14, "Dead but exposed", "xx-x"},
    {15, nullptr, "----"},
    {16, "Dead - KeyPreview = False", "xxxx"},
    {17, "Dead - Finalize not called for Structure", "xxxx"},
    {18, nullptr, "----"},
    {19, nullptr, "----"},
    {20, nullptr, "----"},
    {21, "Unexecuted - Callers all dead", "xxxx"},
    {22, "May execute by external call - All found callers unexecuted", "xx-x"},
    {23, "May execute by external call", "xx-x"},
    {24, "Event handled but not raised", "x--x"},
    {25, "Implemented but not executed", "xxxx"},
    {26, "Written only", "xxxx"},
    {27, "Written only but exposed", "xx-x"},
    {28, "Read only", "xxxx"},
    {29, "Read only but exposed", "xx-x"},
    {30, "No value given", "xxxx"},
    {31, "No value given but exposed", "xx-x"},
    {32, "Users dead", "xxx-"},
    {33, "Users dead (exposed)", "xx--"},
    {34, "Readers dead", "xxx-"},
    {35, "Readers dead (exposed)", "xx--"},
    {36, "Writers dead", "xxx-"},
    {37, "Writers dead (exposed)", "xx--"},
    {38, "Not written, readers dead", "xxxx"},
    {39, "Not written, readers dead (exposed)", "xx-x"},
    {40, "Not read, writers dead", "xxxx"},
    {41, "Not read, writers dead (exposed)", "xx-x"},
    {42, "Unused event parameter", "x--x"},
    {43, "Unused implements parameter", "x--x"},
    {44, "Unused Overrides parameter", "x--x"},
    {45, "Unused callback parameter", "x--x"},
    {46, "Dead (procedure empty)", "x--x"},
    {47, nullptr, "----"},
    {48, "Required by API", "----"},
    {49, "Implemented but not used", "xxxx"},
    {50, "Implemented but not used (exposed)", "xx-x"},
    {51, "Not implemented", "xxxx"},
    {52, "Not implemented (exposed)", "xx-x"},
    {53, "Not inherited", "xxxx"},
    {54, "Not inherited (exposed)", "xx-x"},
    {55, "Not instantiated", "xxxx"},
    {56, "Not instantiated (exposed)", "xx-x"},
};

// These are exactly the rows marked "x--x": 24 and 42 to 46. They count as dead only while the
// flag does not exclude them, so the flag values that have no column of their own can be worked
// out from this test.
bool SignatureOnly(int32_t state) {
    return state == 24 || (state >= 42 && state <= 46);
}

// The table has a column for one flag value of IsDeadNotExposed and IsDeadItself; the answer for
// the other value is derived from the column and SignatureOnly.
TEST(DeadCodeTest, EveryStateAgainstEveryDeadTest) {
    // States 0 to 56 make 57 rows, so a row that gets lost stops the test instead of leaving its
    // state unchecked.
    ASSERT_EQ(std::size(kStates), 57u);
    for (const StateRow& row : kStates) {
        SCOPED_TRACE(row.state);
        // Guards the indexing below, which reads positions 0 to 3.
        ASSERT_EQ(std::string(row.tests).size(), 4u);
        EXPECT_EQ(DeadCode::IsDead(row.state, false), row.tests[0] == 'x');
        EXPECT_EQ(DeadCode::IsDead(row.state, true), row.tests[1] == 'x');
        EXPECT_EQ(DeadCode::IsDeadNotExposed(row.state, true), row.tests[2] == 'x');
        EXPECT_EQ(DeadCode::IsDeadItself(row.state, false), row.tests[3] == 'x');
        // The other flag: IsDeadNotExposed(False) also counts the signature-only states as dead,
        // IsDeadItself(True) does not.
        bool notExposedFalse = row.tests[2] == 'x' || SignatureOnly(row.state);
        // State 24 has '-' in the third column but is signature-only, so it is dead here. State 14
        // has '-' too and is not signature-only, so it stays not dead.
        EXPECT_EQ(DeadCode::IsDeadNotExposed(row.state, false), notExposedFalse);
        bool itselfTrue = row.tests[3] == 'x' && !SignatureOnly(row.state);
        // State 46 has 'x' in the last column but is signature-only, so the flag turns it to not
        // dead; state 3 stays dead.
        EXPECT_EQ(DeadCode::IsDeadItself(row.state, true), itselfTrue);
    }
}

TEST(DeadCodeTest, DisplayTextsOnceTheAnalysisIsComplete) {
    // Of the progress values tried in the next test, this is the only one that lets a state's own
    // text through.
    const DeadCode::AnalysisProgress complete{2, false};
    for (const StateRow& row : kStates) {
        SCOPED_TRACE(row.state);
        std::u16string expected = row.text ? FromUtf8(row.text) : u"Live";
        EXPECT_EQ(DeadCode::DeadnessText(row.state, u"Live", complete), expected);
        // An empty live text must come back empty and not be replaced by a default, while states
        // with a fixed text ignore it.
        EXPECT_EQ(DeadCode::DeadnessText(row.state, u"", complete), row.text ? FromUtf8(row.text) : u"");
    }
}

// The second progress value decides first: when it is true, the text is "Wait..." whatever the
// first one is. When it is false, a first value below 2 gives an empty text, even for a dead
// state.
TEST(DeadCodeTest, DisplayTextsFollowTheAnalysisProgress) {
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {1, true}), u"Wait...");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {0, true}), u"Wait...");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {2, false}), u"Dead");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {0, false}), u"");
    EXPECT_EQ(DeadCode::DeadnessText(3, u"Live", {1, false}), u"");
    EXPECT_EQ(DeadCode::DeadnessText(2, u"Live", {2, false}), u"Live");
    EXPECT_EQ(DeadCode::DeadnessText(0, u"", {2, false}), u"");
    // A state can have a fixed text without being dead: row 48 is not dead in any column.
    EXPECT_EQ(DeadCode::DeadnessText(48, u"Live", {2, false}), u"Required by API");
}

// -1 and 57 lie directly outside the valid range 0 to 56, where an unchecked table index would
// first go wrong.
TEST(DeadCodeTest, StatesOutsideTheTableAreLiveAndShowTheLiveText) {
    for (int32_t state : {-1, 57, 1000}) {
        EXPECT_FALSE(DeadCode::IsDead(state, false));
        EXPECT_FALSE(DeadCode::IsDeadNotExposed(state, false));
        EXPECT_FALSE(DeadCode::IsDeadItself(state, false));
        EXPECT_EQ(DeadCode::DeadnessText(state, u"Live", {2, false}), u"Live");
    }
}

}  // namespace
}  // namespace codrovan

// Files are described with designated initializers that name only what a test needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace codrovan {
namespace {

// Answers from two vectors that a test fills directly. File and project numbers start at 1, so
// each lookup subtracts 1, and at() throws on 0 or a number past the end instead of reading
// foreign memory.
class FakeDeadCodeTables : public DeadCode::DeadCodeTables {
  public:
    // The defaults describe a parsed file that belongs to no project and that nothing uses, so a
    // test names only what sets its file apart.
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
    struct Dazavaz {
        std::u16string name;
        int32_t fileNr = 0;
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
    // The yes or no of Has becomes 1 or 0. This is enough to tell used from unused, but it is not
    // a real count of files.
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

// A project is listed when it contains the file and none of its files depends on it. The names
// come in project order, separated by a comma and a space.
TEST(DeadCodeTest, DazavazsNotUsingAFile) {
    FakeDeadCodeTables tables;
    tables.projects = {{u"Client", 1}, {u"Server", 2}};
    // These must be the first two files, because the projects above name files 1 and 2 as their
    // own project files.
    tables.files = {{.kind = 1, .projects = {1}}, {.kind = 1, .projects = {2}}};
    // Returns the new file's number, which equals the size after the push; the first call gives 3.
    auto add = [&](FakeDeadCodeTables::File file) {
        tables.files.push_back(std::move(file));
        return static_cast<int32_t>(tables.files.size());
    };
    // Both projects contain this file, but only project 2 has a dependent, so "Client" alone is
    // expected.
    const int32_t usedByOne = add({.projects = {1, 2}, .usedBy = {2}});
    const int32_t usedByNone = add({.projects = {1, 2}});
    const int32_t usedByBoth = add({.projects = {1, 2}, .usedBy = {1, 2}});
    // Not parsed, like the file "binary" below, but its type library was read. That is enough for
    // it to be reported.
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
    // Each of these files is in project 1 without a dependent and would give "Client" if its one
    // unusual property did not exclude it.
    for (int32_t fileNr : {net, objectFile, compatibility, vba, runtime, binary})
        EXPECT_EQ(DeadCode::GetDazavazsNotUsingFile(tables, fileNr), u"") << fileNr;
}

}  // namespace
}  // namespace codrovan
