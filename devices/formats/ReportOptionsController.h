#pragma once
// "Configure reports" without a window: the program that opens each kind of report file, the
// folder report files are made in and the footer template of printed reports. The dialog
// (devices/formats/ui/ReportOptions) shows this state and forwards its controls; the folder picker and the
// program file picker are the dialog's, so tests script them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "devices/formats/Viewer.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {

class ReportOptionsController final : public ViewerSettingsForm {
  public:
    // The viewer rows: text, PDF, RTF, HTML, CSV and MHT (the HTML site has no row of its own).
    static constexpr std::array<int32_t, 6> kKinds{0, 1, 2, 4, 6, 7};
    struct Row {
        bool Default = true;
        std::u16string Command;
        bool EditorEnabled = false;
    };

    // defaultFolder: the report folder used when the option is empty; facts: the program's name
    // and version for the footer example's "%p".
    ReportOptionsController(std::function<std::u16string()> defaultFolder,
                            DazavazMainModule::TitleFacts facts);

    // Fills the rows, the folder and the footer from the options.
    void Load();
    const Row& RowOf(int32_t kind) const;
    void SetDefault(int32_t kind, bool ticked) override;
    void SetCommand(int32_t kind, std::u16string text);
    // A chosen program file: quoted into the row's command; an empty choice changes nothing.
    void ProgramChosen(int32_t kind, const std::u16string& path);

    const std::u16string& OutputDir() const { return outputDir_; }
    void SetOutputDir(std::u16string folder) { outputDir_ = std::move(folder); }
    // "R&eset": the default report folder.
    void ResetOutputDir();
    const std::u16string& Footer() const { return footer_; }
    void SetFooter(std::u16string footer) { footer_ = std::move(footer); }
    // The footer as a report would end with it, with sample project facts.
    std::u16string FooterExample() const;
    // The placeholder legend, one placeholder a line.
    static std::u16string SyntaxText();

    // "OK": stores the rows, the folder and the footer.
    void Confirm();
    // True after "OK" when the report folder was changed.
    bool ResetReportFormat() const { return resetReportFormat_; }

    // ViewerSettingsForm, through which the output layer reads and fills the rows.
    bool Default(int32_t kind) const override;
    std::u16string EditorFile(int32_t kind) const override;
    void SetEditorFile(int32_t kind, std::u16string_view text) override;
    void EnableEditor(int32_t kind, bool enabled) override;
    bool MoreShown() const override { return true; }

  private:
    Row& RowRef(int32_t kind);

    std::function<std::u16string()> defaultFolder_;
    DazavazMainModule::TitleFacts facts_;
    std::array<Row, 8> rows_{};
    std::u16string outputDir_;
    std::u16string footer_;
    bool resetReportFormat_ = false;
};

}  // namespace codrovan
