/*
 * Puts the project directory behind the general file dialogs: the open and save prompts start in
 * it and move it to the folder of the file chosen. SaveFileCopyAs neither reads nor changes it,
 * and is the one function here that touches a file's contents.
 */
#include "toolkit/dialogs/ProjectDialogs.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "toolkit/dialogs/FileDlg.h"
#include "vbruntime/Filename.h"

namespace codrovan::DazavazMainModule {

std::u16string AskOpenFilename(std::u16string_view defaultExt, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view title, uint32_t flags) {
    const std::u16string path =
        FileDlg::GetOpenFilename(defaultExt, filter, filterIndex, GetDazavazDirectory(), title, flags);
    // A cancelled dialog returns an empty path and must not reach GetDirectory, so the project
    // directory stays as it was.
    if (!path.empty()) SetDazavazDirectory(Filename::GetDirectory(path), false);
    return path;
}

std::u16string AskSaveFilename(std::u16string_view defaultExt, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view title, uint32_t flags) {
    const std::u16string path =
        FileDlg::GetSaveFilename(defaultExt, filter, filterIndex, GetDazavazDirectory(), title, flags, u"");
    if (!path.empty()) SetDazavazDirectory(Filename::GetDirectory(path), false);
    return path;
}

bool SaveFileCopyAs(std::u16string_view source, std::u16string_view extension) {
    const std::u16string pattern =
        extension.empty() ? std::u16string(u"*.*") : u"*." + std::u16string(extension);
    int32_t filterIndex = 1;
    uint32_t flags = uint32_t(FileDialogFlags::OverwritePrompt);
    // The same pattern serves as the visible description and as the mask.
    const std::u16string filter = pattern + u"|" + pattern;
    const std::u16string target =
        FileDlg::GetSaveFilename(extension, filter, filterIndex, u"", u"", flags, u"");
    // Cancelling and a failed copy both return false, but the failure has already been shown, so a
    // caller need not report it.
    if (target.empty()) return false;
    std::u16string error;
    if (Filename::CopyFile(source, target, error)) return true;
    TheHost().Prompts().MsgBox(error, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Saving failed");
    return false;
}

}  // namespace codrovan::DazavazMainModule
