/*
 * Prints the reports on data declarations: the members of Types and Enums, the lists of variables
 * and constants, and the summaries of their data types. RegisterDataReportPages hands the reports
 * to the page registry, and each report writes its page through StdOutModule between StartReport
 * and EndReport. Classifying an identifier also raises a tally in the DataCounters of the current
 * analysis context, and the summary tables read those tallies. The counters therefore have to be
 * reset before the identifiers are gone through, and the summary has to be printed afterwards.
 */
#include "reports/DataReports.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "phase1/text/VBParse.h"
#include "phase2/semantics/Constants.h"
#include "phase2/semantics/TypeInference.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/language/Eval2.h"
#include "tables/language/ParseNum.h"
#include "tables/language/VBDateLiterals.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/TextView.h"

namespace codrovan::Report {
namespace {

constexpr int32_t kNameColour = 102;        // red 102
constexpr int32_t kValueColour = 128;       // red 128
constexpr int32_t kResolvedColour = 32768;  // green 128

std::u16string Number(int64_t n) {
    return FormatNum::FormatThousands(static_cast<double>(n), u"0");
}

// A count as the pattern "#" writes it: nothing for 0.
std::u16string CountOrBlank(int64_t n) {
    return n == 0 ? std::u16string() : Number(n);
}

// The share as the pattern "0%" writes it.
std::u16string WholePercent(double fraction) {
    return FormatNum::FormatThousands(fraction * 100, u"0") + u"%";
}

bool AnalysisComplete() {
    return ReportPages::AnalysisComplete();
}

// Lists mix both identifier tables in one number: a positive value is an index into Idents, a
// negative one the negated index into LocalIdents, so -7 means local identifier 7. The tables are
// walked from 1, so 0 does not have to stand for either.
const IdentRecord& IdentOf(int64_t listData) {
    return listData < 0 ? LocalIdents()[static_cast<int32_t>(-listData)]
                        : Idents()[static_cast<int32_t>(listData)];
}

// The validity test comes first, so a file number outside the table counts as a file without code.
// ListIdentifiers selects by this flag, while ReportDataTypes selects by CodeParsed, so the lists
// and the data type summary may cover different files.
bool FileHasCode(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].HasCode;
}

bool FileCodeParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

// The length test makes a text shorter than the prefix fail at once, so the comparison is between
// strings of equal length.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view start) {
    return text.size() >= start.size() && TextView::CompareNoCase(text.substr(0, start.size()), start) == 0;
}

// Prints one row per member. With expand set, a member that is itself a Type is replaced by its
// own members under a growing dotted prefix: a member Origin of a Type with X and Y yields rows
// for Origin.X and Origin.Y and none for Origin. The set path holds the types on the current
// branch of the recursion.
void ReportStructMembers(int32_t structNr, bool expand, const std::u16string& prefix,
                         std::set<int32_t>& path) {
    const StructRecord& rec = Structs()[structNr];
    // An alias has no member rows; leaving before the insertion keeps path balanced.
    if (rec.Kind == StructKind::Alias) return;
    if (rec.Kind != StructKind::Type) expand = false;
    // Read and write counts stay blank until the analysis is complete, so that unfinished counts
    // are not taken for results. Enum values are printed either way.
    const bool complete = AnalysisComplete();
    path.insert(structNr);
    // Member numbers start at 1, as the StructMod calls below receive them, while the Entries
    // vector starts at 0.
    for (int32_t i = 1; i <= static_cast<int32_t>(rec.Entries.size()); ++i) {
        const StructEntry& entry = rec.Entries[static_cast<size_t>(i) - 1];
        const bool nestedType = static_cast<TypeRefKind>(entry.TypeRefKind) == TypeRefKind::Struct &&
                                Structs().IsValid(entry.TypeRefNr) &&
                                Structs()[entry.TypeRefNr].Kind == StructKind::Type;
        // A type that leads back to one being expanded (code that does not compile) is shown as the
        // member it is: expanding it would never end.
        if (expand && nestedType && !path.count(entry.TypeRefNr)) {
            ReportStructMembers(entry.TypeRefNr, true, prefix + entry.Name + entry.Bounds + u".", path);
            continue;
        }
        const std::u16string text = u" " + prefix + StructMod::GetEntryDeclaration(structNr, i, false);
        // The cells must follow the column headings set in ReportStruct: writes and reads for a
        // Type, value and reads for an Enum.
        if (rec.Kind == StructKind::Type) {
            StdOutModule::TablePrint(false, {text, complete ? Number(entry.WriteCount) : std::u16string(),
                                             complete ? Number(entry.ReadCount) : std::u16string()});
        } else {
            StdOutModule::TablePrint(false, {text, StructMod::EvalEnumEntryValue(structNr, i),
                                             complete ? Number(entry.ReadCount) : std::u16string()});
        }
    }
    // Removing the type on the way out limits the check to real cycles: two sibling members of the
    // same Type are both expanded.
    path.erase(structNr);
}

void OpenMemberTable() {
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TableStartEx(3, 1, true, {62, 12, 6});
}

// The row a data type key is counted in, and its declaration style (1 As clause, 2 type character,
// 3 implicit).
struct KeyRow {
    std::u16string name;
    // Used as an index into the styles array of ReportDataTypes, where slot 0 stays unused.
    int32_t style = 1;
};

// Reads back the notation that DataTypeKey writes. The key %() becomes Integer() in style 2,
// [Variant] becomes Variant in style 3, and a plain Long stays Long in style 1. A new form of key
// has to be added in both functions.
KeyRow DisplayOfKey(const std::u16string& key) {
    KeyRow row;
    std::u16string r = key;
    const bool array = r.size() >= 2 && r.compare(r.size() - 2, 2, u"()") == 0;
    // The array mark is taken off first so that the tests below see the bare type, and it is put
    // back at the end; otherwise [Variant]() would not be recognised by its closing bracket.
    if (array) r.resize(r.size() - 2);
    if (!r.empty() && Types::IsTypeChar(r.substr(0, 1))) {
        static const std::map<char16_t, std::u16string> kTypeOfChar = {
            {u'$', u"String"}, {u'%', u"Integer"}, {u'&', u"Long"},     {u'#', u"Double"},
            {u'!', u"Single"}, {u'@', u"Decimal"}, {u'^', u"LongLong"},
        };
        const auto found = kTypeOfChar.find(r[0]);
        row.name = found != kTypeOfChar.end() ? found->second : r.substr(0, 1);
        // A question mark after the type character is kept, so %? is shown as Integer?.
        if (r.size() > 1 && r.back() == u'?') row.name += u"?";
        row.style = 2;
    } else if (r == u"\u00a4") {
        row.name = u"Currency";
        row.style = 2;
    } else if (r.size() >= 2 && r.front() == u'[' && r.back() == u']') {
        row.name = r.substr(1, r.size() - 2);
        row.style = 3;
    } else {
        row.name = r;
    }
    if (array) row.name += u"()";
    return row;
}

// The name of a row as the table shows it: a type with a type character gets that character
// after a comma (Integer(), %()), and the "~" that sorts descriptive rows last is dropped.
std::u16string ShownTypeName(const std::u16string& name) {
    static const std::vector<std::pair<std::u16string_view, std::u16string_view>> kChars = {
        {u"String", u"$"}, {u"Integer", u"%"},  {u"Long", u"&"},    {u"Single", u"!"},
        {u"Double", u"#"}, {u"Currency", u"@"}, {u"Decimal", u"@"},
    };
    std::u16string shown = name;
    for (const auto& [word, character] : kChars) {
        if (name.compare(0, word.size(), word) != 0) continue;
        const std::u16string rest = name.substr(word.size());
        // Only the bare type name, with a question mark or array parentheses at most, gets a
        // character. That keeps LongLong from matching Long, and String * from matching String.
        // Integer?() becomes "Integer?(), %?()".
        if (rest.empty() || rest == u"?" || rest == u"()" || rest == u"?()") {
            shown = name + u", " + std::u16string(character) + rest;
            break;
        }
    }
    shown.erase(std::remove(shown.begin(), shown.end(), u'~'), shown.end());
    return shown;
}

}  // namespace

// Returns a reference to the one set of counters in the current analysis context, so every caller
// that asks within that context adds to and reads the same tallies.
DataCounters& Counters() {
    return AnalysisContext::Current().Part<DataCounters>();
}

// ---- Member tables and the types report ----

void ReportStruct(int32_t structNr, bool ownReport) {
    if (!Structs().IsValid(structNr)) throw VBError(9, "Report.ReportStruct", "Subscript out of range");
    const StructRecord& rec = Structs()[structNr];
    const std::u16string declaration = StructMod::GetDeclaration(structNr, false);
    if (ownReport) {
        StdOutModule::StartReport(0, false);
        StdOutModule::Title(declaration);
        OpenMemberTable();
    }
    // Both headings stay empty for an alias, which gets its declaration row and nothing under it.
    std::u16string second, third;
    if (rec.Kind == StructKind::Type) {
        second = u"Writes";
        third = u"Reads";
    } else if (rec.Kind == StructKind::Enum) {
        second = u"Value";
        third = u"Reads";
    }
    StdOutModule::TablePrint(
        true,
        {declaration + u" in " + modVBModule::ModuleDisplayName(rec.FileNr, rec.VBModuleNr), second, third});
    std::set<int32_t> path;
    ReportStructMembers(structNr, ownReport, u"", path);
    if (ownReport) {
        StdOutModule::TableEnd();
        StdOutModule::EndReport(false);
    } else {
        StdOutModule::TablePrint(false, {u""});
    }
}

// Takes the first Type or Enum whose qualified name matches without regard to case. Aliases are
// passed over, and a name without a match raises error 5 instead of printing an empty page.
void ReportStructByName(std::u16string_view qualifiedName) {
    for (int32_t s = 1; s <= Structs().Count(); ++s) {
        const StructKind kind = Structs()[s].Kind;
        if ((kind == StructKind::Type || kind == StructKind::Enum) &&
            TextView::CompareNoCase(StructMod::GetQualifiedName(s), qualifiedName) == 0) {
            ReportStruct(s, true);
            return;
        }
    }
    throw VBError(5, "Report.ReportStructByName", "No Type or Enum is named " + ToUtf8(qualifiedName) + ".");
}

void ReportTypesAndEnums() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(StructMod::GetMenuCaption(false));
    int32_t counts[4] = {0, 0, 0, 0};
    int32_t typeFields = 0, enumConstants = 0;
    for (const StructRecord& rec : Structs()) {
        const auto kind = static_cast<int32_t>(rec.Kind);
        // The kind doubles as the index into counts and kHeadings: 1 for Types, 2 for Enums, 3 for
        // aliases. Other kinds would fall outside the array or land in its unused slot 0.
        if (kind < 1 || kind > 3) continue;
        ++counts[kind];
        if (rec.Kind == StructKind::Type) typeFields += static_cast<int32_t>(rec.Entries.size());
        if (rec.Kind == StructKind::Enum) enumConstants += static_cast<int32_t>(rec.Entries.size());
    }
    static const char16_t* const kHeadings[] = {u"", u"Types", u"Enums", u"Aliases"};
    for (int32_t kind = 1; kind <= 3; ++kind) {
        if (counts[kind] == 0) continue;
        StdOutModule::MainHeading(kHeadings[kind]);
        OpenMemberTable();
        // The table is walked again for each kind, which groups the structures under their heading
        // while keeping their table order. Nested Types are not expanded here, as each has its own
        // rows in the same report.
        for (int32_t s = 1; s <= Structs().Count(); ++s)
            if (static_cast<int32_t>(Structs()[s].Kind) == kind) ReportStruct(s, false);
        StdOutModule::TableEnd();
    }
    StdOutModule::MainHeading(u"Summary");
    StdOutModule::SetColumnAlignment({0, 1});
    StdOutModule::TableStart({26, 5});
    const int32_t types = counts[1], enums = counts[2], aliases = counts[3];
    // Each block is skipped when its count is zero, which also protects the division for the
    // average: 12 constants in 5 Enums give 2.4.
    if (enums > 0) {
        StdOutModule::TablePrint(false, {u"Enums", Number(enums)});
        StdOutModule::TablePrint(false, {u"Enum constants", Number(enumConstants)});
        StdOutModule::TablePrint(false,
                                 {u"Average constants per Enum",
                                  FormatNum::FormatFixed(static_cast<double>(enumConstants) / enums, 1)});
        StdOutModule::TablePrint(false, {u""});
    }
    if (types > 0) {
        StdOutModule::TablePrint(false, {u"Types", Number(types)});
        StdOutModule::TablePrint(false, {u"Type fields", Number(typeFields)});
        StdOutModule::TablePrint(false, {u"Average fields per Type",
                                         FormatNum::FormatFixed(static_cast<double>(typeFields) / types, 1)});
        StdOutModule::TablePrint(false, {u""});
    }
    if (aliases > 0) StdOutModule::TablePrint(false, {u"Aliases", Number(aliases)});
    StdOutModule::TableEnd();
    StdOutModule::EndReport(false);
}

// ---- Data types ----

std::u16string DataTypeKey(const IdentRecord& ident, int32_t identNr, bool isLocal) {
    DataCounters& counters = Counters();
    const VBVersionCode version = FileModule::GetVBVersion(ident.FileNr);
    const bool classic = IsClassicVersion(version);
    std::u16string typeName = IdentMod::GetTypeText(ident, 2);
    // An identifier without a type character or As clause: its type by the type rules (the
    // inferred type under local type inference, else the Def-type default).
    std::u16string inferred;
    // Inference is asked only if neither a type character nor a declared type exists, and only for
    // a real table number. If it yields nothing, the text from GetTypeText stands.
    if (ident.TypeChar.empty() && IdentMod::GetDeclaredType(ident).empty()) {
        if (identNr > 0) inferred = TypeInference::GetIdentTypeName(identNr, isLocal);
        if (!inferred.empty()) typeName = inferred;
    }
    const std::u16string lower = TextView::Lower(typeName);
    enum { Numeric, String, Array, Other } typeClass = Other;
    bool useTypeName = false;
    if (Types::IsValueType(lower, version)) {
        if (Types::IsNumericType(lower, version) || lower == u"boolean")
            typeClass = Numeric;
        else if (lower.compare(0, 6, u"string") == 0)
            typeClass = String;
        useTypeName = true;
    } else {
        // These names are not value types but are still shown by name. Control and Form get this
        // treatment in classic versions only; elsewhere they go through the type reference below.
        useTypeName = lower == u"variant" || lower == u"object" || lower == u"any" ||
                      (classic && (lower == u"control" || lower == u"form"));
    }
    // Being an array outweighs the element type: an Integer array is counted under Array, not
    // Numeric.
    if (ident.IsArray) typeClass = Array;
    std::u16string key;
    if (useTypeName) {
        // The way the type was declared shows in the key: the type character itself, an implicit
        // or inferred type in brackets, else the declared type.
        if (!ident.TypeChar.empty())
            key = ident.TypeChar;
        else if (IdentMod::GetDeclaredType(ident).empty())
            key = u"[" + typeName + u"]";
        else
            key = IdentMod::GetTypeText(ident, 1);
        // The same character means Currency in classic versions and Decimal in later ones, so it
        // is replaced here to keep the two in separate rows.
        if (key == u"@" && classic) key = u"\u00a4";
        if (ident.IsArray) key += u"()";
        if (StartsWithNoCase(key, u"stdole.")) key.erase(0, 7);
        // Drops the length, so String * 10 and String * 255 share one row. The new key has lost
        // the array parentheses added above, so they are appended again.
        if (StartsWithNoCase(key, u"String *")) {
            key = u"String *";
            if (ident.IsArray) key += u"()";
        }
    } else {
        // Types named by the program are counted by their sort and not by name. The leading tilde
        // has a higher character code than letters, which places these rows after the built-in
        // types.
        const auto refKind = static_cast<TypeRefKind>(ident.TypeRefKind);
        if (refKind == TypeRefKind::LogModule && LogModules().IsValid(ident.TypeRefNr)) {
            switch (modLogModule::GetUnifiedType(ident.TypeRefNr)) {
                case UnifiedModuleType::Class:
                    key = u"~Class name";
                    break;
                case UnifiedModuleType::Structure:
                    key = u"~Structure name";
                    break;
                case UnifiedModuleType::Interface:
                    key = u"~Interface name";
                    break;
                default:
                    break;
            }
        } else if (refKind == TypeRefKind::Struct && Structs().IsValid(ident.TypeRefNr)) {
            const StructKind kind = Structs()[ident.TypeRefNr].Kind;
            if (kind == StructKind::Type) {
                key = u"~User-defined Type";
            } else if (kind == StructKind::Enum) {
                key = u"~Enum name";
                // An Enum variable holds a number and is counted as Numeric, unless it is an
                // array, which keeps its own class.
                if (!ident.IsArray) typeClass = Numeric;
            }
        }
    }
    switch (typeClass) {
        case Numeric:
            ++counters.Numeric;
            break;
        case String:
            ++counters.String;
            break;
        case Array:
            ++counters.Array;
            break;
        case Other:
            ++counters.Other;
            break;
    }
    return key;
}

// Counts in two steps: first by the key of DataTypeKey, then by the type name shown, with a
// separate column for each declaration style. Parameters and local variables are included,
// constants are not.
void ReportDataTypes() {
    if (Idents().Count() == 0 && LocalIdents().Count() == 0) return;
    DataCounters& counters = Counters();
    counters.ResetTypeClasses();
    // Entry 0 is set up in advance for identifiers with an empty key. It is not in indexOf, and
    // its row is printed even when nothing was counted.
    std::vector<std::pair<std::u16string, int64_t>> names = {{u"~~Other datatype", 0}};
    std::map<std::u16string, size_t> indexOf;  // by the case-folded name
    const auto count = [&](const IdentRecord& rec, int32_t nr, bool isLocal) {
        const std::u16string key = DataTypeKey(rec, nr, isLocal);
        if (key.empty()) {
            ++names[0].second;
            return;
        }
        // The size of names before the insertion is the index the new entry will get, so the map
        // and the vector stay in step. Keys that differ only in case are merged under the spelling
        // met first.
        const auto [at, added] = indexOf.emplace(TextView::Lower(key), names.size());
        if (added)
            names.emplace_back(key, 1);
        else
            ++names[at->second].second;
    };
    for (int32_t n = 1; n <= Idents().Count(); ++n) {
        const IdentRecord& rec = Idents()[n];
        if (!rec.IsConst && FileCodeParsed(rec.FileNr)) count(rec, n, false);
    }
    for (int32_t n = 1; n <= LocalIdents().Count(); ++n) {
        const IdentRecord& rec = LocalIdents()[n];
        if (!rec.IsConst && !rec.IsRemoved && FileCodeParsed(rec.FileNr)) count(rec, n, true);
    }

    struct Row {
        std::u16string name;
        int64_t styles[4] = {0, 0, 0, 0};
    };
    std::vector<Row> rows;
    std::map<std::u16string, size_t> rowOf;
    for (const auto& [name, c] : names) {
        const KeyRow shown = DisplayOfKey(name);
        // Several keys can lead to one row: Integer, % and [Integer] all become Integer and add to
        // styles 1, 2 and 3 of that row.
        const auto [at, added] = rowOf.emplace(TextView::Lower(shown.name), rows.size());
        if (added) rows.push_back({shown.name});
        rows[at->second].styles[shown.style] += c;
    }
    // Compares character codes, so the tilde names come last and the double tilde of the other
    // data types comes after them.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });

    StdOutModule::SubHeading(u"Variables and parameters");
    StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1});
    StdOutModule::TableStart({18, 11, 11, 11, 11});
    StdOutModule::TablePrint(true, {u"Type", u"As Type", u"$%&!#@^", u"Implicit", u"Total"});
    int64_t sums[4] = {0, 0, 0, 0};
    for (const Row& row : rows) {
        const int64_t total = row.styles[1] + row.styles[2] + row.styles[3];
        for (int s = 1; s <= 3; ++s) sums[s] += row.styles[s];
        StdOutModule::TablePrint(
            false, {ShownTypeName(row.name), CountOrBlank(row.styles[1]), CountOrBlank(row.styles[2]),
                    CountOrBlank(row.styles[3]), Number(total)});
    }
    StdOutModule::TablePrint(false, {u"Total", Number(sums[1]), Number(sums[2]), Number(sums[3]),
                                     Number(sums[1] + sums[2] + sums[3])});
    StdOutModule::TablePrint(false, {u"", u"", u""});
    StdOutModule::TablePrint(true, {u"Summary", u"Total", u"%"});
    // Each identifier counted raised one class and one name, so this sum equals the total of the
    // table above. The first operand is widened so that the addition is done in 64 bits.
    const int64_t grand =
        static_cast<int64_t>(counters.Numeric) + counters.String + counters.Array + counters.Other;
    if (grand > 0) {
        const std::pair<const char16_t*, int32_t> classes[] = {{u"Numeric", counters.Numeric},
                                                               {u"String", counters.String},
                                                               {u"Array", counters.Array},
                                                               {u"Other", counters.Other}};
        for (const auto& [label, n] : classes)
            StdOutModule::TablePrint(false, {label, Number(n), WholePercent(static_cast<double>(n) / grand)});
    }
    StdOutModule::TablePrint(true, {u"Total", Number(grand), u"100%"});
    StdOutModule::TableEnd();
}

void ReportConstantValueTypes() {
    const DataCounters& c = Counters();
    // Dec is left out of the sum because PrintConstantLine raises it together with Integer or
    // Floating; adding it would count those constants twice. Hex and Oct are raised alone and have
    // to be added: 3 decimal integers and 2 hex values give 5.
    const int64_t integers = static_cast<int64_t>(c.Integer) + c.Hex + c.Oct;
    const int64_t total =
        static_cast<int64_t>(c.Boolean) + integers + c.Floating + c.Date + c.StringValues + c.Unknown;
    // Without any counted constant there is no table, and share does not divide by zero.
    if (total == 0) return;
    const auto share = [&](int64_t n) {
        return WholePercent(static_cast<double>(n) / static_cast<double>(total));
    };
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TableStart({21, 8, 5});
    StdOutModule::TablePrint(true, {u"Type", u"Count", u"%"});
    StdOutModule::TablePrint(false, {u"Boolean values", Number(c.Boolean), share(c.Boolean)});
    StdOutModule::TablePrint(false, {u"Integer values", Number(integers), share(integers)});
    StdOutModule::TablePrint(false, {u"- Dec: " + Number(c.Dec)});
    StdOutModule::TablePrint(false, {u"- Hex: " + Number(c.Hex)});
    StdOutModule::TablePrint(false, {u"- Oct: " + Number(c.Oct)});
    StdOutModule::TablePrint(false, {u"Floating point values", Number(c.Floating), share(c.Floating)});
    StdOutModule::TablePrint(false, {u"Date/Time values", Number(c.Date), share(c.Date)});
    StdOutModule::TablePrint(false, {u"String values", Number(c.StringValues), share(c.StringValues)});
    StdOutModule::TablePrint(false, {u"Unknown", Number(c.Unknown), share(c.Unknown)});
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false, {u"Total", Number(total), u"100%"});
    StdOutModule::Bold(false);
    StdOutModule::TableEnd();
}

// ---- Variable and constant lists ----

void PrintVariableLine(const IdentRecord& ident) {
    const std::u16string full = IdentMod::GetFullDeclaration(ident, false, true);
    const std::u16string declaration = IdentMod::GetDeclarationText(ident, false, false);
    // The sizes are unsigned, so the test prevents a huge value when the declaration is the longer
    // text. The name length below is limited likewise, since substr throws if it starts past the
    // end.
    const size_t keywords = full.size() >= declaration.size() ? full.size() - declaration.size() : 0;
    const size_t nameLength = std::min(ident.Name.size(), declaration.size());
    StdOutModule::PrintPart(std::u16string_view(full).substr(0, keywords));
    StdOutModule::Color(kNameColour);
    StdOutModule::PrintPart(std::u16string_view(declaration).substr(0, nameLength));
    StdOutModule::Color();
    StdOutModule::PrintPart(std::u16string_view(declaration).substr(nameLength));
    StdOutModule::PrintPart();
}

// Prints one constant with its value and location and counts its kind of value on the way. The
// counting is part of the printing, so printing a constant twice also counts it twice. Kind 3 is
// the numeric list and kind 4 the string list.
void PrintConstantLine(const IdentRecord& ident, std::u16string_view location, int32_t kind) {
    DataCounters& c = Counters();
    const auto version = static_cast<int32_t>(FileModule::GetVBVersion(ident.FileNr));
    const std::u16string& value = ident.ValueText;
    std::u16string comment;
    if (kind == 3) {
        const std::u16string lower = TextView::Lower(value);
        // The value as written is tested first, as a plain literal needs no lookup. Only what is
        // not a decimal, Boolean or date literal has its resolved value fetched below.
        if (ParseNum::IsDecimalLiteral(value, version)) {
            ++c.Dec;
            if (value.find(u'.') != std::u16string::npos)
                ++c.Floating;
            else
                ++c.Integer;
        } else if (lower == u"true" || lower == u"false") {
            ++c.Boolean;
        } else if (VBDateLiterals::IsDateLiteral(value, version)) {
            ++c.Date;
        } else {
            const std::u16string resolved = Constants::GetValueText(ident, false);
            if (ParseNum::IsHexLiteral(value, version)) {
                ++c.Hex;
                const Variant number = ParseNum::ParseLiteral(resolved, version);
                // Hex digits from 0 to 9 read the same in decimal, so &H5 gets no note, while &H1F
                // is followed by 31.
                const bool small = number.IsNumber() && VariantOps::ToDouble(number) >= 0 &&
                                   VariantOps::ToDouble(number) < 10;
                if (!small) comment = resolved;
            } else if (ParseNum::IsOctalLiteral(value, version)) {
                ++c.Oct;
            } else {
                // What is left is an expression or a reference to another constant, so the kind is
                // judged from the resolved value. Text or an error at this point counts as
                // unknown.
                const Variant parsed = ParseNum::ParseLiteral(resolved, version);
                if (parsed.Type() == VariantType::Date) {
                    ++c.Date;
                } else if (parsed.IsString() || parsed.IsError()) {
                    ++c.Unknown;
                } else if (parsed.Type() == VariantType::Boolean) {
                    ++c.Boolean;
                } else if (resolved.find(u'.') != std::u16string::npos) {
                    ++c.Floating;
                } else {
                    ++c.Integer;
                    ++c.Dec;
                }
                if (resolved != value) comment = resolved;
            }
        }
    } else {
        ++c.StringValues;
        // A plain literal already shows its value. For anything else the resolved text is added
        // only when the expression cannot be evaluated by itself.
        if (!VBParse::IsStringLiteral(value) && !VBParse::IsCharLiteral(value)) {
            Eval2 evaluator;
            if (evaluator.Evaluate(value, version).IsError()) {
                const std::u16string resolved = Constants::GetValueText(ident, false);
                // A resolved text with a line break is not shown, since it would tear the entry
                // apart in the list.
                if (resolved != value && resolved.find_first_of(u"\r\n") == std::u16string::npos)
                    comment = resolved;
            }
        }
    }
    std::u16string head = ident.Name + ident.TypeChar;
    if (!ident.TypeName.empty()) head += u" As " + ident.TypeName;
    StdOutModule::PrintPart(head + u" = ");
    StdOutModule::Color(kValueColour);
    StdOutModule::PrintPart(value);
    StdOutModule::Color();
    if (!comment.empty()) {
        // Resolved strings go on an indented line of their own, while numbers follow the value on
        // the same line like a source comment.
        if (kind == 4) {
            StdOutModule::PrintPart();
            StdOutModule::PrintPart(u"        = ");
        } else {
            StdOutModule::PrintPart(u" ' ");
        }
        StdOutModule::Color(kResolvedColour);
        StdOutModule::PrintPart(comment);
        StdOutModule::Color();
    }
    StdOutModule::PrintPart();
    StdOutModule::Italics(true);
    StdOutModule::PrintLine(u"        " + std::u16string(location));
    StdOutModule::Italics(false);
    StdOutModule::PrintLine(u"");
}

void PrintIdentifierList(const StringList<int64_t>& list, int32_t kind) {
    for (int32_t i = 1; i <= list.Count(); ++i) {
        const int64_t data = list.Data(i);
        const IdentRecord& rec = IdentOf(data);
        // A negative number comes from LocalIdents, and ListIdentifiers adds locals only to the
        // constant lists. Such an entry is thus a constant and is located by its procedure instead
        // of its module.
        if (data < 0) {
            PrintConstantLine(rec, ProcModule::GetDisplayName(rec.ProcNr, true, true), kind);
        } else if (rec.IsConst) {
            PrintConstantLine(rec, modVBModule::ModuleDisplayName(rec.FileNr, rec.VBModuleNr), kind);
        } else {
            PrintVariableLine(rec);
            StdOutModule::Italics(true);
            StdOutModule::PrintLine(u"  " + modVBModule::ModuleDisplayName(rec.FileNr, rec.VBModuleNr));
            StdOutModule::Italics(false);
            StdOutModule::PrintLine(u"");
        }
    }
}

void ListIdentifiers(int32_t kind) {
    static const char16_t* const kHeadings[] = {u"", u"Global variables", u"Module-level variables",
                                                u"Numeric constants", u"String constants"};
    // Also keeps the index into kHeadings within the array.
    if (kind < 1 || kind > 4) return;
    StdOutModule::MainHeading(kHeadings[kind]);
    StringList<int64_t> list;
    const auto takes = [&](const IdentRecord& rec, int32_t nr, bool isLocal) {
        // Exposed variables make up kind 1 and all others kind 2, so every variable of the Idents
        // table belongs to exactly one of these lists.
        if (kind <= 2) return !rec.IsConst && IdentMod::IsExposed(rec) == (kind == 1);
        if (!rec.IsConst) return false;
        ConstInfo info(nr, isLocal);
        return kind == 3 ? info.IsNumeric() : info.IsString();
    };
    for (int32_t n = 1; n <= Idents().Count(); ++n) {
        const IdentRecord& rec = Idents()[n];
        if (FileHasCode(rec.FileNr) && takes(rec, n, false)) list.Add(rec.Name, n);
    }
    if (kind >= 3) {
        for (int32_t n = 1; n <= LocalIdents().Count(); ++n) {
            const IdentRecord& rec = LocalIdents()[n];
            // The minus sign marks the entry as local for IdentOf; without it the number would
            // pick an unrelated module-level identifier.
            if (!rec.IsRemoved && FileHasCode(rec.FileNr) && takes(rec, n, true)) list.Add(rec.Name, -n);
        }
    }
    list.Sort(StringListSortMode::Text);
    if (kind != 2) {
        PrintIdentifierList(list, kind);
        return;
    }
    // Module-level variables under their logical module, the modules by qualified name.
    std::map<int32_t, std::vector<int32_t>> byModule;
    // The list is already sorted by name, so appending in this order keeps the variables of each
    // module sorted too. Variables without a valid module are gathered under 0, which gets an
    // empty heading.
    for (int32_t i = 1; i <= list.Count(); ++i) {
        const IdentRecord& rec = Idents()[static_cast<int32_t>(list.Data(i))];
        const int32_t logModule =
            VBModules().IsValid(rec.VBModuleNr) ? VBModules()[rec.VBModuleNr].LogModule : 0;
        byModule[logModule].push_back(static_cast<int32_t>(list.Data(i)));
    }
    StringList<int64_t> modules;
    for (const auto& [logModule, variables] : byModule)
        modules.Add(logModule > 0 ? LogModInfo(logModule).QualifiedName() : std::u16string(), logModule);
    modules.Sort(StringListSortMode::Text);
    for (int32_t m = 1; m <= modules.Count(); ++m) {
        StdOutModule::SubHeading(modules.Item(m));
        // Sorting moved the modules, so the stored number, not the position, leads back to the
        // group. No location is printed per variable because the heading names the module.
        for (int32_t nr : byModule[static_cast<int32_t>(modules.Data(m))]) PrintVariableLine(Idents()[nr]);
        StdOutModule::PrintLine(u"");
    }
}

void ReportVariableList() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Variable list");
    ListIdentifiers(1);
    ListIdentifiers(2);
    StdOutModule::MainHeading(u"Data type summary");
    // The summary resets and fills its own counters, so it does not depend on the two lists above.
    // It also covers local variables and parameters, which those lists leave out.
    ReportDataTypes();
    StdOutModule::MainHeading(u"Glossary");
    StdOutModule::PrintLine(u"Global variable: Public or Friend variable in a Module");
    StdOutModule::PrintLine(u"Module-level variable: Any other variable declared outside procedures");
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"As Type: Variable declared with regular 'As Datatype' clause.");
    StdOutModule::PrintLine(u"$%&!#@^: Variable declared with type character.");
    StdOutModule::PrintLine(u"Implicit: Variable declared with no explicit datatype. Compiler decides type.");
    StdOutModule::PrintLine(u"");
    StdOutModule::EndReport(false);
}

void ReportConstantList() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Constant list");
    // The counters outlive a report, so without the reset a second run would add to the first.
    // Both lists must come between this line and the summary, because printing them is what fills
    // the counters.
    Counters().ResetValueKinds();
    ListIdentifiers(3);
    ListIdentifiers(4);
    StdOutModule::MainHeading(u"Constant " + TextView::Lower(u"Data type summary"));
    ReportConstantValueTypes();
    StdOutModule::PrintLine(u"");
    StdOutModule::Ruler();
    StdOutModule::PrintLine(u"");
    StdOutModule::EndReport(false);
}

void RegisterDataReportPages() {
    using ReportPages::Register;
    Register({9, u"Variables", u"Variable list", ReportVariableList, [] { return true; }});
    Register({10, u"Constants", u"Constant list", ReportConstantList, [] { return true; }});
    Register({11, u"Structs", StructMod::GetMenuCaption(false), ReportTypesAndEnums, [] { return true; }});
    // This page has no plain run function: it needs one chosen item and works through RunSelected.
    // The name passed must be the qualified name that ReportStructByName compares, and an empty
    // selection does nothing.
    ReportPages::ReportPage members{0, u"TypeMembers", u"Type and Enum members", nullptr,
                                    [] { return true; }};
    members.Selection = ReportPages::PageSelection::One;
    members.RunSelected = [](const std::vector<std::u16string>& items) {
        if (!items.empty()) ReportStructByName(items.front());
    };
    Register(std::move(members));
}

}  // namespace codrovan::Report
