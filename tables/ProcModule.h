#pragma once
// Questions about procedures that many parts of the program ask of the procedure table.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/Tables.h"

namespace codrovan::ProcModule {

// Kind and names.
ProcKind GetProcKind(int32_t procNr);
// "Sub", "Function", "Property Get" ... ("Property" for every property kind when short); empty
// for a declarations section.
std::u16string GetKindName(int32_t procNr, bool shortForm);
// The kind words with the modifier words: "Public Sub", "Private Property Get", "Declare Function".
std::u16string GetDeclarationKeywords(int32_t procNr);
// "(decl)" or "(declarations)" for a declarations section; otherwise the name, type character,
// parameter text (not when short) and the accessor suffix " [Get]", " [RaiseEvent]" ...;
// qualified puts the qualified module name and "." in front.
std::u16string GetDisplayName(int32_t procNr, bool shortForm, bool qualified);
// The parameter text that tells namesakes apart (empty for most procedures).
std::u16string GetParamText(int32_t procNr);
// The short kind words, a blank and the qualified display name.
std::u16string GetDescription(int32_t procNr);
// The display type of the return value (mode 1 puts a type taken from the Def statements in
// "[" and "]", mode 2 gives it plain); empty for procedures that return nothing.
std::u16string GetTypeText(int32_t procNr, int32_t mode);
// The type of a property: the return type of a Get, the value parameter's type of a Let or Set.
std::u16string GetPropertyType(int32_t procNr);
// The declaration line: from the source (continued lines joined), or the declaration text of
// library and declared procedures.
std::u16string GetDeclarationLine(int32_t procNr);

// For a DLL export or a procedure of a declared library: its own declaration text, else the
// built-in API declaration, then the distinct texts of the analysed Declare statements that
// target it, joined with CR LF; empty for other procedures.
std::u16string GetDeclareText(int32_t procNr);
// The analysed Declare statements of each DLL export, in table order, from one walk of the
// procedures: a library's listing asks GetDeclareText of every export, and a walk per export
// made that listing grow with exports times procedures.
class ExportDeclarers {
  public:
    ExportDeclarers();
    std::span<const int32_t> Of(int32_t exportNr) const;

  private:
    std::unordered_map<int32_t, std::vector<int32_t>> byExport_;
};
// The same text, its Declare statements taken from declarers (made after the last change of the
// procedure table).
std::u16string GetDeclareText(int32_t procNr, const ExportDeclarers& declarers);

// Bodies.
bool HasBody(int32_t procNr);
// Lines without the header and End lines (the LLOC of a declarations section); never below 0.
int32_t CountBodyLines(int32_t procNr);
// No code lines: STMTd equals STMT and, in .NET code, no local identifiers.
bool IsEmpty(int32_t procNr);

// Calls.
bool Calls(int32_t a, int32_t b);
// The procedures that call procNr, ascending; the count is returned.
int32_t GetCallers(int32_t procNr, std::vector<int32_t>& callers);
// Builds the caller list and caller count of every procedure from the callee lists.
void BuildCallerLists();
// The callees of a procedure, with those of its custom-event parts and the procedures that
// override the callees when asked.
std::vector<int32_t> GetCallees(int32_t procNr, bool withCustomEventParts, bool withOverrides);

// Properties and custom events.
// Get, Set and Let of the same property (0 where missing); for a .NET property the procedure
// and its partner entry.
std::array<int32_t, 3> GetPropertyAccessors(int32_t procNr);
// GetPropertyAccessors of every classic accessor of the module of procNr (a Get, Let or Set) that
// has its logical module, from one walk of the module's procedures: such an accessor walks the
// same procedures. Gives nothing for a procedure that is no classic accessor. It pays where most
// of a module's properties are asked (the checks), not where a few are.
void ForEachModuleAccessors(
    int32_t procNr, const std::function<void(int32_t accessorNr, const std::array<int32_t, 3>&)>& use);
// GetPropertyAccessors worked out once per property, for a walk that changes no procedure (the
// checks ask it of each accessor several times): a classic accessor's answer is also the answer
// of each accessor it finds in the same logical module, which walks the same procedures.
class PropertyAccessorMemo {
  public:
    std::array<int32_t, 3> Of(int32_t procNr);

  private:
    // The answer kept for the procedure, or null while none is.
    const std::array<int32_t, 3>* Find(int32_t procNr) const;
    // Keeps the answer unless one is kept; false for a number outside the table, never kept.
    bool Keep(int32_t procNr, const std::array<int32_t, 3>& accessors);
    static constexpr std::array<int32_t, 3> kUnknown{-1, -1, -1};
    // By procedure number, kUnknown where nothing is kept: the checks ask for nearly every
    // accessor, and a map of them made a node for each.
    std::vector<std::array<int32_t, 3>> known_;
};
// The accessor of that kind of the same property, or the procedure itself.
int32_t GetPropertyAccessor(int32_t procNr, PropertyKind kind, bool isNet);
// Which accessors of the property have a scope from low to high: 1 Get, 2 Let or Set, 3 both,
// 0 none; getProc receives the Get accessor of a classic property (0 for .NET).
// memo, when given, answers the accessors.
int32_t GetPropertyScopeFlags(int32_t procNr, ScopeLevel low, ScopeLevel high, int32_t& getProc,
                              PropertyAccessorMemo* memo = nullptr);
// RaiseEvent, AddHandler and RemoveHandler of the custom event the procedure belongs to.
std::array<int32_t, 3> GetCustomEventParts(int32_t procNr);
// The second accessor of a pair, or a later part of a custom event.
bool IsFollowingAccessor(int32_t procNr, PropertyAccessorMemo* memo = nullptr);
// .NET code only: 1 or 2 for an accessor with a partner (by table order), the position of a
// custom-event part among the parts before it; 0 otherwise.
int32_t GetAccessorPosition(int32_t procNr);
// The scopes of the property's accessors when they differ ("Get: Public, Let: Private"); empty
// when they are equal.
std::u16string GetAccessorScopes(int32_t procNr, PropertyAccessorMemo* memo = nullptr);
// A property procedure with parameters besides its value parameter.
bool HasPropertyParameters(int32_t procNr);

// Parameters and signatures.
bool HasParameters(int32_t procNr);
// A parameter through which the procedure may return a value (ByRef or Out).
bool HasOutParameters(int32_t procNr);
// Same parameter count, types and bounds; strict also compares Optional and ParamArray.
bool HasSameSignature(int32_t a, int32_t b, bool strict);
// A hash of the signature HasSameSignature compares when not strict: equal for any two procedures
// of the same signature, so that procedures with different hashes need no comparison.
uint64_t SignatureHash(int32_t procNr);
// The procedure of the logical module with that name and the same signature as procNr; 0 none.
int32_t FindEqualSignature(int32_t procNr, int32_t logModuleNr, std::u16string_view name);

// Roles and modifiers.
bool IsOverrides(int32_t procNr);
// A VB.NET Protected Overrides Finalize.
bool IsFinalizer(int32_t procNr);
// The terminate handler of a class or form: "..._Terminate", a VB.NET finalizer, and unless
// strict a form's "..._Unload".
bool IsTerminateEvent(int32_t procNr, bool strict);
bool IsDefaultMember(int32_t procNr);
// Stores the member ID; ID 0 makes the procedure its physical module's default member.
void SetUserMemId(int32_t procNr, int32_t memberId);

// Lookups.
// The first procedure of a file; 0 when it has none.
int32_t GetFirstProc(int32_t fileNr);
// The first procedure of the file with that ordinal; 0 when none.
int32_t FindExportByOrdinal(int32_t ordinal, int32_t fileNr);
// The first constructor of the class (or, with searchBase, of its base classes) callable with
// that argument count and visible from the physical module; 0 when none.
int32_t FindConstructor(int32_t logModuleNr, int32_t argumentCount, int32_t vbModuleNr, bool isShared,
                        bool searchBase);
// A visible constructor callable without arguments, one without parameters first; 0 when none.
int32_t FindParameterlessConstructor(int32_t logModuleNr, int32_t vbModuleNr, bool searchBase);
// The modules whose procedures can override those of the logical module, ascending: its
// descendants, or before their lists are built every module whose chain of bases reaches it.
std::vector<int32_t> OverridingModules(int32_t logModuleNr);
// The procedures of that name that override it in the classes derived from the module.
std::vector<int32_t> FindOverridingProcs(int32_t logModuleNr, std::u16string_view name, int32_t argumentCount,
                                         PropertyKind propertyKind);
// The overriding procedures of each listed procedure.
std::vector<int32_t> AddOverrides(const std::vector<int32_t>& procNrs);
// The Implements or Handles text names member as a whole word not followed by "."; an
// Overrides procedure asks the procedure it overrides too.
bool HandlesName(int32_t procNr, std::u16string_view member);
// For a classic procedure Interface_Member of a module that implements Interface: the interface
// procedure; -1 when the interface is not analysed; -2 for a Public variable; 0 otherwise.
int32_t FindImplementedMember(int32_t procNr);
// Sets IsImplementation of each classic procedure that implements an interface member.
void SetImplementedMembers();

// Marks the event handlers among the classic procedures of the file (0: all files): a procedure
// named Object_Event whose object is the module itself (Form, Class, UserControl ...), a control
// of the file, or a WithEvents variable of the module. When the object's class is analysed and
// declares that event, the handler is of a known event (HandlerKind 2, HandledEventNr);
// otherwise it is recognised by its name (HandlerKind 1).
void DetectEventHandlers(int32_t fileNr);
// At the end of phase 1: sets HasExtensionMethods of every logical module that an extension
// method extends, directly or through a type that widens to it, and IsExtensionTarget of the
// Subs and Functions of the same name in those modules.
void MarkExtensionTargets();

}  // namespace codrovan::ProcModule
