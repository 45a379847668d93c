#pragma once
// The exporter's command line: plugvale [input [outdir]] [/A|/E|/M:"macro.cvm"] [/Q], and "/?".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plugvale/ExporterState.h"

namespace codrovan::ExporterCommandLine {

enum class Outcome { Continue, ShowUsage };

// Splits a command line into its tokens: runs of characters other than blank and double quote,
// each optionally followed by one quoted part that may hold blanks (an unclosed quote runs to
// the end).
std::vector<std::u16string> Tokens(std::u16string_view commandLine);

// Reads the tokens into the state and the main window's input and output controls. A token
// starting with "/" is a switch unless it is a path: a name holding a further "/" before any
// ":", or an unknown name that names an existing file or folder. Unknown switches are ignored;
// the last action switch wins; "/?" stops at once with ShowUsage. The first other token is the
// input (an installed application's name, else a document resolved against currentFolder), the
// second the output folder.
Outcome ParseArguments(const std::vector<std::u16string>& tokens, const std::u16string& currentFolder,
                       ExporterState& state, MainFormModel& form);
// The same for a command line given as one text.
Outcome ParseCommandLine(std::u16string_view commandLine, const std::u16string& currentFolder,
                         ExporterState& state, MainFormModel& form);

// The lines of the usage box: a plain line has an empty second part unless tabbed is set.
struct UsageLine {
    std::u16string first;
    std::u16string second;
    bool tabbed = false;
};
// The applications are those that can be connected to; without any, the input is a document only.
std::vector<UsageLine> UsageLines(const std::vector<std::u16string>& applications);
// The title of the usage box.
std::u16string UsageTitle();

}  // namespace codrovan::ExporterCommandLine

namespace codrovan::Exporter {

inline constexpr std::u16string_view kProgramTitle = u"Plugvale";
// "v3.0", with the revision "v3.0.00".
std::u16string VersionText(bool withRevision);
// The main window's caption: "Plugvale v3.0".
std::u16string MainWindowCaption();

// An error number for messages: "#" and the decimal number from 0 to 8191, else "&h" and the
// number in upper-case hexadecimal (COM and Office codes).
std::u16string ErrorNumberText(std::int32_t number);
// The critical box when the main window cannot be shown; start-up goes on after it.
std::u16string ShowingMainFormError(std::int32_t number, std::u16string_view description);

}  // namespace codrovan::Exporter
