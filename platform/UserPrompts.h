#pragma once
// What analysis code may ask of the user: message boxes, the one-line input box and the file and
// folder dialogs. The program's host provides the implementation (TheHost().Prompts()): the GUI
// programs show Qt windows, the probe answers by script, tests put in a double. Paths are text, as
// everywhere in analysis code.
#include <cstdint>
#include <optional>
#include <string>

namespace codrovan {

// The answer of a message box (the VB numbers).
enum class MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The button set of a message box.
enum class MsgBoxButtons : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
};

enum class MsgBoxIcon : int {
    None = 0,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

// Which button Enter presses: the first, second or third of the set.
enum class MsgBoxDefaultButton : int {
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

struct MessageBoxRequest {
    std::u16string text;
    std::u16string title;
    MsgBoxIcon icon = MsgBoxIcon::None;
    MsgBoxButtons buttons = MsgBoxButtons::vbOKOnly;
    MsgBoxDefaultButton defaultButton = MsgBoxDefaultButton::vbDefaultButton1;

    // Splits a VB style value (buttons + icon + default button, e.g. vbYesNo + vbQuestion = 36).
    static MessageBoxRequest FromStyle(std::u16string text, int style, std::u16string title);
};

// The answer the default button gives; a default button beyond the set counts as the first.
MsgBoxResult DefaultAnswer(MsgBoxButtons buttons, MsgBoxDefaultButton defaultButton);

struct InputBoxRequest {
    std::u16string prompt;
    std::u16string title;
    std::u16string defaultText;
    bool password = false;  // show the typed characters as "*"
};

// Flags of the open and save dialogs (the common dialog values, so callers can pass them on).
enum class FileDialogFlags : std::uint32_t {
    None = 0,
    ReadOnly = 0x1,
    OverwritePrompt = 0x2,
    HideReadOnly = 0x4,
    NoChangeDir = 0x8,
    AllowMultiSelect = 0x200,
    PathMustExist = 0x800,
    FileMustExist = 0x1000,
    NoReadOnlyReturn = 0x8000,
    DontAddToRecent = 0x2000000,
};
constexpr FileDialogFlags operator|(FileDialogFlags a, FileDialogFlags b) {
    return FileDialogFlags(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool HasFlag(FileDialogFlags set, FileDialogFlags flag) {
    return (std::uint32_t(set) & std::uint32_t(flag)) != 0;
}

struct FileDialogRequest {
    bool save = false;                // a Save dialog; otherwise an Open dialog
    std::u16string title;             // empty: the dialog's own title
    std::u16string filter;            // pairs "description|pattern[;pattern]|..."
    int filterIndex = 1;              // 1-based filter shown first
    std::u16string initialFolder;     // empty: wherever the implementation starts
    std::u16string initialName;       // proposed file name (Save)
    std::u16string defaultExtension;  // without the dot; appended when the user types none
    FileDialogFlags flags = FileDialogFlags::None;
};

struct FileDialogAnswer {
    std::u16string path;  // absolute path; empty when the user cancelled
    int filterIndex = 1;  // the filter chosen last
};

struct FolderDialogRequest {
    std::u16string title;
    std::u16string startFolder;
    bool requireWritable = false;
    bool requireEmpty = false;      // accept only a folder without files and subfolders
    bool suggestNewFolder = false;  // offer startFolder as the name of a folder to create
};

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;

    virtual MsgBoxResult MessageBox(const MessageBoxRequest& request) = 0;
    // The entered text; nullopt when the user cancelled.
    virtual std::optional<std::u16string> InputBox(const InputBoxRequest& request) = 0;
    virtual FileDialogAnswer FileDialog(const FileDialogRequest& request) = 0;
    // The chosen folder; empty when the user cancelled.
    virtual std::u16string FolderDialog(const FolderDialogRequest& request) = 0;

    // Shorthand for the common message box.
    MsgBoxResult MsgBox(std::u16string text, MsgBoxButtons buttons, MsgBoxIcon icon, std::u16string title,
                        MsgBoxDefaultButton defaultButton = MsgBoxDefaultButton::vbDefaultButton1);
};

}  // namespace codrovan
