// Member contexts, With scopes, default members and the overload choice of the word lookup.
//
// After a word is resolved, the words that follow it after "." or "!" are looked up inside its
// type: the entries of that type are pushed as parse contexts. A With statement pushes the type
// of its object as scope entries marked With, which only dotted words search. A "(" after a word
// whose type is a class may belong to the class's default member; the word's own parentheses
// (array indexes, call arguments) are used up first.
#include <algorithm>
#include <array>
#include <optional>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/semantics/Overloads.h"
#include "phase2/semantics/TypeInference.h"
#include "tables/AnalysisContext.h"
#include "tables/CtrlMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/language/ArrayTypes.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::LTrim;

namespace {

int32_t IdentArrayParentheses(const IdentRecord& ident) {
    // Every variable a word names passes here; one that is no array has no suffix to count, and
    // needs no copy of its texts.
    if (!ident.IsArray) return 0;
    ArrayTypes::ArrayIdent array{
        ident.IsArray,
        ident.Bounds,
        ident.TypeName,
        ident.ModifierLetters,
        ident.IsConst,
        Files().IsValid(ident.FileNr) ? static_cast<int32_t>(Files()[ident.FileNr].VBVersion) : 6};
    return ArrayTypes::CountArrayParentheses(ArrayTypes::GetIdentArraySuffix(array));
}

// A variable or function declared with a type name that names no intrinsic type and that
// nothing of the analysis defines: a class of a type library this machine does not have.
bool HasUndefinedType(std::u16string_view typeName, int32_t typeRefNr) {
    if (typeName.empty() || typeRefNr >= 1 || Phase2::IntrinsicTypeCode(typeName) != 0) return false;
    static constexpr std::array<std::u16string_view, 6> kClassic = {u"currency", u"variant",  u"object",
                                                                    u"any",      u"longlong", u"longptr"};
    const std::u16string_view name = TextView::Trim(typeName);
    return std::none_of(kClassic.begin(), kClassic.end(),
                        [&](std::u16string_view word) { return TextView::EqualsNoCase(name, word); });
}

// The framework's System.Array and System.Collections.Generic.IEnumerable(Of T), looked for once
// the tables hold as many modules and namespaces as when they were last looked for.
struct ArrayClasses {
    int32_t modules = -1, namespaces = -1;
    int32_t array = 0, enumerable = 0;
};

const ArrayClasses& FrameworkArrayClasses() {
    ArrayClasses& found = AnalysisContext::Current().Part<ArrayClasses>();
    if (found.modules == LogModules().Count() && found.namespaces == Namespaces().Count()) return found;
    found = {LogModules().Count(), Namespaces().Count(), 0, 0};
    const int32_t system = NamespaceModule::FindNamespace(u"system");
    const int32_t generic = NamespaceModule::FindNamespace(u"system.collections.generic");
    if (system == 0) return found;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        const LogModuleRecord& module = LogModules()[m];
        if (module.SourceState != 0 || !VBModules().IsValid(module.MainVBModule)) continue;
        // A library's type lies in the module of its namespace.
        const int32_t parent = VBModules()[module.MainVBModule].Parent;
        const int32_t space = VBModules().IsValid(parent) ? VBModules()[parent].Namespace : 0;
        if (space == system && module.Kind == ModuleKind::Class &&
            TextView::EqualsNoCase(module.Name, u"Array"))
            found.array = m;
        else if (generic != 0 && space == generic && module.Kind == ModuleKind::Interface &&
                 module.IsGeneric && TextView::EqualsNoCase(module.Name, u"IEnumerable"))
            found.enumerable = m;
    }
    return found;
}

LocationKind LocationOf(int32_t contextKind) {
    switch (contextKind) {
        case 3:
            return LocationKind::Procedure;
        case 2:
            return LocationKind::VBModule;
        case 1:
            return LocationKind::File;
        default:
            return LocationKind::Project;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Member contexts

void Phase2::SetWordTypeContext(bool followedByMember, int32_t targetKind, int32_t number,
                                int32_t extraParentheses, int32_t recordNr,
                                const MemberTypeArguments* typeArguments) {
    int32_t refKind = -1, refNr = 0, parentheses = 0;
    std::u16string_view typeName;  // of a variable or function typed by name only
    // Where typeName was written, for the type arguments it holds.
    int32_t writtenAtType = 0, writtenAtNr = 0;
    std::u16string substituted;
    // The type arguments of a generic type inferred for a variable declared without one.
    std::u16string_view inferredArguments;
    // The parentheses of an array or a call that belong to the element: counted only where they
    // matter (a member access or a class type), which most words are not.
    const IdentRecord* ident = nullptr;
    const StructEntry* field = nullptr;
    bool procResult = false;
    switch (targetKind) {
        case 1:
        case 2: {
            // Every variable, local and parameter a word names passes here: its record is read once.
            const IdentTable& table = targetKind == 1 ? Idents() : LocalIdents();
            if (!table.IsValid(number)) break;
            ident = &table[number];
            refKind = ident->TypeRefKind;
            refNr = ident->TypeRefNr;
            typeName = ident->TypeName;
            writtenAtType = ident->ProcNr > 0 ? 3 : 2;
            writtenAtNr = ident->ProcNr > 0 ? ident->ProcNr : ident->VBModuleNr;
            if (typeName.empty() && refKind == 1 && VBVersion > 7)
                inferredArguments = InferredTypeArguments(targetKind == 2, number);
            break;
        }
        case 4: {
            int32_t structNr = 0, entryNr = 0;
            // The records' ranges of entry numbers do not overlap: a number in the range of the
            // record named is decoded to that record, without the search among all records.
            // Nearly every field a member access names comes so.
            const StructTable& structs = Structs();
            if (recordNr > 0 && structs.IsValid(recordNr) && number > structs[recordNr].EntryBase &&
                number - structs[recordNr].EntryBase <=
                    static_cast<int32_t>(structs[recordNr].Entries.size())) {
                structNr = recordNr;
                entryNr = number - structs[recordNr].EntryBase;
            } else if (!StructMod::DecodeEntryNr(number, structNr, entryNr) || !structs.IsValid(structNr)) {
                break;
            }
            const auto& entries = structs[structNr].Entries;
            if (entryNr < 1 || static_cast<size_t>(entryNr) > entries.size()) break;
            const StructEntry& entry = entries[static_cast<size_t>(entryNr - 1)];
            refKind = entry.TypeRefKind;
            refNr = entry.TypeRefNr;
            field = &entry;
            break;
        }
        case 5: {
            if (!Procs().IsValid(number)) break;
            const ProcRecord& proc = Procs()[number];
            refKind = static_cast<int32_t>(proc.ReturnRefKind);
            refNr = proc.ReturnRefNr;
            typeName = proc.ReturnType;
            writtenAtType = 2;
            writtenAtNr = proc.VBModuleNr;
            procResult = true;
            break;
        }
        case 6:
            refKind = 1;
            refNr = number;
            break;
        case 9:
            if (!Ctrls().IsValid(number)) break;
            refKind = 1;
            refNr = Ctrls()[number].ClassModule;
            parentheses = Ctrls()[number].IsArrayMember ? 1 : 0;
            break;
        default:
            break;
    }
    // "Items(i).Second" with Items a List(Of Pair): Item returns T, which is Pair here. Unknown,
    // the field's reads went to nothing and a Pair filled and read back through the list was
    // "written, not read". A member declared in a base class may name the base's parameters,
    // which need not be the class's: only the class's own members are answered.
    const bool memberOfArguments =
        typeArguments != nullptr && VBVersion > 7 && (procResult || ident != nullptr) &&
        (procResult                               ? Procs()[number].LogModuleNr
         : VBModules().IsValid(ident->VBModuleNr) ? VBModules()[ident->VBModuleNr].LogModule
                                                  : 0) == typeArguments->ClassNr;
    if (memberOfArguments && refNr < 1 && (ident == nullptr || !ident->IsArray)) {
        substituted = TypeInference::TypeArgumentFor(typeArguments->ClassNr, typeName, typeArguments->Text);
    }
    // An extension method's type parameters take what its receiver gives: customers.First() of a
    // List(Of Customer) is a Customer, customers.Where(...) an IEnumerable(Of Customer) (which the
    // method's own IEnumerable(Of TSource) is not), whose First in turn is a Customer.
    if (procResult && typeArguments != nullptr && VBVersion > 7 && Procs()[number].IsExtensionMethod)
        substituted = TypeInference::ExtensionReturnType(number, typeArguments->ClassNr, typeArguments->Text);
    if (typeArguments != nullptr && !substituted.empty()) {
        int32_t kind = 0;
        const int32_t nr = CastTypes().ResolveTypename(substituted, typeArguments->LocationType,
                                                       typeArguments->LocationNr, kind, true);
        if (nr > 0 && (kind == 1 || kind == 2)) {
            refKind = kind;
            refNr = nr;
            typeName = substituted;
            writtenAtType = typeArguments->LocationType;
            writtenAtNr = typeArguments->LocationNr;
            inferredArguments = {};
        }
    }
    auto elementParentheses = [&]() -> int32_t {
        if (ident != nullptr) return IdentArrayParentheses(*ident);
        if (field != nullptr) return ArrayTypes::CountArrayParentheses(field->Bounds);
        if (procResult)
            return ProcInfo(number).ReturnTypeArrayParentheses() +
                   (ProcInfo(number).CallParamCount() > 0 ? 1 : 0);
        return parentheses;
    };
    // A member after an array's own dot (names.Length, shelves.First()) is the array's; the
    // element's members follow an index's parenthesis.
    if (followedByMember && ident != nullptr && VBVersion > 7 &&
        TypeInference::IsArrayVariable(*ident, VBVersion) && LTrim(LineText).starts_with(u'.')) {
        SetArrayContext(*ident, writtenAtType, writtenAtNr, extraParentheses);
        return;
    }
    if (followedByMember) {
        if (targetKind == 9) {
            PushControlContext(number, false);
        } else if (HasUndefinedType(typeName, refNr)) {
            // The parentheses after an object of classic code that is no array call its default
            // member, which may return any object ("col(1).Active").
            const bool indexed =
                !procResult && elementParentheses() == 0 && LTrim(LineText).starts_with(u"(");
            if (VBVersion <= 7 && indexed)
                PushParseTypeContext(0, ScopeEntry::kGenericObject);
            else if (!(VBVersion > 7 && indexed &&
                       PushCollectionElementType(typeName, writtenAtType, writtenAtNr)))
                AddScope(ScopeEntry::kUndefinedType, 7, true);
        } else if (refKind < 0) {
            AddScope(0, 7, true);
        } else if (refNr < 1 && elementParentheses() == 0 && IntrinsicTypeCode(typeName) > 0 &&
                   services_.BlockIndex().ExtendsIntrinsic(IntrinsicTypeCode(typeName))) {
            // A String or Integer has no members here but the extension methods declared for it;
            // any other member stays unknown.
            const int32_t group = AddScope(0, 7, true);
            AddScope_Work(-IntrinsicTypeCode(typeName), 18, true, group);
        } else {
            PushParseTypeContext(refKind, refNr);
        }
    }
    if (refKind != 1) {
        ClearMemberClass();
        return;
    }
    SetMemberClass(refNr, extraParentheses + elementParentheses(), followedByMember);
    // The type arguments written with the word's type. Only a generic type's name holds a
    // parenthesis: the others pass with one search.
    const bool generic = typeName.find(u'(') != std::u16string_view::npos;
    std::u16string_view written;
    if (VBVersion > 7 && writtenAtType != 0) {
        if (!generic)
            written = inferredArguments;
        else if (written = TypeInference::WrittenTypeArguments(typeName); written.empty())
            written = TypeInference::ContainerTypeArguments(typeName, refNr);
    }
    // A member whose generic type's arguments are its class's type parameters (FindAll's List(Of
    // T), Values' Dictionary(Of TKey, TValue).ValueCollection) gives that type with the
    // receiver's arguments in their places: FindAll(...)(0) of a List(Of Shelf) is a Shelf. They
    // are read before MemberTypeArgs is set, as they may be MemberTypeArgs itself.
    std::u16string typed;
    if (generic && !written.empty() && memberOfArguments && substituted.empty() && refNr > 0)
        typed = TypeInference::ClassMemberType(typeArguments->ClassNr, written, typeArguments->Text);
    if (!typed.empty()) {
        writtenAtType = typeArguments->LocationType;
        writtenAtNr = typeArguments->LocationNr;
        MemberTypeArgs.Text = std::move(typed);
    } else if (!written.empty()) {
        MemberTypeArgs.Text.assign(written);
    } else {
        MemberTypeArgs.ClassNr = 0;
        return;
    }
    MemberTypeArgs.ClassNr = refNr;
    MemberTypeArgs.LocationType = writtenAtType;
    MemberTypeArgs.LocationNr = writtenAtNr;
    MemberTypeArgs.SavedCount = SavedCount;
}

void Phase2::SetMemberClass(int32_t classNr, int32_t parentheses, bool followedByMember) {
    MemberClassNr = classNr;
    MemberClassSavedCount = SavedCount;
    MemberParenthesesToSkip = parentheses;
    MemberDefaultUse = GetDefaultUse(followedByMember);
}

const Phase2::MemberTypeArguments* Phase2::InheritedTypeArgumentsOf(int32_t classNr) const {
    if (VBVersion <= 7 || MemberClassNr <= 0 || MemberClassNr == classNr ||
        MemberClassSavedCount != SavedCount)
        return nullptr;
    const bool given = MemberTypeArgs.ClassNr == MemberClassNr && MemberTypeArgs.SavedCount == SavedCount;
    TypeInference::BaseArguments base = TypeInference::BaseTypeArguments(
        MemberClassNr, given ? std::u16string_view(MemberTypeArgs.Text) : std::u16string_view(), classNr);
    if (base.text.empty()) return nullptr;
    MemberTypeArguments& inherited = inheritedTypeArgs_;
    inherited.ClassNr = classNr;
    inherited.Text = std::move(base.text);
    inherited.SavedCount = SavedCount;
    // The names an Inherits clause writes resolve where it stands; those put in the places of the
    // class's type parameters where they were written with the word's type.
    if (base.writtenBy > 0) {
        inherited.LocationType = 2;
        inherited.LocationNr = LogModules()[base.writtenBy].MainVBModule;
    } else {
        inherited.LocationType = MemberTypeArgs.LocationType;
        inherited.LocationNr = MemberTypeArgs.LocationNr;
    }
    return &inherited;
}

void Phase2::SetArrayContext(const IdentRecord& ident, int32_t writtenAtType, int32_t writtenAtNr,
                             int32_t extraParentheses) {
    ClearMemberClass();
    const ArrayClasses& classes = FrameworkArrayClasses();
    // Without the framework an array's members are unknown.
    if (classes.array <= 0) {
        AddScope(0, 7, true);
        return;
    }
    const std::u16string element = TypeInference::ArrayElementType(ident, VBVersion);
    const bool typed =
        !element.empty() && classes.enumerable > 0 && LogModules()[classes.enumerable].HasExtensionMethods;
    if (typed) {
        // Searched after the array's own members, as an extension method is, and before those
        // that extend Array itself (an IEnumerable of Objects): First of a Shelf() is a Shelf.
        const LogModuleRecord& array = LogModules()[classes.array];
        const int32_t group =
            AddScope(array.HasExtensionMethods ? classes.array : classes.enumerable, 18, true);
        if (array.HasExtensionMethods) AddScope_Work(classes.enumerable, 18, true, group);
        // From the depth below the array's own, which pushed the array's extension methods.
        PushModuleScopes(classes.array, group, 1, true);
    } else {
        AddScope(classes.array, 17, true);
    }
    SetMemberClass(classes.array, extraParentheses, true);
    if (typed) MemberTypeArgs = {classes.enumerable, element, writtenAtType, writtenAtNr, SavedCount};
}

bool Phase2::PushCollectionElementType(std::u16string_view typeName, int32_t locationType,
                                       int32_t locationNr) {
    // Without the framework's assemblies the collection's class is unknown, but its name says
    // what its parenthesis gives, as it says what For Each takes from it: List(Of Pair) a Pair,
    // Dictionary(Of String, Pair) a Pair.
    if (locationType == 0) return false;
    const std::u16string element = TypeInference::IndexedElementType(typeName);
    if (element.empty() || element.find(u',') != std::u16string::npos ||
        (element.find(u'(') != std::u16string::npos && TypeInference::WrittenTypeArguments(element).empty()))
        return false;
    int32_t kind = 0;
    const int32_t nr = CastTypes().ResolveTypename(element, locationType, locationNr, kind, true);
    if (nr <= 0 || (kind != 1 && kind != 2)) return false;
    PushParseTypeContext(kind, nr);
    return true;
}

void Phase2::ForgetDefaultMemberClass() {
    // In VB.NET a type's name is no object: the parentheses after it are its type arguments, its
    // constructor's arguments or an array's bounds ("New Bag(3)", "New List(Of String)"), never
    // a call of its default member, which the variable named before it ("Dim b As New Bag(3)")
    // would otherwise take them for.
    if (VBVersion <= 7) return;
    ClearMemberClass();
}

void Phase2::ClearMemberClass() {
    MemberClassNr = 0;
    MemberParenthesesToSkip = 0;
    MemberTypeArgs.ClassNr = 0;
}

int32_t Phase2::GetDefaultUse(bool followedByMember) const {
    // The assignment may follow an argument list: t("a") = 1 writes the default member.
    constexpr int32_t kWrite = 1, kInstantiate = 7, kClear = 9;
    const int32_t kind = GetAccessKind(followedByMember, false);
    // A compound assignment reads the value before it writes it.
    if (kind != kWrite && kind != kInstantiate && kind != kClear) return 1;
    if (VBVersion > 7 || Flags.IsSetStatement || kind == kClear) return 3;
    return 2;
}

bool Phase2::IsRecordTypeRef(int32_t typeRefKind, int32_t typeRefNr) {
    return typeRefKind == 2 && Structs().IsValid(typeRefNr) && Structs()[typeRefNr].Kind == StructKind::Type;
}

void Phase2::PushTypeContext(int32_t typeRefKind, int32_t typeRefNr, bool isParseContext, int32_t number) {
    if (typeRefNr < 1) {
        AddScope(0, isParseContext ? 7 : 8, isParseContext);
        return;
    }
    switch (typeRefKind) {
        case 0:
            AddScope_Work(number, typeRefNr, isParseContext,
                          (isParseContext ? ParseContextCount : ScopeCount) + 1);
            break;
        case 1:
            if (LogModules().IsValid(typeRefNr))
                AddScope(typeRefNr, 17, isParseContext);
            else
                AddScope(0, 7, isParseContext);
            break;
        case 2:
            AddScope(typeRefNr, 6, isParseContext);
            break;
        default:
            AddScope(0, 7, isParseContext);
            break;
    }
}

void Phase2::PushControlContext(int32_t ctrlNr, bool asScope) {
    const bool parse = !asScope;
    const int32_t cls = Ctrls().IsValid(ctrlNr) ? Ctrls()[ctrlNr].ClassModule : 0;
    if (cls <= 0 || !LogModules().IsValid(cls)) {
        if (asScope) AddScope(0, 7, false);
        AddScope(ctrlNr, 10, parse);
        return;
    }
    if (LogModules()[cls].SourceState == 2) {
        // A user control of the project: its own members come before the built-in ones.
        const int32_t group = AddScope(ctrlNr, 10, parse);
        AddScope_Work(cls, 17, parse, group);
    } else {
        const int32_t group = AddScope(cls, 17, parse);
        AddScope_Work(ctrlNr, 10, parse, group);
    }
}

void Phase2::PushNamespaceChain(int32_t namespaceNr) {
    if (!Namespaces().IsValid(namespaceNr)) return;
    std::vector<int32_t> chain;
    for (int32_t n = namespaceNr; Namespaces().IsValid(n) && chain.size() < 256; n = Namespaces()[n].Parent)
        chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) AddScope(*it, 11, false);
}

void Phase2::OpenWithScopes() {
    const int32_t s = ScopeCount;
    int32_t withIdent = 0;
    bool withLocal = false;
    switch (WordMeaning::Grouped(awsType)) {
        case WordMeaning::kNone:
            PushTypeContext(0, 0, false, 0);
            break;
        case WordMeaning::kProcedure:
            if (!Procs().IsValid(awsProc)) return;
            if (Procs()[awsProc].Role == ProcRole::Constructor)
                PushTypeContext(1, Procs()[awsProc].LogModuleNr, false, 0);
            else
                PushTypeContext(static_cast<int32_t>(Procs()[awsProc].ReturnRefKind),
                                Procs()[awsProc].ReturnRefNr, false, 0);
            break;
        case WordMeaning::kLogModule:
        case WordMeaning::kCastType:
            AddScope(awsLogModule, 17, false);
            break;
        case WordMeaning::kIdent:
        case WordMeaning::kLocal: {
            const IdentTable& table = awsType == WordMeaning::kIdent ? Idents() : LocalIdents();
            if (!table.IsValid(awsIdent)) return;
            if (HasUndefinedType(table[awsIdent].TypeName, table[awsIdent].TypeRefNr))
                AddScope(ScopeEntry::kUndefinedType, 8, false);
            else
                PushTypeContext(table[awsIdent].TypeRefKind, table[awsIdent].TypeRefNr, false, 0);
            if (IsRecordTypeRef(table[awsIdent].TypeRefKind, table[awsIdent].TypeRefNr)) {
                withIdent = awsIdent;
                withLocal = awsType == WordMeaning::kLocal;
            }
            break;
        }
        case WordMeaning::kStruct:
            PushTypeContext(2, awsStruct, false, 0);
            break;
        case WordMeaning::kStructEntry: {
            if (!Structs().IsValid(awsStruct) || Structs()[awsStruct].Kind != StructKind::Type) return;
            const auto& entries = Structs()[awsStruct].Entries;
            if (awsStructEntry < 1 || static_cast<size_t>(awsStructEntry) > entries.size()) return;
            const StructEntry& entry = entries[static_cast<size_t>(awsStructEntry - 1)];
            PushTypeContext(entry.TypeRefKind, entry.TypeRefNr, false, 0);
            break;
        }
        case WordMeaning::kControl:
            PushControlContext(awsControl, true);
            break;
        case WordMeaning::kLateBoundCandidates:
            PushTypeContext(0, 20, false, 0);
            break;
        case WordMeaning::kModuleKeyword:
            // ActiveControl, and Controls(...) of a form: a control of that form.
            if (awsKeyword == 61 || (awsKeyword == 60 && LTrim(LineText).starts_with(u"(")))
                PushTypeContext(0, 23, false, awsLogModule);
            else
                return;
            break;
        default:
            return;
    }
    for (int32_t i = s + 1; i <= ScopeCount; ++i) {
        ScopeEntry& entry = Scopes.Edit(static_cast<size_t>(i));
        entry.IsWith = true;
        entry.ParseGroupStart = s + 1;
        entry.WithIdent = withIdent;
        entry.WithIdentIsLocal = withLocal;
    }
}

void Phase2::WriteWithRecord(int32_t kind) {
    for (int32_t i = ScopeCount; i >= 1; --i) {
        const ScopeEntry& entry = Scopes[static_cast<size_t>(i)];
        if (!entry.IsWith) continue;
        if (entry.WithIdent > 0) AddReference(kind, entry.WithIdent, entry.WithIdentIsLocal ? 2 : 1, 0);
        return;
    }
}

bool Phase2::OpenObjectInitializer() {
    constexpr int32_t kVB2008 = 11;
    // The class the statement's New just named; a class nobody knows still opens the initializer,
    // so that its members are no members of an enclosing With block.
    const int32_t classNr = Flags.LastNewClassNr;
    if (VBVersion < kVB2008 || Flags.StatementFirstWord || NextChar() != u'{' ||
        (classNr <= 0 && !Flags.AfterNew))
        return false;
    const int32_t s = ScopeCount;
    SaveParseContext();
    Flags.InObjectInitializer = true;
    Flags.AssignmentStart = true;
    assignNext_ = true;
    if (classNr > 0 && LogModules().IsValid(classNr))
        AddScope(classNr, 17, false);
    else
        PushTypeContext(0, 0, false, 0);
    for (int32_t i = s + 1; i <= ScopeCount; ++i) {
        ScopeEntry& entry = Scopes.Edit(static_cast<size_t>(i));
        entry.IsWith = true;
        entry.ParseGroupStart = s + 1;
    }
    objectInitializers_.push_back({s, 0});
    return true;
}

bool Phase2::ObjectInitializerBrace(bool opening) {
    if (objectInitializers_.empty()) return false;
    int32_t& braces = objectInitializers_.back().braces;
    if (opening) {
        ++braces;
        return false;
    }
    return --braces <= 0;
}

void Phase2::CloseObjectInitializer() {
    if (objectInitializers_.empty()) return;
    ScopeCount = std::min(ScopeCount, objectInitializers_.back().scopeCount);
    objectInitializers_.pop_back();
    ParseContext_Restore(LineTextIsPostDotted());
}

void Phase2::EndObjectInitializers() {
    if (objectInitializers_.empty()) return;
    ScopeCount = std::min(ScopeCount, objectInitializers_.front().scopeCount);
    objectInitializers_.clear();
}

// ---------------------------------------------------------------------------------------------
// Default members

bool Phase2::ApplyDefaultMember(bool recordRefs) {
    if (MemberParenthesesToSkip > 0) {
        --MemberParenthesesToSkip;
        return false;
    }
    if (MemberClassNr <= 0 || !LogModules().IsValid(MemberClassNr)) return false;
    // The text after the member as the default member's parenthesis opens it, in a room kept
    // between uses: this is asked at nearly every use of a class with a default member. Nothing
    // after the argument count reads it, so a nested default member may take the room again.
    defaultMemberText_.assign(1, u'(');
    defaultMemberText_ += LineText;
    const bool postDotted = IsPostDotted(defaultMemberText_, VBVersion);
    const LogModInfo cls(MemberClassNr);
    const std::optional<ProcInfo> defaultProc = cls.DefaultProcedure(MemberDefaultUse);
    if (!defaultProc) {
        const int32_t ident = LogModules()[MemberClassNr].DefaultMemberIdent;
        if (!Idents().IsValid(ident)) return false;
        const IdentRecord& record = Idents()[ident];
        if (!services_.Access().IsAccessibleFrom(record.VBModuleNr, VBModuleNr,
                                                 static_cast<int32_t>(record.Scope), 0, 0))
            return false;
        awsType = WordMeaning::kIdent;
        awsIdent = ident;
        ParseContextCount = 0;
        SetWordTypeContext(postDotted, 1, ident);
        if (recordRefs) RecordWordReferences(postDotted);
        if (!record.IsArray && MemberClassNr > 0) ApplyDefaultMember(recordRefs);
        return true;
    }
    const int32_t proc = defaultProc->Nr();
    const ProcRecord& record = Procs()[proc];
    if (!services_.Access().IsAccessibleFrom(record.VBModuleNr, VBModuleNr,
                                             static_cast<int32_t>(record.Scope), 0, 0))
        return false;
    const int32_t count = VBParse::CountArguments(defaultMemberText_, VBVersion);
    // Of overloaded default members (DataRow's Item(String), Item(Integer), Item(DataColumn,
    // DataRowVersion)...) the one the module names may take another count: any that fits the
    // parenthesis makes it the default member's call, and the overload choice picks among them.
    if (!defaultProc->SignatureOK_Extra(count) &&
        !(record.IsOverloaded &&
          !Overloads::FindOverloadedProcedures(VBModuleNr, record.Name, record.LogModuleNr, count,
                                               static_cast<int32_t>(record.PropertyKind), 0)
               .empty()))
        return false;
    awsType = WordMeaning::kDefaultMember;
    awsProc = proc;
    ParseContextCount = 0;
    // The arguments written with the type of the word before the parenthesis, or those its class
    // gives the generic base that declares the default member (the Item of a List(Of Shelf)).
    SetWordTypeContext(postDotted, 5, proc, 0, 0, TypeArgumentsOf(record.LogModuleNr));
    if (recordRefs) {
        RecordWordReferences(postDotted);
    } else {
        awsProc = ChooseOverload(postDotted, proc);
        if (awsProc == 0) awsType = WordMeaning::kNone;
    }
    // A classic default property without parameters hands the parenthesis on to its result.
    if (VBVersion <= 7 && defaultProc->ParamCount() == 0 && defaultProc->ReturnTypeArrayParentheses() == 0 &&
        MemberClassNr > 0)
        ApplyDefaultMember(recordRefs);
    return true;
}

void Phase2::NoteAddHandlerEvent(int32_t procNr) {
    if (!Flags.InAddHandler || !Procs().IsValid(procNr)) return;
    if (Procs()[procNr].IsEvent || Procs()[procNr].CustomEventPart != CustomEventPart::None)
        AddHandlerEventNr = procNr;
}

// ---------------------------------------------------------------------------------------------
// Overload choice

int32_t Phase2::ChooseOverload(bool, int32_t procNr) {
    if (!Procs().IsValid(procNr)) return 0;
    if (IsProcDeclarationLine && Procs().IsValid(ProcNr) &&
        TextView::EqualsNoCase(Procs()[procNr].Name, Procs()[ProcNr].Name) && !Flags.InImplementsClause &&
        !Flags.InHandlesClause)
        return ProcNr;
    if (procNr == ProcNr && ContextKind == 3 && IsWrittenWord()) return procNr;
    if (Procs()[procNr].PartialImplementorNr > 0 && Procs().IsValid(Procs()[procNr].PartialImplementorNr))
        procNr = Procs()[procNr].PartialImplementorNr;
    int32_t extended = 0;
    if (awsType == WordMeaning::kExtensionMethod)
        extended = awsLogModule;
    else if (!Procs()[procNr].IsOverloaded && !Procs()[procNr].IsExtensionTarget)
        return procNr;
    const std::vector<int32_t> candidates = OverloadCandidates(procNr, 0, extended);
    return candidates.empty() ? 0 : candidates.front();
}

std::vector<int32_t> Phase2::OverloadCandidates(int32_t procNr, int32_t mode, int32_t logModuleNr) {
    std::vector<int32_t> result;
    if (!Procs().IsValid(procNr)) return result;
    const ProcRecord& proc = Procs()[procNr];
    // The overload choice splits the arguments itself (from a copy of its own): it takes them
    // without the parentheses, as the call's argument count read them already.
    int32_t count = 0;
    std::u16string_view argumentList;
    if (awsType == WordMeaning::kDefaultMember && defaultMemberText_.starts_with(u'(')) {
        // The default member's parenthesis was read before its member was known: its arguments
        // are in the text ApplyDefaultMember keeps, not in the line after the word.
        std::u16string_view rest = defaultMemberText_;
        argumentList = VBParseShared::GetParenthesizedPart(rest, true);
        if (!argumentList.empty()) count = VBParse::CountArguments(defaultMemberText_, VBVersion);
    } else {
        argumentList = OpeningCallArgumentList(count);
    }
    const int32_t version = VBVersion;
    const LocationKind location = LocationOf(ContextKind);
    const int32_t locationNr = ContextNr;
    auto toList = [](const ProcInfos& infos) {
        std::vector<int32_t> list;
        for (const ProcInfo& info : infos) list.push_back(info.Nr());
        return list;
    };
    auto select = [&](const ProcInfos& infos, bool extensionCall) {
        // Fewer than two candidates are chosen as they stand (a constructor call's most often).
        if (infos.Count() < 2) return toList(infos);
        return toList(Overloads::SelectOverloads(infos, argumentList, location, locationNr, LineNr,
                                                 static_cast<VBVersionCode>(version), extensionCall));
    };
    if (mode != 0) {
        ProcInfos room;
        return select(Overloads::ConstructorsOf(proc.LogModuleNr, mode == 2 ? 0 : count, VBModuleNr, room),
                      false);
    }
    const std::u16string name = TextView::Lower(proc.Name);
    if (Flags.InImplementsClause) {
        ProcInfos infos;
        for (const int32_t p :
             Overloads::FindOverloadedProcedures(VBModuleNr, name, proc.LogModuleNr, -1, 0, ProcNr))
            infos.Add(p);
        return toList(infos);
    }
    if (Flags.AddressOfPending) return AddressOfCandidates(procNr);
    ProcInfos infos;
    if (logModuleNr == 0) {
        for (const int32_t p : Overloads::FindOverloadedProcedures(
                 VBModuleNr, name, proc.LogModuleNr, count, static_cast<int32_t>(proc.PropertyKind), 0))
            infos.Add(p);
        if (proc.IsExtensionTarget) infos.Join(ExtensionMethodsFor(proc.LogModuleNr, name, count));
        return select(infos, false);
    }
    infos.Join(ExtensionMethodsFor(logModuleNr, name, count));
    return select(infos, true);
}

std::vector<int32_t> Phase2::AddressOfCandidates(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return {};
    const std::u16string name = TextView::Lower(Procs()[procNr].Name);
    const int32_t signature =
        AddHandlerHandlerPart && Procs().IsValid(AddHandlerEventNr) ? AddHandlerEventNr : 0;
    return Overloads::FindOverloadedProcedures(VBModuleNr, name, Procs()[procNr].LogModuleNr, -1, 0,
                                               signature);
}

// ---------------------------------------------------------------------------------------------
// Collection initializers

void Phase2::ReferenceCollectionInitializer() {
    const int32_t classNr = Flags.LastNewClassNr;
    Flags.LastNewClassNr = 0;
    constexpr int32_t kVB2010 = 12;
    if (VBVersion < kVB2010 || !LogModules().IsValid(classNr)) return;
    std::u16string_view rest = LTrim(LineText);
    const std::u16string_view group = VBParse::PopBraceGroup(rest);
    if (group.size() < 2) return;
    std::vector<std::u16string_view> elements;
    VBParse::SplitAtCommas(group.substr(1, group.size() - 2), elements, VBVersion);
    const ProcInfos adds = LogModInfo(classNr).GetProcInfos(true, u"add");
    const ProcInfos extensions = ExtensionMethodsFor(classNr, u"add", -1);
    std::vector<int32_t> chosen;
    for (std::u16string_view element : elements) {
        // An element in braces passes its own arguments; any other element is one argument.
        int32_t count = 1;
        if (std::u16string_view inner = element; inner.starts_with(u"{")) {
            const std::u16string_view braces = VBParse::PopBraceGroup(inner);
            if (braces.size() >= 2) {
                element = braces.substr(1, braces.size() - 2);
                std::vector<std::u16string_view> arguments;
                count = VBParse::SplitAtCommas(element, arguments, VBVersion);
            }
        }
        int32_t start = 0;
        for (const ProcInfo& info : adds) {
            const ProcRecord& proc = Procs()[info.Nr()];
            if (proc.PropertyKind == PropertyKind::None && !proc.IsEvent && !proc.IsDeclarations &&
                !info.IsShared() &&
                services_.Access().IsAccessibleFrom(proc.VBModuleNr, VBModuleNr,
                                                    static_cast<int32_t>(proc.Scope), 0, 0) &&
                info.SignatureOK(count)) {
                start = info.Nr();
                break;
            }
        }
        for (const ProcInfo& info : extensions) {
            if (start != 0) break;
            if (info.SignatureOK(count + 1)) start = info.Nr();
        }
        if (start == 0) continue;
        for (const int32_t procNr : SelectInitializerAdd(start, classNr, element))
            if (std::find(chosen.begin(), chosen.end(), procNr) == chosen.end()) chosen.push_back(procNr);
    }
    // The reference kinds Call and Call Overloads.
    constexpr int32_t kCall = 15, kCallOverloads = 17;
    const int32_t kind = chosen.size() == 1 ? kCall : kCallOverloads;
    for (const int32_t procNr : chosen) RecordProcedureUse(procNr, kind, false);
}

std::vector<int32_t> Phase2::SelectInitializerAdd(int32_t procNr, int32_t classNr,
                                                  std::u16string_view arguments) {
    const ProcRecord& proc = Procs()[procNr];
    const std::u16string name = TextView::Lower(proc.Name);
    const bool extension = ProcInfo(procNr).IsExtensionMethod();
    // The overloads of an instance Add are those the instantiated class sees, its own included.
    ProcInfos infos;
    for (const int32_t p : Overloads::FindOverloadedProcedures(
             VBModuleNr, name, extension ? proc.LogModuleNr : classNr, -1, 0, 0))
        infos.Add(p);
    if (extension) {
        infos.Join(ExtensionMethodsFor(classNr, name, -1));
        infos = infos.Unique();
    }
    std::vector<int32_t> result;
    for (const ProcInfo& info :
         Overloads::SelectOverloads(infos, arguments, LocationOf(ContextKind), ContextNr, LineNr,
                                    static_cast<VBVersionCode>(VBVersion), extension))
        result.push_back(info.Nr());
    return result;
}

}  // namespace codrovan
