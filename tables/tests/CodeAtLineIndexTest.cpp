// The line index that answers FindCodeAtLine once the procedure lines are final: the same answers
// as the walk over the file's procedures, at a cost that grows with the procedures, not with their
// square (a module of a million procedures asked once per problem row).
#include <gtest/gtest.h>

#include <vector>

#include "tables/CodeAtLine.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

struct Location {
    int32_t kind = 0;
    int32_t number = 0;
    bool operator==(const Location&) const = default;
};

std::vector<Location> EveryLine(int32_t fileNr, int32_t lastLine) {
    std::vector<Location> found;
    for (int32_t line = -1; line <= lastLine + 1; ++line) {
        Location at;
        DazavazMainModule::FindCodeAtLine(fileNr, line, at.kind, at.number, 1);
        found.push_back(at);
    }
    return found;
}

TEST(CodeAtLineIndex, AnswersAsTheWalkDoes) {
    codrovan::testing::TestTableServices services;
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t first = tables.File(u"/src/First.bas", FileKind::Module, proj);
    const int32_t second = tables.File(u"/src/Second.bas", FileKind::Module, proj);
    const int32_t module = tables.Module(u"First", first);
    const int32_t other = tables.Module(u"Second", second);
    VBModules()[module].FirstLine = 1;
    VBModules()[module].LastLine = 60;
    // Two declarations sections over the head, the later one wins where no procedure does.
    const int32_t head = tables.Declarations(module);
    Procs()[head].FirstLine = 1;
    Procs()[head].LastLine = 12;
    const int32_t head2 = tables.Declarations(module);
    Procs()[head2].FirstLine = 3;
    Procs()[head2].LastLine = 8;
    tables.Proc(module, u"InHead", {.line = 5, .lastLine = 6});
    // A property and its accessor inside it: the earlier entry wins on the lines of both.
    tables.Proc(module, u"Value", {.line = 20, .lastLine = 30});
    tables.Proc(module, u"get_Value", {.line = 22, .lastLine = 25});
    tables.Proc(other, u"Elsewhere", {.line = 20, .lastLine = 40});
    // A later entry starting on an earlier one's last line, and one that spans no line.
    tables.Proc(module, u"Touching", {.line = 30, .lastLine = 35});
    const int32_t empty = tables.Proc(module, u"Empty", {.line = 44, .lastLine = 44});
    Procs()[empty].LastLine = 43;
    tables.Proc(module, u"Last", {.line = 50, .lastLine = 55});

    const std::vector<Location> walkedFirst = EveryLine(first, 60), walkedSecond = EveryLine(second, 60);
    DazavazMainModule::ProcedureLinesFinal();
    EXPECT_EQ(EveryLine(first, 60), walkedFirst);
    EXPECT_EQ(EveryLine(second, 60), walkedSecond);
    // A procedure added after the index was made is seen.
    const int32_t added = tables.Proc(module, u"Added", {.line = 57, .lastLine = 58});
    Location at;
    DazavazMainModule::FindCodeAtLine(first, 57, at.kind, at.number, 1);
    EXPECT_EQ(at, (Location{3, added}));
}

// The work of one question per procedure of a module of n procedures.
int64_t StepsOfOneQuestionPerProcedure(int32_t n, bool final) {
    codrovan::testing::TestTableServices services;
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"Many", u"/src/Many.vbp");
    const int32_t file = tables.File(u"/src/Big.bas", FileKind::Module, proj);
    const int32_t module = tables.Module(u"Big", file);
    for (int32_t p = 0; p < n; ++p)
        tables.Proc(module, u"S" + TextView::Number(p), {.line = 2 * p + 1, .lastLine = 2 * p + 2});
    if (final) DazavazMainModule::ProcedureLinesFinal();
    const int64_t before = DazavazMainModule::CodeAtLineSteps();
    for (int32_t p = 0; p < n; ++p) {
        int32_t kind = 0, number = 0;
        DazavazMainModule::FindCodeAtLine(file, 2 * p + 2, kind, number, 1);
        EXPECT_EQ(number, p + 1);
    }
    return DazavazMainModule::CodeAtLineSteps() - before;
}

TEST(CodeAtLineIndex, FourTimesTheProceduresCostAboutFourTimes) {
    constexpr int32_t kProcs = 1000;
    const double indexed = static_cast<double>(StepsOfOneQuestionPerProcedure(4 * kProcs, true)) /
                           static_cast<double>(StepsOfOneQuestionPerProcedure(kProcs, true));
    // A walk of the file's procedures per question: sixteen times.
    const double walked = static_cast<double>(StepsOfOneQuestionPerProcedure(4 * kProcs, false)) /
                          static_cast<double>(StepsOfOneQuestionPerProcedure(kProcs, false));
    EXPECT_LT(indexed, 6.0);
    EXPECT_GT(walked, 10.0);
}

}  // namespace
}  // namespace codrovan
