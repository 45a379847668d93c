#pragma once
// Report files and the programs that show them: numbered report file names in a folder, switching
// the report output for menus and dialogs, and opening a finished report with the program the
// user configured for its kind or with the desktop's program for it. The configuration lives in
// the settings section "Editors": "Default<kind>" (use the desktop's program, default True) and
// "Program<kind>" (the user's command, "%1" standing for the file) per viewer kind.
//
// Programs start from an argument vector through the launcher: the command text is split into
// words the way a Windows command line is (blanks separate, double quotes group), the file name
// replaces "%1" inside a word or becomes a last word of its own; no shell ever sees it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/IStdOutDevice.h"

namespace codrovan {

// The viewer part of the report options dialog, one row per viewer kind.
class ViewerSettingsForm {
  public:
    virtual ~ViewerSettingsForm() = default;
    virtual bool Default(int32_t kind) const = 0;
    virtual void SetDefault(int32_t kind, bool ticked) = 0;
    virtual std::u16string EditorFile(int32_t kind) const = 0;
    virtual void SetEditorFile(int32_t kind, std::u16string_view text) = 0;
    // Enables the command box and its browse button.
    virtual void EnableEditor(int32_t kind, bool enabled) = 0;
    // Whether the viewer part was shown.
    virtual bool MoreShown() const = 0;
};

namespace Viewer {

inline constexpr int32_t kMaxSerial = 99999;

struct ViewerConfig {
    bool UseDefault = true;
    std::u16string Program;
};

// "txt", "pdf", "rtf", "html" (HTML file and site), "csv", "mht"; empty for other codes.
std::u16string GetFileExtension(ReportFileType FileType);
// The first of rpt001.ext, rpt002.ext, ..., rpt1000.ext, ... rpt99999.ext in the folder that names
// nothing existing (no dot without an extension); empty when all are taken.
std::u16string MakeReportFilename(std::u16string_view Folder, std::u16string_view Extension);
// Switches the report output; a file device without a file name gets the report folder, so the
// next report numbers a file in it.
void SelectReportDevice(ReportDevice Device, ReportFileType FileType, std::u16string_view Filename);
// Kinds with a configuration: text, PDF, RTF, HTML, CSV, MHT.
bool IsViewerKind(int32_t Kind);
// Shows a report file with the configured program of its kind (an HTML site uses the HTML one).
void OpenReport(std::u16string_view Filename, ReportFileType FileType);
void Init();
void LoadSettings();
void SaveSettings();
// The configuration of a viewer kind (kinds 0 to 7), changed by the options dialog.
ViewerConfig& Config(int32_t Kind);
// The command the system associates with the kind's extension; empty when none.
std::u16string DefaultViewerCommand(int32_t Kind);
void ShowSettings(ViewerSettingsForm& Form);
void TakeSettings(ViewerSettingsForm& Form);

// Asks for the empty folder of an HTML site ("Select empty directory"), starting in DefaultPath or
// the remembered project folder; the chosen folder becomes the project folder. Empty when
// cancelled.
std::u16string AskSiteDirectory(std::u16string_view DefaultPath = {});
// "Save report as" for a report whose format is chosen already: Filter is that format's one
// filter, Name the name proposed, the dialog opens in Folder. The chosen file, its folder then
// kept in Folder for the next report; empty when the user cancels.
std::u16string AskReportFile(std::u16string& Folder, std::u16string_view Filter, std::u16string_view Name,
                             ReportFileType FileType);

// The words a program starts with for a command text and a file.
std::vector<std::u16string> CommandArguments(std::u16string_view Program, std::u16string_view Filename);

// The folder for report files (the remembered one, else the default); set by the reports layer.
using ReportDirectorySource = std::function<std::u16string()>;
ReportDirectorySource SetReportDirectorySource(ReportDirectorySource source);

}  // namespace Viewer
}  // namespace codrovan
