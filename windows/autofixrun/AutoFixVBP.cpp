// The auto-fix copy of a VB 4-6 project file. Lines naming member files or other projects are
// redirected to the output names where their relative path no longer leads there; relative type
// library paths become absolute, so the moved project still finds its libraries. Every other line
// keeps its bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "phase1/AnalysisState.h"
#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "windows/autofixrun/AutoFix.h"

namespace codrovan {
namespace {

// Changes ASCII letters only, which covers the project file keys compared with it.
std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// Strips blanks and tabs; the result is a view into the caller's text and must not outlive it.
std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
    return text;
}

std::u16string_view TrimLeft(std::u16string_view text) {
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
    return text;
}

// The key must already be in lower case and trimmed.
bool IsFileKey(std::u16string_view key) {
    static constexpr std::u16string_view kKeys[] = {
        u"class",       u"form",         u"module",     u"designer",  u"userdocument",
        u"usercontrol", u"propertypage", u"relateddoc", u"resfile32", u"resfile16"};
    for (std::u16string_view k : kKeys)
        if (key == k) return true;
    return false;
}

// "*\G{guid}#version#locale#path#description": the span of the path field in the line, when the
// line has that shape with non-empty version, locale and path.
bool TypeLibraryPathSpan(std::u16string_view line, size_t& start, size_t& length) {
    // In "Reference=*\G{AB}#1.0#0#lib.tlb#Desc" g is 10 and close 16. The fields between the "#"
    // marks are then stepped through, and the third, the path, gives start 24 and length 7. An
    // empty field or a missing "#" ends the search with false.
    const size_t g = line.find(u"*\\G{");
    if (g == std::u16string_view::npos) return false;
    const size_t close = line.find(u'}', g + 4);
    if (close == std::u16string_view::npos || close == g + 4) return false;
    size_t pos = close + 1;
    for (int field = 0; field < 3; ++field) {
        if (pos >= line.size() || line[pos] != u'#') return false;
        const size_t endField = line.find(u'#', pos + 1);
        if (endField == std::u16string_view::npos || endField == pos + 1) return false;
        if (field == 2) {
            start = pos + 1;
            length = endField - start;
            return true;
        }
        pos = endField;
    }
    return false;
}

// The type library path of a Reference value (its fourth "#"-separated field), when the value has
// the shape "*\G{...}#...#...#...#...".
std::optional<std::u16string> ReferencePath(std::u16string_view value) {
    value = TrimLeft(value);
    if (!value.starts_with(u"*\\G{")) return std::nullopt;
    const size_t close = value.find(u'}');
    if (close == std::u16string_view::npos) return std::nullopt;
    // Four marks are needed so that the path field is closed by one. Splitting
    // "*\G{AB}#1.0#0#lib.tlb#Desc" puts "*\G{AB}" in field 0 and "lib.tlb" in field 3.
    int hashes = 0;
    for (size_t i = close + 1; i < value.size(); ++i) hashes += value[i] == u'#';
    if (hashes < 4 || close + 1 >= value.size() || value[close + 1] != u'#') return std::nullopt;
    std::vector<std::u16string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t hash = value.find(u'#', start);
        fields.push_back(
            value.substr(start, hash == std::u16string_view::npos ? value.size() - start : hash - start));
        if (hash == std::u16string_view::npos) break;
        start = hash + 1;
    }
    if (fields.size() < 4) return std::nullopt;
    return std::u16string(Trim(fields[3]));
}

}  // namespace

// Reads the whole project file, rewrites it line by line in memory and writes the result in one
// go. A line that fails is kept as it was and makes the result false, but the file is still
// written, unlike in AutoFixSourceFile, which then saves nothing. Failure to read, open or write
// shows a box and returns false.
bool EnterpriseAutoFix::RewriteVBP(int32_t fileNr) {
    const std::u16string oldPath = Files()[fileNr].Path;
    const std::u16string newPath = GetAutoFixFilename(fileNr);
    const auto error = [](const std::u16string& text) {
        TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                                   std::u16string(ProgramInfo::kTitle));
    };
    std::ifstream in(Filename::ToNativePath(oldPath), std::ios::binary);
    if (!in) {
        error(u"Cannot read " + oldPath + u": " + FromUtf8(std::strerror(errno)));
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string input = bytes.str();
    const std::string nativeNew = Filename::ToNativePath(newPath);
    const int out =
        nativeNew.empty() ? -1 : ::open(nativeNew.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        // With an empty name open was never called, so errno would be left over from something
        // else; ENOENT stands in for it.
        error(u"Cannot write to " + newPath + u": " +
              FromUtf8(std::strerror(nativeNew.empty() ? ENOENT : errno)));
        return false;
    }
    const std::u16string oldFolder = Filename::GetDirectory(oldPath);
    const std::u16string newFolder = Filename::GetDirectory(newPath);
    std::string written;
    written.reserve(input.size() + 256);
    // Set at the first "[...]" line and never cleared: from there on lines are copied without
    // looking at their keys, so an entry in a section cannot be mistaken for a member file.
    bool sections = false;
    bool failed = false;
    size_t pos = 0;
    while (pos < input.size()) {
        size_t eol = input.find('\n', pos);
        const size_t next = eol == std::string::npos ? input.size() : eol + 1;
        // The last line may lack a line end. A CR before the LF is cut off too, since CR LF is
        // added to each written line.
        if (eol == std::string::npos) eol = input.size();
        std::string_view lineBytes(input.data() + pos, eol - pos);
        if (!lineBytes.empty() && lineBytes.back() == '\r') lineBytes.remove_suffix(1);
        // Advanced before the line is handled, so the continue further down still moves on to the
        // next line.
        pos = next;
        // The result starts as the original bytes and is encoded again only when a path changes,
        // so other lines do not go through a decode and encode that could alter characters.
        std::string result(lineBytes);
        try {
            const std::u16string line = CodePage::Decode(lineBytes, 0);
            if (OnVBPLine) OnVBPLine(line);
            const std::u16string_view trimmed = Trim(line);
            if (sections || (trimmed.size() >= 2 && trimmed.front() == u'[' && trimmed.back() == u']')) {
                sections = true;
            } else if (const size_t eq = line.find(u'='); eq != std::u16string::npos) {
                const std::u16string key = Lower(Trim(std::u16string_view(line).substr(0, eq)));
                std::u16string_view value = std::u16string_view(line).substr(eq + 1);
                if (value.size() > 1 && value.front() == u'"' && value.back() == u'"')
                    value = value.substr(1, value.size() - 2);
                // "*\A" marks a reference to another project, whose file may be part of the system
                // and then has an output of its own, so it is treated like a member file and not
                // like a type library.
                const bool projectLine =
                    (key == u"object" || key == u"reference") && TrimLeft(value).starts_with(u"*\\A");
                if (key == u"reference" && !projectLine) {
                    if (const std::optional<std::u16string> libPath = ReferencePath(value);
                        libPath && !libPath->empty() && !Filename::IsAbsolutePath(*libPath)) {
                        // The relative path is resolved against the old folder, because from the
                        // new one it would lead elsewhere. If no file is found there, the line
                        // stays as it is. ReferencePath decides whether there is a relative path
                        // at all; TypeLibraryPathSpan then tells which part of the line to
                        // replace.
                        const std::u16string resolved = Filename::ResolvePath(oldFolder, *libPath);
                        size_t start = 0, length = 0;
                        if (Filename::FileExists(resolved) && TypeLibraryPathSpan(line, start, length))
                            result = CodePage::Encode(
                                line.substr(0, start) + resolved + line.substr(start + length), 0);
                    }
                } else if (projectLine || IsFileKey(key)) {
                    // prefixEnd is where the path begins, and the text before it is kept. For
                    // "Reference=*\AOther.vbp" it is 13, behind the marker. For "Module=Util;
                    // Util.bas" the semicolon is at 11 and the path starts at 13, after the blank.
                    // For "Form=Form1.frm" it is 5, behind the equals sign. The limit to the
                    // line's length covers a semicolon at the very end.
                    size_t prefixEnd = 0;
                    if (projectLine) {
                        prefixEnd = line.find(u"*\\A") + 3;
                    } else if (const size_t semi = line.find(u';'); semi != std::u16string::npos) {
                        prefixEnd = std::min(semi + 2, line.size());
                    } else {
                        prefixEnd = eq + 1;
                    }
                    std::u16string_view path = Trim(std::u16string_view(line).substr(prefixEnd));
                    // The quotes are taken off for the lookup and put back around the new path.
                    const bool quoted = path.size() > 1 && path.front() == u'"' && path.back() == u'"';
                    if (quoted) path = path.substr(1, path.size() - 2);
                    const std::u16string absolute = Filename::ResolvePath(oldFolder, path);
                    const int32_t member = FileModule::FindFile(absolute, true);
                    const std::u16string output = member > 0 ? GetAutoFixFilename(member) : std::u16string();
                    if (member == 0) {
                        TheHost().Prompts().MsgBox(u"Internal error writing VBP file. Changing line " + line +
                                                       kCrLf +
                                                       u"Cannot find matching file. This file will be "
                                                       u"missing from the generated project. "
                                                       u"Use VB's Add file command to repair.",
                                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                                   std::u16string(ProgramInfo::kTitle));
                        // Skips the appending at the end of the loop, so the line is left out of
                        // the new project, as the message says.
                        continue;
                    }
                    // A file the analysis lists as missing has no output: its line stays as it was.
                    // Compared without regard to case, as the project's Windows paths are.
                    if (!output.empty() &&
                        CaseFold::CompareNoCase(output, Filename::GetAbsolutePath(newFolder, path)) != 0) {
                        const std::u16string quote = quoted ? u"\"" : u"";
                        result = CodePage::Encode(line.substr(0, prefixEnd) + quote + output + quote, 0);
                    }
                }
            }
        } catch (...) {
            // The original line is kept, and the file does not count as written.
            InternalError::PassOver("AutoFixVBP.RewriteVBP");
            result = std::string(lineBytes);
            failed = true;
        }
        written += result;
        written += "\r\n";
    }
    size_t done = 0;
    int writeError = 0;
    // write may take only part of the data, so the loop goes on from where it stopped and repeats
    // a call interrupted by a signal. A result of 0 counts as an input/output error, as the loop
    // might otherwise never end.
    while (done < written.size()) {
        const ssize_t n = ::write(out, written.data() + done, written.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on closing, so this result counts too; an
    // earlier error is kept because it names the first cause.
    if (::close(out) != 0 && writeError == 0) writeError = errno;
    if (writeError != 0) {
        error(u"Cannot write to " + newPath + u": " + FromUtf8(std::strerror(writeError)));
        return false;
    }
    // Reached only once the file has been written in full, so the name handed on belongs to a
    // complete project file.
    if (AnalysisState().Kind == InputKind::ClassicDazavaz) SetGeneratedFile(newPath);
    return !failed;
}

}  // namespace codrovan
