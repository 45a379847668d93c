#include "phase2/resolution/Phase2.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "phase1/AnalysisState.h"
#include "phase1/KeptLineFacts.h"
#include "phase1/compcond/CompCond.h"
#include "phase1/text/LineFacts.h"
#include "phase1/text/NestingLimits.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/ViewText.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/semantics/Overloads.h"
#include "platform/CaseFold.h"
#include "platform/Host.h"
#include "platform/QuilGauge.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/TypeNames.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using namespace ViewText;
using TextView::IsAsciiLetter;
using TextView::IsDigit;
using TextView::LowerInto;
using TextView::LTrim;
using TextView::RTrim;
using TextView::Trim;

namespace {

constexpr int32_t kPhase2 = 2;

// A full stack of scopes stops the analysis instead of writing past its end. Apart from the push,
// as is the growing of a stack, so that a push, made for every scope of every group, keeps no
// frame for a message it hardly ever builds.
[[noreturn, gnu::cold, gnu::noinline]] void StopOnFullStack(bool parseContext, int32_t count) {
    AnalysisState().StopRequested = true;
    if (parseContext)
        throw VBError(22222, "Dazavaz.Phase2.AddScope_Work",
                      "Cannot add ParseContext.Scope(" + std::to_string(count + 1) + ")");
    throw VBError(22223, "Dazavaz.Phase2.AddScope_Work",
                  "Cannot add Scope(" + std::to_string(count + 1) + ")");
}

[[gnu::noinline]] void GrowStack(std::vector<ScopeEntry>& stack, size_t most) {
    stack.resize(std::min<size_t>(2 * stack.size(), most));
}

// An error that the walk passes over without the dialog.
constexpr int32_t kSilentError = 12346;

// Words compared on every line: views of fixed length, not texts measured at each use.
constexpr std::u16string_view kAttribute = u"attribute ", kRem = u"rem", kUpgrade = u"upgrade_";

// Kinds of a line for the line counters.
enum LineCount : int { kCodeLine, kCommentLine, kBlankLine, kTrailingCommentLine };

// The ASCII punctuation and blank of the descriptive-comment pattern, as the bits of units 0-63
// and 64-127: every comment is walked up to its first three letters in a row.
constexpr std::array<uint64_t, 2> kBlankOrPunctuation = [] {
    std::array<uint64_t, 2> bits{};
    for (char16_t c = 0; c < 128; ++c)
        if ((c >= u' ' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`') ||
            (c >= u'{' && c <= u'~'))
            bits[c / 64] |= uint64_t{1} << (c % 64);
    return bits;
}();

bool IsBlankOrPunctuation(char16_t c) {
    return c < 128 && (kBlankOrPunctuation[c / 64] >> (c % 64) & 1u) != 0;
}

// A line that ends a procedure (read in code that conditional compilation leaves out, where no
// declaration is known): End Sub, End Function, End Property or End Operator.
bool EndsProcedure(std::u16string_view line) {
    if (!TextView::EqualsNoCase(VBParse::PopFirstWord(line), u"end")) return false;
    const std::u16string_view word = VBParse::PopFirstWord(line);
    return TextView::EqualsNoCase(word, u"sub") || TextView::EqualsNoCase(word, u"function") ||
           TextView::EqualsNoCase(word, u"property") || TextView::EqualsNoCase(word, u"operator");
}

int32_t DeclarationLineOf(const ProcRecord& proc) {
    return proc.DeclLine > 0 ? proc.DeclLine : proc.FirstLine;
}

// The physical lines of a long statement that pass the limit. Out of line: nearly every statement
// is short, and its test then saves no registers for this walk.
[[gnu::noinline]] void ReportLongLines(Phase2Services& services, std::u16string_view rest, int32_t line,
                                       int32_t fileNr, int32_t procNr, int32_t vbModuleNr) {
    while (!rest.empty()) {
        const size_t brk = Text::FindCrLf(rest);
        const std::u16string_view physical = RTrim(rest.substr(0, brk));
        if (static_cast<int32_t>(physical.size()) > Phase2::kLongLine)
            services.Problems().Add(Rules::LineTooLong, fileNr, procNr, line, 0, ProblemRefType::None,
                                    static_cast<int32_t>(physical.size()), u"", vbModuleNr, 0);
        if (brk == std::u16string_view::npos) break;
        rest = rest.substr(brk + 2);
        ++line;
    }
}

}  // namespace

Phase2Counters& Phase2StatementCounters() {
    return AnalysisContext::Current().Part<Phase2Counters>();
}

Phase2::Phase2(Phase2Services& services, Phase2Events* events) : services_(services), events_(events) {}

// ---------------------------------------------------------------------------------------------
// Binding and the block list

void Phase2::Initialize(int32_t fileNr) {
    Bind(fileNr, false);
}

void Phase2::Bind(int32_t fileNr, bool useInnermostNamespace) {
    FileNr = fileNr;
    ProjNr = FileModule::GetProjNr(fileNr);
    VBVersion = static_cast<int32_t>(Files()[fileNr].VBVersion);
    services_.Conditions().InitFile(fileNr);
    UseInnermostNamespace = useInnermostNamespace;
    propertyAccessors_.accessors.clear();
    BuildBlockList();
}

struct Phase2::BlockMembers {
    std::unordered_map<int32_t, std::vector<int32_t>> children;
    std::unordered_map<int32_t, std::vector<int32_t>> procs;
    const std::vector<int32_t> none{};
    const std::vector<int32_t>& Of(const std::unordered_map<int32_t, std::vector<int32_t>>& lists,
                                   int32_t vbModuleNr) const {
        const auto it = lists.find(vbModuleNr);
        return it == lists.end() ? none : it->second;
    }
};

void Phase2::BuildBlockList() {
    BlockCount = 0;
    BlockList.clear();
    const FileBlockIndex& index = services_.BlockIndex();
    BlockList.reserve(2 * (index.ModulesOf(FileNr).size() + index.ProcsOf(FileNr).size()) + 2);
    // Each module walks its own members only: a walk of all the file's members for each module
    // made a file of many top-level modules (a class declared Partial many times) quadratic.
    BlockMembers members;
    for (const int32_t m : index.ModulesOf(FileNr)) members.children[VBModules()[m].Parent].push_back(m);
    for (const int32_t p : index.ProcsOf(FileNr)) members.procs[Procs()[p].VBModuleNr].push_back(p);
    for (const int32_t m : index.ModulesOf(FileNr)) {
        if (VBModules()[m].Parent == 0) AddModuleBlocks(m, members);
    }
    BlockCount = static_cast<int32_t>(BlockList.size());
}

void Phase2::AddModuleBlocks(int32_t vbModuleNr, const BlockMembers& members) {
    // A "Namespace A.B.C" declaration makes one module per part; the structural walk shows the
    // innermost, which holds the code.
    if (UseInnermostNamespace) {
        const auto& module = VBModules()[vbModuleNr];
        if (module.NameChainFirst == vbModuleNr && module.NameChainLast > vbModuleNr &&
            VBModules().IsValid(module.NameChainLast))
            vbModuleNr = module.NameChainLast;
    }
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    BlockList.push_back({module.FirstLine, false, 2, vbModuleNr});

    // Two cursors in line order: the child modules and the procedures of this module. A cursor whose
    // next element starts at a line already passed is done, as an element inside another is.
    const auto& modules = members.Of(members.children, vbModuleNr);
    const auto& procs = members.Of(members.procs, vbModuleNr);
    size_t c = 0, p = 0;
    auto nextChild = [&] {
        while (c < modules.size() && VBModules()[modules[c]].Parent != vbModuleNr) ++c;
    };
    auto nextProc = [&] {
        while (p < procs.size() && Procs()[procs[p]].VBModuleNr != vbModuleNr) ++p;
    };
    nextChild();
    nextProc();
    int32_t d = 1;
    const int32_t lineCount = Files()[FileNr].LineCount;
    while (d <= lineCount && (c < modules.size() || p < procs.size())) {
        const int32_t childStart = c < modules.size() ? VBModules()[modules[c]].FirstLine : INT32_MAX;
        const int32_t procStart = p < procs.size() ? Procs()[procs[p]].FirstLine : INT32_MAX;
        const int32_t next =
            std::min(childStart >= d ? childStart : INT32_MAX, procStart >= d ? procStart : INT32_MAX);
        if (next == INT32_MAX || next > lineCount) break;
        d = next;
        if (childStart == d) {
            const int32_t child = modules[c++];
            AddModuleBlocks(child, members);
            d = VBModules()[child].LastLine;
            nextChild();
        }
        if (p < procs.size() && Procs()[procs[p]].FirstLine == d) {
            const int32_t procNr = procs[p++];
            const ProcRecord& proc = Procs()[procNr];
            if (!proc.IsDeclarations) {
                BlockList.push_back({proc.FirstLine, false, 3, procNr});
                BlockList.push_back({proc.LastLine + 1, true, 3, procNr});
            }
            d = BlockList.back().Line - 1;
            nextProc();
        }
        ++d;
    }
    BlockList.push_back({module.LastLine + 1, true, 2, vbModuleNr});
}

// The modules and procedures of every file in table order, built once over the tables.
FileBlockIndex FileBlockIndex::Build() {
    FileBlockIndex index;
    index.modules_.resize(static_cast<size_t>(Files().Count()) + 1);
    index.procs_.resize(static_cast<size_t>(Files().Count()) + 1);
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const int32_t f = VBModules()[m].File;
        if (Files().IsValid(f)) index.modules_[static_cast<size_t>(f)].push_back(m);
    }
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const int32_t f = Procs()[p].FileNr;
        if (Files().IsValid(f)) index.procs_[static_cast<size_t>(f)].push_back(p);
    }
    std::map<int32_t, std::vector<int32_t>> byNamespace;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        if (!LogModules()[m].DeclaresExtensionMethods) continue;
        const int32_t namespaceNr = Phase2::ExtensionNamespaceOf(m);
        if (namespaceNr > 0) byNamespace[namespaceNr].push_back(m);
    }
    index.extensionModules_.assign(byNamespace.begin(), byNamespace.end());
    for (const ProcRecord& proc : Procs()) {
        if (!proc.IsExtensionMethod || proc.ParamCount < 1 || !LocalIdents().IsValid(proc.FirstParamNr))
            continue;
        const IdentRecord& target = LocalIdents()[proc.FirstParamNr];
        if (target.TypeRefNr > 0) continue;
        const int32_t code = Phase2::IntrinsicTypeCode(target.TypeName);
        if (code <= 0) continue;
        if (index.intrinsicExtended_.size() <= static_cast<size_t>(code))
            index.intrinsicExtended_.resize(static_cast<size_t>(code) + 1);
        index.intrinsicExtended_[static_cast<size_t>(code)] = true;
    }
    index.built_ = true;
    return index;
}

const std::vector<int32_t>& FileBlockIndex::ExtensionModulesIn(int32_t namespaceNr) const {
    static const std::vector<int32_t> none;
    const auto at = std::lower_bound(extensionModules_.begin(), extensionModules_.end(), namespaceNr,
                                     [](const auto& entry, int32_t nr) { return entry.first < nr; });
    return at != extensionModules_.end() && at->first == namespaceNr ? at->second : none;
}

const std::vector<int32_t>& FileBlockIndex::ModulesOf(int32_t fileNr) const {
    static const std::vector<int32_t> none;
    return fileNr >= 1 && static_cast<size_t>(fileNr) < modules_.size()
               ? modules_[static_cast<size_t>(fileNr)]
               : none;
}

const std::vector<int32_t>& FileBlockIndex::ProcsOf(int32_t fileNr) const {
    static const std::vector<int32_t> none;
    return fileNr >= 1 && static_cast<size_t>(fileNr) < procs_.size() ? procs_[static_cast<size_t>(fileNr)]
                                                                      : none;
}

// ---------------------------------------------------------------------------------------------
// The walk

// The scopes each module's group pushed (their numbers and types), kept for the walk of the
// files: a form's chain of library bases is pushed for each "Me." and each member context of its
// type, in every file that names it. The walk changes no module's base, interfaces, namespace or
// extension methods (they are set between the phases), as it changes no type for the overload
// choice's kept answers, whose scope is the store's: a new scope, or a table that grew, starts
// it again. A slot holds one module, the last one pushed of those that share it.
struct Phase2::ModuleGroups {
    static constexpr int32_t kNoModule = INT32_MIN;
    static constexpr size_t kSlots = 256, kMostScopes = 12;
    struct Slot {
        int32_t module = kNoModule;
        int32_t size = 0;
        std::array<std::array<int32_t, 2>, kMostScopes> scopes{};
    };
    uint64_t serial = 0;
    int32_t logModules = -1, vbModules = -1;
    std::vector<Slot> entries;

    // The store of the walk's scope, or null when none lives.
    static ModuleGroups* OfWalk() {
        const uint64_t serial = Overloads::KeptAnswersSerial();
        if (serial == 0) return nullptr;
        ModuleGroups& groups = AnalysisContext::Current().Part<ModuleGroups>();
        if (groups.serial != serial) {
            groups.serial = serial;
            groups.entries.clear();
        }
        return &groups;
    }
    Slot* SlotOf(int32_t logModuleNr) {
        const int32_t logModuleCount = LogModules().Count(), vbModuleCount = VBModules().Count();
        if (entries.empty() || logModules != logModuleCount || vbModules != vbModuleCount) {
            entries.assign(kSlots, Slot{});
            logModules = logModuleCount;
            vbModules = vbModuleCount;
        }
        const uint32_t hash = static_cast<uint32_t>(logModuleNr) * 2654435761u;
        return &entries[hash >> 24];
    }
};

void Phase2::StartPhase2(int32_t fileNr, QuilGauge* mainGauge) {
    MainGauge = mainGauge;
    FileRecord& file = Files()[fileNr];
    const int32_t size = file.HasCode && !file.IsBinary ? static_cast<int32_t>(file.Contents.size()) : 0;
    if (!file.CodeParsed || file.IsBinary) {
        if (MainGauge) MainGauge->Add(size);
    } else {
        walkedText_.Open(file.Contents, VBVersion < 11);
        TextPos = file.CodeStartPos > 0 ? file.CodeStartPos : 1;
        if (walkedText_.size() == 0 || TextPos > static_cast<int32_t>(walkedText_.size())) TextPos = 0;
        GaugeBase = MainGauge ? MainGauge->Value() : 0;
        AnalyzeFileLines();
        if (MainGauge) MainGauge->Value(GaugeBase + size);
    }
    Files()[fileNr].PhaseMark = 2;
}

void Phase2::AnalyzeFileLines() {
    fileNames_ = &services_.Names();
    localNames_.Valid = false;
    struct ForgetNames {
        NameLookUp*& names;
        ~ForgetNames() { names = nullptr; }
    } forgetNames{fileNames_};
    // The modules' groups are kept for the walk of the files alone.
    moduleGroups_ = ModuleGroups::OfWalk();
    struct ForgetGroups {
        ModuleGroups*& groups;
        ~ForgetGroups() { groups = nullptr; }
    } forgetGroups{moduleGroups_};
    ScopeCount = 0;
    ParseContextCount = 0;
    live_ = true;
    exclusionReported_ = false;
    pendingError_.Clear();
    try {
        PushFileScopes();
    } catch (const std::bad_alloc&) {
        throw;  // out of memory ends the analysis (the driver reports it), not the file
    } catch (...) {
        CatchLineError();
    }
    NextBoundary = BlockCount > 0 ? 1 : 0;
    TypeBlockStructNr = 0;
    ConditionDepth = LoopDepth = 0;
    LineNr = 0;
    LinesRead = 0;
    NextCodeFlow();
    services_.CommentOutDetector().InitializeFile(FileNr);
    AdvanceBlocks(1);

    // Asked at every line: the state of the analysis this walk belongs to, found once.
    AnalysisStateRecord& state = AnalysisState();
    // What phase 1 learnt of each line of this text as it read them from the same place, taken for
    // this walk only.
    const std::vector<LineFacts::PlacedFact> facts =
        KeptLineFacts::Take(FileNr, VBVersion, walkedText_.size(), TextPos);
    size_t nextFact = 0;
    bool skipRest = false;
    while (TextPos != 0) {
        ReportPendingError(skipRest);
        if (skipRest) break;
        const int32_t startPos = TextPos;
        LineNr = LinesRead + 1;
        const LineFacts::PlacedFact fact = nextFact < facts.size() ? facts[nextFact++] : LineFacts::kNone;
        LinesRead += walkedText_.ReadLine(TextPos, [&](int32_t& at, std::u16string_view part) {
            return LineFacts::ReadPlacedLine(fact, at, part, RawLine, rawLine_, VBVersion, lineComment_);
        });
        // A line read where it stands in a part that a later part may replace is copied.
        if (!walkedText_.ReachesEnd() && rawLine_.data() != RawLine.data()) KeepRawLine();
        LineText = Trim(rawLine_);
        lineAsRead_ = LineText;
        bool stop = false;
        try {
            if (!LineText.empty() && LineText[0] == u'#') {
                HandleDirectiveLine();
            } else if (VBVersion >= 4 && VBVersion <= 7 && TextView::StartsWithNoCase(LineText, kAttribute)) {
                // Attribute lines of VB 4 to 6 and VBA modules are not code.
            } else if (!live_) {
                const int32_t comment = CommentStartOfLine();
                if (!LineText.empty()) {
                    if (comment == 0)
                        ExtendUncommentedRun();
                    else
                        EndUncommentedRun();
                    // The next procedure there begins a run of its own, as one in the code does.
                    if (EndsProcedure(LineText)) EndUncommentedRun();
                }
            } else {
                if (AdvanceBlocks(LineNr) && !IsDeclarationLine && ProcNr == 0) NextCodeFlow();
                if (IsDeclarationLine) OnDeclarationLine();
                if (LineText.empty()) {
                    CountLine(kBlankLine);
                } else if (state.StopRequested) {
                    stop = true;
                } else {
                    if (LineText[0] == u'\'' || IsRemLine())
                        HandleWholeLineComment();
                    else
                        HandleCodeLine();
                }
            }
        } catch (const std::bad_alloc&) {
            throw;  // out of memory ends the analysis (the driver reports it), not the line
        } catch (...) {
            CatchLineError();
        }
        if (stop) break;
        CheckLineLength(startPos);
        if (LineNr % 256 == 0 && MainGauge) MainGauge->Value(GaugeBase + TextPos);
        if (TheHost().Yield().ToUser()) state.StopRequested = true;
    }
    // The last line has no next line to report its error at.
    if (!skipRest) ReportPendingError(skipRest);
    pendingError_.Clear();
    // The next walk's first error names the last line of this one, whose text may go.
    KeepRawLine();
    EndUncommentedRun();
    AddUpCounters();
    services_.FileIndentation(FileNr).Complete(true);
    services_.CommentOutDetector().EndFile();
    // The file's last graph is built.
    if (CodeFlow) CodeFlow->EndBuilding();
    TheHost().Yield().ToUser();
}

bool Phase2::IsRemLine() {
    // The first word is Rem only where the line begins with those letters: most lines need no word.
    if (!TextView::StartsWithNoCase(LineText, kRem)) return false;
    std::u16string_view rest = LineText;
    int32_t start = 0;
    const std::u16string_view first = VBParse::GetNextWord(rest, VBVersion, 0, start, false, joined_);
    return start == 1 && TextView::EqualsNoCase(first, kRem);
}

void Phase2::ReportPendingError(bool& skipRest) {
    if (!pendingError_.IsSet()) return;
    if (pendingError_.Number == kSilentError) {
        pendingError_.Clear();
        return;
    }
    skipRest = ErrorMessage::HandleAnalysisError(pendingError_, kPhase2, FileNr, ProcNr, LineNr, rawLine_) ==
               AnalysisErrorAction::SkipRestOfFile;
    pendingError_.Clear();
}

void Phase2::KeepRawLine() {
    if (rawLine_.data() == RawLine.data()) return;
    RawLine.assign(rawLine_);
    rawLine_ = RawLine;
}

void Phase2::CatchLineError() {
    pendingError_ = ErrorMessage::ErrorOfCurrentException("Phase2.Analyze");
}

void Phase2::HandleDirectiveLine() {
    HandleTrailingComment();
    const bool live = services_.Conditions().HandleCompilerDirective(LineText, kPhase2, LineNr, true);
    live_ = live;
    if (live) {
        exclusionReported_ = false;
    } else if (!exclusionReported_) {
        services_.Problems().Add(Rules::ConditionalBlockExcluded, FileNr, ProcNr, LineNr, 0,
                                 ProblemRefType::None, 0, services_.Conditions().GetCurrentCondition(), 0, 0);
        exclusionReported_ = true;
    }
    CountLine(kCodeLine);
    Indentation& indentation = services_.FileIndentation(FileNr);
    std::u16string_view rest = LTrim(LineText.substr(1));
    auto isWord = [&](std::u16string_view word) {
        return TextView::StartsWithNoCase(rest, word) &&
               (rest.size() == word.size() || !VBParse::IsIdentifierChar(rest[word.size()], VBVersion));
    };
    if (isWord(u"if")) {
        indentation.Indent(LineNr);
    } else if (isWord(u"elseif") || isWord(u"else")) {
        indentation.Undent(LineNr);
        indentation.Indent(LineNr);
    } else if (TextView::StartsWithNoCase(rest, u"end") &&
               TextView::StartsWithNoCase(LTrim(rest.substr(3)), u"if")) {
        indentation.Undent(LineNr);
    }
}

void Phase2::NextCodeFlow() {
    // No builder reaches the graph after this. Most procedures of a large generated module have
    // empty bodies: their graphs would otherwise stay until the review only to report nothing.
    if (CodeFlow && codeFlowProcNr_ != 0 && !CodeFlow->MayHaveFindings() &&
        Procs().IsValid(codeFlowProcNr_)) {
        ProcRecord& proc = Procs()[codeFlowProcNr_];
        if (proc.CodeFlow == CodeFlow) proc.CodeFlow.reset();
    }
    codeFlowProcNr_ = 0;
    // A graph let go that nothing else holds serves the next procedure, made again in place.
    if (CodeFlow && CodeFlow.use_count() == 1 && !CodeFlow->MayHaveFindings() && CodeFlow->Restart()) return;
    if (CodeFlow) CodeFlow->EndBuilding();
    // The next is made while this one still holds the nodes' pool, which would go with the last
    // graph that holds it: the next graph takes the nodes this one gives back.
    const std::shared_ptr<CodeFlowGraph> previous = std::move(CodeFlow);
    CodeFlow = services_.NewCodeFlow();
}

void Phase2::OnDeclarationLine() {
    ExecutableSeen = false;
    lambdaOuterExecutable_.clear();
    if (ProcNr != 0 && ProcModule::HasBody(ProcNr)) {
        EndUncommentedRun();
        NextCodeFlow();
        CodeFlow->Init(ProcNr);
        Procs()[ProcNr].CodeFlow = CodeFlow;
        codeFlowProcNr_ = ProcNr;
    } else {
        NextCodeFlow();
    }
    CurrentSelectNr = 0;
    Blocks = BlockFlowState();
}

void Phase2::HandleWholeLineComment() {
    CountLine(kCommentLine);
    if (IsDescriptive(LineText, true)) CountDescriptiveComment();
    std::u16string_view text = LineText;
    if (text[0] == u'\'')
        text = text.substr(1);
    else
        text = text.substr(3);
    if (!Trim(text).empty()) {
        EndUncommentedRun();
        ++CommentCount;
    }
    services_.CommentOutDetector().CheckComment(LineText, ProcNr, LineNr, LinesRead, false);
}

void Phase2::HandleCodeLine() {
    const std::u16string_view label = VBParseShared::PopLineLabel(LineText, VBVersion);
    LineText = LTrim(LineText);
    if (!label.empty()) AddLineLabel(label);
    if (HandleTrailingComment()) ++CommentCount;
    NestingLimits::CheckParentheses(LineText, "Phase2.HandleCodeLine");
    lineAsWritten_ = LineText;
    LowerInto(LineText, lowerLine_);
    LineText = lowerLine_;
    LineLength = static_cast<int32_t>(LineText.size());
    LineDeclares = false;
    const size_t lambdasBefore = lambdaOuterExecutable_.size();
    const bool statement = AnalyzeStatement();
    // A line that opened a lambda is a statement of the body around it; the line that closed one
    // ("End Sub)") ends a statement the opening line already counted.
    const bool opened = lambdaOuterExecutable_.size() > lambdasBefore;
    const bool closed = lambdaOuterExecutable_.size() < lambdasBefore;
    const bool seen = opened ? lambdaOuterExecutable_[lambdasBefore] : ExecutableSeen;
    if (statement && !closed && ProcNr != 0 && !seen && !LineDeclares) {
        const ProcRecord& proc = Procs()[ProcNr];
        if (LineNr > DeclarationLineOf(proc) && !proc.IsDeclarations && ProcModule::HasBody(ProcNr)) {
            if (opened)
                lambdaOuterExecutable_[lambdasBefore] = true;
            else
                ExecutableSeen = true;
        }
    }
    CountLine(kCodeLine);
}

void Phase2::AddLineLabel(std::u16string_view label) {
    std::u16string_view text = label;
    if (IsDigit(text[0])) {
        size_t n = 0;
        while (n < text.size() && IsDigit(text[n])) ++n;
        CodeFlow->AddLineLabel(LineNr, text.substr(0, n));
        text = text.substr(n);
        while (!text.empty() && text[0] == u' ') text = text.substr(1);
        if (!text.empty() && text[0] == u':') text = text.substr(1);
        text = LTrim(text);
    }
    if (!text.empty() && text.back() == u':') text = RTrim(text.substr(0, text.size() - 1));
    if (!text.empty()) CodeFlow->AddLineLabel(LineNr, text);
}

// ---------------------------------------------------------------------------------------------
// Comments, runs, line lengths and line counters

int32_t Phase2::CommentStartOfLine() const {
    if (lineComment_ >= 0 && LineText.data() == lineAsRead_.data() && LineText.size() == lineAsRead_.size())
        return lineComment_;
    return VBParseShared::FindCommentStart(LineText, VBVersion);
}

bool Phase2::HandleTrailingComment() {
    const int32_t start = CommentStartOfLine();
    if (start == 0) {
        ExtendUncommentedRun();
        return false;
    }
    CountLine(kTrailingCommentLine);
    std::u16string_view comment = LineText.substr(static_cast<size_t>(start - 1));
    if (IsDescriptive(comment, false)) CountDescriptiveComment();
    const std::u16string_view trimmed = Trim(comment);
    const bool empty = (trimmed.size() == 1 && trimmed[0] == u'\'') || TextView::EqualsNoCase(trimmed, kRem);
    services_.CommentOutDetector().CheckComment(comment, ProcNr, LineNr, LineNr, true);
    LineText = RTrim(LineText.substr(0, static_cast<size_t>(start - 1)));
    if (!empty) EndUncommentedRun();
    services_.Problems().Add(Rules::TrailingComment, FileNr, ProcNr, LineNr, 0, ProblemRefType::None, 0, u"",
                             0, 0);
    return !empty;
}

bool Phase2::IsDescriptive(std::u16string_view text, bool wholeLine) const {
    if (!wholeLine) text = LTrim(text.substr(1));
    if (TextView::StartsWithNoCase(text, kRem)) text = text.substr(3);
    // Three characters in a row that are neither blanks nor ASCII punctuation. A character that is
    // one rules out every three in a row that hold it: the walk steps past them, and reads a
    // third of a ruler's dashes or of the apostrophes and blank that open a comment.
    bool found = false;
    for (size_t i = 2; i < text.size();) {
        if (IsBlankOrPunctuation(text[i])) {
            i += 3;
        } else if (IsBlankOrPunctuation(text[i - 1])) {
            i += 2;
        } else if (IsBlankOrPunctuation(text[i - 2])) {
            i += 1;
        } else {
            found = true;
            break;
        }
    }
    if (!found) return false;
    if (!text.empty() && text[0] == u' ') text = text.substr(1);
    if (!text.empty() && text[0] == u'\'') text = LTrim(text.substr(1));
    if (text.empty() || text[0] == u'$') return false;
    // The first letter first: few comments open with a u.
    if (CaseFold::Lower(text[0]) == kUpgrade[0] && TextView::StartsWithNoCase(text, kUpgrade))
        return VBVersion <= 7;
    text = RTrim(text);
    return text.find_first_not_of(text[0]) != std::u16string_view::npos;
}

void Phase2::ExtendUncommentedRun() {
    if (UncommentedCount == 0) UncommentedFirstLine = LineNr;
    ++UncommentedCount;
    UncommentedLastLine = LineNr;
}

void Phase2::EndUncommentedRun() {
    if (UncommentedCount >= kUncommentedRun)
        services_.Problems().Add(Rules::TooManyUncommentedLines, FileNr, 0, UncommentedFirstLine, 0,
                                 ProblemRefType::None, UncommentedCount, u"", 0, UncommentedLastLine);
    UncommentedCount = 0;
}

void Phase2::CheckLineLength(int32_t startPos) {
    const size_t begin = static_cast<size_t>(startPos - 1);
    const size_t end = TextPos == 0 ? walkedText_.size() : static_cast<size_t>(TextPos - 1);
    // A statement no longer than the limit holds no line longer than it: short ones stop here.
    if (begin <= walkedText_.size() && end >= begin && end - begin <= static_cast<size_t>(kLongLine)) return;
    // The statement was read from the part held, which still holds it.
    const std::u16string_view held = walkedText_.Cover(begin, end - begin);
    ReportLongLines(services_, held.substr(begin - walkedText_.Base(), end - begin), LineNr, FileNr, ProcNr,
                    VBModuleNr);
}

void Phase2::CountLine(int kind) {
    auto bump = [&](int32_t& code, int32_t& comment, int32_t& blank, int32_t& trailing) {
        switch (kind) {
            case kCodeLine:
                ++code;
                break;
            case kCommentLine:
                ++comment;
                break;
            case kBlankLine:
                ++blank;
                break;
            default:
                ++trailing;
                break;
        }
    };
    if (ProcNr != 0 && (ContextKind == 3 || VBVersion <= 7)) {
        ProcRecord& p = Procs()[ProcNr];
        bump(p.LLOC, p.CommentLines, p.BlankLines, p.TrailingComments);
    } else if (VBModuleNr != 0) {
        VBModuleRecord& m = VBModules()[VBModuleNr];
        bump(m.LLOCSum, m.CommentLinesSum, m.BlankLinesSum, m.TrailingCommentsSum);
    } else {
        FileRecord& f = Files()[FileNr];
        bump(f.LLOC, f.CommentLines, f.WhitespaceLines, f.EndOfLineComments);
    }
}

void Phase2::CountDescriptiveComment() {
    if (ProcNr != 0)
        ++Procs()[ProcNr].MCOMM;
    else
        ++Files()[FileNr].MCOMM;
}

void Phase2::AddUpCounters() {
    const FileBlockIndex& index = services_.BlockIndex();
    FileRecord& file = Files()[FileNr];
    for (const int32_t p : index.ProcsOf(FileNr)) {
        ProcRecord& proc = Procs()[p];
        if (VBVersion <= 7 && !ProcModule::HasBody(p) && !proc.IsDeclarations) continue;
        if (VBModules().IsValid(proc.VBModuleNr)) {
            VBModuleRecord& m = VBModules()[proc.VBModuleNr];
            m.LLOCSum += proc.LLOC;
            m.CommentLinesSum += proc.CommentLines;
            m.BlankLinesSum += proc.BlankLines;
            m.TrailingCommentsSum += proc.TrailingComments;
        }
        file.MCOMM += proc.MCOMM;
    }
    for (const int32_t m : index.ModulesOf(FileNr)) {
        const VBModuleRecord& module = VBModules()[m];
        file.LLOC += module.LLOCSum;
        file.CommentLines += module.CommentLinesSum;
        file.WhitespaceLines += module.BlankLinesSum;
        file.EndOfLineComments += module.TrailingCommentsSum;
    }
}

// ---------------------------------------------------------------------------------------------
// Block boundaries and scopes

void Phase2::PushFileScopes() {
    ContextKind = 1;
    ContextNr = FileNr;
    ProcNr = 0;
    VBModuleNr = 0;
    AddScope(ProjNr, 0, false);
    if (Projs().IsValid(ProjNr)) {
        const ProjRecord& proj = Projs()[ProjNr];
        if (proj.ProjFileNr != 0 && proj.ProjFileNr != FileNr) PushImportScopes(proj.ProjFileNr);
        PushImportScopes(FileNr);
        PushRootNamespaces();
    } else {
        PushImportScopes(FileNr);
    }
    AddScope(ProjNr, 1, false);
}

bool Phase2::AdvanceBlocks(int32_t lineNr) {
    // Out of line: most lines pass no boundary, and their test then saves no registers for the
    // walk over the boundaries.
    auto passBoundaries = [ this, lineNr ]() __attribute__((noinline)) {
        while (NextBoundary != 0 && BlockList[static_cast<size_t>(NextBoundary - 1)].Line <= LineNr) {
            const BlockBoundary b = BlockList[static_cast<size_t>(NextBoundary - 1)];
            if (b.IsEnd) {
                if (b.Kind == 3) {
                    while (ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType != 3)
                        PopScope();
                    if (ScopeCount > 0) PopScope();
                } else {
                    PopScope();
                }
                SetContextFromTop();
            } else if (b.Kind == 2) {
                AddScope(VBModules()[b.Nr].LogModule, 17, false);
                Scopes.Edit(static_cast<size_t>(ScopeCount)).VBModuleNr = b.Nr;
                SetContextFromTop();
                if (events_) events_->OnBlockStart(lineNr);
            } else {
                AddScope(b.Nr, 3, false);
                ContextKind = 3;
                ProcNr = b.Nr;
                VBModuleNr = Procs()[b.Nr].VBModuleNr;
                if (events_ && (VBVersion >= 8 || ProcModule::HasBody(b.Nr))) events_->OnBlockStart(lineNr);
            }
            if (!b.IsEnd) {
                ContextNr = b.Nr;
                ConditionDepth = LoopDepth = 0;
                Blocks = BlockFlowState();
            }
            NextBoundary = NextBoundary < BlockCount ? NextBoundary + 1 : 0;
        }
    };
    const bool passed = NextBoundary != 0 && BlockList[static_cast<size_t>(NextBoundary - 1)].Line <= LineNr;
    if (passed) passBoundaries();
    IsDeclarationLine = false;
    IsProcDeclarationLine = false;
    if (ContextKind == 2 && VBModules().IsValid(VBModuleNr)) {
        IsDeclarationLine = LineNr == VBModules()[VBModuleNr].DeclarationLine;
    } else if (ContextKind == 3 && Procs().IsValid(ProcNr)) {
        IsDeclarationLine = IsProcDeclarationLine = LineNr == DeclarationLineOf(Procs()[ProcNr]);
    }
    return passed;
}

void Phase2::SetContextFromTop() {
    const ScopeEntry* top = ScopeCount > 0 ? &Scopes[static_cast<size_t>(ScopeCount)] : nullptr;
    if (top && top->ScopeType == 3 && !top->IsFileLevel) {
        ContextKind = 3;
        ProcNr = top->Number;
        VBModuleNr = Procs()[ProcNr].VBModuleNr;
        ContextNr = ProcNr;
    } else if (top && top->ScopeType == 17 && !top->IsFileLevel) {
        ContextKind = 2;
        VBModuleNr = top->VBModuleNr;
        ProcNr = VBVersion >= 8 ? 0 : Files()[FileNr].FirstProcNr;
        ContextNr = VBModuleNr;
    } else {
        ContextKind = 1;
        ContextNr = FileNr;
        ProcNr = 0;
        VBModuleNr = 0;
    }
}

int32_t Phase2::AddScope(int32_t number, int32_t scopeType, bool isParseContext) {
    const int32_t groupStart = (isParseContext ? ParseContextCount : ScopeCount) + 1;
    if (scopeType == 17 && moduleGroups_ != nullptr)
        PushModuleGroup(number, groupStart, isParseContext);
    else if (scopeType == 17)
        PushModuleScopes(number, groupStart, 0, isParseContext);
    else
        AddScope_Work(number, scopeType, isParseContext, groupStart);
    return groupStart;
}

void Phase2::PushModuleGroup(int32_t logModuleNr, int32_t groupStart, bool isParseContext) {
    ModuleGroups::Slot* slot = moduleGroups_->SlotOf(logModuleNr);
    if (slot->module == logModuleNr) {
        // As AddScope_Work pushes each: at once when the stack has room for all of them.
        int32_t& count = isParseContext ? ParseContextCount : ScopeCount;
        std::vector<ScopeEntry>& stack = isParseContext ? ParseContexts : Scopes.EditAll();
        const int32_t most = isParseContext ? kMaxParseContexts : kMaxScopes;
        if (count + slot->size <= most && static_cast<size_t>(count + slot->size) < stack.size()) {
            for (int32_t i = 0; i < slot->size; ++i) {
                const std::array<int32_t, 2>& scope = slot->scopes[static_cast<size_t>(i)];
                stack[static_cast<size_t>(++count)] =
                    isParseContext ? ScopeEntry{scope[0], scope[1], true, groupStart, 0}
                                   : ScopeEntry{scope[0], scope[1], false, 0, groupStart};
            }
            return;
        }
        for (int32_t i = 0; i < slot->size; ++i) {
            const std::array<int32_t, 2>& scope = slot->scopes[static_cast<size_t>(i)];
            AddScope_Work(scope[0], scope[1], isParseContext, groupStart);
        }
        return;
    }
    PushModuleScopes(logModuleNr, groupStart, 0, isParseContext);
    // The group lies on the stack from its start up: what the walk pushes for it next time.
    const std::vector<ScopeEntry>& stack = isParseContext ? ParseContexts : Scopes.All();
    const int32_t top = isParseContext ? ParseContextCount : ScopeCount;
    const int32_t size = top - groupStart + 1;
    if (size < 0 || static_cast<size_t>(size) > ModuleGroups::kMostScopes) return;
    slot->module = logModuleNr;
    slot->size = size;
    for (int32_t i = 0; i < size; ++i) {
        const ScopeEntry& entry = stack[static_cast<size_t>(groupStart + i)];
        slot->scopes[static_cast<size_t>(i)] = {entry.Number, entry.ScopeType};
    }
}

// The module's bases first, so that the most derived module ends on top and is searched first.
// A member context ("me.", a variable of a class type) pushes the same group as parse contexts.
int32_t Phase2::PushModuleScopes(int32_t logModuleNr, int32_t groupStart, int depth, bool isParseContext) {
    if (!LogModules().IsValid(logModuleNr)) {
        AddScope_Work(logModuleNr, 17, isParseContext, groupStart);
        return groupStart;
    }
    const LogModuleRecord& module = LogModules()[logModuleNr];
    if (module.Kind == ModuleKind::Namespace) {
        const int32_t mainModule = module.MainVBModule;
        if (VBModules().IsValid(mainModule) && VBModules()[mainModule].Namespace != 0)
            AddScope_Work(VBModules()[mainModule].Namespace, 11, isParseContext, groupStart);
        return groupStart;
    }
    if (depth == 0 && module.HasExtensionMethods) AddScope_Work(logModuleNr, 18, isParseContext, groupStart);
    // Inheritance cycles are broken between the phases; the depth only guards against a table
    // that still holds one.
    if (depth < Phase2::kMaxScopes) {
        if (module.BaseModule != 0 && module.BaseModule != logModuleNr) {
            PushModuleScopes(module.BaseModule, groupStart, depth + 1, isParseContext);
        } else if (!module.InheritedInterfaces.empty()) {
            for (const int32_t base : module.InheritedInterfaces)
                if (base != logModuleNr) PushModuleScopes(base, groupStart, depth + 1, isParseContext);
        } else if (const int32_t comBase = services_.COMBaseClassOf(logModuleNr);
                   comBase != 0 && comBase != logModuleNr) {
            PushModuleScopes(comBase, groupStart, depth + 1, isParseContext);
        }
    }
    AddScope_Work(logModuleNr, 17, isParseContext, groupStart);
    return groupStart;
}

int32_t Phase2Services::COMBaseClassOf(int32_t logModuleNr) {
    return LogModInfo(logModuleNr).COMBaseClass();
}

int32_t Phase2Services::TypeParameterCount(int32_t logModuleNr) {
    const int32_t main = LogModules()[logModuleNr].MainVBModule;
    return VBModules().IsValid(main) ? Namewarden::CountGenericParams(VBModules()[main].TypeParams) : 0;
}

void Phase2::AddScope_Work(int32_t number, int32_t scopeType, bool isParseContext, int32_t groupStart) {
    if (isParseContext) {
        if (ParseContextCount >= kMaxParseContexts) [[unlikely]]
            StopOnFullStack(true, ParseContextCount);
        if (static_cast<size_t>(++ParseContextCount) >= ParseContexts.size()) [[unlikely]]
            GrowStack(ParseContexts, kMaxParseContexts + 1);
        ParseContexts[static_cast<size_t>(ParseContextCount)] =
            ScopeEntry{number, scopeType, true, groupStart, 0};
        return;
    }
    if (ScopeCount >= kMaxScopes) [[unlikely]]
        StopOnFullStack(false, ScopeCount);
    if (static_cast<size_t>(++ScopeCount) >= Scopes.size()) [[unlikely]]
        GrowStack(Scopes.EditAll(), kMaxScopes + 1);
    Scopes.Edit(static_cast<size_t>(ScopeCount)) = ScopeEntry{number, scopeType, false, 0, groupStart};
}

void Phase2::PopScope() {
    if (ScopeCount <= 0) return;
    int32_t index = ScopeCount;
    const int32_t groupStart = Scopes[static_cast<size_t>(index)].GroupStart;
    if (groupStart > 0) index = groupStart;
    ScopeCount = index - 1;
}

void Phase2::PopWithScopes() {
    if (ScopeCount <= 0) return;
    const ScopeEntry& top = Scopes[static_cast<size_t>(ScopeCount)];
    if (top.IsWith) ScopeCount = std::max(0, top.ParseGroupStart - 1);
}

void Phase2::SaveParseContext() {
    if (SavedCount >= static_cast<int32_t>(SavedParseContexts.size()))
        SavedParseContexts.resize(static_cast<size_t>(SavedCount) + 2);
    SavedContext& saved = SavedParseContexts[static_cast<size_t>(SavedCount++)];
    saved.flags = Flags;
    saved.args = Args;
    Args = ArgumentState();
    saved.parseContexts.assign(ParseContexts.begin() + 1, ParseContexts.begin() + 1 + ParseContextCount);
    saved.awsType = awsType;
    saved.awsLogModule = awsLogModule;
    // The words of the list write their own; a member after the list is the word's before it
    // (shelves.Where(Function(s) s.Ready).First(), an IEnumerable(Of Shelf)'s First).
    saved.typeArguments.ClassNr = 0;
    if (MemberTypeArgs.ClassNr > 0 && MemberTypeArgs.SavedCount == SavedCount - 1)
        saved.typeArguments = MemberTypeArgs;
    Flags = StatementFlags();
    ParseContextCount = 0;
}

void Phase2::ParseContext_Restore(bool keepType) {
    if (SavedCount == 0) return;
    const SavedContext& saved = SavedParseContexts[static_cast<size_t>(--SavedCount)];
    // The parameters of a closing argument list are no longer names of the statement.
    if (Args.ParameterScopePushed && ScopeCount > 0 && Scopes[static_cast<size_t>(ScopeCount)].ScopeType == 4)
        PopScope();
    Flags = saved.flags;
    Args = saved.args;
    ParseContextCount = static_cast<int32_t>(saved.parseContexts.size());
    std::copy(saved.parseContexts.begin(), saved.parseContexts.end(), ParseContexts.begin() + 1);
    if (!keepType) {
        awsType = saved.awsType;
        awsLogModule = saved.awsLogModule;
    }
    if (saved.typeArguments.ClassNr > 0) MemberTypeArgs = saved.typeArguments;
}

// ---------------------------------------------------------------------------------------------
// TraverseCode

void Phase2::TraverseCode(int32_t fileNr) {
    Bind(fileNr, true);
    const int32_t lineCount = Files()[fileNr].LineCount;
    if (BlockCount == 0) {
        RaiseTraverse(1, fileNr, 1, lineCount, true);
        RaiseTraverse(1, fileNr, 1, lineCount, false);
        return;
    }
    int32_t index = 0;
    TraverseBlock(fileNr, 1, index, 1);
}

void Phase2::RaiseTraverse(int32_t kind, int32_t nr, int32_t startLine, int32_t endLine, bool isStart) {
    if (!events_) return;
    if (kind == 1)
        events_->TraverseFile(nr, startLine, endLine, isStart);
    else if (kind == 2)
        events_->TraverseVBModule(nr, startLine, endLine, isStart);
    else
        events_->TraverseProc(nr, startLine, endLine, isStart);
}

// index is the 1-based number of the block's own start boundary (0 for the file); boundary i is
// BlockList[i - 1]. Returns the block's last line.
int32_t Phase2::TraverseBlock(int32_t nr, int32_t kind, int32_t& index, int32_t startLine) {
    auto boundary = [&](int32_t i) -> const BlockBoundary& { return BlockList[static_cast<size_t>(i - 1)]; };
    int32_t f = (index + 1 <= BlockCount ? boundary(index + 1).Line : Files()[FileNr].LineCount + 1) - 1;
    RaiseTraverse(kind, nr, startLine, f, true);
    ++index;
    for (;;) {
        ++f;
        if (index > BlockCount) return f - 1;
        const BlockBoundary& b = boundary(index);
        if (b.IsEnd || CancelParse) {
            const int32_t m = b.Line - 1;
            RaiseTraverse(kind, nr, f, m, false);
            ++index;
            return m;
        }
        const int32_t m = b.Line;
        // A single line between two blocks opens the next block; longer stretches get an event of
        // their own (not inside a procedure).
        if (f < m - 1) {
            if (kind != 3) RaiseTraverse(kind, nr, f, m - 1, false);
            f = m;
        }
        f = TraverseBlock(b.Nr, b.Kind, index, f);
        // After the last boundary the traversal ends without a closing event of the file.
        if (index > BlockCount) return f;
    }
}

}  // namespace codrovan
