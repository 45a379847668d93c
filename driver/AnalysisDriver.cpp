#include "driver/AnalysisDriver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/AnalysisSetup.h"
#include "driver/Phase1Prefetch.h"
#include "driver/PhaseResolution.h"
#include "passes/deadcode/DeadCode.h"
#include "passes/findings/APIHandles.h"
#include "passes/metrics/MetricsMTX.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "passes/naming/CommentOutDetector.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "phase1/classic/Phase1Original.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/CommentDirectives.h"
#include "phase1/vbnet/Phase1Net.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/VBARoutines.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/semantics/MemberFind.h"
#include "phase2/semantics/Overloads.h"
#include "phase2/semantics/ParamPassing.h"
#include "phase2/semantics/TentativeLocals.h"
#include "phase2/semantics/TypeSize.h"
#include "platform/HeapPages.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/LineEnd.h"
#include "platform/RegularFile.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/RequiredHook.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/rules/ProblemStore.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

DriverServices& DriverServicesOf() {
    static DriverServices services;
    return services;
}

namespace {
// The part of the analysis context that holds the tree of its run: one per analysis.
struct RunTreePart {
    AnalysisTree* tree = nullptr;
};
}  // namespace

AnalysisTree* RunTree() {
    return AnalysisContext::Current().Part<RunTreePart>().tree;
}

AnalysisTree* SetRunTree(AnalysisTree* tree) {
    AnalysisTree*& part = AnalysisContext::Current().Part<RunTreePart>().tree;
    AnalysisTree* previous = part;
    part = tree;
    return previous;
}

namespace ANALYSIS2 {
namespace {

void Yield() {
    RunProgress().Yield();
}
bool Stopped() {
    return AnalysisState().StopRequested;
}
std::u16string Number(int64_t n) {
    return FromUtf8(std::to_string(n));
}

struct ErrorInfo {
    int number = 0;
    std::u16string text;
};

// Runs fn and answers an error with the analysis error box: Retry runs it again (after
// beforeRetry), Ignore goes on, Abort returns False. Out of memory passes on to end the analysis.
template <class Fn>
bool RunStep(const std::u16string& step, Fn&& fn, const std::function<void()>& beforeRetry = {}) {
    for (;;) {
        ErrorInfo error;
        try {
            fn();
            return true;
        } catch (...) {
            // Out of memory is no step's to retry or ignore: it ends the analysis with its message
            // (StartAnalysis). A VB error is the step's; anything else is also an internal error.
            InternalError::RethrowOutOfMemory();
            const InternalError::Caught caught = InternalError::Translate();
            if (caught.Internal) InternalError::LogCurrent(ToUtf8(u"AnalysisDriver." + step));
            error = {caught.Number, FromUtf8(caught.Description)};
        }
        const std::u16string text = u"An error occurred during analysis phase " +
                                    Number(AnalysisState().AnalysisPhase + 1) + u" (" + step + u")." + kCrLf +
                                    kCrLf + u"Error #" + Number(error.number) + u":" + kCrLf + error.text;
        const MsgBoxResult answer =
            TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbAbortRetryIgnore, MsgBoxIcon::vbExclamation,
                                       std::u16string(ProgramInfo::kTitle));
        if (answer == MsgBoxResult::vbRetry) {
            if (beforeRetry) beforeRetry();
            continue;
        }
        return answer != MsgBoxResult::vbAbort;
    }
}

// Table sizes before a file is read, so that a retried file does not append its modules and
// procedures twice.
struct TableMark {
    int32_t vbModules = 0, procs = 0, idents = 0, localIdents = 0, structs = 0, ctrls = 0;
    size_t queue = 0;
    void Take() {
        vbModules = VBModules().Count();
        procs = Procs().Count();
        idents = Idents().Count();
        localIdents = LocalIdents().Count();
        structs = Structs().Count();
        ctrls = Ctrls().Count();
        queue = AnalysisState().Phase2Queue.size();
    }
    void Restore() const {
        for (auto& [file, modules] : VBModules().ModulesOfFile) {
            while (!modules.empty() && modules.back() > vbModules) modules.pop_back();
        }
        VBModules().Truncate(vbModules);
        Procs().Truncate(procs);
        Idents().Truncate(idents);
        LocalIdents().Truncate(localIdents);
        Structs().Truncate(structs);
        Ctrls().Truncate(ctrls);
        AnalysisState().Phase2Queue.resize(queue);
    }
};

// Where the phase-1 loop of the current analysis stands: the files it finished (a retried loop
// skips them) and the file being read with the table sizes before it; and the status text shown
// last. They belong to the analysis, so they live in its context.
struct Phase1Progress {
    std::vector<bool> filesDone;
    TableMark fileMark;
    int32_t fileInProgress = 0;
    std::u16string lastStatusText;
    bool Done(int32_t fileNr) const {
        const auto slot = static_cast<size_t>(fileNr);
        return slot < filesDone.size() && filesDone[slot];
    }
};
Phase1Progress& Progress() {
    return AnalysisContext::Current().Part<Phase1Progress>();
}

Phase1ReaderKind ReaderOf(const FileRecord& file) {
    if (file.IsTypeLibrary || !file.LibraryReferences.empty()) return Phase1ReaderKind::COM;
    if (file.IsAssembly) return Phase1ReaderKind::NETAssembly;
    if (file.VBVersion >= VBVersionCode::VB3 && IsClassicVersion(file.VBVersion))
        return Phase1ReaderKind::Original;
    if (IsNetVersion(file.VBVersion)) return Phase1ReaderKind::Net;
    return Phase1ReaderKind::None;
}

VBVersionCode MaxVBVersion() {
    VBVersionCode highest = VBVersionCode::None;
    for (const auto& proj : Projs()) highest = std::max(highest, proj.VBVersion);
    return highest;
}

template <class Hook>
const Hook& Required(const Hook& hook, std::string_view name) {
    return RequiredHook(hook, "ANALYSIS2", name);
}

}  // namespace

void CheckRequiredServices() {
    const auto& s = DriverServicesOf();
    Required(s.SetPhase2LookUp, "SetPhase2LookUp");
    Required(s.UpdateFileImage, "UpdateFileImage");
    Required(s.BuildFileBranch, "BuildFileBranch");
    Required(s.AddFile, "AddFile");
    Required(s.UpdatePhase1, "UpdatePhase1");
    Required(AnalysisObjects::Current().problems, "Problems");
}

void ShowPhaseStatus(int32_t fileNr, std::u16string_view text) {
    // Shown for every file of both phases: the text is compared with the one shown last and
    // written into its room, without a text of its own.
    const std::u16string number = Number(AnalysisState().AnalysisPhase + 1);
    std::u16string_view tail = text;
    const bool hasTail = !text.empty() || (fileNr > 0 && Files().IsValid(fileNr));
    if (text.empty() && hasTail) tail = Filename::LastPartOf(Files()[fileNr].Path);
    constexpr std::u16string_view kPhase = u"Phase ", kOf = u"/2";
    std::u16string& last = Progress().lastStatusText;
    const size_t size = kPhase.size() + number.size() + kOf.size() + (hasTail ? 1 + tail.size() : 0);
    const std::u16string_view shown = last;
    if (shown.size() == size && shown.starts_with(kPhase) &&
        shown.substr(kPhase.size()).starts_with(number) &&
        shown.substr(kPhase.size() + number.size()).starts_with(kOf) &&
        (!hasTail || (shown[size - tail.size() - 1] == u' ' && shown.ends_with(tail))))
        return;
    last.assign(kPhase);
    last += number;
    last += kOf;
    if (hasTail) {
        last += u' ';
        last += tail;
    }
    RunProgress().ShowStatus(last);
}

void QueueForPhase2(int32_t fileNr) {
    AnalysisState().Phase2Queue.push_back(fileNr);
}

namespace {

// The folders an analysis reads from by its own choice: the opened input's and each project's.
// A project may name a module anywhere (a shared folder beside it, "/etc/passwd"); reading it is
// the job, but the user is told of each file read from outside these folders.
class InputFolders {
  public:
    InputFolders() {
        Add(AnalysisState().InputPath);
        for (const ProjRecord& proj : Projs())
            Add(proj.IsOpenedDirectory ? proj.ProjFilename + u"/" : proj.ProjFilename);
    }
    bool Contain(std::u16string_view path) const {
        // Asked for every file read: most paths are normal already and are not split again.
        const std::string native = Filename::LexicallyNormal(Filename::ToNativePath(path));
        return std::any_of(folders_.begin(), folders_.end(),
                           [&native](const std::string& folder) { return native.starts_with(folder); });
    }

  private:
    // A file's folder, or a folder given with its closing slash, kept with one closing slash.
    void Add(std::u16string_view path) {
        if (path.empty()) return;
        std::filesystem::path folder = std::filesystem::path(Filename::ToNativePath(path)).lexically_normal();
        if (folder.has_filename()) folder = folder.parent_path();
        std::string text = folder.string();
        if (text.empty()) return;
        if (text.back() != '/') text += '/';
        if (std::find(folders_.begin(), folders_.end(), text) == folders_.end())
            folders_.push_back(std::move(text));
    }
    std::vector<std::string> folders_;
};

}  // namespace

namespace {

// A file whose text the workers may prepare: a source file its reader will load and nobody has.
bool Prefetchable(int32_t fileNr, const Phase1Progress& progress) {
    if (progress.Done(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (!file.Selected || file.ContentsLoaded || file.Path.empty()) return false;
    const Phase1ReaderKind kind = ReaderOf(file);
    return kind == Phase1ReaderKind::Original || kind == Phase1ReaderKind::Net;
}

// What a worker prepares of a file: its text and its logical lines, cut for the VB.NET reader or
// for the classic one, and the comment detector's code lines, so that the loop only analyses
// them.
FileModule::PreparedContents PrepareFile(const FileModule::ContentsRequest& request) {
    // Only the workers prepare files: each keeps its room from file to file while it lives (the
    // loop's run), less what a very large file made it grow to.
    thread_local FileModule::PrepareRoom room;
    FileModule::PreparedContents prepared = FileModule::PrepareContents(request, room);
    // With each text's lines, the comment detector's code lines, which it otherwise reads at the
    // start of phase 2 on the analysis's thread; the text read here is normalised.
    if (prepared.Read && request.LinesVersion > 0) {
        prepared.Lines = Phase1Net::CutLines(prepared.Text, request.LinesVersion, room);
        prepared.CodeLines = CommentOutDetector::CutCodeLines(
            prepared.Text, true, room, static_cast<VBVersionCode>(request.LinesVersion));
    } else if (prepared.Read && request.HasCode && !request.Net) {
        prepared.Lines = Phase1Original::CutLines(prepared.Text, room);
        prepared.CodeLines = CommentOutDetector::CutCodeLines(prepared.Text, true, room);
    }
    room.Trim();
    return prepared;
}

// An offer of prepared text ends with the file it was made for, and with the loop.
struct OfferEnd {
    ~OfferEnd() {
        FileModule::WithdrawPreparedContents();
        FileModule::DropReadBytes();
    }
};

// The text of a file whose bytes were read before the loop came to it, prepared here as a worker
// prepares one (a failure is the file's load's to throw), or nothing when none were kept.
std::optional<FileModule::PreparedContents> PrepareReadBefore(int32_t fileNr) {
    // Asked for every file the loop reads: the request is made only for one whose bytes are kept.
    std::shared_ptr<RegularFile::Bytes> bytes = FileModule::TakeReadBytes(fileNr);
    if (!bytes) return std::nullopt;
    FileModule::ContentsRequest request = FileModule::ContentsRequestOf(fileNr);
    request.ReadBefore = std::move(bytes);
    try {
        return FileModule::PrepareContents(request);
    } catch (...) {
        FileModule::PreparedContents failed;
        failed.Failure = std::current_exception();
        request.ReadBefore.reset();
        failed.Request = std::move(request);
        return failed;
    }
}

}  // namespace

bool RunPhase1Files(QuilGauge* gauge) {
    const auto& services = DriverServicesOf();
    const InputFolders inputFolders;
    auto& state = AnalysisState();
    Phase1Progress& progress = Progress();
    progress.lastStatusText.clear();
    for (int32_t j = 1; j <= Files().Count(); ++j) {
        FileModule::ReadFileAttributes(j);
        Yield();
        if (Stopped()) break;
    }
    // A retry after a failing file: what that file appended goes, and it is read again.
    if (progress.fileInProgress > 0) {
        progress.fileMark.Restore();
        progress.fileInProgress = 0;
    }
    int32_t known = Files().Count();
    // The words of every source choose what is read of the framework before the first file: a
    // solution whose web site comes before its libraries held sources that phase 1 read before
    // the first assembly asked for them, and that were read again for their words.
    AnalysisAssembly::SelectAssemblyNeeds();
    // The workers prepare the next files while this loop fills the tables from the current one.
    // A window of eight files a worker, and of at most 256 KiB of them a worker, keeps them busy
    // without holding the whole input, and the files ahead are never more bytes than the cap of
    // the whole input has left: the loop refuses the rest unread, and a file that does not fit is
    // read here when its turn comes. The window is filled again once it is half empty, and the
    // workers are woken once for the files queued then: a wake-up for every file cost the loop
    // some ten microseconds each on a virtual machine, a tenth of the time of a small file.
    std::optional<Phase1Prefetch> prefetch;
    if (state.Phase1Workers > 1) {
        const auto workers = static_cast<size_t>(state.Phase1Workers - 1);
        prefetch.emplace(state.Phase1Workers - 1, 8 * workers, PrepareFile);
        prefetch->LimitWindowBytes(static_cast<int64_t>(workers) << 18);
    }
    // The next file the workers may be given. Not the first file: the loop reads that itself while
    // the workers start, instead of waiting for one of them to start and prepare it.
    int32_t ahead = 2;
    const OfferEnd offerEnd;
    for (int32_t j = 1; j <= Files().Count(); ++j) {
        const auto slot = static_cast<size_t>(j);
        if (progress.Done(j)) continue;
        if (prefetch && prefetch->HalfEmpty()) {
            const int64_t room = FileTable::kMaxContentBytes - Files().ContentBytes;
            bool queued = false;
            for (ahead = std::max(ahead, j); ahead <= Files().Count(); ++ahead) {
                if (!Prefetchable(ahead, progress)) continue;
                const int64_t bytes = std::max<int64_t>(Files()[ahead].Size, 0);
                if (!prefetch->HasRoom(bytes, room)) break;
                FileModule::ContentsRequest request = FileModule::ContentsRequestOf(ahead);
                request.ReadBefore = FileModule::TakeReadBytes(ahead);
                prefetch->Submit(ahead, std::move(request), bytes, false);
                queued = true;
            }
            if (queued) prefetch->Wake();
        }
        std::optional<FileModule::PreparedContents> prepared;
        if (prefetch) prepared = prefetch->Take(j);
        if (!prepared)
            prepared = PrepareReadBefore(j);
        else
            FileModule::TakeReadBytes(j);  // prepared from a reading of its own
        if (prepared) FileModule::OfferPreparedContents(j, std::move(*prepared));
        const bool declaredLibrary = Files()[j].IsDeclaredLibrary;
        if (!declaredLibrary && gauge) gauge->Add(1);
        ShowPhaseStatus(j, u"");
        progress.fileMark.Take();
        progress.fileInProgress = j;
        if (Files()[j].Selected) {
            Required(CurrentCompCond(), "CompCond")->InitFile(j);
            const Phase1ReaderKind kind = ReaderOf(Files()[j]);
            if (kind != Phase1ReaderKind::None && AnalysisAssembly::AnalyzePhase1(j, kind) &&
                (kind == Phase1ReaderKind::Original || kind == Phase1ReaderKind::Net))
                services.UpdateFileImage(j);
        }
        FileModule::WithdrawPreparedContents();
        Yield();
        const auto& file = Files()[j];
        if (file.ContentsLoaded && !inputFolders.Contain(file.Path))
            ErrorMessage::RecordError(ErrorMessage::OutsideFileNote(file.Path), 1, j, 0);
        if (file.HasCode && !file.IsBinary) {
            state.Phase2Queue.push_back(j);
            Totals().LoadedSourceBytes += file.Size;
            Totals().TotalLines += file.LineCount;
        }
        progress.fileInProgress = 0;
        if (progress.filesDone.size() <= slot) progress.filesDone.resize(slot + 1, false);
        progress.filesDone[slot] = true;
        if (Stopped()) return false;
        ProcModule::DetectEventHandlers(j);
        services.BuildFileBranch(j);
        // Phase 1 is done with the file: its text goes back to its compact form (see FileText).
        Files()[j].Contents.Release();
        // The DLLs that the file's Declare statements named join the tree built before phase 1.
        for (int32_t k = known + 1; k <= Files().Count(); ++k) {
            FileModule::ReadFileAttributes(k);
            services.AddFile(k);
        }
        known = Files().Count();
    }
    bool result = true;
    if (state.AnalyzeDeclaredDLLs && !Stopped()) {
        const int32_t count = Files().Count();
        for (int32_t j = 1; j <= count; ++j) {
            if (!Files()[j].IsDeclaredLibrary) continue;
            ShowPhaseStatus(j, u"");
            AnalysisAssembly::AnalyzeDeclaredLibrary(j);
            services.BuildFileBranch(j);
            Yield();
            Yield();
            if (Stopped()) {
                result = false;
                break;
            }
        }
    }
    ShowPhaseStatus(0, u"End");
    int32_t sourceFiles = 0;
    for (const auto& file : Files()) sourceFiles += file.HasCode ? 1 : 0;
    Totals().SourceFileCount += sourceFiles;
    Yield();
    if (Stopped()) return false;
    modLogModule::BuildLogModules();
    for (int32_t n = 1; n <= Projs().Count(); ++n) {
        Projs()[n].IsAddIn = IsAddInDazavaz(n);
        Yield();
    }
    MetricsMTX::CountModuleVariables();
    return result;
}

void RunPhase1(QuilGauge* gauge) {
    auto& services = DriverServicesOf();
    auto& state = AnalysisState();
    Progress().filesDone.clear();
    Progress().fileInProgress = 0;
    std::u16string step;
    auto add = [&](int32_t n) {
        if (gauge) gauge->Add(n);
    };
    // One named step: False when the user chose Abort.
    auto run = [&](std::u16string_view text, auto&& fn) {
        if (!text.empty()) step = std::u16string(text);
        return RunStep(step, fn);
    };

    if (!run(u"initializing comment directives", [&] {
            CheckRequiredServices();
            if (gauge) {
                gauge->Max(Files().Count() + 10);
                gauge->Start();
            }
        }))
        return;
    bool filesOk = true;
    if (!run(u"analyzing", [&] { filesOk = RunPhase1Files(gauge); })) return;
    if (!filesOk || Stopped()) return;
    if (!run(u"adding partial class dependencies", [] { AddPartialClassDependencies(); })) return;
    // The modules are read: which files each logical module lies in is asked for every type name
    // from here on.
    if (!run(u"", [] { modLogModule::IndexModuleFiles(); })) return;
    if (!run(u"marking autogenerated modules", [&] {
            for (const auto& module : VBModules()) {
                if (module.Generated && Files().IsValid(module.File) && !Files()[module.File].IsGenerated)
                    AnalysisAssembly::Directives().AddGeneratedRegionCommentDirective(
                        module.File, module.FirstLine, module.LastLine, true);
            }
        }))
        return;
    if (!run(u"adding PropertyPage dependencies", [&] {
            for (int32_t f = 1; f <= Files().Count(); ++f) {
                const auto& file = Files()[f];
                if (file.IsGenerated)
                    AnalysisAssembly::Directives().AddGeneratedRegionCommentDirective(f, 0, file.LineCount,
                                                                                      false);
                if (file.GeneratedLineCount != 0) Totals().GeneratedLineCount += file.GeneratedLineCount;
            }
        }))
        return;
    if (!run(u"", [&] {
            AnalysisAssembly::Directives().AddGlobalAsaxCommentDirectives();
            AnalysisAssembly::Directives().AddVBACommentDirectives();
            Yield();
            AnalysisAssembly::Directives().Prepare();
            add(1);
            Yield();
        }))
        return;
    if (!run(u"in SetQualifiedFilenames", [] {
            FileModule::SetShortNames();
            Yield();
        }))
        return;
    if (!run(u"in SetAbsCoord", [] {
            CtrlMod::InitCtrlLayout();
            Yield();
        }))
        return;
    const bool net = IsNetVersion(MaxVBVersion());
    if (Stopped()) {
        if (!run(u"", [] { modPhase2LookUp::ResetNameLookUp(); })) return;
    } else if (!net) {
        // Classic modules inherit from none, so the (empty) descendant lists are complete.
        modLogModule::MarkDescendantListsBuilt();
        if (!run(u"in SetPhase2LookUp #1", [&] {
                services.SetPhase2LookUp(true);
                add(4);
                Yield();
            }))
            return;
    } else {
        if (!run(u"in SetPhase2LookUp #1", [&] {
                services.SetPhase2LookUp(false);
                add(1);
                Yield();
            }))
            return;
        // The Imports resolve against that table and it serves the Inherits too: SetImports
        // writes only the imports' targets, from which no entry of the table comes, so a build
        // after it entered the same names again.
        if (!run(u"in SetImports", [&] {
                SetImports();
                add(1);
                Yield();
            }))
            return;
        if (!Stopped() && !run(u"in SetInherits", [] {
                SetInherits();
                Yield();
            }))
            return;
        if (!Stopped() && !run(u"in SetOverridden", [] {
                SetOverridden();
                Yield();
            }))
            return;
        if (!Stopped() && !run(u"in SetOverloads2", [&] {
                SetOverloads2();
                add(1);
                Yield();
            }))
            return;
        if (!run(u"in Update_Phase1", [&] { services.UpdatePhase1(); })) return;
        if (!Stopped() && !run(u"in SetPhase2LookUp #3", [&] {
                services.SetPhase2LookUp(true);
                add(1);
                Yield();
            }))
            return;
    }
    // The remaining steps all run only while no stop was requested.
    struct Step {
        std::u16string_view text;
        std::function<void()> work;
    };
    const std::vector<Step> steps = {
        {u"in ProcessQuestionableLocals",
         [&] {
             LocalIdentMod::ResolveTentativeLocals();
             add(1);
             Yield();
         }},
        {u"in SetImplements",
         [] {
             SetImplements();
             modLogModule::MarkImplementedInterfaces();
         }},
        {u"in SetIsImplementation",
         [&] {
             ProcModule::SetImplementedMembers();
             add(1);
             Yield();
         }},
        {u"in SetProcFunctionality",
         [&] {
             // The Declares and DLL imports of Windows API functions that hand out or free handles.
             APIHandles::SetProcFunctionality();
             Yield();
         }},
        {u"in SetTypeRefs",
         [&] {
             AnalysisAssembly::SetTypeRefs();
             add(1);
             Yield();
         }},
        {u"",
         [] {
             // The widening of a class to its bases, interfaces and CType targets that overload
             // choice asks for is read from these lists.
             modLogModule::CollectWideningCTypeOperators();
             modLogModule::StoreWidensToLists();
         }},
        {u"in CalcTypeSizes",
         [&] {
             TypeSize::CalcTypeSizes();
             Yield();
         }},
        {u"",
         [] {
             ProcModule::MarkExtensionTargets();
             Yield();
         }},
        {u"in SetTypeRefs",
         [&] {
             AnalysisAssembly::SetInferredTypeRefs();
             Yield();
         }},
        {u"clearing phase 2", [] {}},
        {u"resolving start-up object",
         [&] {
             ResolveStartupObjects();
             add(1);
         }},
        {u"at end of phase 1/2",
         [&] {
             state.AnalysisPhase = 1;
             Required(AnalysisObjects::Current().problems, "Problems")->phase(2);
         }},
    };
    for (const auto& s : steps) {
        if (Stopped()) continue;
        if (!run(s.text, s.work)) return;
    }
    if (state.AnalysisDepth == 1 && state.AnalysisPhase == 1) state.AnalysisCompleted = true;
    if (gauge) gauge->Value(gauge->Max());
}

int32_t GetAnalyzableSize(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    const FileRecord& file = Files()[fileNr];
    if (!file.HasCode || file.IsBinary) return 0;
    return static_cast<int32_t>(std::min<size_t>(file.Contents.size(), INT32_MAX));
}

namespace {

// What the phase-2 file loop adds to: a retry of the loop puts these back as they were before it,
// so that the references and line sums of the files, modules and procedures are not counted twice.
// The tables' records count from 1: entry n of a list is record n + 1.
class Phase2Mark {
  public:
    void Take() {
        xrefCount_ = XRefs().Count();
        files_.clear();
        for (const FileRecord& f : Files())
            files_.push_back(
                {f.LLOC, f.CommentLines, f.WhitespaceLines, f.EndOfLineComments, f.MCOMM, f.PhaseMark});
        modules_.clear();
        for (const VBModuleRecord& m : VBModules())
            modules_.push_back({m.LLOCSum, m.CommentLinesSum, m.BlankLinesSum, m.TrailingCommentsSum});
        procs_.clear();
        for (const ProcRecord& p : Procs())
            procs_.push_back(
                {p.LLOC, p.CommentLines, p.BlankLines, p.TrailingComments, p.MCOMM, p.CC, p.STMT, p.STMTd});
    }
    void Restore() const {
        XRefs().Truncate(xrefCount_);
        for (size_t n = 0; n < files_.size() && n < static_cast<size_t>(Files().Count()); ++n) {
            FileRecord& f = Files()[static_cast<int32_t>(n + 1)];
            const FileCounters& c = files_[n];
            f.LLOC = c.lloc;
            f.CommentLines = c.commentLines;
            f.WhitespaceLines = c.whitespaceLines;
            f.EndOfLineComments = c.endOfLineComments;
            f.MCOMM = c.mcomm;
            f.PhaseMark = c.phaseMark;
            f.FirstXRefNr = f.LastXRefNr = 0;
        }
        for (size_t n = 0; n < modules_.size() && n < static_cast<size_t>(VBModules().Count()); ++n) {
            VBModuleRecord& m = VBModules()[static_cast<int32_t>(n + 1)];
            const auto& c = modules_[n];
            m.LLOCSum = c[0];
            m.CommentLinesSum = c[1];
            m.BlankLinesSum = c[2];
            m.TrailingCommentsSum = c[3];
        }
        for (size_t n = 0; n < procs_.size() && n < static_cast<size_t>(Procs().Count()); ++n) {
            ProcRecord& p = Procs()[static_cast<int32_t>(n + 1)];
            const ProcCounters& c = procs_[n];
            p.LLOC = c.lloc;
            p.CommentLines = c.commentLines;
            p.BlankLines = c.blankLines;
            p.TrailingComments = c.trailingComments;
            p.MCOMM = c.mcomm;
            p.CC = c.cc;
            p.STMT = c.stmt;
            p.STMTd = c.stmtd;
            p.FirstXRefNr = p.LastXRefNr = 0;
        }
    }

  private:
    struct FileCounters {
        int32_t lloc, commentLines, whitespaceLines, endOfLineComments, mcomm;
        uint8_t phaseMark;
    };
    int32_t xrefCount_ = 0;
    std::vector<FileCounters> files_;
    std::vector<std::array<int32_t, 4>> modules_;
    // The walk counts the lines, comments, branches and statements of each procedure.
    struct ProcCounters {
        int32_t lloc, commentLines, blankLines, trailingComments, mcomm, cc, stmt, stmtd;
    };
    std::vector<ProcCounters> procs_;
};

}  // namespace

void RunPhase2(QuilGauge* gauge, int32_t gaugeStep) {
    for (StructRecord& type : Structs()) type.UsedMark = false;
    Phase2Mark mark;
    mark.Take();
    for (;;) {
        ErrorInfo error;
        try {
            AnalysisAssembly::BeginPhase2();
            RunPhase2Files(gauge, gaugeStep);
            return;
        } catch (...) {
            // Out of memory ends the analysis with its message (StartAnalysis), never a Retry. A VB
            // error is phase 2's; anything else is also an internal error.
            InternalError::RethrowOutOfMemory();
            const InternalError::Caught caught = InternalError::Translate();
            if (caught.Internal) InternalError::LogCurrent("AnalysisDriver.RunPhase2");
            error = {caught.Number, FromUtf8(caught.Description)};
        }
        const std::u16string text = u"An error occurred during analysis phase " +
                                    Number(AnalysisState().AnalysisPhase + 1) + u". Error #" +
                                    Number(error.number) + u": " + error.text;
        // Retry runs the whole file loop again; Ignore and Abort leave the analysis incomplete.
        if (TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbAbortRetryIgnore, MsgBoxIcon::vbExclamation,
                                       std::u16string(ProgramInfo::kTitle)) != MsgBoxResult::vbRetry)
            return;
        mark.Restore();
    }
}

bool RunPhase2Files(QuilGauge* gauge, int32_t gaugeStep) {
    auto& state = AnalysisState();
    const size_t count = state.Phase2Queue.size();
    {
        // The walk changes no procedure, parameter or type: what the overload choice works out
        // from them serves every call of the walk.
        const Overloads::KeptAnswersScope kept;
        for (size_t i = 0; i < count; ++i) {
            const int32_t fileNr = state.Phase2Queue[i];
            if (fileNr != 0) {
                ShowPhaseStatus(fileNr, u"");
                AnalysisAssembly::AnalyzePhase2(fileNr, gauge);
            }
            if (Stopped()) {
                Yield();
                return false;
            }
        }
    }
    FinishAnalysis(gauge, gaugeStep);
    Yield();
    return true;
}

void CreateLib2Hypertext(const std::function<void(int32_t vbModuleNr)>& builder) {
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const ModuleKind kind = VBModules()[m].Kind;
        if (kind != ModuleKind::COMTypeLibrary && kind != ModuleKind::NetAssembly) continue;
        if (VBModules()[m].LibHypertext) continue;  // built when it was first asked for
        if (builder) builder(m);
        Yield();
        if (Stopped()) return;
    }
}

bool CheckStop() {
    Yield();
    return Stopped();
}

void ShowEndStep(int32_t step, double fraction) {
    std::u16string text = u"End" + std::u16string(static_cast<size_t>(std::clamp(9 - step, 0, 9)), u'.');
    if (fraction != 0) text += u" " + Number(static_cast<int64_t>(std::nearbyint(fraction * 100))) + u"%";
    ShowPhaseStatus(0, text);
}

void ReviewCodeFlows(QuilGauge* gauge) {
    const int32_t count = Procs().Count();
    const int32_t gaugeStep = AnalysisState().ProcGaugeStep;
    // The status names the percentage done: it is made again only when that changes, not for
    // each procedure (an unchanged status is not shown again anyway).
    int64_t shownPercent = -1;
    auto showStep = [&](int32_t i) {
        const double fraction = static_cast<double>(i) / count;
        const auto percent = static_cast<int64_t>(std::nearbyint(fraction * 100));
        if (percent == shownPercent) return;
        shownPercent = percent;
        ShowEndStep(2, fraction);
    };
    int32_t i = 1;
    for (; i <= count; ++i) {
        if (gauge) gauge->Add(gaugeStep);
        showStep(i);
        ProcRecord& proc = Procs()[i];
        // A graph is released once it has reviewed itself. Only a review takes time: the stop is
        // asked after one, not for each procedure without a graph (every library procedure).
        if (!proc.CodeFlow) continue;
        AnalysisAssembly::ReviewCodeFlow(i);
        Procs()[i].CodeFlow.reset();
        if (CheckStop()) {
            ++i;
            break;
        }
    }
    // A stop leaves the remaining graphs unreviewed; they are released all the same.
    for (; i <= count; ++i) {
        showStep(i);
        Procs()[i].CodeFlow.reset();
    }
}

void AddNestedModuleCounts() {
    // From the end of the table: a nested module's sums, grown by its own children already, reach
    // its parent. Trailing comments stay with the module that holds them.
    for (int32_t m = VBModules().Count(); m >= 1; --m) {
        const VBModuleRecord& module = VBModules()[m];
        if (module.Parent <= 0 || !VBModules().IsValid(module.Parent)) continue;
        VBModuleRecord& parent = VBModules()[module.Parent];
        parent.LLOCSum += module.LLOCSum;
        parent.CommentLinesSum += module.CommentLinesSum;
        parent.BlankLinesSum += module.BlankLinesSum;
    }
}

void FinishAnalysis(QuilGauge* gauge, int32_t gaugeStep) {
    auto add = [&] {
        if (gauge) gauge->Add(gaugeStep);
    };
    ShowEndStep(0, 0);
    AnalysisAssembly::EndPhase2();
    // Declarative statements are corrected once phase 2 has counted them all.
    MetricsMTX::AdjustDeclarativeStatements();
    Yield();
    if (Stopped()) return;
    if (CheckStop()) return;
    ProcModule::DetectEventHandlers(0);
    // VBA automatic routines and Word commands count as called by the host.
    VBARoutines::MarkVBAHostEntryPoints();
    if (CheckStop()) return;
    add();
    ShowEndStep(1, 0);
    // What phase 2 widened of texts other than the file it walked (see FileText).
    FileModule::ReleaseWideTexts();
    XRefModule::ProcessXRefs(ParamPassing::AnalyzeAll);
    if (CheckStop()) return;
    add();
    ReviewCodeFlows(gauge);
    // The walk's largest parts are gone (the comment detector's lines, the flow graphs), and the
    // steps after it never make the heap as large again: their code's pages would come on top.
    HeapPages::GiveBackFreePages();
    if (CheckStop()) return;
    add();
    ShowEndStep(3, 0);
    ProcModule::BuildCallerLists();
    add();
    ShowEndStep(4, 0);
    XRefModule::CountModuleLinks();
    add();
    ShowEndStep(5, 0);
    XRefModule::CountFormShowLinks();
    XRefModule::CountInstantiateAndDeclarationLinks();
    if (CheckStop()) return;
    add();
    ShowEndStep(6, 0);
    if (CheckStop()) return;
    AnalysisAssembly::DetectDeadCode();
    // Which variables hold which API handles, and the releases that cannot free them.
    APIHandles::MatchHandleReleases();
    add();
    ShowEndStep(7, 0);
    MetricsFunc::CalcFanInOut();
    // The class metrics and the class checks ask the same members of the same classes: one index
    // of the modules' members serves both (their own scopes nest in this one), as nothing from
    // here on changes a module's lists.
    const MemberFind::MemberIndexScope members;
    // Module kinds, line and statement sums and the class hierarchy, which the checks read.
    MetricsMTX::FinishAnalysisMetrics();
    add();
    ShowEndStep(8, 0);
    if (CheckStop()) return;
    AddNestedModuleCounts();
    if (CheckStop()) return;
    add();
    ShowEndStep(9, 0);
    FileModule::ReleaseWideTexts();
    AnalysisAssembly::GenerateProblems(gauge);
    FileModule::ReleaseWideTexts();
    if (Stopped()) return;
    auto& state = AnalysisState();
    state.AnalysisPhase = 2;
    state.AnalysisCompleted = true;
    add();
}

void ClearMemory() {
    auto& services = DriverServicesOf();
    auto& state = AnalysisState();
    std::u16string step;
    // Until the last step ran, the tables are half emptied.
    state.DatabaseUnusable = true;
    bool aborted = false;
    auto run = [&](std::u16string_view text, auto&& fn) {
        if (aborted) return;
        if (!text.empty()) step = std::u16string(text);
        for (;;) {
            try {
                if (services.BeforeClearStep) services.BeforeClearStep(step);
                fn();
                return;
            } catch (const VBError& e) {
                const std::u16string message = u"Error in procedure ClearMemory, " + step + kCrLf +
                                               u"If problem continues, exit the program and run again.";
                const MsgBoxResult answer = TheHost().Prompts().MsgBox(
                    message, MsgBoxButtons::vbAbortRetryIgnore, MsgBoxIcon::vbCritical,
                    Number(e.Number()) + u": " + FromUtf8(e.Description()),
                    MsgBoxDefaultButton::vbDefaultButton3);
                if (answer == MsgBoxResult::vbRetry) continue;
                if (answer == MsgBoxResult::vbAbort) aborted = true;
                return;
            }
        }
    };
    run(u"at start", [] {});
    run(u"ReDiming Ident()", [] { Idents().Reset(); });
    run(u"ReDiming LocalIdent()", [] { LocalIdents().Reset(); });
    run(u"ReDiming XRef()", [] { XRefs().Reset(); });
    run(u"ReDiming Struct()", [] { Structs().Reset(); });
    run(u"ReDiming FRXEntry()", [] {});
    run(u"ReDiming Proj()", [] { Projs().Reset(); });
    run(u"ReDiming File()", [&] {
        Files().Reset();
        state.Phase2Queue.clear();
        state.Phase2Queue.shrink_to_fit();
    });
    run(u"ReDiming VBModule()", [] {
        VBModules().Reset();
        LogModules().Reset();
    });
    run(u"ReDiming Namespace()", [] { NamespaceModule::Reset(); });
    run(u"ReDiming Proc()", [] { Procs().Reset(); });
    run(u"ReDiming Ctrl()", [] { Ctrls().Reset(); });
    run(u"at end", [&] {
        AnalysisAssembly::RenewObjects();
        Totals().LineLabelCount = 0;
        Totals().LineNumberCount = 0;
    });
    // Abort leaves the tables half emptied: they stay marked unusable until the next analysis,
    // which starts in a fresh context of its own and leaves them behind with the old one.
    if (!aborted) state.DatabaseUnusable = false;
}

}  // namespace ANALYSIS2
}  // namespace codrovan
