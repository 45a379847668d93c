/*
 * Keeps the wizard's choices as plain state and turns them into a configured output device and a
 * TomesmithOptions value. Load takes over the current device and file list, the setters change
 * kind, output and target, and GoToStep moves between steps while checking what the step being
 * left requires. SelectOutput merely records a choice; the report layer is switched in
 * SelectOutputDevice, after the last step. Start then runs the document between the optional Hide
 * and Close callbacks, so the device must be chosen before Start is called.
 */
#include "reports/documentation/TomewrightLogic.h"

#include <filesystem>
#include <system_error>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "reports/ReportPages.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// The error_code overload keeps is_empty from throwing. A folder that cannot be read counts as not
// empty and is therefore refused as a site target.
bool EmptyFolder(const std::u16string& path) {
    if (!Filename::DirectoryExists(path)) return false;
    std::error_code error;
    const bool empty = std::filesystem::is_empty(ToUtf8(path), error);
    return !error && empty;
}

// Decides whether the third scope can be offered. It stops at the first match and returns false
// when there are no projects.
bool AnyProjectExposing() {
    for (int32_t nr = 1; nr <= Projs().Count(); ++nr)
        if (ProjModule::IsExposingDazavaz(nr)) return true;
    return false;
}

// Lets a name be appended directly: "C:/out" becomes "C:/out/", and "C:/out/" stays as it is.
std::u16string WithSlash(std::u16string folder) {
    if (folder.empty() || folder.back() != u'/') folder += u'/';
    return folder;
}

}  // namespace

// The default Start builds the engine over this object's chooser. It captures this, so a copy of
// the object would still report from the Files of the first one; a test can replace Start
// altogether.
TomewrightLogic::TomewrightLogic() {
    Scope[0].Value = true;
    Start = [this](const TomesmithOptions& options, bool whole) {
        Tomesmith doc(options, &Files, whole);
        doc.Run();
    };
}

void TomewrightLogic::Load() {
    // Installed before Populate so that files the engine cannot report are turned away while the
    // list is being filled. ListCount therefore counts reportable files, which GoToStep relies on
    // when it decides whether a document is whole.
    Files.OnAddFile = [](int32_t fileNr, bool& cancel) { cancel = !Tomesmith::FileReportable(fileNr); };
    Files.Populate(true);
    Files.SelectAll();
    step_ = 0;
    continueCaption_ = u"&Continue -->";
    // The output the report layer has now.
    Output output = Display;
    if (StdOutModule::GetStdOutDevice() == ReportDevice::Printer) {
        output = Printer;
    } else if (StdOutModule::GetStdOutDevice() == ReportDevice::File) {
        switch (StdOutModule::GetFileType()) {
            case ReportFileType::Text:
                output = Text;
                break;
            case ReportFileType::PDF:
                output = PDF;
                break;
            case ReportFileType::RTF:
                output = RTF;
                break;
            case ReportFileType::HTML:
                output = HTMLPage;
                break;
            case ReportFileType::MHT:
                output = MHT;
                break;
            default:
                output = HTMLSite;
                break;
        }
    }
    // Set before SelectOutput, which then computes the default target instead of adapting the
    // extension of an earlier one.
    automatic_ = true;
    SelectOutput(output);
    Update();
}

// Changes just the Enabled flags and leaves the ticks alone. The default ticks are set in
// SetupOptionsPage.
void TomewrightLogic::Update() {
    const bool complete = ReportPages::AnalysisComplete();
    CalledBy.Enabled = Calls.Enabled = complete;
    Problems.Enabled = LineNumbers.Enabled = kind_ == Source;
}

void TomewrightLogic::SetKind(Kind kind) {
    kind_ = kind;
    Update();
}

// Starts from the report layer's current device and type, so for Printer and Display the file type
// stays whatever it was. The other outputs set both values.
void TomewrightLogic::GetSelectedOutput(ReportDevice& device, ReportFileType& fileType) const {
    device = StdOutModule::GetStdOutDevice();
    fileType = StdOutModule::GetFileType();
    switch (output_) {
        case HTMLSite:
            device = ReportDevice::File, fileType = ReportFileType::HTMLSite;
            break;
        case MHT:
            device = ReportDevice::File, fileType = ReportFileType::MHT;
            break;
        case HTMLPage:
            device = ReportDevice::File, fileType = ReportFileType::HTML;
            break;
        case PDF:
            device = ReportDevice::File, fileType = ReportFileType::PDF;
            break;
        case RTF:
            device = ReportDevice::File, fileType = ReportFileType::RTF;
            break;
        case Text:
            device = ReportDevice::File, fileType = ReportFileType::Text;
            break;
        case Printer:
            device = ReportDevice::Printer;
            break;
        case Display:
            device = ReportDevice::Display;
            break;
    }
}

// Adjusts label, enabling and extension to the output. Display and Printer disable the target but
// keep its text, so a typed path is still there when the user returns to a file output.
void TomewrightLogic::SelectOutput(Output output) {
    output_ = output;
    ReportDevice device{};
    ReportFileType fileType{};
    GetSelectedOutput(device, fileType);
    if (output == HTMLSite) {
        targetLabel_ = u"&Target directory:";
        targetEnabled_ = true;
        // A site is written into a folder, so an extension left over from a file output is
        // removed.
        target_ = Filename::ChangeExtension(target_, u"");
    } else if (!FileOutput()) {
        targetEnabled_ = false;
    } else {
        targetLabel_ = u"&Target file:";
        targetEnabled_ = true;
        target_ = Filename::ChangeExtension(target_, Viewer::GetFileExtension(fileType));
    }
    if (automatic_) SetAutomaticTarget();
}

void TomewrightLogic::SetAutomatic(bool automatic) {
    automatic_ = automatic;
    if (automatic_) SetAutomaticTarget();
}

void TomewrightLogic::SetTarget(std::u16string target) {
    target_ = std::move(target);
}

void TomewrightLogic::SetAutomaticTarget() {
    target_ = WithSlash(Report::GetReportDirectory(false)) + u"*";
    if (FileOutput() && output_ != HTMLSite) {
        ReportDevice device{};
        ReportFileType fileType{};
        GetSelectedOutput(device, fileType);
        target_ += u"." + Viewer::GetFileExtension(fileType);
    }
}

void TomewrightLogic::BrowseTarget() {
    if (!FileOutput() || !targetEnabled_) return;
    std::u16string path;
    if (output_ == HTMLSite) {
        path = Viewer::AskSiteDirectory(target_);
    } else {
        ReportDevice device{};
        ReportFileType fileType{};
        GetSelectedOutput(device, fileType);
        const std::u16string extension = Viewer::GetFileExtension(fileType);
        FileDialogRequest request;
        request.save = true;
        request.title = u"Save as";
        request.filter = StdOutModule::GetDeviceName(device, fileType) + u"|*." + extension;
        request.defaultExtension = extension;
        request.initialFolder = Filename::GetDirectory(target_);
        request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                        FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
        path = TheHost().Prompts().FileDialog(request).path;
    }
    // An empty path means that nothing was chosen; the old target and the automatic setting both
    // stay.
    if (path.empty()) return;
    target_ = path;
    automatic_ = false;
}

// Outputs without a file and automatic targets always pass. A typed site target must be an
// existing, empty folder; a typed file needs an existing folder and an acceptable name. Relative
// paths fail in both cases.
bool TomewrightLogic::IsTargetValid() const {
    if (!FileOutput() || automatic_) return true;
    if (!Filename::IsAbsolutePath(target_)) return false;
    if (output_ == HTMLSite) return EmptyFolder(target_);
    return Filename::DirectoryExists(Filename::GetDirectory(target_)) &&
           Filename::IsValidNewFilename(target_);
}

TomewrightLogic::TargetColor TomewrightLogic::Color() const {
    if (automatic_) return TargetColor::Grey;
    return IsTargetValid() ? TargetColor::Normal : TargetColor::Red;
}

// Steps 0 to 3 are pages and 4 starts the document. The result is true just for a started
// document, so an ordinary move to another page also returns false.
bool TomewrightLogic::GoToStep(int32_t step) {
    const int32_t old = step_;
    if (step < 0) return false;
    if (old == 0 && step > 0) {
        if (Files.ListCount() == 0) {
            TheHost().Prompts().MsgBox(u"No files to report.", MsgBoxButtons::vbOKOnly,
                                       MsgBoxIcon::vbExclamation, kTitle);
            return false;
        }
        if (Files.SelectedCount() == 0) {
            TheHost().Prompts().MsgBox(u"Select some files.", MsgBoxButtons::vbOKOnly,
                                       MsgBoxIcon::vbInformation, kTitle);
            return false;
        }
    }
    // Checks the target when going forward from step 2 or 3; going back is allowed with a bad
    // target. Answering Yes switches to the automatic target but stays on the step, so the user
    // has to continue once more.
    if (old > 1 && old < step && !IsTargetValid()) {
        if (TheHost().Prompts().MsgBox(u"Report target not valid. Use default directory?",
                                       MsgBoxButtons::vbYesNo, MsgBoxIcon::vbQuestion,
                                       kTitle) == MsgBoxResult::vbYes)
            SetAutomatic(true);
        return false;
    }
    if (step <= 3) {
        step_ = step;
        continueCaption_ = step == 3 ? u"&Report" : u"&Continue -->";
        // Runs on each arrival at the last page, so going back and forward again resets the
        // options to the defaults for the current kind and output.
        if (step == 3) SetupOptionsPage();
        return false;
    }
    // Must succeed before anything is hidden or started: on failure the wizard stays on the last
    // step with its window still open.
    if (!SelectOutputDevice()) return false;
    if (Hide) Hide();
    const bool whole = Files.SelectedCount() == Files.ListCount();
    if (Start) Start(Options(), whole);
    if (Close) Close();
    return true;
}

// Applies the recorded output to the report layer. In automatic mode a site gets a newly named
// folder under the report directory, and failing to name or create it returns false before the
// site directory is changed.
bool TomewrightLogic::SelectOutputDevice() {
    ReportDevice device{};
    ReportFileType fileType{};
    GetSelectedOutput(device, fileType);
    if (automatic_) {
        if (output_ == HTMLSite) {
            const std::u16string folder = Viewer::MakeReportFilename(Report::GetReportDirectory(false), u"");
            if (folder.empty() || !Filename::MakeDirectory(folder, true)) return false;
            StdOutModule::SetHTMLSiteDirectory(folder);
        } else {
            Viewer::SelectReportDevice(device, fileType, u"");
        }
        return true;
    }
    if (output_ == HTMLSite) {
        // A site folder must still be empty at the moment it is handed over.
        if (!IsTargetValid()) return false;
        StdOutModule::SetHTMLSiteDirectory(target_);
    } else {
        Viewer::SelectReportDevice(device, fileType, FileOutput() ? std::u16string_view(target_) : u"");
    }
    return true;
}

void TomewrightLogic::SetupOptionsPage() {
    const bool comments = kind_ != Source;
    const bool web = Web();
    const bool complete = ReportPages::AnalysisComplete();
    CalledBy.Enabled = complete && web;
    CalledBy.Value = CalledBy.Enabled && !comments;
    // Copies both flags, Enabled and Value, so the two call lists start out alike.
    Calls = CalledBy;
    Problems.Value = false;
    Problems.Enabled = !comments && complete;
    LineNumbers.Enabled = !comments;
    LineNumbers.Value = LineNumbers.Enabled;
    Reports.Enabled = web;
    Reports.Value = web && !comments;
    Scope[0].Enabled = Scope[1].Enabled = comments;
    Scope[2].Enabled = comments && AnyProjectExposing();
    // Goes back to the first scope, so that a choice of the third one does not survive when that
    // option has just been disabled.
    ScopeChoice = 0;
    Unescaped.Value = false;
    Unescaped.Enabled = comments && output_ == HTMLPage;
}

TomesmithOptions TomewrightLogic::Options() const {
    TomesmithOptions options;
    options.Site = output_ == HTMLSite;
    options.MHT = output_ == MHT;
    options.TakesLinks = Web() || output_ == PDF || output_ == HTMLPage;
    // Source is the one kind that depends on the output: with links, as for PDF, it gives 0, and
    // without them, as for RTF, it gives 1. TakesLinks must be set before this line reads it.
    options.DocumentKind = kind_ == Comments ? 2 : kind_ == CommentsOnly ? 3 : options.TakesLinks ? 0 : 1;
    options.ShowCalledBy = CalledBy.Value;
    options.ShowCalls = Calls.Value;
    options.ShowProblems = Problems.Value;
    options.CreateReports = Reports.Value;
    options.ShowLineNumbers = LineNumbers.Value;
    options.AllowHTMLInComments = Unescaped.Value;
    // Passes 0 and 1 through and maps every other value to 2, so the engine gets one of three
    // scopes.
    options.MemberScope = ScopeChoice == 0 ? 0 : ScopeChoice == 1 ? 1 : 2;
    return options;
}

// Resets the device if a site is the active output and leaves other devices as they are. Choices
// made in the wizard need no undoing, because they do not reach the report layer before
// SelectOutputDevice.
void TomewrightLogic::Cancel() {
    if (StdOutModule::IsHTMLSite())
        Viewer::SelectReportDevice(ReportDevice::Display, ReportFileType::Text, u"");
    if (Close) Close();
}

}  // namespace codrovan
