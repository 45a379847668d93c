#pragma once
// The exporter's main window without the window: the checks on the chosen input and output
// folder, the colours and enabled states they give, the export and the analyzer hand-off, the
// loading steps and the menu commands. The window shows what this holds and forwards its events.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "plugvale/ExporterState.h"
#include "plugvale/Handoff.h"
#include "plugvale/OfficeHosts.h"
#include "plugvale/Options.h"

namespace codrovan {

// What the about box shows.
struct ExporterAboutRequest {
    std::u16string title;
    std::u16string version;
    std::u16string description;
};

// What the main window reaches outside itself; the program brings the real ones, tests doubles.
class MainFormServices {
  public:
    virtual ~MainFormServices() = default;
    virtual bool IsHostInstalled(std::u16string_view application) = 0;
    virtual void SetupAssociations(bool automatic) = 0;
    virtual bool ExportFromOfficeFile(const std::u16string& document, const std::u16string& outputFolder,
                                      ExportLog& log, bool mainOnly) = 0;
    virtual bool ExportFromRunningApplication(ExportLog& log, const std::u16string& outputFolder,
                                              const std::u16string& application) = 0;
    // Starts the analyzer on the file just exported.
    virtual bool AnalyzeExportedDazavaz() = 0;
    virtual void ShowAutoDir() = 0;
    virtual void ShowAbout(const ExporterAboutRequest& request) = 0;
    // Unloads the window, which ends the program.
    virtual void UnloadMainForm() = 0;
};

// What the controller asks of the window it drives.
class MainFormView {
  public:
    virtual ~MainFormView() = default;
    virtual void FocusFilename() {}
    // The log's text changed: show it with the caret at its end.
    virtual void LogChanged() {}
};

class MainFormLogic final : public ExporterHandoff::ExportRunner {
  public:
    static constexpr std::uint32_t kRed = 255;
    static constexpr std::uint32_t kWindowText = 0x80000008;
    static constexpr std::uint32_t kDarkBlue = 0x800000;
    static constexpr std::uint32_t kOpenFlags = 0x2001004;
    static const std::u16string_view kOfficeFilter;
    static const std::u16string_view kInitialLog;

    MainFormLogic(MainFormModel& form, ExporterOptions& options, MainFormServices& services);
    void SetView(MainFormView* view) { view_ = view; }

    // The loading steps: the installed applications, the caption, the help file beside the
    // program, the compiler-constant checks and the automatic file associations. A failing step
    // shows its box and loading goes on.
    void FormLoad(const std::u16string& programFolder);
    const std::u16string& Caption() const { return caption_; }

    MainFormModel& Form() { return form_; }
    const std::u16string& LogText() const { return log_.Text(); }
    ExportLog& Log() { return log_; }

    // Choosing the input.
    void VBASourceClick(MainFormModel::Source source);
    void FilenameChange(std::u16string text);
    // The Open dialog; a chosen file becomes the name and reading a file is chosen.
    void SelectFileClick();
    int32_t FilterIndex() const { return filterIndex_; }
    std::uint32_t FilenameColour() const;
    bool ExportButtonsEnabled() const;

    // The output folder field: the stored folder while it is edited, else the placeholder.
    void OutputDirGotFocus();
    void OutputDirLostFocus(std::u16string text);
    // A folder from the empty-folder picker (empty: cancelled).
    void OutputDirChosen(std::u16string folder);

    bool DoExport() override;
    // The buttons; typedOutputDir is the field's text when it has the focus (null otherwise).
    void ExportClick(const std::u16string* typedOutputDir);
    void ExportAnalyzeClick(const std::u16string* typedOutputDir);

    // Menus.
    void FileAssociationsClick() { services_.SetupAssociations(false); }
    void FileOutputDirClick() { services_.ShowAutoDir(); }
    void FileExitClick() { services_.UnloadMainForm(); }
    bool ConstChecked(int index) const { return constChecked_[size_t(index)]; }
    void OptionsConstClick(int index);
    void HelpContentsClick();
    void HelpTroubleshootingClick();
    void ShowAbout();
    static ExporterAboutRequest AboutRequest();

  private:
    MainFormModel& form_;
    ExporterOptions& options_;
    MainFormServices& services_;
    MainFormView* view_ = nullptr;
    TextExportLog log_;
    std::u16string caption_;
    int32_t filterIndex_ = 1;
    std::array<bool, ExporterOptions::kConstantCount> constChecked_{};
};

}  // namespace codrovan
