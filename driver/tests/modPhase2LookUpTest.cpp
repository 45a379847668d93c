// The keyword table of the global name lookup table, and the table's hooks in the analysis
// driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

constexpr int32_t kKeyword = modPhase2LookUp::kKeywordResultType;

class KeywordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const VBVersionCode version : {VBVersionCode::VB6, VBVersionCode::VB2005}) {
            ProjRecord proj;
            proj.Name = u"P" + FromUtf8(std::to_string(Projs().Count() + 1));
            proj.VBVersion = version;
            Projs().Append(std::move(proj));
        }
        NameLookUp& table = modPhase2LookUp::NewGlobalNameLookUp();
        table.Init(1024);
        modPhase2LookUp::AddKeywords();
        table.Sort();
    }
    void TearDown() override { modPhase2LookUp::ReleaseGlobalNameLookUp(); }

    // The keyword number of a word in scope 1, 0 when it is none.
    static int32_t Keyword(std::u16string_view word) {
        NameLookUp& table = *modPhase2LookUp::GlobalNameLookUp();
        int32_t number = 0, type = 0;
        if (!table.Locate(word) || !table.LookUp(1, 0, number, type, kKeyword)) return 0;
        EXPECT_EQ(type, kKeyword);
        return number;
    }
};

TEST_F(KeywordTest, OnIsAStatementKeywordBeforeItIsAQueryWord) {
    EXPECT_EQ(Keyword(u"on"), 34);
    NameLookUp& table = *modPhase2LookUp::GlobalNameLookUp();
    EXPECT_EQ(table.LookUpAllCount(1, 0, 256), 2);
    const auto all = table.LookUpAll(1, 0, 256);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].RefNr, 34);
    EXPECT_EQ(all[1].RefNr, 309);
}

TEST_F(KeywordTest, WordsGiveTheirNumbers) {
    for (const char16_t* word : {u"curdir", u"environ", u"format", u"hex", u"lcase", u"left", u"ltrim",
                                 u"oct", u"right", u"rtrim", u"space", u"str", u"trim", u"ucase"})
        EXPECT_EQ(Keyword(word), 43) << ToUtf8(word);
    const struct {
        const char16_t* word;
        int32_t number;
    } cases[] = {
        {u"where", 309}, {u"take", 309},   {u"cvdate", 306}, {u"global", 305},   {u"string", 304},
        {u"error", 303}, {u"ANDALSO", 49}, {u"OrElse", 50},  {u"xor", 291},      {u"attribute", 1},
        {u"byte", 324},  {u"ctype", 56},   {u"erl", 88},     {u"Left", 43},      {u"vbcflink", 40},
        {u"move", 0},    {u"me", 0},       {u"forms", 0},    {u"directcast", 0}, {u"goto.", 32},
    };
    for (const auto& c : cases) EXPECT_EQ(Keyword(c.word), c.number) << ToUtf8(c.word);
}

TEST_F(KeywordTest, ProjectNamesAndDotNetConversions) {
    NameLookUp& table = *modPhase2LookUp::GlobalNameLookUp();
    const struct {
        const char16_t* word;
        int32_t classic, net;  // the number at scope 3 of project 1 (VB6) and project 2 (VB 2005)
    } cases[] = {
        {u"activeform", 54, 54}, {u"forms", 55, 55},  {u"ctype", 0, 56},
        {u"directcast", 0, 57},  {u"trycast", 0, 58},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(table.Locate(c.word)) << ToUtf8(c.word);
        for (const int32_t proj : {1, 2}) {
            int32_t number = 0, type = 0;
            table.LookUp(3, proj, number, type, kKeyword);
            EXPECT_EQ(number, proj == 1 ? c.classic : c.net) << ToUtf8(c.word) << " in project " << proj;
        }
    }
}

// The analysis replaces a table whose build was stopped by an empty, sorted one, and emptying the
// analysis releases it. The user presses Stop during a yield after the files were read and named.
TEST(Phase2LookUpHooks, StoppedBuildLeavesAnEmptySortedTableAndClearingReleasesIt) {
    RecordingProblemStore problems;
    ScriptedPrompts prompts;
    ScopedUserPrompts install(prompts);
    AnalysisSetupOptions options;
    options.Problems = &problems;
    FreshAnalysis analysis(options);
    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();

    ProjRecord record;
    record.Name = u"P";
    record.VBVersion = VBVersionCode::VB6;
    const int32_t proj = Projs().Append(std::move(record));
    const int32_t file = FileModule::AddFile(
        FromUtf8(CODROVAN_SOURCE_ROOT "/driver/tests/fixtures/driver/Walk/m2.bas"), FileKind::Module);
    Files()[file].VBVersion = VBVersionCode::VB6;
    Files()[file].Selected = true;
    ProjModule::AddFileToDazavaz(file, proj);
    modPhase2LookUp::NewGlobalNameLookUp().AddName(u"stale", 0, 1, 1, 1);
    struct StopOnceNamed : AnalysisProgress {
        int32_t file = 0;
        void Yield() override {
            if (!Files()[file].ShortName.empty()) AnalysisState().StopRequested = true;
        }
        void ShowStatus(const std::u16string&) override {}
    } stop;
    stop.file = file;
    RecordingGauge gauge;
    {
        ScopedRunProgress stopping(stop);
        ANALYSIS2::RunPhase1(&gauge);
    }

    NameLookUp* table = modPhase2LookUp::GlobalNameLookUp();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RawCount(), 0);
    EXPECT_EQ(table->NameCount(), 0);
    EXPECT_FALSE(table->Locate(u"stale"));

    ANALYSIS2::ClearMemory();
    EXPECT_EQ(modPhase2LookUp::GlobalNameLookUp(), nullptr);
    AnalysisState() = AnalysisStateRecord();
}

}  // namespace
}  // namespace codrovan
