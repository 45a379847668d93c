/*
 * Runs the whole save dialogue: the picture's type fills the file request, the chosen path goes to
 * StdPict::SavePicture, and a message box reports the outcome. An empty path ends it silently.
 */
#include "toolkit/drawing/StdPictSave.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/StdPict.h"

namespace codrovan::StdPictSave {

namespace {
constexpr std::u16string_view kProgramTitle = u"Codrovan";
}  // namespace

void SavePictureAs(const StdPicture& picture) {
    if (!picture) return;
    FileDialogRequest request;
    request.save = true;
    switch (picture->Type()) {
        case PictureType::Bitmap:
            request.defaultExtension = u"bmp";
            request.filter = u"Bitmap (*.bmp)|*.bmp";
            break;
        case PictureType::EnhMetafile:
            request.defaultExtension = u"emf";
            request.filter = u"Enhanced metafile (*.emf)|*.emf";
            break;
        case PictureType::Metafile:
            request.defaultExtension = u"wmf";
            request.filter = u"Windows metafile (*.wmf)|*.wmf";
            break;
        case PictureType::Icon:
            request.defaultExtension = u"ico";
            request.filter = u"Icon (*.ico)|*.ico";
            break;
        // Other types get no filter or extension. The dialog still opens, but SavePicture rejects
        // such a picture with error 481, which the user then sees.
        default:
            break;
    }
    request.filterIndex = 0;
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    UserPrompts& prompts = TheHost().Prompts();
    const std::u16string path = prompts.FileDialog(request).path;
    if (path.empty()) return;
    try {
        // SavePicture rather than SavePictureFile, because its exception carries the number and
        // text for the message; the other returns a bare False.
        StdPict::SavePicture(picture, path);
    } catch (const VBError& e) {
        prompts.MessageBox({u"Error #" + FromUtf8(std::to_string(e.Number())) + u" saving picture to " +
                                path + u":\r\n" + FromUtf8(e.Description()),
                            std::u16string(kProgramTitle), MsgBoxIcon::vbExclamation});
        // Leaves here so that the success message below cannot follow a failed save.
        return;
    }
    prompts.MessageBox(
        {u"Picture saved as " + path, std::u16string(kProgramTitle), MsgBoxIcon::vbInformation});
}

}  // namespace codrovan::StdPictSave
