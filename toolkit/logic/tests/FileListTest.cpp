/*
 * Exercises the list of recent files from the settings section it loads to the menus it fills.
 * Each test gets its own folder with a settings file and project files, and in-memory menu arrays
 * take the place of windows. The first test runs a table of cases: a section is stored, a list
 * loads it, one action changes the list, and then the entries, the menu, the number of file writes
 * and the stored text are compared. The second follows one list through numbering, enabling,
 * several windows and hiding.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/FileList.h"
#include "toolkit/logic/tests/FakeMenuItemArray.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

using testing::FakeMenuItemArray;

// Store and Stored use the same section as the lists under test, so both sides see the same
// values.
constexpr std::u16string_view kSection = u"Dazavaz files";

// Counts the writes of a settings file: each one replaces the file by a rename, which inotify
// reports as a move into its folder. The temporary file's creation is watched too, so that the
// kernel does not fold the moves of consecutive writes into one event.
class WriteCounter {
  public:
    // The folder is watched, not the file, because a rename puts a new file in place of the
    // watched one. The folder must exist by now. Events carry only a name without its path, so
    // only that is kept for comparison.
    explicit WriteCounter(const std::string& file) : name_(std::filesystem::path(file).filename()) {
        // Without the non-blocking flag, Take would wait forever once the queue is empty.
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(fd_, std::filesystem::path(file).parent_path().c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~WriteCounter() { ::close(fd_); }
    // The writes since the last call.
    int Take() {
        int count = 0;
        // The events are read in place, so the buffer needs the alignment of their structure.
        alignas(inotify_event) char buffer[4096];
        // Reads until the queue is drained; read then returns -1, which ends the loop.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Creations of temporary files and moves of other files in the folder are passed
                // over. The length is checked first because an event without a name has no text to
                // compare.
                if (event->len > 0 && name_ == event->name && (event->mask & IN_MOVED_TO)) ++count;
                // Events vary in size: the fixed part is followed by len bytes of name, padding
                // included.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

  private:
    int fd_ = -1;
    std::string name_;
};

// A settings file of its own per test, with real files to list.
class FileListTest : public ::testing::Test {
  protected:
    // The folder is named after the running test, so tests do not find each other's files.
    FileListTest()
        : folder_(codrovan::testing::TestTempPath(
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          store(folder_ + "/settings/settings.ini") {
        std::filesystem::create_directories(folder_ + "/settings");
        std::filesystem::create_directories(folder_ + "/p");
    }

    // An existing project file.
    std::u16string File(const std::string& name) const {
        // Creates the file on disk, because loading drops entries on a local disk whose file is
        // gone. Missing builds the same kind of path without a file.
        const std::string path = folder_ + "/p/" + name;
        std::ofstream(path) << "Type=Exe\r\n";
        return FromUtf8(path);
    }
    std::u16string Missing(const std::string& name) const { return FromUtf8(folder_ + "/p/" + name); }

    void Store(const std::vector<std::pair<std::u16string, std::u16string>>& values) {
        store.ReplaceSection(kSection, values);
    }
    // Gives each stored pair as "name=value", in the order the section returns them.
    std::vector<std::u16string> Stored() const {
        std::vector<std::u16string> text;
        for (const auto& [name, value] : store.ReadSection(kSection)) text.push_back(name + u"=" + value);
        return text;
    }

    // Must stay declared before store: members are initialised in the order of declaration, and
    // the path of store is built from this one.
    std::string folder_;

  public:
    SettingsStore store;
};

TEST_F(FileListTest, KeepsShowsAndStoresTheRecentFiles) {
    // The names differ only in letter and extension, so the expected order shows which entry
    // moved.
    const std::u16string a = File("A.vbp"), b = File("B.vbp"), c = File("C.vbg");
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, std::u16string>> stored;  // the section before
        std::function<void(FileList&)> action;
        std::vector<std::u16string> entries;  // the list afterwards, newest first
        int writes;
    };
    const std::vector<Case> cases = {
        {"the first entry added again writes nothing",
         {{u"Files", u"2"}, {u"File1", a}, {u"File2", b}},
         [&](FileList& list) { list.AddFile(a); },
         {a, b},
         0},
        {"with blanks around it replaces the stored characters (removed, then added: two writes)",
         {{u"Files", u"2"}, {u"File1", a}, {u"File2", b}},
         [&](FileList& list) { list.AddFile(u"  " + a + u" "); },
         {a, b},
         2},
        {"a lower file moves to the top, the others keep their order",
         {{u"Files", u"3"}, {u"File1", a}, {u"File2", b}, {u"File3", c}},
         [&](FileList& list) { list.AddFile(c); },
         {c, a, b},
         2},
        {"another letter case is another Linux file",
         {{u"Files", u"1"}, {u"File1", a}},
         [&](FileList& list) { list.AddFile(Missing("a.vbp")); },
         {Missing("a.vbp"), a},
         1},
        {"17 files keep 16, the oldest drops off",
         {},
         [&](FileList& list) {
             // None of these files exists, so adding does not ask for the file. Each one is stored
             // at once, which makes 17 writes, and F1 is the one pushed out.
             for (int i = 1; i <= 17; ++i) list.AddFile(u"/p/F" + FromUtf8(std::to_string(i)) + u".vbp");
         },
         {u"/p/F17.vbp", u"/p/F16.vbp", u"/p/F15.vbp", u"/p/F14.vbp", u"/p/F13.vbp", u"/p/F12.vbp",
          u"/p/F11.vbp", u"/p/F10.vbp", u"/p/F9.vbp", u"/p/F8.vbp", u"/p/F7.vbp", u"/p/F6.vbp", u"/p/F5.vbp",
          u"/p/F4.vbp", u"/p/F3.vbp", u"/p/F2.vbp"},
         17},
        {"a vanished file on a local disk is dropped at load, one under an unmounted share kept",
         {{u"Files", u"4"},
          {u"File1", Missing("Gone.vbp")},
          {u"File2", u"\\\\server\\share\\Stock.vbp"},
          {u"File3", u"  "},
          {u"File4", u" " + b}},
         [](FileList&) {},
         {u"\\\\server\\share\\Stock.vbp", b},
         0},
        {"a count of 150 reads 100",
         {{u"Files", u"150"}, {u"File100", a}, {u"File101", b}},
         [](FileList&) {},
         {a},
         0},
        {"a count of -3 reads 0", {{u"Files", u"-3"}, {u"File1", a}}, [](FileList&) {}, {}, 0},
        {"held, two moves to the top are shown at once and stored at the release, in one write",
         {{u"Files", u"3"}, {u"File1", a}, {u"File2", b}, {u"File3", c}},
         [&](FileList& list) {
             // Unheld, moving a lower file up costs two writes, so these two moves would take
             // four. The order goes from a, b, c to c, a, b and then to b, c, a.
             list.HoldStores(true);
             list.AddFile(c);
             list.AddFile(b);
             // Asked while the stores are still held: the list itself must already show the new
             // order.
             EXPECT_EQ(list.GetFilename(1), b);
             list.HoldStores(false);
         },
         {b, c, a},
         1},
        {"removing compares the trimmed name exactly",
         {{u"Files", u"3"}, {u"File1", a}, {u"File2", b}, {u"File3", c}},
         [&](FileList& list) {
             list.RemoveFile(u" " + b + u" ");
             // The file is C.vbg, and another letter case does not match. Nothing is removed, so
             // the one write comes from the line before.
             list.RemoveFile(Missing("c.VBG"));
         },
         {a, c},
         1},
    };
    // This c is the case and hides the file name c above. The actions captured that file name and
    // still use it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so what the case before left must go first.
        store.DeleteSection(kSection);
        Store(c.stored);
        FileList list(store);
        // Init reads the section, so the stored values have to be in place before it. The 8 limits
        // the menu items, not the list, which keeps up to 16.
        list.Init(8, kSection);
        FakeMenuItemArray menu;
        list.RegisterForm(menu);
        // Made after the setup, Init and the registration of the menu, so only the writes of the
        // action are counted.
        WriteCounter writes(store.FilePath());
        c.action(list);
        EXPECT_EQ(writes.Take(), c.writes);
        std::vector<std::u16string> entries;
        for (int i = 1; i <= list.GetSize(); ++i) entries.push_back(list.GetFilename(i));
        EXPECT_EQ(entries, c.entries);
        // The menu shows the 8 newest.
        EXPECT_EQ(menu.VisibleCaptions().size(), std::min<size_t>(entries.size(), 8));
        // Element 0 is the separator, shown only when there are entries below it.
        EXPECT_EQ(menu.Visible(0), !entries.empty());
        // Without a write the section still holds the case's own input, which may differ from the
        // list: a count of 150 stays 150 although one entry was loaded.
        if (c.writes == 0) continue;
        // What was written is what a new list reads.
        std::vector<std::u16string> expected{u"Files=" + FromUtf8(std::to_string(entries.size()))};
        for (size_t i = 0; i < entries.size(); ++i)
            expected.push_back(u"File" + FromUtf8(std::to_string(i + 1)) + u"=" + entries[i]);
        // Comparing the whole section also shows that no numbers beyond the count are left behind.
        EXPECT_EQ(Stored(), expected);
    }
}

TEST_F(FileListTest, MenuItemsAreNumberedWithAccessKeysUpToNine) {
    FileList list(store);
    list.Init(12, kSection);
    // Entries are numbered from 1. An index outside the list gives an empty name, as does 11
    // further down, when there are ten entries.
    EXPECT_EQ(list.GetFilename(0), u"");
    FakeMenuItemArray menu;
    list.RegisterForm(menu);
    // An empty list hides the separator and loads no items.
    EXPECT_FALSE(menu.Visible(0));
    EXPECT_EQ(menu.UBound(), 0);

    const std::u16string deep = u"/home/anna/projects/inventory/2026/Stock/Stock.vbp";
    // Added first, so nine later files push it down to tenth place.
    list.AddFile(deep);
    list.AddFile(u"/p/R&D.vbp");
    // The newest file goes on top, so F8 gets number 1 and F1 number 8.
    for (int i = 1; i <= 8; ++i) list.AddFile(u"/p/F" + FromUtf8(std::to_string(i)) + u".vbp");
    EXPECT_EQ(list.GetFilename(11), u"");
    EXPECT_EQ(menu.VisibleCaptions(),
              (std::vector<std::u16string>{u"&1 /p/F8.vbp", u"&2 /p/F7.vbp", u"&3 /p/F6.vbp", u"&4 /p/F5.vbp",
                                           u"&5 /p/F4.vbp", u"&6 /p/F3.vbp", u"&7 /p/F2.vbp", u"&8 /p/F1.vbp",
                                           // A name with "&" shows it as written, not as an access key.
                                           u"&9 /p/R&&D.vbp",
                                           // The tenth has no access key; long paths are compacted.
                                           u"10 /.../inventory/2026/Stock/Stock.vbp"}));
    EXPECT_TRUE(menu.Visible(0));

    // While an analysis runs the items are disabled.
    list.Disable();
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(menu.Enabled(i)) << i;
    list.Enable();
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(menu.Enabled(i)) << i;

    // A second window shows the same; a window that unregistered keeps what it showed.
    FakeMenuItemArray other;
    list.RegisterForm(other);
    list.UnregisterForm(menu);
    // F7 moves up and takes number 1 in the window still registered, while the other keeps showing
    // F8.
    list.RemoveFile(u"/p/F8.vbp");
    EXPECT_EQ(other.VisibleCaptions().front(), u"&1 /p/F7.vbp");
    EXPECT_EQ(menu.VisibleCaptions().front(), u"&1 /p/F8.vbp");
    // Without the path the menus show the file names.
    FileList names(store);
    // The third argument leaves the folder out of the captions. This list has a section of its
    // own, so the entries of the first do not appear in it.
    names.Init(8, u"Super project files", true);
    FakeMenuItemArray named;
    names.RegisterForm(named);
    names.AddFile(deep);
    EXPECT_EQ(named.VisibleCaptions(), std::vector<std::u16string>{u"&1 Stock.vbp"});
    list.Hide();
    EXPECT_FALSE(other.Visible(0));
    // Hiding also unloads the items, so only the separator element remains, now invisible.
    EXPECT_EQ(other.UBound(), 0);
}

}  // namespace
}  // namespace codrovan
