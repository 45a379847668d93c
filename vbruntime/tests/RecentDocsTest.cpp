/*
 * Checks how a file or folder is added to the desktop's list of recent documents, an XBEL file
 * found through XDG_DATA_HOME. Each test points that variable at a scratch folder, calls WINDIR
 * and then inspects the list as text, with xmllint judging its form. Adding the same path again
 * must update its entry, and entries of other programs must stay.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "vbruntime/WINDIR.h"

namespace codrovan {
namespace {

using testing::ScratchDir;

// The desktop's data folder pointed at a scratch folder for the life of the object.
class RecentList {
  public:
    RecentList() {
        // Copied into a string because setenv may invalidate the pointer. An optional keeps an
        // unset variable apart from an empty one.
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
        ::setenv("XDG_DATA_HOME", dir.Native("data").c_str(), 1);
    }
    // This runs before the scratch folder is removed, so the variable does not point at a deleted
    // folder.
    ~RecentList() {
        if (old_)
            ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // Gives empty text while no list exists, which the first test relies on.
    std::string Text() const { return dir.Read("data/recently-used.xbel"); }
    // xmllint, an independent reader, accepts the list as well-formed XML.
    bool WellFormed() const {
        // Needs xmllint on the machine. Its messages are discarded; the exit status 0 alone means
        // well-formed.
        return testing::RunStatus({"xmllint", "--noout", dir.Native("data/recently-used.xbel")},
                                  {.errors = testing::RunOptions::Errors::Discard}) == 0;
    }
    // Counts occurrences, moving on one character after each hit, so overlapping ones would count
    // too.
    static size_t Count(const std::string& text, std::string_view what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // Public because the tests create their documents in it, beside the data folder that holds the
    // list.
    ScratchDir dir;

  private:
    std::optional<std::string> old_;
};

TEST(RecentDocs, AddsFilesAndFoldersOnceEach) {
    RecentList list;
    list.dir.Write("Projekte/Größe Stock.vbp", "Type=Exe\r\n");
    list.dir.MakeDir("Projekte/Ledger");
    // A path that names nothing is no recent document; no list is made for it.
    WINDIR::AddToRecentDocs(list.dir.U16("Projekte/Missing.vbp"));
    EXPECT_EQ(list.Text(), "");

    // Blanks around the path are cut off, so this call and the next name the same file.
    WINDIR::AddToRecentDocs(u"  " + list.dir.U16("Projekte/Größe Stock.vbp") + u" ");
    WINDIR::AddToRecentDocs(list.dir.U16("Projekte/Größe Stock.vbp"));
    WINDIR::AddToRecentDocs(list.dir.U16("Projekte/Ledger"));
    const std::string text = list.Text();
    ASSERT_TRUE(list.WellFormed()) << text;
    // The link is the UTF-8 path with percent escapes: the o-umlaut becomes %C3%B6, the sharp s
    // %C3%9F and the blank %20, while slashes stay.
    const std::string file = "file://" + list.dir.Native("Projekte/Gr%C3%B6%C3%9Fe%20Stock.vbp");
    EXPECT_EQ(RecentList::Count(text, "<bookmark href=\"" + file + "\""), 1u) << text;
    // Three successful calls leave two bookmarks, one for the file and one for the folder.
    EXPECT_EQ(RecentList::Count(text, "<bookmark href="), 2u);
    EXPECT_EQ(RecentList::Count(text, "name=\"Codrovan\""), 2u);
    // The second call for the file raised the count in its entry.
    EXPECT_NE(text.find("count=\"2\""), std::string::npos);
    // A folder is listed with the type for directories.
    EXPECT_NE(text.find("<mime:mime-type type=\"inode/directory\"/>"), std::string::npos);
}

TEST(RecentDocs, KeepsWhatOtherProgramsListed) {
    RecentList list;
    list.dir.Write("Stock.vbp", "Type=Exe\r\n");
    const std::string uri = "file://" + list.dir.Native("Stock.vbp");
    // Two entries made by other programs: one for a different document, and one for Stock.vbp
    // itself, which this program must join without replacing it.
    const std::string others =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
        "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <bookmark href=\"file:///home/anna/notes.txt\" added=\"2026-01-02T10:00:00Z\" "
        "modified=\"2026-01-02T10:00:00Z\" visited=\"2026-01-02T10:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>\n"
        "      <bookmark:applications>\n"
        "        <bookmark:application name=\"Notes\" exec=\"&apos;notes %u&apos;\" "
        "modified=\"2026-01-02T10:00:00Z\" count=\"3\"/>\n"
        "      </bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "  <bookmark href=\"" +
        uri +
        "\" added=\"2026-01-03T10:00:00Z\" modified=\"2026-01-03T10:00:00Z\" "
        "visited=\"2026-01-03T10:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>\n"
        "      <bookmark:applications>\n"
        "        <bookmark:application name=\"Editor\" exec=\"&apos;editor %u&apos;\" "
        "modified=\"2026-01-03T10:00:00Z\" count=\"1\"/>\n"
        "      </bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "</xbel>\n";
    list.dir.Write("data/recently-used.xbel", others);
    WINDIR::AddToRecentDocs(list.dir.U16("Stock.vbp"));
    WINDIR::AddToRecentDocs(list.dir.U16("Stock.vbp"));
    const std::string text = list.Text();
    ASSERT_TRUE(list.WellFormed()) << text;
    // Still two bookmarks, as the file already had one.
    EXPECT_EQ(RecentList::Count(text, "<bookmark href="), 2u);
    // The other programs' entries stay; the file's entry keeps when it was added and names this
    // program beside the editor.
    EXPECT_NE(
        text.find(
            "name=\"Notes\" exec=\"&apos;notes %u&apos;\" modified=\"2026-01-02T10:00:00Z\" count=\"3\""),
        std::string::npos);
    EXPECT_NE(text.find("name=\"Editor\""), std::string::npos);
    EXPECT_NE(text.find("added=\"2026-01-03T10:00:00Z\""), std::string::npos);
    // In this list just a bookmark has visited right after modified; an application entry has
    // count there. So the search shows that the bookmark's time moved on and ignores the editor's
    // own time, which may stay.
    EXPECT_EQ(text.find("modified=\"2026-01-03T10:00:00Z\" visited"), std::string::npos);
    EXPECT_EQ(RecentList::Count(text, "name=\"Codrovan\""), 1u);
    // Notes has count 3 and the editor 1, so a 2 can come just from the two calls above.
    EXPECT_NE(text.find("count=\"2\""), std::string::npos);

    // A list this cannot read as one is the desktop's, not ours to replace.
    const std::string torn = others.substr(0, others.size() / 2);
    // Half of the text ends inside an element and is not well-formed XML. The call must leave it
    // byte for byte, as writing a new list would lose the other programs' entries.
    list.dir.Write("data/recently-used.xbel", torn);
    WINDIR::AddToRecentDocs(list.dir.U16("Stock.vbp"));
    EXPECT_EQ(list.Text(), torn);
}

}  // namespace
}  // namespace codrovan
