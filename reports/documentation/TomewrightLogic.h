#pragma once
// The documentation wizard without its window: four steps (files, document kind, output and
// target, options), the checks that keep a step until its input is sound, and the start of the
// document with the options chosen. The window (ui/Tomewright) shows this state and forwards
// clicks; the tests drive it directly.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "devices/formats/IStdOutDevice.h"
#include "phase1/input/ChooseFiles.h"
#include "reports/documentation/Tomesmith.h"

namespace codrovan {

class TomewrightLogic {
  public:
    static constexpr char16_t kTitle[] = u"Tomewright";
    // The output options in the order the form numbers them.
    enum Output : int32_t {
        Display = 0,
        Printer = 1,
        RTF = 2,
        HTMLSite = 3,
        MHT = 4,
        HTMLPage = 5,
        PDF = 6,
        Text = 7
    };
    // The document kinds: full source, comment manual in the comment syntax, unformatted comments.
    enum Kind : int32_t { Source = 0, Comments = 1, CommentsOnly = 2 };
    struct Check {
        bool Enabled = true;
        bool Value = false;
    };
    enum class TargetColor { Grey, Normal, Red };

    TomewrightLogic();

    // Loading the form: the reportable files, all selected; step 0; the output option of the report
    // layer's current device with the automatic target.
    void Load();
    // Enables the options that depend on the analysis and the kind; on every activation.
    void Update();

    void SelectAll() { Files.SelectAll(); }
    void DeselectAll() { Files.DeselectAll(); }
    void SetKind(Kind kind);
    void SelectOutput(Output output);
    void SetAutomatic(bool automatic);
    void SetTarget(std::u16string target);
    // "...": the folder chooser of a site, else the Save As dialog; a chosen path unchecks the
    // automatic target.
    void BrowseTarget();

    // Back and Continue; Continue on the last step starts the document. True when the wizard is
    // done (the document was started and the form goes).
    bool Back() { return GoToStep(step_ - 1); }
    bool Continue() { return GoToStep(step_ + 1); }
    bool GoToStep(int32_t step);
    // Cancel and the control menu: a site output goes back to the display.
    void Cancel();

    bool IsTargetValid() const;
    TargetColor Color() const;
    void GetSelectedOutput(ReportDevice& device, ReportFileType& fileType) const;
    // The choices as the engine reads them.
    TomesmithOptions Options() const;

    int32_t Step() const { return step_; }
    Kind DocumentKind() const { return kind_; }
    Output SelectedOutput() const { return output_; }
    bool Automatic() const { return automatic_; }
    const std::u16string& Target() const { return target_; }
    const std::u16string& TargetLabel() const { return targetLabel_; }
    bool TargetEnabled() const { return targetEnabled_; }
    const std::u16string& ContinueCaption() const { return continueCaption_; }
    bool BackEnabled() const { return step_ > 0; }

    ChooseFiles Files;
    Check CalledBy{true, true}, Calls{true, true}, Problems, LineNumbers, Reports, Unescaped;
    std::array<Check, 3> Scope{};
    int32_t ScopeChoice = 0;

    // Runs the document once the output is selected (whole: every listed file is selected); by
    // default a new engine over the chooser. The window sets Hide and Close.
    std::function<void(const TomesmithOptions& options, bool whole)> Start;
    std::function<void()> Hide, Close;

  private:
    void SetAutomaticTarget();
    bool SelectOutputDevice();
    void SetupOptionsPage();
    bool Web() const { return output_ == HTMLSite || output_ == MHT; }
    bool FileOutput() const { return output_ != Display && output_ != Printer; }

    int32_t step_ = 0;
    Kind kind_ = Source;
    Output output_ = Display;
    bool automatic_ = true;
    std::u16string target_;
    std::u16string targetLabel_ = u"Filename:";
    bool targetEnabled_ = true;
    std::u16string continueCaption_ = u"&Continue -->";
};

}  // namespace codrovan
