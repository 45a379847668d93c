// The analyzer: starts Qt, installs the Qt message windows and the analysis, and runs the program
// start; the main window's message loop runs until the window closes.

#include <functional>
#include <memory>
#include <utility>

#include "analysis/driver/AnalysisSetup.h"
#include "analysis/phase1/ui/ErrorMessageDialog.h"
#include "analysis/startup/Init.h"
#include "analysis/startup/ProgramInfo.h"
#include "codeview/Lib2Hypertext.h"
#include "diagrams/enterprise/ui/PictureViewer.h"
#include "diagrams/enterprise/ui/WGVSetup.h"
#include "gui/GaugeFormMaker.h"
#include "gui/Screens.h"
#include "mainwindow/ui/DazavazApplication.h"
#include "mainwindow/ui/ProgramServices.h"
#include "output/print/XDisplayPrint.h"
#include "output/ui/PrintSetup.h"
#include "output/ui/TabMsgBox.h"
#include "output/ui/WindowReportScreen.h"
#include "paper/printer/PrintPrinter.h"
#include "pictures/printer/ui/QtPrintContext.h"
#include "pictures/printer/ui/QtPrinterSystem.h"
#include "platform/HeapPages.h"
#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "readers/ui/AskFileDialog.h"
#include "superproject/ui/Super.h"
#include "windows/dialogs/ui/ChmHelpViewer.h"
#include "windows/dialogs/ui/QtPrompts.h"

namespace codrovan {
namespace {
// The composition root's host: what this program provides to its analyses and windows.
class DazavazHost final : public Host {
  public:
    // --- The user's questions and the stop request ---

    // --- Printing and reports ---
    PrinterSystem& Printers() override { return printers_; }
    // The main window once the program services have made it: the printer dialogs belong to it.
    void SetPrintDialogOwner(std::function<QWidget*()> owner) { printDialogOwner_ = std::move(owner); }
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
        if (!pictureViewers_) NotProvided("picture viewer before the main window");
        return *pictureViewers_;
    }
    IAskFileDialog& AskFile() override { return askFile_; }
    AnalysisErrorDialog& AnalysisErrors() override { return analysisErrors_; }
    SuperProjectOpener& SuperProjects() override {
        if (!superProjects_) NotProvided("super project window before the main window");
        return *superProjects_;
    }
    GraphvizSetupPrompt& GraphvizSetup() override {
        if (!graphvizSetup_) NotProvided("Graphviz setup prompt before the main window");
        return *graphvizSetup_;
    }

    // --- Windows of the program ---

    // The windows that live with the main window: made once Qt runs and the main window is made,
    // gone before it (a window must not outlive the application object).
    void OpenWindows(ProgramServices& services) {
        // The picture viewers of the form-resource viewer, the main window's pictures and the
        // diagrams.
        pictureViewers_ = std::make_unique<PictureViewerWindows>();
        // The super project window of the main window's command and of a ".sup" or ".sud" file
        // named on the command line, centred over the main window.
        superProjects_ = std::make_unique<SuperWindows>([&services]() -> QWidget* { return services.Window().Widget(); });
        // The setup prompt of the diagrams.
        graphvizSetup_ = std::make_unique<WGVSetup>();
    }
    void CloseWindows() {
        graphvizSetup_.reset();
        superProjects_.reset();
        pictureViewers_.reset();
    }

  private:
    // --- Printing and reports ---
    // A window asked for before main made it, or after it ended, is a fault of the program.
    template <class T>
    static T& Started(T* service, const char* name) {
        if (service == nullptr) NotProvided(name);
        return *service;
    }
    std::function<QWidget*()> printDialogOwner_;
    WindowReportScreen* reportWindow_ = nullptr;
    PaperReportPrinting* reportPrinter_ = nullptr;
    PrintSetupForm printSetup_;
    PrintPrinterMaker pagePrinters_;
    QtCurrentPrinter currentPrinter_;
    DefaultTabMsgBoxPrinters messagePrinters_;
    WindowGaugeForms progressWindows_;
    QtPrinterSystem printers_{
        [this]() -> QWidget* { return printDialogOwner_ ? printDialogOwner_() : nullptr; }};
    // --- Windows an analysis opens ---
    std::unique_ptr<PictureViewerWindows> pictureViewers_;
    AskFileDialogPrompt askFile_;
    QtAnalysisErrorDialog analysisErrors_;
    std::unique_ptr<SuperWindows> superProjects_;
    std::unique_ptr<WGVSetup> graphvizSetup_;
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
    DazavazHost host;
    HostBinding bound(host);
    DazavazApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(ProgramInfo::kTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(std::u16string(ProgramInfo::kVersion)));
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
    QtPrompts prompts([&services]() -> QWidget* { return services.Window().Widget(); });
    ScopedUserPrompts installed(prompts);
    host.SetPrintDialogOwner([&services]() -> QWidget* { return services.Window().Widget(); });
    InstallAnalysisServices();
    InstallLibraryHypertext();
    ChmHelpViewer helpViewer;
    htmlhelp::InstallViewer(&helpViewer);
    HostWindows windows(host, services);

    // Qt has taken its own options out of the arguments.
    std::vector<std::u16string> arguments;
    const QStringList all = QApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdU16String());

    if (Init::Main(arguments, services, Init::Environment::Current()) == Init::StartOutcome::EndProgram)
        return 0;
    return QApplication::exec();
}
