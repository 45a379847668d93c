#pragma once
// Writing a picture file the way every picture writer of the program does: the bytes go to a
// temporary file next to the target and take its name only when complete, and an old file of that
// name goes to the Trash first; a failure keeps the old file and leaves no half-written one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::PictureFile {

// A warning box with an OK button under the program's title.
void Warn(std::u16string_view text);

// Writes `head` then `body` as the file `path`. False, with the message "Cannot overwrite file " +
// path, when the path is not absolute or its old file cannot go to the Trash (nothing is written
// then). A write error throws VBError with `source` and keeps the old file.
bool WriteReplacing(const std::u16string& path, const std::vector<uint8_t>& head, const std::vector<uint8_t>& body,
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

  private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int64_t written_ = 0;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace codrovan::PictureFile
