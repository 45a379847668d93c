/*
 * Exercises the settings store, mostly against real files in a folder made for each test: what it
 * reads back, and which bytes, inodes and file modes it leaves on disk. Section and value names
 * match without regard to case, backslashes nest sections, and a change replaces the file, with a
 * lock file left beside it. Several tests open another store on the same path, because a value
 * that lived only in the first one's memory would otherwise pass. The path tests change
 * XDG_CONFIG_HOME for the whole process and put it back.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "platform/tests/Unprivileged.h"

namespace codrovan {
namespace {

// Gives each test an empty folder and a settings path one level below it. The codrovan subfolder
// is not made here, so the first write of a store has to create it; tests that need a file
// beforehand make the folder themselves.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern is a writable string and
        // becomes the folder's name only after the call.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/settingsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/codrovan/settings.ini";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Raw bytes of the file, read in binary so that CR LF and the byte order mark show up in
    // comparisons. A missing file gives an empty text.
    std::string FileText() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
    std::string path_;
};

TEST_F(SettingsStoreTest, WritesAndReadsValuesWithoutRegardToCase) {
    SettingsStore store(path_);
    // Nothing has been written yet, so there is no file: reading is no error and gives no value.
    EXPECT_EQ(store.Read(u"General", u"UD"), std::nullopt);
    store.Write(u"General", u"Latest version", u"10.3.02");
    store.Write(u"Options\\Problems", u"Count", u"12");
    EXPECT_EQ(store.Read(u"general", u"LATEST VERSION"), u"10.3.02");
    EXPECT_EQ(store.Read(u"OPTIONS\\problems", u"count"), u"12");
    // Count lives in Options\Problems; a read of the parent section does not look into the
    // sections below it.
    EXPECT_EQ(store.Read(u"Options", u"Count"), std::nullopt);
    // Overwriting with another spelling keeps the first spelling of the name.
    store.Write(u"GENERAL", u"latest VERSION", u"10.4");
    auto values = store.ReadSection(u"General");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, u"Latest version");
    EXPECT_EQ(values[0].second, u"10.4");
    // Leading and trailing level separators do not make another section.
    EXPECT_EQ(store.Read(u"\\Options\\Problems\\", u"Count"), u"12");
}

TEST_F(SettingsStoreTest, SeveralValuesOfASectionAreOneChangeOfTheFile) {
    SettingsStore store(path_);
    store.Write(u"WindowPlacement", u"Other.Left", u"7");
    // An atomic change replaces the file: a new inode each time it is written.
    const auto inode = [this] {
        struct stat st {};
        return ::stat(path_.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // Taken after the first write, so there is a file to look at; without one the lambda would
    // give 0.
    const auto before = inode();
    // The third pair matches the stored Other.Left in another spelling, so it changes 7 to 8 in
    // place, while the two Select names are added behind it. That is why Other.Left comes first in
    // the expected list although it is given last here.
    store.WriteValues(u"WindowPlacement",
                      {{u"Select.Left", u"10"}, {u"Select.Top", u"20"}, {u"other.left", u"8"}});
    const auto once = inode();
    EXPECT_NE(once, before);
    EXPECT_EQ(store.ReadSection(u"WindowPlacement"),
              (std::vector<std::pair<std::u16string, std::u16string>>{
                  {u"Other.Left", u"8"}, {u"Select.Left", u"10"}, {u"Select.Top", u"20"}}));
    // Nothing changed: the file stays as it was.
    store.WriteValues(u"WindowPlacement", {{u"Select.Left", u"10"}, {u"Select.Top", u"20"}});
    EXPECT_EQ(inode(), once);
}

TEST_F(SettingsStoreTest, KeepsEveryCharacterOfNamesAndValues) {
    struct Case {
        std::u16string name, value;
    };
    // Each row holds something the file format would otherwise take for its own: the separator, a
    // section header, a comment, an escape, line ends or blanks at the edges. For example, %41 in
    // the file reads as A, so the name percent%41 must have its percent sign escaped when written
    // or it would come back as percentA.
    const Case cases[] = {
        {u"a=b", u"x=y"},
        {u"[Section]", u"[v]"},
        {u";comment", u"; not a comment"},
        {u"percent%41", u"100%41"},
        {u"lines", u"one\r\ntwo\nthree\r"},
        {u"blanks", u"  padded  "},
        {u"empty", u""},
        {u"\u00c4rger \u20ac", u"\u65e5\u672c \U0001F600"},
        {u"tab\tname", u"tab\tvalue"},
    };
    {
        SettingsStore store(path_);
        for (const auto& c : cases) store.Write(u"Odd\\Names", c.name, c.value);
    }
    // A new store has seen none of the writes, so these values can come only from the file.
    SettingsStore fresh(path_);
    for (const auto& c : cases) EXPECT_EQ(fresh.Read(u"Odd\\Names", c.name), c.value) << ToUtf8(c.name);
    // The same number of values as rows shows that no two odd names fell together and no line was
    // split into an extra value.
    EXPECT_EQ(fresh.ReadSection(u"Odd\\Names").size(), std::size(cases));
}

TEST_F(SettingsStoreTest, EnumeratesDirectSubKeysInOrderFirstWritten) {
    SettingsStore store(path_);
    EXPECT_TRUE(store.EnumSubKeys(u"AnalysisOptions").empty());
    // Section 2 is written before 1 on purpose: the expected order is that of the first write, not
    // a sorted one.
    store.Write(u"AnalysisOptions\\2", u"Name", u"b.vbp");
    store.Write(u"AnalysisOptions\\1", u"Name", u"a.vbp");
    // Deep lies two levels down and must not be listed under AnalysisOptions; AnalysisOptions2
    // merely begins with the same letters and is no subkey of it.
    store.Write(u"AnalysisOptions\\1\\Deep", u"X", u"1");
    store.Write(u"AnalysisOptions2", u"Name", u"other");
    store.Write(u"Options\\URLConversion\\Sub", u"X", u"1");  // "URLConversion" itself holds no value
    EXPECT_EQ(store.EnumSubKeys(u"analysisoptions"), (std::vector<std::u16string>{u"2", u"1"}));
    EXPECT_EQ(store.EnumSubKeys(u"Options"), (std::vector<std::u16string>{u"URLConversion"}));
    // The empty key stands for the top level. Options is listed there although no value was
    // written to it directly, only to a section further down.
    EXPECT_EQ(store.EnumSubKeys(u""),
              (std::vector<std::u16string>{u"AnalysisOptions", u"AnalysisOptions2", u"Options"}));
    EXPECT_TRUE(store.EnumSubKeys(u"AnalysisOptions\\2").empty());
}

TEST_F(SettingsStoreTest, DeletesValuesAndSectionsWithTheirSubsections) {
    SettingsStore store(path_);
    store.Write(u"AnalysisOptions\\1", u"Name", u"a.vbp");
    store.Write(u"AnalysisOptions\\1", u"Other", u"x");
    store.Write(u"AnalysisOptions\\1\\Deep", u"X", u"1");
    store.Write(u"AnalysisOptions2", u"Name", u"kept");
    store.DeleteValue(u"AnalysisOptions\\1", u"OTHER");
    EXPECT_EQ(store.Read(u"AnalysisOptions\\1", u"Other"), std::nullopt);
    EXPECT_EQ(store.Read(u"AnalysisOptions\\1", u"Name"), u"a.vbp");
    store.DeleteValue(u"Missing", u"Name");  // nothing to delete is no error
    // Removes the section and everything below it, matched in another case. The match has to end
    // at a level separator, or AnalysisOptions2 would be deleted as well.
    store.DeleteSection(u"analysisoptions");
    EXPECT_EQ(store.Read(u"AnalysisOptions\\1", u"Name"), std::nullopt);
    EXPECT_EQ(store.Read(u"AnalysisOptions\\1\\Deep", u"X"), std::nullopt);
    EXPECT_TRUE(store.EnumSubKeys(u"AnalysisOptions").empty());
    EXPECT_EQ(store.Read(u"AnalysisOptions2", u"Name"), u"kept");
}

TEST_F(SettingsStoreTest, ReplacesTheValuesOfOneSectionOnly) {
    using Values = std::vector<std::pair<std::u16string, std::u16string>>;
    SettingsStore store(path_);
    store.Write(u"Options\\URL", u"http://a/", u"1");
    store.Write(u"Options\\URL\\Deep", u"X", u"kept");
    store.Write(u"Options", u"Y", u"kept");
    store.ReplaceSection(u"options\\url", {{u"http://b/", u"2"}, {u"http://C/", u"3"}, {u"HTTP://B/", u"4"}});
    EXPECT_EQ(store.ReadSection(u"Options\\URL"), (Values{{u"http://b/", u"4"}, {u"http://C/", u"3"}}));
    EXPECT_EQ(store.Read(u"Options\\URL\\Deep", u"X"), u"kept");
    EXPECT_EQ(store.Read(u"Options", u"Y"), u"kept");
    store.ReplaceSection(u"Options\\URL", {});
    EXPECT_TRUE(store.ReadSection(u"Options\\URL").empty());
    // An empty replacement of a section that does not exist must not leave a bare header in the
    // file.
    store.ReplaceSection(u"Missing", {});
    EXPECT_EQ(FileText().find("[Missing]"), std::string::npos);
}

TEST_F(SettingsStoreTest, SeesChangesOfOtherWritersAndLeavesNoTemporaryFiles) {
    // Two stores on one path stand in for two programs. Each has to notice that the file changed
    // since it last read it, before reading and before changing it.
    SettingsStore first(path_);
    SettingsStore second(path_);
    first.Write(u"General", u"A", u"1");
    EXPECT_EQ(second.Read(u"General", u"A"), u"1");
    second.Write(u"General", u"B", u"2");
    EXPECT_EQ(first.Read(u"General", u"B"), u"2");
    first.Write(u"General", u"A", u"3");  // first must not overwrite B with its older copy
    EXPECT_EQ(second.Read(u"General", u"B"), u"2");
    EXPECT_EQ(second.Read(u"General", u"A"), u"3");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ + "/codrovan"))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so the names are sorted
    // before the comparison. The lock file is expected to remain; a leftover temporary file would
    // make a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.ini", "settings.ini.lock"}));
    struct stat st {};
    ASSERT_EQ(::stat((dir_ + "/codrovan").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);  // other users cannot read the settings
}

TEST_F(SettingsStoreTest, ReadsAHandWrittenFile) {
    std::filesystem::create_directories(dir_ + "/codrovan");
    // The line without a separator is skipped without harm to the lines after it, and the byte
    // order mark does not spoil the first line. The stream is a temporary, closed at the end of
    // this statement, so the bytes are on file before the store reads them.
    std::ofstream(path_, std::ios::binary) << "\xEF\xBB\xBF; written by hand\r\n"
                                              "[General]\r\n"
                                              "Latest version ID=210\r\n"
                                              "garbage line without separator\r\n"
                                              "\r\n"
                                              "[Options\\URLConversion]\r\n"
                                              "http://localhost/App=C:\\Web\\App\r\n";
    SettingsStore store(path_);
    EXPECT_EQ(store.Read(u"General", u"Latest version ID"), u"210");
    EXPECT_EQ(store.Read(u"Options\\URLConversion", u"http://localhost/App"), u"C:\\Web\\App");
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValuesPerProcess = 60;  // every write syncs to disk
    // Written before the fork, so the file exists and Start is its first value. The reading loop
    // below relies on both.
    SettingsStore(path_).Write(u"Shared", u"Start", u"0");
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // The child reports through its exit status: 0 for success, 2 when a value did not
            // read back, 3 for an exception. It leaves by _exit, so it never returns into the test
            // framework, where it would run TearDown and delete the folder the others still use.
            int status = 0;
            try {
                SettingsStore store(path_);
                for (int i = 0; i < kValuesPerProcess; ++i) {
                    std::string name = "P" + std::to_string(p) + "_" + std::to_string(i);
                    // A long value makes a torn file easy to see.
                    store.Write(u"Shared", FromUtf8(name), FromUtf8(name + std::string(200, 'x')));
                    // Reading back at once shows that the other process did not overwrite this
                    // value with an older copy of the file.
                    auto back = store.Read(u"Shared", FromUtf8(name));
                    if (!back || *back != FromUtf8(name + std::string(200, 'x'))) status = 2;
                }
            } catch (...) {
                status = 3;
            }
            ::_exit(status);
        }
    }
    // Meanwhile this process reads: every read sees a whole file.
    SettingsStore reader(path_);
    bool alwaysWhole = true;
    for (int i = 0; i < 200; ++i) {
        auto values = reader.ReadSection(u"Shared");
        // New values go behind the existing ones, so Start must stay first in every whole file; an
        // empty section would mean the file was missing or half written.
        if (values.empty() || values[0].first != u"Start") alwaysWhole = false;
        // Each value repeats its own name and 200 letters x, so P1_7 must hold P1_7 followed by
        // them. A cut or mixed value does not fit its name.
        for (const auto& [name, value] : values)
            if (name != u"Start" && value != name + std::u16string(200, u'x')) alwaysWhole = false;
    }
    EXPECT_TRUE(alwaysWhole);
    // Both children must have ended before the count below is final.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    SettingsStore fresh(path_);
    // 1 + 2 * 60 = 121 values: a change lost between the two writers would make the number
    // smaller.
    EXPECT_EQ(fresh.ReadSection(u"Shared").size(), 1u + 2 * kValuesPerProcess);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kValuesPerProcess; ++i) {
            std::string name = "P" + std::to_string(p) + "_" + std::to_string(i);
            EXPECT_EQ(fresh.Read(u"Shared", FromUtf8(name)), FromUtf8(name + std::string(200, 'x')));
        }
}

TEST_F(SettingsStoreTest, FailingWriteRaisesAndKeepsTheOldFile) {
    // Permission bits do not stop root, so the read-only folder below makes the write fail only
    // for an ordinary user.
    testing::Unprivileged unprivileged;
    ASSERT_TRUE(unprivileged.Active());
    SettingsStore store(path_);
    store.Write(u"General", u"A", u"1");
    // Mode 0500 lets the folder be read and entered, but nothing can be created or renamed in it.
    ASSERT_EQ(::chmod((dir_ + "/codrovan").c_str(), 0500), 0);
    try {
        store.Write(u"General", u"A", u"2");
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        // A refused write gives 70, unlike the 76 of a folder that cannot be made.
        EXPECT_EQ(e.Number(), 70);
        EXPECT_EQ(e.Source(), "SettingsStore.Write");
    }
    ::chmod((dir_ + "/codrovan").c_str(), 0700);
    // The folder's mode is restored first, so that TearDown can delete its contents. A new store
    // then shows what is really on disk: the failed write left 1 in place.
    EXPECT_EQ(SettingsStore(path_).Read(u"General", u"A"), u"1");
}

TEST_F(SettingsStoreTest, FolderThatCannotBeMadeRaisesPathNotFound) {
    // A plain file takes the folder's name, so the folder cannot be made. Reading still treats
    // this as no settings; only writing raises.
    std::ofstream(dir_ + "/codrovan") << "a file where the folder belongs";
    SettingsStore store(path_);
    EXPECT_EQ(store.Read(u"General", u"A"), std::nullopt);
    try {
        store.Write(u"General", u"A", u"1");
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 76);
    }
}

// The user's own lines stay as written: a change rewrites only the line of its value, adds its
// lines at the end of their section, and keeps comments, blank lines, the byte order mark and the
// CR LF line ends.
TEST_F(SettingsStoreTest, ChangesKeepTheRestOfTheFileAsWritten) {
    std::filesystem::create_directories(dir_ + "/codrovan");
    // The last line, Y=2, has no line end, so adding W=4 after it must first finish that line.
    const std::string written =
        "\xEF\xBB\xBF; my settings\r\n"
        "\r\n"
        "[Options\\Problems]\r\n"
        "; the filter I use\r\n"
        "SelectedFilter=MyFilter\r\n"
        "Spare=%41 kept\r\n"
        "\r\n"
        "; older ones\r\n"
        "[Old]\r\n"
        "X=1\r\n"
        "\r\n"
        "[Last]\r\n"
        "Y=2";
    std::ofstream(path_, std::ios::binary) << written;
    SettingsStore store(path_);
    store.Write(u"options\\problems", u"SelectedFilter", u"DefaultFilter3");
    // Count belongs right after Spare, the section's last value line. The blank line and the
    // comment before the next header stay below it.
    store.Write(u"Options\\Problems", u"Count", u"7");
    store.Write(u"New", u"Z", u"3");
    // Only the header and the value lines of Old go; the comment above it and the blank line after
    // X=1 remain, as the expected text shows.
    store.DeleteSection(u"Old");
    store.ReplaceSection(u"Last", {{u"Y", u"2"}, {u"W", u"4"}});
    EXPECT_EQ(FileText(),
              "\xEF\xBB\xBF; my settings\r\n"
              "\r\n"
              "[Options\\Problems]\r\n"
              "; the filter I use\r\n"
              "SelectedFilter=DefaultFilter3\r\n"
              "Spare=%41 kept\r\n"
              "Count=7\r\n"
              "\r\n"
              "; older ones\r\n"
              "\r\n"
              "[Last]\r\n"
              "Y=2\r\n"
              "W=4\r\n"
              "[New]\r\n"
              "Z=3\r\n");
    // The file still says %41, as the user wrote it; decoding happens on reading.
    EXPECT_EQ(store.Read(u"Options\\Problems", u"Spare"), u"A kept");
    // Put back, the user's lines are byte for byte as written.
    store.DeleteValue(u"Options\\Problems", u"Count");
    store.DeleteSection(u"New");
    store.Write(u"Options\\Problems", u"SelectedFilter", u"MyFilter");
    // The undo covers Count, New and SelectedFilter. Old stays deleted, and W=4 and the line end
    // after Y=2 stay added.
    EXPECT_EQ(FileText(),
              "\xEF\xBB\xBF; my settings\r\n"
              "\r\n"
              "[Options\\Problems]\r\n"
              "; the filter I use\r\n"
              "SelectedFilter=MyFilter\r\n"
              "Spare=%41 kept\r\n"
              "\r\n"
              "; older ones\r\n"
              "\r\n"
              "[Last]\r\n"
              "Y=2\r\n"
              "W=4\r\n");
}

// A change that changes nothing writes nothing: no folder, lock or settings file is made, and an
// existing file is not replaced.
TEST_F(SettingsStoreTest, ChangeThatChangesNothingTouchesNoFile) {
    {
        // There is no file and no folder yet, and none of these four calls has anything to remove
        // or add.
        SettingsStore store(path_);
        store.DeleteValue(u"Options\\Problems", u"SelectedFilter");
        store.DeleteSection(u"Options");
        store.ReplaceSection(u"Missing", {});
        store.ReplaceTree(u"Missing", {});
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/codrovan"));
    std::filesystem::create_directories(dir_ + "/codrovan");
    // Written without the store, so any lock file found later would have been made by the three
    // changes below.
    std::ofstream(path_, std::ios::binary) << "[General]\r\nA=1\r\n";
    struct stat before {};
    ASSERT_EQ(::stat(path_.c_str(), &before), 0);
    SettingsStore store(path_);
    // Both names match in another case and the value is already 1, so the stored spelling does not
    // count as a change.
    store.Write(u"general", u"a", u"1");
    store.ReplaceSection(u"General", {{u"A", u"1"}});
    // A tree is a list of sections below the named one, each with its values; the empty name
    // stands for the section itself.
    store.ReplaceTree(u"General", {{u"", {{u"A", u"1"}}}});
    struct stat after {};
    ASSERT_EQ(::stat(path_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".lock"));
    EXPECT_EQ(FileText(), "[General]\r\nA=1\r\n");
}

TEST(SettingsStorePath, FollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied now, because setenv may invalidate the text getenv pointed to. The old pointer is
    // used afterwards only to tell whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/some/where", 1);
    EXPECT_EQ(SettingsStore::DefaultPath(), "/some/where/codrovan/settings.ini");
    EXPECT_EQ(SettingsStore::ApplicationPath("tallyscope"), "/some/where/tallyscope/settings.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of .config under HOME. The check is skipped
    // where HOME itself is unset or relative.
    if (home && home[0] == '/') {
        EXPECT_EQ(SettingsStore::DefaultPath(), std::string(home) + "/.config/codrovan/settings.ini");
    }
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Each application of the product has one store per process, apart from the analyzer's own.
TEST(SettingsStorePath, OneStorePerApplication) {
    SettingsStore& viewer = SettingsStore::ForApplication("tallyscope");
    EXPECT_EQ(&viewer, &SettingsStore::ForApplication("tallyscope"));
    EXPECT_NE(&viewer, &SettingsStore::Instance());
    // The analyzer's own store is the same object as the one for the name codrovan, so the two
    // ways of reaching it share one state.
    EXPECT_EQ(&SettingsStore::Instance(), &SettingsStore::ForApplication("codrovan"));
    EXPECT_TRUE(viewer.FilePath().ends_with("/tallyscope/settings.ini"));
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// A filter import stores a section of hundreds of keys and reads each one back: the store must
// grow with the keys, not with their square, and read the unchanged file only once.
TEST_F(SettingsStoreTest, ReadingEveryKeyOfALargeSectionGrowsLinearly) {
    // Stores the given number of keys in one section, reads each one back in another case, then
    // asks as often for a name that is not there, and returns the steps the store counted. The
    // folder is removed first, so the smaller run leaves nothing for the larger one.
    auto stepsFor = [&](int keys) {
        std::filesystem::remove_all(dir_ + "/codrovan");
        SettingsStore store(path_);
        std::vector<std::pair<std::u16string, std::u16string>> values;
        for (int k = 0; k < keys; ++k) values.emplace_back(u"Enabled" + FromUtf8(std::to_string(k)), u"True");
        store.ReplaceSection(u"Options\\Filters\\UserFilter1", values);
        for (int k = 0; k < keys; ++k)
            EXPECT_EQ(store.Read(u"options\\filters\\userfilter1", u"ENABLED" + FromUtf8(std::to_string(k))),
                      u"True");
        for (int k = 0; k < keys; ++k)
            EXPECT_EQ(store.Read(u"Options\\Filters\\UserFilter1", u"Limit1"), std::nullopt);
        return store.Steps();
    };
    const std::int64_t small = stepsFor(400);
    const std::int64_t large = stepsFor(1600);
    // Guards the comparison below: a counter that stayed at zero would satisfy it without proving
    // anything.
    EXPECT_GT(small, 400);
    // Four times the keys: four times the steps (a scan per read would take sixteen).
    EXPECT_LE(large, 5 * small);
    // The file is parsed once for the change and once when read, whatever the number of reads.
    EXPECT_LE(large, 4 * 1600 + 3 * 1600 + 100);
}

// Names given twice keep their first place and last value, in a hand-written file as in a tree.
TEST_F(SettingsStoreTest, NamesGivenTwiceKeepFirstPlaceAndLastValue) {
    using Values = std::vector<std::pair<std::u16string, std::u16string>>;
    std::filesystem::create_directories(dir_ + "/codrovan");
    // X names the same value as x, so the section reads as x = 3, then y = 2.
    std::ofstream(path_, std::ios::binary) << "[A]\r\nx=1\r\ny=2\r\nX=3\r\n";
    SettingsStore store(path_);
    EXPECT_EQ(store.ReadSection(u"A"), (Values{{u"x", u"3"}, {u"y", u"2"}}));
    EXPECT_EQ(store.Read(u"a", u"X"), u"3");
    // P folds into p within the list given for the section itself, and Sub becomes the section
    // T\Sub, found below in other spellings.
    store.ReplaceTree(u"T", {{u"", {{u"p", u"1"}, {u"q", u"2"}, {u"P", u"3"}}}, {u"Sub", {{u"r", u"4"}}}});
    EXPECT_EQ(store.ReadSection(u"T"), (Values{{u"p", u"3"}, {u"q", u"2"}}));
    EXPECT_EQ(store.Read(u"T\\sub", u"R"), u"4");
}

}  // namespace
}  // namespace codrovan
