/*
 * Takes the program from its argument list to a running main window. Main sets up the help file
 * and the state, ParseTokens acts on the switches and notes the first file, and RunStartupSteps
 * runs named steps through RunTrapped, which lets the user retry a failed one or end the program.
 * StartupState carries the file name from parsing to VersionInit and to the last steps, so parsing
 * has to come first. StartConfigProgram stands apart from this path and launches another program
 * with the same command line splitting.
 */
#include "startup/Init.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>

#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/Launcher.h"
#include "platform/PathResolve.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "startup/StartupState.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "vbruntime/EXE_IDE.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::Init {

namespace {

MsgBoxResult Message(std::u16string text, MsgBoxIcon icon, MsgBoxButtons buttons = MsgBoxButtons::vbOKOnly,
                     std::u16string title = std::u16string(ProgramInfo::kTitle)) {
    return TheHost().Prompts().MsgBox(std::move(text), buttons, icon, std::move(title));
}

void Import(std::u16string_view value, StartupServices& services, const Environment& environment) {
    std::u16string path = Filename::ResolvePath(environment.startFolder, value);
    // An empty value is refused before the disk is asked, whatever path ResolvePath made of it.
    if (value.empty() || !Filename::FileExists(path)) {
        Message(u"Cannot find import file " + path, MsgBoxIcon::vbExclamation);
        return;
    }
    std::u16string extension = TextView::Lower(Filename::GetExtension(path));
    if (extension == u"std") {
        // When loading fails the import ends here without a message from this function.
        if (!services.LoadNamingStandard(path)) return;
        InputBoxRequest request;
        request.prompt = u"Import standard " + Filename::GetName(path) + u" as:";
        request.title = u"Namewarden";
        request.defaultText = Filename::GetBaseName(path);
        std::optional<std::u16string> name = TheHost().Prompts().InputBox(request);
        // No answer and an empty name are treated alike: the standard is not saved and nothing is
        // reported.
        if (!name || name->empty()) return;
        if (services.SaveNamingStandard(*name, true)) Message(u"Imported.", MsgBoxIcon::vbInformation);
    } else if (extension == u"flt") {
        services.ImportProblemFilter(path);
    } else {
        Message(u"Import file extension not recognized: " + path, MsgBoxIcon::vbExclamation);
    }
}

// The list is kept by hand and not drawn from ParseTokens, so a new switch must be added in both
// places. CONFIG, REGWINGRAPHVIZ, DUMP and DUMPD are handled there without a line here.
void ShowCommandLineHelp(StartupServices& services) {
    TabMessage help;
    help.title = std::u16string(ProgramInfo::kTitle) + u" command line options";
    help.helpContextID = 310;
    help.AddTabLine(u"dazavaz file.vbp", u"Analyze project (vbproj,sln,vbg + others)");
    help.AddTabLine(u"dazavaz file.sup", u"Open Super Project");
    help.AddTabLine(u"dazavaz file.sud", u"Open Super Project Data");
    help.AddLine(u"");
    help.AddTabLine(u"/ERRORIGNORE", u"Ignore analysis errors");
    help.AddTabLine(u"/NOCDIRECTIVES", u"Ignore comment directives");
    help.AddTabLine(u"/IMPORT:\"file.std\"", u"Import Namewarden standards");
    help.AddTabLine(u"/IMPORT:\"file.flt\"", u"Import problem filter");
    help.AddLine(u"");
    help.AddLine(u"Include files in double quotation marks.");
    help.AddLine(u"Press F1 for help.");
    services.ShowTabMessage(help);
}

constexpr std::u16string_view kTraceboltText = u"This program version cannot analyze data for Tracebolt.";

// One statement of a start-up step.
struct Statement {
    // The name appears in the error box and the log. Several statements may share one, which lets
    // a Retry repeat a small piece of a step instead of the whole of it.
    std::u16string step;
    std::function<void()> work;
};

// Runs the statements in order; a failing statement shows the step's error box, Retry runs that
// statement again, Cancel ends the program. An error about the common-controls library (a missing
// run-time file) shows the start-up failure dialog instead, and the program ends.
bool RunTrapped(const std::vector<Statement>& statements, StartupServices& services) {
    for (const Statement& statement : statements) {
        // Left only by success or by ending the start-up; there is no limit on retries. Work that
        // fails halfway is run again from its beginning, so a statement must bear being repeated.
        for (;;) {
            try {
                statement.work();
                break;
            } catch (...) {
                // A fault of the program in a step is an internal error too; its box says which step.
                const InternalError::Caught caught = InternalError::Translate();
                if (caught.Internal) InternalError::LogCurrent(ToUtf8(u"Startup." + statement.step));
                const int number = caught.Number;
                const std::u16string text = FromUtf8(caught.Description);
                if (TextView::FindNoCase(text, u"MSCOMCTL.OCX") != std::u16string_view::npos) {
                    services.ShowErrorStarting(text);
                    services.EndProgram(false);
                    return false;
                }
                // An error 51 in the step "Load main" reads "Error #51 at startup / Load main: "
                // followed by its description.
                std::u16string message = u"Error #" + FromUtf8(std::to_string(number)) + u" at startup / " +
                                         statement.step + u": " + text;
                if (Message(message, MsgBoxIcon::vbCritical, MsgBoxButtons::vbRetryCancel) !=
                    MsgBoxResult::vbRetry) {
                    // The start-up goes no further whatever a window would answer.
                    services.EndProgram(true);
                    return false;
                }
            }
        }
    }
    return true;
}

// The generator is seeded once, on first use, and kept for later calls. Results run from 0.0 up to
// but not including 1.0.
double DefaultRandom() {
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

}  // namespace

Environment Environment::Current() {
    Environment environment;
    environment.programPath = EXE_IDE::GetProgramFile();
    environment.programFolder = FromUtf8(ProgramPath::Folder());
    // Read before Main may change the current folder. Relative paths on the command line are
    // resolved against this value, not against the folder current at that time.
    environment.startFolder = PathResolve::CurrentFolder();
    environment.random = DefaultRandom;
    environment.isOnFixedDrive = IsOnFixedDrive;
    return environment;
}

// Quotes stay in the tokens, and callers take them off with Text::Unquote. The line /IMPORT:"my
// file.std" a.vbp gives the tokens /IMPORT:"my file.std" and a.vbp. A closing quote ends its
// token, so ab"c d"ef gives ab"c d" and ef, while a quote left open runs to the end of the text.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine) {
    std::vector<std::u16string> tokens;
    std::u16string text(TextView::Trim(commandLine));
    // A run of characters other than blank and double quote, optionally ended by one quoted part.
    while (RegEx::RegExpr(text, u"^[^ \"]*(\"[^\"]*(\"|$)|[^ \"])", 2)) {
        // The results -3 and -1 are used as the matched text and the text after it. Both belong to
        // the match just made, so they are fetched before the loop searches again.
        tokens.push_back(RegEx::RegExprResult(-3));
        std::u16string rest = RegEx::RegExprResult(-1);
        // Blanks must be skipped here because the pattern cannot match at a blank and the loop
        // would stop early. Each match takes at least one character, so the loop ends.
        size_t next = rest.find_first_not_of(u' ');
        text = next == std::u16string::npos ? std::u16string() : rest.substr(next);
    }
    return tokens;
}

void SetHelpFile(const Environment& environment) {
    // A program run from its build tree finds the help file in the tree's help/ folder.
    std::u16string file = Filename::GetAbsolutePath(environment.programFolder, u"dazavaz.chm");
    const std::u16string inBuildTree =
        Filename::GetAbsolutePath(environment.programFolder, u"help/dazavaz.chm");
    // The file beside the program wins when both exist. When neither does, the path beside the
    // program is still set, so HelpFile may name a file that is not there.
    if (!Filename::FileExists(file) && Filename::FileExists(inBuildTree)) file = inBuildTree;
    StartupState::Current().HelpFile = file;
    htmlhelp::SetHelpFile(file);
}

namespace {

// An argument vector holds native absolute paths, which begin with "/" as switches do: a token
// whose part before the first ":" holds another "/" is a path, as is one naming an existing file
// or folder. A Windows-style command line has no such paths.
bool IsNativePath(const std::u16string& token) {
    // "/home/me/a.vbp" has a second "/" and is a path. In "/IMPORT:/home/me/a.std" the part before
    // the colon is only "/IMPORT", so it stays a switch although its value is a path. "/a.vbp" has
    // neither sign and counts as a path only if it exists.
    size_t colon = token.find(u':');
    std::u16string_view head = std::u16string_view(token).substr(0, colon);
    return head.find(u'/', 1) != std::u16string_view::npos ||
           (colon == std::u16string::npos && Filename::PathExists(token));
}

// Returns false when the program is to end instead of starting up. Tokens are handled from left to
// right, so switches and imports ahead of the one that ends the parsing have already taken effect.
bool ParseTokens(const std::vector<std::u16string>& tokens, bool argumentVector, StartupServices& services,
                 const Environment& environment) {
    StartupState& state = StartupState::Current();
    state.UseCommentDirectives = true;
    bool haveFile = false;
    for (const std::u16string& token : tokens) {
        if (token.empty()) continue;
        if (token.front() != u'/' || (argumentVector && IsNativePath(token))) {
            // The first file counts; further ones are passed over without a message.
            if (!haveFile) {
                state.CommandLineFile =
                    Filename::GetAbsolutePath(environment.startFolder, Text::Unquote(token));
                haveFile = true;
            }
            continue;
        }
        std::u16string value = token;
        // PopToken cuts the text before the first colon off value and leaves the rest there. The
        // token /import:"x.std" gives the head /import, the value x.std and, after the slash is
        // erased, the name IMPORT.
        std::u16string head = Text::PopToken(value, u":");
        value = Text::Unquote(value);
        std::u16string name = TextView::Upper(TextView::Trim(head));
        if (!name.empty()) name.erase(0, 1);
        if (name == u"NOCDIRECTIVES") {
            state.UseCommentDirectives = false;
        } else if (name == u"ERRORIGNORE") {
            state.IgnoreAnalysisErrors = true;
        } else if (name == u"CONFIG") {
            services.ShowConfigWindow();
            return false;
        } else if (name == u"REGWINGRAPHVIZ") {
            services.RegisterWinGraphviz();
            return false;
        } else if (name == u"DUMPD") {
            Message(std::u16string(kTraceboltText) + u"\r\n" + environment.programPath,
                    MsgBoxIcon::vbCritical);
            return false;
        } else if (name == u"DUMP") {
            Message(std::u16string(kTraceboltText) +
                        u" Please verify that your Tracebolt folder contains the same dazavaz program as "
                        u"included in "
                        u"the installation files.\r\n" +
                        environment.programPath,
                    MsgBoxIcon::vbCritical);
            return false;
        } else if (name == u"IMPORT") {
            // An import does not end the parsing, whether it succeeds or not, and neither does an
            // unknown switch. The remaining tokens are still read and the program starts.
            Import(value, services, environment);
        } else if (name == u"?") {
            ShowCommandLineHelp(services);
            return false;
        } else {
            Message(u"Switch not supported: /" + name, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly,
                    std::u16string(ProgramInfo::kTitleWithVersion));
        }
    }
    return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::u16string>& arguments, StartupServices& services,
                      const Environment& environment) {
    return ParseTokens(arguments, true, services, environment);
}

bool ParseCommandLine(std::u16string_view commandLine, StartupServices& services,
                      const Environment& environment) {
    // With false, a token that begins with "/" is a switch even if a file of that name exists.
    return ParseTokens(SplitCommandLine(commandLine), false, services, environment);
}

StartOutcome Main(const std::vector<std::u16string>& arguments, StartupServices& services,
                  const Environment& environment) {
    try {
        SetHelpFile(environment);
    } catch (...) {
        // Errors here are ignored: the program starts without its help file.
        InternalError::PassOver("Init.SetHelpFile");
    }
    StartupState& state = StartupState::Current();
    // Set ahead of the start-up steps, so LoadOptions and the steps after it already find these
    // values.
    state.AnalysisDepth = 2;
    state.GraphLinkDirection = 1;
    if (!ParseCommandLine(arguments, services, environment)) return StartOutcome::EndProgram;
    // Relative paths of the command line are already absolute.
    if (environment.changeToProgramFolder) Filename::ChangeDirectory(environment.programFolder);
    return RunStartupSteps(services, environment);
}

StartOutcome RunStartupSteps(StartupServices& services, const Environment& environment) {
    MainWindowHost& main = services.MainWindow();
    // Starts above the threshold used below and is drawn in a statement of its own. A Retry of the
    // clean-up therefore works with the same draw instead of a new one.
    double draw = 1.0;
    // The statements hold references to this function's locals, which is sound because RunTrapped
    // finishes with the list before the function returns. The order counts: the main window is
    // loaded before it is shown, and VersionInit can put up its message only after that.
    std::vector<Statement> steps = {
        {u"Load options", [&] { services.LoadOptions(); }},
        {u"Init Problems", [&] { services.CreateProblemStore(); }},
        {u"Load main", [&] { main.Load(); }},
        {u"Enable ProbView", [&] { main.EnableProbView(); }},
        {u"Show main form", [&] { main.Show(); }},
        {u"Refresh main form", [&] { main.Refresh(); }},
        {u"Init images", [&] { main.InitImages(); }},
        {u"VersionInit", [&] { VersionInit(services, environment); }},
        {u"VersionInit", [&] { draw = environment.random ? environment.random() : DefaultRandom(); }},
        {u"ClearRegistryExtra",
         [&] {
             // The clean-up looks at the disk for saved projects, so it runs in about one start in
             // a hundred.
             if (draw < 0.01) ClearRegistryExtra(services, environment);
         }},
        {u"ClearRegistryExtra", [&] { services.InitSymbols(); }},
        {u"StartupDone", [] {}},
    };
    if (!RunTrapped(steps, services)) return StartOutcome::EndProgram;

    StartupState& state = StartupState::Current();
    std::vector<Statement> after;
    // Shared by the next two steps: the first sets it once the tip window has returned, and the
    // second offers the tutorial only if no tip was shown.
    bool tipShown = false;
    if (state.CommandLineFile.empty()) {
        after.push_back({u"TOTD", [&] {
                             if (services.TipOfTheDayShowAtStartup(false)) {
                                 services.ShowTipOfTheDay();
                                 tipShown = true;
                             }
                         }});
        after.push_back({u"Show Tutorial", [&] {
                             if (!tipShown) services.ShowTutorial(main);
                         }});
    } else {
        std::u16string extension = TextView::Lower(Filename::GetExtension(state.CommandLineFile));
        // Starting the window and loading the file are separate statements, so a Retry after a
        // failed load does not start the super project again.
        if (extension == u"sup" || extension == u"sud") {
            after.push_back({u"Analyzer", [&] { services.StartSuperProject(main); }});
            // The extension is captured by value because its variable goes out of scope before
            // RunTrapped runs the step; a reference would dangle.
            after.push_back({u"Analyzer", [&, extension] {
                                 if (extension == u"sup")
                                     services.LoadSuperProjectDefinition(state.CommandLineFile);
                                 else
                                     services.LoadSuperProjectData(state.CommandLineFile);
                             }});
            // Cleared last, as the load step reads the path from the state. Clearing it earlier
            // would leave a retried load without a file.
            after.push_back({u"Analyzer", [&] { state.CommandLineFile.clear(); }});
        } else {
            after.push_back({u"Analyzer", [&] { main.StartAnalysis(state.CommandLineFile); }});
        }
    }
    return RunTrapped(after, services) ? StartOutcome::Running : StartOutcome::EndProgram;
}

bool StartConfigProgram(std::u16string_view arguments, const Environment& environment) {
    std::u16string path = Filename::GetAbsolutePath(environment.programFolder, u"config");
    if (!Filename::FileExists(path)) {
        Message(u"The configuration program config was not found beside dazavaz", MsgBoxIcon::vbExclamation);
        return false;
    }
    // The program's path comes first, then the fixed word, then the caller's arguments without
    // their quotes: one "two three" adds the two arguments "one" and "two three". Blanks inside an
    // argument survive because each one is its own element.
    std::vector<std::string> argv = {ToUtf8(path), "dazavaz"};
    for (const std::u16string& token : SplitCommandLine(arguments))
        argv.push_back(ToUtf8(Text::Unquote(token)));
    return TheHost().TheLauncher().Start(argv, ToUtf8(environment.programFolder)) == 0;
}

void InitUsageData(StartupServices& services) {
    UsageCounters& usage = services.Usage();
    // Loaded first so that this start is added to the stored count. VersionInit reads the count
    // afterwards and takes 1 for the first start.
    usage.Load();
    usage.Add(UsageCounter::ProgramStarts, 1);
}

// Looks at the names in the section and ignores their values. The names "150", "170.0" and "200.5"
// give 170, since a fraction other than zeros rules a name out. Without a usable name the result
// is 0.
std::int16_t GetHighestUsedVersion(const StartupSettings& settings) {
    std::int32_t highest = 0;
    for (const auto& [name, value] : settings.ReadSection(u"General\\Versions used")) {
        std::u16string_view number = TextView::Trim(name);
        size_t point = number.find(u'.');
        std::u16string_view whole = number.substr(0, point);
        std::u16string_view fraction =
            point == std::u16string_view::npos ? std::u16string_view() : number.substr(point + 1);
        // Five digits keep the sum below at 99999 or less, so it cannot overflow. The test against
        // 32767 then makes sure that the result fits the 16-bit return type.
        if (whole.empty() || whole.size() > 5) continue;
        if (!std::all_of(whole.begin(), whole.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
            continue;
        // An empty fraction passes this test, so "150" and "150." are both accepted.
        if (!std::all_of(fraction.begin(), fraction.end(), [](char16_t c) { return c == u'0'; })) continue;
        std::int32_t id = 0;
        for (char16_t c : whole) id = id * 10 + (c - u'0');
        if (id <= 32767) highest = std::max(highest, id);
    }
    return std::int16_t(highest);
}

void VersionInit(StartupServices& services, const Environment& environment) {
    bool noFile = StartupState::Current().CommandLineFile.empty();
    // Must precede the test of ProgramStarts below, which expects this start to be counted
    // already.
    InitUsageData(services);
    StartupSettings& settings = services.Settings();
    // No greeting appears on the first start or when a file was named on the command line.
    if (noFile && services.Usage().Value(UsageCounter::ProgramStarts) > 1) {
        // Has to be read before the writes further down, which add the running version to the same
        // section; afterwards it would be found as one of the versions used before.
        std::int16_t previous = GetHighestUsedVersion(settings);
        std::u16string text;
        // The limits are tested in rising order: 0 (nothing recorded) and 149 get the first text,
        // 160 the second, 180 the third, and from 190 on the text stays empty and no message is
        // shown.
        if (previous < 150)
            text =
                u"This version has been improved a lot since the version you used before, and it brings many "
                u"new "
                u"code review rules.";
        else if (previous < 170)
            text = u"This version adds support for VB 2008-2013 and brings many new code review rules.";
        else if (previous < 190)
            text = u"This version adds support for VB 2010-2013 and brings many new code review rules.";
        if (!text.empty())
            Message(u"Welcome to " + std::u16string(ProgramInfo::kTitleWithVersion) + u"! " + text +
                        u" You can read more about the improvements in the help file, topic Version history.",
                    MsgBoxIcon::vbInformation);
    }
    std::u16string id = FromUtf8(std::to_string(ProgramInfo::kVersionID));
    settings.Write(u"General", u"Latest version", ProgramInfo::kVersion);
    settings.Write(u"General", u"Latest version ID", id);
    settings.Write(u"General\\Versions used", id, ProgramInfo::kVersion);
    if (!environment.programFolder.empty())
        settings.Write(u"General", u"ProgramDirectory", environment.programFolder);
}

void ClearRegistryExtra(StartupServices& services, const Environment& environment) {
    StartupSettings& settings = services.Settings();
    // An environment without a drive test falls back on the function below.
    auto fixed = environment.isOnFixedDrive ? environment.isOnFixedDrive : IsOnFixedDrive;
    for (const std::u16string& subKey : settings.EnumSubKeys(u"AnalysisOptions")) {
        std::u16string section = u"AnalysisOptions\\" + subKey;
        std::u16string names = settings.Read(section, u"Name").value_or(std::u16string());
        // A section without a name gives nothing to look for on the disk, so it is kept.
        if (names.empty()) continue;
        bool vanished = false;
        // One name can hold several projects joined by "+", and a single vanished one is enough:
        // for "/p/a.vbp+/p/b.vbp" the section goes if either file is missing from a fixed drive.
        // Each round cuts one part off rest, so the loop ends.
        for (std::u16string rest = names; !rest.empty() && !vanished;) {
            std::u16string part(TextView::Trim(Text::PopToken(rest, u"+")));
            // Only a full path (native, or on a drive) tells where the project was.
            if (!Filename::IsAbsolutePath(part)) continue;
            // A file on a removable or network drive may be out of reach only for now, so its
            // absence proves nothing. The drive is tested first, and the disk is not searched for
            // such a path.
            if (fixed(part) && !Filename::FileExists(part)) vanished = true;
        }
        if (vanished) settings.DeleteSection(section);
    }
}

bool IsOnFixedDrive(std::u16string_view path) {
    return Filename::GetDriveType(path) == DriveType::Fixed;
}

}  // namespace codrovan::Init
