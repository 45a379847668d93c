#pragma once
// The reports of the analysed code's data: the variable list and the constant list with their
// data type and constant value summaries, and the report of user-defined types, Enums and aliases
// with the member table of each.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"
#include "vbruntime/StringList.h"

namespace codrovan::Report {

// The counters the two listings fill and the two summaries read: the data type classes of the
// variables and parameters, and the kinds and notations of the listed constants' values. Each
// summary resets its own counters, so they mean something only between a listing and the summary
// that follows it in the same report; they are a part of the analysis context, so a report that
// an error ended leaves no counts to the next analysis.
struct DataCounters {
    int32_t Numeric = 0, String = 0, Array = 0, Other = 0;
    int32_t Boolean = 0, Integer = 0, Floating = 0, Date = 0, StringValues = 0, Unknown = 0;
    int32_t Dec = 0, Hex = 0, Oct = 0;
    void ResetTypeClasses() { Numeric = String = Array = Other = 0; }
    void ResetValueKinds() {
        Boolean = Integer = Floating = Date = StringValues = Unknown = Dec = Hex = Oct = 0;
    }
};
DataCounters& Counters();

// "Variable list": global variables, module-level variables by module, the data type summary and
// a glossary.
void ReportVariableList();
// "Constant list": numeric and string constants with their values and the constant value types.
void ReportConstantList();
// One section: 1 global variables, 2 module-level variables, 3 numeric constants, 4 string
// constants.
void ListIdentifiers(int32_t kind);
// The items of a section other than the module-level variables. Data: the identifier number,
// negative for a local identifier.
void PrintIdentifierList(const StringList<int64_t>& list, int32_t kind);
// One declaration line, the name in colour.
void PrintVariableLine(const IdentRecord& ident);
// One constant entry with its value and, where it differs, the evaluated value; counts the kind
// of the value.
void PrintConstantLine(const IdentRecord& ident, std::u16string_view location, int32_t kind);
// The name under which the data type summary groups the identifier (empty: counted among "Other
// datatype"); counts the identifier in one of the four type classes. The number (in Ident, or in
// LocalIdent with isLocal) finds an inferred type.
std::u16string DataTypeKey(const IdentRecord& ident, int32_t identNr, bool isLocal);

// The user-defined types, Enums and aliases with their members and a summary; titled with the
// Struct menu caption.
void ReportTypesAndEnums();
// The section "Variables and parameters": how many use each data type, by declaration style, and
// the type classes. Nothing when the analysis holds no identifiers.
void ReportDataTypes();
// The table of constant value types; nothing when no constant was counted.
void ReportConstantValueTypes();

// The member table of one Type, Enum or alias: as a report of its own (nested Types expanded in
// place under a dotted prefix), or as one section of the open three-column table.
void ReportStruct(int32_t structNr, bool ownReport);
// The Type or Enum of a qualified name (Module.Name, without regard to case) as a report of its
// own; an error when no record has the name.
void ReportStructByName(std::u16string_view qualifiedName);

// Adds the pages "Variables", "Constants", "Structs" and "TypeMembers" to the report table.
void RegisterDataReportPages();

}  // namespace codrovan::Report
