#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/HeapPages.h"
#include "platform/ProgramPath.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

constexpr const char* kAdvise = "always [madvise] never\n";

TEST(HeapPages, StartsAgainOnlyWhenHugePagesNeedAdvice) {
    struct Case {
        const char* tunables;
        const char* thp;
        bool reported;
        bool restart;
        const char* newTunables;
        const char* marker;
    } cases[] = {
        {nullptr, kAdvise, false, true, "glibc.malloc.hugetlb=1", ""},
        {"", kAdvise, false, true, "glibc.malloc.hugetlb=1", "="},
        {"glibc.malloc.check=3", kAdvise, false, true, "glibc.malloc.check=3:glibc.malloc.hugetlb=1",
         "=glibc.malloc.check=3"},
        // The caller's own choice of heap pages stands.
        {"glibc.malloc.hugetlb=0", kAdvise, false, false, "", ""},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", kAdvise, false, false, "", ""},
        // Huge pages without advice, or none at all, or a system that does not tell.
        {nullptr, "[always] madvise never\n", false, false, "", ""},
        {nullptr, "always madvise [never]\n", false, false, "", ""},
        {nullptr, "", false, false, "", ""},
        // A host that takes back freed memory would make every huge page cold.
        {nullptr, kAdvise, true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tunables ? c.tunables : "(unset)") + " / " + c.thp +
                     (c.reported ? " / reported" : ""));
        HeapPages::Plan plan = HeapPages::Decide(c.tunables, nullptr, c.thp, c.reported);
        EXPECT_FALSE(plan.restore);
        EXPECT_EQ(plan.restart, c.restart);
        if (c.restart) {
            EXPECT_EQ(plan.tunables, c.newTunables);
            EXPECT_EQ(plan.marker, c.marker);
        }
    }
}

TEST(HeapPages, SecondStartGivesBackTheCallersSetting) {
    // The marker wins over everything else: a program never starts itself twice.
    HeapPages::Plan unset = HeapPages::Decide("glibc.malloc.hugetlb=1", "", kAdvise, false);
    EXPECT_FALSE(unset.restart);
    EXPECT_TRUE(unset.restore);
    EXPECT_FALSE(unset.callerTunables.has_value());

    HeapPages::Plan empty = HeapPages::Decide("glibc.malloc.hugetlb=1", "=", kAdvise, false);
    EXPECT_TRUE(empty.restore);
    EXPECT_EQ(empty.callerTunables, std::optional<std::string>(""));

    HeapPages::Plan kept = HeapPages::Decide("glibc.malloc.check=3:glibc.malloc.hugetlb=1",
                                             "=glibc.malloc.check=3", kAdvise, false);
    EXPECT_TRUE(kept.restore);
    EXPECT_EQ(kept.callerTunables, std::optional<std::string>("glibc.malloc.check=3"));
}

TEST(HeapPages, ReadsFreePageReportingFromTheFeatureBits) {
    struct Case {
        const char* features;
        bool reported;
    } cases[] = {
        {"01100101000000000000000000000000100000000000\n", true},
        {"01100001000000000000000000000000100000000000\n", false},
        {"0110", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HeapPages::ReportsFreePages(c.features), c.reported) << c.features;
}

// Where the started-again test below writes the name its process has.
constexpr const char* kNameRecord = "CODROVAN_TEST_PROCESS_NAME_FILE";

void WriteProcessName(const char* record) {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    std::ofstream(record) << name;
}

// A program that Use starts again keeps the name of its file, as ps, top and pgrep show it, and
// is not called "exe" after /proc/self/exe. A child of this test program calls Use as a program's
// main does; where Use starts it again (huge pages on advice, as on most desktops), the new start
// runs this test alone, which gives the name back through Use and writes it down. Where nothing
// starts again, the child writes its name itself.
TEST(HeapPages, StartedAgainKeepsItsProgramsName) {
    std::string self = ProgramPath::FullPath();
    ASSERT_FALSE(self.empty());
    if (const char* record = std::getenv(kNameRecord)) {
        char* argv[] = {self.data(), nullptr};
        HeapPages::Use(argv);
        WriteProcessName(record);
        return;
    }
    testing::ScratchDir scratch;
    const std::string record = scratch / "name.txt";
    std::string filter = "--gtest_filter=HeapPages.StartedAgainKeepsItsProgramsName";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The new start's own test report would only repeat this one's.
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        ::setenv(kNameRecord, record.c_str(), 1);
        char* argv[] = {self.data(), filter.data(), nullptr};
        HeapPages::Use(argv);
        WriteProcessName(record.c_str());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream in(record);
    std::string name;
    std::getline(in, name);
    // The kernel keeps 15 bytes of a process's name.
    EXPECT_EQ(name, self.substr(self.rfind('/') + 1).substr(0, 15));
}

}  // namespace
}  // namespace codrovan
