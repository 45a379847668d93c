/*
 * Checks the table that maps web folder URLs to local folders, and the lookup that turns a project
 * URL into a local path. Rows go in through SaveURL, SaveURLFile or SaveList and are read back
 * with List and LocateURL over the same temporary store. SaveList replaces the table as a whole,
 * so a failure must leave the old rows in place. Two tests force one: the first breaks all writes,
 * the second caps the size of files so that writing stops part way. That cap holds for the whole
 * process and is therefore confined to a small block.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "readers/projects/URLConversion.h"
#include "readers/projects/tests/GroupTestSupport.h"

namespace codrovan {
namespace {

using testing_groups::Fixture;
using testing_groups::TemporaryStore;

TEST(URLConversion, BaseURLIsTheTextUpToTheLastSlashBeforeASegment) {
    EXPECT_EQ(URLConversion::BaseURL(u"http://h/app/x.vbproj"), u"http://h/app/");
    EXPECT_EQ(URLConversion::BaseURL(u"http://localhost/WebSite1"), u"http://localhost/");
    // Nothing follows the last slash, so there is no segment to cut off and the result is empty,
    // just as for a text without a slash.
    EXPECT_EQ(URLConversion::BaseURL(u"http://h/app/"), u"");
    EXPECT_EQ(URLConversion::BaseURL(u"x.vbproj"), u"");
}

TEST(URLConversion, ASavedProjectFileIsFoundByItsURLInAnyLetterCase) {
    TemporaryStore store;
    URLConversion conversion(store.Store());
    const std::u16string local = Fixture("sln2003/WebApp/WebApp.vbproj");
    // Both arguments are cut to their folders before storing, so the file names need not agree:
    // "x.vbproj" in the URL goes with "WebApp.vbproj" on disk.
    ASSERT_TRUE(conversion.SaveURLFile(u"http://h/app/x.vbproj", local));
    // The value name is the lower-cased folder URL; the value the local folder with its slash.
    const std::vector<URLConversionRow> expected{{Fixture("sln2003/WebApp/"), u"http://h/app/"}};
    EXPECT_EQ(conversion.List(), expected);
    // The base of the URL is looked up without regard to case, then its last segment is added to
    // the folder found.
    EXPECT_EQ(conversion.LocateURL(u"HTTP://H/APP/x.vbproj"), Fixture("sln2003/WebApp/x.vbproj"));
    EXPECT_EQ(conversion.LocateURL(u"http://h/app/WebApp.vbproj"), local);
    EXPECT_EQ(conversion.LocateURL(u"http://h/other/x.vbproj"), u"");
    // A URL ending in "/" has no base: nothing stored, nothing found.
    ASSERT_TRUE(conversion.SaveURLFile(u"http://h/app2/", local));
    // The call above reports success although it stored nothing, so only the row count shows that
    // it was passed over.
    EXPECT_EQ(conversion.List().size(), 1u);
    EXPECT_EQ(conversion.LocateURL(u"http://h/app/"), u"");
}

TEST(URLConversion, SavingAListReplacesTheTable) {
    TemporaryStore store;
    URLConversion conversion(store.Store());
    ASSERT_TRUE(conversion.SaveURL(u"http://h/a/", u"/srv/a/"));
    ASSERT_TRUE(conversion.SaveURL(u"http://h/b/", u"/srv/b/"));
    // A row added in the window keeps the URL as typed.
    const std::vector<URLConversionRow> rows{{u"/srv/b2/", u"http://h/b/"}, {u"/srv/C/", u"http://H/C/"}};
    ASSERT_TRUE(conversion.SaveList(rows));
    EXPECT_EQ(conversion.List(), rows);
    // A URL stored with capitals is still found by a lower-case one, so both sides of the
    // comparison have to ignore case.
    EXPECT_EQ(conversion.LocateURL(u"http://h/c/x.vbproj"), u"/srv/C/x.vbproj");
    EXPECT_EQ(conversion.LocateURL(u"http://h/a/x.vbproj"), u"");
    // An empty list is a valid table: it clears the rows instead of being taken for nothing to do.
    ASSERT_TRUE(conversion.SaveList({}));
    EXPECT_TRUE(conversion.List().empty());
}

TEST(URLConversion, AFailingStoreKeepsTheOldListAndReportsTheFailure) {
    TemporaryStore store;
    URLConversion conversion(store.Store());
    ASSERT_TRUE(conversion.SaveURL(u"http://h/a/", u"/srv/a/"));
    ASSERT_TRUE(conversion.SaveURL(u"http://h/b/", u"/srv/b/"));
    const std::vector<URLConversionRow> before = conversion.List();
    store.BreakWrites();
    EXPECT_FALSE(conversion.SaveList({{u"/srv/c/", u"http://h/c/"}}));
    EXPECT_EQ(conversion.List(), before);
    EXPECT_EQ(conversion.LocateURL(u"http://h/a/x.vbproj"), u"/srv/a/x.vbproj");
    EXPECT_FALSE(conversion.SaveURL(u"http://h/d/", u"/srv/d/"));
}

// Files of this process cannot grow beyond the size given (a full disk for the store); writes past
// it fail with EFBIG instead of stopping the process.
class FileSizeLimit {
  public:
    // Keeps the old limit and handler for the destructor. SIGXFSZ is ignored before the limit
    // drops, because its default action ends the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard one stays, as a process without privileges
        // could not raise it again.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse: the limit is lifted while the signal is still ignored,
    // and only then does the old handler return.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

TEST(URLConversion, AStoreThatFailsAfterTheFirstRowKeepsTheOldList) {
    TemporaryStore store;
    URLConversion conversion(store.Store());
    ASSERT_TRUE(conversion.SaveURL(u"http://h/a/", u"/srv/a/"));
    ASSERT_TRUE(conversion.SaveURL(u"http://h/b/", u"/srv/b/"));
    const std::vector<URLConversionRow> before = conversion.List();
    // Measured after the two rows are stored, so that the cap can be set relative to what the file
    // takes now.
    const auto size = std::filesystem::file_size(store.Store().FilePath());
    // The first new row would fit into the room left, the second no longer.
    const std::vector<URLConversionRow> rows{{u"/srv/a2/", u"http://h/a/"},
                                             {u"/srv/" + std::u16string(300, u'x') + u"/", u"http://h/c/"}};
    {
        // Leaves 40 bytes of growth, while the folder of the second row alone has over 300
        // characters. The block ends the limit before the store is used again.
        FileSizeLimit full(size + 40);
        EXPECT_FALSE(conversion.SaveList(rows));
    }
    EXPECT_EQ(conversion.List(), before);
    EXPECT_EQ(conversion.LocateURL(u"http://h/a/x.vbproj"), u"/srv/a/x.vbproj");
    // The same rows go through once the limit is gone, so the failed attempt has not left the
    // store stuck in a half-done write.
    ASSERT_TRUE(conversion.SaveList(rows));
    EXPECT_EQ(conversion.List(), rows);
}

}  // namespace
}  // namespace codrovan
