#pragma once
// What the references of the XRef table say: the kinds of reference and whether each reads or
// writes its target.
#include <cstdint>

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
void ReferenceKindAccess(int32_t kind, bool& isRead, bool& isWrite, bool strict, bool& isRealWrite);

}  // namespace XRefModule
}  // namespace codrovan
