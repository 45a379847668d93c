/*
 * Turns the program's file types into desktop registrations. FileTypes builds the table of types
 * and commands, and RegisterAssociations hands it to the dialog. RegisteredTypes later reduces the
 * same table to the commands that the class registrations hold word for word, and
 * ProjectRegistrations passes the result to Replace. Replace writes the MIME package and the
 * desktop entries, deletes stale entries, rewrites the defaults list and refreshes the caches, in
 * that order. MimeType ties the package, the entries and the defaults together, so its names must
 * stay stable between runs.
 */
#include "startup/FileAssociations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/DesktopFileClasses.h"
#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/RegularFile.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Registry.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The apostrophe passes unchanged, which is enough here because the attributes built with this
// text stand in double quotes.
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

// Makes one level at a time, since mkdir creates no parents: "/a/b" tries "/a", then "/a/b". A
// level that is already there counts as made, and an empty path succeeds without doing anything.
bool MakeFolders(const std::string& path) {
    std::string current;
    size_t start = 0;
    while (start < path.size()) {
        // Searching from start + 1 steps over the slash at start; without it the same slash would
        // be found again and the loop would not advance.
        size_t end = path.find('/', start + 1);
        if (end == std::string::npos) end = path.size();
        current = path.substr(0, end);
        if (!current.empty() && ::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST) return false;
        start = end;
    }
    return true;
}

// This prefix is how our own types are recognised, both in old desktop entries and in
// mimeapps.list. MimeType spells out the same text, so the two must change together.
constexpr std::string_view kOwnTypePrefix = "application/x-codrovan-";

// Whether a desktop entry lists MIME types, and only those of our own package.
bool OpensOnlyOwnTypes(const std::string& desktop) {
    // The newline in the search text ties the key to the start of a line, so a key on the very
    // first line is not found. The 10 added below is the length of this search text.
    size_t at = desktop.find("\nMimeType=");
    if (at == std::string::npos) return false;
    at += 10;
    std::string_view list(desktop.data() + at, desktop.find('\n', at) == std::string::npos
                                                   ? desktop.size() - at
                                                   : desktop.find('\n', at) - at);
    // Stays false for a list without a single type, so an entry with an empty MimeType line is not
    // taken for ours.
    bool any = false;
    while (!list.empty()) {
        // The list "application/x-codrovan-vbp;text/plain;" fails at its second item. The empty
        // piece that can follow a last semicolon is skipped and does not count as a foreign type.
        size_t end = list.find(';');
        std::string_view type = list.substr(0, end);
        if (!type.empty()) {
            if (!type.starts_with(kOwnTypePrefix)) return false;
            any = true;
        }
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return any;
}

// The command that opens a type on a double click: the default verb when the type has it, else
// its first command.
const FileTypeEntry::Verb* DefaultCommand(const FileTypeEntry& type) {
    // A verb needs both a name and a program. FileTypes leaves the command vector empty when the
    // program's file is missing, so the size is tested before element 0 is read.
    auto usable = [](const FileTypeEntry::Verb& verb) {
        return !verb.name.empty() && !verb.command.empty() && !verb.command[0].empty();
    };
    // A default verb that is missing from the type or not usable is no error; the search goes on
    // with the first usable command.
    if (!type.defaultVerb.empty()) {
        if (usable(type.verb) &&
            TextView::LowerAscii(type.verb.name) == TextView::LowerAscii(type.defaultVerb))
            return &type.verb;
        for (const FileTypeEntry::Verb& verb : type.additionalVerbs)
            if (usable(verb) && TextView::LowerAscii(verb.name) == TextView::LowerAscii(type.defaultVerb))
                return &verb;
    }
    if (usable(type.verb)) return &type.verb;
    for (const FileTypeEntry::Verb& verb : type.additionalVerbs)
        if (usable(verb)) return &verb;
    // On null, Replace puts no default for the type in its map, which also drops an earlier
    // default line of that type.
    return nullptr;
}

// Rewrites the "[Default Applications]" group of a mimeapps.list: our types' lines become
// `defaults`, every other line stays as it was.
bool WriteDefaults(const std::string& path, const std::map<std::string, std::string>& defaults) {
    std::string old;
    // A list that exists but cannot be read is left alone: rewriting it from nothing would drop
    // every other program's defaults.
    if (const int error = RegularFile::Read(path, old); error != 0 && error != ENOENT) return false;
    std::vector<std::string> lines;
    {
        // getline strips the line ends and the loop below adds one to each line it keeps, so a
        // last line without a line end gains one.
        std::istringstream in(old);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    std::string result;
    bool inDefaults = false, sawDefaults = false;
    // The map yields the types in sorted order, so the same set of defaults gives the same text on
    // each run. The comparison with the old text further down depends on that.
    auto addOurs = [&] {
        for (const auto& [type, entry] : defaults) result += type + "=" + entry + ";\n";
    };
    for (const std::string& line : lines) {
        if (line.starts_with("[")) {
            // Our lines go to the end of the group, just before the next header. A blank line that
            // closed the group therefore ends up above them, and a second run produces the same
            // text again.
            if (inDefaults) addOurs();
            inDefaults = line == "[Default Applications]";
            sawDefaults = sawDefaults || inDefaults;
        } else if (inDefaults && line.starts_with(kOwnTypePrefix)) {
            continue;
        }
        result += line + "\n";
    }
    // When the group is the last one in the file, no later header triggers the addition, so it is
    // done here.
    if (inDefaults) addOurs();
    // A missing group is added only when there is something to put into it; clearing the defaults
    // must not leave an empty group behind.
    if (!sawDefaults && !defaults.empty()) {
        if (!result.empty() && !result.ends_with("\n\n")) result += "\n";
        result += "[Default Applications]\n";
        addOurs();
    }
    // An unchanged list is not written again and counts as success.
    if (result == old) return true;
    return SaveFileAtomically(path, result, 0644) == 0;
}

// The desktop notices new types and entries once its caches are rebuilt; without the tools it
// finds them on its next scan.
void RefreshCaches(const std::string& dataHome) {
    // The results of both starts are ignored, so a tool that cannot be started does not change
    // what Register or Replace returns.
    TheHost().TheLauncher().Start({"update-mime-database", dataHome + "/mime"});
    TheHost().TheLauncher().Start({"update-desktop-database", dataHome + "/applications"});
}

}  // namespace

// The name is made from the program's base name and the verb name; the arguments take no part.
// Commands of one program that differ only in their arguments therefore need different verb names
// to get files of their own.
std::string FreedesktopAssociations::DesktopFileName(const FileTypeEntry::Verb& verb) {
    std::u16string program = verb.command.empty() ? std::u16string() : Filename::GetBaseName(verb.command[0]);
    return DesktopFileClasses::EntryFileName(program, verb.name);
}

// RegisteredTypes compares this text with the registered command line character by character. Any
// change to the quoting or spacing here makes existing registrations stop matching.
std::u16string FreedesktopAssociations::CommandLine(const std::vector<std::u16string>& command) {
    std::u16string line;
    for (size_t i = 0; i < command.size(); ++i) {
        if (i == 0) {
            line = u"\"" + command[0] + u"\"";
            continue;
        }
        std::u16string argument = command[i];
        // The quoted form is four characters long, so the search resumes behind it; resuming
        // earlier would find the new "%1" again and never end. For "/IMPORT:%1" the match is at 8,
        // the result is /IMPORT:"%1", and the search goes on at 12.
        for (size_t at = argument.find(u"%1"); at != std::u16string::npos; at = argument.find(u"%1", at + 4))
            argument.replace(at, 2, u"\"%1\"");
        line += u" " + argument;
    }
    return line;
}

std::string FreedesktopAssociations::DefaultDataHome() {
    return UserDirs::DataHome();
}

std::string FreedesktopAssociations::MimeType(const std::u16string& extension) {
    return "application/x-codrovan-" + DesktopFileClasses::NamePart(extension);
}

std::string FreedesktopAssociations::ExecLine(const std::vector<std::u16string>& command) {
    return DesktopFileClasses::ExecLine(command);
}

// Stops at the first failure and leaves the files saved before it in place. In that case the list
// in written is incomplete, so it must not be used to decide what is stale.
bool FreedesktopAssociations::Write(const std::vector<FileTypeEntry>& types,
                                    std::vector<std::string>* written) {
    const std::string mimeFolder = dataHome_ + "/mime";
    const std::string applications = dataHome_ + "/applications";
    if (!MakeFolders(mimeFolder + "/packages") || !MakeFolders(applications)) return false;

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
        // Entries are matched by their whole command, arguments included. A command met again adds
        // its type to the existing entry, which keeps the verb name it was first given.
        for (Entry& entry : entries)
            if (entry.command == verb.command) {
                // Each type once.
                for (const std::string& listed : entry.mimeTypes)
                    if (listed == mimeType) return;
                entry.mimeTypes.push_back(mimeType);
                return;
            }
        entries.push_back({verb.name, verb.command, {mimeType}});
    };
    for (const FileTypeEntry& type : types) {
        std::string mimeType = MimeType(type.extension);
        // A type without a description is labelled by its extension, for example ".sln file".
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
    if (SaveFileAtomically(mimeFolder + "/packages/codrovan.xml", xml, 0644) != 0) return false;

    for (const Entry& entry : entries) {
        // With the base name "tallyscope" and the verb "Edit" the entry is shown as "Tallyscope:
        // Edit". The cast matters for names beginning with a non-ASCII letter: a negative value
        // passed to toupper is undefined.
        std::u16string program = Filename::GetBaseName(entry.command[0]);
        std::string name = ToUtf8(program.empty() ? entry.verb : program);
        if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        std::string desktop = "[Desktop Entry]\nType=Application\nName=" +
                              DesktopFileClasses::EscapeValue(name + ": " + ToUtf8(entry.verb)) +
                              "\nExec=" + ExecLine(entry.command) + "\nMimeType=";
        // Replace recognises the entry in later runs by this line, so it must begin on a line of
        // its own and list no type outside our prefix.
        for (const std::string& mimeType : entry.mimeTypes) desktop += mimeType + ";";
        // NoDisplay keeps the entry out of the application menus while it can still be used to
        // open files.
        desktop += "\nNoDisplay=true\nTerminal=false\n";
        std::string file = applications + "/" + DesktopFileName({entry.verb, entry.command});
        if (SaveFileAtomically(file, desktop, 0644) != 0) return false;
        // Recorded only once the file is saved. Replace compares this text with the paths its
        // folder scan yields, so both must join folder and name in the same way.
        if (written) written->push_back(file);
    }
    return true;
}

// Adds or overwrites entries but deletes none and leaves mimeapps.list untouched; Replace is the
// call that also takes old entries away.
bool FreedesktopAssociations::Register(const std::vector<FileTypeEntry>& types) {
    if (!Write(types, nullptr)) return false;
    RefreshCaches(dataHome_);
    return true;
}

bool FreedesktopAssociations::Replace(const std::vector<FileTypeEntry>& types,
                                      const std::string& configHome) {
    namespace fs = std::filesystem;
    const std::string applications = dataHome_ + "/applications";
    std::vector<std::string> written;
    bool ok = true;
    // Write is not called for an empty list, as it would save a package without types. A failure
    // to remove the old package is ignored.
    if (!types.empty()) {
        ok = Write(types, &written);
    } else {
        std::error_code error;
        fs::remove(dataHome_ + "/mime/packages/codrovan.xml", error);
    }
    // Our earlier entries: named like ours and opening nothing but types of our own package.
    std::error_code error;
    // The scan is skipped when writing failed, because entries that are still wanted could be
    // missing from written and would be deleted. With the error code, a missing folder ends the
    // loop instead of throwing.
    for (fs::directory_iterator it(applications, error), end; ok && !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("codrovan-") || !name.ends_with(".desktop")) continue;
        const std::string path = it->path().string();
        if (std::find(written.begin(), written.end(), path) != written.end()) continue;
        std::string desktop;
        // An entry that cannot be read is kept, since nothing then shows that it is ours. The file
        // name alone is not enough either; its types decide.
        if (RegularFile::Read(path, desktop) == 0 && OpensOnlyOwnTypes(desktop)) ::unlink(path.c_str());
    }
    // An empty configHome leaves the defaults as they are. With no types the map stays empty, and
    // WriteDefaults then only removes our old lines.
    if (ok && !configHome.empty()) {
        std::map<std::string, std::string> defaults;
        for (const FileTypeEntry& type : types)
            if (const FileTypeEntry::Verb* verb = DefaultCommand(type))
                defaults[MimeType(type.extension)] = DesktopFileName(*verb);
        ok = MakeFolders(configHome) && WriteDefaults(configHome + "/mimeapps.list", defaults);
    }
    // Runs after a failure too, since files may have been written or deleted before it.
    RefreshCaches(dataHome_);
    return ok;
}

namespace Init {

std::u16string ViewerPath(const Environment& environment) {
    return Filename::GetAbsolutePath(environment.programFolder, u"tallyscope");
}

std::vector<FileTypeEntry> FileTypes(const Environment& environment) {
    const std::u16string& program = environment.programPath;
    // When the program's file is missing, open and install stay empty vectors. The types are still
    // listed, and the code that uses a verb skips one without a command.
    bool haveProgram = !program.empty() && Filename::FileExists(program);
    std::vector<std::u16string> open, install;
    if (haveProgram) {
        open = {program, u"%1"};
        // The path is part of the switch itself. ParseTokens splits the argument at its first
        // colon and hands what follows to Import.
        install = {program, u"/IMPORT:%1"};
    }
    std::u16string viewer = ViewerPath(environment);
    std::vector<std::u16string> viewOpen, viewEdit, viewXML;
    if (Filename::FileExists(viewer)) {
        viewOpen = {viewer, u"%1"};
        viewEdit = {viewer, u"%1", u"/EDIT"};
        viewXML = {viewer, u"%1", u"/SAVEXML"};
    } else {
        // The viewer's path also serves as the icon file of the mtx type, so it is cleared along
        // with the commands.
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
                     u"Super Project Definition",
                     u"",
                     {}});
    types.push_back(
        {u"sud", u"Codrovan.SCv.Data", {u"Open", open}, icons, 5, u"", u"Super Project Data", u"", {}});
    // This type has no verb. Write still gives it a MIME type but no desktop entry, and
    // RegisteredTypes leaves it out because it has no command to match.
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

// The dialog must have the types before either of the closing calls, since both work on what was
// added.
void RegisterAssociations(bool Auto, bool ShowAutoOption, Associate& dialog, const Environment& environment) {
    for (const FileTypeEntry& type : FileTypes(environment)) dialog.AddFiletype(type);
    dialog.AutoVerifyVisible(ShowAutoOption);
    if (Auto)
        dialog.AutoAssociate();
    else
        dialog.ShowModal();
}

// B is handed on inverted: true means that the automatic option is not offered.
void AssociateFiles(bool Auto, bool B, Associate& dialog, const Environment& environment) {
    RegisterAssociations(Auto, !B, dialog, environment);
}

std::vector<FileTypeEntry> RegisteredTypes(const Environment& environment) {
    constexpr RootKey HKCR = RootKey::HKEY_CLASSES_ROOT;
    std::vector<FileTypeEntry> result;
    for (const FileTypeEntry& type : FileTypes(environment)) {
        // The extension's key names the class, and the class holds the commands. For "sud"
        // registered as in FileTypes, ".sud" gives "Codrovan.SCv.Data", and the command is then
        // read from "Codrovan.SCv.Data\shell\Open\command".
        const std::u16string fileClass = Registry::GetKeyDefaultValue(u"." + type.extension, HKCR);
        if (fileClass.empty()) continue;
        std::vector<FileTypeEntry::Verb> kept;
        auto keep = [&](const FileTypeEntry::Verb& verb) {
            if (verb.name.empty() || verb.command.empty() || verb.command[0].empty()) return;
            const std::u16string registered =
                Registry::GetKeyDefaultValue(fileClass + u"\\shell\\" + verb.name + u"\\command", HKCR);
            // The match is exact, so another program's command, or our own under a different path,
            // is not kept. CommandLine is never empty for a verb that gets this far, so an empty
            // registration cannot match.
            if (registered == FreedesktopAssociations::CommandLine(verb.command)) kept.push_back(verb);
        };
        keep(type.verb);
        for (const FileTypeEntry::Verb& verb : type.additionalVerbs) keep(verb);
        if (kept.empty()) continue;
        FileTypeEntry entry = type;
        // The class found in the registration replaces the one in the table, which may be empty or
        // differ from it.
        entry.className = fileClass;
        // The first command kept moves up to be the main verb. If only "Edit" of the mtx type is
        // registered, it becomes the verb and the additional list is empty; kept has at least one
        // element here, so begin() + 1 is valid.
        entry.verb = kept.front();
        entry.additionalVerbs.assign(kept.begin() + 1, kept.end());
        result.push_back(std::move(entry));
    }
    return result;
}

bool ProjectRegistrations(const Environment& environment, FreedesktopAssociations& writer,
                          const std::string& configHome) {
    // An empty list is a normal outcome: Replace then removes the package, our entries and, when
    // configHome is given, our default lines.
    return writer.Replace(RegisteredTypes(environment), configHome);
}

}  // namespace Init
}  // namespace codrovan
