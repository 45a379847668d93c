/*
 * Hands out the services that tests reach through the host, each from a raw pointer slot that a
 * test may redirect. The constructor fills the slots that have a harmless default and registers
 * the host in a file-wide pointer, which the TestHostSlot functions use to find it again. Slots
 * still null when asked for end in an internal error, so a test notices that it reached a window
 * or printer it never set up. File dialogs take a detour: PromptedFileDialogs turns them into
 * questions for whatever prompts the bound host holds at that moment.
 */
#include "testsupport/TestHost.h"

#include "devices/formats/ReportPrinting.h"
#include "devices/formats/ReportScreen.h"
#include "platform/InternalFault.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/logic/GaugeForms.h"
#include "toolkit/logic/TipOfTheDayLogic.h"

namespace codrovan {
namespace {

// Not owning. One host is expected at a time: constructing another overwrites this, and any host's
// destructor sets it back to null.
TestHost* instance = nullptr;

// --- Printing and reports ---

// The tests' screen has no report window: text is measured without a surface, and a report shown
// on the screen is an internal error, as in a program that forgot its window.
class NoReportWindow final : public ReportScreen {
  public:
    void ShowReport(const std::shared_ptr<XDisplay>&) override {
        throw InternalFault("XDisplay.DisplayDoc", "no report window to show the report in");
    }
    void CloseReportWindow() override {}
    TextSurface* MeasuringSurface() override { return nullptr; }
};

class NoProgressWindows final : public GaugeFormMaker {
  public:
    // A null form rather than a throw leaves it to the work that asked whether a missing window
    // matters.
    std::shared_ptr<GaugeFormLogic> NewGaugeForm() override { return nullptr; }
};

// --- Windows of the program ---
class NoTipHelp final : public TipHelp {
  public:
    void ShowTopic(const std::u16string&, const std::u16string&) override {}
};

}  // namespace

// Returns the pointer slot itself by reference, not the service, so a caller can redirect the host
// and later put the old pointer back. It goes through Instance() and so throws while no test host
// exists.
template <>
UserPrompts*& TestHostSlot<UserPrompts>() {
    return TestHost::Instance().prompts_;
}

template <>
Clipboard*& TestHostSlot<Clipboard>() {
    return TestHost::Instance().clipboard_;
}

template <>
Launcher*& TestHostSlot<Launcher>() {
    return TestHost::Instance().launcher_;
}

// A double put in this slot bypasses PromptedFileDialogs, so file questions then no longer reach
// the prompts.
template <>
FileDialogBackend*& TestHostSlot<FileDialogBackend>() {
    return TestHost::Instance().fileDialogs_;
}

FileDialogOutcome PromptedFileDialogs::Show(const FileDialogCall& call) {
    FileDialogRequest request;
    request.save = call.isSave;
    request.title = call.title;
    request.filter = call.filter;
    request.filterIndex = call.filterIndex;
    request.initialFolder = call.initialFolder;
    request.initialName = call.initialName;
    request.defaultExtension = call.defaultExtension;
    request.flags = FileDialogFlags(call.flags);
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    // Only the path and filter index come from the answer; the flags are echoed from the call and
    // the first value is 0 whatever was answered. An answer of "/t/a.txt" with index 3 gives {0,
    // "/t/a.txt", 3, call.flags}.
    return {0, answer.path, answer.filterIndex, call.flags};
}

TestHost::TestHost()
    : noReportWindow_(std::make_unique<NoReportWindow>()),
      noProgressWindows_(std::make_unique<NoProgressWindows>()) {
    // Set in the body because both slots are declared before the unique_ptrs that own their
    // doubles: an initializer would read an owner not yet constructed.
    reportWindow_ = noReportWindow_.get();
    progressWindows_ = noProgressWindows_.get();
    instance = this;

    // --- Windows of the program ---
    noHelpWindow_ = std::make_unique<htmlhelp::NoHelpWindow>();
    // The host keeps owning the default while a test points the slot elsewhere, so the earlier
    // pointer is still valid when it is put back.
    helpViewer_ = noHelpWindow_.get();
    noTipHelp_ = std::make_unique<NoTipHelp>();
    tipHelp_ = noTipHelp_.get();
}

TestHost::~TestHost() {
    instance = nullptr;
}

// --- Printing and reports ---

PrinterSystem& TestHost::Printers() {
    // NotProvided must not return, since the next line dereferences the slot. The same holds for
    // the accessors below that call it.
    if (printers_ == nullptr) NotProvided("printer system");
    return *printers_;
}

ReportScreen& TestHost::ReportWindow() {
    // Needs no null check after the constructor; without a test's own screen the error comes
    // later, from ShowReport.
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

// --- Windows of the program ---
htmlhelp::HelpViewer& TestHost::HelpViewer() {
    return *helpViewer_;
}

DocumentationWizard& TestHost::Tomewright() {
    if (tomewright_ == nullptr)
        throw InternalFault("TestHost.Tomewright", "the test gave no documentation wizard");
    return *tomewright_;
}

Report::ProblemReportOptionsDialog& TestHost::ProblemReportOptions() {
    if (problemReportOptions_ == nullptr)
        throw InternalFault("Report.ProblemReport", "no problem report options dialog installed");
    return *problemReportOptions_;
}

XRefModule::ReferencesOpener& TestHost::References() {
    if (references_ == nullptr)
        throw InternalFault("XRefModule.ShowReferences", "no references window installed");
    return *references_;
}

LimitSetEditors& TestHost::LimitEditors() {
    if (limitEditors_ == nullptr)
        throw InternalFault("TestHost.LimitEditors", "the test gave no limit set editor");
    return *limitEditors_;
}

TestHost& TestHost::Instance() {
    if (instance == nullptr) throw InternalFault("TestHost.Instance", "the tests' main made no test host");
    return *instance;
}

}  // namespace codrovan
