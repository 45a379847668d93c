#include "reports/Report.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <utility>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ChooseFiles.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "platform/Host.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/logic/Memory.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TempFile.h"
#include "vbruntime/TextView.h"

namespace codrovan::Report {
namespace {

constexpr char16_t kTitle[] = u"Problem report";

// What "Save report as" remembers while the program runs; not stored in the settings.
struct SaveReportAsState {
    int32_t filterIndex = 0;  // 0: the dialog's first filter
    std::u16string folder;
};

SaveReportAsState& SaveState() {
    static SaveReportAsState state;
    return state;
}

constexpr char16_t kSaveReportFilter[] =
    u"HTML page|*.html;*.htm|RTF file|*.rtf|PDF file|*.pdf|Text file|*.txt|CSV file|*.csv|MHT web "
    u"archive|*.mht";

using TextView::Number;

// Bytes in units of `unit`, rounded to a whole number with halves to the even neighbour.
std::u16string Rounded(double bytes, double unit) {
    return Number(static_cast<int64_t>(std::nearbyint(bytes / unit)));
}

// The folder exists, or is made now (mode 0700: reports may hold the analysed code).
bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    if (errno == ENOENT) {
        const size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || slash == 0 || !MakeFolder(path.substr(0, slash))) return false;
        return ::mkdir(path.c_str(), 0700) == 0;
    }
    struct stat st {};
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void ProblemReport(int32_t fileNr) {
    // An analysis that stopped after phase 1 is completed too, but its problems are not all found.
    if (AnalysisState().AnalysisPhase <= 1) {
        TheHost().Prompts().MsgBox(u"Analysis not completed.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, kTitle);
        return;
    }
    Problems& problems = Problems::Current();
    if (problems.VisibleCount() == 0) {
        TheHost().Prompts().MsgBox(u"No problems to report.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, kTitle);
        return;
    }
    if (fileNr == 0) {
        TheHost().ProblemReportOptions().Show();
        return;
    }
    ChooseFiles oneFile;
    oneFile.OnAddFile = [fileNr](int32_t candidate, bool& cancel) { cancel = candidate != fileNr; };
    oneFile.Populate(true);
    problems.ReportProblems(false, oneFile, FileModule::GetDisplayName(fileNr));
}

std::u16string GetReportDirectory(bool useDefault) {
    const std::u16string& setting = OptionsModule::Options().ReportDirectory;
    // A relative setting would depend on the current folder; it is ignored like a vanished one.
    if (!useDefault && !setting.empty() && setting.front() == u'/' && Filename::DirectoryExists(setting))
        return setting;
    return GetDefaultReportDirectory();
}

std::u16string GetDefaultReportDirectory() {
    std::string temp;
    try {
        temp = ToUtf8(TempFile::GetTempDirectory());
    } catch (const VBError&) {
        temp.clear();
    }
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    if (!temp.empty()) {
        const std::string candidate = temp + "/Codrovan reports";
        if (MakeFolder(candidate)) return FromUtf8(candidate);
        struct stat st {};
        if (::stat(temp.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FromUtf8(temp);
    }
    return FromUtf8(ProgramPath::Folder());
}

void InstallReportDirectory() {
    Viewer::SetReportDirectorySource([] { return GetReportDirectory(false); });
}

void SaveReportAs() {
    SaveReportAsState& state = SaveState();
    // The first dialog opens in the analysed project's folder (the project directory), where the
    // user keeps what belongs to it; the report folder is a temporary one nobody looks in.
    if (state.folder.empty()) {
        const std::u16string project = DazavazMainModule::GetDazavazDirectory();
        state.folder =
            !project.empty() && Filename::DirectoryExists(project) ? project : GetReportDirectory(false);
    }
    FileDialogRequest request;
    request.save = true;
    request.title = u"Save report as";
    request.filter = kSaveReportFilter;
    request.filterIndex = state.filterIndex > 0 ? state.filterIndex : 1;
    request.initialFolder = state.folder;
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    if (answer.path.empty()) return;
    // An index the filter does not have selects no type: like a cancel, it changes nothing (nor
    // would the next dialog open on a filter that does not exist).
    if (answer.filterIndex < 1 || answer.filterIndex > 6) return;
    // A filter the user picks decides the type, whatever the name; the filter left as the dialog
    // offered it gives way to the extension typed ("x.pdf" under "HTML page" is a PDF file).
    int32_t index = answer.filterIndex;
    if (index == request.filterIndex)
        if (const int32_t typed = FileDlg::FilterOfExtension(kSaveReportFilter, answer.path)) index = typed;
    state.folder = Filename::GetDirectory(answer.path);
    state.filterIndex = index;
    static constexpr ReportFileType kTypes[] = {ReportFileType::HTML, ReportFileType::RTF,
                                                ReportFileType::PDF,  ReportFileType::Text,
                                                ReportFileType::CSV,  ReportFileType::MHT};
    Viewer::SelectReportDevice(ReportDevice::File, kTypes[index - 1], answer.path);
    StdOutModule::SetViewAfterReport(true);
}

void ResetSaveReportAs() {
    SaveState() = SaveReportAsState();
}

std::u16string ChooseReportFile(std::u16string_view Folder, std::u16string_view Numbered,
                                ReportFileType Type) {
    std::u16string_view folder = Folder;
    while (folder.size() > 1 && folder.back() == u'/') folder.remove_suffix(1);
    if (folder != GetDefaultReportDirectory()) return std::u16string(Numbered);
    static constexpr ReportFileType kTypes[] = {ReportFileType::HTML, ReportFileType::RTF,
                                                ReportFileType::PDF,  ReportFileType::Text,
                                                ReportFileType::CSV,  ReportFileType::MHT};
    int32_t index = 0;
    for (int32_t i = 0; i < 6; ++i)
        if (kTypes[i] == Type) index = i + 1;
    if (index == 0) return std::u16string(Numbered);
    SaveReportAsState& state = SaveState();
    if (state.folder.empty()) {
        const std::u16string project = DazavazMainModule::GetDazavazDirectory();
        if (!project.empty() && Filename::DirectoryExists(project)) state.folder = project;
    }
    // The one filter of the type: the report's format is chosen already.
    const std::u16string_view all(kSaveReportFilter);
    size_t start = 0;
    for (int32_t skip = 2 * (index - 1); skip > 0; --skip) start = all.find(u'|', start) + 1;
    size_t end = all.find(u'|', all.find(u'|', start) + 1);
    if (end == std::u16string_view::npos) end = all.size();
    return Viewer::AskReportFile(state.folder, all.substr(start, end - start), Filename::GetName(Numbered),
                                 Type);
}

void ReportResourceFiles() {
    int64_t resources = 0, properties = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (file.Kind == FileKind::ResourceFile)
            resources += file.Size;
        else if (file.Kind == FileKind::BinaryPropertyFile)
            properties += file.Size;
    }
    if (resources > 0)
        StdOutModule::TablePrint(false,
                                 {u"Resource files", Rounded(static_cast<double>(resources), 1024), u"kB"});
    if (properties > 0)
        StdOutModule::TablePrint(
            false, {u"Binary property (frx) files", Rounded(static_cast<double>(properties), 1024), u"kB"});
}

void ReportAnalysisStatus() {
    // The File table's numbers are 16-bit in the files the analyzer exchanges with its viewers.
    constexpr int32_t kMaxFiles = 32767;
    StdOutModule::MainHeading(u"Analysis status");

    const AnalysisTotals& totals = Totals();
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({25, 10, 20});
    StdOutModule::TablePrint(false, {u"Lines analyzed", Number(totals.TotalLines)});
    // Two bytes per character: the size of the source text held in memory.
    StdOutModule::TablePrint(
        false, {u"Loaded source", Rounded(static_cast<double>(totals.LoadedSourceBytes) * 2, 1024), u"kB"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");

    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({25, 10, 10, 20});
    StdOutModule::TablePrint(true, {u"Data", u"Stored", u"Allocated"});
    auto row = [](const char16_t* name, int64_t stored, int64_t allocated) {
        StdOutModule::TablePrint(false, {name, Number(stored), Number(allocated)});
    };
    StdOutModule::TablePrint(false, {u"Projs", Number(Projs().Count())});
    StdOutModule::TablePrint(
        false, {u"Files", Number(Files().Count()), Number(Files().Capacity()), u"Max " + Number(kMaxFiles)});
    row(u"VBModules", VBModules().Count(), VBModules().Capacity());
    row(u"LogModules", LogModules().Count(), LogModules().Capacity());
    StdOutModule::TablePrint(false, {u"Namespaces", Number(Namespaces().Count())});
    row(u"Procs", Procs().Count(), Procs().Capacity());
    row(u"Idents", Idents().Count(), Idents().Capacity());
    row(u"LocalIdents", LocalIdents().Count(), LocalIdents().Capacity());
    row(u"Structs", Structs().Count(), Structs().Capacity());
    row(u"Ctrls", Ctrls().Count(), Ctrls().Capacity());
    row(u"FRXEntries", FRXEntries().Count(), FRXEntries().Capacity());
    if (const NameLookUp* names = modPhase2LookUp::GlobalNameLookUp()) names->ReportDataAllocation();
    row(u"XRefs", XRefs().Count(), XRefs().Capacity());
    if (Problems::Exists())
        row(u"Problems", Problems::Current().CountStored(), Problems::Current().CountAllocated());
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");

    constexpr double kMegabyte = 1048576;
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({25, 10, 20});
    StdOutModule::TablePrint(true, {u"System memory"});
    StdOutModule::TablePrint(
        false,
        {u"Physical memory total", Rounded(static_cast<double>(Memory::GetTotalMemory()), kMegabyte), u"MB"});
    StdOutModule::TablePrint(false,
                             {u"Physical memory free",
                              Rounded(static_cast<double>(Memory::GetAvailableMemory()), kMegabyte), u"MB"});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");

    const AnalysisStateRecord& state = AnalysisState();
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TableStart({25, 10});
    StdOutModule::TablePrint(false, {u"Completed analysis phases", Number(state.AnalysisPhase) + u"/2"});
    StdOutModule::TablePrint(false, {u"Status", state.AnalysisRunning     ? u"Analyzing"
                                                : state.AnalysisPhase < 2 ? u"Incomplete"
                                                                          : u"Ready"});
    StdOutModule::TableEnd();
}

void StatusReport() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Status");
    ReportAnalysisStatus();
    StdOutModule::EndReport(false);
}

}  // namespace codrovan::Report
