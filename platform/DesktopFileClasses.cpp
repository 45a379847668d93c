/*
 * Looks up file types in the MIME database folders and keeps a program's verbs as desktop entry
 * files in the user's applications folder. Lookups walk the data folders in order, and the first
 * one that answers wins. A verb's change goes through one cycle: the verb gives the file path,
 * ReadEntry fills an Entry from that file, the type list or command is changed, and WriteEntry
 * replaces the file. Nothing is cached between calls, so each query reads the files again. Refresh
 * is a separate step that no other method here takes after a write.
 */
#include "platform/DesktopFileClasses.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/RegularFile.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"

namespace codrovan {

namespace {

// The Exec line cannot give the command back, because ExecLine regroups quotes and turns %1 into
// %f. This key holds the text as it was set, and VerbCommand answers from it.
constexpr std::string_view kCommandKey = "X-Codrovan-Commandline=";

// Changes ASCII letters only, so the bytes of longer UTF-8 characters stay intact.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// A value of a desktop entry: backslashes, line breaks and tabs escaped; Unescape reverses it.
std::string Escape(std::string_view text) {
    std::string result;
    for (char c : text) {
        if (c == '\\')
            result += "\\\\";
        else if (c == '\n')
            result += "\\n";
        else if (c == '\t')
            result += "\\t";
        else if (c == '\r')
            result += "\\r";
        else
            result += c;
    }
    return result;
}

// An escape other than n, t or r yields the character itself, which is how a doubled backslash
// becomes one. A lone backslash at the end has nothing to escape and is kept.
std::string Unescape(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char next = text[++i];
        result += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return result;
}

// Decodes in one pass without looking at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". Numeric references and unknown entities stay as written.
std::string XmlText(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        for (const auto& [name, replacement] : kEntities)
            if (text.substr(i).starts_with(name)) {
                c = replacement;
                i += name.size() - 1;
                break;
            }
        result += c;
    }
    return result;
}

}  // namespace

DesktopFileClasses::DesktopFileClasses(std::string dataHome, std::vector<std::string> dataDirs,
                                       std::string program)
    : dataHome_(std::move(dataHome)), dataDirs_(std::move(dataDirs)), program_(std::move(program)) {}

std::vector<std::string> DesktopFileClasses::DefaultDataDirs() {
    // The lookups stop at the first folder that answers, so this position lets the user's database
    // override the system's.
    std::vector<std::string> dirs{UserDirs::DataHome()};
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    std::string list = xdg && *xdg ? xdg : "/usr/local/share:/usr/share";
    // The last item sets start to size + 1, which ends the loop. With a trailing colon, start
    // equals size once and yields an empty item, which the test for "/" drops.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string dir = list.substr(start, end - start);
        // Relative entries are ignored, as the base-directory convention says.
        if (dir.starts_with("/")) dirs.push_back(dir);
        start = end + 1;
    }
    return dirs;
}

// inArgument is kept apart from current so that "" still counts as an empty argument, while a run
// of blanks adds none. Quotes may open inside a word: a"b c"d is the one argument ab cd. An
// unclosed quote runs to the end of the text, and a backslash has no special meaning.
std::vector<std::u16string> DesktopFileClasses::SplitCommandLine(std::u16string_view commandline) {
    std::vector<std::u16string> arguments;
    std::u16string current;
    bool inArgument = false, quoted = false;
    for (char16_t c : commandline) {
        if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

std::string DesktopFileClasses::EscapeValue(std::string_view text) {
    return Escape(text);
}

// Works in two layers: each argument is quoted for the Exec syntax, then the whole line is escaped
// as an entry value. The argument $HOME first becomes "\$HOME" and then "\\$HOME" in the file. A
// percent sign other than in %1 is doubled, so 50% is written as 50%% and is not taken for a field
// code.
std::string DesktopFileClasses::ExecLine(const std::vector<std::u16string>& arguments) {
    std::string line;
    for (const std::u16string& argument : arguments) {
        std::string text = ToUtf8(argument);
        std::string out;
        // Without quotes an empty argument would vanish from the line and shift the ones after it.
        bool needsQuotes = text.empty();
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '%' && i + 1 < text.size() && text[i + 1] == '1') {
                out += "%f";
                ++i;
                continue;
            }
            if (c == '%') {
                out += "%%";
                continue;
            }
            // The four characters that get a backslash below are in this list too, so a backslash
            // is written only inside quotes.
            if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos)
                needsQuotes = true;
            if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
            out += c;
        }
        if (!line.empty()) line += ' ';
        line += needsQuotes ? "\"" + out + "\"" : out;
    }
    return Escape(line);
}

// Works on UTF-8 bytes, so a letter outside ASCII gives one dash for each of its bytes. The
// mapping cannot be reversed: "Analyze VBA" and "analyze-vba" both give analyze-vba and so name
// the same entry.
std::string DesktopFileClasses::NamePart(std::u16string_view text) {
    std::string result;
    for (char c : Lower(ToUtf8(text))) result += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-';
    return result;
}

std::string DesktopFileClasses::EntryFileName(std::u16string_view program, std::u16string_view verb) {
    return "codrovan-" + NamePart(program) + "-" + NamePart(verb) + ".desktop";
}

// NamePart leaves no slash or dot from the verb, so the file lies directly in the applications
// folder whatever the verb's text is.
std::string DesktopFileClasses::EntryPath(std::u16string_view verb) const {
    return dataHome_ + "/applications/" + EntryFileName(FromUtf8(program_), verb);
}

void DesktopFileClasses::Refresh() const {
    TheHost().TheLauncher().Start({"update-desktop-database", dataHome_ + "/applications"});
}

// For "50:application/pdf:*.pdf" the colons are at 2 and 18, which gives weight 50, the type
// between them and the glob after them. A match in an earlier folder wins even when a later folder
// has a heavier one. A folder without the file adds no lines and is passed over.
std::u16string DesktopFileClasses::ExtensionClass(std::u16string_view extension) {
    const std::string wanted = "*." + Lower(ToUtf8(extension));
    // Each line is "weight:type:glob[:flags]"; the database lists the heavier globs first, and
    // the first folder that knows the extension answers.
    for (const std::string& dir : dataDirs_) {
        std::ifstream in(dir + "/mime/globs2");
        std::string best;
        int bestWeight = -1;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const size_t first = line.find(':');
            const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
            if (second == std::string::npos) continue;
            const size_t third = line.find(':', second + 1);
            std::string glob =
                line.substr(second + 1, third == std::string::npos ? third : third - second - 1);
            const bool caseSensitive =
                third != std::string::npos && line.find("cs", third) != std::string::npos;
            // A glob flagged "cs" is compared with the extension as the caller spelled it: "*.C"
            // with that flag matches C but not c.
            if (!(caseSensitive ? glob == "*." + ToUtf8(extension) : Lower(glob) == wanted)) continue;
            const int weight = std::atoi(line.substr(0, first).c_str());
            // The strict comparison keeps the first of equally heavy globs, and the start value of
            // -1 lets a weight of 0 count.
            if (weight > bestWeight) {
                bestWeight = weight;
                best = line.substr(first + 1, second - first - 1);
            }
        }
        if (!best.empty()) return FromUtf8(best);
    }
    return {};
}

std::u16string DesktopFileClasses::ClassDescription(std::u16string_view fileClass) {
    // The database names its files in lower case: MIME types compare without case.
    const std::string type = Lower(ToUtf8(fileClass));
    // The type becomes part of a path below, and ".." could lead out of the mime folder.
    if (type.find("..") != std::string::npos) return {};
    for (const std::string& dir : dataDirs_) {
        std::string xml;
        if (RegularFile::Read(dir + "/mime/" + type + ".xml", xml) != 0) continue;
        // The untranslated comment has no xml:lang attribute.
        const size_t start = xml.find("<comment>");
        if (start == std::string::npos) continue;
        const size_t end = xml.find("</comment>", start);
        if (end == std::string::npos) continue;
        // 9 is the length of "<comment>".
        return FromUtf8(XmlText(std::string_view(xml).substr(start + 9, end - start - 9)));
    }
    return {};
}

// Adds to entry without clearing it, so callers pass a fresh one. False means that the file could
// not be opened; a file with neither key still answers true and leaves entry empty.
bool DesktopFileClasses::ReadEntry(const std::string& path, Entry& entry) const {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kCommandKey)) entry.commandline = Unescape(line.substr(kCommandKey.size()));
        if (!line.starts_with("MimeType=")) continue;
        std::string_view list = std::string_view(line).substr(9);
        while (!list.empty()) {
            const size_t end = list.find(';');
            // Types end with a semicolon, as in "a/b;c/d;". Empty items are skipped, and a last
            // type without its semicolon is still taken.
            if (end != 0) entry.types.emplace_back(list.substr(0, end));
            if (end == std::string_view::npos) break;
            list.remove_prefix(end + 1);
        }
    }
    return true;
}

// Builds the whole file anew from entry, so lines that ReadEntry does not keep are lost on a
// rewrite.
bool DesktopFileClasses::WriteEntry(const std::string& path, std::u16string_view verb,
                                    const Entry& entry) const {
    std::string name = program_;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
    std::string text = "[Desktop Entry]\nType=Application\nName=" + Escape(name + ": " + ToUtf8(verb)) +
                       "\nExec=" + ExecLine(SplitCommandLine(FromUtf8(entry.commandline))) + "\nMimeType=";
    for (const std::string& type : entry.types) text += type + ";";
    text +=
        "\nNoDisplay=true\nTerminal=false\n" + std::string(kCommandKey) + Escape(entry.commandline) + "\n";
    std::error_code error;
    // The error is not examined here: if the folder is still missing, the save fails and the
    // method answers false.
    std::filesystem::create_directories(dataHome_ + "/applications", error);
    return SaveFileAtomically(path, text, 0644) == 0;
}

// The type must match a listed one exactly, including case.
std::u16string DesktopFileClasses::VerbCommand(std::u16string_view fileClass, std::u16string_view verb) {
    Entry entry;
    if (!ReadEntry(EntryPath(verb), entry)) return {};
    const std::string type = ToUtf8(fileClass);
    if (std::find(entry.types.begin(), entry.types.end(), type) == entry.types.end()) return {};
    return FromUtf8(entry.commandline);
}

bool DesktopFileClasses::HasVerbs(std::u16string_view fileClass) {
    const std::string type = ToUtf8(fileClass);
    const std::string prefix = "codrovan-" + NamePart(FromUtf8(program_)) + "-";
    std::error_code error;
    // A missing applications folder sets error, so the loop does not run and the answer is false.
    for (std::filesystem::directory_iterator it(dataHome_ + "/applications", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".desktop")) continue;
        Entry entry;
        if (ReadEntry(it->path().string(), entry) &&
            std::find(entry.types.begin(), entry.types.end(), type) != entry.types.end())
            return true;
    }
    return false;
}

bool DesktopFileClasses::SetVerbCommand(std::u16string_view fileClass, std::u16string_view verb,
                                        std::u16string_view commandline) {
    // A command of blanks alone has no arguments and would give an empty Exec line.
    if (fileClass.empty() || SplitCommandLine(commandline).empty()) return false;
    const std::string path = EntryPath(verb);
    Entry entry;
    // The result may be ignored: without a file entry stays empty and a new one begins, otherwise
    // the types already listed are carried over.
    ReadEntry(path, entry);
    // One entry per verb: the command written last is the one every listed type runs.
    entry.commandline = ToUtf8(commandline);
    const std::string type = ToUtf8(fileClass);
    if (std::find(entry.types.begin(), entry.types.end(), type) == entry.types.end())
        entry.types.push_back(type);
    return WriteEntry(path, verb, entry);
}

// False when the entry or the type in it is missing, and also when the removal or rewrite fails.
bool DesktopFileClasses::DeleteVerb(std::u16string_view fileClass, std::u16string_view verb) {
    const std::string path = EntryPath(verb);
    Entry entry;
    if (!ReadEntry(path, entry)) return false;
    const auto at = std::find(entry.types.begin(), entry.types.end(), ToUtf8(fileClass));
    if (at == entry.types.end()) return false;
    entry.types.erase(at);
    if (entry.types.empty()) return ::unlink(path.c_str()) == 0;
    return WriteEntry(path, verb, entry);
}

}  // namespace codrovan
