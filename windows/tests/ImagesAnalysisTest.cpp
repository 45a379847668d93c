// The icon slots the shared fixtures reach after a real analysis: the Inventory group (VB6, two
// projects) and the Toolbox project with its type library and DLLs.
#include <gtest/gtest.h>

#include <string>

#include "analysis/driver/Analysis1.h"
#include "analysis/driver/AnalysisSetup.h"
#include "analysis/phase1/AnalysisState.h"
#include "database/Tables.h"
#include "platform/Utf.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/Images.h"

namespace codrovan {
namespace {

void Analyze(const std::string& rel) {
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(
                  FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + rel), false, host),
              AnalysisStartResult::Completed);
}

bool EndsWith(const std::u16string& text, std::u16string_view tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int32_t FileNr(std::u16string_view tail) {
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (EndsWith(Files()[f].Path, tail)) return f;
    return 0;
}

// The first procedure of that name in the file, of the property kind given.
int32_t ProcNr(std::u16string_view fileTail, std::u16string_view name,
               PropertyKind kind = PropertyKind::None) {
    int32_t file = FileNr(fileTail);
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].FileNr == file && Procs()[p].Name == name && Procs()[p].PropertyKind == kind) return p;
    return 0;
}

TEST(ImagesAnalysisTest, InventoryGroup) {
    ScriptedPrompts prompts;
    Analyze("Inventory/Inventory.vbg");
    EXPECT_EQ(Images::GetDazavazImage(0, false), 13);
    EXPECT_EQ(Images::GetDazavazImage(1, false), 13);  // Stock, a Windows program
    EXPECT_EQ(Images::GetDazavazImage(2, false), 17);  // Gadgets, an ActiveX control project
    EXPECT_EQ(Images::GetFileImage(FileNr(u"Inventory.vbg")), 95);
    EXPECT_EQ(Images::GetFileImage(FileNr(u"Gadgets.vbp")), 17);
    // Files the analysis found dead show the dead picture of their kind.
    EXPECT_EQ(Images::GetFileImage(FileNr(u"frmMain.frm")), 45);
    EXPECT_EQ(Images::GetFileImage(FileNr(u"frmMain.frx")), 23);
    EXPECT_EQ(Images::GetFileImage(FileNr(u"ctlGauge.ctl")), 51);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"frmMain.frm", u"OldRefresh")), 58);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"clsOrder.cls", u"Quantity", PropertyKind::Let)), 60);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"clsOrder.cls", u"Quantity", PropertyKind::Get)), 61);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"modStock.bas", u"GetTickCount")), 67);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"modShared.bas", u"IsBetween")), 59);
}

TEST(ImagesAnalysisTest, ToolboxLibraries) {
    ScriptedPrompts prompts;
    Analyze("Toolbox/Toolbox.vbp");
    int32_t nameGet = ProcNr(u"Gauges.tlb", u"Name", PropertyKind::Get);
    EXPECT_EQ(Images::GetProcImage(nameGet), 90);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"Gauges.tlb", u"Name", PropertyKind::Let)), 89);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"Gauges.tlb", u"Moved")), 91);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"modTally.bas", u"Tally02")), 66);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"modTools.bas", u"ToolName")), 67);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"Tally.dll", u"ToolCount")), 38);
    EXPECT_EQ(Images::GetFileImage(FileNr(u"Gauges.tlb")), 56);
    EXPECT_EQ(Images::GetFileImage(FileNr(u"Toolbox.res")), 22);
    // Before the analysis is complete the unused type-library members are already faded, the
    // dead Declare shows live.
    AnalysisState().AnalysisPhase = 1;
    EXPECT_EQ(Images::GetProcImage(nameGet), 90);
    EXPECT_EQ(Images::GetProcImage(ProcNr(u"modTally.bas", u"Tally02")), 36);
    EXPECT_EQ(Images::GetFileImage(FileNr(u"Gauges.tlb")), 20);
    AnalysisState().AnalysisPhase = 2;
}

}  // namespace
}  // namespace codrovan
