/*
 * Builds GIF comment blocks and splices them into a finished file at the place of its last byte.
 * OpenFile accepts a file only after checking both its ends, AddText writes at the stored
 * position, and CloseFile puts the end byte 0x3B back, so a file given comments is complete again
 * only after CloseFile or the destructor.
 */
#include "toolkit/drawing/GIFText.h"

#include <algorithm>
#include <cstring>

#include "platform/InternalError.h"
#include "toolkit/drawing/LabelFile.h"
#include "vbruntime/Ascii7.h"

namespace codrovan {

std::vector<uint8_t> GIFCommentExtension(std::u16string_view comment) {
    const std::u16string ascii = Ascii7::ToAscii7(comment);
    std::vector<uint8_t> out{0x21, 0xFE};
    // For 300 converted characters the blocks hold 254 and 46, and the result takes 2 + 255 + 47 +
    // 1 = 305 bytes, just what is reserved.
    out.reserve(ascii.size() + ascii.size() / 254 + 4);
    for (size_t at = 0; at < ascii.size(); at += 254) {
        const size_t n = std::min<size_t>(254, ascii.size() - at);
        out.push_back(static_cast<uint8_t>(n));
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(ascii[at + i] & 0x7F));
    }
    out.push_back(0);
    return out;
}

GIFText::~GIFText() {
    try {
        CloseFile();
    } catch (...) {
        // A destructor cannot pass the failure on: it is logged and the file closed.
        InternalError::LogCurrent("GIFText.Close");
        LabelFile::Close(fd_);
    }
}

bool GIFText::AddText(std::u16string_view comment) {
    if (comment.empty()) return true;
    if (fd_ < 0) return false;
    LabelFile::WriteAt(fd_, position_, GIFCommentExtension(comment), "GIFText.AddText");
    return true;
}

bool GIFText::CloseFile() {
    if (fd_ < 0) return false;
    int fd = fd_;
    // Cleared before the write, so that a failing write still leaves the object closed and a
    // second call returns false.
    fd_ = -1;
    try {
        LabelFile::WriteAt(fd, position_, {0x3B}, "GIFText.CloseFile");
    } catch (...) {
        LabelFile::Close(fd);
        throw;
    }
    LabelFile::Close(fd);
    return true;
}

bool GIFText::OpenFile(const std::u16string& GIFFilename) {
    // A file still open would be left without its trailer: finish it first.
    CloseFile();
    int64_t size = 0;
    int fd = LabelFile::Open(GIFFilename, size);
    if (fd < 0) return false;
    std::vector<uint8_t> head, tail;
    if (size < 8 || !LabelFile::ReadAt(fd, 0, 6, head) || std::memcmp(head.data(), "GIF89a", 6) != 0 ||
        !LabelFile::ReadAt(fd, size - 1, 1, tail) || tail[0] != 0x3B) {
        LabelFile::Close(fd);
        return false;
    }
    fd_ = fd;
    // In a file of 100 bytes writing starts at offset 99, over the old trailer.
    position_ = size - 1;
    return true;
}

}  // namespace codrovan
