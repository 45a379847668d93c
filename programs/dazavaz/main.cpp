// The analyzer: starts Qt, installs the Qt message windows and the analysis, and runs the program
// start; the main window's message loop runs until the window closes.

#include <signal.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "devices/formats/ui/PrintSetup.h"
#include "devices/formats/ui/TabMsgBox.h"
#include "devices/formats/ui/WindowReportScreen.h"
#include "devices/paper/display/XDisplayPrint.h"
#include "devices/paper/printer/PrintPrinter.h"
#include "driver/AnalysisSetup.h"
#include "phase1/ui/ErrorMessageDialog.h"
#include "platform/HeapPages.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/ProgramStart.h"
#include "platform/SettingsStore.h"
#include "platform/UserYield.h"
#ifdef CODROVAN_PROGRAM_FAULTS
#include "programs/faults/ProgramFaults.h"
#endif
#include "readers/projects/ui/AskFileDialog.h"
#include "reports/Report.h"
#include "reports/documentation/ui/Tomewright.h"
#include "startup/Init.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/ChmHelpViewer.h"
#include "toolkit/dialogs/ui/QtFileDialogBackend.h"
#include "toolkit/dialogs/ui/QtPrompts.h"
#include "toolkit/logic/TipOfTheDayLogic.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "toolkit/widgets/CommandWalk.h"
#include "toolkit/widgets/DesktopClipboard.h"
#include "toolkit/widgets/GaugeFormMaker.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/Screens.h"
#include "vbruntime/ProgramInfo.h"
#include "windows/codeview/Lib2Hypertext.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/diagrams/ui/PictureViewer.h"
#include "windows/diagrams/ui/WGVSetup.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/DazavazApplication.h"
#include "windows/main/ui/DazavazLinks.h"
#include "windows/main/ui/ProgramServices.h"
#include "windows/problemlist/ProblemReportOptions.h"
#include "windows/superproject/ui/Super.h"
#include "windows/tools/ui/Refs.h"
#include "windows/trees/ui/ModuleInfo.h"

namespace codrovan {
namespace {

// The socket of the local link while this instance serves it. A program ended by a signal (the
// session's end, kill, Ctrl+C) runs no destructor: the handler removes the socket, then the signal
// takes its default course, so the next start finds no socket that nobody answers.
char gServedSocket[sizeof(sockaddr_un::sun_path)] = {};

void RemoveSocketAndEnd(int signalNumber) {
    if (gServedSocket[0] != '\0') ::unlink(gServedSocket);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void RemoveSocketOnSignals(const std::string& path) {
    if (path.empty() || path.size() >= sizeof gServedSocket) return;
    std::memcpy(gServedSocket, path.c_str(), path.size() + 1);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) ::signal(signalNumber, RemoveSocketAndEnd);
}

// The problem report options over the main window.
class ProblemReportOptionsWindow final : public Report::ProblemReportOptionsDialog {
  public:
    explicit ProblemReportOptionsWindow(ProgramServices& services) : services_(services) {}
    void Show() override { ProblemReportOptions::Report(services_.Window().Widget()); }

  private:
    ProgramServices& services_;
};

// The tips' "More info..." shows its topic in the help window, the online copy as fallback.
class TipHelpTopics final : public TipHelp {
  public:
    void ShowTopic(const std::u16string& topic, const std::u16string& fallbackURL) override {
        htmlhelp::ShowHelpTopic(topic, {}, fallbackURL);
    }
};

// The composition root's host: what this program provides to its analyses and windows.
class DazavazHost final : public Host {
  public:
    // --- The user's questions and the stop request ---
    UserPrompts& Prompts() override { return prompts_; }
    // What the program copies reaches other programs.
    Clipboard& TheClipboard() override { return clipboard_; }
    Launcher& TheLauncher() override { return launcher_; }
    // The window running long work lets the other windows run through its hook.
    UserYield& Yield() override { return yield_; }
    // The desktop's Open and Save As dialog.
    FileDialogBackend& FileDialogs() override { return fileDialogs_; }
    // The window that owns the dialogs and the printer dialogs: the main window, once the
    // program's services exist.
    std::function<QWidget*()> dialogOwner;

  private:
    DesktopClipboard clipboard_;
    SpawnLauncher launcher_;
    WindowYield yield_;
    QtFileDialogBackend fileDialogs_{[this]() -> QWidget* { return dialogOwner ? dialogOwner() : nullptr; }};
    QtPrompts prompts_{[this]() -> QWidget* { return dialogOwner ? dialogOwner() : nullptr; }};

  public:
    // --- Printing and reports ---
    PrinterSystem& Printers() override { return printers_; }
    ReportScreen& ReportWindow() override { return Started(reportWindow_, "report window"); }
    ReportPrinting& ReportPrinter() override { return Started(reportPrinter_, "printing of screen reports"); }
    PageSetupForm& PrintSetupWindow() override { return printSetup_; }
    // Reports and code print-outs on paper go through the toolkit's printers.
    SystemPrinterMaker& SystemPrinters() override { return pagePrinters_; }
    CurrentPrinterSource& CurrentPrinter() override { return currentPrinter_; }
    // The command-line help prints on the desktop's default printer.
    TabMsgBoxPrinters& MessagePrinters() override { return messagePrinters_; }
    GaugeFormMaker& ProgressWindows() override { return progressWindows_; }
    // The report window and its printing are windows, made in main once Qt runs and ended before it.
    void SetReportWindow(WindowReportScreen* window, PaperReportPrinting* printer) {
        reportWindow_ = window;
        reportPrinter_ = printer;
    }

    // --- Windows an analysis opens ---
    PictureViewerOpener& PictureViewers() override {
        return Started(pictureViewers_.get(), "picture viewer before the main window");
    }
    IAskFileDialog& AskFile() override { return askFile_; }
    AnalysisErrorDialog& AnalysisErrors() override { return analysisErrors_; }
    SuperProjectOpener& SuperProjects() override {
        return Started(superProjects_.get(), "super project window before the main window");
    }
    GraphvizSetupPrompt& GraphvizSetup() override {
        return Started(graphvizSetup_.get(), "Graphviz setup prompt before the main window");
    }

    // --- Windows of the program ---
    htmlhelp::HelpViewer& HelpViewer() override {
        return Started(helpViewer_.get(), "help window before the main window");
    }
    DocumentationWizard& Tomewright() override {
        return Started(tomewright_.get(), "documentation wizard before the main window");
    }
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override {
        return Started(problemReportOptions_.get(), "problem report options before the main window");
    }
    TipHelp& TipOfTheDayHelp() override { return tipHelp_; }
    XRefModule::ReferencesOpener& References() override {
        return Started(references_.get(), "references window before the main window");
    }
    // The limit sets are edited in the metrics viewer.
    LimitSetEditors& LimitEditors() override { NotProvided("limit set editor"); }

    // The windows that live with the main window: made once Qt runs and the main window is made,
    // gone before it (a window must not outlive the application object).
    void OpenWindows(ProgramServices& services) {
        // The picture viewers of the form-resource viewer, the main window's pictures and the
        // diagrams.
        pictureViewers_ = std::make_unique<PictureViewerWindows>();
        // The super project window of the main window's command and of a ".sup" or ".sud" file
        // named on the command line, centred over the main window.
        superProjects_ =
            std::make_unique<SuperWindows>([&services]() -> QWidget* { return services.Window().Widget(); });
        // The setup prompt of the diagrams.
        graphvizSetup_ = std::make_unique<WGVSetup>();
        helpViewer_ = std::make_unique<ChmHelpViewer>();
        tomewright_ = std::make_unique<TomewrightWizard>();
        problemReportOptions_ = std::make_unique<ProblemReportOptionsWindow>(services);
        // Every references window shows its references in the main window's code view.
        references_ = std::make_unique<ReferencesWindows>(
            [&services] { return static_cast<QWidget*>(services.Window().Widget()); },
            [&services]() -> XRefModule::XRefBrowser* {
                CodeViewWidget* browser = services.Window().Browser();
                return browser ? &browser->Model() : nullptr;
            });
    }
    void CloseWindows() {
        references_.reset();
        problemReportOptions_.reset();
        tomewright_.reset();
        helpViewer_.reset();
        graphvizSetup_.reset();
        superProjects_.reset();
        pictureViewers_.reset();
    }

  private:
    // A window asked for before main made it, or after it ended, is a fault of the program.
    template <class T>
    static T& Started(T* service, const char* name) {
        if (service == nullptr) NotProvided(name);
        return *service;
    }
    WindowReportScreen* reportWindow_ = nullptr;
    PaperReportPrinting* reportPrinter_ = nullptr;
    PrintSetupForm printSetup_;
    PrintPrinterMaker pagePrinters_;
    QtCurrentPrinter currentPrinter_;
    DefaultTabMsgBoxPrinters messagePrinters_;
    WindowGaugeForms progressWindows_;
    QtPrinterSystem printers_{[this]() -> QWidget* { return dialogOwner ? dialogOwner() : nullptr; }};
    // --- Windows an analysis opens ---
    std::unique_ptr<PictureViewerWindows> pictureViewers_;
    AskFileDialogPrompt askFile_;
    QtAnalysisErrorDialog analysisErrors_;
    std::unique_ptr<SuperWindows> superProjects_;
    std::unique_ptr<WGVSetup> graphvizSetup_;
    // --- Windows of the program ---
    std::unique_ptr<ChmHelpViewer> helpViewer_;
    std::unique_ptr<TomewrightWizard> tomewright_;
    std::unique_ptr<ProblemReportOptionsWindow> problemReportOptions_;
    TipHelpTopics tipHelp_;
    std::unique_ptr<ReferencesWindows> references_;
};

// The host's windows for the lifetime of this object.
class HostWindows {
  public:
    HostWindows(DazavazHost& host, ProgramServices& services) : host_(host) { host_.OpenWindows(services); }
    ~HostWindows() { host_.CloseWindows(); }
    HostWindows(const HostWindows&) = delete;
    HostWindows& operator=(const HostWindows&) = delete;

  private:
    DazavazHost& host_;
};

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    using namespace codrovan;
    HeapPages::Use(argv);
    // Qt's platform plugin aborts the process without a display: say what to do instead.
    if (!ProgramStart::DisplayOrSay("dazavaz",
                                    "; without one, tools/run FILE or analysis-probe FILE "
                                    "analyses a project and prints what it found"))
        return 1;
    ProgramStart::UseRuntimeFolder();
    DazavazHost host;
    HostBinding bound(host);
    DazavazApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(ProgramInfo::kTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(std::u16string(ProgramInfo::kVersion)));
    // Every window that sets no icon of its own (dialogs, message boxes) shows the program's.
    IconLib::SetProgramIcon(IconLib::Program::Analyzer, 101);
    // Code without windows converts twips and system colours as the screen does.
    Screens::InstallScreenValues();
    // Screen reports open in the report window, which prints and saves them through the page
    // printers; it outlives the main window, whose end may still close it.
    WindowReportScreen reportWindow;
    PaperReportPrinting reportPrinter;
    host.SetReportWindow(&reportWindow, &reportPrinter);
    struct EndReportWindow {
        DazavazHost& host;
        ~EndReportWindow() { host.SetReportWindow(nullptr, nullptr); }
    } endReportWindow{host};

    ProgramServices services(SettingsStore::Instance());
    host.dialogOwner = [&services]() -> QWidget* { return services.Window().Widget(); };
    InstallAnalysisServices();
    InstallLibraryHypertext();
    // The problem panel's file, module and procedure pages, with their call trees.
    InstallInfoPanels();
#ifdef CODROVAN_PROGRAM_FAULTS
    ProgramFaults::ArmFromEnvironment();
#endif
    HostWindows windows(host, services);

    // Qt has taken its own options out of the arguments.
    std::vector<std::u16string> arguments;
    const QStringList all = QApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdU16String());

    if (Init::Main(arguments, services, Init::Environment::Current()) == Init::StartOutcome::EndProgram)
        return 0;
    if (const DDEForm* links = services.Window().DDEServer(); links != nullptr && links->Serving())
        RemoveSocketOnSignals(links->SocketPath());
    // The tests that walk every command of the main window ask for it in the environment.
    CommandWalk::StartIfAsked();
    return QApplication::exec();
}
