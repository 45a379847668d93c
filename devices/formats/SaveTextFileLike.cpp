/*
 * Saves a text in the encoding that the first bytes of another file show. The match of those bytes
 * gives a code page, 0 for ANSI; the ANSI save brings its own warnings, the others are reported
 * here.
 */
#include "devices/formats/SaveTextFileLike.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/SaveFileModule.h"
#include "platform/Utf.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"

namespace codrovan::ExtFilesave {
namespace {

// The first four bytes of the file; fewer when it is shorter or cannot be read.
std::string Head(std::u16string_view path) {
    std::ifstream in(Filename::ToNativePath(path), std::ios::binary);
    char bytes[4] = {};
    in.read(bytes, 4);
    return std::string(bytes, static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
}

bool Starts(const std::string& head, std::string_view mark) {
    // A head shorter than the mark does not match, so an empty or unreadable file counts as having
    // no mark.
    return head.compare(0, mark.size(), mark) == 0;
}

}  // namespace

bool SaveTextFileLike(std::u16string_view path, std::u16string_view text, std::u16string_view likeFile) {
    // Read before anything is written, so likeFile may be the file at path itself.
    const std::string head = Head(likeFile);
    // UTF-32 LE begins like UTF-16 LE, so it is told apart first.
    if (Starts(head, std::string_view("\xFF\xFE\0\0", 4)) ||
        Starts(head, std::string_view("\0\0\xFE\xFF", 4)))
        return false;
    int codePage = 0;
    if (Starts(head, "\xFF\xFE"))
        codePage = 1200;
    else if (Starts(head, "\xFE\xFF"))
        codePage = 1201;
    else if (Starts(head, "\xEF\xBB\xBF"))
        codePage = 65001;
    if (codePage == 65001 && !text.empty() && ToUtf8(text).empty()) codePage = 0;
    if (codePage == 0) return SaveFileModule::SaveTextFile(path, text);
    if (ExtFilesave::SaveTextFile(path, text, codePage)) return true;
    // Kept at once, since building the message can change errno.
    const int error = errno;
    ReportMessages::Warning(u"Cannot write to " + std::u16string(path) + u": " +
                            FromUtf8(std::strerror(error)));
    return false;
}

}  // namespace codrovan::ExtFilesave
