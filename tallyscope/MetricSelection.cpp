#include "tallyscope/MetricSelection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/MetricRead.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSelections = u"Selections";
constexpr std::u16string_view kCurrentSelection = u"CurrentSelection";
constexpr std::u16string_view kSelected = u"Selected";
// What "CurrentSelection" reads as before the user ever chose a selection.
constexpr int64_t kNeverSet = -1000;
constexpr int32_t kLastMetric = 5101;

// The defined metrics that follow a built-in's listed members.
enum Generated { kNoMetrics, kClassMetrics, kVariableMetrics, kAllMetrics };

struct Entry {
    bool Selection;  // a selection's head; otherwise a member of the head before it
    int32_t ID;
    std::u16string_view Text;
    Generated Run;
};

constexpr Entry kEntries[] = {
#define CODROVAN_SELECTION(id, name, run) {true, id, name, run},
#define CODROVAN_MEMBER(id, abbreviation) {false, id, abbreviation, kNoMetrics},
#include "tallyscope/MetricSelections.def"
};

std::u16string Decimal(int64_t value) {
    return FromUtf8(std::to_string(value));
}

std::u16string SelectionSection(int64_t id) {
    return std::u16string(kSelections) + u"\\" + Decimal(id);
}

// The numeric value of a stored text; 0 for a text without a number or one that overflows.
double NumericValue(std::u16string_view text) {
    const double value = VBBuiltins::ValOrNothing(text).value_or(0);
    return std::isfinite(value) ? value : 0;
}

// The nearest whole number, halves to even as the conversions of stored texts round.
int64_t WholeNumber(std::u16string_view text) {
    const double value = std::nearbyint(NumericValue(text));
    return static_cast<int64_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

bool IsUserID(int64_t id) {
    return id >= 1 && id <= 32767;
}

// The position n of a value named "Selected<n>" as the saves write it (decimal, no leading zero);
// 0 for any other name.
int64_t SelectedPosition(std::u16string_view name) {
    const std::u16string folded = SettingsStore::FoldCase(name);
    const std::u16string prefix = SettingsStore::FoldCase(kSelected);
    if (folded.size() <= prefix.size() || folded.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::u16string_view digits = std::u16string_view(folded).substr(prefix.size());
    if (digits.size() > 9 || digits[0] == u'0') return 0;
    int64_t position = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return 0;
        position = position * 10 + (c - u'0');
    }
    return position;
}

}  // namespace

const std::vector<MetricSelection::BuiltIn>& MetricSelection::BuiltIns() {
    static const std::vector<BuiltIn> builtIns = [] {
        std::vector<BuiltIn> list;
        for (const Entry& entry : kEntries)
            if (entry.Selection) list.push_back({static_cast<int16_t>(entry.ID), entry.Text});
        return list;
    }();
    return builtIns;
}

MetricSelection::MetricSelection(SettingsStore& store) : store_(store) {}

void MetricSelection::Load(int32_t selectionNr) {
    ClearSelected();
    if (selectionNr > 0)
        LoadUser(selectionNr <= 32767 ? static_cast<int16_t>(selectionNr) : 0);
    else
        LoadBuiltIn(selectionNr);
    if (!IsSelected(kDate)) selected_.push_back(kDate);
    if (!IsSelected(kDays)) selected_.push_back(kDays);
}

void MetricSelection::LoadBuiltIn(int32_t selectionNr) {
    if (selectionNr < -32768) {
        // No 16-bit ID: the empty selection, which no list entry matches either.
        id_ = 0;
        name_.clear();
        return;
    }
    id_ = static_cast<int16_t>(selectionNr);
    if (selectionNr == 0) {
        name_.clear();
        return;
    }
    const Entry* head = nullptr;
    for (const Entry& entry : kEntries) {
        if (entry.Selection) {
            if (head) break;
            if (entry.ID == selectionNr) {
                head = &entry;
                name_ = entry.Text;
            }
        } else if (head) {
            selected_.push_back(entry.ID);
        }
    }
    if (!head || head->Run == kNoMetrics) return;
    const int32_t first = head->Run == kVariableMetrics ? 5000 : 1;
    const int32_t metricClass = head->Run == kClassMetrics ? 2 : head->Run == kVariableMetrics ? 4 : -1;
    for (int32_t id = first; id <= kLastMetric; ++id)
        if (definitions_.MetricSupported(id) &&
            (metricClass < 0 || MetricDefinitions::GetMetricClass(id) == metricClass))
            selected_.push_back(id);
}

void MetricSelection::LoadUser(int16_t id) {
    id_ = id;
    name_.clear();
    if (id < 1) return;  // beyond the 16-bit IDs: no stored selection can be meant
    const std::u16string section = SelectionSection(id);
    int64_t count = 0;
    // The members by position; a stored selection is read in one pass over its values, so a
    // hostile count costs nothing.
    std::map<int64_t, std::u16string> members;
    for (const auto& [name, value] : store_.ReadSection(section)) {
        const std::u16string folded = SettingsStore::FoldCase(name);
        if (folded == SettingsStore::FoldCase(u"Name"))
            name_ = value;
        else if (folded == SettingsStore::FoldCase(u"Count"))
            count = WholeNumber(value);
        else if (const int64_t position = SelectedPosition(name))
            members[position] = value;
    }
    for (const auto& [position, value] : members) {
        if (position > count) break;
        const int64_t metric = WholeNumber(value);
        if (metric >= 1 && metric <= kLastMetric &&
            definitions_.MetricSupported(static_cast<int32_t>(metric)))
            selected_.push_back(static_cast<int32_t>(metric));
    }
}

bool MetricSelection::IsSelected(int32_t metricNr) const {
    return std::find(selected_.begin(), selected_.end(), metricNr) != selected_.end();
}

void MetricSelection::SetSelected(int32_t metricNr, bool selected) {
    if (ReadOnly()) return;
    const auto found = std::find(selected_.begin(), selected_.end(), metricNr);
    if (selected && found == selected_.end())
        selected_.push_back(metricNr);
    else if (!selected && found != selected_.end())
        selected_.erase(found);
}

void MetricSelection::FillList(ListTarget& combo) const {
    combo.Clear();
    for (const BuiltIn& builtIn : BuiltIns()) combo.AddItemWithData(std::u16string(builtIn.Name), builtIn.ID);
    for (const std::u16string& key : store_.EnumSubKeys(kSelections)) {
        const int64_t id = WholeNumber(key);
        // A key that no 16-bit ID names could be neither loaded nor saved.
        if (!IsUserID(id)) continue;
        const std::u16string name = store_.Read(SelectionSection(id), u"Name").value_or(u"");
        if (!name.empty()) combo.AddItemWithData(name, static_cast<int32_t>(id));
    }
    combo.Select(combo.FindItemData(id_));
}

void MetricSelection::Save() {
    if (ReadOnly()) return;
    std::vector<std::pair<std::u16string, std::u16string>> values{
        {u"Name", name_}, {u"Count", Decimal(int64_t(selected_.size()))}};
    for (size_t i = 0; i < selected_.size(); ++i)
        values.emplace_back(std::u16string(kSelected) + Decimal(int64_t(i + 1)), Decimal(selected_[i]));
    try {
        // The whole key is replaced, so no value of an earlier, longer list stays behind.
        store_.ReplaceTree(SelectionSection(id_), {{u"", std::move(values)}});
    } catch (const VBError&) {
        // The stored selection stays as it was; the object keeps the user's ticks.
    }
}

void MetricSelection::Delete() {
    if (ReadOnly()) return;
    try {
        store_.DeleteSection(SelectionSection(id_));
    } catch (const VBError&) {
        // A selection that cannot be removed stays; nothing depends on its absence.
    }
}

void MetricSelection::Create(std::u16string_view newName) {
    ClearSelected();
    name_ = newName;
    std::vector<double> taken;
    for (const std::u16string& key : store_.EnumSubKeys(kSelections)) taken.push_back(NumericValue(key));
    std::sort(taken.begin(), taken.end());
    // The lowest candidate from 1 on that no key names, as scanning all names again after each hit
    // finds it; keys without a name count as in use.
    int32_t candidate = 1;
    for (double value : taken)
        if (value == candidate) ++candidate;
    id_ = static_cast<int16_t>(std::min(candidate, 32767));
}

int32_t MetricSelection::Current() const {
    const std::optional<std::u16string> stored = store_.Read(kSelections, kCurrentSelection);
    const int64_t value = stored ? WholeNumber(*stored) : kNeverSet;
    if (value == kNeverSet || value < -32768 || value > 32767) return kDefaultSelection;
    if (value > 0)
        return store_.Read(SelectionSection(value), u"Name").value_or(u"").empty()
                   ? kDefaultSelection
                   : static_cast<int32_t>(value);
    return static_cast<int32_t>(value);
}

void MetricSelection::SetCurrent(int32_t id) {
    try {
        store_.Write(kSelections, kCurrentSelection, Decimal(id));
    } catch (const VBError&) {
        // The choice then lasts for this run only; the stored one stays.
    }
}

}  // namespace codrovan
