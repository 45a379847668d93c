// The special analyses (tab orders, API handles) through the real wiring: the fixture projects of
// analyses/ analysed by the driver as the program does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver/tests/AnalysedFixture.h"
#include "passes/findings/APIHandles.h"
#include "passes/findings/TabOrders.h"
#include "platform/Utf.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"

namespace codrovan {
namespace {

const std::string kAnalysesFixtures = CODROVAN_SOURCE_ROOT "/passes/findings/tests/fixtures";
const std::string kHandles = kAnalysesFixtures + "/Handles";

class TabOrdersAnalysis : public testing::AnalysedFixture {};

TEST_F(TabOrdersAnalysis, FormsOfTheFixtureProject) {
    Analyze(kAnalysesFixtures + "/TabOrder/TabOrder.vbp");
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

class APIHandlesAnalysis : public testing::AnalysedFixture {
  protected:
    static int32_t ProcNamed(std::u16string_view module, std::u16string_view name) {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
            const ProcRecord& proc = Procs()[nr];
            if (proc.Name == name && VBModules().IsValid(proc.VBModuleNr) &&
                VBModules()[proc.VBModuleNr].Name == module)
                return nr;
        }
        return 0;
    }
    // The module-level identifier of that name, or the local of the procedure: (target kind, number).
    static std::pair<int32_t, int32_t> IdentNamed(std::u16string_view name, std::u16string_view proc = {}) {
        if (proc.empty()) {
            for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
                if (Idents()[nr].Name == name) return {static_cast<int32_t>(TargetKind::Ident), nr};
            return {0, 0};
        }
        const int32_t procNr = ProcNamed(u"modHandles", proc);
        for (int32_t nr = 1; nr <= LocalIdents().Count(); ++nr)
            if (LocalIdents()[nr].Name == name && LocalIdents()[nr].ProcNr == procNr)
                return {static_cast<int32_t>(TargetKind::LocalIdent), nr};
        return {0, 0};
    }
    static const IdentRecord& Ident(std::pair<int32_t, int32_t> target) {
        return target.first == static_cast<int32_t>(TargetKind::Ident) ? Idents()[target.second]
                                                                       : LocalIdents()[target.second];
    }
    // The kinds of the references to the identifier on one line, in table order.
    static std::vector<int32_t> KindsAt(std::pair<int32_t, int32_t> target, int32_t line) {
        std::vector<int32_t> kinds;
        for (int32_t nr = 1; nr <= XRefs().Count(); ++nr) {
            const XRefRecord& ref = XRefs()[nr];
            if (ref.TargetKind == target.first && ref.TargetNr == target.second && ref.LineNr == line)
                kinds.push_back(ref.Kind);
        }
        return kinds;
    }
    // Lines count as the IDE shows them: the Attribute line at the top of the module is hidden.
    int32_t Line(const std::string& text) const { return LineOf(kHandles + "/modHandles.bas", text) - 1; }
};

constexpr int32_t kRead = static_cast<int32_t>(ReferenceKind::Read);
constexpr int32_t kWriteHandle = static_cast<int32_t>(ReferenceKind::WriteHandle);
constexpr int32_t kRelease = static_cast<int32_t>(ReferenceKind::Release);

TEST_F(APIHandlesAnalysis, DeclaresGetTheirCodesAndSentences) {
    Analyze(kHandles + "/Handles.vbp");
    const struct {
        const char16_t *module, *name;
        int32_t code;
        const char16_t* text;
    } cases[] = {
        {u"modHandles", u"GetDC", 0x105, u"Return common Device Context handle"},       // Lib "USER32.DLL"
        {u"modHandles", u"ReleaseDC", 0x205, u"Release common Device Context handle"},  // Lib "User32"
        {u"modHandles", u"SetClipboardData", 0x216, u"Release any handle"},             // Lib "user32"
        {u"modHandles", u"DeleteDC", 0x204, u"Release private Device Context handle"},
        {u"modHandles", u"CreateSolidBrush", 0x102, u"Return Brush handle"},
        {u"modHandles", u"MakeFont", 0x106, u"Return Font handle"},  // Alias "CreateFontA"
        {u"modHandles", u"DeleteObject", 0x215, u"Release GDI object handle"},
        {u"modHandles", u"GlobalReAlloc", 0x314, u"Release and return global memory handle"},
        {u"modPrinter", u"DeleteObject", 0, u""},  // another library's DeleteObject
        {u"modHandles", u"PaintWindow", 0, u""},
    };
    for (const auto& c : cases) {
        const int32_t procNr = ProcNamed(c.module, c.name);
        ASSERT_NE(procNr, 0) << ToUtf8(c.name);
        EXPECT_EQ(Procs()[procNr].HandleKind, c.code) << ToUtf8(c.name);
        EXPECT_EQ(APIHandles::GetProcFunctionalityText(procNr), c.text) << ToUtf8(c.name);
    }
}

TEST_F(APIHandlesAnalysis, ReleasesThatDoNotFitTheHandleBecomeReads) {
    Analyze(kHandles + "/Handles.vbp");
    const auto window = IdentNamed(u"mhDCWindow");
    const auto lost = IdentNamed(u"mhDCLost");
    const auto brush = IdentNamed(u"mhBrush");
    const auto picture = IdentNamed(u"mhPicture");
    const auto buffer = IdentNamed(u"mhBuffer");
    const auto memory = IdentNamed(u"hMem", u"ResizeBuffer");
    ASSERT_NE(memory.second, 0);
    ASSERT_NE(window.second, 0);
    EXPECT_EQ(Ident(window).HandleKind, 5);
    EXPECT_EQ(Ident(lost).HandleKind, 5);
    EXPECT_EQ(Ident(brush).HandleKind, 2);
    EXPECT_EQ(Ident(picture).HandleKind, -1);  // a bitmap and a font
    EXPECT_EQ(Ident(buffer).HandleKind, 0);
    EXPECT_EQ(Ident(memory).HandleKind, 20);

    using V = std::vector<int32_t>;
    EXPECT_EQ(KindsAt(window, Line("mhDCWindow = GetDC(hWnd)")), V{kWriteHandle});
    EXPECT_EQ(KindsAt(window, Line("DeleteDC mhDCWindow")), V{kRead});
    EXPECT_EQ(KindsAt(window, Line("ReleaseDC hWnd, mhDCWindow")), V{kRelease});
    EXPECT_EQ(KindsAt(lost, Line("Call DeleteDC(mhDCLost)")), V{kRead});
    EXPECT_EQ(KindsAt(brush, Line("DeleteObject mhBrush")), V{kRelease});
    EXPECT_EQ(KindsAt(picture, Line("DeleteObject mhPicture")), V{kRead});
    EXPECT_EQ(KindsAt(picture, Line("SetClipboardData CF_BITMAP, mhPicture")), V{kRelease});
    EXPECT_EQ(KindsAt(buffer, Line("GlobalFree mhBuffer")), V{kRead});
    // Reallocation frees the old block and returns the new one.
    EXPECT_EQ(KindsAt(memory, Line("hMem = GlobalReAlloc(")), (V{kWriteHandle, kRelease}));
    EXPECT_EQ(KindsAt(memory, Line("GlobalFree hMem")), V{kRelease});
    // A read keeps no released kind.
    for (int32_t nr = 1; nr <= XRefs().Count(); ++nr) {
        if (XRefs()[nr].Kind == kRead && XRefs()[nr].LineNr == Line("DeleteDC mhDCWindow")) {
            EXPECT_EQ(XRefs()[nr].ExtraNr, 0);
        }
    }
}

}  // namespace
}  // namespace codrovan
