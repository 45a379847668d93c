#pragma once
// What the program start needs of the subsystems around it: the main window, the settings, the
// usage counters, and services of the GUI toolkit, the problem store, the naming standards, the
// configuration window and the super project window. Each is a small interface; the program
// installs the real ones, tests install recording fakes. Every service is pure virtual: a root that
// leaves one out does not compile, so no step of the start can quietly do nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

// A menu item of the main window that another window updates.
class MenuItemHandle {
  public:
    virtual ~MenuItemHandle() = default;
    virtual void Enabled(bool enabled) = 0;
    virtual void Checked(bool checked) = 0;
};

// The main window as the program start and the about box see it.
class MainWindowHost {
  public:
    virtual ~MainWindowHost() = default;

    // "Load main": creates the window without showing it.
    virtual void Load() = 0;
    // "Enable ProbView": enables the problem panel.
    virtual void EnableProbView() = 0;
    virtual bool ProbViewEnabled() const = 0;
    // "Show main form" (modeless) and "Refresh main form" (repaint).
    virtual void Show() = 0;
    virtual void Refresh() = 0;
    // "Init images": the problem panel takes the image list of the project tree.
    virtual void InitImages() = 0;
    virtual std::u16string Caption() const = 0;
    // The menu item "Help / Tutorial" that the tutorial window updates.
    virtual MenuItemHandle& HelpTutorialMenuItem() = 0;
    // Runs an analysis of the file (a project, group, solution, list or folder): 1 when opening
    // failed, 2 when the analysis is not complete, 3 when it is complete.
    virtual int StartAnalysis(std::u16string_view file) = 0;
    // Shows the about box modally, centred over the window.
    virtual void ShowAbout() = 0;
};

// The settings of the program (sections "General", "General\Versions used", "AnalysisOptions\n").
class StartupSettings {
  public:
    virtual ~StartupSettings() = default;
    virtual std::optional<std::u16string> Read(std::u16string_view section,
                                               std::u16string_view name) const = 0;
    virtual void Write(std::u16string_view section, std::u16string_view name, std::u16string_view value) = 0;
    // Removes the section with its values and subsections.
    virtual void DeleteSection(std::u16string_view section) = 0;
    virtual std::vector<std::u16string> EnumSubKeys(std::u16string_view section) const = 0;
    virtual std::vector<std::pair<std::u16string, std::u16string>> ReadSection(
        std::u16string_view section) const = 0;
};

// The usage counters kept in the settings value "General" / "UD", in their fixed order.
enum class UsageCounter : int {
    ProgramStarts = 1,
    Reserved2 = 2,  // a date no part of the analyzer uses; keeps its place in the record
    Reserved3 = 3,  // a byte no part of the analyzer uses
    AnalysesStarted = 4,
    Reserved5 = 5,
    SummaryReports = 6,
    MetricsWindowOpened = 7,
    LargestAnalysisKLines = 8,
};

class UsageCounters {
  public:
    virtual ~UsageCounters() = default;
    // Binds the counters to their settings value and loads the stored record.
    virtual void Load() = 0;
    virtual std::int32_t Value(UsageCounter counter) const = 0;
    // Adds to a counter and saves the record at once.
    virtual void Add(UsageCounter counter, std::int32_t amount) = 0;
    // Raises a counter to the value when it is below it, and saves.
    virtual void SetMax(UsageCounter counter, std::int32_t value) = 0;
};

// A message window whose lines have two tab-aligned columns (the command-line help).
struct TabMessage {
    struct Line {
        std::u16string first;
        std::u16string second;
        bool twoColumns = false;
        bool operator==(const Line&) const = default;
    };
    std::u16string title;
    int helpContextID = 0;
    std::vector<Line> lines;

    void AddTabLine(std::u16string first, std::u16string second) {
        lines.push_back({std::move(first), std::move(second), true});
    }
    void AddLine(std::u16string text) { lines.push_back({std::move(text), {}, false}); }
    // The lines as plain text, the columns separated by a tab.
    std::u16string PlainText() const;
};

class StartupServices {
  public:
    virtual ~StartupServices() = default;

    virtual MainWindowHost& MainWindow() = 0;
    virtual StartupSettings& Settings() = 0;
    virtual UsageCounters& Usage() = 0;

    // GUI toolkit: the general and code-view options, loaded from the settings into the program's
    // options; the tip of the day; the tutorial; the tab-aligned message window.
    virtual void LoadOptions() = 0;
    // The stored choice whether the tip of the day opens at start-up.
    virtual bool TipOfTheDayShowAtStartup(bool defaultValue) = 0;
    virtual void ShowTipOfTheDay() = 0;
    // Binds the tutorial window to the main window's tutorial menu item and shows it modeless.
    virtual void ShowTutorial(MainWindowHost& owner) = 0;
    virtual void ShowTabMessage(const TabMessage& message) = 0;
    // The start-up failure dialog for an error about a missing run-time file, modal; the program
    // ends after it.
    virtual void ShowErrorStarting(const std::u16string& description) = 0;
    // The orderly end of the program when its start-up ends early (a missing run-time file, a
    // failing step cancelled): every window closed, what the program holds released, the options
    // saved.
    virtual void EndProgram(bool forced) = 0;

    // Problem detection: the program-wide problem store, and importing a problem filter file
    // through a fresh store object.
    virtual void CreateProblemStore() = 0;
    virtual void ImportProblemFilter(const std::u16string& path) = 0;

    // Naming standards: load a ".std" file (false: nothing loaded, the loader reported why) and
    // save the loaded standard under a name (false: not saved, the user was told why).
    virtual bool LoadNamingStandard(const std::u16string& path) = 0;
    virtual bool SaveNamingStandard(const std::u16string& name, bool ignoreIncompatibility) = 0;

    // The configuration window, shown modally by "/CONFIG".
    virtual void ShowConfigWindow() = 0;
    // "/REGWINGRAPHVIZ": the diagrams' check of the Graphviz library, which reports its outcome.
    virtual void RegisterWinGraphviz() = 0;

    // The super project window: started with the main window as owner, then given a definition
    // (".sup") or one data file (".sud").
    virtual void StartSuperProject(MainWindowHost& owner) = 0;
    virtual void LoadSuperProjectDefinition(const std::u16string& path) = 0;
    virtual void LoadSuperProjectData(const std::u16string& path) = 0;

    // The display symbols for the code page.
    virtual void InitSymbols() = 0;
};

}  // namespace codrovan
