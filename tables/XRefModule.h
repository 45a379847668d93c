#pragma once
// What the references of the XRef table say: the kinds of reference and whether each reads or
// writes its target.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace codrovan {

// How a reference uses its target.
enum class ReferenceKind : int32_t {
    Write = 1,
    Read = 2,
    ReadNothing = 3,
    WriteRead = 4,
    ReadWrite = 5,
    ReturnValue = 6,
    Instantiate = 7,
    InstantiateObject = 8,
    Clear = 9,
    Allocate = 10,
    ReadPass = 11,
    PassByRefReadOnly = 12,
    PassByRefWrittenTo = 13,
    PassByRefPossibleWrite = 14,
    Call = 15,
    CallLateBound = 16,
    CallOverloads = 17,
    CallOverrides = 18,
    Raise = 19,
    Trigger = 20,
    Handles = 21,
    AddHandlerFrom = 22,
    AddHandlerTo = 23,
    Address = 24,
    Implements = 25,
    Inherits = 26,
    Show = 27,
    Data = 28,
    Use = 29,
    WriteHandle = 30,
    Release = 31,
};

// The table a reference's target number points into.
enum class TargetKind : int32_t {
    Ident = 1,        // module-level identifier
    LocalIdent = 2,   // parameter or local
    Struct = 3,       // record, enum or alias
    StructEntry = 4,  // record field or enum member, by global entry number
    Proc = 5,
    LogModule = 6,
    File = 7,
    Proj = 8,
    Ctrl = 9,
    Namespace = 10,
    VBModule = 11,
};

namespace XRefModule {

// Whether a reference of the kind reads, writes and really writes its target. Strict counts a
// "Write+Read" as a write only and gives kinds that do not access a variable (calls, returns,
// uses) no access; otherwise both are read too. Kinds outside 1 to 31 are treated as such kinds.
// Inline: the passes after phase 2 ask it for every reference, several times over.
inline void ReferenceKindAccess(int32_t kind, bool& isRead, bool& isWrite, bool strict, bool& isRealWrite) {
    isRead = isWrite = isRealWrite = false;
    switch (static_cast<ReferenceKind>(kind)) {
        case ReferenceKind::Read:
        case ReferenceKind::ReadNothing:
        case ReferenceKind::ReadPass:
        case ReferenceKind::PassByRefReadOnly:
        case ReferenceKind::AddHandlerFrom:
        case ReferenceKind::Release:
            isRead = true;
            return;
        case ReferenceKind::Write:
        case ReferenceKind::Instantiate:
        case ReferenceKind::WriteHandle:
            isWrite = isRealWrite = true;
            return;
        case ReferenceKind::Clear:
        case ReferenceKind::Allocate:
            isWrite = true;
            return;
        case ReferenceKind::ReadWrite:
        case ReferenceKind::PassByRefWrittenTo:
        case ReferenceKind::PassByRefPossibleWrite:
        case ReferenceKind::Address:
            isRead = isWrite = isRealWrite = true;
            return;
        case ReferenceKind::WriteRead:
            isWrite = isRealWrite = true;
            isRead = !strict;
            return;
        default:
            isRead = !strict;
            return;
    }
}

// The display name of a kind ("Write", "Call" ...); empty outside 1 to 31.
std::u16string ReferenceKindName(int32_t kind);
std::u16string XRefKindName(int32_t xrefNr);
// The target's name with a kind word: "Const Max", "Type field Rec.Code", "Sub modMain.Work",
// "CommandButton cmdOK", "Namespace Billing"; empty for kinds without a name.
std::u16string XRefTargetName(int32_t xrefNr);
// The file that holds the target; 0 for namespaces, physical modules and unknown kinds.
int32_t XRefTargetFileNr(int32_t xrefNr);
// Who refers: style 0 the procedure qualified by its module (else the module's qualified name,
// else the file's short name); style 1 the procedure alone (else the module's display name, else
// the file); style 2 the enclosing module. Another style gives an empty text.
std::u16string XRefReferrerName(int32_t xrefNr, int32_t style);
// The line counted from the first line of the referring procedure (1 on that line), else of the
// physical module, else the line itself.
int32_t XRefRelativeLine(int32_t xrefNr);
// The entries that point at the target; with stopAtFirst the count ends at the first (1).
int32_t CountReferencesTo(int32_t targetKind, int32_t targetNr, bool stopAtFirst);

// After phase 2: the reference range of each procedure and file, the callee lists (with the calls
// no source line shows), file dependencies, the readers and writers of variables, fields and
// types, then parameter directions (the step the caller supplies, which works on the callee lists
// and counters just made) and the final kind of ByRef passes.
void ProcessXRefs(const std::function<void()>& analyzeParameterDirections);
// Whether the reference ranges of the procedures and files were set by ProcessXRefs over the
// references the table holds now: a procedure without a range then has no reference at all.
bool ReferenceRangesSet();
// The Implements references of procedures (VB.NET's Implements clause: kind Implements, target
// a procedure), indexed by the member they implement. ProcessXRefs builds the index first thing,
// once phase 2 has recorded every reference; no reference is added or dropped after that, and the
// later passes change the kind only of ByRef passes and of handle releases, never into or out of
// Implements. A new analysis context starts without it.
void IndexImplementsReferences();
// The referring procedures of the Implements references to the member, in reference order: from
// the index while the table holds the references it was built over, else (tables a test fills by
// hand, before ProcessXRefs) by one pass over every reference.
std::vector<int32_t> ImplementingProcs(int32_t memberProcNr);
// The references looked at by the index and the passes above since the analysis began: a growth
// test counts them.
int64_t ImplementsSteps();
// Adds the call edge once; a caller 0 only marks the callee as called from module-level code.
void AddCallee(int32_t callerNr, int32_t calleeNr);
void AddCallsFromXRefs();
void AddImplicitCalls();
void AddImplicitBaseConstructorCalls();
void AddFileDependencies();
void SetReadWriteInfo();
void ResolveByRefPasses();

// Links between logical modules, counted once per analysis after the caller lists are known.
// Counter: 0 Calls, 1 DataFlow, 2 VariableDataFlow, 3 VariableAccess, 4 FormShow,
// 5 Instantiations, 6 DataDeclarations; another index makes the link without counting.
void AddModuleLink(int32_t fromNr, int32_t toNr, int32_t amount, int32_t counter);
// The logical module a procedure counts for: for a Declare or DllImport the module of the DLL
// export it calls (0 when that export was not read).
int32_t GetProcLinkModule(int32_t procNr);
// The parameters that carry data into the procedure and the values that flow back out.
void CountParamDataFlow(int32_t procNr, int32_t& inCount, int32_t& outCount);
void CountModuleLinks();
void CountFormShowLinks();
void AddFormShowLinksFromCaller(int32_t shownNr, int32_t procNr);
void CountInstantiateAndDeclarationLinks();

}  // namespace XRefModule
}  // namespace codrovan

namespace codrovan::XRefModule {

// One row of a references window: who refers ("Location"), where ("Line"), in which module
// ("Module") and how ("Type"); XRefNr is the entry it shows.
struct ReferenceRow {
    std::u16string Location, Line, Module, Type;
    int32_t XRefNr = 0;
};

// What a references window shows of one target. Opens is false for kinds without a list (a
// file); a physical module (11) is listed as its logical module (6).
struct ReferenceListing {
    bool Opens = false;
    int32_t DestNr = 0, DestType = 0;
    std::u16string DestName, FullName, Caption;
    std::vector<ReferenceRow> Rows;  // in entry order
};

// The target's full name as the window's caption and report titles show it.
std::u16string ReferencesFullName(int32_t targetNr, int32_t targetKind);
// Fills the listing in one pass over the reference table.
ReferenceListing ListReferences(int32_t targetNr, int32_t targetKind);

}  // namespace codrovan::XRefModule
