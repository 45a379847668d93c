/*
 * Keeps the one in-memory set of program options and moves it to and from the stored settings.
 * Loading reads each value with a default at hand and checks those with a limited range; saving
 * writes back what Options() holds at that moment. The code-view options are loaded along with the
 * rest, but SaveOptions leaves them out and SaveHypertextOptions writes them from the set its
 * caller passes. LoadOptions has to run before SaveOptions, or the defaults replace the user's
 * stored values.
 */
#include "toolkit/logic/OptionsModule.h"

#include <string>

#include "platform/ProgramPath.h"
#include "platform/Utf.h"
#include "vbruntime/CodepageLib.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan::OptionsModule {

namespace {

// The index goes into the key with its sign: -1 gives "Color-1" and 25 gives "Color25". Loading,
// storing and deleting build the key here, so a change of the form orphans the colours already
// stored.
std::u16string ColorKey(int index) {
    return u"Color" + FromUtf8(std::to_string(index));
}

// The sum is made in unsigned arithmetic and cast afterwards, because the colour table holds
// signed 32-bit values.
constexpr int32_t SystemColor(int index) {
    return static_cast<int32_t>(Colors::kSystemColorBase + static_cast<uint32_t>(index));
}

}  // namespace

// The static is built on the first call, which also looks up the program's folder. Callers share
// the returned reference, so a change through it is seen at once by the next reader.
ProgramOptions& Options() {
    static ProgramOptions options = DefaultOptions();
    return options;
}

// Only the two values that need code are set here; the others come from the member initialisers of
// ProgramOptions.
ProgramOptions DefaultOptions() {
    ProgramOptions options;
    options.DazavazDirectory = FromUtf8(ProgramPath::Folder());
    options.Hypertext = DefaultHypertextOptions();
    return options;
}

HypertextSettings DefaultHypertextOptions() {
    using Colors::RGB;
    HypertextSettings settings;
    // Position 0 holds colour index -1, so position i holds index i - 1: RGB(255, 0, 0) at
    // position 14 is colour 13. A new colour needs kLastColor raised as well; an entry too many
    // does not compile, and a missing one at the end would be 0.
    const int32_t colors[HypertextSettings::kColorCount] = {
        SystemColor(5),      // -1 window background
        SystemColor(8),      // 0 window text
        RGB(0, 0, 128),      // 1
        RGB(0, 0, 0),        // 2
        RGB(128, 0, 128),    // 3
        RGB(0, 128, 128),    // 4
        RGB(148, 87, 67),    // 5
        RGB(128, 128, 128),  // 6
        RGB(0, 128, 128),    // 7
        RGB(0, 128, 128),    // 8
        RGB(0, 128, 128),    // 9
        RGB(128, 128, 128),  // 10
        RGB(0, 128, 0),      // 11
        RGB(128, 128, 128),  // 12
        RGB(255, 0, 0),      // 13
        RGB(0, 0, 255),      // 14
        RGB(92, 88, 163),    // 15
        RGB(128, 128, 128),  // 16
        RGB(128, 0, 0),      // 17
        RGB(0, 128, 128),    // 18
        RGB(0, 0, 204),      // 19
        RGB(0, 0, 192),      // 20
        RGB(92, 88, 163),    // 21
        RGB(132, 70, 70),    // 22
        RGB(0, 0, 128),      // 23
        RGB(128, 0, 0),      // 24
        RGB(255, 0, 0),      // 25
    };
    // Copies by raw position, not through Color(i), which would shift the index by one.
    for (int i = 0; i < HypertextSettings::kColorCount; ++i)
        settings.Colors[static_cast<size_t>(i)] = colors[i];
    return settings;
}

HypertextSettings LoadHypertextOptions() {
    const HypertextSettings defaults = DefaultHypertextOptions();
    HypertextSettings settings = defaults;
    // These four defaults repeat the member initialisers of HypertextSettings, so a changed
    // default has to be changed in both places.
    settings.StrikeOutDead = PROFILE32::ReadSetting(kHypertext, u"StrikeOutDead", true);
    settings.UnderlinedLinks = PROFILE32::ReadSetting(kHypertext, u"UnderlinedLinks", true);
    settings.LineNums = PROFILE32::ReadSetting(kHypertext, u"LineNums", true);
    settings.CopyLineNums = PROFILE32::ReadSetting(kHypertext, u"CopyLineNums", false);
    for (int i = HypertextSettings::kFirstColor; i <= HypertextSettings::kLastColor; ++i) {
        // A colour that was never stored, or was deleted because it matched, comes back as the
        // current default.
        const int32_t color = PROFILE32::ReadSetting(kHypertext, ColorKey(i), defaults.Color(i));
        settings.Color(i) = Colors::IsValidColor(color) ? color : defaults.Color(i);
    }
    // The two share one colour; index 15 is never stored apart from 21.
    settings.Color(15) = settings.Color(21);
    return settings;
}

void SaveHypertextOptions(const HypertextSettings& settings) {
    const HypertextSettings defaults = DefaultHypertextOptions();
    PROFILE32::StoreSetting(kHypertext, u"StrikeOutDead", settings.StrikeOutDead);
    PROFILE32::StoreSetting(kHypertext, u"UnderlinedLinks", settings.UnderlinedLinks);
    PROFILE32::StoreSetting(kHypertext, u"LineNums", settings.LineNums);
    PROFILE32::StoreSetting(kHypertext, u"CopyLineNums", settings.CopyLineNums);
    // Colours 15 and 21 have the same default. As long as the two are equal in the settings passed
    // in, both keys are stored or both are deleted.
    for (int i = HypertextSettings::kFirstColor; i <= HypertextSettings::kLastColor; ++i) {
        // Take colour 13, red by default: setting it to blue stores "Color13", and setting it back
        // to red deletes the key again.
        if (settings.Color(i) == defaults.Color(i))
            PROFILE32::DeleteSetting(kHypertext, ColorKey(i));
        else
            PROFILE32::StoreSetting(kHypertext, ColorKey(i), settings.Color(i));
    }
}

// Fills the shared object in place, so references obtained earlier from Options() stay good and
// show the loaded values.
void LoadOptions() {
    const ProgramOptions defaults = DefaultOptions();
    ProgramOptions& options = Options();
    options.UseModuleName = PROFILE32::ReadSetting(kOptions, u"UseModuleName", defaults.UseModuleName);
    options.Footer = PROFILE32::ReadSetting(kOptions, u"Footer", defaults.Footer);
    options.IgnoreLateBound = PROFILE32::ReadSetting(kOptions, u"IgnoreLateBound", defaults.IgnoreLateBound);
    options.DazavazDirectory =
        PROFILE32::ReadSetting(kGeneral, u"DazavazDirectory", defaults.DazavazDirectory);
    options.FixedDirectory = PROFILE32::ReadSetting(kGeneral, u"FixedDirectory", defaults.FixedDirectory);
    // Replaces the whole code-view set, including changes made in memory that were not saved.
    options.Hypertext = LoadHypertextOptions();
    options.ModuleDiagramStyle = PROFILE32::ReadSettingInRange<int32_t>(kOptions, u"ModuleDiagramStyle",
                                                                        defaults.ModuleDiagramStyle, 0, 2);
    options.ModuleDiagram =
        PROFILE32::ReadSettingInRange<int32_t>(kOptions, u"ModuleDiagram", defaults.ModuleDiagram, 0, 16);
    options.ReportDirectory = PROFILE32::ReadSetting(kOptions, u"ReportDirectory", defaults.ReportDirectory);
    options.ReportFormat =
        PROFILE32::ReadSettingInRange<int32_t>(kOptions, u"ReportFormat", defaults.ReportFormat, 0, 8);
    options.Hotkey = PROFILE32::ReadSetting(kOptions, u"Hotkey", defaults.Hotkey);
    options.DefaultCodepage = PROFILE32::ReadSettingInRange<int32_t>(kOptions, u"DefaultCodepage",
                                                                     defaults.DefaultCodepage, 0, 65535);
    // The range 0 to 65535 admits numbers that belong to no usable code page, hence this second
    // check. A stored 0 ends as 0 whatever the check answers.
    if (!CodepageLib::IsValidCodepage(options.DefaultCodepage)) options.DefaultCodepage = 0;
}

void SaveOptions() {
    const ProgramOptions& options = Options();
    PROFILE32::StoreSetting(kOptions, u"UseModuleName", options.UseModuleName);
    PROFILE32::StoreSetting(kOptions, u"Footer", options.Footer);
    PROFILE32::StoreSetting(kOptions, u"IgnoreLateBound", options.IgnoreLateBound);
    // The one value here that goes to the "General" section. It must use the same section and key
    // as LoadOptions, or the stored value is not found again.
    PROFILE32::StoreSetting(kGeneral, u"FixedDirectory", options.FixedDirectory);
    PROFILE32::StoreSetting(kOptions, u"ModuleDiagramStyle", options.ModuleDiagramStyle);
    PROFILE32::StoreSetting(kOptions, u"ModuleDiagram", options.ModuleDiagram);
    PROFILE32::StoreSetting(kOptions, u"ReportDirectory", options.ReportDirectory);
    PROFILE32::StoreSetting(kOptions, u"ReportFormat", options.ReportFormat);
    PROFILE32::StoreSetting(kOptions, u"Hotkey", options.Hotkey);
    PROFILE32::StoreSetting(kOptions, u"DefaultCodepage", options.DefaultCodepage);
}

}  // namespace codrovan::OptionsModule
