// The Office macro-code exporter: starts Qt, installs the Qt message windows, reads the command
// line into the window's controls, shows the window and runs the command-line action.
#include <QApplication>
#include <QDir>
#include <exception>

#include "common/EXE_IDE.h"
#include "common/Filename.h"
#include "exporter/Associations.h"
#include "exporter/CommandLine.h"
#include "exporter/DazavazExport.h"
#include "exporter/Handoff.h"
#include "exporter/OfficeHosts.h"
#include "exporter/Options.h"
#include "exporter/ui/StandInWindow.h"
#include "exporter/ui/UsageBox.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "windows/dialogs/ui/QtPrompts.h"

namespace codrovan {
namespace {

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

// The export the window's choices describe: the document read here, or the running application
// (which nothing here can attach to); the log goes to the window.
class ChosenExport final : public ExporterHandoff::ExportRunner {
  public:
    ChosenExport(ExporterStandInWindow*& window, MainFormModel& form, ExporterState& state,
                 const ExporterOptions& options)
        : window_(window), form_(form), state_(state), options_(options) {}
    bool DoExport() override {
        DocumentAutomation automation;
        DazavazExporter exporter(state_, options_);
        TextExportLog log;
        const bool exported =
            form_.VBASource() == MainFormModel::Source::ReadOfficeFile
                ? OfficeHosts::ExportFromOfficeFile(automation, exporter, form_.Filename(),
                                                    form_.OutputDirTag(), log, !form_.Multiproject())
                : OfficeHosts::ExportFromRunningApplication(automation, exporter, log, form_.OutputDirTag(),
                                                            form_.CurrentApplication());
        if (window_) window_->Log(QString::fromStdU16String(log.Text()));
        return exported;
    }

  private:
    ExporterStandInWindow*& window_;
    MainFormModel& form_;
    ExporterState& state_;
    const ExporterOptions& options_;
};

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    using namespace codrovan;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdU16String(std::u16string(Exporter::kProgramTitle)));
    QApplication::setApplicationVersion(QString::fromStdU16String(Exporter::VersionText(true)));
    QtPrompts qtPrompts;
    ExporterPrompts prompts(qtPrompts);
    ScopedUserPrompts installed(prompts);

    ExporterState state;
    MainFormModel form;
    form.KeepInstalled(&OfficeHosts::IsHostInstalled);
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

    ExporterOptions options(SettingsStore::ForApplication("plugvale"));
    const std::u16string program = EXE_IDE::GetProgramFile();
    // Automatic association registers again only what the user chose; none is chosen until the
    // association dialog exists, so the start changes nothing on the desktop.
    auto associate = [&program](bool automatic) {
        FreedesktopAssociate dialog(ExporterAssociations::Writer(FreedesktopAssociations::DefaultDataHome()));
        ExporterAssociations::SetupAssociations(automatic, dialog, program);
    };
    ExporterStandInWindow* window = nullptr;
    ExporterStandInWindow shown(form, options, [&associate] { associate(false); });
    try {
        shown.show();
        window = &shown;
    } catch (const VBError& error) {
        prompts.MsgBox(Exporter::ShowingMainFormError(error.Number(), FromUtf8(error.Description())),
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"");
    } catch (const std::exception& error) {
        prompts.MsgBox(Exporter::ShowingMainFormError(5, FromUtf8(error.what())), MsgBoxButtons::vbOKOnly,
                       MsgBoxIcon::vbCritical, u"");
    }
    associate(true);

    ChosenExport runner(window, form, state, options);
    const std::u16string analyzer =
        ExporterHandoff::GetAnalyzerPath(Filename::GetDirectory(program), SettingsStore::Instance());
    if (ExporterHandoff::ProcessCommandlineOptions(state, form, runner, analyzer)) return 0;
    shown.Refresh();
    return QApplication::exec();
}
