/*
 * Maps a shell verb to a launcher call and reduces every outcome to one errno-style code, 0 for
 * success. Cases the launcher never sees, a missing file or an unsupported verb, set such a code
 * themselves, so a single path at the end builds the warning.
 */
#include "vbruntime/ShellAPI.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::ShellAPI {
namespace {

// The folder of a file; a name without a folder lies in the current folder.
std::string FolderOf(const std::string& file) {
    // "/a/b.txt" gives "/a"; "b.txt" has an empty parent and gives ".".
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// The errors in the words a user of the desktop reads them in.
std::u16string Reason(int err) {
    switch (err) {
        case ENOENT:
            return u"File not found.";
        case EACCES:
        case EPERM:
            return u"Access denied.";
        case ENOSYS:
            return u"No application is associated with this operation.";
        default:
            return FromUtf8(Launcher::ErrorText(err));
    }
}

bool IsProgramName(std::u16string_view file) {
    // Without this test the subtraction below would wrap for a shorter name and substr would
    // throw.
    if (file.size() < 4) return false;
    std::u16string tail(file.substr(file.size() - 4));
    // Folds ASCII capitals, so "SETUP.EXE" matches too.
    for (char16_t& c : tail)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return tail == u".exe";
}

}  // namespace

bool ShellExecuteFile(std::u16string_view file, bool showError, std::u16string_view verb,
                      std::u16string_view parameters, std::u16string_view directory, int showCommand) {
    int err = 0;
    // Verbs are compared exactly, case included; "Open" ends in the ENOSYS branch.
    if (verb.empty() || verb == u"open" || verb == u"explore") {
        if (parameters.empty())
            err = TheHost().TheLauncher().OpenDocument(ToUtf8(file));
        else
            err = TheHost().TheLauncher().Start({ToUtf8(file), ToUtf8(parameters)}, ToUtf8(directory));
    } else if (verb == u"properties") {
        const std::string path = ToUtf8(file);
        std::error_code ec;
        // The file is checked first because its folder could open even when the file is missing.
        // With the error code, exists does not throw, and a path it cannot examine counts as not
        // found.
        err =
            std::filesystem::exists(path, ec) ? TheHost().TheLauncher().OpenDocument(FolderOf(path)) : ENOENT;
    } else {
        err = ENOSYS;
    }
    if (err == 0) return true;
    // Without showError the reason is dropped and the caller learns only that the start failed.
    if (showError) {
        const std::u16string_view what =
            IsProgramName(file) ? u"Cannot execute program:" : u"Cannot execute command or open file:";
        TheHost().Prompts().MsgBox(
            std::u16string(what) + u"\r\n" + std::u16string(file) + u"\r\n\r\n" + Reason(err),
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, std::u16string(ProgramInfo::kTitle));
    }
    return false;
}

}  // namespace codrovan::ShellAPI
