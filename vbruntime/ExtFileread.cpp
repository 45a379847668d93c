/*
 * Reads files through RegularFile and decodes their bytes to UTF-16. Each reader first turns the
 * name into a native path; ReadTextFile then hands the bytes to DecodeText, which takes the code
 * page from the byte-order mark or else from the caller's default. The functions that return bytes
 * or text drop the errno value, so a missing file looks like an empty one; the two that return int
 * keep it.
 */
#include "vbruntime/ExtFileread.h"

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "vbruntime/Filename.h"

namespace codrovan::ExtFileread {
namespace {

// Reads up to `maxBytes` (0 = all, within the cap of every named file) from a native path; 0, or
// the errno value of the failure when the file cannot be opened or read. Only regular files are
// read: a device or FIFO named by a project would never end or would block.
int ReadNative(const std::string& native, int64_t maxBytes, std::string& out) {
    return RegularFile::Read(native, out, maxBytes);
}

}  // namespace

int DetectBytesEncoding(std::string_view bytes) {
    // Gives -1 past the end, which equals no byte value, so short input simply fails the tests.
    // The cast matters where char is signed, as 0xFF would otherwise read as -1.
    auto at = [&bytes](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : -1; };
    // FF FE also begins the UTF-32 mark, so the next two bytes decide. Input of just FF FE has -1
    // there and counts as UTF-16.
    if (at(0) == 0xFF && at(1) == 0xFE)
        return (at(2) == 0 && at(3) == 0) ? CodePage::kUtf32LE : CodePage::kUtf16LE;
    if (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return CodePage::kUtf32BE;
    if (at(0) == 0xFE && at(1) == 0xFF) return CodePage::kUtf16BE;
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return CodePage::kUtf8;
    return 0;
}

int DetectFileEncoding(std::u16string_view filename) {
    std::string head;
    // Four bytes are enough for the longest mark.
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

int ReadWholeFile(std::u16string_view filename, int64_t limit, RegularFile::Bytes& bytes, int64_t& size) {
    return RegularFile::ReadWhole(Filename::ToNativePath(filename), bytes, limit, size);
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
    encoding = UnmarkedEncoding(defaultCodePage);
    return CodePage::Decode(bytes, encoding);
}

int UnmarkedEncoding(int defaultCodePage) {
    // An unsupported page becomes 0 as well, so unmarked bytes are decoded with 0 or a supported
    // page.
    return (defaultCodePage == CodePage::kAscii || !CodePage::IsSupported(defaultCodePage)) ? 0
                                                                                            : defaultCodePage;
}

std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage,
                            int& encoding) {
    // The limit counts bytes, mark included: with maxBytes 3, a file starting EF BB BF leaves
    // nothing to decode.
    std::string bytes = ReadFileByteString(filename, maxBytes);
    return DecodeText(bytes, defaultCodePage, encoding);
}

std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage) {
    int encoding = 0;
    return ReadTextFile(filename, maxBytes, defaultCodePage, encoding);
}

}  // namespace codrovan::ExtFileread
