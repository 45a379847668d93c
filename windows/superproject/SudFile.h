#pragma once
// The super project data file (.sud): one completed analysis cut down to what the combination of
// several projects needs. Text in the ANSI code page, every line ended by CR LF. A plain line holds
// its text unchanged; a field line holds comma-separated fields: texts in double quotes, whole
// numbers, "#TRUE#" / "#FALSE#" and date-times "#yyyy-mm-dd hh:mm:ss#" (local time; midnight as
// the date alone).
//
// Here: the texts of the format, the writing of fields and lines, and the reading rules that every
// reader of such a file follows (header and version, fields, section ends, read errors).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSave.h"
#include "platform/VBError.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {

namespace SudFile {

inline constexpr std::u16string_view kHeader = u"Super Dazavaz v1.4";
inline constexpr std::u16string_view kHeaderPrefix = u"Super Dazavaz v";
inline constexpr std::u16string_view kStartFiles = u"#START FILES";
inline constexpr std::u16string_view kEndFile = u"#END FILE";
inline constexpr std::u16string_view kEndFiles = u"#END FILES";
inline constexpr std::u16string_view kEndIdents = u"#END IDENTS";
inline constexpr std::u16string_view kCaption = u"Super Codrovan";
inline constexpr std::u16string_view kFileFilter = u"Project data (*.sud)|*.sud|All files|*.*";
inline constexpr std::u16string_view kExtension = u"sud";
// The captions of read errors, by section.
inline constexpr std::u16string_view kFileSectionError = u"Error in Sub ReadModule";
inline constexpr std::u16string_view kIdentSectionError = u"Error reading var/const";
inline constexpr std::u16string_view kTypeSectionError = u"Error reading Type/Enum";

// Fields as written. A double quote inside a text is written doubled: Linux file names may hold
// one, and a lone quote would end the field early when read back.
std::u16string TextField(std::u16string_view text);
std::u16string BoolField(bool value);
std::u16string IntField(int64_t value);
std::u16string DateField(const DateTimeParts& moment);

// The description users see for a failure of the operating system (VB's words where VB has them);
// a name that does not exist is a missing file when reading, a missing folder when writing.
std::u16string ErrorDescription(int err, bool reading = false);

}  // namespace SudFile

// Where the lines of a data file go. A line that cannot be written gives False; the writer stops.
class SudOutput {
  public:
    virtual ~SudOutput() = default;
    virtual bool WriteLine(std::u16string_view line) = 0;
};

// A data file written under a temporary name beside its target and renamed over it when complete,
// so that a failed write leaves the previous file as it was. Lines are encoded in the ANSI code
// page and ended by CR LF.
class SudFileOutput final : public SudOutput {
  public:
    SudFileOutput() = default;
    ~SudFileOutput() override;  // an unfinished file is removed
    SudFileOutput(const SudFileOutput&) = delete;
    SudFileOutput& operator=(const SudFileOutput&) = delete;

    // Creates the temporary file; False (with Error) when it cannot be made.
    bool Create(std::u16string_view target);
    bool WriteLine(std::u16string_view line) override;
    // Writes what is buffered, closes and renames over the target; False (with Error) on failure.
    bool Commit();
    // Removes the temporary file.
    void Abandon();
    // The errno value of the first failure.
    int Error() const { return error_; }

  private:
    bool Flush();

    std::optional<AtomicSave> save_;
    int error_ = 0;
    std::string buffer_;
};

// Reads a data file by the rules of the format: the header line, then fields one at a time, as
// VB's Input # reads them (leading blanks skipped, a quoted field runs to its closing quote, any
// other field to the next comma or the line end, the separator after a field consumed). A field
// that cannot be read or converted throws VBError; the section reading it shows the error with its
// caption (ShowReadError).
class SudReader {
  public:
    enum class HeaderCheck { Accepted, NotDataFile, WrongVersion };

    // Reads the file whole; False when it cannot be opened (nothing is reported).
    bool Open(std::u16string_view path);
    // Line 1: "Super Dazavaz v" + digit + "." + digit and nothing else, version 1.4. A refused
    // header is reported with its message ("Not a super project data file:" or "Cannot load data
    // file ..." / "Unsupported file version: ...", caption "Super Codrovan").
    HeaderCheck CheckHeader();
    // The version line 1 names (after CheckHeader).
    float Version() const { return version_; }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The rest of the current line, whole (VB's Line Input); VBError 62 at the end of the file.
    std::u16string ReadLine();
    // One field as text (quotes removed); VBError 62 at the end of the file.
    std::u16string ReadField();
    // Passes over what is left of the current line (nothing when the last field ended it).
    void SkipRestOfLine();
    bool ReadBool();
    int32_t ReadInt();
    DateTimeParts ReadDate();

    // Conversions of a field read as text; VBError 13 (type mismatch) or 6 (overflow).
    static bool ToBool(std::u16string_view field);
    static int32_t ToInt(std::u16string_view field);
    static DateTimeParts ToDate(std::u16string_view field);

    // The read error box: the error's description, a warning, the section's caption.
    static void ShowReadError(const VBError& error, std::u16string_view caption);

  private:
    void ConsumeLineEnd();
    std::u16string path_;
    std::u16string text_;
    size_t pos_ = 0;
    bool lineStart_ = true;  // the last read ended a line
    float version_ = 0;
};

// One data file as read, entries in file order.
struct SudData {
    struct Proc {
        std::u16string key;
        bool live = false;
        int32_t callers = 0;
    };
    struct File {
        std::u16string name, displayName;
        int32_t lines = 0, codeLines = 0, commentLines = 0, whitespaceLines = 0;
        std::vector<Proc> procs;
    };
    struct Ident {
        std::u16string key;
        bool isConst = false;
        std::u16string path;
        bool live = false, strictlyLive = false;
    };
    struct Type {
        std::u16string key;
        int32_t kind = 0;
        std::u16string path;
        bool live = false;
    };

    bool opened = false;    // the file could be read
    bool accepted = false;  // its header passed the checks
    float version = 0;
    std::u16string title;
    std::optional<DateTimeParts> saved;
    // Line 4 as announced: files, procedures, identifiers, types (none when it could not be read).
    std::optional<std::vector<int32_t>> counts;
    std::vector<File> files;
    std::vector<Ident> idents;
    std::vector<Type> types;
    // The caption of the read error shown, empty when none.
    std::u16string readError;
};

// Reads a whole data file by the rules above: a refused header adds nothing; when line 3 or 4
// cannot be read nothing further is read and nothing reported; the end of the file ends any
// section silently; a read error (a field that does not convert, more entries than line 4
// announced) is shown with its section's caption and ends the reading, keeping what was read.
SudData ReadSudFile(std::u16string_view path);

}  // namespace codrovan
