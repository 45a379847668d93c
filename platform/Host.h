#pragma once
// The host of a program: what the program around the analysis and the windows provides to them
// (the user's questions, progress and the stop request, the clipboard, the launcher, printers, the
// report screen, help, the windows an analysis opens). Each program builds its host once, in its
// main (its composition root), and binds it for the life of the process. The analysis and the
// windows reach it through TheHost(), one process-wide pointer (listed under process-wide state in
// ARCHITECTURE.md): a service of the process, the same for every analysis, not a slot each stage
// keeps for itself. Every service is a pure virtual function, so a
// program that forgets one does not compile; a program that has no such service (the probe prints
// nothing on paper) says so in its root, where calling it is an internal error that shows.
//
// The services are declared here by name only: the layers that use one include its interface.
#include <string_view>

namespace codrovan {

// The user's questions and the stop request
class Clipboard;
class FileDialogBackend;
class Launcher;
class UserPrompts;
class UserYield;

// Printing and reports
class CurrentPrinterSource;
class GaugeFormMaker;
class PageSetupForm;
class PrinterSystem;
class ReportPrinting;
class ReportScreen;
class SystemPrinterMaker;
class TabMsgBoxPrinters;

// Windows an analysis opens
class AnalysisErrorDialog;
class GraphvizSetupPrompt;
class IAskFileDialog;
class PictureViewerOpener;
class SuperProjectOpener;

// The services of the windows of the program.
namespace htmlhelp {
class HelpViewer;
}  // namespace htmlhelp
class DocumentationWizard;
namespace Report {
class ProblemReportOptionsDialog;
}  // namespace Report
class TipHelp;
namespace XRefModule {
class ReferencesOpener;
}  // namespace XRefModule
class LimitSetEditors;

class Host {
  public:
    virtual ~Host() = default;

    // --- The user's questions and the stop request ---
    // The message boxes, the input box and the file and folder dialogs that analysis code shows.
    virtual UserPrompts& Prompts() = 0;
    // The stop request of long work: lets the windows run between steps and answers whether the
    // user asked to stop.
    virtual UserYield& Yield() = 0;
    // The clipboard every copy command fills: the desktop's in the GUI programs.
    virtual Clipboard& TheClipboard() = 0;
    // Starts other programs and opens documents with the desktop's program for them.
    virtual Launcher& TheLauncher() = 0;
    // The Open and Save As dialog that FileDlg shows: the desktop's in the GUI programs.
    virtual FileDialogBackend& FileDialogs() = 0;

    // --- Printing and reports ---
    // The printers the program prints on and their dialogs.
    virtual PrinterSystem& Printers() = 0;
    // The window a finished screen report opens in, and the pointer while a report runs.
    virtual ReportScreen& ReportWindow() = 0;
    // Printing and saving as PDF of what the report window shows.
    virtual ReportPrinting& ReportPrinter() = 0;
    // The print setup window (margins and the printer) of the File and printer menus.
    virtual PageSetupForm& PrintSetupWindow() = 0;
    // The page printers of reports and code print-outs on paper.
    virtual SystemPrinterMaker& SystemPrinters() = 0;
    // The printer a drawing prints on when it is given no context: the printer object's choice.
    virtual CurrentPrinterSource& CurrentPrinter() = 0;
    // The printer of the message window for long text (the command-line help).
    virtual TabMsgBoxPrinters& MessagePrinters() = 0;
    // The modal "Please wait..." windows of long reports.
    virtual GaugeFormMaker& ProgressWindows() = 0;

    // --- Windows an analysis opens ---
    // The picture viewer windows that the form-resource viewer, the main window's pictures and the
    // diagrams open.
    virtual PictureViewerOpener& PictureViewers() = 0;
    // The question about a project of a group or solution that is missing or cannot be analysed.
    virtual IAskFileDialog& AskFile() = 0;
    // The analysis error dialog: continue the analysis or skip the rest of the file.
    virtual AnalysisErrorDialog& AnalysisErrors() = 0;
    // The super project window: the main window's command and a ".sup" or ".sud" file named on the
    // command line open it.
    virtual SuperProjectOpener& SuperProjects() = 0;
    // The setup prompt of the diagram library when it cannot give a renderer.
    virtual GraphvizSetupPrompt& GraphvizSetup() = 0;

    // --- Windows of the program ---
    // The window that shows pages of the program's compiled help file.
    virtual htmlhelp::HelpViewer& HelpViewer() = 0;
    // The documentation wizard Tomewright, which the documentation command opens.
    virtual DocumentationWizard& Tomewright() = 0;
    // The problem report options dialog, where the report of chosen files is asked for.
    virtual Report::ProblemReportOptionsDialog& ProblemReportOptions() = 0;
    // The help topic of a tip of the day's "More info...".
    virtual TipHelp& TipOfTheDayHelp() = 0;
    // The references window of one program element, which the lists and the code view open.
    virtual XRefModule::ReferencesOpener& References() = 0;
    // The metrics viewer's limit set editor window, which MetricLimits.Edit and View open.
    virtual LimitSetEditors& LimitEditors() = 0;
};

// The host the program's root bound: a pointer of the process, set only by HostBinding. With none
// bound, an internal fault (InternalFault): the program
// was started without its root, which is a fault of the program, not of the user.
Host& TheHost();

// Binds a host for the lifetime of this object (a program's main, the tests' main); the host bound
// before is bound again afterwards.
class HostBinding {
  public:
    explicit HostBinding(Host& host);
    ~HostBinding();
    HostBinding(const HostBinding&) = delete;
    HostBinding& operator=(const HostBinding&) = delete;

  private:
    Host* previous_;
};

// What a root answers for a service its program does not have: an internal fault (InternalFault)
// naming the service, so that a call that should never come shows instead of doing nothing.
[[noreturn]] void NotProvided(std::string_view service);

}  // namespace codrovan
