// analysis-probe: runs an analysis of a file or folder without any window and prints what it
// found as one JSON document on standard output. Prompts get scripted answers: analysis errors
// are ignored (the analysis goes on), questions get their default, every file is selected.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/driver/Analysis1.h"
#include "analysis/driver/AnalysisDriver.h"
#include "analysis/driver/AnalysisSetup.h"
#include "analysis/phase1/AnalysisState.h"
#include "analysis/text/CommentDirectives.h"
#include "common/Filename.h"
#include "database/ProcModule.h"
#include "database/Tables.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "problems/RecordingProblemStore.h"
#include "resolution/AnalysisCompCondTables.h"
#include "resolution/CompCond.h"
#include "resolution/modPhase2LookUp.h"

namespace codrovan {
namespace {

struct ProbeError {
    int32_t phase = 0;
    std::u16string file;
    int32_t line = 0;
    std::u16string text;
};
std::vector<ProbeError> errors;

// Answers every prompt without a user and keeps the texts shown as errors of the analysis.
class ProbePrompts : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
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
};

// The main window stand-in: selects every file that can be analysed.
class ProbeHost : public AnalysisHost {
  public:
    bool SelectFiles() override {
        for (auto& file : Files()) {
            if (!file.Missing && file.Kind != FileKind::UnanalyzedFile) file.Selected = true;
        }
        return true;
    }
};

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

std::string Report(const std::u16string& input, double phase1, double total,
                   const RecordingProblemStore& problems, bool summary) {
    int64_t variables = 0, constants = 0;
    for (const auto& ident : Idents()) (ident.IsConst ? constants : variables)++;
    std::string out = "{\"input\": " + Json(input) + ", \"seconds\": {\"phase1\": " + Seconds(phase1) +
                      ", \"phase2\": 0.000, \"total\": " + Seconds(total) + "},\n";
    out += " \"counts\": {\"projects\": " + std::to_string(Projs().Count()) +
           ", \"files\": " + std::to_string(Files().Count()) +
           ", \"modules\": " + std::to_string(VBModules().Count()) +
           ", \"procedures\": " + std::to_string(Procs().Count()) +
           ", \"variables\": " + std::to_string(variables) + ", \"constants\": " + std::to_string(constants) +
           ", \"controls\": " + std::to_string(Ctrls().Count()) +
           ", \"references\": 0, \"problems\": " + std::to_string(problems.records.size()) + "}";
    if (summary) return out + "}\n";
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
               ", \"project\": " + std::to_string(file.ProjNr) + "}";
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
               ", \"scope\": " + std::to_string(static_cast<int32_t>(proc.Scope)) +
               ", \"liveness\": " + std::to_string(proc.Dead) + "}";
    }
    out += "],\n \"problems\": [";
    for (size_t i = 0; i < problems.records.size(); ++i) {
        const auto& problem = problems.records[i];
        out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"rule\": " + std::to_string(problem.kind) +
               ", \"file\": " + Json(FilePath(problem.fileNr)) +
               ", \"line\": " + std::to_string(problem.lineNr) + ", \"text\": " + Json(problem.text) + "}";
    }
    out += "],\n \"errors\": [";
    for (size_t i = 0; i < errors.size(); ++i) {
        const auto& error = errors[i];
        out += std::string(i > 0 ? ",\n  " : "\n  ") + "{\"phase\": " + std::to_string(error.phase) +
               ", \"file\": " + Json(error.file) + ", \"line\": " + std::to_string(error.line) +
               ", \"text\": " + Json(error.text) + "}";
    }
    return out + "]}\n";
}

int Run(int argc, char** argv) {
    std::u16string input;
    bool summary = false;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
        else if (std::strcmp(argv[i], "--phase1") == 0)
            ;  // phase 2 is not part of the analysis yet: every run stops after phase 1
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            input = FromUtf8(argv[i]);
    }
    if (input.empty()) {
        std::fprintf(stderr, "usage: analysis-probe [--summary] [--phase1] [--runs N] FILE-OR-FOLDER\n");
        return 2;
    }
    input = Filename::GetAbsolutePath(u"", input);

    ProbePrompts prompts;
    ScopedUserPrompts installPrompts(prompts);
    RecordingProblemStore problems;
    AnalysisCompCondTables compCondTables;
    std::unique_ptr<CompCond> compCond;

    AnalysisSetupOptions options;
    options.Problems = &problems;
    options.HandleCompilerDirective = [&](std::u16string_view code, int32_t phase, int32_t lineNr,
                                          bool noComment) {
        return compCond ? compCond->HandleCompilerDirective(code, phase, lineNr, noComment) : true;
    };
    InstallAnalysisServices(options);
    auto& driver = DriverServicesOf();
    modPhase2LookUp::InstallDriverHooks(driver);
    auto renew = driver.RenewAnalysisObjects;
    driver.RenewAnalysisObjects = [&, renew] {
        problems.records.clear();
        if (renew) renew();
        compCond = std::make_unique<CompCond>(compCondTables, problems, CurrentCommentDirectives());
    };
    driver.InitCompCondFile = [&](int32_t fileNr) {
        if (compCond) compCond->InitFile(fileNr);
    };
    driver.RenewAnalysisObjects();

    ProbeHost host;
    int result = 0;
    for (int run = 0; run < runs; ++run) {
        errors.clear();
        const auto start = std::chrono::steady_clock::now();
        double phase1 = 0;
        auto runPhases = driver.CountModuleMembers;
        const AnalysisStartResult started = Analysis1::StartAnalysis(input, false, host);
        const auto end = std::chrono::steady_clock::now();
        phase1 = std::chrono::duration<double>(end - start).count();
        std::fputs(Report(input, phase1, phase1, problems, summary).c_str(), stdout);
        result = started == AnalysisStartResult::Completed ? 0 : 1;
        (void)runPhases;
    }
    return result;
}

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    return codrovan::Run(argc, argv);
}
