#include <gtest/gtest.h>

#include "platform/HeapPages.h"

namespace codrovan {
namespace {

constexpr const char* kAdvise = "always [madvise] never\n";

TEST(HeapPages, StartsAgainOnlyWhenHugePagesNeedAdvice) {
    struct Case {
        const char* tunables;
        const char* thp;
        bool restart;
        const char* newTunables;
        const char* marker;
    } cases[] = {
        {nullptr, kAdvise, true, "glibc.malloc.hugetlb=1", ""},
        {"", kAdvise, true, "glibc.malloc.hugetlb=1", "="},
        {"glibc.malloc.check=3", kAdvise, true, "glibc.malloc.check=3:glibc.malloc.hugetlb=1",
         "=glibc.malloc.check=3"},
        // The caller's own choice of heap pages stands.
        {"glibc.malloc.hugetlb=0", kAdvise, false, "", ""},
        {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", kAdvise, false, "", ""},
        // Huge pages without advice, or none at all, or a system that does not tell.
        {nullptr, "[always] madvise never\n", false, "", ""},
        {nullptr, "always madvise [never]\n", false, "", ""},
        {nullptr, "", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tunables ? c.tunables : "(unset)") + " / " + c.thp);
        HeapPages::Plan plan = HeapPages::Decide(c.tunables, nullptr, c.thp);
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
    HeapPages::Plan unset = HeapPages::Decide("glibc.malloc.hugetlb=1", "", kAdvise);
    EXPECT_FALSE(unset.restart);
    EXPECT_TRUE(unset.restore);
    EXPECT_FALSE(unset.callerTunables.has_value());

    HeapPages::Plan empty = HeapPages::Decide("glibc.malloc.hugetlb=1", "=", kAdvise);
    EXPECT_TRUE(empty.restore);
    EXPECT_EQ(empty.callerTunables, std::optional<std::string>(""));

    HeapPages::Plan kept =
        HeapPages::Decide("glibc.malloc.check=3:glibc.malloc.hugetlb=1", "=glibc.malloc.check=3", kAdvise);
    EXPECT_TRUE(kept.restore);
    EXPECT_EQ(kept.callerTunables, std::optional<std::string>("glibc.malloc.check=3"));
}

}  // namespace
}  // namespace codrovan
