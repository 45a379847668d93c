#pragma once
// A file without source text (a DLL, an EXE, any other binary of the File table) as a hexadecimal
// dump for the code view: the library header of the file, then one line per 32 bytes with the
// offset (in the line-number colour), the bytes in hexadecimal and the bytes as characters (in the
// comment colour). At most the first 524256 bytes are shown.
#include <cstdint>
#include <string_view>

#include "windows/codeview/HyperTextBuilder.h"

namespace codrovan {

class HexBuilder {
  public:
    static constexpr int64_t kMaxBytes = 0x7FFE0;  // 16383 full lines

    // Writes the header and the dump of the file; True when the dump was made (a missing, empty
    // or unreadable file gives False and keeps the header lines).
    bool Process(int32_t fileNr);
    // The dump of the file at a path, without header.
    bool Dump(std::u16string_view path);

    const CString& Text() const { return builder_.Text(); }
    const ::codrovan::HypertextFX& HypertextFX() const { return builder_.HypertextFX(); }
    HyperTextBuilder& Builder() { return builder_; }

  private:
    HyperTextBuilder builder_;
};

}  // namespace codrovan
