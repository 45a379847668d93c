#pragma once
// The "Problem Auto-fix" options dialog without its window: the stored choices (separately for
// classic VB and VB.NET analyses), the file list of the files with visible problems, the
// estimates of what each way will handle, the checks of the Autofix button and the settings
// handed to the run. The window (ui/AutoFixOptions.h) shows and edits this state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "phase1/input/ChooseFiles.h"
#include "windows/autofixrun/AutoFix.h"

namespace codrovan {

class AutoFixOptionsLogic {
  public:
    static constexpr char16_t kSection[] = u"Options\\Autofix";
    static constexpr char16_t kAlertPrefix[] = u"$ ";

    // The lists of the three prefix boxes, as the dialog offers them.
    static const std::vector<std::u16string>& AutoPrefixList();
    static const std::vector<std::u16string>& DeadPrefixList();
    static const std::vector<std::u16string>& ManualPrefixList();

    // "VB.Classic." or "VB.NET." by the highest analysed language version.
    static std::u16string GetSettingsPrefix();
    static void GetDefaultAutoFixPrefixes(std::u16string& autoPrefix, std::u16string& deadPrefix,
                                          std::u16string& manualPrefix);

    AutoFixOptionsLogic();

    // The dialog's load: the stored options and prefixes.
    void LoadSettings();
    // Display's preparation: destination and filter texts, the file list with every file selected,
    // the counts.
    void Prepare(const std::u16string& destination);
    // The Autofix button: the warning boxes of a missing destination or selection; true when the
    // dialog accepts.
    bool Accept();
    // The choices as the run takes them (after Accept); also writes the settings.
    AutoFixSettings Result();
    void SaveSettings() const;

    // The estimate for the selected files, as captions of the two frames.
    void UpdateCounts();
    void SelectAll();
    void DeselectAll();
    // "&Change...": the problem options (true when they may have changed the filter).
    void ChangeFilter();
    // "Chang&e...": the empty-folder picker answers the chosen folder (empty: cancelled).
    void ChangeDestination();
    // A destination typed into the box; Accept checks it as the picker checks a chosen one.
    void DestinationTyped(std::u16string text);

    int32_t AutoOption = 0;
    int32_t ManualOption = 1;
    std::u16string AutoPrefix, DeadPrefix, ManualPrefix;
    std::u16string Destination, FilterName;
    std::u16string AutoFrameCaption, ManualFrameCaption;
    int32_t AutoCount = 0, ManualCount = 0;
    bool Ok = false;
    ChooseFiles Chooser;

    bool AutoPrefixEnabled() const { return AutoOption == 0; }
    bool DeadPrefixEnabled() const { return AutoOption == 0; }
    bool ManualPrefixEnabled() const { return ManualOption == 1; }

    // Set by the window: the problem options of the main window's problem panel, and the
    // empty-folder picker (start folder in, chosen folder out, empty when cancelled).
    std::function<bool()> ProblemOptions;
    std::function<std::u16string(const std::u16string& startFolder)> PickEmptyFolder;
    // Called when the counts or the list changed, so the window can refresh.
    std::function<void()> Changed;

  private:
    void Populate();
    bool bulkChange_ = false;
    bool destinationTyped_ = false;
};

}  // namespace codrovan
