// The analyzer: starts Qt, installs the Qt message windows and the analysis, and runs the program
// start; the main window's message loop runs until the window closes.

#include <memory>

#include "analysis/driver/AnalysisSetup.h"
#include "analysis/phase1/ui/ErrorMessageDialog.h"
#include "analysis/startup/Init.h"
#include "analysis/startup/ProgramInfo.h"
#include "codeview/Lib2Hypertext.h"
#include "diagrams/enterprise/ui/WGVSetup.h"
#include "gui/Screens.h"
#include "mainwindow/ui/DazavazApplication.h"
#include "mainwindow/ui/ProgramServices.h"
#include "output/ui/PrintSetup.h"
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

    // --- Windows an analysis opens ---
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
        // The super project window of the main window's command and of a ".sup" or ".sud" file
        // named on the command line, centred over the main window.
        superProjects_ = std::make_unique<SuperWindows>([&services]() -> QWidget* { return services.Window().Widget(); });
        // The setup prompt of the diagrams.
        graphvizSetup_ = std::make_unique<WGVSetup>();
    }
    void CloseWindows() {
        graphvizSetup_.reset();
        superProjects_.reset();
    }

  private:
    // --- Windows an analysis opens ---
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

    ProgramServices services(SettingsStore::Instance());
    QtPrompts prompts([&services]() -> QWidget* { return services.Window().Widget(); });
    ScopedUserPrompts installed(prompts);
    QtPrinterSystem printers([&services]() -> QWidget* { return services.Window().Widget(); });
    ScopedPrinterSystem installedPrinters(printers);
    // Reports and code print-outs on paper go through the toolkit's printers.
    PrintPrinter::Install();
    ScopedCurrentPrinterHook installedCurrentPrinter;
    PrintSetupForm printSetup;
    ScopedPageSetupForm installedPrintSetup(printSetup);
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
