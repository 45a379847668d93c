#pragma once
// Looks at the beginning of a classic Visual Basic source file (VB 1 to 6): text or one of the
// old binary formats, the format version, the module name of a form, and the position where the
// code begins after the form or class description.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

class VBFileInfo {
  public:
    // The file is in a binary format.
    bool IsBinary = false;
    // Format version 1.0, 2.0, 4.0 or 5.0.
    float InternalFileversion = 0;
    // Name of the top object of a form file, when found.
    std::u16string ModuleName;
    // 1-based position in the text where the code begins (the length + 1 when there is none);
    // 0 for binary files.
    std::int32_t CodeStartPos = 0;

    // Recognises the header of the whole file's text (CR LF lines, or the bytes of a binary file
    // as characters 0-255) and sets the values above; false when nothing was recognised.
    bool Analyze(std::u16string_view fileContents);
    // True when the text holds no NUL character.
    static bool IsTextFile(std::u16string_view fileContents);

  private:
    enum class HeaderKind { None = 0, CodeModule = 1, FormLike = 2, Class = 3 };
    size_t ScanObjectDescription(std::u16string_view text, size_t position);
    static size_t ScanClassHeader(std::u16string_view text, size_t position);

    HeaderKind kind_ = HeaderKind::None;
};

}  // namespace codrovan
