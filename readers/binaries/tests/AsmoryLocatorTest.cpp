/*
 * Checks how an assembly reference becomes the path of a file. Built-in framework lists complete a
 * short name to a full display name, a locator combines such lists with guessed versions and hint
 * paths, and the assembly store looks through its folders. The store is one object for the whole
 * process, so a test that changes its folders has to put them back, through the fixture or by
 * hand. Where the fixture folder is not enough, a test lays out folders of its own under the
 * temporary directory, with copies of fixture assemblies under chosen names and versions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "readers/binaries/AsmoryFrameworkList.h"
#include "readers/binaries/AsmoryLibrary.h"
#include "readers/binaries/AsmoryLocator.h"
#include "readers/binaries/AssemblyStore.h"

namespace codrovan {
namespace {

// Must stay above the two paths built from it: objects at namespace scope in one file are
// initialized in the order they are defined.
const std::string kFixtures = std::string(CODROVAN_FIXTURES) + "/assemblies";
const std::u16string kOrchard = FromUtf8(kFixtures + "/lib/Orchard.dll");
// The cache layout is gac/name/version_culture_key/name.dll. An empty culture leaves the two
// underscores side by side.
const std::u16string kStandIn =
    FromUtf8(kFixtures + "/gac/System.Xml/2.0.0.0__b77a5c561934e089/System.Xml.dll");

// The store holds the fixture folder (with its gac) while a test runs.
class StoreTest : public ::testing::Test {
  protected:
    // The folders are saved before they are replaced, since TearDown puts back whatever was read
    // here.
    void SetUp() override {
        saved_ = AssemblyStore::Instance().Folders();
        AssemblyStore::Instance().SetFolders({FromUtf8(kFixtures)});
    }
    // Runs after a failed ASSERT too, so tests of this fixture may set other folders without
    // restoring them.
    void TearDown() override { AssemblyStore::Instance().SetFolders(saved_); }

  private:
    std::vector<std::u16string> saved_;
};

// The built-in lists are the files of readers/binaries/data, and every line is a well-formed entry.
TEST(AsmoryFrameworkList, BuiltInListsMatchTheirFilesAndFormat) {
    for (int number = 100; number <= 105; ++number) {
        SCOPED_TRACE(number);
        const std::string path = std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/data/FrameworkList" +
                                 std::to_string(number) + ".txt";
        // Binary mode keeps the \r\n line ends, on which both the comparison and the line search
        // below depend.
        std::ifstream in(path, std::ios::binary);
        const std::string file(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(file, AsmoryFrameworkList::Resource(number))
            << "run readers/binaries/data/embed_frameworks.py after editing the list";
        ASSERT_EQ(file.front(), '[');
        size_t lines = 0;
        // Starts behind the first line, the one with the bracket. The loop ends when the step past
        // the last \r\n lands on the file's size, so the last entry needs its line end as well.
        for (size_t at = file.find("\r\n") + 2; at < file.size(); at = file.find("\r\n", at) + 2) {
            const std::string line = file.substr(at, file.find("\r\n", at) - at);
            ++lines;
            // An entry has four fields and so exactly three commas. The third field is the key,
            // eight bytes written as 16 hex digits: with the second comma at 18 and the third at
            // 35, its length is 35 - 18 - 1 = 16.
            const size_t c1 = line.find(','), c2 = line.find(',', c1 + 1), c3 = line.find(',', c2 + 1);
            ASSERT_NE(c3, std::string::npos) << line;
            EXPECT_EQ(line.find(',', c3 + 1), std::string::npos) << line;
            EXPECT_EQ(c3 - c2 - 1, 16u) << line;
            EXPECT_EQ(line.substr(c3 + 1), "neutral") << line;
        }
        // At least ten entries, so a list that is nearly empty does not pass merely because its
        // few lines are well formed.
        EXPECT_GT(lines, 9u);
    }
    // A number past the last list gives an empty text.
    EXPECT_TRUE(AsmoryFrameworkList::Resource(106).empty());
}

TEST(AsmoryFrameworkList, ListsByFrameworkVersion) {
    const struct {
        const char16_t* version;
        const char16_t* identifier;
        const char16_t* name;
        const char16_t* fullName;
    } cases[] = {
        {u"v3.5", u"", u"system.xml",
         u"System.Xml,version=2.0.0.0,publickeytoken=b77a5c561934e089,culture=neutral"},
        {u"v3.5", u"", u"System.Core",
         u"System.Core,version=3.5.0.0,publickeytoken=b77a5c561934e089,culture=neutral"},
        {u"v3.0", u"", u"WindowsBase",
         u"WindowsBase,version=3.0.0.0,publickeytoken=31bf3856ad364e35,culture=neutral"},
        {u"v3.0", u"", u"System.Xml",
         u"System.Xml,version=2.0.0.0,publickeytoken=b77a5c561934e089,culture=neutral"},
        {u"v4.0", u"", u"Microsoft.VisualBasic",
         u"Microsoft.VisualBasic,version=10.0.0.0,publickeytoken=b03f5f7f11d50a3a,culture=neutral"},
        {u"v3.0", u"Silverlight", u"System.Windows",
         u"System.Windows,version=2.0.5.0,publickeytoken=7cec85d7bea7798e,culture=neutral"},
        {u"v2.0", u"", u"System.Core", u""},
        {u"v4.5", u"", u"System.Xml", u""},
        {u"v4.0", u"Silverlight", u"System.Xml", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.version) + " " + ToUtf8(c.name));
        AsmoryFrameworkList list;
        list.Initialize(c.version, c.identifier);
        EXPECT_EQ(list.GetFullName(c.name), c.fullName);
    }
}

TEST(AsmoryLocator, GuessedVersions) {
    const struct {
        VBVersionCode vb;
        // When empty, the VB version alone decides: for System.Data, VB2003 gives 1.0.5000.0 and
        // VB2012 gives 4.0.0.0.
        const char16_t* framework;
        const char16_t* target;
        const char16_t* name;
        std::vector<std::u16string> versions;
    } cases[] = {
        {VBVersionCode::VB2002, u"", u"", u"Microsoft.VisualBasic", {u"7.0.3300.0"}},
        {VBVersionCode::VB2005, u"", u"", u"microsoft.vsa", {u"8.0.0.0"}},
        {VBVersionCode::VB2010, u"v4.0", u"", u"Microsoft.VisualBasic", {u"10.0.0.0"}},
        {VBVersionCode::VB2008, u"", u"", u"Microsoft.VisualBasic", {u"8.0.0.0"}},
        {VBVersionCode::VB2003, u"", u"", u"System.Data", {u"1.0.5000.0"}},
        {VBVersionCode::VB2010, u"v3.5", u"", u"System.Data", {u"3.5.0.0", u"3.0.0.0", u"2.0.0.0"}},
        {VBVersionCode::VB2010, u"v3.5", u"4.0", u"System.Data", {u"4.0.0.0"}},
        {VBVersionCode::VB2012, u"", u"", u"System.Data", {u"4.0.0.0"}},
        {VBVersionCode::VB2010, u"v9.9", u"", u"System.Data", {}},
        {VBVersionCode::VB6, u"v4.0", u"", u"System.Data", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name) + " " + std::to_string(static_cast<int>(c.vb)) + " " +
                     ToUtf8(c.framework));
        AsmoryLocator locator;
        locator.Initialize(c.vb, c.framework, u"");
        EXPECT_EQ(locator.GuessedVersions(c.name, c.target), c.versions);
    }
}

TEST(AsmoryLibrary, OneLocatorPerVersionFrameworkAndIdentifier) {
    AsmoryLocator& a = AsmoryLibrary::GetLocator(VBVersionCode::VB2010, u"v4.0", u"");
    // Counted after the first request, which may itself have made a locator. Other tests in the
    // process may have made some too, so only the difference is checked.
    const size_t count = AsmoryLibrary::LocatorCount();
    EXPECT_EQ(&AsmoryLibrary::GetLocator(VBVersionCode::VB2010, u"v4.0", u""), &a);
    EXPECT_EQ(AsmoryLibrary::LocatorCount(), count);
    EXPECT_NE(&AsmoryLibrary::GetLocator(VBVersionCode::VB2010, u"v4.0", u"Silverlight"), &a);
    EXPECT_NE(&AsmoryLibrary::GetLocator(VBVersionCode::VB2012, u"v4.0", u""), &a);
    // One more for the other identifier and one more for the other VB version. This holds only if
    // nothing earlier in the process asked for either of these two combinations.
    EXPECT_EQ(AsmoryLibrary::LocatorCount(), count + 2);
    EXPECT_TRUE(AsmoryLibrary::CreateReader());
}

// The framework list names the assembly, the store's cache folder holds its file; an existing
// hint path wins; a hint path that holds no assembly is still the answer.
TEST_F(StoreTest, LocatesThroughTheFrameworkListAndTheCache) {
    AsmoryLocator locator;
    locator.Initialize(VBVersionCode::VB2008, u"v3.5", u"");
    EXPECT_EQ(locator.Locate(u"System.Xml", u"", u"v3.5"), kStandIn);
    // The hint wins although its file is another assembly than the one named: the name is not
    // compared with what the hint path holds.
    EXPECT_EQ(locator.Locate(u"System.Xml", kOrchard, u"v3.5"), kOrchard);
    const std::u16string notAssembly = FromUtf8(kFixtures + "/Orchard.cs");
    EXPECT_EQ(locator.Locate(u"System.Xml", notAssembly, u"v3.5"), notAssembly);
    // A hint path where no file exists is passed over, and the search goes on as if none had been
    // given.
    EXPECT_EQ(locator.Locate(u"System.Xml", FromUtf8(kFixtures + "/lib/Missing.dll"), u"v3.5"), kStandIn);
    // A full display name is loaded as given, whatever the framework.
    AsmoryLocator other;
    other.Initialize(VBVersionCode::VB2010, u"v4.0", u"");
    EXPECT_EQ(other.Locate(u"System.Xml, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089",
                           u"", u"v4.0"),
              kStandIn);
    EXPECT_EQ(other.Locate(u"System.Xml", u"", u"v4.0"), u"");
    EXPECT_EQ(other.Locate(u"System.Xml, Version=4.0.0.0, PublicKeyToken=b77a5c561934e089", u"", u"v4.0"),
              u"");
}

// Without a version the newest of the cache is taken; a file found by name outside the cache
// layout must show the identity asked for.
TEST_F(StoreTest, PartialNamesAndPlainFolders) {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "asmory-store";
    // Leftovers of an earlier run would make copy_file throw, as it does not overwrite by default.
    std::filesystem::remove_all(root);
    // 1.10 is newer than 1.9 only when the parts are compared as numbers; as text 1.9 would win.
    // It is also neither the first nor the last folder made. All three hold the same file, so the
    // folder name alone tells the versions apart.
    for (const char* version : {"1.0.0.0__", "1.10.0.0__", "1.9.0.0__"}) {
        const auto folder = root / "gac" / "Orchard" / version;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(ToUtf8(kOrchard), folder / "Orchard.dll");
    }
    std::filesystem::create_directories(root / "plain");
    // Spelled in another case than the name asked for; the location found must show the spelling
    // on disk.
    std::filesystem::copy_file(ToUtf8(kOrchard), root / "plain" / "orchard.DLL");
    AssemblyStore::Instance().SetFolders({FromUtf8(root.string()), FromUtf8((root / "plain").string())});
    AsmoryReader reader;
    auto newest = reader.LoadByPartialName(u"orchard");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->Location(), FromUtf8((root / "gac/Orchard/1.10.0.0__/Orchard.dll").string()));
    auto specific = reader.LoadAssemblySpecific(u"Orchard", u"1.9.0.0", u"", u"");
    ASSERT_TRUE(specific);
    EXPECT_EQ(specific->Location(), FromUtf8((root / "gac/Orchard/1.9.0.0__/Orchard.dll").string()));
    AssemblyStore::Instance().SetFolders({FromUtf8((root / "plain").string())});
    auto plain = reader.LoadByFullName(u"Orchard, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Location(), FromUtf8((root / "plain/orchard.DLL").string()));
    EXPECT_FALSE(reader.LoadByFullName(u"Orchard, Version=9.9.9.9"));
    EXPECT_FALSE(reader.LoadAssemblySpecific(u"", u"1.0.0.0", u"", u""));
    // Joined to the folder as a path, this name would lead to the existing file; a name with
    // separators must find nothing.
    EXPECT_FALSE(reader.LoadByPartialName(u"../plain/orchard"));
}

// The store's folders are read once for the references of many projects, those found nowhere
// included (Debian packages no Microsoft.VisualBasic, and every project names it).
TEST_F(StoreTest, FoldersAreReadOnceForManyLookUps) {
    PathResolve::LookUpCache cache;
    // Declared after the cache it is built on, and therefore destroyed before it.
    const PathResolve::CachedLookUps installed(cache);
    const AssemblyStore& store = AssemblyStore::Instance();
    const std::vector<AssemblyStore::Candidate> found = store.Candidates(u"system.xml", u"", u"", u"");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Path, kStandIn);
    EXPECT_TRUE(found[0].NamedByFolder);
    // Asked before the reads are counted, so that the fruitless search is already remembered as
    // well.
    EXPECT_TRUE(store.Candidates(u"Microsoft.VisualBasic", u"", u"", u"").empty());
    // Through the analysis's look-ups, which read the folders a name in another case is sought in.
    const int64_t reads = cache.FolderReads();
    // Without this the comparison at the end would also hold if the look-ups bypassed the cache
    // and both counts were 0.
    EXPECT_GT(reads, 0);
    for (int project = 0; project < 20; ++project) {
        // Asks with a full identity and another spelling than the first time, so it is the folder
        // contents that must be reused, not just the answer to an identical question.
        EXPECT_EQ(store.Candidates(u"System.Xml", u"2.0.0.0", u"neutral", u"b77a5c561934e089").size(), 1u);
        EXPECT_TRUE(store.Candidates(u"Microsoft.VisualBasic", u"", u"", u"").empty());
    }
    EXPECT_EQ(cache.FolderReads(), reads);
}

// A framework reference of a lower version is served by the installed newer version of the same
// name and key, and the locator says so; another key, an older version and an assembly that is no
// framework's are never served in its place.
TEST_F(StoreTest, UnifiesLowerFrameworkVersionsWithTheInstalledOne) {
    const std::filesystem::path root = std::filesystem::path(testing::TempDir()) / "asmory-unified";
    std::filesystem::remove_all(root);
    // Puts a copy of the System.Xml fixture into the cache layout under another name and returns
    // its path. The tests below thus depend on folder and file names, not on the identity inside
    // the file.
    auto put = [&](const std::string& name, const std::string& folder) {
        const auto where = root / "gac" / name / folder;
        std::filesystem::create_directories(where);
        std::filesystem::copy_file(ToUtf8(kStandIn), where / (name + ".dll"));
        return FromUtf8((where / (name + ".dll")).string());
    };
    const std::u16string forms = put("System.Windows.Forms", "4.0.0.0__b77a5c561934e089");
    put("System.Drawing", "4.0.0.0__0000000000000001");
    put("Orchard", "4.0.0.0__b77a5c561934e089");
    put("System.Data", "1.0.0.0__b77a5c561934e089");
    AssemblyStore::Instance().SetFolders({FromUtf8(root.string())});
    AsmoryLocator locator;
    locator.Initialize(VBVersionCode::VB2005, u"v2.0", u"");
    EXPECT_EQ(locator.Locate(u"System.Windows.Forms", u"", u"v2.0"), forms);
    EXPECT_EQ(locator.LastUnification(), u"System.Windows.Forms 2.0.0.0 by 4.0.0.0 (" + forms + u")");
    EXPECT_EQ(locator.Locate(u"System.Windows.Forms, Version=2.0.0.0, PublicKeyToken=b77a5c561934e089", u"",
                             u"v2.0"),
              forms);
    struct Refused {
        const char16_t* reference;
        const char* why;
    };
    // Every case misses one condition of the match above: the same key, a framework assembly, or
    // an installed version that is not lower than the one wanted.
    for (const Refused& refused : {
             Refused{u"System.Drawing", "installed with another key"},
             Refused{u"Orchard, Version=1.0.0.0", "no key of the framework"},
             Refused{u"System.Data", "only an older version is installed"},
             Refused{u"System.Windows.Forms, Version=2.0.0.0, PublicKeyToken=0000000000000001",
                     "another key"},
         }) {
        EXPECT_EQ(locator.Locate(refused.reference, u"", u"v2.0"), u"") << refused.why;
        // The first refusal follows a successful unification, so an empty text shows that a new
        // Locate clears the earlier message.
        EXPECT_EQ(locator.LastUnification(), u"") << refused.why;
    }
    EXPECT_EQ(locator.Locate(u"System.Windows.Forms, Version=4.0.0.0, PublicKeyToken=b77a5c561934e089", u"",
                             u"v4.0"),
              forms);
    EXPECT_EQ(locator.LastUnification(), u"") << "the version asked for is no unification";
    std::filesystem::remove_all(root);
}

// mono's folders as the store (Debian's reference assemblies; the test is skipped where they are
// not installed): the framework list of v4.0 names mscorlib and System.Xml.
TEST(AsmoryLocator, MonoFrameworkWhenInstalled) {
    if (!std::filesystem::exists("/usr/lib/mono/4.5/mscorlib.dll") ||
        !std::filesystem::exists("/usr/lib/mono/gac/System.Windows.Forms"))
        GTEST_SKIP() << "Debian's mono reference assemblies are not installed (libmono-corlib4.5-cil, "
                        "libmono-system-windows-forms4.0-cil)";
    // No fixture restores the folders here, so they are saved by hand. The skip above returns
    // before anything is changed, and the checks up to the restore are EXPECTs because a failed
    // ASSERT would return without it.
    const std::vector<std::u16string> saved = AssemblyStore::Instance().Folders();
    // The first folder holds the gac; the second holds mscorlib.dll as a plain file outside the
    // cache layout.
    AssemblyStore::Instance().SetFolders({u"/usr/lib/mono", u"/usr/lib/mono/4.5"});
    AsmoryLocator locator;
    locator.Initialize(VBVersionCode::VB2010, u"v4.0", u"");
    EXPECT_EQ(locator.Locate(u"mscorlib", u"", u"v4.0"), u"/usr/lib/mono/4.5/mscorlib.dll");
    EXPECT_EQ(locator.Locate(u"System.Xml", u"", u"v4.0"),
              u"/usr/lib/mono/gac/System.Xml/4.0.0.0__b77a5c561934e089/System.Xml.dll");
    // A project of framework 2.0 gets the installed 4.x assemblies.
    AsmoryLocator old;
    old.Initialize(VBVersionCode::VB2005, u"v2.0", u"");
    // The newer version also serves when the file lies in a plain folder, not only when a cache
    // folder names its version.
    EXPECT_EQ(old.Locate(u"mscorlib", u"", u"v2.0"), u"/usr/lib/mono/4.5/mscorlib.dll");
    EXPECT_EQ(old.Locate(u"System.Windows.Forms", u"", u"v2.0"),
              u"/usr/lib/mono/gac/System.Windows.Forms/4.0.0.0__b77a5c561934e089/System.Windows.Forms.dll");
    AssemblyStore::Instance().SetFolders(saved);
}

}  // namespace
}  // namespace codrovan
