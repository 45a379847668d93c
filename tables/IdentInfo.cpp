/*
 * Answers questions about one identifier or constant by looking up its record at the moment of
 * asking. A view holds little more than a number and a table flag, so a change to the record shows
 * in the next answer. The lookups start at RecordOf; facts of the file or module, such as the VB
 * version, are then reached through the numbers in the record. What the record does not state,
 * such as an inferred type or the value of a constant expression, is asked of ViewServices.
 */
#include "tables/IdentInfo.h"

#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ParamInfo.h"
#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "tables/modLogModule.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The result refers to the table's own entry, not to a copy. An invalid number gives entry 0, so
// the accessors need no check of their own.
const IdentRecord& RecordOf(int32_t nr, bool isLocal) {
    IdentTable& table = isLocal ? LocalIdents() : Idents();
    return table[table.IsValid(nr) ? nr : 0];
}

// Gives 0 when the record's module number is not valid.
int32_t LogModuleOf(const IdentRecord& rec) {
    return VBModules().IsValid(rec.VBModuleNr) ? VBModules()[rec.VBModuleNr].LogModule : 0;
}

// "(" plus one "," per further dimension plus ")" for each parenthesised bounds group.
std::u16string ArrayRank(std::u16string_view bounds) {
    // "(1 To 3, 5)(2)" becomes "(,)()". Commas deeper than the first level belong to an expression
    // in a bound, so "(F(1, 2))" has one dimension and becomes "()".
    std::u16string rank;
    int depth = 0;
    for (char16_t c : bounds) {
        if (c == u'(') {
            if (depth++ == 0) rank += u'(';
        } else if (c == u')') {
            // The depth test keeps a stray ")" from taking the count below zero, which would upset
            // the groups after it.
            if (depth > 0 && --depth == 0) rank += u')';
        } else if (c == u',' && depth == 1) {
            rank += u',';
        }
    }
    return rank;
}

// A literal between double quotes, with doubled quotes inside; withChar also accepts the c suffix.
bool IsStringLiteral(std::u16string_view text, bool withChar) {
    std::u16string_view t = text;
    if (withChar && t.size() >= 3 && (t.back() == u'c' || t.back() == u'C') && t[t.size() - 2] == u'"')
        t.remove_suffix(1);
    // The length test turns away a lone quote, which would otherwise count as both the opening and
    // the closing one.
    if (t.size() < 2 || t.front() != u'"' || t.back() != u'"') return false;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i] != u'"') continue;
        // A quote inside must be the first of a pair, and the closing quote may not serve as the
        // second. So "a""b" passes, while "a"b" and "a"" fail.
        if (i + 2 < t.size() && t[i + 1] == u'"')
            ++i;
        else
            return false;
    }
    return true;
}

}  // namespace

// ---- IdentInfo

void IdentInfo::Init(int32_t newIdentNr, bool isLocalIdent) {
    const IdentTable& table = isLocalIdent ? LocalIdents() : Idents();
    // Just the upper end is checked here; RecordOf tests the number again at each access.
    nr_ = newIdentNr > table.Count() ? 0 : newIdentNr;
    isLocal_ = isLocalIdent;
}

IdentRecord IdentInfo::Record() const {
    return RecordOf(nr_, isLocal_);
}

std::u16string IdentInfo::Name() const {
    return RecordOf(nr_, isLocal_).Name;
}
int32_t IdentInfo::FileNr() const {
    return RecordOf(nr_, isLocal_).FileNr;
}
int32_t IdentInfo::VBModuleNr() const {
    return RecordOf(nr_, isLocal_).VBModuleNr;
}
int32_t IdentInfo::Dead() const {
    return RecordOf(nr_, isLocal_).LivenessState;
}
int32_t IdentInfo::LogModuleNr() const {
    return LogModuleOf(RecordOf(nr_, isLocal_));
}
VBVersionCode IdentInfo::VBVersion() const {
    return FileModule::GetVBVersion(FileNr());
}
LogModInfo IdentInfo::LogModInfo() const {
    return codrovan::LogModInfo(LogModuleNr());
}
bool IdentInfo::IsConst() const {
    return RecordOf(nr_, isLocal_).IsConst;
}
std::u16string IdentInfo::Typename() const {
    return RecordOf(nr_, isLocal_).TypeName;
}

std::u16string IdentInfo::Datatype() const {
    const IdentRecord& rec = RecordOf(nr_, isLocal_);
    std::u16string type;
    // A type character goes before the type name. Its first unit alone is looked up, because a "?"
    // may follow it, which is added further down.
    if (!rec.TypeChar.empty() && Types::IsTypeChar(rec.TypeChar.str().substr(0, 1)))
        type = Types::GetSuffixType(rec.TypeChar.str().substr(0, 1), VBVersion());
    else
        type = rec.TypeName;
    bool inferred = false;
    if (type.empty()) {
        type = ViewServices::Get().GetIdentTypeName(nr_, isLocal_);
        inferred = true;
    }
    if (!rec.TypeChar.empty() && rec.TypeChar.str().back() == u'?' && !rec.IsConst) type += u'?';
    if (!rec.Bounds.empty()) {
        // An inferred type with a parenthesis is returned as it is, since adding the rank could
        // write it twice. Otherwise a type Long with the bounds "(1 To 3, 5)" gives "Long(,)".
        if (inferred && type.find(u'(') != std::u16string::npos) return type;
        type += ArrayRank(rec.Bounds);
    }
    return type;
}

std::u16string IdentInfo::InitialValueVB() const {
    const IdentRecord& rec = RecordOf(nr_, isLocal_);
    // A constant returns its value text even when that is empty; it never gets a default value.
    if (rec.IsConst || !rec.ValueText.empty()) return rec.ValueText;
    // One of these letters is enough to rule out a default value, and the answer is then empty.
    for (char16_t letter : {ModifierLetters::New, ModifierLetters::For, u'\u00DC', ModifierLetters::Catch})
        if (ModifierLetters::Has(rec.ModifierLetters, letter)) return {};
    return Types::GetDefaultValue(TextView::Lower(Datatype()), VBVersion());
}

bool IdentInfo::IsAutoInstantiate() const {
    // Classic VB creates an As New variable when it is first used, and again after it is set to
    // Nothing; VB.NET creates the object once, at the declaration.
    return ModifierLetters::Has(RecordOf(nr_, isLocal_).ModifierLetters, ModifierLetters::New) &&
           IsClassicVersion(VBVersion());
}

bool IdentInfo::IsFromTypeLibrary() const {
    const int32_t logNr = LogModuleNr();
    return LogModules().IsValid(logNr) && LogModules()[logNr].IsCOMLibrary;
}

bool IdentInfo::IsCOMExposed() const {
    const IdentRecord& rec = RecordOf(nr_, isLocal_);
    if (isLocal_ || rec.IsConst || !LogModInfo().IsCOMExposed()) return false;
    const VBVersionCode version = VBVersion();
    const UnifiedModuleType type = modLogModule::GetUnifiedType(LogModuleNr());
    // This must come before the next test, which would settle a structure of these versions by the
    // type library alone.
    if (version > VBVersionCode::VBA7 && type == UnifiedModuleType::Structure) return true;
    if (version > VBVersionCode::VBA7 || version == VBVersionCode::VB3) return IsFromTypeLibrary();
    // What is left are the classic versions other than VB3, where only a Public variable of a
    // class module counts.
    return rec.Scope == ScopeLevel::Public && type == UnifiedModuleType::Class;
}

bool IdentInfo::IsConstantValue() const {
    return IsConstantValue(RecordOf(nr_, isLocal_), nr_, isLocal_);
}

bool IdentInfo::IsConstantValue(const IdentRecord& rec, int32_t nr, bool isLocal) {
    if (rec.IsConst) return true;
    int32_t writes = rec.WriteCount;
    const bool isParam = isLocal && rec.Passing != PassingMode::None;
    // One write is allowed for an initializer or As New: with an initializer a WriteCount of 1
    // leaves 0 and the value counts as constant, while 2 leaves 1 and it does not. Without either,
    // a single write is too many.
    if (!isParam &&
        (!rec.ValueText.empty() || ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::New)))
        --writes;
    if (writes > 0) return false;
    // Only an optional parameter can be one never passed: the record says so for most before the
    // procedure is looked at.
    if (isParam) return rec.IsOptional && !rec.ArgumentPassed && ParamInfo(nr).IsOptionalNeverPassed();
    return true;
}

// ---- ConstInfo

IdentRecord ConstInfo::Record() const {
    return RecordOf(nr_, isLocal_);
}

std::u16string ConstInfo::Name() const {
    return RecordOf(nr_, isLocal_).Name;
}
int32_t ConstInfo::FileNr() const {
    return RecordOf(nr_, isLocal_).FileNr;
}
int32_t ConstInfo::VBModuleNr() const {
    return RecordOf(nr_, isLocal_).VBModuleNr;
}
int32_t ConstInfo::Dead() const {
    return RecordOf(nr_, isLocal_).LivenessState;
}
int32_t ConstInfo::LogModuleNr() const {
    return LogModuleOf(RecordOf(nr_, isLocal_));
}
VBVersionCode ConstInfo::VBVersion() const {
    return FileModule::GetVBVersion(FileNr());
}
std::u16string ConstInfo::Value() const {
    return RecordOf(nr_, isLocal_).ValueText;
}

std::u16string ConstInfo::NameType() const {
    const IdentRecord& rec = RecordOf(nr_, isLocal_);
    std::u16string text = rec.Name + rec.TypeChar;
    if (!rec.TypeName.empty()) text += u" As " + rec.TypeName;
    return text;
}

bool ConstInfo::IsLiteral() {
    const std::u16string value = Value();
    // A string literal returns before the cache is touched. For another literal the parsed text is
    // cached, so ResolvedValue then returns it without asking ViewServices.
    if (IsStringLiteral(value, VBVersion() > VBVersionCode::VBA7)) return true;
    std::u16string parsed;
    bool isNumeric = false;
    if (!ViewServices::Get().ParseLiteral(value, VBVersion(), parsed, isNumeric)) return false;
    SetValueCache(parsed);
    return true;
}

bool ConstInfo::IsString() {
    const IdentRecord& rec = RecordOf(nr_, isLocal_);
    const bool isNet = VBVersion() > VBVersionCode::VBA7;
    // The tests run from what the record states to what must be worked out, and the first sign of
    // a string decides. IsNumeric is the plain negation, so a constant that passes none of them
    // counts as numeric.
    if (rec.TypeChar == u"$") return true;
    const std::u16string type = TextView::Lower(rec.TypeName);
    if (type == u"string" || (isNet && type == u"char")) return true;
    if (IsStringLiteral(rec.ValueText, false)) return true;
    // A constant set from another one, as in Const B = A, has no literal of its own, so the
    // resolved value is tested as well.
    if (IsStringLiteral(ViewServices::Get().GetConstValueText(nr_, isLocal_), isNet)) return true;
    const std::u16string inferred = TextView::Lower(ViewServices::Get().GetIdentTypeName(nr_, isLocal_));
    return inferred == u"string" || (isNet && inferred == u"char");
}

std::u16string ConstInfo::ResolvedValue() {
    // The flag, not an empty text, tells whether the value is known, so an empty result is not
    // asked for again.
    if (!hasValue_) SetValueCache(ViewServices::Get().GetConstValueText(nr_, isLocal_));
    return resolvedValue_;
}

}  // namespace codrovan
