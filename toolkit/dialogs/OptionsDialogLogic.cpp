/*
 * Copies the program options into editable members on construction and back again in Ok, so
 * closing the dialog without Ok changes no option. FillCodepages builds the list that
 * selectedCodepage indexes, and Ok turns that index back into a code page number. Folder picking
 * and placement clearing go through the hooks, messages through the host's prompts.
 */
#include "toolkit/dialogs/OptionsDialogLogic.h"

#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/CodepageLib.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

std::vector<CodepageEntry> OptionsDialogLogic::FillCodepages() {
    std::vector<CodepageEntry> entries;
    entries.push_back({u"Default (" + CodepageLib::CodepageName(CodePage::SystemAnsiCodePage()) + u")", 0});
    std::vector<int32_t> pages = {874, 932, 936, 949, 950, 1361};
    for (int32_t page = 1250; page <= 1258; ++page) pages.push_back(page);
    for (int32_t page = 10000; page <= 10082; ++page) pages.push_back(page);
    // Pages that are not valid on this system are dropped, so an entry's position can differ
    // between systems; the page number is what identifies it.
    for (int32_t page : pages)
        if (CodepageLib::IsValidCodepage(page)) entries.push_back({CodepageLib::CodepageName(page), page});
    return entries;
}

OptionsDialogLogic::OptionsDialogLogic(Hooks hooks) : hooks_(std::move(hooks)) {
    const ProgramOptions& options = OptionsModule::Options();
    ignoreLateBound = options.IgnoreLateBound;
    moduleName = options.UseModuleName;
    fixedDirectory = options.FixedDirectory;
    fixedDirText = options.DazavazDirectory;
    codepages_ = FillCodepages();
    // A stored code page that is not in the list leaves index 0, the default entry.
    selectedCodepage = 0;
    for (size_t i = 0; i < codepages_.size(); ++i)
        if (codepages_[i].codePage == options.DefaultCodepage) selectedCodepage = static_cast<int>(i);
}

void OptionsDialogLogic::SelectDir() {
    const std::u16string folder = hooks_.selectFolder(fixedDirText);
    // A result that is not an existing folder leaves the text as it was.
    if (Filename::DirectoryExists(folder)) fixedDirText = folder;
}

void OptionsDialogLogic::ResetWindowCoordinates() {
    hooks_.resetPlacements();
    TheHost().Prompts().MsgBox(u"Coordinates cleared.", MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                               std::u16string(ProgramInfo::kTitle));
    resetEnabled_ = false;
}

bool OptionsDialogLogic::Ok() {
    // Checked before the first write to the options, so a refusal leaves them untouched.
    if (fixedDirectory && !Filename::DirectoryExists(fixedDirText)) {
        TheHost().Prompts().MsgBox(u"Directory " + fixedDirText + u" does not exist.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ProgramInfo::kTitle));
        return false;
    }
    ProgramOptions& options = OptionsModule::Options();
    options.IgnoreLateBound = ignoreLateBound;
    options.UseModuleName = moduleName;
    if (fixedDirectory) DazavazMainModule::SetDazavazDirectory(fixedDirText, true);
    options.FixedDirectory = fixedDirectory;
    // An index outside the list, such as -1 for no selection, stores 0, the default entry's value.
    options.DefaultCodepage = selectedCodepage >= 0 && selectedCodepage < static_cast<int>(codepages_.size())
                                  ? codepages_[static_cast<size_t>(selectedCodepage)].codePage
                                  : 0;
    return true;
}

}  // namespace codrovan
