#pragma once
// The host of the tests: the doubles every test program gets (prompts answered as Enter would, a
// clipboard of memory, the launcher that starts programs, printers of paper that is never printed, ...),
// bound by the tests' main before any test runs. A test that wants a double of its own puts it in
// for its scope with TestHost::Use and gets the earlier one back afterwards.
#include <memory>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserYield.h"
#include "testsupport/EnterPrompts.h"
#include "testsupport/ScopedServices.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan {

// --- The user's questions and the stop request ---

// The file dialog of the tests' host: no desktop dialog, so FileDlg's questions go to the test's
// prompts, as the program's own questions reach the desktop's dialog through its prompts.
class PromptedFileDialogs final : public FileDialogBackend {
  public:
    FileDialogOutcome Show(const FileDialogCall& call) override;
};

class TestHost final : public Host {
  public:
    TestHost();
    ~TestHost() override;

    // --- The user's questions and the stop request ---
    UserPrompts& Prompts() override { return *prompts_; }
    EnterPrompts enterPrompts_;
    UserPrompts* prompts_ = &enterPrompts_;
    // The windows a test opens put their hooks in place as in the program.
    UserYield& Yield() override { return yield_; }
    WindowYield yield_;
    Clipboard& TheClipboard() override { return *clipboard_; }
    MemoryClipboard memoryClipboard_;
    Clipboard* clipboard_ = &memoryClipboard_;
    // Programs really start, as they did for the tests before the host; a test that looks at what
    // was started puts in a RecordingLauncher.
    Launcher& TheLauncher() override { return *launcher_; }
    SpawnLauncher spawnLauncher_;
    Launcher* launcher_ = &spawnLauncher_;
    FileDialogBackend& FileDialogs() override { return *fileDialogs_; }
    PromptedFileDialogs promptedFileDialogs_;
    FileDialogBackend* fileDialogs_ = &promptedFileDialogs_;

    // --- Printing and reports ---
    PrinterSystem& Printers() override;
    // None until a test puts one in (FakePrinterSystem does while it lives, ScopedPrinterSystem
    // for a scope): a test that prints without saying on what hears the internal error.
    PrinterSystem* printers_ = nullptr;
    ReportScreen& ReportWindow() override;
    // A screen without a report window (a screen report is an internal error) until a test puts
    // its own in (output's RecordingScreen does while it lives).
    ReportScreen* reportWindow_ = nullptr;
    std::unique_ptr<ReportScreen> noReportWindow_;
    ReportPrinting& ReportPrinter() override;
    // None until a test puts one in.
    ReportPrinting* reportPrinter_ = nullptr;
    PageSetupForm& PrintSetupWindow() override;
    // None until a test puts one in (ScopedPageSetupForm).
    PageSetupForm* printSetupWindow_ = nullptr;
    SystemPrinterMaker& SystemPrinters() override;
    // None until a test puts one in.
    SystemPrinterMaker* systemPrinters_ = nullptr;
    CurrentPrinterSource& CurrentPrinter() override;
    // None until a test puts one in.
    CurrentPrinterSource* currentPrinter_ = nullptr;
    TabMsgBoxPrinters& MessagePrinters() override;
    // None until a test puts one in: the tests never print on the desktop's printer.
    TabMsgBoxPrinters* messagePrinters_ = nullptr;
    GaugeFormMaker& ProgressWindows() override;
    // No windows (work that can runs without one, other work hears the internal error) until a
    // test puts its own in (ScopedGaugeForms).
    GaugeFormMaker* progressWindows_ = nullptr;
    std::unique_ptr<GaugeFormMaker> noProgressWindows_;

    // --- Windows an analysis opens ---
    // No picture viewer: a test that opens pictures puts its own here (a recording one, or the
    // real windows).
    PictureViewerOpener& PictureViewers() override;
    PictureViewerOpener* pictureViewers_ = nullptr;
    // No question is answered unasked: a test that reaches the missing-project question scripts its
    // answers (readers/projects/tests/GroupTestSupport.h), and one that does not fails on the question.
    IAskFileDialog& AskFile() override;
    IAskFileDialog* askFile_ = nullptr;
    // Nor is an analysis error: a test that makes one gives the dialog's double its answers
    // (phase1/classic/tests/Phase1TestSupport.h) or says that the analysis goes on.
    AnalysisErrorDialog& AnalysisErrors() override;
    AnalysisErrorDialog* analysisErrors_ = nullptr;
    // No super project window: a test that opens one puts its own here.
    SuperProjectOpener& SuperProjects() override;
    SuperProjectOpener* superProjects_ = nullptr;
    // Nor a diagram library setup prompt: a test that renders without the library scripts it.
    GraphvizSetupPrompt& GraphvizSetup() override;
    GraphvizSetupPrompt* graphvizSetup_ = nullptr;

    // --- Windows of the program ---
    htmlhelp::HelpViewer& HelpViewer() override;
    // No help window: every page counts as not shown, as in a program without one.
    htmlhelp::HelpViewer* helpViewer_ = nullptr;
    // None: a test of the documentation command gives its own.
    DocumentationWizard& Tomewright() override;
    DocumentationWizard* tomewright_ = nullptr;
    // None, as in a program whose window is not yet there: asking for it is an internal error.
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override;
    Report::ProblemReportOptionsDialog* problemReportOptions_ = nullptr;
    // The help topics of the tips go nowhere.
    TipHelp& TipOfTheDayHelp() override { return *tipHelp_; }
    TipHelp* tipHelp_ = nullptr;
    // None, as before the main window has its code view: asking is an internal error.
    XRefModule::ReferencesOpener& References() override;
    XRefModule::ReferencesOpener* references_ = nullptr;
    // None: a test of the limit set editor gives its own.
    LimitSetEditors& LimitEditors() override;
    LimitSetEditors* limitEditors_ = nullptr;

    // The test host the tests' main bound.
    static TestHost& Instance();

    // Puts `service` in the host's slot `slot` for the lifetime of this object.
    template <class T>
    class Use {
      public:
        Use(T*& slot, T& service) : slot_(slot), previous_(slot) { slot_ = &service; }
        ~Use() { slot_ = previous_; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        T*& slot_;
        T* previous_;
    };

  private:
    // --- Windows of the program ---
    std::unique_ptr<htmlhelp::HelpViewer> noHelpWindow_;
    std::unique_ptr<TipHelp> noTipHelp_;
};

}  // namespace codrovan
