#include "devices/formats/SaveFileModule.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "devices/formats/ReportMessages.h"
#include "platform/CodePage.h"
#include "platform/FileSave.h"
#include "platform/LineEnd.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/TextView.h"

namespace codrovan::SaveFileModule {
namespace {

using TextView::Number;

// Writes the bytes to a new or an existing file; errno tells why not.
bool WriteBytes(std::u16string_view path, std::string_view bytes, bool append) {
    const std::string native = Filename::ToNativePath(path);
    if (native.empty()) {
        errno = ENOENT;
        return false;
    }
    const int fd =
        ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            errno = err;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return ::close(fd) == 0;
}

// Moves an existing file out of the way; false (after the warning) when the path is still taken.
bool ClearTheWay(std::u16string_view path, bool text) {
    // What counts is whether the path is free now, checked next.
    (void)Filename::RecycleFile(path);
    if (!Filename::PathExists(path)) return true;
    const std::u16string p(path);
    if (text)
        ReportMessages::Warning(Filename::FileExists(path) ? u"Error overwriting file:" + kCrLf + p
                                                           : u"Error saving to" + kCrLf + p);
    else
        ReportMessages::Warning(Filename::FileExists(path) ? u"Error overwriting file " + p
                                                           : u"Error saving to " + p);
    return false;
}

void BinaryWriteFailed(std::u16string_view path, int err) {
    ReportMessages::Warning(u"Error #" + Number(VBError::NumberFromErrno(err)) + u" saving to " +
                            std::u16string(path) + u":" + kCrLf + FromUtf8(std::strerror(err)));
}

bool RefuseRelativeBinary(std::u16string_view path) {
    if (Filename::IsAbsolutePath(path)) return false;
    ReportMessages::Warning(u"Error saving to " + std::u16string(path) + kCrLf + u"Path not absolute.");
    return true;
}

// The bytes as the whole content of the file, with the checks and warnings of a text file.
bool SaveTextBytes(std::u16string_view Path, const std::string& Bytes) {
    if (!Filename::IsAbsolutePath(Path)) {
        ReportMessages::Warning(u"Error saving to " + std::u16string(Path) + u":" + kCrLf +
                                u"Path not absolute.");
        return false;
    }
    const auto writeFailed = [&](int err) {
        ReportMessages::Warning(u"Error #" + Number(VBError::NumberFromErrno(err)) + u" " +
                                FromUtf8(std::strerror(err)) + kCrLf + u"saving " + std::u16string(Path));
        return false;
    };
    // The text goes to a new file beside the target, which takes the target's name only when it is
    // complete: a failed write keeps the old file where it was. The old file goes to the Trash
    // before the rename, so the saved one gets the mode it had.
    AtomicSave save(Filename::ToNativePath(Path));
    int err = save.Open();
    if (err == 0) err = save.Write(Bytes);
    if (err == 0) err = save.Finish();
    if (err != 0) return writeFailed(err);
    if (!ClearTheWay(Path, true)) return false;
    if (const int renamed = save.Commit(); renamed != 0) return writeFailed(renamed);
    return true;
}

}  // namespace

bool SaveTextFile(std::u16string_view Path, std::u16string_view Text) {
    return SaveTextBytes(Path, CodePage::Encode(Text, CodePage::kAnsi));
}

bool ReadableTextUsesCrLf() {
    return PROFILE32::ReadSetting(u"Options", u"ReportCRLF", false);
}

std::u16string WithReadableLineEnds(std::u16string_view Text) {
    if (ReadableTextUsesCrLf()) return std::u16string(Text);
    std::u16string text;
    text.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i)
        if (Text[i] != u'\r' || i + 1 == Text.size() || Text[i + 1] != u'\n') text += Text[i];
    return text;
}

bool SaveReadableTextFile(std::u16string_view Path, std::u16string_view Text, bool ByteOrderMark) {
    std::string bytes = ByteOrderMark ? std::string("\xEF\xBB\xBF") : std::string();
    bytes += CodePage::Encode(WithReadableLineEnds(Text), CodePage::kUtf8);
    return SaveTextBytes(Path, bytes);
}

bool SaveBinaryFile(std::u16string_view Path, std::string_view Bytes) {
    if (RefuseRelativeBinary(Path)) return false;
    if (!ClearTheWay(Path, false)) return false;
    if (!WriteBytes(Path, Bytes, false)) {
        BinaryWriteFailed(Path, errno);
        return false;
    }
    return true;
}

bool AppendBinaryFile(std::u16string_view Path, std::string_view Bytes) {
    if (RefuseRelativeBinary(Path)) return false;
    if (!Filename::FileExists(Path)) return SaveBinaryFile(Path, Bytes);
    if (!WriteBytes(Path, Bytes, true)) {
        BinaryWriteFailed(Path, errno);
        return false;
    }
    return true;
}

}  // namespace codrovan::SaveFileModule
