#include "testsupport/TestHost.h"

#include "gui/core/GaugeForms.h"
#include "output/ReportPrinting.h"
#include "output/ReportScreen.h"
#include "platform/VBError.h"

namespace codrovan {
namespace {

TestHost* instance = nullptr;

// --- Printing and reports ---

// The tests' screen has no report window: text is measured without a surface, and a report shown
// on the screen is an internal error, as in a program that forgot its window.
class NoReportWindow final : public ReportScreen {
  public:
    void ShowReport(const std::shared_ptr<XDisplay>&) override {
        throw VBError(51, "XDisplay.DisplayDoc", "Internal error: no report window to show the report in");
    }
    void CloseReportWindow() override {}
    TextSurface* MeasuringSurface() override { return nullptr; }
};

class NoProgressWindows final : public GaugeFormMaker {
  public:
    std::shared_ptr<GaugeFormLogic> NewGaugeForm() override { return nullptr; }
};

}  // namespace

TestHost::TestHost()
    : noReportWindow_(std::make_unique<NoReportWindow>()),
      noProgressWindows_(std::make_unique<NoProgressWindows>()) {
    reportWindow_ = noReportWindow_.get();
    progressWindows_ = noProgressWindows_.get();
    instance = this;
}

TestHost::~TestHost() {
    instance = nullptr;
}

// --- Printing and reports ---

PrinterSystem& TestHost::Printers() {
    if (printers_ == nullptr) NotProvided("printer system");
    return *printers_;
}

ReportScreen& TestHost::ReportWindow() {
    return *reportWindow_;
}

PageSetupForm& TestHost::PrintSetupWindow() {
    if (printSetupWindow_ == nullptr) NotProvided("print setup window");
    return *printSetupWindow_;
}

SystemPrinterMaker& TestHost::SystemPrinters() {
    if (systemPrinters_ == nullptr) NotProvided("system printer");
    return *systemPrinters_;
}

CurrentPrinterSource& TestHost::CurrentPrinter() {
    if (currentPrinter_ == nullptr) NotProvided("current printer");
    return *currentPrinter_;
}

TabMsgBoxPrinters& TestHost::MessagePrinters() {
    if (messagePrinters_ == nullptr) NotProvided("printer of the message window");
    return *messagePrinters_;
}

GaugeFormMaker& TestHost::ProgressWindows() {
    return *progressWindows_;
}

ReportPrinting& TestHost::ReportPrinter() {
    if (reportPrinter_ == nullptr) NotProvided("printing of screen reports");
    return *reportPrinter_;
}

// --- Windows an analysis opens ---
PictureViewerOpener& TestHost::PictureViewers() {
    if (pictureViewers_ == nullptr) NotProvided("picture viewer");
    return *pictureViewers_;
}

IAskFileDialog& TestHost::AskFile() {
    if (askFile_ == nullptr) NotProvided("missing-project question (the test scripted no answer)");
    return *askFile_;
}

AnalysisErrorDialog& TestHost::AnalysisErrors() {
    if (analysisErrors_ == nullptr) NotProvided("analysis error dialog (the test gave no answer)");
    return *analysisErrors_;
}

SuperProjectOpener& TestHost::SuperProjects() {
    if (superProjects_ == nullptr) NotProvided("super project window");
    return *superProjects_;
}

GraphvizSetupPrompt& TestHost::GraphvizSetup() {
    if (graphvizSetup_ == nullptr) NotProvided("Graphviz setup prompt");
    return *graphvizSetup_;
}

TestHost& TestHost::Instance() {
    if (instance == nullptr) throw VBError(51, "TestHost.Instance", "Internal error: the tests' main made no test host");
    return *instance;
}

}  // namespace codrovan
