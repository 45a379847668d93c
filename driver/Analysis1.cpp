#include "driver/Analysis1.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "phase1/input/ProjFile.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/PathResolve.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/AssemblyStore.h"
#include "readers/projects/ProjFileReader.h"
#include "tables/AnalysisContext.h"
#include "tables/CodeAtLine.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

void AnalysisHost::CloseDazavaz() {
    ANALYSIS2::ClearMemory();
    Totals().Reset();
    AnalysisState().AnalysisPhase = 0;
    AnalysisState().ResetInput();
}

namespace Analysis1 {

void ResetAnalysisState() {
    auto& state = AnalysisState();
    state.AnalysisCompleted = false;
    state.AnalysisRunning = true;
    state.StopRequested = false;
    state.Errors.clear();
}

namespace {

// The file look-ups of the analysis being run: its context owns them, so that a new analysis
// starts without any.
PathResolve::LookUpCache& RunLookUps() {
    return AnalysisContext::Current().Part<PathResolve::LookUpCache>();
}

// The progress and the tree of the host, kept in the analysis context while the analysis runs:
// the stages below the start ask the context, not the host. A fresh context of the analysis gets
// them again; at the end the analysis has again what it had before (none, unless a caller that
// runs phases itself gave them), so no window outlives its run in the analysis.
class RunOfHost {
  public:
    explicit RunOfHost(AnalysisHost& host)
        : progress_(host.Progress()),
          tree_(host.Tree()),
          previousProgress_(SetRunProgress(&progress_)),
          previousTree_(SetRunTree(tree_)) {}
    ~RunOfHost() {
        SetRunProgress(previousProgress_);
        SetRunTree(previousTree_);
    }
    RunOfHost(const RunOfHost&) = delete;
    RunOfHost& operator=(const RunOfHost&) = delete;
    // Gives them to the analysis of a context made during the run.
    void GiveAgain() {
        SetRunProgress(&progress_);
        SetRunTree(tree_);
    }

  private:
    AnalysisProgress& progress_;
    AnalysisTree* tree_;
    AnalysisProgress* previousProgress_;
    AnalysisTree* previousTree_;
};

// The previous analysis is closed: the next one starts from a fresh context, so that nothing of
// it (tables, name lookup, namespaces, state, problem store, comment directives, conditional
// compilation) reaches the next; tables that an abandoned clean-up left half emptied stay behind
// with it, so the fresh context is a usable database. What the caller set for this analysis comes
// along, the progress and the tree of its host among them; the objects of the analysis are made
// anew in the fresh context. With keepPrevious the previous context is handed back whole instead
// of going, so that a reanalysis cancelled in its file selection can give it back.
std::unique_ptr<AnalysisContext> StartFreshContext(RunOfHost& run, bool keepPrevious = false) {
    const AnalysisStateRecord previous = AnalysisState();
    std::unique_ptr<AnalysisContext> kept;
    if (keepPrevious)
        kept = AnalysisContext::RenewKeepingPrevious();
    else
        AnalysisContext::Renew();
    AnalysisAssembly::AssembleContext();
    run.GiveAgain();
    auto& state = AnalysisState();
    state.AnalysisRunning = previous.AnalysisRunning;
    state.AnalysisDepth = previous.AnalysisDepth;
    state.AnalyzeDeclaredDLLs = previous.AnalyzeDeclaredDLLs;
    state.Phase1Workers = previous.Phase1Workers;
    return kept;
}

AnalysisStartResult Start(std::u16string_view filename, bool reanalyze, AnalysisHost& host, RunOfHost& run) {
    auto& state = AnalysisState();
    host.SetHourglass(true);
    std::u16string path(filename);
    // Only a reanalysis of what is on screen gives it back when its file selection is cancelled.
    const bool again = reanalyze && state.AnalysisPhase >= 1 && !state.AnalysisRunning;
    if (reanalyze && state.Kind != InputKind::Several) {
        reanalyze = false;
        path = state.InputPath;
    }
    if (!reanalyze && path.empty()) path = host.AskDazavazFile();
    if (path.empty() && !reanalyze) {
        host.SetHourglass(false);
        return AnalysisStartResult::NotCompleted;
    }
    std::vector<std::u16string> previous;
    if (reanalyze) {
        for (const auto& proj : Projs()) previous.push_back(proj.ProjFilename);
    }
    std::unique_ptr<AnalysisContext> kept;
    if (again) kept = StartFreshContext(run, true);
    ResetAnalysisState();
    if (Filename::DirectoryExists(path)) {
        path = Filename::GetDirectoryWithSlash(path);
    }
    host.DoEvents();
    bool openFailed = false;
    bool ok = host.StartAnalysis1();
    if (ok) {
        StartFreshContext(run);
        if (QuilGauge* gauge = host.Gauge()) {
            gauge->ForeColor(0x5EAEFF);  // red 255, green 174, blue 94
            gauge->Max(1);
            gauge->Start();
        }
        AnalysisState().InputPath = path;
        // An input of more files than the file table holds raises error 9 while it is read, after
        // its message: the open fails with the error listed, as a missing input's does, instead of
        // leaving the analysis through its caller.
        auto open = [](const std::u16string& input) {
            try {
                return ProjFile::OpenInput(input, false);
            } catch (const VBError& e) {
                if (e.Number() != 9) throw;
                ErrorMessage::RecordError(FromUtf8(e.Description()), 1, input, 0);
                return false;
            }
        };
        {
            // The readers of the input ask about each file many times: one answer serves them all.
            const PathResolve::CachedLookUps lookUps(RunLookUps());
            if (reanalyze) {
                for (const auto& file : previous) {
                    if (!open(file)) {
                        ok = false;
                        break;
                    }
                }
            } else {
                ok = open(path);
                openFailed = !ok;
            }
        }
        // The user may change files while choosing among them: the phases look them up again,
        // and the build settings read the project files again, taking the opening's parse of a
        // file that holds the same bytes still.
        RunLookUps().Clear();
        AnalysisContext::Current().Part<ProjectFileReadings>().SetOpenedAside();
    }
    if (ok) {
        AnalysisState().ChosenConfiguration.clear();
        host.SetHourglass(false);
        ok = host.SelectFiles();
        host.SetHourglass(true);
        if (!ok && kept) {
            // Cancel: the analysis that was on screen is the analysis again, and the window shows it.
            AnalysisContext::Reinstate(std::move(kept));
            run.GiveAgain();
            if (AnalysisState().AnalysisPhase >= 1) DazavazMainModule::ProcedureLinesFinal();
            host.AnalysisRestored();
            host.EndAnalysis();
            host.SetHourglass(false);
            return AnalysisStartResult::NotCompleted;
        }
    }
    // The new analysis goes ahead: the previous one is no longer needed.
    kept.reset();
    if (ok) {
        WarnUnsupportedDazavazs();
        NoteUnlocatedAssemblies();
        MarkOrphanedPropertyFiles();
        host.SetHourglass(false);
        ok = host.StartAnalysis2();
        if (ok) {
            // The announced analysis works with the configuration chosen in the selection.
            const PathResolve::CachedLookUps lookUps(RunLookUps());
            ProjFile::ApplyBuildConfiguration();
            AnalysisContext::Current().Part<ProjectFileReadings>().Release();
            RunPhases(host.Gauge(), host);
        }
    }
    AnalysisContext::Current().Part<ProjectFileReadings>().Release();
    if (!ok) host.CloseDazavaz();
    host.EndAnalysis();
    AnalysisState().AnalysisRunning = false;
    ok = AnalysisState().AnalysisCompleted;
    host.SetHourglass(false);
    if (openFailed) return AnalysisStartResult::OpenFailed;
    return ok ? AnalysisStartResult::Completed : AnalysisStartResult::NotCompleted;
}

}  // namespace

AnalysisStartResult StartAnalysis(std::u16string_view filename, bool reanalyze, AnalysisHost& host) {
    RunOfHost run(host);
    try {
        return Start(filename, reanalyze, host, run);
    } catch (const std::bad_alloc&) {
        // Memory ran out outside the steps that answer it themselves (reading the input file, the
        // file selection): the analysis ends with its error and empty tables, never with an abort.
        auto& state = AnalysisState();
        const std::u16string text = u"An error occurred during analysis phase " +
                                    FromUtf8(std::to_string(state.AnalysisPhase + 1)) +
                                    u". Error #7: Out of memory";
        state.AnalysisCompleted = false;
        host.CloseDazavaz();
        TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                                   std::u16string(ProgramInfo::kTitle));
        host.EndAnalysis();
        state.AnalysisRunning = false;
        host.SetHourglass(false);
        return AnalysisStartResult::NotCompleted;
    }
}

void RunPhases(QuilGauge* gauge, AnalysisHost& host) {
    const RunOfHost run(host);
    auto& state = AnalysisState();
    state.AnalysisPhase = 0;
    ANALYSIS2::RunPhase1(gauge);
    // Phase 1 has set the lines of every procedure: from here on a line is located by an index.
    if (state.AnalysisPhase == 1) DazavazMainModule::ProcedureLinesFinal();
    if (state.AnalysisPhase == 1) host.Phase1Done();
    if (gauge) {
        gauge->Caption(u"");
        gauge->Halt();
    }
    // The gauge of phase 2: the text of every file it reads, plus a share for the passes after it.
    int64_t max = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f) max += ANALYSIS2::GetAnalyzableSize(f);
    const int32_t procs = Procs().Count();
    state.ProcGaugeStep = procs == 0 ? 0 : static_cast<int32_t>(std::floor(max * 0.1 / procs));
    const int32_t gaugeStep = static_cast<int32_t>(std::floor(max * 0.1 / 10));
    if (gauge) {
        gauge->Max(static_cast<int32_t>(std::min<int64_t>(
            max + int64_t(state.ProcGaugeStep) * procs + int64_t(gaugeStep) * 10, INT32_MAX)));
        gauge->Start();
    }
    if (state.AnalysisPhase == 1 && state.AnalysisDepth >= 2) ANALYSIS2::RunPhase2(gauge, gaugeStep);
    if (state.AnalysisPhase >= 2) host.Phase2Done();
}

void MarkOrphanedPropertyFiles() {
    for (int32_t f = 2; f <= Files().Count(); ++f) {
        if (Files()[f].Kind == FileKind::BinaryPropertyFile && !Files()[f - 1].Selected)
            Files()[f].Kind = FileKind::UnanalyzedFile;
    }
}

void WarnUnsupportedDazavazs() {
    for (const auto& proj : Projs()) {
        if (IsNetVersion(proj.VBVersion) && proj.IsVBDProj) {
            WarnOnce(u"vbdproj", u"a .vbdproj Compact Framework project");
        } else if (proj.VBVersion >= VBVersionCode::VB4 && IsClassicVersion(proj.VBVersion) &&
                   CaseFold::LowerText(Filename::GetExtension(proj.ProjFilename)) == u"ebp") {
            WarnOnce(u"eVB", u"an eVB project");
        }
    }
}

std::u16string UnlocatedAssembliesNote(size_t maxNames) {
    const std::vector<std::u16string>& names = UnlocatedAssemblies();
    const std::vector<std::u16string>& unified = UnifiedAssemblies();
    if (names.empty() && unified.empty()) return {};
    auto listOf = [maxNames](const std::vector<std::u16string>& items) {
        const size_t listed = maxNames == 0 ? items.size() : std::min(maxNames, items.size());
        std::u16string list;
        for (size_t i = 0; i < listed; ++i) list += (list.empty() ? u"" : u", ") + items[i];
        if (listed < items.size())
            list += u" and " + FromUtf8(std::to_string(items.size() - listed)) + u" more";
        return list;
    };
    std::u16string text;
    if (!names.empty()) {
        text = u"Referenced .NET assemblies not found: " + listOf(names) + u". ";
        // Without Windows the framework's assemblies come from mono's reference assemblies, when
        // they are installed; without them only the assemblies a project keeps beside it are read.
        // Debian packages every one of them but Microsoft.VisualBasic.
        const std::vector<std::u16string>& folders = AssemblyStore::Instance().Folders();
        const auto unpackaged = [](const std::u16string& name) {
            return CaseFold::LowerText(name).starts_with(u"microsoft.visualbasic");
        };
        const auto lacking = std::count_if(names.begin(), names.end(), unpackaged);
        if (folders.empty()) {
            text += u"The mono reference assemblies are not installed on this system (none in /usr/lib/mono)";
        } else {
            std::u16string where;
            for (const std::u16string& folder : folders) where += (where.empty() ? u"" : u", ") + folder;
            std::u16string missing;
            for (const std::u16string& name : names)
                if (unpackaged(name)) missing += (missing.empty() ? u"" : u", ") + name;
            if (lacking > 0) text += u"Debian's mono packages hold no " + missing;
            if (lacking > 0 && static_cast<size_t>(lacking) < names.size())
                text += u"; the others are not among the reference assemblies installed in " + where;
            else if (lacking == 0)
                text += u"They are not among the reference assemblies installed in " + where;
        }
        text +=
            u", so the types and members of these assemblies are unknown to the analysis: names that "
            u"come from them are not resolved.";
    }
    if (!unified.empty())
        text += std::u16string(text.empty() ? u"" : u" ") +
                u"Framework references of a lower version served by the installed one, as .NET serves "
                u"them: " +
                listOf(unified) + u".";
    return text;
}

void NoteUnlocatedAssemblies() {
    const std::u16string note = UnlocatedAssembliesNote();
    if (!note.empty()) ErrorMessage::RecordError(note, 1, AnalysisState().InputPath, 0);
}

void WarnOnce(std::u16string_view key, std::u16string_view what) {
    auto& store = SettingsStore::Instance();
    const std::u16string name = u"Warned " + std::u16string(key);
    const auto value = store.Read(u"Options", name);
    const bool warned = value && (CaseFold::LowerText(*value) == u"true" || *value == u"-1");
    if (warned) return;
    TheHost().Prompts().MsgBox(
        u"You have selected " + std::u16string(what) +
            u" for analysis. This analysis is possible but not officially supported by "
            u"this version of " +
            std::u16string(ProgramInfo::kTitle) + u". The accuracy of the results is not guaranteed.",
        MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, std::u16string(ProgramInfo::kTitle));
    store.Write(u"Options", name, u"True");
}

std::u16string AskDazavazFile() {
    // The program's project folder: where the last input was chosen, while the program runs.
    static std::u16string projectFolder;
    FileDialogRequest request;
    request.title = u"Analyze Visual Basic code (VB 3-6, VB.NET 2002-2013)";
    request.filter =
        u"VB projects and solutions|*.vbproj;*.vbdproj;*.vbp;*.ebp;*.mak;*.sln;*.vbg;*.lst|"
        u"VB projects|*.vbproj;*.vbdproj;*.ebp;*.vbp;*.mak|"
        u"Project groups and solutions|*.sln;*.vbg|"
        u"VB.NET|*.vbproj;*.vbdproj;*.sln|"
        u"VB Classic|*.vbp;*.ebp;*.mak;*.vbg|"
        u"Project lists|*.lst|"
        u"All files|*.*";
    request.filterIndex = 1;
    request.initialFolder = projectFolder;
    request.flags = FileDialogFlags::HideReadOnly | FileDialogFlags::PathMustExist |
                    FileDialogFlags::FileMustExist | FileDialogFlags::DontAddToRecent;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    if (!answer.path.empty()) projectFolder = Filename::GetDirectory(answer.path);
    return answer.path;
}

}  // namespace Analysis1
}  // namespace codrovan
