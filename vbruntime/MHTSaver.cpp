/*
 * Writes a multipart MIME archive to a file descriptor, part by part. Start opens the file and
 * resets the state, SaveHTML and SaveBase64 add parts, and Done writes what is still buffered and
 * closes the file. The archive header is put off until something is first written, so the title
 * can still change after Start. A failed write clears ok_, which stays false until the next Start,
 * and Done reports it.
 */
#include "vbruntime/MHTSaver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "vbruntime/DateRFC1123.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/base64.h"

namespace codrovan {
namespace {

// A header value holding characters beyond ASCII becomes one encoded word, which mail readers
// decode.
std::string HeaderText(std::u16string_view text) {
    // Control characters count as not plain too, so a line break in a title is encoded and cannot
    // end the header line early.
    bool ascii = true;
    for (char16_t c : text)
        if (c < 0x20 || c > 0x7E) ascii = false;
    if (ascii) return ToUtf8(text);
    return "=?utf-8?B?" + base64::EncodeBytes(ToUtf8(text)) + "?=";
}

}  // namespace

MHTSaver::~MHTSaver() {
    if (fd_ >= 0) ::close(fd_);
}

// An archive still open is closed as it stands, without its buffered parts or closing boundary, so
// Done must come first to keep them. The choice made with SetBufferBase64 survives a new Start.
bool MHTSaver::Start(std::u16string_view MHTFilename, std::u16string_view Title,
                     std::u16string_view GeneratorApp) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    headerWritten_ = false;
    ok_ = true;
    buffered_.clear();
    title_ = std::u16string(Title);
    generator_ = std::u16string(GeneratorApp);
    if (!Filename::RecycleFile(MHTFilename)) return false;
    const std::string native = Filename::ToNativePath(MHTFilename);
    if (native.empty()) return false;
    fd_ = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return fd_ >= 0;
}

bool MHTSaver::Write(std::string_view bytes) {
    if (fd_ < 0) return ok_ = false;
    // A write may take only part of the bytes, so the loop goes on with the rest; a call
    // interrupted by a signal is repeated.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return ok_ = false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool MHTSaver::Header() {
    if (headerWritten_) return true;
    // Set before writing, so a header that fails is not tried again; the failure remains in ok_.
    headerWritten_ = true;
    std::string h;
    h += "From: <Saved by " + HeaderText(generator_) + ">\r\n";
    h += "Subject: " + HeaderText(title_) + "\r\n";
    h += "Date: " + ToUtf8(DateRFC1123::FormatDateTime(ReportClock::NowSerial(), false, true)) + "\r\n";
    h += "MIME-Version: 1.0\r\n";
    h += "Content-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n\tboundary=\"";
    h += kBoundary;
    h += "\"\r\n";
    h += "X-MimeOLE: Produced by " + HeaderText(generator_) + "\r\n";
    h += "\r\nThis is a multi-part message in MIME format.\r\n";
    return Write(h);
}

bool MHTSaver::PartHeader(std::u16string_view contentType, std::u16string_view url,
                          std::string_view encoding) {
    if (!Header()) return false;
    return Write(PartHeaderText(contentType, url, encoding));
}

std::string MHTSaver::PartHeaderText(std::u16string_view contentType, std::u16string_view url,
                                     std::string_view encoding) {
    // The line break before the dashes belongs to the boundary, so the body of the preceding part
    // need not end with one.
    std::string h = "\r\n--";
    h += kBoundary;
    h += "\r\nContent-Type: " + ToUtf8(contentType) + "\r\n";
    if (!url.empty()) h += "Content-Location: " + ToUtf8(url) + "\r\n";
    h += "Content-Transfer-Encoding: ";
    h += encoding;
    h += "\r\n\r\n";
    return h;
}

bool MHTSaver::SaveHTML(std::u16string_view HTML, std::u16string_view URL, std::u16string_view ContentType) {
    if (!PartHeader(ContentType, URL, "8bit")) return false;
    return HTML.empty() || Write(CodePage::Encode(HTML, CodePage::kAnsi));
}

bool MHTSaver::SaveBase64(std::string_view Base64, std::u16string_view ContentType, std::u16string_view URL) {
    if (fd_ < 0) return ok_ = false;
    std::string part = PartHeaderText(ContentType, URL, "base64");
    // Room for the line breaks: 200 characters make lines of 76, 76 and 48, needing 6 bytes, and
    // 200 / 76 * 2 + 2 is 6.
    part.reserve(part.size() + Base64.size() + Base64.size() / 76 * 2 + 2);
    for (size_t at = 0; at < Base64.size(); at += 76) {
        part.append(Base64.substr(at, 76));
        part += "\r\n";
    }
    // The part is kept complete with its own header, and the archive header is not triggered here.
    if (bufferBase64_) {
        buffered_ += part;
        return true;
    }
    return Header() && Write(part);
}

bool MHTSaver::Done(bool Continues) {
    if (fd_ < 0) return false;
    if (!buffered_.empty()) {
        // Results are not checked one by one here, because Write records a failure in ok_. Header
        // does nothing if a text part has already written it.
        Header();
        Write(buffered_);
        buffered_.clear();
    }
    if (!Continues) {
        Header();
        std::string closing = "\r\n--";
        closing += kBoundary;
        closing += "--\r\n";
        Write(closing);
    }
    // Closing can report a write error that came late, so it counts towards the result. The
    // descriptor is then reset to keep the destructor from closing it again.
    if (::close(fd_) != 0) ok_ = false;
    fd_ = -1;
    return ok_;
}

}  // namespace codrovan
