#pragma once
// The main window's rules without a widget: its caption, which toolbar buttons each stage of an
// analysis offers, which windows survive the close of an analysis, the text of a failed load step,
// and the list of child windows that later windows join so that closing an analysis can unload them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

enum class InputKind : int32_t;

namespace DazavazState {

// The toolbar buttons in the order of their groups.
enum class Button : int32_t {
    hbOpen,
    hbFind,
    hbThings0,
    hbThings1,
    hbThings2,
    hbThings3,
    hbConstsEnums,
    hbCallTree,
    hbXref,
    hbQualityReport,
    hbSummaryReport,
    hbReportType,
    hbSuperCv,
    hbTomesmith,
    hbGraphavel,
    hbNamewarden,
    hbEnterpriseDiagrams,
    hbMetrovan,
    hbBack,
    hbForward,
};
inline constexpr int32_t kButtonCount = 20;
// "hbOpen" ... "hbForward", the indexed buttons as "hbThings0" ... "hbThings3".
std::u16string_view ButtonName(Button button);
// The tooltip the button shows.
std::u16string_view ButtonToolTip(Button button);
// The six groups placed from left to right: the index of each group's first button, and one past
// the last group.
inline constexpr std::array<int32_t, 7> kGroupStarts{0, 2, 7, 12, 16, 18, 20};

// Which buttons are enabled.
class Toolbar {
  public:
    bool Enabled(Button button) const { return enabled_[static_cast<size_t>(button)]; }
    void Enable(Button button, bool on) { enabled_[static_cast<size_t>(button)] = on; }
    // Before an analysis: only the buttons that work without one.
    void DisableToolbar();
    // An analysis starts: the open, back and forward buttons wait for its end.
    void AnalysisStarting();
    // Phase 1 done: item lists, constants, summary report and Find.
    void Phase1Done();
    // Analysis complete: call tree, references, quality report and diagrams.
    void Phase2Done();
    void AnalysisEnded() { Enable(Button::hbOpen, true); }

  private:
    std::array<bool, kButtonCount> enabled_{};
};

// "Codrovan v10.3", " - " and the display name of the analysed projects when there is a project
// part, and " [autoquit]" when the program quits after the analysis. Several inputs combined or none
// name nothing; a folder is named even with an empty name.
std::u16string Caption(std::u16string_view programTitle, InputKind kind, std::u16string_view name,
                       bool autoQuit);

// "Error #" n " loading main form: " description, a line break, "Status: " step.
std::u16string LoadErrorText(int32_t number, std::u16string_view description, int32_t step);

// The windows that closing an analysis leaves loaded: the main window, the super project window,
// the tutorial, the progress window, the icon legend, the macro progress window and the DDE server.
bool KeptByClose(std::u16string_view windowName);

// A window of the program that closing an analysis may unload.
class ChildWindow {
  public:
    virtual ~ChildWindow() = default;
    virtual std::u16string Name() const = 0;
    virtual void Unload() = 0;
};

// The loaded child windows in the order they were loaded.
class ChildWindows {
  public:
    void Add(std::shared_ptr<ChildWindow> window);
    void Remove(const ChildWindow* window);
    // Unloads every window that the close does not keep, from the last loaded to the first; the
    // kept ones stay listed.
    void UnloadForClose();
    const std::vector<std::shared_ptr<ChildWindow>>& Windows() const { return windows_; }

  private:
    std::vector<std::shared_ptr<ChildWindow>> windows_;
};

}  // namespace DazavazState
}  // namespace codrovan
