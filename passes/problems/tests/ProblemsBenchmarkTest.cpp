// Speed of the problem store: a million problems added, then put in visible-first order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "passes/problems/Problems.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Fills a store with a million pseudo-random problems and prints how long it takes to order or
// filter them. Both tests seed the generator with a constant, so each run handles the same
// problems, and both check counts only: no time is too slow to pass. The clock is read between the
// stages, which keeps setup such as building the file table out of the printed figures.
TEST(ProblemsBenchmark, MillionProblemsAddedAndOrdered) {
    ScriptedPrompts prompts;
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"Big", u"/src/Big.vbp");
    constexpr int32_t kFiles = 1000;
    // Gives each f its own name: the letter comes from f % 26, the two digits from f / 26. For f =
    // 999 these are L, 8 and 3, so ModuleL_83.bas.
    for (int32_t f = 0; f < kFiles; ++f)
        tables.File(u"/src/Module" + std::u16string(1, char16_t(u'A' + f % 26)) + u"_" +
                        std::u16string(1, char16_t(u'0' + f / 26 % 10)) +
                        std::u16string(1, char16_t(u'0' + f / 260)) + u".bas",
                    FileKind::Module, proj);
    Problems problems;
    constexpr int32_t kProblems = 1000000;
    std::mt19937 random(45);
    const auto start = std::chrono::steady_clock::now();
    for (int32_t n = 0; n < kProblems; ++n) {
        const auto draw = random();
        problems.Add(static_cast<int32_t>(draw % 320) + 1, static_cast<int32_t>(draw / 320 % kFiles) + 2, 0,
                     static_cast<int32_t>(draw / 320000 % 5000), 0, ProblemRefType::None, 0, u"", 0, 0);
    }
    const auto added = std::chrono::steady_clock::now();
    // Hides each tenth problem, 100000 in all. The marking lies between two clock readings and
    // counts in neither printed time.
    for (int32_t n = 1; n <= problems.CountStored(); ++n) problems.Record(n).Visible = n % 10 != 0;
    const auto marked = std::chrono::steady_clock::now();
    problems.SortVisibleFirst();
    const auto ordered = std::chrono::steady_clock::now();

    ASSERT_EQ(problems.CountStored(), kProblems);
    EXPECT_EQ(problems.VisibleCount(), kProblems - kProblems / 10);
    const double addSeconds = std::chrono::duration<double>(added - start).count();
    const double orderSeconds = std::chrono::duration<double>(ordered - marked).count();
    std::printf("problem store: %d problems added in %.3f s (%.0f per second), ordered in %.3f s\n",
                kProblems, addSeconds, kProblems / addSeconds, orderSeconds);
}

// The current filter marks a million problems (each visible one asked about its file and its
// comment directives) and orders the store.
TEST(ProblemsBenchmark, MillionProblemsFiltered) {
    ScriptedPrompts prompts;
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"Big", u"/src/Big.vbp");
    constexpr int32_t kFiles = 1000;
    for (int32_t f = 0; f < kFiles; ++f)
        tables.File(u"/src/M" + TextView::Number(f) + u".bas", FileKind::Module, proj);
    int64_t directiveQueries = 0;
    // The lambda writes to a local counter but is registered through a static call, so it must be
    // taken out again before the test returns. It answers yes for line numbers divisible by 100, 0
    // included.
    Problems::SetDirectiveQuery([&](int32_t, int32_t, int32_t lineNr) {
        ++directiveQueries;
        return lineNr % 100 == 0;
    });
    Problems problems;
    problems.SelectedFilesInvisible.Populate(true);
    // Chosen while the store is still empty, so the strict run is timed at ApplyFilter below.
    problems.SelectFilter(u"<Strict - Show all problems>");
    constexpr int32_t kProblems = 1000000;
    std::mt19937 random(46);
    for (int32_t n = 0; n < kProblems; ++n) {
        const auto draw = random();
        problems.Add(static_cast<int32_t>(draw % 320) + 1, static_cast<int32_t>(draw / 320 % kFiles) + 1, 0,
                     static_cast<int32_t>(draw / 320000 % 5000), 0, ProblemRefType::None,
                     static_cast<int32_t>(draw % 7), u"", 0, 0);
    }
    const auto start = std::chrono::steady_clock::now();
    problems.ApplyFilter();
    const auto filtered = std::chrono::steady_clock::now();
    // No ApplyFilter follows: the time printed as default is that of this call on the full store.
    problems.SelectFilter(u"<Default>");
    const auto again = std::chrono::steady_clock::now();
    Problems::SetDirectiveQuery(nullptr);

    EXPECT_GT(problems.VisibleCount(), 0);
    // Two runs, each asking at most once per problem, make 2000000 the ceiling.
    EXPECT_LE(directiveQueries, 2 * kProblems);
    std::printf("problem filter: %d problems filtered in %.3f s (strict), %.3f s (default)\n", kProblems,
                std::chrono::duration<double>(filtered - start).count(),
                std::chrono::duration<double>(again - filtered).count());
}

}  // namespace
}  // namespace codrovan
