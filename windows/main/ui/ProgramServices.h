#pragma once
// The services the program start uses in the running program: the main window (Dazavaz), the settings
// store of the user, the usage counters, the Qt message windows and the subsystems the start calls.
#include <memory>

#include "reports/ReportHost.h"
#include "startup/StartupServices.h"
#include "windows/diagrams/WGVSupport_Config.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {

class SettingsStore;
class Standards;

class ProgramServices final : public StartupServices {
  public:
    explicit ProgramServices(SettingsStore& store);
    ~ProgramServices() override;

    MainWindowHost& MainWindow() override { return main_; }
    StartupSettings& Settings() override { return *settings_; }
    UsageCounters& Usage() override { return *usage_; }
    // The general and code-view options, from the user's settings.
    void LoadOptions() override;
    void ShowTabMessage(const TabMessage& message) override;
    // The tip of the day at start-up: the stored choice, and the window, modal.
    bool TipOfTheDayShowAtStartup(bool defaultValue) override;
    void ShowTipOfTheDay() override;
    // The start-up failure dialog; the program ends after it.
    void ShowErrorStarting(const std::u16string& description) override;
    void EndProgram(bool forced) override;
    void InitSymbols() override;
    void CreateProblemStore() override;
    // "/IMPORT" of a ".std" file: the file is read into a standard of its own, then stored.
    bool LoadNamingStandard(const std::u16string& path) override;
    bool SaveNamingStandard(const std::u16string& name, bool ignoreIncompatibility) override;
    void ImportProblemFilter(const std::u16string& path) override;
    // "/CONFIG": the configuration window, modal; the start-up ends the program after it.
    void ShowConfigWindow() override;
    // "/REGWINGRAPHVIZ": the check of the Graphviz library with its message.
    void RegisterWinGraphviz() override;
    // A ".sup" or ".sud" file on the command line: the super project window the program installed.
    void StartSuperProject(MainWindowHost& owner) override;
    void LoadSuperProjectDefinition(const std::u16string& path) override;
    void LoadSuperProjectData(const std::u16string& path) override;
    // At start-up without a tip of the day: the tutorial window, bound to the Help menu item.
    void ShowTutorial(MainWindowHost& owner) override;

    codrovan::Dazavaz& Window() { return main_; }

  private:
    // The report layer's host while no main window answers: the answers the command line's
    // reports get. Installed before the window and put back when the window goes.
    ReportHost reportHost_;
    ScopedReportHost reportHostInstalled_{reportHost_};
    codrovan::Dazavaz main_;
    std::unique_ptr<StartupSettings> settings_;
    std::unique_ptr<UsageCounters> usage_;
    std::unique_ptr<Standards> importedStandard_;
};

}  // namespace codrovan
