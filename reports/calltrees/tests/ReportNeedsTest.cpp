// The need report's marking on tables built by hand (references with lines, procedures with their
// runs of references), the selection tree's leaves and the report's sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/calltrees/ReportNeeds.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "toolkit/logic/KeyedTree.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Decimal text for the node keys, which join a four-letter kind with a table number.
std::u16string N(int32_t n) {
    return U16(std::to_string(n));
}

// Fixture with two modules in separate files. A test adds references with Ref, selects nodes in a
// tree, runs Start and then checks the marks through ProcedureNeeded and IdentAccess, or the
// printed rows through Rows. The line ranges set here matter: the references a test adds lie
// inside the procedure that holds them.
class ReportNeedsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
        AnalysisState().AnalysisPhase = 2;
        proj = tables.Project(u"App", u"/src/App.vbp");
        fileA = tables.File(u"/src/modA.bas", FileKind::Module, proj);
        modA = tables.Module(u"modA", fileA);
        // The declarations section is a procedure record with its own lines, 1 to 9, so a test can
        // select it like a procedure.
        declA = tables.Declarations(modA);
        Procs()[declA].FirstLine = 1;
        Procs()[declA].LastLine = 9;
        VBModules()[modA].FirstLine = 1;
        VBModules()[modA].LastLine = 60;
        main = P(modA, u"Main", 10, 19);
        self = P(modA, u"Again", 20, 29);
        writer = P(modA, u"Writer", 30, 39);
        empty = P(modA, u"Empty", 40, 49);
        fileB = tables.File(u"/src/modB.bas", FileKind::Module, proj);
        modB = tables.Module(u"modB", fileB);
        tables.Declarations(modB);
        VBModules()[modB].FirstLine = 1;
        VBModules()[modB].LastLine = 30;
        helper = P(modB, u"Helper", 10, 19);
        count = tables.Ident(modB, u"Count", u"B", u"Long");
        own = tables.Ident(modA, u"Own", u"P", u"Long");
        point = tables.Struct(u"Point", StructKind::Type, 2, fileB, modB);
        colour = tables.Struct(u"Colour", StructKind::Enum, 3, fileB, modB);
        // Runs after the modules and procedures exist; a test that adds modules of its own calls
        // it again.
        tables.BuildLogModules();
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    static int32_t P(int32_t module, const char16_t* name, int32_t first, int32_t last) {
        return testing::TableBuilder::Proc(module, name,
                                           {.modifiers = u"B", .line = first, .lastLine = last});
    }
    // References are added in file and line order, as phase 2 adds them; the runs of the files
    // and procedures are set from them.
    void Ref(int32_t kind, int32_t proc, int32_t line, TargetKind targetKind, int32_t target) {
        // File and module are copied from the procedure's record, so a test cannot give a
        // reference that disagrees with its procedure.
        const ProcRecord& p = Procs()[proc];
        const int32_t nr =
            XRefs().Append({static_cast<int8_t>(kind), static_cast<int8_t>(targetKind),
                            static_cast<int16_t>(p.FileNr), p.VBModuleNr, proc, line, target, 0});
        // The first number is set only while it is still 0, the last one on every call, so the two
        // enclose a run. References of one procedure must therefore be added together: another
        // procedure's reference in between would fall inside the run.
        for (int32_t* first : {&Files()[p.FileNr].FirstXRefNr, &Procs()[proc].FirstXRefNr})
            if (*first == 0) *first = nr;
        Files()[p.FileNr].LastXRefNr = nr;
        Procs()[proc].LastXRefNr = nr;
    }
    // Entries of all structures share one table, so an entry's number is the base of its structure
    // plus its position.
    int32_t Entry(int32_t structNr, int32_t entry) const { return Structs()[structNr].EntryBase + entry; }
    // Ordinary printed lines are left out, so a test that checks the line under "Needs for"
    // searches calls itself.
    S Rows() const {
        S out;
        for (const std::string& c : calls)
            if (c.starts_with("Heading(") || c.starts_with("TablePrint(") || c.starts_with("PrintLine(*)"))
                out.push_back(c);
        return out;
    }
    static bool Has(const S& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    // Adds a root without children, which counts as selected. The key tells the kind of the node,
    // the last argument its table number.
    void Select(KeyedTree& tree, int32_t procNr) {
        tree.Add(KeyedTree::kNoNode, u"Proc" + N(procNr), u"", 0, procNr);
    }

    testing::TableBuilder tables;
    testing::FakeViewServices services;
    int32_t proj = 0, fileA = 0, modA = 0, declA = 0, main = 0, self = 0, writer = 0, empty = 0, fileB = 0,
            modB = 0, helper = 0, count = 0, own = 0, point = 0, colour = 0;
};

TEST_F(ReportNeedsTest, AnEmptySelectionShowsTheMessageAndNoReport) {
    KeyedTree tree;
    ReportNeeds needs;
    prompts.Answer(MsgBoxResult::vbOK);
    // Start returns false and writes nothing to the device when no node is selected.
    EXPECT_FALSE(needs.Start(tree));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"First select some code to report the needs for.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ReportNeedsTest, ReadAndWriteRecursionRecordsAndEnums) {
    // Main reads Count, uses a field of Point and a member of Colour, and calls Helper, which calls
    // Again, which calls Main back; Writer writes Count.
    Ref(2, main, 11, TargetKind::Ident, count);
    Ref(2, main, 12, TargetKind::StructEntry, Entry(point, 1));
    Ref(2, main, 13, TargetKind::StructEntry, Entry(colour, 2));
    Ref(2, main, 13, TargetKind::Struct, colour);
    Ref(15, main, 14, TargetKind::Proc, helper);
    Ref(15, self, 21, TargetKind::Proc, main);
    Ref(1, writer, 31, TargetKind::Ident, count);
    // Added last because Helper lies in modB, whose references must follow those of modA.
    Ref(15, helper, 11, TargetKind::Proc, self);
    KeyedTree tree;
    Select(tree, main);
    Select(tree, writer);
    ReportNeeds needs;
    ASSERT_TRUE(needs.Start(tree));
    // Main comes back through the recursion and is selected: not required.
    EXPECT_FALSE(needs.ProcedureNeeded(main));
    EXPECT_TRUE(needs.ProcedureNeeded(helper));
    EXPECT_TRUE(needs.ProcedureNeeded(self));
    // Main's read gives 1 and Writer's write gives 2; the bits are combined over all selected
    // code, so the result is 3 and the row shows "rw".
    EXPECT_EQ(needs.IdentAccess(count), 3);
    const S rows = Rows();
    EXPECT_TRUE(Has(rows, "TablePrint(0|  |Again|modA.bas)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|  |Helper|modB.bas)"));
    EXPECT_FALSE(Has(rows, "TablePrint(0|  |Main|modA.bas)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|rw|Count|modB.bas)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|rw|Read and write)"));
    // A field stands for its record; an enum lists its member and itself.
    EXPECT_TRUE(Has(rows, "TablePrint(0||Point|modB.bas)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0||Colour|modB.bas)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0||Colour.Entry2|modB.bas)"));
    EXPECT_TRUE(Has(rows, "TablePrint(0|  |modB|Parts)"));
}

TEST_F(ReportNeedsTest, AFileNodeWithChildrenIsNotSelectedAndNothingNeededGivesTheOutline) {
    Ref(2, main, 11, TargetKind::Ident, count);
    KeyedTree tree;
    // The file node has a child, so only the child counts. Main lies in the same file, but its
    // read of Count must not be marked.
    const auto file = tree.Add(KeyedTree::kNoNode, u"File" + N(fileA), u"modA.bas", 0, fileA);
    tree.Add(file, u"Proc" + N(empty), u"Empty", 0, empty);
    ReportNeeds needs;
    ASSERT_TRUE(needs.Start(tree));
    EXPECT_EQ(needs.IdentAccess(count), 0);
    // The comparison is exact: the headings appear even when nothing is listed under them.
    EXPECT_EQ(Rows(),
              (S{"Heading(2|Needs for)", "Heading(2|Procedures required)", "Heading(2|Variables required)",
                 "Heading(2|Constants required)", "Heading(2|Modules required)", "TablePrint(0|)"}));
    const auto needsFor = std::find(calls.begin(), calls.end(), "Heading(2|Needs for)");
    ASSERT_NE(needsFor, calls.end());
    EXPECT_EQ(*(needsFor + 1), "PrintLine(Sub modA.Empty)");
}

TEST_F(ReportNeedsTest, ASelectedDeclarationsSectionRemovesItsModulesData) {
    Ref(2, main, 11, TargetKind::Ident, own);
    Ref(2, main, 12, TargetKind::Ident, count);
    KeyedTree tree;
    Select(tree, main);
    Select(tree, declA);
    ReportNeeds needs;
    ASSERT_TRUE(needs.Start(tree));
    // Own is read by Main but declared in the selected section, so it comes along with the
    // selection and its mark is gone. Count belongs to modB and keeps its read mark.
    EXPECT_EQ(needs.IdentAccess(own), 0);
    EXPECT_EQ(needs.IdentAccess(count), 1);
    EXPECT_TRUE(Has(Rows(), "TablePrint(0|r |Count|modB.bas)"));
}

TEST_F(ReportNeedsTest, ASelectedNetClassLeavesOutTheMembersOfItsNestedClasses) {
    const int32_t file = tables.File(u"/src/Outer.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t outer = tables.Module(u"Outer", file, {.kind = ModuleKind::Class});
    const int32_t inner = tables.Module(u"Inner", file, {.kind = ModuleKind::Class, .parent = outer});
    for (int32_t m : {outer, inner}) {
        VBModules()[m].FirstLine = m == outer ? 1 : 10;
        VBModules()[m].LastLine = m == outer ? 30 : 20;
    }
    const int32_t run = P(outer, u"Run", 2, 8);
    const int32_t deep = P(inner, u"Deep", 11, 19);
    tables.BuildLogModules();
    Ref(15, run, 3, TargetKind::Proc, deep);
    Ref(15, run, 4, TargetKind::Proc, helper);
    Ref(2, deep, 12, TargetKind::Ident, count);
    KeyedTree tree;
    tree.Add(KeyedTree::kNoNode, u"Modu" + N(outer), u"Outer", 0, outer);
    ReportNeeds needs;
    ASSERT_TRUE(needs.Start(tree));
    EXPECT_FALSE(needs.ProcedureNeeded(run));
    // Run calls Deep, but selecting Outer takes in its nested classes too, so Deep is already part
    // of the selection.
    EXPECT_FALSE(needs.ProcedureNeeded(deep));
    EXPECT_TRUE(needs.ProcedureNeeded(helper));
    // What the nested class uses outside the selection is still needed.
    EXPECT_EQ(needs.IdentAccess(count), 1);
    const auto needsFor = std::find(calls.begin(), calls.end(), "Heading(2|Needs for)");
    ASSERT_NE(needsFor, calls.end());
    EXPECT_EQ(*(needsFor + 1), "PrintLine(Class Outer)");
}

// Bit 1 stands for reading and bit 2 for writing, so 3 is both. The codes keep a fixed place for
// each letter, which is why a lone read is "r " and a lone write " w".
TEST_F(ReportNeedsTest, AccessBitsAndCodes) {
    for (int32_t kind : {1, 7, 9, 10, 30}) EXPECT_EQ(ReportNeeds::AccessBits(kind), 2) << kind;
    for (int32_t kind : {4, 5, 13, 14, 24}) EXPECT_EQ(ReportNeeds::AccessBits(kind), 3) << kind;
    for (int32_t kind : {2, 3, 6, 8, 11, 12, 15, 16, 23, 25, 29, 31})
        EXPECT_EQ(ReportNeeds::AccessBits(kind), 1) << kind;
    EXPECT_EQ(ToUtf8(ReportNeeds::AccessCode(1)), "r ");
    EXPECT_EQ(ToUtf8(ReportNeeds::AccessCode(2)), " w");
    EXPECT_EQ(ToUtf8(ReportNeeds::AccessCode(3)), "rw");
    EXPECT_EQ(ToUtf8(ReportNeeds::AccessCode(0)), "--");
}

TEST_F(ReportNeedsTest, ALongCallChainIsFollowedWithoutRecursionOnceEach) {
    // 20,000 procedures each calling the next: a work list, and each run of references read once.
    const int32_t first = Procs().Count() + 1;
    for (int32_t i = 0; i < 20000; ++i) P(modB, u"Link", 100 + 2 * i, 101 + 2 * i);
    // Each reference stands on the first line of its caller; the last procedure calls nothing,
    // which leaves 19,999 references.
    for (int32_t i = 0; i + 1 < 20000; ++i) Ref(15, first + i, 100 + 2 * i, TargetKind::Proc, first + i + 1);
    KeyedTree tree;
    Select(tree, first);
    ReportNeeds needs;
    ASSERT_TRUE(needs.Start(tree));
    EXPECT_TRUE(needs.ProcedureNeeded(first + 19999));
    // Bounds the work to about 40,000 entries. Reading the whole run of the file again for each
    // procedure would take about 400 million.
    EXPECT_LE(needs.EntriesScanned(), 2 * XRefs().Count());
}

}  // namespace
}  // namespace codrovan
