#pragma once
// The name resolution of phase 2 as the type rules reach it: one code text resolved afresh at a
// location, each target it resolves reported in order. The type rules sit below phase 2 in the
// build, so they see it only through this interface; the analysis assembly wires the program's one
// into each analysis context it makes, tests wire fakes that report what a case needs.
#include <cstdint>
#include <memory>
#include <string_view>

namespace codrovan {

class IConstant;

// What a resolved word refers to (the targets of the reference table, a wider set, are the
// TargetKind of XRefModule.h).
enum class ResolvedKind : int32_t {
    None = 0,
    GlobalIdent = 1,  // Ident table
    LocalIdent = 2,   // LocalIdent table
    Struct = 3,       // a Type, Enum or Alias record
    StructEntry = 4,  // a field or member, by its global entry number
    Procedure = 5,
    LogModule = 6,
};

// Where a text is resolved: the number is a project, file, physical module or procedure.
enum class LocationKind : int32_t { Project = 0, File = 1, VBModule = 2, Procedure = 3 };

class NameResolution {
  public:
    virtual ~NameResolution() = default;

    // Hears the targets of one resolution; nextCode is the code that follows the target.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void TargetResolved(ResolvedKind kind, int32_t nr, std::u16string_view nextCode) = 0;
        // The class the walk takes the value of the target resolved last for, with the type
        // arguments written with it ("Customer" of List(Of Customer)), where it knows one: what
        // an extension method's call gives (customers.Where(...).First() a Customer).
        virtual void TargetClass(int32_t /*classNr*/, std::u16string_view /*typeArguments*/) {}
    };

    // Resolves the names of the code at the location with a walk of its own (nothing of it
    // survives the call); recordNr is a record whose members the code names first (0: none);
    // with skipParentheses the contents of argument lists are passed over. False when the
    // resolution fails.
    virtual bool ResolveTargets(std::u16string_view code, LocationKind locationKind, int32_t locationNr,
                                int32_t recordNr, bool skipParentheses, int32_t lineNr,
                                Listener& listener) = 0;
    // Answers the names of constant expressions evaluated at the location; nullptr leaves every
    // name unresolved.
    virtual std::unique_ptr<IConstant> ConstantsAt(LocationKind locationKind, int32_t locationNr) = 0;

    // The resolution of the current analysis context (nullptr: none; the caller keeps it alive
    // while it is wired). Asking a context that has none is an internal fault (InternalFault): the analysis
    // was assembled wrongly.
    static void Install(NameResolution* resolution);
    static NameResolution& Current();
};

}  // namespace codrovan
