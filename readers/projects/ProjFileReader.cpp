/*
 * Reads a Visual Basic project file of several generations into members and reports its files and
 * libraries through events_. Read loads and decodes the bytes, then sends XML to ReadVS2003 or
 * ReadMSBuild and plain text to ReadClassic or ReadVB3; these share the Add methods, which resolve
 * paths against projFolder_ and so need it set first. While a Read runs, ReadProjectXML keeps one
 * parse of the project file, and a guard hands it to the reading on the way out.
 * ProjectFileReadings decides whether an earlier reading still matches the file.
 */
#include "readers/projects/ProjFileReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Host.h"
#include "platform/LineEnd.h"
#include "platform/RegularFile.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/MSBuildProperties.h"
#include "readers/projects/XMLReader.h"
#include "readers/projects/XMLSupport.h"
#include "tables/FileModule.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Fileread.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using TextView::Lower;
using TextView::LTrim;
using TextView::Number;
using TextView::Trim;

// Pattern match with "*", "?", "#" (a digit) and "[...]" lists ("!" negates, "a-z" ranges),
// compared exactly.
bool Like(std::u16string_view text, std::u16string_view pattern) {
    // starP is the pattern position after the last "*" met and starT the text position where that
    // star stops. On a mismatch the star swallows one more character and matching restarts from
    // there. With "aab" and "*ab", the first try matches "a" and fails on the second "a"; the star
    // then takes one character and "ab" fits.
    size_t t = 0, p = 0, starP = std::u16string_view::npos, starT = 0;
    // Tests one character against one pattern element and moves pp past the whole element even
    // when it does not match. The caller therefore passes a copy and takes it over only on
    // success.
    auto single = [&](size_t& pp, char16_t c) -> bool {
        char16_t pc = pattern[pp];
        if (pc == u'?') {
            ++pp;
            return true;
        }
        if (pc == u'#') {
            ++pp;
            return c >= u'0' && c <= u'9';
        }
        if (pc == u'[') {
            // A "[" that is never closed stands for itself. The list form is also how callers
            // write a literal "#" or "*", as in "[#]", since the bare characters are wildcards.
            size_t close = pattern.find(u']', pp + 1);
            if (close == std::u16string_view::npos) {
                ++pp;
                return c == u'[';
            }
            std::u16string_view list = pattern.substr(pp + 1, close - pp - 1);
            pp = close + 1;
            bool negate = !list.empty() && list[0] == u'!';
            if (negate) list.remove_prefix(1);
            bool found = false;
            for (size_t k = 0; k < list.size(); ++k) {
                // A "-" makes a range only with a character on both sides. In "a-z" the three are
                // used up together; in "a-" the dash is an ordinary member of the list.
                if (k + 2 < list.size() && list[k + 1] == u'-') {
                    if (c >= list[k] && c <= list[k + 2]) found = true;
                    k += 2;
                } else if (list[k] == c) {
                    found = true;
                }
            }
            return found != negate;
        }
        ++pp;
        return pc == c;
    };
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = ++p;
            starT = t;
            continue;
        }
        size_t pp = p;
        if (p < pattern.size() && single(pp, text[t])) {
            p = pp;
            ++t;
            continue;
        }
        // With no star to widen, the first mismatch is final.
        if (starP == std::u16string_view::npos) return false;
        p = starP;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // The text is used up, and stars left over may match nothing. Any other pattern element left
    // means the text was too short.
    return p == pattern.size();
}

// The numeric value at the start of a text: blanks skipped, "&H" hexadecimal and "&O" octal
// forms, a decimal number with sign and fraction; 0 when there is none.
double Val(std::u16string_view text) {
    size_t i = TextView::SkipBlanks(text, 0, TextView::Blanks::SpaceTab);
    if (i + 1 < text.size() && text[i] == u'&' &&
        (text[i + 1] == u'H' || text[i + 1] == u'h' || text[i + 1] == u'O' || text[i + 1] == u'o')) {
        const int base = (text[i + 1] == u'H' || text[i + 1] == u'h') ? 16 : 8;
        uint64_t v = 0;
        size_t digits = 0;
        // Sixteen digits of four bits each are the most that v can hold, so the loop stops there
        // and the shift never overflows.
        for (i += 2; i < text.size() && digits < 16; ++i, ++digits) {
            char16_t c = text[i];
            const int d = TextView::HexDigitValue(c);
            if (d < 0 || d >= base) break;
            v = v * base + static_cast<uint64_t>(d);
        }
        // Up to eight hexadecimal digits are a 32-bit value, as VB reads "&HFFFFFFFF" as -1.
        if (v <= 0xFFFFFFFFull) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
        return static_cast<double>(v);
    }
    std::string number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) number += static_cast<char>(text[i++]);
    bool dot = false;
    // The scan stops at the first character that cannot continue the number, and an exponent is
    // not read: "12.5.3" gives 12.5 and "1E3" gives 1.
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            number += static_cast<char>(c);
        else if (c == u'.' && !dot) {
            dot = true;
            number += '.';
        } else
            break;
    }
    // A sign or a point without a digit is no number, so it gives 0 without a conversion.
    if (number.empty() || number == "-" || number == "+" || number == ".") return 0;
    return std::strtod(number.c_str(), nullptr);
}

// Val of the text as a whole number, cut toward zero; 0 when it does not fit 32 bits (a damaged
// file: the conversion would be undefined).
int IntVal(std::u16string_view text) {
    const double v = Val(text);
    // The limits lie one beyond the int range because the cast cuts the fraction: -2147483648.5
    // becomes -2147483648, which still fits, while 2147483648 does not.
    return v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : 0;
}

// Reads hexadecimal digits without a prefix, up to the first other character, so "409" gives 1033
// and a text without digits gives 0. A value beyond 0x7FFFFFFF also gives 0 rather than a cut
// number.
long HexValue(std::u16string_view text) {
    std::u16string t(Trim(text));
    long v = 0;
    for (char16_t c : t) {
        int d = TextView::HexDigitValue(c);
        if (d < 0) break;
        v = (v << 4) | d;
        if (v > 0x7FFFFFFF) return 0;
    }
    return v;
}

// Major and minor number of a version written as hexadecimal "2.0" (one or two digits each);
// 0 and 0 otherwise.
void ParseHexVersion(std::u16string_view text, int& major, int& minor) {
    // One or two digits are accepted and nothing else. "A.1" gives 10 and 1; "1.0.0" fails, since
    // "0.0" after the first point has three characters. The parts go into locals first, so a bad
    // minor number never leaves the major number set alone.
    auto hexNumber = [](std::u16string_view digits, int& value) {
        if (digits.empty() || digits.size() > 2) return false;
        value = 0;
        for (char16_t c : digits) {
            const int d = TextView::HexDigitValue(c);
            if (d < 0) return false;
            value = value * 16 + d;
        }
        return true;
    };
    const size_t dot = text.find(u'.');
    int a = 0, b = 0;
    if (dot != std::u16string_view::npos && hexNumber(text.substr(0, dot), a) &&
        hexNumber(text.substr(dot + 1), b)) {
        major = a;
        minor = b;
    } else {
        major = minor = 0;
    }
}

// True when the line begins with a key of letters and digits followed by "=", as the lines of a
// classic project file do. A plain scan: the first line of a damaged file can be very long.
bool StartsWithKey(std::u16string_view line) {
    // The key must begin in the first column and have at least one character: "Type=Exe" passes,
    // while " Type=Exe" and "=Exe" do not.
    size_t i = 0;
    while (i < line.size() && ((line[i] >= u'A' && line[i] <= u'Z') || (line[i] >= u'a' && line[i] <= u'z') ||
                               (line[i] >= u'0' && line[i] <= u'9')))
        ++i;
    return i > 0 && i < line.size() && line[i] == u'=';
}

// The counterpart of ParseHexVersion: 10 and 1 become "a.1", the hexadecimal form that
// GetTypeLibDescription takes for its version.
std::u16string FormatTypeLibVersion(int major, int minor) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%x.%x", major, minor);
    return FromUtf8(buffer);
}

// Whether the file can be opened for reading; else the VB error number and description.
bool CanOpen(const std::u16string& path, int& number, std::u16string& description) {
    const std::string native = Filename::ToNativePath(path);
    if (native.empty() || !Filename::FileExists(path)) {
        number = 53;
        description = u"File not found";
        return false;
    }
    struct stat st;
    const int fd = RegularFile::Open(native, st);
    if (fd < 0) {
        // errno is copied at once, because the calls that follow may change it.
        const int err = errno;
        number = VBError::NumberFromErrno(err);
        description = FromUtf8(std::strerror(err));
        return false;
    }
    ::close(fd);
    return true;
}

// Three answers are needed, as an option that is absent differs from one switched off: 1 is on, 2
// is off, and 0 is an empty or unknown value.
int OnOff(std::u16string_view value) {
    std::u16string v = Lower(value);
    if (v == u"on") return 1;
    if (v == u"off") return 2;
    return 0;
}

// Position just after the last "\" or "/" of a path as written (0 when none).
size_t NameStart(std::u16string_view path) {
    // For "C:\Lib\A.DLL" the last separator is at 6 and the result 7, so the part before it keeps
    // its separator and a file name can be appended directly.
    size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

}  // namespace

// ---- construction, messages, paths ---------------------------------------------------------------

ProjFileReader::ProjFileReader(ProjFileReaderEvents& events, LibraryServices& libraries,
                               std::function<bool()> stopAnalysis)
    : events_(events), libraries_(libraries), stopAnalysis_(std::move(stopAnalysis)) {}

// Without showErrors_ nothing is shown, so a caller must go by the result of Read and not expect
// to be told more.
void ProjFileReader::Message(const std::u16string& text, const std::u16string& title, MsgBoxIcon icon) const {
    if (showErrors_) TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, icon, title);
}

// Depends on projFolder_, so the project's path has to be set before a relative name is resolved.
std::u16string ProjFileReader::Absolute(const std::u16string& path) const {
    return Filename::GetAbsolutePath(projFolder_, path);
}

void ProjFileReader::GetConfigs(short& configs, std::vector<std::u16string>& configName) const {
    // The count is limited to the largest short, and the list is cut to match it.
    configs = static_cast<short>(std::min<size_t>(configNames_.size(), 32767));
    configName.assign(configNames_.begin(), configNames_.begin() + configs);
}

// The entries are of two sorts, as AddDazavazReference stores them: a GUID in braces or an
// absolute path.
long ProjFileReader::GetRefersDazavazs(std::vector<std::u16string>& refersDazavazFilenames) const {
    refersDazavazFilenames = refersDazavazs_;
    return static_cast<long>(refersDazavazs_.size());
}

long ProjFileReader::GetRefersAssemblies(std::vector<std::u16string>& refersAssemblyNames) const {
    refersAssemblyNames = refersAssemblies_;
    return static_cast<long>(refersAssemblies_.size());
}

long ProjFileReader::GetImports(std::vector<std::u16string>& imports) const {
    imports = imports_;
    return static_cast<long>(imports_.size());
}

std::shared_ptr<const ProjFileReader::FileReading> ProjectFileReadings::FindCurrent(
    const std::u16string& path) {
    if (auto reading = Find(path)) return reading;
    const auto found = opened.find(path);
    if (found == opened.end() || !found->second) return nullptr;
    // The entry is taken out of opened before it is compared, so each is tried once. It moves to
    // byPath only when the file's bytes now equal those it was made of; if the file cannot be read
    // or has changed, it is dropped and the caller gets null.
    std::shared_ptr<const ProjFileReader::FileReading> reading = std::move(found->second);
    opened.erase(found);
    std::string bytes;
    Count(path, 1, 0);
    if (ExtFileread::ReadFileByteString(reading->path, 0, bytes) != 0 || bytes != reading->bytes)
        return nullptr;
    byPath[path] = reading;
    return reading;
}

// Returns the parse held by the reading itself, not a copy, so a change made to the document is
// seen by the other holders. Null tells the caller to read the file itself.
std::shared_ptr<XMLDocument> ProjectFileReadings::ParseForSettings(const std::u16string& path) {
    // The whole parse that the file's own read would make: the same bytes at the same path,
    // parsed without a failure.
    const auto reading = FindCurrent(path);
    const bool whole = reading && reading->path == path && reading->parsed && !reading->parsed->thrown &&
                       reading->parsed->document;
    return whole ? reading->parsed->document : nullptr;
}

// ---- dispatch ------------------------------------------------------------------------------------

VBVersionCode ProjFileReader::CanAnalyzeVBProj(std::u16string_view vbProjFilename,
                                               std::u16string& errorMessage) {
    // The 2002/2003 check goes first and the MSBuild check runs only when it fails. The message of
    // the first check can remain when the second succeeds, so callers must judge by the version
    // returned and use the message only with None.
    std::u16string reason;
    VBVersionCode version = CheckVS2003(vbProjFilename, false, reason);
    if (version == VBVersionCode::None) version = CheckMSBuild(vbProjFilename, reason);
    errorMessage = reason;
    return version;
}

// The reading is both input and output. One given for the same path supplies the bytes and the
// parse, so the file is not opened again; otherwise the file is read. On return it holds the
// reading used for this check, or null when the name was relative or the file could not be read.
VBVersionCode ProjFileReader::CanAnalyzeVBProj(std::u16string_view vbProjFilename,
                                               std::u16string& errorMessage,
                                               std::shared_ptr<const FileReading>& reading) {
    // A relative name is checked as before: the readings are kept by absolute path.
    if (!Filename::IsAbsolutePath(vbProjFilename)) {
        reading.reset();
        return CanAnalyzeVBProj(vbProjFilename, errorMessage);
    }
    const std::u16string path(vbProjFilename);
    projectXMLReads_ = 0;
    projectFileReads_ = 0;
    auto made = std::make_shared<FileReading>();
    made->path = path;
    if (reading && reading->path == path) {
        made->bytes = reading->bytes;
        parsedProject_ = reading->parsed;
    } else {
        ++projectFileReads_;
        // A file that cannot be read is checked as before, and no reading is kept of it.
        if (ExtFileread::ReadFileByteString(path, 0, made->bytes) != 0) {
            reading.reset();
            return CanAnalyzeVBProj(vbProjFilename, errorMessage);
        }
        parsedProject_.reset();
    }
    projFilename_ = path;
    projFolder_ = Filename::GetDirectory(projFilename_);
    // ReadProjectXML looks for these bytes through lastReading_, and keeps its parse only while
    // keepParsedProject_ is set. Both must be in place before the check below.
    lastReading_ = made;
    keepParsedProject_ = true;
    // Runs on each way out, exceptions included. The parse must be moved into the reading before
    // lastReading_ is let go; afterwards the reader holds nothing of this check, so a later call
    // cannot mistake it for its own.
    struct ForgetParsed {
        ProjFileReader& reader;
        ~ForgetParsed() {
            reader.lastReading_->parsed = std::move(reader.parsedProject_);
            reader.lastReading_.reset();
            reader.keepParsedProject_ = false;
            reader.parsedProject_.reset();
        }
    } forgetParsed{*this};
    const VBVersionCode version = CanAnalyzeVBProj(path, errorMessage);
    // The parse is not in the reading yet: the guard puts it there as the method returns. The
    // caller sees it all the same, since both pointers share one object.
    reading = made;
    return version;
}

bool ProjFileReader::Read(std::u16string_view projFilename, bool getFilelevelData, bool showErrors) {
    // The name is made absolute first, because the kept parse and the reused reading are both
    // matched by comparing paths with projFilename_.
    projFilename_ = Filename::IsAbsolutePath(projFilename) ? std::u16string(projFilename)
                                                           : Filename::GetAbsolutePath(u"", projFilename);
    projFolder_ = Filename::GetDirectory(projFilename_);
    keepParsedProject_ = true;
    parsedProject_.reset();
    projectXMLReads_ = 0;
    projectFileReads_ = 0;
    propertyEvaluations_ = 0;
    lastReading_.reset();
    // A reading given for this Read serves it alone, and only for the file it was made of.
    const std::shared_ptr<const FileReading> reuse = std::move(reuse_);
    const bool reusing = reuse && reuse->path == projFilename_;
    // With the earlier parse in place, ReadProjectXML returns it without parsing again, including
    // an error that the parse ended in.
    if (reusing) parsedProject_ = reuse->parsed;
    // Hands the parse to the reading on each return and on an exception. Unlike the guard of the
    // check, it leaves lastReading_ set, so the reading outlives the Read. lastReading_ is null
    // when the file could not be read, hence the test.
    struct ForgetParsed {
        ProjFileReader& reader;
        ~ForgetParsed() {
            if (reader.lastReading_) reader.lastReading_->parsed = std::move(reader.parsedProject_);
            reader.keepParsedProject_ = false;
            reader.parsedProject_.reset();
        }
    } forgetParsed{*this};
    getFilelevelData_ = getFilelevelData;
    showErrors_ = showErrors;
    const std::u16string& path16 = projFilename_;
    int errorNumber = 0;
    std::u16string errorDescription;
    auto reading = std::make_shared<FileReading>();
    reading->path = projFilename_;
    if (reusing) {
        reading->bytes = reuse->bytes;
    } else {
        // The file is opened once, to be read. Only when the read fails is it asked why, in the
        // order the checks always made: a file that cannot be opened is said so, then a file
        // that vanished after the check or is too large to read is said as it is, not as an
        // empty project file.
        if (const int readError = ExtFileread::ReadFileByteString(projFilename_, 0, reading->bytes);
            readError != 0) {
            if (!CanOpen(projFilename_, errorNumber, errorDescription)) {
                Message(u"Error #" + Number(errorNumber) + u" opening project file:" + kCrLf + path16 +
                            kCrLf + errorDescription,
                        u"", MsgBoxIcon::vbCritical);
                return false;
            }
            ++projectFileReads_;
            Message(u"Error #" + Number(VBError::NumberFromErrno(readError)) + u" opening project file:" +
                        kCrLf + path16 + kCrLf +
                        (readError == ENOENT ? std::u16string(u"File not found")
                                             : FromUtf8(std::strerror(readError))),
                    u"", MsgBoxIcon::vbCritical);
            return false;
        }
        ++projectFileReads_;
    }
    // Set before the type of the file is checked, so that ReadProjectXML parses the bytes just
    // read.
    lastReading_ = reading;
    const std::string& bytes = reading->bytes;
    int encoding = 0;
    text_ = ExtFileread::DecodeText(bytes, 0, encoding);
    // An XML project file is read from its parse: its text is only looked at here, for its first
    // and last characters, which the line ends do not change.
    const bool xml = XMLSupport::LooksLikeXML(text_);
    // Lines ending in LF alone (a checkout on Linux) or mixed read as the CR LF the IDE writes.
    if (!xml) Text::NormalizeLineBreaks(text_);
    if (text_.empty()) {
        Message(u"Empty project file:" + kCrLf + path16, u"", MsgBoxIcon::vbCritical);
        return false;
    }
    Title = Name = Filename::GetBaseName(projFilename_);
    HasTitle = false;
    HasOptionExplicit = false;
    configNames_.clear();
    DazavazType = codrovan::DazavazType::WindowsExe;
    linePos_ = 1;

    bool ok = false;
    try {
        if (xml) {
            std::u16string reason;
            // The version check makes the parse, and ReadVS2003 or ReadMSBuild then gets the same
            // one from ReadProjectXML, so the project is parsed once.
            const VBVersionCode version = CanAnalyzeVBProj(projFilename_, reason);
            if (version == VBVersionCode::VB2002 || version == VBVersionCode::VB2003) {
                events_.OnAddFile(path16, FileKind::DazavazFile, u"", u"", u"", false, u"", u"");
                ok = ReadVS2003();
            } else if (version >= VBVersionCode::VB2005 && version <= VBVersionCode::VB2013) {
                // The range test relies on the VBVersionCode values rising with the version. The
                // project file is reported before its contents are read, so it comes first among
                // the files.
                events_.OnAddFile(path16, FileKind::DazavazFile, u"", u"", u"", false, u"", u"");
                ok = ReadMSBuild();
            } else {
                Message(reason, u"", MsgBoxIcon::vbExclamation);
                return false;
            }
        } else {
            // A separate position is used to look at the first line, so linePos_ still points to
            // the start of the text.
            int32_t peek = 1;
            const std::u16string firstLine = Fileread::ReadLine(peek, text_);
            const std::u16string header = Lower(Trim(firstLine));
            // A key line or one of the section headers makes the file classic whatever its
            // extension. Only what fails this test is then judged by extension, where "mak" means
            // a VB3 project and others are refused.
            if (StartsWithKey(firstLine) || header == u"[vba]" || header == u"[plugvale2]" ||
                header == u"[plugvale3]") {
                events_.OnAddFile(path16, FileKind::DazavazFile, u"", u"", u"", false, u"", u"");
                ok = ReadClassic();
            } else if (Lower(Filename::GetExtension(projFilename_)) != u"mak") {
                Message(u"Unrecognized project file type: " + path16, u"", MsgBoxIcon::vbExclamation);
                return false;
            } else {
                // The signature is compared with the raw bytes, since decoding and the line end
                // change may have altered text_.
                const std::string head = bytes.substr(0, 3);
                if (head == "\xBE\xBA\x02") {
                    Message(u"Unsupported binary project file: " + path16, u"", MsgBoxIcon::vbExclamation);
                    return false;
                }
                events_.OnAddFile(path16, FileKind::DazavazFile, u"", u"", u"", false, u"", u"");
                ok = ReadVB3();
            }
        }
        // Reported last and only after a successful read, because the help file's name is known
        // only when the settings have been read.
        if (ok && !HelpFile.empty())
            events_.OnAddFile(HelpFile, FileKind::RelatedFile, u"", u"", u"", false, u"", u"");
    } catch (const VBError& e) {
        // The description is the box title here, as users of the old versions know it.
        Message(u"Error reading project file " + path16, FromUtf8(e.Description()),
                MsgBoxIcon::vbExclamation);
        return false;
    }
    return ok;
}

// ---- shared steps --------------------------------------------------------------------------------

void ProjFileReader::AddFile(const std::u16string& path, FileKind kind, bool isAutoGen,
                             const std::u16string& dependentUpon) {
    // Asking first spares the work of resolving paths for a listener that wants no files. The
    // owner's name is passed on as given, while the file's own path is made absolute.
    if (!events_.WantsFiles()) return;
    events_.OnAddFile(Absolute(path), kind, u"", u"", u"", isAutoGen, u"", dependentUpon);
}

void ProjFileReader::AddRelatedFile(const std::u16string& value) {
    if (!value.empty() && events_.WantsFiles())
        events_.OnAddFile(Absolute(value), FileKind::RelatedFile, u"", u"", u"", false, u"", u"");
}

void ProjFileReader::AddBinaryPropertyFile(const std::u16string& ownerValue, std::u16string_view extension) {
    if (!events_.WantsFiles()) return;
    // The companion has the owner's name with another extension: Form1.frm leads to Form1.frx. It
    // is not named in the project as a file of its own, so it is reported only when it exists,
    // with the owner's absolute path as the file it depends on.
    const std::u16string binary = Absolute(Filename::ChangeExtension(ownerValue, extension));
    if (!Filename::FileExists(binary)) return;
    events_.OnAddFile(binary, FileKind::BinaryPropertyFile, u"", u"", u"", false, u"", Absolute(ownerValue));
}

void ProjFileReader::AddTypeLibFileByPath(const std::u16string& path, FileKind kind) {
    if (!getFilelevelData_) return;
    // The library must be opened before its LIBID is asked for, as the getters speak of the
    // library opened last. A file that does not open, or has no LIBID, is left out.
    if (!libraries_.InitLibInfo(path, true)) return;
    const std::u16string libid = libraries_.GetLIBID();
    if (!libid.empty()) events_.OnAddFile(path, kind, u"", libid, u"", false, u"", u"");
}

void ProjFileReader::AddDazavazReference(const std::u16string& text) {
    // A GUID in braces identifies the project by itself and must not be treated as a path.
    // Anything else is a file name relative to this project's folder.
    if (text.size() >= 2 && text.front() == u'{' && text.back() == u'}')
        refersDazavazs_.push_back(text);
    else
        refersDazavazs_.push_back(Absolute(text));
}

void ProjFileReader::AddImport(const std::u16string& text) {
    imports_.push_back(text);
}

void ProjFileReader::AddAssemblyReference(const std::u16string& fullName, const std::u16string& hintPath,
                                          const std::u16string& frameworkVersion) {
    try {
        const std::u16string simpleName = fullName.substr(0, fullName.find(u','));
        refersAssemblies_.push_back(simpleName);
        const std::u16string hint = hintPath.empty() ? std::u16string() : Absolute(hintPath);
        // The version comes from the argument, else from the project's TargetFrameworkVersion,
        // else from the project's age: VB2008 gives "v2.0" and VB2013 "v4.5". For VB2002 and
        // VB2003 it stays empty, and LocateAssembly gets it so.
        std::u16string framework = frameworkVersion;
        if (framework.empty()) framework = TargetFrameworkVersion;
        if (framework.empty()) {
            if (VBVersion == VBVersionCode::VB2005 || VBVersion == VBVersionCode::VB2008)
                framework = u"v2.0";
            else if (VBVersion >= VBVersionCode::VB2010 && VBVersion <= VBVersionCode::VB2012)
                framework = u"v4.0";
            else if (VBVersion == VBVersionCode::VB2013)
                framework = u"v4.5";
        }
        const std::u16string file =
            libraries_.LocateAssembly(VBVersion, framework, TargetFrameworkIdentifier, fullName, hint);
        if (!file.empty()) {
            events_.OnAddFile(file, FileKind::LibraryReferenced, u"", u"", simpleName, false, u"", u"");
            // The answer concerns the latest LocateAssembly call, so it has to be fetched before
            // the next reference is handled.
            if (std::u16string served = libraries_.LastAssemblyUnification(); !served.empty())
                unifiedAssemblies_.push_back(std::move(served));
        } else
            unlocatedAssemblies_.push_back(simpleName);
    } catch (const VBError&) {
        // A reference that cannot be located is no failure of the project, but it is not known.
        unlocatedAssemblies_.push_back(fullName.substr(0, fullName.find(u',')));
    }
}

// Resolves a library in falling order of certainty: the registered version, for older projects
// another registered version found by file, then the file the project names, and at last a bare
// name. A library that cannot be opened is thus still reported with its LIBID and the version
// asked for, unless skipWhenMissing applies.
void ProjFileReader::AddTypeLibReference(const std::u16string& libid, int major, int minor, long lcid,
                                         FileKind kind, const std::u16string& pathAsWritten,
                                         const std::u16string& vbName, const std::u16string& description,
                                         bool skipWhenMissing) {
    if (!getFilelevelData_) return;
    const std::u16string versionReq = Number(major) + u"." + Number(minor);
    bool opened = libraries_.InitLibInfoReg(libid, major, minor, lcid, pathAsWritten, true);
    std::u16string registryPath;
    if (!opened && VBVersion <= VBVersionCode::VBA7) {
        // For classic and VBA projects a newer registered version will do when the exact one does
        // not load. The path found is kept even if it fails to open, because the report below may
        // need it.
        registryPath = libraries_.FindTypeLibFile(libid, major, minor, lcid, true, false);
        if (registryPath.empty() && Lower(libid) == u"{000204ef-0000-0000-c000-000000000046}" &&
            VBAVersion > 0 && major == 4 && minor == 2) {
            // VBA 7 registers its runtime under the VBE library.
            std::u16string vbe =
                libraries_.FindTypeLibFile(u"{2DF8D04C-5BFA-101B-BDE5-00AA0044DE52}", 2, 6, 0, false, true);
            if (!vbe.empty()) {
                // The file looked for lies in the folder of the registered library, so NameStart
                // keeps that folder with its separator and only the file name is replaced.
                std::u16string candidate = vbe.substr(0, NameStart(vbe)) + u"VBE7.DLL";
                if (Filename::FileExists(candidate)) registryPath = candidate;
            }
        }
        if (!registryPath.empty()) opened = libraries_.InitLibInfo(registryPath, true);
    }
    if (opened) {
        // For an opened library the registered description is used and the one written in the
        // project is not. The registration is asked in hexadecimal, while versionReq holds decimal
        // numbers: minor 10 is "a" here and "10" there.
        const std::u16string registered =
            libraries_.GetTypeLibDescription(libid, FormatTypeLibVersion(major, minor));
        events_.OnAddFile(libraries_.GetLibFilename(), kind, registered, libid, vbName, false, versionReq,
                          u"");
        return;
    }
    // Not loadable: report the file the project names, so that the missing library is recorded.
    // A trailing resource number ("\3") names a library inside the file; it is put back on the
    // name reported.
    const std::u16string stripped = FileModule::StripResourceNumber(pathAsWritten);
    // stripped is the beginning of pathAsWritten, so what remains after its length is the resource
    // part: "msvbvm60.dll\3" gives "msvbvm60.dll" and "\3".
    const std::u16string resourceNumber = pathAsWritten.substr(stripped.size());
    const std::u16string fileName = Filename::GetName(stripped);
    if (!fileName.empty() || !registryPath.empty()) {
        std::u16string file;
        // The candidates go from surest to weakest: the registered file if it exists, an absolute
        // path as written, a file in the project folder, and a search by name. The absolute path
        // is taken without a test, so a missing file is reported under the path the project gives.
        if (!registryPath.empty() && Filename::FileExists(registryPath)) {
            file = registryPath;
        } else if (Filename::IsAbsolutePath(stripped)) {
            file = stripped;
        } else if (!stripped.empty() && Filename::FileExists(Absolute(stripped))) {
            file = Absolute(stripped);
        } else if (!fileName.empty()) {
            file = libraries_.FindDLL(fileName, projFolder_);
        }
        // Nothing was found. A registered path is still more telling than a name; without one, a
        // caller may ask for silence, which AddImplicitClassicReferences does because the project
        // never named those libraries.
        if (file.empty()) {
            if (!registryPath.empty())
                file = registryPath;
            else if (skipWhenMissing)
                return;
            else
                file = fileName;
        }
        events_.OnAddFile(file + resourceNumber, kind, description, libid, vbName, false, versionReq, u"");
        return;
    }
    // Neither a path nor a file name is known, as for a reference given by GUID alone. A text in
    // place of the file keeps the reference in the results: a library called ADODB appears as
    // "ADODB (unresolved)".
    const std::u16string unresolved = vbName.empty() ? u"unresolved" : vbName + u" (unresolved)";
    events_.OnAddFile(unresolved, kind, description, libid, vbName, false, versionReq, u"");
}

void ProjFileReader::AddImplicitClassicReferences() {
    struct Implicit {
        VBVersionCode version;
        const char16_t* libid;
        int major;
        const char16_t* path;
    };
    // Libraries that classic projects use without listing them, matched by exact version. VB4 has
    // no entry and so adds none. VBVersion must be known before this is called.
    static const Implicit table[] = {
        {VBVersionCode::VB5, u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5}", 5, u"vb5.olb"},
        {VBVersionCode::VB5, u"{000204EF-0000-0000-C000-000000000046}", 5, u"vba5.dll"},
        {VBVersionCode::VB5, u"{97177EBC-0C54-11D0-B407-00AA00C14969}", 5, u"msvbvm50.dll\\2"},
        {VBVersionCode::VB6, u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5}", 6, u"vb6.olb"},
        {VBVersionCode::VB6, u"{000204EF-0000-0000-C000-000000000046}", 6, u"msvbvm60.dll"},
        {VBVersionCode::VB6, u"{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}", 6, u"msvbvm60.dll\\3"},
    };
    for (const Implicit& r : table)
        if (r.version == VBVersion)
            AddTypeLibReference(r.libid, r.major, 0, 9, FileKind::LibraryReferenced, r.path, u"", u"", true);
}

// ---- VB 4-6 and exported VBA projects ------------------------------------------------------------

VBVersionCode ProjFileReader::DetectClassicVersion(int& sectionMarker) {
    // Walks the whole file once before the real pass, because the version decides how some entries
    // are treated. A later line overrides an earlier one: "Type=Exe" gives VB5 and a "Retained"
    // line after it VB6. A file with neither stays VB4.
    VBVersionCode result = VBVersionCode::VB4;
    int32_t pos = 1;
    WalkClassicEntries(pos, sectionMarker, [&result](const std::u16string& key, const std::u16string& value) {
        if (key == u"retained")
            result = VBVersionCode::VB6;
        else if (key == u"type")
            result = Lower(value) == u"vba|host" ? VBVersionCode::VB6 : VBVersionCode::VB5;
    });
    return result;
}

void ProjFileReader::WalkClassicEntries(
    int32_t& pos, int& sectionMarker,
    const std::function<void(const std::u16string& key, const std::u16string& value)>& entry) {
    // Positions count from 1, and ReadLine sets pos to 0 after the last line. A stop request also
    // ends the loop, so a caller has to ask Stopped() to tell an interrupted walk from a complete
    // one.
    sectionMarker = 0;
    while (pos != 0 && !Stopped()) {
        const std::u16string line = Fileread::ReadLine(pos, text_);
        if (!line.empty() && line.front() == u'[' && line.back() == u']') {
            // sectionMarker is the caller's variable and changes during the walk, so the entry
            // function sees the section its line belongs to. The first section of another name
            // ends the walk, and its lines are not taken for project settings.
            if (line == u"[VBA]")
                sectionMarker = 1;
            else if (line == u"[Plugvale2]")
                sectionMarker = 2;
            else if (line == u"[Plugvale3]")
                sectionMarker = 3;
            else
                break;
            continue;
        }
        // The line is cut at its first "=", so a value may contain more of them. Keys are handed
        // on trimmed and in lower case, values with their letter case, which is why the handlers
        // lower a value before comparing it.
        size_t eq = line.find(u'=');
        if (eq == std::u16string::npos) continue;
        const std::u16string key = Lower(Trim(std::u16string_view(line).substr(0, eq)));
        const std::u16string value = Text::Unquote(std::u16string_view(line).substr(eq + 1));
        entry(key, value);
    }
}

void ProjFileReader::ReadHelpFile(const std::u16string& value) {
    const std::u16string trimmed(Trim(value));
    if (trimmed.empty()) {
        HelpFile.clear();
        return;
    }
    const std::u16string absolute = Absolute(trimmed);
    // A file that exists is kept by its absolute path. Otherwise the name stays as written, so a
    // missing help file is still reported by the name the project uses.
    HelpFile = Filename::FileExists(absolute) ? absolute : trimmed;
}

// Handles one line of the second walk; a key not listed is ignored. What depends on several lines,
// such as the version numbers and the two compiler settings, is only collected through the
// reference arguments, since the lines may come in any order. ReadClassic puts it together after
// the walk.
void ProjFileReader::HandleClassicEntry(const std::u16string& key, const std::u16string& value,
                                        int sectionMarker, std::u16string (&versionParts)[3],
                                        bool& sawVersion, int& compilationType, int& optimizationType,
                                        bool& sawOptimization) {
    using K = FileKind;
    const std::u16string trimmed(Trim(value));
    if (key == u"vbaversion") {
        // The text must have one digit, a point and two digits, so "7.01" counts and "7.1" does
        // not. A number of 7 or more in the third section raises VBVersion, and the lines after it
        // are then handled as VBA7.
        if (Like(LTrim(value), u"#.##")) {
            VBAVersion = Val(value);
            if (sectionMarker == 3 && VBAVersion >= 7) VBVersion = VBVersionCode::VBA7;
        }
    } else if (key == u"originalfilename") {
        OriginalFilename = Absolute(trimmed);
    } else if (key == u"originalfiledate") {
        // Cleared first, so a malformed value leaves no date behind. The pattern fixes the length
        // and the place of each number, which makes the substrings below valid; the ranges are
        // checked afterwards, as the pattern would let month 99 pass.
        OriginalFileDate.reset();
        if (Like(value, u"####-##-## ##:##:##")) {
            auto num = [&](size_t at, size_t n) { return IntVal(std::u16string_view(value).substr(at, n)); };
            DateTimeParts d{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
            if (DateFunc::IsValidDate(d.Year, d.Month, d.Day) &&
                DateFunc::IsValidTime(d.Hour, d.Minute, d.Second))
                OriginalFileDate = d;
        }
    } else if (key == u"type") {
        const std::u16string type = Lower(value);
        using T = codrovan::DazavazType;
        DazavazType = type == u"exe"        ? T::WindowsExe
                      : type == u"oledll"   ? T::ActiveXDll
                      : type == u"oleexe"   ? T::ActiveXExe
                      : type == u"control"  ? T::ActiveXControl
                      : type == u"vba|host" ? T::VBAHost
                                            : T::Other;
    } else if (key == u"form") {
        AddFile(value, K::Form);
        AddBinaryPropertyFile(value, u"frx");
    } else if (key == u"module" || key == u"class") {
        // The line has the form "Module1; Module1.bas", and only the part after the semicolon is a
        // file. A line without one names no file and is passed over.
        size_t semi = value.find(u';');
        if (semi != std::u16string::npos)
            AddFile(std::u16string(Trim(std::u16string_view(value).substr(semi + 1))),
                    key == u"module" ? K::Module : K::Class);
    } else if (key == u"relateddoc") {
        AddFile(trimmed, K::RelatedFile);
    } else if (key == u"resfile16" || key == u"resfile32") {
        AddFile(trimmed, K::ResourceFile);
    } else if (key == u"helpfile") {
        ReadHelpFile(value);
    } else if (key == u"vbx") {
        AddFile(trimmed, K::LibraryControls);
    } else if (key == u"compatibleexe32") {
        AddTypeLibFileByPath(Absolute(trimmed), K::VersionCompatibilityFile);
    } else if (key == u"object" || key == u"reference") {
        // The three characters "*\A" mark a reference to another project rather than to a type
        // library. They are cut off, and what follows is the path or GUID.
        if (value.compare(0, 3, u"*\\A") == 0) {
            AddDazavazReference(value.substr(3));
        } else if (key == u"object" && Like(value, u"{*}[#]*[#]*;*")) {
            // Takes the value apart from the left. "{GUID}#2.0#0; COMCTL.OCX" gives the LIBID with
            // its braces, version "2.0", locale "0" and, after trimming, the file "COMCTL.OCX".
            // The pattern above ensures that the separators are there.
            std::u16string rest = value;
            const std::u16string libid = Text::PopToken(rest, u"#");
            const std::u16string version = Text::PopToken(rest, u"#");
            const std::u16string lcidText = Text::PopToken(rest, u";");
            const std::u16string file(Trim(rest));
            int major = 0, minor = 0;
            long lcid = 0;
            // In the [VBA] section the numbers are decimal, elsewhere hexadecimal. Version "1.10"
            // thus means minor 10 in the first case and 16 in the second, and mixing them up would
            // ask for another library version.
            if (sectionMarker == 1) {
                major = IntVal(version);
                size_t dot = version.find(u'.');
                minor = dot == std::u16string::npos ? 0 : IntVal(version.substr(dot + 1));
                lcid = IntVal(lcidText);
            } else {
                ParseHexVersion(version, major, minor);
                lcid = HexValue(lcidText);
            }
            AddTypeLibReference(libid, major, minor, lcid, K::LibraryControls, file, u"", u"", false);
        } else if (key == u"reference" && Like(value, u"[*]\\G{*}[#]*[#]*[#]*[#]*")) {
            // Everything up to the "G" of "*\G" is dropped, then LIBID, version, locale and path
            // are taken off in turn. What is left is the description, which may itself contain "#"
            // and is not split further.
            std::u16string rest = value.substr(value.find(u'G') + 1);
            const std::u16string libid = Text::PopToken(rest, u"#");
            const std::u16string version = Text::PopToken(rest, u"#");
            const std::u16string lcidText = Text::PopToken(rest, u"#");
            std::u16string path = Text::PopToken(rest, u"#");
            const std::u16string description = rest;
            int major = 0, minor = 0;
            long lcid = 0;
            if (sectionMarker == 1) {
                major = IntVal(version);
                size_t dot = version.find(u'.');
                minor = dot == std::u16string::npos ? 0 : IntVal(version.substr(dot + 1));
                lcid = IntVal(lcidText);
            } else {
                ParseHexVersion(version, major, minor);
                lcid = HexValue(lcidText);
            }
            // Here the resource number is removed before the call, so it does not come back on the
            // reported name, as it does for a path passed with it.
            path = FileModule::StripResourceNumber(path);
            AddTypeLibReference(libid, major, minor, lcid, K::LibraryReferenced, path, u"", description,
                                false);
        }
    } else if (key == u"host") {
        // A host counts only inside one of the sections. An unknown name leaves Host as it was.
        if (sectionMarker != 0) {
            const std::u16string host = Lower(trimmed);
            if (host == u"access")
                Host = HostApplication::Access;
            else if (host == u"excel")
                Host = HostApplication::Excel;
            else if (host == u"powerpoint")
                Host = HostApplication::PowerPoint;
            else if (host == u"visio")
                Host = HostApplication::Visio;
            else if (host == u"word")
                Host = HostApplication::Word;
        }
    } else if (key == u"document") {
        if (sectionMarker != 0) AddFile(trimmed, K::Object);
    } else if (key == u"userdocument") {
        AddFile(trimmed, K::UserDocument);
        AddBinaryPropertyFile(trimmed, u"dox");
    } else if (key == u"usercontrol") {
        AddFile(value, K::UserControl);
        AddBinaryPropertyFile(value, u"ctx");
    } else if (key == u"designer") {
        AddFile(value, K::Designer);
        AddBinaryPropertyFile(value, u"dsx");
    } else if (key == u"propertypage") {
        AddFile(value, K::PropertyPage);
        AddBinaryPropertyFile(value, u"pgx");
    } else if (key == u"title") {
        Title = value;
        HasTitle = true;
    } else if (key == u"dllbaseaddress") {
        // Val also reads the "&H" form: "&H11000000" gives 285212672. Values are accepted over the
        // signed and the unsigned 32-bit range, and the casts keep the bit pattern, so 4294967295
        // becomes -1. The range is tested first because converting a larger double would be
        // undefined.
        double v = Val(value);
        BaseAddress = (v >= -2147483648.0 && v <= 4294967295.0)
                          ? static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)))
                          : 0;
    } else if (key == u"startmode") {
        // Used for VB4 alone, where no "Type" line tells the kind of program; a file with such a
        // line is never detected as VB4.
        if (VBVersion == VBVersionCode::VB4)
            DazavazType =
                Val(value) != 0 ? codrovan::DazavazType::ActiveXDll : codrovan::DazavazType::WindowsExe;
    } else if (key == u"startup") {
        StartUpObject = value;
    } else if (key == u"majorver" || key == u"minorver" || key == u"revisionver") {
        // The three lines may come in any order or be missing, so each goes to its fixed place:
        // major 0, minor 1, revision 2.
        versionParts[key == u"majorver" ? 0 : key == u"minorver" ? 1 : 2] = value;
        sawVersion = true;
    } else if (key == u"name") {
        // A classic project has no separate root namespace, so the project name serves as both.
        Name = RootNamespace = value;
    } else if (key == u"exename32") {
        EXEName = Absolute(value);
    } else if (key == u"condcomp") {
        CondComp = value;
    } else if (key == u"compilationtype") {
        compilationType = IntVal(value);
        sawOptimization = true;
    } else if (key == u"optimizationtype") {
        optimizationType = IntVal(value);
        sawOptimization = true;
    }
}

bool ProjFileReader::ReadClassic() {
    try {
        int sectionMarker = 0;
        VBVersion = DetectClassicVersion(sectionMarker);
        DazavazType = codrovan::DazavazType::WindowsExe;
        const bool isEbp = Lower(Filename::GetExtension(projFilename_)) == u"ebp";
        // After the first walk sectionMarker holds the last section met, so 0 means an ordinary
        // project file without sections. Exported VBA projects and "ebp" files get no implicit
        // libraries.
        if (!isEbp && sectionMarker == 0) AddImplicitClassicReferences();

        std::u16string versionParts[3];
        bool sawVersion = false, sawOptimization = false;
        int compilationType = 0, optimizationType = 0;
        // The first walk used a position of its own; this one starts again at the first line and
        // resets sectionMarker as well.
        linePos_ = 1;
        WalkClassicEntries(linePos_, sectionMarker,
                           [&](const std::u16string& key, const std::u16string& value) {
                               if (key == u"exporter" || key == u"retained") return;
                               // sectionMarker is captured by reference, so each entry gets the
                               // section valid at its line, not the one left by the first walk.
                               HandleClassicEntry(key, value, sectionMarker, versionParts, sawVersion,
                                                  compilationType, optimizationType, sawOptimization);
                           });

        // Combines the two settings when both have been read. Neither present gives 0; compilation
        // type -1 gives 1 whatever the other says; otherwise optimization types 0, 1 and 2 give 4,
        // 8 and 2, and another number gives 0.
        if (!sawOptimization)
            Optimization = 0;
        else if (compilationType == -1)
            Optimization = 1;
        else
            Optimization = optimizationType == 0   ? 4
                           : optimizationType == 1 ? 8
                           : optimizationType == 2 ? 2
                                                   : 0;

        // A stopped walk has seen only part of the file, so its result is not used and no
        // companion files are reported.
        if (Stopped()) return false;
        if (VBVersion > VBVersionCode::VB4) {
            // Workspace and "pdm" files are not named in the project. They share its base name, so
            // App.vbp leads to App.vbw, and they are reported only when they exist.
            const std::u16string workspace = Filename::ChangeExtension(projFilename_, u"vbw");
            if (Filename::FileExists(workspace))
                events_.OnAddFile(workspace, FileKind::DazavazWorkspace, u"", u"", u"", false, u"", u"");
        }
        if (VBVersion == VBVersionCode::VB6) {
            const std::u16string pdm = Filename::ChangeExtension(projFilename_, u"pdm");
            if (Filename::FileExists(pdm))
                events_.OnAddFile(pdm, FileKind::RelatedFile, u"", u"", u"", false, u"", u"");
        }
        if (sawVersion) {
            UserVersion = versionParts[0] + u"." + versionParts[1];
            // The revision is added only when above zero: parts 1, 2 and 0 give "1.2", while 1, 2
            // and 15 give "1.2.15".
            if (Val(versionParts[2]) > 0) UserVersion += u"." + versionParts[2];
        }
        return true;
    } catch (const VBError& e) {
        // The error is dealt with here and does not reach the handler in Read, so the user sees
        // one message, with the error number in it.
        Message(u"Error #" + Number(e.Number()) + u" reading project file:" + kCrLf + projFilename_ + kCrLf +
                    FromUtf8(e.Description()),
                u"", MsgBoxIcon::vbExclamation);
        return false;
    }
}

// ---- VB3 text projects ---------------------------------------------------------------------------

bool ProjFileReader::ReadVB3() {
    VBVersion = VBVersionCode::VB3;
    // An error in one line does not end the reading: it is remembered, the remaining lines are
    // still handled, and the last error is shown at the end with a false result.
    std::optional<VBError> pending;
    int32_t pos = 1;
    // The file list, up to the first line with "=".
    while (pos != 0 && !Stopped()) {
        const int32_t lineStart = pos;
        const std::u16string line = Fileread::ReadLine(pos, text_);
        if (line.find(u'=') != std::u16string::npos) {
            // The line with "=" is already the first setting, so the position goes back to its
            // start for the loop below to read it again.
            pos = lineStart;
            break;
        }
        if (line.empty()) continue;
        try {
            AddFile(line, FileModule::GetFileKindByExtension(line, VBVersionCode::VB3));
            if (Lower(Filename::GetExtension(line)) == u"frm") AddBinaryPropertyFile(line, u"frx");
        } catch (const VBError& e) {
            pending = e;
        }
    }
    // The settings, to the end of the file.
    while (pos != 0) {
        const std::u16string line = Fileread::ReadLine(pos, text_);
        size_t eq = line.find(u'=');
        if (eq == std::u16string::npos) continue;
        const std::u16string key = Lower(std::u16string_view(line).substr(0, eq));
        std::u16string value = line.substr(eq + 1);
        // The first and the last character are taken to be the quotes: "Demo" in quotes becomes
        // Demo, and two quotes alone become empty. A value of a single character is left as it is.
        if (value.size() > 1) value = value.substr(1, value.size() - 2);
        try {
            if (key == u"title") {
                Title = value;
                HasTitle = true;
            } else if (key == u"helpfile") {
                ReadHelpFile(value);
            }
        } catch (const VBError& e) {
            pending = e;
        }
    }
    // No line read here sets these two, so they are put to 0 and cannot keep values from a project
    // read before.
    BaseAddress = 0;
    Optimization = 0;
    if (pending) {
        Message(FromUtf8(pending->Description()), u"Error reading project file", MsgBoxIcon::vbExclamation);
        return false;
    }
    return true;
}

std::shared_ptr<XMLDocument> ProjFileReader::ReadProjectXML(std::u16string_view path,
                                                            std::u16string& errorMessage) {
    // Another file, or a call outside a running Read or check, gets a parse of its own and nothing
    // is kept. This keeps the stored parse tied to projFilename_.
    if (!keepParsedProject_ || path != projFilename_) {
        XMLReader reader;
        std::shared_ptr<XMLDocument> document = reader.ReadFile(path);
        errorMessage = reader.ErrorMessage();
        return document;
    }
    if (!parsedProject_) {
        // A failure is kept too: every later ask gets the same error the first read gave.
        ParsedProject parsed;
        XMLReader reader;
        ++projectXMLReads_;
        try {
            // The bytes this Read read are parsed: the file is not read again for its parse.
            parsed.document = lastReading_ && lastReading_->path == path
                                  ? reader.ReadFileBytes(path, lastReading_->bytes)
                                  : reader.ReadFile(path);
            parsed.errorMessage = reader.ErrorMessage();
        } catch (const VBError& e) {
            parsed.thrown = e;
        }
        parsedProject_ = std::move(parsed);
    }
    // The kept error is thrown as a copy, so it stays available for the next call. On success each
    // call returns the same document pointer, which CheckMSBuild relies on when it compares
    // documents.
    if (parsedProject_->thrown) throw *parsedProject_->thrown;
    errorMessage = parsedProject_->errorMessage;
    return parsedProject_->document;
}

// ---- Visual Studio 2002/2003 ---------------------------------------------------------------------

VBVersionCode ProjFileReader::CheckVS2003(std::u16string_view path, bool keepDocument,
                                          std::u16string& reason) {
    IsVBDProj = false;
    std::shared_ptr<XMLDocument> document;
    std::u16string readError;
    try {
        document = ReadProjectXML(path, readError);
    } catch (const VBError& e) {
        reason = u"Error #" + Number(e.Number()) + u" loading file: " + FromUtf8(e.Description());
        return VBVersionCode::None;
    }
    if (!document) {
        reason = readError;
        return VBVersionCode::None;
    }
    if (document->Root->Name() != u"VisualStudioProject") {
        reason = u"File doesn't contain a Visual Studio 2002/2003 project.";
        return VBVersionCode::None;
    }
    std::u16string language = u"\\VisualStudioProject\\VisualBasic";
    // The language element decides between the two project kinds. IsVBDProj is set only when the
    // ordinary element is missing, and the path found is used below and later by ReadVS2003.
    if (document->GetNodes(language).empty()) {
        language = u"\\VisualStudioProject\\EVisualBasic";
        IsVBDProj = true;
        if (document->GetNodes(language).empty()) {
            reason = u"File does not appear to be a Visual Basic project file.";
            return VBVersionCode::None;
        }
    }
    const std::u16string productVersion = document->GetNodeAttribute(language, u"ProductVersion");
    VBVersionCode version = VBVersionCode::None;
    std::u16string schema;
    // The point after the number keeps the two apart: "7.0.*" does not match a version beginning
    // with "7.10.". Each version also fixes the schema number that must follow, with "1.0" for a
    // VB2003 project of the second kind.
    if (Like(productVersion, u"7.0.*")) {
        version = VBVersionCode::VB2002;
        schema = u"1.0";
    } else if (Like(productVersion, u"7.10.*")) {
        version = VBVersionCode::VB2003;
        schema = IsVBDProj ? u"1.0" : u"2.0";
    } else {
        reason = u"Unsupported Visual Basic version " + productVersion + u".";
        return VBVersionCode::None;
    }
    const std::u16string schemaVersion(Trim(document->GetNodeAttribute(language, u"SchemaVersion")));
    if (schemaVersion != schema) {
        reason = u"Unsupported project file type. Schema version number not valid: " + schemaVersion;
        return VBVersionCode::None;
    }
    // Stored only when all checks have passed and the caller asks for it. ReadVS2003 can therefore
    // use both members once it has a version, and a mere check leaves them alone.
    if (keepDocument) {
        document_ = document;
        languagePath_ = language;
    }
    return version;
}

bool ProjFileReader::ReadVS2003() {
    std::u16string reason;
    VBVersion = CheckVS2003(projFilename_, true, reason);
    if (VBVersion != VBVersionCode::VB2002 && VBVersion != VBVersionCode::VB2003) {
        Message(u"Cannot analyze " + Filename::GetName(projFilename_) + kCrLf + reason, u"",
                MsgBoxIcon::vbExclamation);
        VBVersion = VBVersionCode::None;
        return false;
    }
    std::optional<VBError> pending;
    // Runs one part of the reading and remembers an error instead of letting it end the whole. The
    // other parts still deliver what they can; the last error is shown at the end and makes the
    // result false.
    auto step = [&](auto&& work) {
        try {
            work();
        } catch (const VBError& e) {
            pending = e;
        }
    };
    XMLDocument& document = *document_;
    const std::u16string& language = languagePath_;
    const std::u16string settings = language + u"\\Build\\Settings";
    step([&] { Guid = document.GetNodeAttribute(language, u"ProjectGuid"); });
    step([&] {
        xmlNodePtr node = document.GetNode(settings);
        const XMLAttributes& a = node->Attributes();
        Name = a.Value(u"AssemblyName");
        RootNamespace = a.Value(u"RootNamespace");
        // A project without an assembly name goes by its root namespace. Title is not filled in
        // this way, so HasTitle tells whether the project gave a name.
        if (Name.empty()) Name = RootNamespace;
        StartUpObject = a.Value(u"StartupObject");
        Title = a.Value(u"AssemblyName");
        HasTitle = !Title.empty();
        // A missing setting counts as on, as only the word "off" turns it off. OptionStrict keeps
        // the third state, 0, for a setting that is absent.
        HasOptionExplicit = Lower(a.Value(u"OptionExplicit")) != u"off";
        OptionStrict = OnOff(a.Value(u"OptionStrict"));
    });
    step([&] {
        for (const auto& config : document.GetNodes(settings + u"\\Config")) {
            std::u16string name = config->Attributes().Value(u"Name");
            if (!name.empty()) configNames_.push_back(name);
        }
    });
    for (const auto& reference : document.GetNodes(language + u"\\Build\\References\\Reference")) {
        // Each reference is a step of its own, so an error in one does not lose those after it.
        step([&] {
            const XMLAttributes& a = reference->Attributes();
            const std::u16string project = a.Value(u"Project");
            const std::u16string guid = a.Value(u"Guid");
            // The attributes tell the kind of reference. A Guid without a Project is a type
            // library, an AssemblyName without a Project is a .NET assembly, and a Project in
            // braces is another project. The Guid is asked first, so an entry with both Guid and
            // AssemblyName counts as a type library.
            if (project.empty() && !guid.empty()) {
                AddTypeLibReference(guid, IntVal(a.Value(u"VersionMajor")), IntVal(a.Value(u"VersionMinor")),
                                    IntVal(a.Value(u"Lcid")), FileKind::LibraryReferenced, u"",
                                    a.Value(u"Name"), u"", false);
            } else if (project.empty() && !a.Value(u"AssemblyName").empty()) {
                AddAssemblyReference(a.Value(u"AssemblyName"), a.Value(u"HintPath"), u"");
            } else if (project.size() >= 2 && project.front() == u'{' && project.back() == u'}') {
                AddDazavazReference(project);
            }
        });
    }
    step([&] {
        imports_.clear();
        for (const auto& import : document.GetNodes(language + u"\\Build\\Imports\\Import")) {
            std::u16string name(Trim(import->Attributes().Value(u"Namespace")));
            if (!name.empty()) AddImport(name);
        }
    });
    step([&] {
        // An output type other than these three leaves DazavazType at the Windows program that
        // Read set beforehand.
        const std::u16string outputType =
            Lower(document.GetNode(settings)->Attributes().Value(u"OutputType"));
        if (outputType == u"winexe")
            DazavazType = codrovan::DazavazType::WindowsExe;
        else if (outputType == u"exe")
            DazavazType = codrovan::DazavazType::ConsoleExe;
        else if (outputType == u"library")
            DazavazType = codrovan::DazavazType::ClassLibrary;
    });
    if (getFilelevelData_) {
        for (const auto& file : document.GetNodes(language + u"\\Files\\Include\\File")) {
            if (Stopped()) break;
            step([&] {
                const XMLAttributes& a = file->Attributes();
                const std::u16string relPath = a.Value(u"RelPath");
                // This leaves only the step, so the loop goes on with the next file.
                if (relPath.empty()) return;
                const std::u16string link = a.Value(u"Link");
                // A linked file lies elsewhere, so its Link path is used in place of RelPath when
                // there is one.
                const std::u16string path = Absolute(link.empty() ? relPath : link);
                const bool isAutoGen = Lower(a.Value(u"AutoGen")) == u"true";
                const std::u16string action = Lower(a.Value(u"BuildAction"));
                FileKind kind = FileKind::RelatedFile;
                if (action == u"compile")
                    kind = isAutoGen ? FileKind::CodeFileGenerated : FileKind::CodeFile;
                else if (action == u"embeddedresource")
                    kind = FileKind::ResourceFile;
                else if (action == u"content")
                    kind = FileKind::ContentFile;
                events_.OnAddFile(path, kind, u"", u"", u"", isAutoGen, u"", u"");
                events_.OnFileEx(path, file, document_);
            });
        }
        if (!Stopped()) {
            step([&] {
                for (auto [suffix, kind] : {std::pair{u".user", FileKind::DazavazUserOptionsFile},
                                            std::pair{u".webinfo", FileKind::WebInfoFile}}) {
                    // The suffix is added to the full name, not put in place of the extension:
                    // App.vbproj leads to App.vbproj.user.
                    const std::u16string companion = projFilename_ + suffix;
                    if (Filename::FileExists(companion))
                        events_.OnAddFile(companion, kind, u"", u"", u"", false, u"", u"");
                }
            });
        }
    }
    if (Stopped()) return false;
    if (pending) {
        Message(FromUtf8(pending->Description()), u"Error reading project file", MsgBoxIcon::vbExclamation);
        return false;
    }
    return true;
}

// ---- MSBuild ---------------------------------------------------------------------------------------

VBVersionCode ProjFileReader::CheckMSBuild(std::u16string_view path, std::u16string& reason) {
    return CheckMSBuild(path, reason, nullptr);
}

VBVersionCode ProjFileReader::CheckMSBuild(std::u16string_view path, std::u16string& reason,
                                           std::shared_ptr<const MSBuildProperties>* keepProperties) {
    // Clears the mark that CheckVS2003 may have set on its way to failing.
    IsVBDProj = false;
    // Whether the file is an MSBuild project, and of which tools version, the document alone
    // tells: the properties are evaluated only for the Read that keeps them, not for every check
    // (the solutions', the header's and the Read's own check each asked for them and let them go).
    // The Read's own parse keeps its evaluation, which a later Read of the same reading takes.
    std::shared_ptr<XMLDocument> parsed;
    std::shared_ptr<const MSBuildProperties> properties;
    try {
        std::u16string readError;
        // True only for the project a running Read or check holds. Other files are parsed for this
        // call alone, and one that does not exist leaves parsed null.
        const bool kept = keepParsedProject_ && path == projFilename_;
        if (kept)
            parsed = ReadProjectXML(path, readError);
        else if (Filename::FileExists(path))
            parsed = XMLReader().ReadFile(path);
        if (keepProperties) {
            // A stored evaluation is used only when it belongs to this very document, which the
            // pointer comparison ensures. It is shared as const, so its holders cannot change it
            // for one another.
            if (kept && parsed && parsedProject_ && parsedProject_->document == parsed &&
                parsedProject_->properties) {
                properties = parsedProject_->properties;
            } else {
                auto evaluated = std::make_shared<MSBuildProperties>();
                ++propertyEvaluations_;
                // The empty name asks for the project's own default configuration, so the values
                // are those of a project opened without a choice.
                evaluated->Initialize(path, u"", parsed);
                properties = std::move(evaluated);
                if (kept && parsed && parsedProject_ && parsedProject_->document == parsed)
                    parsedProject_->properties = properties;
            }
        }
    } catch (const VBError& e) {
        reason = u"Error #" + Number(e.Number()) + u" loading file: " + FromUtf8(e.Description());
        return VBVersionCode::None;
    }
    // Both a file that gave no document and a document without property groups are refused here,
    // so the document can be used below without a test.
    if (!parsed || parsed->GetNodes(u"/Project/PropertyGroup").empty()) {
        reason = u"File does not appear to be a Visual Studio .NET project file.";
        return VBVersionCode::None;
    }
    XMLDocument& document = *parsed;
    const XMLAttributes& root = document.Root->Attributes();
    VBVersionCode version = VBVersionCode::None;
    if (!root.Exists(u"ToolsVersion") && root.Exists(u"Sdk")) {
        // A project of Visual Studio 2017 and later names its SDK instead of a tools version and
        // lists no source files; read as VB2005 it would be analysed without any code.
        reason = u"Unsupported Visual Studio version 2017 or later (SDK-style project).";
    } else if (!root.Exists(u"ToolsVersion")) {
        version = VBVersionCode::VB2005;
    } else {
        // The texts must match exactly. Version "4.0" does not tell which of several releases
        // wrote the file and gets the combined code; an unknown one such as "14.0" leaves the
        // version at None and is named in the reason.
        const std::u16string toolsVersion = root.Value(u"ToolsVersion");
        if (toolsVersion == u"12.0")
            version = VBVersionCode::VB2013;
        else if (toolsVersion == u"4.0")
            version = VBVersionCode::VB2010_12_13;
        else if (toolsVersion == u"3.5")
            version = VBVersionCode::VB2008;
        else
            reason = u"Unsupported Visual Studio version " + toolsVersion + u".";
    }
    // The properties are handed over only with an accepted version, so after a refusal the
    // caller's pointer stays as it was.
    if (keepProperties && version != VBVersionCode::None) *keepProperties = std::move(properties);
    return version;
}

namespace {

// The first child element of an item with this name (compared exactly); null when none.
xmlNodePtr Metadata(const xmlNodePtr& item, std::u16string_view name) {
    for (const xmlNodePtr& child : item->Children())
        if (child && child->NodeType() == XMLNodeType::Element && child->Name() == name) return child;
    return nullptr;
}

// A missing element and an empty one both give an empty text; callers that need to know whether it
// exists use Metadata.
std::u16string MetadataText(const xmlNodePtr& item, std::u16string_view name) {
    const xmlNodePtr node = Metadata(item, name);
    return node ? node->Text() : std::u16string();
}

}  // namespace

bool ProjFileReader::ReadMSBuild() {
    {
        std::u16string readError;
        try {
            document_ = ReadProjectXML(projFilename_, readError);
        } catch (const VBError& e) {
            // Removes the document of an earlier project, so a failed read does not leave it
            // behind as if it belonged to this one.
            document_.reset();
            Message(FromUtf8(e.Description()), u"", MsgBoxIcon::vbExclamation);
            return false;
        }
        if (!document_) {
            Message(readError, u"", MsgBoxIcon::vbExclamation);
            return false;
        }
    }
    std::u16string reason;
    std::shared_ptr<const MSBuildProperties> properties;
    VBVersion = CheckMSBuild(projFilename_, reason, &properties);
    if (VBVersion < VBVersionCode::VB2005 || !properties) {
        Message(u"Cannot analyze " + Filename::GetName(projFilename_) + kCrLf + reason, u"",
                MsgBoxIcon::vbExclamation);
        VBVersion = VBVersionCode::None;
        return false;
    }
    std::optional<VBError> pending;
    auto step = [&](auto&& work) {
        try {
            work();
        } catch (const VBError& e) {
            pending = e;
        }
    };

    const MSBuildProperties& p = *properties;
    Guid = p.Value(u"ProjectGuid");
    Title = p.Value(u"AssemblyName");
    RootNamespace = p.Value(u"RootNamespace");
    StartUpObject = p.Value(u"StartupObject");
    HasOptionExplicit = Lower(p.Value(u"OptionExplicit")) != u"off";
    OptionStrict = OnOff(p.Value(u"OptionStrict"));
    OptionInfer = OnOff(p.Value(u"OptionInfer"));
    // The framework version and identifier must be set before the items are read, because
    // AddAssemblyReference uses both to locate assemblies.
    TargetFrameworkVersion = p.Value(u"TargetFrameworkVersion");
    TargetFrameworkIdentifier = p.Value(u"TargetFrameworkIdentifier");
    short configCount = 0;
    p.GetConfigs(configCount, configNames_);
    HasTitle = !Title.empty();
    // Name falls back to the root namespace when there is no assembly name, while Title stays
    // empty.
    Name = Title.empty() ? RootNamespace : Title;
    const std::u16string outputType = Lower(p.Value(u"OutputType"));
    if (outputType == u"winexe")
        DazavazType = codrovan::DazavazType::WindowsExe;
    else if (outputType == u"exe")
        DazavazType = codrovan::DazavazType::ConsoleExe;
    else if (outputType == u"library")
        DazavazType = codrovan::DazavazType::ClassLibrary;

    if (getFilelevelData_) {
        // Conditions of item groups and items are not evaluated: every item counts.
        for (const xmlNodePtr& group : document_->GetNodes(u"/Project/ItemGroup")) {
            if (Stopped()) break;
            for (const xmlNodePtr& item : group->Children()) {
                if (Stopped()) break;
                if (!item || item->NodeType() != XMLNodeType::Element) continue;
                // One step for each item, so an item that cannot be read costs only itself.
                step([&] { ReadMSBuildItem(item, p); });
            }
        }
        if (!Stopped()) {
            step([&] {
                for (auto [suffix, kind] : {std::pair{u".user", FileKind::DazavazUserOptionsFile},
                                            std::pair{u".webinfo", FileKind::WebInfoFile}}) {
                    const std::u16string companion = projFilename_ + suffix;
                    if (Filename::FileExists(companion))
                        events_.OnAddFile(companion, kind, u"", u"", u"", false, u"", u"");
                }
                // These properties hold file names rather than plain settings. One that is not set
                // is empty, and AddRelatedFile passes over it.
                for (const char16_t* setting :
                     {u"ApplicationManifest", u"AssemblyOriginatorKeyFile", u"ManifestKeyFile"})
                    AddRelatedFile(p.Value(setting));
            });
        }
    }
    if (Stopped()) return false;
    // The assemblies every MSBuild project references without naming them are files too: a
    // reader that wants none (the project's header) is not told of them, and they are not looked for.
    if (events_.WantsFiles()) step([&] { AddImplicitMSBuildReferences(); });
    if (pending) {
        Message(FromUtf8(pending->Description()), u"Error reading project file", MsgBoxIcon::vbExclamation);
        return false;
    }
    return true;
}

// Sorts one item by its element name. Items that refer to something outside the project go to
// their own method and return, as do kinds that stand for no file. The rest get a FileKind and are
// reported, so an unknown item type ends as a related file.
void ProjFileReader::ReadMSBuildItem(const xmlNodePtr& item, const MSBuildProperties& properties) {
    const std::u16string& type = item->Name();
    const std::u16string include = item->Attributes().Value(u"Include");
    FileKind kind = FileKind::RelatedFile;
    if (type == u"Import") {
        if (!include.empty()) AddImport(include);
        return;
    }
    if (type == u"ProjectReference") {
        const std::u16string project = MetadataText(item, u"Project");
        const std::u16string name = MetadataText(item, u"Name");
        // The GUID is the preferred identity, then the path in Include, then the plain name. An
        // item with none of them adds nothing.
        if (project.size() >= 2 && project.front() == u'{' && project.back() == u'}')
            AddDazavazReference(project);
        else if (!include.empty())
            AddDazavazReference(include);
        else if (!name.empty())
            AddDazavazReference(name);
        return;
    }
    if (type == u"Reference") {
        if (!include.empty()) AddAssemblyReference(include, MetadataText(item, u"HintPath"), u"");
        return;
    }
    if (type == u"COMReference") {
        // A COM reference names no file, so the path is empty. If the library does not load, the
        // Include name is what remains to report it by.
        AddTypeLibReference(MetadataText(item, u"Guid"), IntVal(MetadataText(item, u"VersionMajor")),
                            IntVal(MetadataText(item, u"VersionMinor")), IntVal(MetadataText(item, u"Lcid")),
                            FileKind::LibraryReferenced, u"", include, u"", false);
        return;
    }
    if (type == u"Compile")
        kind = FileKind::CodeFile;
    else if (type == u"EmbeddedResource")
        kind = FileKind::ResourceFile;
    else if (type == u"Page" || type == u"ApplicationDefinition")
        kind = FileKind::XAMLFile;
    else if (type == u"AppDesigner" || type == u"BootstrapperFile" || type == u"BootstrapperPackage" ||
             type == u"Service" || type == u"WebReferences" || type == u"WebReferenceUrl" ||
             type == u"Folder")
        return;
    else if (type == u"WCFMetadata" || type == u"WCFMetadataStorage" ||
             type == u"ServiceReferenceMetadataStorage") {
        // Such an item may name a folder, which is not reported. If no folder of that name exists,
        // it goes on as a related file.
        if (Filename::DirectoryExists(Absolute(include))) return;
    }
    // None, Content, Resource, EntityDeploy and any other item are related files.
    if (include.empty()) return;

    const std::u16string dependentUpon = MetadataText(item, u"DependentUpon");
    if (kind == FileKind::CodeFile) {
        // A designer file next to the file it belongs to is generated code.
        const std::u16string lowerInclude = Lower(include);
        const std::u16string lowerOwner = Lower(dependentUpon);
        // Takes ".vb" off the owner and adds the designer ending: owner "form1.vb" gives
        // "form1.designer.vb", which must equal the item's own name. Both were lowered first, so
        // letter case does not matter.
        if (lowerInclude.ends_with(u".designer.vb") && lowerOwner.ends_with(u".vb") &&
            lowerInclude == lowerOwner.substr(0, lowerOwner.size() - 3) + u".designer.vb")
            kind = FileKind::CodeFileGenerated;
    }
    bool isAutoGen = Lower(MetadataText(item, u"AutoGen")) == u"true" ||
                     Metadata(item, u"VBMyExtensionTemplateID") != nullptr;
    // Brings kind and flag into line for code files: either one marks the file as generated, and
    // both then say so. For other kinds the flag may be true while the kind stays.
    if (kind == FileKind::CodeFile && isAutoGen) kind = FileKind::CodeFileGenerated;
    if (kind == FileKind::CodeFileGenerated) isAutoGen = true;

    const std::u16string path = Absolute(include);
    events_.OnAddFile(path, kind, u"", u"", u"", isAutoGen, u"", dependentUpon);
    events_.OnFileEx(include, item, document_);
    // Only the settings file of a Windows Forms application is opened, known by its generator and
    // the project's MyType. It names the main form and the splash screen, which the project file
    // itself does not.
    if (type == u"None" && Lower(MetadataText(item, u"Generator")) == u"myapplicationcodegenerator" &&
        properties.Value(u"MyType") == u"WindowsForms")
        ReadApplicationSettings(path);
}

void ProjFileReader::ReadApplicationSettings(const std::u16string& path) {
    if (!Filename::FileExists(path)) return;
    XMLReader xmlReader;
    std::shared_ptr<XMLDocument> settings = xmlReader.ReadFile(path);
    if (!settings) return;
    // An element that is missing gives an empty text, so both members are overwritten in either
    // case and keep nothing from before.
    auto text = [&](std::u16string_view path) {
        const XMLNodes nodes = settings->GetNodes(path);
        return nodes.empty() ? std::u16string() : nodes.First()->Text();
    };
    MainForm = text(u"/MyApplicationData/MainForm");
    SplashScreen = text(u"/MyApplicationData/SplashScreen");
    // Comes last, after the texts have been copied into the members.
    settings->Delete();
}

void ProjFileReader::AddImplicitMSBuildReferences() {
    AddAssemblyReference(u"mscorlib", u"", u"");
    AddAssemblyReference(u"Microsoft.VisualBasic", u"", u"");
    // The versions are compared as texts, character by character: "v4.0" is above "v3.5", and an
    // empty version is below it. A project that names no framework thus gets only the two
    // assemblies above.
    if (VBVersion < VBVersionCode::VB2010 || TargetFrameworkVersion < std::u16string_view(u"v3.5")) return;
    // Called after the items have been read, so the list already holds the references the project
    // names. They are stored without version and key, which lets a full name match too, and
    // System.Core is not reported twice.
    for (const std::u16string& name : refersAssemblies_)
        if (Lower(name) == u"system.core") return;
    AddAssemblyReference(u"System.Core", u"", u"");
}

}  // namespace codrovan
