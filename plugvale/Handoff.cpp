/*
 * Hands an exported project file to the analyzer and carries out the action given on the command
 * line. RunAction is the core: it exports through the ExportRunner interface and, on success,
 * calls StartAnalyzer, with ExporterState supplying the action and the file paths.
 * ProcessCommandlineOptions wraps it and adds whether the program should end afterwards. An empty
 * path from GetAnalyzerPath is valid input to StartAnalyzer, which then opens the file on its own.
 */
#include "plugvale/Handoff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "plugvale/CommandLine.h"
#include "vbruntime/Filename.h"

namespace codrovan::ExporterHandoff {

std::u16string GetAnalyzerPath(const std::u16string& programFolder, const SettingsStore& analyzerSettings) {
    const std::u16string beside = Filename::GetAbsolutePath(programFolder, u"dazavaz");
    if (Filename::FileExists(beside)) return beside;
    // A missing setting, a folder that is gone and a folder without the program all fall through
    // to the empty result.
    if (const auto folder = analyzerSettings.Read(u"General", u"ProgramDirectory")) {
        if (Filename::DirectoryExists(*folder)) {
            const std::u16string stored = Filename::GetAbsolutePath(*folder, u"dazavaz");
            if (Filename::FileExists(stored)) return stored;
        }
    }
    return {};
}

bool StartAnalyzer(const std::u16string& analyzerPath, const std::u16string& file, const std::u16string& verb,
                   const std::u16string& extra) {
    int error = 0;
    if (!analyzerPath.empty()) {
        std::vector<std::string> argv{ToUtf8(analyzerPath), ToUtf8(file)};
        // An empty extra is left out, so the analyzer gets no empty third argument.
        if (!extra.empty()) argv.push_back(ToUtf8(extra));
        error = TheHost().TheLauncher().Start(argv);
    } else {
        error = TheHost().TheLauncher().OpenDocument(ToUtf8(file));
    }
    if (error == 0) return true;
    TheHost().Prompts().MsgBox(u"Cannot execute command '" + verb + u"' on this file:\r\n" + file + u"\r\n" +
                                   FromUtf8(Launcher::ErrorText(error)),
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(Exporter::kProgramTitle));
    return false;
}

bool WriteDazavazGroup(const std::u16string& baseFolder, const std::u16string& groupFile,
                       const std::vector<std::u16string>& projects) {
    const std::u16string path = Filename::ResolvePath(baseFolder, groupFile);
    std::string text = "VBGROUP 5.0\r\n";
    for (const std::u16string& project : projects) {
        std::u16string relative = Filename::GetRelativePath(baseFolder, project);
        // Within the base the group names its projects as VB does; a full path stays as it is.
        if (!Filename::IsAbsolutePath(relative))
            for (char16_t& c : relative)
                if (c == u'/') c = u'\\';
        text += "Project=" + ToUtf8(relative) + "\r\n";
    }
    // Binary mode keeps the CR LF pairs as built; text mode on Windows would turn each into CR CR
    // LF.
    std::FILE* out = std::fopen(Filename::ToNativePath(path).c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose stands first so that the file is closed even after a short write, and its result
    // counts because buffered bytes may reach the disk only then.
    return std::fclose(out) == 0 && written;
}

bool ProcessCommandlineOptions(ExporterState& state, MainFormModel& form, ExportRunner& runner,
                               const std::u16string& analyzerPath) {
    if (state.Action == CommandAction::None) return false;
    // RunAction stands before the quit flag, so the action runs even when the program is to stay
    // open.
    return RunAction(state, form, runner, analyzerPath) && state.QuitWhenDone;
}

bool IsBatch(const ExporterState& state) {
    return state.Action != CommandAction::None && state.QuitWhenDone;
}

bool RunAction(ExporterState& state, MainFormModel& form, ExportRunner& runner,
               const std::u16string& analyzerPath) {
    if (state.Action == CommandAction::None) return false;
    // MainFormLogic::DoExport passes this flag negated as mainOnly, so an Office file is exported
    // here with mainOnly false.
    form.SetMultiproject(true);
    bool done = runner.DoExport();
    // ExportedDazavazFile is read only after the export has returned true. An action that is
    // neither of these two keeps the export's own result.
    if (done && state.Action == CommandAction::ExportAndAnalyze)
        done = StartAnalyzer(analyzerPath, state.ExportedDazavazFile, u"Analyze", u"");
    else if (done && state.Action == CommandAction::ExportAndRunMacro)
        done = StartAnalyzer(analyzerPath, state.MacroFile, u"Run", state.ExportedDazavazFile);
    return done;
}

}  // namespace codrovan::ExporterHandoff
