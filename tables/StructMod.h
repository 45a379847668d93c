#pragma once
// The table of user-defined types, enums and aliases (Struct).
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::StructMod {

// Appends a record filled by the caller as the newest Struct record, sets its global entry-number
// base from the previous record and extends the file's first and last Struct numbers.
int32_t AddStruct(StructRecord record);
// Appends an entry (name, line, value or type text, bounds, modifier letters) to the newest record.
void AddEntry(StructEntry entry);
// Splits the text into statements and reads each as a line of the newest Enum: members with or
// without values, End Enum. 2 while the Enum goes on, 0 once its End Enum is read.
int32_t ParseEnumLines(std::u16string_view text, VBVersionCode version, int32_t lineNr);

// "Type", "Enum" or "Alias".
std::u16string GetKindName(int32_t structNr);
// An Enum's declared type, else "Integer" in VB.NET and "Long" in classic code; an Alias's target.
std::u16string GetUnderlyingType(int32_t structNr);
// The declaration line: optional scope keyword, kind word and name, then " As " and a declared
// underlying type, or " = " and the target of an alias.
std::u16string GetDeclaration(int32_t structNr, bool withScope);
// A Type field: name with bounds, " As ", "New " for an As New member, and the type; an Enum
// member: its name and " = " and its value when one is written. With qualified the record's
// name and "." in front.
std::u16string GetEntryDeclaration(int32_t structNr, int32_t entryIndex, bool qualified);
// The module name (or the project name outside any module), "." and the record's name.
std::u16string GetQualifiedName(int32_t structNr);
// The value expression of an Enum member: its written value, else 0 for the first member, else
// the last explicit value plus the member's distance from it.
std::u16string GetEnumEntryValue(int32_t structNr, int32_t entryIndex);
// True when an Enum member has no written value.
bool HasImplicitValues(int32_t structNr);
// The total number of entries of all records.
int32_t CountEntries();
// "&Types, Enums and Aliases" for an empty table, else the caption naming the kinds present;
// without keepAmpersand the "&" is removed.
std::u16string GetMenuCaption(bool keepAmpersand);

// Number of Struct entries (types, enums, aliases) declared in the logical module.
int32_t CountStructsInLogModule(int32_t logModuleNr);

// The structure and 1-based entry position of a global structure entry number; False with both
// results 0 when the number lies in no structure's range.
bool DecodeEntryNr(int32_t structEntryNr, int32_t& structNr, int32_t& entryNr);

// The global entry number of the entry (1-based index) of a structure.
int32_t GetEntryNr(int32_t structNr, int32_t entryIndex);

// An Enum's value flags: 1 when no member is zero (or without value), plus 2 when two members
// share a value. Marks (DuplicateValue) each member whose value an earlier member has. Values are
// compared as numbers when they are integer literals, else as their written expressions.
int32_t CheckEnumValues(int32_t structNr);

// Marks the record as used in the interface of an API procedure, and once each the records its
// fields have as types.
void MarkUsedInInterface(int32_t structNr);

// These come with the entry numbers, constant evaluation and liveness states:
// EvalEnumEntryValue, GetEntryTypeText, IsObjectEntry, MarkPassedToAPI, IsDead.

}  // namespace codrovan::StructMod
