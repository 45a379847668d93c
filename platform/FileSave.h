#pragma once
// Saving files so that the user never loses one: every writer that replaces a file writes it
// under a temporary name in the target's folder, flushes it and renames it over the target, so
// that a failure at any step leaves the old file as it was and a reader never sees half a file.
// A replaced file keeps its mode; a new one gets the writer's mode less the umask. The copier
// saves the same way and keeps the source's mode.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace codrovan {

class AtomicSave {
  public:
    // A save of the native path `target`; nothing is created before Open.
    explicit AtomicSave(std::string target, mode_t newFileMode = 0666);
    // A save that was not committed removes its temporary file.
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // Creates the temporary file beside the target. 0 or the errno value.
    [[nodiscard]] int Open();
    // The open temporary file (-1 before Open and after Finish), for writers that write it
    // themselves.
    int Descriptor() const { return fd_; }
    const std::string& TemporaryPath() const { return temporary_; }
    const std::string& Target() const { return target_; }
    // Gives the saved file exactly this mode (the umask not applied) instead of the mode of the
    // file it replaces: a copy has the mode of its source.
    void UseMode(mode_t mode) { exactMode_ = mode & 07777; }
    // Appends bytes to the temporary file. 0 or the errno value.
    [[nodiscard]] int Write(std::string_view bytes);
    // Gives the temporary file its mode, flushes and closes it: what remains is the rename.
    // 0 or the errno value; a failure removes the temporary file.
    [[nodiscard]] int Finish();
    // Finishes the file when not done yet and renames it over the target. 0 or the errno value;
    // on failure the target is as it was and the temporary file is gone.
    [[nodiscard]] int Commit();
    // The same with the renaming step given, so that a test can make it fail.
    [[nodiscard]] int Commit(int (*renameStep)(const char* from, const char* to));
    // Removes the temporary file; the target stays as it was.
    void Discard();

  private:
    std::string target_;
    std::string temporary_;
    mode_t newFileMode_;
    std::optional<mode_t> exactMode_;
    int fd_ = -1;
    bool finished_ = false;
};

// Writes `bytes` whole to the native path `target` through one AtomicSave. 0 or the errno value.
[[nodiscard]] int SaveFileAtomically(const std::string& target, std::string_view bytes,
                                     mode_t newFileMode = 0666);

// What CopyRegularFile answers for a target that is the source itself (under any name): no errno
// value says it.
inline constexpr int kCopyOntoItself = -1;

// Copies the bytes of the regular file `source` to `target` (native paths) through an atomic
// save: the copy gets the source's mode, and an existing target is replaced only by a complete
// copy. A copy onto the source itself is refused (kCopyOntoItself) and leaves it whole. 0, the
// errno value of the failure or kCopyOntoItself.
[[nodiscard]] int CopyRegularFile(const std::string& source, const std::string& target);

}  // namespace codrovan
