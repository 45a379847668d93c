/*
 * Holds the report settings while they are edited: Load copies them in, the setters change this
 * copy, and Confirm writes it back. Viewer reads and fills the rows through the ViewerSettingsForm
 * methods; folder and footer go straight from and to OptionsModule. Rows are indexed by the report
 * kind itself, so a kind outside 0 to 7 throws.
 */
#include "devices/formats/ReportOptionsController.h"

#include "toolkit/logic/OptionsModule.h"

namespace codrovan {

ReportOptionsController::ReportOptionsController(std::function<std::u16string()> defaultFolder,
                                                 DazavazMainModule::TitleFacts facts)
    : defaultFolder_(std::move(defaultFolder)), facts_(std::move(facts)) {}

void ReportOptionsController::Load() {
    Viewer::ShowSettings(*this);
    const auto& options = OptionsModule::Options();
    outputDir_ = !options.ReportDirectory.empty() ? options.ReportDirectory
                 : defaultFolder_                 ? defaultFolder_()
                                                  : std::u16string();
    // Cleared here, so that the answer is about the Confirm that follows this Load and not an
    // earlier one.
    resetReportFormat_ = false;
    footer_ = options.Footer;
}

ReportOptionsController::Row& ReportOptionsController::RowRef(int32_t kind) {
    return rows_.at(static_cast<size_t>(kind));
}

const ReportOptionsController::Row& ReportOptionsController::RowOf(int32_t kind) const {
    return rows_.at(static_cast<size_t>(kind));
}

void ReportOptionsController::SetDefault(int32_t kind, bool ticked) {
    Row& row = RowRef(kind);
    row.Default = ticked;
    row.EditorEnabled = !ticked;
    // Ticking shows the system's program; unticking keeps it in the box for editing.
    if (ticked) row.Command = Viewer::DefaultViewerCommand(kind);
}

void ReportOptionsController::SetCommand(int32_t kind, std::u16string text) {
    RowRef(kind).Command = std::move(text);
}

void ReportOptionsController::ProgramChosen(int32_t kind, const std::u16string& path) {
    if (path.empty()) return;
    // The quotes keep a path with spaces together: /opt/my viewer becomes "/opt/my viewer".
    RowRef(kind).Command = u"\"" + path + u"\"";
}

void ReportOptionsController::ResetOutputDir() {
    // Without a function for the default the folder stays as it is.
    if (defaultFolder_) outputDir_ = defaultFolder_();
}

std::u16string ReportOptionsController::FooterExample() const {
    // Expands the footer being edited, not the stored one, so the example follows SetFooter before
    // Confirm.
    return DazavazMainModule::ExpandTitleTemplate(footer_, 0, true, facts_);
}

std::u16string ReportOptionsController::SyntaxText() {
    std::u16string text = u"%d = date, %n = project name, %v = project version, %p = Codrovan with version";
    // Each search starts one past the new line break; three replacements put the four placeholders
    // on four lines.
    for (size_t at = text.find(u", "); at != std::u16string::npos; at = text.find(u", ", at + 1))
        text.replace(at, 2, u"\n");
    return text;
}

void ReportOptionsController::Confirm() {
    Viewer::TakeSettings(*this);
    auto& options = OptionsModule::Options();
    if (outputDir_ != options.ReportDirectory) {
        options.ReportDirectory = outputDir_;
        resetReportFormat_ = true;
    }
    options.Footer = footer_;
}

bool ReportOptionsController::Default(int32_t kind) const {
    return RowOf(kind).Default;
}

std::u16string ReportOptionsController::EditorFile(int32_t kind) const {
    return RowOf(kind).Command;
}

void ReportOptionsController::SetEditorFile(int32_t kind, std::u16string_view text) {
    RowRef(kind).Command = std::u16string(text);
}

void ReportOptionsController::EnableEditor(int32_t kind, bool enabled) {
    RowRef(kind).EditorEnabled = enabled;
}

}  // namespace codrovan
