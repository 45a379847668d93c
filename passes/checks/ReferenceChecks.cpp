// Rules about single uses of program elements, one walk over the reference table.
#include <string>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan::CheckPasses {

namespace {

void AddAtReference(int32_t kind, const XRefRecord& ref, ProblemRefType refType,
                    std::u16string_view text = {}, bool withModule = true) {
    AddProblem(kind, ref.FileNr, ref.ProcNr, ref.LineNr, ref.TargetNr, refType, 0, text,
               withModule ? ref.VBModuleNr : 0);
}

void CheckRaiseEvent(const XRefRecord& ref) {
    if (!Procs().IsValid(ref.ProcNr) || !ProcInfo(ref.ProcNr).IsRaiseEventViaConstructor(ref.TargetNr))
        return;
    const bool sharedEvent = ModifierLetters::Has(Procs()[ref.TargetNr].Modifiers, ModifierLetters::Shared);
    const ProcRole role = Procs()[ref.ProcNr].Role;
    std::u16string text;
    // Raised in the constructor itself: the procedure is the constructor, no name needed.
    if (role != (sharedEvent ? ProcRole::SharedConstructor : ProcRole::Constructor))
        text = ProcModule::GetDisplayName(ref.ProcNr, false, false) +
               (sharedEvent ? u" is called from Shared Sub New" : u" is called from Sub New");
    AddAtReference(Rules::RaiseEventViaConstructor, ref, ProblemRefType::Procedure, text);
}

bool IsPassKind(int32_t kind) {
    return kind >= static_cast<int32_t>(ReferenceKind::ReadPass) &&
           kind <= static_cast<int32_t>(ReferenceKind::PassByRefPossibleWrite);
}

// The record type of a variable or field, 0 for any other.
int32_t RecordTypeOf(const XRefRecord& ref) {
    int32_t typeRefKind = 0, typeRefNr = 0;
    switch (static_cast<TargetKind>(ref.TargetKind)) {
        case TargetKind::Ident:
        case TargetKind::LocalIdent: {
            const IdentTable& table =
                static_cast<TargetKind>(ref.TargetKind) == TargetKind::Ident ? Idents() : LocalIdents();
            if (!table.IsValid(ref.TargetNr)) return 0;
            typeRefKind = table[ref.TargetNr].TypeRefKind;
            typeRefNr = table[ref.TargetNr].TypeRefNr;
            break;
        }
        case TargetKind::StructEntry: {
            int32_t structNr = 0, entryIndex = 0;
            if (!StructMod::DecodeEntryNr(ref.TargetNr, structNr, entryIndex) ||
                !Structs().IsValid(structNr) || entryIndex < 1 ||
                entryIndex > static_cast<int32_t>(Structs()[structNr].Entries.size()))
                return 0;
            const StructEntry& entry = Structs()[structNr].Entries[static_cast<size_t>(entryIndex - 1)];
            typeRefKind = entry.TypeRefKind;
            typeRefNr = entry.TypeRefNr;
            break;
        }
        default:
            return 0;
    }
    return typeRefKind == static_cast<int32_t>(TypeRefKind::Struct) && Structs().IsValid(typeRefNr)
               ? typeRefNr
               : 0;
}

// A record passed with one of its fields ("Foo r.Part.Total") is passed with the reference to
// its field that follows it, the next argument passed on the line, for the same parameter: the
// last field's report says it once.
bool PassedThroughField(const XRefTable& refs, int32_t nr, const XRefRecord& ref) {
    for (int32_t next = nr + 1; next <= refs.Count(); ++next) {
        const XRefRecord& later = refs[next];
        if (later.LineNr != ref.LineNr || later.FileNr != ref.FileNr) return false;
        if (!IsPassKind(later.Kind)) continue;
        int32_t structNr = 0, entryIndex = 0;
        const int32_t recordType = RecordTypeOf(ref);
        return later.ExtraNr == ref.ExtraNr && recordType != 0 &&
               static_cast<TargetKind>(later.TargetKind) == TargetKind::StructEntry &&
               StructMod::DecodeEntryNr(later.TargetNr, structNr, entryIndex) && structNr == recordType;
    }
    return false;
}

}  // namespace

ProblemRefType RefTypeOfTargetKind(int32_t targetKind) {
    switch (static_cast<TargetKind>(targetKind)) {
        case TargetKind::Ident:
            return ProblemRefType::GlobalIdent;
        case TargetKind::LocalIdent:
            return ProblemRefType::LocalIdent;
        case TargetKind::StructEntry:
            return ProblemRefType::StructEntry;
        case TargetKind::Proc:
            return ProblemRefType::Procedure;
        default:
            return ProblemRefType::None;
    }
}

void CheckReferences() {
    const XRefTable& refs = XRefs();
    const ProcTable& procs = Procs();
    const IdentTable& locals = LocalIdents();
    refs.ForEach([&](int32_t nr, const XRefRecord& ref) {
        const auto kind = static_cast<ReferenceKind>(ref.Kind);
        const auto target = static_cast<TargetKind>(ref.TargetKind);
        // A variable given to a member of an unknown object (no receiving parameter) may be
        // written, but nothing says it is passed ByRef.
        const bool unknownCallee = kind == ReferenceKind::PassByRefPossibleWrite && ref.ExtraNr == 0;
        if ((kind == ReferenceKind::PassByRefWrittenTo || kind == ReferenceKind::PassByRefPossibleWrite) &&
            !unknownCallee && !PassedThroughField(refs, nr, ref)) {
            const ProblemRefType refType = RefTypeOfTargetKind(ref.TargetKind);
            if (refType != ProblemRefType::None)
                RaisePassByRef(Problems::Current(),
                               {ref.FileNr, ref.ProcNr, ref.LineNr, ref.TargetNr, refType, ref.VBModuleNr});
        } else if (kind == ReferenceKind::Call && target == TargetKind::Proc && procs.IsValid(ref.TargetNr)) {
            const ProcRecord& callee = procs[ref.TargetNr];
            // ProcInfo::IsEventHandler gives 2 only from the record's own marks: they are read here
            // directly, for every call, most of which go to library members.
            if (callee.IsEventHandler && callee.HandlerKind == 2) {
                // The host calls Word commands and automatic macros; code may call them too.
                if (!callee.IsHostCalled)
                    AddAtReference(Rules::EventHandlerCalledDirectly, ref, ProblemRefType::Procedure);
            } else if (callee.IsImplementation) {
                AddAtReference(Rules::ImplementationCalledDirectly, ref, ProblemRefType::Procedure);
            }
        } else if (kind == ReferenceKind::Raise && target == TargetKind::Proc &&
                   procs.IsValid(ref.TargetNr)) {
            CheckRaiseEvent(ref);
        }

        if ((kind == ReferenceKind::ReadPass || kind == ReferenceKind::PassByRefReadOnly) &&
            locals.IsValid(ref.ExtraNr) && locals[ref.ExtraNr].InputState == 0 &&
            !PassedThroughField(refs, nr, ref))
            AddAtReference(Rules::PassedValueNotUsed, ref, RefTypeOfTargetKind(ref.TargetKind),
                           locals[ref.ExtraNr].Name);

        if (target == TargetKind::LocalIdent && locals.IsValid(ref.TargetNr)) {
            // The kind first: most references to locals read them, and the parameter and its
            // procedure lie elsewhere in memory.
            bool isRead = false, isWrite = false, isRealWrite = false;
            XRefModule::ReferenceKindAccess(ref.Kind, isRead, isWrite, false, isRealWrite);
            // Passing it on ByRef to a procedure that only may write it is no write here.
            if (!isWrite || kind == ReferenceKind::Address || kind == ReferenceKind::PassByRefPossibleWrite)
                return;
            const IdentRecord& local = locals[ref.TargetNr];
            const bool byVal =
                local.Passing == PassingMode::ByVal || local.Passing == PassingMode::ByValByDefault;
            if (!byVal || !procs.IsValid(local.ProcNr)) return;
            const ProcRecord& proc = procs[local.ProcNr];
            if (proc.IsDeclare || proc.IsDllImport) return;
            AddAtReference(Rules::ByValParameterWritten, ref, ProblemRefType::LocalIdent, {}, false);
        }
    });
}

}  // namespace codrovan::CheckPasses
