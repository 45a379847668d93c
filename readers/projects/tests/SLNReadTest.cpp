/*
 * Reads fixture solutions with SLNRead and checks what comes out: the version, the project paths,
 * GUIDs, dependencies, configurations, solution items and the text after renames. A test first
 * sets up the scripted message boxes or file dialog with their answers, then calls Read, and asks
 * the getters once the result is known. The second argument of Read decides whether a project that
 * cannot be found or analysed is put to the user (true) or handled silently (false). Readers made
 * in one test share the fixture's store, where the mappings from URLs to folders are kept from one
 * Read to the next.
 */
#include <gtest/gtest.h>

#include "platform/PathResolve.h"
#include "readers/projects/SLNRead.h"
#include "readers/projects/URLConversion.h"
#include "readers/projects/tests/GroupTestSupport.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using testing_groups::AskedFile;
using testing_groups::CanAnalyzeVBProjFake;
using testing_groups::Fixture;
using testing_groups::ScriptedAskFileDialog;
using testing_groups::TemporaryStore;

using V = VBVersionCode;

// The GUIDs as GetDazavazGUID must return them, braces and upper case included: the tests compare
// them exactly, although lookups by GUID ignore the case.
constexpr char16_t kApp[] = u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}";
constexpr char16_t kLib[] = u"{8B57E1F4-2C3D-4A6B-9E8F-1D2C3B4A5F02}";
constexpr char16_t kSite[] = u"{E5F6A7B8-C9D0-4E1F-A2B3-C4D5E6F7A805}";

// Returns the project paths in the reader's order. The vector counts from 0 while the GUID and
// dependency getters count from 1, so paths[0] belongs to GetDazavazGUID(1).
std::vector<std::u16string> Paths(SLNRead& reader) {
    std::vector<std::u16string> paths;
    // Any value but 0 would do: the check for 0 then proves that GetDazavazs sets the variable
    // rather than leaving it alone.
    int32_t startUp = 7;
    reader.GetDazavazs(paths, startUp);
    EXPECT_EQ(startUp, 0);  // a solution names no start-up project
    return paths;
}

// gtest builds a new fixture object for every test, so a store serves the readers of one test and
// no others.
class SLNReadTest : public ::testing::Test {
  protected:
    // The reader is given a pointer to the store. Readers are locals of the test body and so are
    // gone before the fixture destroys the store.
    SLNRead Reader() { return SLNRead(CanAnalyzeVBProjFake, &store.Store()); }
    TemporaryStore store;
};

// Checks that the version comes from the format number together with the user options file that
// stands beside the solution, and that the projects read the same whatever the format.
TEST_F(SLNReadTest, ReadsEveryFormatWithTheVersionItsUserOptionsFileTells) {
    struct Case {
        std::string file;
        VBVersionCode vbVersion;
        std::string suo;  // the user options file found; empty for none
    };
    // The V11 rows show how the choice is made: a plain .suo gives VB2010, .v11.suo gives VB2012,
    // .v12.suo gives VB2013, and with none of them the version stays the undecided VB2010_12_13.
    // In the V12 rows a .v12.suo gives VB2013 and everything else VB2012.
    const Case cases[] = {
        {"sln2003/Sln7.sln", V::VB2002, ""},
        {"sln2003/Sln8.sln", V::VB2003, "sln2003/Sln8.suo"},
        {"sln/Sln9.sln", V::VB2005, "sln/Sln9.suo"},
        {"sln/Sln9Plain.sln", V::VB2005, ""},
        {"sln/Sln10.sln", V::VB2008, "sln/Sln10.suo"},
        {"sln/Sln10Plain.sln", V::VB2008, ""},
        {"sln/Sln11.sln", V::VB2010_12_13, ""},
        {"sln/Sln11Plain.sln", V::VB2010_12_13, ""},
        {"sln/V11Plain.sln", V::VB2010, "sln/V11Plain.suo"},
        {"sln/V11None.sln", V::VB2010_12_13, ""},
        {"sln/V11V11.sln", V::VB2012, "sln/V11V11.v11.suo"},
        {"sln/V11V12.sln", V::VB2013, "sln/V11V12.v12.suo"},
        {"sln/Sln12.sln", V::VB2012, ""},
        {"sln/Sln12Plain.sln", V::VB2012, ""},
        {"sln/V12None.sln", V::VB2012, ""},
        {"sln/V12Plain.sln", V::VB2012, ""},  // 12.00 does not look for the plain name
        {"sln/V12V12.sln", V::VB2013, "sln/V12V12.v12.suo"},
    };
    // Every row gets its own prompts, reader and cache, so that neither the counted lookups nor a
    // message can carry over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedPrompts prompts;
        SLNRead reader = Reader();
        // Declared outside the inner block because its counts are read after Read has returned;
        // the block ends the installation, so the checks below do not add to the counts.
        PathResolve::LookUpCache lookUps;
        {
            const PathResolve::CachedLookUps installed(lookUps);
            ASSERT_EQ(reader.Read(Fixture(c.file), false), ProjGroupReadResult::Solution);
        }
        EXPECT_EQ(reader.GetVBVersion(), c.vbVersion);
        // Without a user options file the reader must return an empty name, not the last name it
        // tried.
        EXPECT_EQ(reader.GetSUOFilename(), c.suo.empty() ? u"" : Fixture(c.suo));
        // Each name of a user options file is asked of the file system once at most.
        for (const char16_t* extension : {u"suo", u"v11.suo", u"v12.suo"}) {
            // Only the last extension is replaced: Sln9.sln gives Sln9.suo, Sln9.v11.suo and
            // Sln9.v12.suo. The native form is needed because the counts are looked up by the path
            // as the file system gets it.
            const std::string name =
                Filename::ToNativePath(Filename::ChangeExtension(Fixture(c.file), extension));
            // An upper bound and not an exact count, since a name may rightly never be asked for:
            // format 12.00 does not look for the plain .suo.
            EXPECT_LE(lookUps.SystemLookUpsOf(name), 1) << name;
        }
        std::vector<std::u16string> paths = Paths(reader);
        // Stops the test before paths[0] and paths[1] are read from too short a list. More than
        // two are allowed, as Sln11.sln also has a web site.
        ASSERT_GE(paths.size(), 2u);
        // Takes the part before the first slash, so "sln2003/Sln7.sln" looks for its projects
        // below sln2003.
        const std::string folder = c.file.substr(0, c.file.find('/'));
        EXPECT_EQ(paths[0], Fixture(folder + "/App/App.vbproj"));
        EXPECT_EQ(paths[1], Fixture(folder + "/Lib/Lib.vbproj"));
        EXPECT_EQ(reader.GetDazavazGUID(1), kApp);
        EXPECT_EQ(reader.GetDazavazGUID(2), kLib);
        // App depends on Lib in every format.
        EXPECT_EQ(reader.GetDazavazDependencies(1), std::vector<int32_t>{2});
        // The dependency has a direction: App names Lib as its position 2, and Lib must not name
        // App in return.
        EXPECT_TRUE(reader.GetDazavazDependencies(2).empty());
        // An empty list means that no message box came up during a successful silent read.
        prompts.ExpectPrompts({});
    }
}

// Checks which entries of a solution become projects, and where the solution items and
// configurations are found in newer and older formats.
TEST_F(SLNReadTest, TakesVisualBasicProjectsWebSitesAndSolutionItems) {
    SLNRead reader = Reader();
    ASSERT_EQ(reader.Read(Fixture("sln/Sln11.sln"), false), ProjGroupReadResult::Solution);
    // The C# project is passed over, together with its dependency on App; the web site named by
    // its URL is the folder its SlnRelativePath names.
    EXPECT_EQ(Paths(reader),
              (std::vector<std::u16string>{Fixture("sln/App/App.vbproj"), Fixture("sln/Lib/Lib.vbproj"),
                                           Fixture("sln/WebSite1")}));
    // The web site is number 3 although the solution also holds a C# project: an entry passed over
    // takes no position, so the numbers match the list of paths.
    EXPECT_EQ(reader.GetDazavazGUID(3), kSite);
    EXPECT_TRUE(reader.GetDazavazDependencies(3).empty());
    std::vector<std::u16string> items;
    // The getter returns the count and fills the vector; both are checked, as they could disagree.
    EXPECT_EQ(reader.GetSolutionItems(items), 1);
    EXPECT_EQ(items, std::vector<std::u16string>{Fixture("sln/Docs/ReadMe.txt")});
    std::vector<std::u16string> configs;
    EXPECT_EQ(reader.GetConfigs(configs), 2);
    EXPECT_EQ(configs, (std::vector<std::u16string>{u"Debug|Any CPU", u"Release|Any CPU"}));

    // Solution items of a Visual Studio 2002 solution stand in a global section.
    SLNRead old = Reader();
    ASSERT_EQ(old.Read(Fixture("sln2003/Sln7.sln"), false), ProjGroupReadResult::Solution);
    // The vectors still hold the results of the first reader. The exact comparisons below
    // therefore also prove that the getters replace the old contents instead of appending to them.
    EXPECT_EQ(old.GetSolutionItems(items), 1);
    EXPECT_EQ(items, std::vector<std::u16string>{Fixture("sln2003/ReadMe.txt")});
    EXPECT_EQ(old.GetConfigs(configs), 2);
    // In this older format a solution configuration is a bare name, without the platform after a
    // bar.
    EXPECT_EQ(configs, (std::vector<std::u16string>{u"Debug", u"Release"}));
}

// A solution configuration may stand for a differently named one in a project; this checks the
// lookup by GUID and solution configuration, with and without the platform.
TEST_F(SLNReadTest, MapsSolutionConfigurationsToProjectConfigurations) {
    SLNRead reader = Reader();
    ASSERT_EQ(reader.Read(Fixture("sln/Sln12.sln"), false), ProjGroupReadResult::Solution);
    std::u16string lowerApp = kApp;
    // The GUID is plain ASCII, which keeps every unit inside the range std::tolower accepts.
    for (auto& c : lowerApp) c = static_cast<char16_t>(std::tolower(c));
    // Both the GUID and the configuration are given in another case than the file has. The answer
    // is the project's own name in its own spelling: for App, the solution's Release|Any CPU is
    // Release|x86.
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(lowerApp, u"release|any cpu", true), u"Release|x86");
    // With false the same lookup returns just the part before the bar, so Release|x86 becomes
    // Release.
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(lowerApp, u"release|any cpu", false), u"Release");
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(kApp, u"Debug|Any CPU", true), u"Debug|Any CPU");
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(kLib, u"Release|Any CPU", true), u"Release|Any CPU");
    // A configuration the solution does not map gives an empty text, and so does an unknown GUID
    // below; neither falls back to the name that was asked for.
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(kLib, u"Release|x64", true), u"");
    EXPECT_EQ(
        reader.SLNConfigToDazavazConfig(u"{00000000-0000-0000-0000-000000000000}", u"Debug|Any CPU", true),
        u"");

    SLNRead old = Reader();
    ASSERT_EQ(old.Read(Fixture("sln2003/Sln8.sln"), false), ProjGroupReadResult::Solution);
    // The solution side has no platform here, but the project side does: Release maps to
    // Release|.NET.
    EXPECT_EQ(old.SLNConfigToDazavazConfig(kApp, u"Release", true), u"Release|.NET");
    EXPECT_EQ(old.SLNConfigToDazavazConfig(kApp, u"Release", false), u"Release");
}

// Checks the layout of the text that renames work on: it begins with the header line, its lines
// end in CR LF and it is indented with blanks.
TEST_F(SLNReadTest, ReturnsTheNormalisedTextWithoutTheLeadingEmptyLine) {
    SLNRead reader = Reader();
    ASSERT_EQ(reader.Read(Fixture("sln/Sln9.sln"), false), ProjGroupReadResult::Solution);
    const std::u16string text = reader.GetFileContents();
    // rfind with position 0 can match at the very start and nowhere else, so this is a test for a
    // prefix; a blank line before the header would fail it.
    EXPECT_EQ(
        text.rfind(u"Microsoft Visual Studio Solution File, Format Version 9.00\r\n# Visual Studio 2005\r\n",
                   0),
        0u);
    EXPECT_EQ(text.find(u'\t'), std::u16string::npos);
    // One level of indentation is four blanks: the section inside a project has four and its
    // entries have eight.
    EXPECT_NE(text.find(u"\r\n    ProjectSection(ProjectDependencies) = postProject\r\n        {"),
              std::u16string::npos);
}

// Checks that renames hit their entries although earlier ones have changed the length of the text.
// The calls do not follow the order of the file, and one new path is longer than the old while
// another is shorter.
TEST_F(SLNReadTest, RenamesProjectsAndItemsAtTheirPositionsInAnyOrder) {
    SLNRead reader = Reader();
    ASSERT_EQ(reader.Read(Fixture("sln/Sln10Plain.sln"), false), ProjGroupReadResult::Solution);
    const std::u16string before = reader.GetFileContents();
    // The path differs from the file's Docs\ReadMe.txt in case, and must still find the item.
    reader.ChangeSolutionItemFilename(Fixture("sln/docs/readme.TXT"), u"Docs\\Read Me.txt");
    reader.ChangeDazavazFilename(Fixture("sln/App/App.vbproj"), u"..\\Fixed\\App\\App.vbproj");
    reader.ChangeDazavazFilename(Fixture("sln/Lib/Lib.vbproj"), u"L.vbproj");
    // Paths the solution does not hold are ignored; the full comparison at the end would show any
    // change they made.
    reader.ChangeDazavazFilename(Fixture("sln/Nothing.vbproj"), u"x.vbproj");
    reader.ChangeSolutionItemFilename(Fixture("sln/Nothing.txt"), u"x.txt");

    // The expected text is made from the whole text before the renames, so a change anywhere else
    // fails the test too.
    std::u16string expected = before;
    // ASSERT_NE returns from the lambda alone, which must therefore return void. It keeps replace
    // from being called with npos, and the test goes on to the comparison.
    auto replace = [&](std::u16string_view from, std::u16string_view to) {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::u16string::npos);
        expected.replace(at, from.size(), to);
    };
    // A renamed entry loses the blank between the project's name and its path, but keeps the one
    // before the GUID.
    replace(u"\"App\", \"App\\App.vbproj\",", u"\"App\",\"..\\Fixed\\App\\App.vbproj\",");
    replace(u"\"Lib\", \"Lib\\Lib.vbproj\",", u"\"Lib\",\"L.vbproj\",");
    // A solution item stands on both sides of the equals sign, and both must get the new name.
    replace(u"        Docs\\ReadMe.txt = Docs\\ReadMe.txt\r\n",
            u"        Docs\\Read Me.txt = Docs\\Read Me.txt\r\n");
    EXPECT_EQ(reader.GetFileContents(), expected);
}

// Every refusal must end in Failed, leave the version at None and show exactly one message box.
TEST_F(SLNReadTest, RefusesSolutionsItCannotReadWithTheirMessages) {
    struct Case {
        std::string file;
        std::u16string message;
        MsgBoxIcon icon;
    };
    auto path = [](const std::string& file) { return Fixture(file); };
    const Case cases[] = {
        {"sln/Version80.sln", u"Unsupported SLN file version in " + path("sln/Version80.sln"),
         MsgBoxIcon::vbCritical},
        {"sln/Version12Blank.sln", u"Unsupported SLN file version in " + path("sln/Version12Blank.sln"),
         MsgBoxIcon::vbCritical},
        {"sln/BadHeader.sln", u"Unsupported SLN file format in " + path("sln/BadHeader.sln"),
         MsgBoxIcon::vbCritical},
        {"sln/NoHash.sln", u"Unsupported SLN file format in " + path("sln/NoHash.sln") + u"\r\nExpected: #",
         MsgBoxIcon::vbExclamation},
        {"sln/Empty.sln", u"Cannot read or empty file:\r\n" + path("sln/Empty.sln"), MsgBoxIcon::vbCritical},
        {"sln/Gone.sln",
         u"Error #53 opening solution file:\r\n" + path("sln/Gone.sln") + u"\r\nFile not found",
         MsgBoxIcon::vbCritical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedPrompts prompts;
        // The answer has to be scripted before Read runs, because the box comes up inside that
        // call.
        prompts.Answer(MsgBoxResult::vbOK);
        SLNRead reader = Reader();
        // The false silences the questions about projects but not these errors: a solution that
        // cannot be read is reported either way.
        EXPECT_EQ(reader.Read(Fixture(c.file), false), ProjGroupReadResult::Failed);
        EXPECT_EQ(reader.GetVBVersion(), VBVersionCode::None);
        prompts.ExpectPrompts({Prompt::Message(u"", c.message, c.icon, MsgBoxButtons::vbOKOnly)});
    }
    // A project entry that the end of the file cuts off (no EndProject) is named with its line.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    SLNRead reader = Reader();
    EXPECT_EQ(reader.Read(Fixture("sln/Unterminated.sln"), false), ProjGroupReadResult::Failed);
    prompts.ExpectPrompts(
        {Prompt::Message(u"",
                         u"Error #62 reading solution file:\r\n" + path("sln/Unterminated.sln") +
                             u"\r\nInput past end of file: the project entry in line 3 has no end",
                         MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
}

// Goes through the outcomes for a project whose file is gone: silent reading, Skip, Located and
// Cancel.
TEST_F(SLNReadTest, AsksAboutAMissingProjectWithLocate) {
    // The path is shown as the solution writes it, relative and with backslashes, and not as a
    // full path.
    const AskedFile question{u"File not found", u"Cannot find project file mentioned in .sln file",
                             u"Gone\\Gone.vbproj", true};
    {
        ScriptedAskFileDialog dialog;
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/MissingProject.sln"), false), ProjGroupReadResult::Solution);
        // Read silently, the missing project is left out and the rest of the solution is still
        // taken.
        EXPECT_EQ(Paths(reader), std::vector<std::u16string>{Fixture("sln/Lib/Lib.vbproj")});
    }
    {
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Skip);
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/MissingProject.sln"), true), ProjGroupReadResult::Solution);
        // Skip gives the same list as the silent read; what differs is that the question was
        // asked, and asked once.
        EXPECT_EQ(dialog.asked, std::vector<AskedFile>{question});
        EXPECT_EQ(Paths(reader), std::vector<std::u16string>{Fixture("sln/Lib/Lib.vbproj")});
    }
    {
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Located, Fixture("sln/App/App.vbproj"));
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/MissingProject.sln"), true), ProjGroupReadResult::Solution);
        // The located file takes the place of the missing entry, so it comes before Lib as in the
        // solution.
        EXPECT_EQ(Paths(reader), (std::vector<std::u16string>{Fixture("sln/App/App.vbproj"),
                                                              Fixture("sln/Lib/Lib.vbproj")}));
        // The located file keeps the GUID of the entry; renaming it still changes that entry's path.
        EXPECT_EQ(reader.GetDazavazGUID(1), u"{C4D5E6F7-0A1B-4C2D-8E3F-4A5B6C7D8E03}");
        // The entry is found by the located path, though the text still holds Gone\Gone.vbproj at
        // this point.
        reader.ChangeDazavazFilename(Fixture("sln/App/App.vbproj"), u"New.vbproj");
        EXPECT_NE(reader.GetFileContents().find(u"= \"Gone\",\"New.vbproj\", \"{C4D5"), std::u16string::npos);
    }
    {
        ScriptedPrompts prompts;
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Cancel);
        SLNRead reader = Reader();
        // Cancel gives up the whole solution, while Skip gives up one project. The user chose
        // this, so no message box follows.
        EXPECT_EQ(reader.Read(Fixture("sln/MissingProject.sln"), true), ProjGroupReadResult::Failed);
        prompts.ExpectPrompts({});
    }
}

// A project file that exists but is refused by the check is asked about as well, with the reason
// given by the check as the text of the question.
TEST_F(SLNReadTest, AsksAboutAProjectFileTheProjectReaderCannotAnalyse) {
    ScriptedAskFileDialog dialog;
    dialog.Answer(AskFileAnswer::Skip);
    SLNRead reader(
        [](const std::u16string& path, std::u16string& reason) {
            // Refuses App alone; any other path gets a version and passes.
            if (path.ends_with(u"App.vbproj")) {
                reason = u"Unsupported project type";
                return VBVersionCode::None;
            }
            return VBVersionCode::VB2005;
        },
        &store.Store());
    ASSERT_EQ(reader.Read(Fixture("sln/Sln10Plain.sln"), true), ProjGroupReadResult::Solution);
    // The file was found, so the question shows its full path, and the last member is false where
    // the question about a missing file has true.
    EXPECT_EQ(dialog.asked,
              (std::vector<AskedFile>{{u"Cannot analyze project file", u"Unsupported project type",
                                       Fixture("sln/App/App.vbproj"), false}}));
    EXPECT_EQ(Paths(reader),
              (std::vector<std::u16string>{Fixture("sln/Lib/Lib.vbproj"), Fixture("sln/WebSite1")}));
}

// The blocks depend on their order, since they share the store: the first saves a mapping, the
// second uses it, the third moves it to another folder and the fourth overwrites it.
TEST_F(SLNReadTest, WebProjectsByURLAreLocatedOnceAndMappedFromThenOn) {
    const std::u16string url = u"http://localhost/Far/WebApp.vbproj";
    const std::u16string located = Fixture("sln2003/WebApp/WebApp.vbproj");
    {
        // Without a mapping: asked, and the located file's folder becomes the URL's mapping.
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Located, located);
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/UrlOnly.sln"), true), ProjGroupReadResult::Solution);
        EXPECT_EQ(dialog.asked,
                  (std::vector<AskedFile>{
                      {u"URL found in .sln file",
                       u"A project is referenced by a URL. Analyze this project by selecting it "
                       u"via the Locate button.",
                       url, true}}));
        EXPECT_EQ(Paths(reader), std::vector<std::u16string>{located});
        // A new URLConversion over the same store sees what the reader saved. The upper-case host
        // and folder show that the lookup of a URL ignores case.
        EXPECT_EQ(URLConversion(store.Store()).LocateURL(u"HTTP://LOCALHOST/FAR/WebApp.vbproj"), located);
    }
    {
        // Silently, the mapping finds it.
        ScriptedAskFileDialog dialog;
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/UrlOnly.sln"), false), ProjGroupReadResult::Solution);
        // The file beside the solution is not mentioned in a silent read: the mapping wins.
        EXPECT_EQ(Paths(reader), std::vector<std::u16string>{located});
    }
    {
        // Interactively, a file of the same name beside the solution raises the question; Yes takes
        // that file and moves the mapping to it.
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbYes);
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/UrlOnly.sln"), true), ProjGroupReadResult::Solution);
        const std::u16string local = Fixture("sln/WebApp.vbproj");
        prompts.ExpectPrompts(
            {Prompt::Message(u"Two project files found",
                             u"WebApp.vbproj exists in two directories:\r\n1. " + local + u"\r\n2. " +
                                 located + u"\r\n\r\nThe URL in question is:\r\n" + url +
                                 u"\r\n\r\nWould you like to analyze file 1?\r\nYes = Analyze file 1 now and "
                                 u"later.\r\nNo = Analyze "
                                 u"file 2 now and later.",
                             MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNoCancel)});
        EXPECT_EQ(Paths(reader), std::vector<std::u16string>{local});
        // The mapping now leads to the solution's own folder, so the answer Yes also holds for
        // later reads.
        EXPECT_EQ(URLConversion(store.Store()).LocateURL(url), local);
    }
    {
        // A mapping to a file that is gone is named in the question.
        URLConversion(store.Store()).SaveURL(u"http://localhost/far/", Fixture("sln/Gone/"));
        // The mapping just saved joins a URL folder to a disk folder; the file name WebApp.vbproj
        // is added to it, which gives the missing path named in the question below.
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Skip);
        SLNRead reader = Reader();
        ASSERT_EQ(reader.Read(Fixture("sln/UrlOnly.sln"), true), ProjGroupReadResult::Solution);
        EXPECT_EQ(dialog.asked,
                  (std::vector<AskedFile>{
                      {u"File not found",
                       u"Project file is referred to by a URL and the file cannot be found:\r\n" +
                           Fixture("sln/Gone/WebApp.vbproj"),
                       url, true}}));
        // Skipping the solution's one project leaves an empty list, yet the read still counts as
        // successful.
        EXPECT_TRUE(Paths(reader).empty());
    }
}

TEST_F(SLNReadTest, TheProjectFileReaderDecidesWhichProjectsCanBeAnalysed) {
    // Without a check of its own the reader asks the project file reader: the MSBuild projects of
    // a 2010 solution and the Visual Studio 2003 projects are analysable, a C# project never
    // reaches the check.
    for (const std::string file : {"sln/Sln11.sln", "sln2003/Sln8.sln"}) {
        SCOPED_TRACE(file);
        ScriptedPrompts prompts;
        // The null check makes the reader use its default, unlike Reader(), which passes the fake.
        SLNRead reader(nullptr, &store.Store());
        ASSERT_EQ(reader.Read(Fixture(file), false), ProjGroupReadResult::Solution);
        const std::string folder = file.substr(0, file.find('/'));
        std::vector<std::u16string> paths = Paths(reader);
        ASSERT_GE(paths.size(), 2u);
        EXPECT_EQ(paths[0], Fixture(folder + "/App/App.vbproj"));
        EXPECT_EQ(paths[1], Fixture(folder + "/Lib/Lib.vbproj"));
    }
    std::u16string reason;
    // The default check is called directly because Read passes a C# project over before any check.
    // A refusal must come with a reason, as the reader shows it to the user.
    EXPECT_EQ(DefaultCanAnalyzeVBProj(Fixture("sln/Other/Other.csproj"), reason), VBVersionCode::None);
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace codrovan
