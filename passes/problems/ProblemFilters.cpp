// The problem filters of the store: the built-in filters, the user-defined ones kept in the
// settings, the current filter and its application to the stored problems, and the ".flt" files.
#include <algorithm>
#include <exception>
#include <unordered_map>

#include "passes/metrics/values/MetricsFunc.h"
#include "passes/problems/Problems.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/LineEnd.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Profile32INI.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/RegEx.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSection = u"Options\\Problems";
// Index of the user filters: one value per filter, named by its key and holding its name. The
// rules are not here but in a section of the filter's own, which FilterSection builds, for example
// "Options\Problems\UserDefinedFilter3".
constexpr std::u16string_view kUserFilters = u"Options\\Problems\\UserDefinedFilters";
constexpr std::u16string_view kUserKeyPrefix = u"UserDefinedFilter";
constexpr std::u16string_view kFileSection = u"Codrovan problem filter";
constexpr std::u16string_view kFileFilterSection = u"Filter";
constexpr std::u16string_view kFileTypes = u"Problem filters (*.flt)|*.flt|All files|*.*";
// Filter numbers run from 1, so the built-in filters are 1 to 13 and the first user filter is 14.
// A new built-in filter needs this count, an entry in kNames and, if it enables more than the
// limitation rules, a case in InitFilters.
constexpr int32_t kBuiltInFilters = 13;
constexpr int32_t kDefaultFilter = 10;
constexpr int32_t kHideAllFilter = 1;

// The dead-code rules: their limit 1 hides exposed code, which the detectors give the value 0.
constexpr int32_t kDeadCodeRules[] = {1,   2,   5,   6,   8,   9,   146, 153, 154, 155, 156, 157, 158,
                                      159, 160, 161, 189, 190, 191, 192, 193, 246, 247, 248, 249, 250,
                                      251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261};

std::u16string Num(int64_t n) {
    return TextView::Number(n);
}

std::u16string FilterSection(std::u16string_view key) {
    return std::u16string(kSection) + u"\\" + std::u16string(key);
}

// Only a key the program made names a filter's own subsection: an empty or foreign key would
// name "Options\Problems" itself or another section, and deleting it would delete that.
bool IsUserFilterKey(std::u16string_view key) {
    // The size test refuses the bare prefix, so IsDigits sees at least one character.
    // "UserDefinedFilter7" passes; "UserDefinedFilter", "UserDefinedFilterX" and "DefaultFilter3"
    // do not. The prefix comparison is case-sensitive.
    return key.size() > kUserKeyPrefix.size() && key.substr(0, kUserKeyPrefix.size()) == kUserKeyPrefix &&
           TextView::IsDigits(key.substr(kUserKeyPrefix.size()));
}

void Notify(const std::u16string& text, MsgBoxIcon icon = MsgBoxIcon::vbExclamation) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, icon, std::u16string(ProgramInfo::kTitle));
}

// The error being handled as the filter boxes show it: a fault of the program is recorded as an
// internal error of where and shows as error 51 "Internal error", out of memory as error 7.
struct ShownError {
    int32_t number;
    std::u16string text;
};
ShownError CurrentError(std::string_view where) {
    // The error is not passed in, so this must be called from inside a catch block, as
    // FilterExport and FilterImport do.
    const InternalError::Caught caught = InternalError::TranslateAndLog(where);
    return {caught.Number, FromUtf8(caught.Description)};
}

// One more than a decimal number given as text, as text, however many digits it has.
std::u16string AddOne(std::u16string digits) {
    size_t i = digits.size();
    // Works from the last digit leftwards: a 9 becomes 0 and carries, and the first other digit
    // takes the carry and ends the loop. "199" gives "200". If every digit was 9 the loop runs out
    // and a 1 goes in front, so "99" gives "100".
    while (i > 0) {
        --i;
        if (digits[i] != u'9') {
            ++digits[i];
            return digits;
        }
        digits[i] = u'0';
    }
    return u"1" + digits;
}

// The value names of a filter's settings: the word, then the rule number.
enum class FilterValue { None, Name, Enabled, Limit, Flag };

// What a value name of a filter file stands for, with its rule; None for every name the program
// does not write itself.
FilterValue ClassifyFilterValue(std::u16string_view name, int32_t& kind) {
    // Reset first, so that Name and unknown words leave 0. A rule number is filled in before the
    // last checks, so kind means something only when the result is not None.
    kind = 0;
    if (TextView::CompareNoCase(name, u"Name") == 0) return FilterValue::Name;
    for (const auto& [word, type] : {std::pair{std::u16string_view(u"Enabled"), FilterValue::Enabled},
                                     std::pair{std::u16string_view(u"Limit"), FilterValue::Limit},
                                     std::pair{std::u16string_view(u"Flag"), FilterValue::Flag}}) {
        // A bare word such as "Enabled" is skipped here too, which guarantees that the digits
        // taken below are not empty and front() may be called.
        if (name.size() <= word.size() || TextView::CompareNoCase(name.substr(0, word.size()), word) != 0)
            continue;
        const std::u16string_view digits = name.substr(word.size());
        // Three digits at most keep the sum below 1000, so it cannot overflow. Refusing a leading
        // zero leaves one spelling per rule: "Limit210" is accepted, "Limit0210" and "Limit021"
        // are not.
        if (!TextView::IsDigits(digits) || digits.size() > 3 || digits.front() == u'0')
            return FilterValue::None;
        for (const char16_t c : digits) kind = kind * 10 + (c - u'0');
        if (kind > kFilterStoredRules) return FilterValue::None;
        // Flags exist for rules 1, 16 and 3 alone, the same three that LoadFilter reads and
        // WriteFilterSettings writes. The lists must stay in step.
        if (type == FilterValue::Flag && kind != 1 && kind != 16 && kind != 3) return FilterValue::None;
        return type;
    }
    return FilterValue::None;
}

}  // namespace

// ---- The current filter

const ProblemFilter& Problems::CurrentFilter() const {
    // A number outside the list falls back to element 0, the placeholder that InitFilters creates
    // and never fills in. Callers therefore get a filter even while curFilter_ is still 0.
    return filters_[static_cast<size_t>(curFilter_ >= 1 && curFilter_ <= FilterCount() ? curFilter_ : 0)];
}

const ProblemFilter& Problems::Filter(int32_t filterNr) const {
    // Unlike CurrentFilter, a wrong number here is an error for the caller, and the placeholder 0
    // counts as wrong.
    if (filterNr < 1 || filterNr > FilterCount())
        throw VBError(9, "Problems.Filter", "Subscript out of range");
    return filters_[static_cast<size_t>(filterNr)];
}

void Problems::CurFilter(int32_t vNewValue) {
    // The user's choice: it is also written to the settings, so the next LoadUserFilters selects
    // it again.
    MakeFilterCurrent(vNewValue, true);
}

void Problems::UseFilterForRun(int32_t filterNr) {
    // Same effect on the problems shown, but the stored choice stays as it was.
    MakeFilterCurrent(filterNr, false);
}

void Problems::MakeFilterCurrent(int32_t filterNr, bool storeChoice) {
    // An invalid number changes nothing: neither the current filter nor the stored choice nor the
    // problems shown.
    if (filterNr < 1 || filterNr > FilterCount()) return;
    curFilter_ = filterNr;
    if (storeChoice)
        PROFILE32::StoreSetting(kSection, u"SelectedFilter", filters_[static_cast<size_t>(filterNr)].Key);
    // A user filter has just its key and name until this call reads its rules, so it must come
    // before the rules are applied below. Reading again on each selection also picks up what the
    // settings hold now.
    LoadFilter(filterNr);
    if (phase_ == 4)
        ReGenerate();
    else
        ApplyFilter();
}

// Ignores case and returns the first match, so a built-in filter wins over a user filter of the
// same name. 0 means that no filter has the name.
int32_t Problems::FilterNamed(std::u16string_view filterName) const {
    for (int32_t n = 1; n <= FilterCount(); ++n)
        if (TextView::CompareNoCase(filters_[static_cast<size_t>(n)].Name, filterName) == 0) return n;
    return 0;
}

int32_t Problems::SelectFilter(std::u16string_view filterName) {
    const int32_t n = FilterNamed(filterName);
    // An unknown name leaves the current filter in place; the caller learns of it from the result
    // 0.
    if (n != 0) CurFilter(n);
    return n;
}

int32_t Problems::SelectFilterForRun(std::u16string_view filterName) {
    const int32_t n = FilterNamed(filterName);
    if (n != 0) UseFilterForRun(n);
    return n;
}

std::u16string Problems::GetCurFilterName() const {
    return CurrentFilter().Name;
}

bool Problems::GetProblemKindEnabled(int32_t kind) const {
    // The range test comes first because kind is used as an index; numbers outside the slots
    // simply count as disabled.
    return kind >= 1 && kind <= kFilterRuleSlots && CurrentFilter().Rules[static_cast<size_t>(kind)].Enabled;
}

bool Problems::NamewardenEnabled() const {
    return GetProblemKindEnabled(56);
}

int32_t Problems::GetLineTooLongLimit() const {
    // 0 means that the rule is off. It cannot be mistaken for a limit, since NormalizeFilter keeps
    // the limit of rule 210 between 60 and 999.
    return GetProblemKindEnabled(210) ? CurrentFilter().Rules[210].Limit : 0;
}

namespace {
bool PassesRule(const ProblemFilter& filter, int32_t kind, int32_t value) {
    if (kind < 1 || kind > kFilterRuleSlots) return false;
    const ProblemFilterRule& rule = filter.Rules[static_cast<size_t>(kind)];
    if (!rule.Enabled) return false;
    // A limit of 0 or less means no threshold, so each value passes. This is what separates
    // filters 3 and 11: for a dead-code problem of value 0, limit 1 asks 0 > 1 and hides it, while
    // limit 0 returns here and shows it. With limit 180 on rule 210, a value of 180 is hidden and
    // 181 shown; with limit 1 on rule 16, 1 is shown and 2 hidden.
    if (rule.Limit <= 0) return true;
    // Rule 16 reports names up to the limit; every other limit is the largest acceptable value.
    return kind == 16 ? value <= rule.Limit : value > rule.Limit;
}
}  // namespace

bool Problems::PassesFilter(int32_t kind, int32_t value) const {
    // Judges by rule and value alone. The file selection and the comment directives come in only
    // with ApplyFilter, so a problem that passes here may still end up invisible.
    return PassesRule(CurrentFilter(), kind, value);
}

namespace {
// The part of an analysis context that holds the directive query of its problem store.
struct DirectiveWiring {
    Problems::DirectiveQuery query;
};
// Returns a reference into the current context, so SetDirectiveQuery can assign through it and
// ApplyFilter reads the same slot. The query must be set while the context that will use it is
// current.
Problems::DirectiveQuery& DirectiveQueryHook() {
    return AnalysisContext::Current().Part<DirectiveWiring>().query;
}
}  // namespace

void Problems::SetDirectiveQuery(DirectiveQuery query) {
    DirectiveQueryHook() = std::move(query);
}

void Problems::ApplyFilter() {
    const DirectiveQuery& hidden = DirectiveQueryHook();
    const ProblemFilter& filter = CurrentFilter();
    // Records are numbered from 1. Visibility is worked out anew for each one, so nothing of an
    // earlier filter remains. A record must pass three tests in turn: the rule, the file selection
    // and the comment directives.
    records_.ForEachFrom(1, [&](size_t, ProblemRecord& r) {
        r.Visible = PassesRule(filter, r.Kind, r.Value);
        if (!r.Visible) return;
        if (!SelectedFiles.Selected(r.FileNr)) {
            r.Visible = false;
        } else {
            // Checked only once a record has passed the other two tests, so a store without such
            // records can be filtered before a directive query is set.
            if (!hidden) throw InternalFault("Problems.ApplyFilter", "no comment directives were installed");
            r.Visible = !hidden(r.Kind, r.FileNr, r.LineNr);
        }
    });
    // Has to follow the loop, since it goes by the flags just set. FindFirstFromLine searches
    // records 1 to visibleCount_ by halving and depends on the visible problems standing there in
    // order.
    SortVisibleFirst();
}

int32_t Problems::GaugeMax() const {
    // The items are counted once, and a second time when rule 56 is enabled; modules count twice
    // either way. With 3 modules and 100 items the maximum is 106, or 206 with the rule on.
    const int32_t perItem = Ctrls().Count() + Structs().Count() + LocalIdents().Count() + Idents().Count() +
                            Procs().Count() + Files().Count();
    return 2 * VBModules().Count() + perItem + (NamewardenEnabled() ? perItem : 0);
}

// ---- Setting up

void Problems::EnableRules(ProblemFilter& filter, std::initializer_list<int32_t> kinds) {
    // Only switches rules on, so it adds to what enableTypes has set. The numbers are not checked
    // and must be valid indexes of Rules.
    for (const int32_t kind : kinds) filter.Rules[static_cast<size_t>(kind)].Enabled = true;
}

void Problems::SetDeadCodeLimits(ProblemFilter& filter, int32_t value) {
    for (const int32_t kind : kDeadCodeRules) filter.Rules[static_cast<size_t>(kind)].Limit = value;
}

void Problems::ClampLimit(ProblemFilter& filter, int32_t kind, int32_t minimum, int32_t maximum,
                          int32_t defaultValue) {
    int32_t& limit = filter.Rules[static_cast<size_t>(kind)].Limit;
    // A limit out of range becomes the default, not the nearest bound: for rule 201, with range 5
    // to 999 and default 25, a limit of 3 gives 25 and not 5. Both bounds are themselves allowed.
    if (limit < minimum || limit > maximum) limit = defaultValue;
}

void Problems::NormalizeFilter(int32_t filterNr) {
    // Run on each built-in filter once it is set up and on a user filter after each load. Running
    // it twice gives the same result as running it once.
    ProblemFilter& filter = filters_[static_cast<size_t>(filterNr)];
    // The limitation rules say where the analysis itself fell short: every filter shows them.
    for (int32_t kind = 215; kind <= 235; ++kind) filter.Rules[static_cast<size_t>(kind)].Enabled = true;
    // The limit 1 that InitFilters gives to rule 274 thus survives only in filters that enable the
    // rule.
    if (!filter.Rules[274].Enabled) filter.Rules[274].Limit = 0;
    ClampLimit(filter, 201, 5, 999, 25);
    ClampLimit(filter, 210, 60, 999, 180);
}

void Problems::InitFilters() {
    // Starts the whole list again, so references and user-filter numbers obtained earlier no
    // longer hold. Element 0 is a placeholder that makes the index equal to the filter number.
    filters_.assign(kBuiltInFilters + 1, ProblemFilter{});
    // Enables the stored rules whose GetType is among the given types. It never switches a rule
    // off and leaves the limits alone, so a case below can combine it with EnableRules and then
    // take single rules out.
    auto enableTypes = [&](ProblemFilter& filter, std::initializer_list<int32_t> types) {
        for (int32_t kind = 1; kind <= kFilterStoredRules; ++kind)
            if (std::find(types.begin(), types.end(), GetType(kind)) != types.end())
                filter.Rules[static_cast<size_t>(kind)].Enabled = true;
    };
    // Replaces the limits 0 that the loop below gives to rules 124 to 127, so it must run after
    // them. Filters 2 and 6 use it; with 0, PassesRule would accept any value.
    auto strictClearing = [](ProblemFilter& filter) {
        filter.Rules[124].Limit = filter.Rules[125].Limit = 122;
        filter.Rules[126].Limit = filter.Rules[127].Limit = 121;
    };
    // Indexed by filter number, so the order has to agree with the switch below and with
    // kDefaultFilter and kHideAllFilter.
    static constexpr const char16_t* kNames[] = {
        u"",
        u"<Hide all problems>",
        u"<Strict - Show all problems>",
        u"<Dead code>",
        u"<Functionality>",
        u"<Optimizations>",
        u"<Style>",
        u"<Namewarden>",
        u"<VB.NET Compatibility>",
        u"<VB.NET Fix before upgrade>",
        u"<Default>",
        u"<Dead code + exposed>",
        u"<Flaw finder>",
        u"<Logic>",
    };
    for (int32_t n = 1; n <= kBuiltInFilters; ++n) {
        ProblemFilter& f = filters_[static_cast<size_t>(n)];
        f.BuiltIn = true;
        // This key is what SelectedFilter stores for a built-in filter. Renumbering the filters
        // would make a stored choice select a different one.
        f.Key = u"DefaultFilter" + Num(n);
        f.Name = kNames[n];
        // Rules 25 to 36 take the default limits of metrics 1 to 12, hence the offset of 24.
        for (int32_t kind = 25; kind <= 36; ++kind)
            f.Rules[static_cast<size_t>(kind)].Limit = MetricsFunc::GetDefaultLimit(kind - 24);
        f.Rules[16].Limit = 1;
        f.Rules[66].Limit = 5;
        f.Rules[201].Limit = 25;
        f.Rules[210].Limit = 180;
        f.Rules[274].Limit = 1;
        SetDeadCodeLimits(f, 1);
        for (int32_t kind = 124; kind <= 127; ++kind) f.Rules[static_cast<size_t>(kind)].Limit = 0;
        for (int32_t kind = 215; kind <= 235; ++kind) f.Rules[static_cast<size_t>(kind)].Enabled = true;
        // These cases adjust the common limits set above. Filter 1 has none: it enables nothing
        // beyond the limitation rules 215 to 235, which therefore show even under "<Hide all
        // problems>".
        switch (n) {
            case 2:
                for (int32_t kind = 1; kind <= kFilterStoredRules; ++kind)
                    f.Rules[static_cast<size_t>(kind)].Enabled = true;
                strictClearing(f);
                break;
            case 3:
                enableTypes(f, {6});
                EnableRules(f, {14});
                break;
            case 4:
                enableTypes(f, {2});
                break;
            case 5:
                enableTypes(f, {0, 6});
                break;
            case 6:
                enableTypes(f, {1, 7});
                // Both rules are taken out after enableTypes; done before it, they could be
                // switched on again.
                f.Rules[173].Enabled = f.Rules[174].Enabled = false;
                strictClearing(f);
                break;
            case 7:
                EnableRules(f, {56});
                break;
            case 8:
                enableTypes(f, {4});
                EnableRules(f, {14, 13, 166, 4, 7, 307});
                break;
            case 9:
                for (int32_t kind = 1; kind <= kFilterStoredRules; ++kind) {
                    const int32_t category = GetVBNETProblemType(kind, true);
                    if (category >= 1 && category <= 5) f.Rules[static_cast<size_t>(kind)].Enabled = true;
                }
                break;
            case 10: {
                // Filter 5 is already complete because the loop runs upwards; moving it behind
                // this filter would copy a set without its types. Whole rules are copied, limits
                // included, and then single rules are switched off and on.
                const ProblemFilter& optimizations = filters_[5];
                for (int32_t kind = 1; kind <= kFilterStoredRules; ++kind)
                    f.Rules[static_cast<size_t>(kind)] = optimizations.Rules[static_cast<size_t>(kind)];
                for (const int32_t kind : {69, 70, 52, 149, 143, 148})
                    f.Rules[static_cast<size_t>(kind)].Enabled = false;
                EnableRules(f,
                            {14,  17,  18,  46,  47,  48,  49,  50,  51,  53,  59,  61,  62,  63,  67,  68,
                             71,  72,  73,  74,  131, 132, 137, 138, 140, 141, 142, 145, 146, 66,  201, 203,
                             171, 172, 177, 176, 180, 181, 182, 183, 184, 185, 186, 188, 205, 206, 208, 210,
                             211, 212, 213, 236, 239, 243, 244, 245, 264, 265, 266, 267, 268, 269, 270, 272,
                             273, 274, 275, 276, 277, 238, 282, 284, 288, 289, 294, 295, 296, 298, 299, 300,
                             301, 302, 303, 304, 305, 306, 308, 309, 314, 317, 319, 320});
                // With this limit, rule 284 reports values from 2 upwards.
                f.Rules[284].Limit = 1;
                break;
            }
            case 11:
                // The assignment copies the name and key of filter 3 as well, so both must be set
                // again. With the key left as "DefaultFilter3", a stored choice of filter 11 would
                // find no filter.
                f = filters_[3];
                f.Name = kNames[11];
                f.Key = u"DefaultFilter11";
                SetDeadCodeLimits(f, 0);
                break;
            case 12:
                EnableRules(f, {50,  51,  53,  71,  169, 192, 193, 194, 205, 206, 208, 211, 212,
                                214, 236, 238, 250, 255, 262, 271, 274, 275, 276, 277, 296, 298,
                                299, 300, 301, 302, 303, 304, 305, 284, 282, 308, 319});
                f.Rules[284].Limit = 1;
                break;
            case 13:
                enableTypes(f, {3});
                f.Rules[284].Limit = 1;
                break;
            default:
                break;
        }
    }
    // Done after the loop, when filters 10 and 11 have taken their copies and each filter has its
    // final rules.
    for (int32_t n = 1; n <= kBuiltInFilters; ++n) NormalizeFilter(n);
    // Comes last so that user filters are numbered after the built-in ones, and because it selects
    // the stored filter, which may be any of them.
    LoadUserFilters();
}

void Problems::LoadUserFilters() {
    try {
        SettingsStore& settings = SettingsStore::Instance();
        for (const auto& [key, name] : settings.ReadSection(kUserFilters)) {
            // A value the program did not write names no filter of it.
            if (!IsUserFilterKey(key)) continue;
            // Only key and name are filled in here; LoadFilter reads the rules when the filter
            // becomes current. The reference is good for this round only, as the next emplace_back
            // may move the elements.
            ProblemFilter& filter = filters_.emplace_back();
            filter.Key = key;
            // The name comes from the filter's own section, not from the index entry; a filter
            // without a stored name shows its key.
            filter.Name = PROFILE32::ReadSetting(settings, FilterSection(key), u"Name", key);
        }
    } catch (...) {
        // Unreadable settings leave the built-in filters.
        InternalError::PassOver("ProblemFilters.LoadUserFilters");
    }
    // With nothing stored, this yields "DefaultFilter10", which the loop below finds like any
    // stored key.
    const std::u16string selected =
        PROFILE32::ReadSetting(kSection, u"SelectedFilter", u"DefaultFilter" + Num(kDefaultFilter));
    // Loading the stored choice changes no setting: a missing choice, or one that names a filter
    // no longer there, gives the default filter and leaves the user's file as it is.
    for (int32_t n = 1; n <= FilterCount(); ++n) {
        if (filters_[static_cast<size_t>(n)].Key == selected) {
            MakeFilterCurrent(n, false);
            break;
        }
    }
    if (curFilter_ == 0) MakeFilterCurrent(kDefaultFilter, false);
}

void Problems::LoadFilter(int32_t filterNr) {
    if (filterNr < 1 || filterNr > FilterCount()) return;
    ProblemFilter& filter = filters_[static_cast<size_t>(filterNr)];
    // The rules of built-in filters come from InitFilters alone and are never read from the
    // settings.
    if (filter.BuiltIn) return;
    std::unordered_map<std::u16string, std::u16string> values;
    try {
        // The section is read once into a map instead of looking up several values per rule in the
        // store. Names are folded so that case does not matter, and emplace keeps the first of two
        // equal names.
        for (auto& [name, value] : SettingsStore::Instance().ReadSection(FilterSection(filter.Key)))
            values.emplace(SettingsStore::FoldCase(name), std::move(value));
    } catch (...) {
        InternalError::PassOver("ProblemFilters.LoadFilter");
    }
    // Gives the default both for a missing value and for text that cannot be converted. The
    // conversion works on a copy, so a failed one cannot spoil the default.
    auto read = [&](std::u16string_view name, auto defaultValue) {
        const auto it = values.find(SettingsStore::FoldCase(name));
        auto value = defaultValue;
        if (it == values.end() || !PROFILE32::FromSettingText(it->second, value)) return defaultValue;
        return value;
    };
    for (int32_t kind = 1; kind <= kFilterStoredRules; ++kind) {
        ProblemFilterRule& rule = filter.Rules[static_cast<size_t>(kind)];
        // WriteFilterSettings stores only the enabled rules, so a missing value has to read as
        // False. A missing limit, by contrast, keeps the one the rule already has in memory.
        rule.Enabled = read(u"Enabled" + Num(kind), false);
        rule.Limit = read(u"Limit" + Num(kind), rule.Limit);
    }
    for (const int32_t kind : {1, 16, 3})
        filter.Rules[static_cast<size_t>(kind)].Flag = read(u"Flag" + Num(kind), false);
    // Rule 308 has no setting of its own in a user filter: it follows rule 275, whatever
    // Enabled308 says.
    filter.Rules[308].Enabled = filter.Rules[275].Enabled;
    // Needed after each load: limitation rules are not stored and have just been read as disabled,
    // and a stored limit may lie outside its range.
    NormalizeFilter(filterNr);
}

std::u16string Problems::NewUserFilterKey() const {
    // Takes the lowest free number: with UserDefinedFilter1 and UserDefinedFilter3 in use it
    // returns UserDefinedFilter2. Removed filters are still in the list, so their keys stay taken
    // until InitFilters rebuilds it.
    for (int32_t n = 1;; ++n) {
        const std::u16string key = std::u16string(kUserKeyPrefix) + Num(n);
        const bool used = std::any_of(filters_.begin() + 1, filters_.end(), [&](const ProblemFilter& f) {
            return TextView::CompareNoCase(f.Key, key) == 0;
        });
        if (!used) return key;
    }
}

// ---- The filter list

void Problems::ListFilters(FilterList& list, int32_t selectFilterNr) const {
    list.Clear();
    for (int32_t n = 1; n <= FilterCount(); ++n) {
        const ProblemFilter& filter = filters_[static_cast<size_t>(n)];
        // The sign of the item data tells the two sorts apart: -10 is built-in filter 10, 14 is
        // user filter 14. Removed filters keep their number but get no row.
        if (!filter.Removed) list.AddItemWithData(filter.Name, filter.BuiltIn ? -n : n);
    }
    // 0 or less asks for the current filter, whose number must be given the same sign as its row.
    const int32_t wanted =
        selectFilterNr <= 0 ? (CurrentFilter().BuiltIn ? -curFilter_ : curFilter_) : selectFilterNr;
    int32_t index = list.FindItemData(wanted);
    // A caller may pass a plain number for a built-in filter: 10 is not found, but -10 is.
    if (index < 0) index = list.FindItemData(-wanted);
    list.SetListIndex(index);
}

bool Problems::FilterActionEnabled(int32_t filterNr, int32_t action) const {
    // Accepts the signed numbers of ListFilters as well as plain ones.
    const int32_t n = filterNr < 0 ? -filterNr : filterNr;
    // Action 0 is available even when the number names no filter; actions 1 and 2 need an existing
    // user filter.
    if (action == 0) return true;
    if (action != 1 && action != 2) return false;
    return n >= 1 && n <= FilterCount() && !filters_[static_cast<size_t>(n)].BuiltIn;
}

void Problems::RemoveFilter(int32_t filterNr) {
    if (filterNr < 1 || filterNr > FilterCount()) return;
    ProblemFilter& filter = filters_[static_cast<size_t>(filterNr)];
    // Marked instead of erased, so the numbers of the other filters and curFilter_ stay valid.
    filter.Removed = true;
    const std::u16string key = filter.Key;
    // Only the filter in use gives way to "<Hide all problems>"; deleting another one must not
    // change what the list shows and what later analyses list.
    if (filterNr == CurFilter()) CurFilter(kHideAllFilter);
    // A built-in filter has no settings to delete. Its mark lives in memory only, so it returns
    // with the next InitFilters.
    if (filter.BuiltIn || !IsUserFilterKey(key)) return;
    // LoadUserFilters finds filters through this index entry alone; the section with the rules is
    // then deleted separately.
    PROFILE32::DeleteSetting(kUserFilters, key);
    PROFILE32::DeleteSetting(FilterSection(key));
}

void Problems::WriteFilterSettings(const ProblemFilter& filter) const {
    // The key decides which section is replaced below, so a key that is not a user filter's must
    // not get that far.
    if (filter.BuiltIn || !IsUserFilterKey(filter.Key)) return;
    std::vector<std::pair<std::u16string, std::u16string>> values{{u"Name", filter.Name}};
    for (int32_t kind = 1; kind <= kFilterStoredRules; ++kind) {
        // Limitation rules are on in every filter; storing them would say nothing.
        if (GetType(kind) == static_cast<int32_t>(ProblemType::Limitation)) continue;
        const ProblemFilterRule& rule = filter.Rules[static_cast<size_t>(kind)];
        // Disabled rules and zero limits are left out. Because the whole section is replaced, a
        // rule just switched off loses its old Enabled value and reads as False in LoadFilter.
        if (rule.Enabled) values.emplace_back(u"Enabled" + Num(kind), u"True");
        if (rule.Limit != 0) values.emplace_back(u"Limit" + Num(kind), Num(rule.Limit));
    }
    for (const int32_t kind : {1, 16, 3})
        values.emplace_back(u"Flag" + Num(kind),
                            PROFILE32::ToSettingText(filter.Rules[static_cast<size_t>(kind)].Flag));
    try {
        // One replacement of the whole subsection: the settings file is written once, and a
        // failure leaves the filter as it was stored before.
        SettingsStore& settings = SettingsStore::Instance();
        settings.ReplaceSection(FilterSection(filter.Key), values);
        settings.Write(kUserFilters, filter.Key, filter.Name);
    } catch (...) {
        // The settings service ignores its own errors; the filter still acts in memory.
        InternalError::PassOver("ProblemFilters.WriteFilterSettings");
    }
}

// ---- Filter files

void Problems::FilterExport(int32_t filterNr) {
    if (!FilterActionEnabled(filterNr, 1)) return;
    // The check above has already shown that the number, without its sign, names a user filter.
    const ProblemFilter& filter = filters_[static_cast<size_t>(filterNr < 0 ? -filterNr : filterNr)];
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = u"flt";
    request.filter = kFileTypes;
    request.title = u"Export problem filter '" + filter.Name + u"'";
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const std::u16string path = TheHost().Prompts().FileDialog(request).path;
    if (path.empty()) return;
    // An existing file must first go to the recycle bin; if that fails, the export stops before
    // anything is written.
    if (Filename::FileExists(path) && !Filename::RecycleFile(path)) {
        Notify(u"Cannot overwrite file " + path);
        return;
    }
    try {
        // The file is written whole and renamed into place, so a failed export leaves no half file
        // that a later import would take for a filter.
        Profile32INI::IniDocument ini;
        // FilterImport accepts version 1 and nothing else, so the two must change together.
        ini.Set(kFileSection, u"Version", u"1");
        // Exports what is stored, not the filter in memory: changes that WriteFilterSettings has
        // not saved do not reach the file. The Name value, which an import requires, comes along
        // with the rest.
        for (const auto& [name, value] : SettingsStore::Instance().ReadSection(FilterSection(filter.Key)))
            ini.Set(kFileFilterSection, name, value);
        ini.Save(path);
    } catch (const std::exception&) {
        const ShownError e = CurrentError("ProblemFilters.FilterExport");
        Notify(u"Could not export filter to " + path + kCrLf + e.text);
        Notify(u"Error #" + Num(e.number) + u" exporting filter to file " + path + u":" + kCrLf + e.text,
               MsgBoxIcon::vbCritical);
        return;
    }
    Notify(u"Filter '" + filter.Name + u"' exported to file " + path, MsgBoxIcon::vbInformation);
}

// Returns the number of the new filter, or 0 if the user cancels, the file is refused or the
// settings cannot be written. An empty file name opens the dialog.
int32_t Problems::FilterImport(std::u16string_view importFilename) {
    std::u16string path(importFilename);
    if (path.empty()) {
        FileDialogRequest request;
        request.defaultExtension = u"flt";
        request.filter = kFileTypes;
        request.title = u"Import problem filter from file";
        request.flags = FileDialogFlags::HideReadOnly | FileDialogFlags::PathMustExist |
                        FileDialogFlags::FileMustExist | FileDialogFlags::DontAddToRecent;
        path = TheHost().Prompts().FileDialog(request).path;
        if (path.empty()) return 0;
    }
    // A copy of the key, because InitFilters below replaces the list, and with it the string this
    // is taken from and possibly the filter's number.
    const std::u16string previousKey = CurrentFilter().Key;
    // Stands outside the try block, so an error from reading the file goes to the caller, at a
    // point where nothing has been changed.
    const Profile32INI::IniDocument ini = Profile32INI::IniDocument::Load(path);
    int32_t version = 0;
    if (const std::u16string* text = ini.Find(kFileSection, u"Version");
        !text || !PROFILE32::FromSettingText(*text, version))
        version = 0;
    if (version != 1) {
        Notify(u"Cannot import filter: Invalid file version." + std::u16string(kCrLf) + path);
        return 0;
    }
    // The profile functions read a value of 255 characters at most.
    const std::u16string* storedName = ini.Find(kFileFilterSection, u"Name");
    // A missing name and one of blanks only both end up empty and are refused below.
    std::u16string name = storedName ? *storedName : u"";
    if (name.size() > 255) name.resize(255);
    name = std::u16string(TextView::Trim(name));
    if (name.empty()) {
        Notify(u"Invalid filter file: Filter name missing." + std::u16string(kCrLf) + path);
        return 0;
    }
    auto taken = [&](std::u16string_view candidate) {
        return std::any_of(filters_.begin() + 1, filters_.end(), [&](const ProblemFilter& f) {
            return TextView::CompareNoCase(f.Name, candidate) == 0;
        });
    };
    // Each round raises the number until the name is free: "Mine" becomes "Mine (2)", then "Mine
    // (3)", and "Mine (9)" becomes "Mine (10)". Built-in names count as taken too.
    while (taken(name)) {
        if (RegEx::RegExpr(name, u".* \\(([0-9]+)\\)")) {
            int32_t start = 0, length = 0;
            // Refers to the match RegExpr has just made, so no other match may come between. Group
            // 1 is the digits without the parentheses, and its start counts from 1, hence the
            // subtraction.
            RegEx::RegExprIndex(1, start, length);
            const size_t at = static_cast<size_t>(start - 1);
            name.replace(at, static_cast<size_t>(length),
                         AddOne(name.substr(at, static_cast<size_t>(length))));
        } else {
            name += u" (2)";
        }
    }

    // Only the values the program writes, with values it can read, reach the settings: a file from
    // elsewhere must not pick setting names, nor leave stale values of an earlier filter behind.
    const std::u16string key = NewUserFilterKey();
    std::vector<std::pair<std::u16string, std::u16string>> values{{u"Name", name}};
    for (const auto& [valueName, listed] : ini.Section(kFileFilterSection)) {
        // Of equal names the first one counts, as the profile functions read it.
        const std::u16string& text = *ini.Find(kFileFilterSection, valueName);
        // A later entry with the same name but a different text is dropped here.
        if (text != listed) continue;
        int32_t kind = 0;
        bool flag = false;
        int32_t limit = 0;
        // The Name entry lands in the default branch on purpose: values already starts with the
        // name, which may have been numbered above. Unknown names end there as well.
        switch (ClassifyFilterValue(valueName, kind)) {
            case FilterValue::Enabled:
                // The value is converted and written out again, so the settings receive the
                // program's own spelling and not the text of the file. Text that does not convert
                // is left out and later reads as the default.
                if (PROFILE32::FromSettingText(text, flag))
                    values.emplace_back(u"Enabled" + Num(kind), PROFILE32::ToSettingText(flag));
                break;
            case FilterValue::Flag:
                if (PROFILE32::FromSettingText(text, flag))
                    values.emplace_back(u"Flag" + Num(kind), PROFILE32::ToSettingText(flag));
                break;
            case FilterValue::Limit:
                if (PROFILE32::FromSettingText(text, limit))
                    values.emplace_back(u"Limit" + Num(kind), Num(limit));
                break;
            default:
                break;
        }
    }
    SettingsStore& settings = SettingsStore::Instance();
    try {
        // The rules are stored before the index entry, so an entry never points to a section that
        // is yet to be written.
        settings.ReplaceSection(FilterSection(key), values);
        settings.Write(kUserFilters, key, name);
    } catch (const std::exception&) {
        // Taken before the clean-up, which may raise an error of its own; the user is shown the
        // one that stopped the import.
        const ShownError e = CurrentError("ProblemFilters.FilterImport");
        try {
            // Removes what may have been stored under the new key. The list in memory has not been
            // touched yet, so nothing there needs undoing.
            settings.DeleteSection(FilterSection(key));
        } catch (...) {
            InternalError::PassOver("ProblemFilters.FilterImport");
        }
        Notify(u"Error #" + Num(e.number) + u" importing filter: " + e.text + kCrLf + path);
        return 0;
    }

    InitFilters();
    int32_t imported = 0;
    // The new filter is looked up by key, since its place depends on the order in which
    // ReadSection returns the index entries.
    for (int32_t n = 1; n <= FilterCount(); ++n) {
        const std::u16string& filterKey = filters_[static_cast<size_t>(n)].Key;
        if (filterKey == key && imported == 0) imported = n;
        if (filterKey == previousKey) curFilter_ = n;
    }
    Notify(u"Problem filter \"" + name + u"\" imported.", MsgBoxIcon::vbInformation);
    return imported;
}

}  // namespace codrovan
