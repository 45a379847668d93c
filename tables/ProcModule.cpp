#include "tables/ProcModule.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/CaseFold.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/Services.h"
#include "tables/Types.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"

namespace codrovan::ProcModule {

namespace {

bool Valid(int32_t procNr) {
    return Procs().IsValid(procNr);
}

VBVersionCode VersionOf(const ProcRecord& rec) {
    return FileModule::GetVBVersion(rec.FileNr);
}

bool IsNetProc(const ProcRecord& rec) {
    if (LogModules().IsValid(rec.LogModuleNr)) return LogModules()[rec.LogModuleNr].IsNet;
    return IsNetVersion(VersionOf(rec));
}

// Where GetPropertyAccessors keeps an accessor of the kind: Get, Set, Let; -1 for no classic accessor.
int AccessorSlot(PropertyKind kind) {
    return kind == PropertyKind::Get ? 0 : kind == PropertyKind::Set ? 1 : kind == PropertyKind::Let ? 2 : -1;
}

// Calls visit(procNr, record) for the procedures of the physical module, in table order: through the
// logical module's list once it is built, else by a scan of the table.
template <class Visit>
void ForEachProcOfModule(const ProcRecord& rec, Visit visit) {
    if (LogModules().IsValid(rec.LogModuleNr)) {
        for (int32_t nr : LogModules()[rec.LogModuleNr].ProcList) {
            const ProcRecord& other = Procs()[nr];
            if (other.VBModuleNr == rec.VBModuleNr && !visit(nr, other)) return;
        }
        return;
    }
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& other = Procs()[nr];
        if (other.VBModuleNr == rec.VBModuleNr && !visit(nr, other)) return;
    }
}

// The display type of a parameter or local: written type, type character, Def default.
std::u16string ParamTypeText(const IdentRecord& param) {
    if (!param.TypeName.empty()) return param.TypeName;
    if (!param.TypeChar.empty())
        return Types::GetSuffixType(param.TypeChar, FileModule::GetVBVersion(param.FileNr));
    return DefType::GetDefaultType(param.Name, param.FileNr);
}

std::u16string ParamArraySuffix(const IdentRecord& param) {
    if (!param.IsArray) return {};
    return param.Bounds.empty() ? u"()" : param.Bounds.str();
}

// The suffix of an array parameter as a view of its record.
std::u16string_view ArraySuffixView(const IdentRecord& param) {
    return param.Bounds.empty() ? std::u16string_view(u"()") : std::u16string_view(param.Bounds);
}

// The parameter types in parentheses, without names; the value parameter of a Let or Set left
// out.
std::u16string ParamList(const ProcRecord& rec) {
    int32_t last = rec.LastParamNr;
    if (rec.PropertyKind == PropertyKind::Let || rec.PropertyKind == PropertyKind::Set) --last;
    std::u16string text = u"(";
    bool first = true;
    for (int32_t nr = rec.FirstParamNr; nr > 0 && nr <= last && LocalIdents().IsValid(nr); ++nr) {
        const IdentRecord& param = LocalIdents()[nr];
        if (!first) text += u", ";
        first = false;
        std::u16string type = ParamTypeText(param);
        if (param.IsParamArray)
            text += u"[" + type + u", ...]";
        else if (param.IsOptional)
            text += u"[" + type + ParamArraySuffix(param) + u"]";
        else
            text += type + ParamArraySuffix(param);
    }
    return text + u")";
}

bool IsIdentChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c > 127;
}

// The text names word as a whole word that no "." follows, ignoring case.
bool NamesWholeWord(std::u16string_view text, std::u16string_view word) {
    if (word.empty() || text.size() < word.size()) return false;
    std::u16string lowerText = TextView::Lower(text), lowerWord = TextView::Lower(word);
    for (size_t at = lowerText.find(lowerWord); at != std::u16string::npos;
         at = lowerText.find(lowerWord, at + 1)) {
        size_t end = at + lowerWord.size();
        if (at > 0 && IsIdentChar(lowerText[at - 1])) continue;
        if (end < lowerText.size() && (IsIdentChar(lowerText[end]) || lowerText[end] == u'.')) continue;
        return true;
    }
    return false;
}

// The procedure of a base module that an Overrides procedure overrides; 0 when none is found.
int32_t FindOverridden(int32_t procNr) {
    const ProcRecord& rec = Procs()[procNr];
    std::unordered_set<int32_t> seen;
    int32_t module = LogModules().IsValid(rec.LogModuleNr) ? LogModules()[rec.LogModuleNr].BaseModule : 0;
    while (LogModules().IsValid(module) && seen.insert(module).second) {
        for (int32_t nr : LogModules()[module].ProcList) {
            const ProcRecord& other = Procs()[nr];
            if (TextView::EqualsNoCase(other.Name, rec.Name) && other.ParamCount == rec.ParamCount &&
                other.PropertyKind == rec.PropertyKind)
                return nr;
        }
        module = LogModules()[module].BaseModule;
    }
    return 0;
}

void AppendOnce(std::vector<int32_t>& list, std::unordered_set<int32_t>& seen, int32_t nr) {
    if (nr > 0 && seen.insert(nr).second) list.push_back(nr);
}

// Callable with that many arguments: enough arguments for the required parameters, and not
// more than there are parameters unless the last is a ParamArray.
bool AcceptsArguments(const ProcRecord& rec, int32_t argumentCount) {
    int32_t required = 0;
    bool paramArray = false;
    for (int32_t nr = rec.FirstParamNr; nr > 0 && nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr) {
        const IdentRecord& param = LocalIdents()[nr];
        if (param.IsParamArray)
            paramArray = true;
        else if (!param.IsOptional)
            ++required;
    }
    return argumentCount >= required && (argumentCount <= rec.ParamCount || paramArray);
}

// A member of the module with that scope is visible from the physical module.
bool IsVisibleFrom(int32_t logModuleNr, ScopeLevel scope, int32_t vbModuleNr) {
    if (scope != ScopeLevel::Private && scope != ScopeLevel::Protected) return true;
    int32_t from = VBModules().IsValid(vbModuleNr) ? VBModules()[vbModuleNr].LogModule : 0;
    if (from == logModuleNr || modLogModule::IsNestedIn(logModuleNr, from)) return true;
    return scope == ScopeLevel::Protected && modLogModule::InheritsFrom(logModuleNr, from);
}

}  // namespace

ProcKind GetProcKind(int32_t procNr) {
    if (!Valid(procNr)) return ProcKind::Sub;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.IsDeclarations) return ProcKind::Declarations;
    if (rec.IsDllExport) return ProcKind::DllExport;
    if (rec.IsEvent || rec.CustomEventPart != CustomEventPart::None) return ProcKind::Event;
    if (rec.IsDeclare) return ProcKind::Declare;
    switch (rec.PropertyKind) {
        case PropertyKind::Get:
            return ProcKind::PropertyGet;
        case PropertyKind::Let:
            return ProcKind::PropertyLet;
        case PropertyKind::Set:
            return ProcKind::PropertySet;
        case PropertyKind::NetProperty:
            return ProcKind::Property;
        default:
            break;
    }
    if (rec.IsOperator) return ProcKind::Operator;
    if (rec.IsFunction) return ProcKind::Function;
    return ProcKind::Sub;
}

std::u16string GetKindName(int32_t procNr, bool shortForm) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    if (rec.IsDeclarations) return {};
    switch (rec.PropertyKind) {
        case PropertyKind::Get:
            return shortForm ? u"Property" : u"Property Get";
        case PropertyKind::Let:
            return shortForm ? u"Property" : u"Property Let";
        case PropertyKind::Set:
            return shortForm ? u"Property" : u"Property Set";
        case PropertyKind::NetProperty:
            return u"Property";
        default:
            break;
    }
    if (rec.IsEvent) return u"Event";
    if (rec.IsOperator) return u"Operator";
    switch (rec.CustomEventPart) {
        case CustomEventPart::CustomEvent:
            return u"Custom Event";
        case CustomEventPart::RaiseEvent:
            return u"RaiseEvent";
        case CustomEventPart::AddHandler:
            return u"AddHandler";
        case CustomEventPart::RemoveHandler:
            return u"RemoveHandler";
        default:
            break;
    }
    if (rec.IsDllExport) return u"Proc";
    if (rec.IsDeclare) return rec.IsFunction ? u"Declare Function" : u"Declare Sub";
    return rec.IsFunction ? u"Function" : u"Sub";
}

std::u16string GetDeclarationKeywords(int32_t procNr) {
    if (!Valid(procNr)) return {};
    std::u16string letters;
    for (char16_t c : Procs()[procNr].Modifiers)
        if (c != ModifierLetters::Sub && c != ModifierLetters::Function) letters.push_back(c);
    std::u16string text = Types::GetModifierText(letters) + GetKindName(procNr, false);
    return std::u16string(TextView::Trim(text, TextView::Blanks::SpaceTab));
}

std::u16string GetParamText(int32_t procNr) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    if (rec.IsOperator && TextView::EqualsNoCase(rec.Name, u"ctype") && rec.ParamCount == 1 &&
        LocalIdents().IsValid(rec.FirstParamNr))
        return u"(" + ParamTypeText(LocalIdents()[rec.FirstParamNr]) + u") As " + rec.ReturnType;
    if (rec.HasNamesake) {
        std::u16string text;
        if (!rec.TypeParams().empty()) text = modVBModule::GenericParamDisplay(rec.TypeParams());
        return text + ParamList(rec);
    }
    if (rec.Role == ProcRole::SharedConstructor) return u"(Shared)";
    return {};
}

std::u16string GetDisplayName(int32_t procNr, bool shortForm, bool qualified) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    // One text written part after part: the checks and reports ask for the name of many
    // procedures, and each part joined into a new string cost a block of its own.
    std::u16string text;
    if (qualified) {
        text = modVBModule::VBModuleQualifiedName(rec.VBModuleNr);
        if (!text.empty()) text += u'.';
    }
    if (rec.IsDeclarations) {
        text += shortForm ? u"(decl)" : u"(declarations)";
        return text;
    }
    text += rec.Name;
    text += rec.TypeChar();
    if (!shortForm) text += GetParamText(procNr);
    switch (rec.CustomEventPart) {
        case CustomEventPart::RaiseEvent:
            text += u" [RaiseEvent]";
            return text;
        case CustomEventPart::AddHandler:
            text += u" [AddHandler]";
            return text;
        case CustomEventPart::RemoveHandler:
            text += u" [RemoveHandler]";
            return text;
        default:
            break;
    }
    switch (rec.PropertyKind) {
        case PropertyKind::Get:
            text += u" [Get]";
            break;
        case PropertyKind::Let:
            text += u" [Let]";
            break;
        case PropertyKind::Set:
            text += u" [Set]";
            break;
        default:
            break;
    }
    return text;
}

std::u16string GetDescription(int32_t procNr) {
    std::u16string kind = GetKindName(procNr, true);
    std::u16string name = GetDisplayName(procNr, false, true);
    return kind.empty() ? name : kind + u" " + name;
}

std::u16string GetTypeText(int32_t procNr, int32_t mode) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    switch (GetProcKind(procNr)) {
        case ProcKind::Function:
        case ProcKind::PropertyGet:
        case ProcKind::Property:
        case ProcKind::Operator:
            break;
        case ProcKind::Declare:
            if (rec.IsFunction) break;
            return {};
        default:
            return {};
    }
    std::u16string suffix;
    size_t paren = rec.ReturnType.find(u'(');
    if (paren != std::u16string::npos) suffix = rec.ReturnType.substr(paren);
    if (rec.ReturnRefKind == TypeRefKind::LogModule && LogModules().IsValid(rec.ReturnRefNr))
        return LogModules()[rec.ReturnRefNr].Name + suffix;
    if (rec.ReturnRefKind == TypeRefKind::Struct && Structs().IsValid(rec.ReturnRefNr))
        return Structs()[rec.ReturnRefNr].Name + suffix;
    if (!rec.TypeChar().empty()) return Types::GetSuffixType(rec.TypeChar(), VersionOf(rec));
    if (!rec.ReturnType.empty()) return rec.ReturnType;
    std::u16string inferred = DefType::GetDefaultType(rec.Name, rec.FileNr);
    return mode == 1 ? u"[" + inferred + u"]" : inferred;
}

std::u16string GetPropertyType(int32_t procNr) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    if ((rec.PropertyKind == PropertyKind::Let || rec.PropertyKind == PropertyKind::Set) &&
        LocalIdents().IsValid(rec.LastParamNr) && rec.ParamCount > 0)
        return ParamTypeText(LocalIdents()[rec.LastParamNr]);
    if (rec.PropertyKind == PropertyKind::None) return {};
    return GetTypeText(procNr, 2);
}

std::u16string GetDeclarationLine(int32_t procNr) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    bool fromSource = Files().IsValid(rec.FileNr) && Files()[rec.FileNr].ContentsLoaded &&
                      !Files()[rec.FileNr].IsBinary && rec.DeclPos > 0 && !rec.IsDllExport;
    if (!fromSource) return rec.DeclareText();
    const std::u16string_view text = Files()[rec.FileNr].Contents;
    size_t pos = static_cast<size_t>(rec.DeclPos - 1);
    std::u16string line;
    while (pos < text.size()) {
        size_t end = text.find(u"\r\n", pos);
        if (end == std::u16string::npos) end = text.size();
        std::u16string part(
            TextView::Trim(std::u16string_view(text).substr(pos, end - pos), TextView::Blanks::SpaceTab));
        bool continued = part.size() >= 2 && part.back() == u'_' && part[part.size() - 2] == u' ';
        if (continued)
            part = std::u16string(TextView::Trim(std::u16string_view(part).substr(0, part.size() - 1),
                                                 TextView::Blanks::SpaceTab));
        if (!line.empty()) line += u" ";
        line += part;
        if (!continued) break;
        pos = end + 2;
    }
    return line;
}

namespace {

// A Declare statement whose text GetDeclareText lists for its export.
bool ListsDeclareText(const ProcRecord& rec) {
    return (rec.IsDeclare || rec.IsDllImport) && !rec.DeclareText().empty();
}

// GetDeclareText with the Declare statements of procNr visited by forEachDeclarer.
template <typename ForEachDeclarer>
std::u16string DeclareTextOf(int32_t procNr, ForEachDeclarer forEachDeclarer) {
    if (!Valid(procNr)) return {};
    const ProcRecord& rec = Procs()[procNr];
    bool declaredLibrary = Files().IsValid(rec.FileNr) && Files()[rec.FileNr].IsDeclaredLibrary;
    if (!rec.IsDllExport && !declaredLibrary) return {};
    std::vector<std::u16string> texts;
    if (!rec.DeclareText().empty()) {
        texts.push_back(rec.DeclareText());
    } else {
        std::u16string builtIn = DatabaseServices::APIDeclarations().GetDeclaration(procNr);
        if (!builtIn.empty()) texts.push_back(std::move(builtIn));
    }
    forEachDeclarer([&texts](const ProcRecord& other) {
        if (std::find(texts.begin(), texts.end(), other.DeclareText()) == texts.end())
            texts.push_back(other.DeclareText());
    });
    std::u16string joined;
    for (const std::u16string& text : texts) {
        if (!joined.empty()) joined += u"\r\n";
        joined += text;
    }
    return joined;
}

}  // namespace

std::u16string GetDeclareText(int32_t procNr) {
    return DeclareTextOf(procNr, [procNr](const auto& add) {
        for (const ProcRecord& other : Procs())
            if (other.DllExportNr() == procNr && ListsDeclareText(other)) add(other);
    });
}

ExportDeclarers::ExportDeclarers() {
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& rec = Procs()[nr];
        if (rec.DllExportNr() > 0 && ListsDeclareText(rec)) byExport_[rec.DllExportNr()].push_back(nr);
    }
}

std::span<const int32_t> ExportDeclarers::Of(int32_t exportNr) const {
    const auto found = byExport_.find(exportNr);
    if (found == byExport_.end()) return {};
    return found->second;
}

std::u16string GetDeclareText(int32_t procNr, const ExportDeclarers& declarers) {
    return DeclareTextOf(procNr, [procNr, &declarers](const auto& add) {
        for (int32_t nr : declarers.Of(procNr)) add(Procs()[nr]);
    });
}

bool HasBody(int32_t procNr) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    // The file first: most procedures of an analysis that reads libraries are theirs, and none
    // of them has a body.
    if (!Files().IsValid(rec.FileNr) || !Files()[rec.FileNr].CodeParsed) return false;
    if (rec.IsDeclare || rec.PropertyKind == PropertyKind::NetProperty || rec.IsEvent) return false;
    if (ModifierLetters::Has(rec.Modifiers, ModifierLetters::MustOverride)) return false;
    return !VBModules().IsValid(rec.VBModuleNr) || VBModules()[rec.VBModuleNr].Kind != ModuleKind::Interface;
}

int32_t CountBodyLines(int32_t procNr) {
    if (!Valid(procNr)) return 0;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.IsDeclarations) return std::max(0, rec.LLOC);
    int32_t header = rec.DeclLine > 0 ? rec.DeclLine : rec.FirstLine;
    return std::max(0, rec.LastLine - header - 1);
}

bool IsEmpty(int32_t procNr) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.STMTd != rec.STMT) return false;
    return !IsNetProc(rec) || rec.FirstLocalNr == 0;
}

bool Calls(int32_t a, int32_t b) {
    if (!Valid(a)) return false;
    const auto& callees = Procs()[a].Callees;
    return std::find(callees.begin(), callees.end(), b) != callees.end();
}

int32_t GetCallers(int32_t procNr, std::vector<int32_t>& callers) {
    callers.clear();
    if (!Valid(procNr)) return 0;
    ProcRecord& rec = Procs()[procNr];
    if (!rec.CallersCached) {
        rec.Callers.clear();
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Calls(nr, procNr)) rec.Callers.push_back(nr);
        rec.CallerCount = static_cast<int32_t>(rec.Callers.size());
        rec.CallersCached = true;
    }
    callers = rec.Callers;
    return static_cast<int32_t>(callers.size());
}

void BuildCallerLists() {
    for (ProcRecord& rec : Procs()) rec.Callers.clear();
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        for (int32_t callee : Procs()[nr].Callees) {
            if (!Valid(callee)) continue;
            auto& list = Procs()[callee].Callers;
            if (list.empty() || list.back() != nr) list.push_back(nr);
        }
    }
    for (ProcRecord& rec : Procs()) {
        rec.CallerCount = static_cast<int32_t>(rec.Callers.size());
        rec.CallersCached = true;
    }
}

std::vector<int32_t> GetCallees(int32_t procNr, bool withCustomEventParts, bool withOverrides) {
    std::vector<int32_t> result;
    if (!Valid(procNr)) return result;
    std::unordered_set<int32_t> seen;
    for (int32_t nr : Procs()[procNr].Callees) AppendOnce(result, seen, nr);
    if (withCustomEventParts)
        for (int32_t part : GetCustomEventParts(procNr))
            if (part > 0 && part != procNr)
                for (int32_t nr : Procs()[part].Callees) AppendOnce(result, seen, nr);
    if (withOverrides)
        for (int32_t nr : AddOverrides(result)) AppendOnce(result, seen, nr);
    return result;
}

std::array<int32_t, 3> GetPropertyAccessors(int32_t procNr) {
    std::array<int32_t, 3> result{0, 0, 0};
    if (!Valid(procNr)) return result;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.PropertyKind == PropertyKind::NetProperty) return {procNr, rec.PartnerNr, 0};
    if (rec.PropertyKind == PropertyKind::None) return result;
    // Asked at every use of a property: the kind and the length of each name are compared before
    // its letters.
    ForEachProcOfModule(rec, [&](int32_t nr, const ProcRecord& other) {
        const int slot = AccessorSlot(other.PropertyKind);
        if (slot < 0 || result[static_cast<size_t>(slot)] != 0 || other.Name.size() != rec.Name.size() ||
            !TextView::EqualsNoCase(other.Name, rec.Name))
            return true;
        result[static_cast<size_t>(slot)] = nr;
        return true;
    });
    return result;
}

void ForEachModuleAccessors(
    int32_t procNr, const std::function<void(int32_t accessorNr, const std::array<int32_t, 3>&)>& use) {
    if (!Valid(procNr)) return;
    const ProcRecord& rec = Procs()[procNr];
    if (AccessorSlot(rec.PropertyKind) < 0) return;
    // The module's accessors in the walk's order; their names are read where the records keep
    // them, as nothing the walk does writes a procedure.
    struct Accessor {
        const std::u16string* name;
        int32_t nr;
        int32_t slot;
        bool ownLogModule;
        size_t group;
    };
    std::vector<Accessor> found;
    ForEachProcOfModule(rec, [&](int32_t nr, const ProcRecord& other) {
        const int slot = AccessorSlot(other.PropertyKind);
        if (slot >= 0) found.push_back({&other.Name, nr, slot, other.LogModuleNr == rec.LogModuleNr, 0});
        return true;
    });
    // The accessors of one name, as GetPropertyAccessors keeps them: the first of each kind in
    // the walk's order. Names equal without regard to case are equal in lower case: the groups are
    // found through an open table of group numbers by a hash of the lowered units, each name
    // compared where it stands, instead of a lowered copy of every name as the key of a map, which
    // cost an allocation for each accessor and each name.
    size_t slots = 16;
    while (slots < 2 * found.size()) slots *= 2;
    std::vector<int32_t> groupAt(slots, -1);
    std::vector<std::array<int32_t, 3>> groups;
    std::vector<const std::u16string*> groupNames;
    for (Accessor& accessor : found) {
        const uint64_t hash = CaseFold::HashLower(*accessor.name);
        size_t at = static_cast<size_t>(hash) & (slots - 1);
        while (groupAt[at] >= 0 &&
               !CaseFold::EqualsNoCase(*groupNames[static_cast<size_t>(groupAt[at])], *accessor.name))
            at = (at + 1) & (slots - 1);
        if (groupAt[at] < 0) {
            groupAt[at] = static_cast<int32_t>(groups.size());
            groups.push_back({0, 0, 0});
            groupNames.push_back(accessor.name);
        }
        accessor.group = static_cast<size_t>(groupAt[at]);
        int32_t& kept = groups[accessor.group][static_cast<size_t>(accessor.slot)];
        if (kept == 0) kept = accessor.nr;
    }
    for (const Accessor& accessor : found)
        if (accessor.ownLogModule) use(accessor.nr, groups[accessor.group]);
}

const std::array<int32_t, 3>* PropertyAccessorMemo::Find(int32_t procNr) const {
    if (procNr < 0 || static_cast<size_t>(procNr) >= known_.size()) return nullptr;
    const std::array<int32_t, 3>& accessors = known_[static_cast<size_t>(procNr)];
    return accessors[0] < 0 ? nullptr : &accessors;
}

bool PropertyAccessorMemo::Keep(int32_t procNr, const std::array<int32_t, 3>& accessors) {
    if (procNr < 0 || procNr > Procs().Count()) return false;
    if (static_cast<size_t>(procNr) >= known_.size())
        known_.resize(static_cast<size_t>(procNr) + 1, kUnknown);
    std::array<int32_t, 3>& kept = known_[static_cast<size_t>(procNr)];
    if (kept[0] < 0) kept = accessors;
    return true;
}

std::array<int32_t, 3> PropertyAccessorMemo::Of(int32_t procNr) {
    if (const std::array<int32_t, 3>* found = Find(procNr)) return *found;
    // The module's other properties are asked next, as a rule: all are worked out at once.
    ForEachModuleAccessors(procNr,
                           [&](int32_t nr, const std::array<int32_t, 3>& accessors) { Keep(nr, accessors); });
    if (const std::array<int32_t, 3>* found = Find(procNr)) return *found;
    const std::array<int32_t, 3> accessors = GetPropertyAccessors(procNr);
    if (!Keep(procNr, accessors)) return accessors;
    if (!Valid(procNr)) return accessors;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.PropertyKind == PropertyKind::None || rec.PropertyKind == PropertyKind::NetProperty)
        return accessors;
    // An accessor found has this one's module, its name in other letter case and a classic kind:
    // with the same logical module its walk visits the same procedures and keeps the same ones.
    for (const int32_t nr : accessors)
        if (nr > 0 && nr != procNr && Procs()[nr].LogModuleNr == rec.LogModuleNr) Keep(nr, accessors);
    return accessors;
}

int32_t GetPropertyAccessor(int32_t procNr, PropertyKind kind, bool isNet) {
    if (isNet || !Valid(procNr)) return procNr;
    auto accessors = GetPropertyAccessors(procNr);
    int32_t found = 0;
    if (kind == PropertyKind::Get)
        found = accessors[0];
    else if (kind == PropertyKind::Set)
        found = accessors[1];
    else if (kind == PropertyKind::Let)
        found = accessors[2];
    return found != 0 ? found : procNr;
}

int32_t GetPropertyScopeFlags(int32_t procNr, ScopeLevel low, ScopeLevel high, int32_t& getProc,
                              PropertyAccessorMemo* memo) {
    getProc = 0;
    if (!Valid(procNr)) return 0;
    const ProcRecord& rec = Procs()[procNr];
    auto inRange = [&](int32_t nr) {
        return nr > 0 && Procs()[nr].Scope >= low && Procs()[nr].Scope <= high;
    };
    if (rec.PropertyKind == PropertyKind::NetProperty) {
        if (!inRange(procNr)) return 0;
        if (ModifierLetters::Has(rec.Modifiers, ModifierLetters::WriteOnly)) return 2;
        if (ModifierLetters::Has(rec.Modifiers, ModifierLetters::ReadOnly)) return 1;
        return 3;
    }
    const auto accessors = memo ? memo->Of(procNr) : GetPropertyAccessors(procNr);
    getProc = accessors[0];
    int32_t flags = 0;
    if (inRange(accessors[0])) flags |= 1;
    if (inRange(accessors[1]) || inRange(accessors[2])) flags |= 2;
    return flags;
}

std::array<int32_t, 3> GetCustomEventParts(int32_t procNr) {
    std::array<int32_t, 3> result{0, 0, 0};
    if (!Valid(procNr) || Procs()[procNr].CustomEventPart == CustomEventPart::None) return result;
    const ProcRecord& rec = Procs()[procNr];
    auto samePart = [&](int32_t nr) {
        const ProcRecord& other = Procs()[nr];
        return other.CustomEventPart != CustomEventPart::None && other.VBModuleNr == rec.VBModuleNr &&
               TextView::EqualsNoCase(other.Name, rec.Name);
    };
    int32_t first = procNr;
    while (first > 1 && samePart(first - 1) && Procs()[first].CustomEventPart != CustomEventPart::CustomEvent)
        --first;
    for (int32_t nr = first; nr <= Procs().Count() && samePart(nr); ++nr) {
        if (nr > first && Procs()[nr].CustomEventPart == CustomEventPart::CustomEvent) break;
        switch (Procs()[nr].CustomEventPart) {
            case CustomEventPart::RaiseEvent:
                result[0] = nr;
                break;
            case CustomEventPart::AddHandler:
                result[1] = nr;
                break;
            case CustomEventPart::RemoveHandler:
                result[2] = nr;
                break;
            default:
                break;
        }
    }
    return result;
}

int32_t GetAccessorPosition(int32_t procNr) {
    if (!Valid(procNr)) return 0;
    const ProcRecord& rec = Procs()[procNr];
    if (!IsNetProc(rec)) return 0;
    if (rec.PropertyKind == PropertyKind::Get || rec.PropertyKind == PropertyKind::Let)
        return rec.PartnerNr > 0 && rec.PartnerNr < procNr ? 2 : 1;
    if (rec.CustomEventPart >= CustomEventPart::RaiseEvent) {
        int32_t position = 1;
        for (int32_t nr = procNr - 1; nr >= 1; --nr) {
            const ProcRecord& other = Procs()[nr];
            if (other.CustomEventPart < CustomEventPart::RaiseEvent || other.VBModuleNr != rec.VBModuleNr ||
                !TextView::EqualsNoCase(other.Name, rec.Name))
                break;
            ++position;
        }
        return position;
    }
    return 0;
}

bool IsFollowingAccessor(int32_t procNr, PropertyAccessorMemo* memo) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.CustomEventPart != CustomEventPart::None) {
        if (procNr <= 1) return false;
        const ProcRecord& before = Procs()[procNr - 1];
        return before.CustomEventPart != CustomEventPart::None && before.VBModuleNr == rec.VBModuleNr &&
               TextView::EqualsNoCase(before.Name, rec.Name);
    }
    if (rec.PartnerNr > 0) return rec.PartnerNr < procNr;
    if (rec.PropertyKind == PropertyKind::None || rec.PropertyKind == PropertyKind::NetProperty) return false;
    for (int32_t nr : memo ? memo->Of(procNr) : GetPropertyAccessors(procNr))
        if (nr > 0 && nr < procNr) return true;
    return false;
}

std::u16string GetAccessorScopes(int32_t procNr, PropertyAccessorMemo* memo) {
    // Classic accessors only: a .NET property is one entry.
    if (!Valid(procNr) || Procs()[procNr].PropertyKind == PropertyKind::NetProperty) return {};
    const auto accessors = memo ? memo->Of(procNr) : GetPropertyAccessors(procNr);  // Get, Set, Let
    const std::pair<int32_t, const char16_t*> inOrder[] = {
        {accessors[0], u"Get"}, {accessors[2], u"Let"}, {accessors[1], u"Set"}};
    std::u16string text;
    bool differ = false;
    ScopeLevel first = ScopeLevel::None;
    for (const auto& [nr, word] : inOrder) {
        if (nr <= 0) continue;
        ScopeLevel scope = Procs()[nr].Scope;
        if (first == ScopeLevel::None)
            first = scope;
        else if (scope != first)
            differ = true;
        if (!text.empty()) text += u", ";
        text += std::u16string(word) + u": " + Types::GetScopeName(scope);
    }
    return differ ? text : std::u16string();
}

bool HasPropertyParameters(int32_t procNr) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    switch (rec.PropertyKind) {
        case PropertyKind::Let:
        case PropertyKind::Set:
            return rec.ParamCount > 1;
        case PropertyKind::Get:
        case PropertyKind::NetProperty:
            return rec.ParamCount > 0;
        default:
            return false;
    }
}

bool HasParameters(int32_t procNr) {
    return Valid(procNr) && Procs()[procNr].ParamCount > 0;
}

bool HasOutParameters(int32_t procNr) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    for (int32_t nr = rec.FirstParamNr; nr > 0 && nr <= rec.LastParamNr && LocalIdents().IsValid(nr); ++nr) {
        const IdentRecord& param = LocalIdents()[nr];
        if (param.Passing == PassingMode::ByRef || param.Passing == PassingMode::ByRefByDefault ||
            (param.InOut & 2))
            return true;
    }
    return false;
}

bool HasSameSignature(int32_t a, int32_t b, bool strict) {
    if (!Valid(a) || !Valid(b)) return false;
    const ProcRecord& ra = Procs()[a];
    const ProcRecord& rb = Procs()[b];
    if (ra.ParamCount != rb.ParamCount) return false;
    for (int32_t i = 0; i < ra.ParamCount; ++i) {
        int32_t na = ra.FirstParamNr + i, nb = rb.FirstParamNr + i;
        if (!LocalIdents().IsValid(na) || !LocalIdents().IsValid(nb)) return false;
        const IdentRecord& pa = LocalIdents()[na];
        const IdentRecord& pb = LocalIdents()[nb];
        // Written types are compared in place: the overload choice asks this of every pair of
        // candidates of every call.
        const bool typesEqual = !pa.TypeName.empty() && !pb.TypeName.empty()
                                    ? Types::TypeNamesEqual(pa.TypeName, pb.TypeName)
                                    : Types::TypeNamesEqual(ParamTypeText(pa), ParamTypeText(pb));
        if (!typesEqual) return false;
        if (pa.IsArray != pb.IsArray ||
            (pa.IsArray && !TextView::EqualsNoCase(ArraySuffixView(pa), ArraySuffixView(pb))))
            return false;
        if (strict && (pa.IsOptional != pb.IsOptional || pa.IsParamArray != pb.IsParamArray)) return false;
    }
    return true;
}

uint64_t SignatureHash(int32_t procNr) {
    if (!Valid(procNr)) return 0;
    const ProcRecord& rec = Procs()[procNr];
    uint64_t hash = 0xCBF29CE484222325ull ^ static_cast<uint64_t>(static_cast<uint32_t>(rec.ParamCount));
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull + (hash >> 29); };
    for (int32_t i = 0; i < rec.ParamCount; ++i) {
        const int32_t nr = rec.FirstParamNr + i;
        // Such a procedure has the same signature as none: any value serves.
        if (!LocalIdents().IsValid(nr)) break;
        const IdentRecord& param = LocalIdents()[nr];
        mix(param.TypeName.empty() ? Types::TypeNameHash(ParamTypeText(param))
                                   : Types::TypeNameHash(param.TypeName));
        mix(param.IsArray ? 1u : 2u);
        if (param.IsArray)
            for (const char16_t c : ArraySuffixView(param)) mix(CaseFold::Lower(c));
    }
    return hash;
}

int32_t FindEqualSignature(int32_t procNr, int32_t logModuleNr, std::u16string_view name) {
    if (!LogModules().IsValid(logModuleNr)) return 0;
    for (int32_t nr : LogModules()[logModuleNr].ProcList)
        if (nr != procNr && TextView::EqualsNoCase(Procs()[nr].Name, name) &&
            HasSameSignature(procNr, nr, false))
            return nr;
    return 0;
}

bool IsOverrides(int32_t procNr) {
    return Valid(procNr) && ModifierLetters::Has(Procs()[procNr].Modifiers, ModifierLetters::Overrides);
}

bool IsFinalizer(int32_t procNr) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    return VersionOf(rec) >= VBVersionCode::VB2002 && TextView::EqualsNoCase(rec.Name, u"finalize") &&
           rec.Scope == ScopeLevel::Protected &&
           ModifierLetters::Has(rec.Modifiers, ModifierLetters::Overrides);
}

bool IsTerminateEvent(int32_t procNr, bool strict) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    if (IsNetVersion(VersionOf(rec))) return IsFinalizer(procNr);
    // Compared without regard to case in place: the resource checks ask this of every procedure
    // that clears a variable, and lower-cased copies of each name cost more than the answer.
    const std::u16string_view name = rec.Name;
    const size_t bar = name.rfind(u'_');
    if (bar == std::u16string_view::npos) return false;
    const std::u16string_view object = name.substr(0, bar), event = name.substr(bar + 1);
    // The object word of the module itself, not a control of it.
    static constexpr std::u16string_view objects[] = {u"class",           u"form",         u"mdiform",
                                                      u"usercontrol",     u"userdocument", u"propertypage",
                                                      u"dataenvironment", u"datareport"};
    if (std::none_of(std::begin(objects), std::end(objects),
                     [&](std::u16string_view word) { return TextView::EqualsNoCase(object, word); }))
        return false;
    if (TextView::EqualsNoCase(event, u"terminate")) return true;
    return !strict && TextView::EqualsNoCase(event, u"unload") && Files().IsValid(rec.FileNr) &&
           Files()[rec.FileNr].IsFormLike;
}

bool IsDefaultMember(int32_t procNr) {
    if (!Valid(procNr)) return false;
    const ProcRecord& rec = Procs()[procNr];
    if (rec.HasMemberId && rec.MemberId == 0) return true;
    if (VBModules().IsValid(rec.VBModuleNr) && VBModules()[rec.VBModuleNr].DefaultMemberProc == procNr)
        return true;
    return LogModules().IsValid(rec.LogModuleNr) && LogModules()[rec.LogModuleNr].DefaultMemberProc == procNr;
}

void SetUserMemId(int32_t procNr, int32_t memberId) {
    if (!Valid(procNr)) return;
    ProcRecord& rec = Procs()[procNr];
    rec.MemberId = memberId;
    rec.HasMemberId = true;
    if (memberId == 0 && VBModules().IsValid(rec.VBModuleNr)) {
        VBModuleRecord& module = VBModules()[rec.VBModuleNr];
        module.DefaultMemberName = rec.Name;
        module.DefaultMemberProc = procNr;
        module.DefaultMemberIdent = 0;
    }
}

int32_t GetFirstProc(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    if (Procs().IsValid(Files()[fileNr].FirstProcNr)) return Files()[fileNr].FirstProcNr;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        if (Procs()[nr].FileNr == fileNr) return nr;
    return 0;
}

int32_t FindExportByOrdinal(int32_t ordinal, int32_t fileNr) {
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        if (Procs()[nr].FileNr == fileNr && Procs()[nr].Ordinal() == ordinal) return nr;
    return 0;
}

int32_t FindConstructor(int32_t logModuleNr, int32_t argumentCount, int32_t vbModuleNr, bool isShared,
                        bool searchBase) {
    ProcRole role = isShared ? ProcRole::SharedConstructor : ProcRole::Constructor;
    modLogModule::ChainCycleMark mark;
    for (int32_t module = logModuleNr; LogModules().IsValid(module) && !mark.CameRound(module);
         module = LogModules()[module].BaseModule) {
        for (int32_t nr : LogModules()[module].ProcList) {
            const ProcRecord& rec = Procs()[nr];
            if (rec.Role == role && AcceptsArguments(rec, argumentCount) &&
                IsVisibleFrom(module, rec.Scope, vbModuleNr))
                return nr;
        }
        if (!searchBase) break;
    }
    return 0;
}

int32_t FindParameterlessConstructor(int32_t logModuleNr, int32_t vbModuleNr, bool searchBase) {
    modLogModule::ChainCycleMark mark;
    for (int32_t module = logModuleNr; LogModules().IsValid(module) && !mark.CameRound(module);
         module = LogModules()[module].BaseModule) {
        for (int32_t nr : LogModules()[module].ProcList) {
            const ProcRecord& rec = Procs()[nr];
            if (rec.Role == ProcRole::Constructor && rec.ParamCount == 0 &&
                IsVisibleFrom(module, rec.Scope, vbModuleNr))
                return nr;
        }
        if (!searchBase) break;
    }
    return FindConstructor(logModuleNr, 0, vbModuleNr, false, searchBase);
}

std::vector<int32_t> OverridingModules(int32_t logModuleNr) {
    std::vector<int32_t> modules;
    if (!LogModules().IsValid(logModuleNr)) return modules;
    // Once the inheritance step has listed the children of each class, only the descendants are
    // asked: phase 2 searches the overrides at every call of an overridden procedure, and asking
    // every module of a large analysis there made the calls quadratic.
    if (!LogModules()[logModuleNr].Descendants.empty()) {
        std::unordered_set<int32_t> seen{logModuleNr};
        std::vector<int32_t> pending = LogModules()[logModuleNr].Descendants;
        while (!pending.empty()) {
            const int32_t module = pending.back();
            pending.pop_back();
            if (!LogModules().IsValid(module) || !seen.insert(module).second) continue;
            modules.push_back(module);
            for (const int32_t child : LogModules()[module].Descendants) pending.push_back(child);
        }
        std::sort(modules.begin(), modules.end());
    } else if (!modLogModule::DescendantListsBuilt()) {
        // Once the lists are built, a module that another's chain of bases reaches is the base of
        // a module in its own list, so an empty list leaves nothing to find. Asking every module
        // there made each implementor search of the dead-code pass walk the whole table.
        for (int32_t module = 1; module <= LogModules().Count(); ++module)
            if (module != logModuleNr && modLogModule::InheritsFrom(logModuleNr, module))
                modules.push_back(module);
    }
    return modules;
}

std::vector<int32_t> FindOverridingProcs(int32_t logModuleNr, std::u16string_view name, int32_t argumentCount,
                                         PropertyKind propertyKind) {
    std::vector<int32_t> result;
    for (const int32_t module : OverridingModules(logModuleNr)) {
        for (int32_t nr : LogModules()[module].ProcList) {
            const ProcRecord& rec = Procs()[nr];
            if (TextView::EqualsNoCase(rec.Name, name) &&
                ModifierLetters::Has(rec.Modifiers, ModifierLetters::Overrides) &&
                rec.ParamCount == argumentCount && rec.PropertyKind == propertyKind)
                result.push_back(nr);
        }
    }
    return result;
}

std::vector<int32_t> AddOverrides(const std::vector<int32_t>& procNrs) {
    std::vector<int32_t> result;
    std::unordered_set<int32_t> seen;
    for (int32_t procNr : procNrs) {
        if (!Valid(procNr)) continue;
        const ProcRecord& rec = Procs()[procNr];
        for (int32_t nr : FindOverridingProcs(rec.LogModuleNr, rec.Name, rec.ParamCount, rec.PropertyKind))
            AppendOnce(result, seen, nr);
    }
    return result;
}

bool HandlesName(int32_t procNr, std::u16string_view member) {
    std::unordered_set<int32_t> seen;
    while (Valid(procNr) && seen.insert(procNr).second) {
        const ProcRecord& rec = Procs()[procNr];
        if (NamesWholeWord(rec.ImplementsList(), member)) return true;
        if (!ModifierLetters::Has(rec.Modifiers, ModifierLetters::Overrides)) return false;
        procNr = FindOverridden(procNr);
    }
    return false;
}

int32_t FindImplementedMember(int32_t procNr) {
    if (!Valid(procNr)) return 0;
    const ProcRecord& rec = Procs()[procNr];
    if (!IsClassicVersion(VersionOf(rec)) || !LogModules().IsValid(rec.LogModuleNr)) return 0;
    const LogModuleRecord& module = LogModules()[rec.LogModuleNr];
    // Asked for every procedure: the names are compared in place, letter case ignored.
    const std::u16string_view name = rec.Name;
    for (size_t i = 0; i < module.ImplementsNames.size(); ++i) {
        std::u16string_view iface = module.ImplementsNames[i];
        const size_t dot = iface.rfind(u'.');
        if (dot != std::u16string_view::npos) iface = iface.substr(dot + 1);
        if (name.size() <= iface.size() + 1 || !TextView::StartsWithNoCase(name, iface) ||
            name[iface.size()] != u'_')
            continue;
        const std::u16string_view memberName = name.substr(iface.size() + 1);
        int32_t target = i < module.ImplementsModules.size() ? module.ImplementsModules[i] : 0;
        if (!LogModules().IsValid(target)) return -1;
        for (int32_t nr : LogModules()[target].ProcList)
            if (!Procs()[nr].IsDeclarations && TextView::EqualsNoCase(Procs()[nr].Name, memberName))
                return nr;
        for (int32_t nr : LogModules()[target].IdentList) {
            const IdentRecord& ident = Idents()[nr];
            if (!ident.IsConst && ident.Scope == ScopeLevel::Public &&
                TextView::EqualsNoCase(ident.Name, memberName))
                return -2;
        }
        return 0;
    }
    return 0;
}

void SetImplementedMembers() {
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        if (IsClassicVersion(VersionOf(Procs()[nr])) && FindImplementedMember(nr) != 0)
            Procs()[nr].IsImplementation = true;
}

namespace {

// The event procedure declared in the logical module (or its bases) under that name; 0 none.
int32_t FindEvent(int32_t logModuleNr, std::u16string_view eventName) {
    std::unordered_set<int32_t> seen;
    for (int32_t module = logModuleNr; LogModules().IsValid(module) && seen.insert(module).second;
         module = LogModules()[module].BaseModule)
        for (int32_t nr : LogModules()[module].ProcList)
            if (Procs()[nr].IsEvent && TextView::EqualsNoCase(Procs()[nr].Name, eventName)) return nr;
    return 0;
}

bool IsObjectWord(std::u16string_view lowerWord, FileKind kind) {
    switch (kind) {
        case FileKind::Form:
            return lowerWord == u"form" || lowerWord == u"mdiform";
        case FileKind::UserControl:
            return lowerWord == u"usercontrol";
        case FileKind::UserDocument:
            return lowerWord == u"userdocument";
        case FileKind::PropertyPage:
            return lowerWord == u"propertypage";
        case FileKind::Class:
            return lowerWord == u"class";
        case FileKind::Designer:
        case FileKind::Object:
            return lowerWord == u"dataenvironment" || lowerWord == u"datareport" ||
                   lowerWord == u"userform" || lowerWord == u"class";
        default:
            return false;
    }
}

// procNrs: the procedures of the file, in table order.
void DetectInFile(int32_t fileNr, const std::vector<int32_t>& procNrs) {
    const FileRecord& file = Files()[fileNr];
    if (!IsClassicVersion(file.VBVersion)) return;
    // Controls by lower-case name → class module, and WithEvents variables of the file: made when
    // the first procedure named like a handler needs them (many files have none).
    std::unordered_map<std::u16string, int32_t> controls;
    std::unordered_map<std::u16string, int32_t> withEvents;
    bool indexed = false;
    auto makeIndex = [&] {
        indexed = true;
        for (int32_t nr = file.FirstCtrlNr; nr > 0 && nr <= file.LastCtrlNr && Ctrls().IsValid(nr); ++nr)
            controls.emplace(TextView::Lower(Ctrls()[nr].Name), Ctrls()[nr].ClassModule);
        for (int32_t i = 0; i < file.IdentCount; ++i) {
            int32_t nr = file.FirstIdentNr + i;
            if (!Idents().IsValid(nr)) break;
            const IdentRecord& ident = Idents()[nr];
            if (ident.WithEvents)
                withEvents.emplace(
                    TextView::Lower(ident.Name),
                    ident.TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule) ? ident.TypeRefNr : 0);
        }
    };
    // Nearly every procedure of a form is named like a handler: its lowered name and the object's
    // part of it are written into the same two strings each time, and the event is a view.
    std::u16string name;
    std::u16string object;
    for (int32_t nr : procNrs) {
        ProcRecord& proc = Procs()[nr];
        if (proc.IsDeclarations || proc.IsDeclare || proc.IsEvent || proc.PropertyKind != PropertyKind::None)
            continue;
        // Lowering keeps every unit in its place: the name is lowered only when it has the bar.
        const size_t bar = proc.Name.rfind(u'_');
        if (bar == std::u16string::npos || bar == 0 || bar + 1 == proc.Name.size()) continue;
        if (!indexed) makeIndex();
        TextView::LowerInto(proc.Name, name);
        object.assign(name, 0, bar);
        const std::u16string_view event = std::u16string_view(name).substr(bar + 1);
        int32_t classModule = -1;  // -1: no such object
        if (auto it = withEvents.find(object); it != withEvents.end())
            classModule = it->second;
        else if (auto c = controls.find(object); c != controls.end())
            classModule = c->second;
        else if (IsObjectWord(object, file.Kind))
            classModule = 0;
        if (classModule < 0) continue;
        int32_t eventNr = classModule > 0 ? FindEvent(classModule, event) : 0;
        proc.IsEventHandler = true;
        proc.HandlerKind = eventNr > 0 ? 2 : std::max<int32_t>(proc.HandlerKind, 1);
        if (eventNr > 0) proc.HandledEventNr = eventNr;
    }
}

}  // namespace

void DetectEventHandlers(int32_t fileNr) {
    if (fileNr != 0) {
        // Only classic files have handlers found by name; libraries and VB.NET files need no scan.
        if (!Files().IsValid(fileNr) || !IsClassicVersion(Files()[fileNr].VBVersion)) return;
        // A classic file's procedures follow its declarations section, which phase 1 adds first;
        // the driver asks for each file right after its phase 1, so the scan covers that file's
        // own procedures and many files cost no more than few files of the same size.
        const int32_t first = Procs().IsValid(Files()[fileNr].FirstProcNr) ? Files()[fileNr].FirstProcNr : 1;
        std::vector<int32_t> procNrs;
        for (int32_t nr = first; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].FileNr == fileNr) procNrs.push_back(nr);
        DetectInFile(fileNr, procNrs);
        return;
    }
    // All files: one pass groups the procedures by file, those of the parsed files only, which
    // alone are scanned (a library's procedures, most of an analysis that reads the framework,
    // are passed over at once).
    std::vector<std::vector<int32_t>> procsOfFile(static_cast<size_t>(Files().Count()) + 1);
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const int32_t file = Procs()[nr].FileNr;
        if (Files().IsValid(file) && Files()[file].CodeParsed)
            procsOfFile[static_cast<size_t>(file)].push_back(nr);
    }
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (Files()[nr].CodeParsed) DetectInFile(nr, procsOfFile[static_cast<size_t>(nr)]);
}

void MarkExtensionTargets() {
    // Modules that widen to each module.
    std::unordered_map<int32_t, std::vector<int32_t>> wideners;
    for (int32_t m = 1; m <= LogModules().Count(); ++m)
        for (const WidensToEntry& entry : LogModules()[m].WidensTo)
            if (entry.RefKind == TypeRefKind::LogModule && entry.RefNr != m)
                wideners[entry.RefNr].push_back(m);
    // Extended module → the names of the extension methods.
    std::unordered_map<int32_t, std::unordered_set<std::u16string>> extended;
    for (const ProcRecord& proc : Procs()) {
        if (proc.IsExtensionMethod && LogModules().IsValid(proc.LogModuleNr))
            LogModules()[proc.LogModuleNr].DeclaresExtensionMethods = true;
        if (!proc.IsExtensionMethod || !LocalIdents().IsValid(proc.FirstParamNr) || proc.ParamCount < 1)
            continue;
        const IdentRecord& target = LocalIdents()[proc.FirstParamNr];
        if (target.TypeRefKind != static_cast<int32_t>(TypeRefKind::LogModule) ||
            !LogModules().IsValid(target.TypeRefNr))
            continue;
        std::u16string name = TextView::Lower(proc.Name);
        extended[target.TypeRefNr].insert(name);
        if (auto it = wideners.find(target.TypeRefNr); it != wideners.end())
            for (int32_t m : it->second) extended[m].insert(name);
    }
    for (const auto& [module, names] : extended) {
        LogModules()[module].HasExtensionMethods = true;
        for (int32_t nr : LogModules()[module].ProcList) {
            ProcKind kind = GetProcKind(nr);
            if ((kind == ProcKind::Sub || kind == ProcKind::Function) &&
                names.count(TextView::Lower(Procs()[nr].Name)))
                Procs()[nr].IsExtensionTarget = true;
        }
    }
}

}  // namespace codrovan::ProcModule
