/*
 * Holds the state behind the main window and turns its events into checks, exports and service
 * calls. The input choice and output folder live in the shared MainFormModel, the compiler
 * constants in ExporterOptions, and work outside the window goes through MainFormServices. Both
 * export buttons and the command-line action meet in DoExport, which validates the folder and
 * input before it picks one of the two export services. FormLoad should run before the constants
 * are toggled, since it copies their stored values into the check marks.
 */
#include "plugvale/MainForm.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/CommandLine.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"

namespace codrovan {

// Descriptions and patterns alternate, separated by "|", and the filter index counts the pairs
// from 1, so the initial 1 selects the combined Office entry. Some listed types, such as accdr,
// accdt and mdz, are not exported: OfficeHosts::ExportFromOfficeFile answers them with an
// explanation in the log. Types it accepts but the groups omit, such as docx, are reached through
// "All files".
const std::u16string_view MainFormLogic::kOfficeFilter =
    u"Office "
    u"files|*.doc;*.docm;*.dot;*.dotm;*.xml;*.xls;*.xlt;*.xla;*.xlsb;*.xlsm;*.xltm;*.xlam;*.ppt;*.pptm;"
    u"*.pot;*.potm;*.pps;*.ppsm;*.mdb;*.mda;*.mdw;*.mdz;*.adp;*.accdb;*.accdr;*.accdt;*.vsd;*.vsdm;*.vdx;*."
    u"vss;"
    u"*.vssm;*.vsx;*.vst;*.vstm;*.vtx|"
    u"Access (*.mdb;*.mda;*.mdw;*.adp;*.accdb)|*.mdb;*.mda;*.mdw;*.mdz;*.adp;*.accdb;*.accdr;*.accdt|"
    u"Excel (*.xls;*.xlt;*.xla;*.xlsb;*.xlsm;*.xltm;*.xlam)|*.xls;*.xlt;*.xla;*.xlsb;*.xlsm;*.xltm;*.xlam|"
    u"PowerPoint (*.ppt;*.pptm;*.pot;*.potm;*.pps;*.ppsm)|*.ppt;*.pptm;*.pot;*.potm;*.pps;*.ppsm|"
    u"Visio (*.vsd;*.vsdm;*.vdx;*.vss;*.vssm;*.vsx;*.vst;*.vstm;*.vtx)|*.vsd;*.vsdm;*.vdx;*.vss;*.vssm;*.vsx;"
    u"*.vst;*.vstm;*.vtx|"
    u"Word (*.doc;*.docm;*.dot;*.dotm;*.xml)|*.doc;*.docm;*.dot;*.dotm;*.xml|All files|*.*";

const std::u16string_view MainFormLogic::kInitialLog =
    u"This program exports VBA projects from Microsoft Office for Codrovan v10. \r\n\r\nSupports:\r\n"
    u"Access 2000-2019\r\nExcel 2000-2019\r\nPowerPoint 2000-2019\r\nVisio 2002-2019\r\nWord 2000-2019\r\n";

namespace {

void Exclaim(std::u16string text) {
    TheHost().Prompts().MsgBox(std::move(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

// A step of loading that fails shows its box; the next step runs all the same.
template <class Step>
void LoadStep(std::u16string_view name, Step&& step) {
    // Both handlers fill these two, and the box below is reached only through a handler because
    // success returns inside the try. An exhausted memory while the caption is set gives "Error #7
    // setting caption:" and the description on the next line.
    std::int32_t number = 0;
    std::u16string description;
    try {
        step();
        return;
    } catch (const VBError& error) {
        number = error.Number();
        description = FromUtf8(error.Description());
    } catch (const std::exception&) {
        // Out of memory is the error 7 it is; a fault of the program is recorded as well.
        const InternalError::Caught caught = InternalError::TranslateAndLog("ExporterMainForm.Load");
        number = caught.Number;
        description = FromUtf8(caught.Description);
    }
    TheHost().Prompts().MsgBox(
        u"Error #" + FromUtf8(std::to_string(number)) + u" " + std::u16string(name) + u":\r\n" + description,
        MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Form_Load");
}

bool HoldsAnything(const std::u16string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(ToUtf8(folder)), error);
    // One entry is enough, so the folder is not walked. A folder that cannot be opened sets the
    // error and gives false, the same answer as an empty one.
    return !error && entries != std::filesystem::directory_iterator();
}

}  // namespace

// The three references are kept, not copied, so form, options and services must outlive this
// object. The view is set separately and may stay null.
MainFormLogic::MainFormLogic(MainFormModel& form, ExporterOptions& options, MainFormServices& services)
    : form_(form), options_(options), services_(services) {
    log_.Replace(std::u16string(kInitialLog));
}

void MainFormLogic::FormLoad(const std::u16string& programFolder) {
    LoadStep(u"checking installed programs", [this] {
        // The model decides what to drop; this only supplies the test by which it asks about each
        // application name.
        form_.KeepInstalled([this](std::u16string_view name) { return services_.IsHostInstalled(name); });
    });
    LoadStep(u"setting caption", [this] { caption_ = Exporter::MainWindowCaption(); });
    // The analyzer's help file, installed beside the exporter.
    LoadStep(u"setting helpfile", [&programFolder] {
        // Without a folder the bare name is used, since joining would give "/dazavaz.chm" at the
        // root of the file system.
        htmlhelp::SetHelpFile(programFolder.empty() ? std::u16string(u"dazavaz.chm")
                                                    : programFolder + u"/dazavaz.chm");
    });
    for (int i = 0; i < ExporterOptions::kConstantCount; ++i)
        constChecked_[size_t(i)] = options_.CompilerConstant(i);
    // True marks the automatic call made while loading; the menu command passes false to the same
    // service.
    LoadStep(u"setting file associations", [this] { services_.SetupAssociations(true); });
}

void MainFormLogic::VBASourceClick(MainFormModel::Source source) {
    form_.SetVBASource(source);
}

void MainFormLogic::FilenameChange(std::u16string text) {
    form_.SetFilename(std::move(text));
}

void MainFormLogic::SelectFileClick() {
    uint32_t flags = kOpenFlags;
    const std::u16string chosen =
        FileDlg::GetOpenFilename(u"doc", kOfficeFilter, filterIndex_,
                                 Filename::GetDirectory(form_.Filename()), u"Select Office file", flags);
    // A cancelled dialog returns an empty name and must leave both the current file and the chosen
    // source as they were.
    if (chosen.empty()) return;
    form_.SetFilename(chosen);
    form_.SetVBASource(MainFormModel::Source::ReadOfficeFile);
}

// Computed anew on each call, so the colour follows both the typed text and files that appear or
// vanish. An empty name counts as missing and is red.
std::uint32_t MainFormLogic::FilenameColour() const {
    return Filename::FileExists(TextView::Trim(form_.Filename())) ? kWindowText : kRed;
}

bool MainFormLogic::ExportButtonsEnabled() const {
    // Only reading a file depends on the name; an export from a running application stays enabled
    // with an empty or wrong one.
    return form_.VBASource() != MainFormModel::Source::ReadOfficeFile ||
           Filename::FileExists(TextView::Trim(form_.Filename()));
}

void MainFormLogic::OutputDirGotFocus() {
    form_.OutputDirGotFocus();
}

void MainFormLogic::OutputDirLostFocus(std::u16string text) {
    form_.SetOutputFolder(std::move(text));
}

void MainFormLogic::OutputDirChosen(std::u16string folder) {
    // Cancelling the picker must not wipe a folder chosen earlier, unlike leaving the field empty,
    // which OutputDirLostFocus does store.
    if (!folder.empty()) form_.SetOutputFolder(std::move(folder));
}

bool MainFormLogic::DoExport() {
    // This is the stored folder, not the text on display, which can be the placeholder. An empty
    // value skips the folder checks and is passed on to the export service as it is.
    const std::u16string folder = form_.OutputDirTag();
    if (!folder.empty()) {
        if (!Filename::DirectoryExists(folder)) {
            Exclaim(folder + u"\r\nis not a directory.");
            return false;
        }
        // Existence is tested first because HoldsAnything cannot tell a missing folder from an
        // empty one.
        if (HoldsAnything(folder)) {
            Exclaim(folder + u"\r\nis not an empty directory.");
            return false;
        }
    }
    bool exported = false;
    if (form_.VBASource() == MainFormModel::Source::ReadOfficeFile) {
        if (form_.Filename().empty()) {
            Exclaim(u"Select a file to read.");
            if (view_) view_->FocusFilename();
            return false;
        }
        // The multi-project box and mainOnly are opposites: a checked box gives mainOnly false.
        exported = services_.ExportFromOfficeFile(form_.Filename(), folder, log_, !form_.Multiproject());
    } else {
        exported = services_.ExportFromRunningApplication(log_, folder, form_.CurrentApplication());
    }
    // The window is told after a failed export too, since the log then holds the reason. The
    // refusals above return earlier and leave the log untouched.
    if (view_) view_->LogChanged();
    return exported;
}

void MainFormLogic::ExportClick(const std::u16string* typedOutputDir) {
    // A folder typed but not yet left is the one meant.
    if (typedOutputDir) OutputDirLostFocus(*typedOutputDir);
    DoExport();
}

void MainFormLogic::ExportAnalyzeClick(const std::u16string* typedOutputDir) {
    if (typedOutputDir) OutputDirLostFocus(*typedOutputDir);
    // A refused or failed export does not start the analyzer.
    if (DoExport()) services_.AnalyzeExportedDazavaz();
}

void MainFormLogic::OptionsConstClick(int index) {
    // The new state is the inverse of the cached mark, so the cache must match the options. With a
    // stored true and a cache still false, a click would store true again and change nothing. The
    // index must lie in 0 to kConstantCount - 1, because the array access is unchecked.
    const bool checked = !constChecked_[size_t(index)];
    constChecked_[size_t(index)] = checked;
    options_.SetCompilerConstant(index, checked);
}

void MainFormLogic::HelpContentsClick() {
    htmlhelp::ShowHelpTopic(u"www/vba.html", u"", std::u16string(ProgramInfo::kWebAddress) + u"www/vba.html");
}

void MainFormLogic::HelpTroubleshootingClick() {
    htmlhelp::ShowHelpTopic(
        u"www/vba-how-to.html#troubleshooting", u"",
        std::u16string(ProgramInfo::kWebAddress) + u"www/vba-how-to.html#troubleshooting");
}

ExporterAboutRequest MainFormLogic::AboutRequest() {
    return {std::u16string(Exporter::kProgramTitle), Exporter::VersionText(true),
            u"Plugvale for Codrovan v10\r\n\r\nThis program requires Codrovan v10."};
}

void MainFormLogic::ShowAbout() {
    services_.ShowAbout(AboutRequest());
}

}  // namespace codrovan
