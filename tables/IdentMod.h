#pragma once
// The module-level identifier table (Ident): adders and simple queries.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::IdentMod {

// Appends a module-level identifier with these values: its file taken from the physical module,
// WithEvents when the letters hold "W", the array flag when bounds are given (never for a
// constant), its scope from the letters (default Private; Public in a Structure of a VB.NET
// file), and extends the file's identifier range. Returns its number.
int32_t AddIdent(int32_t vbModuleNr, std::u16string_view letters, std::u16string_view name,
                 std::u16string_view typeChar, std::u16string_view bounds, std::u16string_view typeText,
                 bool isConst, int32_t lineNr, bool firstInStatement, std::u16string_view valueText);

// Splits a Const declarator list at top-level commas and adds each declarator (name [As type] =
// value) as a constant, of the procedure owner with isLocal, else of the physical module owner.
void AddDeclarators(bool isLocal, int32_t owner, std::u16string_view letters, std::u16string_view text,
                    int32_t lineNr, bool firstInStatement, VBVersionCode version);

// The 1-based position where a declarator or expression that starts at the 1-based position
// start ends: the character before the next top-level "," or the end of the text.
int32_t FindDeclaratorEnd(std::u16string_view text, int32_t start, VBVersionCode version);

// Names and declaration texts.
// The module name, "." and the identifier's name without trailing blanks; with the flag its
// type character too.
std::u16string GetQualifiedName(int32_t identNr, bool withTypeChar);
// The name with its type character and, for arrays, its bounds (constants without bounds).
std::u16string GetNameWithBounds(int32_t identNr);
// The name with its type character and "()" for an array.
std::u16string GetNameWithParens(int32_t identNr);
// The declaration without leading keywords: name with type character and bounds, " As " (" As
// New ") and the type; for constants " = " and the value unless omitValue.
std::u16string GetDeclarationText(const IdentRecord& rec, bool noInferredType, bool omitValue);
// The declaration with its leading keywords: for parameters "Optional ", "ParamArray " and
// "ByRef "/"ByVal " (implicit passing in brackets unless plainPassing), else the modifier
// keywords; then GetDeclarationText.
std::u16string GetFullDeclaration(const IdentRecord& rec, bool noInferredType, bool plainPassing);
// The declared type: the type character without "?", else the As type.
std::u16string GetDeclaredType(const IdentRecord& rec);

// 0 explicit type, 1 implicitly Variant or Object, 2 a local whose type is inferred from its
// initial value (VB2008 and later with Option Infer On).
int32_t GetImplicitTypeState(const IdentRecord& rec);

// Tests.
// A module-level variable declared Shared, or in a standard module of VB.NET.
bool IsSharedVariable(int32_t identNr);
// A module-level variable of a class-like module that is neither constant nor Shared.
bool IsInstanceVariable(int32_t identNr);
// A classic variable without type character or As clause whose type comes from a Def statement.
bool IsDefTyped(const IdentRecord& rec);
bool HasScopeKeyword(const IdentRecord& rec);
// A variable without an initial value: no initializer and not declared As New.
bool IsUninitialized(const IdentRecord& rec);

// The display type: the module or record a type reference names, the type of the type
// character, the declared type, else the implicit type (mode 1 in "[" and "]", mode 2 plain).
std::u16string GetTypeText(const IdentRecord& rec, int32_t mode);
// What a value of the identifier's type is: a type character names a value type; before the type
// references are resolved the written type and the reference kind decide.
Objectness GetObjectness(const IdentRecord& rec);
// True when the identifier holds an object reference; Variants and late-bound values count only
// with countVariants. Value types, records and .NET structures never do.
bool IsObjectVariable(const IdentRecord& rec, bool countVariants);
// What a value of the identifier is; before types are resolved the reference and the written type
// decide.
Objectness GetObjectness(const IdentRecord& rec);

// A WithEvents variable whose module handles some of its events: a procedure of its logical
// module that handles an event and is named after the variable and "_", or a Handles clause or
// AddHandler statement that names the variable.
bool HasEventHandlers(const IdentRecord& rec);
// The identifier's read and write counts as the liveness texts give them.
std::u16string GetReadWriteText(const IdentRecord& rec);

// Removes the identifier's declarator from the declaration statement code (the whole statement,
// its comment kept, when it declares nothing else) and returns where the declarator stood; 0 when
// nothing was removed: the statement holds a line break, other declarators take their type from
// this one's As clause, or the declarator is not found. From VB.NET on, attributes receives the
// attribute block that stood before the declaration.
int32_t RemoveDeclaration(std::u16string& code, const IdentRecord& rec, std::u16string& attributes,
                          VBVersionCode version);

// A module-level identifier that code anywhere in its project may use without naming its module:
// declared Friend, Protected Friend or Public in a module whose members are global (no module, a
// standard module, a namespace, or a module read from a COM type library).
bool IsExposed(const IdentRecord& rec);

// These come with the type references, liveness states and reference store: IsDead.
// IsValueOfStruct and HasForeignEnumValue resolve initializers by the name rules and sit with them
// in phase2/semantics/IdentValues.h.

}  // namespace codrovan::IdentMod
