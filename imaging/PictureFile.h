#pragma once
// Writing a picture file the way every picture writer of the program does: the bytes go to a
// temporary file next to the target and take its name only when complete, and an old file of that
// name goes to the Trash first; a failure keeps the old file and leaves no half-written one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::PictureFile {

// A warning box with an OK button under the program's title.
void Warn(std::u16string_view text);

// True for a path the Trash can clear: absolute, without "?" or "*".
bool CanReplace(std::u16string_view path);

// Writes `head` then `body` as the file `path`. False, with nothing written and nothing shown, when
// the path cannot be replaced or its old file cannot go to the Trash. A write error throws VBError
// with `source` (the description is the path and the system's text) and keeps the old file.
bool TryReplace(const std::u16string& path, std::span<const uint8_t> head, std::span<const uint8_t> body,
                const char* source);
// The same, with the message "Cannot overwrite file " + path for the refused path.
bool WriteReplacing(const std::u16string& path, std::span<const uint8_t> head, std::span<const uint8_t> body,
                    const char* source);
// The same for callers that collect errors: the refused path throws VBError 75 with the text
// "Cannot overwrite file " + path instead of showing it.
void Replace(const std::u16string& path, std::span<const uint8_t> head, std::span<const uint8_t> body,
             const char* source);

}  // namespace codrovan::PictureFile
