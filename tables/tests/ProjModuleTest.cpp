/*
 * Checks the links that ProjModule keeps between projects and files, and its look-ups. References,
 * file membership, ownership, versions and friend assemblies are tested as rows of a case table,
 * each row a small function that fills the tables by itself. The case context is moved on before
 * each row, and some rows rely on numbers starting at 1. A separate test changes the project table
 * step by step and compares a refreshed index with the plain searches after each step.
 */
#include <gtest/gtest.h>

#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/tests/CaseContext.h"

namespace codrovan {
namespace {

class ProjModuleTest : public ::testing::Test {
  protected:
    // Sets just the version and the type, which decide most of what the cases ask. A case fills in
    // names, paths or GUIDs itself when it needs them.
    static int32_t AddProj(VBVersionCode version, DazavazType type = DazavazType::WindowsExe) {
        int32_t nr = Projs().Append();
        Projs()[nr].VBVersion = version;
        Projs()[nr].Type = type;
        return nr;
    }
};

// The edge cases of the project table, one row each.
TEST_F(ProjModuleTest, EdgeCases) {
    struct Case {
        const char* name;
        // A plain function pointer takes a lambda without captures, so a case can share nothing
        // with another one through local variables.
        void (*run)();
    };
    const Case cases[] = {
        {"a project never references itself",
         [] {
             int32_t p = AddProj(VBVersionCode::VB6);
             // The result tells whether the list has changed, so a refused reference gives False
             // and leaves the list empty.
             EXPECT_FALSE(ProjModule::AddDazavazReference(p, p));
             EXPECT_TRUE(Projs()[p].ReferencedProjNrs.empty());
         }},
        {"an existing reference is not added again",
         [] {
             int32_t p = AddProj(VBVersionCode::VB6);
             int32_t q = AddProj(VBVersionCode::VB6);
             EXPECT_TRUE(ProjModule::AddDazavazReference(p, q));
             EXPECT_FALSE(ProjModule::AddDazavazReference(p, q));
             EXPECT_EQ(Projs()[p].ReferencedProjNrs, std::vector<int32_t>{q});
             // A reference has a direction: p sees q, but q does not see p.
             EXPECT_TRUE(ProjModule::ReferencesDazavaz(p, q));
             EXPECT_FALSE(ProjModule::ReferencesDazavaz(q, p));
         }},
        {"removing a reference that is not there",
         [] {
             int32_t p = AddProj(VBVersionCode::VB6);
             int32_t q = AddProj(VBVersionCode::VB6);
             int32_t r = AddProj(VBVersionCode::VB6);
             EXPECT_FALSE(ProjModule::RemoveDazavazReference(p, q));
             ProjModule::AddDazavazReference(p, q);
             ProjModule::AddDazavazReference(p, r);
             EXPECT_TRUE(ProjModule::RemoveDazavazReference(p, q));
             // The reference to r must survive the removal of q.
             EXPECT_EQ(Projs()[p].ReferencedProjNrs, std::vector<int32_t>{r});
         }},
        {"adding a member again lowers the owner and recomputes the version",
         [] {
             int32_t p1 = AddProj(VBVersionCode::VB5);
             int32_t p2 = AddProj(VBVersionCode::VB6);
             int32_t f = FileModule::AddFile(u"/x/Shared.bas", FileKind::Module);
             // The file joins the project with the higher number first, so that the later one has
             // to take the ownership away from it.
             ProjModule::AddFileToDazavaz(f, p2);
             EXPECT_EQ(Files()[f].ProjNr, p2);
             EXPECT_EQ(Files()[f].VBVersion, VBVersionCode::VB6);
             ProjModule::AddFileToDazavaz(f, p1);
             ProjModule::AddFileToDazavaz(f, p1);
             // The owner is the lowest project number, not the first to have the file, and the
             // version drops from VB6 to VB5 with the older project.
             EXPECT_EQ(Files()[f].ProjNr, p1);
             EXPECT_EQ(Files()[f].VBVersion, VBVersionCode::VB5);
             EXPECT_EQ(Projs()[p1].FileNrs, std::vector<int32_t>{f});
             // The list and the set hold the same members and have to stay in step; adding the
             // file twice leaves one entry in each.
             EXPECT_EQ(Projs()[p1].FileSet.size(), 1u);
             // The file's own list keeps the order of joining and is not sorted, so p2 stays in
             // front even though p1 is the owner.
             EXPECT_EQ(Files()[f].ProjNrs, (std::vector<int32_t>{p2, p1}));
         }},
        {"a file shared by a VB6 and a VBA7 project reports 6",
         [] {
             int32_t vba = AddProj(VBVersionCode::VBA7, DazavazType::VBAHost);
             int32_t vb6 = AddProj(VBVersionCode::VB6);
             int32_t f = FileModule::AddFile(u"/x/Shared.bas", FileKind::Module);
             ProjModule::AddFileToDazavaz(f, vba);
             EXPECT_EQ(Files()[f].VBVersion, VBVersionCode::VBA7);
             // The VBA project is older in the table and keeps its place; the version still
             // changes to VB6, so it does not simply follow the first project.
             ProjModule::AddFileToDazavaz(f, vb6);
             EXPECT_EQ(Files()[f].VBVersion, VBVersionCode::VB6);
         }},
        {"projects without a version give the default version",
         [] {
             int32_t folder = AddProj(VBVersionCode::None, DazavazType::Folder);
             // The folder has no version of its own, so its default stands in, but just for files
             // it suits. Code.vb takes VB2008, the classic Old.bas gets VB6 and the text file gets
             // none.
             Projs()[folder].DefaultVBVersion = VBVersionCode::VB2008;
             int32_t vb = FileModule::AddFile(u"/x/Code.vb", FileKind::CodeFile);
             int32_t bas = FileModule::AddFile(u"/x/Old.bas", FileKind::Module);
             int32_t txt = FileModule::AddFile(u"/x/read.txt", FileKind::UnanalyzedFile);
             ProjModule::AddFileToDazavaz(vb, folder);
             ProjModule::AddFileToDazavaz(bas, folder);
             ProjModule::AddFileToDazavaz(txt, folder);
             EXPECT_EQ(Files()[vb].VBVersion, VBVersionCode::VB2008);
             EXPECT_EQ(Files()[bas].VBVersion, VBVersionCode::VB6);
             EXPECT_EQ(Files()[txt].VBVersion, VBVersionCode::None);
         }},
        {"removing the only member",
         [] {
             int32_t p = AddProj(VBVersionCode::VB6);
             int32_t f = FileModule::AddFile(u"/x/a.bas", FileKind::Module);
             ProjModule::AddFileToDazavaz(f, p);
             ProjModule::RemoveFileFromDazavaz(f, p);
             EXPECT_TRUE(Projs()[p].FileNrs.empty());
             // Both the list and the set must lose the file, and the file both its owner and its
             // list of projects; 0 stands for no owner.
             EXPECT_TRUE(Projs()[p].FileSet.empty());
             EXPECT_EQ(Files()[f].ProjNr, 0);
             EXPECT_TRUE(Files()[f].ProjNrs.empty());
         }},
        {"removing from the owner passes the file to the next project",
         [] {
             int32_t p1 = AddProj(VBVersionCode::VB6);
             int32_t p2 = AddProj(VBVersionCode::VB6);
             int32_t f = FileModule::AddFile(u"/x/a.bas", FileKind::Module);
             int32_t g = FileModule::AddFile(u"/x/b.bas", FileKind::Module);
             ProjModule::AddFileToDazavaz(f, p1);
             ProjModule::AddFileToDazavaz(g, p1);
             ProjModule::AddFileToDazavaz(f, p2);
             // File f has a second project to go to, while g is a member of p1 alone and has to
             // stay there untouched.
             ProjModule::RemoveFileFromDazavaz(f, p1);
             EXPECT_EQ(Files()[f].ProjNr, p2);
             EXPECT_EQ(Projs()[p1].FileNrs, std::vector<int32_t>{g});
             EXPECT_EQ(Projs()[p1].FileSet.count(f), 0u);
         }},
        {"look-ups with an empty argument give 0",
         [] {
             int32_t p = AddProj(VBVersionCode::VB6);
             Projs()[p].ProjFilename = u"/x/App.vbp";
             Projs()[p].Name = u"App";
             Projs()[p].Guid = u"{ABC}";
             // The project has a file name, a name and a GUID, so a 0 here comes from the empty
             // argument and not from an empty table.
             EXPECT_EQ(ProjModule::FindDazavazByFilename(u""), 0);
             EXPECT_EQ(ProjModule::FindDazavazByAssemblyName(u""), 0);
             // File names, names and GUIDs are all compared without regard to case; one different
             // digit in the GUID still gives 0.
             EXPECT_EQ(ProjModule::FindDazavazByFilename(u"/X/app.VBP"), p);
             EXPECT_EQ(ProjModule::FindDazavazByAssemblyName(u"APP"), p);
             EXPECT_EQ(ProjModule::FindDazavazByGUID(u"{abc}"), p);
             EXPECT_EQ(ProjModule::FindDazavazByGUID(u"{abd}"), 0);
         }},
        {"version list VB6, VB6, VBA 6.05",
         [] {
             AddProj(VBVersionCode::VB6);
             AddProj(VBVersionCode::VB6);
             int32_t vba = AddProj(VBVersionCode::VBA7, DazavazType::VBAHost);
             Projs()[vba].VBA.IsVBA = true;
             // The detailed number goes before the version field: the project says VBA7, but 60500
             // is 6.05 and is listed as VBA6.
             Projs()[vba].VBA.VBAVersion = 60500;
             // A project without a version adds nothing to the list, not even an empty entry.
             AddProj(VBVersionCode::None);
             EXPECT_EQ(ProjModule::GetVBVersionList(), u"VB6, VBA6");
         }},
        {"version list of no projects", [] { EXPECT_EQ(ProjModule::GetVBVersionList(), u""); }},
        {"version list of .NET projects",
         [] {
             // The newer version is added first and listed last, so the list is ordered by version
             // and not by project number.
             AddProj(VBVersionCode::VB2010_12_13);
             AddProj(VBVersionCode::VB2003);
             EXPECT_EQ(ProjModule::GetVBVersionList(), u"VB2003, VB2010/12/13");
         }},
        {"default base addresses",
         [] {
             int32_t vb6 = AddProj(VBVersionCode::VB6);
             int32_t vb2003 = AddProj(VBVersionCode::VB2003);
             int32_t vb2005 = AddProj(VBVersionCode::VB2005);
             int32_t vb2013 = AddProj(VBVersionCode::VB2013);
             EXPECT_EQ(ProjModule::DefaultBaseAddress(vb6), 0x11000000u);
             // The border lies between VB2003, which still has the classic address, and VB2005.
             EXPECT_EQ(ProjModule::DefaultBaseAddress(vb2003), 0x11000000u);
             EXPECT_EQ(ProjModule::DefaultBaseAddress(vb2005), 0x400000u);
             EXPECT_EQ(ProjModule::DefaultBaseAddress(vb2013), 0x400000u);
         }},
        {"library projects and visibility",
         [] {
             int32_t dll = AddProj(VBVersionCode::VB6, DazavazType::ActiveXDll);
             int32_t exe = AddProj(VBVersionCode::VB6, DazavazType::WindowsExe);
             int32_t netExe = AddProj(VBVersionCode::VB2005, DazavazType::WindowsExe);
             EXPECT_TRUE(ProjModule::IsLibraryDazavaz(dll));
             EXPECT_FALSE(ProjModule::IsLibraryDazavaz(exe));
             // A project sees itself without a reference, whatever its type.
             EXPECT_TRUE(ProjModule::IsDazavazVisibleFrom(exe, exe));
             // The library would be visible by its type, but exe does not reference it yet.
             EXPECT_FALSE(ProjModule::IsDazavazVisibleFrom(dll, exe));
             // The references go both ways so that a refusal below cannot come from a missing one;
             // the type and version of the target alone decide.
             ProjModule::AddDazavazReference(exe, dll);
             ProjModule::AddDazavazReference(dll, exe);
             ProjModule::AddDazavazReference(dll, netExe);
             EXPECT_TRUE(ProjModule::IsDazavazVisibleFrom(dll, exe));
             EXPECT_FALSE(ProjModule::IsDazavazVisibleFrom(exe, dll));    // a classic EXE exposes nothing
             EXPECT_TRUE(ProjModule::IsDazavazVisibleFrom(netExe, dll));  // from VB2005 on it does
         }},
        {"friend assemblies",
         [] {
             // This must be the first project in the table: the calls below name it by the text 1,
             // and the friend appended next is expected as 2.
             int32_t lib = AddProj(VBVersionCode::VB2005, DazavazType::ClassLibrary);
             int32_t tests = AddProj(VBVersionCode::VB2005);
             Projs()[tests].Name = u"Lib.Tests";
             ProjModule::AddInternalsVisibleTo(u"1", u"lib.tests");
             // The name is matched with the project Lib.Tests without regard to case, but it is
             // kept as it was written in the attribute.
             EXPECT_EQ(Projs()[lib].Friends.Names, std::vector<std::u16string>{u"lib.tests"});
             EXPECT_EQ(Projs()[lib].Friends.ProjNrs, std::vector<std::u16string>{u"2"});
             // The link is entered on both sides, so the friend can tell whose internals it may
             // use.
             EXPECT_EQ(Projs()[tests].FriendOf.ProjNrs, std::vector<std::u16string>{u"1"});
             EXPECT_FALSE(Projs()[lib].Friends.HasOutsideFriend);
             ProjModule::AddInternalsVisibleTo(u"1", u"Elsewhere");
             // No project has this name, so the friend lies outside the loaded ones. Its name is
             // kept, and the flag tells that internals may be used by code that is not in the
             // tables.
             EXPECT_TRUE(Projs()[lib].Friends.HasOutsideFriend);
             EXPECT_EQ(Projs()[lib].Friends.Names.size(), 2u);
         }},
    };
    codrovan::testing::CaseContext caseContext;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This has to run before each case, not after it, so that the first one starts prepared as
        // well; the rows with fixed project numbers depend on it.
        caseContext.Next();
        c.run();
    }
}

}  // namespace
// A kept index, refreshed after each change of the table, answers as the searches do: projects
// appended, a key of an indexed project changed, the table emptied and filled again.
TEST_F(ProjModuleTest, ARefreshedIndexAnswersAsTheSearches) {
    // Any of the three keys may be empty, which a project in the table may well have; such a key
    // must not turn up as an answer for another one.
    auto add = [](std::u16string_view guid, std::u16string_view file, std::u16string_view name) {
        const int32_t nr = Projs().Append();
        Projs()[nr].Guid = std::u16string(guid);
        Projs()[nr].ProjFilename = std::u16string(file);
        Projs()[nr].Name = std::u16string(name);
        return nr;
    };
    // Every text is asked as a GUID, as a file name and as a name, so most questions are misses on
    // purpose. There are pairs that differ in case, also beyond ASCII, an empty text, and two long
    // paths that differ in one letter near the start.
    const std::u16string_view texts[] = {u"{A1}",
                                         u"{a1}",
                                         u"{B2}",
                                         u"/src/One.vbproj",
                                         u"/SRC/one.VBPROJ",
                                         u"/src/Two.vbproj",
                                         u"One",
                                         u"one",
                                         u"\u00C4rger",
                                         u"\u00E4RGER",
                                         u"Two",
                                         u"Three",
                                         u"",
                                         u"{C3}",
                                         u"/a/long/folder/of/projects/src/One.vbproj",
                                         u"/b/long/folder/of/projects/src/One.vbproj"};
    // This index lives through all steps, so it can go stale; Refresh is what brings it up to
    // date.
    ProjModule::DazavazIndex kept;
    int32_t checks = 0;
    auto check = [&](const char* step) {
        kept.Refresh();
        // A second index is built from the table as it stands, to tell a fault in refreshing from
        // one in building.
        const ProjModule::DazavazIndex fresh;
        for (const std::u16string_view text : texts) {
            EXPECT_EQ(kept.ByGUID(text), ProjModule::FindDazavazByGUID(text)) << step;
            EXPECT_EQ(kept.ByFilename(text), ProjModule::FindDazavazByFilename(text)) << step;
            EXPECT_EQ(kept.ByAssemblyName(text), ProjModule::FindDazavazByAssemblyName(text)) << step;
            EXPECT_EQ(fresh.ByAssemblyName(text), ProjModule::FindDazavazByAssemblyName(text)) << step;
            ++checks;
        }
    };
    check("empty");
    add(u"{A1}", u"/src/One.vbproj", u"One");
    check("one project");
    // The second of a key, in any case of its letters, leaves the first one's answer.
    add(u"{a1}", u"/SRC/one.vbproj", u"ONE");
    add(u"", u"/src/Two.vbproj", u"\u00C4rger");
    // Two paths that end alike.
    add(u"", u"/b/long/folder/of/projects/src/One.vbproj", u"");
    check("four projects");
    // The number of projects stays the same here, so an index that looked for a change of the
    // count alone would miss it. After this, project 2 with the name ONE is the one left to answer
    // for One.
    Projs()[1].Name = u"Three";
    Projs()[2].Guid = u"{B2}";
    check("keys changed");
    // None of the old keys may be answered any more, although the kept index held them a step ago.
    Projs().Reset();
    check("emptied");
    add(u"{C3}", u"/src/Two.vbproj", u"Two");
    check("filled again");
    // Six steps with 16 texts each make 96 rounds. A new step or text has to be counted in here.
    EXPECT_EQ(checks, 6 * 16);
}

}  // namespace codrovan
