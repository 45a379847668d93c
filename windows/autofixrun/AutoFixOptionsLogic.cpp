/*
 * Holds the state behind an options dialog for a code-fixing run and turns it into the settings
 * that run takes. LoadSettings reads the stored choices, Prepare sets the destination and fills
 * the file chooser, and Accept checks both before Result builds the AutoFixSettings and stores the
 * choices again. A change in the chooser comes back through SelectionChanged to UpdateCounts,
 * which recomputes the estimates and tells the window through Changed. While bulkChange_ is set
 * UpdateCounts returns at once, so a bulk selection costs one recount at its end.
 */
#include "windows/autofixrun/AutoFixOptionsLogic.h"

#include "passes/autofix/ProblemsAutoFix.h"
#include "passes/problems/Problems.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

// Collects the language version of each project; the project table counts from 1.
int32_t MaxVersion() {
    std::vector<int32_t> versions;
    for (int32_t p = 1; p <= Projs().Count(); ++p)
        versions.push_back(static_cast<int32_t>(Projs()[p].VBVersion));
    return DazavazMainModule::GetMaxVBVersion(versions);
}

std::u16string NumberText(int32_t n) {
    return FromUtf8(std::to_string(n));
}

}  // namespace

// Each entry starts with an apostrophe, VB's comment mark, so a line that gets the prefix is a
// comment to the compiler.
const std::vector<std::u16string>& AutoFixOptionsLogic::AutoPrefixList() {
    static const std::vector<std::u16string> list = {u"'! ", u"'HACK: ", u"'TODO: ", u"'UNDONE: "};
    return list;
}
const std::vector<std::u16string>& AutoFixOptionsLogic::DeadPrefixList() {
    static const std::vector<std::u16string> list = {u"'", u"'! ", u"'+ "};
    return list;
}
const std::vector<std::u16string>& AutoFixOptionsLogic::ManualPrefixList() {
    return AutoPrefixList();
}

// Versions up to 7 count as classic: 6 gives "VB.Classic.", so its prefix is stored under
// "VB.Classic.AutoPrefix", while 8 gives "VB.NET.". GetDefaultAutoFixPrefixes splits at the same
// point; the two must stay in step, or one family would get the other's defaults.
std::u16string AutoFixOptionsLogic::GetSettingsPrefix() {
    return MaxVersion() < 8 ? u"VB.Classic." : u"VB.NET.";
}

void AutoFixOptionsLogic::GetDefaultAutoFixPrefixes(std::u16string& autoPrefix, std::u16string& deadPrefix,
                                                    std::u16string& manualPrefix) {
    const bool net = MaxVersion() > 7;
    autoPrefix = net ? u"'HACK: " : u"'! ";
    manualPrefix = net ? u"'TODO: " : u"'! ";
    deadPrefix = u"'+ ";
}

AutoFixOptionsLogic::AutoFixOptionsLogic() {
    // A file is offered only when it has problems and its code was parsed; setting cancel keeps it
    // out of the list.
    Chooser.OnAddFile = [](int32_t fileNr, bool& cancel) {
        cancel = !(Problems::Current().ExistForFile(fileNr) && Files()[fileNr].CodeParsed);
    };
    // The callback holds this object's address, so the object has to stay where it was
    // constructed.
    Chooser.SelectionChanged = [this] { UpdateCounts(); };
}

// The two options are shared by classic and .NET analyses; only the prefixes are kept apart,
// through GetSettingsPrefix. The key names have to match those in SaveSettings.
void AutoFixOptionsLogic::LoadSettings() {
    AutoOption = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"AFO", 0, 0, 2);
    ManualOption = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"MFO", 1, 0, 2);
    std::u16string autoDefault, deadDefault, manualDefault;
    GetDefaultAutoFixPrefixes(autoDefault, deadDefault, manualDefault);
    const std::u16string prefix = GetSettingsPrefix();
    AutoPrefix = PROFILE32::ReadSetting(kSection, prefix + u"AutoPrefix", autoDefault);
    DeadPrefix = PROFILE32::ReadSetting(kSection, prefix + u"DeadPrefix", deadDefault);
    ManualPrefix = PROFILE32::ReadSetting(kSection, prefix + u"ManualPrefix", manualDefault);
}

void AutoFixOptionsLogic::Populate() {
    bulkChange_ = true;
    Chooser.Populate(true);
    Chooser.SelectAll();
    bulkChange_ = false;
    UpdateCounts();
}

void AutoFixOptionsLogic::Prepare(const std::u16string& destination) {
    Destination = destination;
    // A destination handed in by the caller is not typed, so Accept skips the folder checks for
    // it.
    destinationTyped_ = false;
    FilterName = Problems::Current().GetCurFilterName();
    Populate();
    Ok = false;
}

void AutoFixOptionsLogic::UpdateCounts() {
    if (bulkChange_) return;
    ProblemsAutoFix fixer;
    fixer.AutoFix_ApproxStats(Chooser, AutoCount, ManualCount);
    AutoFrameCaption = u"Auto-fix problems: Approx. " + NumberText(AutoCount);
    ManualFrameCaption = u"Manual fix problems: Approx. " + NumberText(ManualCount);
    if (Changed) Changed();
}

void AutoFixOptionsLogic::SelectAll() {
    bulkChange_ = true;
    Chooser.SelectAll();
    bulkChange_ = false;
    UpdateCounts();
}

void AutoFixOptionsLogic::DeselectAll() {
    bulkChange_ = true;
    Chooser.DeselectAll();
    bulkChange_ = false;
    UpdateCounts();
}

void AutoFixOptionsLogic::ChangeFilter() {
    if (!ProblemOptions || !ProblemOptions()) return;
    FilterName = Problems::Current().GetCurFilterName();
    UpdateCounts();
    // Files keep their check state; newly offered ones come selected, as at the start.
    Chooser.Populate(true);
}

void AutoFixOptionsLogic::ChangeDestination() {
    std::u16string start = Destination;
    if (start.empty()) {
        DazavazMainModule::ChDirToDazavazDirectory();
        start = Filename::GetAbsolutePath(u"", u".");
    }
    // Without a picker, or when it is cancelled, the old destination stays, along with its typed
    // mark.
    if (!PickEmptyFolder) return;
    const std::u16string chosen = PickEmptyFolder(start);
    if (chosen.empty()) return;
    Destination = chosen;
    destinationTyped_ = false;
    Filename::ChangeDirectory(chosen);
    DazavazMainModule::SetDazavazDirectory(u"", false);
    if (Changed) Changed();
}

void AutoFixOptionsLogic::DestinationTyped(std::u16string text) {
    Destination = std::move(text);
    destinationTyped_ = true;
}

// The checks run in order and the first that fails shows its box and ends the call: destination
// given, typed folder usable, files selected. Ok is set only after the last one.
bool AutoFixOptionsLogic::Accept() {
    const auto warn = [](const char16_t* text) {
        TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ProgramInfo::kTitle));
    };
    if (Destination.empty()) {
        warn(u"Select a destination directory.");
        return false;
    }
    if (destinationTyped_) {
        // The fixed copies go into a folder of their own, as the picker of empty folders asks.
        const auto refuse = [](const std::u16string& text) {
            TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                       std::u16string(ProgramInfo::kTitle));
            return false;
        };
        if (!Filename::IsAbsolutePath(Destination) || !Filename::DirectoryExists(Destination))
            return refuse(Destination + u" is not a directory.");
        if (!Filename::DirectoryHasNoFiles(Destination)) return refuse(u"Directory not empty.");
        // A folder of an earlier run holds its projects' folders only: taken, the run would find its
        // output names taken and stop before writing anything.
        if (!Filename::DirectoryHasNoSubdirs(Destination))
            return refuse(u"Directory " + Destination + u" has sub-directories.");
    }
    if (Chooser.SelectedCount() == 0) {
        warn(u"Select files to process.");
        return false;
    }
    Ok = true;
    return true;
}

AutoFixSettings AutoFixOptionsLogic::Result() {
    AutoFixSettings settings;
    settings.Destination = Filename::GetDirectoryWithSlash(Destination);
    // The run expects a closing separator. Either slash counts, and one is added only where
    // neither is there: "/tmp/fix" becomes "/tmp/fix/".
    if (!settings.Destination.empty() && settings.Destination.back() != u'/' &&
        settings.Destination.back() != u'\\')
        settings.Destination += u'/';
    settings.AutoFixOption = AutoOption;
    // Fixable problems treated as manual fixes are commented with the manual prefix.
    settings.AutoPrefix = AutoOption == 2 ? ManualPrefix : AutoPrefix;
    settings.DeadPrefix = DeadPrefix;
    settings.ManualFixOption = ManualOption;
    // The alert prefix goes into the run's settings only. ManualPrefix itself is left alone, so
    // SaveSettings below still stores the user's own text, as it does for AutoPrefix.
    settings.ManualPrefix = ManualOption == 0 ? std::u16string(kAlertPrefix) : ManualPrefix;
    SaveSettings();
    return settings;
}

void AutoFixOptionsLogic::SaveSettings() const {
    const std::u16string prefix = GetSettingsPrefix();
    PROFILE32::StoreSetting(kSection, u"AFO", AutoOption);
    PROFILE32::StoreSetting(kSection, u"MFO", ManualOption);
    PROFILE32::StoreSetting(kSection, prefix + u"AutoPrefix", AutoPrefix);
    PROFILE32::StoreSetting(kSection, prefix + u"DeadPrefix", DeadPrefix);
    PROFILE32::StoreSetting(kSection, prefix + u"ManualPrefix", ManualPrefix);
}

}  // namespace codrovan
