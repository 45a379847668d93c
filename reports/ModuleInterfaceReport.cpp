/*
 * Prints what a module offers to other code: its members at or above a minimum scope, the types it
 * inherits from and implements, and the modules nested in it. For each module, rows are first
 * collected from procedures, variables and controls, then sorted and written as one coloured
 * table, after which the function calls itself for the nested modules. The whole-program report
 * starts from the modules without a parent and shares one vector of flags across these calls, so
 * that a module already handled is not started again from the top. Links between modules work
 * because target and reference build their anchor with the same helper.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "platform/Utf.h"
#include "reports/ModuleReports.h"
#include "reports/ReportPages.h"
#include "tables/CtrlMod.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/modVBModule.h"
#include "vbruntime/Colors.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan::Report {
namespace {

// The member colours serve both the table rows and the legend at the end of the report, so a
// change here keeps the two in step. The Inherits colour is used by WriteInheritance alone and has
// no legend line.
constexpr int32_t kVariableColor = Colors::RGB(102, 0, 0);
constexpr int32_t kPropertyColor = Colors::RGB(102, 34, 102);
constexpr int32_t kProcedureColor = Colors::RGB(0, 0, 0);
constexpr int32_t kEventColor = Colors::RGB(0, 102, 0);
constexpr int32_t kControlColor = Colors::RGB(102, 102, 102);
constexpr int32_t kInheritsColor = Colors::RGB(0, 0, 128);

// One line of the member table. The group decides the block in which the row appears: 1 variables,
// 2 properties, 3 procedures (the default), 4 events, 5 controls. When declaration is filled it is
// printed in place of text and type, and text then serves only as the sort key.
struct MemberRow {
    std::u16string text, kind, type;
    int32_t color = kProcedureColor;
    std::u16string declaration;
    int32_t group = 3;
};

// Link target of a module's section, for example "INTMOD12" for module 12. Writers of links and of
// sections must both use it, or the links lead nowhere.
std::u16string Anchor(int32_t logModuleNr) {
    return u"INTMOD" + FromUtf8(std::to_string(logModuleNr));
}

// An empty string, a single space and a leading NUL character all count as "no type character".
bool TypeCharSet(const std::u16string& typeChar) {
    return !typeChar.empty() && typeChar != u" " && typeChar.front() != u'\0';
}

// Type of the value parameter, which is the last one of a Property Let or Set. Empty when the
// procedure has no parameters or the number is not a valid local identifier.
std::u16string LastParamType(int32_t procNr) {
    const ProcRecord& proc = Procs()[procNr];
    if (proc.LastParamNr <= 0 || !LocalIdents().IsValid(proc.LastParamNr)) return {};
    return IdentMod::GetTypeText(LocalIdents()[proc.LastParamNr], 0);
}

// Appends a row for each procedure in scope. The type is stored apart from the text and joined
// with " As " only when the table is printed.
void AddProcedureRows(const LogModuleRecord& rec, ScopeLevel minScope, std::vector<MemberRow>& rows) {
    for (int32_t procNr : rec.ProcList) {
        if (!Procs().IsValid(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        // Relies on ScopeLevel values growing with visibility: a minimum of 3 keeps Friend and
        // Public, a minimum of 5 only the public exposed procedures.
        if (proc.Scope < minScope) continue;
        const ProcKind kind = ProcModule::GetProcKind(procNr);
        if (kind == ProcKind::Declarations) continue;
        MemberRow row;
        row.text = ProcInfo(procNr).NameParamsTypename();
        bool typeShown = false;
        bool isLetOrSet = false;
        switch (kind) {
            case ProcKind::PropertyGet:
            case ProcKind::PropertyLet:
            case ProcKind::PropertySet:
            case ProcKind::Property: {
                int32_t getProc = 0;
                // The flags tell which accessors lie between minScope and Public, 3 meaning both.
                // When the Get falls below minScope, the result is not 3 and the Let or Set stays
                // as the row of the property.
                const int32_t flags =
                    ProcModule::GetPropertyScopeFlags(procNr, minScope, ScopeLevel::Public, getProc);
                // Both accessors in range: the property is listed once, from its Get.
                if (flags == 3 && (kind == ProcKind::PropertyLet || kind == ProcKind::PropertySet)) continue;
                row.group = 2;
                row.color = kPropertyColor;
                row.kind = Types::GetModifierText(proc.Modifiers) + u"Property";
                typeShown = true;
                // A Let or Set returns nothing, so its type has to come from its last parameter
                // further down.
                isLetOrSet = kind == ProcKind::PropertyLet || kind == ProcKind::PropertySet;
                break;
            }
            case ProcKind::Event:
                row.group = 4;
                row.color = kEventColor;
                row.kind = ProcModule::GetDeclarationKeywords(procNr);
                // An event shows a type only when a return type was recorded for it.
                typeShown = !proc.ReturnType.empty();
                break;
            case ProcKind::Function:
            case ProcKind::Operator:
                row.kind = ProcModule::GetDeclarationKeywords(procNr);
                typeShown = true;
                break;
            case ProcKind::Declare:
                row.kind = ProcModule::GetDeclarationKeywords(procNr);
                typeShown = proc.IsFunction;
                break;
            default:
                row.kind = ProcModule::GetDeclarationKeywords(procNr);
                break;
        }
        // A type character already states the type, so "As" is left out for such a procedure.
        if (typeShown && !TypeCharSet(proc.TypeChar()))
            row.type = isLetOrSet ? LastParamType(procNr) : ProcModule::GetTypeText(procNr, 0);
        rows.push_back(std::move(row));
    }
}

// Appends the module's variables in scope; constants are left out. The declaration text already
// holds the type, so row.type stays empty.
void AddVariableRows(const LogModuleRecord& rec, ScopeLevel minScope, std::vector<MemberRow>& rows) {
    for (int32_t identNr : rec.IdentList) {
        if (!Idents().IsValid(identNr)) continue;
        const IdentRecord& ident = Idents()[identNr];
        if (ident.IsConst || ident.Scope < minScope) continue;
        MemberRow row;
        row.text = ident.Name;
        row.kind = std::u16string(TextView::RTrim(Types::GetModifierText(ident.ModifierLetters)));
        row.declaration = IdentMod::GetDeclarationText(ident, false, false);
        row.color = kVariableColor;
        row.group = 1;
        rows.push_back(std::move(row));
    }
}

// Appends the controls of the module's main file. There is no scope test here, so controls are
// listed whatever the minimum scope. Files of a kind outside 3 to 7, or without a first control,
// add nothing.
void AddControlRows(int32_t fileNr, std::vector<MemberRow>& rows) {
    if (!Files().IsValid(fileNr)) return;
    const FileRecord& file = Files()[fileNr];
    const auto kind = static_cast<int32_t>(file.Kind);
    if (kind < 3 || kind > 7 || file.FirstCtrlNr <= 0) return;
    // The first control of the file is the top object itself.
    for (int32_t c = file.FirstCtrlNr + 1; c <= file.LastCtrlNr; ++c) {
        // A control array gives a single row, from its first element and under the name of the
        // array.
        if (!Ctrls().IsValid(c) || !CtrlMod::IsFirstOfArray(c)) continue;
        MemberRow row;
        row.text = CtrlMod::GetArrayName(c);
        row.kind = Ctrls()[c].ClassName;
        row.color = kControlColor;
        row.group = 5;
        rows.push_back(std::move(row));
    }
}

// Used for both the "Contains" links and the recursion, so links and sections follow the same
// order.
LogModInfos SortedNested(int32_t logModuleNr) {
    LogModInfos nested = LogModInfo(logModuleNr).NestedLogModInfos();
    nested.SortByQualifiedName();
    return nested;
}

// Writes the section of one module and then those of its nested modules. A module below minScope
// ends the call before any output, which also leaves out everything nested in it. The number must
// be valid, as it indexes both the flags and the module table.
void WriteModuleInterface(int32_t logModuleNr, ScopeLevel minScope, std::vector<bool>& reported) {
    // Set before the scope test, so a module left out for its scope counts as handled too.
    reported[logModuleNr] = true;
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    if (rec.Scope < minScope) return;
    const LogModInfo info(logModuleNr);
    std::vector<MemberRow> rows;
    AddProcedureRows(rec, minScope, rows);
    AddVariableRows(rec, minScope, rows);
    AddControlRows(info.MainFileNr(), rows);

    StdOutModule::PrintLine(u"");
    StdOutModule::Anchor(Anchor(logModuleNr));
    StdOutModule::Heading(2, info.DisplayName(3));
    bool lines = WriteInheritance(logModuleNr);
    const LogModInfos nested = SortedNested(logModuleNr);
    for (int32_t n = 1; n <= nested.Count(); ++n) {
        const int32_t child = nested.Item(n).Nr();
        // Such a child gets no section of its own, so a link to it would have no anchor to reach.
        if (LogModules()[child].Scope < minScope) continue;
        StdOutModule::PrintPart(u"Contains ");
        StdOutModule::InternalLink(u"", modVBModule::LogModuleQualifiedName(child), u"", Anchor(child));
        StdOutModule::PrintPart();
        lines = true;
    }
    if (lines) StdOutModule::PrintLine(u"");

    if (!rows.empty()) {
        // Two stable sorts give order by group and, inside a group, by name without regard to
        // case. With "total" and "Count" in group 1 and "Add" in group 3, the first sort gives
        // Add, Count, total and the second Count, total, Add. Swapping them would let the names
        // break up the groups.
        std::stable_sort(rows.begin(), rows.end(), [](const MemberRow& a, const MemberRow& b) {
            return TextView::CompareNoCase(a.text, b.text) < 0;
        });
        std::stable_sort(rows.begin(), rows.end(),
                         [](const MemberRow& a, const MemberRow& b) { return a.group < b.group; });
        StdOutModule::SetColumnAlignment({0, 0});
        StdOutModule::TableStart({50, 30});
        for (const MemberRow& row : rows) {
            StdOutModule::Color(row.color);
            // Variables print their declaration; other rows print the text, extended by the type
            // if there is one, as in "Find(key)" with type "Long" giving "Find(key) As Long".
            if (!row.declaration.empty())
                StdOutModule::TablePrint(false, {row.declaration, row.kind});
            else
                StdOutModule::TablePrint(
                    false, {row.type.empty() ? row.text : row.text + u" As " + row.type, row.kind});
            StdOutModule::Color();
        }
        StdOutModule::TableEnd();
    }
    for (int32_t n = 1; n <= nested.Count(); ++n)
        WriteModuleInterface(nested.Item(n).Nr(), minScope, reported);
}

}  // namespace

// Writes the Inherits line and one Implements line per name, as links where the target module is
// known and as plain text otherwise. Returns whether anything was written, which the caller uses
// to decide on a blank line.
bool WriteInheritance(int32_t logModuleNr) {
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    bool wrote = false;
    if (!rec.InheritsText.empty()) {
        StdOutModule::Color(kInheritsColor);
        if (rec.BaseModule > 0 && LogModules().IsValid(rec.BaseModule)) {
            StdOutModule::PrintPart(u"Inherits ");
            StdOutModule::InternalLink(u"", modVBModule::LogModuleQualifiedName(rec.BaseModule), u"",
                                       Anchor(rec.BaseModule));
            StdOutModule::PrintPart();
        } else {
            StdOutModule::PrintLine(u"Inherits " + rec.InheritsText);
        }
        StdOutModule::Color();
        wrote = true;
    }
    for (size_t i = 0; i < rec.ImplementsNames.size(); ++i) {
        // The module numbers run parallel to the names but may be fewer; a name without a number
        // counts as 0 and is printed as text.
        const int32_t target = i < rec.ImplementsModules.size() ? rec.ImplementsModules[i] : 0;
        if (target > 0 && LogModules().IsValid(target)) {
            StdOutModule::PrintPart(u"Implements ");
            StdOutModule::InternalLink(u"", modVBModule::LogModuleQualifiedName(target), u"", Anchor(target));
            StdOutModule::PrintPart();
        } else {
            StdOutModule::PrintLine(u"Implements " + rec.ImplementsNames[i]);
        }
        wrote = true;
    }
    return wrote;
}

// Entry point for a single module, with flags of its own. The extra element is there because
// module numbers start at 1.
void WriteModuleInterface(int32_t logModuleNr, int32_t minimumScope) {
    std::vector<bool> reported(static_cast<size_t>(LogModules().Count()) + 1, false);
    WriteModuleInterface(logModuleNr, static_cast<ScopeLevel>(minimumScope), reported);
}

// The minimum scope is used as it is for filtering; 3 and 5 merely have their own caption, and
// other values are captioned "All scopes".
void ReportModuleInterfaces(int32_t minimumScope) {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Module interface report");
    StdOutModule::PrintLine(minimumScope == 3   ? u"Friend and Public scopes"
                            : minimumScope == 5 ? u"Public exposed scopes only"
                                                : u"All scopes");
    const ScopeLevel minScope = static_cast<ScopeLevel>(minimumScope);
    std::vector<bool> reported(static_cast<size_t>(LogModules().Count()) + 1, false);
    // Only modules with source and without a parent start a section here; nested ones are reached
    // through the recursion.
    LogModInfos top;
    for (int32_t l = 1; l <= LogModules().Count(); ++l)
        if (LogModules()[l].Parent == 0 && LogModules()[l].SourceState > 0) top.Add(l);
    top.SortByQualifiedName();
    for (int32_t i = 1; i <= top.Count(); ++i)
        if (!reported[top.Item(i).Nr()]) WriteModuleInterface(top.Item(i).Nr(), minScope, reported);

    StdOutModule::Heading(2, u"Color legend");
    const auto legend = [](int32_t color, std::u16string_view text) {
        StdOutModule::Color(color);
        StdOutModule::PrintLine(text);
    };
    legend(kVariableColor, u"Variable");
    legend(kPropertyColor, u"Property");
    legend(kProcedureColor, u"Procedure");
    legend(kEventColor, u"Event");
    // The Control entry appears in the legend only if the lowest project version is 7 or less.
    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    if (DazavazMainModule::GetMinVBVersion(versions) <= 7) legend(kControlColor, u"Control");
    StdOutModule::Color();
    StdOutModule::EndReport(false);
}

}  // namespace codrovan::Report
