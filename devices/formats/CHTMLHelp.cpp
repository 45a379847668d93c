/*
 * Gathers the page list and the sitemap index in two buffers while pages are reported, and turns
 * them into files only in Save. AddFile sets the current page and AddTitle links its entries to
 * that page, so a page must be added before its titles. Save writes the project first and the
 * index after it, both in the ANSI code page. The file helpers hand system errors back as a
 * Failure, which Save shows as one warning at the end.
 */
#include "devices/formats/CHTMLHelp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices/formats/HTMLRoutines.h"
#include "devices/formats/ReportMessages.h"
#include "platform/CodePage.h"
#include "platform/LineEnd.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

// write may accept fewer bytes than offered, so the loop drops what was taken and offers the rest.
// An interrupted call is repeated; on any other error errno is left for the caller to read.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The error of a failed step, as the warning names it: the VB number users know and its text.
struct Failure {
    // 0 means that nothing has failed; the index step in Save relies on this.
    int32_t number = 0;
    std::u16string description;
};

// Call it with errno directly after the failed step, before another system call can change the
// value.
Failure FromErrno(int error) {
    const VBError vb = VBError::FromErrno(error, "CHTMLHelp.Save", "");
    return {vb.Number(), FromUtf8(vb.Description())};
}

// Opens a file anew for writing, replacing any file of that name.
int Create(std::u16string_view path, Failure& failure) {
    const std::string native = Filename::ToNativePath(path);
    const int fd =
        native.empty() ? -1 : ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // An empty native path never reaches open, so errno would say nothing about it; the error is
    // set by hand.
    if (fd < 0) failure = native.empty() ? Failure{76, u"Path not found"} : FromErrno(errno);
    return fd;
}

}  // namespace

CHTMLHelp::CHTMLHelp() {
    // Each line of the list starts with its line break instead of ending with one, as in AddFile.
    fileList_.Append(kCrLf + u"[FILES]");
    index_.AppendLine(u"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">");
    index_.AppendLine(u"<HTML><HEAD>");
    index_.AppendLine(u"<META NAME=\"GENERATOR\" CONTENT=\"" +
                      HTMLRoutines::HTMLText(ReportMessages::kProgramTitle) + u"\">");
    index_.AppendLine(u"<!-- Sitemap 1.0 -->");
    index_.AppendLine(u"</HEAD><BODY>");
    index_.AppendLine(u"<UL>");
    // Must follow the last line of the preamble: HasIndexEntries takes any text beyond this length
    // for an entry.
    indexStartLength_ = index_.Length();
}

void CHTMLHelp::AddFile(std::u16string_view Filename) {
    fileList_.Append(kCrLf);
    fileList_.Append(Filename);
    currentFile_ = std::u16string(Filename);
    haveFile_ = true;
}

void CHTMLHelp::AddTitle(std::u16string_view Title, std::u16string_view Keywords) {
    // Without a page there is no target for the "Local" parameter, so the title is dropped.
    if (!haveFile_) return;
    // The index is ANSI text: characters the code page lacks become numeric references.
    const std::u16string title = HTMLRoutines::EncodeNonANSI(HTMLRoutines::HTMLText(Title));
    const std::u16string keywords = HTMLRoutines::EncodeNonANSI(HTMLRoutines::HTMLText(Keywords));
    // The first "Name" is the keyword, the second the title of the page it leads to.
    const auto entry = [&](std::u16string_view keyword) {
        index_.AppendLine(u"<LI><OBJECT type=\"text/sitemap\">");
        index_.AppendLine(u" <param name=\"Name\" value=\"" + std::u16string(keyword) + u"\">");
        index_.AppendLine(u" <param name=\"Name\" value=\"" + title + u"\">");
        index_.AppendLine(u" <param name=\"Local\" value=\"" + currentFile_ + u"\">");
        index_.AppendLine(u" <param name=\"FrameName\" value=\"main\">");
        index_.AppendLine(u"</OBJECT>");
        index_.AppendLine();
    };
    if (keywords.empty()) {
        entry(title);
        return;
    }
    size_t start = 0;
    while (start <= keywords.size()) {
        size_t end = keywords.find(u';', start);
        if (end == std::u16string::npos) end = keywords.size();
        // Empty pieces give no entry: "a;;b" yields "a" and "b", and ";" alone yields nothing, not
        // even the title.
        if (end > start) entry(std::u16string_view(keywords).substr(start, end - start));
        start = end + 1;
    }
}

// Meant to be called once, after the last page: it appends the closing tags to the index buffer
// itself.
void CHTMLHelp::Save(std::u16string_view Title, std::u16string_view DirName, std::u16string_view Basename) {
    const std::u16string base(Basename);
    const std::u16string projectPath = Filename::ResolvePath(DirName, base + u".hhp");
    Failure failure;
    bool failed = false;
    const int fd = Create(projectPath, failure);
    if (fd < 0) {
        failed = true;
    } else {
        // Settled before the options are built, because both the "Index file" line and the window
        // definition depend on it.
        const bool withIndex = HasIndexEntries();
        const std::u16string indexName = base + u".hhk";
        std::u16string options = u"[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=" + base +
                                 u".chm\r\nDefault Window=surf\r\nDefault topic=index.html\r\n"
                                 u"Display compile progress=Yes\r\nFull-text search=Yes\r\n"
                                 u"Language=0x409 English (United States)\r\nTitle=" +
                                 std::u16string(Title) + kCrLf;
        if (withIndex) options += u"Index file=" + indexName + kCrLf;
        options += u"\r\n[WINDOWS]\r\n";
        options += withIndex ? u"surf=,,\"" + indexName + u"\",\"index.html\",\"index.html\""
                             : std::u16string(u"surf=,,,\"index.html\",\"index.html\"");
        options += u",,,,,0x21420,,0x386e,[0,0,640,480],,,,1,2,,0\r\n\r\n";
        // Every step is attempted; the first failure is the one reported.
        if (!WriteAll(fd, CodePage::Encode(options, CodePage::kAnsi)) && !failed) {
            failed = true;
            failure = FromErrno(errno);
        }
        if (!fileList_.SaveEncoding(fd, CodePage::kAnsi) && !failed) {
            failed = true;
            failure = FromErrno(errno);
        }
        // close can report a write error that was held back until now, so its result counts too.
        if (::close(fd) != 0 && !failed) {
            failed = true;
            failure = FromErrno(errno);
        }
        // The index is written only when the project file was completed.
        if (!failed && withIndex) {
            index_.AppendLine(u"</UL></BODY></HTML>");
            const int indexFd = Create(Filename::ResolvePath(DirName, indexName), failure);
            if (indexFd < 0) {
                failed = true;
            } else {
                const bool ok = index_.SaveEncoding(indexFd, CodePage::kAnsi);
                // Read before close, which could overwrite errno.
                if (!ok) failure = FromErrno(errno);
                if (::close(indexFd) != 0 && ok) failure = FromErrno(errno);
                // No step has failed before this block, so the number is still 0 unless the write
                // or the close has just set it.
                failed = !ok || failure.number != 0;
            }
        }
    }
    if (failed)
        ReportMessages::Warning(u"Error #" + FromUtf8(std::to_string(failure.number)) + u" " +
                                failure.description + kCrLf + u"Trying to save file " + projectPath);
}

}  // namespace codrovan
