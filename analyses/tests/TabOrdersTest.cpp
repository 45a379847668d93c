#include <gtest/gtest.h>

#include <string>

#include "analyses/TabOrders.h"
#include "analyses/tests/AnalysesTestSupport.h"

namespace codrovan {
namespace {

TEST(TabOrders, AppendListItem) {
    std::u16string list;
    TabOrders::AppendListItem(list, u"a->b");
    EXPECT_EQ(list, u"a->b");
    TabOrders::AppendListItem(list, u"...");
    EXPECT_EQ(list, u"a->b, ...");
}

class TabOrdersAnalysis : public testing::AnalysedFixture {};

TEST_F(TabOrdersAnalysis, FormsOfTheFixtureProject) {
    Analyze(CODROVAN_FIXTURES "/TabOrder/TabOrder.vbp");
    const struct {
        const char16_t* file;
        const char16_t* findings;
    } cases[] = {
        {u"frmOne.frm", u""},      // one control
        {u"frmNoTab.frm", u""},    // a line and an image: nothing has a TabIndex
        {u"frmStrip.frm", u""},    // a tab strip hides the order of its pages
        {u"frmRow.frm", u""},      // left to right: only the wrap-around goes back, the farthest
        {u"frmBackRow.frm", u""},  // two controls right to left: the one step back is the farthest
        // The step up from C to B is listed: the wrap-around from D to the top is farther.
        {u"frmStepUp.frm", u"txtC->txtB"},
        // Two steps back as far: the first stays the farthest, the second is listed.
        {u"frmEqual.frm", u"txtB->txtA"},
        // On a right-to-left form a visit from the right gives nothing, one from the left findings.
        {u"frmRtlBack.frm", u""},
        {u"frmRtlForward.frm", u"txtM->txtR"},
        // Labels with access keys lead to the box right of them or below them.
        {u"frmLabelsFine.frm", u""},
        // ... elsewhere they are listed; a label without mnemonics or without "&" is not tested.
        {u"frmLabelsElse.frm", u"lblName->txtCity"},
        // A frame with an access key followed by a control outside it; a frame without one is not
        // tested.
        {u"frmFrame.frm", u"fraAddress doesn't precede children"},
        // A picture box holding a button needs no access key.
        {u"frmPicture.frm", u"picTools doesn't precede children"},
        {u"frmMany.frm", u"txtRow(3)->txtRow(2), txtRow(2)->txtRow(1), txtRow(1)->txtRow(0), ..."},
        {u"ctlShown.ctl", u"txtMiddle->txtHigh"},
    };
    for (const auto& c : cases) {
        const int32_t fileNr = FileNamed(c.file);
        ASSERT_NE(fileNr, 0) << ToUtf8(c.file);
        EXPECT_EQ(ToUtf8(TabOrders::CheckTabOrder(fileNr)), ToUtf8(c.findings)) << ToUtf8(c.file);
    }
    EXPECT_EQ(TabOrders::CheckTabOrder(0), u"");
}

}  // namespace
}  // namespace codrovan
