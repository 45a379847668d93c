#pragma once
// The choices made before an analysis: which source files and library files (COM type
// libraries and .NET assemblies) are analysed, whether the DLLs named in Declare statements are
// analysed too, and which build configuration applies. FileSelection holds the state of the
// window "Select files to analyze" and runs its logic; the window (analysis/ui/AnalyzeSelect)
// shows that state and forwards the user's actions. The choices are stored per set of analysed
// projects (AnalysisOptions) and offered again the next time; the analysis reads them from
// AnalysisState().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/input/ChooseFiles.h"
#include "platform/SettingsStore.h"

namespace codrovan {

// Services of the analysis start and the library readers that the file selection calls. The
// defaults are the answers of a selection without them (tests): the title joins the project
// names, no file is asked for or opened, the type-library component is not available. The
// dependency window belongs to the program's windows, which every program must give.
class FileSelectionServices {
  public:
    virtual ~FileSelectionServices() = default;
    // Display name of the analysed project(s).
    virtual std::u16string GetDazavazTitle();
    // The open dialog for a project, group, solution or list file; empty when cancelled.
    virtual std::u16string AskDazavazFile() { return {}; }
    // Opens the file or folder as a further input; true when its projects were added.
    virtual bool OpenInput(std::u16string_view path) { return false; }
    // Whether the type-library reading component can be created.
    virtual bool TestTLBInf(bool silent) { return false; }
    // Shows the project dependency window in its editable project-reference style.
    virtual void ViewDependencies() = 0;
    // Hourglass pointer on and off.
    virtual void SetHourglass(bool on) {}
};

class FileSelection {
  public:
    struct ConfigEntry {
        std::u16string Text;
        int32_t ItemData = 0;  // 1-based number in input order
    };

    explicit FileSelection(FileSelectionServices& services, SettingsStore& store = SettingsStore::Instance());
    FileSelection(const FileSelection&) = delete;
    FileSelection& operator=(const FileSelection&) = delete;

    // The two lists: source files and library files.
    ChooseFiles Source;
    ChooseFiles Lib;

    // What the window shows.
    std::u16string Caption;
    std::u16string SourceLabel = u"&Source code files";
    bool PartialNoteVisible = false;
    bool AnalyzeEnabled = true;  // at least one source file selected
    bool DependenciesVisible = false;
    bool ConfigVisible = false;
    bool AnalyzeDLLs = false;
    bool AnalyzeDLLsEnabled = true;
    std::vector<ConfigEntry> Configs;  // sorted by text
    int SelectedConfig = -1;           // index into Configs, -1 none

    // Raised after any change of the shown state other than the lists' own events.
    std::function<void()> Changed;

    // Fills the window (also after projects were added); files already listed keep their state.
    void Fill();
    // Restores the choices stored for the current set of projects.
    void Restore();
    // Stores the choices (Analyze pressed).
    void StoreChoices();
    // Hands the choices to the analysis: file flags, kinds, AnalyzeDeclaredDLLs and
    // SelectedBuildConfig.
    void Commit();
    // Asks for a further input and opens it; fills again when that succeeded.
    void AddProjects();
    void UpdateCountLabel();

    void SetAnalyzeDLLs(bool on);
    void SelectConfig(int index);
    // Index of the entry with the text (letter case ignored), -1 when absent.
    int FindConfig(std::u16string_view text) const;

  private:
    void OfferSource(int32_t fileNr, bool& cancel);
    void OfferLib(int32_t fileNr, bool& cancel);
    void RaiseChanged();

    FileSelectionServices& services_;
    SettingsStore& store_;
    bool populating_ = false;
    bool tlbTested_ = false, tlbAvailable_ = false;
};

}  // namespace codrovan
