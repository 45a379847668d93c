/*
 * Writes the member reports of logical modules: a heading, the inheritance, the nested modules and
 * a table of variables and procedures grouped by scope. Configure turns a style number into filter
 * settings, which the inclusion tests read. WriteModule then handles one module: CollectMembers
 * walks its base modules and fills one bucket per scope through AddItem, and the buckets are
 * sorted and printed. Settings and buckets are state of the object, so Configure has to run before
 * the first WriteModule, which empties the buckets for its module. The functions at the end
 * register the reports as pages.
 */
#include "reports/members/ModuleDiagrams.h"

#include <algorithm>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/MemberFind.h"
#include "phase2/semantics/ParamPassing.h"
#include "phase2/semantics/Scope.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/ModuleReports.h"
#include "reports/ReportPages.h"
#include "tables/IdentMod.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/modLogModule.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Members inherited from a base class are printed in dark blue (&H800000).
constexpr int32_t kInheritedColor = 0x800000;

// Indexed by style, so the order must match the case numbers in Configure, IsProcIncluded and
// IsAvailable. The page keys are made from these texts as well: changing a title changes the key
// of its page.
constexpr const char16_t* kTitles[] = {u"All procedures and variables",
                                       u"Data input",
                                       u"Data output",
                                       u"External access",
                                       u"External data input",
                                       u"External data output",
                                       u"Module data",
                                       u"Private data",
                                       u"Data read access",
                                       u"Data write access",
                                       u"Properties",
                                       u"Procedures",
                                       u"Methods",
                                       u"Events",
                                       u"Constructors",
                                       u"Constructors and finalizers",
                                       u"Procedures with out parameters"};

// Both bounds are included. With the default range 0 to 5, a member without a scope passes here
// and is dropped later by AddItem.
bool InRange(ScopeLevel scope, int32_t low, int32_t high) {
    const auto value = static_cast<int32_t>(scope);
    return value >= low && value <= high;
}

bool IsShared(std::u16string_view modifiers) {
    return ModifierLetters::Has(modifiers, ModifierLetters::Shared);
}

// The callers read the result as 1 for readable, 2 for writable and 3 for both, looking just at
// accessors with a scope from low to high. The accessor number that the call also hands back is
// not needed here.
int32_t ScopeFlags(int32_t procNr, int32_t low, int32_t high) {
    int32_t getProc = 0;
    return ProcModule::GetPropertyScopeFlags(procNr, static_cast<ScopeLevel>(low),
                                             static_cast<ScopeLevel>(high), getProc);
}

// An identifier whose file number is not valid is treated as version 6.
int32_t VersionOf(int32_t fileNr) {
    return Files().IsValid(fileNr) ? static_cast<int32_t>(Files()[fileNr].VBVersion) : 6;
}

std::u16string ArraySuffix(const IdentRecord& ident) {
    return ArrayTypes::GetIdentArraySuffix(ArrayTypes::ArrayIdent{ident.IsArray, ident.Bounds, ident.TypeName,
                                                                  ident.ModifierLetters, ident.IsConst,
                                                                  VersionOf(ident.FileNr)});
}

}  // namespace

// The styles that wait for phase 2 are those for which IsProcIncluded asks HasOutParameters. A new
// style that asks for it belongs in this list too; the others are offered as soon as a phase has
// been reached.
bool ModuleDiagrams::IsAvailable(ModuleDiagramType style) {
    const int32_t phase = AnalysisState().AnalysisPhase;
    switch (style) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 16:
            return phase == 2;
        default:
            return phase > 0;
    }
}

// A style outside the table gives an empty title instead of a read past the array.
std::u16string ModuleDiagrams::GetTitle(ModuleDiagramType style) {
    if (style < 0 || style > kLastModuleDiagramType) return {};
    return kTitles[style];
}

// Makes the page key from the title: "Data input" becomes "DataInput". The capitals are set before
// the spaces are removed, because the spaces show where a word starts.
std::u16string ModuleDiagrams::GetKey(ModuleDiagramType style) {
    std::u16string key;
    for (char16_t c : Text::StrConvLocale(GetTitle(style), StrConvConversion::ProperCase))
        if (c != u' ') key += c;
    return key;
}

// Sets the filters for a style and empties the buckets. A style out of range returns false, with
// includeVariables_ left as it was, so the caller must not go on to write modules. The scope range
// is 0 to 5 unless a case narrows it.
bool ModuleDiagrams::Configure(ModuleDiagramType style) {
    for (auto& bucket : buckets_) bucket.clear();
    style_ = style;
    minScope_ = 0;
    maxScope_ = 5;
    exposedOnly_ = false;
    if (style < 0 || style > kLastModuleDiagramType) return false;
    switch (style) {
        case 0:
        case 6:
            includeVariables_ = true;
            break;
        case 7:
            // Just scope 1, so "Private data" shows the private variables and properties.
            minScope_ = maxScope_ = 1;
            includeVariables_ = true;
            break;
        case 1:
        case 2:
        case 8:
        case 9:
            includeVariables_ = true;
            // Scopes 3 to 5 are those other modules can use, which is what the introductions of
            // these reports promise.
            minScope_ = 3;
            break;
        case 3:
        case 4:
        case 5:
            exposedOnly_ = true;
            includeVariables_ = true;
            break;
        default:
            includeVariables_ = false;
            break;
    }
    // The external styles start one scope lower than data input and output. Scope 2 is let through
    // here, and IsExposedScope then decides for the single member.
    if (exposedOnly_) minScope_ = 2;
    return true;
}

// Zero, negative and invalid numbers are refused, so callers can pass a number unchecked. In the
// external styles a module must itself be exposed, otherwise it gets no section at all.
bool ModuleDiagrams::IsModuleIncluded(int32_t logModuleNr) const {
    if (logModuleNr <= 0 || !LogModules().IsValid(logModuleNr)) return false;
    return !exposedOnly_ || LogModInfo(logModuleNr).IsExposedAnywhere();
}

// The number must be valid, as it is used as an index without a check; CollectMembers tests it
// first. Constants are sorted out there too, not here.
bool ModuleDiagrams::IsVariableIncluded(int32_t identNr) const {
    if (!includeVariables_) return false;
    const IdentRecord& ident = Idents()[identNr];
    if (!InRange(ident.Scope, minScope_, maxScope_)) return false;
    return !exposedOnly_ || Scope::IsExposedScope(0, ident.VBModuleNr, ident.Scope);
}

// Applies scope, exposure and then the style's own choice. The number must be valid, and Configure
// must have set the style. A style unknown to the switch includes nothing.
bool ModuleDiagrams::IsProcIncluded(int32_t procNr) const {
    const ProcRecord& proc = Procs()[procNr];
    if (proc.IsDeclarations) return false;
    if (!InRange(proc.Scope, minScope_, maxScope_)) return false;
    if (exposedOnly_ && !Scope::IsExposedScope(0, proc.VBModuleNr, proc.Scope)) return false;
    const ProcKind kind = ProcModule::GetProcKind(procNr);
    if (kind == ProcKind::Declarations) return false;
    const PropertyKind property = proc.PropertyKind;
    switch (style_) {
        case 0:
        case 3:
        case 11:
            return true;
        case 1:
        case 4:  // data input
            // Input is what a caller can hand to the module. Assigning a property does that by
            // itself, and the parameters of other procedures do. For an event the direction is
            // reversed: the handler sits outside, so data comes in just through out parameters.
            switch (kind) {
                case ProcKind::PropertyLet:
                case ProcKind::PropertySet:
                    return true;
                case ProcKind::Property: {
                    const int32_t flags = ScopeFlags(procNr, minScope_, maxScope_);
                    // A read-only property counts as input too when it has parameters, since the
                    // caller passes those in.
                    return flags == 2 || flags == 3 || ProcModule::HasParameters(procNr);
                }
                case ProcKind::Event:
                    return ProcModule::HasOutParameters(procNr);
                default:
                    return ProcModule::HasParameters(procNr);
            }
        case 2:
        case 5:  // data output
            // The counterpart of data input: return values and out parameters leave the module. An
            // event hands its parameters to the handler outside, so having parameters is enough.
            switch (kind) {
                case ProcKind::PropertyGet:
                case ProcKind::Function:
                case ProcKind::Operator:
                    return true;
                case ProcKind::Property: {
                    const int32_t flags = ScopeFlags(procNr, minScope_, maxScope_);
                    return flags == 1 || flags == 3;
                }
                case ProcKind::Event:
                    return ProcModule::HasParameters(procNr);
                case ProcKind::Declare:
                    // A Declare Function returns a value, while a Declare Sub can give something
                    // back just through out parameters.
                    return proc.IsFunction || ProcModule::HasOutParameters(procNr);
                default:
                    return ProcModule::HasOutParameters(procNr);
            }
        case 6:
        case 7:
        case 10:
            // In styles 6 and 7 the variables come in through IsVariableIncluded, so only
            // properties are added here. Style 10 has no variables.
            return property != PropertyKind::None;
        case 8:
            if (property == PropertyKind::Get) return true;
            // A NetProperty is one record for reading and writing, so the flags must tell whether
            // it can be read. Classic accessors are separate procedures, and their kind is enough.
            if (property == PropertyKind::NetProperty) {
                const int32_t flags = ScopeFlags(procNr, minScope_, maxScope_);
                return flags == 1 || flags == 3;
            }
            return false;
        case 9:
            if (property == PropertyKind::Let || property == PropertyKind::Set) return true;
            if (property == PropertyKind::NetProperty) {
                const int32_t flags = ScopeFlags(procNr, minScope_, maxScope_);
                return flags == 2 || flags == 3;
            }
            return false;
        case 12:
            // Property accessors, events, operators and Declare statements have kinds of their own
            // and are left out of "Methods".
            return kind == ProcKind::Sub || kind == ProcKind::Function;
        case 13:
            return kind == ProcKind::Event;
        case 14:
            return proc.Role == ProcRole::Constructor || proc.Role == ProcRole::SharedConstructor;
        case 15:
            return proc.Role != ProcRole::None;
        case 16:
            return ProcModule::HasOutParameters(procNr);
        default:
            return false;
    }
}

// origin is 1 for the module's own members and 2 for inherited ones, which are printed in colour.
// isProcedure is 0 for variables and 1 for procedures, and Sort_Compare puts the lower value
// first.
void ModuleDiagrams::AddItem(int32_t scope, std::u16string kindText, std::u16string text, int32_t origin,
                             bool isShared, int32_t isProcedure) {
    // A member without a scope has no bucket.
    if (scope < 1 || scope > 5) return;
    buckets_[scope - 1].push_back({std::move(kindText), std::move(text), origin, isShared, isProcedure});
}

// Builds the text of the second column. With params 0 it is the name and empty brackets, with 1
// the parameter types are listed, otherwise the parameter names. For a function Sum with a and an
// optional b, and no direction text, style 2 gives "Sum(a, [b]) As Long".
std::u16string ModuleDiagrams::ProcedureText(int32_t procNr, MemberParamStyle params) const {
    const ProcRecord& proc = Procs()[procNr];
    const ProcKind kind = ProcModule::GetProcKind(procNr);
    std::u16string type;
    if (params != 0) {
        if (kind == ProcKind::Function || kind == ProcKind::PropertyGet || kind == ProcKind::Property ||
            kind == ProcKind::Event)
            type = ProcModule::GetTypeText(procNr, 0);
        else if (kind == ProcKind::PropertyLet || kind == ProcKind::PropertySet)
            type = ProcModule::GetPropertyType(procNr);
    }
    // A type written as a suffix belongs directly behind the name, another type behind the
    // brackets: "$" gives "Caption$()", "String" gives "Caption() As String". With params 0 the
    // type is empty and neither is written.
    const bool suffix = !type.empty() && Types::IsTypeSuffix(type);
    std::u16string text = proc.Name + (suffix ? type : u"") + proc.TypeParams() + u"(";
    if (params != 0 && proc.FirstParamNr > 0) {
        int32_t last = proc.LastParamNr;
        // The value parameter of a Let or Set is the property's value, not an argument.
        if (kind == ProcKind::PropertyLet || kind == ProcKind::PropertySet) --last;
        // Parameters have consecutive numbers. For a Let whose sole parameter is number 12, last
        // has become 11, so the loop does not run and the brackets stay empty.
        for (int32_t nr = proc.FirstParamNr; nr <= last && LocalIdents().IsValid(nr); ++nr) {
            const IdentRecord& param = LocalIdents()[nr];
            if (nr > proc.FirstParamNr) text += u", ";
            std::u16string item(ParamPassing::DirectionText(param.OutputState, param.InputState));
            if (!item.empty()) item += u":";
            item += params == 1 ? IdentMod::GetTypeText(param, 0) : param.Name;
            item += ArraySuffix(param);
            // The brackets enclose the direction as well as the name or type of an optional
            // parameter.
            text += param.IsOptional ? u"[" + item + u"]" : item;
        }
    }
    text += u")";
    if (!type.empty() && !suffix) text += u" As " + type;
    return text;
}

// Adds the members of a module after those of its bases. The recursion passes origin 2 and keeps
// the root module, because whether a member is inherited is asked for the module being reported,
// not for the next class in the chain. walk holds the modules visited in the whole traversal, so a
// base reached on two paths is listed once: if A and B both inherit D, D is read through A and
// skipped under B.
void ModuleDiagrams::CollectMembers(int32_t logModuleNr, MemberParamStyle params, int32_t origin,
                                    int32_t rootLogModuleNr, std::vector<int32_t>& walk) {
    // Code that does not compile can name a base class that leads back here: the walk ends at a
    // module it has visited already.
    if (!LogModules().IsValid(logModuleNr) || std::find(walk.begin(), walk.end(), logModuleNr) != walk.end())
        return;
    // Must come before the recursion: a module that names itself as its base would otherwise be
    // entered again without end.
    walk.push_back(logModuleNr);
    ++modulesVisited_;
    const LogModuleRecord& rec = LogModules()[logModuleNr];
    // A module with a list of inherited interfaces is followed through that list alone; BaseModule
    // is looked at just when the list is empty.
    if (!rec.InheritedInterfaces.empty()) {
        for (const int32_t base : rec.InheritedInterfaces)
            CollectMembers(base, params, 2, rootLogModuleNr, walk);
    } else if (rec.BaseModule > 0) {
        CollectMembers(rec.BaseModule, params, 2, rootLogModuleNr, walk);
    }
    const bool isRoot = logModuleNr == rootLogModuleNr;
    if (includeVariables_) {
        for (const int32_t identNr : rec.IdentList) {
            if (!Idents().IsValid(identNr)) continue;
            const IdentRecord& ident = Idents()[identNr];
            if (ident.IsConst || !IsVariableIncluded(identNr)) continue;
            // The root's own members need no test, but a base also has members that the root does
            // not inherit.
            if (!isRoot && !MemberFind::IsInheritedVariable(rootLogModuleNr, identNr)) continue;
            // Both parameter styles other than 0 show the full declaration, as a variable has no
            // parameters to tell them apart. In style 0 an array is marked by "()".
            std::u16string text = params == 0 ? ident.Name + (ident.IsArray ? u"()" : u"")
                                              : IdentMod::GetDeclarationText(ident, false, true);
            AddItem(static_cast<int32_t>(ident.Scope), u"var", std::move(text), origin,
                    IsShared(ident.ModifierLetters), 0);
        }
    }
    for (const int32_t procNr : rec.ProcList) {
        // The validity test has to stay first, since the two tests below use the number as an
        // index.
        if (!Procs().IsValid(procNr)) continue;
        if (!isRoot && !MemberFind::IsInheritedMember(rootLogModuleNr, procNr)) continue;
        if (!IsProcIncluded(procNr)) continue;
        const ProcRecord& proc = Procs()[procNr];
        const ProcKind kind = ProcModule::GetProcKind(procNr);
        std::u16string kindText;
        if (proc.PropertyKind != PropertyKind::None) {
            const int32_t own = static_cast<int32_t>(proc.Scope);
            int32_t getProc = 0;
            // The range is the accessor's own scope alone. The result is 3 just when reading and
            // writing share this scope; a public Get with a private Let is thus shown as two
            // separate rows.
            const int32_t flags = ProcModule::GetPropertyScopeFlags(procNr, proc.Scope, proc.Scope, getProc);
            const bool isNet = proc.PropertyKind == PropertyKind::NetProperty;
            if (flags == 1 || flags == 2) {
                kindText = isNet ? (flags == 1 ? u"ReadOnly Property" : u"WriteOnly Property")
                                 : ProcModule::GetKindName(procNr, false);
            } else if (flags == 3) {
                // When both directions exist, the Get, or the single NetProperty record, is the
                // row that stands for the whole property.
                if (kind == ProcKind::PropertyGet || isNet) {
                    kindText = u"Property";
                } else {
                    // The Get's "Property" row stands for the pair when the Get is listed too.
                    const int32_t get = ProcModule::GetPropertyAccessors(procNr)[0];
                    // The Let or Set is skipped only if the Get really gets a row in the same
                    // bucket. In "Data write access" IsProcIncluded refuses the Get, so the Let
                    // must stay or the property would vanish from the report.
                    if (get > 0 && Procs().IsValid(get) && static_cast<int32_t>(Procs()[get].Scope) == own &&
                        IsProcIncluded(get))
                        continue;
                    kindText = ProcModule::GetKindName(procNr, false);
                }
            } else {
                kindText = ProcModule::GetKindName(procNr, false);
            }
        } else {
            switch (kind) {
                case ProcKind::Sub:
                    kindText = u"Sub";
                    break;
                case ProcKind::Function:
                    kindText = u"Function";
                    break;
                case ProcKind::Event:
                    // The parts of a custom event are procedures of kind Event too, so each part
                    // is named by its own keyword.
                    kindText = proc.CustomEventPart == CustomEventPart::RaiseEvent      ? u"RaiseEvent"
                               : proc.CustomEventPart == CustomEventPart::AddHandler    ? u"AddHandler"
                               : proc.CustomEventPart == CustomEventPart::RemoveHandler ? u"RemoveHandler"
                                                                                        : u"Event";
                    break;
                case ProcKind::Declare:
                    kindText = proc.IsFunction ? u"Declare Function" : u"Declare Sub";
                    break;
                case ProcKind::DllExport:
                    kindText = u"Procedure";
                    break;
                case ProcKind::Operator:
                    kindText = u"Operator";
                    break;
                default:
                    kindText = ProcModule::GetKindName(procNr, false);
                    break;
            }
        }
        AddItem(static_cast<int32_t>(proc.Scope), std::move(kindText), ProcedureText(procNr, params), origin,
                IsShared(proc.Modifiers), 1);
    }
}

// Orders the current bucket: variables before procedures, then by text without regard to case. The
// kind decides between equal texts, such as the Let and Set of one property. Both indexes count
// from 0 within the bucket.
int ModuleDiagrams::Sort_Compare(int32_t index1, int32_t index2) const {
    const std::vector<MemberItem>& bucket = buckets_[currentBucket_ - 1];
    const MemberItem& a = bucket[static_cast<size_t>(index1)];
    const MemberItem& b = bucket[static_cast<size_t>(index2)];
    if (a.IsProcedure != b.IsProcedure) return a.IsProcedure < b.IsProcedure ? -1 : 1;
    const int byText = TextView::CompareNoCase(a.Text, b.Text);
    return byText != 0 ? byText : TextView::CompareNoCase(a.KindText, b.KindText);
}

// Writes the section of one module. The object is reused for many modules, so the buckets are
// emptied first. A module the style leaves out writes nothing, not even its heading, while an
// included module without members still gets heading and table.
void ModuleDiagrams::WriteModule(int32_t logModuleNr, MemberParamStyle params) {
    for (auto& bucket : buckets_) bucket.clear();
    if (!IsModuleIncluded(logModuleNr)) return;
    StdOutModule::Anchor(u"INTMOD" + FromUtf8(std::to_string(logModuleNr)));
    StdOutModule::MainHeading(LogModInfo(logModuleNr).DisplayName(3));
    // lines remembers whether something stands between heading and table, so that the blank line
    // is printed just when there is something to separate.
    bool lines = Report::WriteInheritance(logModuleNr);
    for (const int32_t nested : LogModules()[logModuleNr].NestedList) {
        if (!IsModuleIncluded(nested)) continue;
        StdOutModule::PrintLine(u"Defines " + modLogModule::LogModuleDeclaration(nested, false));
        lines = true;
    }
    if (lines) StdOutModule::PrintLine(u"");
    // A new list for each module: a base class shared by several modules has to be read again for
    // every one of them.
    std::vector<int32_t> walk;
    CollectMembers(logModuleNr, params, 1, logModuleNr, walk);

    StdOutModule::TableStart({18, 60});
    bool printedScope = false, sharedHeader = false;
    // The first pass prints the members that are not shared, over the five scopes, and the second
    // the shared ones. A scope can therefore appear twice, once above and once below the "Shared"
    // row.
    for (const bool sharedPass : {false, true}) {
        for (int32_t scope = 1; scope <= 5; ++scope) {
            std::vector<MemberItem>& bucket = buckets_[scope - 1];
            if (bucket.empty()) continue;
            // Sort_Compare finds its bucket through this field, so it must be set before sorting.
            currentBucket_ = scope;
            SortedFinder sort([this](int32_t i1, int32_t i2) { return Sort_Compare(i1, i2); });
            // The range to sort counts from 0 and includes its end, so three items are 0 to 2. The
            // sorted positions read below count from 1.
            sort.Sort(0, static_cast<int32_t>(bucket.size()) - 1);
            bool scopeRow = false;
            for (int32_t pos = 1; pos <= sort.Count(); ++pos) {
                const MemberItem& item = bucket[static_cast<size_t>(sort.GetIndex(pos))];
                if (item.IsShared != sharedPass) continue;
                // Headers are written when the first matching item turns up, so a scope or a
                // shared part without items leaves no empty header. The blank row above "Shared"
                // needs rows before it.
                if (sharedPass && !sharedHeader) {
                    if (printedScope) StdOutModule::TablePrint(false, {u""});
                    StdOutModule::TablePrint(true, {u"Shared"});
                    sharedHeader = true;
                }
                if (!scopeRow) {
                    StdOutModule::Bold(true);
                    StdOutModule::TablePrint(false, {Types::GetScopeName(static_cast<ScopeLevel>(scope))});
                    StdOutModule::Bold(false);
                    scopeRow = printedScope = true;
                }
                // The colour is set for this row alone and put back right after it, otherwise the
                // following own members would look inherited.
                if (item.Origin == 2) StdOutModule::Color(kInheritedColor);
                StdOutModule::TablePrint(false, {item.KindText, item.Text});
                if (item.Origin == 2) StdOutModule::Color();
            }
        }
    }
    StdOutModule::TableEnd();
}

// Reports one module and its nested modules with style 0, which has no exposure test. For an
// invalid number the report consists of the title, as WriteModule returns at once and the nested
// part is skipped.
void ModuleDiagrams::ReportModuleDiagram(MemberParamStyle params, int32_t logModuleNr) {
    Configure(0);
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Module members");
    WriteModule(logModuleNr, params);
    if (LogModules().IsValid(logModuleNr)) {
        LogModInfos nested = LogModInfo(logModuleNr).NestedLogModInfos();
        nested.SortByQualifiedName();
        for (int32_t i = 1; i <= nested.Count(); ++i) WriteModule(nested.Item(i).Nr(), params);
    }
    StdOutModule::EndReport(false);
}

void ModuleDiagrams::ReportModuleDiagrams(MemberParamStyle params, ModuleDiagramType style) {
    // Tested before the report is started, so an unknown style leaves no begun report behind.
    if (!Configure(style)) return;
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(GetTitle(style));
    if (style == 2) {
        StdOutModule::PrintLine(u"This report lists the ways other modules can retrieve data from a module.");
        StdOutModule::PrintLine(
            u"Data can be retrieved via Friend and Public variables, properties, functions");
        StdOutModule::PrintLine(u"and events. Procedures with 'out' parameters are also included.");
    } else if (style == 8 || style == 9) {
        StdOutModule::PrintLine(
            style == 8 ? u"This reports lists how other modules can read variables and properties"
                       : u"This reports lists how other modules can write to variables and properties");
        StdOutModule::PrintLine(u"in a module.");
    }
    LogModInfos all = InfoSupport::GetAllLogModInfos();
    all.SortByQualifiedName();
    for (int32_t i = 1; i <= all.Count(); ++i) {
        const int32_t nr = all.Item(i).Nr();
        const LogModuleRecord& rec = LogModules()[nr];
        // Namespaces and modules with SourceState 0 get no section of their own. Members of such a
        // module can still appear as inherited ones, because CollectMembers does not look at this
        // state.
        if (rec.Kind == ModuleKind::Namespace || rec.SourceState == 0) continue;
        WriteModule(nr, params);
    }
    StdOutModule::PrintLine(u"");
    StdOutModule::EndReport(false);
}

namespace ReportModuleDiag {

void ReportModuleDiagram(MemberParamStyle params, int32_t logModuleNr) {
    ModuleDiagrams diagrams;
    diagrams.ReportModuleDiagram(params, logModuleNr);
}

void ReportModuleDiagrams(MemberParamStyle params, ModuleDiagramType style) {
    ModuleDiagrams diagrams;
    diagrams.ReportModuleDiagrams(params, style);
}

// Accepts the qualified or the plain name, ignoring case. A match with source wins at once; the
// first match without source is kept as a fallback. With matches at 4 (state 0) and 9 (state 1)
// the result is 9, with 4 alone it is 4, and without a match it is 0.
int32_t FindModule(std::u16string_view name) {
    int32_t found = 0;
    for (int32_t l = 1; l <= LogModules().Count(); ++l) {
        const LogModInfo info(l);
        if (!TextView::EqualsNoCase(info.QualifiedName(), name) && !TextView::EqualsNoCase(info.Name(), name))
            continue;
        if (LogModules()[l].SourceState > 0) return l;
        if (found == 0) found = l;
    }
    return found;
}

void RegisterPages() {
    // The styles take the page numbers from 27 upwards, so style 16 becomes page 43. The functions
    // capture style by value because they are called after this loop has ended.
    for (ModuleDiagramType style = 0; style <= kLastModuleDiagramType; ++style)
        ReportPages::Register({27 + style, ModuleDiagrams::GetKey(style), ModuleDiagrams::GetTitle(style),
                               [style] {
                                   ReportModuleDiagrams(
                                       std::clamp(OptionsModule::Options().ModuleDiagramStyle, 0, 2), style);
                               },
                               [style] { return ModuleDiagrams::IsAvailable(style); }});
    ReportPages::ReportPage one{0, u"ModuleMembers", u"Module members", nullptr, [] { return true; }};
    one.Selection = ReportPages::PageSelection::One;
    // Uses the first selected name and ignores further ones. An empty selection and an unknown
    // name both end as number 0 and raise error 9 before a report is started.
    one.RunSelected = [](const std::vector<std::u16string>& items) {
        const int32_t nr = items.empty() ? 0 : FindModule(items.front());
        if (nr == 0)
            throw VBError(
                9, "ReportModuleDiag.ReportModuleDiagram",
                "No module " + ToUtf8(items.empty() ? std::u16string() : items.front()) + " in the analysis");
        // This page shows parameter types whatever the option says.
        ReportModuleDiagram(1, nr);
    };
    ReportPages::Register(std::move(one));
}

}  // namespace ReportModuleDiag
}  // namespace codrovan
