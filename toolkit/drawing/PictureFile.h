#pragma once
// Writing a picture file the way every picture writer of the program does: the bytes go to a
// temporary file next to the target and take its name only when complete, and an old file of that
// name goes to the Trash first; a failure keeps the old file and leaves no half-written one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSave.h"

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

// The same rule for a writer that produces its file piece by piece: the temporary file exists from
// the start, so a target that cannot be written fails before any work, and the old file is only
// replaced once the new one is complete.
class Writer {
  public:
    // Creates the temporary file in the target's folder; throws VBError with `source` when it cannot
    // (a path that is not absolute is a bad file name, 52).
    Writer(const std::u16string& path, const char* source);
    // Removes the temporary file unless Commit gave it the target's name.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Appends bytes; false on a write error, after which nothing more is written.
    bool Write(const std::vector<uint8_t>& bytes);
    // Closes the file, moves an old file of the name to the Trash and renames the new one; false
    // (the temporary file removed, any old file kept) when a write or one of these steps failed.
    bool Commit();
    // The errno of the first failure, 0 while none.
    int Error() const { return error_; }
    // The temporary file, for a labeller that appends to the written bytes before Commit.
    std::u16string TemporaryPath() const;

  private:
    std::string target_;
    AtomicSave save_;
    int64_t written_ = 0;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace codrovan::PictureFile
