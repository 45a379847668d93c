// The analyzer's command server on the analyses of the shared fixture projects: the move targets
// and their refusals, hello, macro, and ddeexec's exit codes against the running window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/LocalLink.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "tables/Tables.h"
#include "tables/modVBModule.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "vbruntime/Filename.h"
#include "windows/main/DDECommands.h"
#include "windows/main/tests/NoAssemblyFolders.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/DazavazLinks.h"

namespace codrovan {
namespace {

std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + std::string(rel));
}

// A path as a sender writes it in a command: one word as it stands, in quotes when it holds a
// blank (the clone's own folder may hold one).
std::u16string AsSent(const std::u16string& path) {
    return path.find(u' ') == std::u16string::npos ? path : u"\"" + path + u"\"";
}

// A window with the analysis of one fixture project, its server answering.
class Analysed {
  public:
    explicit Analysed(std::string_view project) {
        StartupState::Current().Reset();
        DazavazMainModule::ResetProgramEnd();
        InstallAnalysisServices();
        AnalysisState().ResetInput();
        window.Load();
        window.Show();
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
                dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
        });
        window.StartAnalysis(Fixture(project));
    }
    ~Analysed() {
        window.CloseDazavaz();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DazavazMainModule::ResetProgramEnd();
        StartupState::Current().Reset();
    }
    bool Run(std::u16string_view command) { return window.DDEServer()->LinkExecute(command); }
    std::u16string CurProcName() const { return window.CurProc() ? Procs()[window.CurProc()].Name : u""; }
    std::u16string CurFileName() const {
        return window.CurFile() ? Filename::GetName(Files()[window.CurFile()].Path) : u"";
    }
    Dazavaz window;
};

Prompt Warning(std::u16string text) {
    return Prompt::Message(std::u16string(DDECommands::kErrorTitle), std::move(text),
                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

// Runs ddeexec while the window's event loop serves; its exit code.
int DDEExec(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(CODROVAN_DDEEXEC), arguments);
    process.waitForStarted();
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(10);
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(DDEServer, MoveShowsFilesClassesProceduresAndVariablesOfInventory) {
    ScriptedPrompts prompts;
    Analysed inventory("Inventory/Inventory.vbg");
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    ASSERT_NE(inventory.window.DDEServer(), nullptr);
    EXPECT_TRUE(inventory.window.DDEServer()->Serving());
    EXPECT_FALSE(inventory.window.DDEServer()->isVisible());
    const std::u16string stock = Fixture("Inventory/Stock/");
    struct Case {
        std::u16string command;
        bool accepted;
        std::u16string file, proc;  // what the view shows afterwards (unchanged after a refusal; no
                                    // procedure: the file's declarations section)
        int32_t propertyKind = 0;
    };
    const Case cases[] = {
        {u"move P modData.LoadOrders", true, u"modData.bas", u"LoadOrders"},
        {u"move F frmMain.frm", true, u"frmMain.frm", u""},
        {u"MOVE p MODDATA.loadorders", true, u"modData.bas", u"LoadOrders"},
        // The form another program sends: the file first, then the item.
        {u"Move P " + AsSent(stock + u"modData.bas") + u" modData.LoadOrders", true, u"modData.bas",
         u"LoadOrders"},
        // A quoted file, then the item.
        {u"Move P \"" + stock + u"modData.bas\" modData.LoadOrders", true, u"modData.bas", u"LoadOrders"},
        {u"Move P modReorder.bas modData.LoadOrders", true, u"modData.bas", u"LoadOrders"},
        {u"move P clsOrder.Quantity[Let]", true, u"clsOrder.cls", u"Quantity", 2},
        {u"move P clsOrder.Quantity[Get]", true, u"clsOrder.cls", u"Quantity", 1},
        {u"move P clsOrder clsOrder.quantity [let]", true, u"clsOrder.cls", u"Quantity", 2},
        {u"move P clsOrder.Quantity[Set]", false, u"clsOrder.cls", u"Quantity", 2},
        {u"move P modData.NoSuchProc", false, u"clsOrder.cls", u"Quantity", 2},
        {u"move F moddata", true, u"modData.bas", u""},
        {u"move F \"" + stock + u"frmItem.frm\"", true, u"frmItem.frm", u""},
        {u"move F " + AsSent(stock + u"FRMMAIN.FRM"), true, u"frmMain.frm", u""},
        {u"move F nosuch.bas", false, u"frmMain.frm", u""},
        {u"move C clsOrder", true, u"clsOrder.cls", u""},
        {u"move C modData", false, u"clsOrder.cls", u""},
        {u"move C frmMain", false, u"clsOrder.cls", u""},
        {u"move V modData.gCount%", true, u"modData.bas", u""},
        {u"move V modData.gCount", true, u"modData.bas", u""},
        {u"move V modStock.MaxItems", false, u"modData.bas", u""},
        // A longer target word is taken by its place in "FCPV".
        {u"move FC frmItem.frm", true, u"frmItem.frm", u""},
        {u"move CP clsOrder.cls clsOrder", true, u"clsOrder.cls", u""},
        {u"move PV modData.LoadOrders", true, u"modData.bas", u"LoadOrders"},
        {u"move FCPV frmMain", true, u"frmMain.frm", u""},
        {u"hello", true, u"frmMain.frm", u""},
        {u"hello 210", true, u"frmMain.frm", u""},
        {u"HELLO 211", false, u"frmMain.frm", u""},
        {u"hello 210.5", false, u"frmMain.frm", u""},
        {u"macro Run", false, u"frmMain.frm", u""},
        {u"print", false, u"frmMain.frm", u""},
        {u"activate", true, u"frmMain.frm", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.command));
        EXPECT_EQ(inventory.Run(c.command), c.accepted);
        EXPECT_EQ(inventory.CurFileName(), c.file);
        // A file shown is its declarations section as the current view has it.
        const std::u16string declarations =
            u"(declarations of " + c.file.substr(0, c.file.rfind(u'.')) + u")";
        EXPECT_EQ(inventory.CurProcName(), c.proc.empty() ? declarations : c.proc);
        if (c.propertyKind) {
            EXPECT_EQ(static_cast<int32_t>(Procs()[inventory.window.CurProc()].PropertyKind), c.propertyKind);
        }
    }
    EXPECT_TRUE(prompts.Prompts().empty());
    // Only a wrong target word and a missing file name are told on this side.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(inventory.Run(u"move X a"));
    EXPECT_FALSE(inventory.Run(u"move"));
    EXPECT_FALSE(inventory.Run(u"move P   "));
    prompts.ExpectPrompts({Warning(u"Invalid Move parameter: X"),
                           Warning(u"File name missing in command Move."),
                           Warning(u"File name missing in command Move.")});
    // The tables are being filled or emptied during an analysis: nothing is shown.
    AnalysisState().AnalysisRunning = true;
    EXPECT_FALSE(inventory.Run(u"move P modData.LoadOrders"));
    AnalysisState().AnalysisRunning = false;

    // Other programs' commands through the socket, one at a time: ddeexec's exit codes.
    EXPECT_EQ(DDEExec({"codrovan", "mainwindow", "move P modReorder.bas modData.LoadOrders"}), 0);
    EXPECT_EQ(inventory.CurProcName(), u"LoadOrders");
    EXPECT_EQ(DDEExec({"Codrovan", "MainWindow", "macro x"}), 1);
    EXPECT_EQ(DDEExec({"Flowquill", "MainWindow", "hello"}), 2);
    LocalLink::Server mute;
    ASSERT_EQ(mute.Open("Mute|Topic"), LocalLink::Server::OpenResult::Serving);
    EXPECT_EQ(DDEExec({"mute", "topic", "hello"}), 3);
    EXPECT_EQ(DDEExec({"codrovan"}), 64);

    // Without an analysis every move is refused.
    inventory.window.CloseDazavaz();
    EXPECT_FALSE(inventory.Run(u"move F modData.bas"));
    EXPECT_FALSE(inventory.Run(u"move P modData.LoadOrders"));
    EXPECT_TRUE(inventory.Run(u"hello"));
}

TEST(DDEServer, MoveReachesACustomEventsPartAndAPathWithBlanks) {
    ScriptedPrompts prompts;
    NoAssemblyFolders noAssemblies;
    prompts.Answer(MsgBoxResult::vbOK);  // the framework references not found
    Analysed ledger("Ledger/Ledger.sln");
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(kUnlocatedAssembliesNote));
    prompts.ExpectPrompts({prompts.Prompts()[0]});
    std::u16string journal;
    for (int32_t m = 1; m <= VBModules().Count(); ++m)
        if (VBModules()[m].Name == u"Journal") journal = modVBModule::VBModuleQualifiedName(m);
    ASSERT_FALSE(journal.empty());
    EXPECT_TRUE(ledger.Run(u"move P " + journal + u".Posted[AddHandler]"));
    ASSERT_GT(ledger.window.CurProc(), 0);
    EXPECT_EQ(Procs()[ledger.window.CurProc()].CustomEventPart, CustomEventPart::AddHandler);
    EXPECT_TRUE(ledger.Run(u"move P Journal.vb " + journal + u".posted[raiseevent]"));
    EXPECT_EQ(Procs()[ledger.window.CurProc()].CustomEventPart, CustomEventPart::RaiseEvent);
    const std::u16string info = Fixture("Ledger/Ledger.Core/My Project/AssemblyInfo.vb");
    EXPECT_TRUE(ledger.Run(u"move F \"" + info + u"\""));
    EXPECT_EQ(Files()[ledger.window.CurFile()].Path, info);
    // Unquoted, the path ends at its first blank.
    EXPECT_FALSE(ledger.Run(u"move F " + info));
    EXPECT_TRUE(prompts.Prompts().empty());
}

// A second instance finds the first one serving and runs without a server.
TEST(DDEServer, ASecondInstanceDoesNotServe) {
    Dazavaz first;
    first.Load();
    ASSERT_TRUE(first.DDEServer()->Serving());
    Dazavaz second;
    second.Load();
    EXPECT_FALSE(second.DDEServer()->Serving());
}

}  // namespace
}  // namespace codrovan
