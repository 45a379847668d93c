/*
 * Exports a metrics database as XML text. SaveMTX2XML drives the steps in order: the overwrite
 * question, OpenDatabase, the creation of the output and WriteXml, with read_ and save_ holding
 * the open database and the uncommitted file between them. WriteXml needs both set; it walks the
 * metric numbers upward, sends its lines through Output and commits the file once the bytes are
 * written. The steps that open, create or write show their own message and return false, so their
 * callers just pass the result on.
 */
#include "tallyscope/MTX2XML.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricDefinitions.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kTitle = u"Save metrics as XML";
constexpr std::u16string_view kWriteErrorTitle = u"Error saving XML metrics";
constexpr int32_t kFirstMetric = 1000;
constexpr int32_t kLastMetric = 5101;
// The items of all classes an export takes: each item is a row and a value per metric of its
// class, about 1,200 bytes of XML, and the reader holds each class's names and one series at a
// time. A million items write 1.2 GB in about 14 s with 130 MB; 50 million would write 60 GB.
constexpr int64_t kMaxItems = int64_t{1} << 21;
// The output is encoded and written in pieces of about this many characters.
constexpr size_t kFlushChars = 1 << 16;

std::u16string Decimal(int64_t value) {
    return TextView::Number(value);
}

std::u16string ErrorText(int err) {
    return u"Error #" + Decimal(VBError::NumberFromErrno(err)) + u": " + FromUtf8(std::strerror(err));
}

bool AllowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text lines of the file, encoded and written as they grow; the first failure is kept.
class Output {
  public:
    // The descriptor stays the property of the AtomicSave that opened it; it is not closed here,
    // and nothing may be flushed after that object is gone.
    explicit Output(int fd) : fd_(fd) {}
    void Line(std::u16string_view text) {
        pending_ += text;
        pending_ += u"\r\n";
        // The test comes after a whole line is added, so a piece ends at a line break and no
        // character is split between two encodings.
        if (pending_.size() >= kFlushChars) Flush();
    }
    void Flush() {
        // After a failure later pieces are dropped unwritten, so the caller can go on adding lines
        // and ask for Error once at the end.
        if (error_ == 0 && !pending_.empty()) {
            const std::string bytes = CodePage::Encode(pending_, CodePage::SystemAnsiCodePage());
            for (size_t done = 0; done < bytes.size();) {
                const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
                if (n < 0) {
                    // A signal interrupted the call before it wrote anything: the same bytes are
                    // tried again.
                    if (errno == EINTR) continue;
                    error_ = errno;
                    break;
                }
                // write may take fewer bytes than offered; the loop goes on with the rest.
                done += static_cast<size_t>(n);
            }
        }
        // Cleared after a failure too, so the pending text does not grow for the remainder of the
        // export.
        pending_.clear();
    }
    int Error() const { return error_; }

  private:
    int fd_;
    std::u16string pending_;
    int error_ = 0;
};

}  // namespace

MTX2XML::MTX2XML() : MTX2XML(Services{}) {}
MTX2XML::MTX2XML(Services services) : services_(std::move(services)) {}
// The destructor is defined here because the header only declares AtomicSave, and unique_ptr needs
// the complete type to delete it.
MTX2XML::~MTX2XML() {
    ReleaseFile();
}

UserPrompts& MTX2XML::Prompts() const {
    return services_.prompts != nullptr ? *services_.prompts : TheHost().Prompts();
}

std::u16string MTX2XML::EscapeXmlText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as one
        // reference with the number 128512. A surrogate without its partner keeps its own value
        // and is replaced further down.
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // One reference for the code point: two references to surrogates are no characters.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // Both kinds of quotes count as markup, since WriteXml puts escaped text into attributes
        // delimited by apostrophes.
        const bool markup = c == u'\'' || c == u'<' || c == u'>' || c == u'"' || c == u'&';
        // Tab, LF and CR are below 32 and so become references as well; written raw inside an
        // attribute, a parser would turn them into spaces.
        if (!markup && c >= 32 && c <= 126) {
            out += static_cast<char16_t>(c);
            continue;
        }
        // XML 1.0 has no characters below 32 but tab, LF and CR, nor lone surrogates, U+FFFE and
        // U+FFFF: a reference to one makes every parser reject the file.
        if (!AllowedInXml(c)) c = 0xFFFD;
        out += u"&#" + Decimal(static_cast<int64_t>(c)) + u";";
    }
    return out;
}

std::u16string MTX2XML::RawValue(double value) {
    // Negative zero compares equal to 0, so the assignment replaces it by the positive one.
    if (value == 0) value = 0;  // no "-0"
    std::u16string text = VBBuiltins::Str(value);
    // Str keeps a place for the sign: 1.5 comes as " 1.5" and loses the space, -1.5 has none to
    // lose.
    if (!text.empty() && text.front() == u' ') text.erase(0, 1);
    return text;
}

std::u16string MTX2XML::ShowFileSaveDialog(std::u16string_view title) {
    FileDialogRequest request;
    request.save = true;
    request.title = title;
    request.filter = u"XML file (*.xml)|*.xml";
    request.defaultExtension = u"xml";
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    return Prompts().FileDialog(request).path;
}

bool MTX2XML::SaveMTX2XML(std::u16string_view databasePath, std::u16string& xmlPath, bool showMessages) {
    UserPrompts& prompts = Prompts();
    const std::u16string database(databasePath);
    if (!Filename::FileExists(database)) {
        prompts.MsgBox(u"File not found:\r\n" + database, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                       std::u16string(kTitle));
        return false;
    }
    // Noted before the next line fills xmlPath, because only a derived path may later be exchanged
    // for one from the save dialog.
    const bool derived = xmlPath.empty();
    if (derived) xmlPath = Filename::ChangeExtension(database, u"xml");
    // The question comes before the database is opened, so a "No" leaves nothing to release.
    if (showMessages && Filename::FileExists(xmlPath) &&
        prompts.MsgBox(u"File exists. Overwrite?\r\n" + xmlPath, MsgBoxButtons::vbYesNo,
                       MsgBoxIcon::vbQuestion, std::u16string(kTitle)) == MsgBoxResult::vbNo)
        return false;
    // CreateXmlFile compares its target with this path, so it must be set before any file is
    // created.
    databasePath_ = database;
    bool ok = false;
    if (OpenDatabase(database)) {
        ok = true;
        // A derived path is tried here, so that a failure can lead to the dialog. A path given by
        // the caller is first created in WriteAndClose, and a failure there ends the export.
        if (derived && !CreateXmlFile(xmlPath)) {
            const std::u16string chosen = ShowFileSaveDialog(kTitle);
            if (chosen.empty())
                ok = false;
            else
                xmlPath = chosen;
        }
        if (ok) ok = WriteAndClose(xmlPath);
    }
    // Reached after success, failure and a cancelled dialog alike; in the last two cases this
    // drops an output that is still open.
    ReleaseFile();
    read_.reset();
    return ok;
}

bool MTX2XML::OpenDatabase(std::u16string_view path) {
    read_ = std::make_unique<MetricRead>(services_.read);
    databaseNr_ = read_->LocateAndOpenDatabase(path, false);
    if (databaseNr_ == 0) {
        Prompts().MsgBox(u"Cannot locate or open " + std::u16string(path), MsgBoxButtons::vbOKOnly,
                         MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return false;
    }
    if (!read_->OpenDatabase2(databaseNr_)) {
        Prompts().MsgBox(u"Failed to read " + std::u16string(path), MsgBoxButtons::vbOKOnly,
                         MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return false;
    }
    // The five class sizes are summed in 64 bits and checked before any output exists, so a
    // database that is too large leaves no temporary file. The limit is 2^21 = 2,097,152 items;
    // exactly that many still pass.
    int64_t items = 0;
    for (int32_t metricClass = 0; metricClass <= 4; ++metricClass) items += read_->GetClassSize(metricClass);
    if (items > kMaxItems) {
        Prompts().MsgBox(u"Cannot export " + std::u16string(path) + u": the database holds " +
                             Decimal(items) + u" items; the XML export takes at most " + Decimal(kMaxItems) +
                             u".",
                         MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return false;
    }
    return true;
}

bool MTX2XML::CreateXmlFile(const std::u16string& path) {
    // Drops the output of an earlier attempt, so at most one temporary file is held.
    ReleaseFile();
    const std::string target = ToUtf8(path);
    int err = 0;
    struct stat targetInfo {
    }, databaseInfo{};
    // stat follows symbolic links, and device and inode together identify a file. The comparison
    // therefore also finds the database under another spelling of its path, through a link or as a
    // hard link.
    const bool targetExists = ::stat(target.c_str(), &targetInfo) == 0;
    if (targetExists && ::stat(ToUtf8(databasePath_).c_str(), &databaseInfo) == 0 &&
        targetInfo.st_dev == databaseInfo.st_dev && targetInfo.st_ino == databaseInfo.st_ino) {
        // Windows refuses to open the database for writing while it is open for reading; here
        // the rename would silently replace the database by its own export.
        err = EACCES;
    } else if (targetExists && !S_ISREG(targetInfo.st_mode)) {
        // Directories, devices and pipes are turned away, since the final rename is meant to
        // replace a regular file.
        err = S_ISDIR(targetInfo.st_mode) ? EISDIR : EACCES;
    } else {
        // A new export is readable as any new file of the user is; a replaced one keeps its mode.
        save_ = std::make_unique<AtomicSave>(target);
        err = save_->Open();
        // save_ stays set only for an output that opened; WriteAndClose takes a null save_ as the
        // sign that it must still create the file.
        if (err != 0) save_.reset();
    }
    if (err != 0) {
        Prompts().MsgBox(u"Failed to create file \r\n" + path + u"\r\n\r\n" + ErrorText(err),
                         MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return false;
    }
    return true;
}

bool MTX2XML::WriteAndClose(const std::u16string& path) {
    // For a derived path that could be created, save_ is already open. For a given path, or one
    // picked in the dialog after a failure, it is null and the file is created now.
    if (!save_ && !CreateXmlFile(path)) return false;
    return WriteXml();
}

void MTX2XML::ReleaseFile() {
    // A save that was not committed removes its temporary file.
    save_.reset();
}

bool MTX2XML::WriteXml() {
    MetricDefinitions definitions;
    Output out(save_->Descriptor());
    out.Line(u"<?xml version=\"1.0\"?>");
    out.Line(u"<mtx>");
    out.Line(u" <!-- Tallyscope export file -->");
    out.Line(u" <version>1</version>");
    out.Line(u" <generator>");
    out.Line(u"  <name>" + EscapeXmlText(General::kViewerTitle) + u"</name>");
    out.Line(u"  <version>" + General::VersionText(true) + u"</version>");
    out.Line(u" </generator>");
    out.Line(u" <system>" + EscapeXmlText(read_->GetDatabaseName(databaseNr_)) + u"</system>");
    // A class element is opened when the class changes from one supported metric to the next, and
    // the one before it is closed then. This relies on the numbers of a class lying together: a
    // class met again later would get a second element.
    int32_t previousClass = -1;
    for (int32_t id = kFirstMetric; id <= kLastMetric; ++id) {
        if (!definitions.MetricSupported(id)) continue;
        const int32_t metricClass = MetricDefinitions::GetMetricClass(id);
        if (metricClass != previousClass) {
            if (previousClass >= 0) out.Line(u" </class>");
            previousClass = metricClass;
            const std::u16string className =
                EscapeXmlText(MetricDefinitions::GetMetricClassName(metricClass, false));
            out.Line(u" <class cls='" + Decimal(metricClass) + u"' name='" + className + u"'>");
            out.Line(u"  <!-- " + className + u" metrics -->");
            // A class without items keeps its element but has no rows element.
            if (read_->GetClassSize(metricClass) > 0) {
                std::vector<std::u16string> names;
                std::vector<int32_t> order;
                read_->GetRowHeaders(names, metricClass, order);
                out.Line(u"  <rows>");
                // The names are used from index 1; entry 0 is not written as a row.
                for (size_t i = 1; i < names.size(); ++i)
                    out.Line(u"   <row>" + EscapeXmlText(names[i]) + u"</row>");
                out.Line(u"  </rows>");
            }
        }
        // Tested after the class heading, so a class appears with its rows even when the database
        // has none of its metrics.
        if (!read_->MetricAvailable(id)) continue;
        CStats series = read_->GetValues(id);
        // A metric without values is left out entirely, with no empty element in its place.
        if (series.Count() <= 0) continue;
        series.CalcStatsQuick();
        const int32_t format = MetricDefinitions::GetMetricFormat(id);
        out.Line(u"  <metric id='" + Decimal(id) + u"' abbr='" +
                 EscapeXmlText(definitions.GetMetricName(id, 0)) + u"' name='" +
                 EscapeXmlText(definitions.GetMetricName(id, 1)) + u"' descr='" +
                 EscapeXmlText(definitions.GetMetricName(id, 2)) + u"'>");
        // Positions in the series count from 1 up to and including Count.
        for (int32_t i = 1; i <= series.Count(); ++i) {
            const double value = series.ValueAtIndex(i);
            // The display text is escaped too: a locale's date pattern may hold quotes or letters
            // beyond ASCII, which neither the attribute nor the ANSI file could carry.
            out.Line(u"   <value display='" + EscapeXmlText(FormatMetric::FormatShortValue(format, value)) +
                     u"'>" + RawValue(value) + u"</value>");
        }
        out.Line(u"  </metric>");
    }
    // Closes the class that the loop left open, as the loop closes one only when another follows.
    out.Line(u" </class>");
    out.Line(u"</mtx>");
    // The last piece is usually below the flush size and still pending. It must go out before
    // Error is read, or a disk that fills up at the very end would go unnoticed and an incomplete
    // file be committed.
    out.Flush();
    int err = out.Error();
    // Commit is reached only when the writes succeeded, and its own failure is reported in the
    // same way.
    if (err == 0) err = save_->Commit();
    // Without a commit this removes the temporary file, and it does so before the message box
    // waits for the user.
    save_.reset();
    if (err != 0) {
        Prompts().MsgBox(ErrorText(err), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                         std::u16string(kWriteErrorTitle));
        return false;
    }
    return true;
}

}  // namespace codrovan
