#pragma once
// The host of the tests: the doubles every test program gets (prompts answered as Enter would, a
// clipboard of memory, a launcher that records, printers of paper that is never printed, ...),
// bound by the tests' main before any test runs. A test that wants a double of its own puts it in
// for its scope with TestHost::Use and gets the earlier one back afterwards.
#include <memory>

#include "platform/Host.h"

namespace codrovan {

class TestHost final : public Host {
  public:
    TestHost();
    ~TestHost() override;

    // --- The user's questions and the stop request ---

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
    // answers (readers/tests/GroupTestSupport.h), and one that does not fails on the question.
    IAskFileDialog& AskFile() override;
    IAskFileDialog* askFile_ = nullptr;
    // Nor is an analysis error: a test that makes one gives the dialog's double its answers
    // (analysis/classic/tests/Phase1TestSupport.h) or says that the analysis goes on.
    AnalysisErrorDialog& AnalysisErrors() override;
    AnalysisErrorDialog* analysisErrors_ = nullptr;
    // No super project window: a test that opens one puts its own here.
    SuperProjectOpener& SuperProjects() override;
    SuperProjectOpener* superProjects_ = nullptr;
    // Nor a diagram library setup prompt: a test that renders without the library scripts it.
    GraphvizSetupPrompt& GraphvizSetup() override;
    GraphvizSetupPrompt* graphvizSetup_ = nullptr;

    // --- Windows of the program ---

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
};

}  // namespace codrovan
