// The classic reader with the conditional compilation of the analysis.
#include <gtest/gtest.h>

#include "phase1/classic/tests/Phase1TestSupport.h"

namespace codrovan::testing {
namespace {

TEST_F(Phase1Test, ConditionalCompilationDecidesWhatIsDeclared) {
    int32_t proj = AddProject(VBVersionCode::VB6);
    int32_t file = AddSource("modPlatform.bas", proj);
    Analyze(file);

    // Only the live branch declares: the kernel32 function and the second LogLine.
    int32_t declares = 0;
    for (const ProcRecord& proc : Procs()) declares += proc.IsDeclare ? 1 : 0;
    EXPECT_EQ(declares, 1);
    const ProcRecord* tick = FindProc(u"GetTickCount");
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->DeclLine, 6);
    EXPECT_EQ(Files()[tick->DllFileNr()].ModuleName, u"kernel32");
    const ProcRecord* log = FindProc(u"LogLine");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->DeclLine, 15);
    EXPECT_EQ(Procs().Count(), 3);
    // Dead lines are counted: the file keeps all its lines, and their comments are handled.
    EXPECT_EQ(Files()[file].LineCount, 19);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].lineNr, 15);
    EXPECT_EQ(services.compCond->Statistics().IfDirectiveCount, 2);
}

}  // namespace
}  // namespace codrovan::testing
