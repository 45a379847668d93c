/*
 * Checks that tables, totals and typed parts belong to the current analysis context. The tests
 * fill them through one helper and read them back through the global accessors, first across a
 * nested context and then across Renew.
 */
#include <gtest/gtest.h>

#include <string>

#include "tables/AnalysisContext.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"

namespace codrovan {
namespace {

// A state of a stage above the tables, kept in the context as a part.
struct Counter {
    int value = 0;
};

void FillTables() {
    Files().Append();
    Projs().Append();
    Procs().Append();
    XRefs().Append(XRefRecord{});
    Totals().TotalLines = 7;
    AnalysisContext::Current().Part<Counter>().value = 3;
}

TEST(AnalysisContextTest, AFreshContextHasEmptyTablesAndPartsAndGivesTheEarlierOneBack) {
    FreshAnalysisContext outer;
    FillTables();
    {
        FreshAnalysisContext inner;
        EXPECT_EQ(&AnalysisContext::Current(), &inner.Context());
        EXPECT_EQ(Files().Count(), 0);
        EXPECT_EQ(Projs().Count(), 0);
        EXPECT_EQ(Procs().Count(), 0);
        EXPECT_EQ(XRefs().Count(), 0);
        EXPECT_EQ(Totals().TotalLines, 0);
        EXPECT_EQ(AnalysisContext::Current().Part<Counter>().value, 0);
        // Filling the inner context as well, with one file more, shows that the single file
        // counted after the block is the outer context's own.
        FillTables();
        Files().Append();
        EXPECT_EQ(Files().Count(), 2);
    }
    EXPECT_EQ(&AnalysisContext::Current(), &outer.Context());
    EXPECT_EQ(Files().Count(), 1);
    EXPECT_EQ(AnalysisContext::Current().Part<Counter>().value, 3);
}

TEST(AnalysisContextTest, RenewStartsTheNextAnalysisFromNothing) {
    FreshAnalysisContext test;
    FillTables();
    AnalysisContext::Renew();
    // Renew empties the context in place: its address stays the same, so the object in scope still
    // holds the current one.
    EXPECT_EQ(&AnalysisContext::Current(), &test.Context());
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_EQ(XRefs().Count(), 0);
    EXPECT_EQ(Totals().TotalLines, 0);
    EXPECT_EQ(AnalysisContext::Current().Part<Counter>().value, 0);
}

}  // namespace
}  // namespace codrovan
