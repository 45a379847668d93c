#include "driver/AnalysisSetup.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisViewServices.h"
#include "passes/checks/CheckPasses.h"
#include "passes/deadcode/DeadCode.h"
#include "passes/findings/APIHandles.h"
#include "passes/findings/TabOrders.h"
#include "passes/flow/CodeFlow.h"
#include "passes/metrics/MetricsMTX.h"
#include "passes/metrics/RecursionAnalyzer.h"
#include "passes/naming/CommentOutDetector.h"
#include "passes/naming/Namewarden.h"
#include "passes/naming/Naming.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisPhase1Services.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "phase1/classic/Phase1Original.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/input/AnalysisOptions.h"
#include "phase1/input/ProjFile.h"
#include "phase1/librarymodules/Phase1COM.h"
#include "phase1/librarymodules/Phase1NETAssembly.h"
#include "phase1/librarymodules/Phase1PE.h"
#include "phase1/text/CommentDirectives.h"
#include "phase1/text/VBParse.h"
#include "phase1/vbnet/Phase1Net.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/VBARoutines.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/semantics/EventOrphan.h"
#include "phase2/semantics/MemberFind.h"
#include "phase2/semantics/NameResolution.h"
#include "phase2/semantics/ParamPassing.h"
#include "phase2/semantics/Phase2Resolver.h"
#include "phase2/semantics/Scope.h"
#include "phase2/semantics/TentativeLocals.h"
#include "phase2/semantics/TypeSize.h"
#include "platform/CaseFold.h"
#include "platform/RegularFile.h"
#include "platform/UserDirs.h"
#include "platform/Utf.h"
#include "readers/binaries/APIDeclare.h"
#include "readers/binaries/AssemblyNeeds.h"
#include "readers/binaries/LibInfo.h"
#include "readers/binaries/LibraryReaderServices.h"
#include "readers/binaries/TypeLibComponent.h"
#include "readers/binaries/VersionResource.h"
#include "readers/projects/LibraryServices.h"
#include "readers/projects/ProjFileReader.h"
#include "readers/projects/ProjReader.h"
#include "readers/projects/SLNRead.h"
#include "readers/projects/VBGRead.h"
#include "tables/FileModule.h"
#include "tables/LocalIdentMod.h"
#include "tables/RequiredHook.h"
#include "tables/Services.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/IConstant.h"
#include "tables/rules/RuleNumbers.h"
#include "toolkit/logic/OptionsModule.h"

namespace codrovan {
namespace {

// The call graph's cycles, built once per problem store; each cycle becomes rule 214 of the live
// store.
class RecursionEvents final : public RecursionTrigger {
  public:
    RecursionEvents() {
        analyzer_.Recursion = [](int32_t procNr, const std::u16string& procedures) {
            Problems::Current().RecursionAnalyzer_Recursion(procNr, procedures);
        };
        analyzer_.Init();
    }
    void Trigger() override { analyzer_.Trigger(); }

  private:
    RecursionAnalyzer analyzer_;
};

// Member lookup through the bases for the questions the tables answer themselves (does a base
// already declare a member of this name?).
class BaseMemberFind final : public IMemberFind {
  public:
    int32_t FindAccessibleMember(int32_t logModuleNr, std::u16string_view name, int32_t& nr,
                                 int32_t contextVBModuleNr, bool) override {
        return MemberFind::FindMember(logModuleNr, name, nr, contextVBModuleNr, 0);
    }
};

class NoEvents : public ProjFileReaderEvents {
  public:
    void OnAddFile(const std::u16string&, FileKind, const std::u16string&, const std::u16string&,
                   const std::u16string&, bool, const std::u16string&, const std::u16string&) override {}
    bool WantsFiles() const override { return false; }
};

class GroupReaderAdapter : public DazavazGroupReader {
  public:
    explicit GroupReaderAdapter(bool solution) {
        if (solution) {
            // A project the solution names is checked on the reading the analysis keeps of it.
            sln_ = std::make_unique<SLNRead>([](const std::u16string& path, std::u16string& reason) {
                return CanAnalyzeVBProjKept(path, reason,
                                            AnalysisContext::Current().Part<ProjectFileReadings>());
            });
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
    std::u16string SLNConfigToDazavazConfig(const std::u16string& dazavazGUID,
                                            const std::u16string& slnConfig) override {
        return sln_ ? sln_->SLNConfigToDazavazConfig(dazavazGUID, slnConfig, true) : std::u16string();
    }

  private:
    std::unique_ptr<SLNRead> sln_;
    std::unique_ptr<VBGRead> vbg_;
    IProjGroupRead* reader_ = nullptr;
};

CompCond& TheCompCond();
ProblemStore& TheProblems();
CommentDirectives& TheDirectives();

// The word lookup asks the accessibility rules of the semantic subsystem.
class ScopeAccess final : public NameAccess {
  public:
    bool IsAccessibleFrom(int32_t declaringVBModuleNr, int32_t accessingVBModuleNr, int32_t scope,
                          int32_t declaringFileNr, int32_t accessingFileNr) override {
        return Scope::IsAccessibleFrom(declaringVBModuleNr, accessingVBModuleNr,
                                       static_cast<ScopeLevel>(scope), declaringFileNr, accessingFileNr);
    }
    bool IsModuleAccessible(int32_t logModuleNr, int32_t accessingVBModuleNr, int32_t projNr) override {
        return Scope::IsModuleAccessible(logModuleNr, accessingVBModuleNr, projNr);
    }
};

// The type of a Select expression comes from the type rules, which resolve its names through the
// walk's own lookup.
class TypeRuleExpressions final : public Phase2Expressions {
  public:
    std::u16string ExpressionDatatype(std::u16string_view expression, int32_t locationType,
                                      int32_t locationNr, int32_t& enumStructNr) override {
        enumStructNr = 0;
        Phase2Resolver resolver;
        resolver.Init_Location(static_cast<LocationKind>(locationType), locationNr, 0);
        if (!resolver.ResolveExpressionDatatypeEx(expression)) return {};
        if (resolver.TypeRefType == TypeRefKind::Struct && Structs().IsValid(resolver.TypeRefNr) &&
            Structs()[resolver.TypeRefNr].Kind == StructKind::Enum)
            enumStructNr = resolver.TypeRefNr;
        return resolver.Typename;
    }
};

// What the phase-2 walk gets in this program: every procedure gets its control-flow graph, the
// comments go to the commented-out-code detector, words are resolved by the walk's own lookup.
class AnalysisPhase2Services final : public Phase2Services {
  public:
    // One commented-out-code detector per analysis, made when phase 2 begins.
    void Begin() {
        index_ = FileBlockIndex::Build();
        indentations_.clear();
        commentOut_ = std::make_unique<codrovan::CommentOutDetector>(TheProblems());
        commentOut_->Initialize();
        KeepDesignerBases();
    }
    // The files and libraries are all read once the type references are set: from then on the
    // designer base class of a module is found once.
    void KeepDesignerBases() {
        comBaseOf_.clear();
        typeParameterCounts_.clear();
        comBaseKnown_ = true;
    }
    void Renew() {
        index_ = FileBlockIndex();
        indentations_.clear();
        commentOut_.reset();
        comBaseOf_.clear();
        typeParameterCounts_.clear();
        comBaseKnown_ = false;
    }
    int32_t COMBaseClassOf(int32_t logModuleNr) override {
        return Kept(comBaseOf_, logModuleNr,
                    [logModuleNr, this] { return Phase2Services::COMBaseClassOf(logModuleNr); });
    }
    int32_t TypeParameterCount(int32_t logModuleNr) override {
        return Kept(typeParameterCounts_, logModuleNr,
                    [logModuleNr, this] { return Phase2Services::TypeParameterCount(logModuleNr); });
    }
    codrovan::CommentOutDetector* CurrentCommentOut() { return commentOut_.get(); }
    ProblemStore& Problems() override { return TheProblems(); }
    int32_t GetProblemRefTextNum(std::u16string_view feature) override {
        return TheProblems().GetProblemRefTextNum(feature);
    }
    CompCond& Conditions() override { return TheCompCond(); }
    NameLookUp& Names() override {
        // A table that was never built (its build is a later step of the assembly) answers as an
        // empty one does after a stopped build: no word is a keyword.
        NameLookUp* names = modPhase2LookUp::GlobalNameLookUp();
        if (names == nullptr) {
            modPhase2LookUp::ResetNameLookUp();
            names = modPhase2LookUp::GlobalNameLookUp();
        }
        return *names;
    }
    const FileBlockIndex& BlockIndex() override { return index_; }
    std::shared_ptr<CodeFlowGraph> NewCodeFlow() override { return std::make_shared<CodeFlow>(); }
    CommentOut& CommentOutDetector() override {
        return *RequiredHook(commentOut_, "AnalysisSetup", "CommentOut");
    }
    Indentation& FileIndentation(int32_t fileNr) override { return indentations_[fileNr]; }
    NameAccess& Access() override { return access_; }
    bool LookUpWord(Phase2& walk, std::u16string_view word) override { return walk.LookUpWord(word); }
    Phase2Expressions& Expressions() override { return expressions_; }

  private:
    FileBlockIndex index_;
    std::unordered_map<int32_t, Indentation> indentations_;
    std::unique_ptr<codrovan::CommentOutDetector> commentOut_;
    // What is kept of each logical module, by its number, while comBaseKnown_: its designer
    // class, its count of type parameters.
    static constexpr int32_t kUnknown = -1;
    std::vector<int32_t> comBaseOf_;
    std::vector<int32_t> typeParameterCounts_;
    // The answer kept for a logical module, worked out by `find` the first time; before the
    // answers are kept, worked out each time.
    template <class Find>
    int32_t Kept(std::vector<int32_t>& kept, int32_t logModuleNr, Find&& find) {
        if (!comBaseKnown_ || logModuleNr < 0) return find();
        const auto index = static_cast<size_t>(logModuleNr);
        if (index >= kept.size()) kept.resize(index + 1, kUnknown);
        if (kept[index] == kUnknown) kept[index] = find();
        return kept[index];
    }
    bool comBaseKnown_ = false;
    ScopeAccess access_;
    TypeRuleExpressions expressions_;
};

// The type rules resolve expressions with the name resolution of phase 2: each text is resolved
// by a walk object of its own, bound to no file.
class WalkNameResolution final : public NameResolution {
  public:
    bool ResolveTargets(std::u16string_view code, LocationKind kind, int32_t nr, int32_t recordNr, bool skip,
                        int32_t lineNr, Listener& listener) override {
        Phase2 walk(CurrentPhase2Services());
        return walk.ResolveTargets(
            code, static_cast<int32_t>(kind), nr, recordNr, skip, lineNr,
            [&](int32_t destType, int32_t destNr, std::u16string_view next) {
                listener.TargetResolved(static_cast<ResolvedKind>(destType), destNr, next);
                const Phase2::MemberTypeArguments* arguments = walk.TypeArgumentsOf(walk.MemberClassNr);
                listener.TargetClass(walk.MemberClassNr, arguments != nullptr
                                                             ? std::u16string_view(arguments->Text)
                                                             : std::u16string_view());
            });
    }
    std::unique_ptr<IConstant> ConstantsAt(LocationKind kind, int32_t nr) override {
        auto resolver = std::make_unique<Phase2>(CurrentPhase2Services());
        resolver->InitIConstant(static_cast<int32_t>(kind), nr, 0, false);
        return resolver;
    }
};

// The driver's Imports, Implements, Inherits and start-up steps resolve type names the same way,
// each step on one walk made at its first name: a walk costs more to make and destroy than most
// names cost to resolve, and every resolution sets the walk's place, text and parse context anew
// (as the walk of the files resolves every cast's type on one walk of its own).
class WalkTypeNames final : public TypeNameResolver {
  public:
    int32_t ResolveTypename(std::u16string_view name, int32_t locationKind, int32_t location, int32_t,
                            bool dataTypeRequired, int32_t& resultKind) override {
        if (!walk_) walk_ = std::make_unique<Phase2>(CurrentPhase2Services());
        return walk_->ResolveTypename(name, locationKind, location, resultKind, dataTypeRequired);
    }

  private:
    std::unique_ptr<Phase2> walk_;
};

// The hypertext pass resolves words through the walk's own lookup, recording nothing.
class HypertextWords final : public HypertextWordResolver {
  public:
    void ParseContext_Reset(Phase2& walk, bool full) override { walk.ParseContext_Reset(full); }
    bool LookUpWordNoRef(Phase2& walk, std::u16string_view word) override {
        return walk.LookUpWordNoRef(word);
    }
    bool ApplyDefaultMember(Phase2& walk, bool recordRefs) override {
        return walk.ApplyDefaultMember(recordRefs);
    }
    bool EnterLambda(Phase2& walk, int32_t lineNr, int32_t keyword) override {
        return walk.EnterLambda(lineNr, keyword);
    }
    bool LineTextIsPostDotted(Phase2& walk) override { return walk.LineTextIsPostDotted(); }
};

// How the program assembles its analyses: the services that hold no analysis of their own. What
// one analysis makes (its problem store, comment directives, conditional compilation, the state of
// the phase-2 services) is in its context.
struct Setup {
    AnalysisSetupOptions options;
    HypertextWords hypertextWords;
    std::function<void(int32_t vbModuleNr)> libraryHypertext;
    LibraryReaderServices libraries;
    WalkNameResolution nameResolution;
    BaseMemberFind memberFind;

    ProblemStore& Problems() {
        return options.Problems ? *options.Problems : codrovan::Problems::CurrentStore();
    }
    // The one set of services both phase-1 readers get.
    std::unique_ptr<AnalysisPhase1Services> phase1Services;
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

// What the assembly keeps for one analysis beside the objects of every analysis: the phase-2
// services (the file index of the walk, indentations, the commented-out-code detector) and the
// event names, built for the first check of an orphaned handler.
struct AssemblyObjects {
    AnalysisPhase2Services phase2Services;
    std::unique_ptr<EventOrphan> eventOrphan;
    std::vector<std::u16string> unlocatedAssemblies;
    std::vector<std::u16string> unifiedAssemblies;
    AssemblyNeeds assemblyNeeds;
    Phase1NETAssemblyTexts netAssemblyTexts;
};

AssemblyObjects& TheObjects() {
    return AnalysisContext::Current().Part<AssemblyObjects>();
}

// The objects of an analysis exist from InstallAnalysisServices on, and for every context an
// analysis starts; before, using them is a fault of the program's assembly.
CompCond& TheCompCond() {
    return *RequiredHook(CurrentCompCond(), "AnalysisSetup", "CompCond");
}

ProblemStore& TheProblems() {
    return *RequiredHook(AnalysisObjects::Current().problems, "AnalysisSetup", "Problems");
}

// The project builder's view of the analysis: the opened input, conditional compilation and the
// stop request.
class ProjectBuilderHost final : public ProjReaderHost {
  public:
    bool IsSingleNetProjectInput() const override { return AnalysisState().Kind == InputKind::NetDazavaz; }
    void SetInputConfigs(const std::vector<std::u16string>& configs) override {
        AnalysisState().BuildConfigurations = configs;
    }
    void AddBuiltInConstants(int16_t projNr) override { TheCompCond().AddBuiltInConstants(projNr); }
    void AddDazavazConstants(std::u16string_view code, int16_t projNr) override {
        TheCompCond().AddDazavazConstants(code, projNr);
    }
    bool StopAnalysis() const override { return AnalysisState().StopRequested; }
};

}  // namespace

namespace {

// The services an analysis context holds for its stages, made with the problem store it was
// assembled with.
struct ContextServices {
    AnalysisViewServices viewServices;
};

// What the stages of the analysis reach of the stages above them, wired into the current context:
// a context the assembly did not make answers an internal error wherever a stage asks.
void WireContext() {
    auto& setup = TheSetup();
    auto& services = AnalysisContext::Current().Part<ContextServices>();
    services.viewServices.SetProblemStore(&setup.Problems());
    DatabaseWiring& tables = DatabaseServices::Wiring();
    tables.NamespaceRegistry = &NamespaceModule::TheRegistry();
    tables.MemberFind = &setup.memberFind;
    tables.APIDeclarations = &APIDeclare::Instance();
    tables.BinaryFileReader = &VersionResource::FileReader();
    ViewServices::Set(&services.viewServices);
    NameResolution::Install(&setup.nameResolution);
    EvalWithPhase2::SetResolverFactory([](int32_t locationType, int32_t locationNr, int32_t structNr,
                                          bool nonConstants) -> std::unique_ptr<IConstant> {
        auto resolver = std::make_unique<Phase2>(CurrentPhase2Services());
        resolver->InitIConstant(locationType, locationNr, structNr, nonConstants);
        return resolver;
    });
    Problems::SetDirectiveQuery([](int32_t kind, int32_t fileNr, int32_t lineNr) {
        return TheDirectives().IsProblemHiddenByDirective(kind, fileNr, lineNr);
    });
    Problems::SetCompilerConstantNames(
        [](int32_t compilerConstNr) { return TheCompCond().GetName(compilerConstNr); });
    // The naming metrics of a saved database follow the conditional compilation of the analysis.
    MetricsMTX::CurrentServices().NamingMetrics = [] {
        Naming naming(TheCompCond());
        naming.CalculateMetrics();
        return MetricsMTX::NamingValues{naming.LEN_metric, naming.LENV, naming.LENC, naming.LENP,
                                        naming.Uniq};
    };
}

}  // namespace

void AnalysisAssembly::AssembleContext() {
    WireContext();
    RenewObjects();
}

// New analysis objects for emptied tables: the problems, comment directives and conditional
// compilation of the previous analysis go.
void AnalysisAssembly::RenewObjects() {
    auto& setup = TheSetup();
    if (!setup.options.Problems) Problems::CreateNew();
    auto& objects = TheObjects();
    objects.eventOrphan.reset();
    objects.phase2Services.Renew();
    AnalysisObjects::Make(setup.Problems());
    modPhase2LookUp::ReleaseGlobalNameLookUp();
}

namespace {

// The library readers stop with the analysis and let the window's message loop run.
LibraryPhase1Services LibraryReaderHooks() {
    LibraryPhase1Services hooks;
    hooks.StopRequested = [] { return AnalysisState().StopRequested; };
    hooks.YieldToMessageLoop = [] { RunProgress().Yield(); };
    return hooks;
}

// The name lookup table between the phases; a build that a stop request ended leaves an
// unsorted table, which phase 2 must not ask: an empty, sorted one takes its place.
void BuildNameLookUp(bool final) {
    modPhase2LookUp::Phase2LookUpOptions options;
    options.IgnoreLateBound = OptionsModule::Options().IgnoreLateBound;
    options.StopRequested = [] { return AnalysisState().StopRequested; };
    // The framework's members enter the late-bound names only where a file names them.
    if (const AssemblyNeeds& needs = TheObjects().assemblyNeeds; needs.Selected())
        options.LibraryNameWritten = [&needs](std::u16string_view name) { return needs.Written(name); };
    if (!modPhase2LookUp::SetPhase2LookUp(final, options)) modPhase2LookUp::ResetNameLookUp();
}

CommentDirectives& TheDirectives() {
    return *RequiredHook(CurrentCommentDirectives(), "AnalysisSetup", "CommentDirectives");
}

}  // namespace

CommentDirectives& AnalysisAssembly::Directives() {
    return TheDirectives();
}

std::unique_ptr<TypeNameResolver> AnalysisAssembly::NewTypeNames() {
    return std::make_unique<WalkTypeNames>();
}

void AnalysisAssembly::BeginPhase2() {
    TheObjects().phase2Services.Begin();
    // The type libraries parsed for the project files and phase 1 are in the tables now, and so
    // are the assemblies whose readings shared the parameter lists and declaration kinds: let go
    // here, their room serves phase 2.
    AnalysisContext::Current().Part<TypeLibraryReadings>().Readings.clear();
    TheObjects().netAssemblyTexts = {};
    // Phase 1 and the steps between the phases are done with the texts; the walk widens each
    // file's in its turn.
    FileModule::ReleaseWideTexts();
}

void AnalysisAssembly::SelectAssemblyNeeds() {
    AssemblyNeeds& needs = TheObjects().assemblyNeeds;
    if (needs.Selected()) return;
    std::vector<std::u16string> assemblies, sources;
    std::vector<int32_t> sourceFiles;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (!file.Selected || file.Path.empty() || file.Missing) continue;
        if (file.IsAssembly && !file.IsTypeLibrary) {
            assemblies.push_back(file.Path);
        } else if (!file.IsBinary && !file.IsTypeLibrary &&
                   (IsNetVersion(file.VBVersion) || IsClassicVersion(file.VBVersion))) {
            sources.push_back(file.Path);
            sourceFiles.push_back(f);
        }
    }
    // Without an assembly to read there is nothing to choose, and no source is read for it.
    if (assemblies.empty()) return;
    // The framework's tables are made once for the user and kept in the cache folder. The sources
    // read for their words are not read again when phase 1 comes to them.
    needs.Select(
        assemblies, sources, UserDirs::CacheHome() + "/codrovan/assemblies",
        [&sourceFiles](size_t source, RegularFile::Bytes bytes) {
            FileModule::KeepReadBytes(sourceFiles[source], std::move(bytes));
        },
        static_cast<size_t>(std::max(AnalysisState().Phase1Workers, 1)));
}

bool AnalysisAssembly::AnalyzePhase1(int32_t fileNr, Phase1ReaderKind kind) {
    Phase1Services& services = *RequiredHook(TheSetup().phase1Services, "AnalysisSetup", "Phase1Services");
    if (kind == Phase1ReaderKind::Original) {
        Phase1Original reader(services);
        reader.Analyze(fileNr);
        return true;
    }
    if (kind == Phase1ReaderKind::Net) {
        Phase1Net reader(services);
        reader.Analyze(fileNr);
        return true;
    }
    if (kind == Phase1ReaderKind::NETAssembly) {
        Phase1NETAssemblyServices services;
        static_cast<LibraryPhase1Services&>(services) = LibraryReaderHooks();
        // The framework costs what a project's own code does: of every assembly only the types
        // that the analysed files name, or that the declarations read lead to, are read.
        services.LoadFromFile = [](std::u16string_view path) {
            SelectAssemblyNeeds();
            if (std::unique_ptr<AsmoryAssembly> assembly = TheObjects().assemblyNeeds.Take(path))
                return assembly;
            return AsmoryReader().LoadFromFile(path);
        };
        services.SharedTexts = &TheObjects().netAssemblyTexts;
        Phase1NETAssembly reader(services);
        reader.Analyze(fileNr);
        return true;
    }
    if (kind == Phase1ReaderKind::COM) {
        Phase1COM reader(LibraryReaderHooks());
        reader.Analyze(fileNr);
        return true;
    }
    return false;
}

void AnalysisAssembly::AnalyzePhase2(int32_t fileNr, QuilGauge* gauge) {
    {
        Phase2 walk(CurrentPhase2Services());
        walk.Initialize(fileNr);
        walk.StartPhase2(fileNr, gauge);
    }
    // The walk and its views are gone: the file's text goes back to its compact form.
    Files()[fileNr].Contents.Release();
}

void AnalysisAssembly::EndPhase2() {
    if (CommentOutDetector* detector = CurrentCommentOut()) detector->ReleaseLines();
}

void AnalysisAssembly::ReviewCodeFlow(int32_t procNr) {
    // Into the store of the analysis, as every other problem it finds.
    if (auto* graph = dynamic_cast<CodeFlow*>(Procs()[procNr].CodeFlow.get())) graph->Review(TheProblems());
}

void AnalysisAssembly::DetectDeadCode() {
    DeadCode::DeadCodeServices services;
    // Asked for every procedure and variable: the directives of the analysis are found once.
    const CommentDirectives& directives = TheDirectives();
    services.IsProblemHiddenByDirective = [&directives](int32_t rule, int32_t fileNr, int32_t lineNr) {
        return directives.IsProblemHiddenByDirective(rule, fileNr, lineNr);
    };
    DeadCode::DetectDeadCode(services);
}

void AnalysisAssembly::GenerateProblems(QuilGauge* gauge) {
    if (!TheSetup().options.Problems) Problems::Current().Generate(gauge);
}

void AnalysisAssembly::SetTypeRefs() {
    TheObjects().phase2Services.KeepDesignerBases();
    Phase2 walk(TheObjects().phase2Services);
    walk.SetTypeRefs();
}

void AnalysisAssembly::SetInferredTypeRefs() {
    Phase2 walk(TheObjects().phase2Services);
    walk.SetInferredTypeRefs();
}

namespace {

// The builder the program's root chose (SetLibraryHypertextBuilder), asked for only when a library
// module is there to be given its pseudo-source: a program that chose none is assembled wrongly.
void BuildLibraryHypertext(int32_t vbModuleNr) {
    RequiredHook(TheSetup().libraryHypertext, "AnalysisAssembly.BuildLibraryHypertext",
                 "The builder of the library modules' pseudo-source")(vbModuleNr);
}

}  // namespace

void AnalysisAssembly::AnalyzeDeclaredLibrary(int32_t fileNr) {
    Phase1PE::AnalyzeDeclaredLibrary(fileNr, BuildLibraryHypertext);
}

void AnalysisAssembly::CreateLib2Hypertext() {
    ANALYSIS2::CreateLib2Hypertext(BuildLibraryHypertext);
}

CommentOutDetector* CurrentCommentOut() {
    return TheObjects().phase2Services.CurrentCommentOut();
}

Phase2Services& CurrentPhase2Services() {
    return TheObjects().phase2Services;
}

HypertextWordResolver& CurrentHypertextWords() {
    return TheSetup().hypertextWords;
}

void SetLibraryHypertextBuilder(std::function<void(int32_t vbModuleNr)> builder) {
    TheSetup().libraryHypertext = std::move(builder);
}

bool UnattendedAnalysisHost::SelectFiles() {
    for (auto& file : Files()) {
        if (!file.Missing && file.Kind != FileKind::UnanalyzedFile) file.Selected = true;
    }
    auto& state = AnalysisState();
    if (!state.BuildConfigurations.empty()) state.ChosenConfiguration = state.BuildConfigurations.front();
    // The DLLs that Declare statements name are offered too; their exports join the tables.
    state.AnalyzeDeclaredDLLs = true;
    return true;
}

std::u16string AnalysisFileSelectionServices::GetDazavazTitle() {
    std::u16string name, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(name, titleUsed, version);
    return name;
}

std::u16string AnalysisFileSelectionServices::AskDazavazFile() {
    return Analysis1::AskDazavazFile();
}

bool AnalysisFileSelectionServices::OpenInput(std::u16string_view path) {
    return ProjFile::OpenInput(path, false);
}

bool AnalysisFileSelectionServices::TestTLBInf(bool silent) {
    LibInfo reader;
    return reader.TestTLBInf(silent);
}

FreshAnalysis::FreshAnalysis(const AnalysisSetupOptions& options) {
    InstallAnalysisServices(options);
}

FreshAnalysis::~FreshAnalysis() {
    InstallAnalysisServices();
}

const std::vector<std::u16string>& UnlocatedAssemblies() {
    return TheObjects().unlocatedAssemblies;
}

const std::vector<std::u16string>& UnifiedAssemblies() {
    return TheObjects().unifiedAssemblies;
}

AnalysisCounts CountAnalysis() {
    AnalysisCounts counts;
    counts.projects = Projs().Count();
    counts.files = Files().Count();
    counts.modules = VBModules().Count();
    counts.procedures = Procs().Count();
    for (const auto& ident : Idents()) (ident.IsConst ? counts.constants : counts.variables)++;
    counts.controls = Ctrls().Count();
    counts.references = XRefs().Count();
    if (!TheSetup().options.Problems) counts.problems = Problems::Current().VisibleCount();
    return counts;
}

void InstallAnalysisServices(const AnalysisSetupOptions& options) {
    auto& setup = TheSetup();
    setup.options = options;
    setup.phase1Services = std::make_unique<AnalysisPhase1Services>(&setup.Problems(), setup.libraries);
    AnalysisAssembly::AssembleContext();
    // The direction texts of parameters come from the parameter analysis of phase 2 (empty until
    // it has run in the analysis).
    LocalIdentMod::SetDirectionTable(&ParamPassing::DirectionText);

    // Everything is installed afresh: nothing of an earlier assembly stays behind.
    auto& files = ProjFileServicesOf();
    files = ProjFileServices();
    files.ReadHeader = [](std::u16string_view path, bool showErrors, ProjRecord& header) {
        NoEvents events;
        ProjFileReader reader(events, TheSetup().libraries, [] { return AnalysisState().StopRequested; });
        // The project is read as a whole later in the same opening of the input, and a solution
        // may have checked it before: every one of them takes the one reading of the file
        // instead of reading and parsing it again.
        auto& readings = AnalysisContext::Current().Part<ProjectFileReadings>();
        const std::u16string key(path);
        reader.ReuseFileReading(readings.Find(key));
        const bool read = reader.Read(path, false, showErrors);
        readings.Count(key, reader.ProjectFileReads(), reader.ProjectXMLReads());
        if (auto reading = reader.TakeFileReading()) readings.byPath[key] = std::move(reading);
        if (!read) return false;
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
        ProjectBuilderHost host;
        ProjReader reader(TheSetup().libraries, host);
        const std::u16string& path = Projs()[projNr].ProjFilename;
        auto& readings = AnalysisContext::Current().Part<ProjectFileReadings>();
        // Kept, not taken: another solution of the same folder may name the project again.
        reader.ReuseFileReading(readings.Find(path));
        const bool read = reader.Read(path, projNr, slnVBVersion);
        readings.Count(path, reader.ProjectFileReads(), reader.ProjectXMLReads());
        auto addOnce = [](std::vector<std::u16string>& list, const std::vector<std::u16string>& names) {
            for (const std::u16string& name : names) {
                const bool known = std::any_of(list.begin(), list.end(), [&](const std::u16string& listed) {
                    return CaseFold::EqualsNoCase(listed, name);
                });
                if (!known) list.push_back(name);
            }
        };
        addOnce(TheObjects().unlocatedAssemblies, reader.UnlocatedAssemblies);
        addOnce(TheObjects().unifiedAssemblies, reader.UnifiedAssemblies);
        return read;
    };
    files.RegisterRootNamespace = NamespaceModule::AddRootNamespace;
    files.AddBuiltinConstant = [](std::u16string_view name, const Variant& value, int32_t projNr) {
        TheCompCond().AddBuiltinConstant(name, value, static_cast<int16_t>(projNr));
    };
    files.AddDazavazConstants = [](std::u16string_view code, int32_t projNr) {
        TheCompCond().AddDazavazConstants(code, static_cast<int16_t>(projNr));
    };

    auto& driver = DriverServicesOf();
    driver = DriverServices();
    driver.SetPhase2LookUp = BuildNameLookUp;
    driver.UpdateFileImage = [](int32_t fileNr) {
        if (AnalysisTree* tree = RunTree()) tree->UpdateFileImage(fileNr);
    };
    driver.BuildFileBranch = [](int32_t fileNr) {
        if (AnalysisTree* tree = RunTree()) tree->BuildFileBranch(fileNr);
    };
    driver.AddFile = [](int32_t fileNr) {
        if (AnalysisTree* tree = RunTree()) tree->AddFile(fileNr);
    };
    driver.UpdatePhase1 = [] {
        if (AnalysisTree* tree = RunTree()) tree->Update_Phase1();
    };

    CheckPasses::CheckHooks checkHooks;
    checkHooks.CompCondGenerateProblems = [] { TheCompCond().GenerateProblems(); };
    // The naming check pass is the last check pass (the table runs it only when its rule is on).
    checkHooks.NamewardenCheckDazavaz = [](QuilGauge* gauge) {
        Namewarden::CheckDazavaz(TheSetup().Problems(), gauge);
    };
    checkHooks.CheckTabOrder = TabOrders::CheckTabOrder;
    checkHooks.BuildConfiguration = [] { return AnalysisState().ChosenConfiguration; };
    // Which files use which: the file dependencies that the module links record after phase 2.
    checkHooks.ProjectsNotUsingFile = CheckPasses::ProjectsNotUsingFile;
    checkHooks.ReleaseFitsHandle = APIHandles::ReleaseFitsHandle;
    checkHooks.IsOrphanedEventHandler = [](int32_t procNr) {
        auto& orphans = TheObjects().eventOrphan;
        if (!orphans) orphans = std::make_unique<EventOrphan>();
        return orphans->IsOrphanedEventHandler(procNr);
    };
    checkHooks.APIDeclareIsFunction = [](int32_t procNr) {
        return APIDeclare::Instance().IsFunction(procNr);
    };
    checkHooks.AnalyzeDeclaredDLLs = [] { return AnalysisState().AnalyzeDeclaredDLLs; };
    checkHooks.CreateRecursionAnalyzer = []() -> std::unique_ptr<RecursionTrigger> {
        return std::make_unique<RecursionEvents>();
    };
    DetectionServices detectionServices;
    detectionServices.FindOptionsKey = [] { return AnalysisOptions::FindOptionsKey(); };
    detectionServices.HasVBADazavaz = [] { return VBARoutines::HasVBADazavaz(); };
    // The status bar's gauge comes with the main window, which sets it; without a window the checks
    // run again without progress.
    Problems::SetDetection(CheckPasses::Table(std::move(checkHooks)), std::move(detectionServices));
}

}  // namespace codrovan
