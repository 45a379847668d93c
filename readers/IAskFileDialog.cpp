#include "readers/IAskFileDialog.h"

#include <atomic>
#include <iostream>

#include "platform/Utf.h"

namespace codrovan {
namespace {

class SkippingAskFileDialog final : public IAskFileDialog {
  public:
    AskFileAnswer AskSkipFile(const std::u16string& caption, const std::u16string& message,
                              std::u16string& filename, bool /*allowLocate*/) override {
        std::cerr << ToUtf8(caption) << ": " << ToUtf8(message) << " " << ToUtf8(filename) << " (skipped)\n";
        return AskFileAnswer::Skip;
    }
};

SkippingAskFileDialog defaultDialog;
std::atomic<IAskFileDialog*> installed{nullptr};

}  // namespace

IAskFileDialog& IAskFileDialog::Current() {
    IAskFileDialog* dialog = installed.load();
    return dialog ? *dialog : defaultDialog;
}

IAskFileDialog* IAskFileDialog::Install(IAskFileDialog* dialog) {
    return installed.exchange(dialog);
}

}  // namespace codrovan
