// The icon slots the shared fixtures reach after a real analysis: the Inventory group (VB6, two
// projects) and the Toolbox project with its type library and DLLs; and the Slots group beside
// these tests (fixtures/make-slots.py) for the rows those two do not reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/tools/Images.h"

namespace codrovan {
namespace {

// `rel` is below the shared fixtures, or below the source root when it starts with "/".
void Analyze(const std::string& rel) {
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    std::string root =
        std::string(CODROVAN_SOURCE_ROOT) + (rel.starts_with('/') ? "" : "/testsupport/fixtures/");
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(root + rel), false, host), AnalysisStartResult::Completed);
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

// The module-level identifier of that name.
const IdentRecord* Ident(std::u16string_view name) {
    for (int32_t i = 1; i <= Idents().Count(); ++i)
        if (Idents()[i].Name == name) return &Idents()[i];
    return nullptr;
}

// The Slots inputs, each analysed once in the order of the rows: a group of an ActiveX DLL and a
// Windows program with their workspace files, a project of the old 16-bit IDE whose module was
// saved in its binary format, a group of Excel workbooks, a Word document and a folder of loose
// files.
TEST(ImagesAnalysisTest, SlotsInputs) {
    ScriptedPrompts prompts;
    // A project's node, and the picture that stands for its project file.
    enum class Of { Project, ProjectFile, File, Proc, Ident };
    struct Row {
        std::string input;
        Of of;
        std::u16string_view file, name;
        int32_t slot;
    };
    const std::string group = "Slots.vbg", office = "Office/Office.vbg";
    std::string analysed;
    for (const Row& r : std::vector<Row>{
             {group, Of::Project, u"App.vbp", u"", 13},
             {group, Of::Project, u"Parts.vbp", u"", 15},  // an ActiveX DLL
             {group, Of::File, u"Parts.vbp", u"", 15},
             {group, Of::File, u"Parts.vbw", u"", 43},  // the workspace the IDE keeps beside a project
             {group, Of::File, u"App.vbw", u"", 43},
             {group, Of::File, u"modGone.bas", u"", 97},   // listed, but not on disk
             {group, Of::File, u"mdiShell.frm", u"", 46},  // an MDI form nothing shows
             {group, Of::File, u"clsMeter.cls", u"",
              52},  // a public class of the DLL: dead unless used outside
             {group, Of::Proc, u"clsMeter.cls", u"Changed", 84},  // an event that only dead code raises
             {group, Of::Proc, u"clsMeter.cls", u"Reading", 78},
             {group, Of::Proc, u"clsMeter.cls", u"Bump", 58},
             {group, Of::Ident, u"", u"START_CAPTION", 118},  // a public constant the start form reads
             {group, Of::Ident, u"", u"SLOT_COUNT", 139},  // one only a class left to outside callers reads
             {"Old/OLD.MAK", Of::File, u"OLD.BAS", u"", 142},
             {office, Of::File, u"Office.vbg", u"", 100},
             {office, Of::File, u"ThisWorkbook.cls", u"", 105},
             {office, Of::File, u"Book.vbp", u"", 14},
             {"Office/Letter/Letter.vbp", Of::File, u"ThisDocument.cls", u"", 108},
             {"Loose", Of::Project, u"modLoose.bas", u"", 1},  // a folder project
             {"Loose", Of::ProjectFile, u"modLoose.bas", u"", 13},
         }) {
        if (r.input != analysed) Analyze("/windows/tools/tests/fixtures/Slots/" + (analysed = r.input));
        int32_t slot = 0;
        switch (r.of) {
            case Of::Project:
            case Of::ProjectFile:
                slot = Images::GetDazavazImage(Files()[FileNr(r.file)].ProjNr, r.of == Of::ProjectFile);
                break;
            case Of::File:
                slot = Images::GetFileImage(FileNr(r.file));
                break;
            case Of::Proc:
                slot = Images::GetProcImage(ProcNr(r.file, r.name));
                break;
            case Of::Ident:
                ASSERT_NE(Ident(r.name), nullptr) << ToUtf8(r.name);
                slot = Images::GetIdentImage(*Ident(r.name));
                break;
        }
        EXPECT_EQ(slot, r.slot) << r.input << " " << ToUtf8(r.file) << " " << ToUtf8(r.name);
    }
    EXPECT_EQ(Projs()[Files()[FileNr(u"modLoose.bas")].ProjNr].Type, DazavazType::Folder);
}

}  // namespace
}  // namespace codrovan
