#pragma once
// The bytes of a library file, mapped read-only for as long as the object lives: a large DLL is
// then only touched where its headers and the tables asked for lie.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan {

class MappedFile {
  public:
    // Maps the file of a native path. Throws VBError: the number of the failing system call
    // (53 file not found, 70 permission denied ...; `source` names the operation), 7 for a file
    // larger than kMaxSize.
    MappedFile(const std::string& nativePath, const char* source);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view Bytes() const { return data_ ? std::string_view(data_, size_) : std::string_view(); }

    // Files larger than this are not mapped.
    static constexpr int64_t kMaxSize = int64_t(1) << 30;

  private:
    int fd_ = -1;
    const char* data_ = nullptr;
    size_t size_ = 0;
};

// The native path of the regular file that a path names (components looked up without regard to
// case when the path does not exist as written); nothing when there is none.
std::optional<std::string> ExistingFile(std::u16string_view path);

}  // namespace codrovan
