#pragma once
// The desktop's clipboard behind the program's clipboard seam: items go into one QMimeData (plain
// text as text, the rest under its MIME type). The GUI programs' hosts own one.
#include "platform/Clipboard.h"

namespace codrovan {

class DesktopClipboard final : public Clipboard {
  public:
    void SetItems(const std::vector<ClipboardItem>& items) override;
    std::vector<ClipboardItem> Items() const override;
};

}  // namespace codrovan
