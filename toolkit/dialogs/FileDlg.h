#pragma once
// The program's Open and Save As dialogs. Every caller goes through here, so the folder the last
// dialog ended in is where the next one starts, whichever caller asks. The dialog itself is the
// program's host's (TheHost().FileDialogs()): the desktop's file dialog in the GUI programs, a fake
// in tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// What a backend shows: the filter already as name filters ("Text files (*.txt *.log)").
struct FileDialogCall {
    bool isSave = false;
    std::u16string title;  // empty: the dialog's own title
    std::vector<std::u16string> nameFilters;
    std::u16string filter;    // as the caller gave it, "desc|pattern;pattern|...", for one that passes it on
    int32_t filterIndex = 1;  // 1-based
    std::u16string initialFolder;
    std::u16string initialName;
    std::u16string defaultExtension;
    uint32_t flags = 0;
};

struct FileDialogOutcome {
    // 0: a file was chosen, or the user cancelled (path empty); else the dialog's error code.
    uint32_t error = 0;
    std::u16string path;  // as the dialog gives it, possibly relative
    int32_t filterIndex = 1;
    uint32_t flags = 0;
};

class FileDialogBackend {
  public:
    virtual ~FileDialogBackend() = default;
    virtual FileDialogOutcome Show(const FileDialogCall& call) = 0;
};

namespace FileDlg {

// The folder of the file chosen last; empty at program start.
std::u16string& LastDirectory();

// "desc|pat;pat|..." as name filters, "*.*" as "*"; a description that already names its patterns
// in brackets keeps them once.
std::vector<std::u16string> NameFilters(std::u16string_view filter);

// The 1-based index of the first filter of "desc|pat;pat|..." with a pattern "*.ext" for the
// extension of the name at the end of path (letter case aside); 0 when the name has no extension
// or no filter names it. A Save dialog's typed extension says which format the user meant.
int32_t FilterOfExtension(std::u16string_view filter, std::u16string_view path);

// The text of a dialog error code ("Unknown error." for codes the table lacks).
std::u16string ErrorText(uint32_t code);

// The worker of both dialogs: starts in initialDirectory, else LastDirectory, else the project
// directory; returns the absolute path of the chosen file, empty when cancelled (silently) or
// failed (with a warning). filterIndex and flags come back as the dialog left them. The current
// folder is the same afterwards.
std::u16string ShowFileDialog(bool isSave, std::u16string_view defaultExtension, std::u16string_view filter,
                              int32_t& filterIndex, std::u16string_view initialDirectory,
                              std::u16string_view dialogTitle, uint32_t& flags,
                              std::u16string_view initialFilename);

std::u16string GetOpenFilename(std::u16string_view defaultExtension, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view initialDirectory,
                               std::u16string_view dialogTitle, uint32_t& flags);
std::u16string GetSaveFilename(std::u16string_view defaultExtension, std::u16string_view filter,
                               int32_t& filterIndex, std::u16string_view initialDirectory,
                               std::u16string_view dialogTitle, uint32_t& flags,
                               std::u16string_view initialFilename);

}  // namespace FileDlg
}  // namespace codrovan
