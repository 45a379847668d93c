#include "analysis/driver/AnalysisSetup.h"

#include <memory>

#include "analysis/driver/AnalysisDriver.h"
#include "analysis/phase1/AnalysisState.h"
#include "analysis/text/CommentDirectives.h"
#include "analysis/input/ProjFile.h"
#include "analysis/text/VBParse.h"
#include "database/FileModule.h"
#include "database/Tables.h"
#include "platform/UserPrompts.h"
#include "readers/LibraryServices.h"
#include "readers/ProjFileReader.h"
#include "readers/SLNRead.h"
#include "readers/VBGRead.h"

#include "readers/ProjReader.h"
#include "analysis/classic/Phase1Original.h"
#include "analysis/vbnet/Phase1Net.h"

#include "database/Services.h"
#include "libraries/APIDeclare.h"
#include "libraries/Phase1PE.h"

namespace codrovan {
namespace {

class NoEvents : public ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string&, FileKind, const std::u16string&, const std::u16string&,
                   const std::u16string&, bool, const std::u16string&, const std::u16string&) override {}
};

class GroupReaderAdapter : public DazavazGroupReader {
  public:
    explicit GroupReaderAdapter(bool solution) {
        if (solution) {
            sln_ = std::make_unique<SLNRead>();
            reader_ = sln_.get();
        } else {
            vbg_ = std::make_unique<VBGRead>();
            reader_ = vbg_.get();
        }
    }
    int32_t Read(const std::u16string& filename, bool interactive) override {
        return static_cast<int32_t>(reader_->Read(filename, interactive));
    }
    std::vector<std::u16string> GetDazavazs(int32_t& startUp) override {
        std::vector<std::u16string> names;
        startUp = 0;
        reader_->GetDazavazs(names, startUp);
        return names;
    }
    std::vector<std::u16string> GetConfigs() override {
        std::vector<std::u16string> configs;
        reader_->GetConfigs(configs);
        return configs;
    }
    std::u16string GetDazavazGUID(int32_t index) override { return reader_->GetDazavazGUID(index); }
    VBVersionCode GetVBVersion() override { return reader_->GetVBVersion(); }
    std::vector<std::u16string> GetSolutionItems() override {
        std::vector<std::u16string> items;
        reader_->GetSolutionItems(items);
        return items;
    }
    std::u16string GetSUOFilename() override { return sln_ ? sln_->GetSUOFilename() : std::u16string(); }

  private:
    std::unique_ptr<SLNRead> sln_;
    std::unique_ptr<VBGRead> vbg_;
    IProjGroupRead* reader_ = nullptr;
};

// The comment directives read the analysis tables through this.
class DatabaseDirectiveTables : public CommentDirectiveTables {
  public:
    int32_t FileCount() const override { return Files().Count(); }
    bool IsInSameDazavaz(int32_t fileNr, int32_t otherFileNr) const override {
        if (Projs().Count() <= 1) return true;
        const auto& a = Files()[fileNr].ProjNrs;
        for (const int32_t p : a) {
            if (FileModule::IsInDazavaz(otherFileNr, p)) return true;
        }
        return false;
    }
    bool HoldsParsedSource(int32_t fileNr) const override {
        return Files()[fileNr].CodeParsed && !Files()[fileNr].IsBinary;
    }
    std::u16string_view Contents(int32_t fileNr) const override { return Files()[fileNr].Contents; }
    int32_t CodeStart(int32_t fileNr) const override { return Files()[fileNr].CodeStartPos; }
    int32_t VBVersion(int32_t fileNr) const override {
        return static_cast<int32_t>(Files()[fileNr].VBVersion);
    }
    int32_t LineCount(int32_t fileNr) const override { return Files()[fileNr].LineCount; }
    void AddGeneratedLines(int32_t fileNr, int32_t lines) override {
        Files()[fileNr].GeneratedLineCount += lines;
    }
    void SetGeneratedLines(int32_t fileNr, int32_t lines) override {
        Files()[fileNr].GeneratedLineCount = lines;
    }
    void AddTotalGeneratedLines(int32_t lines) override { Totals().GeneratedLineCount += lines; }
    int32_t MaxVBVersion() const override {
        int32_t highest = 0;
        for (const auto& p : Projs()) highest = std::max(highest, static_cast<int32_t>(p.VBVersion));
        return highest;
    }
    std::vector<NetModule> NetLogModules() const override {
        std::vector<NetModule> result;
        for (int32_t l = 1; l <= LogModules().Count(); ++l) {
            const auto& log = LogModules()[l];
            if (log.IsNet) result.push_back({l, log.Name, log.InheritsText});
        }
        return result;
    }
    std::vector<Procedure> ProceduresOf(int32_t logModuleNr) const override {
        std::vector<Procedure> result;
        for (int32_t p = 1; p <= Procs().Count(); ++p) {
            const auto& proc = Procs()[p];
            if (proc.LogModuleNr == logModuleNr)
                result.push_back({p, proc.Name, proc.FileNr, proc.FirstLine, proc.LastLine});
        }
        return result;
    }
    void SetProcLiveness(int32_t procNr, int32_t state) override { Procs()[procNr].Dead = state; }
    int32_t DazavazCount() const override { return Projs().Count(); }
    bool IsVBAHostDazavaz(int32_t projNr) const override {
        return Projs()[projNr].Type == DazavazType::VBAHost;
    }
    std::vector<int32_t> FilesOfDazavaz(int32_t projNr) const override { return Projs()[projNr].FileNrs; }
};

struct Setup {
    AnalysisSetupOptions options;
    DefaultLibraryServices libraries;
    DatabaseDirectiveTables directiveTables;
    std::unique_ptr<CommentDirectives> directives;
    LineLabelCounters lineLabels;
    ProjReaderHost projReaderHost;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

class NetServices : public Phase1NetServices {
  public:
    bool HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                 bool noComment) override {
        auto& handler = TheSetup().options.HandleCompilerDirective;
        return handler ? handler(code, phase, lineNr, noComment) : true;
    }
    void HandleComment(std::u16string_view comment, int32_t fileNr, int32_t procNr, int32_t lineNr,
                       bool isFullLine) override {
        ANALYSIS2::HandleComment(comment, fileNr, procNr, lineNr, isFullLine);
    }
    int32_t HandleAnalysisError(const VBError&, int32_t, int32_t, int32_t, int32_t,
                                std::u16string_view) override {
        return kContinue;
    }
    bool StopRequested() override { return AnalysisState().StopRequested; }
    void YieldToMessageLoop() override {
        if (auto& yield = DriverServicesOf().Yield) yield();
    }
    LineLabelCounters& LineLabels() override { return TheSetup().lineLabels; }
};

void RenewObjects() {
    auto& setup = TheSetup();
    setup.lineLabels.Reset();
    if (setup.options.Problems)
        setup.directives =
            std::make_unique<CommentDirectives>(setup.directiveTables, *setup.options.Problems, true);
}

}  // namespace

CommentDirectives* CurrentCommentDirectives() {
    return TheSetup().directives.get();
}

bool HasProjectBuilder() {
    return true;
}
bool HasClassicReader() {
    return true;
}
bool HasNetReader() {
    return true;
}

void InstallAnalysisServices(const AnalysisSetupOptions& options) {
    auto& setup = TheSetup();
    setup.options = options;
    RenewObjects();

    auto& files = ProjFileServicesOf();
    files.ReadHeader = [](std::u16string_view path, bool showErrors, ProjRecord& header) {
        NoEvents events;
        ProjFileReader reader(events, TheSetup().libraries, [] { return AnalysisState().StopRequested; });
        if (!reader.Read(path, false, showErrors)) return false;
        header.Name = reader.Name;
        header.RootNamespace = reader.RootNamespace;
        header.EXEName = reader.EXEName;
        header.Guid = reader.Guid;
        header.VBVersion = reader.VBVersion;
        return true;
    };
    files.MakeGroupReader = [](bool solution) -> std::unique_ptr<DazavazGroupReader> {
        return std::make_unique<GroupReaderAdapter>(solution);
    };
    files.ReadDazavaz = [](int32_t projNr, VBVersionCode slnVBVersion) {
        ProjReader reader(TheSetup().libraries, TheSetup().projReaderHost);
        return reader.Read(Projs()[projNr].ProjFilename, projNr, slnVBVersion);
    };

    auto& driver = DriverServicesOf();
    driver.Problems = options.Problems;
    driver.RenewAnalysisObjects = [] { RenewObjects(); };
    driver.ParseComment = [](std::u16string_view comment, int32_t fileNr, int32_t lineNr, bool fullLine) {
        if (auto* d = CurrentCommentDirectives()) d->Parse(comment, fileNr, lineNr, fullLine);
    };
    driver.AddGeneratedRegion = [](int32_t fileNr, int32_t first, int32_t last, bool region) {
        if (auto* d = CurrentCommentDirectives())
            d->AddGeneratedRegionCommentDirective(fileNr, first, last, region);
    };
    driver.AddGlobalAsaxCommentDirectives = [] {
        if (auto* d = CurrentCommentDirectives()) d->AddGlobalAsaxCommentDirectives();
    };
    driver.AddVBACommentDirectives = [] {
        if (auto* d = CurrentCommentDirectives()) d->AddVBACommentDirectives();
    };
    driver.PrepareCommentDirectives = [] {
        if (auto* d = CurrentCommentDirectives()) d->Prepare();
    };
    driver.AnalyzePhase1 = [](int32_t fileNr, Phase1ReaderKind kind) -> bool {
        if (kind == Phase1ReaderKind::Original) {
            Phase1Services services;
            services.Problems = TheSetup().options.Problems;
            services.LineLabels = &TheSetup().lineLabels;
            services.HandleCompilerDirective = TheSetup().options.HandleCompilerDirective;
            services.HandleComment = [](std::u16string_view c, int32_t f, int32_t p, int32_t l, bool full) {
                ANALYSIS2::HandleComment(c, f, p, l, full);
            };
            services.StopAnalysis = [] { return AnalysisState().StopRequested; };
            services.AnalyzeDeclaredDLLs = AnalysisState().AnalyzeDeclaredDLLs;
            Phase1Original reader(services);
            reader.Analyze(fileNr);
            return true;
        }
        if (kind == Phase1ReaderKind::Net) {
            NetServices services;
            Phase1Net reader(services);
            reader.Analyze(fileNr);
            return true;
        }
        (void)fileNr;
        (void)kind;
        return false;
    };

    // Declared libraries: phase 1 of a DLL, and the built-in Windows API declarations that the
    // procedure table shows beside Declares.
    driver.AnalyzeDeclaredLibrary = [](int32_t fileNr) { Phase1PE::AnalyzeDeclaredLibrary(fileNr); };
    DatabaseServices::SetAPIDeclarations(&APIDeclare::Instance());
}

}  // namespace codrovan
