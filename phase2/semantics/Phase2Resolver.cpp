#include "phase2/semantics/Phase2Resolver.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "phase2/semantics/TypeInference.h"
#include "phase2/semantics/Widening.h"
#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/LocalIdentMod.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/CodeScan.h"
#include "tables/language/ParseNum.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

bool Like(std::u16string_view text, std::u16string_view pattern) {
    return VBBuiltins::Like(text, pattern, VBBuiltins::CompareMethod::Binary);
}

// The parts of an argument list or literal: commas inside parentheses, braces and strings do not
// count.
std::vector<std::u16string_view> SplitAtCommas(std::u16string_view text) {
    std::vector<std::u16string_view> parts;
    if (TextView::IsBlankText(text)) return parts;
    for (std::u16string_view part : TextView::SplitTopLevel(text, u',', TextView::kAllBrackets))
        parts.push_back(TextView::Trim(part));
    return parts;
}

// The text inside a parenthesis, its leading blanks gone, begins a type argument list: "Of T".
bool BeginsTypeArguments(std::u16string_view inside) {
    return TextView::StartsWithNoCase(inside, u"of") && inside.size() > 2 && TextView::IsBlank(inside[2]);
}

// The display type of a Type field: its type as written with the rank of its bounds.
std::u16string EntryTypeText(const StructEntry& entry) {
    return entry.Text + ArrayTypes::GetRankSuffix(entry.Bounds);
}

// The type a VB.NET expression's operators give it, whatever its operands: a comparison (=, <>, <,
// >, Is, IsNot, Like, TypeOf ... Is) or a short-circuit (AndAlso, OrElse) at the top makes a
// Boolean; a concatenation (&) at the top, with no operator that binds more loosely, a String
// ("Total: " & count & vbCrLf). Empty where the operands decide (And, Or, Xor and Not are
// bitwise on numbers), and for a lambda, a query and an XML literal, whose = and > belong to
// their own parts. The & operator stands between blanks, as the editor lays it out, which tells
// it from a type character (n&) and a literal's prefix (&H10).
std::u16string_view TypeOfTopOperators(std::u16string_view code) {
    if (code.find_first_of(u"=<>& ") == std::u16string_view::npos || code.starts_with(u'<')) return {};
    size_t first = 0;
    while (first < code.size() && TextView::IsWordChar(code[first])) ++first;
    const std::u16string_view firstWord = code.substr(0, first);
    for (const std::u16string_view opener : {u"function", u"sub", u"from", u"aggregate"})
        if (TextView::EqualsNoCase(firstWord, opener)) return {};
    static constexpr std::u16string_view kComparing[] = {u"andalso", u"orelse", u"is",
                                                         u"isnot",   u"like",   u"typeof"};
    static constexpr std::u16string_view kBitwise[] = {u"and", u"or", u"xor", u"not"};
    bool concatenates = false, bitwise = false;
    const size_t comparison = TextView::ScanCode(code, 0, TextView::kAllBrackets, [&](size_t i, int depth) {
        if (depth != 0) return false;
        const char16_t c = code[i];
        if (c == u'=' || c == u'<' || c == u'>') return true;
        if (c == u'&') {
            concatenates = concatenates || (i > 0 && i + 1 < code.size() && TextView::IsBlank(code[i - 1]) &&
                                            TextView::IsBlank(code[i + 1]));
            return false;
        }
        if (!TextView::IsAsciiLetter(c) ||
            (i > 0 && (TextView::IsWordChar(code[i - 1]) || code[i - 1] == u'.')))
            return false;
        size_t end = i;
        while (end < code.size() && TextView::IsWordChar(code[end])) ++end;
        const std::u16string_view word = code.substr(i, end - i);
        for (const std::u16string_view comparing : kComparing)
            if (TextView::EqualsNoCase(word, comparing)) return true;
        for (const std::u16string_view operation : kBitwise)
            if (TextView::EqualsNoCase(word, operation)) bitwise = true;
        return false;
    });
    if (comparison != std::u16string_view::npos) return u"Boolean";
    return concatenates && !bitwise ? u"String" : u"";
}

}  // namespace

void Phase2Resolver::Init_Location(LocationKind locationType, int32_t locationNr, int32_t lineNr) {
    curLocationType_ = locationType;
    curLocationNr_ = locationNr;
    curLineNr_ = lineNr;
}

bool Phase2Resolver::ResolveWord(std::u16string_view code, LocationKind locationType, int32_t locationNr) {
    targetCount_ = 0;
    const bool resolved =
        NameResolution::Current().ResolveTargets(code, locationType, locationNr, 0, false, 0, *this);
    return resolved && targetCount_ == 1;
}

void Phase2Resolver::ResolveExpressionState() {
    targetCount_ = 0;
    followedByDot_ = followedByMemberAfterGroups_ = false;
    ReceiverType = ResolvedKind::None;
    ReceiverNr = 0;
    receiverTypeArguments_.clear();
    lastClass_ = 0;
    lastClassArguments_.clear();
}

bool Phase2Resolver::ResolveExpression(std::u16string_view code) {
    ResolveExpressionState();
    return NameResolution::Current().ResolveTargets(code, curLocationType_, curLocationNr_, 0, true,
                                                    curLineNr_, *this);
}

void Phase2Resolver::TargetClass(int32_t classNr, std::u16string_view typeArguments) {
    lastClass_ = classNr;
    lastClassArguments_.assign(typeArguments);
}

void Phase2Resolver::TargetResolved(ResolvedKind kind, int32_t nr, std::u16string_view nextCode) {
    // A default member comes with the text that followed the word before it (names(0) the List's
    // Item): that word is its receiver, as the word before a member's dot is.
    const bool defaultMember = targetCount_ > 0 && followedByParenthesis_ &&
                               nextCode.data() == lastNext_.data() && nextCode.size() == lastNext_.size();
    lastNext_ = nextCode;
    // So is the word whose parentheses a member's dot follows: List(Of String) of
    // New List(Of String)().Item(0), with the type arguments written after it.
    ReceiverType = targetCount_ > 0 && (followedByDot_ || defaultMember || followedByMemberAfterGroups_)
                       ? TargetType
                       : ResolvedKind::None;
    ReceiverNr = ReceiverType != ResolvedKind::None ? TargetNr : 0;
    receiverTypeArguments_.clear();
    if (ReceiverType != ResolvedKind::None) receiverTypeArguments_.swap(typeArguments_);
    TargetNr = nr;
    TargetType = kind;
    ++targetCount_;
    const std::u16string_view next = TextView::LTrim(nextCode);
    followedByParenthesis_ = !next.empty() && next.front() == u'(';
    // Neither "()" nor a generic method's type arguments, "(Of T)", index what it returns.
    const std::u16string_view inside = followedByParenthesis_ ? TextView::LTrim(next.substr(1)) : next;
    followedByArguments_ =
        followedByParenthesis_ && !inside.starts_with(u')') && !BeginsTypeArguments(inside);
    followedByDot_ = !next.empty() && next.front() == u'.';
    // The text is the walk's, gone once the resolution returns: the groups are counted here.
    int32_t groups = 0;
    bool firstEmpty = false;
    typeArguments_.clear();
    std::u16string_view rest = next;
    for (bool first = true; !rest.empty() && rest.front() == u'('; first = false) {
        const size_t end = TextView::GroupEnd(rest, 0, TextView::kParentheses);
        if (end == std::u16string_view::npos) break;
        const std::u16string_view group = TextView::Trim(rest.substr(1, end - 2));
        if (!BeginsTypeArguments(group)) {
            if (groups == 0) firstEmpty = group.empty();
            ++groups;
        } else if (first) {
            typeArguments_ = TextView::Trim(group.substr(2));
        }
        rest = TextView::LTrim(rest.substr(end));
    }
    trailingGroups_ = rest.empty() ? groups : 0;
    firstTrailingGroupEmpty_ = rest.empty() && firstEmpty;
    followedByMemberAfterGroups_ = rest.data() != next.data() && rest.starts_with(u'.');
}

VBVersionCode Phase2Resolver::GetVBVersion() const {
    return FileModule::GetItemVBVersion(static_cast<int32_t>(curLocationType_), curLocationNr_);
}

void Phase2Resolver::SetType(const WidensToEntry& type) {
    Typename = type.TypeName;
    TypeRefNr = type.RefNr;
    TypeRefType = type.RefKind;
}

bool Phase2Resolver::ResolveExpressionDatatype(std::u16string_view code) {
    const VBVersionCode version = GetVBVersion();
    const std::u16string_view trimmed = TextView::Trim(code);
    // Asked of every argument of every overloaded call: the forms are told by their first and
    // last letters, without a lowered copy and the pattern machinery (what Like "function(*" and
    // "if(*" of the lowered text, and "{*}" and "(*)" of the text test).
    auto enclosed = [&](char16_t open, char16_t close) {
        return trimmed.size() >= 2 && trimmed.front() == open && trimmed.back() == close;
    };
    if (version > VBVersionCode::VB2005 && TextView::StartsWithNoCase(trimmed, u"function("))
        return LambdaDatatype(trimmed);
    if (version > VBVersionCode::VB2005 && TextView::StartsWithNoCase(trimmed, u"if("))
        return IfOperatorDatatype(trimmed);
    if (version > VBVersionCode::VB2008 && enclosed(u'{', u'}')) return ResolveArrayCreationDatatype(trimmed);
    if (version > VBVersionCode::VBA7 && !trimmed.empty() && trimmed.back() == u'}')
        if (const std::optional<bool> made = ArrayMadeDatatype(trimmed, version)) return *made;
    if (enclosed(u'(', u')')) {
        std::u16string rest(trimmed);
        const std::u16string inner = CodeScan::GetParenthesizedPart(rest, false);
        // (a + b) * c: the group is only part of the expression.
        if (!TextView::IsBlankText(rest)) return false;
        return ResolveExpressionDatatype(inner);
    }
    // Typed by its last target, "Count: " & n was an Integer, and a call of MessageBox.Show with a
    // text so built chose no overload; Dim done = count > 0 was an Integer too.
    if (version > VBVersionCode::VBA7) {
        if (const std::u16string_view type = TypeOfTopOperators(trimmed); !type.empty()) {
            SetType({std::u16string(type)});
            return true;
        }
    }
    return TargetDatatype(code);
}

std::optional<bool> Phase2Resolver::ArrayMadeDatatype(std::u16string_view code, VBVersionCode version) {
    if (code.size() < 4 || !TextView::StartsWithNoCase(code, u"new") || (code[3] != u' ' && code[3] != u'\t'))
        return std::nullopt;
    const std::u16string_view made = TextView::LTrim(code.substr(4));
    const size_t brace = TextView::FindTopLevel(made, u'{', 0, TextView::kParentheses);
    if (brace == TextView::npos || TextView::GroupEnd(made, brace, TextView::kAllBrackets) != made.size())
        return std::nullopt;
    // The bounds stand right before the elements: From and With begin initializers of an object.
    const std::u16string_view created = TextView::RTrim(made.substr(0, brace));
    if (created.empty() || created.back() != u')') return std::nullopt;
    const int32_t v = static_cast<int32_t>(version);
    const std::u16string bounds = ArrayTypes::GetArraySuffix(created, v);
    if (bounds.empty()) return std::nullopt;
    // Typed as a variable declared of that type: the element's type with the rank of the bounds
    // ("Integer(,)" of New Integer(1, 2) {}), the module or record of a class or structure kept.
    const std::u16string element = ArrayTypes::StripArraySuffix(created, v);
    const std::u16string rank = ArrayTypes::GetRankSuffix(bounds);
    if (Types::IsIntrinsicType(TextView::Lower(element), version) || !TargetDatatype(element)) {
        SetType({element + rank});
        return true;
    }
    Typename += rank;
    return true;
}

bool Phase2Resolver::ResolveLocalNameDatatype(std::u16string_view code) {
    if (curLocationType_ != LocationKind::Procedure || !Procs().IsValid(curLocationNr_)) return false;
    const std::u16string_view name = TextView::Trim(code);
    if (name.empty() || !(TextView::IsAsciiLetter(name[0]) || name[0] == u'_')) return false;
    for (const char16_t c : name)
        if (!(TextView::IsAsciiLetter(c) || TextView::IsDigit(c) || c == u'_')) return false;
    // The walk looks a plain name up in the procedure's scope first, as nothing is pushed above it
    // at a location.
    const int32_t found =
        LocalIdentMod::FindNamedLocal(Procs()[curLocationNr_], curLocationNr_, name, curLineNr_);
    if (found == 0) return false;
    // As the walk reports it: the name's target, with nothing after it.
    ResolveExpressionState();
    TargetResolved(ResolvedKind::LocalIdent, found, {});
    return SetTypeFromIdent(found, true);
}

bool Phase2Resolver::TargetDatatype(std::u16string_view code) {
    if (!ResolveExpression(code)) return false;
    switch (TargetType) {
        case ResolvedKind::GlobalIdent:
            return SetTypeFromIdent(TargetNr, false);
        case ResolvedKind::LocalIdent:
            return SetTypeFromIdent(TargetNr, true);
        case ResolvedKind::Struct:
            if (!Structs().IsValid(TargetNr)) return false;
            SetType({StructMod::GetKindName(TargetNr), TargetNr, TypeRefKind::Struct});
            return true;
        case ResolvedKind::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            if (!StructMod::DecodeEntryNr(TargetNr, structNr, entryNr)) return false;
            const StructRecord& record = Structs()[structNr];
            if (record.Kind == StructKind::Type) {
                const StructEntry& entry = record.Entries[static_cast<size_t>(entryNr - 1)];
                SetType({EntryTypeText(entry), entry.TypeRefNr, static_cast<TypeRefKind>(entry.TypeRefKind)});
            } else {
                // An Enum member has its Enum as its type.
                SetType({StructMod::GetQualifiedName(structNr), structNr, TypeRefKind::Struct});
            }
            return true;
        }
        case ResolvedKind::Procedure: {
            if (!Procs().IsValid(TargetNr)) return false;
            const ProcRecord& proc = Procs()[TargetNr];
            if (!proc.IsFunction && proc.PropertyKind != PropertyKind::Get &&
                proc.PropertyKind != PropertyKind::NetProperty)
                return false;
            SetType({ProcModule::GetTypeText(TargetNr, 2), proc.ReturnRefNr, proc.ReturnRefKind});
            return true;
        }
        case ResolvedKind::LogModule:
            if (!LogModules().IsValid(TargetNr)) return false;
            SetType({modVBModule::LogModuleQualifiedName(TargetNr), TargetNr, TypeRefKind::LogModule});
            return true;
        default:
            return false;
    }
}

bool Phase2Resolver::SetTypeFromIdent(int32_t identNr, bool isLocal) {
    const IdentTable& table = isLocal ? LocalIdents() : Idents();
    if (!table.IsValid(identNr)) return false;
    const IdentRecord& record = table[identNr];
    TypeRefType = static_cast<TypeRefKind>(record.TypeRefKind);
    TypeRefNr = record.TypeRefNr;
    const bool isArray = record.IsArray;
    Typename = IdentInfo(identNr, isLocal).Datatype();
    // A variable declared As New Point(1, 2) is a Point: the constructor's arguments would read
    // as an array part, and no conversion or overload would accept the argument.
    if (ModifierLetters::Has(record.ModifierLetters, ModifierLetters::New) && !isArray &&
        record.TypeChar.empty())
        Typename = TypeInference::CreatedTypeAsWritten(Typename);
    const std::u16string lower = TextView::Lower(Typename);
    if ((Like(lower, u"system.func(*") || Like(lower, u"func(*")) && GetVBVersion() > VBVersionCode::VB2005 &&
        followedByParenthesis_ && !isArray) {
        // f(3) with f As Func(Of Integer, String) invokes the delegate: the type is its result.
        std::u16string rest = Typename;
        std::u16string arguments = CodeScan::GetParenthesizedPart(rest, false);
        if (TextView::StartsWithNoCase(arguments, u"Of ")) arguments.erase(0, 3);
        const std::vector<std::u16string_view> parts = SplitAtCommas(arguments);
        Typename = parts.empty() ? std::u16string() : std::u16string(parts.back());
        TypeRefType = TypeRefKind::ByName;
        TypeRefNr = 0;
    }
    return true;
}

bool Phase2Resolver::LambdaDatatype(std::u16string_view code) {
    if (curLocationType_ != LocationKind::Procedure || !Like(TextView::Lower(code), u"function*"))
        return false;
    std::u16string rest(TextView::LTrim(code.substr(8)));
    if (rest.empty() || rest.front() != u'(') return false;
    CodeScan::PopParenthesized(rest);

    // The lambda's parameters are locals of the procedure declared on the lambda's line.
    std::u16string parameterTypes;
    if (Procs().IsValid(curLocationNr_)) {
        const ProcRecord& proc = Procs()[curLocationNr_];
        for (int32_t nr = proc.FirstLocalNr; nr >= 1 && nr <= proc.LastLocalNr && nr <= LocalIdents().Count();
             ++nr) {
            const IdentRecord& local = LocalIdents()[nr];
            if (local.IsLambdaParam && local.LineNr == curLineNr_)
                parameterTypes += IdentInfo(nr, true).Datatype() + u", ";
        }
    }
    if (!TargetDatatype(code)) return false;
    SetType({u"Func(Of " + parameterTypes + Typename + u")"});
    return true;
}

bool Phase2Resolver::IfOperatorDatatype(std::u16string_view code) {
    if (curLocationType_ != LocationKind::Procedure || !Like(TextView::Lower(code), u"if(*)")) return false;
    std::u16string rest(TextView::LTrim(code.substr(2)));
    if (rest.empty() || rest.front() != u'(') return false;
    const std::u16string group = CodeScan::GetParenthesizedPart(rest, false);
    const std::vector<std::u16string_view> arguments = SplitAtCommas(group);
    std::u16string_view first, second;
    if (arguments.size() == 2) {
        first = arguments[0];
        second = arguments[1];
    } else if (arguments.size() == 3) {
        first = arguments[1];
        second = arguments[2];
    } else {
        return false;
    }
    const VBVersionCode version = GetVBVersion();
    if (!ResolveExpressionDatatypeEx(first)) return false;
    WidensToEntry a = Type();
    if (!ResolveExpressionDatatypeEx(second)) return false;
    const WidensToEntry b = Type();
    // If(x, y) gives x's value only when it is not Nothing: no longer nullable.
    if (arguments.size() == 2 && Types::IsNullableType(a.TypeName, version) &&
        !Types::IsNullableType(b.TypeName, version))
        a = Widening::WithoutNullable(a, version);
    if (TextView::EqualsNoCase(first, u"nothing")) {
        SetType(b);
        return true;
    }
    if (TextView::EqualsNoCase(second, u"nothing")) {
        SetType(a);
        return true;
    }
    const std::optional<WidensToEntry> dominant = Widening::DominantOfTwo(a, b, version);
    if (!dominant) return false;
    SetType(*dominant);
    return true;
}

bool Phase2Resolver::ResolveArrayCreationDatatype(std::u16string_view value) {
    const std::u16string_view trimmed = TextView::Trim(value);
    if (!Like(trimmed, u"{*}")) return false;
    const std::u16string_view inner = trimmed.substr(1, trimmed.size() - 2);

    struct Level {
        Phase2Resolver& resolver;
        explicit Level(Phase2Resolver& r) : resolver(r) {
            if (++resolver.arrayDepth_ == 1) resolver.greatestArrayDepth_ = 1;
            resolver.greatestArrayDepth_ = std::max(resolver.greatestArrayDepth_, resolver.arrayDepth_);
        }
        ~Level() { --resolver.arrayDepth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    } level(*this);

    const std::vector<std::u16string_view> elements = SplitAtCommas(inner);
    const VBVersionCode version = GetVBVersion();
    if (elements.empty()) {
        SetType({u"Object"});
    } else {
        std::vector<WidensToEntry> types;
        std::unique_ptr<Phase2Resolver> elementResolver;
        for (std::u16string_view element : elements) {
            if (Like(element, u"{*}")) {
                if (!ResolveExpressionDatatypeEx(element)) return false;
                types.push_back(Type());
                continue;
            }
            if (!elementResolver) {
                elementResolver = std::make_unique<Phase2Resolver>();
                elementResolver->Init_Location(curLocationType_, curLocationNr_, curLineNr_);
            }
            if (!elementResolver->ResolveExpressionDatatypeEx(element)) return false;
            types.push_back(elementResolver->Type());
        }
        const std::optional<WidensToEntry> dominant = Widening::DominantType(types, version);
        SetType(dominant ? *dominant : WidensToEntry{u"Object"});
    }
    if (arrayDepth_ == 1) {
        // The element type's own array part stays behind the literal's rank: String()().
        const int32_t v = static_cast<int32_t>(version);
        const std::u16string arrayPart = ArrayTypes::GetArraySuffix(Typename, v);
        Typename = ArrayTypes::StripArraySuffix(Typename, v) + u"(" +
                   std::u16string(static_cast<size_t>(greatestArrayDepth_ - 1), u',') + u")" + arrayPart;
    }
    return true;
}

std::u16string Phase2Resolver::LiteralType(std::u16string_view code) const {
    return ParseNum::GetExpressionType(code, static_cast<int32_t>(GetVBVersion()));
}

bool Phase2Resolver::ResolveLiteralDatatype(std::u16string_view literalType) {
    // A type name of a conversion gets its module or record when it resolves.
    if (!ResolveExpressionDatatype(literalType)) SetType({std::u16string(literalType)});
    return true;
}

bool Phase2Resolver::ResolveExpressionDatatypeEx(std::u16string_view code) {
    const std::u16string type = LiteralType(code);
    if (type.empty()) return ResolveExpressionDatatype(code);
    return ResolveLiteralDatatype(type);
}

}  // namespace codrovan
