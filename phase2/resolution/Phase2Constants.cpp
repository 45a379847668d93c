// Phase 2 as the resolver of constant expressions: a name is resolved at the resolver location
// as code written there would resolve it, and a constant's value text is evaluated in turn at the
// constant's own declaration, so that the names inside it mean what they mean there.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase2/resolution/Phase2.h"
#include "tables/AnalysisContext.h"
#include "tables/IdentInfo.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "vbruntime/TextView.h"

namespace codrovan {

using TextView::LTrim;
using TextView::Trim;

namespace {

constexpr int32_t kNotFound = 20001, kNoInitialValue = 20005, kNotConstant = 20007, kSelfReference = 20008;

// The name a constant is declared by, as a condition may write it: "[Limit]" and "LIMIT%" name
// the constant Limit.
std::u16string_view PlainConstantName(std::u16string_view name) {
    name = Trim(name);
    if (name.size() > 2 && name.front() == u'[' && name.back() == u']')
        return name.substr(1, name.size() - 2);
    if (name.size() > 1 && std::u16string_view(u"%&!#@$").find(name.back()) != std::u16string_view::npos)
        name.remove_suffix(1);
    return name;
}

// A unit of a word, and the unit it counts as in the word's key (see NameWords).
constexpr bool IsNameWordUnit(char16_t c) {
    return c >= 0x80 || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           c == u'_';
}
constexpr char16_t NameKeyUnit(char16_t c) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return c >= 0x80 || c == u'i' || c == u'k' || c == u's' ? char16_t{0x80} : c;
}
// The key unit of every ASCII unit, 0 for the units that are no word's (no word unit keys as 0):
// every name of every condition is hashed, one look-up a unit instead of the tests.
constexpr std::array<char16_t, 0x80> kNameKeyUnits = [] {
    std::array<char16_t, 0x80> units{};
    for (char16_t c = 0; c < 0x80; ++c) units[c] = IsNameWordUnit(c) ? NameKeyUnit(c) : char16_t{0};
    return units;
}();
static_assert(kNameKeyUnits[u'0'] == u'0' && kNameKeyUnits[u'Q'] == u'q' && kNameKeyUnits[u'S'] == 0x80 &&
              kNameKeyUnits[u'_'] == u'_' && kNameKeyUnits[u' '] == 0 && kNameKeyUnits[u'.'] == 0);

// The words of the names that can give a constant value: the analysis's constants (module-level
// and local constants and enum members) and, where non-constants are asked for too, the variables
// whose value never changes and the procedures that return one. A name resolves to such an element
// only through a word of that element's name (a qualified name ends in it, a type character or
// brackets stand around it), so a name none of whose words is one is answered without the scope
// search: most conditions start with a variable.
//
// A word is kept as a hash of its units as any case of its letters gives them. The letters past
// ASCII, and the ASCII letters some of them fold to (i, k, s), are one unit: the key then says
// less but never wrongly, and two words that share a hash only cost the search.
class NameWords {
  public:
    explicit NameWords(bool values) : values_(values) {}
    // False when no word of the name is a word of such an element's name.
    bool MayName(std::u16string_view name) {
        if (values_)
            CatchUpValues();
        else
            CatchUp();
        if (everyName_) return true;
        bool may = false;
        ForEachWord(name, [&](uint64_t key) { may = may || Holds(key); });
        return may;
    }

  private:
    static char16_t KeyUnitOrZero(char16_t c) { return c >= 0x80 ? char16_t{0x80} : kNameKeyUnits[c]; }
    template <class Visit>
    static void ForEachWord(std::u16string_view text, Visit visit) {
        size_t i = 0;
        while (i < text.size()) {
            char16_t unit = KeyUnitOrZero(text[i]);
            if (unit == 0) {
                ++i;
                continue;
            }
            uint64_t hash = 14695981039346656037ull;
            do {
                hash = (hash ^ unit) * 1099511628211ull;
                ++i;
            } while (i < text.size() && (unit = KeyUnitOrZero(text[i])) != 0);
            visit(hash);
        }
    }
    // An open-addressed set of the keys (0 marks a free slot; a key 0 is kept as 1), at most half
    // full: the library enums of a VB.NET analysis give tens of thousands of words.
    bool Holds(uint64_t key) const {
        if (slots_.empty()) return false;
        key += key == 0;
        const size_t mask = slots_.size() - 1;
        for (size_t i = static_cast<size_t>(key ^ key >> 32) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }
    void Insert(uint64_t key) {
        if ((used_ + 1) * 2 > slots_.size()) {
            std::vector<uint64_t> old(std::max<size_t>(64, slots_.size() * 2), 0);
            old.swap(slots_);
            used_ = 0;
            for (const uint64_t k : old)
                if (k != 0) Insert(k);
        }
        key += key == 0;
        const size_t mask = slots_.size() - 1;
        for (size_t i = static_cast<size_t>(key ^ key >> 32) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++used_;
                return;
            }
        }
    }
    void Add(std::u16string_view name) {
        ForEachWord(name, [&](uint64_t key) { Insert(key); });
    }
    // The tables only grow while names are asked for, and an enum's members are added to the last
    // record; a table that shrank (a new analysis in the same tables) is read again.
    void CatchUp() {
        const IdentTable& idents = Idents();
        const IdentTable& locals = LocalIdents();
        const StructTable& structs = Structs();
        const int32_t lastEntries =
            structs.Count() > 0 ? static_cast<int32_t>(structs.Last().Entries.size()) : 0;
        if (idents.Count() == idents_ && locals.Count() == locals_ && structs.Count() == structs_ &&
            lastEntries == lastEntries_)
            return;
        if (idents.Count() < idents_ || locals.Count() < locals_ || structs.Count() < structs_ ||
            (structs.Count() == structs_ && lastEntries < lastEntries_)) {
            *this = NameWords(false);
        }
        for (int32_t i = idents_ + 1; i <= idents.Count(); ++i) {
            const IdentRecord& ident = idents[i];
            if (!ident.IsConst) continue;
            // A class's default member is found through the class's name, not its own.
            if (ident.IsDefaultMember) everyName_ = true;
            Add(ident.Name);
        }
        for (int32_t i = locals_ + 1; i <= locals.Count(); ++i)
            if (locals[i].IsConst) Add(locals[i].Name);
        // The last record seen may have gained members since.
        const int32_t firstStruct = structs_ > 0 ? structs_ : 1;
        for (int32_t s = firstStruct; s <= structs.Count(); ++s) {
            const StructRecord& record = structs[s];
            if (record.Kind != StructKind::Enum) continue;
            const size_t from = s == structs_ ? static_cast<size_t>(lastEntries_) : 0;
            for (size_t e = from; e < record.Entries.size(); ++e) Add(record.Entries[e].Name);
        }
        idents_ = idents.Count();
        locals_ = locals.Count();
        structs_ = structs.Count();
        lastEntries_ = lastEntries;
    }

    // Whether a variable's value never changes follows from the writes counted from the references
    // after phase 2, before the flow reviews, the only ones that ask for non-constants. The words
    // are read again whenever a table or the reference table changed size. A default member of
    // a class turns the shortcut off.
    void CatchUpValues();

    bool values_ = false;
    bool built_ = false;
    std::vector<uint64_t> slots_;
    size_t used_ = 0;
    int32_t idents_ = 0, locals_ = 0, structs_ = 0, lastEntries_ = 0, procs_ = 0, references_ = 0;
    bool everyName_ = false;
};

// The two sets, parts of the analysis.
struct ConstantWords : NameWords {
    ConstantWords() : NameWords(false) {}
};
struct ValueWords : NameWords {
    ValueWords() : NameWords(true) {}
};

void NameWords::CatchUpValues() {
    const int32_t procs = Procs().Count(), references = XRefs().Count();
    const int32_t idents = Idents().Count(), locals = LocalIdents().Count();
    const int32_t structs = Structs().Count();
    const int32_t lastEntries = structs > 0 ? static_cast<int32_t>(Structs().Last().Entries.size()) : 0;
    if (built_ && idents == idents_ && locals == locals_ && structs == structs_ &&
        lastEntries == lastEntries_ && procs == procs_ && references == references_)
        return;
    // The constants' words first, as their own set has them.
    NameWords& constants = AnalysisContext::Current().Part<ConstantWords>();
    constants.CatchUp();
    *this = constants;
    // Every record of the tables is asked, each the one at hand.
    const IdentTable& identTable = Idents();
    for (int32_t i = 1; i <= idents; ++i) {
        const IdentRecord& ident = identTable[i];
        if (ident.IsDefaultMember) everyName_ = true;
        if (!ident.IsConst && IdentInfo::IsConstantValue(ident, i, false)) Add(ident.Name);
    }
    const IdentTable& localTable = LocalIdents();
    for (int32_t i = 1; i <= locals; ++i) {
        const IdentRecord& local = localTable[i];
        if (!local.IsConst && IdentInfo::IsConstantValue(local, i, true)) Add(local.Name);
    }
    // A procedure answers its type's default value when it returns one it never sets, has a body
    // and shares its name (the conditions of the answer but the interface's).
    const ProcTable& procTable = Procs();
    for (int32_t p = 1; p <= procs; ++p) {
        const ProcRecord& proc = procTable[p];
        if ((proc.IsFunction || proc.PropertyKind == PropertyKind::Get) && !proc.ReturnValueSet &&
            !proc.IsDllImport && (proc.IsOverridden || proc.IsOverloaded || proc.HasNamesake) &&
            ProcModule::HasBody(p))
            Add(proc.Name);
    }
    values_ = true;
    built_ = true;
    procs_ = procs;
    references_ = references;
}

}  // namespace

IConstant* Phase2::ConstantsHere() const {
    // The kind of the resolver is told once, when it is made: every condition asks for it.
    if (constantsHerePhase2_ != nullptr) {
        constantsHerePhase2_->InitIConstant(ContextKind, ContextNr, 0, false);
    } else {
        constantsHere_ = EvalWithPhase2::MakeResolver(ContextKind, ContextNr, 0, false);
        constantsHerePhase2_ = dynamic_cast<Phase2*>(constantsHere_.get());
    }
    return constantsHere_.get();
}

Variant Phase2::EvaluateWith(IConstant* resolver, std::u16string_view text) {
    if (conditionEvaluatorBusy_) {
        EvalWithPhase2 evaluator;
        evaluator.Init(resolver, VBVersion);
        return evaluator.Evaluate(text);
    }
    if (!conditionEvaluator_) conditionEvaluator_ = std::make_unique<EvalWithPhase2>();
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(conditionEvaluatorBusy_);
    conditionEvaluator_->Init(resolver, VBVersion);
    return conditionEvaluator_->Evaluate(text);
}

void Phase2::InitIConstant(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants) {
    resolverLocation_ = {locationType, locationNr, structNr};
    nonConstants_ = nonConstants;
}

// Every request is answered at the location of the expression that asks, also after a nested
// constant moved the location to its own declaration: X + X asks for X twice at one place, which
// is no repetition. Constants defined through each other are caught by the evaluator's set of the
// names being resolved, whose key names the location.
Variant Phase2::ResolveValue(std::u16string_view constantName) {
    const ResolverLocation at = resolverLocation_;
    struct Restore {
        Phase2& self;
        ResolverLocation at;
        ~Restore() {
            self.resolverLocation_ = at;
            // A name let through inside (a nested request that went no further) is no answer for
            // a request after this one.
            self.mayNameChecked_ = {};
        }
    } restore{*this, at};
    return EvaluateConstant(constantName, at.Type, at.Nr, at.StructNr);
}

void Phase2::WriteResolutionKey(std::u16string_view constantName, std::u16string& key) const {
    // The lower-case name, "@" and the three numbers of the location as two units each, written
    // into the caller's room: made for every name a constant expression holds. The numbers have a
    // fixed length, so no two names and places give one key.
    const std::u16string_view name = Trim(constantName);
    key.resize(name.size() + 7);
    char16_t* out = key.data();
    for (const char16_t c : name) *out++ = TextView::LowerAscii(c);
    *out++ = u'@';
    for (const int32_t part : {resolverLocation_.Type, resolverLocation_.Nr, resolverLocation_.StructNr}) {
        const auto bits = static_cast<uint32_t>(part);
        *out++ = static_cast<char16_t>(bits >> 16);
        *out++ = static_cast<char16_t>(bits & 0xFFFFu);
    }
}

void Phase2::MoveToConstantLocation(int32_t locationType, int32_t locationNr) {
    ResetLocation();
    LocationSetUp& saved = constantLocation_;
    if (saved.Valid && saved.Type == locationType && saved.Nr == locationNr) {
        TakeLocation(saved);
        return;
    }
    // Another procedure of the file, module and logical module set up last has the same scopes
    // but the last, its own, which SetLocation pushes after the others: the parameters of a
    // library class's members are resolved one procedure after another.
    const int32_t procNr = std::abs(locationNr);
    if (saved.Valid && saved.Type == 3 && locationType == 3 && (saved.Nr > 0) == (locationNr > 0) &&
        Procs().IsValid(procNr) && !saved.Entries.empty()) {
        const ProcRecord& proc = Procs()[procNr];
        const int32_t logModule =
            proc.LogModuleNr != 0 ? proc.LogModuleNr : VBModules()[proc.VBModuleNr].LogModule;
        if (proc.FileNr == saved.FileNr && proc.VBModuleNr == saved.VBModuleNr &&
            logModule == saved.LogModule) {
            ContextKind = 3;
            ContextNr = ProcNr = procNr;
            FileNr = saved.FileNr;
            VBModuleNr = saved.VBModuleNr;
            ProjNr = saved.ProjNr;
            VBVersion = saved.VBVersion;
            const size_t count = saved.Entries.size() - 1;
            if (Scopes.size() < count + 1) Scopes.EditAll().resize(count + 1);
            std::copy(saved.Entries.begin(), saved.Entries.begin() + static_cast<std::ptrdiff_t>(count),
                      Scopes.EditAll().begin() + 1);
            ScopeCount = static_cast<int32_t>(count);
            AddScope(procNr, 3, false);
            saved.Nr = locationNr;
            saved.ContextNr = ContextNr;
            saved.ProcNr = ProcNr;
            saved.Entries.back() = Scopes[static_cast<size_t>(ScopeCount)];
            return;
        }
    }
    saved.Valid = false;
    SetLocation(locationType, locationNr);
    // Only a place whose set-up depends on nothing but the place is kept: a file that is no
    // file leaves the project of the request before in place.
    if (locationType < 0 || locationType > 3 || (locationType > 0 && !Files().IsValid(FileNr))) return;
    saved.LogModule = locationType == 3
                          ? (Procs()[ProcNr].LogModuleNr != 0 ? Procs()[ProcNr].LogModuleNr
                                                              : VBModules()[VBModuleNr].LogModule)
                          : 0;
    KeepLocation(saved, locationType, locationNr);
    saved.Valid = true;
}

bool Phase2::MayNameAValue(std::u16string_view name) const {
    AnalysisContext& analysis = AnalysisContext::Current();
    return nonConstants_ ? analysis.Part<ValueWords>().MayName(name)
                         : analysis.Part<ConstantWords>().MayName(name);
}

bool Phase2::AnswersAtOnce(std::u16string_view constantName, Variant& value) {
    mayNameChecked_ = {};
    if (MayNameAValue(constantName)) {
        mayNameChecked_ = constantName;
        return false;
    }
    value = Variant::FromError(kNotFound);
    return true;
}

Variant Phase2::EvaluateConstant(std::u16string_view name, int32_t locationType, int32_t locationNr,
                                 int32_t structNr) {
    // A name that can name nothing with a constant value is not found wherever it is looked up.
    // The evaluator asks AnswersAtOnce for the name just before: the same text at the same place
    // was answered there, and nothing between changes the tables.
    const std::u16string_view checked = std::exchange(mayNameChecked_, {});
    const bool known = checked.data() == name.data() && checked.size() == name.size() && !name.empty();
    if (!known && !MayNameAValue(name)) return Variant::FromError(kNotFound);
    MoveToConstantLocation(locationType, locationNr);
    if (structNr > 0) AddScope(structNr, 6, false);
    VBVersion = Files().IsValid(FileNr) ? static_cast<int32_t>(Files()[FileNr].VBVersion) : 0;
    // The name's lower-case text is read only until its value text is taken below, before any
    // nested request writes the buffer again.
    TextView::LowerInto(PlainConstantName(name), constantNameText_);
    const std::u16string_view text = constantNameText_;
    LineText = text;
    ParseContext_Reset(true);
    std::u16string joined;
    for (;;) {
        int32_t start = 0;
        const std::u16string_view word =
            VBParse::GetNextWord(LineText, VBVersion, VBParse::kNoSeparators, start, false, joined);
        if (word.empty() || !LookUpWordNoRef(word) || LTrim(LineText).starts_with(u"("))
            return Variant::FromError(kNotFound);
        if (Trim(LineText).empty()) break;
        if (!LineTextIsPostDotted()) return Variant::FromError(kNotFound);
    }
    const Variant value = ConstantValueOfWord();
    if (!value.IsString()) return value;
    if (TextView::EqualsNoCase(Trim(value.StringValue()), text)) return Variant::FromError(kSelfReference);
    // The value text outlives this object's scope state, which the nested requests rebuild.
    const std::u16string valueText = value.StringValue();
    EvalWithPhase2 evaluator;
    evaluator.Init(this, VBVersion);
    return evaluator.Evaluate(valueText);
}

Variant Phase2::ConstantValueOfWord() {
    switch (awsType) {
        case WordMeaning::kProcedure:
        case WordMeaning::kNonVirtualProcedure:
        case WordMeaning::kBangDefaultMember:
        case WordMeaning::kDefaultMember:
        case WordMeaning::kExtensionMethod: {
            if (!nonConstants_) return Variant::FromError(kNotFound);
            const ProcRecord& proc = Procs()[awsProc];
            const bool returnsValue = proc.IsFunction || proc.PropertyKind == PropertyKind::Get;
            const bool interfaceMember = LogModules().IsValid(proc.LogModuleNr) &&
                                         LogModules()[proc.LogModuleNr].Kind == ModuleKind::Interface;
            if (!returnsValue || proc.ReturnValueSet || !ProcModule::HasBody(awsProc) || proc.IsDllImport ||
                !(proc.IsOverridden || proc.IsOverloaded || proc.HasNamesake) || interfaceMember)
                return Variant::FromError(kNotConstant);
            return Variant::FromString(Types::GetDefaultValue(TextView::Lower(proc.ReturnType),
                                                              static_cast<VBVersionCode>(VBVersion)));
        }
        case WordMeaning::kIdent: {
            const IdentRecord& ident = Idents()[awsIdent];
            const Variant value =
                ident.IsConst ? Variant::FromString(ident.ValueText) : VariableInitialValue(false);
            if (!value.IsError())
                resolverLocation_ = ident.VBModuleNr != 0 ? ResolverLocation{2, ident.VBModuleNr, 0}
                                                          : ResolverLocation{1, ident.FileNr, 0};
            return value;
        }
        case WordMeaning::kLocal: {
            const IdentRecord& local = LocalIdents()[awsIdent];
            const Variant value =
                local.IsConst ? Variant::FromString(local.ValueText) : VariableInitialValue(true);
            if (!value.IsError()) resolverLocation_ = {3, local.ProcNr, 0};
            return value;
        }
        case WordMeaning::kStructEntry: {
            if (!Structs().IsValid(awsStruct) || Structs()[awsStruct].Kind != StructKind::Enum)
                return Variant::FromError(kNotFound);
            const StructRecord& record = Structs()[awsStruct];
            resolverLocation_ = record.VBModuleNr != 0 ? ResolverLocation{2, record.VBModuleNr, awsStruct}
                                                       : ResolverLocation{1, record.FileNr, awsStruct};
            return Variant::FromString(StructMod::GetEnumEntryValue(awsStruct, awsStructEntry));
        }
        default:
            return Variant::FromError(kNotFound);
    }
}

Variant Phase2::VariableInitialValue(bool isLocal) {
    if (!nonConstants_) return Variant::FromError(kNotFound);
    const IdentInfo info(awsIdent, isLocal);
    if (!info.IsConstantValue()) return Variant::FromError(kNotConstant);
    std::u16string initial = info.InitialValueVB();
    if (initial.empty()) return Variant::FromError(kNoInitialValue);
    return Variant::FromString(std::move(initial));
}

}  // namespace codrovan
