/*
 * Carries the print code dialog from its stored settings to a confirmed result. Load reads the
 * settings, Prepare narrows them to what the caller permits and picks the starting option, the
 * click and Set methods change the state, and Finish turns confirmed_ into the return value and
 * stores the settings. Load has to come before Prepare, because it would otherwise read back on
 * the brackets and highlighting that Prepare switched off. Columns, line numbers and brackets also
 * feed the font tip, which RecomputeTip derives afresh.
 */
#include "windows/codeview/PrintCodeDlgLogic.h"

#include <string>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/Tables.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {

namespace {

constexpr std::u16string_view kSection = u"Options\\PrintCode";

std::u16string ReplaceAll(std::u16string text, std::u16string_view what, std::u16string_view with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, as it would match at every
    // position.
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

PrintCodeDlgLogic::PrintCodeDlgLogic(Services services) : services_(std::move(services)) {}

void PrintCodeDlgLogic::Load(bool codeViewLineNums) {
    Monochrome = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"Monochrome", 0, 0, 1) != 0;
    Highlight = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"Highlight", 1, 0, 1) != 0;
    Linenums =
        PROFILE32::ReadSettingInRange<int16_t>(kSection, u"Linenums", codeViewLineNums ? 1 : 0, 0, 1) != 0;
    brackets_ = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"Brackets", 1, 0, 1) != 0;
    // Comes last because SetColumns recomputes the tip from the line number and bracket settings
    // read above.
    SetColumns(PROFILE32::ReadSettingInRange<int16_t>(kSection, u"Columns", 1, 1, 4));
}

void PrintCodeDlgLogic::Prepare(int32_t device, bool enablePrintFile, bool enablePrintSelected,
                                bool enablePrintView, bool enableBrackets, bool enableHighlighting) {
    device_ = device;
    bracketsPermitted_ = enableBrackets;
    optionEnabled_[FullFile] = enablePrintFile;
    optionEnabled_[View] = enablePrintView;
    optionEnabled_[Selected] = enablePrintSelected;
    // Brackets go off for this run only: Finish does not store them while they are not permitted,
    // so the user's setting survives. Highlighting is treated the same way below.
    if (!enableBrackets) brackets_ = false;
    HighlightEnabled = enableHighlighting;
    if (!enableHighlighting) Highlight = false;
    // The narrowest enabled choice wins: with a view and a file but no selection, View is chosen.
    // Files is the fallback and needs no flag, since its entry in optionEnabled_ stays true.
    if (enablePrintSelected)
        option_ = Selected;
    else if (enablePrintView)
        option_ = View;
    else if (enablePrintFile)
        option_ = FullFile;
    else
        option_ = Files;
    bracketsEnabled_ = bracketsPermitted_;
    if (columns_ == 0) SetColumns(1);
    confirmed_ = false;
}

std::u16string PrintCodeDlgLogic::OptionCaption(Option option) const {
    // Indexed by Option, so the order must follow the enum's values 0 to 3.
    static constexpr std::u16string_view kCaptions[] = {u"Print s&everal files", u"Print f&ile",
                                                        u"Print &view", u"Print selected c&ode"};
    const std::u16string caption(kCaptions[option]);
    return device_ == 1 ? ReplaceAll(caption, u"Print", u"Export") : caption;
}

std::u16string PrintCodeDlgLogic::PrintCaption() const {
    return device_ == 1 ? u"E&xport..." : u"&Print";
}

std::u16string PrintCodeDlgLogic::WindowCaption(std::u16string_view printerName) const {
    return device_ == 1 ? u"Export code as PDF" : u"Print code - " + std::u16string(printerName);
}

void PrintCodeDlgLogic::OpenChooser() {
    // The chooser is made once and kept, so a later opening shows the earlier choice again.
    if (!files_) {
        // A selection without a window, offering the parsed source files with nothing ticked.
        files_ = std::make_unique<ChooseFiles>();
        files_->OnAddFile = [](int32_t fileNr, bool& cancel) {
            const FileRecord& file = ::codrovan::Files()[fileNr];
            cancel = !file.CodeParsed || file.IsBinary;
        };
        files_->Populate(false);
    }
    if (services_.ChooseFilesDialog)
        services_.ChooseFilesDialog(*files_,
                                    device_ == 1 ? u"Select files to export" : u"Select files to print");
}

void PrintCodeDlgLogic::ClickOption(Option option) {
    if (!optionEnabled_[option]) return;
    option_ = option;
    if (option == Files) OpenChooser();
    if (bracketsPermitted_) bracketsEnabled_ = true;
}

void PrintCodeDlgLogic::ClickSelectFiles() {
    if (option_ == Files)
        OpenChooser();
    else
        ClickOption(Files);
}

bool PrintCodeDlgLogic::ClickPrint() {
    // files_ is null until the chooser was first opened, hence the test before the count.
    if (option_ == Files && (!files_ || files_->SelectedCount() == 0)) {
        const MsgBoxResult answer = TheHost().Prompts().MsgBox(
            device_ == 1 ? u"Select some files to export." : u"Select some files to print.",
            MsgBoxButtons::vbOKCancel, MsgBoxIcon::vbInformation, u"");
        if (answer == MsgBoxResult::vbOK) OpenChooser();
        // Even when files were just chosen the dialog stays open, and the user has to click again.
        return false;
    }
    confirmed_ = true;
    return true;
}

void PrintCodeDlgLogic::SetColumns(int32_t columns) {
    columns_ = columns >= 1 && columns <= 4 ? columns : 0;
    RecomputeTip();
}

void PrintCodeDlgLogic::SetLinenums(bool on) {
    Linenums = on;
    RecomputeTip();
}

void PrintCodeDlgLogic::SetBrackets(bool on) {
    if (bracketsEnabled_) brackets_ = on;
    RecomputeTip();
}

void PrintCodeDlgLogic::RecomputeTip() {
    if (!services_.FontSize || !services_.TextWidthCm || !services_.PrintableSizeCm) {
        tipVisible_ = false;
        return;
    }
    if (services_.FontSize() <= 6) {
        tipVisible_ = false;
        return;
    }
    double width = 0, height = 0;
    services_.PrintableSizeCm(width, height);
    const int32_t n = columns_ < 1 ? 1 : columns_;
    // More than one column prints landscape.
    if (n > 1 && width < height) std::swap(width, height);
    // Two blanks separate neighbouring columns. With three columns on 27.7 cm and four blanks of
    // 0.7 cm together, each column gets (27.7 - 0.7) / 3 = 9 cm.
    const double column =
        n == 1 ? width : (width - services_.TextWidthCm(std::u16string(2 * (n - 1), u' '))) / n;
    // The sample has 60 characters. Line numbers and brackets add five each, so the tip shows when
    // about 60 to 70 characters do not fit in a column.
    double needed = services_.TextWidthCm(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz12345678");
    if (Linenums) needed += services_.TextWidthCm(u"123  ");
    if (brackets_) needed += services_.TextWidthCm(u"     ");
    tipVisible_ = needed > column;
}

bool PrintCodeDlgLogic::Finish() {
    if (confirmed_ && device_ == 1) {
        filename_ = services_.AskPdfFilename ? services_.AskPdfFilename() : std::u16string();
        // An empty name withdraws the confirmation, so Finish returns false and stores nothing.
        if (filename_.empty()) confirmed_ = false;
    }
    if (!confirmed_) return false;
    PROFILE32::StoreSetting<int16_t>(kSection, u"Monochrome", Monochrome ? 1 : 0);
    PROFILE32::StoreSetting<int16_t>(kSection, u"Linenums", Linenums ? 1 : 0);
    if (HighlightEnabled) PROFILE32::StoreSetting<int16_t>(kSection, u"Highlight", Highlight ? 1 : 0);
    if (bracketsPermitted_) PROFILE32::StoreSetting<int16_t>(kSection, u"Brackets", brackets_ ? 1 : 0);
    // Zero columns means none selected and leaves the stored value alone. A single digit is
    // enough, since SetColumns lets through 1 to 4 only.
    if (columns_ > 0)
        PROFILE32::StoreSetting<std::u16string>(kSection, u"Columns",
                                                std::u16string(1, static_cast<char16_t>(u'0' + columns_)));
    return true;
}

}  // namespace codrovan
