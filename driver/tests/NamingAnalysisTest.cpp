// Name statistics through the real wiring: fixture projects analysed by the driver as the program
// does (phase 1 fills the tables), then the metrics and the Dictionary computed from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/naming/Naming.h"
#include "passes/naming/tests/NamingTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

class NamingAnalysisTest : public NamingTest {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    void SetUp() override {
        NamingTest::SetUp();
        analysis_.emplace();
    }
    void TearDown() override {
        analysis_.reset();
        NamingTest::TearDown();
    }
    void Analyze(const std::u16string& path) {
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(path, false, host), AnalysisStartResult::Completed);
        // A note of framework references not found (no mono reference assemblies) is no error.
        for (const AnalysisErrorRecord& error : AnalysisState().Errors)
            ASSERT_TRUE(error.Text.starts_with(u"Referenced .NET assemblies not found: "))
                << ToUtf8(error.Text);
    }
    bool Printed(const std::string& row) const {
        return std::find(calls.begin(), calls.end(), row) != calls.end();
    }
};

TEST_F(NamingAnalysisTest, ClassicProjectMetricsAndDictionary) {
    Analyze(FromUtf8(CODROVAN_SOURCE_ROOT "/passes/naming/tests/fixtures/Shop/Shop.vbp"));
    Naming metrics(*CurrentCompCond());
    metrics.CalculateMetrics();
    // Handlers and their parameters stay out; Get and Let count once; the control array once.
    EXPECT_EQ(metrics.GroupCount(NameGroup::Procedures), 2);   // Compute, Items
    EXPECT_EQ(metrics.GroupCount(NameGroup::Parameters), 2);   // Amount, NewValue
    EXPECT_EQ(metrics.GroupCount(NameGroup::Controls), 2);     // txtName, cmdItem
    EXPECT_EQ(metrics.GroupCount(NameGroup::Constants), 2);    // MAX_ITEMS, kRate
    EXPECT_EQ(metrics.GroupCount(NameGroup::OtherNames), 10);  // with DEBUGMODE and TRACING
    EXPECT_EQ(metrics.TotalNames(), 23);
    EXPECT_EQ(metrics.UniqueNames(), 22);
    EXPECT_DOUBLE_EQ(metrics.LENP, 6.0);
    EXPECT_DOUBLE_EQ(metrics.LENV, 6.4);
    EXPECT_DOUBLE_EQ(metrics.LENC, 7.0);
    EXPECT_DOUBLE_EQ(metrics.LEN_metric, 130.0 / 23);

    Naming dictionary(*CurrentCompCond());
    dictionary.ReportDictionary();
    for (const char* row :
         {"TablePrint(0|Form_Load|Sub|Pvt|3|frmShop)",
          "TablePrint(0|Index|Param|Loc|7|frmShop.cmdItem_Click)",
          "TablePrint(0|Items|Get|Pub|5|clsCart.cls)", "TablePrint(0|Items|Let|Pub|9|clsCart.cls)",
          "TablePrint(0|cmdItem|Ctrl|Fri|-|frmShop)", "TablePrint(0|TRACING|#Const|Pvt|-|modShop)",
          "TablePrint(0|DEBUGMODE|#Const|Fri|-|Shop.vbp)", "TablePrint(0|Shop|||-|Shop.vbp)",
          "TablePrint(0|Red|EnumC|Pub|8|modShop)", "TablePrint(0|frmShop|Form|Fri|1|frmShop)"})
        EXPECT_TRUE(Printed(row)) << row;
    EXPECT_FALSE(Printed("TablePrint(0|PFr|Protected Friend|0)"));
}

TEST_F(NamingAnalysisTest, NetPropertyOnceAndProtectedScopes) {
    Analyze(FromUtf8(CODROVAN_SOURCE_ROOT "/passes/naming/tests/fixtures/NetShapes/NetShapes.vbproj"));
    Naming metrics(*CurrentCompCond());
    metrics.CalculateMetrics();
    EXPECT_EQ(metrics.GroupCount(NameGroup::Procedures), 2);  // Area, Grow
    Naming dictionary(*CurrentCompCond());
    dictionary.ReportDictionary();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("TablePrint(0|Area|", 0) == 0; }),
              1);
    EXPECT_TRUE(Printed("TablePrint(0|Area|Proper|Pub|4|Shape)"));
    EXPECT_TRUE(Printed("TablePrint(0|Grow|Sub|PFr|13|Shape)"));
    EXPECT_TRUE(Printed("TablePrint(0|Sides|Const|PFr|17|Shape)"));
    EXPECT_TRUE(Printed("TablePrint(0|PFr|Protected Friend|2)"));
}

TEST_F(NamingAnalysisTest, ALineNumberOfFiveDigitsWidensTheLineColumn) {
    testing::ScratchDir dir;
    {
        std::ofstream vbp(dir.Native("Far.vbp"), std::ios::binary);
        vbp << "Type=Exe\r\nModule=modFar; modFar.bas\r\nName=\"Far\"\r\n";
        std::ofstream bas(dir.Native("modFar.bas"), std::ios::binary);
        bas << "Attribute VB_Name = \"modFar\"\r\n";
        // Lines count from the start of the code, after the attributes.
        for (int line = 1; line < 12345; ++line) bas << "' filler\r\n";
        bas << "Public gFar As Long\r\n";
    }
    Analyze(FromUtf8(dir.Native("Far.vbp")));
    Naming dictionary(*CurrentCompCond());
    dictionary.ReportDictionary();
    EXPECT_TRUE(Printed("TableStart(0|32L,6L,3L,5R,34L)"));
    EXPECT_TRUE(Printed("TablePrint(0|gFar|Dim|Pub|12345|modFar)"));
}

}  // namespace
}  // namespace codrovan
