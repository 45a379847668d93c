#include "analysis/startup/FileAssociations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/Filename.h"
#include "common/TextView.h"
#include "platform/Launcher.h"
#include "platform/Utf.h"

namespace codrovan {

namespace {

std::string XmlEscape(const std::string& text) {
    std::string result;
    for (char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            default:
                result += c;
        }
    }
    return result;
}

// A value of a desktop entry: backslashes, line breaks and tabs escaped.
std::string DesktopValue(const std::string& text) {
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

bool MakeFolders(const std::string& path) {
    std::string current;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start + 1);
        if (end == std::string::npos) end = path.size();
        current = path.substr(0, end);
        if (!current.empty() && ::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
        start = end;
    }
    return true;
}

// Writes a file through a temporary file renamed over it, so a reader never sees half of it.
bool WriteFileAtomically(const std::string& path, const std::string& contents) {
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    size_t written = 0;
    while (ok && written < contents.size()) {
        ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

std::string FileSafe(const std::u16string& text) {
    std::string result;
    for (char c : ToUtf8(TextView::LowerAscii(text)))
        result += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-';
    return result;
}

}  // namespace

std::string FreedesktopAssociations::DefaultDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "") + "/.local/share";
}

std::string FreedesktopAssociations::MimeType(const std::u16string& extension) {
    return "application/x-codrovan-" + FileSafe(extension);
}

std::string FreedesktopAssociations::ExecLine(const std::vector<std::u16string>& command) {
    std::string line;
    for (const std::u16string& argument : command) {
        std::string text = ToUtf8(argument);
        std::string out;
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
            if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos)
                needsQuotes = true;
            if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
            out += c;
        }
        if (!line.empty()) line += ' ';
        line += needsQuotes ? "\"" + out + "\"" : out;
    }
    return DesktopValue(line);
}

bool FreedesktopAssociations::Register(const std::vector<FileTypeEntry>& types) {
    const std::string mimeFolder = dataHome_ + "/mime";
    const std::string applications = dataHome_ + "/applications";
    const bool ownTypes = !standardTypes_;
    if ((ownTypes && !MakeFolders(mimeFolder + "/packages")) || !MakeFolders(applications)) return false;

    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    // One desktop entry per command, listing every type it opens, in the order first met.
    struct Entry {
        std::u16string verb;
        std::vector<std::u16string> command;
        std::vector<std::string> mimeTypes;
    };
    std::vector<Entry> entries;
    auto addCommand = [&](const FileTypeEntry::Verb& verb, const std::string& mimeType) {
        if (verb.name.empty() || verb.command.empty() || verb.command[0].empty()) return;
        for (Entry& entry : entries)
            if (entry.command == verb.command) {
                // Standard types are shared by several extensions (xls, xlt and xla).
                for (const std::string& listed : entry.mimeTypes)
                    if (listed == mimeType) return;
                entry.mimeTypes.push_back(mimeType);
                return;
            }
        entries.push_back({verb.name, verb.command, {mimeType}});
    };
    for (const FileTypeEntry& type : types) {
        std::string mimeType = ownTypes ? MimeType(type.extension) : standardTypes_(type.extension);
        std::u16string comment =
            !type.description.empty() ? type.description : u"." + type.extension + u" file";
        xml += "  <mime-type type=\"" + mimeType + "\">\n";
        xml += "    <comment>" + XmlEscape(ToUtf8(comment)) + "</comment>\n";
        xml += "    <glob pattern=\"*." + XmlEscape(ToUtf8(TextView::LowerAscii(type.extension))) + "\"/>\n";
        xml += "  </mime-type>\n";
        addCommand(type.verb, mimeType);
        for (const FileTypeEntry::Verb& verb : type.additionalVerbs) addCommand(verb, mimeType);
    }
    xml += "</mime-info>\n";
    if (ownTypes && !WriteFileAtomically(mimeFolder + "/packages/codrovan.xml", xml)) return false;

    for (const Entry& entry : entries) {
        std::u16string program = Filename::GetBaseName(entry.command[0]);
        std::string name = ToUtf8(program.empty() ? entry.verb : program);
        if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        std::string desktop =
            "[Desktop Entry]\nType=Application\nName=" + DesktopValue(name + ": " + ToUtf8(entry.verb)) +
            "\nExec=" + ExecLine(entry.command) + "\nMimeType=";
        for (const std::string& mimeType : entry.mimeTypes) desktop += mimeType + ";";
        desktop += "\nNoDisplay=true\nTerminal=false\n";
        std::string file =
            applications + "/codrovan-" + FileSafe(program) + "-" + FileSafe(entry.verb) + ".desktop";
        if (!WriteFileAtomically(file, desktop)) return false;
    }
    // The desktop notices new types and entries once its caches are rebuilt; without the tools
    // it finds them on its next scan.
    if (ownTypes) Launcher::Current().Start({"update-mime-database", mimeFolder});
    Launcher::Current().Start({"update-desktop-database", applications});
    return true;
}

void FreedesktopAssociate::AutoAssociate() {
    std::vector<FileTypeEntry> chosen;
    for (const FileTypeEntry& type : types_)
        if (autoExtensions_.count(type.extension)) chosen.push_back(type);
    if (!chosen.empty()) writer_.Register(chosen);
}

namespace Init {

std::u16string ViewerPath(const Environment& environment) {
    return Filename::GetAbsolutePath(environment.programFolder, u"tallyscope");
}

std::vector<FileTypeEntry> FileTypes(const Environment& environment) {
    const std::u16string& program = environment.programPath;
    bool haveProgram = !program.empty() && Filename::FileExists(program);
    std::vector<std::u16string> open, install;
    if (haveProgram) {
        open = {program, u"%1"};
        install = {program, u"/IMPORT:%1"};
    }
    std::u16string viewer = ViewerPath(environment);
    std::vector<std::u16string> viewOpen, viewEdit, viewXML;
    if (Filename::FileExists(viewer)) {
        viewOpen = {viewer, u"%1"};
        viewEdit = {viewer, u"%1", u"/EDIT"};
        viewXML = {viewer, u"%1", u"/SAVEXML"};
    } else {
        viewer.clear();
    }
    std::u16string icons = haveProgram ? program : std::u16string();
    std::vector<FileTypeEntry> types;
    for (const char16_t* extension : {u"vbp", u"vbg", u"vbproj", u"vbdproj", u"sln", u"mak", u"ebp"})
        types.push_back({extension, u"", {u"Analyze", open}, u"", -1, u"", u"", u"", {}});
    types.push_back(
        {u"std", u"Codrovan.STD", {u"Install", install}, icons, 4, u"", u"Namewarden standard", u"", {}});
    types.push_back(
        {u"flt", u"Codrovan.FLT", {u"Install", install}, icons, 6, u"", u"Codrovan problem filter", u"", {}});
    types.push_back({u"sup",
                     u"Codrovan.SCv.Definition",
                     {u"Open", open},
                     icons,
                     2,
                     u"",
                     u"Super Dazavaz Definition",
                     u"",
                     {}});
    types.push_back(
        {u"sud", u"Codrovan.SCv.Data", {u"Open", open}, icons, 5, u"", u"Super Dazavaz Data", u"", {}});
    types.push_back({u"vbadoc",
                     u"Codrovan.VBADOC",
                     {},
                     u"",
                     -1,
                     u"Analyze the associated .vbp file with Codrovan.",
                     u"Codrovan VBA document",
                     u"",
                     {}});
    types.push_back({u"mtx",
                     u"Tallyscope.MTX",
                     {u"Open", viewOpen},
                     viewer,
                     2,
                     u"",
                     u"Tallyscope Database",
                     u"",
                     {{u"Edit", viewEdit}, {u"Convert XML", viewXML}}});
    return types;
}

void RegisterAssociations(bool Auto, bool ShowAutoOption, Associate& dialog, const Environment& environment) {
    for (const FileTypeEntry& type : FileTypes(environment)) dialog.AddFiletype(type);
    dialog.AutoVerifyVisible(ShowAutoOption);
    if (Auto)
        dialog.AutoAssociate();
    else
        dialog.ShowModal();
}

void AssociateFiles(bool Auto, bool B, Associate& dialog, const Environment& environment) {
    RegisterAssociations(Auto, !B, dialog, environment);
}

}  // namespace Init
}  // namespace codrovan
