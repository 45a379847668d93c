#pragma once
// The program start of the analyzer: the help file and analysis defaults, the command line with
// its switches, the named start-up steps under one Retry/Cancel error trap, the file given on the
// command line, the version bookkeeping and usage counters kept in the settings, the clean-up of
// stored analysis options of vanished projects, and the configuration launcher.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "startup/StartupServices.h"

namespace codrovan::Init {

// Where the program runs and what it may decide by itself; Environment::Current() gives the
// real values, tests give their own.
struct Environment {
    std::u16string programPath;    // the program file
    std::u16string programFolder;  // its folder
    std::u16string startFolder;    // the current folder when the program started
    // Make the program folder current before the start-up steps.
    bool changeToProgramFolder = true;
    // A number drawn uniformly from [0, 1); the clean-up runs when it is below 0.01.
    std::function<double()> random;
    // True when an absolute path lies on a local fixed disk (not a network or removable one).
    std::function<bool(std::u16string_view)> isOnFixedDrive;

    static Environment Current();
};

// What the program does after the start.
enum class StartOutcome {
    Running,     // the main window's message loop takes over
    EndProgram,  // a switch did its job, or the user cancelled a failing start-up step
};

// Splits a Windows-style command line into tokens: a run of characters other than blank and
// double quote, optionally ended by one double-quoted part that may hold blanks and may lack its
// closing quote.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// The whole start: help file, defaults, command line (one token per argument), program folder,
// start-up steps and the file action.
StartOutcome Main(const std::vector<std::u16string>& arguments, StartupServices& services,
                  const Environment& environment);

void SetHelpFile(const Environment& environment);

// Reads the program's arguments, one token each, into StartupState; false when a switch ended the
// program. A native absolute path ("/home/me/a.vbp") is a file, not a switch.
bool ParseCommandLine(const std::vector<std::u16string>& arguments, StartupServices& services,
                      const Environment& environment);
// The same for a command line given as one Windows-style string.
bool ParseCommandLine(std::u16string_view commandLine, StartupServices& services,
                      const Environment& environment);

// The start-up steps, then the tip of the day, the tutorial or the file of the command line.
StartOutcome RunStartupSteps(StartupServices& services, const Environment& environment);

// Starts the configuration launcher beside the program with "dazavaz" and the arguments; shows
// "The configuration program config was not found beside dazavaz" and answers false when there is none.
bool StartConfigProgram(std::u16string_view arguments, const Environment& environment);

// Version history, usage counters and the welcome message of an upgraded program.
void VersionInit(StartupServices& services, const Environment& environment);
// Loads the usage counters and counts this start.
void InitUsageData(StartupServices& services);
// The highest version ID recorded under "General\Versions used"; 0 when none.
std::int16_t GetHighestUsedVersion(const StartupSettings& settings);
// Deletes stored analysis options ("AnalysisOptions\n") that name a missing project file on a
// local disk.
void ClearRegistryExtra(StartupServices& services, const Environment& environment);

// True when the path lies on a local fixed disk (not a network, removable or unmapped drive).
bool IsOnFixedDrive(std::u16string_view path);

}  // namespace codrovan::Init
