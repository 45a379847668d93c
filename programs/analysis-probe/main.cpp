// analysis-probe: runs an analysis of a file or folder without any window and prints what it
// found as one JSON document on standard output. Prompts get scripted answers: analysis errors
// are ignored (the analysis goes on), questions get their default, a missing or unusable project
// of a group or solution is skipped; every file is selected with the build configuration the file
// selection offers first (UnattendedAnalysisHost). Every message shown is listed under "errors",
// every internal error recorded under "internal_errors" (and the run then exits 4), beside it under
// "passed_over" the count of failures that handlers told to go on passed over.
// The program's switches that bear on an analysis ("/NOCDIRECTIVES", "/ERRORIGNORE") are accepted
// too. "--runs N" analyses N times in one process and prints the document of the last analysis
// with the median times. "--phase1-workers N" reads the files of phase 1 on N threads (1: on the one
// that fills the tables). Several FILE-OR-FOLDERs are analysed one after the other in one process,
// each a new analysis, and print a JSON array of their documents in input order. "--report KEY[,KEY...]|all
// --format F --out DIR [--now DATE]
// [--select NAME]..." then writes each report of the report page table to DIR/KEY.ext as "Save
// report as" does, and lists them under "reports"; --select names the items of a report about
// picked items. "--save-sud PATH [--sud-expose yes|no]" saves the super project data file of the
// analysis and names it under "saved". "--diagram STYLE[,STYLE...]|all [--start TEXT]
// [--cross-project] --format dot|png|gif|bmp|emf|wmf|ps|vdx --out DIR [--now DATE]" saves each
// enterprise diagram style, every item in the diagram, as DIR/<index>.<format> through the diagram
// image saver (vdx: the Visio export) and lists the files under "reports". "--autofix DEST
// [--now DATE]" runs auto-fix with the stored options over every file the options dialog offers
// into the empty folder DEST and lists its closing messages under "autofix", with the position the
// run reached in the problem store (it only moves forward, so it ends at most one past the visible
// problems). "--graph KIND:ROOT ... --format wmf|emf|bmp|gif --out DIR" also saves the built graph
// as DIR/graph.<format> through the graph control's Save with the window's header, and lists it
// under "reports".
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/ReportScreen.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "passes/metrics/DesignFactors.h"
#include "passes/metrics/MetricsMTX.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "passes/naming/CommentOutDetector.h"
#include "passes/naming/Naming.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "phase1/input/ChooseFiles.h"
#include "phase2/resolution/Phase2Services.h"
#include "platform/CaseFold.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/HeapPages.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/Launcher.h"
#include "platform/ProgramStart.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#ifdef CODROVAN_PROGRAM_FAULTS
#include "programs/faults/ProgramFaults.h"
#endif
#include "readers/projects/IAskFileDialog.h"
#include "reports/ReportHost.h"
#include "reports/ReportPages.h"
#include "reports/documentation/Tomesmith.h"
#include "reports/enterprise/Enterprise.h"
#include "reports/members/ModuleDiagrams.h"
#include "startup/StartupState.h"
#include "tables/IdentInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tallyscope/MetricDefinitions.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/graph/LinkGraph.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "toolkit/logic/GaugeForms.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/printing/PrinterSystem.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/StringList.h"
#include "vbruntime/Symbols.h"
#include "windows/autofixrun/AutoFix.h"
#include "windows/autofixrun/AutoFixOptionsLogic.h"
#include "windows/code/CodeAnalyses.h"
#include "windows/codeview/CodeViewModel.h"
#include "windows/codeview/Lib2Hypertext.h"
#include "windows/codeview/PrintCode.h"
#include "windows/diagrams/DiagramStyles.h"
#include "windows/diagrams/EnterpriseDiagram.h"
#include "windows/diagrams/VisioExport.h"
#include "windows/diagrams/WGVSaver.h"
#include "windows/diagrams/WGVSupport_Config.h"
#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/Graphavel.h"
#include "windows/superproject/SuperCvSave.h"
#include "windows/tools/FindLogic.h"
#include "windows/tools/ThingListLogic.h"
#include "windows/trees/DazavazTree.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

// A text report that cannot be saved goes to the report window; the command line has none, and
// the report is listed with its error instead.
class NoReportScreen final : public ReportScreen {
  public:
    void ShowReport(const std::shared_ptr<XDisplay>&) override {}
    void CloseReportWindow() override {}
    TextSurface* MeasuringSurface() override { return nullptr; }
};

// No "Please wait..." windows: the documentation is written without one, and work that needs one
// hears the internal error.
class NoProgressWindows final : public GaugeFormMaker {
  public:
    std::shared_ptr<GaugeFormLogic> NewGaugeForm() override { return nullptr; }
};

// Skips every project file a group or solution reader asks about, and lists the question.
class ProbeAskFileDialog : public IAskFileDialog {
  public:
    AskFileAnswer AskSkipFile(const std::u16string& caption, const std::u16string& message,
                              std::u16string& filename, bool) override {
        AnalysisState().Errors.push_back(
            {AnalysisState().AnalysisPhase + 1, filename, 0, caption + u": " + message + u" (skipped)"});
        return AskFileAnswer::Skip;
    }
};

// Without a window an analysis error is answered "continue"; its text goes to standard error (the
// document lists the error itself).
class ProbeAnalysisErrors final : public AnalysisErrorDialog {
  public:
    AnalysisErrorAction Show(const std::u16string& errorText) override {
        std::fprintf(stderr, "%s\n(no window: the analysis continues)\n", ToUtf8(errorText).c_str());
        return AnalysisErrorAction::ContinueAnalysis;
    }
};

// The setup prompt of the command line: "&Skip", as a user would try once more.
class ProbeGraphvizSetup final : public GraphvizSetupPrompt {
  public:
    bool Display(const std::vector<std::string>&) override { return true; }
};

// The probe's documentation wizard: it makes the document of the command line's choices, which
// the probe hands it for the one document it writes.
class ProbeWizard final : public DocumentationWizard {
  public:
    void Show() override {
        if (!choices) throw InternalFault("ProbeWizard.Show", "the probe chose no document");
        choices();
    }
    std::function<void()> choices;
};

// The composition root's host: what this program provides to its analyses and windows, without a window.
class ProbeHost final : public Host {
  public:
    // --- The user's questions and the stop request ---
    // Answers every prompt without a user and keeps the texts shown as errors of the analysis. A box
    // that shows the error the analysis has just recorded itself (with its file and line) is not
    // listed twice.
    class ScriptedAnswers final : public UserPrompts {
      public:
        MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
            // While a report is written, what it tells the user is that report's error.
            auto& errors = AnalysisState().Errors;
            // A question a report asks (go on with a slow report?) gets its default answer, which is no
            // failure of the report.
            const bool question =
                request.buttons == MsgBoxButtons::vbYesNo || request.buttons == MsgBoxButtons::vbYesNoCancel;
            if (reportMessages) {
                if (!question) reportMessages->push_back(request.text);
            } else if (errors.empty() || errors.back().Text != request.text)
                errors.push_back({AnalysisState().AnalysisPhase + 1, {}, 0, request.text});
            switch (request.buttons) {
                case MsgBoxButtons::vbAbortRetryIgnore:
                    return MsgBoxResult::vbIgnore;
                case MsgBoxButtons::vbOKCancel:
                    return MsgBoxResult::vbOK;
                case MsgBoxButtons::vbRetryCancel:
                    return MsgBoxResult::vbCancel;
                case MsgBoxButtons::vbYesNo:
                case MsgBoxButtons::vbYesNoCancel:
                    return DefaultAnswer(request.buttons, request.defaultButton);
                default:
                    return MsgBoxResult::vbOK;
            }
        }
        std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
        FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {}; }
        std::u16string FolderDialog(const FolderDialogRequest&) override { return {}; }

        std::vector<std::u16string>* reportMessages = nullptr;
    };
    UserPrompts& Prompts() override { return prompts; }
    ScriptedAnswers prompts;
    // No desktop: what a copy command puts stays in the process.
    Clipboard& TheClipboard() override { return clipboard_; }
    // Programs start as the desktop starts them, except while auto-fix runs (RunAutoFixInto).
    Launcher& TheLauncher() override { return *launcher; }
    Launcher* launcher = &spawnLauncher_;
    // No user: nothing to yield to, and the analysis never stops before its end.
    UserYield& Yield() override { return yield_; }
    // No window: every Open and Save As dialog is cancelled, as the prompts cancel theirs.
    class CancelledFileDialogs final : public FileDialogBackend {
      public:
        FileDialogOutcome Show(const FileDialogCall&) override { return {}; }
    };
    FileDialogBackend& FileDialogs() override { return fileDialogs_; }

  private:
    MemoryClipboard clipboard_;
    SpawnLauncher spawnLauncher_;
    NothingToYieldTo yield_;
    CancelledFileDialogs fileDialogs_;

  public:
    // --- Printing and reports ---
    PrinterSystem& Printers() override { return noPrinters_; }  // no window, so no printer
    ReportScreen& ReportWindow() override { return noReportWindow_; }
    // Only the report window prints what it shows.
    ReportPrinting& ReportPrinter() override { NotProvided("printing of screen reports"); }
    PageSetupForm& PrintSetupWindow() override { NotProvided("print setup window"); }
    SystemPrinterMaker& SystemPrinters() override { NotProvided("system printer"); }  // files only
    CurrentPrinterSource& CurrentPrinter() override { NotProvided("current printer"); }
    TabMsgBoxPrinters& MessagePrinters() override { NotProvided("printer of the message window"); }
    GaugeFormMaker& ProgressWindows() override { return noProgressWindows_; }

    // --- Windows an analysis opens ---
    // No window shows a picture: the probe writes its diagrams and reports to files.
    PictureViewerOpener& PictureViewers() override { NotProvided("picture viewer"); }
    IAskFileDialog& AskFile() override { return askFile_; }
    AnalysisErrorDialog& AnalysisErrors() override { return analysisErrors_; }
    // No window: the super project data file is written with --save-sud, never shown.
    SuperProjectOpener& SuperProjects() override { NotProvided("super project window"); }
    GraphvizSetupPrompt& GraphvizSetup() override { return graphvizSetup_; }

    // --- Windows of the program ---
    // Without a window nothing shows help.
    htmlhelp::HelpViewer& HelpViewer() override { NotProvided("help viewer"); }
    DocumentationWizard& Tomewright() override { return wizard_; }
    // Its problem reports are those of the command line, without a dialog.
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override {
        NotProvided("problem report options dialog");
    }
    TipHelp& TipOfTheDayHelp() override { NotProvided("tip of the day"); }
    XRefModule::ReferencesOpener& References() override { NotProvided("references window"); }
    // The limit sets are edited in the metrics viewer.
    LimitSetEditors& LimitEditors() override { NotProvided("limit set editor"); }
    ProbeWizard& Wizard() { return wizard_; }

  private:
    // --- Printing and reports ---
    // What asks for a printer hears that none is installed.
    NoPrinterSystem noPrinters_;
    NoReportScreen noReportWindow_;
    NoProgressWindows noProgressWindows_;
    // --- Windows an analysis opens ---
    ProbeAskFileDialog askFile_;
    ProbeAnalysisErrors analysisErrors_;
    ProbeGraphvizSetup graphvizSetup_;
    // --- Windows of the program ---
    ProbeWizard wizard_;
};

using ProbePrompts = ProbeHost::ScriptedAnswers;

std::string Json(std::u16string_view text) {
    std::string out = "\"";
    for (const char c : ToUtf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", s);
    return buffer;
}

std::u16string FilePath(int32_t fileNr) {
    return Files().IsValid(fileNr) ? Files()[fileNr].Path : u"";
}

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

// The metrics of the analysis: the naming metrics of the project, then the classic metrics of
// every file, the cohesion of every class and the classic and call-tree metrics of every
// procedure that takes part in metric statistics. The call-tree and cohesion values are computed
// here as the metrics collection does before it saves a database.
// ", \"KEY\": value" for each saved value of an item whose key was not printed before.
std::string SavedValues(const MetricsMTX::SeriesTable& table, size_t item,
                        std::initializer_list<const char*> printed) {
    std::string text;
    for (size_t i = 0; i < table.ids.size(); ++i) {
        const std::string key = ToUtf8(MetricDefinitions().GetMetricName(table.ids[i], 0));
        if (std::find_if(printed.begin(), printed.end(), [&](const char* p) { return key == p; }) !=
            printed.end())
            continue;
        text += ", \"" + key + "\": " + Number(table.columns[i][item]);
    }
    return text;
}

// The error of an output whose name is taken by what no save may replace: a device node, a FIFO
// or a socket (a rename would put the report in its place, a write would feed the device). Such
// a name is left as it is. Empty when the name is free, a file or a folder.
std::u16string TakenOutput(const std::u16string& path) {
    struct stat st {};
    if (::stat(ToUtf8(path).c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return {};
    return path + u" is not a regular file; it is left as it was.";
}

// The same for an output saved outside the report list (--save-mtx, --save-sud): the refusal is
// one of the run's errors. True when the name may be written.
bool OutputAllowed(const std::u16string& path) {
    const std::u16string taken = TakenOutput(path);
    if (taken.empty()) return true;
    AnalysisState().Errors.push_back({AnalysisState().AnalysisPhase + 1, {}, 0, taken});
    return false;
}

// The counting steps of the analysis, where the analysis did not run them itself.
void FinishMetricCounts() {
    if (MetricsMTX::CurrentState().AnalysisMetricsDone) return;
    MetricsMTX::CountModuleVariables();
    MetricsMTX::AdjustDeclarativeStatements();
    MetricsMTX::FinishAnalysisMetrics();
}

// Saves the metrics database the command line names (--save-mtx); a name that no save may replace,
// or a save that fails, is one of the run's errors. Answers the path saved, empty when nothing was.
std::u16string SaveMetricsDatabase(const std::u16string& saveTo) {
    FinishMetricCounts();
    std::u16string saved = saveTo;
    // The database named is all a run writes: the viewer's settings keep their search folders.
    MetricsMTX::CurrentServices().Writer.rememberFolder = false;
    if (!OutputAllowed(saveTo) || !MetricsMTX::SaveMetrics(saved, u"", true, false)) saved.clear();
    return saved;
}

// The metrics part of the document, after the database named is saved; saveFailed tells whether
// that save failed.
std::string Metrics(const std::u16string& saveTo, bool& saveFailed) {
    FinishMetricCounts();
    const std::u16string saved = saveTo.empty() ? std::u16string() : SaveMetricsDatabase(saveTo);
    saveFailed = !saveTo.empty() && saved.empty();
    MetricsMTX::PrepareMetrics();
    const DesignFactors& factors = MetricsMTX::CurrentState().Factors;
    const MetricsMTX::SeriesTable project = MetricsMTX::CollectSeries(0);
    const MetricsMTX::SeriesTable fileSeries = MetricsMTX::CollectSeries(1);
    const MetricsMTX::SeriesTable procedureSeries = MetricsMTX::CollectSeries(3);
    const MetricsMTX::SeriesTable variableSeries = MetricsMTX::CollectSeries(4);
    Naming naming(*CurrentCompCond());
    naming.CalculateMetrics();
    std::string out = ",\n \"metrics\": {\"project\": {\"LEN\": " + Number(naming.LEN_metric) +
                      ", \"LENV\": " + Number(naming.LENV) + ", \"LENC\": " + Number(naming.LENC) +
                      ", \"LENP\": " + Number(naming.LENP) + ", \"UNIQ\": " + Number(naming.Uniq) +
                      SavedValues(project, 0, {"LEN", "LENV", "LENC",  "LENP",  "UNIQ",    "MHF",    "AHF",
                                               "MIF", "AIF",  "PF",    "CF",    "OHEF",    "AHEF",   "IIF",
                                               "PPF", "CLS",  "ROOTS", "LEAFS", "INTERFS", "maxDIT", "CLSa"});
    if (factors.DesignFactorsDone)
        for (const auto& [key, value] : {std::pair{"MHF", factors.MHF},
                                         {"AHF", factors.AHF},
                                         {"MIF", factors.MIF},
                                         {"AIF", factors.AIF},
                                         {"PF", factors.PF},
                                         {"CF", factors.CF},
                                         {"OHEF", factors.OHEF},
                                         {"AHEF", factors.AHEF},
                                         {"IIF", factors.IIF},
                                         {"PPF", factors.PPF}})
            out += std::string(", \"") + key + "\": " + Number(value);
    if (factors.HasClasses)
        for (const auto& [key, value] : {std::pair{"CLS", factors.CLS},
                                         {"ROOTS", factors.ROOTS},
                                         {"LEAFS", factors.LEAFS},
                                         {"INTERFS", factors.INTERFS},
                                         {"maxDIT", factors.maxDIT},
                                         {"CLSa", factors.CLSa}})
            out += std::string(", \"") + key + "\": " + std::to_string(value);
    out += "}";
    const CommentOutDetector* commentOut = CurrentCommentOut();
    out += ", \"commentedOutLines\": " + std::to_string(commentOut ? commentOut->CommentedOutLines : 0);
    out += ",\n  \"files\": [";
    // ", \"KEY\": value" for each classic metric of an item.
    auto values = [](std::initializer_list<std::pair<const char*, int32_t>> metrics, int32_t nr) {
        std::string text;
        for (const auto& [key, metric] : metrics)
            text +=
                std::string(", \"") + key + "\": " + std::to_string(MetricsFunc::GetMetricValue(metric, nr));
        return text;
    };
    const char* separator = "\n   ";
    size_t fileItem = 0, procedureItem = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        if (!MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::File), f)) continue;
        out += separator + std::string("{\"path\": ") + Json(Files()[f].Path) +
               values({{"LLOC", 10}, {"SFIN", 11}, {"SFOUT", 12}}, f) +
               SavedValues(fileSeries, fileItem++, {"LLOC", "SFIN", "SFOUT"}) + "}";
        separator = ",\n   ";
    }
    out += "],\n  \"classes\": [";
    separator = "\n   ";
    for (int32_t c = 1; c <= LogModules().Count(); ++c) {
        if (!MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Module), c)) continue;
        const LogModuleRecord& cls = LogModules()[c];
        out += separator + std::string("{\"name\": ") + Json(cls.Name);
        // The class series in the order of the metrics database, WMCi and VARSi summed.
        for (const auto& [key, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"WMC", cls.MethodCount},
                 {"NOC", cls.ChildCount},
                 {"DIT", cls.InheritanceDepth},
                 {"CBO", cls.CoupledClassCount},
                 {"RFC", cls.ResponseFirstStep},
                 {"RFC'", cls.ResponseFull},
                 {"LCOM1", cls.LCOM1},
                 {"LCOM2", cls.LCOM2},
                 {"LCOM3", cls.LCOM3},
                 {"LCOM4", cls.LCOM4},
                 {"TCCi", cls.TCCi},
                 {"LCCi", cls.LCCi},
                 {"TCCl", cls.TCCl},
                 {"LCCl", cls.LCCl},
                 {"MPC", cls.OutgoingCallCount},
                 {"LINES", cls.PhysicalLineCount},
                 {"LLOC", cls.CodeLineCount},
                 {"LLOC'", cls.CommentLineCount},
                 {"LLOW", cls.WhitespaceLineCount},
                 {"STMT", cls.StatementCount},
                 {"STMTd", cls.DeclarativeStatementCount},
                 {"STMTc", cls.ControlStatementCount},
                 {"IMPL", cls.ImplementsCount()},
                 {"WMCnp", cls.NonPrivateMethodCount},
                 {"WMCi", static_cast<double>(cls.MethodCount) + cls.InheritedMethodCount},
                 {"VARS", cls.VariableCount},
                 {"VARSnp", cls.NonPrivateVariableCount},
                 {"VARSi", static_cast<double>(cls.VariableCount) + cls.InheritedVariableCount},
                 {"EVENTS", cls.EventCount},
                 {"CTORS", cls.ConstructorCount},
                 {"TCC", cls.TotalComplexity}})
            out += std::string(", \"") + key + "\": " + Number(value);
        out += "}";
        separator = ",\n   ";
    }
    out += "],\n  \"procedures\": [";
    separator = "\n   ";
    for (int32_t n = 1; n <= Procs().Count(); ++n) {
        if (!MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Procedure), n)) continue;
        const auto& proc = Procs()[n];
        const std::u16string module =
            VBModules().IsValid(proc.VBModuleNr) ? VBModules()[proc.VBModuleNr].Name : u"";
        out += separator + std::string("{\"file\": ") + Json(FilePath(proc.FileNr)) +
               ", \"module\": " + Json(module) + ", \"name\": " + Json(proc.Name) +
               values({{"LLOC", 1},
                       {"SFIN", 2},
                       {"SFOUT", 3},
                       {"IFIO", 4},
                       {"IC1", 5},
                       {"CC", 6},
                       {"DLOOP", 7},
                       {"DCOND", 8}},
                      n) +
               SavedValues(procedureSeries, procedureItem++,
                           {"LLOC", "SFIN", "SFOUT", "CC", "DLOOP", "DCOND", "DCALLT", "SCALLT", "LLOCt"}) +
               ", \"DCALLT\": " + std::to_string(proc.DCALLT) +
               ", \"SCALLT\": " + std::to_string(proc.SCALLT) + ", \"LLOCt\": " + std::to_string(proc.LLOCt) +
               "}";
        separator = ",\n   ";
    }
    out += "],\n  \"variables\": [";
    separator = "\n   ";
    for (size_t i = 0; i < variableSeries.items.size(); ++i) {
        const IdentRecord& ident = Idents()[variableSeries.items[i]];
        out += separator + std::string("{\"name\": ") + Json(ident.Name) +
               SavedValues(variableSeries, i, {}) + "}";
        separator = ",\n   ";
    }
    out += "]";
    if (!saveTo.empty()) out += ",\n  \"saved\": " + Json(saved);
    return out + "}";
}

// The unattended start that notes when phase 1 (with the steps between the phases) ended.
class TimedHost : public UnattendedAnalysisHost {
  public:
    // The library pseudo-source (with the lines of the library's members in it) is built where the
    // program's window builds it, at the end of phase 1, when the probe writes anything that shows
    // it: the document lists those lines, a report may link them. The summary shows none.
    void Phase1Done() override {
        if (writesLibraryText) AnalysisAssembly::CreateLib2Hypertext();
        phase1End = std::chrono::steady_clock::now();
    }
    // The probe has no window: its analyses show no progress and fill no project tree.
    AnalysisProgress& Progress() override { return noProgress_; }
    AnalysisTree* Tree() override { return nullptr; }
    std::chrono::steady_clock::time_point phase1End;
    bool writesLibraryText = true;

  private:
    NoAnalysisProgress noProgress_;
};

// The median of the times of several analyses.
double Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const size_t middle = seconds.size() / 2;
    return seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

// The problem's text at its fullest: title, object and the text its detector stored.
std::u16string TextOf(const Problems& problems, int32_t problemNr) {
    return problems.Description(problemNr, 4);
}

struct ReportRequest {
    bool given = false;
    bool all = false;
    std::vector<std::u16string> keys;
    std::u16string format;
    std::u16string outDir;
    std::vector<std::u16string> select;
};

struct WrittenReport {
    std::u16string key, format, path, error;
    int64_t bytes = 0;
};

struct ReportFormat {
    const char16_t* name;
    ReportFileType type;
    bool available;  // whether its device is part of the program yet
};

constexpr ReportFormat kReportFormats[] = {
    {u"text", ReportFileType::Text, true},     {u"csv", ReportFileType::CSV, true},
    {u"pdf", ReportFileType::PDF, true},       {u"rtf", ReportFileType::RTF, true},
    {u"html", ReportFileType::HTML, true},     {u"mht", ReportFileType::MHT, true},
    {u"site", ReportFileType::HTMLSite, true},
};

const ReportFormat* FindFormat(std::u16string_view name) {
    for (const ReportFormat& format : kReportFormats)
        if (name == format.name) return &format;
    return nullptr;
}

std::vector<std::u16string> SplitKeys(std::u16string_view text) {
    std::vector<std::u16string> keys;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        const std::u16string_view key =
            text.substr(start, comma == std::u16string_view::npos ? comma : comma - start);
        if (!key.empty()) keys.emplace_back(key);
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    return keys;
}

void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Writes one report to its file: first to a temporary name in the folder, renamed when complete,
// so that an earlier file of that name neither changes the report (a CSV file that exists gets an
// empty line before its first heading) nor is left half written.
WrittenReport WriteReport(const ReportPages::ReportPage& page, const ReportFormat& format,
                          const std::u16string& folder, const std::vector<std::u16string>& select,
                          ProbePrompts& prompts) {
    WrittenReport written;
    written.key = page.Key;
    written.format = format.name;
    const bool site = format.type == ReportFileType::HTMLSite;
    // A site is the folder DIR/KEY, made under a temporary name like a file.
    written.path = folder + u"/" + page.Key + (site ? u"" : u"." + Viewer::GetFileExtension(format.type));
    if (!format.available) {
        written.error = StdOutModule::GetDeviceName(ReportDevice::File, format.type) +
                        u" output is not available in this version.";
        return written;
    }
    // A key named on its own runs as the report menu runs it, whatever the site's condition (a
    // form report of a VB.NET solution says that it found no menus); the condition that failed
    // is still the key's error, so the run exits 1 as for any output that is not as asked.
    const bool applies = page.Condition();
    if (page.Selection != ReportPages::PageSelection::None && !page.RunSelected) {
        written.error = u"\"" + page.Title + u"\" cannot be written for picked items yet.";
        return written;
    }
    if (written.error = TakenOutput(written.path); !written.error.empty()) return written;
    const std::u16string temporary = written.path + u"." + FromUtf8(std::to_string(::getpid())) + u".tmp";
    const std::string nativeTemporary = ToUtf8(temporary);
    std::error_code fsError;
    std::filesystem::remove_all(nativeTemporary, fsError);
    std::vector<std::u16string> messages;
    prompts.reportMessages = &messages;
    if (site) {
        StdOutModule::SetHTMLSiteDirectory(temporary);
        if (!StdOutModule::IsHTMLSite()) messages.push_back(u"The site folder cannot be made.");
    } else {
        StdOutModule::SetStdOutDevice(ReportDevice::File, format.type, temporary);
    }
    StdOutModule::SetViewAfterReport(false);
    try {
        if (site && !StdOutModule::IsHTMLSite()) {
            // The site folder's error is the report's.
        } else if (page.Selection == ReportPages::PageSelection::None)
            page.Run();
        else
            page.RunSelected(select);
    } catch (const VBError& e) {
        messages.push_back(FromUtf8(e.Description()));
    } catch (const std::exception&) {
        // A fault of the program is listed under "internal_errors" as well; out of memory ends the run.
        InternalError::RethrowOutOfMemory();
        messages.push_back(FromUtf8(InternalError::TranslateAndLog("AnalysisProbe.Report").Description));
    }
    prompts.reportMessages = nullptr;
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    struct stat st {};
    const bool saved = ::stat(nativeTemporary.c_str(), &st) == 0;
    // A report that failed (a full disk, a write refused) leaves the older file as it was.
    if (saved && !messages.empty()) {
        std::filesystem::remove_all(nativeTemporary, fsError);
    } else if (saved && site) {
        // Bytes of a site: every file of its folder.
        for (const auto& entry : std::filesystem::directory_iterator(nativeTemporary, fsError))
            if (entry.is_regular_file()) written.bytes += static_cast<int64_t>(entry.file_size());
        std::filesystem::remove_all(ToUtf8(written.path), fsError);
    }
    if (!messages.empty()) {
    } else if (saved && ::rename(nativeTemporary.c_str(), ToUtf8(written.path).c_str()) != 0) {
        messages.push_back(FromUtf8(std::strerror(errno)));
        std::filesystem::remove_all(nativeTemporary, fsError);
    } else if (saved) {
        if (!site) written.bytes = st.st_size;
    } else {
        messages.push_back(u"The report wrote no file.");
    }
    if (!applies)
        messages.insert(messages.begin(), u"\"" + page.Title + u"\" is not a page of this analysis.");
    for (std::u16string& message : messages) {
        ReplaceAll(message, temporary, written.path);
        ReplaceAll(message, u"\r\n", u" ");
        if (!written.error.empty()) written.error += u" ";
        written.error += message;
    }
    return written;
}

std::vector<WrittenReport> WriteReports(const ReportRequest& request, ProbePrompts& prompts) {
    const ReportFormat* format = FindFormat(request.format);
    std::vector<WrittenReport> written;
    // A folder that cannot be made shows up as each report's error.
    std::error_code ignored;
    std::filesystem::create_directories(ToUtf8(request.outDir), ignored);
    if (request.all) {
        // A report of picked items is among them when items are named.
        for (const ReportPages::ReportPage& page : ReportPages::Pages())
            if ((page.Selection == ReportPages::PageSelection::None || !request.select.empty()) &&
                page.Condition())
                written.push_back(WriteReport(page, *format, request.outDir, request.select, prompts));
    } else {
        for (const std::u16string& key : request.keys)
            written.push_back(
                WriteReport(*ReportPages::Find(key), *format, request.outDir, request.select, prompts));
    }
    return written;
}

// The code view of a file of the analysis (named by path or by name), of one of its modules after
// "#" or of one of its procedures after "!", as the code view's model builds it: its kind, line
// count, text and link table. viewPhase >= 0 sets the analysis phase the view sees first.
std::string ViewJson(const std::u16string& request, int32_t viewPhase) {
    const size_t mark = request.find_first_of(u"#!");
    const std::u16string fileName = request.substr(0, mark);
    const std::u16string itemName = mark == std::u16string::npos ? u"" : request.substr(mark + 1);
    const bool isProc = mark != std::u16string::npos && request[mark] == u'!';
    const std::u16string absolute = Filename::GetAbsolutePath(u"", fileName);
    int32_t fileNr = 0;
    for (int32_t f = 1; f <= Files().Count() && fileNr == 0; ++f)
        if (Files()[f].Path == absolute ||
            CaseFold::EqualsNoCase(Filename::GetName(Files()[f].Path), fileName))
            fileNr = f;
    int32_t viewType = 1, item = fileNr;
    if (!itemName.empty() && !isProc) {
        viewType = 2;
        item = 0;
        for (int32_t m = 1; fileNr > 0 && m <= VBModules().Count() && item == 0; ++m)
            if (VBModules()[m].File == fileNr && CaseFold::EqualsNoCase(VBModules()[m].Name, itemName))
                item = m;
    } else if (isProc) {
        viewType = 3;
        item = 0;
        for (int32_t p = 1; fileNr > 0 && p <= Procs().Count() && item == 0; ++p)
            if (Procs()[p].FileNr == fileNr && CaseFold::EqualsNoCase(Procs()[p].Name, itemName)) item = p;
    }
    if (viewPhase >= 0) AnalysisState().AnalysisPhase = viewPhase;
    const HypertextLinkFormat format = LinkFormatOf(OptionsModule::Options().Hypertext);
    CodeViewModel view(format);
    if (item > 0) view.SetCurrentView(item, viewType, u"");
    const std::u16string& text = view.Text();
    int32_t lines = 0;
    for (size_t at = 0; (at = text.find(u"\r\n", at)) != std::u16string::npos; at += 2) ++lines;
    if (!text.empty() && !text.ends_with(u"\r\n")) ++lines;
    std::string out = ",\n \"view\": {\"kind\": " + Json(CodeViewKindName(view.Kind())) +
                      ", \"lines\": " + std::to_string(lines) + ", \"text\": " + Json(text) +
                      ", \"links\": [";
    const HypertextFX& links = view.Links();
    for (int32_t n = 0; n < links.Hyperlinks; ++n) {
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        links.GetLinkFormatData(n, type, color, underline, strike);
        int32_t refType = 0, refNr = 0;
        links.GetLinkRefData(n, refType, refNr);
        out += std::string(n ? ", " : "") + "[" + std::to_string(links.HyperlinkRow(n)) + ", " +
               std::to_string(links.HyperlinkCol(n)) + ", " + std::to_string(static_cast<int32_t>(type)) +
               ", " + std::to_string(refType) + ", " + std::to_string(refNr) + "]";
    }
    return out + "]}";
}

// Prints every parsed source file of the analysis, sorted by name, into the one PDF file `out`
// as the print command's road of several files does: line numbers, the block brackets once phase
// 2 has run, the colours of the code view, `columns` columns a page. Written under a temporary
// name and renamed when complete.
WrittenReport WriteCodePDF(const std::u16string& out, int32_t columns, ProbePrompts& prompts) {
    WrittenReport written;
    written.key = u"code";
    written.format = u"pdf";
    written.path = out;
    if (written.error = TakenOutput(out); !written.error.empty()) return written;
    std::vector<std::pair<std::u16string, int32_t>> files;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (file.CodeParsed && !file.IsBinary && !file.Missing)
            files.emplace_back(Filename::GetName(file.Path), f);
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return StringListCompare(a.first, b.first, 1) < 0; });
    const std::u16string temporary = out + u"." + FromUtf8(std::to_string(::getpid())) + u".tmp";
    const std::string nativeTemporary = ToUtf8(temporary);
    ::unlink(nativeTemporary.c_str());
    std::vector<std::u16string> messages;
    prompts.reportMessages = &messages;
    try {
        PrintCode print;
        if (print.Start(u"Source code", 1, true, static_cast<uint8_t>(columns), false, temporary)) {
            const HypertextLinkFormat format = LinkFormatOf(OptionsModule::Options().Hypertext);
            const bool brackets = AnalysisState().AnalysisPhase >= 2;
            for (const auto& [name, fileNr] : files) {
                CodeViewModel view(format);
                view.SetCurrentView(fileNr, 1, u"");
                const CodeViewRange range = view.GetViewRange();
                const std::u16string_view whole = view.Text();
                if (range.StartPos < 1 || static_cast<size_t>(range.StartPos) > whole.size() + 1) {
                    messages.push_back(u"Error, nothing to print: " + name);
                    continue;
                }
                const auto first = static_cast<size_t>(range.StartPos - 1);
                const std::u16string_view text = whole.substr(
                    first, static_cast<size_t>(std::max(range.EndPos, range.StartPos - 1)) - first);
                std::u16string subtitle;
                if (const FileDate& date = Files()[fileNr].Date) {
                    const std::time_t t = static_cast<std::time_t>(date->time_since_epoch().count());
                    std::tm local{};
                    if (localtime_r(&t, &local))
                        subtitle = u"(" +
                                   FormatNum::FormatShortDate(DateTimeParts{
                                       local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0}) +
                                   u")";
                }
                Indentation* blocks = brackets ? &CurrentPhase2Services().FileIndentation(fileNr) : nullptr;
                print.PrintIt(name, subtitle, text, view.Links(), view.GetFirstLineNr(), 1, blocks);
            }
            print.PrintTOC();
            print.EndJob();
        } else if (messages.empty()) {
            messages.push_back(u"The PDF file cannot be started.");
        }
    } catch (const VBError& e) {
        messages.push_back(FromUtf8(e.Description()));
    } catch (const std::exception&) {
        // A fault of the program is listed under "internal_errors" as well; out of memory ends the run.
        InternalError::RethrowOutOfMemory();
        messages.push_back(FromUtf8(InternalError::TranslateAndLog("AnalysisProbe.PrintCode").Description));
    }
    prompts.reportMessages = nullptr;
    struct stat st {};
    if (::stat(nativeTemporary.c_str(), &st) != 0) {
        if (messages.empty()) messages.push_back(u"The code printer wrote no file.");
    } else if (!messages.empty()) {
        // A print that failed leaves the older file as it was.
        ::unlink(nativeTemporary.c_str());
    } else if (::rename(nativeTemporary.c_str(), ToUtf8(out).c_str()) != 0) {
        messages.push_back(FromUtf8(std::strerror(errno)));
        ::unlink(nativeTemporary.c_str());
    } else {
        written.bytes = st.st_size;
    }
    for (std::u16string& message : messages) {
        ReplaceAll(message, temporary, out);
        ReplaceAll(message, u"\r\n", u" ");
        if (!written.error.empty()) written.error += u" ";
        written.error += message;
    }
    return written;
}

struct DocumentRequest {
    std::u16string kind;  // source, plainsource, comments, plaincomments; empty: none
    int32_t scope = 0;
    bool problems = false;      // "Show problems in code"
    bool calls = false;         // "Called by" and "Calls"
    bool reports = false;       // the report section of a site or archive ("Create &reports")
    bool htmlComments = false;  // "Allow &HTML tags in comments"
};

constexpr std::pair<const char16_t*, int32_t> kDocumentKinds[] = {
    {u"source", 0}, {u"plainsource", 1}, {u"comments", 2}, {u"plaincomments", 3}};

// Writes the documentation as the wizard's defaults would, to DIR/Document.ext (a site: the folder
// DIR/Document). Named files give a partial document of those files; every reportable file is
// offered, as the wizard offers them.
WrittenReport WriteDocument(const DocumentRequest& request, const ReportRequest& output,
                            ProbePrompts& prompts, ProbeWizard& wizard, int64_t& pages) {
    const ReportFormat* format = FindFormat(output.format);
    WrittenReport written;
    written.key = u"Document";
    written.format = format->name;
    const bool site = format->type == ReportFileType::HTMLSite;
    std::error_code fsError;
    std::filesystem::create_directories(ToUtf8(output.outDir), fsError);
    written.path =
        output.outDir + u"/Document" + (site ? u"" : u"." + Viewer::GetFileExtension(format->type));
    pages = 0;
    if (written.error = TakenOutput(written.path); !written.error.empty()) return written;
    // Written under a temporary name and put in place when complete, as a report is: a document
    // that fails leaves the older one as it was.
    const std::u16string temporary = written.path + u"." + FromUtf8(std::to_string(::getpid())) + u".tmp";
    const std::string nativeTemporary = ToUtf8(temporary);
    std::filesystem::remove_all(nativeTemporary, fsError);
    std::vector<std::u16string> messages;
    prompts.reportMessages = &messages;
    if (site)
        StdOutModule::SetHTMLSiteDirectory(temporary);
    else
        StdOutModule::SetStdOutDevice(ReportDevice::File, format->type, temporary);
    StdOutModule::SetViewAfterReport(false);
    ChooseFiles files;
    files.OnAddFile = [](int32_t nr, bool& cancel) { cancel = !Tomesmith::FileReportable(nr); };
    files.Populate(output.select.empty());
    for (const std::u16string& name : output.select) {
        bool found = false;
        for (int32_t nr = 1; nr <= Files().Count(); ++nr)
            if (files.Contains(nr) &&
                (StringListCompare(files.Filename(nr), name, 1) == 0 ||
                 StringListCompare(Filename::GetName(Files()[nr].Path), name, 1) == 0)) {
                files.Selected(nr, true);
                found = true;
            }
        if (!found) messages.push_back(u"No file of the document is named " + name + u".");
    }
    // A name that picks no file leaves a document of the others; what the run says after this fails it.
    const size_t pickMessages = messages.size();
    TomesmithOptions options;
    options.Site = site;
    options.MHT = format->type == ReportFileType::MHT;
    options.TakesLinks = StdOutModule::SupportsLinks();
    for (const auto& [name, kind] : kDocumentKinds)
        if (request.kind == name) options.DocumentKind = kind;
    options.MemberScope = request.scope;
    // The wizard's defaults with line numbers; problems, callers and callees when asked for.
    options.ShowCalledBy = options.ShowCalls = request.calls;
    options.ShowProblems = request.problems;
    options.ShowLineNumbers = true;
    options.ViewSite = false;
    options.CreateReports = request.reports;
    options.AllowHTMLInComments = request.htmlComments;
    try {
        // The wizard is the probe's own: the options above are its choices.
        struct Choices {
            ProbeWizard& wizard;
            ~Choices() { wizard.choices = nullptr; }
        } chosen{wizard};
        wizard.choices = [&] {
            Tomesmith doc(options, &files, output.select.empty());
            doc.Run();
        };
        Tomesmith::ShowTomewright();
    } catch (const VBError& e) {
        messages.push_back(FromUtf8(e.Description()));
    }
    prompts.reportMessages = nullptr;
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    if (site) {
        for (const auto& entry : std::filesystem::directory_iterator(nativeTemporary, fsError))
            if (entry.is_regular_file()) {
                written.bytes += static_cast<int64_t>(entry.file_size());
                if (entry.path().extension() == ".html") ++pages;
            }
    } else {
        written.bytes = static_cast<int64_t>(std::filesystem::file_size(nativeTemporary, fsError));
        if (!fsError) pages = 1;
    }
    if (written.bytes == 0 && messages.empty()) messages.push_back(u"The document wrote no file.");
    const bool failed = messages.size() > pickMessages || written.bytes == 0;
    if (!failed) {
        if (site) std::filesystem::remove_all(ToUtf8(written.path), fsError);
        if (::rename(nativeTemporary.c_str(), ToUtf8(written.path).c_str()) != 0)
            messages.push_back(FromUtf8(std::strerror(errno)));
    }
    if (failed || messages.size() > pickMessages) {
        std::filesystem::remove_all(nativeTemporary, fsError);
        written.bytes = 0;
        pages = 0;
    }
    for (std::u16string& message : messages) {
        ReplaceAll(message, temporary, written.path);
        ReplaceAll(message, u"\r\n", u" ");
        if (!written.error.empty()) written.error += u" ";
        written.error += message;
    }
    return written;
}

// The item lists window's rows of the style with the boxes as a new window has them, by Name.
std::string ThingsJson(int32_t style) {
    ThingListLogic things;
    const auto started = std::chrono::steady_clock::now();
    things.Display(style);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string out = ",\n \"thingsSeconds\": " + std::to_string(seconds) + ",\n \"things\": [";
    for (size_t r = 0; r < things.Rows().size(); ++r) {
        const auto& texts = things.Rows()[r].Texts;
        out += std::string(r ? ",\n  " : "\n  ") + "{\"name\": " + Json(texts[0]) +
               ", \"type\": " + Json(texts[1]) + ", \"location\": " + Json(texts[2]) +
               ", \"dead\": " + Json(texts[3]) + ", \"declaration\": " + Json(texts[4]) + "}";
    }
    return out + (things.Rows().empty() ? "]" : "\n ]");
}

// The Find window's list after a search of that kind and text, in list order.
std::string FindJson(int32_t kind, const std::u16string& text) {
    FindLogic find;
    const auto started = std::chrono::steady_clock::now();
    find.FindClicked(kind, text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::string out = ",\n \"findSeconds\": " + std::to_string(seconds) + ",\n \"find\": [";
    for (size_t r = 0; r < find.Rows().size(); ++r) {
        const FindRow& row = find.Rows()[r];
        const int32_t line = row.Tag > 0 ? find.Results()[static_cast<size_t>(row.Tag) - 1].LineNr : 0;
        out += std::string(r ? ",\n  " : "\n  ") + "{\"location\": " + Json(row.Location) +
               ", \"result\": " + Json(row.Result) + ", \"line\": " + std::to_string(line) + "}";
    }
    return out + (find.Rows().empty() ? "]" : "\n ]");
}

std::string ReportsJson(const std::vector<WrittenReport>& reports) {
    std::string out = ",\n \"reports\": [";
    for (size_t i = 0; i < reports.size(); ++i) {
        const WrittenReport& r = reports[i];
        out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"key\": " + Json(r.key) +
               ", \"format\": " + Json(r.format) + ", \"path\": " + Json(r.path) +
               ", \"bytes\": " + std::to_string(r.bytes) + ", \"error\": " + Json(r.error) + "}";
    }
    return out + "]";
}

// The document goes to standard output as it is made: the rows of a large analysis (a million
// procedures gave four million problems and a document of 900 MB) would otherwise be held all at
// once, and copied, beside the tables they come from. Writes `part` once it holds kFlushBytes, or
// always, and empties it.
constexpr size_t kFlushBytes = 1 << 16;
void WriteOut(std::string& part, bool always = false) {
    if (part.empty() || (!always && part.size() < kFlushBytes)) return;
    std::fwrite(part.data(), 1, part.size(), stdout);
    part.clear();
}

// Whether a recorded error only tells the user something that is no fault of the input: a file
// read from outside the project's folder (VB.NET projects often link shared sources) or the
// referenced assemblies that no file was found for. The document lists these under "notes".
bool IsNote(const AnalysisErrorRecord& error, const std::u16string& assembliesNote) {
    return error.Text == ErrorMessage::OutsideFileNote(error.File) || error.Text == assembliesNote;
}

std::string ErrorJson(const AnalysisErrorRecord& error) {
    return "{\"phase\": " + std::to_string(error.Phase) + ", \"file\": " + Json(error.File) +
           ", \"line\": " + std::to_string(error.LineNr) + ", \"text\": " + Json(error.Text) + "}";
}

// The analysis's errors, and beside them its notes, as document members; `most` limits the errors
// listed (the summary's first few), "error_count" counts them all. Each is written to standard
// error as well, so that a run read in a terminal or a CI log says what went wrong.
std::string ErrorsJson(size_t most) {
    std::string errors;
    std::string notes;
    size_t errorCount = 0;
    size_t noteCount = 0;
    const std::u16string assembliesNote = Analysis1::UnlocatedAssembliesNote();
    for (const AnalysisErrorRecord& error : AnalysisState().Errors) {
        const bool note = IsNote(error, assembliesNote);
        std::fprintf(stderr, "analysis-probe: %s: %s%s%s\n", note ? "note" : "error",
                     error.File.empty() ? "" : ToUtf8(error.File).c_str(),
                     error.LineNr > 0 ? (":" + std::to_string(error.LineNr)).c_str() : "",
                     (error.File.empty() ? ToUtf8(error.Text) : ": " + ToUtf8(error.Text)).c_str());
        if (note) {
            notes += std::string(noteCount++ > 0 ? ",\n  " : "\n  ") + ErrorJson(error);
        } else if (errorCount++ < most) {
            errors += std::string(errorCount > 1 ? ",\n  " : "\n  ") + ErrorJson(error);
        }
    }
    return ",\n \"error_count\": " + std::to_string(errorCount) + ",\n \"errors\": [" + errors +
           "],\n \"notes\": [" + notes + "]";
}

// How many errors the summary lists.
constexpr size_t kSummaryErrors = 10;

// Writes the document of the analysis up to its closing brace, which the caller writes after the
// sections it adds. Answers false when the metrics database the command line names was not saved.
bool Report(const std::u16string& input, double phase1, double phase2, double total, bool summary,
            bool metrics, const std::u16string& saveTo, const std::vector<WrittenReport>* reports,
            const std::optional<std::u16string>& savedSud, std::optional<double> outputSeconds,
            const std::string& autofix = {}) {
    const AnalysisCounts counts = CountAnalysis();
    // The time the output command took after the analysis, for the benchmarks of reports.
    const std::string output = outputSeconds ? ", \"reports\": " + Seconds(*outputSeconds) : "";
    std::string out = "{\"input\": " + Json(input) + ", \"seconds\": {\"phase1\": " + Seconds(phase1) +
                      ", \"phase2\": " + Seconds(phase2) + ", \"total\": " + Seconds(total) + output + "},\n";
    out += " \"counts\": {\"projects\": " + std::to_string(counts.projects) +
           ", \"files\": " + std::to_string(counts.files) +
           ", \"modules\": " + std::to_string(counts.modules) +
           ", \"procedures\": " + std::to_string(counts.procedures) +
           ", \"variables\": " + std::to_string(counts.variables) +
           ", \"constants\": " + std::to_string(counts.constants) +
           ", \"controls\": " + std::to_string(counts.controls) +
           ", \"references\": " + std::to_string(counts.references) +
           ", \"problems\": " + std::to_string(counts.problems) + "}";
    bool saveFailed = false;
    if (summary) {
        // Only the counts are printed, but the database named is saved all the same, before the
        // errors are listed, so that a save that fails is among them.
        if (!saveTo.empty()) saveFailed = SaveMetricsDatabase(saveTo).empty();
        out += ErrorsJson(kSummaryErrors);
        WriteOut(out, true);
        return !saveFailed;
    }
    out += ",\n \"projects\": [";
    for (int32_t p = 1; p <= Projs().Count(); ++p) {
        const auto& proj = Projs()[p];
        out += std::string(p > 1 ? ",\n  " : "\n  ") + "{\"name\": " + Json(proj.Name) +
               ", \"file\": " + Json(proj.ProjFilename) +
               ", \"vbversion\": " + std::to_string(static_cast<int32_t>(proj.VBVersion)) +
               ", \"type\": " + std::to_string(static_cast<int32_t>(proj.Type)) + "}";
    }
    out += "],\n \"files\": [";
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const auto& file = Files()[f];
        out += std::string(f > 1 ? ",\n  " : "\n  ") + "{\"path\": " + Json(file.Path) +
               ", \"kind\": " + std::to_string(static_cast<int32_t>(file.Kind)) +
               ", \"lines\": " + std::to_string(file.LineCount) +
               ", \"project\": " + std::to_string(file.ProjNr);
        // What the headers of a library or other binary found on disk say, as phase 1 stored it.
        if (file.IsBinary && !file.Missing)
            out += ", \"image\": {\"type\": " + Json(file.ImageKind) +
                   ", \"machine\": " + Json(file.ImageMachine) +
                   ", \"subsystem\": " + Json(file.ImageSubsystem) +
                   ", \"version\": " + Json(file.ImageVersion) + ", \"base\": " + Json(file.ImageBase) +
                   ", \"time\": " + Json(file.ImageCompiled) + "}";
        out += "}";
        WriteOut(out);
    }
    out += "],\n \"procedures\": [";
    for (int32_t n = 1; n <= Procs().Count(); ++n) {
        const auto& proc = Procs()[n];
        const std::u16string module =
            VBModules().IsValid(proc.VBModuleNr) ? VBModules()[proc.VBModuleNr].Name : u"";
        const int32_t lines = proc.LastLine >= proc.FirstLine ? proc.LastLine - proc.FirstLine + 1 : 0;
        out += std::string(n > 1 ? ",\n  " : "\n  ") + "{\"file\": " + Json(FilePath(proc.FileNr)) +
               ", \"module\": " + Json(module) + ", \"name\": " + Json(proc.Name) +
               ", \"kind\": " + std::to_string(static_cast<int32_t>(ProcModule::GetProcKind(n))) +
               ", \"line\": " + std::to_string(proc.FirstLine) + ", \"lines\": " + std::to_string(lines) +
               ", \"declaration\": " + std::to_string(proc.DeclLine) +
               ", \"scope\": " + std::to_string(static_cast<int32_t>(proc.Scope)) +
               ", \"liveness\": " + std::to_string(proc.Dead) +
               ", \"dead\": " + (ViewServices::Get().IsDead(proc.Dead, false) ? "true" : "false") +
               ", \"callers\": " + std::to_string(proc.CallerCount) +
               ", \"callees\": " + std::to_string(proc.CalleeCount()) + "}";
        WriteOut(out);
    }
    out += "],\n \"variables\": [";
    // Module-level identifiers, then parameters and locals; a local taken out again is no variable.
    bool first = true;
    for (const bool isLocal : {false, true}) {
        const IdentTable& table = isLocal ? LocalIdents() : Idents();
        for (int32_t n = 1; n <= table.Count(); ++n) {
            const IdentRecord& ident = table[n];
            if (ident.IsRemoved) continue;
            const char* kind = ident.IsConst                        ? "constant"
                               : ident.Passing != PassingMode::None ? "parameter"
                                                                    : "variable";
            const std::u16string module =
                VBModules().IsValid(ident.VBModuleNr) ? VBModules()[ident.VBModuleNr].Name : u"";
            const std::u16string procedure = Procs().IsValid(ident.ProcNr) ? Procs()[ident.ProcNr].Name : u"";
            out += std::string(first ? "\n  " : ",\n  ") + "{\"file\": " + Json(FilePath(ident.FileNr)) +
                   ", \"module\": " + Json(module) + ", \"procedure\": " + Json(procedure) +
                   ", \"name\": " + Json(ident.Name) + ", \"kind\": \"" + kind + "\"" +
                   ", \"type\": " + Json(IdentInfo(n, isLocal).Datatype()) +
                   ", \"line\": " + std::to_string(ident.LineNr) +
                   ", \"liveness\": " + std::to_string(ident.LivenessState) + ", \"dead\": " +
                   (ViewServices::Get().IsDead(ident.LivenessState, false) ? "true" : "false") + "}";
            first = false;
            WriteOut(out);
        }
    }
    // Fields of records and members of enums.
    for (int32_t t = 1; t <= Structs().Count(); ++t) {
        const StructRecord& type = Structs()[t];
        if (type.Kind != StructKind::Type && type.Kind != StructKind::Enum) continue;
        const char* kind = type.Kind == StructKind::Type ? "field" : "enum member";
        const std::u16string module =
            VBModules().IsValid(type.VBModuleNr) ? VBModules()[type.VBModuleNr].Name : u"";
        for (const StructEntry& entry : type.Entries) {
            out +=
                std::string(first ? "\n  " : ",\n  ") + "{\"file\": " + Json(FilePath(type.FileNr)) +
                ", \"module\": " + Json(module) +
                ", \"procedure\": \"\", \"name\": " + Json(type.Name + u"." + entry.Name) + ", \"kind\": \"" +
                kind + "\"" + ", \"type\": " + Json(type.Kind == StructKind::Type ? entry.Text : type.Name) +
                ", \"line\": " + std::to_string(entry.LineNr) +
                ", \"liveness\": " + std::to_string(entry.LivenessState) +
                ", \"dead\": " + (ViewServices::Get().IsDead(entry.LivenessState, false) ? "true" : "false") +
                "}";
            first = false;
            WriteOut(out);
        }
    }
    out += "],\n \"problems\": [";
    // The problems the current filter shows, in their visible order.
    const Problems& problems = Problems::Current();
    // "location": the Location column of the problem panel's list, whose rows stop at 100000.
    ProblemListRows listRows;
    problems.DisplayProblems(listRows, nullptr);
    for (int32_t n = 1; n <= problems.VisibleCount(); ++n) {
        const ProblemRecord& problem = problems.Record(n);
        const size_t row = static_cast<size_t>(n - 1);
        const std::u16string location =
            listRows.Enabled && row < listRows.Rows.size() ? listRows.Rows[row].Location : u"";
        out += std::string(n > 1 ? ",\n  " : "\n  ") + "{\"rule\": " + std::to_string(problem.Kind) +
               ", \"file\": " + Json(FilePath(problem.FileNr)) +
               ", \"line\": " + std::to_string(problem.LineNr) + ", \"text\": " + Json(TextOf(problems, n)) +
               ", \"name\": " + Json(problems.GetGeneralDescription(problem.Kind)) +
               ", \"phase\": " + std::to_string(problem.Phase) + ", \"location\": " + Json(location) + "}";
        WriteOut(out);
    }
    out += "]";
    if (metrics) out += Metrics(saveTo, saveFailed);
    if (reports) out += ReportsJson(*reports);
    if (savedSud) out += ",\n \"saved\": " + Json(*savedSud);
    out += autofix;
    out += ErrorsJson(AnalysisState().Errors.size());
    WriteOut(out, true);
    return !saveFailed;
}

// The internal errors recorded from the first'th on: faults of the program, which no test accepts;
// beside them the failures that handlers told to go on passed over since passedOverBefore were
// counted (no fault, but what the run did not read).
std::string InternalErrorsJson(int first, int passedOverBefore) {
    std::string out = ",\n \"internal_errors\": [";
    const std::vector<InternalError::Entry> entries = InternalError::Recorded(first);
    for (size_t i = 0; i < entries.size(); ++i)
        out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"where\": " + Json(FromUtf8(entries[i].Where)) +
               ", \"text\": " + Json(FromUtf8(entries[i].Text)) + "}";
    return out +
           "],\n \"passed_over\": " + std::to_string(InternalError::PassedOverCount() - passedOverBefore);
}

// An enterprise diagram request: the style indexes, the start-list entry of the cohesion and
// recursion styles (the first entry when none is named) and the cross-project option.
struct DiagramRequest {
    bool given = false;
    std::vector<int32_t> styles;
    std::u16string start;
    bool crossProject = false;
};

// "all" or style indexes 0 to 17 separated by commas; empty on a wrong value.
std::vector<int32_t> ParseDiagramStyles(const std::string& text) {
    std::vector<int32_t> styles;
    if (text == "all") {
        for (int32_t s = 0; s < EnterpriseDiagram::kStyleCount; ++s) styles.push_back(s);
        return styles;
    }
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        if (item.empty() || item.size() > 2 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        const int32_t style = std::stoi(item);
        if (style >= EnterpriseDiagram::kStyleCount) return {};
        styles.push_back(style);
        start = comma + 1;
    }
    return styles;
}

// The diagram window's lists as the command line needs them: only the start list is kept.
class ProbeDiagramLists final : public DiagramLists {
  public:
    void ClearItemLists() override {}
    void FillItemList(const clsDepGraph&) override {}
    void UpdateCounts(int32_t, int32_t) override {}
    void ShowWarning(std::u16string_view) override {}
    void ClearStartList() override { startList.clear(); }
    void AddStartEntry(std::u16string_view text, int32_t itemData) override {
        startList.emplace_back(std::u16string(text), itemData);
    }
    std::vector<std::pair<std::u16string, int32_t>> startList;
};

// The file types of the diagram window's save dialog, as the image saver numbers them.
constexpr std::pair<const char16_t*, int16_t> kDiagramFormats[] = {
    {u"bmp", 0}, {u"png", 1}, {u"gif", 2}, {u"emf", 3}, {u"wmf", 4}, {u"ps", 5}, {u"dot", 6}};

std::optional<int16_t> DiagramImageFormat(const std::u16string& format) {
    for (const auto& [name, value] : kDiagramFormats)
        if (format == name) return value;
    return std::nullopt;
}

// Writes one style with every item in the diagram ("Add all") as the diagram window saves it;
// what the saver tells the user is the file's error.
WrittenReport WriteDiagram(int32_t style, const DiagramRequest& request, const std::u16string& outDir,
                           const std::u16string& format, ProbePrompts& prompts) {
    WrittenReport written;
    written.key = FromUtf8(std::to_string(style));
    written.format = format;
    written.path = outDir + u"/" + written.key + u"." + format;
    if (written.error = TakenOutput(written.path); !written.error.empty()) return written;
    TablesDiagramAnalysis analysis;
    EnterpriseDiagram diagram(analysis);
    ProbeDiagramLists lists;
    DiagramStyles styles(diagram, lists);
    diagram.StyleIndex = style;
    // The window offers the option with two or more projects, in styles 0 and 3 to 13.
    diagram.CrossDazavazOnly =
        request.crossProject && Projs().Count() >= 2 && (style == 0 || (style >= 3 && style <= 13));
    if (style == 16) styles.FillCohesionList();
    if (style == 17) styles.FillRecursionList();
    if ((style == 16 || style == 17) && !request.start.empty()) {
        // A named entry that the list does not hold leaves nothing selected.
        diagram.StartEntryText.clear();
        styles.StartItemData = 0;
        for (const auto& [text, data] : lists.startList) {
            if (text == request.start) {
                diagram.StartEntryText = text;
                styles.StartItemData = data;
                break;
            }
        }
    }
    styles.BuildStyleGraph();
    for (const NodeRef& node : diagram.DiagramGraph.Nodes) node->flag = true;
    const std::u16string title = diagram.DiagramTitle();
    std::vector<std::u16string> messages;
    prompts.reportMessages = &messages;
    bool saved = false;
    if (format == u"vdx") {
        // The export as the diagram window runs it, with a progress that has no window.
        VisioExport visio(diagram);
        GaugeFormLogic progress;
        saved = visio.RunVisioExport(written.path, progress);
    } else {
        const int16_t imageFormat = *DiagramImageFormat(format);
        WGVSaver saver;
        saved = saver.Save(diagram.MakeDotText(imageFormat == 5), written.path, imageFormat, title, title,
                           std::u16string(ProgramInfo::kTitleWithVersion));
    }
    prompts.reportMessages = nullptr;
    struct stat st {};
    if (saved && ::stat(ToUtf8(written.path).c_str(), &st) == 0) {
        written.bytes = st.st_size;
    } else {
        for (const std::u16string& message : messages)
            written.error += (written.error.empty() ? u"" : u"\n") + message;
        if (written.error.empty()) written.error = u"The diagram was not saved.";
    }
    return written;
}

// A metafile's texts are measured in Qt's fonts, which need an application object: the probe
// makes one, without a window, unless there is one already.
std::unique_ptr<QGuiApplication> FontsApplication() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "analysis-probe";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

std::vector<WrittenReport> WriteDiagrams(const DiagramRequest& request, const std::u16string& outDir,
                                         const std::u16string& format, ProbePrompts& prompts) {
    std::error_code ignored;
    std::filesystem::create_directories(ToUtf8(outDir), ignored);
    std::unique_ptr<QGuiApplication> fonts;
    if (format == u"emf" || format == u"wmf") fonts = FontsApplication();
    std::vector<WrittenReport> written;
    for (int32_t style : request.styles)
        written.push_back(WriteDiagram(style, request, outDir, format, prompts));
    return written;
}

// Auto-fix without windows: the options dialog's logic with the stored options and every offered
// file selected, the run straight in place of the progress window, and no document opened.
class ProbeAutoFixHost final : public AutoFixCommandHost {
  public:
    explicit ProbeAutoFixHost(std::u16string destination) : destination_(std::move(destination)) {}
    bool DisplayOptions(AutoFixSettings& settings) override {
        options_.LoadSettings();
        options_.Prepare(destination_);
        if (!options_.Accept()) return false;
        settings = options_.Result();
        return true;
    }
    ChooseFiles& Chooser() override { return options_.Chooser; }
    void UnloadOptions() override {}
    void ShowProgress(int32_t, AutoFixRun& run) override { run.RunAutoFix(); }
    QuilGauge* Gauge() override { return nullptr; }
    void CloseProgress() override {}

  private:
    std::u16string destination_;
    AutoFixOptionsLogic options_;
};

// Opens nothing: the question to open the generated file is answered, but no program starts.
class ProbeLauncher final : public Launcher {
  public:
    int Start(const std::vector<std::string>&, const std::string& = {}) override { return 0; }
};

// Runs auto-fix into the folder; the messages it shows are its result. True when it completed.
bool RunAutoFixInto(const std::u16string& destination, ProbeHost& root, std::string& json) {
    ProbePrompts& prompts = root.prompts;
    std::vector<std::u16string> messages;
    prompts.reportMessages = &messages;
    ProbeLauncher launcher;
    struct Restore {
        Launcher*& slot;
        Launcher* previous;
        ~Restore() { slot = previous; }
    } restoreLauncher{root.launcher, std::exchange(root.launcher, &launcher)};
    ProbeAutoFixHost host(destination);
    EnterpriseAutoFix autoFix;
    autoFix.AutoFix(host);
    prompts.reportMessages = nullptr;
    json = ",\n \"autofix\": {\"destination\": " + Json(destination) +
           ", \"generated\": " + Json(autoFix.GeneratedFile()) +
           ", \"problemIndex\": " + std::to_string(autoFix.ProblemIndex()) + ", \"messages\": [";
    for (size_t i = 0; i < messages.size(); ++i) json += (i > 0 ? ", " : "") + Json(messages[i]);
    json += "]}";
    return messages.size() == 1 &&
           (messages[0] == u"Auto-fix completed." || messages[0].starts_with(u"Auto-fix has generated "));
}

// A graph of the graph window without the window: the options of the command line, the root found
// by its list text, the window's rebuild, and the nodes and links in collection order.
struct GraphRequest {
    bool given = false;
    int kind = 0;
    std::u16string root;
    int levels = 2;
    int direction = 1;
    bool hidePrivate = false, hideProperty = false, hideBinaries = false, compress = false;
};

class ProbeGraphHost final : public GraphavelHost {
  public:
    void SetTruncatedVisible(bool) override {}
    void Beep() override {}
    void ShowHourglass() override {}
    void RestoreMousePointer() override {}
    void SelectFile(int32_t) override {}
    void SelectProc(int32_t) override {}
    void SelectLogModule(int32_t) override {}
    void SetCompressChecked(bool) override {}
    void UpdateFonts() override {}
};

// The graph control's Save file type of a picture format, as the graph window's save dialog
// maps its filters (a bitmap run-length compressed when that is smaller); 0 for any other.
int32_t GraphPictureType(const std::u16string& format) {
    if (format == u"wmf") return 1;
    if (format == u"emf") return 2;
    if (format == u"bmp") return 4;
    if (format == u"gif") return 5;
    return 0;
}

// Saves the built graph as DIR/graph.<format> with the window's header; the messages the savers
// show are the error.
WrittenReport SaveGraphPicture(LinkGraph& graph, const std::u16string& header, const std::u16string& format,
                               const std::u16string& outDir, ProbePrompts& prompts) {
    std::error_code ignored;
    std::filesystem::create_directories(ToUtf8(outDir), ignored);
    WrittenReport written;
    written.key = u"graph";
    written.format = format;
    written.path = outDir + u"/graph." + format;
    if (written.error = TakenOutput(written.path); !written.error.empty()) return written;
    const std::unique_ptr<QGuiApplication> fonts = FontsApplication();
    std::vector<std::u16string> messages;
    prompts.reportMessages = &messages;
    // The footer is the control's to take and never draw.
    const bool saved = graph.Save(written.path, GraphPictureType(format), header, {});
    prompts.reportMessages = nullptr;
    struct stat st {};
    if (saved && ::stat(ToUtf8(written.path).c_str(), &st) == 0) {
        written.bytes = st.st_size;
    } else {
        for (const std::u16string& message : messages)
            written.error += (written.error.empty() ? u"" : u"\n") + message;
        if (written.error.empty()) written.error = u"The graph picture was not saved.";
    }
    return written;
}

// The JSON member of the graph, or an empty text when ROOT names no entry of the kind's list. With
// a picture format the graph is saved too.
std::string GraphJson(const GraphRequest& request, const std::u16string& format, const std::u16string& outDir,
                      ProbePrompts& prompts, std::vector<WrittenReport>& written) {
    GraphOptions& options = GraphOptions::Current();
    options.HidePrivateProcs = request.hidePrivate;
    options.HidePropertyProcs = request.hideProperty;
    options.HideBinaries = request.hideBinaries;
    options.LinkDirection = uint8_t(request.direction);
    LinkGraph graph;
    ProbeGraphHost host;
    Graphavel window(graph, host);
    window.CurrentKind = GraphKind(request.kind);
    window.LevelCount = uint8_t(request.levels);
    window.Compressed = request.compress;
    std::string offered;
    auto find = [&](const std::vector<GraphRootEntry>& list) -> std::optional<int32_t> {
        for (const GraphRootEntry& entry : list) {
            if (entry.Text == request.root) return entry.Nr;
            offered += "\n  " + ToUtf8(entry.Text);
        }
        return std::nullopt;
    };
    bool found = true;
    switch (window.CurrentKind) {
        case GraphKind::Files:
            if (auto nr = find(window.FileList()))
                window.CurrentFile = *nr;
            else
                found = false;
            break;
        case GraphKind::Procedures: {
            // The procedure lists of the files in the order of the file list: the first that holds it.
            found = false;
            for (const GraphRootEntry& file : window.FileList()) {
                window.CurrentFile = file.Nr;
                if (auto nr = find(window.ProcList())) {
                    window.CurrentProc = *nr;
                    found = true;
                    break;
                }
            }
            break;
        }
        case GraphKind::Dazavazs:
            break;
        default:
            if (auto nr = find(window.LogModuleList()))
                window.CurrentLogModule = *nr;
            else
                found = false;
            break;
    }
    if (!found) {
        std::fprintf(stderr, "No entry of the graph's list reads %s; the list offers:%s\n",
                     ToUtf8(request.root).c_str(), offered.c_str());
        return {};
    }
    window.Rebuild();
    if (!format.empty())
        written.push_back(SaveGraphPicture(graph, window.GraphTitle(u"\r\n"), format, outDir, prompts));
    auto tag = [](const LinkGraphNode& node) {
        return node.Tag().has_value() ? std::to_string(Graphavel::TagOf(node)) : std::string("null");
    };
    std::string json = ",\n \"graph\": {\"title\": " + Json(window.GraphTitle(u"\r\n")) +
                       ", \"truncated\": " + (window.Truncated() ? "true" : "false") + ", \"nodes\": [";
    bool first = true;
    for (const auto& entry : graph.Nodes()) {
        const LinkGraphNode& node = *entry.item;
        json += std::string(first ? "" : ",") + "\n  {\"key\": " + Json(node.Key()) +
                ", \"text\": " + Json(node.Text()) + ", \"x\": " + std::to_string(node.x()) +
                ", \"tag\": " + tag(node) + ", \"backColor\": " + std::to_string(node.BackColor()) +
                ", \"in\": " + std::to_string(node.SuppressedComingLinks()) +
                ", \"out\": " + std::to_string(node.SuppressedLinks()) + "}";
        first = false;
    }
    json += "],\n \"links\": [";
    first = true;
    for (const auto& entry : graph.Nodes())
        if (const LinkCollection* links = entry.item->GetLinks())
            for (const auto& l : *links) {
                const LinkGraphLink& link = *l.item;
                json += std::string(first ? "" : ",") + "\n  {\"from\": " + Json(link.FromNode()->Key()) +
                        ", \"to\": " + Json(link.ToNode()->Key()) +
                        ", \"foreColor\": " + std::to_string(link.ForeColor()) +
                        ", \"direction\": " + std::to_string(link.Direction()) + "}";
                first = false;
            }
    json += "]}";
    return json;
}

// The lines of the project tree of the style, every branch expanded, as its copy text gives them.
std::string TreeJson(int32_t style) {
    DazavazTree tree;
    tree.SetStyle(style);
    tree.Build();
    for (int32_t row = 0; row < tree.Tree().ChildCount(KeyedTree::kNoNode); ++row)
        tree.SetBranchExpanded(tree.Tree().Child(KeyedTree::kNoNode, row), true);
    const std::u16string text = TreeViewFunc::TreeText(tree.Tree());
    std::string json = ",\n \"tree\": [";
    bool first = true;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(u"\r\n", at);
        if (end == std::u16string::npos) end = text.size();
        json += std::string(first ? "" : ",") + "\n  " + Json(text.substr(at, end - at));
        first = false;
        at = end + 2;
    }
    json += "]";
    return json;
}

// What --help prints: every switch (docs/probe.md holds the same text).
constexpr const char* kHelp =
    R"(usage: analysis-probe [SWITCH...] FILE-OR-FOLDER...

Analyses each FILE-OR-FOLDER (a .vbp, .vbg, .vbproj, .sln, .mak or a folder of sources) without a
window and prints one JSON document for it on standard output; several inputs are analysed one
after another in one process, each a new analysis, and print a JSON array of their documents in
input order. The analysis takes the first build configuration the file selection offers, answers
every question with its default and skips a missing project of a group or solution. Errors of the
analysis are listed in the document and written to standard error. Exit status: 0 done, 1 the
analysis did not complete or an output was not written, 2 a wrong command line (the usage is
printed), 3 the analysis stopped on an error, 4 an internal error is listed.

The analysis:
  --summary                 print only the counts, the errors and the notes
  --phase1                  stop after phase 1 (reading the files)
  --runs N                  analyse N times (N from 1) and print the median times
  --phase1-workers N        read the files of phase 1 on N threads (1 to 64)
  --metrics                 add the naming and classic metrics
  --save-mtx PATH           save the metrics database (implies --metrics)
  --filter NAME             list the problems that the problem filter NAME shows (default: the
                            stored filter)
  /NOCDIRECTIVES            ignore comment directives
  /ERRORIGNORE              accepted as the analyzer takes it (the probe never stops on errors)

Reports, written after the analysis and listed under "reports":
  --report KEY[,KEY...]|all --format text|csv|pdf|rtf|html|mht|site --out DIR
                            one file DIR/KEY.txt (.csv, .pdf, .rtf, .html, .mht) per key, or for
                            site a folder DIR/KEY of pages; all: each whose condition holds
  --now YYYY-MM-DD[THH:MM:SS]
                            the report clock, so that a rerun writes the same bytes
  --select NAME             the item of a report about picked items (repeatable)
  Keys: Status Modulelist Namespaces Variables Constants Structs TypeMembers Dictionary
        NonCohesiveClasses ModuleInterfaces1 ModuleInterfaces2 ModuleInterfaces3 Interfaces
        ModuleMembers Forms Menu Ctrl Hotkey ProblemsByLocation ProblemsByDescription ProblemStats
        Quality Summary MetricsP MetricsM Filelist Files Procedurelist ProcedurelistAlphabetical
        DLLs FileSizesAndDates CompDir FilesAndDazavazs FileDependencyLevels Subsystems
        DeadProcedures DeadStats VariableUse Compatibility, and the seventeen module member
        reports AllProceduresAndVariables to ProceduresWithOutParameters
  --save-sud PATH [--sud-expose yes|no]
                            save the analysis as a super project data file

Diagrams and graphs:
  --diagram STYLE[,STYLE...]|all [--start TEXT] [--cross-project]
        --format dot|png|gif|bmp|emf|wmf|ps|vdx --out DIR [--now DATE]
                            the enterprise diagram styles 0 to 17, one file DIR/STYLE.FORMAT each
  --graph KIND:ROOT [--levels 1-6] [--direction 0|1|2] [--hide private,property,binaries]
        [--compress] [--format wmf|emf|bmp|gif --out DIR]
                            the graph window's graph of KIND 0 to 8 from ROOT, listed under
                            "graph", and saved as DIR/graph.FORMAT with --format

Documents and code:
  --document source|plainsource|comments|plaincomments --format text|pdf|html|site|mht --out DIR
        [--scope 0|1|2] [--problems] [--calls] [--select FILE]... [--document-reports]
        [--html-comments]
                            the documentation wizard's document of the sources or comments
  --code-pdf OUT [--columns 1-4]
                            the code of every file as one PDF file
  --autofix DEST [--now DATE]
                            auto-fix into the empty folder DEST, listed under "autofix"

What the windows show, added to the document:
  --view FILE[#MODULE|!PROCEDURE] [--view-phase N]
                            the code view's lines and links of a file, module or procedure
  --tree 0|1|2              the project tree in one of its three styles
  --find KIND TEXT          the Find window's search of KIND 0 to 7
  --things STYLE            the item lists of style 0 to 3

  --help                    print this text
)";

// What a wrong command line gets after its reason.
constexpr const char* kUsage =
    "usage: analysis-probe [SWITCH...] FILE-OR-FOLDER...\n"
    "analysis-probe --help lists the switches.\n";

// Refuses the command line: the reason (printf-style) and the usage on standard error, exit 2.
[[gnu::format(printf, 1, 2)]] int Refuse(const char* format, ...) {
    std::fputs("analysis-probe: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputs("\n", stderr);
    std::fputs(kUsage, stderr);
    return 2;
}

// The switches that take values, and how many: one missing makes the line wrong rather than
// turning the switch's value into an input.
constexpr std::pair<const char*, int> kValueSwitches[] = {
    {"--save-mtx", 1}, {"--save-sud", 1},      {"--sud-expose", 1}, {"--filter", 1},     {"--report", 1},
    {"--diagram", 1},  {"--graph", 1},         {"--levels", 1},     {"--direction", 1},  {"--hide", 1},
    {"--autofix", 1},  {"--document", 1},      {"--scope", 1},      {"--start", 1},      {"--format", 1},
    {"--out", 1},      {"--select", 1},        {"--now", 1},        {"--view-phase", 1}, {"--code-pdf", 1},
    {"--columns", 1},  {"--tree", 1},          {"--things", 1},     {"--find", 2},       {"--view", 1},
    {"--runs", 1},     {"--phase1-workers", 1}};

int ValuesOf(const char* option) {
    for (const auto& [name, count] : kValueSwitches)
        if (std::strcmp(option, name) == 0) return count;
    return 0;
}

// A whole decimal number from low to high, nothing else.
std::optional<int32_t> WholeNumber(const char* text, int32_t low, int32_t high) {
    if (text[0] == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return std::nullopt;
    return static_cast<int32_t>(value);
}

// What one run of the probe was asked on its command line.
struct ProbeRequest {
    std::vector<std::u16string> inputs;
    bool summary = false;
    bool phase1Only = false;
    int phase1Workers = 0;  // 0: as many as a new analysis takes
    bool metrics = false;
    std::u16string saveTo;
    std::u16string saveSud;
    bool sudExpose = false;
    int runs = 1;
    std::u16string filterName;
    bool filterGiven = false;
    ReportRequest reports;
    DiagramRequest diagrams;
    std::optional<std::u16string> view;
    std::optional<std::pair<int32_t, std::u16string>> find;
    std::optional<int32_t> things;
    DocumentRequest document;
    int32_t viewPhase = -1;
    int32_t treeStyle = -1;
    std::optional<DateTimeParts> now;
    std::u16string autofixDest;
    GraphRequest graphRequest;
    std::u16string codePdf;
    int32_t codePdfColumns = 0;
};

// Reads the switches and inputs into the request. Returns the exit status when the run ends here:
// 0 after --help, 2 for a wrong command line.
std::optional<int> ReadCommandLine(int argc, char** argv, ProbeRequest& request) {
    auto& [inputs, summary, phase1Only, phase1Workers, metrics, saveTo, saveSud, sudExpose, runs, filterName,
           filterGiven, reports, diagrams, view, find, things, document, viewPhase, treeStyle, now,
           autofixDest, graphRequest, codePdf, codePdfColumns] = request;
    auto& startup = StartupState::Current();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (const int values = ValuesOf(argv[i]); i + values >= argc)
            return Refuse("%s needs %s", argv[i], values == 2 ? "two values" : "a value");
        if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
        else if (std::strcmp(argv[i], "--phase1") == 0)
            phase1Only = true;
        else if (std::strcmp(argv[i], "--metrics") == 0)
            metrics = true;
        else if (std::strcmp(argv[i], "--save-mtx") == 0 && i + 1 < argc) {
            saveTo = FromUtf8(argv[++i]);
            metrics = true;
        } else if (std::strcmp(argv[i], "--save-sud") == 0 && i + 1 < argc) {
            saveSud = FromUtf8(argv[++i]);
        } else if (std::strcmp(argv[i], "--sud-expose") == 0 && i + 1 < argc) {
            const std::string answer = argv[++i];
            if (answer != "yes" && answer != "no") {
                return Refuse("--sud-expose takes yes or no, not %s", answer.c_str());
            }
            sudExpose = answer == "yes";
        } else if (std::strcmp(argv[i], "--filter") == 0 && i + 1 < argc) {
            filterName = FromUtf8(argv[++i]);
            filterGiven = true;
        } else if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) {
            reports.given = true;
            const std::u16string keys = FromUtf8(argv[++i]);
            reports.all = keys == u"all";
            if (!reports.all) reports.keys = SplitKeys(keys);
        } else if (std::strcmp(argv[i], "--diagram") == 0 && i + 1 < argc) {
            if (diagrams.given) {
                return Refuse("One --diagram per run");
            }
            diagrams.given = true;
            diagrams.styles = ParseDiagramStyles(argv[++i]);
            if (diagrams.styles.empty()) {
                return Refuse("--diagram takes all or style indexes 0 to 17, not %s", argv[i]);
            }
        } else if (std::strcmp(argv[i], "--graph") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            const size_t colon = value.find(':');
            const std::string kind = value.substr(0, colon);
            if (graphRequest.given || colon == std::string::npos || kind.size() != 1 || kind[0] < '0' ||
                kind[0] > '8') {
                return Refuse("One --graph KIND:ROOT per run, KIND 0 to 8");
            }
            graphRequest.given = true;
            graphRequest.kind = kind[0] - '0';
            graphRequest.root = FromUtf8(value.substr(colon + 1));
        } else if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
            const std::optional<int32_t> levels = WholeNumber(argv[++i], 1, 6);
            if (!levels) return Refuse("--levels takes 1 to 6, not %s", argv[i]);
            graphRequest.levels = *levels;
        } else if (std::strcmp(argv[i], "--direction") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "0" && value != "1" && value != "2") {
                return Refuse("--direction takes 0, 1 or 2");
            }
            graphRequest.direction = value[0] - '0';
        } else if (std::strcmp(argv[i], "--hide") == 0 && i + 1 < argc) {
            for (const std::u16string& name : SplitKeys(FromUtf8(argv[++i]))) {
                if (name == u"private")
                    graphRequest.hidePrivate = true;
                else if (name == u"property")
                    graphRequest.hideProperty = true;
                else if (name == u"binaries")
                    graphRequest.hideBinaries = true;
                else {
                    return Refuse("--hide takes private, property and binaries");
                }
            }
        } else if (std::strcmp(argv[i], "--compress") == 0) {
            graphRequest.compress = true;
        } else if (std::strcmp(argv[i], "--autofix") == 0 && i + 1 < argc) {
            if (!autofixDest.empty()) {
                return Refuse("One --autofix per run");
            }
            autofixDest = FromUtf8(argv[++i]);
        } else if (std::strcmp(argv[i], "--document") == 0 && i + 1 < argc) {
            document.kind = FromUtf8(argv[++i]);
            bool known = false;
            for (const auto& [name, kind] : kDocumentKinds) known = known || document.kind == name;
            if (!known) {
                return Refuse("--document takes source, plainsource, comments or plaincomments");
            }
        } else if (std::strcmp(argv[i], "--document-reports") == 0) {
            document.reports = true;
        } else if (std::strcmp(argv[i], "--html-comments") == 0) {
            document.htmlComments = true;
        } else if (std::strcmp(argv[i], "--scope") == 0 && i + 1 < argc) {
            const std::optional<int32_t> scope = WholeNumber(argv[++i], 0, 2);
            if (!scope) return Refuse("--scope takes 0, 1 or 2, not %s", argv[i]);
            document.scope = *scope;
        } else if (std::strcmp(argv[i], "--problems") == 0) {
            document.problems = true;
        } else if (std::strcmp(argv[i], "--calls") == 0) {
            document.calls = true;
        } else if (std::strcmp(argv[i], "--start") == 0 && i + 1 < argc) {
            diagrams.start = FromUtf8(argv[++i]);
        } else if (std::strcmp(argv[i], "--cross-project") == 0) {
            diagrams.crossProject = true;
        } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc)
            reports.format = FromUtf8(argv[++i]);
        else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            reports.outDir = FromUtf8(argv[++i]);
        else if (std::strcmp(argv[i], "--select") == 0 && i + 1 < argc)
            reports.select.push_back(FromUtf8(argv[++i]));
        else if (std::strcmp(argv[i], "--now") == 0 && i + 1 < argc) {
            now = ReportClock::Parse(FromUtf8(argv[++i]));
            if (!now) {
                return Refuse("--now takes YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, not %s", argv[i]);
            }
        } else if (std::strcmp(argv[i], "--view-phase") == 0 && i + 1 < argc) {
            const std::optional<int32_t> phase = WholeNumber(argv[++i], 0, 2);
            if (!phase) return Refuse("--view-phase takes 0, 1 or 2, not %s", argv[i]);
            viewPhase = *phase;
        } else if (std::strcmp(argv[i], "--code-pdf") == 0 && i + 1 < argc) {
            codePdf = FromUtf8(argv[++i]);
        } else if (std::strcmp(argv[i], "--columns") == 0 && i + 1 < argc) {
            const std::optional<int32_t> columns = WholeNumber(argv[++i], 1, 4);
            if (!columns) return Refuse("--columns takes 1 to 4, not %s", argv[i]);
            codePdfColumns = *columns;
        } else if (std::strcmp(argv[i], "--tree") == 0 && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value != "0" && value != "1" && value != "2") {
                return Refuse("--tree takes 0, 1 or 2");
            }
            treeStyle = value[0] - '0';
        } else if (std::strcmp(argv[i], "--things") == 0 && i + 1 < argc) {
            const std::string style = argv[++i];
            if (style.size() != 1 || style[0] < '0' || style[0] > '3') {
                return Refuse("--things takes a style from 0 to 3, not %s", style.c_str());
            }
            things = style[0] - '0';
        } else if (std::strcmp(argv[i], "--find") == 0 && i + 2 < argc) {
            const std::string kind = argv[++i];
            if (kind.size() != 1 || kind[0] < '0' || kind[0] > '7') {
                return Refuse("--find takes a kind from 0 to 7, not %s", kind.c_str());
            }
            find.emplace(kind[0] - '0', FromUtf8(argv[++i]));
        } else if (std::strcmp(argv[i], "--view") == 0 && i + 1 < argc) {
            view = FromUtf8(argv[++i]);
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            const std::optional<int32_t> count = WholeNumber(argv[++i], 1, 1000000);
            if (!count) return Refuse("--runs takes a whole number from 1, not %s", argv[i]);
            runs = *count;
        } else if (std::strcmp(argv[i], "--phase1-workers") == 0 && i + 1 < argc) {
            const std::optional<int32_t> workers = WholeNumber(argv[++i], 1, 64);
            if (!workers) return Refuse("--phase1-workers takes 1 to 64, not %s", argv[i]);
            phase1Workers = *workers;
        } else if (strcasecmp(argv[i], "/NOCDIRECTIVES") == 0)
            startup.UseCommentDirectives = false;
        else if (strcasecmp(argv[i], "/ERRORIGNORE") == 0)
            startup.IgnoreAnalysisErrors = true;
        else if (argv[i][0] == '-' && argv[i][1] != '\0')
            return Refuse("unknown switch %s", argv[i]);
        else
            inputs.push_back(FromUtf8(argv[i]));
    }
    return std::nullopt;
}

// What the output commands of one input leave for its document.
struct OutputResults {
    std::vector<WrittenReport> written;
    int64_t documentPages = 0;
    std::string autofixJson;
    bool autofixDone = true;
    std::string graphJson;
    bool graphBuilt = true;
};

// The output commands, each checked whole before anything is analysed: 0 or the exit status.

// A diagram request shares --format and --out with the reports.
int CheckDiagram(ProbeRequest& r) {
    if (r.diagrams.given || !r.diagrams.start.empty() || r.diagrams.crossProject) {
        const bool knownFormat = DiagramImageFormat(r.reports.format) || r.reports.format == u"vdx";
        if (!r.diagrams.given || r.reports.given || !r.reports.select.empty() || !knownFormat ||
            r.reports.outDir.empty()) {
            std::fprintf(stderr,
                         "--diagram needs --format dot|png|gif|bmp|emf|wmf|ps|vdx and --out DIR, and no "
                         "other output command\n");
            return 2;
        }
        r.reports.outDir = Filename::GetAbsolutePath(u"", r.reports.outDir);
    }
    return 0;
}

// A document request shares --format, --out and --select (its files) with the reports.
int CheckDocument(ProbeRequest& r) {
    if (!r.document.kind.empty()) {
        const ReportFormat* format = FindFormat(r.reports.format);
        if (r.reports.given || r.diagrams.given || r.reports.outDir.empty() || !format ||
            format->type == ReportFileType::CSV || format->type == ReportFileType::RTF) {
            std::fprintf(stderr,
                         "--document needs --format text|pdf|html|site|mht and --out DIR, and no other "
                         "output command\n");
            return 2;
        }
        r.reports.outDir = Filename::GetAbsolutePath(u"", r.reports.outDir);
    }
    return 0;
}

int CheckReports(ProbeRequest& r) {
    ReportRequest& reports = r.reports;
    if (!r.diagrams.given && r.document.kind.empty() && !(r.graphRequest.given && !reports.given) &&
        (reports.given || !reports.format.empty() || !reports.outDir.empty() || !reports.select.empty())) {
        if (!reports.given || reports.format.empty() || reports.outDir.empty() ||
            !FindFormat(reports.format) || (!reports.all && reports.keys.empty())) {
            std::fprintf(stderr,
                         "--report needs keys, --format text|csv|pdf|rtf|html|mht|site and --out DIR\n");
            return 2;
        }
        // --select names the items of the reports about picked items among the keys; the others
        // run as usual.
        bool takesItems = reports.all;
        for (const std::u16string& key : reports.keys) {
            const ReportPages::ReportPage* page = ReportPages::Find(key);
            if (!page) {
                std::fprintf(stderr, "No report has the key %s\n", ToUtf8(key).c_str());
                return 2;
            }
            const char* wrong = nullptr;
            if (page->Selection != ReportPages::PageSelection::None && reports.select.empty())
                wrong = "needs --select NAME";
            else if (page->Selection == ReportPages::PageSelection::One && reports.select.size() > 1)
                wrong = "takes one --select";
            if (wrong) {
                std::fprintf(stderr, "The report %s %s\n", ToUtf8(key).c_str(), wrong);
                return 2;
            }
            if (page->Selection != ReportPages::PageSelection::None) takesItems = true;
        }
        if (!reports.select.empty() && !takesItems) {
            std::fprintf(stderr,
                         "--select names the item of a report about picked items; none of the keys is one\n");
            return 2;
        }
        reports.outDir = Filename::GetAbsolutePath(u"", reports.outDir);
    }
    return 0;
}

// Auto-fix writes into an empty folder, made when it does not exist yet.
int CheckAutofix(ProbeRequest& r) {
    if (!r.autofixDest.empty()) {
        if (r.reports.given || r.diagrams.given || !r.reports.format.empty() || !r.reports.outDir.empty()) {
            std::fprintf(stderr, "--autofix takes no other output command, --format or --out\n");
            return 2;
        }
        r.autofixDest = Filename::GetAbsolutePath(u"", r.autofixDest);
        std::error_code ignored;
        std::filesystem::create_directories(ToUtf8(r.autofixDest), ignored);
        if (!Filename::DirectoryExists(r.autofixDest) || !Filename::DirectoryHasNoFiles(r.autofixDest) ||
            !Filename::DirectoryHasNoSubdirs(r.autofixDest)) {
            std::fprintf(stderr, "--autofix needs an empty folder: %s\n", ToUtf8(r.autofixDest).c_str());
            return 2;
        }
    }
    return 0;
}

// A graph request takes no other output command; --format and --out save its picture.
int CheckGraph(ProbeRequest& r) {
    if (r.graphRequest.given) {
        if (r.reports.given || r.diagrams.given || !r.document.kind.empty() || !r.autofixDest.empty() ||
            !r.reports.select.empty() || r.reports.format.empty() != r.reports.outDir.empty() ||
            (!r.reports.format.empty() && GraphPictureType(r.reports.format) == 0)) {
            std::fprintf(
                stderr,
                "--graph takes no other output command, and --format wmf|emf|bmp|gif only with --out DIR\n");
            return 2;
        }
        if (!r.reports.outDir.empty()) r.reports.outDir = Filename::GetAbsolutePath(u"", r.reports.outDir);
    }
    return 0;
}

// Printed code goes to one file and takes no other output command.
int CheckCodePdf(ProbeRequest& r) {
    if (!r.codePdf.empty() || r.codePdfColumns != 0) {
        if (r.codePdf.empty() || r.reports.given || r.diagrams.given || !r.document.kind.empty() ||
            !r.autofixDest.empty() || r.graphRequest.given || !r.reports.format.empty() ||
            !r.reports.outDir.empty()) {
            std::fprintf(stderr,
                         "--code-pdf OUT [--columns N] takes no other output command, --format or --out\n");
            return 2;
        }
        r.codePdf = Filename::GetAbsolutePath(u"", r.codePdf);
    }
    return 0;
}

// One output command of the probe: whether the command line asks for it, its check before anything
// is analysed, what it writes after each analysis and the part it adds to the input's document.
// What a command writes (and its checks' refusals) keep the other commands out, so only the parts
// are ordered: the document's parts come in the table's order.
struct OutputCommand {
    const char* option;
    bool (*asked)(const ProbeRequest&);
    int (*check)(ProbeRequest&);                                     // nullptr: nothing to check
    void (*write)(const ProbeRequest&, ProbeHost&, OutputResults&);  // nullptr: writes nothing
    std::string (*part)(const ProbeRequest&, const OutputResults&);  // nullptr: adds no part
    bool timed;                          // its writing is the document's output time
    bool (*lists)(const ProbeRequest&);  // the document lists the files written; nullptr: never
};

bool Always(const ProbeRequest&) {
    return true;
}

void Append(std::vector<WrittenReport>& written, std::vector<WrittenReport> more) {
    written.insert(written.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The table's order is the order of the checks (a line with two wrong commands is refused by the
// first) and of the document's parts.
const OutputCommand kOutputCommands[] = {
    {"--diagram", [](const ProbeRequest& r) { return r.diagrams.given; }, CheckDiagram,
     [](const ProbeRequest& r, ProbeHost& root, OutputResults& out) {
         Append(out.written, WriteDiagrams(r.diagrams, r.reports.outDir, r.reports.format, root.prompts));
     },
     nullptr, true, Always},
    {"--document", [](const ProbeRequest& r) { return !r.document.kind.empty(); }, CheckDocument,
     [](const ProbeRequest& r, ProbeHost& root, OutputResults& out) {
         out.written.push_back(
             WriteDocument(r.document, r.reports, root.prompts, root.Wizard(), out.documentPages));
     },
     [](const ProbeRequest&, const OutputResults& out) {
         if (out.written.empty()) return std::string();
         return ",\n \"document\": {\"file\": " + Json(out.written.back().path) +
                ", \"pages\": " + std::to_string(out.documentPages) + "}";
     },
     true, Always},
    {"--report", [](const ProbeRequest& r) { return r.reports.given; }, CheckReports,
     [](const ProbeRequest& r, ProbeHost& root, OutputResults& out) {
         Append(out.written, WriteReports(r.reports, root.prompts));
     },
     nullptr, true, Always},
    {"--autofix", [](const ProbeRequest& r) { return !r.autofixDest.empty(); }, CheckAutofix,
     [](const ProbeRequest& r, ProbeHost& root, OutputResults& out) {
         out.autofixDone = RunAutoFixInto(r.autofixDest, root, out.autofixJson);
     },
     nullptr, true, nullptr},
    {"--view", [](const ProbeRequest& r) { return r.view.has_value(); }, nullptr, nullptr,
     [](const ProbeRequest& r, const OutputResults&) { return ViewJson(*r.view, r.viewPhase); }, false,
     nullptr},
    {"--tree", [](const ProbeRequest& r) { return r.treeStyle >= 0; }, nullptr, nullptr,
     [](const ProbeRequest& r, const OutputResults&) { return TreeJson(r.treeStyle); }, false, nullptr},
    {"--find", [](const ProbeRequest& r) { return r.find.has_value(); }, nullptr, nullptr,
     [](const ProbeRequest& r, const OutputResults&) { return FindJson(r.find->first, r.find->second); },
     false, nullptr},
    {"--things", [](const ProbeRequest& r) { return r.things.has_value(); }, nullptr, nullptr,
     [](const ProbeRequest& r, const OutputResults&) { return ThingsJson(*r.things); }, false, nullptr},
    // The graph's picture is saved only with --format and --out; its part is built as it is written.
    {"--graph", [](const ProbeRequest& r) { return r.graphRequest.given; }, CheckGraph,
     [](const ProbeRequest& r, ProbeHost& root, OutputResults& out) {
         out.graphJson =
             GraphJson(r.graphRequest, r.reports.format, r.reports.outDir, root.prompts, out.written);
         out.graphBuilt = !out.graphJson.empty();
     },
     [](const ProbeRequest&, const OutputResults& out) { return out.graphJson; }, false,
     [](const ProbeRequest& r) { return !r.reports.format.empty(); }},
    {"--code-pdf", [](const ProbeRequest& r) { return !r.codePdf.empty(); }, CheckCodePdf,
     [](const ProbeRequest& r, ProbeHost& root, OutputResults& out) {
         out.written.push_back(WriteCodePDF(r.codePdf, std::max(r.codePdfColumns, 1), root.prompts));
     },
     nullptr, true, Always},
};

// Analyses one input and prints its document after `before` (what separates it from the documents
// before it), up to its closing brace. Returns its exit status.
int AnalyseInput(const ProbeRequest& r, ProbeHost& root, TimedHost& host, const std::u16string& input,
                 const char* before) {
    const int firstInternalError = InternalError::Count();
    const int passedOverBefore = InternalError::PassedOverCount();
    std::vector<double> phase1Times, phase2Times, totalTimes;
    AnalysisStartResult started = AnalysisStartResult::NotCompleted;
    for (int run = 0; run < r.runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        host.phase1End = {};
        try {
            started = Analysis1::StartAnalysis(input, false, host);
        } catch (const VBError& e) {
            std::fprintf(stderr, "Error #%d in %s: %s\n", e.Number(), e.Source().c_str(),
                         e.Description().c_str());
            return 3;
        }
        const auto end = std::chrono::steady_clock::now();
        const auto phase1End =
            host.phase1End == std::chrono::steady_clock::time_point{} ? end : host.phase1End;
        phase1Times.push_back(std::chrono::duration<double>(phase1End - start).count());
        phase2Times.push_back(std::chrono::duration<double>(end - phase1End).count());
        totalTimes.push_back(std::chrono::duration<double>(end - start).count());
    }
    Problems& problems = Problems::Current();
    // An analysis that stopped before its detection (--phase1) filters what it found as detection
    // would: every file of the analysis selected.
    if (AnalysisState().AnalysisPhase < 2) {
        problems.SelectedFilesInvisible.Populate(true);
        problems.ApplyFilter();
    }
    if (r.filterGiven) {
        // The filter is picked for this run only: the user's stored choice is never written,
        // so probes run side by side cannot leave one of theirs behind.
        const int32_t picked = problems.SelectFilterForRun(r.filterName);
        if (picked == 0) {
            std::fprintf(stderr, "No problem filter is named %s\n", ToUtf8(r.filterName).c_str());
            return 2;
        }
    }
    OutputResults results;
    bool timed = false;
    bool listed = false;
    const auto outputStart = std::chrono::steady_clock::now();
    for (const OutputCommand& command : kOutputCommands) {
        if (!command.asked(r)) continue;
        if (command.write) command.write(r, root, results);
        timed = timed || command.timed;
        listed = listed || (command.lists && command.lists(r));
    }
    std::optional<double> outputSeconds;
    if (timed)
        outputSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - outputStart).count();
    // The super project data file, the exposure question answered by --sud-expose. What refuses
    // or fails the save is told in a message box, which lists it under "errors".
    std::optional<std::u16string> savedSud;
    bool sudWritten = true;
    if (!r.saveSud.empty()) {
        sudWritten = OutputAllowed(r.saveSud) && SuperCvSave::SaveDazavazData(r.saveSud, r.sudExpose);
        savedSud = sudWritten ? r.saveSud : u"";
    }
    std::fputs(before, stdout);
    const bool mtxWritten =
        Report(input, Median(phase1Times), Median(phase2Times), Median(totalTimes), r.summary, r.metrics,
               r.saveTo, listed ? &results.written : nullptr, savedSud, outputSeconds, results.autofixJson);
    std::string out;
    for (const OutputCommand& command : kOutputCommands)
        if (command.part && command.asked(r)) out += command.part(r, results);
    out += InternalErrorsJson(firstInternalError, passedOverBefore) + "}";
    WriteOut(out, true);
    const bool allWritten = std::all_of(results.written.begin(), results.written.end(),
                                        [](const WrittenReport& w) { return w.error.empty(); });
    return started == AnalysisStartResult::Completed && allWritten && sudWritten && mtxWritten &&
                   results.autofixDone && results.graphBuilt
               ? 0
               : 1;
}

int Run(int argc, char** argv, ProbeHost& root) {
    ProbeRequest request;
    if (const std::optional<int> ended = ReadCommandLine(argc, argv, request)) return *ended;
    std::vector<std::u16string>& inputs = request.inputs;
    if (inputs.empty()) return Refuse("no FILE-OR-FOLDER to analyse");
    // Auto-fix writes into one empty folder: a second input would find it full.
    if (inputs.size() > 1 && !request.autofixDest.empty()) {
        std::fprintf(stderr, "--autofix takes one FILE-OR-FOLDER\n");
        return 2;
    }
    // The dashes, bullets and quotes of the reports, as the program chooses them at start.
    Symbols::InitSymbols(CodePage::SystemAnsiCodePage());
    for (std::u16string& input : inputs) input = Filename::GetAbsolutePath(u"", input);
    if (!request.saveTo.empty()) request.saveTo = Filename::GetAbsolutePath(u"", request.saveTo);
    if (!request.saveSud.empty()) request.saveSud = Filename::GetAbsolutePath(u"", request.saveSud);
    // The reports the probe can write, and the host the program's reports run with.
    static CommandLineReportHost reportHost;
    ReportHost::Install(&reportHost);
    ReportPages::RegisterStandardPages();
    ReportModuleDiag::RegisterPages();
    Enterprise::RegisterPages();
    CodeAnalyses::RegisterPages();
    for (const OutputCommand& command : kOutputCommands)
        if (command.check)
            if (const int refused = command.check(request)) return refused;
    if (request.now) ReportClock::Set(request.now);

    // The stored options, as the program's start loads them (late-bound names, display names).
    OptionsModule::LoadOptions();
    InstallAnalysisServices();
    InstallLibraryHypertext();
#ifdef CODROVAN_PROGRAM_FAULTS
    ProgramFaults::ArmFromEnvironment();
#endif
    // --phase1 stops after phase 1 and the steps between the phases.
    AnalysisState().AnalysisDepth = request.phase1Only ? 1 : 2;
    if (request.phase1Workers > 0) AnalysisState().Phase1Workers = request.phase1Workers;

    TimedHost host;
    host.writesLibraryText = !request.summary || request.reports.given || request.diagrams.given ||
                             !request.document.kind.empty() || !request.codePdf.empty() ||
                             !request.autofixDest.empty() || request.graphRequest.given ||
                             !request.saveSud.empty();
    // Each input is an analysis of its own, as the program's next analysis is: StartAnalysis makes
    // it in a fresh context, and only what was set above for the whole process is shared. Output
    // files of a later input replace those of an earlier one of the same name.
    int result = 0;
    const int internalErrorsBefore = InternalError::Count();
    // One input prints its document alone; several print a JSON array of them in input order. A
    // run that stops on an input (exit 2 or 3) has printed the documents of the inputs before it.
    const bool several = inputs.size() > 1;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const int code = AnalyseInput(request, root, host, inputs[i], !several ? "" : i == 0 ? "[\n" : ",\n");
        if (code > 1) return code;
        result = std::max(result, code);
    }
    std::fputs(several ? "\n]\n" : "\n", stdout);
    // A document that lists an internal error is printed whole, and the run exits 4, a status no
    // test of an ordinary run accepts: a fault of the program never passes as an answer.
    if (InternalError::Count() > internalErrorsBefore) return 4;
    return result;
}

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    // The start again with a heap setting comes first: a folder the first start made would
    // outlive both.
    codrovan::HeapPages::Use(argv);
    codrovan::ProgramStart::UseRuntimeFolder();
    codrovan::ProbeHost host;
    codrovan::HostBinding bound(host);
    return codrovan::Run(argc, argv, host);
}
