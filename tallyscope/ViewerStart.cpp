/*
 * Turns the command line into start options and carries out the runs that need no main window. The
 * ViewerCommandLine functions split and rebuild command lines and hold the help text. Parse sorts
 * arguments into switches and files by IsSwitch, and ChosenMode then settles which of the
 * requested modes wins. The edit and save functions work on paths Parse has already made absolute,
 * report failures through UserPrompts and return false for them.
 */
#include "tallyscope/ViewerStart.h"

#include <sys/stat.h>

#include <charconv>

#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tallyscope/General.h"
#include "tallyscope/MTX2XML.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// A leading slash can also begin an absolute path. Known switches match in any case, even if a
// file of that name exists. Other words count as switches only with no second slash and no file
// found there, so "/FOO" is normally a switch while "/data/a.mtx" is a file.
bool IsSwitch(const std::u16string& argument, const std::u16string& currentFolder) {
    if (!argument.starts_with(u'/')) return false;
    const std::u16string upper = TextView::Upper(argument);
    for (std::u16string_view known : {u"/EDIT", u"/SAVEXML", u"/SAVEXMLDEL", u"/SAVEXMLDELS", u"/?"})
        if (upper == known) return true;
    struct stat info {};
    return argument.find(u'/', 1) == std::u16string::npos &&
           ::stat(ToUtf8(Filename::GetAbsolutePath(currentFolder, argument)).c_str(), &info) != 0;
}

std::u16string Quoted(std::u16string_view text) {
    return u"\"" + std::u16string(text) + u"\"";
}

}  // namespace

namespace ViewerCommandLine {

// Entry 0 is an empty argument at position 0, so real arguments start at index 1 and their
// positions are 1-based. Text beyond maximumCount arguments is kept unsplit in one extra entry: "a
// b c" with a maximum of 1 gives "", "a", "b c" at positions 0, 1, 3.
std::vector<std::u16string> SplitCommandLine(std::u16string_view text, int32_t maximumCount,
                                             std::vector<int32_t>& positions) {
    std::vector<std::u16string> arguments(1);
    positions.assign(1, 0);
    int32_t count = 0;
    bool inArgument = false;
    size_t i = 0;
    auto start = [&](size_t at) {
        ++count;
        positions.push_back(static_cast<int32_t>(at + 1));
        arguments.emplace_back();
    };
    while (i < text.size()) {
        const char16_t c = text[i];
        // A quote opens a quoted argument only where a new argument may start; inside a word it is
        // an ordinary character, so a"b stays one argument with its quote.
        if (c == u'"' && !inArgument) {
            if (count >= maximumCount) break;
            start(i);
            std::u16string quoted;
            size_t j = i + 1;
            bool closed = false;
            while (j < text.size()) {
                if (text[j] == u'"') {
                    // A doubled quote inside quotes stands for one quote character and does not
                    // close the argument.
                    if (j + 1 < text.size() && text[j + 1] == u'"') {
                        quoted += u'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                quoted += text[j++];
            }
            if (closed) {
                arguments.back() = std::move(quoted);
                // inArgument is still false here, so text directly after the closing quote begins
                // another argument.
                i = j + 1;
            } else {
                i += 1;  // the argument stays empty; the words after the quote are read as usual
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            inArgument = false;
            ++i;
            continue;
        }
        if (!inArgument) {
            if (count >= maximumCount) break;
            start(i);
            inArgument = true;
        }
        arguments.back() += c;
        ++i;
    }
    // Text is left over only when the maximum stopped the loop; i then stands at the first
    // character of the next argument, its opening quote included.
    if (i < text.size()) {
        positions.push_back(static_cast<int32_t>(i + 1));
        arguments.emplace_back(text.substr(i));
    }
    return arguments;
}

// Gives the same shape as SplitCommandLine from words already split: the program name at index 0,
// then up to maximumCount arguments, then the rest joined by spaces. With a maximum of 1, p a b c
// becomes p, a, "b c".
std::vector<std::u16string> GetCommandLineArgs(const std::vector<std::u16string>& argv,
                                               int32_t maximumCount) {
    std::vector<std::u16string> arguments;
    arguments.push_back(argv.empty() ? std::u16string() : argv[0]);
    for (size_t i = 1; i < argv.size(); ++i) {
        // The 64-bit sum keeps the largest int32_t maximum from overflowing.
        if (static_cast<int64_t>(i) <= static_cast<int64_t>(maximumCount) + 1)
            arguments.push_back(argv[i]);
        else
            arguments.back() += u" " + argv[i];
    }
    return arguments;
}

// Quotes arguments that are empty or hold a space, tab or quote, and doubles inner quotes, so that
// SplitCommandLine can read the same arguments back.
std::u16string CommandLineText(const std::vector<std::u16string>& argv) {
    std::u16string text;
    for (const std::u16string& argument : argv) {
        if (!text.empty()) text += u' ';
        if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) {
            text += argument;
            continue;
        }
        std::u16string doubled;
        for (char16_t c : argument) {
            doubled += c;
            if (c == u'"') doubled += c;
        }
        text += Quoted(doubled);
    }
    return text;
}

std::vector<HelpLine> HelpLines() {
    const std::u16string program = u"tallyscope";
    const std::u16string a = u" " + Quoted(u"a.mtx");
    const std::u16string b = u" " + Quoted(u"b.xml");
    return {{program, u"Open databases on path", true},
            {},
            {program + a, u"Open a.mtx", true},
            {},
            {program + a + u" /EDIT", u"Edit a.mtx", true},
            {},
            {program + a + u" /SAVEXML" + b, u"Save a.mtx as b.xml", true},
            {program + a + u" /SAVEXMLDEL" + b, u".. and delete a.mtx", true},
            {program + a + u" /SAVEXMLDELS" + b, u".. silently", true},
            {},
            {u"Include filenames in double quotation marks.", u"", false}};
}

std::u16string HelpTitle() {
    return std::u16string(General::kViewerTitle) + u" " + General::VersionText(false) +
           u" command line options";
}

}  // namespace ViewerCommandLine

// Expects the arguments without the program name, which would otherwise be taken as the database
// file.
ViewerStart ViewerStart::Parse(const std::vector<std::u16string>& arguments,
                               const std::u16string& currentFolder, const SettingsStore& settings) {
    ViewerStart start;
    // Charts stay on unless the setting is a number equal to zero. A missing value, or text that
    // is not a number to its last character, such as "0x", leaves -1 in place.
    double option = -1;
    if (const auto value = settings.Read(u"Options", u"DisplayCharts")) {
        const std::string text = ToUtf8(TextView::Trim(*value));
        double parsed = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (result.ec == std::errc() && result.ptr == text.data() + text.size()) option = parsed;
    }
    start.DisplayCharts = option != 0;
    int files = 0;
    for (const std::u16string& argument : arguments) {
        if (!IsSwitch(argument, currentFolder)) {
            // The first file is the database and the second the XML target, wherever switches
            // stand between them; further files are ignored.
            ++files;
            if (files == 1) start.DatabaseFile = Filename::GetAbsolutePath(currentFolder, argument);
            if (files == 2) start.XmlFile = Filename::GetAbsolutePath(currentFolder, argument);
            continue;
        }
        // A switch that matches none of these branches is skipped without a message.
        const std::u16string upper = TextView::Upper(argument);
        if (upper == u"/EDIT") {
            start.EditMode = true;
        } else if (upper == u"/SAVEXML") {
            start.SaveXml = true;
        } else if (upper == u"/SAVEXMLDEL") {
            start.SaveXml = start.DeleteDatabase = true;
        } else if (upper == u"/SAVEXMLDELS") {
            start.SaveXml = start.DeleteDatabase = start.SilentMode = true;
        } else if (upper == u"/?") {
            start.ShowHelp = true;
            break;
        }
    }
    return start;
}

// Switches can be combined, so the order decides: help beats editing, and "/SAVEXML /EDIT" opens
// the editor without saving XML.
ViewerStart::Mode ViewerStart::ChosenMode() const {
    if (ShowHelp) return Mode::Help;
    if (EditMode) return Mode::Edit;
    if (SaveXml) return Mode::SaveXml;
    return Mode::MainWindow;
}

// display is called only for a path that exists, and its result becomes the result of the run.
bool EditDatabaseFromCommandLine(const std::u16string& path, const std::u16string& commandLine,
                                 const std::function<bool(const std::u16string&)>& display,
                                 UserPrompts& prompts) {
    if (path.empty()) {
        prompts.MsgBox(u"Missing file name parameter: \r\n" + commandLine, MsgBoxButtons::vbOKOnly,
                       MsgBoxIcon::vbExclamation, u"");
        return false;
    }
    if (!Filename::FileExists(path)) {
        prompts.MsgBox(u"File not found: " + path, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
        return false;
    }
    return display(path);
}

bool SaveXmlFromCommandLine(ViewerStart& start, MTX2XML& exporter, UserPrompts& prompts) {
    // A failed export returns before the delete step, so the database is moved only after its
    // metrics were saved.
    if (!exporter.SaveMTX2XML(start.DatabaseFile, start.XmlFile, !start.SilentMode)) return false;
    if (!start.SilentMode)
        prompts.MsgBox(u"Metrics saved to " + start.XmlFile, MsgBoxButtons::vbOKOnly,
                       MsgBoxIcon::vbInformation, u"Save metrics as XML");
    // The XML asked for is saved; a database that cannot go to the Trash stays where it was, and
    // the run says so (silent too: on standard error), since the switch asked for both.
    if (start.DeleteDatabase && !Filename::RecycleFile(start.DatabaseFile)) {
        prompts.MsgBox(u"Metrics saved to " + start.XmlFile + u", but the database " + start.DatabaseFile +
                           u" could not be moved to the Trash; it stays where it was.",
                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Save metrics as XML");
        return false;
    }
    return true;
}

std::u16string ViewerHelpFile(const std::u16string& programFolder, bool inIDE) {
    return Filename::GetAbsolutePath(programFolder, inIDE ? u"../help/dazavaz.chm" : u"dazavaz.chm");
}

}  // namespace codrovan
