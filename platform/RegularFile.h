#pragma once
// Opening files that outside input names. A project may name /dev/zero, a FIFO or a socket as a
// module: reading such a thing never ends or blocks the open itself, so every reader of named
// files opens through here and takes regular files only, up to a size no real input reaches.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace codrovan::RegularFile {

// No source, project, form or settings file comes near this; a bigger file is refused (EFBIG)
// rather than read into memory.
inline constexpr int64_t kMaxBytes = int64_t{256} << 20;

// Opens a native path read-only when it names a regular file (through symbolic links). Returns
// the descriptor, or -1 with errno set: EISDIR for a folder, ENOENT for a device, FIFO or socket
// (no file in the Windows sense), else the error of open. A FIFO never blocks the open. `st`
// receives the file's status.
int Open(const std::string& native, struct stat& st);

// Reads at most `maxBytes` (0 = kMaxBytes) of a regular file into `out`. Returns 0 or the errno
// value of the failure; EFBIG when the file is bigger than kMaxBytes and maxBytes is 0.
int Read(const std::string& native, std::string& out, int64_t maxBytes = 0);

// The bytes of a file, read into room that is not filled first: a string sized to the file is
// zeroed and then written again by the read, a pass over every byte of every source.
struct Bytes {
    std::unique_ptr<char[]> Data;
    size_t Size = 0;
    std::string_view View() const { return {Data.get(), Size}; }
};

// Reads the whole of a regular file into `out` when it holds at most `limit` bytes (and at most
// kMaxBytes), telling the size from the opened file: a caller that refuses large files then needs
// no look-up of the path for its size. `size` receives the size the file had when opened, -1
// when it could not be opened. Returns 0 or the errno value of the failure; EFBIG, with nothing
// read, when the file is larger than the limit.
int ReadWhole(const std::string& native, Bytes& out, int64_t limit, int64_t& size);

// Whether the native path names a regular file (following symbolic links).
bool IsRegular(const std::string& native);

}  // namespace codrovan::RegularFile
