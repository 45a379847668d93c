// The analyzer: starts Qt, installs the Qt message windows and the analysis, and runs the program
// start; the main window's message loop runs until the window closes.

#include "analysis/driver/AnalysisSetup.h"
#include "analysis/phase1/ui/ErrorMessageDialog.h"
#include "analysis/startup/Init.h"
#include "analysis/startup/ProgramInfo.h"
#include "codeview/Lib2Hypertext.h"
#include "codeview/ui/CodeViewWidget.h"
#include "gui/Screens.h"
#include "gui/core/TipOfTheDayLogic.h"
#include "mainwindow/ui/DazavazApplication.h"
#include "mainwindow/ui/ProgramServices.h"
#include "output/ui/PrintSetup.h"
#include "paper/printer/PrintPrinter.h"
#include "pictures/printer/ui/QtPrintContext.h"
#include "pictures/printer/ui/QtPrinterSystem.h"
#include "platform/HeapPages.h"
#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "problems/ui/ProblemReportOptions.h"
#include "reports/Report.h"
#include "reports/documentation/ui/Tomewright.h"
#include "superproject/ui/Super.h"
#include "windows/dialogs/HtmlHelp.h"
#include "windows/ui/Refs.h"
#include "windows/dialogs/ui/ChmHelpViewer.h"
#include "windows/dialogs/ui/QtPrompts.h"

namespace codrovan {
namespace {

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
    // The windows it shows belong to the main window of the services.
    explicit DazavazHost(ProgramServices& services)
        : problemReportOptions_(services),
          // Every references window shows its references in the main window's code view.
          references_([&services] { return static_cast<QWidget*>(services.Window().Widget()); },
                      [&services]() -> XRefModule::XRefBrowser* {
                          CodeViewWidget* browser = services.Window().Browser();
                          return browser ? &browser->Model() : nullptr;
                      }) {}

    // --- The user's questions and the stop request ---

    // --- Printing and reports ---

    // --- Windows an analysis opens ---

    // --- Windows of the program ---
    htmlhelp::HelpViewer& HelpViewer() override { return helpViewer_; }
    DocumentationWizard& Tomewright() override { return tomewright_; }
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override { return problemReportOptions_; }
    TipHelp& TipOfTheDayHelp() override { return tipHelp_; }
    XRefModule::ReferencesOpener& References() override { return references_; }
    // The limit sets are edited in the metrics viewer.
    LimitSetEditors& LimitEditors() override { NotProvided("limit set editor"); }

  private:
    // --- Windows of the program ---
    ChmHelpViewer helpViewer_;
    TomewrightWizard tomewright_;
    ProblemReportOptionsWindow problemReportOptions_;
    TipHelpTopics tipHelp_;
    ReferencesWindows references_;
};

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    using namespace codrovan;
    HeapPages::Use(argv);
    DazavazApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(ProgramInfo::kTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(std::u16string(ProgramInfo::kVersion)));
    // Code without windows converts twips and system colours as the screen does.
    Screens::InstallScreenValues();

    ProgramServices services(SettingsStore::Instance());
    // Made after the application and the services: the windows it shows are Qt widgets over the
    // main window, and they must close before the application ends.
    DazavazHost host(services);
    HostBinding bound(host);
    QtPrompts prompts([&services]() -> QWidget* { return services.Window().Widget(); });
    ScopedUserPrompts installed(prompts);
    QtPrinterSystem printers([&services]() -> QWidget* { return services.Window().Widget(); });
    ScopedPrinterSystem installedPrinters(printers);
    // Reports and code print-outs on paper go through the toolkit's printers.
    PrintPrinter::Install();
    ScopedCurrentPrinterHook installedCurrentPrinter;
    PrintSetupForm printSetup;
    ScopedPageSetupForm installedPrintSetup(printSetup);
    QtAnalysisErrorDialog errorDialog;
    ScopedAnalysisErrorDialog installedDialog(&errorDialog);
    InstallAnalysisServices();
    InstallLibraryHypertext();
    // The super project window of the main window's command and of a ".sup" or ".sud" file named
    // on the command line.
    SuperWindows superWindows([&services]() -> QWidget* { return services.Window().Widget(); });
    SuperProjectOpener* previousSuperWindows = SuperProjectOpener::Install(&superWindows);
    struct Uninstall {
        SuperProjectOpener* previous;
        ~Uninstall() { SuperProjectOpener::Install(previous); }
    } uninstallSuperWindows{previousSuperWindows};

    // Qt has taken its own options out of the arguments.
    std::vector<std::u16string> arguments;
    const QStringList all = QApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdU16String());

    if (Init::Main(arguments, services, Init::Environment::Current()) == Init::StartOutcome::EndProgram)
        return 0;
    return QApplication::exec();
}
