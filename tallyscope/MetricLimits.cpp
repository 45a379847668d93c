/*
 * Loads, stores, exchanges and applies lists of limit rules for metric values. Load fills rules_,
 * name_ and id_, from the tables in SetBuiltInRules for IDs -4 to 0 or else from the settings
 * store, and Save writes them back under the section that id_ names. Edit hands a copy to an
 * editor window and takes the result over on acceptance. Export and Import carry a set through a
 * text file, Import straight into the store without touching the loaded set. Questions about
 * values go through FirstRule, so the order of rules_ decides which of several rules for a metric
 * counts.
 */
#include "tallyscope/MetricLimits.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/metricdata/CStats.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricRead.h"
#include "vbruntime/ExtFilesave.h"
#include "vbruntime/Filename.h"
#include "vbruntime/Profile32INI.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kLimits = u"Limits";
// Export writes this name into its heading line as a literal, so the two texts must stay equal for
// Import to find the version, name and rule count.
constexpr std::u16string_view kFileSection = u"MTL Metric limits";
// The rule count is a 16-bit number wherever it is kept.
constexpr int32_t kMaxRules = 32767;

std::u16string Decimal(int64_t value) {
    return FromUtf8(std::to_string(value));
}

std::u16string SetSection(int16_t id) {
    return std::u16string(kLimits) + u"\\" + Decimal(id);
}

// The numeric value of a text as the store and the files hold numbers; 0 for a text without a
// number or one that overflows.
double NumericValue(std::u16string_view text) {
    const double value = VBBuiltins::ValOrNothing(text).value_or(0);
    return std::isfinite(value) ? value : 0;
}

// The nearest whole number, halves to even as the conversions of the stored texts round.
int64_t WholeNumber(std::u16string_view text) {
    const double value = std::nearbyint(NumericValue(text));
    // The clamp comes before the cast because converting a double outside the target range is
    // undefined. A text of 2.5 gives 2, 3.5 gives 4, and 1e12 gives 2147483647.
    return static_cast<int64_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

bool VersionIsOne(const std::u16string& text) {
    // The fraction is cut, not rounded, so "1.0" and "1.9" both pass while "0.9" and "2" do not.
    return std::trunc(NumericValue(text)) == 1;
}

void Warn(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(General::kProgramTitle));
}

using Values = std::vector<std::pair<std::u16string, std::u16string>>;

// The values of one rule section as Save and Import store them.
Values RuleValues(const LimitRule& rule) {
    // The limits stored after these two depend on the type. Outlier rules store none and one-sided
    // rules drop LimitMax, so numbers held there in memory are 0 after the next load.
    Values values{{u"Metric", Decimal(rule.Metric)}, {u"LimitType", Decimal(rule.LimitType)}};
    if (rule.LimitType == static_cast<int32_t>(LimitType::RangeLimit)) {
        values.emplace_back(u"LimitMin", MetricLimits::NumberText(rule.LimitMin));
        values.emplace_back(u"LimitMax", MetricLimits::NumberText(rule.LimitMax));
    } else if (rule.LimitType == static_cast<int32_t>(LimitType::MaxLimit) ||
               rule.LimitType == static_cast<int32_t>(LimitType::MinLimit)) {
        values.emplace_back(u"Limit", MetricLimits::NumberText(rule.LimitMin));
    }
    return values;
}

}  // namespace

MetricLimits::MetricLimits(SettingsStore& store) : store_(store) {}

std::u16string MetricLimits::NumberText(double value) {
    std::u16string text = VBBuiltins::Str(value);
    // Str puts a space where a positive number's sign would be; that space is removed, a minus
    // sign stays.
    if (!text.empty() && text.front() == u' ') text.erase(0, 1);
    return text;
}

void MetricLimits::AppendRule(int32_t metric, ::codrovan::LimitType type, double limitMin, double limitMax) {
    rules_.push_back({metric, static_cast<int32_t>(type), limitMin, limitMax});
}

// Replaces the rules with the table of a built-in set. ID 0 leaves the list empty, and a metric
// without a rule accepts any value.
void MetricLimits::SetBuiltInRules(int16_t id) {
    using enum ::codrovan::LimitType;
    rules_.clear();
    switch (id) {
        case -1:
            // With one number the limit goes into LimitMin and LimitMax stays 0: this rule accepts
            // values of 1404 up to and including 5.
            AppendRule(1404, MaxLimit, 5);
            AppendRule(1501, MinLimit, 1);
            AppendRule(2012, MinLimit, 1);
            AppendRule(3001, RangeLimit, 1, 50);
            AppendRule(3213, MaxLimit, 0);
            AppendRule(3010, MaxLimit, 0);
            AppendRule(3012, MaxLimit, 0.99);
            AppendRule(3013, MaxLimit, 1);
            AppendRule(3112, MinLimit, 3);
            AppendRule(3002, MaxLimit, 5);
            AppendRule(4001, MaxLimit, 66);
            AppendRule(4012, MinLimit, 3);
            AppendRule(4020, MinLimit, 1);
            AppendRule(4120, MaxLimit, 10);
            AppendRule(4140, MaxLimit, 5);
            AppendRule(4141, MaxLimit, 2);
            AppendRule(4030, MaxLimit, 5);
            break;
        case -2:
            AppendRule(1016, MinLimit, 0.2);
            AppendRule(1014, RangeLimit, 0.1, 0.3);
            AppendRule(2021, MinLimit, 0.2);
            AppendRule(2017, RangeLimit, 0.1, 0.3);
            AppendRule(4020, MinLimit, 1);
            break;
        // Each supported metric from 1002 to 5101 gets one rule. The limit 0 plays no part in
        // judging a value: the bounds come from the series being tested.
        case -3:
        case -4:
            // 1000 and 1001 (the project's date and the days between versions) are no quality.
            for (int32_t metric = 1002; metric <= 5101; ++metric)
                if (definitions_.MetricSupported(metric))
                    AppendRule(metric, id == -3 ? OutlierLimit : ExtremeOutlierLimit, 0);
            break;
        default:
            break;
    }
}

bool MetricLimits::Load(int16_t id) {
    rules_.clear();
    id_ = id;
    if (id >= -4 && id <= 0) {
        // Ordered from -4 to 0, so id + 4 is the index: -4 gives entry 0, "<Outliers, extreme>",
        // and 0 gives entry 4, "<No limits>".
        static constexpr std::u16string_view names[] = {u"<Outliers, extreme>", u"<Outliers>",
                                                        u"<Require comments>", u"<Default limits>",
                                                        u"<No limits>"};
        name_ = std::u16string(names[id + 4]);
        SetBuiltInRules(id);
        return true;
    }
    if (LoadFromStore()) return true;
    // A failed load must not leave id_ on the unreadable set, or a later Save would replace it.
    // Generate moves the object to the lowest free ID.
    Generate();
    return false;
}

bool MetricLimits::LoadFromStore() {
    const std::u16string section = SetSection(id_);
    name_ = store_.Read(section, u"Name").value_or(u"New rules");
    // A missing version counts as 0 and is refused. Load has already emptied the rules, and
    // Generate replaces the name just read.
    if (!VersionIsOne(store_.Read(section, u"Version").value_or(u"0"))) {
        ErrorMessage = u"Unsupported version number";
        return false;
    }
    const int64_t count =
        std::clamp<int64_t>(WholeNumber(store_.Read(section, u"Rules").value_or(u"0")), 0, kMaxRules);
    rules_.assign(static_cast<size_t>(count), LimitRule{});
    for (int64_t n = 1; n <= count; ++n) {
        LimitRule& rule = rules_[static_cast<size_t>(n - 1)];
        const std::u16string ruleSection = section + u"\\Rule" + Decimal(n);
        // Missing entries get values that RemoveInvalidRules throws out: metric 0 is not supported
        // and type -1 is no LimitType. Defaulting the type to 0 would turn a broken section into a
        // maximum rule.
        rule.Metric = static_cast<int32_t>(WholeNumber(store_.Read(ruleSection, u"Metric").value_or(u"0")));
        rule.LimitType =
            static_cast<int32_t>(WholeNumber(store_.Read(ruleSection, u"LimitType").value_or(u"-1")));
        if (rule.LimitType == static_cast<int32_t>(LimitType::RangeLimit)) {
            rule.LimitMin = NumericValue(store_.Read(ruleSection, u"LimitMin").value_or(u""));
            rule.LimitMax = NumericValue(store_.Read(ruleSection, u"LimitMax").value_or(u""));
        } else if (rule.LimitType == static_cast<int32_t>(LimitType::MaxLimit) ||
                   rule.LimitType == static_cast<int32_t>(LimitType::MinLimit)) {
            rule.LimitMin = NumericValue(store_.Read(ruleSection, u"Limit").value_or(u""));
        }
    }
    RemoveInvalidRules();
    return true;
}

void MetricLimits::RemoveInvalidRules() {
    // Later code casts LimitType to the enum, so the range is checked once after loading. Several
    // rules for one metric are kept.
    std::erase_if(rules_, [this](const LimitRule& rule) {
        return rule.LimitType < 0 || rule.LimitType > 4 || !definitions_.MetricSupported(rule.Metric);
    });
}

std::u16string MetricLimits::GetStoredName(int16_t id) const {
    return store_.Read(SetSection(id), u"Name").value_or(u"New rules");
}

bool MetricLimits::Edit() {
    std::unique_ptr<LimitSetEditor> editor = TheHost().LimitEditors().NewEditor();
    if (!editor) return false;
    for (const LimitRule& rule : rules_) editor->AddRule(rule);
    if (!editor->Display(name_, true)) return false;
    std::vector<LimitRule> rules;
    const int32_t count = editor->GetRules();
    for (int32_t n = 1; n <= count; ++n) rules.push_back(editor->GetRule(n));
    // Save reads the members, so the new rules and name must be in place before it runs, with the
    // old ones at hand if the store refuses.
    const std::vector<LimitRule> oldRules = std::exchange(rules_, std::move(rules));
    std::u16string oldName = std::exchange(name_, editor->Name());
    if (Save()) return true;
    // The stored set is unchanged, and so is the object: what the user sees stays what is stored.
    rules_ = oldRules;
    name_ = std::move(oldName);
    return false;
}

void MetricLimits::View() {
    std::unique_ptr<LimitSetEditor> editor = TheHost().LimitEditors().NewEditor();
    if (!editor) return;
    for (const LimitRule& rule : rules_) editor->AddRule(rule);
    editor->Display(name_, false);
}

bool MetricLimits::Save() {
    if (ReadOnly()) return true;
    std::vector<std::pair<std::u16string, Values>> sections;
    // The empty name stands for the set's own section. The rule count must match the Rule sections
    // numbered from 1, because LoadFromStore reads exactly that many.
    sections.push_back(
        {u"", {{u"Name", name_}, {u"Rules", Decimal(int64_t(rules_.size()))}, {u"Version", u"1.0"}}});
    for (size_t n = 0; n < rules_.size(); ++n)
        sections.push_back({u"Rule" + Decimal(int64_t(n + 1)), RuleValues(rules_[n])});
    try {
        store_.ReplaceTree(SetSection(id_), sections);
        return true;
    } catch (const VBError&) {
        // ReplaceTree reports a failed write by throwing; turned into false here, it lets Edit put
        // the old rules back.
        return false;
    }
}

void MetricLimits::Export(std::u16string_view filename) {
    const std::string native = Filename::ToNativePath(filename);
    struct stat st;
    if (!native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        Warn(u"Cannot delete existing file: " + std::u16string(filename));
        return;
    }
    std::u16string text = u"[MTL Metric limits]\r\n; Saved by " + std::u16string(General::kProgramTitle) +
                          u"\r\nVersion=1.0\r\nName=" + name_ + u"\r\nRules=" +
                          Decimal(int64_t(rules_.size())) + u"\r\n\r\n";
    for (size_t n = 0; n < rules_.size(); ++n) {
        const LimitRule& rule = rules_[n];
        text += u"[Rule" + Decimal(int64_t(n + 1)) + u"]\r\nMetric=" + Decimal(rule.Metric) +
                u"\r\nLimitType=" + Decimal(rule.LimitType) + u"\r\n";
        // Unlike the store, the file gets a Limit line for outlier rules too, with whatever
        // LimitMin holds; after an import LoadFromStore skips that key for those types.
        if (rule.LimitType == static_cast<int32_t>(LimitType::RangeLimit))
            text += u"LimitMin=" + NumberText(rule.LimitMin) + u"\r\nLimitMax=" + NumberText(rule.LimitMax) +
                    u"\r\n";
        else
            text += u"Limit=" + NumberText(rule.LimitMin) + u"\r\n";
    }
    // Written beside the old file and renamed over it only when complete: a failure keeps the old.
    errno = 0;
    if (!ExtFilesave::SaveTextFile(filename, text, 0, false)) {
        const int err = errno ? errno : EIO;
        Warn(u"Cannot create file " + std::u16string(filename) + u": " + FromUtf8(std::strerror(err)));
    }
}

int16_t MetricLimits::Import(std::u16string_view filename) {
    const Profile32INI::IniDocument file = Profile32INI::IniDocument::Load(filename);
    const std::u16string* version = file.Find(kFileSection, u"Version");
    if (!version || !VersionIsOne(*version)) {
        Warn(u"Unsupported file format or version in " + std::u16string(filename));
        return 0;
    }
    const std::u16string* proposed = file.Find(kFileSection, u"Name");
    InputBoxRequest request;
    request.prompt = u"Import as:";
    request.title = std::u16string(General::kProgramTitle);
    request.defaultText = proposed ? proposed->substr(0, 255) : std::u16string();
    const std::optional<std::u16string> answer = TheHost().Prompts().InputBox(request);
    if (!answer || answer->empty()) return 0;
    const int16_t id = FindFreeID();

    // Only what makes a limit set is stored: the file comes from outside and must not fill the
    // store with other sections or keys. Rule sections keep their order and close up where the
    // file skips a number, so the set loads as the file's rules would.
    std::vector<std::pair<std::u16string, Values>> sections;
    // Place for the set's own section, filled in after the loop when the number of rules is known.
    // It also makes sections.size() the number of the next rule, starting at 1.
    sections.push_back({u"", {}});
    const std::u16string* rules = file.Find(kFileSection, u"Rules");
    const int64_t declared = std::clamp<int64_t>(WholeNumber(rules ? *rules : u""), 0, kMaxRules);
    for (int64_t n = 1; n <= declared; ++n) {
        const std::u16string name = u"Rule" + Decimal(n);
        Values values;
        bool present = false;
        for (std::u16string_view key : {u"Metric", u"LimitType", u"Limit", u"LimitMin", u"LimitMax"}) {
            if (const std::u16string* value = file.Find(name, key)) {
                values.emplace_back(std::u16string(key), *value);
                present = true;
            }
        }
        // With Rules=3 and only [Rule1] and [Rule3] in the file, the first is stored as Rule1, the
        // second as Rule2, and the set's count becomes 3 - 1 = 2.
        if (present) sections.push_back({u"Rule" + Decimal(int64_t(sections.size())), std::move(values)});
    }
    sections.front().second = {
        {u"Version", *version}, {u"Name", *answer}, {u"Rules", Decimal(int64_t(sections.size() - 1))}};
    try {
        store_.ReplaceTree(SetSection(id), sections);
    } catch (const VBError& error) {
        Warn(FromUtf8(error.Description()));
        return 0;
    }
    return id;
}

void MetricLimits::FillList(ListTarget& list) {
    list.Clear();
    list.AddItemWithData(u"<Default limits>", -1);
    list.AddItemWithData(u"<Require comments>", -2);
    list.AddItemWithData(u"<No limits>", 0);
    list.AddItemWithData(u"<Outliers>", -3);
    list.AddItemWithData(u"<Outliers, extreme>", -4);
    for (const std::u16string& key : store_.EnumSubKeys(kLimits)) {
        // Keys that are no number read as 0 and are left out. The version is not looked at, so a
        // set that Load would refuse is still listed.
        const int64_t id = WholeNumber(key);
        if (id > 0 && id <= 32767)
            list.AddItemWithData(GetStoredName(static_cast<int16_t>(id)), static_cast<int32_t>(id));
    }
    list.Select(list.FindItemData(GetCurrentLimitID()));
}

int16_t MetricLimits::GetCurrentLimitID() {
    const int64_t v = WholeNumber(store_.Read(kLimits, u"CurrentLimit").value_or(u"0"));
    // Built-in sets have no section to check, so these IDs are returned as stored; the lower bound
    // keeps the cast in range. With nothing stored the answer is 0, the set without rules.
    if (v <= 0) return static_cast<int16_t>(std::max<int64_t>(v, -32768));
    if (v > 32767) return -1;
    const std::u16string section = SetSection(static_cast<int16_t>(v));
    const std::u16string name = store_.Read(section, u"Name").value_or(u"");
    // A stored ID may outlive its set. Without a name or with another version the answer is -1,
    // the default limits.
    if (!name.empty() && VersionIsOne(store_.Read(section, u"Version").value_or(u"0")))
        return static_cast<int16_t>(v);
    return -1;
}

void MetricLimits::SetCurrentLimitID(int16_t id) {
    store_.Write(kLimits, u"CurrentLimit", Decimal(id));
}

void MetricLimits::Generate() {
    // The ID is not reserved: until Save writes the set, another call can be given the same one.
    id_ = FindFreeID();
    rules_.clear();
    name_ = u"New limits";
}

void MetricLimits::Delete(int16_t id) {
    if (id <= 0) return;
    try {
        // Deleting the current set leaves the CurrentLimit entry pointing at it; GetCurrentLimitID
        // then finds no name and answers -1.
        store_.DeleteSection(SetSection(id));
    } catch (const VBError&) {
        // A set that cannot be removed stays; nothing depends on its absence.
    }
}

int16_t MetricLimits::FindFreeID() const {
    std::vector<double> taken;
    for (const std::u16string& key : store_.EnumSubKeys(kLimits)) taken.push_back(NumericValue(key));
    // One pass can only step k forward, so the order must be numeric: unsorted 2, 1 would end at
    // 2, which is taken. Keys 1, 2, 4 raise k to 3, which is free.
    std::sort(taken.begin(), taken.end());
    // The lowest k from 1 on that no key names, as scanning the names again after each hit finds it.
    int32_t k = 1;
    for (double value : taken)
        if (value == k) ++k;
    return static_cast<int16_t>(std::min(k, 32767));
}

const LimitRule* MetricLimits::FirstRule(int32_t metric) const {
    // The first match wins, so a second rule for the same metric is stored but not used for
    // judging. The pointer leads into rules_ and is valid until that list changes.
    for (const LimitRule& rule : rules_)
        if (rule.Metric == metric) return &rule;
    return nullptr;
}

int32_t MetricLimits::GetLimitType(int32_t metric) const {
    const LimitRule* rule = FirstRule(metric);
    // 0 is also the value of MaxLimit, so RuleExists has to tell a maximum rule from no rule.
    return rule ? rule->LimitType : 0;
}

// Counts the values inside the limits and subtracts them from the whole. A one-sided rule takes
// its open end from the series. For 8 values starting at 1 and a maximum of 5, ValueCountRange(1,
// 5) is asked; an answer of 6 gives 2 outside.
int32_t MetricLimits::CalcOutsideLimits(const CStats& series, int32_t metric) const {
    const LimitRule* rule = FirstRule(metric);
    if (!rule) return 0;
    double lo = 0, hi = 0;
    switch (static_cast<LimitType>(rule->LimitType)) {
        case LimitType::MaxLimit:
            lo = series.Min();
            hi = rule->LimitMin;
            break;
        case LimitType::RangeLimit:
            lo = rule->LimitMin;
            hi = rule->LimitMax;
            break;
        case LimitType::MinLimit:
            lo = rule->LimitMin;
            hi = series.Max();
            break;
        case LimitType::OutlierLimit:
            lo = series.OutlierLowerTail();
            hi = series.OutlierUpperTail();
            break;
        case LimitType::ExtremeOutlierLimit:
            lo = series.ExtremeOutlierLowerTail();
            hi = series.ExtremeOutlierUpperTail();
            break;
        default:
            return series.Count();
    }
    return series.Count() - series.ValueCountRange(lo, hi);
}

bool MetricLimits::IsInsideLimits(int32_t metric, double value, const CStats& series) const {
    const LimitRule* rule = FirstRule(metric);
    if (!rule) return true;
    switch (static_cast<LimitType>(rule->LimitType)) {
        case LimitType::MaxLimit:
            return value <= rule->LimitMin;
        case LimitType::RangeLimit:
            return rule->LimitMin <= value && value <= rule->LimitMax;
        case LimitType::MinLimit:
            return value >= rule->LimitMin;
        case LimitType::OutlierLimit:
            // With fewer than 10 values in the series any value passes, and the tails are not
            // asked for.
            return series.Count() < 10 ||
                   (series.OutlierLowerTail() <= value && value <= series.OutlierUpperTail());
        case LimitType::ExtremeOutlierLimit:
            return series.Count() < 10 ||
                   (series.ExtremeOutlierLowerTail() <= value && value <= series.ExtremeOutlierUpperTail());
        default:
            return true;
    }
}

// With the default limits, metric 3001 gives "[1, 50]" and 3012 gives "<= .99". No rule gives an
// empty text even when the name is asked for.
std::u16string MetricLimits::GetRuleString(int32_t metric, bool includeName) const {
    const LimitRule* rule = FirstRule(metric);
    if (!rule) return {};
    std::u16string text;
    switch (static_cast<LimitType>(rule->LimitType)) {
        case LimitType::MaxLimit:
            text = u"<= " + NumberText(rule->LimitMin);
            break;
        case LimitType::RangeLimit:
            text = u"[" + NumberText(rule->LimitMin) + u", " + NumberText(rule->LimitMax) + u"]";
            break;
        case LimitType::MinLimit:
            text = u">= " + NumberText(rule->LimitMin);
            break;
        case LimitType::OutlierLimit:
            text = u"Outliers";
            break;
        case LimitType::ExtremeOutlierLimit:
            text = u"Extreme outliers";
            break;
        default:
            break;
    }
    if (!includeName) return text;
    const bool range = rule->LimitType == static_cast<int32_t>(LimitType::RangeLimit);
    return definitions_.GetMetricName(metric, 0) + (range ? u" in " : u" ") + text;
}

}  // namespace codrovan
