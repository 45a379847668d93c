#include "common/ExtFileread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/Filename.h"
#include "platform/CodePage.h"

namespace codrovan::ExtFileread {
namespace {

// Reads up to `maxBytes` (0 = all) from a native path; 0, or the errno value of the failure when
// the file cannot be opened or read.
int ReadNative(const std::string& native, int64_t maxBytes, std::string& out) {
    out.clear();
    if (native.empty()) return ENOENT;
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    const int statError = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (statError != 0) {
        ::close(fd);
        return statError;
    }
    const bool regular = S_ISREG(st.st_mode);
    size_t want = regular ? static_cast<size_t>(st.st_size) : 0;
    if (maxBytes > 0 && (!regular || static_cast<uint64_t>(maxBytes) < want))
        want = static_cast<size_t>(maxBytes);
    out.resize(want);
    size_t got = 0;
    int error = 0;
    for (;;) {
        if (got == out.size()) {
            // A regular file is read to the size it had when opened; other files (pipes) in steps.
            if (regular || (maxBytes > 0 && got >= static_cast<uint64_t>(maxBytes))) break;
            out.resize(got + std::max<size_t>(65536, out.size() / 2));
        }
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return error;
}

}  // namespace

int DetectBytesEncoding(std::string_view bytes) {
    auto at = [&bytes](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
    if (at(0) == 0xFF && at(1) == 0xFE)
        return (at(2) == 0 && at(3) == 0) ? CodePage::kUtf32LE : CodePage::kUtf16LE;
    if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return CodePage::kUtf32BE;
    if (at(0) == 0xFE && at(1) == 0xFF) return CodePage::kUtf16BE;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return CodePage::kUtf8;
    return 0;
}

int DetectFileEncoding(std::u16string_view filename) {
    std::string head;
    if (ReadNative(Filename::ToNativePath(filename), 4, head) != 0) return 0;
    return DetectBytesEncoding(head);
}

std::string ReadFileByteString(std::u16string_view filename, int64_t maxBytes) {
    std::string bytes;
    ReadNative(Filename::ToNativePath(filename), maxBytes, bytes);
    return bytes;
}

int ReadFileByteString(std::u16string_view filename, int64_t maxBytes, std::string& bytes) {
    return ReadNative(Filename::ToNativePath(filename), maxBytes, bytes);
}

std::vector<uint8_t> ReadFileBytes(std::u16string_view filename, int64_t maxBytes) {
    std::string bytes = ReadFileByteString(filename, maxBytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::u16string DecodeText(std::string_view bytes, int defaultCodePage, int& encoding) {
    int bom = DetectBytesEncoding(bytes);
    if (bom != 0) {
        encoding = bom;
        size_t markLength = bom == CodePage::kUtf8                                     ? 3
                            : (bom == CodePage::kUtf32LE || bom == CodePage::kUtf32BE) ? 4
                                                                                       : 2;
        return CodePage::Decode(bytes.substr(markLength), bom);
    }
    encoding = (defaultCodePage == CodePage::kAscii || !CodePage::IsSupported(defaultCodePage))
                   ? 0
                   : defaultCodePage;
    return CodePage::Decode(bytes, encoding);
}

std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage,
                            int& encoding) {
    std::string bytes = ReadFileByteString(filename, maxBytes);
    return DecodeText(bytes, defaultCodePage, encoding);
}

std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage) {
    int encoding = 0;
    return ReadTextFile(filename, maxBytes, defaultCodePage, encoding);
}

}  // namespace codrovan::ExtFileread
