#pragma once
// The desktop's clipboard behind the program's clipboard seam: items go into one QMimeData (plain
// text as text, the rest under its MIME type). Installed for its lifetime.
#include "platform/Clipboard.h"

namespace codrovan {

class DesktopClipboard final : public Clipboard {
  public:
    DesktopClipboard();
    ~DesktopClipboard() override;
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;

    void SetItems(const std::vector<ClipboardItem>& items) override;
    std::vector<ClipboardItem> Items() const override;

  private:
    Clipboard* previous_;
};

}  // namespace codrovan
