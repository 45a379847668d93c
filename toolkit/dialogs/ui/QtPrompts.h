#pragma once
// The questions analysis code asks of the user, as Qt message boxes, input boxes and file and
// folder dialogs.
#include <QWidget>
#include <functional>
#include <string>

#include "platform/UserPrompts.h"

namespace codrovan {

class QtPrompts final : public UserPrompts {
  public:
    // The dialogs are owned by the window the function gives (none: no owner). A message box whose
    // caller leaves the title empty carries messageTitle (empty: the analyzer's title), so the viewer
    // and the exporter show their own names.
    explicit QtPrompts(std::function<QWidget*()> owner = {}, std::u16string messageTitle = {})
        : owner_(std::move(owner)), messageTitle_(std::move(messageTitle)) {}

    MsgBoxResult MessageBox(const MessageBoxRequest& request) override;
    std::optional<std::u16string> InputBox(const InputBoxRequest& request) override;
    FileDialogAnswer FileDialog(const FileDialogRequest& request) override;
    std::u16string FolderDialog(const FolderDialogRequest& request) override;

    // "Projects|*.vbp;*.vbg|All files|*.*" as Qt name filters.
    static QStringList NameFilters(const std::u16string& filter);

  private:
    QWidget* Owner() const { return owner_ ? owner_() : nullptr; }
    std::function<QWidget*()> owner_;
    std::u16string messageTitle_;
};

}  // namespace codrovan
