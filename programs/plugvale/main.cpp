// The Office macro-code exporter: starts Qt, installs the Qt message windows, reads the command
// line into the window's controls, shows the window and runs the command-line action.
#include <QApplication>
#include <QDir>
#include <exception>
#include <functional>

#include "common/EXE_IDE.h"
#include "common/Filename.h"
#include "exporter/Associations.h"
#include "exporter/CommandLine.h"
#include "exporter/DazavazExport.h"
#include "exporter/Handoff.h"
#include "exporter/MainForm.h"
#include "exporter/OfficeHosts.h"
#include "exporter/Options.h"
#include "exporter/ui/AutoDirDialog.h"
#include "exporter/ui/MainForm.h"
#include "exporter/ui/UsageBox.h"
#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "windows/dialogs/ui/QtPrompts.h"

namespace codrovan {
namespace {

// The composition root's host: what this program provides to its analyses and windows.
class PlugvaleHost final : public Host {
  public:
    // --- The user's questions and the stop request ---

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
};

// The exporter's message boxes carry its own title where the caller leaves the title empty.
class ExporterPrompts final : public UserPrompts {
  public:
    explicit ExporterPrompts(UserPrompts& inner) : inner_(inner) {}
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        MessageBoxRequest titled = request;
        if (titled.title.empty()) titled.title = Exporter::kProgramTitle;
        return inner_.MessageBox(titled);
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest& request) override {
        return inner_.InputBox(request);
    }
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override {
        return inner_.FileDialog(request);
    }
    std::u16string FolderDialog(const FolderDialogRequest& request) override {
        return inner_.FolderDialog(request);
    }

  private:
    UserPrompts& inner_;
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
    codrovan::PlugvaleHost host;
    codrovan::HostBinding bound(host);
    using namespace codrovan;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(Exporter::kProgramTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(Exporter::VersionText(true)));
    QtPrompts qtPrompts;
    ExporterPrompts prompts(qtPrompts);
    ScopedUserPrompts installed(prompts);

    ExporterState state;
    MainFormModel form;
    ExporterOptions options(SettingsStore::ForApplication("plugvale"));
    const std::u16string program = EXE_IDE::GetProgramFile();
    // Automatic association registers again only what the user chose; none is chosen until the
    // association dialog exists, so the start changes nothing on the desktop.
    auto associate = [&program](bool automatic) {
        FreedesktopAssociate dialog(ExporterAssociations::Writer(FreedesktopAssociations::DefaultDataHome()));
        ExporterAssociations::SetupAssociations(automatic, dialog, program);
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
        ShowExporterUsage();
        return 0;
    }

    ExporterMainForm shown(logic);
    services.SetWindow(&shown);
    try {
        shown.show();
    } catch (const VBError& error) {
        prompts.MsgBox(Exporter::ShowingMainFormError(error.Number(), FromUtf8(error.Description())),
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    } catch (const std::exception& error) {
        prompts.MsgBox(Exporter::ShowingMainFormError(5, FromUtf8(error.what())), MsgBoxButtons::vbOKOnly,
                       MsgBoxIcon::vbCritical, u"");
    }

    const std::u16string analyzer =
        ExporterHandoff::GetAnalyzerPath(Filename::GetDirectory(program), SettingsStore::Instance());
    if (ExporterHandoff::ProcessCommandlineOptions(state, form, logic, analyzer)) return 0;
    shown.Refresh();
    return QApplication::exec();
}
