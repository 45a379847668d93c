// The phase-1 services of the program: comments of an analysis (Rem is reported, directives go to
// the analysis's own directives) and the objects each analysis context makes for itself.
#include <gtest/gtest.h>

#include <string>

#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisPhase1Services.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/CommentDirectives.h"
#include "platform/InternalFault.h"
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
    } catch (const InternalFault& e) {
        EXPECT_FALSE(e.Source().empty());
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

// A library search that counts the searches it is asked for and finds every DLL in one folder.
class CountedLibraries : public DefaultLibraryServices {
  public:
    std::u16string FindDLL(const std::u16string& dllName, const std::u16string& startFolder) override {
        ++searches;
        return startFolder + u"/" + dllName + u".dll";
    }
    int searches = 0;
};

// Each library a project declares is searched for once per analysis however often its Declares
// name it; another spelling, another folder and the next analysis search again.
TEST(AnalysisPhase1ServicesSearches, EachDeclaredLibrarySearchedOncePerAnalysis) {
    RecordingProblemStore problems;
    for (const int declares : {1, 4, 16, 64}) {
        FreshAnalysisContext context;
        CountedLibraries libraries;
        AnalysisPhase1Services services{&problems, libraries};
        for (int i = 0; i < declares; ++i)
            EXPECT_EQ(services.FindDLL(u"kernel32", u"/src/app"), u"/src/app/kernel32.dll");
        EXPECT_EQ(libraries.searches, 1) << declares << " Declares";
        EXPECT_EQ(services.FindDLL(u"Kernel32", u"/src/app"), u"/src/app/Kernel32.dll");
        EXPECT_EQ(services.FindDLL(u"kernel32", u"/src/other"), u"/src/other/kernel32.dll");
        EXPECT_EQ(libraries.searches, 3);
        {
            FreshAnalysisContext next;
            services.FindDLL(u"kernel32", u"/src/app");
            EXPECT_EQ(libraries.searches, 4);
        }
    }
}

}  // namespace
}  // namespace codrovan
