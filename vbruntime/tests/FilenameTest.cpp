/*
 * Checks the path functions of Filename against tables of inputs and exact results, for
 * slash-rooted paths as well as drive and server paths. The plain Filename tests work mostly on
 * text, while the FilenameFiles tests run on a small folder tree that the fixture builds again for
 * each of them. Drive mappings, the current folder and environment variables belong to the whole
 * process, so a test that changes one has to put it back, in TearDown or at its own end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/PathResolve.h"
#include "testsupport/ScratchDir.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

using testing::ScratchDir;

// Rows are filled by position, so a member added or moved here shifts the meaning of every row in
// the table below.
struct SplitCase {
    std::u16string path, drive, folder, name, base, extension;
};

TEST(Filename, SplitsPaths) {
    const SplitCase cases[] = {
        {u"/t/p/App.vbp", u"", u"/t/p", u"App.vbp", u"App", u"vbp"},
        {u"/App.vbp", u"", u"/", u"App.vbp", u"App", u"vbp"},
        {u"/t/p/", u"", u"/t/p", u"", u"", u""},
        {u"C:\\Dev\\Form1.frm", u"C:", u"C:\\Dev", u"Form1.frm", u"Form1", u"frm"},
        {u"C:\\Form1.frm", u"C:", u"C:\\", u"Form1.frm", u"Form1", u"frm"},
        {u"C:Form1.frm", u"C:", u"C:", u"Form1.frm", u"Form1", u"frm"},
        {u"\\\\srv\\share\\dir\\a.b.c", u"\\\\srv", u"\\\\srv\\share\\dir", u"a.b.c", u"a.b", u"c"},
        {u"\\\\srv\\share\\a.txt", u"\\\\srv", u"\\\\srv\\share\\", u"a.txt", u"a", u"txt"},
        {u"..\\Shared\\Mod1.bas", u"", u"..\\Shared", u"Mod1.bas", u"Mod1", u"bas"},
        {u"dir.x/name", u"", u"dir.x", u"name", u"name", u""},
        {u"Module1.bas", u"", u"", u"Module1.bas", u"Module1", u"bas"},
        {u".gitignore", u"", u"", u".gitignore", u"", u"gitignore"},
        {u"", u"", u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        FilenameParts parts = Filename::GetFilenameParts(c.path);
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(parts.Drive, c.drive);
        EXPECT_EQ(parts.Folder, c.folder);
        EXPECT_EQ(parts.Name, c.name);
        EXPECT_EQ(parts.BaseName, c.base);
        EXPECT_EQ(parts.Extension, c.extension);
    }
}

TEST(Filename, ChangesExtensions) {
    // The new extension may come with or without its dot, and an empty one takes the old dot away
    // as well. Only the last extension is replaced, and a dot in a folder name is not taken for
    // one, so /t.d/a gains .txt. A path that ends in a separator has an empty name, to which the
    // extension is still added.
    EXPECT_EQ(Filename::ChangeExtension(u"/t/a.vbp", u"xml"), u"/t/a.xml");
    EXPECT_EQ(Filename::ChangeExtension(u"/t/a.b.vbp", u".log"), u"/t/a.b.log");
    EXPECT_EQ(Filename::ChangeExtension(u"/t/a.vbp", u""), u"/t/a");
    EXPECT_EQ(Filename::ChangeExtension(u"/t.d/a", u"txt"), u"/t.d/a.txt");
    EXPECT_EQ(Filename::ChangeExtension(u"C:\\x\\", u"txt"), u"C:\\x\\.txt");
}

TEST(Filename, CompactPathDropsTheLeadingInnerFolders) {
    const struct {
        std::u16string path;
        // The longest result wanted, inclusive: ...\modules\Utilities.bas has 4 + 8 + 13 = 25
        // characters and is accepted for a maximum of 25.
        int32_t maxChars;
        std::u16string compact;
    } cases[] = {
        {u"C:\\Projects\\Stock\\Stock.vbp", 40, u"C:\\Projects\\Stock\\Stock.vbp"},
        {u"C:\\Users\\Anna\\Documents\\VB\\Inventory\\Stock\\Stock.vbp", 40,
         u"C:\\...\\VB\\Inventory\\Stock\\Stock.vbp"},
        {u"/home/anna/projects/inventory/Stock/Stock.vbp", 40, u"/.../projects/inventory/Stock/Stock.vbp"},
        // The server stays; when no folder fits, the name alone follows it.
        {u"\\\\fileserver\\finance\\ledger\\2026\\Ledger.sln", 30, u"\\\\fileserver\\...\\Ledger.sln"},
        // The file name is never cut, even when it alone is longer than the maximum.
        {u"C:\\Program Files\\Acme\\AVeryLongProjectFileName.vbp", 20,
         u"C:\\...\\AVeryLongProjectFileName.vbp"},
        {u"..\\..\\shared\\common\\modules\\Utilities.bas", 25, u"...\\modules\\Utilities.bas"},
        // Nothing to replace, or nothing gained by replacing.
        {u"AVeryLongProjectFileNameWithoutFolder.vbp", 10, u"AVeryLongProjectFileNameWithoutFolder.vbp"},
        {u"C:\\a\\b\\AVeryLongProjectFileName.vbp", 20, u"C:\\a\\b\\AVeryLongProjectFileName.vbp"},
        {u"", -1, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(Filename::CompactPath(c.path, c.maxChars), c.compact);
    }
}

TEST(Filename, IsAbsolutePath) {
    // A root must be complete to count. C:t depends on the current folder of its drive, \t names
    // no drive, and \\srv names a server without a share, so all three are refused.
    const std::pair<std::u16string, bool> cases[] = {
        {u"/t", true},       {u"C:\\t", true}, {u"c:/t", true},  {u"C:t", false}, {u"\\\\srv\\s", true},
        {u"\\\\srv", false}, {u"\\t", false},  {u"t\\u", false}, {u"", false},    {u"..\\x", false},
    };
    for (const auto& [path, absolute] : cases)
        EXPECT_EQ(Filename::IsAbsolutePath(path), absolute) << ToUtf8(path);
}

TEST(Filename, IsValidNewFilename) {
    // A bare name is enough, no folder is needed. /tmp is refused although it is spelled like a
    // file name, and so are dot entries, a closing separator and wildcards.
    const std::pair<std::u16string, bool> cases[] = {
        {u"/tmp/new-report.pdf", true},
        {u"report.pdf", true},
        {u"/tmp", false},
        {u"/tmp/", false},
        {u"/tmp/.", false},
        {u"/tmp/..", false},
        {u"/tmp/*.pdf", false},
        {u"", false},
    };
    for (const auto& [path, valid] : cases)
        EXPECT_EQ(Filename::IsValidNewFilename(path), valid) << ToUtf8(path);
}

TEST(Filename, GetLastPart) {
    // The flag asks for a closing separator: one already there is kept in its own style (Dev\), a
    // missing one is added as a slash (Dev/), and a root such as / is not given a second one.
    // Without the flag the separator is dropped, except where it belongs to a root such as C:\.
    const std::tuple<std::u16string, bool, std::u16string> cases[] = {
        {u"/t/p/App.vbp", false, u"App.vbp"},
        {u"/t/p/", false, u"p"},
        {u"/t/p/", true, u"p/"},
        {u"/", false, u"/"},
        {u"/", true, u"/"},
        {u"C:\\", false, u"C:\\"},
        {u"C:\\Dev\\", true, u"Dev\\"},
        {u"Dev", true, u"Dev/"},
        {u"", false, u""},
        {u"..\\Shared\\", false, u"Shared"},
        {u"C:", false, u"C:"},
        {u"\\\\server\\share", false, u"\\\\server\\share"},  // a root gives itself
    };
    for (const auto& [path, slash, expected] : cases) {
        EXPECT_EQ(Filename::GetLastPart(path, slash), expected) << ToUtf8(path);
        // The view form gives the same text, and it lies inside the path it was given.
        const std::u16string_view last = Filename::LastPartOf(path);
        // The view can only show text that is already in the path, so it has no counterpart for
        // the rows that may need a separator added.
        if (!slash) {
            EXPECT_EQ(last, expected) << ToUtf8(path);
        }
        // An empty view may point nowhere in particular, so the bounds are checked only when there
        // is text. The path is a reference into the table and outlives the view.
        if (!last.empty()) {
            EXPECT_GE(last.data(), path.data());
            EXPECT_LE(last.data() + last.size(), path.data() + path.size());
        }
    }
}

// A plain path is handed back without the split; every path, plain or not, must come out as
// lexically_normal writes it. Paths of every mix of components up to four long, rooted or not.
TEST(Filename, LexicallyNormalAsTheLibraryWritesIt) {
    const std::vector<std::string> parts = {"a", "bc", ".", "..", "", ".x", "x.."};
    std::vector<std::string> paths = {"", "/", "//", "///a", "//a/b", "a//", "/a/b/", "./", "../a"};
    std::vector<std::string> grown = {""};
    // Each round appends every part to every path of the round before, which gives 7 + 49 + 343 +
    // 2401 = 2800 paths. An empty head gets no slash in the first round only; later it stands for
    // an empty first component, so that "" followed by "a" becomes "/a".
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> next;
        for (const std::string& head : grown)
            for (const std::string& part : parts)
                next.push_back(head.empty() && length == 1 ? part : head + "/" + part);
        // The rooted form of a path that already begins with a slash begins with two, so repeated
        // leading separators are covered as well.
        for (const std::string& path : next) {
            paths.push_back(path);
            paths.push_back("/" + path);
        }
        grown = std::move(next);
    }
    for (const std::string& path : paths)
        EXPECT_EQ(Filename::LexicallyNormal(path), std::filesystem::path(path).lexically_normal().string())
            << path;
    // Guards the generator itself: 2 * 2800 grown paths and the 9 fixed ones make 5609. A loop
    // that stopped growing them would otherwise let the comparison pass on almost nothing.
    EXPECT_GT(paths.size(), 5000u);
}

TEST(Filename, GetRelativePath) {
    // Base is always taken as a folder, with or without a closing separator. Each base folder
    // outside the common part becomes one "..", so /t/p/q needs three to reach /x/y through the
    // root. The rest is copied from the target with its own case and closing separator, equal
    // paths give an empty text, and a target that is relative or under another root comes back
    // unchanged.
    const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
        {u"/t/p", u"/t/p/sub/a.bas", u"sub/a.bas"},
        {u"/t/p/", u"/T/P/Sub/a.bas", u"Sub/a.bas"},  // compared without case
        {u"/t/p", u"/t/shared/a.bas", u"../shared/a.bas"},
        {u"/t/p/q", u"/x/y", u"../../../x/y"},
        {u"/t/p", u"/t/p", u""},
        {u"/t/p", u"/t/lib/", u"../lib/"},
        {u"C:\\Dev\\App", u"c:\\dev\\Lib\\x.dll", u"..\\Lib\\x.dll"},
        {u"C:\\Dev", u"D:\\Lib\\x.dll", u"D:\\Lib\\x.dll"},  // another drive: unchanged
        {u"/t/p", u"C:\\x", u"C:\\x"},
        {u"/t/p", u"rel/x", u"rel/x"},
    };
    for (const auto& [base, target, expected] : cases)
        EXPECT_EQ(Filename::GetRelativePath(base, target), expected) << ToUtf8(base) << " " << ToUtf8(target);
}

// The names mix upper and lower case on purpose, so that a test can ask for shared or MOD1.BAS and
// see whether the stored spelling is found. The suite needs a name of its own, because GoogleTest
// does not allow TEST and TEST_F to share one.
class FilenameFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("t/Shared/Mod1.bas", "Attribute VB_Name = \"Mod1\"\r\n");
        dir.Write("t/p/x.vbp", "Type=Exe\r\n");
        dir.MakeDir("t/Empty Folder");
    }
    // Mappings are not held by the fixture object and would otherwise still be in force in the
    // next test, where C: or Q: is expected to be unmapped.
    void TearDown() override { PathResolve::ClearDriveMappings(); }
    ScratchDir dir;
};

TEST_F(FilenameFiles, ResolvePathFindsTheExistingSpelling) {
    // The base is an existing file here, so its folder t/p is the starting point: ".." leads to t,
    // and from there the names are matched without case.
    EXPECT_EQ(Filename::ResolvePath(dir.U16("t/p/x.vbp"), u"..\\Shared\\MOD1.bas"),
              dir.U16("t/Shared/Mod1.bas"));
    // A base that is no existing file is a folder.
    EXPECT_EQ(Filename::ResolvePath(dir.U16("t/p"), u"..\\Shared\\MOD1.bas"), dir.U16("t/Shared/Mod1.bas"));
    EXPECT_EQ(Filename::ResolvePath(dir.U16("t/p/x.vbp"), u".."), dir.U16("t"));
    // A wildcard names no entry to look up, so it is joined to the folder as it stands.
    EXPECT_EQ(Filename::ResolvePath(dir.U16("t/p"), u"*.*"), dir.U16("t/p/*.*"));
    // An absolute second path makes the base irrelevant, but its names are still corrected to the
    // stored spelling.
    EXPECT_EQ(Filename::ResolvePath(dir.U16("t/p"), dir.U16("t/shared")), dir.U16("t/Shared"));
}

TEST_F(FilenameFiles, GetTrueCasePathSpellsNamesAsStored) {
    struct Case {
        std::u16string path, expected;
    } cases[] = {
        {dir.U16("t/shared/MOD1.BAS"), dir.U16("t/Shared/Mod1.bas")},
        {dir.U16("t/SHARED"), dir.U16("t/Shared")},
        {dir.U16("t/Shared/Mod1.bas"), dir.U16("t/Shared/Mod1.bas")},
        // A name that is not there anywhere: the whole path comes back as given.
        {dir.U16("t/shared/Missing.bas"), dir.U16("t/shared/Missing.bas")},
        {u"Q:\\nowhere\\x.bas", u"Q:\\nowhere\\x.bas"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(Filename::GetTrueCasePath(c.path), c.expected) << ToUtf8(c.path);
}

TEST_F(FilenameFiles, GetAbsolutePathFoldsDots) {
    // The work is done on the text: neither a nor b exists under t/p, and the result takes the
    // separators of the base.
    EXPECT_EQ(Filename::GetAbsolutePath(dir.U16("t/p"), u".\\a\\..\\b\\.\\c.txt"), dir.U16("t/p/b/c.txt"));
    EXPECT_EQ(Filename::GetAbsolutePath(dir.U16("t/p"), u".."), dir.U16("t"));
    EXPECT_EQ(Filename::GetAbsolutePath(u"/", u".."), u"/");
    EXPECT_EQ(Filename::GetAbsolutePath(u"/a/b", u"/c/./d/../e"), u"/c/e");
    // The first ".." removes a, the second finds only the root and is dropped. The same rule keeps
    // / in place two lines above.
    EXPECT_EQ(Filename::GetAbsolutePath(u"C:\\a", u"..\\..\\b"), u"C:\\b");
}

TEST_F(FilenameFiles, ExistenceTests) {
    struct Case {
        std::u16string path;
        bool file, folder;
    } cases[] = {
        {dir.U16("t/Shared/Mod1.bas"), true, false},
        {u"  " + dir.U16("t/Shared/Mod1.bas") + u" ", true, false},  // trimmed
        {dir.U16("t/shared/MOD1.BAS"), true, false},                 // case ignored
        {dir.U16("t\\Shared\\Mod1.bas"), true, false},
        {dir.U16("t/Empty Folder"), false, true},
        {dir.U16("t/empty folder"), false, true},
        {dir.U16("t/none"), false, false},
        {u"", false, false},
        {u"   ", false, false},
        {u"C:\\Windows", false, false},  // an unmapped drive does not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(Filename::FileExists(c.path), c.file);
        EXPECT_EQ(Filename::DirectoryExists(c.path), c.folder);
        // PathExists must agree with the other two for every row, so it needs no column of its
        // own.
        EXPECT_EQ(Filename::PathExists(c.path), c.file || c.folder);
    }
    PathResolve::SetDriveMapping(u"C:", dir.U16("t"));
    EXPECT_TRUE(Filename::FileExists(u"c:\\shared\\mod1.bas"));
    EXPECT_TRUE(Filename::DirectoryExists(u"C:\\"));
}

// A check of a name that is not there asks the file system about it once: the resolution's own
// look-up of the name as written answers the check. Every check asks again, so that a file made
// meanwhile is seen at the next one.
TEST_F(FilenameFiles, EachCheckOfAMissingNameAsksOnce) {
    // Declared before the object that installs it, so that it is destroyed after it and outlives
    // its use.
    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    const std::string missing = dir.Native("t/p/x.v12.suo");
    for (int checks = 1; checks <= 6; ++checks) {
        EXPECT_FALSE(Filename::FileExists(dir.U16("t/p/x.v12.suo")));
        EXPECT_FALSE(Filename::PathExists(dir.U16("t/p/x.v12.suo")));
        EXPECT_FALSE(Filename::DirectoryExists(dir.U16("t/p/x.v12.suo")));
        // Three checks a round, one question each: 3 after the first round, 18 after the sixth. A
        // higher count means that a check looks the name up twice, a lower one that a missing name
        // was remembered.
        EXPECT_EQ(cache.SystemLookUpsOf(missing), 3 * checks);
    }
    dir.Write("t/p/x.v12.suo", "x");
    EXPECT_TRUE(Filename::FileExists(dir.U16("t/p/x.v12.suo")));
    EXPECT_TRUE(Filename::FileExists(dir.U16("t/p/x.v12.suo")));
    // Two checks but only one more question, 19 in all: unlike a missing name, a found one is
    // remembered, so the second check is answered from the cache.
    EXPECT_EQ(cache.SystemLookUpsOf(missing), 3 * 6 + 1);
}

TEST_F(FilenameFiles, GetDirectoryWithSlash) {
    // An existing file is replaced by its folder; any other path is taken for a folder itself,
    // even if it does not exist, and is trimmed first. C: stays bare, since a backslash would turn
    // the drive's current folder into its root.
    EXPECT_EQ(Filename::GetDirectoryWithSlash(dir.U16("t/p/x.vbp")), dir.U16("t/p/"));
    EXPECT_EQ(Filename::GetDirectoryWithSlash(dir.U16("t/p")), dir.U16("t/p/"));
    EXPECT_EQ(Filename::GetDirectoryWithSlash(dir.U16("t/new") + u"  "), dir.U16("t/new/"));
    EXPECT_EQ(Filename::GetDirectoryWithSlash(u"/t/p/"), u"/t/p/");
    EXPECT_EQ(Filename::GetDirectoryWithSlash(u"C:"), u"C:");
    EXPECT_EQ(Filename::GetDirectoryWithSlash(u"C:\\Dev"), u"C:\\Dev\\");
    EXPECT_EQ(Filename::GetDirectoryWithSlash(u""), u"");
}

TEST_F(FilenameFiles, ChangeDirectory) {
    // The current folder belongs to the process. The checks below are EXPECT and not ASSERT, so
    // that a failing one does not skip the chdir back at the end.
    std::string saved = ToUtf8(PathResolve::CurrentFolder());
    EXPECT_TRUE(Filename::ChangeDirectory(dir.U16("t/P")));
    EXPECT_EQ(PathResolve::CurrentFolder(), dir.U16("t/p"));
    // False means that the folder did not change, which covers both a missing folder and one that
    // is already current.
    EXPECT_FALSE(Filename::ChangeDirectory(dir.U16("t/p")));  // already current
    EXPECT_FALSE(Filename::ChangeDirectory(dir.U16("t/none")));
    // An empty base stands for the current folder, in GetAbsolutePath and in ResolvePath alike.
    EXPECT_EQ(Filename::GetAbsolutePath(u"", u"x.vbp"), dir.U16("t/p/x.vbp"));
    EXPECT_EQ(Filename::ResolvePath(u"", u"..\\shared"), dir.U16("t/Shared"));
    ASSERT_EQ(::chdir(saved.c_str()), 0);
}

TEST_F(FilenameFiles, GetDriveType) {
    EXPECT_EQ(Filename::GetDriveType(dir.U16("t/p")), DriveType::Fixed);
    // The path need not exist in full; its drive is still found from the part that does.
    EXPECT_EQ(Filename::GetDriveType(dir.U16("t/missing/deeper")), DriveType::Fixed);
    EXPECT_EQ(Filename::GetDriveType(u"Q:\\"), DriveType::Unknown);
    EXPECT_EQ(Filename::GetDriveType(u""), DriveType::Unknown);
    PathResolve::SetDriveMapping(u"Q:", dir.U16Path());
    EXPECT_EQ(Filename::GetDriveType(u"Q:\\"), DriveType::Fixed);
    EXPECT_EQ(Filename::GetDriveType(u"q:\\t\\missing"), DriveType::Fixed);
    // A mapping alone does not make a drive: q:\t\missing is known because the folder behind Q:
    // exists, while the one behind R: does not.
    PathResolve::SetDriveMapping(u"R:", dir.U16("gone"));  // the mapped folder is missing
    EXPECT_EQ(Filename::GetDriveType(u"R:\\"), DriveType::Unknown);
}

TEST(Filename, RecycleFileClearsTheWayForANewFile) {
    ScratchDir scratch;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards the
    // pointer only tells whether the variable was set.
    const std::string oldDataHome = old ? old : "";
    ::setenv("XDG_DATA_HOME", scratch.Native("data").c_str(), 1);
    scratch.Write("old.txt", "old");
    scratch.MakeDir("folder");
    // True means that the name is free for a new file, so a missing file also counts as success.
    // The old text must turn up in the trash folder under XDG_DATA_HOME, which shows that it was
    // moved and not deleted.
    EXPECT_TRUE(Filename::RecycleFile(scratch.U16("old.txt")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Native("old.txt")));
    EXPECT_EQ(scratch.Read("data/Trash/files/old.txt"), "old");
    EXPECT_TRUE(Filename::RecycleFile(scratch.U16("missing.txt")));  // nothing to move
    EXPECT_FALSE(Filename::RecycleFile(scratch.U16("folder")));      // a folder is not replaced
    EXPECT_FALSE(Filename::RecycleFile(scratch.U16("a*.txt")));      // wildcards name no one file
    EXPECT_FALSE(Filename::RecycleFile(u"relative.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(scratch.Native("folder")));
    // An unset variable and an empty one are different states, so a variable that was not there
    // before is removed again.
    if (old)
        ::setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace codrovan
