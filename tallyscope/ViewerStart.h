#pragma once
// The start of the viewer: its command line read into the program-wide values, the
// "DisplayCharts" option, the command-line help, and the modes that run without the main window
// (edit a database header, convert a database to XML).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {
class MTX2XML;
class SettingsStore;
class UserPrompts;

namespace ViewerCommandLine {

// The splitting of one command-line text into arguments: blanks and tabs separate them, a double
// quote opens a quoted argument whose doubled quotes stand for one (a quote without its closing
// partner gives an empty argument and the scan goes on after it); when `maximumCount` arguments
// are found, the rest of the text from the next argument on is one last argument, unsplit.
// Element 0 is empty; `positions` gets the 1-based start of each argument (element 0: 0).
std::vector<std::u16string> SplitCommandLine(std::u16string_view text, int32_t maximumCount,
                                             std::vector<int32_t>& positions);
// The arguments of the process as the splitting would give them: element 0 the program, then the
// arguments, the one after `maximumCount` and all that follow joined by blanks into one.
std::vector<std::u16string> GetCommandLineArgs(const std::vector<std::u16string>& argv, int32_t maximumCount);
// The command line as one text for messages: the arguments joined by blanks, those holding a
// blank, a tab or a quote (or empty) in double quotes with their quotes doubled.
std::u16string CommandLineText(const std::vector<std::u16string>& argv);

// The two-column help window's lines; a line with tabbed false has one column.
struct HelpLine {
    std::u16string first;
    std::u16string second;
    bool tabbed = false;
    bool operator==(const HelpLine&) const = default;
};
std::vector<HelpLine> HelpLines();
// "Tallyscope Viewer v4.2 command line options".
std::u16string HelpTitle();

}  // namespace ViewerCommandLine

struct ViewerStart {
    bool DisplayCharts = true;
    std::u16string DatabaseFile;  // absolute; empty when none was named
    std::u16string XmlFile;       // absolute; empty when none was named
    bool EditMode = false;        // "/EDIT"
    bool SaveXml = false;         // "/SAVEXML", "/SAVEXMLDEL", "/SAVEXMLDELS"
    bool DeleteDatabase = false;  // "/SAVEXMLDEL", "/SAVEXMLDELS"
    bool SilentMode = false;      // "/SAVEXMLDELS"
    bool ShowHelp = false;        // "/?": the help, and the program ends
    std::u16string CommandLine;   // the whole command line, for messages

    // Reads the option from the viewer's settings (section "Options", any number but 0 means
    // on, a missing or unreadable value -1) and the arguments (those after the program's name):
    // the first two that are no switch are the database and the XML file, made absolute against
    // currentFolder; switches compare without case and set what they name, a later one never
    // clearing an earlier one; "/?" stops the reading. On Windows every "/" word is a switch;
    // here an absolute path starts so too, so the viewer's switches and any other "/" word
    // without a further "/" that names no file are switches, everything else a file name.
    static ViewerStart Parse(const std::vector<std::u16string>& arguments,
                             const std::u16string& currentFolder, const SettingsStore& settings);

    enum class Mode { Help, Edit, SaveXml, MainWindow };
    // "/?" first, then "/EDIT" (which wins over the XML switches), then the XML switches.
    Mode ChosenMode() const;
};

// The "/EDIT" mode: a warning for an empty path ("Missing file name parameter: " and the command
// line) or a missing file ("File not found: "), else the header editor (`display`). True when the
// editor saved the header.
bool EditDatabaseFromCommandLine(const std::u16string& path, const std::u16string& commandLine,
                                 const std::function<bool(const std::u16string&)>& display,
                                 UserPrompts& prompts);

// The XML modes: the export of DatabaseFile (XmlFile may come back as the name written), then,
// on success, "Metrics saved to " unless silent, and the database to the Trash when asked. A failed
// export has told its reason and leaves the database where it is. True when the XML was written
// and, when asked, the database went to the Trash; a database that could not go is told.
bool SaveXmlFromCommandLine(ViewerStart& start, MTX2XML& exporter, UserPrompts& prompts);

// The program's help file: "dazavaz.chm" in the program's folder (the analyzer's, which both
// programs share), or in "../help" when the program runs in its development environment.
std::u16string ViewerHelpFile(const std::u16string& programFolder, bool inIDE);

}  // namespace codrovan
