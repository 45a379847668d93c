#pragma once
// The clipboard of the program, one seam for every part that copies: items by MIME type
// ("text/plain;charset=utf-8", "text/rtf", "image/bmp"). The program's host provides it
// (TheHost().TheClipboard()): the GUI programs fill the desktop's clipboard; the probe and tests keep
// the items in a MemoryClipboard, which tests read back.
#include <string>
#include <vector>

namespace codrovan {

// One format of data put on the clipboard.
struct ClipboardItem {
    std::string mimeType;
    std::string data;
    bool operator==(const ClipboardItem&) const = default;
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard and puts the items on it.
    virtual void SetItems(const std::vector<ClipboardItem>& items) = 0;
    // What the clipboard holds.
    virtual std::vector<ClipboardItem> Items() const = 0;
};

// A clipboard without a desktop, and the test double: keeps what was put and counts the puts.
class MemoryClipboard final : public Clipboard {
  public:
    void SetItems(const std::vector<ClipboardItem>& items) override {
        items_ = items;
        ++puts_;
    }
    std::vector<ClipboardItem> Items() const override { return items_; }
    int Puts() const { return puts_; }

  private:
    std::vector<ClipboardItem> items_;
    int puts_ = 0;
};

}  // namespace codrovan
