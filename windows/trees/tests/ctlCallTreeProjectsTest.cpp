/*
 * Fills the project and file tables, builds call trees in the project styles from them and
 * compares the nodes as indented outlines. The same tables also feed the checks on which projects
 * may be added as references and on the printed report. The expected lists hold just the projects
 * a test adds itself, so a test needs project tables that start out empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "devices/formats/tests/TextReportFile.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "vbruntime/ReportSink.h"
#include "windows/tools/Images.h"
#include "windows/trees/ProjDepsLogic.h"
#include "windows/trees/ctlCallTreeLogic.h"

namespace codrovan {
namespace {

// The helpers are static and keep nothing in the fixture; the projects live in the table behind
// Projs(), which the tree logic reads when it builds.
class ctlCallTreeProjectsTest : public ::testing::Test {
  protected:
    // The returned table number is the project's identity in the rest of a test: references,
    // candidates and node numbers are all expressed with it.
    static int32_t AddProj(const char16_t* name, VBVersionCode version, DazavazType type) {
        int32_t nr = Projs().Append();
        Projs()[nr].Name = name;
        Projs()[nr].VBVersion = version;
        Projs()[nr].Type = type;
        return nr;
    }
    // "text" for a top-level node, "  text" for a child.
    static std::vector<std::u16string> Outline(const ctlCallTreeLogic& tree) {
        std::vector<std::u16string> out;
        const KeyedTree& nodes = tree.Tree();
        // Nodes are read in the order they were added, so a changed build order fails the
        // comparison as well. Any node with a parent gets the same indent, which is enough for
        // trees of two levels.
        for (const KeyedTree::NodeId node : tree.AddedOrder())
            out.push_back((nodes.Parent(node) == KeyedTree::kNoNode ? u"" : u"  ") + nodes.Text(node));
        return out;
    }
    // The node added index-th (from 0).
    static KeyedTree::NodeId Nth(const ctlCallTreeLogic& tree, size_t index) {
        // A missing node makes at() throw, so the test fails there instead of reading past the
        // end.
        return tree.AddedOrder().at(index);
    }
    static std::vector<std::u16string> Names(const std::vector<int32_t>& projNrs) {
        std::vector<std::u16string> out;
        for (int32_t nr : projNrs) out.push_back(Projs()[nr].Name);
        return out;
    }
};

TEST_F(ctlCallTreeProjectsTest, ProjectTreesInBothDirections) {
    int32_t app = AddProj(u"Billing", VBVersionCode::VB6, DazavazType::WindowsExe);
    int32_t lib = AddProj(u"Reports", VBVersionCode::VB6, DazavazType::ActiveXDll);
    int32_t tool = AddProj(u"Setup", VBVersionCode::VB6, DazavazType::WindowsExe);
    // The referring project comes first, the one referred to second: Billing uses Reports.
    ProjModule::AddDazavazReference(app, lib);
    int32_t dll = FileModule::AddFile(u"/libs/Charts.ocx", FileKind::LibraryControls);
    // Here the file comes first and the project second. Charts.ocx is shared by two projects, so
    // the backward tree has two users to list under it.
    ProjModule::AddFileToDazavaz(dll, app);
    ProjModule::AddFileToDazavaz(dll, tool);

    // No direction is set, and the outline lists what each project refers to, so a new object
    // builds forward.
    ctlCallTreeLogic forward;
    forward.SetStyle(CallTreeStyle::DazavazReferences);
    forward.Build();
    EXPECT_TRUE(forward.Enabled());
    // Reports shows up twice, once under Billing and once at the top level, since every project
    // gets a top-level node of its own.
    EXPECT_EQ(Outline(forward),
              (std::vector<std::u16string>{u"Billing", u"  Reports", u"Reports", u"Setup"}));
    // Children of style 2 have no icon; tags are project numbers.
    EXPECT_EQ(forward.Tree().Icon(Nth(forward, 1)), 0);
    EXPECT_EQ(forward.NumberOf(Nth(forward, 1)), lib);
    // Top-level project nodes show their project's picture.
    EXPECT_EQ(forward.Tree().Icon(Nth(forward, 0)), Images::GetDazavazImage(app, false));

    ctlCallTreeLogic backward;
    backward.SetStyle(CallTreeStyle::DazavazReferences);
    backward.SetDirection(CallTreeDirection::Backward);
    backward.Build();
    // Billing and Setup are VB6 programs of type WindowsExe, so a note stands where their users
    // would be. Reports is an ActiveXDll and lists Billing.
    EXPECT_EQ(Outline(backward),
              (std::vector<std::u16string>{u"Billing", u"  Project type allows no references", u"Reports",
                                           u"  Billing", u"Setup", u"  Project type allows no references"}));
    // A note node has the number 0 and a key of its own kind, so it can be told from a node that
    // stands for a project.
    EXPECT_EQ(backward.Tree().Key(Nth(backward, 1)), u"Exp1");
    EXPECT_EQ(backward.NumberOf(Nth(backward, 1)), 0);

    // With libraries.
    forward.SetStyle(CallTreeStyle::DazavazReferencesAndLibraries);
    // The same object is built again without being cleared by the caller; the outline must hold
    // the new nodes alone. Under Billing the referenced project comes before the library.
    forward.Build();
    EXPECT_EQ(Outline(forward), (std::vector<std::u16string>{u"Billing", u"  Reports", u"  Charts.ocx",
                                                             u"Reports", u"Setup", u"  Charts.ocx"}));
    backward.SetStyle(CallTreeStyle::DazavazReferencesAndLibraries);
    backward.Build();
    const std::vector<std::u16string> all = Outline(backward);
    // Backward, the library becomes a top-level node after the projects, with its users as
    // children. Taking the last three entries needs an outline of at least that length.
    const std::vector<std::u16string> tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (std::vector<std::u16string>{u"Charts.ocx", u"  Billing", u"  Setup"}));

    // Keys stay unique across rebuilds.
    EXPECT_NE(forward.Tree().Key(Nth(forward, 0)), u"K1");
}

TEST_F(ctlCallTreeProjectsTest, NoReferencesNoteForAnExposingProject) {
    AddProj(u"Reports", VBVersionCode::VB6, DazavazType::ActiveXDll);
    AddProj(u"Web", VBVersionCode::VB2005, DazavazType::WindowsExe);
    ctlCallTreeLogic backward;
    backward.SetStyle(CallTreeStyle::DazavazReferences);
    backward.SetDirection(CallTreeDirection::Backward);
    backward.Build();
    // Both kinds could be referred to but have no users, so the note differs from the one for a
    // VB6 WindowsExe project. Web is a WindowsExe too, but of VB2005.
    EXPECT_EQ(Outline(backward),
              (std::vector<std::u16string>{u"Reports", u"  No references", u"Web", u"  No references"}));
}

TEST_F(ctlCallTreeProjectsTest, FileAndProcedureStylesGiveOneBlankNode) {
    AddProj(u"Billing", VBVersionCode::VB6, DazavazType::WindowsExe);
    ctlCallTreeLogic tree;
    tree.SetStyle(CallTreeStyle::FileDependencies);
    tree.Build();
    // The count is asserted first because the next line reads node 0.
    ASSERT_EQ(tree.Tree().Count(), 1);
    EXPECT_EQ(tree.Tree().Text(Nth(tree, 0)), u"");
    EXPECT_FALSE(tree.Enabled());
}

TEST_F(ctlCallTreeProjectsTest, CandidatesForADependency) {
    int32_t classic = AddProj(u"Billing", VBVersionCode::VB6, DazavazType::WindowsExe);
    int32_t dll = AddProj(u"Reports", VBVersionCode::VB6, DazavazType::ActiveXDll);
    int32_t exe = AddProj(u"Setup", VBVersionCode::VB6, DazavazType::WindowsExe);
    int32_t netLib = AddProj(u"Core", VBVersionCode::VB2010, DazavazType::ClassLibrary);
    int32_t netApp = AddProj(u"Client", VBVersionCode::VB2010, DazavazType::WindowsExe);
    int32_t vba = AddProj(u"Sheets", VBVersionCode::VBA7, DazavazType::VBAHost);
    (void)exe;
    // A classic project is never offered a VB.NET project.
    EXPECT_EQ(Names(ProjDepsLogic::AddCandidates(classic)),
              (std::vector<std::u16string>{u"Reports", u"Sheets"}));
    // A VB.NET project is offered classic projects whose kind exposes code, and exposing .NET ones.
    EXPECT_EQ(Names(ProjDepsLogic::AddCandidates(netApp)),
              (std::vector<std::u16string>{u"Reports", u"Core", u"Sheets"}));
    // A VB2005+ EXE exposes its code too; projects referenced already are left out.
    ProjModule::AddDazavazReference(netLib, dll);
    EXPECT_EQ(Names(ProjDepsLogic::AddCandidates(netLib)),
              (std::vector<std::u16string>{u"Client", u"Sheets"}));
    ProjModule::AddDazavazReference(classic, dll);
    ProjModule::AddDazavazReference(classic, vba);
    // The two projects that were on offer are now referenced, and Setup was never on offer, so
    // nothing is left.
    EXPECT_TRUE(ProjDepsLogic::AddCandidates(classic).empty());
}

TEST_F(ctlCallTreeProjectsTest, ReportOfBothTreesAsTextFile) {
    int32_t app = AddProj(u"Billing", VBVersionCode::VB6, DazavazType::WindowsExe);
    int32_t lib = AddProj(u"Reports", VBVersionCode::VB6, DazavazType::ActiveXDll);
    ProjModule::AddDazavazReference(app, lib);
    ctlCallTreeLogic backward, forward;
    backward.SetStyle(CallTreeStyle::DazavazReferences);
    forward.SetStyle(CallTreeStyle::DazavazReferences);
    backward.SetDirection(CallTreeDirection::Backward);
    backward.Build();
    forward.Build();
    // The file object is set up before the report is written to the current sink, and its text is
    // read back afterwards.
    TextReportFile file;
    ProjDepsLogic::WriteReport(ReportSink::Current(), backward, forward,
                               u"Dependencies listed as defined in project(s). Actual calls may not exist.");
    const std::u16string bar(80, u'_');
    // The backward tree is printed first, with "<-" before each child, then the forward tree with
    // "->". A blank line closes each top-level node, also one without children such as Reports in
    // the second part. Notes are printed like any other child.
    EXPECT_EQ(file.Text(),
              bar + u"\n\nDependencies\n" + bar +
                  u"\n"
                  u"\n"  // the rule under the title
                  u"\n\nREFERRED BY\n~~~~~~~~~~~\n\n"
                  u"Billing\n"
                  u"<- Project type allows no references\n"
                  u"\n"
                  u"Reports\n"
                  u"<- Billing\n"
                  u"\n\nREFERS TO\n~~~~~~~~~\n\n"
                  u"Billing\n"
                  u"-> Reports\n"
                  u"\n"
                  u"Reports\n"
                  u"\n"
                  u"Dependencies listed as defined in project(s). Actual calls may not exist.\n"
                  u"\n\n");
}

}  // namespace
}  // namespace codrovan
