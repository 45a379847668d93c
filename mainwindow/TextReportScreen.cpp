#include "mainwindow/TextReportScreen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/Filename.h"
#include "common/TempFile.h"
#include "output/ReportMessages.h"
#include "output/Viewer.h"
#include "output/XDisplay.h"
#include "platform/Utf.h"

namespace codrovan {

TextReportScreen::TextReportScreen() : previous_(ReportScreen::Install(this)) {}

TextReportScreen::~TextReportScreen() {
    ReportScreen::Install(previous_);
    // The viewer may still show a file; a report file is small and the temporary folder is the
    // program's own, so only files that are no longer needed at exit go.
    for (const std::u16string& file : files_) TempFile::RemoveTempFile(file);
}

void TextReportScreen::ShowReport(const std::shared_ptr<XDisplay>& document) {
    if (!document) return;
    const std::u16string path = TempFile::GetTempFilename(u"txt", u"rpt");
    const std::string native = path.empty() ? std::string() : Filename::ToNativePath(path);
    const int fd = native.empty() ? -1 : ::open(native.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        ReportMessages::Warning(u"Cannot create file for output:\r\n" + path + u"\r\n" +
                                FromUtf8(std::strerror(native.empty() ? ENOENT : errno)));
        return;
    }
    files_.push_back(path);
    const std::string text = "\xEF\xBB\xBF" + ToUtf8(document->GetPlainText().Value());
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (written < text.size() || !closed) {
        ReportMessages::Warning(u"Failed to save to " + path + u"\r\n" +
                                FromUtf8(std::strerror(written < text.size() ? writeError : errno)));
        return;
    }
    Viewer::OpenReport(path, ReportFileType::Text);
}

}  // namespace codrovan
