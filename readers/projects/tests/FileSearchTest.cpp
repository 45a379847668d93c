#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "readers/projects/FileSearch.h"
#include "readers/projects/tests/ReaderTestSupport.h"

namespace codrovan {

using testing::Fixture;
using testing::ScratchDir;

namespace {

// Paths of the search, relative to base.
std::vector<std::string> Relative(const std::vector<std::u16string>& paths, const std::string& base) {
    std::vector<std::string> out;
    for (const std::u16string& p : paths) {
        std::string s = ToUtf8(p);
        if (s == base)
            s = ".";
        else if (s.rfind(base + "/", 0) == 0)
            s = s.substr(base.size() + 1);
        out.push_back(s);
    }
    return out;
}

// A copy of the fixture tree in a scratch folder, so that a test can add links at run time.
std::string CopyTree(const ScratchDir& scratch) {
    const std::string tree = scratch / "Tree";
    std::filesystem::copy(Fixture("search/Tree"), tree, std::filesystem::copy_options::recursive);
    return tree;
}

}  // namespace

TEST(FileSearch, FoldersComeLevelByLevelWithinEachBranch) {
    const std::string tree = Fixture("search/Tree");
    FileSearch search;
    search.Search(FromUtf8(tree), {u"*.vbg"});
    EXPECT_EQ(Relative(search.Folders(), tree), (std::vector<std::string>{".", "A", "B", "A/A1"}));
}

TEST(FileSearch, PatternsAreSearchedInOrderInEachFolder) {
    const std::string tree = Fixture("search/Tree");
    FileSearch search;
    search.Search(FromUtf8(tree), {u"*.vbg", u"*.sln"});
    // Letter case of names and patterns does not matter; "notes.vbg.txt" is no group.
    EXPECT_EQ(Relative(search.NewEnum(), tree), (std::vector<std::string>{"Top.vbg", "Top.sln", "B/Mixed.VBG",
                                                                          "A/A1/Deep.vbg", "A/A1/Deep.SLN"}));
    EXPECT_EQ(search.Count(), 5);
}

TEST(FileSearch, SearchAgainLooksThroughTheSameFoldersWithNewPatterns) {
    const std::string tree = Fixture("search/Tree");
    FileSearch search;
    search.Search(FromUtf8(tree), {u"*.vbg", u"*.sln"});
    search.SearchAgain({u"*.mak", u"*.vbp", u"*.vbproj"});
    // A hidden project file is found like any other.
    EXPECT_EQ(Relative(search.NewEnum(), tree), (std::vector<std::string>{"A/App.vbp", "B/.Hidden.vbp"}));
    std::vector<std::u16string> iterated(search.begin(), search.end());
    EXPECT_EQ(iterated, search.NewEnum());
}

TEST(FileSearch, SearchAddsToTheResultsAndListsDoubleMatchesTwice) {
    const std::string tree = Fixture("search/Tree");
    FileSearch search;
    search.Search(FromUtf8(tree + "/A"), {u"*.bas", u"module1.*"});
    EXPECT_EQ(Relative(search.NewEnum(), tree), (std::vector<std::string>{"A/Module1.bas", "A/Module1.bas"}));
    search.Search(FromUtf8(tree + "/B/"), {u"*.frm"});
    EXPECT_EQ(Relative(search.NewEnum(), tree),
              (std::vector<std::string>{"A/Module1.bas", "A/Module1.bas", "B/Form1.FRM"}));
    EXPECT_EQ(Relative(search.Folders(), tree), (std::vector<std::string>{"B"}));
}

TEST(FileSearch, MissingStartFolderGivesNothing) {
    FileSearch search;
    search.Search(FromUtf8(Fixture("search/NoSuchFolder")), {u"*.*"});
    EXPECT_EQ(search.Count(), 0);
    EXPECT_TRUE(search.Folders().empty());
    search.Search(FromUtf8(Fixture("search/Tree/Top.vbg")), {u"*.*"});
    EXPECT_EQ(search.Count(), 0);
}

TEST(FileSearch, LinkToAnAncestorIsNotFollowedForever) {
    ScratchDir scratch;
    const std::string tree = CopyTree(scratch);
    std::filesystem::create_directory_symlink("../..", tree + "/A/A1/Up");   // back to Tree
    std::filesystem::create_directory_symlink("../A", tree + "/B/SameAsA");  // a folder met before
    std::filesystem::create_directory_symlink("Gone", tree + "/B/Broken");
    FileSearch search;
    search.Search(FromUtf8(tree), {u"*.vbg"});
    EXPECT_EQ(Relative(search.Folders(), tree), (std::vector<std::string>{".", "A", "B", "A/A1"}));
    EXPECT_EQ(Relative(search.NewEnum(), tree),
              (std::vector<std::string>{"Top.vbg", "B/Mixed.VBG", "A/A1/Deep.vbg"}));
}

// A link out of the analysed folder is not followed: a link to "/" would walk the whole file
// system. A link that stays inside is followed (its folder entered once).
TEST(FileSearch, LinkToAFolderOutsideTheTreeIsNotSearched) {
    ScratchDir scratch;
    const std::string tree = CopyTree(scratch);
    std::filesystem::create_directories(scratch / "Outside");
    testing::Spit(scratch / "Outside/Far.vbg", "VBGROUP 5.0\r\n");
    std::filesystem::create_directory_symlink("../Outside", tree + "/Linked");
    std::filesystem::create_directory_symlink("/", tree + "/Root");
    std::filesystem::create_directory_symlink("A/A1", tree + "/Inner");
    FileSearch search;
    search.Search(FromUtf8(tree), {u"*.vbg"});
    EXPECT_EQ(Relative(search.Folders(), tree), (std::vector<std::string>{".", "A", "B", "Inner"}));
    EXPECT_EQ(Relative(search.NewEnum(), tree),
              (std::vector<std::string>{"Top.vbg", "B/Mixed.VBG", "Inner/Deep.vbg"}));
}

TEST(FileSearch, WildcardsIgnoreCase) {
    struct Case {
        const char16_t* name;
        const char16_t* pattern;
        bool matches;
    };
    const Case cases[] = {
        {u"Top.VBG", u"*.vbg", true},
        {u"notes.vbg.txt", u"*.vbg", false},
        {u"Makefile", u"*.*", true},
        {u"Makefile", u"makefile.*", true},
        {u"a.b", u"?.b", true},
        {u"ab.b", u"?.b", false},
        {u"App.vbproj", u"*.vbp", false},
        {u"App.vbproj", u"*.vbproj", true},
        {u"x", u"*", true},
        {u"Ärger.bas", u"ä*.BAS", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSearch::Matches(c.name, c.pattern), c.matches)
            << ToUtf8(c.name) << " " << ToUtf8(c.pattern);
}

namespace {

// The matcher as it walked every pattern before patterns of one leading star were compared as
// endings: the answers the shortcut must give.
bool MatchesByWalk(std::u16string_view name, std::u16string_view pattern) {
    if (pattern == u"*.*" || pattern == u"*") return true;
    size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starN = n;
            continue;
        }
        if (p < pattern.size() &&
            (pattern[p] == u'?' || CaseFold::Lower(pattern[p]) == CaseFold::Lower(name[n]))) {
            ++p;
            ++n;
            continue;
        }
        if (starP == std::u16string_view::npos) return false;
        p = starP;
        n = ++starN;
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    if (p + 2 == pattern.size() && pattern[p] == u'.' && pattern[p + 1] == u'*') p += 2;
    return p == pattern.size();
}

}  // namespace

TEST(FileSearch, PatternsOfOneLeadingStarAnswerAsTheWalk) {
    const std::u16string names[] = {
        u"",           u"a",           u".vbp",        u"vbp",      u"App.vbp",         u"App.VBP",
        u"App.vbproj", u"App.vbp.bak", u"App.vbp.vbp", u"App..vbp", u"App.Vbproj.user", u"SOLUTION.SLN",
        u"x.sln ",     u"Ärger.Äx",    u"ärger.äX",    u"İ.bas",    u"\u0131.BAS",      u"Makefile",
        u"*.vbp",      u"a*b.vbp"};
    const std::u16string patterns[] = {
        u"*.vbg", u"*.sln", u"*.mak", u"*.vbp",  u"*.vbproj", u"*.ebp",  u"*.vbdproj", u"*.*", u"*",
        u"*p",    u"*.äx",  u"*.BAS", u"**.vbp", u"*.vb?",    u"*.vbp*", u"*..vbp",    u"*.",  u"*a*b.vbp"};
    for (const auto& name : names)
        for (const auto& pattern : patterns)
            EXPECT_EQ(FileSearch::Matches(name, pattern), MatchesByWalk(name, pattern))
                << ToUtf8(name) << " " << ToUtf8(pattern);
}

// The file-system look-ups of a search grow with the folders of the tree, not with its files: a
// regular file its folder names as one is not looked up, and the walk's listing of a folder
// serves the file pass as well.
TEST(FileSearch, LookUpsGrowWithFoldersNotFiles) {
    struct Counted {
        int64_t examined = 0;
        int32_t found = 0;
    };
    auto search = [](int filesPerFolder) {
        ScratchDir scratch;
        for (const char* folder : {"A", "A/Deep", "B"}) {
            std::filesystem::create_directories(scratch / folder);
            for (int i = 0; i < filesPerFolder; ++i)
                testing::Spit(scratch / (std::string(folder) + "/Module" + std::to_string(i) + ".bas"),
                              "Attribute VB_Name = \"M\"\r\n");
        }
        FileSearch files;
        files.Search(FromUtf8(scratch.Path()), {u"*.bas", u"*.vbp"});
        return Counted{files.Examined(), files.Count()};
    };
    const Counted small = search(10);
    const Counted large = search(40);
    EXPECT_EQ(small.found, 30);
    EXPECT_EQ(large.found, 120);
    // The three folders, each examined once by the walk.
    EXPECT_EQ(small.examined, 3);
    EXPECT_EQ(large.examined, small.examined);
}

// Opening a folder looks through its tree three times (groups, projects, source files): the
// searches after the first take the first one's listing and ask the file system about nothing,
// however many searches follow, and find what a search of their own finds.
TEST(FileSearch, LaterSearchesTakeTheWalksListing) {
    const std::string tree = Fixture("search/Tree");
    const std::vector<std::vector<std::u16string>> patterns = {
        {u"*.vbg", u"*.sln"}, {u"*.mak", u"*.vbp", u"*.vbproj"}, {u"*.*"}, {u"*.bas", u"module1.*"}};
    FileSearch walked;
    walked.Search(FromUtf8(tree), patterns[0]);
    const int64_t examined = walked.Examined();
    EXPECT_GT(examined, 0);
    for (int round = 0; round < 4; ++round) {
        for (const auto& searched : patterns) {
            walked.SearchAgain(searched);
            FileSearch own;
            own.Search(FromUtf8(tree), searched);
            EXPECT_EQ(walked.NewEnum(), own.NewEnum()) << round;
            EXPECT_EQ(own.Examined(), examined);
        }
        EXPECT_EQ(walked.Examined(), examined) << round;
    }
}

// While the analysis's look-ups are installed, the walk gives them the names of every folder it
// read: a name sought there in another case, or missing, reads no folder again.
TEST(FileSearch, TheWalksNamesServeTheCaseLookUps) {
    ScratchDir scratch;
    for (const char* file : {"P/Module1.bas", "P/Forms/Main.frm", "Q/Class1.cls"})
        testing::Spit(scratch / file, "x");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"P/MODULE1.BAS", "P/Module1.bas"},       {"p/forms/MAIN.FRM", "P/Forms/Main.frm"},
        {"P/Forms/Main.frx", "P/Forms/Main.frx"}, {"q/class1.CLS", "Q/Class1.cls"},
        {"Q/Missing.cls", "Q/Missing.cls"},
    };
    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    FileSearch walked;
    walked.Search(FromUtf8(scratch.Path()), {u"*.bas"});
    EXPECT_EQ(walked.Count(), 1);
    for (const auto& [asked, found] : cases)
        EXPECT_EQ(PathResolve::LookUpCase(scratch / asked), scratch / found) << asked;
    EXPECT_EQ(cache.FolderReads(), 0);
}

// The native forms a walk keeps for the files it found are the ones the look-ups work out: for
// every file of the tree, and for names spelled otherwise, missing, non-ASCII or beside a link,
// ToNative answers alike with the walk's cache and without any; the walk's files cost no
// resolution.
TEST(FileSearch, TheWalksFilesGiveTheNativeFormsTheLookUpsWorkOut) {
    ScratchDir scratch;
    // The walk keeps the forms of plain paths only: the scratch folder as the system spells it.
    const std::string base = std::filesystem::canonical(scratch.Path()).string();
    auto in = [&base](const std::string& name) { return base + "/" + name; };
    const std::vector<std::string> files = {"P/Module1.bas", "P/Forms/Main.frm", "P/Forms/Main.frx",
                                            "Q/Class1.cls",  "Q/Ãrger.bas",   "R S/a b.vb",
                                            "R S/x.vb.bak",  "top.vbp"};
    for (const std::string& file : files) testing::Spit(in(file), "x");
    std::filesystem::create_symlink(in("P/Module1.bas"), in("Q/Link.bas"));
    std::vector<std::string> asked;
    for (const std::string& file : files) asked.push_back(in(file));
    for (const char* other :
         {"P/MODULE1.BAS", "p/forms/main.FRM", "Q/Missing.cls", "Q/Link.bas", "Q/link.BAS", "R S/A B.VB",
          "P/../top.vbp", "P//Module1.bas", "P/./Module1.bas"})
        asked.push_back(in(other));
    std::vector<std::optional<std::string>> expected;
    for (const std::string& path : asked) expected.push_back(PathResolve::ToNative(FromUtf8(path)));

    PathResolve::LookUpCache cache;
    const PathResolve::CachedLookUps installed(cache);
    FileSearch walked;
    walked.Search(FromUtf8(base), {u"*.*"});
    ASSERT_EQ(walked.Count(), static_cast<int32_t>(files.size()) + 1);
    for (const std::u16string& found : walked.NewEnum()) {
        if (ToUtf8(found).find("Ã") != std::string::npos ||
            ToUtf8(found).find("Link") != std::string::npos)
            continue;
        EXPECT_EQ(PathResolve::ToNative(found), std::optional(ToUtf8(found)));
    }
    EXPECT_EQ(cache.NativeFormsMade(), 0);
    for (size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(PathResolve::ToNative(FromUtf8(asked[i])), expected[i]) << asked[i];
}

}  // namespace codrovan
