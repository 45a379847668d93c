#pragma once
// The question a group or solution reader asks about a project file that is missing or cannot
// be analysed: skip it, locate it elsewhere, or stop reading. A service of the program's host
// (TheHost().AskFile()): the program answers with its dialog (readers/projects/ui/AskFileDialog.h), the probe
// skips and lists the question, tests script the answers.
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
};

}  // namespace codrovan
