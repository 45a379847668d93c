// The metrics viewer: starts Qt, installs the Qt message windows, reads the command line and runs
// its mode: the command-line help, the header editor, the XML export, or the main window on the
// database named on the command line.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "devices/formats/ui/TabMsgBox.h"
#include "passes/metrics/MetricSave.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/ProgramPath.h"
#include "platform/ProgramStart.h"
#include "platform/SettingsStore.h"
#include "platform/StandardErrorPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tallyscope/General.h"
#include "tallyscope/MTX2XML.h"
#include "tallyscope/ViewerStart.h"
#include "tallyscope/ui/MTXEditDialog.h"
#include "tallyscope/ui/MetricLimitsWindow.h"
#include "tallyscope/window/AnalyzerLinks.h"
#include "tallyscope/window/ui/MetricsWindow.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/QtFileDialogBackend.h"
#include "toolkit/dialogs/ui/QtPrompts.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "toolkit/widgets/CommandWalk.h"
#include "toolkit/widgets/DesktopClipboard.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/InternalErrorBoxes.h"
#include "vbruntime/EXE_IDE.h"

namespace codrovan {
namespace {

// The composition root's host: what this program provides to its analyses and windows.
class TallyscopeHost final : public Host {
  public:
    // --- The user's questions and the stop request ---
    // The message boxes carry the program's own title where the caller leaves the title empty.
    // A silent batch run reports on standard error instead.
    UserPrompts& Prompts() override {
        if (silent_) return silentPrompts_;
        return prompts_;
    }
    void ReportOnStandardError() { silent_ = true; }
    // Ctrl+Insert copies the grid for other programs, not only for this process.
    Clipboard& TheClipboard() override { return clipboard_; }
    Launcher& TheLauncher() override { return launcher_; }
    // The window running long work lets the other windows run through its hook.
    UserYield& Yield() override { return yield_; }
    // The desktop's Open and Save As dialog.
    FileDialogBackend& FileDialogs() override { return fileDialogs_; }

  private:
    DesktopClipboard clipboard_;
    SpawnLauncher launcher_;
    WindowYield yield_;
    QtFileDialogBackend fileDialogs_;
    QtPrompts prompts_{{}, std::u16string(General::kProgramTitle)};
    StandardErrorPrompts silentPrompts_{std::u16string(General::kProgramTitle)};
    bool silent_ = false;

  public:
    // --- Printing and reports ---
    // The charts print on the toolkit's printers, the dialogs over the active window.
    PrinterSystem& Printers() override { return printers_; }
    // The viewer shows no screen reports.
    ReportScreen& ReportWindow() override { NotProvided("report window"); }
    ReportPrinting& ReportPrinter() override { NotProvided("printing of screen reports"); }
    // No menu of the program opens the print setup.
    PageSetupForm& PrintSetupWindow() override { NotProvided("print setup window"); }
    // The charts print through the printer object's context, not on page printers.
    SystemPrinterMaker& SystemPrinters() override { NotProvided("system printer"); }
    CurrentPrinterSource& CurrentPrinter() override { return currentPrinter_; }
    // The command-line help prints on the desktop's default printer.
    // No long report runs in this program.
    GaugeFormMaker& ProgressWindows() override { NotProvided("progress window"); }
    TabMsgBoxPrinters& MessagePrinters() override { return messagePrinters_; }

    // --- Windows an analysis opens ---
    // The viewer shows metrics, never a form's pictures or a diagram.
    PictureViewerOpener& PictureViewers() override { NotProvided("picture viewer"); }
    // No analysis runs here: the viewer reads metrics databases, never a group or solution.
    IAskFileDialog& AskFile() override { NotProvided("missing-project question"); }
    AnalysisErrorDialog& AnalysisErrors() override { NotProvided("analysis error dialog"); }
    SuperProjectOpener& SuperProjects() override { NotProvided("super project window"); }
    GraphvizSetupPrompt& GraphvizSetup() override { NotProvided("Graphviz setup prompt"); }

    // --- Windows of the program ---
    // The viewer ships no help window: its help opens the web pages.
    htmlhelp::HelpViewer& HelpViewer() override { return noHelpWindow_; }
    // It documents no analysis.
    DocumentationWizard& Tomewright() override { NotProvided("documentation wizard"); }
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override { NotProvided("problem report"); }
    TipHelp& TipOfTheDayHelp() override { NotProvided("tip of the day"); }
    XRefModule::ReferencesOpener& References() override { NotProvided("references window"); }
    LimitSetEditors& LimitEditors() override { return limitEditors_; }

  private:
    // --- Printing and reports ---
    QtPrinterSystem printers_;
    QtCurrentPrinter currentPrinter_;
    DefaultTabMsgBoxPrinters messagePrinters_;
    // --- Windows of the program ---
    htmlhelp::NoHelpWindow noHelpWindow_;
    MetricLimitsWindows limitEditors_;
};

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    codrovan::ProgramStart::UseRuntimeFolder();
    codrovan::TallyscopeHost host;
    codrovan::HostBinding bound(host);
    using namespace codrovan;
    {
        // The silent XML export opens no window and so runs where no display is; anything else
        // would meet Qt's platform plugin, which aborts the process with a core dump.
        std::vector<std::u16string> raw;
        for (int i = 1; i < argc; ++i) raw.push_back(FromUtf8(argv[i]));
        const ViewerStart scan = ViewerStart::Parse(raw, QDir::currentPath().toStdU16String(),
                                                    SettingsStore::ForApplication("tallyscope"));
        if (scan.ChosenMode() == ViewerStart::Mode::SaveXml && scan.SilentMode) {
            if (!ProgramStart::NoDisplayReason().empty()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        } else if (!ProgramStart::DisplayOrSay("tallyscope",
                                               "; an export with /SAVEXMLDELS runs without one")) {
            return 1;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(General::kProgramTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(General::VersionText(true)));
    // Every window that sets no icon of its own (dialogs, message boxes) shows the program's.
    IconLib::SetProgramIcon(IconLib::Program::Tallyscope, 2);
    UserPrompts& prompts = host.Prompts();

    htmlhelp::SetHelpFile(ViewerHelpFile(FromUtf8(ProgramPath::Folder()), EXE_IDE::IsInIDE()));

    // Qt has taken its own options out of the arguments.
    std::vector<std::u16string> words;
    const QStringList all = QApplication::arguments();
    for (const QString& argument : all) words.push_back(argument.toStdU16String());
    if (!words.empty()) words[0] = FromUtf8(ProgramPath::FullPath());
    const std::vector<std::u16string> args = ViewerCommandLine::GetCommandLineArgs(words, 100);
    ViewerStart start =
        ViewerStart::Parse(std::vector<std::u16string>(args.begin() + 1, args.end()),
                           QDir::currentPath().toStdU16String(), SettingsStore::ForApplication("tallyscope"));
    start.CommandLine = ViewerCommandLine::CommandLineText(words);

    MTXEdit::Services services;
    services.editHeader = [](const std::u16string& path, const std::u16string& title,
                             const std::u16string& dazavazName, double date) {
        // The writer's warnings carry the viewer's title.
        MetricSave::Services writerServices;
        writerServices.programTitle = General::kProgramTitle;
        MetricSave writer(writerServices);
        return writer.EditHeader(path, title, dazavazName, date);
    };

    switch (start.ChosenMode()) {
        case ViewerStart::Mode::Help: {
            TabMsgBox box;
            for (const ViewerCommandLine::HelpLine& line : ViewerCommandLine::HelpLines()) {
                if (line.tabbed)
                    box.AddTabLine(line.first, line.second);
                else
                    box.AddLine(line.first);
            }
            box.Display(QString::fromStdU16String(ViewerCommandLine::HelpTitle()));
            return 0;
        }
        case ViewerStart::Mode::Edit: {
            InternalErrorBoxes internalErrorBoxes(prompts);
            EditDatabaseFromCommandLine(
                start.DatabaseFile, start.CommandLine,
                [&](const std::u16string& path) { return MTXEditDialog::Display(path, services); }, prompts);
            return 0;
        }
        case ViewerStart::Mode::SaveXml: {
            // "/SAVEXMLDELS" opens no window, neither for its failures: they go to standard error
            // and the exit code says the export failed.
            if (start.SilentMode) host.ReportOnStandardError();
            MTX2XML exporter;
            return SaveXmlFromCommandLine(start, exporter, host.Prompts()) ? 0 : 1;
        }
        case ViewerStart::Mode::MainWindow:
            break;
    }

    // The program's internal errors reach the user of its windows; the silent export above opens none.
    InternalErrorBoxes internalErrorBoxes(prompts);
    // A database named but missing is ignored: the window opens on its first page.
    // The analyzer it sends "Move" commands to, when one runs.
    LocalAnalyzerLink analyzer;
    MetricsWindow::Options options;
    options.link = &analyzer;
    options.editDatabase = [&services](const std::u16string& path) {
        return MTXEditDialog::Display(path, services);
    };
    MetricsWindow window(options);
    window.Load(start.DatabaseFile, start.DisplayCharts);
    // The tests that walk every command of the main window ask for it in the environment.
    CommandWalk::StartIfAsked();
    return QApplication::exec();
}
