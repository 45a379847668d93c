#pragma once
// The General options dialog without its window: the choices it shows, loaded from the program's
// options, and what OK writes back. The options stay in memory until the program ends, except the
// project directory, which OK with a fixed folder writes at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace codrovan {

struct CodepageEntry {
    std::u16string text;
    int32_t codePage = 0;
};

class OptionsDialogLogic {
  public:
    struct Hooks {
        // The folder picker for "...": the chosen folder, empty when cancelled.
        std::function<std::u16string(const std::u16string& defaultPath)> selectFolder;
        // Forgets every stored window placement.
        std::function<void()> resetPlacements;
    };
    explicit OptionsDialogLogic(Hooks hooks);

    // The choices, as the option buttons and boxes show them.
    bool moduleName = true;        // "&Module name (Form1)"; else "&File name (Form1.frm)"
    bool ignoreLateBound = false;  // "&Ignore late-bound references"; else "&Accept all ..."
    bool fixedDirectory = false;   // the fixed folder; else "Last &used directory"
    std::u16string fixedDirText;
    int selectedCodepage = 0;  // index into Codepages()

    bool FixedDirEnabled() const { return fixedDirectory; }
    bool ResetEnabled() const { return resetEnabled_; }
    const std::vector<CodepageEntry>& Codepages() const { return codepages_; }

    void SelectDir();
    // Clears the placements and says so; the button stays disabled while the dialog is open.
    void ResetWindowCoordinates();
    // True when the options were taken and the dialog closes; a missing fixed folder is refused.
    bool Ok();

    // "Default (" + the system code page's name + ")" with 0, then every code page of the
    // program's list that this system can convert.
    static std::vector<CodepageEntry> FillCodepages();

  private:
    Hooks hooks_;
    bool resetEnabled_ = true;
    std::vector<CodepageEntry> codepages_;
};

}  // namespace codrovan
