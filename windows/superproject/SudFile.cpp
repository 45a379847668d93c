/*
 * Writes and reads line-based text files of comma-separated fields in the ANSI code page. For
 * writing, values are turned into fields, joined to lines by the caller and handed to
 * SudFileOutput, which buffers them and replaces the target at Commit. For reading, SudReader
 * decodes the whole file at once and moves a single position through it, so fields must be asked
 * for in the order they were written. Conversions report bad input by throwing VBError;
 * ReadSudFile catches these, keeps what it has read so far and tells the user if the failure lies
 * in one of the three sections.
 */
#include "windows/superproject/SudFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/RegularFile.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"

namespace codrovan {

namespace {

// The width is a minimum: 7 in width 2 gives "07", while 123 in width 2 stays "123".
std::u16string Digits(int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return FromUtf8(buffer);
}

// Accepts the ASCII digits alone, because callers subtract u'0' to get the value.
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

[[noreturn]] void TypeMismatch(const char* operation) {
    throw VBError(13, operation, "Type mismatch");
}

// The digits of text[from, from + count) as a number; -1 when one of them is no digit.
int32_t Number(std::u16string_view text, size_t from, size_t count) {
    // Neither bounds nor overflow are tested here: the caller checks the length of the field first
    // and asks for at most four digits.
    int32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

}  // namespace

namespace SudFile {

// Wraps the text in quotes and doubles those inside, as ReadField expects: a"b becomes "a""b".
// Commas need no escape within the quotes, but a line break would end the field when it is read
// back.
std::u16string TextField(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const char16_t c : text) {
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

std::u16string BoolField(bool value) {
    return value ? u"#TRUE#" : u"#FALSE#";
}

// Takes 64-bit values, while ToInt reads back the 32-bit range and throws on anything larger.
std::u16string IntField(int64_t value) {
    return FromUtf8(std::to_string(value));
}

std::u16string DateField(const DateTimeParts& moment) {
    std::u16string out =
        u"#" + Digits(moment.Year, 4) + u"-" + Digits(moment.Month, 2) + u"-" + Digits(moment.Day, 2);
    // Midnight is written as the date alone, and ToDate sets the time to zero for that form, so
    // nothing is lost. 5 March of the year 900 gives #0900-03-05#, which is 12 characters; with a
    // time it has 21.
    if (moment.Hour != 0 || moment.Minute != 0 || moment.Second != 0)
        out +=
            u" " + Digits(moment.Hour, 2) + u":" + Digits(moment.Minute, 2) + u":" + Digits(moment.Second, 2);
    return out + u"#";
}

// Maps an errno value to message text. The direction matters for ENOENT alone: on reading the file
// itself is missing, on writing it is the folder that should hold it.
std::u16string ErrorDescription(int err, bool reading) {
    switch (err) {
        case ENOENT:
            return reading ? u"File not found" : u"Path not found";
        case ENOTDIR:
            return u"Path not found";
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return u"Permission denied";
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return u"Disk full";
        case ENOMEM:
            return u"Out of memory";
        default:
            return u"Path/File access error";
    }
}

}  // namespace SudFile

// ---- Writing

SudFileOutput::~SudFileOutput() {
    // Going out of scope without Commit drops the unfinished output; after a Commit there is
    // nothing left to drop.
    Abandon();
}

bool SudFileOutput::Create(std::u16string_view target) {
    Abandon();
    error_ = 0;
    // A name of our own beside the target, created exclusively so that nothing planted there is
    // written through; the rename then replaces the target in one step.
    save_.emplace(ToUtf8(target));
    // On failure the code stays in error_ while save_ is emptied, which makes later WriteLine and
    // Commit calls return false.
    error_ = save_->Open();
    if (error_ == 0) return true;
    save_.reset();
    return false;
}

// Needs save_ to be set, which both callers test first. The buffer is emptied after a successful
// write; a failure is kept in error_ and stops further writing.
bool SudFileOutput::Flush() {
    if (const int err = save_->Write(buffer_); err != 0) {
        error_ = err;
        return false;
    }
    buffer_.clear();
    return true;
}

// True means the line was accepted, not that it is on disk: a write error can show up at a later
// line or at Commit. After the first error, further lines are refused.
bool SudFileOutput::WriteLine(std::u16string_view line) {
    if (!save_ || error_ != 0) return false;
    buffer_ += CodePage::Encode(line, CodePage::kAnsi);
    buffer_ += "\r\n";
    // Below 65536 bytes the line just stays in the buffer; from there on the buffer is written out
    // and the result of that write is returned.
    return buffer_.size() < (size_t{1} << 16) || Flush();
}

// Writes the rest of the buffer and puts the file in place, unless an earlier write failed. Either
// way the output is finished afterwards, so a second Commit returns false; error_ keeps the reason
// for a failure.
bool SudFileOutput::Commit() {
    if (!save_) return false;
    bool ok = error_ == 0 && Flush();
    if (ok) {
        error_ = save_->Commit();
        ok = error_ == 0;
    }
    save_.reset();
    buffer_.clear();
    return ok;
}

// Leaves error_ alone; the next Create resets it.
void SudFileOutput::Abandon() {
    save_.reset();
    buffer_.clear();
}

// ---- Reading

bool SudReader::Open(std::u16string_view path) {
    path_ = std::u16string(path);
    std::string bytes;
    if (RegularFile::Read(ToUtf8(path), bytes) != 0) return false;
    text_ = CodePage::Decode(bytes, CodePage::kAnsi);
    pos_ = 0;
    lineStart_ = true;
    version_ = 0;
    return true;
}

// Must be the first read after Open, as it takes the current line for the header. An empty file
// gives an empty line and so counts as no data file.
SudReader::HeaderCheck SudReader::CheckHeader() {
    std::u16string line;
    if (!AtEnd()) line = ReadLine();
    const std::u16string_view prefix = SudFile::kHeaderPrefix;
    auto& prompts = TheHost().Prompts();
    // The length is tested first, which keeps the three indexes behind the prefix inside the line.
    // They must be digit, point, digit, as in "1.4".
    if (line.size() != prefix.size() + 3 || line.compare(0, prefix.size(), prefix) != 0 ||
        !IsDigit(line[prefix.size()]) || line[prefix.size() + 1] != u'.' ||
        !IsDigit(line[prefix.size() + 2])) {
        prompts.MsgBox(u"Not a super project data file:" + std::u16string(kCrLf) + path_,
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, std::u16string(SudFile::kCaption));
        return HeaderCheck::NotDataFile;
    }
    const int major = line[prefix.size()] - u'0', minor = line[prefix.size() + 2] - u'0';
    // Set before the version is judged, so it is known for an unsupported file too.
    version_ = static_cast<float>(major) + static_cast<float>(minor) / 10.0F;
    // The digits are compared instead of the float, in which 1.4 has no exact form.
    if (major != 1 || minor != 4) {
        prompts.MsgBox(
            u"Cannot load data file " + path_ + std::u16string(kCrLf) + u"Unsupported file version: " + line,
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, std::u16string(SudFile::kCaption));
        return HeaderCheck::WrongVersion;
    }
    return HeaderCheck::Accepted;
}

// Takes CR LF, a lone CR or a lone LF as one line end, so a blank line still counts as a line of
// its own. At the end of the text nothing moves.
void SudReader::ConsumeLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == u'\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == u'\n') ++pos_;
    lineStart_ = true;
}

void SudReader::SkipRestOfLine() {
    // lineStart_ is false just after a field that ended at a comma. If the last field has already
    // taken the line end, reading on here would lose the following line.
    if (!lineStart_ && !AtEnd()) ReadLine();
}

// Returns the text from the current position without its line end; in the middle of a line that is
// the rest of it. Throws error 62 at the end of the text.
std::u16string SudReader::ReadLine() {
    if (AtEnd()) throw VBError(62, "SudReader.ReadLine", "Input past end of file");
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
    std::u16string line = text_.substr(start, pos_ - start);
    ConsumeLineEnd();
    return line;
}

// Reads up to the next comma or line end and consumes that separator. From the line "a, b",7 the
// first call gives a, b and the second gives 7 and moves to the next line. A line with too few
// fields is not noticed here: the next call goes on with the following line. An empty line yields
// one empty field.
std::u16string SudReader::ReadField() {
    if (AtEnd()) throw VBError(62, "SudReader.ReadField", "Input past end of file");
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    std::u16string field;
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        ++pos_;
        // A doubled quote is one quote of the text; files written before quotes were doubled hold
        // none, so they read as they always did. An unclosed quote ends with its line.
        while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) {
            const char16_t c = text_[pos_++];
            if (c != u'"') {
                field += c;
            } else if (pos_ < text_.size() && text_[pos_] == u'"') {
                field += u'"';
                ++pos_;
            } else {
                break;
            }
        }
        // What follows the closing quote up to the separator is not part of the field.
        while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
        // An unquoted field loses blanks at both ends but keeps those inside, and a quote further
        // in is ordinary text.
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineEnd(text_[pos_])) ++pos_;
        size_t end = pos_;
        while (end > start && IsBlank(text_[end - 1])) --end;
        field = text_.substr(start, end - start);
    }
    // After a comma the reader is still within the line, even if nothing follows it, so "a," holds
    // a second, empty field when a line end comes next.
    if (pos_ < text_.size() && text_[pos_] == u',') {
        ++pos_;
        lineStart_ = false;
    } else {
        ConsumeLineEnd();
    }
    return field;
}

bool SudReader::ReadBool() {
    return ToBool(ReadField());
}

int32_t SudReader::ReadInt() {
    return ToInt(ReadField());
}

DateTimeParts SudReader::ReadDate() {
    return ToDate(ReadField());
}

// Accepts the form BoolField writes, the words True and False in any case, and numbers, where
// anything but 0 is true. Other text ends in ToInt's type mismatch.
bool SudReader::ToBool(std::u16string_view field) {
    if (field == u"#TRUE#" || CaseFold::EqualsNoCase(field, u"True")) return true;
    if (field == u"#FALSE#" || CaseFold::EqualsNoCase(field, u"False")) return false;
    return ToInt(field) != 0;
}

// Allows one leading sign and then digits alone; an empty field, a bare sign or a blank is a type
// mismatch.
int32_t SudReader::ToInt(std::u16string_view field) {
    size_t i = 0;
    const bool negative = !field.empty() && field[0] == u'-';
    if (!field.empty() && (field[0] == u'-' || field[0] == u'+')) i = 1;
    if (i >= field.size()) TypeMismatch("SudReader.ToInt");
    int64_t value = 0;
    for (; i < field.size(); ++i) {
        if (!IsDigit(field[i])) TypeMismatch("SudReader.ToInt");
        value = value * 10 + (field[i] - u'0');
        // The bound is one above INT32_MAX so that the digits of -2147483648 get through; the test
        // after the sign is applied rejects +2147483648. Stopping here also keeps a long run of
        // digits from overflowing the 64-bit value.
        if (value > int64_t{INT32_MAX} + 1) throw VBError(6, "SudReader.ToInt", "Overflow");
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) throw VBError(6, "SudReader.ToInt", "Overflow");
    return static_cast<int32_t>(value);
}

DateTimeParts SudReader::ToDate(std::u16string_view field) {
    // "#yyyy-mm-dd#" or "#yyyy-mm-dd hh:mm:ss#".
    if (field.size() != 12 && field.size() != 21) TypeMismatch("SudReader.ToDate");
    // The length check above makes these fixed positions valid for both forms.
    if (field.front() != u'#' || field.back() != u'#' || field[5] != u'-' || field[8] != u'-')
        TypeMismatch("SudReader.ToDate");
    DateTimeParts moment;
    moment.Year = Number(field, 1, 4);
    moment.Month = Number(field, 6, 2);
    moment.Day = Number(field, 9, 2);
    moment.Hour = moment.Minute = moment.Second = 0;
    if (field.size() == 21) {
        if (field[11] != u' ' || field[14] != u':' || field[17] != u':') TypeMismatch("SudReader.ToDate");
        moment.Hour = Number(field, 12, 2);
        moment.Minute = Number(field, 15, 2);
        moment.Second = Number(field, 18, 2);
    }
    // Number returns -1 where a character is no digit, and that value is left to these two checks
    // to turn down.
    if (!DateFunc::IsValidDate(moment.Year, moment.Month, moment.Day) ||
        !DateFunc::IsValidTime(moment.Hour, moment.Minute, moment.Second))
        TypeMismatch("SudReader.ToDate");
    return moment;
}

void SudReader::ShowReadError(const VBError& error, std::u16string_view caption) {
    TheHost().Prompts().MsgBox(FromUtf8(error.Description()), MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbExclamation, std::u16string(caption));
}

// ---- A whole file

namespace {

// An entry beyond what line 4 announced: the tables the counts size have no room for it.
void CheckRoom(size_t have, int32_t announced, const char* operation) {
    // Called before an entry is added, with the number already there: for 2 announced entries, 0
    // and 1 pass and 2 throws. A negative count is tested first, since the cast would make it
    // huge.
    if (announced < 0 || have >= static_cast<size_t>(announced))
        throw VBError(9, operation, "Subscript out of range");
}

}  // namespace

// The result shows how far reading got: opened, then accepted, then the counts, and readError if a
// section broke off. Entries read before an error are kept, including a last one whose later
// fields are still unset, and the sections after the error are not read.
SudData ReadSudFile(std::u16string_view path) {
    SudData data;
    SudReader reader;
    if (!reader.Open(path)) return data;
    data.opened = true;
    if (reader.CheckHeader() != SudReader::HeaderCheck::Accepted) return data;
    data.accepted = true;
    data.version = reader.Version();
    // Read into a local list first, so data.counts is set when the four numbers have all been read
    // and not with a part of them.
    std::vector<int32_t> counts(4);
    try {
        data.title = reader.ReadLine();
        data.saved = reader.ReadDate();
        for (int32_t& count : counts) count = reader.ReadInt();
    } catch (const VBError&) {
        // A project without its counts keeps no entries, and nobody is told.
        return data;
    }
    data.counts = counts;
    if (!reader.AtEnd()) reader.ReadLine();  // "#START FILES", not checked

    // Moved on before each section, so the catch below names the section in which the error arose.
    std::u16string_view caption = SudFile::kFileSectionError;
    try {
        // Counts procedures across all files, because the second count is a total for the project.
        // With 3 announced, two files holding 2 each fail at the fourth.
        size_t procCount = 0;
        while (!reader.AtEnd()) {
            std::u16string name = reader.ReadField();
            if (name == SudFile::kEndFiles) break;
            CheckRoom(data.files.size(), counts[0], "SudFile.ReadFileSection");
            SudData::File& file = data.files.emplace_back();
            file.name = std::move(name);
            file.displayName = reader.ReadField();
            file.lines = reader.ReadInt();
            file.codeLines = reader.ReadInt();
            file.commentLines = reader.ReadInt();
            file.whitespaceLines = reader.ReadInt();
            // Procedures belong to the file entry just added, up to its end mark or the end of the
            // text. The reference to that entry stays valid because data.files does not grow
            // inside this loop.
            while (!reader.AtEnd()) {
                std::u16string key = reader.ReadField();
                if (key == SudFile::kEndFile) break;
                CheckRoom(procCount, counts[1], "SudFile.ReadFileSection");
                SudData::Proc& proc = file.procs.emplace_back();
                ++procCount;
                proc.key = std::move(key);
                proc.live = SudReader::ToBool(reader.ReadField());
                proc.callers = reader.ReadInt();
            }
        }
        caption = SudFile::kIdentSectionError;
        while (!reader.AtEnd()) {
            std::u16string key = reader.ReadField();
            if (CaseFold::EqualsNoCase(key, SudFile::kEndIdents)) break;
            CheckRoom(data.idents.size(), counts[2], "SudFile.ReadIdentLine");
            SudData::Ident& ident = data.idents.emplace_back();
            ident.key = std::move(key);
            ident.isConst = reader.ReadBool();
            ident.path = reader.ReadField();
            ident.live = reader.ReadBool();
            ident.strictlyLive = reader.ReadBool();
        }
        caption = SudFile::kTypeSectionError;
        // This section has no end mark and runs to the end of the text, so any further line is
        // taken as a type and must fit the fourth count.
        while (!reader.AtEnd()) {
            std::u16string key = reader.ReadField();
            CheckRoom(data.types.size(), counts[3], "SudFile.ReadTypeLine");
            SudData::Type& type = data.types.emplace_back();
            type.key = std::move(key);
            type.kind = reader.ReadInt();
            type.path = reader.ReadField();
            type.live = reader.ReadBool();
        }
    } catch (const VBError& error) {
        SudReader::ShowReadError(error, caption);
        data.readError = std::u16string(caption);
    }
    return data;
}

}  // namespace codrovan
