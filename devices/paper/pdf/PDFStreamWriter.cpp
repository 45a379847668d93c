/*
 * Collects bytes in one growing buffer and, for a file stream, puts them on disk when CloseStream
 * runs. The Write methods all end in AppendBytes, which enlarges the buffer; buffer_.size() is the
 * capacity and byteCount_ the part in use. Create decides the kind of stream: save_ holds a value
 * while a file is open, and Length and CloseStream go by it. CloseStream writes, finishes,
 * recycles the old file and commits, and a failure at any of these steps is reported and ends the
 * save.
 */
#include "PDFStreamWriter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

constexpr size_t kInitialCapacity = 16384;
// Every font the writer declares uses WinAnsiEncoding, so the file's text is code page 1252
// whatever the locale is.
constexpr int kWinAnsiCodePage = 1252;

}  // namespace

PDFStreamWriter::PDFStreamWriter() : buffer_(kInitialCapacity) {}

PDFStreamWriter::~PDFStreamWriter() {
    DiscardTemporary();
}

void PDFStreamWriter::DiscardTemporary() {
    save_.reset();
}

void PDFStreamWriter::ReportError(int number, const std::string& description) {
    TheHost().Prompts().MsgBox(u"Error #" + FromUtf8(std::to_string(number)) + u" creating file " +
                                   filename_ + u"\r\n" + FromUtf8(description),
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

bool PDFStreamWriter::Create(std::u16string_view newFilename) {
    if (newFilename.empty()) return true;
    DiscardTemporary();
    filename_ = std::u16string(newFilename);
    // A relative path leaves native empty, which the check below takes as a refusal; so does an
    // absolute path that does not start with a slash.
    std::string native = Filename::IsAbsolutePath(newFilename) && newFilename.front() == u'/'
                             ? ToUtf8(newFilename)
                             : std::string();
    struct stat st {};
    bool refused = native.empty() || newFilename.find_first_of(u"?*") != std::u16string_view::npos ||
                   native.back() == '/' || (::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    if (refused) {
        TheHost().Prompts().MsgBox(u"Cannot overwrite " + filename_, MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, u"");
        return false;
    }
    // The new file is written beside the target so that the final rename stays on one file system.
    save_.emplace(native);
    if (const int err = save_->Open(); err != 0) {
        save_.reset();
        ReportError(VBError::NumberFromErrno(err), std::strerror(err));
        return false;
    }
    codePage_ = kWinAnsiCodePage;
    return true;
}

void PDFStreamWriter::AppendBytes(const uint8_t* data, size_t n) {
    if (n == 0) return;
    // Growth takes the larger of one and a half times the need and twice the old size, so many
    // small appends seldom copy. A full 16384-byte buffer given 100 more bytes compares 24726 with
    // 32768 and takes 32768; given 100000 more it goes to 174576.
    if (buffer_.size() < byteCount_ + n) {
        size_t grown = static_cast<size_t>(std::nearbyint(static_cast<double>(byteCount_ + n) * 1.5));
        buffer_.resize(std::max(grown, 2 * buffer_.size()));
    }
    std::memcpy(buffer_.data() + byteCount_, data, n);
    byteCount_ += n;
}

void PDFStreamWriter::WriteText(std::u16string_view text) {
    if (text.empty()) return;
    std::vector<uint8_t> bytes = WideChar::StringToBytes(kWinAnsiCodePage, text);
    AppendBytes(bytes.data(), bytes.size());
}

void PDFStreamWriter::WriteLine(std::u16string_view textLine) {
    WriteText(textLine);
    WriteBytes("\r\n");
}

void PDFStreamWriter::WriteBytes(std::string_view bytes) {
    AppendBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void PDFStreamWriter::TrimBuffer() {
    // An empty stream keeps its capacity. Otherwise size and count become equal, so GetBytes can
    // copy the whole vector as the content.
    if (byteCount_ > 0 && byteCount_ != buffer_.size()) {
        buffer_.resize(byteCount_);
        buffer_.shrink_to_fit();
    }
}

int64_t PDFStreamWriter::GetBytes(std::vector<uint8_t>& bytes) {
    if (byteCount_ == 0) return 0;
    TrimBuffer();
    bytes = buffer_;
    return static_cast<int64_t>(byteCount_);
}

int64_t PDFStreamWriter::Length() const {
    // The extra 1 makes a file position 1-based: an empty file stream gives 1, an empty memory
    // stream 0. PDFWriter takes it off again in the cross-reference table.
    return static_cast<int64_t>(byteCount_) + (save_ ? 1 : 0);
}

bool PDFStreamWriter::CloseStream() {
    if (!save_) return false;
    TrimBuffer();
    int err = failWritesWith_ != 0
                  ? failWritesWith_
                  : save_->Write(std::string_view(reinterpret_cast<const char*>(buffer_.data()), byteCount_));
    // The mode is taken from the old file before it goes to the Trash.
    if (err == 0) err = save_->Finish();
    // The buffer counts as empty from here on, even after a failed write.
    byteCount_ = 0;
    if (err != 0) {
        ReportError(VBError::NumberFromErrno(err), std::strerror(err));
        DiscardTemporary();
        return false;
    }
    // Only a complete file replaces the old one, which goes to the Trash as before.
    if (!Filename::RecycleFile(filename_)) {
        ReportError(70, "Permission denied");
        DiscardTemporary();
        return false;
    }
    if (const int renamed = save_->Commit(); renamed != 0) {
        ReportError(VBError::NumberFromErrno(renamed), std::strerror(renamed));
        DiscardTemporary();
        return false;
    }
    save_.reset();
    return true;
}

}  // namespace codrovan
