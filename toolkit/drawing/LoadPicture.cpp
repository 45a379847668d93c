/*
 * Reads a whole picture file into memory, picks a decoder by the leading bytes and returns the
 * decoded picture. File errors and undecodable bytes leave LoadPicture as VBError, while FromBytes
 * itself reports unrecognised bytes as a null picture. Callers that already hold the bytes can use
 * FromBytes directly.
 */
#include "toolkit/drawing/LoadPicture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/PngPicture.h"

namespace codrovan::PictureLoad {

namespace {

constexpr const char* kSource = "PictureLoad.LoadPicture";
// Larger files are no pictures a project holds; reading them whole would only exhaust memory.
constexpr off_t kMaxBytes = off_t{256} << 20;

[[noreturn]] void Fail(int err) {
    // The system error is first reduced to a VB number and the text is chosen from that, so
    // several errno values can share one message; a number not listed gets the general access
    // text.
    const int number = VBError::NumberFromErrno(err);
    const char* text = number == 53   ? "File not found"
                       : number == 76 ? "Path not found"
                       : number == 70 ? "Permission denied"
                       : number == 7  ? "Out of memory"
                                      : "Path/File access error";
    throw VBError(number, kSource, text);
}

std::vector<uint8_t> ReadAll(const std::u16string& path) {
    const std::string name = ToUtf8(path);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Opening a directory for reading succeeds, so errno holds no error for that case and
        // EACCES is supplied. The value is saved before close, which may change errno.
        const int err = S_ISDIR(st.st_mode) ? EACCES : errno;
        ::close(fd);
        Fail(err);
    }
    // Checked before the buffer is allocated; a file of exactly 268435456 bytes still passes.
    if (st.st_size > kMaxBytes) {
        ::close(fd);
        throw VBError(7, kSource, "Out of memory");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file that shrank after fstat ends the loop early; this drops the unfilled tail, so
    // decoders see only bytes really read.
    bytes.resize(done);
    return bytes;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Little-endian: bytes 01 02 00 00 give 0x0201 = 513. The caller must ensure that at + 3 is
    // inside the vector. The top byte is cast first so that its shift is done unsigned.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

StdPicture LoadPicture(const std::u16string& path) {
    StdPicture picture = FromBytes(ReadAll(path));
    if (!picture) throw VBError(481, kSource, "Invalid picture");
    return picture;
}

StdPicture FromBytes(std::vector<uint8_t> bytes) {
    StdPicture picture;
    const size_t n = bytes.size();
    // Each test checks the length before it indexes, so empty input falls through to a null
    // picture. The first matching signature decides: if its decoder returns null, no other one is
    // tried.
    if (n >= 8 && bytes[0] == 0x89 && bytes[1] == 'P') {
        picture = PngPicture::Decode(bytes);
    } else if (n >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0) {
        picture = PngPicture::DecodeGif(bytes);
    } else if (n >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        picture = PngPicture::DecodeBmp(bytes);
    } else if (n >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        picture = PngPicture::DecodeJpeg(bytes);
    } else if (n >= 6 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0) {
        picture = Picture::FromIcon(Icon::FromFile(bytes));
    } else if (n >= 44 && U32(bytes, 0) == 1 && U32(bytes, 40) == 0x464D4520) {
        // The bytes can be moved here because nothing reads them afterwards.
        picture = Picture::FromEnhMetafile(EnhMetafile::FromBytes(std::move(bytes)));
    } else if (n >= 22) {
        // A placeable or a plain Windows metafile; the reader refuses anything else.
        picture = Picture::FromWinMetafile(WinMetafile::FromBytes(std::move(bytes)));
    }
    return picture;
}

}  // namespace codrovan::PictureLoad
