#pragma once
// The program-wide options several windows share, and the options of the code views, with their
// defaults and ranges. They are loaded once at the start ("Load options"), changed in memory by
// their dialogs and written back when the program ends; the code-view options are also written
// whenever they change. The one options object of the program is OptionsModule::Options().
#include <array>
#include <cstdint>
#include <string>

namespace codrovan {

// The options of the code views (section "Options\Hypertext").
struct HypertextSettings {
    static constexpr int kFirstColor = -1;
    static constexpr int kLastColor = 25;
    static constexpr int kColorCount = kLastColor - kFirstColor + 1;

    bool StrikeOutDead = true;
    bool UnderlinedLinks = true;
    // Windows colour values (0x00BBGGRR or system colours), indices -1 to 25: use Color(i).
    std::array<int32_t, kColorCount> Colors{};
    bool LineNums = true;
    bool CopyLineNums = false;

    int32_t& Color(int index) { return Colors[static_cast<size_t>(index - kFirstColor)]; }
    int32_t Color(int index) const { return Colors[static_cast<size_t>(index - kFirstColor)]; }
    bool operator==(const HypertextSettings&) const = default;
};

// The program-wide options, each named after its setting key.
struct ProgramOptions {
    // Section "Options".
    bool UseModuleName = true;
    std::u16string Footer = u"%p (%d) %n %v";
    bool IgnoreLateBound = false;
    // Section "General"; the directory is loaded only (the project-directory functions write it).
    std::u16string DazavazDirectory;
    bool FixedDirectory = false;
    // Section "Options".
    int32_t ModuleDiagramStyle = 1;  // 0 to 2
    int32_t ModuleDiagram = 0;       // 0 to 16
    std::u16string ReportDirectory;
    int32_t ReportFormat = 0;  // 0 to 8
    int32_t Hotkey = 0;
    int32_t DefaultCodepage = 0;  // 0: the system's; else a code page the program can read

    HypertextSettings Hypertext;
};

namespace OptionsModule {

inline constexpr char16_t kOptions[] = u"Options";
inline constexpr char16_t kGeneral[] = u"General";
inline constexpr char16_t kHypertext[] = u"Options\\Hypertext";

// The one options object; the defaults until LoadOptions runs.
ProgramOptions& Options();

// The options a fresh installation has (DazavazDirectory: the program's folder).
ProgramOptions DefaultOptions();
// Loads every program-wide option and the code-view options; never fails: a missing or unreadable
// value takes its default, a value out of range the nearer bound, an unsupported code page 0.
void LoadOptions();
// Writes the program-wide options (not DazavazDirectory, not the code-view options).
void SaveOptions();

HypertextSettings DefaultHypertextOptions();
// The code-view options from the settings; an invalid colour takes its default, colour 15 always
// equals colour 21.
HypertextSettings LoadHypertextOptions();
// Writes them; a colour equal to its default is deleted, so that a later change of the default
// reaches every user who never changed that colour.
void SaveHypertextOptions(const HypertextSettings& settings);

}  // namespace OptionsModule
}  // namespace codrovan
