// The Office macro-code exporter: starts Qt, installs the Qt message windows, reads the command
// line into the window's controls, shows the window and runs the command-line action.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <optional>

#include "platform/Clipboard.h"
#include "platform/DesktopFileClasses.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/Launcher.h"
#include "platform/ProgramStart.h"
#include "platform/SettingsStore.h"
#include "platform/StandardErrorPrompts.h"
#include "platform/UserDirs.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/Associations.h"
#include "plugvale/CommandLine.h"
#include "plugvale/DazavazExport.h"
#include "plugvale/Handoff.h"
#include "plugvale/MainForm.h"
#include "plugvale/OfficeHosts.h"
#include "plugvale/Options.h"
#include "plugvale/ui/AssociationsDialog.h"
#include "plugvale/ui/AutoDirDialog.h"
#include "plugvale/ui/MainForm.h"
#include "plugvale/ui/UsageBox.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/QtFileDialogBackend.h"
#include "toolkit/dialogs/ui/QtPrompts.h"
#include "toolkit/widgets/CommandWalk.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/InternalErrorBoxes.h"
#include "vbruntime/EXE_IDE.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// The composition root's host: what this program provides to its analyses and windows.
class PlugvaleHost final : public Host {
  public:
    // --- The user's questions and the stop request ---
    // The message boxes carry the program's own title where the caller leaves the title empty.
    UserPrompts& Prompts() override {
        if (batch_) return batchPrompts_;
        return prompts_;
    }
    // A batch run reports on standard error instead.
    void ReportOnStandardError() { batch_ = true; }
    // The exporter copies nothing for other programs: what a shared part copies stays in the process.
    Clipboard& TheClipboard() override { return clipboard_; }
    Launcher& TheLauncher() override { return launcher_; }
    // The window running long work lets the other windows run through its hook.
    UserYield& Yield() override { return yield_; }
    // The desktop's Open and Save As dialog.
    FileDialogBackend& FileDialogs() override { return fileDialogs_; }

  private:
    MemoryClipboard clipboard_;
    SpawnLauncher launcher_;
    WindowYield yield_;
    QtFileDialogBackend fileDialogs_;
    QtPrompts prompts_{{}, std::u16string(Exporter::kProgramTitle)};
    StandardErrorPrompts batchPrompts_{std::u16string(Exporter::kProgramTitle)};
    bool batch_ = false;

  public:
    // --- Printing and reports ---
    // The exporter has no print command.
    PrinterSystem& Printers() override { NotProvided("printer system"); }
    // The exporter shows no screen reports.
    ReportScreen& ReportWindow() override { NotProvided("report window"); }
    ReportPrinting& ReportPrinter() override { NotProvided("printing of screen reports"); }
    // No menu of the program opens the print setup.
    PageSetupForm& PrintSetupWindow() override { NotProvided("print setup window"); }
    SystemPrinterMaker& SystemPrinters() override { NotProvided("system printer"); }
    CurrentPrinterSource& CurrentPrinter() override { NotProvided("current printer"); }
    // No long report runs in this program.
    GaugeFormMaker& ProgressWindows() override { NotProvided("progress window"); }
    TabMsgBoxPrinters& MessagePrinters() override { NotProvided("printer of the message window"); }

    // --- Windows an analysis opens ---
    // The exporter shows no picture.
    PictureViewerOpener& PictureViewers() override { NotProvided("picture viewer"); }
    // No analysis runs here: the exporter reads no group or solution.
    IAskFileDialog& AskFile() override { NotProvided("missing-project question"); }
    AnalysisErrorDialog& AnalysisErrors() override { NotProvided("analysis error dialog"); }
    SuperProjectOpener& SuperProjects() override { NotProvided("super project window"); }
    GraphvizSetupPrompt& GraphvizSetup() override { NotProvided("Graphviz setup prompt"); }

    // --- Windows of the program ---
    // The exporter ships no help window: its help opens the web pages.
    htmlhelp::HelpViewer& HelpViewer() override { return noHelpWindow_; }
    // It documents no analysis.
    DocumentationWizard& Tomewright() override { NotProvided("documentation wizard"); }
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override { NotProvided("problem report"); }
    TipHelp& TipOfTheDayHelp() override { NotProvided("tip of the day"); }
    XRefModule::ReferencesOpener& References() override { NotProvided("references window"); }
    // The limit sets are edited in the metrics viewer.
    LimitSetEditors& LimitEditors() override { NotProvided("limit set editor"); }

  private:
    // --- Windows of the program ---
    htmlhelp::NoHelpWindow noHelpWindow_;
};

// What the main window reaches: the Office hosts, the project export, the analyzer, the
// association and automatic-folder dialogs and the about box.
class ProgramServices final : public MainFormServices {
  public:
    ProgramServices(ExporterState& state, ExporterOptions& options, std::function<void(bool)> associate,
                    std::u16string analyzer)
        : state_(state),
          options_(options),
          associate_(std::move(associate)),
          analyzer_(std::move(analyzer)) {}
    void SetWindow(QWidget* window) { window_ = window; }

    bool IsHostInstalled(std::u16string_view application) override {
        return OfficeHosts::IsHostInstalled(application);
    }
    void SetupAssociations(bool automatic) override { associate_(automatic); }
    bool ExportFromOfficeFile(const std::u16string& document, const std::u16string& outputFolder,
                              ExportLog& log, bool mainOnly) override {
        DocumentAutomation automation;
        DazavazExporter exporter(state_, options_);
        return OfficeHosts::ExportFromOfficeFile(automation, exporter, document, outputFolder, log, mainOnly);
    }
    bool ExportFromRunningApplication(ExportLog& log, const std::u16string& outputFolder,
                                      const std::u16string& application) override {
        DocumentAutomation automation;
        DazavazExporter exporter(state_, options_);
        return OfficeHosts::ExportFromRunningApplication(automation, exporter, log, outputFolder,
                                                         application);
    }
    bool AnalyzeExportedDazavaz() override {
        return ExporterHandoff::StartAnalyzer(analyzer_, state_.ExportedDazavazFile, u"Analyze", u"");
    }
    void ShowAutoDir() override { AutoDirDialog::Display(options_, window_); }
    void ShowAbout(const ExporterAboutRequest& request) override { ShowExporterAbout(request, window_); }
    void UnloadMainForm() override {
        if (window_) window_->close();
        QApplication::quit();
    }

  private:
    ExporterState& state_;
    ExporterOptions& options_;
    std::function<void(bool)> associate_;
    std::u16string analyzer_;
    QWidget* window_ = nullptr;
};

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    codrovan::ProgramStart::UseRuntimeFolder();
    codrovan::PlugvaleHost host;
    codrovan::HostBinding bound(host);
    using namespace codrovan;
    // An action with /Q is a batch run: it opens no window, neither for its failures, which go to
    // standard error with a non-zero exit status. It also runs where no display is.
    bool batch = false;
    {
        std::vector<std::u16string> raw;
        for (int i = 1; i < argc; ++i) raw.push_back(FromUtf8(argv[i]));
        ExporterState scan;
        MainFormModel scanForm;
        batch = ExporterCommandLine::ParseArguments(raw, QDir::currentPath().toStdU16String(), scan,
                                                    scanForm) == ExporterCommandLine::Outcome::Continue &&
                ExporterHandoff::IsBatch(scan);
    }
    if (batch) {
        host.ReportOnStandardError();
        if (!ProgramStart::NoDisplayReason().empty()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!ProgramStart::DisplayOrSay("plugvale", "; an export with /Q runs without one")) {
        // Qt's platform plugin would abort the process with a core dump.
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(Exporter::kProgramTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(Exporter::VersionText(true)));
    // Every window that sets no icon of its own (dialogs, message boxes) shows the program's.
    IconLib::SetProgramIcon(IconLib::Program::Plugvale, 101);
    UserPrompts& prompts = host.Prompts();
    // The program's internal errors reach the user of its windows; a batch run opens none.
    std::optional<InternalErrorBoxes> internalErrorBoxes;
    if (!batch) internalErrorBoxes.emplace(prompts);

    ExporterState state;
    MainFormModel form;
    ExporterOptions options(SettingsStore::ForApplication("plugvale"));
    const std::u16string program = EXE_IDE::GetProgramFile();
    QWidget* mainWindow = nullptr;
    auto associate = [&program, &mainWindow](bool automatic) {
        DesktopFileClasses classes(UserDirs::DataHome(), DesktopFileClasses::DefaultDataDirs(), "plugvale");
        ExporterAssociations::Setup(automatic, mainWindow, program, SettingsStore::ForApplication("plugvale"),
                                    classes);
    };
    ProgramServices services(
        state, options, associate,
        ExporterHandoff::GetAnalyzerPath(Filename::GetDirectory(program), SettingsStore::Instance()));
    MainFormLogic logic(form, options, services);
    // The window loads when the command line first touches its controls: before they are read.
    logic.FormLoad(Filename::GetDirectory(program));

    // Qt has taken its own options out of the arguments; the shell has split and unquoted the
    // rest, so each argument is one token.
    std::vector<std::u16string> arguments;
    const QStringList all = QApplication::arguments();
    for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdU16String());
    if (ExporterCommandLine::ParseArguments(arguments, QDir::currentPath().toStdU16String(), state, form) ==
        ExporterCommandLine::Outcome::ShowUsage) {
        ShowExporterUsage(form.ConnectTo());
        return 0;
    }
    if (batch) {
        const bool done = ExporterHandoff::RunAction(
            state, form, logic,
            ExporterHandoff::GetAnalyzerPath(Filename::GetDirectory(program), SettingsStore::Instance()));
        // The log tells what was exported, or why not: on standard output after success, on
        // standard error after a failure.
        // The log still holding its greeting has nothing to tell: the boxes above said it.
        std::u16string log = logic.LogText() == MainFormLogic::kInitialLog ? u"" : logic.LogText();
        for (size_t at = log.find(u"\r\n"); at != std::u16string::npos; at = log.find(u"\r\n", at + 1))
            log.replace(at, 2, u"\n");
        if (!log.empty() && log.back() != u'\n') log += u'\n';
        std::fputs(ToUtf8(log).c_str(), done ? stdout : stderr);
        return done ? 0 : 1;
    }

    ExporterMainForm shown(logic);
    services.SetWindow(&shown);
    mainWindow = &shown;
    try {
        shown.show();
    } catch (const VBError& error) {
        prompts.MsgBox(Exporter::ShowingMainFormError(error.Number(), FromUtf8(error.Description())),
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    } catch (const std::exception&) {
        // A fault of the program is recorded with its own text; the box says "Internal error".
        const InternalError::Caught caught = InternalError::TranslateAndLog("Plugvale.ShowMainForm");
        prompts.MsgBox(Exporter::ShowingMainFormError(caught.Number, FromUtf8(caught.Description)),
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    }

    const std::u16string analyzer =
        ExporterHandoff::GetAnalyzerPath(Filename::GetDirectory(program), SettingsStore::Instance());
    if (ExporterHandoff::ProcessCommandlineOptions(state, form, logic, analyzer)) return 0;
    shown.Refresh();
    // The tests that walk every command of the main window ask for it in the environment.
    CommandWalk::StartIfAsked();
    return QApplication::exec();
}
