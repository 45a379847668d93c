#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/PathResolve.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

using PathResolve::Resolve;

class PathResolveTest : public ::testing::Test {
  protected:
    void TearDown() override { PathResolve::ClearDriveMappings(); }
    testing::ScratchDir dir;
};

TEST_F(PathResolveTest, FoldsWithoutFileSystem) {
    struct Case {
        std::u16string base, path, expected;
    } cases[] = {
        {u"/t/p", u"..\\Shared\\x.bas", u"/t/Shared/x.bas"},
        {u"/t/p", u"./a/./b/../c", u"/t/p/a/c"},
        {u"/t/p", u"..\\..\\..\\..\\x", u"/x"},  // ".." stops at the root
        {u"/t/p", u"/abs/./y", u"/abs/y"},
        {u"/t/p", u"\\root\\y", u"/root/y"},  // leading "\": root of the base's drive
        {u"/t/p/", u"a//b\\/c", u"/t/p/a/b/c"},
        {u"/t/p", u"", u"/t/p"},
        {u"C:\\proj", u"..\\lib\\x.dll", u"C:\\lib\\x.dll"},  // unmapped drive keeps its form
        {u"C:\\proj", u"\\x", u"C:\\x"},
        {u"C:\\proj\\sub", u"c:y", u"C:\\proj\\sub\\y"},  // drive-relative on the base's drive
        {u"/t", u"D:y", u"D:\\y"},
        {u"/t", u"\\\\server\\share\\a\\..\\b", u"\\\\server\\share\\b"},
        {u"/t", u"\\\\server\\share\\..\\..", u"\\\\server\\share\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resolve(c.base, c.path, false), c.expected) << ToUtf8(c.base) << " + " << ToUtf8(c.path);
    }
}

TEST_F(PathResolveTest, LooksUpMissingComponentsWithoutCase) {
    dir.Write("Shared/Mod1.bas", "x");
    dir.MakeDir("p");
    EXPECT_EQ(Resolve(dir.U16("p"), u"..\\SHARED\\mod1.BAS"), dir.U16("Shared/Mod1.bas"));
    // A component that is not found keeps its spelling, and so does the rest.
    EXPECT_EQ(Resolve(dir.U16("p"), u"..\\shared\\Missing\\X.bas"), dir.U16("Shared/Missing/X.bas"));
    // An existing path is returned as written.
    EXPECT_EQ(Resolve(dir.U16("p"), u"../Shared/Mod1.bas"), dir.U16("Shared/Mod1.bas"));
}

// A name missing in a folder that exists as written is sought in that folder alone; every other
// path takes the walk from the root, and both give the same answers.
TEST_F(PathResolveTest, MissingNamesInExistingAndMisspelledFolders) {
    dir.Write("Forms/Main.frm", "x");
    dir.Write("Forms/Deep/Inner.frx", "x");
    const std::pair<const char*, const char*> cases[] = {
        {"Forms/MAIN.FRM", "Forms/Main.frm"},  // the folder as written
        {"Forms/Main.frx", "Forms/Main.frx"},  // not there: kept as written
        {"FORMS/main.frm", "Forms/Main.frm"},  // the folder misspelled too
        {"forms/deep/INNER.frx", "Forms/Deep/Inner.frx"},
        {"Forms/Deep/Missing.frx", "Forms/Deep/Missing.frx"},
        {"Forms/Nowhere/Main.frm", "Forms/Nowhere/Main.frm"},
    };
    for (const auto& [asked, found] : cases) {
        EXPECT_EQ(PathResolve::LookUpCase(dir.Native(asked)), dir.Native(found)) << asked;
    }
    // A path with a ".." component is walked as before.
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("Forms/Deep/../MAIN.frm")),
              dir.Native("Forms/Deep/../Main.frm"));
}

TEST_F(PathResolveTest, AmbiguousSpellingsPickTheSmallestName) {
    dir.Write("a/Form1.frm", "1");
    dir.Write("a/FORM1.frm", "2");
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("a/form1.FRM")), dir.Native("a/FORM1.frm"));
}

// Listings of folders are kept between look-ups; a change to the folder is still seen.
TEST_F(PathResolveTest, KeptListingsFollowChangesOfTheFolder) {
    dir.Write("old/Form1.frm", "1");
    const std::string folder = dir.Native("old");
    auto age = [&] {
        const timespec hourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {hourAgo, hourAgo};
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
    };
    age();
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("old/FORM1.FRM")), dir.Native("old/Form1.frm"));
    dir.Write("old/Module1.bas", "2");  // the folder's time changes
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("old/MODULE1.BAS")), dir.Native("old/Module1.bas"));
    age();
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("old/MODULE1.BAS")), dir.Native("old/Module1.bas"));
    ASSERT_EQ(::rename(dir.Native("old/Form1.frm").c_str(), dir.Native("old/Form2.frm").c_str()), 0);
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("old/FORM1.FRM")), dir.Native("old/FORM1.FRM"));
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("old/form2.frm")), dir.Native("old/Form2.frm"));
}

// While a cache is installed, each existing name is asked of the file system once however many
// look-ups name it (the resolution, the case look-up, the checks of file and folder); a missing
// name is asked every time, so that a file made meanwhile is seen. Without it nothing is kept.
TEST_F(PathResolveTest, AnInstalledCacheAsksOncePerExistingName) {
    dir.Write("Proj/Module1.vb", "x");
    const std::string file = dir.Native("Proj/Module1.vb");
    const std::string missing = dir.Native("Proj/Module2.vb");
    PathResolve::LookUpCache cache;
    struct stat info {};
    {
        const PathResolve::CachedLookUps installed(cache);
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(*PathResolve::ToNative(dir.U16("Proj/Module1.vb")), file);
            EXPECT_EQ(PathResolve::LookUpCase(file), file);
            ASSERT_TRUE(PathResolve::StatNative(file, info));
            EXPECT_TRUE(S_ISREG(info.st_mode));
        }
        EXPECT_EQ(cache.SystemLookUpsOf(file), 1);
        EXPECT_EQ(cache.CachedAnswers(), 13 * 3 - 1);
        EXPECT_FALSE(PathResolve::StatNative(missing, info));
        EXPECT_FALSE(PathResolve::StatNative(missing, info));
        dir.Write("Proj/Module2.vb", "y");
        EXPECT_TRUE(PathResolve::StatNative(missing, info));
        EXPECT_TRUE(PathResolve::StatNative(missing, info));
        EXPECT_EQ(cache.SystemLookUpsOf(missing), 3);  // twice missing, then once found
    }
    const int64_t asked = cache.SystemLookUps();
    EXPECT_TRUE(PathResolve::StatNative(file, info));
    EXPECT_EQ(cache.SystemLookUps(), asked);  // no longer installed: the system answers
    cache.Clear();
    EXPECT_EQ(cache.SystemLookUpsOf(file), 0);
}

// The resolution of a name looks it up as written first: when nothing is there in any spelling
// it says so, and the caller asking whether it exists has its answer from that look-up alone. A
// name spelled otherwise on disk, a name made meanwhile and a path the cache keeps are no missing
// names.
TEST_F(PathResolveTest, AMissingAnswerIsToldByTheLookUpThatMadeIt) {
    dir.Write("Proj/Module1.VB", "x");
    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    struct Case {
        std::string path;
        bool missing;
        std::string native;
    };
    const Case cases[] = {
        {"Proj/Module1.VB", false, "Proj/Module1.VB"},
        {"Proj/module1.vb", false, "Proj/Module1.VB"},
        {"Proj/Module2.vb", true, "Proj/Module2.vb"},
        {"proj/Module2.vb", false, "Proj/Module2.vb"},  // the answer itself was not looked up
        {"Gone/Module2.vb", true, "Gone/Module2.vb"},
        {"Proj", false, "Proj"},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            bool missing = !c.missing;
            const std::optional<std::string> native = PathResolve::ToNative(dir.U16(c.path), missing);
            ASSERT_TRUE(native) << c.path;
            EXPECT_EQ(*native, dir.Native(c.native)) << c.path;
            EXPECT_EQ(missing, c.missing) << c.path;
            struct stat info {};
            if (c.missing) {
                EXPECT_FALSE(PathResolve::StatNative(*native, info)) << c.path;
            }
        }
    }
    dir.Write("Proj/Module2.vb", "y");
    bool missing = true;
    EXPECT_EQ(PathResolve::ToNative(dir.U16("Proj/Module2.vb"), missing), dir.Native("Proj/Module2.vb"));
    EXPECT_FALSE(missing);
    missing = true;
    EXPECT_EQ(PathResolve::ToNative(dir.U16("Proj/Module2.vb"), missing), dir.Native("Proj/Module2.vb"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(PathResolve::ToNative(u"", missing) == std::nullopt);
    EXPECT_FALSE(missing);
}

// While a cache is installed, a folder is read once however many names are sought in it without
// regard to case, and the answers are those of the look-up without a cache: the smallest of
// several spellings, a missing name kept as written, a name seen once the file is made as
// written. A walk's names serve without a read; a cleared cache reads the folder again.
TEST_F(PathResolveTest, AnInstalledCacheReadsAFolderOncePerAnalysis) {
    dir.Write("Forms/Main.frm", "x");
    dir.Write("Forms/MAIN.frx", "x");
    dir.Write("Forms/main.frx", "x");
    dir.Write("Forms/Deep/Inner.frx", "x");
    dir.Write("Walked/Module1.bas", "x");
    auto seek = [&](int names) {
        std::vector<std::string> asked;
        for (int i = 0; i < names; ++i) {
            for (const char* name :
                 {"Forms/MAIN.FRM", "Forms/Main.FRX", "Forms/Missing.frx", "forms/deep/INNER.frx"})
                asked.push_back(dir.Native(name));
            asked.push_back(dir.Native("Forms/Other" + std::to_string(i) + ".frx"));
        }
        std::vector<std::string> without;
        for (const std::string& path : asked) without.push_back(PathResolve::LookUpCase(path));
        PathResolve::LookUpCache cache;
        const PathResolve::CachedLookUps installed(cache);
        for (size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(PathResolve::LookUpCase(asked[i]), without[i]) << asked[i];
        return cache.FolderReads();
    };
    // The scratch folder (where "forms" is sought), "Forms" and "Forms/Deep": each read once, for
    // 5 names as for 80.
    EXPECT_EQ(seek(1), 3);
    EXPECT_EQ(seek(16), 3);

    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("Forms/main.FRM")), dir.Native("Forms/Main.frm"));
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("Forms/New.frm")), dir.Native("Forms/New.frm"));
    dir.Write("Forms/New.frm", "x");
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("Forms/New.frm")), dir.Native("Forms/New.frm"));
    EXPECT_EQ(cache.FolderReads(), 1);
    PathResolve::KeepFolderNames(dir.Native("Walked"), {"Module1.bas"});
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("Walked/MODULE1.BAS")), dir.Native("Walked/Module1.bas"));
    EXPECT_EQ(cache.FolderReads(), 1);
    cache.Clear();
    EXPECT_EQ(PathResolve::LookUpCase(dir.Native("Walked/MODULE1.BAS")), dir.Native("Walked/Module1.bas"));
    EXPECT_EQ(cache.FolderReads(), 2);
}

// The native forms kept while a cache is installed are those the resolution gives: a name spelled
// otherwise on disk, a missing one, a link, a folder, paths with "." and "..", and files and
// folders made while the cache is installed, asked several times before and after.
TEST_F(PathResolveTest, KeptNativeFormsAreTheResolutionsAnswers) {
    dir.Write("Proj/Module1.vb", "x");
    dir.Write("Proj/Sub/Form1.vb", "x");
    dir.Write("Proj/form2.vb", "x");
    ASSERT_EQ(::symlink(dir.Native("Proj/Module1.vb").c_str(), dir.Native("Proj/Link.vb").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Native("Proj/Gone.vb").c_str(), dir.Native("Proj/Dangling.vb").c_str()), 0);
    const std::vector<std::u16string> paths = {dir.U16("Proj/Module1.vb"),
                                               dir.U16("proj/MODULE1.VB"),
                                               dir.U16("Proj/Missing.vb"),
                                               dir.U16("Nowhere/Module1.vb"),
                                               dir.U16("Proj/Link.vb"),
                                               dir.U16("Proj/LINK.vb"),
                                               dir.U16("Proj/Dangling.vb"),
                                               dir.U16("Proj/Sub"),
                                               dir.U16("Proj/Sub/"),
                                               dir.U16("Proj/./Sub/../Module1.vb"),
                                               dir.U16("Proj\\Sub\\Form1.vb"),
                                               dir.U16("PROJ/sub/form1.VB"),
                                               dir.U16("Proj/Made.vb"),
                                               dir.U16("Proj/MADE2.vb"),
                                               dir.U16("Later/File.vb"),
                                               dir.U16("later/File.vb"),
                                               u"/",
                                               u"/..",
                                               dir.U16("Proj/FORM2.VB"),
                                               dir.U16("Fresh/NEW.vb")};
    auto without = [&paths] {
        std::vector<std::optional<std::string>> answers;
        for (const std::u16string& path : paths) answers.push_back(PathResolve::ToNative(path));
        return answers;
    };
    auto with = [&paths](PathResolve::LookUpCache& cache) {
        const PathResolve::CachedLookUps installed(cache);
        std::vector<std::optional<std::string>> answers;
        for (const std::u16string& path : paths) {
            const std::optional<std::string> first = PathResolve::ToNative(path);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(PathResolve::ToNative(path), first) << ToUtf8(path);
            answers.push_back(first);
        }
        return answers;
    };
    PathResolve::LookUpCache cache;
    EXPECT_EQ(with(cache), without());
    EXPECT_EQ(*with(cache)[1], dir.Native("Proj/Module1.vb"));
    // Made while the cache is installed: the kept answers of the others stay, the new files are
    // seen as the resolution under the same cache sees them.
    dir.Write("Proj/Made.vb", "x");
    dir.Write("Proj/made2.vb", "x");
    dir.Write("Later/File.vb", "x");
    dir.Write("Proj/module1.VB", "x");
    dir.Write("Proj/FORM2.VB", "x");  // now there as written: no longer the other spelling
    dir.Write("Fresh/new.vb", "x");   // in a folder not read before: found in another case
    std::vector<std::optional<std::string>> resolved;
    {
        const PathResolve::CachedLookUps installed(cache);
        for (const std::u16string& path : paths) resolved.push_back(ToUtf8(Resolve(u"", path)));
    }
    EXPECT_EQ(with(cache), resolved);
    EXPECT_EQ(*resolved[12], dir.Native("Proj/Made.vb"));
    // The folder's names were read before the file was made, so it is not found in other cases.
    EXPECT_EQ(*resolved[13], dir.Native("Proj/MADE2.vb"));
    EXPECT_EQ(*resolved[14], dir.Native("Later/File.vb"));
    EXPECT_EQ(*resolved[18], dir.Native("Proj/FORM2.VB"));
    EXPECT_EQ(*resolved[19], dir.Native("Fresh/new.vb"));
    // Emptied, the cache answers as the file system does now.
    cache.Clear();
    EXPECT_EQ(with(cache), without());
}

// Each file asked about many times is worked out once while its answer is kept, however many
// files its folder holds; a file spelled otherwise is worked out each time, from its folder's
// names read once.
TEST_F(PathResolveTest, AFileIsWorkedOutOncePerAnalysis) {
    auto run = [&](int files) {
        std::vector<std::u16string> asWritten, otherwise;
        for (int i = 0; i < files; ++i) {
            const std::string name = "Module" + std::to_string(i) + ".vb";
            dir.Write("Proj" + std::to_string(files) + "/" + name, "x");
            asWritten.push_back(dir.U16("Proj" + std::to_string(files) + "/" + name));
            otherwise.push_back(
                dir.U16("Proj" + std::to_string(files) + "/MODULE" + std::to_string(i) + ".VB"));
        }
        PathResolve::LookUpCache cache;
        const PathResolve::CachedLookUps installed(cache);
        for (int round = 0; round < 8; ++round)
            for (const std::u16string& path : asWritten) EXPECT_TRUE(PathResolve::ToNative(path).has_value());
        const int64_t madeAsWritten = cache.NativeFormsMade();
        for (int round = 0; round < 2; ++round)
            for (const std::u16string& path : otherwise) EXPECT_TRUE(PathResolve::ToNative(path).has_value());
        EXPECT_EQ(cache.FolderReads(), 1);
        EXPECT_EQ(cache.SystemLookUpsOf(dir.Native("Proj" + std::to_string(files))), 1);
        return std::pair(madeAsWritten, cache.NativeFormsMade() - madeAsWritten);
    };
    EXPECT_EQ(run(4), (std::pair<int64_t, int64_t>(4, 8)));
    EXPECT_EQ(run(16), (std::pair<int64_t, int64_t>(16, 32)));
}

// A project's file is resolved against the project's folder, then asked about by the path the
// resolution gave it: a file found as written is not worked out again, one spelled otherwise on
// disk or missing is, and every answer is the one without a cache.
TEST_F(PathResolveTest, AResolvedPathIsNotWorkedOutAgain) {
    dir.Write("Proj/Module1.vb", "x");
    dir.Write("Shared/Common.vb", "x");
    const struct Case {
        std::u16string path;
        int64_t made;
        bool missing;
    } cases[] = {
        {u"Module1.vb", 0, false},
        {u"..\\Shared\\Common.vb", 0, false},
        {u"Sub\\..\\Module1.vb", 0, false},
        {u"..\\shared\\COMMON.vb", 1, false},  // the disk's spelling, looked up without case
        {u"Missing.vb", 1, true},
    };
    const std::u16string base = dir.U16("Proj");
    for (const Case& c : cases) {
        bool missingWithout = !c.missing;
        const std::optional<std::string> without =
            PathResolve::ToNative(Resolve(base, c.path), missingWithout);
        PathResolve::LookUpCache cache;
        const PathResolve::CachedLookUps installed(cache);
        const std::u16string resolved = Resolve(base, c.path);
        bool missing = !c.missing;
        EXPECT_EQ(PathResolve::ToNative(resolved, missing), without) << ToUtf8(c.path);
        EXPECT_EQ(missing, c.missing) << ToUtf8(c.path);
        EXPECT_EQ(missingWithout, c.missing) << ToUtf8(c.path);
        EXPECT_EQ(cache.NativeFormsMade(), c.made) << ToUtf8(c.path);
    }
}

TEST_F(PathResolveTest, APathWithANulNamesNoFile) {
    // The system calls would stop at the NUL and name the folder in front of it.
    dir.Write("Sub/File.txt", "x");
    const std::u16string paths[] = {dir.U16("Sub/") + u'\0', dir.U16("Sub/") + u'\0' + u"/File.txt",
                                    dir.U16("Sub/File.txt") + u'\0' + u"x"};
    for (const std::u16string& path : paths)
        EXPECT_FALSE(PathResolve::ToNative(path).has_value()) << ToUtf8(path);
    EXPECT_TRUE(PathResolve::ToNative(dir.U16("Sub/File.txt")).has_value());
    // Nor with a cache whose resolutions and walk met the path first.
    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    PathResolve::KeepFoundFiles(dir.Native("Sub") + '\0', {"File.txt"});
    for (const std::u16string& path : paths) {
        Resolve(u"", path);
        EXPECT_FALSE(PathResolve::ToNative(path).has_value()) << ToUtf8(path);
    }
    EXPECT_FALSE(PathResolve::ToNative(dir.U16("Sub") + u'\0' + u"/File.txt").has_value());
}

TEST_F(PathResolveTest, DriveMappingsMapPrefixes) {
    dir.Write("c/Projects/App.vbp", "x");
    dir.Write("share/Lib/Util.bas", "x");
    PathResolve::SetDriveMapping(u"c:", dir.U16Path() + u"/c/");
    PathResolve::SetDriveMapping(u"\\\\Server\\Share", dir.U16("share"));
    EXPECT_EQ(Resolve(u"", u"C:\\projects\\app.VBP"), dir.U16("c/Projects/App.vbp"));
    EXPECT_EQ(Resolve(u"C:\\Projects", u"..\\..\\..\\Projects\\App.vbp"), dir.U16("c/Projects/App.vbp"));
    EXPECT_EQ(Resolve(u"", u"\\\\server\\share\\lib\\util.bas"), dir.U16("share/Lib/Util.bas"));
    EXPECT_EQ(*PathResolve::ToNative(u"c:\\Projects"), dir.Native("c/Projects"));
    EXPECT_FALSE(PathResolve::ToNative(u"D:\\x").has_value());
    PathResolve::SetDriveMapping(u"C:", u"");
    EXPECT_EQ(Resolve(u"", u"C:\\Projects"), u"C:\\Projects");
}

TEST_F(PathResolveTest, RelativePathsUseTheCurrentFolder) {
    dir.Write("Sub/File.txt", "x");
    std::string saved = ToUtf8(PathResolve::CurrentFolder());
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    EXPECT_EQ(*PathResolve::ToNative(u"sub\\file.TXT"), dir.Native("Sub/File.txt"));
    EXPECT_EQ(Resolve(u"", u"x", false), dir.U16("x"));
    ASSERT_EQ(::chdir(saved.c_str()), 0);
}

TEST(PathResolve, ComparesNamesAsWindowsDoes) {
    EXPECT_TRUE(PathResolve::EqualsNoCase(u"Modul\u00e9.BAS", u"MODUL\u00c9.bas"));
    EXPECT_TRUE(PathResolve::EqualsNoCase(u"\u0444\u0430\u0439\u043b", u"\u0424\u0410\u0419\u041b"));
    EXPECT_FALSE(PathResolve::EqualsNoCase(u"a.bas", u"a.bat"));
    EXPECT_FALSE(PathResolve::EqualsNoCase(u"a", u"aa"));
}

TEST(PathResolve, ParsesPrefixes) {
    using PathResolve::PrefixKind;
    EXPECT_EQ(PathResolve::ParsePrefix(u"C:\\x").kind, PrefixKind::Drive);
    EXPECT_EQ(PathResolve::ParsePrefix(u"c:x").kind, PrefixKind::DriveRelative);
    EXPECT_EQ(PathResolve::ParsePrefix(u"/x").kind, PrefixKind::Root);
    EXPECT_EQ(PathResolve::ParsePrefix(u"\\x").kind, PrefixKind::Root);
    EXPECT_EQ(PathResolve::ParsePrefix(u"x\\y").kind, PrefixKind::Relative);
    PathResolve::Prefix unc = PathResolve::ParsePrefix(u"\\\\srv\\share\\x");
    EXPECT_EQ(unc.kind, PrefixKind::Unc);
    EXPECT_EQ(unc.length, 11u);  // "\\\\srv\\share"
}

}  // namespace
}  // namespace codrovan
