#pragma once
// What the view objects need of subsystems that sit above the analysis tables: the scope rules
// of the semantic subsystem, the COM library lookup, the dead-code tests of the liveness states,
// the logical-line routines of the source parser, array type texts and the objectness of types.
// They belong to the analysis: the assembly wires the program's implementation into each analysis
// context it makes, and tests wire small fakes (deriving from this class, they inherit the answers
// below for what their case does not ask). Asking a context that nobody wired is an internal fault
// (InternalFault): the analysis was assembled wrongly. The source text, the literal reader and the problem
// store have no answer here either.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan {

class IViewServices {
  public:
    virtual ~IViewServices() = default;

    // Scope rules.
    // A member of that scope declared in the declaring physical module may be used from the
    // accessing physical module.
    virtual bool IsAccessibleFrom(int32_t /*declaringVBModuleNr*/, int32_t /*accessingVBModuleNr*/,
                                  ScopeLevel /*scope*/, bool /*flag*/, int32_t /*declaringFileNr*/,
                                  int32_t /*accessingFileNr*/) {
        return false;
    }
    // A member of that scope declared in the physical module is visible outside the project
    // (project 0: some project that holds the module's file).
    virtual bool IsExposedScope(int32_t /*projNr*/, int32_t /*vbModuleNr*/, ScopeLevel /*scope*/) {
        return false;
    }
    // The project's kind exposes its public code to other programs: ActiveX EXE, ActiveX control,
    // ActiveX DLL, class library and VBA host projects; Windows and console EXEs from VB2005 on.
    virtual bool IsExposingDazavaz(int32_t projNr);
    // The project grants friend access to an assembly outside the analysis.
    virtual bool HasOutsideFriendAssembly(int32_t projNr);

    // COM libraries: the logical module of the class of that name (ignoring case) in a type
    // library with that identifier that the project references; 0 when none.
    virtual int32_t FindLibraryClassModule(int32_t /*projNr*/, std::u16string_view /*libId*/,
                                           std::u16string_view /*className*/) {
        return 0;
    }

    // Liveness states.
    virtual bool IsDead(int32_t /*state*/, bool /*signatureUseIsLive*/) { return false; }
    virtual bool IsDeadNotExposed(int32_t /*state*/, bool /*signatureUseIsLive*/) { return false; }

    // Source text.
    // The logical line (continuation lines joined) that contains the physical line of the file.
    virtual std::u16string GetLogicalLineAt(int32_t fileNr, int32_t lineNr);
    // Removes the leading attribute blocks ("<...>") from the text and returns their insides.
    virtual std::u16string PopAttributes(std::u16string_view& /*text*/) { return {}; }
    // The number of physical lines of the logical line that begins at the 1-based position.
    virtual int32_t CountLogicalLineLines(std::u16string_view /*text*/, int32_t /*pos*/,
                                          VBVersionCode /*version*/) {
        return 0;
    }

    // Type texts.
    // The array part of a type name from its first "(" (a leading "(Of " group skipped); empty
    // for a type that is no array.
    virtual std::u16string GetArraySuffix(std::u16string_view /*typeName*/, VBVersionCode /*version*/) {
        return {};
    }
    // The number of opening parentheses outside string literals.
    virtual int32_t CountArrayParentheses(std::u16string_view /*text*/) { return 0; }
    // What a value of the type is.
    // Whether a value of the first type converts to the second without loss under the language
    // rules of the version.
    virtual bool IsWideningConversion(const WidensToEntry& /*from*/, const WidensToEntry& /*to*/,
                                      VBVersionCode /*version*/, bool /*flag*/) {
        return false;
    }
    // Whether an ancestor's procedure is an inherited member of the module: no constructor, and
    // found when its name is looked up from the module.
    virtual bool IsInheritedMember(int32_t /*logModuleNr*/, int32_t procNr) {
        return Procs().IsValid(procNr) && Procs()[procNr].Role == ProcRole::None;
    }
    // The inferred type name of an identifier without a declared type; empty when none.
    virtual std::u16string GetIdentTypeName(int32_t /*identNr*/, bool /*isLocal*/) { return {}; }
    // The value of a constant as VB text, evaluated where it is declared; the written value when
    // evaluation fails.
    virtual std::u16string GetConstValueText(int32_t identNr, bool isLocal);
    // Parses a literal; False for an error value. valueText gets the text of the parsed value and
    // isNumeric whether it is a number (a number's text as VB writes it with "." as decimal
    // point; a Boolean is no number, its text is "True" or "False").
    virtual bool ParseLiteral(std::u16string_view text, VBVersionCode version, std::u16string& valueText,
                              bool& isNumeric);

    // Whether the problem store holds the rule for the reference (reference type 3: a procedure).
    virtual bool HasProblem(int32_t ruleNr, int32_t refType, int32_t refNr, int32_t fileNr);

    virtual Objectness GetObjectness(TypeRefKind /*refKind*/, int32_t /*refNr*/,
                                     std::u16string_view /*lowerTypeName*/, VBVersionCode /*version*/) {
        return Objectness::Unknown;
    }
};

namespace ViewServices {
// Wires the services of the current analysis context (nullptr: none); the caller keeps them alive
// while they are wired.
void Set(IViewServices* services);
// The services wired into the current context; an internal fault (InternalFault) when none are.
IViewServices& Get();
// The services wired into the current context, nullptr when none are (a test's double puts back
// what it replaced).
IViewServices* Wired();
}  // namespace ViewServices

}  // namespace codrovan
