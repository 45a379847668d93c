// The phase-1 services of the program: comments of an analysis (Rem is reported, directives go to
// the analysis's own directives) and the objects each analysis context makes for itself.
#include <gtest/gtest.h>

#include <string>

#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisPhase1Services.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/CommentDirectives.h"
#include "platform/VBError.h"
#include "readers/projects/LibraryServices.h"
#include "tables/AnalysisContext.h"
#include "tables/rules/RecordingProblemStore.h"

namespace codrovan {
namespace {

class AnalysisPhase1ServicesTest : public ::testing::Test {
  protected:
    FreshAnalysisContext context;
    RecordingProblemStore problems;
    DefaultLibraryServices libraries;
    AnalysisPhase1Services services{&problems, libraries};
};

TEST_F(AnalysisPhase1ServicesTest, RemCommentsAreReported) {
    services.HandleComment(u"REM old style", 1, 2, 3, true);
    services.HandleComment(u"' new style", 1, 2, 4, true);
    services.HandleComment(u"Remark", 1, 2, 5, false);
    ASSERT_EQ(problems.records.size(), 2u);
    EXPECT_EQ(problems.records[0].kind, 316);
    EXPECT_EQ(problems.records[0].lineNr, 3);
    EXPECT_EQ(problems.records[1].lineNr, 5);
}

// A context nobody made the objects for has none: comments are parsed into nothing, and a "#" line
// is an internal error rather than a branch taken blindly.
TEST_F(AnalysisPhase1ServicesTest, AContextWithoutObjectsHasNone) {
    EXPECT_EQ(CurrentCommentDirectives(), nullptr);
    EXPECT_EQ(CurrentCompCond(), nullptr);
    services.HandleComment(u"' $ used", 1, 0, 10, true);
    try {
        services.HandleCompilerDirective(u"#If A Then", 1, 1, false);
        FAIL() << "no internal error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 51);
    }
}

TEST_F(AnalysisPhase1ServicesTest, CommentsGoToTheDirectivesOfTheCurrentAnalysis) {
    AnalysisObjects::Make(problems);
    ASSERT_NE(CurrentCommentDirectives(), nullptr);
    ASSERT_NE(CurrentCompCond(), nullptr);
    EXPECT_EQ(AnalysisObjects::Current().problems, &problems);
    services.HandleComment(u"' $ used", 1, 0, 10, true);
    ASSERT_EQ(CurrentCommentDirectives()->Pending().size(), 1u);
    EXPECT_EQ(CurrentCommentDirectives()->Pending()[0].StartLine, 10);

    // Fresh objects (emptied tables) forget the directives of the earlier ones.
    AnalysisObjects::Make(problems);
    EXPECT_TRUE(CurrentCommentDirectives()->Pending().empty());
}

// Each context has objects of its own: a second analysis never sees the first one's.
TEST_F(AnalysisPhase1ServicesTest, EachContextHasItsOwnObjects) {
    AnalysisObjects::Make(problems);
    CommentDirectives* outer = CurrentCommentDirectives();
    CompCond* outerConditions = CurrentCompCond();
    {
        FreshAnalysisContext second;
        EXPECT_EQ(CurrentCommentDirectives(), nullptr);
        RecordingProblemStore other;
        AnalysisObjects::Make(other);
        EXPECT_NE(CurrentCommentDirectives(), outer);
        EXPECT_NE(CurrentCompCond(), outerConditions);
        services.HandleComment(u"' $ used", 1, 0, 7, true);
        EXPECT_EQ(CurrentCommentDirectives()->Pending().size(), 1u);
    }
    EXPECT_EQ(CurrentCommentDirectives(), outer);
    EXPECT_TRUE(outer->Pending().empty());
}

}  // namespace
}  // namespace codrovan
