#pragma once
// Comments appended to a finished GIF89a file: the file is opened on its trailer, each comment
// extension replaces it and closing writes the trailer again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// One comment extension: 0x21 0xFE, the text made 7-bit in sub-blocks of at most 254 bytes, 0.
// GIF readers show comments as plain ASCII, so accented letters lose their accents rather than
// turn into bytes of an unknown code page.
std::vector<uint8_t> GIFCommentExtension(std::u16string_view comment);

class GIFText {
  public:
    GIFText() = default;
    ~GIFText();
    GIFText(const GIFText&) = delete;
    GIFText& operator=(const GIFText&) = delete;

    // True without writing for an empty comment; false when no file is open.
    bool AddText(std::u16string_view comment);
    // Writes the trailer and closes; false when no file is open.
    bool CloseFile();
    // Opens a GIF89a file that ends with its trailer and places the writes on the trailer; false
    // (the file untouched) for anything else, GIF87a included (it cannot hold extensions).
    bool OpenFile(const std::u16string& GIFFilename);

  private:
    int fd_ = -1;
    int64_t position_ = 0;
};

}  // namespace codrovan
