// The reference store of phase 2: every use of a program element is appended to the reference
// table at the current place, in the order of the lines analysed.
#include "common/TextView.h"
#include "database/IdentMod.h"
#include "database/Tables.h"
#include "database/XRefTable.h"
#include "resolution/Phase2.h"

namespace codrovan {

namespace {

// Reference kinds and target kinds the word references use.
constexpr int32_t kWrite = 1, kRead = 2, kWriteRead = 4, kReturnValue = 6, kCall = 15, kInherits = 26,
                  kData = 28, kUse = 29;
// A target number has a meaning only together with its kind: 7 under kTargetIdent is an entry of
// Idents, under kTargetLocal one of LocalIdents.
constexpr int32_t kTargetIdent = 1, kTargetLocal = 2, kTargetStruct = 3, kTargetStructEntry = 4,
                  kTargetProc = 5, kTargetLogModule = 6, kTargetProj = 8, kTargetCtrl = 9,
                  kTargetNamespace = 10;
// Values of ModuleKeyword for words that stand for the current object; they resolve to a module
// but are not recorded as a use of it.
constexpr int32_t kMe = 51, kMyClass = 52, kUserControl = 71;
// Records nested in each other through a damaged table stop here.
constexpr int kMaxNesting = 64;

// A use of a whole record counts as a use of each field, nested records included. With EntryBase
// 100, three fields, and a second field that is a record with EntryBase 40 and two fields, the
// targets are 101, 102, 41, 42, 103.
void RecordFields(Phase2& walk, int32_t structNr, int32_t kind, int depth) {
    if (!Structs().IsValid(structNr) || Structs()[structNr].Kind != StructKind::Type || depth > kMaxNesting)
        return;
    const StructRecord& record = Structs()[structNr];
    for (size_t e = 0; e < record.Entries.size(); ++e) {
        walk.AddReference(kind, record.EntryBase + static_cast<int32_t>(e) + 1, kTargetStructEntry, 0);
        if (record.Entries[e].TypeRefKind == static_cast<int32_t>(TypeRefKind::Struct))
            RecordFields(walk, record.Entries[e].TypeRefNr, kind, depth + 1);
    }
}

// The counterpart of RecordFields for Structure modules, whose fields are ordinary identifiers.
// Shared variables are left out because they are not part of a structure's value, and only fields
// that are themselves Structures are entered: a field of a class type holds just a reference.
void StructureFields(Phase2& walk, int32_t logModuleNr, int32_t kind, int depth) {
    if (!LogModules().IsValid(logModuleNr) || depth > kMaxNesting) return;
    for (const int32_t identNr : LogModules()[logModuleNr].IdentList) {
        if (!Idents().IsValid(identNr) || IdentMod::IsSharedVariable(identNr)) continue;
        walk.AddReference(kind, identNr, kTargetIdent, 0);
        const IdentRecord& ident = Idents()[identNr];
        if (ident.TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) &&
            LogModules().IsValid(ident.TypeRefNr) &&
            LogModules()[ident.TypeRefNr].Kind == ModuleKind::Structure)
            StructureFields(walk, ident.TypeRefNr, kind, depth + 1);
    }
}

}  // namespace

// The place comes from the walk's current file, module, procedure and line, so these must be set
// before the call. Nothing is merged: two uses on one line give two entries.
void Phase2::AddReference(int32_t kind, int32_t targetNr, int32_t targetKind, int32_t extraNr) {
    XRefs().Append(XRefRecord{kind, FileNr, VBModuleNr, ProcNr, LineNr, targetNr, targetKind, extraNr});
}

void Phase2::ReferenceRecordFields(int32_t structNr, int32_t kind) {
    RecordFields(*this, structNr, kind, 0);
}

void Phase2::ReferenceStructureFields(int32_t logModuleNr, int32_t kind) {
    StructureFields(*this, logModuleNr, kind, 0);
}

// The least that the use of a word records until the access kinds, call recording and argument
// passing of the statement handlers take their share: declarations are skipped, a written
// variable is a Write (a compound assignment Write+Read), any other use a Read, a procedure a
// Call, a type a Data or Use.
void Phase2::RecordWordReferences(bool followedByMember) {
    const bool f = followedByMember;
    // A word followed by a member is only read: in a.b = 1, a gets a Read. For a written word, a
    // LineText of "= 1" gives kWrite and "+= 1" gives kWriteRead.
    const int32_t writeKind =
        IsWrittenWord() && !f ? (TextView::LTrim(LineText).starts_with(u"=") ? kWrite : kWriteRead) : kRead;
    switch (awsType) {
        case 1:
        case 6:
        case 7:
        case 8:
        case 9:
        case 15: {
            // The head of a procedure names the procedure itself, which is no call. Its Handles
            // and Implements clauses name other members, so they are recorded.
            if (IsProcDeclarationLine && !Flags.InHandlesClause && !Flags.InImplementsClause) return;
            // Inside function F, F = 5 sets the return value. This must come before the self-call
            // test below, which would drop it.
            if (awsProc == ProcNr && !IsInDeclarations() && Procs().IsValid(ProcNr) &&
                (Procs()[ProcNr].IsFunction || Procs()[ProcNr].PropertyKind == PropertyKind::Get) &&
                writeKind != kRead) {
                AddReference(kReturnValue, ProcNr, kTargetProc, 0);
                return;
            }
            // A procedure's call of itself is no use of it.
            if (awsProc == ProcNr) return;
            AddReference(kCall, awsProc, kTargetProc, 0);
            return;
        }
        case 2: {
            if (ModuleKeyword == kMe || ModuleKeyword == kMyClass || ModuleKeyword == kUserControl) return;
            // A class named in the head of one of its own procedures, as a parameter or return
            // type, is no use from outside.
            if (IsProcDeclarationLine && VBModules().IsValid(VBModuleNr) &&
                VBModules()[VBModuleNr].LogModule == awsLogModule)
                return;
            // In As Lib.Item, Lib is followed by a member and stays a plain use; only the last
            // word of the type name can become kData or kInherits.
            int32_t kind = kUse;
            if (Flags.AfterAs && !f)
                kind = kData;
            else if (Flags.InInheritsClause && !f)
                kind = kInherits;
            AddReference(kind, awsLogModule, kTargetLogModule, 0);
            return;
        }
        case 3: {
            if (!Idents().IsValid(awsIdent)) return;
            const IdentRecord& ident = Idents()[awsIdent];
            // On its declaration line a variable is not used, but an initial value there counts as
            // its first write. The value of a constant is no write.
            if (ident.FileNr == FileNr && ident.LineNr == LineNr) {
                if (!ident.ValueText.empty() && !ident.IsConst)
                    AddReference(kWrite, awsIdent, kTargetIdent, 0);
                return;
            }
            // A constant can only be read, whatever the position of the word suggests.
            AddReference(ident.IsConst ? kRead : writeKind, awsIdent, kTargetIdent, 0);
            return;
        }
        case 5: {
            if (!LocalIdents().IsValid(awsIdent)) return;
            const IdentRecord& local = LocalIdents()[awsIdent];
            if (local.LineNr == LineNr) {
                // A parameter gets its value from the caller, so value text on its declaration
                // line is not recorded as a write.
                if (local.IsConst || local.Passing != PassingMode::None) return;
                if (!local.ValueText.empty()) AddReference(kWrite, awsIdent, kTargetLocal, 0);
                return;
            }
            AddReference(local.IsConst ? kRead : writeKind, awsIdent, kTargetLocal, 0);
            return;
        }
        case 10:
            if (Structs().IsValid(awsStruct) && Structs()[awsStruct].FileNr == FileNr &&
                Structs()[awsStruct].DeclarationLine == LineNr)
                return;
            AddReference(Flags.AfterAs && !f ? kData : kUse, awsStruct, kTargetStruct, 0);
            return;
        case 11: {
            if (!Structs().IsValid(awsStruct)) return;
            const StructRecord& record = Structs()[awsStruct];
            // Entries count from 1, so the vector index is one less; 0 or a number past the end
            // gives no reference.
            if (awsStructEntry < 1 || awsStructEntry > static_cast<int32_t>(record.Entries.size())) return;
            // Within the type block being read, the line that declares an entry is no use of it.
            if (awsStruct == TypeBlockStructNr &&
                record.Entries[static_cast<size_t>(awsStructEntry - 1)].LineNr == LineNr)
                return;
            // Fields of a Type can be written, enum members only read. The target uses the same
            // numbering as RecordFields: EntryBase 100 and entry 3 give 103.
            const int32_t kind = record.Kind == StructKind::Type ? writeKind : kRead;
            AddReference(kind, record.EntryBase + awsStructEntry, kTargetStructEntry, 0);
            return;
        }
        case 12:
            AddReference(kUse, awsControl, kTargetCtrl, 0);
            return;
        case 13:
            AddReference(kUse, awsProj, kTargetProj, 0);
            return;
        case 19:
            // For this word type awsLogModule carries the namespace's number, so it is stored with
            // the namespace kind and must not be used as an index into LogModules.
            AddReference(kUse, awsLogModule, kTargetNamespace, 0);
            return;
        // Word types without a case of their own leave no reference.
        default:
            return;
    }
}

}  // namespace codrovan
