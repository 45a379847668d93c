#pragma once
// The question a group or solution reader asks about a project file that is missing or cannot
// be analysed: skip it, locate it elsewhere, or stop reading. The GUI installs the dialog
// (readers/ui/AskFileDialog.h); tests install a scripted fake. Until anything is installed the
// default answers Skip (and says so on standard error), so reading without a window never blocks.
#include <cstdint>
#include <string>

namespace codrovan {

enum class AskFileAnswer : int32_t {
    Cancel = 0,   // Cancel or Esc: stop reading
    Skip = 1,     // leave the file out and go on
    Located = 2,  // the user chose another file
};

class IAskFileDialog {
  public:
    virtual ~IAskFileDialog() = default;

    // Shows the question with `caption` as window caption, `message` above `filename`, and the
    // Locate button when `allowLocate` is set. With Located, `filename` receives the full path of
    // the chosen file; otherwise it is left unchanged.
    virtual AskFileAnswer AskSkipFile(const std::u16string& caption, const std::u16string& message,
                                      std::u16string& filename, bool allowLocate) = 0;

    // The implementation of the process; never null.
    static IAskFileDialog& Current();
    // Installs an implementation (null: the default again) and returns the one installed before.
    static IAskFileDialog* Install(IAskFileDialog* dialog);
};

// Installs an implementation for the lifetime of the object and restores the previous one after.
class ScopedAskFileDialog {
  public:
    explicit ScopedAskFileDialog(IAskFileDialog& dialog) : previous_(IAskFileDialog::Install(&dialog)) {}
    ~ScopedAskFileDialog() { IAskFileDialog::Install(previous_); }
    ScopedAskFileDialog(const ScopedAskFileDialog&) = delete;
    ScopedAskFileDialog& operator=(const ScopedAskFileDialog&) = delete;

  private:
    IAskFileDialog* previous_;
};

}  // namespace codrovan
