#pragma once
// What the print code dialog holds and decides, without a window: its options and their stored
// settings ("Options\PrintCode"), the enabled states and captions for the printer or the PDF file,
// the file choice for printing several files, the confirmation rules and the font tip. The dialog
// in ui/ shows this state in its controls and hands clicks back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "phase1/input/ChooseFiles.h"

namespace codrovan {

class PrintCodeDlgLogic {
  public:
    enum Option : int32_t { Files = 0, FullFile = 1, View = 2, Selected = 3 };

    // What the dialog needs of the program; tests set doubles.
    struct Services {
        // The modal file chooser over the selection: 0 when cancelled.
        std::function<int(ChooseFiles& files, const std::u16string& title)> ChooseFilesDialog;
        // The save dialog for the PDF file; empty when cancelled.
        std::function<std::u16string()> AskPdfFilename;
        // The size in points of the code printing font (role 4) and the width in centimetres of a
        // text in it.
        std::function<double()> FontSize;
        std::function<double(std::u16string_view)> TextWidthCm;
        // The printable width and height of the current printer's page in centimetres, margins
        // taken off.
        std::function<void(double& width, double& height)> PrintableSizeCm;
    };

    explicit PrintCodeDlgLogic(Services services);

    // Reads the settings into the controls (the form's loading).
    void Load(bool codeViewLineNums);
    // Display's preparation before the form shows.
    void Prepare(int32_t device, bool enablePrintFile, bool enablePrintSelected, bool enablePrintView,
                 bool enableBrackets, bool enableHighlighting);
    // After the form closed: the PDF file for a confirmed PDF export, then the settings; the result
    // of Display.
    bool Finish();

    // Clicks.
    void ClickOption(Option option);
    void ClickSelectFiles();
    // cmdPrint: true when the dialog may close confirmed; with several files and none chosen the
    // message comes and the dialog stays.
    bool ClickPrint();
    void ClickCancel() { confirmed_ = false; }
    void SetColumns(int32_t columns);
    void SetLinenums(bool on);
    void SetBrackets(bool on);
    // A new font or page: the tip again.
    void RecomputeTip();

    // State of the controls.
    int32_t Device() const { return device_; }
    Option Chosen() const { return option_; }
    bool OptionEnabled(Option option) const { return optionEnabled_[option]; }
    bool Linenums = false, Highlight = true, HighlightEnabled = true, Monochrome = false;
    bool Brackets() const { return brackets_; }
    bool BracketsEnabled() const { return bracketsEnabled_; }
    int32_t Columns() const { return columns_; }  // 0: none selected
    bool LandscapeVisible() const { return columns_ > 1; }
    bool TipVisible() const { return tipVisible_; }
    bool Confirmed() const { return confirmed_; }
    std::u16string OptionCaption(Option option) const;
    std::u16string PrintCaption() const;
    std::u16string WindowCaption(std::u16string_view printerName) const;
    const std::u16string& Filename() const { return filename_; }
    // The files chosen for printing several files; null until first needed.
    ChooseFiles* FileChooser() const { return files_.get(); }

  private:
    void OpenChooser();

    Services services_;
    int32_t device_ = 0;
    Option option_ = Files;
    bool optionEnabled_[4] = {true, true, true, true};
    bool brackets_ = true, bracketsEnabled_ = true, bracketsPermitted_ = true;
    int32_t columns_ = 1;
    bool tipVisible_ = false, confirmed_ = false;
    std::u16string filename_;
    std::unique_ptr<ChooseFiles> files_;
};

}  // namespace codrovan
