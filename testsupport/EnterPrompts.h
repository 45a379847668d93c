#pragma once
// The prompts a test gets unless it puts in its own: every question answered as Enter (or Esc for
// dialogs) would, and logged to standard error, so a test that shows a box it did not expect still
// runs to its end and the log tells which box it was.
#include "platform/UserPrompts.h"

namespace codrovan {

class EnterPrompts final : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::u16string> InputBox(const InputBoxRequest& request) override;
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override;
    std::u16string FolderDialog(const FolderDialogRequest& request) override;
};

}  // namespace codrovan
