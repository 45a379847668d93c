/*
 * Tests how the procedure and module tables grow and what their records hold afterwards. The
 * tables are shared by the whole process, so the fixture empties them before and after each test
 * and starts with one VB6 file holding one module. The tests then add records up to and past the
 * growth points and compare counts, capacities and fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "database/ANALYSIS2.h"
#include "database/FileModule.h"
#include "database/ProcModule.h"
#include "database/Tables.h"
#include "database/modPhysModule.h"

using namespace codrovan;

namespace {

class ProcTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAnalysisTables();
        file_ = FileModule::AddFile(u"/p/Module1.bas", FileKind::Module);
        Files()[file_].VBVersion = VBVersionCode::VB6;
        Files()[file_].CodeParsed = true;
        module_ = modPhysModule::AddVBModule(u"Module1", file_, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                             ScopeLevel::Public, u"", u"");
    }
    void TearDown() override { ResetAnalysisTables(); }

    int32_t file_ = 0, module_ = 0;
};

TEST_F(ProcTableTest, CapacityGrowsInTheStepsOfTheTable) {
    EXPECT_EQ(Procs().Capacity(), 1000);
    std::vector<std::pair<int32_t, int32_t>> growths;  // count at growth, new capacity
    int32_t before = Procs().Capacity();
    for (int32_t i = 1; i <= 11000; ++i) {
        ASSERT_EQ(ANALYSIS2::AddProc(), i);
        if (Procs().Capacity() != before) growths.emplace_back(i, Procs().Capacity());
        before = Procs().Capacity();
        // Record 997 is the last one that fits before the first growth.
        if (i == 997) {
            EXPECT_EQ(Procs().Capacity(), 1000);
        }
        if (i == 998) {
            EXPECT_EQ(Procs().Capacity(), 1998);
        }
    }
    // The table grows when the new record would leave just two free places, and the new capacity
    // is that record's number plus the step: 998 + 1000 = 1998, then 1996 + 1000 = 2996. The
    // eleventh growth uses the larger step, 10978 + 10000 = 20978.
    ASSERT_EQ(growths.size(), 11u);
    EXPECT_EQ(growths[0], std::make_pair(998, 1998));
    EXPECT_EQ(growths[1], std::make_pair(1996, 2996));
    EXPECT_EQ(growths[8], std::make_pair(8982, 9982));
    EXPECT_EQ(growths[9], std::make_pair(9980, 10980));    // still 1000 below 10000 records
    EXPECT_EQ(growths[10], std::make_pair(10978, 20978));  // 10000 from 10000 records on
    EXPECT_EQ(Procs()[11000].Name, u"");
    Procs().Reset();
    EXPECT_EQ(Procs().Capacity(), 1000);
    EXPECT_EQ(Procs().Count(), 0);
}

TEST_F(ProcTableTest, AddVBModuleDoublesTheTableAt257) {
    // SetUp has added module 1, so starting at 2 fills the 256 places exactly and the next record
    // forces the doubling.
    for (int32_t i = 2; i <= 256; ++i)
        modPhysModule::AddVBModule(u"M", file_, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                   ScopeLevel::Public, u"", u"");
    EXPECT_EQ(VBModules().Count(), 256);
    EXPECT_EQ(VBModules().Capacity(), 256);
    int32_t nr = modPhysModule::AddVBModule(u"Last", file_, module_, ModuleKind::Class, ScopeLevel::Public,
                                            ScopeLevel::Friend, u"{G}", u"help");
    EXPECT_EQ(nr, 257);
    EXPECT_EQ(VBModules().Capacity(), 512);
    // The first record must survive the move to the larger table.
    EXPECT_EQ(VBModules()[1].Name, u"Module1");
    EXPECT_EQ(VBModules()[257].Parent, module_);
    EXPECT_EQ(VBModules()[257].Guid, u"{G}");
    EXPECT_EQ(VBModules()[257].DefaultScope, ScopeLevel::Friend);
}

}  // namespace
