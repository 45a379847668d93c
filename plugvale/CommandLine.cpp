#include "plugvale/CommandLine.h"

#include <cstdio>
#include <exception>

#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "startup/AppFunctions.h"
#include "vbruntime/Filename.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace ExporterCommandLine {
namespace {

bool IsKnownSwitch(const std::u16string& name) {
    for (std::u16string_view known : {u"A", u"ANALYZE", u"E", u"EXPORT", u"M", u"MACRO", u"Q", u"QUIT", u"?"})
        if (name == known) return true;
    return false;
}

// An absolute path starts with "/" as a switch does; a name that cannot be a switch is a path.
bool IsPath(const std::u16string& token, const std::u16string& currentFolder) {
    const size_t colon = token.find(u':');
    const std::u16string_view head = std::u16string_view(token).substr(0, colon);
    if (head.find(u'/', 1) != std::u16string_view::npos) return true;
    const std::u16string name = TextView::Upper(TextView::Trim(head.substr(1)));
    return !IsKnownSwitch(name) && Filename::PathExists(Filename::GetAbsolutePath(currentFolder, token));
}

}  // namespace

std::vector<std::u16string> Tokens(std::u16string_view commandLine) {
    static const RegExpression token(u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", int(RegExOptions::SingleLine));
    std::vector<std::u16string> tokens;
    std::u16string_view rest = TextView::Trim(commandLine);
    RegExpression::Match match;
    while (!rest.empty() && token.Search(rest, 0, match) && match.ends[0] > 0) {
        tokens.emplace_back(rest.substr(0, size_t(match.ends[0])));
        rest.remove_prefix(size_t(match.ends[0]));
        while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    }
    return tokens;
}

Outcome ParseArguments(const std::vector<std::u16string>& tokens, const std::u16string& currentFolder,
                       ExporterState& state, MainFormModel& form) {
    int position = 0;
    bool inputGiven = false;
    for (const std::u16string& token : tokens) {
        // A statement that fails skips this token and the parse goes on.
        try {
            if (token.starts_with(u'/') && !IsPath(token, currentFolder)) {
                const size_t colon = token.find(u':');
                const std::u16string name =
                    TextView::Upper(TextView::Trim(std::u16string_view(token).substr(0, colon))).substr(1);
                const std::u16string value =
                    colon == std::u16string::npos ? std::u16string() : Text::Unquote(token.substr(colon + 1));
                if (name == u"A" || name == u"ANALYZE") {
                    state.Action = CommandAction::ExportAndAnalyze;
                } else if (name == u"E" || name == u"EXPORT") {
                    state.Action = CommandAction::ExportOnly;
                } else if (name == u"M" || name == u"MACRO") {
                    state.Action = CommandAction::ExportAndRunMacro;
                    state.MacroFile = value;
                } else if (name == u"Q" || name == u"QUIT") {
                    state.QuitWhenDone = true;
                } else if (name == u"?") {
                    return Outcome::ShowUsage;
                }
                continue;
            }
            const std::u16string argument = Text::Unquote(token);
            ++position;
            if (position == 1) {
                inputGiven = true;
                const std::u16string proper = Text::StrConvLocale(argument, StrConvConversion::ProperCase);
                if (form.SelectApplication(proper)) {
                    form.SetVBASource(MainFormModel::Source::ConnectToRunning);
                } else {
                    form.SetFilename(Filename::ResolvePath(currentFolder, argument));
                    form.SetVBASource(MainFormModel::Source::ReadOfficeFile);
                }
            } else if (position == 2) {
                form.SetOutputFolder(Filename::ResolvePath(currentFolder, argument));
            }
        } catch (...) {
            InternalError::PassOver("CommandLine.ParseArguments");
        }
    }
    // Without an input the running application is read, where one can be: on a system without
    // Office the window stays on reading a document.
    if (!inputGiven && form.CanConnect()) form.SetVBASource(MainFormModel::Source::ConnectToRunning);
    return Outcome::Continue;
}

Outcome ParseCommandLine(std::u16string_view commandLine, const std::u16string& currentFolder,
                         ExporterState& state, MainFormModel& form) {
    return ParseArguments(Tokens(commandLine), currentFolder, state, form);
}

std::vector<UsageLine> UsageLines(const std::vector<std::u16string>& applications) {
    std::vector<UsageLine> lines{
        {u"plugvale [input [outdir]] [/A|/E|/M:\"macro.cvm\"] [/Q]", u"", false},
        {u"/A", u"Export and analyze", true},
        {u"/E", u"Export only", true},
        {u"/M:\"macro.cvm\"", u"Export and run macro.cvm", true},
        {u"/Q", u"Quit after /A, /E or /M", true},
        {u"", u"", false},
    };
    if (applications.empty()) {
        // No running application can be read here: the input is a document.
        lines.push_back({u"Input:", u"", false});
        lines.push_back({u"Input filename in double quotation marks", u"", false});
    } else {
        std::u16string names;
        for (const std::u16string& name : applications)
            names += (names.empty() ? u"" : u" ") + TextView::Upper(name);
        lines.push_back({u"Input is one of:", u"", false});
        lines.push_back({u"Input filename in double quotation marks, or", u"", false});
        lines.push_back({names, u"", false});
    }
    lines.push_back({u"", u"", false});
    lines.push_back({u"Outdir:", u"", false});
    lines.push_back({u"Output directory in double quotation marks", u"", false});
    return lines;
}

std::u16string UsageTitle() {
    return std::u16string(Exporter::kProgramTitle) + u" command line options";
}

std::u16string ShowingMainFormError(std::int32_t number, std::u16string_view description) {
    return u"Error #" + FromUtf8(std::to_string(number)) + u" showing main form: " +
           std::u16string(description);
}

}  // namespace ExporterCommandLine

namespace Exporter {

std::u16string VersionText(bool withRevision) {
    return AppFunctions::GetVersionText(3, 0, 0, withRevision);
}

std::u16string MainWindowCaption() {
    return std::u16string(kProgramTitle) + u" " + VersionText(false);
}

std::u16string ErrorNumberText(std::int32_t number) {
    char text[16];
    if (number >= 0 && number <= 8191)
        std::snprintf(text, sizeof text, "#%d", int(number));
    else
        std::snprintf(text, sizeof text, "&h%X", unsigned(number));
    return FromUtf8(text);
}

std::u16string ShowingMainFormError(std::int32_t number, std::u16string_view description) {
    return u"Error #" + FromUtf8(std::to_string(number)) + u" showing main form: " +
           std::u16string(description);
}

}  // namespace Exporter
}  // namespace codrovan
