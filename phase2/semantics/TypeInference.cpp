#include "phase2/semantics/TypeInference.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <unordered_set>

#include "phase2/semantics/NameResolution.h"
#include "phase2/semantics/Phase2Resolver.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/CodeScan.h"
#include "tables/language/IConstant.h"
#include "tables/language/ParseNum.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::TypeInference {
namespace {

using TextView::EqualsNoCase;

IdentTable& TableOf(bool isLocal) {
    return isLocal ? LocalIdents() : Idents();
}

bool Like(std::u16string_view text, std::u16string_view pattern) {
    return VBBuiltins::Like(text, pattern, VBBuiltins::CompareMethod::Binary);
}

VBVersionCode VersionOf(const IdentRecord& record) {
    return FileModule::GetVBVersion(record.FileNr);
}

// The range of a For variable: start To end [Step step], or a For Each variable's collection.
// Phase 1 keeps it as the source of a tentatively declared loop variable.
std::u16string_view ForRangeOf(const IdentRecord& record) {
    return record.InferSource;
}

// Sets the in-progress mark for the inference of one identifier; false when it was set already.
class InferenceMark {
  public:
    InferenceMark(int32_t identNr, bool isLocal) : nr_(identNr), isLocal_(isLocal) {
        IdentRecord& record = TableOf(isLocal_)[nr_];
        owner_ = !record.InferenceInProgress;
        record.InferenceInProgress = true;
    }
    ~InferenceMark() {
        if (owner_ && TableOf(isLocal_).IsValid(nr_)) TableOf(isLocal_)[nr_].InferenceInProgress = false;
    }
    InferenceMark(const InferenceMark&) = delete;
    InferenceMark& operator=(const InferenceMark&) = delete;
    bool Owner() const { return owner_; }

  private:
    int32_t nr_;
    bool isLocal_;
    bool owner_ = false;
};

std::u16string TypeOfForRange(std::u16string_view range, int32_t identNr, bool isLocal) {
    static const RegExpression pattern(u"(.+) To (.+?)( Step (.+))?$",
                                       static_cast<int>(RegExOptions::IgnoreCase));
    RegExpression::Match match;
    if (!pattern.Search(range, 0, match)) return {};
    auto group = [&](size_t n) {
        return range.substr(static_cast<size_t>(match.starts[n]),
                            static_cast<size_t>(match.ends[n] - match.starts[n]));
    };
    const std::u16string start = ExpressionType(group(1), identNr, isLocal).TypeName;
    if (!EqualsNoCase(start, ExpressionType(group(2), identNr, isLocal).TypeName)) return {};
    if (match.starts[4] >= 0 && !EqualsNoCase(start, ExpressionType(group(4), identNr, isLocal).TypeName))
        return {};
    return start;
}

// The text after New goes on with a member of the object it makes: a dot follows a parenthesis
// outside any other (the dots of a qualified name come before its first).
bool AccessesMemberOfCreated(std::u16string_view created) {
    int depth = 0;
    bool closed = false, inString = false;
    for (const char16_t c : created) {
        if (c == u'"') inString = !inString;
        if (inString) continue;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            closed = closed || depth == 1;
            --depth;
        } else if (c == u'.' && depth == 0 && closed) {
            return true;
        }
    }
    return false;
}

std::u16string TypeOfInitializer(std::u16string_view initializer, int32_t identNr, bool isLocal) {
    const IdentRecord& record = TableOf(isLocal)[identNr];
    const VBVersionCode version = VersionOf(record);
    const int32_t v = static_cast<int32_t>(version);
    const bool noBounds = record.Bounds.empty();
    std::u16string creation(initializer);
    std::u16string tail;
    if (Like(TextView::Lower(initializer), u"new *")) {
        creation = std::u16string(TextView::RTrim(Types::StripNewInitializer(initializer, version)));
        tail =
            std::u16string(TextView::Trim(initializer.substr(std::min(creation.size(), initializer.size()))));
    }
    if (Like(TextView::Lower(creation), u"new *")) {
        std::u16string created(TextView::Trim(std::u16string_view(creation).substr(4)));
        // New Integer(9) {} is an Integer(): the literal's rank, not the bounds.
        if (Like(tail, u"{*}") && version > VBVersionCode::VB2008)
            created = ArrayTypes::StripArraySuffix(created, v) +
                      ArrayTypes::GetRankSuffix(ArrayTypes::GetArraySuffix(created, v));
        if (Types::IsIntrinsicType(TextView::Lower(ArrayTypes::StripArraySuffix(created, v)), version))
            return created;
        // New StreamReader(path).ReadToEnd() is what the member gives, not the object made for it.
        if (AccessesMemberOfCreated(created)) return ExpressionType(creation, identNr, isLocal).TypeName;
        // The created type as written, as "As New" declares it: List(Of Order) keeps its type
        // arguments (the loop over it types its elements) and a class unknown here its name.
        std::u16string name = CreatedTypeAsWritten(created);
        if (!name.empty() && !tail.empty() && noBounds)
            name += ArrayTypes::GetArraySuffix(ExpressionType(tail, identNr, isLocal).TypeName, v);
        return name;
    }
    std::u16string name = ExpressionType(creation, identNr, isLocal).TypeName;
    if (!name.empty() && !tail.empty() && noBounds)
        name += ArrayTypes::GetArraySuffix(ExpressionType(tail, identNr, isLocal).TypeName, v);
    return name;
}

}  // namespace

std::u16string CreatedTypeAsWritten(std::u16string_view created) {
    std::u16string type;
    size_t i = 0;
    while (i < created.size()) {
        if (created[i] != u'(') {
            type += created[i++];
            continue;
        }
        const size_t open = i;
        int depth = 0;
        bool inString = false;
        for (; i < created.size(); ++i) {
            const char16_t c = created[i];
            if (c == u'"') inString = !inString;
            if (inString) continue;
            if (c == u'(') ++depth;
            if (c == u')' && --depth == 0) break;
        }
        const size_t end = std::min(i + 1, created.size());
        const std::u16string_view group = created.substr(open, end - open);
        const std::u16string_view inner = TextView::LTrim(group.substr(1));
        if (inner.size() > 3 && TextView::StartsWithNoCase(inner, u"of") &&
            (inner[2] == u' ' || inner[2] == u'\t'))
            type += group;
        i = end;
    }
    return std::u16string(TextView::Trim(type));
}

bool UsesTypeInference(int32_t identNr, bool isLocal) {
    if (!TableOf(isLocal).IsValid(identNr)) return false;
    const IdentRecord& record = TableOf(isLocal)[identNr];
    const bool inferable = record.IsConst || (record.ProcNr > 0 && record.Passing == PassingMode::None &&
                                              FileModule::GetOptionInfer(record.FileNr) == 1);
    return inferable &&
           (!record.ValueText.empty() || ModifierLetters::Has(record.ModifierLetters, ModifierLetters::For));
}

std::u16string GetIdentTypeName(int32_t identNr, bool isLocal) {
    if (!TableOf(isLocal).IsValid(identNr)) return {};
    if (UsesTypeInference(identNr, isLocal)) return InferType(identNr, isLocal);
    const IdentRecord& record = TableOf(isLocal)[identNr];
    if (ModifierLetters::Has(record.ModifierLetters, ModifierLetters::For)) return {};
    return DefType::GetDefaultType(record.Name, record.FileNr);
}

std::u16string InferType(int32_t identNr, bool isLocal) {
    if (!TableOf(isLocal).IsValid(identNr)) return {};
    const InferenceMark mark(identNr, isLocal);
    // Dim x = x + 1: the initializer names the identifier whose type is being inferred.
    if (!mark.Owner()) return {};
    const IdentRecord& record = TableOf(isLocal)[identNr];
    if (ModifierLetters::Has(record.ModifierLetters, ModifierLetters::For) && !ForRangeOf(record).empty()) {
        if (ModifierLetters::Has(record.ModifierLetters, ModifierLetters::Each))
            return ForEachElementType(identNr, isLocal);
        const std::u16string range(ForRangeOf(record));
        return TypeOfForRange(range, identNr, isLocal);
    }
    const std::u16string initializer = record.ValueText;
    return TypeOfInitializer(initializer, identNr, isLocal);
}

// The generic collections of keys and values: For Each takes their pairs, their parenthesis
// gives a value.
constexpr std::u16string_view kDictionaries[] = {u"dictionary", u"sorteddictionary", u"sortedlist"};

namespace {

// The key's and the value's types of a dictionary's written type; nullopt for any other type.
std::optional<std::pair<std::u16string_view, std::u16string_view>> DictionaryTypes(
    std::u16string_view typeName) {
    for (std::u16string_view name : kDictionaries) {
        const auto pair = MatchGenericCollection(typeName, name);
        if (!pair) continue;
        const size_t comma = TextView::FindTopLevel(*pair, u',', 0, TextView::kAllBrackets);
        if (comma == std::u16string_view::npos) return std::nullopt;
        // Views of the written type, where the match found its arguments.
        const size_t start = typeName.size() - 1 - pair->size();
        return std::pair{TextView::Trim(typeName.substr(start, comma)),
                         TextView::Trim(typeName.substr(start + comma + 1, pair->size() - comma - 1))};
    }
    return std::nullopt;
}

// For Each over a dictionary's Keys or Values takes the dictionary's key or value type as written
// with it: the collections those return are nested in the dictionary's class, whose type
// parameters the framework's declaration names, and without the framework they are not known.
// Empty where the range is no such member.
std::u16string DictionaryPartType(std::u16string_view range, int32_t identNr, bool isLocal) {
    range = TextView::Trim(range);
    const size_t dot = range.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0) return {};
    const std::u16string_view member = TextView::Trim(range.substr(dot + 1));
    const bool keys = TextView::EqualsNoCase(member, u"Keys");
    if (!keys && !TextView::EqualsNoCase(member, u"Values")) return {};
    const std::u16string receiver = ExpressionType(range.substr(0, dot), identNr, isLocal).TypeName;
    const auto types = DictionaryTypes(receiver);
    if (!types) return {};
    return std::u16string(keys ? types->first : types->second);
}

}  // namespace

namespace {

// A type written with type arguments: its name without its namespace (IEnumerable of
// System.Collections.Generic.IEnumerable(Of TSource)) and the arguments ("TSource"); both empty
// for a type written without any.
struct GenericType {
    std::u16string_view name, arguments;
};

GenericType GenericTypeOf(std::u16string_view type) {
    type = TextView::Trim(type);
    const std::u16string_view arguments = WrittenTypeArguments(type);
    if (arguments.empty()) return {};
    std::u16string_view name = TextView::Trim(type.substr(0, type.find(u'(')));
    if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(dot + 1);
    return {name, arguments};
}

std::u16string ArgumentsAsType(int32_t classNr, std::u16string arguments, std::u16string_view wanted);

// The generic interfaces whose one type argument is what enumerating a value of them gives: a
// LINQ query's Where or OrderBy gives one of them.
constexpr std::u16string_view kEnumerablesOfOne[] = {u"IEnumerable", u"IOrderedEnumerable",  u"ICollection",
                                                     u"IList",       u"IReadOnlyCollection", u"IReadOnlyList",
                                                     u"IQueryable",  u"IOrderedQueryable"};

}  // namespace

std::u16string ForEachElementType(int32_t identNr, bool isLocal) {
    if (!TableOf(isLocal).IsValid(identNr)) return {};
    const IdentRecord& record = TableOf(isLocal)[identNr];
    const int32_t v = static_cast<int32_t>(VersionOf(record));
    const std::u16string range(ForRangeOf(record));
    if (std::u16string part = DictionaryPartType(range, identNr, isLocal); !part.empty()) return part;
    const WidensToEntry collection = ExpressionType(range, identNr, isLocal);
    const std::u16string& type = collection.TypeName;
    if (type.empty()) return {};
    if (ArrayTypes::IsArrayTypeName(type, v)) {
        std::u16string element = ArrayTypes::GetElementType(type, v);
        if (element != type) return element;
    }
    for (std::u16string_view name : {u"list", u"linkedlist", u"queue", u"sortedset", u"stack", u"hashset"})
        if (auto arguments = MatchGenericCollection(type, name)) return *arguments;
    for (std::u16string_view name : kDictionaries)
        if (auto arguments = MatchGenericCollection(type, name))
            return u"System.Collections.Generic.KeyValuePair(Of " + *arguments + u")";
    if (const GenericType generic = GenericTypeOf(type);
        !generic.name.empty() && generic.arguments.find(u',') == std::u16string_view::npos &&
        std::any_of(std::begin(kEnumerablesOfOne), std::end(kEnumerablesOfOne),
                    [&](std::u16string_view name) { return TextView::EqualsNoCase(name, generic.name); }))
        return std::u16string(generic.arguments);
    if (collection.RefKind == TypeRefKind::LogModule && LogModules().IsValid(collection.RefNr)) {
        for (const std::u16string& implemented : LogModules()[collection.RefNr].ImplementsNames) {
            const std::u16string lower = TextView::Lower(implemented);
            if (lower == u"ienumerable" || lower == u"system.collections.ienumerable") return u"Object";
            if (Like(lower, u"system.collections.generic.ienumerable(of *)") ||
                Like(lower, u"ienumerable(of *)")) {
                const size_t open = lower.find(u"(of ") + 4;
                const std::u16string_view element =
                    TextView::Trim(std::u16string_view(implemented).substr(open, lower.size() - 1 - open));
                // A generic class enumerates what its type argument names: a Shelf(Of Book)
                // that implements IEnumerable(Of T) gives Books.
                const std::u16string_view argument =
                    TypeArgumentFor(collection.RefNr, element, WrittenTypeArguments(type));
                return std::u16string(argument.empty() ? element : argument);
            }
        }
        // A class that inherits a generic collection enumerates what its base does: each item of a
        // Roster that inherits List(Of Customer) is a Customer.
        const std::u16string inherited =
            ArgumentsAsType(collection.RefNr, std::u16string(WrittenTypeArguments(type)), u"IEnumerable");
        if (!inherited.empty() &&
            TextView::FindTopLevel(inherited, u',', 0, TextView::kAllBrackets) == std::u16string::npos)
            return inherited;
    }
    return {};
}

std::optional<std::u16string> MatchGenericCollection(std::u16string_view typeName,
                                                     std::u16string_view collectionName) {
    const RegExpression pattern(
        u"^(system\\.collections\\.generic\\.)?" + std::u16string(collectionName) + u"\\(of (.+)\\)$",
        static_cast<int>(RegExOptions::IgnoreCase));
    RegExpression::Match match;
    if (!pattern.Search(typeName, 0, match) || match.starts[2] < 0) return std::nullopt;
    return std::u16string(typeName.substr(static_cast<size_t>(match.starts[2]),
                                          static_cast<size_t>(match.ends[2] - match.starts[2])));
}

std::u16string_view WrittenTypeArguments(std::u16string_view typeName) {
    const size_t open = typeName.find(u'(');
    if (open == std::u16string_view::npos || open == 0) return {};
    std::u16string_view rest = typeName.substr(open);
    const std::u16string_view group = CodeScan::PopParenthesized(rest);
    // The group that opens first must close at the end: "List(Of Pair)()" is an array.
    if (group.size() < 2 || group.back() != u')' || !TextView::Trim(rest).empty()) return {};
    const std::u16string_view inner = TextView::Trim(group.substr(1, group.size() - 2));
    if (!TextView::StartsWithNoCase(inner, u"of ")) return {};
    return TextView::Trim(inner.substr(3));
}

namespace {

// The names of a "(Of K, V)" list as written, "K, V"; empty for none.
std::u16string ParameterNames(std::u16string_view typeParams) {
    if (typeParams.empty()) return {};
    std::u16string names = modVBModule::GenericParamDisplay(typeParams);
    if (names.size() < 5) return {};
    return names.substr(4, names.size() - 5);
}

// The names of the type parameters of the generic class classNr, "K, V" of its "(Of K, V)"; empty
// for a class that has none.
std::u16string TypeParameterNames(int32_t classNr) {
    for (int32_t depth = 0; depth < 32 && LogModules().IsValid(classNr); ++depth) {
        const LogModuleRecord& cls = LogModules()[classNr];
        if (!VBModules().IsValid(cls.MainVBModule)) return {};
        const VBModuleRecord& module = VBModules()[cls.MainVBModule];
        std::u16string names = ParameterNames(module.TypeParams);
        // A class nested in a generic one without parameters of its own has its container's: a
        // library's Dictionary(Of TKey, TValue).ValueCollection types its members with TValue.
        if (!names.empty() || !VBModules().IsValid(module.Parent)) return names;
        const int32_t container = VBModules()[module.Parent].LogModule;
        if (container == classNr || !LogModules().IsValid(container) ||
            LogModules()[container].Kind == ModuleKind::Namespace)
            return names;
        classNr = container;
    }
    return {};
}

// The argument of the parameter named so among the names, those of one type parameter list,
// where the arguments written for the list are as many as its names.
std::u16string_view TypeArgumentIn(std::u16string_view list, std::u16string_view parameter,
                                   std::u16string_view arguments) {
    parameter = TextView::Trim(parameter);
    std::u16string_view found;
    size_t nameStart = 0, argumentStart = 0;
    for (;;) {
        const size_t nameEnd = list.find(u',', nameStart);
        const size_t argumentEnd =
            TextView::FindTopLevel(arguments, u',', argumentStart, TextView::kAllBrackets);
        const std::u16string_view name = TextView::Trim(list.substr(nameStart, nameEnd - nameStart));
        const std::u16string_view argument = TextView::Trim(arguments.substr(
            argumentStart, argumentEnd == std::u16string_view::npos ? std::u16string_view::npos
                                                                    : argumentEnd - argumentStart));
        if (argument.empty()) return {};
        if (TextView::EqualsNoCase(name, parameter)) found = argument;
        if ((nameEnd == std::u16string_view::npos) != (argumentEnd == std::u16string_view::npos)) return {};
        if (nameEnd == std::u16string_view::npos) break;
        nameStart = nameEnd + 1;
        argumentStart = argumentEnd + 1;
    }
    if (found.find(u'(') != std::u16string_view::npos && WrittenTypeArguments(found).empty()) return {};
    return found;
}

// The type with the argument that argumentOf gives for each name of a type parameter in its place
// (List(Of T) a List(Of Setting)); empty where it names none that argumentOf knows.
template <class ArgumentOf>
std::u16string Substituted(std::u16string_view type, ArgumentOf&& argumentOf) {
    std::u16string text;
    bool substituted = false;
    for (size_t i = 0; i < type.size();) {
        // A name after a dot is a namespace's or a class's member, no parameter.
        if (!TextView::IsWordChar(type[i]) || TextView::IsDigit(type[i]) || (i > 0 && type[i - 1] == u'.')) {
            text += type[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < type.size() && TextView::IsWordChar(type[end])) ++end;
        const std::u16string_view word = type.substr(i, end - i);
        const std::u16string_view argument =
            TextView::EqualsNoCase(word, u"Of") ? std::u16string_view() : argumentOf(word);
        if (argument.empty()) {
            text += word;
        } else {
            text += argument;
            substituted = true;
        }
        i = end;
    }
    return substituted ? text : std::u16string();
}

}  // namespace

std::u16string_view TypeArgumentFor(int32_t classNr, std::u16string_view parameter,
                                    std::u16string_view arguments) {
    const std::u16string names = TypeParameterNames(classNr);
    if (names.empty()) return {};
    return TypeArgumentIn(names, parameter, arguments);
}

std::u16string ClassMemberType(int32_t classNr, std::u16string_view type, std::u16string_view arguments) {
    if (arguments.empty()) return {};
    return Substituted(type,
                       [&](std::u16string_view word) { return TypeArgumentFor(classNr, word, arguments); });
}

std::u16string_view ContainerTypeArguments(std::u16string_view typeName, int32_t classNr) {
    typeName = TextView::Trim(typeName);
    const size_t dot = typeName.rfind(u").");
    if (dot == std::u16string_view::npos || typeName.find(u'(', dot + 2) != std::u16string_view::npos)
        return {};
    // A class with parameters of its own takes its arguments after its own name.
    if (!LogModules().IsValid(classNr) || !VBModules().IsValid(LogModules()[classNr].MainVBModule) ||
        !VBModules()[LogModules()[classNr].MainVBModule].TypeParams.empty())
        return {};
    const std::u16string_view arguments = WrittenTypeArguments(typeName.substr(0, dot + 1));
    const std::u16string names = TypeParameterNames(classNr);
    if (arguments.empty() || names.empty() ||
        TextView::SplitTopLevel(arguments, u',', TextView::kAllBrackets).size() !=
            TextView::SplitTopLevel(names, u',', TextView::kAllBrackets).size())
        return {};
    return arguments;
}

std::u16string IndexedElementType(std::u16string_view typeName) {
    if (typeName.find(u'(') == std::u16string_view::npos) return {};
    if (auto arguments = MatchGenericCollection(typeName, u"list")) return *arguments;
    if (const auto types = DictionaryTypes(typeName)) return std::u16string(types->second);
    return {};
}

namespace {

const IdentRecord* TargetIdent(ResolvedKind kind, int32_t nr) {
    if (kind != ResolvedKind::GlobalIdent && kind != ResolvedKind::LocalIdent) return nullptr;
    const IdentTable& table = kind == ResolvedKind::LocalIdent ? LocalIdents() : Idents();
    return table.IsValid(nr) ? &table[nr] : nullptr;
}

// The receiver of a member: the identifier before its dot.
struct Receiver {
    const IdentRecord* record = nullptr;
    int32_t nr = 0;
    bool isLocal = false;
};

Receiver ReceiverOf(const Phase2Resolver& resolver) {
    const IdentRecord* record = TargetIdent(resolver.ReceiverType, resolver.ReceiverNr);
    if (record == nullptr || record->IsArray) return {};
    return {record, resolver.ReceiverNr, resolver.ReceiverType == ResolvedKind::LocalIdent};
}

// The arguments written with the receiver's type where classNr is its class; empty otherwise. A
// local declared without a type (Dim names = New List(Of String)) has the type inferred for it,
// without a type reference: its class is known by its name.
std::u16string ReceiverTypeArguments(const Receiver& receiver, int32_t classNr) {
    if (receiver.record == nullptr || !LogModules().IsValid(classNr)) return {};
    const bool referenced = receiver.record->TypeRefKind == static_cast<int32_t>(TypeRefKind::LogModule);
    // A member of a generic base takes the arguments the receiver's class gives it: List's
    // GetEnumerator of a Rack that inherits List(Of Shelf) has T a Shelf.
    if (referenced && receiver.record->TypeRefNr != classNr)
        return BaseTypeArguments(receiver.record->TypeRefNr,
                                 ReceiverTypeArguments(receiver, receiver.record->TypeRefNr), classNr)
            .text;
    if (!receiver.record->TypeName.empty())
        return referenced
                   ? std::u16string(WrittenTypeArguments(CreatedTypeAsWritten(receiver.record->TypeName)))
                   : std::u16string();
    if (!UsesTypeInference(receiver.nr, receiver.isLocal)) return {};
    const std::u16string type = InferType(receiver.nr, receiver.isLocal);
    std::u16string_view name = std::u16string_view(type).substr(0, type.find(u'('));
    if (const size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos) name = name.substr(dot + 1);
    if (!referenced && !TextView::EqualsNoCase(TextView::Trim(name), LogModules()[classNr].Name)) return {};
    return std::u16string(WrittenTypeArguments(type));
}

// The type written for the type parameter parameter of classNr with the receiver's type.
std::u16string ReceiverTypeArgument(const Receiver& receiver, int32_t classNr,
                                    std::u16string_view parameter) {
    const std::u16string arguments = ReceiverTypeArguments(receiver, classNr);
    if (arguments.empty()) return {};
    return std::u16string(TypeArgumentFor(classNr, parameter, arguments));
}

// A type that classNr's members write with its type parameters (List(Of T), T(), T) with the
// receiver's type arguments in their places: List(Of Setting) for a Shelf(Of Setting). Empty
// when a parameter it names has no argument, or it names none.
std::u16string ReceiverTypeText(const Receiver& receiver, int32_t classNr, std::u16string_view type) {
    return ClassMemberType(classNr, type, ReceiverTypeArguments(receiver, classNr));
}

// The resolver reads the expression lowered: a part of it as the expression writes it.
std::u16string_view AsWritten(std::u16string_view lowered, std::u16string_view expression) {
    if (lowered.empty()) return {};
    const std::u16string lower = TextView::Lower(expression);
    const size_t at = lower.size() == expression.size() ? lower.rfind(lowered) : std::u16string::npos;
    return at == std::u16string::npos ? lowered : expression.substr(at, lowered.size());
}

// A type that a generic method writes with its own type parameters (T, List(Of T)) with the
// arguments written with its call in their places; empty where it names none of them.
std::u16string MethodTypeText(const ProcRecord& method, std::u16string_view type,
                              std::u16string_view arguments) {
    if (arguments.empty()) return {};
    const std::u16string names = ParameterNames(method.TypeParams());
    if (names.empty()) return {};
    return Substituted(type,
                       [&](std::u16string_view word) { return TypeArgumentIn(names, word, arguments); });
}

// Whether the name is one of a type parameter list's names ("K, V").
bool ListsName(std::u16string_view names, std::u16string_view name) {
    for (const std::u16string_view parameter : TextView::SplitTopLevel(names, u',', TextView::kAllBrackets))
        if (TextView::EqualsNoCase(TextView::Trim(parameter), TextView::Trim(name))) return true;
    return false;
}

// Whether the name is one of the type parameters of classNr.
bool NamesTypeParameter(int32_t classNr, std::u16string_view name) {
    const std::u16string names = TypeParameterNames(classNr);
    return !names.empty() && ListsName(names, name);
}

// Whether the type names one of the generic method's own type parameters (TSource, List(Of T)).
bool NamesMethodTypeParameter(const ProcRecord& method, std::u16string_view type) {
    const std::u16string names = ParameterNames(method.TypeParams());
    // Each parameter in its own place: the type changes only where it names one.
    return !names.empty() && !Substituted(type, [&](std::u16string_view word) {
                                  return ListsName(names, word) ? word : std::u16string_view();
                              }).empty();
}

// The typed form of a type that the class cls writes with its own type parameters, its own type
// arguments those given: the type as written where the class has none, empty where it has some
// but none is given.
std::u16string TypedInClass(int32_t cls, std::u16string_view written, const std::u16string& own) {
    if (TypeParameterNames(cls).empty()) return std::u16string(written);
    if (own.empty()) return std::u16string();
    std::u16string text = ClassMemberType(cls, written, own);
    return text.empty() ? std::u16string(written) : text;
}

// The type arguments that the class cls gives its base in its Inherits clause, its own type
// arguments those given: "Shelf" of Inherits List(Of Shelf), and of Inherits List(Of T) for a
// Rack(Of Shelf); empty where the clause writes none or a type parameter is left without one.
std::u16string BaseArgumentsOf(int32_t cls, const std::u16string& own) {
    const GenericType base = GenericTypeOf(LogModules()[cls].InheritsText);
    return base.name.empty() ? std::u16string() : TypedInClass(cls, base.arguments, own);
}

// The type arguments with which a value of the class classNr, its own type arguments those given,
// is the generic type named `wanted`: itself, an interface it implements, or one of its bases;
// "Customer" of IEnumerable for a List(Of Customer), as List(Of T) implements IEnumerable(Of T).
// Empty where it is none, or where the arguments would name a type parameter left without one.
std::u16string ArgumentsAsType(int32_t classNr, std::u16string arguments, std::u16string_view wanted) {
    std::unordered_set<int32_t> passed;
    while (LogModules().IsValid(classNr) && passed.insert(classNr).second) {
        const LogModuleRecord& cls = LogModules()[classNr];
        if (TextView::EqualsNoCase(cls.Name, wanted))
            return TypeParameterNames(classNr).empty() ? std::u16string() : arguments;
        for (const std::u16string& implemented : cls.ImplementsNames) {
            const GenericType type = GenericTypeOf(implemented);
            if (!type.name.empty() && TextView::EqualsNoCase(type.name, wanted))
                return TypedInClass(classNr, type.arguments, arguments);
        }
        // An interface names those it inherits in its Inherits list: a library's names them all
        // (IOrderedEnumerable(Of TElement) an IEnumerable(Of TElement)).
        if (cls.Kind == ModuleKind::Interface) {
            for (const std::u16string& inherited : modLogModule::SplitTypeNames(cls.InheritsText)) {
                const GenericType type = GenericTypeOf(inherited);
                if (!type.name.empty() && TextView::EqualsNoCase(type.name, wanted))
                    return TypedInClass(classNr, type.arguments, arguments);
            }
            return {};
        }
        arguments = BaseArgumentsOf(classNr, arguments);
        classNr = cls.BaseModule;
    }
    return {};
}

// The interfaces an array implements whose one type argument is its element.
constexpr std::u16string_view kArrayInterfaces[] = {u"IEnumerable", u"IList", u"ICollection",
                                                    u"IReadOnlyList", u"IReadOnlyCollection"};

// The extension method's return type with each of its type parameters that the type arguments
// of its first parameter name (TSource of IEnumerable(Of TSource)) in its place, taken from what
// the receiver gives for those arguments; empty where it gives none.
std::u16string ReturnTypeGiven(const ProcRecord& method, std::u16string_view parameterArguments,
                               std::u16string_view given) {
    const std::u16string names = ParameterNames(method.TypeParams());
    if (given.empty() || names.empty()) return {};
    const std::vector<std::u16string_view> wanted =
        TextView::SplitTopLevel(parameterArguments, u',', TextView::kAllBrackets);
    const std::vector<std::u16string_view> found =
        TextView::SplitTopLevel(given, u',', TextView::kAllBrackets);
    if (wanted.size() != found.size()) return {};
    return Substituted(method.ReturnType, [&](std::u16string_view word) -> std::u16string_view {
        if (!ListsName(names, word)) return {};
        for (size_t i = 0; i < wanted.size(); ++i)
            if (TextView::EqualsNoCase(TextView::Trim(wanted[i]), word)) return TextView::Trim(found[i]);
        return {};
    });
}

// The generic type that an extension method's first parameter is (IEnumerable(Of TSource)), or
// none.
GenericType ExtendedType(const ProcRecord& method) {
    if (!method.IsExtensionMethod || !LocalIdents().IsValid(method.FirstParamNr)) return {};
    return GenericTypeOf(LocalIdents()[method.FirstParamNr].TypeName);
}

// The extension method's return type for a receiver of the class classNr written with those type
// arguments, its first parameter the generic type given.
std::u16string ReturnTypeOfClass(const ProcRecord& method, const GenericType& parameter, int32_t classNr,
                                 std::u16string arguments) {
    return ReturnTypeGiven(method, parameter.arguments,
                           ArgumentsAsType(classNr, std::move(arguments), parameter.name));
}

// An extension method's return type with the type parameters that its receiver gives in their
// places: customers.First() with customers a List(Of Customer) is a Customer, and
// customers.Where(...) an IEnumerable(Of Customer), as the first parameter, IEnumerable(Of
// TSource), is the List with TSource a Customer; an array of Strings gives a String so. Empty
// where the receiver is no variable of a class or an array, or gives none of them.
std::u16string ExtensionTypeText(const Phase2Resolver& resolver, const ProcRecord& method, int32_t version) {
    const GenericType parameter = ExtendedType(method);
    if (parameter.name.empty()) return {};
    const IdentRecord* const record = TargetIdent(resolver.ReceiverType, resolver.ReceiverNr);
    if (record == nullptr) return {};
    if (IsArrayVariable(*record, version)) {
        // An array of several dimensions is no IEnumerable(Of T).
        const std::u16string element = ArrayElementType(*record, version);
        if (element.empty() || std::none_of(std::begin(kArrayInterfaces), std::end(kArrayInterfaces),
                                            [&](std::u16string_view name) {
                                                return TextView::EqualsNoCase(name, parameter.name);
                                            }))
            return {};
        return ReturnTypeGiven(method, parameter.arguments, element);
    }
    if (record->TypeRefKind != static_cast<int32_t>(TypeRefKind::LogModule)) return {};
    return ReturnTypeOfClass(method, parameter, record->TypeRefNr,
                             ReceiverTypeArguments(ReceiverOf(resolver), record->TypeRefNr));
}

}  // namespace

std::u16string ExtensionReturnType(int32_t methodNr, int32_t receiverClassNr,
                                   std::u16string_view receiverArguments) {
    if (!Procs().IsValid(methodNr)) return {};
    const ProcRecord& method = Procs()[methodNr];
    const GenericType parameter = ExtendedType(method);
    if (parameter.name.empty()) return {};
    return ReturnTypeOfClass(method, parameter, receiverClassNr, std::u16string(receiverArguments));
}

bool HasArrayType(const IdentRecord& ident, int32_t version) {
    return !ModifierLetters::Has(ident.ModifierLetters, ModifierLetters::New) &&
           ArrayTypes::IsArrayTypeName(ident.TypeName, version);
}

std::u16string ArrayElementType(const IdentRecord& ident, int32_t version) {
    const std::u16string_view type = TextView::Trim(ident.TypeName);
    if (type.empty() || !IsArrayVariable(ident, version)) return {};
    // The groups after the name, else those of the type; the first of them is the array's own.
    const bool bounded = !ident.Bounds.empty();
    std::u16string groups = bounded ? ident.Bounds.str() : ArrayTypes::GetArraySuffix(type, version);
    const std::u16string own = CodeScan::GetParenthesizedPart(groups, false);
    if (TextView::FindTopLevel(own, u',', 0, TextView::kAllBrackets) != std::u16string::npos) return {};
    const std::u16string base = bounded ? std::u16string(type) : ArrayTypes::StripArraySuffix(type, version);
    return base + std::u16string(TextView::Trim(groups));
}

BaseArguments BaseTypeArguments(int32_t classNr, std::u16string_view given, int32_t baseNr) {
    // Most members a dot reaches are declared in a class that has no type parameters.
    if (!LogModules().IsValid(baseNr) || !LogModules()[baseNr].IsGeneric) return {};
    BaseArguments found{std::u16string(given), 0};
    for (int32_t depth = 0; depth < 64 && LogModules().IsValid(classNr) && classNr != baseNr; ++depth) {
        const LogModuleRecord& cls = LogModules()[classNr];
        if (cls.BaseModule == 0) return {};
        found.text = BaseArgumentsOf(classNr, found.text);
        if (!found.text.empty() && TypeParameterNames(classNr).empty()) found.writtenBy = classNr;
        classNr = cls.BaseModule;
        if (classNr == baseNr) return found.text.empty() ? BaseArguments{} : found;
    }
    return {};
}

namespace {

// What the parenthesis after a value of the type gives: an array's element, a List's or a
// dictionary's value (by their names, as without the framework their classes are unknown), or
// what the default member of a class returns, with the type arguments written with the type.
// With the member's reference where a default member gives it, so that a parenthesis after it
// finds the default member of its type in turn.
WidensToEntry IndexedType(std::u16string_view typeName, TypeRefKind refKind, int32_t refNr, int32_t version) {
    if (ArrayTypes::IsArrayTypeName(typeName, version)) {
        std::u16string element = ArrayTypes::GetElementType(typeName, version);
        return element != typeName ? WidensToEntry{std::move(element)} : WidensToEntry{};
    }
    if (std::u16string element = IndexedElementType(typeName); !element.empty())
        return WidensToEntry{std::move(element)};
    if (refKind != TypeRefKind::LogModule || !LogModules().IsValid(refNr)) return {};
    const std::optional<ProcInfo> item = LogModInfo(refNr).DefaultProcedure(1);
    if (!item) return {};
    const ProcRecord& member = Procs()[item->Nr()];
    // A type parameter of the class takes the argument written with the type; any other type is
    // the member's own (DataTableCollection's Item a DataTable), whether its class was read or not.
    if (member.ReturnRefNr < 1 && NamesTypeParameter(refNr, member.ReturnType))
        return WidensToEntry{
            std::u16string(TypeArgumentFor(refNr, member.ReturnType, WrittenTypeArguments(typeName)))};
    return WidensToEntry{ProcModule::GetTypeText(item->Nr(), 2), member.ReturnRefNr, member.ReturnRefKind};
}

// What that many parentheses in a row give, each indexing what the one before gives (rows(0)(1)
// of a list of lists a String); empty where one of them gives nothing known. The first asks even
// without a name, as the default member of a class is found by its reference.
std::u16string IndexedTimes(WidensToEntry type, int32_t times, int32_t version) {
    for (int32_t k = 0; k < times && (k == 0 || !type.TypeName.empty()); ++k)
        type = IndexedType(type.TypeName, type.RefKind, type.RefNr, version);
    return type.TypeName;
}

// The type of the resolver's expression where it is one of a generic class's type parameters:
// Dim found = settings(i) with settings a List(Of Setting) is a Setting, not the list, and so is
// Dim last = shelf.Take(0) with shelf a Shelf(Of Setting) whose Take returns T. So is the
// element a parenthesis takes from what a property or function without parameters returns:
// Dim table = data.Tables(0) is a DataTable, Dim first = shelf.Items(0) a Setting. Empty where
// the resolver's type holds. Only the inferred type takes these: the overload choice types its
// arguments by their declarations.
std::u16string GenericMemberType(const Phase2Resolver& resolver, std::u16string_view expression,
                                 int32_t version) {
    const Receiver receiver = ReceiverOf(resolver);
    if (const IdentRecord* ident = TargetIdent(resolver.TargetType, resolver.TargetNr)) {
        // A field of the receiver's class typed by a type parameter: shelf.Latest.
        if (!resolver.LastTargetFollowedByParenthesis())
            return ident->TypeRefNr >= 1 || ident->IsArray || !VBModules().IsValid(ident->VBModuleNr)
                       ? std::u16string()
                       : ReceiverTypeArgument(receiver, VBModules()[ident->VBModuleNr].LogModule,
                                              ident->TypeName);
        if (ident->IsArray) return {};
        // A local whose type is inferred an array: Dim last = kept(0) with kept a Setting(); each
        // group after the first indexes what the one before gives.
        return IndexedTimes(resolver.Type(), std::max(resolver.TrailingGroupsAfterLastTarget(), 1), version);
    }
    if (resolver.TargetType != ResolvedKind::Procedure || !Procs().IsValid(resolver.TargetNr)) return {};
    const ProcRecord& proc = Procs()[resolver.TargetNr];
    std::u16string result = ReceiverTypeText(receiver, proc.LogModuleNr, proc.ReturnType);
    // A member of a generic class named with its type arguments: New List(Of String)(names).Item(0)
    // is a String. (Without a variable for a receiver the receiver's type gave nothing above.)
    if (receiver.record == nullptr && resolver.ReceiverType == ResolvedKind::LogModule &&
        resolver.ReceiverNr == proc.LogModuleNr)
        result = ClassMemberType(proc.LogModuleNr, proc.ReturnType,
                                 AsWritten(resolver.ReceiverTypeArguments(), expression));
    // The type parameters of a generic method take the arguments written with the call:
    // GetValue(Of String)() is a String, rows.OfType(Of DataRow)() an IEnumerable(Of DataRow).
    if (std::u16string typed =
            MethodTypeText(proc, result.empty() ? std::u16string_view(proc.ReturnType) : result,
                           AsWritten(resolver.LastTargetTypeArguments(), expression));
        !typed.empty())
        result = std::move(typed);
    else if (proc.IsExtensionMethod && result.empty())
        result = ExtensionTypeText(resolver, proc, version);
    // A receiver that is no variable (customers.Where(...).First()): the class the walk took the
    // call's value for, where the method's type names its own type parameters.
    if (result.empty() && proc.IsExtensionMethod && LogModules().IsValid(resolver.LastTargetClass()) &&
        NamesMethodTypeParameter(proc, proc.ReturnType)) {
        result = LogModules()[resolver.LastTargetClass()].Name;
        if (!resolver.LastTargetClassArguments().empty())
            result += u"(Of " + std::u16string(resolver.LastTargetClassArguments()) + u")";
    }
    // A call's arguments come first, in a group of their own ("()" where it takes none); each
    // group after them indexes what the one before gives: Dim name = table.Rows(0)("Name") is the
    // DataRow's Item, an Object, where it was the DataRow that the collection's Item gives, and
    // Dim first = GetNames()(0) a String, not the List(Of String).
    const bool takesArguments = ProcInfo(resolver.TargetNr).CallParamCount() > 0;
    int32_t indexes = resolver.TrailingGroupsAfterLastTarget();
    if (indexes > 0 && (takesArguments || resolver.FirstTrailingGroupEmpty()))
        --indexes;
    else if (indexes == 0)
        indexes = resolver.LastTargetFollowedByArguments() && !takesArguments ? 1 : 0;
    if (indexes > 0)
        return IndexedTimes(result.empty() ? resolver.Type() : WidensToEntry{result}, indexes, version);
    // A type that names the class's parameters, with the receiver's arguments in their places
    // (Items a List(Of Setting)); any other keeps the resolver's type and its reference.
    return result;
}

}  // namespace

WidensToEntry ExpressionType(std::u16string_view text, int32_t identNr, bool isLocal) {
    if (!TableOf(isLocal).IsValid(identNr)) return {};
    const IdentRecord& record = TableOf(isLocal)[identNr];
    const bool isConst = record.IsConst;
    const std::u16string literalType =
        ParseNum::GetExpressionType(text, static_cast<int32_t>(VersionOf(record)));
    if (!literalType.empty()) return WidensToEntry{literalType};

    Phase2Resolver resolver;
    if (record.ProcNr > 0)
        resolver.Init_Location(LocationKind::Procedure, record.ProcNr, record.LineNr);
    else
        resolver.Init_Location(LocationKind::VBModule, record.VBModuleNr, record.LineNr);
    if (!resolver.ResolveExpressionDatatype(text)) return {};
    WidensToEntry type = resolver.Type();
    if (VersionOf(record) > VBVersionCode::VB2003) {
        std::u16string member = GenericMemberType(resolver, text, static_cast<int32_t>(VersionOf(record)));
        if (!member.empty()) type = WidensToEntry{std::move(member)};
    }
    // Const k = Colors.Red holds the Enum's underlying value; a variable keeps the Enum type.
    if (isConst && type.RefKind == TypeRefKind::Struct && Structs().IsValid(type.RefNr) &&
        Structs()[type.RefNr].Kind == StructKind::Enum)
        type = WidensToEntry{StructMod::GetUnderlyingType(type.RefNr)};
    return type;
}

bool InfersFromMemberCall(int32_t identNr) {
    if (!UsesTypeInference(identNr, true)) return false;
    const IdentRecord& record = LocalIdents()[identNr];
    const std::u16string_view source = ModifierLetters::Has(record.ModifierLetters, ModifierLetters::For)
                                           ? ForRangeOf(record)
                                           : std::u16string_view(record.ValueText);
    return source.find(u'.') != std::u16string_view::npos;
}

bool HasConstantInitializer(int32_t identNr, bool isLocal) {
    if (!UsesTypeInference(identNr, isLocal)) return false;
    const IdentRecord& record = TableOf(isLocal)[identNr];
    const std::u16string initializer = record.ValueText;
    const int32_t version = static_cast<int32_t>(VersionOf(record));
    const std::unique_ptr<IConstant> names =
        NameResolution::Current().ConstantsAt(LocationKind::Procedure, record.ProcNr);
    return !ParseNum::EvaluateValue(initializer, version, names.get()).IsError();
}

}  // namespace codrovan::TypeInference
