#include "passes/deadcode/DeadCode.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "phase1/AnalysisProgress.h"
#include "phase2/resolution/VBARoutines.h"
#include "platform/CaseFold.h"
#include "tables/CtrlMod.h"
#include "tables/ExposureMemo.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/XRefTable.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::DeadCode {

namespace {

// Display texts by state; empty where the caller's live text is shown.
constexpr std::array<std::u16string_view, kMaxLivenessState + 1> kTexts = {
    u"",                                                             // 0
    u"",                                                             // 1
    u"",                                                             // 2
    u"Dead",                                                         // 3
    u"Implements interface",                                         // 4
    u"",                                                             // 5
    u"Live (caller set live by directive)",                          // 6
    u"",                                                             // 7
    u"",                                                             // 8
    u"",                                                             // 9
    u"",                                                             // 10
    u"Not declared",                                                 // 11
    u"",                                                             // 12
    u"",                                                             // 13
    u"Dead but exposed",                                             // 14
    u"",                                                             // 15
    u"Dead - KeyPreview = False",                                    // 16
    u"Dead - Finalize not called for Structure",                     // 17
    u"",                                                             // 18
    u"",                                                             // 19
    u"",                                                             // 20
    u"Unexecuted - Callers all dead",                                // 21
    u"May execute by external call - All found callers unexecuted",  // 22
    u"May execute by external call",                                 // 23
    u"Event handled but not raised",                                 // 24
    u"Implemented but not executed",                                 // 25
    u"Written only",                                                 // 26
    u"Written only but exposed",                                     // 27
    u"Read only",                                                    // 28
    u"Read only but exposed",                                        // 29
    u"No value given",                                               // 30
    u"No value given but exposed",                                   // 31
    u"Users dead",                                                   // 32
    u"Users dead (exposed)",                                         // 33
    u"Readers dead",                                                 // 34
    u"Readers dead (exposed)",                                       // 35
    u"Writers dead",                                                 // 36
    u"Writers dead (exposed)",                                       // 37
    u"Not written, readers dead",                                    // 38
    u"Not written, readers dead (exposed)",                          // 39
    u"Not read, writers dead",                                       // 40
    u"Not read, writers dead (exposed)",                             // 41
    u"Unused event parameter",                                       // 42
    u"Unused implements parameter",                                  // 43
    u"Unused Overrides parameter",                                   // 44
    u"Unused callback parameter",                                    // 45
    u"Dead (procedure empty)",                                       // 46
    u"",                                                             // 47
    u"Required by API",                                              // 48
    u"Implemented but not used",                                     // 49
    u"Implemented but not used (exposed)",                           // 50
    u"Not implemented",                                              // 51
    u"Not implemented (exposed)",                                    // 52
    u"Not inherited",                                                // 53
    u"Not inherited (exposed)",                                      // 54
    u"Not instantiated",                                             // 55
    u"Not instantiated (exposed)",                                   // 56
};

}  // namespace

std::u16string DeadnessText(int32_t state, std::u16string_view liveText, AnalysisProgress progress) {
    if (progress.analysisPhase < 2) return progress.analysisRunning ? u"Wait..." : u"";
    if (state >= 0 && state <= kMaxLivenessState && !kTexts[state].empty())
        return std::u16string(kTexts[state]);
    return std::u16string(liveText);
}

std::u16string GetDazavazsNotUsingFile(const DeadCodeTables& tables, int32_t fileNr) {
    constexpr int32_t kObjectFile = 28;
    constexpr int32_t kVersionCompatibilityFile = 17;
    const int32_t kind = tables.FileKind(fileNr);
    if (kind == kObjectFile || kind == kVersionCompatibilityFile) return u"";
    if (tables.IsInVBADazavaz(fileNr) || tables.IsVBRuntimeFile(fileNr)) return u"";
    const int32_t version = tables.FileVBVersion(fileNr);
    const bool typeLib = tables.TypeLibRead(fileNr);
    if (!(version >= 3 && version <= 7) && !typeLib) return u"";
    if (!tables.IsParsedSource(fileNr) && !typeLib) return u"";

    std::u16string names;
    const int32_t dazavazCount = tables.DazavazCount();
    for (int32_t projNr = 1; projNr <= dazavazCount; ++projNr) {
        if (!tables.IsInDazavaz(fileNr, projNr) || tables.DazavazFileNr(projNr) == fileNr) continue;
        // No file calls the start-up module or form: the program itself starts there.
        if (tables.DazavazStartUpFileNr(projNr) == fileNr) continue;
        if (tables.CountDependentsInDazavaz(fileNr, projNr) != 0) continue;
        if (!names.empty()) names += u", ";
        names += tables.DazavazName(projNr);
    }
    return names;
}

DeadStats GetProcedureDeadStats() {
    DeadStats stats;
    const FileTable& files = Files();
    for (const ProcRecord& proc : Procs()) {
        if (proc.IsDeclarations) continue;
        // Library members have no file, or a file whose code phase 1 did not parse.
        if (!files.IsValid(proc.FileNr) || !files[proc.FileNr].CodeParsed) continue;
        stats.AddProcedure(proc.Dead, proc.LineCount, proc.LLOC);
    }
    stats.Done();
    return stats;
}

DeadStats GetModuleDeadStats() {
    DeadStats stats;
    for (const LogModuleRecord& module : LogModules()) {
        // Source state 0: known only from libraries.
        if (module.SourceState != 1 && module.SourceState != 2) continue;
        if (module.Kind == ModuleKind::Namespace) continue;
        stats.AddProcedure(module.Liveness, module.PhysicalLineCount, module.CodeLineCount);
    }
    stats.Done();
    return stats;
}

}  // namespace codrovan::DeadCode

// ---- Detection

namespace codrovan::DeadCode {

namespace {

using namespace States;

// Lets the window's message loop run, before, between and after the passes and at each step of
// a propagation.
void YieldTo(const DeadCodeServices&) {
    codrovan::RunProgress().Yield();
}

// Both propagations walk the callee lists depth first, each list in order, as a recursion would;
// the pending procedures sit on a stack of their own, so call chains of any depth fit.
struct Frame {
    int32_t procNr;
    int32_t value;  // the state given to the callees
    size_t next;    // position in the callee list
};

// Walks the callees of root depth first. valueOf(procNr) is the state a procedure gives its
// callees; mark(state, value) answers whether a callee in that state takes the value (and is
// entered in turn).
template <typename ValueOf, typename Mark>
void PropagateToCallees(int32_t rootNr, const DeadCodeServices& services, ValueOf valueOf, Mark mark) {
    // A root that calls nothing (every library procedure) gives nothing: no stack is made for it.
    if (Procs()[rootNr].Callees.empty()) return;
    std::vector<Frame> stack;
    auto enter = [&](int32_t procNr) {
        YieldTo(services);
        stack.push_back({procNr, valueOf(procNr), 0});
    };
    enter(rootNr);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const std::vector<int32_t>& callees = Procs()[frame.procNr].Callees;
        if (frame.next >= callees.size()) {
            stack.pop_back();
            continue;
        }
        const int32_t calleeNr = callees[frame.next++];
        if (!Procs().IsValid(calleeNr)) continue;
        int8_t& state = Procs()[calleeNr].Dead;
        if (!mark(state, frame.value)) continue;
        state = frame.value;
        enter(calleeNr);
    }
}

// Makes what the procedure calls live: 6 when the procedure is live only through a directive,
// else 2, which overrides 5 and 6 on the way.
void MarkCalleesLive(int32_t rootNr, const DeadCodeServices& services) {
    PropagateToCallees(
        rootNr, services,
        [](int32_t procNr) {
            const int32_t state = Procs()[procNr].Dead;
            const bool throughDirective = state == kUsedByDirective || state == kLiveThroughDirective;
            return throughDirective ? kLiveThroughDirective : kLive;
        },
        [](int32_t state, int32_t value) {
            if (state == kLive || state == value) return false;
            return !((state == kUsedByDirective || state == kLiveThroughDirective) && value != kLive);
        });
}

// Everything dead that an exposed procedure calls may still run when another program calls it.
void MarkCalleesMayExecute(int32_t rootNr, const DeadCodeServices& services) {
    PropagateToCallees(
        rootNr, services, [](int32_t) { return kMayExecute; },
        [](int32_t state, int32_t) {
            return IsDead(state, false) && state != kMayExecuteCallersDead && state != kMayExecute;
        });
}

bool IsParsedFile(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

// The procedure overrides one whose code was not analysed.
bool OverridesOutside(int32_t procNr) {
    std::unordered_set<int32_t> passed{procNr};
    int32_t baseNr = ProcInfo(procNr).FindOverridesBase(0);
    while (baseNr != 0 && ProcInfo(baseNr).IsOverrides() && passed.insert(baseNr).second)
        baseNr = ProcInfo(baseNr).FindOverridesBase(0);
    if (baseNr == 0) return true;
    const int32_t logNr = Procs()[baseNr].LogModuleNr;
    return !LogModules().IsValid(logNr) || LogModules()[logNr].SourceState != 2;
}

// Names compare without regard to case and without a lowered copy: every procedure is asked.
bool IsKeyEventName(std::u16string_view name) {
    static constexpr std::u16string_view kNames[] = {
        u"form_keyup",           u"form_keydown",          u"form_keypress",        u"userdocument_keyup",
        u"userdocument_keydown", u"userdocument_keypress", u"usercontrol_keyup",    u"usercontrol_keydown",
        u"usercontrol_keypress", u"propertypage_keyup",    u"propertypage_keydown", u"propertypage_keypress"};
    for (const std::u16string_view keyEvent : kNames)
        if (TextView::EqualsNoCase(name, keyEvent)) return true;
    return false;
}

// Without KeyPreview the form never sees a key while a control of it has the focus. The first
// control of a file is the form itself.
bool KeysGoToControls(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    if (file.KeyPreview || file.FirstCtrlNr == 0) return false;
    for (int32_t ctrlNr = file.FirstCtrlNr + 1; ctrlNr <= file.LastCtrlNr; ++ctrlNr)
        if (CtrlMod::CanGetFocus(ctrlNr)) return true;
    return false;
}

void SetEarlyStates() {
    ProcTable& procs = Procs();
    for (ProcRecord& proc : procs)
        if (proc.IsImplementation) proc.Dead = kImplementsInterface;
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        ProcRecord& proc = procs[procNr];
        if (proc.Dead != kNotJudged || !ModifierLetters::Has(proc.Modifiers, ModifierLetters::Overrides))
            continue;
        const bool inStructure = LogModules().IsValid(proc.LogModuleNr) &&
                                 LogModules()[proc.LogModuleNr].Kind == ModuleKind::Structure;
        if (inStructure && ProcModule::IsFinalizer(procNr))
            proc.Dead = kStructureFinalize;
        else if (OverridesOutside(procNr))
            proc.Dead = kOverridesOutside;
    }
    for (ProcRecord& proc : procs) {
        const bool accessor = proc.PropertyKind == PropertyKind::Get ||
                              proc.PropertyKind == PropertyKind::Let ||
                              proc.PropertyKind == PropertyKind::Set;
        if (proc.Dead == kNotJudged && Files().IsValid(proc.FileNr) &&
            Files()[proc.FileNr].Kind == FileKind::UserControl && proc.Scope == ScopeLevel::Public &&
            accessor)
            proc.Dead = kUserControlProperty;
    }
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr)
        if (ProcModule::IsDefaultMember(procNr)) procs[procNr].Dead = kDefaultMember;
    for (const LogModuleRecord& module : LogModules())
        if (Idents().IsValid(module.DefaultMemberIdent))
            Idents()[module.DefaultMemberIdent].LivenessState = kDefaultMember;
    // Whether a logical module is an attribute class, asked once per module: 0 not yet, 1 no, 2 yes.
    std::vector<uint8_t> attributeClass(static_cast<size_t>(LogModules().Count()) + 1, 0);
    for (ProcRecord& proc : procs) {
        if (!LogModules().IsValid(proc.LogModuleNr)) continue;
        uint8_t& known = attributeClass[static_cast<size_t>(proc.LogModuleNr)];
        if (known == 0) known = modLogModule::IsAttributeClass(proc.LogModuleNr) ? 2 : 1;
        if (known == 1) continue;
        if (proc.PropertyKind != PropertyKind::None || proc.Role == ProcRole::Constructor)
            proc.Dead = kAttributeClassMember;
    }
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        ProcRecord& proc = procs[procNr];
        if (IsKeyEventName(proc.Name)) {
            if (KeysGoToControls(proc.FileNr)) proc.Dead = kKeyPreviewOff;
        } else if (TextView::EqualsNoCase(proc.Name, u"initializecomponent") &&
                   LogModules().IsValid(proc.LogModuleNr) &&
                   LogModules()[proc.LogModuleNr].DesignerGenerated) {
            proc.Dead = kRunBySystem;
        }
        if (proc.CalledAtModuleLevel) proc.Dead = kLive;
        if (proc.IsExtensionMethod && !ProcInfo(procNr).ExtensionMethodFor())
            proc.Dead = kExtensionOfUnknownType;
    }
}

// A handler of an event that code outside the analysis raises: a form's or control's own events,
// the host's, a library's.
bool HandlesOutsideEvent(const ProcRecord& proc) {
    if (proc.HandledEventNr != 0)
        return Procs().IsValid(proc.HandledEventNr) && !IsParsedFile(Procs()[proc.HandledEventNr].FileNr);
    const bool classic =
        Files().IsValid(proc.FileNr) && Files()[proc.FileNr].VBVersion <= VBVersionCode::VBA7;
    return classic || proc.HandlesCount > 0;
}

// Gives a root its state; returns True when the propagation starts from it.
bool SeedRoot(int32_t procNr) {
    ProcRecord& proc = Procs()[procNr];
    const int32_t state = proc.Dead;
    bool root = false;
    if (state == kNotJudged || state == kKeyPreviewOff || state == kStructureFinalize) {
        if (ProcInfo(procNr).IsStartUpProc()) {
            proc.Dead = kRunBySystem;
            root = true;
        } else if (state == kNotJudged) {
            if (proc.Role == ProcRole::SharedConstructor || proc.Role == ProcRole::Finalizer ||
                proc.IsOperator) {
                proc.Dead = kRunBySystem;
                root = true;
            } else if (proc.Role == ProcRole::Constructor) {
                // A constructor that needs arguments runs only when some code creates the object so.
                if (ProcInfo(procNr).CallParamsRequired(false) == 0) {
                    proc.Dead = kRunBySystem;
                    root = true;
                }
            } else if ((proc.IsEventHandler || proc.CustomEventPart != CustomEventPart::None) &&
                       HandlesOutsideEvent(proc)) {
                proc.Dead = kHandlerOfOutsideEvent;
                root = true;
            }
        }
    } else if (state == kLive) {
        // Already expanded by the root that reached it; code at module level runs by itself, so
        // what such a procedure calls runs too.
        root = proc.CalledAtModuleLevel;
    } else {
        root = true;
    }
    if (proc.DirectiveDead == kUsedByDirective) {
        proc.Dead = kUsedByDirective;
        root = true;
    }
    return root;
}

void SetFinalStates() {
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        ProcRecord& proc = Procs()[procNr];
        if (proc.IsDeclarations)
            proc.Dead = kDeclarations;
        else if (proc.DirectiveDead == kUsedByDirective)
            proc.Dead = kUsedByDirective;
        else if (proc.Dead == kNotJudged)
            proc.Dead = proc.CallerCount < 1 ? kDead : kCallersAllDead;
        if (proc.Dead == kDead && ProcInfo(procNr).IsImplemented()) proc.Dead = kImplementedNotExecuted;
    }
}

// What the overload pass asks of the procedures, none of which it changes: the procedures of a
// name in a module (a walk of the module's list, and its bases', that every dead member of a
// group made again) and each procedure's argument counts (asked again for every pair).
class OverloadFacts {
  public:
    OverloadFacts() : counts_(static_cast<size_t>(Procs().Count()) + 1) {}

    // The procedures GetProcInfos gives for the name, in its order.
    const std::vector<int32_t>& Group(int32_t logModuleNr, bool inherited, std::u16string_view name) {
        // Names compare without regard to case unit by unit, as the lowered texts do.
        std::u16string key = CaseFold::LowerText(name);
        key.push_back(inherited ? u'1' : u'0');
        key.push_back(static_cast<char16_t>(static_cast<uint32_t>(logModuleNr) >> 16));
        key.push_back(static_cast<char16_t>(static_cast<uint32_t>(logModuleNr) & 0xFFFF));
        const auto [found, added] = groups_.try_emplace(std::move(key));
        if (added)
            for (const ProcInfo& other : LogModInfo(logModuleNr).GetProcInfos(inherited, name))
                found->second.push_back(other.Nr());
        return found->second;
    }
    // CallParamsRequired(true) less the extended object, and CallParamsAllowed.
    int32_t Required(int32_t procNr) { return Counts(procNr).required; }
    int32_t Allowed(int32_t procNr) { return Counts(procNr).allowed; }

  private:
    struct ArgumentCounts {
        bool known = false;
        int32_t required = 0, allowed = 0;
    };
    const ArgumentCounts& Counts(int32_t procNr) {
        ArgumentCounts& counts = counts_[static_cast<size_t>(procNr)];
        if (!counts.known) {
            const ProcInfo info(procNr);
            counts.required = info.CallParamsRequired(true) - (Procs()[procNr].IsExtensionMethod ? 1 : 0);
            counts.allowed = info.CallParamsAllowed();
            counts.known = true;
        }
        return counts;
    }
    std::unordered_map<std::u16string, std::vector<int32_t>> groups_;
    std::vector<ArgumentCounts> counts_;
};

// Q accepts every argument count that P accepts, and plays the same part.
bool IsCompatibleOverload(const ProcRecord& p, int32_t pNr, int32_t qNr, OverloadFacts& facts) {
    const ProcRecord& q = Procs()[qNr];
    if (facts.Required(qNr) > facts.Required(pNr) || facts.Allowed(qNr) < facts.Allowed(pNr)) return false;
    if (q.PropertyKind == PropertyKind::Get || q.PropertyKind == PropertyKind::Set)
        return q.PropertyKind == p.PropertyKind;
    return q.Role == p.Role;
}

void SetOverloadStates() {
    OverloadFacts facts;
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        if (!(proc.IsOverloaded || proc.IsExtensionTarget) || !IsDead(proc.Dead, false)) continue;
        if (!LogModules().IsValid(proc.LogModuleNr)) continue;
        const bool constructor =
            proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor;
        std::vector<int32_t> group{procNr};
        for (const int32_t other : facts.Group(proc.LogModuleNr, !constructor, proc.Name))
            if (other != procNr && IsCompatibleOverload(proc, procNr, other, facts)) group.push_back(other);
        bool someLive = false;
        for (size_t i = 1; i < group.size(); ++i)
            someLive = someLive || !IsDead(Procs()[group[i]].Dead, false);
        if (!someLive) continue;
        for (const int32_t memberNr : group)
            if (IsDead(Procs()[memberNr].Dead, false)) Procs()[memberNr].Dead = kDeadOverload;
    }
}

void SetEventStates() {
    // By procedure number: only the procedures of the table are asked.
    ProcTable& procs = Procs();
    std::vector<bool> handledOrTargeted(static_cast<size_t>(procs.Count()) + 1, false);
    auto mark = [&](int32_t procNr) {
        if (procs.IsValid(procNr)) handledOrTargeted[static_cast<size_t>(procNr)] = true;
    };
    for (const ProcRecord& proc : procs)
        if (proc.HandledEventNr != 0) mark(proc.HandledEventNr);
    const XRefTable& refs = XRefs();
    refs.ForEach([&](int32_t, const XRefRecord& ref) {
        if (ref.TargetKind == 5) mark(ref.TargetNr);
    });
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        ProcRecord& proc = procs[procNr];
        if (!proc.IsEvent && proc.CustomEventPart == CustomEventPart::None) continue;
        if ((proc.Dead == kNotJudged || proc.Dead == kDead) && handledOrTargeted[static_cast<size_t>(procNr)])
            proc.Dead = kEventNotRaised;
    }
}

void SetExposedStates(const DeadCodeServices& services, ExposureMemo& exposedScopes) {
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        int8_t& state = Procs()[procNr].Dead;
        // Only these states change: the exposure of the others need not be asked.
        if (state != kDead && state != kImplementedNotExecuted && state != kCallersAllDead &&
            state != kMayExecute)
            continue;
        const ProcRecord& proc = Procs()[procNr];
        if (!exposedScopes.IsExposed(proc.VBModuleNr, proc.Scope) && !VBARoutines::IsVBAMacro(procNr))
            continue;
        if (state == kDead || state == kImplementedNotExecuted) {
            state = kDeadButExposed;
            MarkCalleesMayExecute(procNr, services);
        } else if (state == kCallersAllDead) {
            state = kMayExecuteCallersDead;
            MarkCalleesMayExecute(procNr, services);
        } else if (state == kMayExecute) {
            state = kMayExecuteCallersDead;
        }
    }
}

}  // namespace

void MarkTypesUsedByAPI() {
    auto mark = [](int32_t refKind, int32_t refNr) {
        if (refKind == static_cast<int32_t>(TypeRefKind::LogModule))
            modLogModule::MarkUsedInInterface(refNr);
        else if (refKind == static_cast<int32_t>(TypeRefKind::Struct))
            StructMod::MarkUsedInInterface(refNr);
    };
    for (const ProcRecord& proc : Procs()) {
        if (!proc.IsDeclare && !proc.IsDllImport && !proc.IsCallback) continue;
        if (proc.FirstParamNr != 0)
            for (int32_t paramNr = proc.FirstParamNr; paramNr <= proc.LastParamNr; ++paramNr)
                if (LocalIdents().IsValid(paramNr))
                    mark(LocalIdents()[paramNr].TypeRefKind, LocalIdents()[paramNr].TypeRefNr);
        mark(static_cast<int32_t>(proc.ReturnRefKind), proc.ReturnRefNr);
    }
}

ExposureMemo ExposedScopes() {
    return ExposureMemo([](int32_t vbModuleNr, ScopeLevel scope) {
        return ViewServices::Get().IsExposedScope(0, vbModuleNr, scope);
    });
}

void SetProcedureStates(const DeadCodeServices& services, ExposureMemo& exposedScopes) {
    ProcTable& procs = Procs();
    if (services.IsProblemHiddenByDirective)
        for (ProcRecord& proc : procs)
            if (services.IsProblemHiddenByDirective(Rules::DeadProcedure, proc.FileNr, proc.DeclLine))
                proc.DirectiveDead = kUsedByDirective;
    SetEarlyStates();
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr)
        if (SeedRoot(procNr)) MarkCalleesLive(procNr, services);
    YieldTo(services);
    SetFinalStates();
    SetOverloadStates();
    SetEventStates();
    SetExposedStates(services, exposedScopes);
}

void DetectDeadCode(const DeadCodeServices& services) {
    // Every procedure is asked whether it starts its project; no step here changes that.
    const StartUpProcIndex startUps;
    // The procedures and the module-level identifiers ask about the same modules and scopes.
    ExposureMemo exposedScopes = ExposedScopes();
    YieldTo(services);
    MarkTypesUsedByAPI();
    YieldTo(services);
    SetProcedureStates(services, exposedScopes);
    YieldTo(services);
    SetGlobalIdentStates(services, exposedScopes);
    YieldTo(services);
    SetLocalIdentStates(services);
    YieldTo(services);
    SetStructStates(services);
    YieldTo(services);
    SetModuleStates();
    YieldTo(services);
    SetFileStates();
    YieldTo(services);
}

}  // namespace codrovan::DeadCode
