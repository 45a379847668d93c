#pragma once
// The prompts of a batch run that opens no window: each message goes to standard error with its
// title (the program's where the caller gives none) and is answered by its default button, as
// Enter would; no name is entered and no file or folder chosen. A run that waited for a hidden box
// would never end.
#include <optional>
#include <string>
#include <utility>

#include "platform/UserPrompts.h"

namespace codrovan {

class StandardErrorPrompts final : public UserPrompts {
  public:
    explicit StandardErrorPrompts(std::u16string programTitle) : programTitle_(std::move(programTitle)) {}
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {}; }
    std::u16string FolderDialog(const FolderDialogRequest&) override { return {}; }

  private:
    std::u16string programTitle_;
};

}  // namespace codrovan
