// The passes of the detection after the procedures: module-level identifiers, parameters and
// locals, records and enums with their entries, logical modules and files. They rely on the
// procedure states: whether the readers and writers of an element are dead decides whether the
// element counts as used.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "passes/deadcode/DeadCode.h"
#include "phase2/resolution/VBARoutines.h"
#include "phase2/semantics/COMSupport.h"
#include "phase2/semantics/Scope.h"
#include "tables/ExposureMemo.h"
#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/ReadWriteInfo.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"

namespace codrovan::DeadCode {

using namespace States;

namespace {

// The callback is optional: an empty std::function counts as "not hidden" here, where calling it
// would throw std::bad_function_call.
bool HiddenByDirective(const DeadCodeServices& services, int32_t rule, int32_t fileNr, int32_t lineNr) {
    return services.IsProblemHiddenByDirective && services.IsProblemHiddenByDirective(rule, fileNr, lineNr);
}

// The refinement compares levels as numbers: 1 leads to an exposed state, 2 to a plain dead one.
// Renumbering the enum would silently change which states come out.
int32_t Level(ReadWriteDeadLevel level) {
    return static_cast<int32_t>(level);
}

// The logical module of a physical module; 0 when there is none.
int32_t LogModuleOf(int32_t vbModuleNr) {
    return VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
}

// A number that the table does not hold answers false, so callers can pass the 0 of a missing
// module without a check of their own.
bool IsModuleOfKind(int32_t logModuleNr, ModuleKind kind) {
    return LogModules().IsValid(logModuleNr) && LogModules()[logModuleNr].Kind == kind;
}

// An invalid file number gives FileKind::None, which equals none of the kinds the callers compare
// with, so their tests simply fail.
FileKind KindOfFile(int32_t fileNr) {
    return Files().IsValid(fileNr) ? Files()[fileNr].Kind : FileKind::None;
}

}  // namespace

int32_t RefineByDeadUsers(int32_t state, const ReadWriteInfo* info) {
    // A dead element has no users whose state could matter, so it returns before any list is
    // examined.
    if (info == nullptr || state == kDead) return state;
    // Both levels are computed on demand, because each call looks through a list of users: the
    // written-only case never asks for the readers, the read-only case never for the writers.
    auto readers = [&] { return Level(info->ReadersDead()); };
    auto writers = [&] { return Level(info->WritersDead()); };
    switch (state) {
        case kWrittenOnly: {
            const int32_t w = writers();
            return w == 1 ? kNotReadWritersDeadExposed : w == 2 ? kNotReadWritersDead : state;
        }
        case kReadOnly: {
            const int32_t r = readers();
            return r == 1 ? kNotWrittenReadersDeadExposed : r == 2 ? kNotWrittenReadersDead : state;
        }
        // Both sides count here. Reader level 2 with writer level 2 gives kUsersDead, and with
        // writer level 1 only kUsersDeadExposed. Reader level 2 with writer level 0 leaves the
        // state as it came, since a living writer remains.
        case kNoValueGiven: {
            const int32_t r = readers();
            if (r == 3) return state;
            const int32_t w = writers();
            if (r == 0) return w == 1 ? kWritersDeadExposed : w == 2 ? kWritersDead : state;
            if (r == 1) return w == 1 || w == 2 ? kUsersDeadExposed : state;
            return w == 1 ? kUsersDeadExposed : w == 2 ? kUsersDead : state;
        }
        // Live, not judged and all remaining states come here. For kNotJudged, reader level 2
        // gives kReadersDead at writer level 0, kUsersDeadExposed at level 1 and kUsersDead at
        // level 2. As soon as one of the two sides is only exposed-dead, the pair gets the weaker,
        // exposed form.
        default: {
            const int32_t r = readers();
            const int32_t w = writers();
            switch (r) {
                case 0:
                    return w == 1 ? kWritersDeadExposed : w == 2 ? kWritersDead : state;
                case 1:
                    return w == 0 ? kReadersDeadExposed : kUsersDeadExposed;
                case 2:
                    return w == 0 ? kReadersDead : w == 1 ? kUsersDeadExposed : kUsersDead;
                // With any other reader level the readers have no say, and the writers alone
                // decide.
                default:
                    return w == 1 ? kUsersDeadExposed : w == 2 ? kUsersDead : state;
            }
        }
    }
}

// States that are already exposed fall through to the default, so applying the function twice
// gives the same result as applying it once.
int32_t MakeExposedState(int32_t state) {
    switch (state) {
        case kDead:
            return kDeadButExposed;
        case kWrittenOnly:
        case kReadOnly:
        case kNoValueGiven:
        case kUsersDead:
        case kReadersDead:
        case kWritersDead:
        case kNotWrittenReadersDead:
        case kNotReadWritersDead:
            // This relies on the numbering: the exposed form of each state listed here is the next
            // number, as 40 to 41. The dead state has its own case because its exposed form is not
            // its neighbour.
            return state + 1;
        default:
            return state;
    }
}

// Works from the cheapest evidence to the dearest: directive, marks set before, plain counts, and
// only then the type. It returns the state without storing it, so SetSignatureParameterStates can
// ask about a parameter of another procedure without changing that parameter's state.
int32_t GetIdentState(IdentRecord& entry, const DeadCodeServices& services) {
    const bool isParam = entry.Passing != PassingMode::None;
    const int32_t rule = entry.IsConst ? Rules::DeadConstant
                         : isParam     ? Rules::DeadParameter
                                       : Rules::DeadVariable;
    if (HiddenByDirective(services, rule, entry.FileNr, entry.LineNr)) {
        entry.DirectiveDead = kUsedByDirective;
        return kUsedByDirective;
    }
    // These two marks arrive in the entry's own state. The caller must therefore store its result
    // only after this call, not reset the field before it.
    if (entry.LivenessState == kLibraryItem || entry.LivenessState == kDefaultMember) return kNotJudged;

    // r counts reads, w writes, and v the writes that really give a value, so w can be above 0
    // while v is 0.
    const int32_t r = entry.ReadCount, w = entry.WriteCount, v = entry.RealWriteCount;
    // Never read nor written is dead whatever the type: the type question reads much more.
    if (r == 0 && w == 0) return kDead;
    // Read and given a value, or a parameter that is read: not judged whatever the type, as every
    // case below says, and most variables are such; the type question is asked for the others.
    if (r > 0 && (isParam || (w > 0 && v > 0))) return RefineByDeadUsers(kNotJudged, entry.RWInfo.get());
    const PassingMode p = entry.Passing;
    const bool c = entry.IsConst;
    // What is written to a by-reference parameter reaches the caller's variable, so such a
    // parameter may be useful even when the procedure never reads it.
    const bool byRef = p == PassingMode::ByRef || p == PassingMode::ByRefByDefault;
    const Objectness o = IdentMod::GetObjectness(entry);
    // A record variable that a With statement names is used through its fields.
    const bool withRecord = o == Objectness::ClassicRecord && entry.UsedAsWithObject;
    int32_t state = kNotJudged;
    switch (o) {
        // Without a known type, one read or write is enough to leave the identifier unjudged.
        case Objectness::Unknown:
            state = r + w > 0 ? kNotJudged : kDead;
            break;
        // With r = 2, w = 1, v = 0 a variable gets kNoValueGiven, with r = 0, w = 1, v = 0
        // kWrittenOnly, and with r = 2, w = 0 kReadOnly. One real assignment makes it not judged,
        // even if it is never read.
        case Objectness::ObjectReference:
            if (r + w == 0)
                state = kDead;
            else if (w > 0 || isParam)
                state = v > 0 || isParam ? kNotJudged : r > 0 ? kNoValueGiven : kWrittenOnly;
            else
                state = kReadOnly;
            break;
        // A .NET structure has a usable default value, so reading it without any assignment is no
        // finding, unlike for an object reference.
        case Objectness::NetStructure:
            if (r > 0)
                state = kNotJudged;
            else if (w > 0)
                state = byRef ? kNotJudged : kWrittenOnly;
            else
                state = kDead;
            break;
        // Plain values and classic records. A variable with r = 3, w = 0 gets kReadOnly, with r =
        // 3, w = 2, v = 0 kNoValueGiven, and with r = 0, w = 2, v = 2 kWrittenOnly. A constant
        // with r = 3, w = 0 is not judged, because its value comes from the declaration.
        default:
            if (r + w == 0)
                state = kDead;
            else if (w == 0 && !c && !isParam)
                state = withRecord ? kNotJudged : kReadOnly;
            else if (v == 0 && !c && !isParam)
                state = withRecord ? kNotJudged : r > 0 ? kNoValueGiven : kWrittenOnly;
            else if (r > 0)
                state = kNotJudged;
            else
                state = byRef ? kNotJudged : kWrittenOnly;
            break;
    }
    return RefineByDeadUsers(state, entry.RWInfo.get());
}

// Needs the finished procedure states, because GetIdentState asks how dead the readers and writers
// are. For an identifier found dead, the first matching reason in the chain below replaces or
// softens the state.
void SetGlobalIdentStates(const DeadCodeServices& services, ExposureMemo& exposedScopes) {
    IdentTable& idents = Idents();
    for (int32_t identNr = 1; identNr <= idents.Count(); ++identNr) {
        IdentRecord& entry = idents[identNr];
        entry.LivenessState = GetIdentState(entry, services);
        // Used identifiers stop here, so the tests below, some of which walk projects or modules,
        // run only for the dead ones.
        if (!IsDead(entry.LivenessState, true)) continue;
        const int32_t logNr = LogModuleOf(entry.VBModuleNr);
        // The comparison depends on the order of ScopeLevel: every level from Protected upwards
        // qualifies. Constants are left out, as a constant cannot serve as a property that a
        // designer sets.
        if (!entry.IsConst && entry.Scope >= ScopeLevel::Protected &&
            KindOfFile(entry.FileNr) == FileKind::UserControl) {
            entry.LivenessState = kUserControlProperty;
        } else if (entry.Scope == ScopeLevel::Public &&
                   !ModifierLetters::Has(entry.ModifierLetters, ModifierLetters::Shared) &&
                   LogModules().IsValid(logNr) && modLogModule::IsAttributeClass(logNr)) {
            // Public instance fields of a .NET attribute class can be set as named arguments where
            // the attribute is applied, so missing references do not prove them useless.
            entry.LivenessState = kAttributeClassMember;
        } else if (LogModules().IsValid(logNr) && LogModules()[logNr].UsedInAPIInterface) {
            // The module's mark must be set before this pass; MarkTypesUsedByAPI therefore runs
            // earlier. Such a member is needed for the layout or signature that the API expects.
            entry.LivenessState = kRequiredByAPI;
        } else if (exposedScopes.IsExposed(entry.VBModuleNr, entry.Scope) ||
                   (IsModuleOfKind(logNr, ModuleKind::Structure) &&
                    IdentInfo(identNr, false).IsCOMExposed())) {
            // The identifier stays dead but gets the milder form, since code outside the analysis
            // may reach it, through its scope or, for a structure's field, through COM.
            entry.LivenessState = MakeExposedState(entry.LivenessState);
        }
    }
}

namespace {

// A parameter that the procedure does not use, though its signature is given by an event, an
// interface, a base class or a caller outside the code.
int32_t UnusedParameterState(int32_t procNr, int32_t localNr, int32_t state) {
    const ProcRecord& proc = Procs()[procNr];
    // The value of a Property Let or Set is its last parameter, which the syntax requires: an
    // accessor may take the assignment as a signal and ignore the value.
    const ProcKind kind = ProcModule::GetProcKind(procNr);
    // Only the last parameter is spared. In a Property Let with an index and a value, an unused
    // index is still judged by the tests below.
    if ((kind == ProcKind::PropertyLet || kind == ProcKind::PropertySet) && localNr == proc.LastParamNr)
        return kNotJudged;
    // The first match wins, so an event handler that also overrides something is reported as a
    // handler. The flags stored on the record are tested before the ProcInfo questions.
    if (proc.IsEventHandler) return kUnusedEventParameter;
    if (proc.IsImplementation) return kUnusedImplementsParameter;
    if (ModifierLetters::Has(proc.Modifiers, ModifierLetters::Overrides)) return kUnusedOverridesParameter;
    const ProcInfo info(procNr);
    // An interface member keeps its raw state, because SetSignatureParameterStates later needs to
    // see it as dead in order to judge it through the implementors.
    if (info.IsInterface()) return state;
    if (proc.IsCallback) return kUnusedCallbackParameter;
    if (info.IsEventHandler() >= 1) return kUnusedEventParameter;
    // In a procedure without body lines no parameter can be used, so the state points to the empty
    // procedure instead of to each parameter.
    if (ProcModule::CountBodyLines(procNr) == 0) return kProcedureEmpty;
    return state;
}

int32_t LocalIdentState(int32_t localNr, const DeadCodeServices& services) {
    IdentRecord& entry = LocalIdents()[localNr];
    // Identifiers of binary files are not judged, whatever their counts say.
    if (Files().IsValid(entry.FileNr) && Files()[entry.FileNr].IsBinary) return kNotJudged;
    // A local without a valid procedure keeps the state it had, as none of the tests below could
    // be answered.
    if (!Procs().IsValid(entry.ProcNr)) return entry.LivenessState;
    const int32_t procNr = entry.ProcNr;
    const ProcRecord& proc = Procs()[procNr];
    // The first parameter of an extension method is the object it is called on. The language
    // demands it, so it is live even when the body ignores it.
    if (proc.IsExtensionMethod && localNr == proc.FirstParamNr) return kLive;
    // A signature without a body of its own: judged through the handlers, implementors and
    // overrides below.
    const bool inInterface =
        VBModules().IsValid(proc.VBModuleNr) && VBModules()[proc.VBModuleNr].Kind == ModuleKind::Interface;
    // With callees the parameter is provisionally dead and SetSignatureParameterStates may revive
    // it. With none it is live at once, and that later step leaves it so.
    if (proc.IsEvent || inInterface || ModifierLetters::Has(proc.Modifiers, ModifierLetters::MustOverride))
        return proc.Callees.empty() ? kLive : kDead;
    // The parameters of a procedure without a body here, or of a DLL import, describe code that
    // lies elsewhere, so counting their uses would say nothing.
    if (!ProcModule::HasBody(procNr) || proc.IsDllImport) return kLive;
    const int32_t state = GetIdentState(entry, services);
    // Only these three unrefined states lead to a signature reason. A parameter whose users are
    // merely dead keeps its refined state.
    const bool unused = state == kDead || state == kWrittenOnly || state == kReadOnly;
    if (unused && entry.Passing != PassingMode::None) return UnusedParameterState(procNr, localNr, state);
    return state;
}

// The procedures whose parameters stand for the procedure's own: the handlers of an event, the
// implementors of an interface member, the overrides of an overridden procedure.
std::vector<int32_t> RelatedProcedures(int32_t procNr, bool& isSignature) {
    // isSignature tells two empty results apart: a signature that nobody handles, implements or
    // overrides is still judged, while an ordinary procedure is left alone.
    const ProcRecord& proc = Procs()[procNr];
    isSignature = true;
    if (proc.IsEvent) return ProcModule::GetCallees(procNr, true, true);
    const ProcInfo info(procNr);
    if (info.IsInterface()) return info.FindImplementors(true);
    if (proc.IsOverridden) {
        std::vector<int32_t> overrides;
        for (const ProcInfo& other : info.FindOverrides(proc.LogModuleNr)) overrides.push_back(other.Nr());
        return overrides;
    }
    isSignature = false;
    return {};
}

// The parameter at a position (from 0) of a procedure; 0 when it has none there.
int32_t ParameterAt(int32_t procNr, int32_t position) {
    if (!Procs().IsValid(procNr)) return 0;
    const ProcRecord& proc = Procs()[procNr];
    if (proc.FirstParamNr == 0) return 0;
    // The parameters of a procedure have consecutive numbers. With FirstParamNr 40 and LastParamNr
    // 42, position 2 gives 42 and position 3 gives 0.
    const int32_t paramNr = proc.FirstParamNr + position;
    if (paramNr > proc.LastParamNr || !LocalIdents().IsValid(paramNr)) return 0;
    return paramNr;
}

// Matches parameters by position, not by name, since an implementor or handler may name them
// differently.
void SetSignatureParameterStates(int32_t procNr, const DeadCodeServices& services) {
    const ProcRecord& proc = Procs()[procNr];
    bool isSignature = false;
    const std::vector<int32_t> related = RelatedProcedures(procNr, isSignature);
    if (!isSignature) return;
    const bool exposed = ProcInfo(procNr).IsExposed();
    for (int32_t position = 0; proc.FirstParamNr + position <= proc.LastParamNr; ++position) {
        const int32_t paramNr = ParameterAt(procNr, position);
        if (paramNr == 0) continue;
        int32_t& state = LocalIdents()[paramNr].LivenessState;
        // Only a dead parameter is reconsidered, so this step can revive a parameter but cannot
        // make a used one dead.
        if (IsDead(state, false)) {
            bool used = false, writtenOnly = false;
            for (const int32_t relatedNr : related) {
                const int32_t relatedParamNr = ParameterAt(relatedNr, position);
                if (relatedParamNr == 0) continue;
                // The related parameter is judged afresh from its counts. Its stored state may
                // already be a reason such as kUnusedEventParameter, which no longer tells whether
                // the parameter is written.
                const int32_t relatedState = GetIdentState(LocalIdents()[relatedParamNr], services);
                used = used || relatedState == kNotJudged || relatedState == kLive ||
                       relatedState == kUsedByDirective || relatedState == kLibraryItem;
                writtenOnly = writtenOnly || relatedState == kWrittenOnly;
            }
            // One related procedure that uses the parameter is enough for kLive. If none does but
            // one writes it, a dead parameter becomes kWrittenOnly; if all ignore it, it stays
            // dead.
            if (used)
                state = kLive;
            else if (state == kDead && writtenOnly)
                state = kWrittenOnly;
        }
        // This stands outside the test above so that it works on the final result, after the
        // related procedures have had their say.
        if (exposed && (state == kDead || state == kWrittenOnly)) state = MakeExposedState(state);
    }
}

}  // namespace

void SetLocalIdentStates(const DeadCodeServices& services) {
    // The parameters of each interface member are judged through its implementors.
    const ImplementorIndexScope implementors;
    // This loop must finish before the next one starts. It stores a state in every local, and
    // would overwrite the signature states that the second loop sets.
    for (int32_t localNr = 1; localNr <= LocalIdents().Count(); ++localNr)
        LocalIdents()[localNr].LivenessState = LocalIdentState(localNr, services);
    for (int32_t procNr = 1; procNr <= Procs().Count(); ++procNr) {
        const ProcRecord& proc = Procs()[procNr];
        // Procedures without parameters, whose first number is 0 or whose last lies before the
        // first, have nothing to match.
        if (proc.FirstParamNr == 0 || proc.LastParamNr < proc.FirstParamNr) continue;
        if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) continue;
        SetSignatureParameterStates(procNr, services);
    }
}

namespace {

// How far an entry's state keeps its record alive: 0 dead, 1 users dead, 2 users dead but
// exposed, 3 live.
int32_t EntryRank(int32_t state) {
    switch (state) {
        case kDead:
        case kDeadButExposed:
        case kWrittenOnlyExposed:
        case kReadOnlyExposed:
            return 0;
        case kUsersDead:
        case kReadersDead:
        case kWritersDead:
        case kNotWrittenReadersDead:
        case kNotReadWritersDead:
            return 1;
        case kUsersDeadExposed:
        case kReadersDeadExposed:
        case kWritersDeadExposed:
        case kNotWrittenReadersDeadExposed:
        case kNotReadWritersDeadExposed:
            return 2;
        // Every state not listed keeps the record alive, so a newly added dead state has to be
        // given its rank above.
        default:
            return 3;
    }
}

// The state of a field or member judged by its reads and writes.
int32_t EntryState(const StructRecord& record, const StructEntry& entry, bool exposed) {
    const int32_t r = entry.ReadCount, w = entry.WriteCount, v = entry.RealWriteCount;
    const ReadWriteInfo* info = entry.RWInfo.get();
    // Read and given a value, for example r = 1 and v = 1: the field is used, and only dead
    // readers or writers can still lower its state.
    if (r > 0 && v > 0) return RefineByDeadUsers(kLive, info);
    // The stored state is the fallback for the cases that no branch below decides, such as a read
    // and written field of unknown type.
    int32_t state = entry.LivenessState;
    if (v == 0 && r > 0 && w > 0) {
        // The type is looked up only for fields that are read and written but never given a real
        // value, the one case whose answer depends on it.
        const Objectness o = ViewServices::Get().GetObjectness(static_cast<TypeRefKind>(entry.TypeRefKind),
                                                               entry.TypeRefNr, TextView::Lower(entry.Text),
                                                               FileModule::GetVBVersion(record.FileNr));
        // A classic record is filled through its own fields, so a missing value for the whole is
        // no finding; with an unknown type nothing can be concluded.
        if (o != Objectness::Unknown && o != Objectness::ClassicRecord) state = kNoValueGiven;
    } else if (r == 0) {
        state = w == 0 ? kDead : kWrittenOnly;
    } else if (record.Kind == StructKind::Enum) {
        // An enum constant gets its value in the declaration, so being read without ever being
        // written is its normal use.
        state = kLive;
    } else if (!ModifierLetters::Has(entry.ModifierLetters, ModifierLetters::New)) {
        // A field declared with New creates its object by itself and is left out here: it can be
        // read without any assignment.
        state = kReadOnly;
    }
    state = RefineByDeadUsers(state, info);
    // Refining comes first because RefineByDeadUsers knows only the plain forms. A written-only
    // field whose writers are dead becomes kNotReadWritersDead and then its exposed form; in the
    // other order it would miss its case.
    return exposed ? MakeExposedState(state) : state;
}

// Judges the entries first and then the record from the most alive of them, so a type whose name
// is hardly mentioned still lives while one of its fields does.
void SetStructState(int32_t structNr, const DeadCodeServices& services) {
    StructRecord& record = Structs()[structNr];
    const bool isEnum = record.Kind == StructKind::Enum;
    if (HiddenByDirective(services, isEnum ? Rules::DeadEnum : Rules::DeadStructure, record.FileNr,
                          record.DeclarationLine))
        record.DirectiveDead = kUsedByDirective;
    const bool exposed = Scope::IsStructExposed(0, structNr);
    // Holds the highest EntryRank seen so far. Entries marked by a directive or required by an API
    // do not raise it.
    int32_t rank = 0;
    for (StructEntry& entry : record.Entries) {
        if (HiddenByDirective(services, isEnum ? Rules::DeadEnumConstant : Rules::DeadTypeField,
                              record.FileNr, entry.LineNr))
            entry.LivenessState = kUsedByDirective;
        // A library record passes its state on to all entries, even over a directive mark set just
        // above.
        if (record.LivenessState == kLibraryItem) {
            entry.LivenessState = kLibraryItem;
        } else if (record.PassedToAPI) {
            // Code outside the analysis reads and writes every field of a record passed to it.
            record.LivenessState = kLive;
            rank = 3;
        } else if (entry.LivenessState == kUsedByDirective) {
        } else if (entry.LivenessState == kWithObjectField) {
            rank = 3;
        } else if (record.UsedInAPIInterface) {
            entry.LivenessState = kRequiredByAPI;
        } else {
            entry.LivenessState = EntryState(record, entry, exposed);
            rank = std::max(rank, EntryRank(entry.LivenessState));
        }
    }
    // A live entry outweighs everything else, including a directive on the record; the directive
    // counts only when no entry keeps the record alive.
    if (rank == 3) {
        record.LivenessState = kLive;
    } else if (record.DirectiveDead == kUsedByDirective) {
        record.LivenessState = kUsedByDirective;
    } else if (record.LivenessState != kLibraryItem) {
        // Uses of the record itself decide first, through their readers and writers. Without any,
        // the entries decide: ranks 0, 1 and 1 give kUsersDead, and a single rank 2 among them
        // gives kUsersDeadExposed.
        if (record.UseCount > 0)
            record.LivenessState = RefineByDeadUsers(kLive, record.RWInfo.get());
        else
            record.LivenessState = rank == 0 ? kDead : rank == 1 ? kUsersDead : kUsersDeadExposed;
        if (exposed) record.LivenessState = MakeExposedState(record.LivenessState);
    }
}

}  // namespace

void SetStructStates(const DeadCodeServices& services) {
    for (int32_t structNr = 1; structNr <= Structs().Count(); ++structNr) {
        // Records of other kinds keep the state they already have.
        const StructKind kind = Structs()[structNr].Kind;
        if (kind == StructKind::Type || kind == StructKind::Enum) SetStructState(structNr, services);
    }
}

namespace {

// The referrer's own module, or one that encloses it: a use from inside does not count.
bool IsOwnOrEnclosing(int32_t logModuleNr, int32_t referrerLogNr) {
    return logModuleNr == referrerLogNr ||
           (LogModules().IsValid(referrerLogNr) && modLogModule::IsNestedIn(logModuleNr, referrerLogNr));
}

// The tables a walk over every reference reads, looked up once for the walk.
struct ReferenceTables {
    // The members are references bound to the global tables, not copies, so the struct is cheap to
    // create and sees changes made during the walk.
    const IdentTable& idents = Idents();
    const StructTable& structs = Structs();
    const ProcTable& procs = Procs();
    const VBModuleTable& vbModules = VBModules();
    const LogModuleTable& modules = LogModules();

    int32_t LogModuleOf(int32_t vbModuleNr) const {
        return vbModules.IsValid(vbModuleNr) ? vbModules[vbModuleNr].LogModule : 0;
    }
};

// The logical module that owns the target of a reference; 0 when none.
int32_t OwnerOfTarget(const XRefRecord& ref, const ReferenceTables& tables) {
    switch (static_cast<TargetKind>(ref.TargetKind)) {
        case TargetKind::Ident:
            return tables.idents.IsValid(ref.TargetNr)
                       ? tables.LogModuleOf(tables.idents[ref.TargetNr].VBModuleNr)
                       : 0;
        case TargetKind::Struct:
            return tables.structs.IsValid(ref.TargetNr)
                       ? tables.LogModuleOf(tables.structs[ref.TargetNr].VBModuleNr)
                       : 0;
        case TargetKind::Proc:
            return tables.procs.IsValid(ref.TargetNr) ? tables.procs[ref.TargetNr].LogModuleNr : 0;
        case TargetKind::LogModule:
            // The owner of a module is its parent, so a reference to a nested type also counts for
            // the module that contains it.
            return tables.modules.IsValid(ref.TargetNr) ? tables.modules[ref.TargetNr].Parent : 0;
        default:
            return 0;
    }
}

int32_t MainFileOf(const LogModuleRecord& module) {
    return VBModules().IsValid(module.MainVBModule) ? VBModules()[module.MainVBModule].File : 0;
}

std::vector<bool> FindUsedModules() {
    LogModuleTable& modules = LogModules();
    // Numbers start at 1, so the list has one slot more than there are modules and slot 0 stays
    // false.
    std::vector<bool> used(static_cast<size_t>(modules.Count()) + 1, false);
    auto markUsed = [&](int32_t logNr) {
        if (modules.IsValid(logNr)) used[static_cast<size_t>(logNr)] = true;
    };
    // A module found used needs no further test: most references name what others named before.
    auto isUsed = [&](int32_t logNr) { return modules.IsValid(logNr) && used[static_cast<size_t>(logNr)]; };
    const XRefTable& refs = XRefs();
    const ReferenceTables tables;
    refs.ForEach([&](int32_t, const XRefRecord& ref) {
        if (ref.TargetKind == static_cast<int32_t>(TargetKind::LogModule) && modules.IsValid(ref.TargetNr)) {
            // Naming an interface in an Implements statement is no use of it.
            if (ref.Kind != static_cast<int32_t>(ReferenceKind::Implements) && !isUsed(ref.TargetNr) &&
                !IsOwnOrEnclosing(ref.TargetNr, tables.LogModuleOf(ref.VBModuleNr)))
                markUsed(ref.TargetNr);
            // Kept apart from the tests above: a module already found used, or created only by its
            // own code, must still get the flag, which ModuleState reads later.
            if (ref.Kind == static_cast<int32_t>(ReferenceKind::InstantiateObject))
                modules[ref.TargetNr].IsInstantiated = true;
        }
        // Members of a standard module can be called without naming the module, so a reference to
        // a member from elsewhere counts as a use of the module. Other kinds do not become used
        // this way.
        const int32_t ownerNr = OwnerOfTarget(ref, tables);
        if (!isUsed(ownerNr) && modules.IsValid(ownerNr) && modules[ownerNr].Kind == ModuleKind::Module &&
            !IsOwnOrEnclosing(ownerNr, tables.LogModuleOf(ref.VBModuleNr)))
            markUsed(ownerNr);
    });
    // A living procedure keeps its standard module in use even if no reference reaches it from
    // outside. This needs the procedure states to be finished.
    for (const ProcRecord& proc : Procs())
        if (!IsDead(proc.Dead, true) && IsModuleOfKind(proc.LogModuleNr, ModuleKind::Module))
            markUsed(proc.LogModuleNr);
    // Comes after the walk because it reads IsInstantiated, which the walk sets. A class that only
    // its own code creates becomes used here.
    for (int32_t logNr = 1; logNr <= modules.Count(); ++logNr) {
        const LogModuleRecord& module = modules[logNr];
        const int32_t fileNr = MainFileOf(module);
        if (module.IsInstantiated || (module.Kind == ModuleKind::SourceFile && Files().IsValid(fileNr) &&
                                      !Files()[fileNr].RequiredBy.empty()))
            markUsed(logNr);
    }
    return used;
}

// Pages and windows that a web server or the XAML loader creates.
bool IsCreatedByFramework(int32_t logNr) {
    static constexpr std::u16string_view kBases[] = {
        u"system.web.ui.page", u"system.web.ui.usercontrol", u"system.windows.window",
        u"system.windows.controls.page", u"system.windows.controls.control"};
    return modLogModule::IsOrInheritsAnyName(kBases, logNr);
}

// Whether the program can create objects of the class although no code of the analysis does.
int32_t GetInstantiationState(int32_t logNr) {
    const LogModuleRecord& module = LogModules()[logNr];
    const LogModInfo info(logNr);
    // A class that cannot be created, creates itself on first use or has only shared members gives
    // no reason to expect a New, so it counts as live.
    if (!info.CanInstantiate() || info.IsAutoInstantiateClass() ||
        info.SharedType() == SharedMemberKind::OnlyShared)
        return kLive;
    // From here on only exposed classes remain; the rest asks whether code outside could really
    // create an object.
    if (!info.IsExposedAnywhere()) return kNotInstantiated;
    if (module.IsNet) {
        bool anyConstructor = false;
        for (const int32_t procNr : module.ProcList) {
            if (!Procs().IsValid(procNr) || Procs()[procNr].Role != ProcRole::Constructor) continue;
            anyConstructor = true;
            const ScopeLevel scope = Procs()[procNr].Scope;
            if (scope == ScopeLevel::Protected || scope == ScopeLevel::ProtectedFriend ||
                scope == ScopeLevel::Public)
                return kNotInstantiatedExposed;
        }
        // Without a declared constructor Visual Basic supplies a public one, so outside code can
        // create the class. If all declared constructors are narrower, such as Private or Friend,
        // it cannot.
        return anyConstructor ? kNotInstantiated : kNotInstantiatedExposed;
    }
    const int32_t fileNr = MainFileOf(module);
    if (KindOfFile(fileNr) != FileKind::Class) return kNotInstantiated;
    // Level 3 makes ModuleState treat the class as an interface too, and an interface is not
    // expected to be instantiated.
    if (modPhysModule::GetInterfaceClassLevel(module.MainVBModule) == 3) return kLive;
    return FileModule::GetInstancing(fileNr) >= 3 ? kNotInstantiatedExposed : kNotInstantiated;
}

int32_t ModuleState(int32_t logNr, bool used) {
    const LogModuleRecord& module = LogModules()[logNr];
    const int32_t fileNr = MainFileOf(module);
    ModuleKind kind = module.Kind;
    // For a class file the recorded kind is not enough, because a classic class serves as an
    // interface when others implement it. The kind is therefore derived again, and the tests below
    // work with the derived one.
    if (KindOfFile(fileNr) == FileKind::Class)
        kind = modLogModule::IsInterfaceImplemented(logNr) ||
                       modPhysModule::GetInterfaceClassLevel(module.MainVBModule) == 3
                   ? ModuleKind::Interface
                   : ModuleKind::Class;
    if (module.SourceState == 0) return kNotJudged;
    // Tested before the use marks, since nothing in the code needs to name what the framework
    // creates.
    if (KindOfFile(fileNr) == FileKind::VersionCompatibilityFile || IsCreatedByFramework(logNr)) return kLive;
    const bool implemented = modLogModule::IsInterfaceImplemented(logNr);
    // Being named is not yet enough for a class or interface: it may still lack an instance, an
    // heir or an implementor, and each gap has its own state.
    if (used) {
        if (kind == ModuleKind::Class) {
            // From VB2005 on a form can be used through its default instance, so a missing New
            // proves nothing.
            if (modLogModule::IsForm(logNr) && module.VBVersion >= VBVersionCode::VB2005) return kLive;
            // A MustInherit class cannot be created, so it is measured by its heirs instead of its
            // instances.
            if (ModifierLetters::Has(module.ModifierLetters, ModifierLetters::MustInherit) &&
                module.DescendantCount == 0)
                return LogModInfo(logNr).IsExposedAnywhere() ? kNotInheritedExposed : kNotInherited;
            if (!module.IsInstantiated) return GetInstantiationState(logNr);
        } else if (kind == ModuleKind::Interface && module.DescendantCount == 0 && !implemented) {
            return LogModInfo(logNr).IsExposedAnywhere() ? kNotImplementedExposed : kNotImplemented;
        }
        return kLive;
    }
    // Implements statements do not count as uses, so an interface can have implementors and still
    // arrive here unused.
    if (kind == ModuleKind::Interface && implemented)
        return LogModInfo(logNr).IsExposedAnywhere() ? kImplementedNotUsedExposed : kImplementedNotUsed;
    if (kind == ModuleKind::Interface || kind == ModuleKind::Class || kind == ModuleKind::Structure ||
        kind == ModuleKind::Module)
        return LogModInfo(logNr).IsExposedAnywhere() ? kDeadButExposed : kDead;
    // Unused modules of the remaining kinds get no verdict.
    return kNotJudged;
}

}  // namespace

void SetModuleStates() {
    // Must run before the loop below: it also sets IsInstantiated, on which ModuleState relies.
    const std::vector<bool> used = FindUsedModules();
    // The projects' startup modules, gathered once: a walk of the projects per module grew with
    // projects times modules.
    std::unordered_set<int32_t> startups;
    for (const ProjRecord& proj : Projs())
        if (proj.StartUpLogModNr != 0) startups.insert(proj.StartUpLogModNr);
    for (int32_t logNr = 1; logNr <= LogModules().Count(); ++logNr) {
        int32_t state = ModuleState(logNr, used[static_cast<size_t>(logNr)]);
        // Only dead results are replaced. An unreferenced module that a project starts with
        // becomes kRunBySystem, unless it is an attribute class, which is tested first.
        if (IsDead(state, false)) {
            if (modLogModule::IsAttributeClass(logNr))
                state = kAttributeClassMember;
            else if (startups.contains(logNr))
                state = kRunBySystem;
        }
        LogModules()[logNr].Liveness = state;
    }
}

bool IsVBRuntimeFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr) || !Files()[fileNr].IsTypeLibrary) return false;
    const auto found = VBModules().ModulesOfFile.find(fileNr);
    if (found == VBModules().ModulesOfFile.end()) return false;
    // The first COM type library module of the file decides; later modules are not looked at.
    for (const int32_t vbNr : found->second)
        if (VBModules()[vbNr].Kind == ModuleKind::COMTypeLibrary)
            return COMSupport::GetVBRuntimeLibVersion(vbNr) != 0;
    return false;
}

void SetFileStates() {
    // The project files are gathered once, so the loop over the files need not walk all projects
    // for each file.
    std::unordered_set<int32_t> projectFiles;
    for (const ProjRecord& proj : Projs())
        if (proj.ProjFileNr != 0) projectFiles.insert(proj.ProjFileNr);
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        FileRecord& file = Files()[fileNr];
        if (file.Kind == FileKind::Object) {
            file.LivenessState = kNotJudged;
        } else if (file.Kind == FileKind::VersionCompatibilityFile) {
            file.LivenessState = kLive;
        } else if (file.VBVersion <= VBVersionCode::VBA7 && !VBARoutines::IsInVBADazavaz(fileNr)) {
            // A project file, or a file that another one requires, is live. Otherwise parsed
            // source is dead or exposed, and a type library is dead unless it belongs to the
            // run-time. A file that fits none of these keeps its earlier state.
            if (projectFiles.count(fileNr) != 0 || !file.RequiredBy.empty())
                file.LivenessState = kLive;
            else if (file.CodeParsed && !file.IsBinary)
                file.LivenessState = file.Exposed ? kDeadButExposed : kDead;
            else if (file.IsTypeLibrary)
                file.LivenessState = IsVBRuntimeFile(fileNr) ? kLive : kDead;
        }
    }
}

}  // namespace codrovan::DeadCode
