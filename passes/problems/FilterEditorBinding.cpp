// The filter editor binding: moving one filter's switches, limits and flags to the editor's
// controls and back. Most check boxes are bound by their tag to one rule; the others by the binding
// their row of the editor's pages (FilterPages) gives, some of them to several rules at once, and a
// few rules follow other rules.
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "passes/problems/FilterPages.h"
#include "passes/problems/Problems.h"
#include "platform/InternalError.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using FilterPages::Bind;
using FilterPages::Row;

// Every row of the editor's pages that binds its control in this way, in page order.
template <class Visit>
void ForEachBound(std::initializer_list<Bind> binds, Visit&& visit) {
    // The rows are the outer loops, so the order of the binds in the list has no effect on the
    // order of the visits.
    for (const FilterPages::Page& page : FilterPages::Pages())
        for (const Row& row : page.rows)
            for (const Bind bind : binds)
                if (row.binding.bind == bind) visit(row);
}

// A text box's number as the form reads it: text that is no number reads as 0.
double NumberOf(std::u16string_view text) {
    try {
        return VBBuiltins::Val(text);
    } catch (...) {
        InternalError::PassOver("FilterEditorBinding.NumberOf");
        return 0;
    }
}

// Clamps before the cast, since casting a double outside the int32_t range is undefined. In the
// default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int32_t ToLimit(double value) {
    const double rounded = std::nearbyint(value);
    if (rounded > INT32_MAX) return INT32_MAX;
    if (rounded < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

}  // namespace

// Fills the form in one pass per kind of binding. Filters count from 1; a number out of range
// returns before Load, so the form stays untouched.
void Problems::FilterDisplay(FilterEditorForm& frm, int32_t filterNr) {
    if (filterNr < 1 || filterNr > FilterCount()) return;
    LoadFilter(filterNr);
    const ProblemFilter& filter = filters_[static_cast<size_t>(filterNr)];
    auto E = [&](int32_t kind) { return filter.Rules[static_cast<size_t>(kind)].Enabled; };
    auto L = [&](int32_t kind) { return filter.Rules[static_cast<size_t>(kind)].Limit; };
    auto check = [&](std::u16string_view control, bool on) { frm.SetValue(control, on ? 1 : 0); };
    frm.Load();

    frm.SetText(u"tFilterName", filter.Name);
    frm.SetEnabled(u"tFilterName", !filter.BuiltIn);
    ForEachBound({Bind::DeadCodeLimit},
                 [&](const Row& row) { check(row.control, L(row.binding.rules[0]) == 1); });
    ForEachBound({Bind::Enabled, Bind::EnabledExactly, Bind::EnabledFromAny}, [&](const Row& row) {
        // The first rule speaks for the whole row, except with EnabledFromAny, where one enabled
        // rule is enough. Slots holding 0 are unused.
        bool on = E(row.binding.rules[0]);
        if (row.binding.bind == Bind::EnabledFromAny)
            for (const int32_t kind : row.binding.rules) on = on || (kind != 0 && E(kind));
        check(row.control, on);
    });
    ForEachBound({Bind::Flag}, [&](const Row& row) {
        check(row.control, filter.Rules[static_cast<size_t>(row.binding.rules[0])].Flag);
    });
    ForEachBound({Bind::LimitText}, [&](const Row& row) {
        const int32_t limit = L(row.binding.rules[0]);
        frm.SetText(row.control, row.binding.zeroBelowThree && limit < 3 ? u"" : TextView::Number(limit));
    });
    ForEachBound({Bind::LimitNumber}, [&](const Row& row) {
        const int32_t limit = L(row.binding.rules[0]);
        frm.SetValue(row.control, row.binding.startBelowOne && limit < 1 ? row.value : limit);
    });
    ForEachBound({Bind::LimitIsOne},
                 [&](const Row& row) { check(row.control, L(row.binding.rules[0]) == 1); });
    ForEachBound({Bind::LimitValue},
                 [&](const Row& row) { check(row.control, L(row.binding.rules[0]) != 0); });
    ForEachBound({Bind::ClearingBit}, [&](const Row& row) {
        check(row.control, (L(row.binding.rules[0]) & row.binding.bits) != 0);
    });
    ForEachBound({Bind::Requirement}, [&](const Row& row) {
        const int32_t kind = row.binding.rules[0];
        // A disabled rule selects the first item without a look at its limit. For an enabled one
        // the low three bits are the item's number: a limit of 43 is 32 + 8 + 3 and looks for item
        // number 3.
        frm.SetListIndex(row.control, E(kind) ? frm.FindItemData(row.control, L(kind) & 7) : 0);
    });
    // The list's first three items are the three rules; the fourth, none of them.
    ForEachBound({Bind::Finalize}, [&](const Row& row) {
        int32_t index = 3;
        // Searches from the last rule to the first and stops at the first hit, so if the first and
        // third rules are both enabled, the third is shown.
        for (int32_t i = 2; i >= 0 && index == 3; --i)
            if (E(row.binding.rules[static_cast<size_t>(i)])) index = i;
        frm.SetListIndex(row.control, index);
    });
    ForEachBound({Bind::Category}, [&](const Row& row) {
        bool on = false;
        // One enabled rule of the category is enough to check the box.
        for (int32_t kind = 1; kind <= kFilterRuleSlots && !on; ++kind)
            on = GetType(kind) == static_cast<int32_t>(ProblemType::VBNETCompatibility) &&
                 GetVBNETProblemType(kind, false) == row.binding.bits && E(kind);
        check(row.control, on);
    });
    for (const auto& box : frm.TaggedBoxes())
        if (box.rule >= 1 && box.rule <= kFilterRuleSlots) check(box.control, E(box.rule));
}

int32_t Problems::FilterSave(FilterEditorForm& frm, int32_t filterNr) {
    // -1 asks for a new filter. It is appended with a key of its own, and its number is then the
    // new count.
    if (filterNr == -1) {
        ProblemFilter fresh;
        fresh.Key = NewUserFilterKey();
        filters_.push_back(std::move(fresh));
        filterNr = FilterCount();
    }
    if (filterNr < 1 || filterNr > FilterCount()) return 0;
    // Taken after the append, because growing the list can move its elements and leave an earlier
    // reference dangling.
    ProblemFilter& filter = filters_[static_cast<size_t>(filterNr)];
    auto rule = [&](int32_t kind) -> ProblemFilterRule& { return filter.Rules[static_cast<size_t>(kind)]; };
    auto checked = [&](std::u16string_view control) { return frm.Value(control) != 0; };
    auto exactly = [&](std::u16string_view control) { return frm.Value(control) == 1; };

    filter.Name = frm.Text(u"tFilterName");
    ForEachBound({Bind::DeadCodeLimit},
                 [&](const Row& row) { SetDeadCodeLimits(filter, exactly(row.control) ? 1 : 0); });
    ForEachBound({Bind::Enabled, Bind::EnabledExactly, Bind::EnabledFromAny}, [&](const Row& row) {
        const bool on =
            row.binding.bind == Bind::EnabledExactly ? exactly(row.control) : checked(row.control);
        // All rules of the row get the same state, so rules that differed before are equal after a
        // save.
        for (const int32_t kind : row.binding.rules)
            if (kind != 0) rule(kind).Enabled = on;
    });
    // Rules without a box of their own follow the rule they go with.
    auto follow = [&](bool afterTags) {
        for (const FilterPages::Follower& follower : FilterPages::Followers())
            if (follower.afterTags == afterTags) rule(follower.rule).Enabled = rule(follower.leader).Enabled;
    };
    follow(false);
    ForEachBound({Bind::Flag},
                 [&](const Row& row) { rule(row.binding.rules[0]).Flag = checked(row.control); });
    ForEachBound({Bind::LimitText}, [&](const Row& row) {
        const int32_t kind = row.binding.rules[0];
        // Text without a usable number gives 0. With zeroBelowThree that stores 0; otherwise the
        // old limit stays. An entry of 0.6 becomes 1, except for ShortName, which needs at least
        // 1.
        const double number = NumberOf(frm.Text(row.control));
        if (row.binding.zeroBelowThree)
            rule(kind).Limit = std::floor(number) > 2 ? ToLimit(number) : 0;
        else if (number >= 1 || (kind != Rules::ShortName && number > 0))
            rule(kind).Limit = ToLimit(number);
    });
    ForEachBound({Bind::LimitNumber},
                 [&](const Row& row) { rule(row.binding.rules[0]).Limit = frm.Value(row.control); });
    ForEachBound({Bind::LimitIsOne},
                 [&](const Row& row) { rule(row.binding.rules[0]).Limit = exactly(row.control) ? 1 : 0; });
    ForEachBound({Bind::LimitValue},
                 [&](const Row& row) { rule(row.binding.rules[0]).Limit = frm.Value(row.control); });
    // A box that is not clear counts its bit once, whether checked or grey.
    int32_t classBits = 0;
    ForEachBound({Bind::ClearingBit}, [&](const Row& row) {
        if (checked(row.control)) classBits += row.binding.bits;
    });
    ForEachBound({Bind::Requirement}, [&](const Row& row) {
        // Runs after the pass that summed classBits, since the limit joins both parts: bits 8 and
        // 32 with item 3 store 43. Without a selection the number is 0, which disables the rule
        // but still stores the bits.
        const int32_t requirement = frm.SelectedItemData(row.control);
        rule(row.binding.rules[0]).Enabled = requirement > 0;
        rule(row.binding.rules[0]).Limit = classBits + requirement;
    });
    ForEachBound({Bind::Finalize}, [&](const Row& row) {
        const int32_t index = frm.ListIndex(row.control);
        // Exactly one rule is on for index 0 to 2; index 3 or no selection turns all three off.
        for (int32_t i = 0; i < 3; ++i) rule(row.binding.rules[static_cast<size_t>(i)]).Enabled = index == i;
    });
    ForEachBound({Bind::Category}, [&](const Row& row) {
        // The box sets the whole category, so a category that was only partly enabled becomes
        // fully on or off.
        for (int32_t kind = 1; kind <= kFilterRuleSlots; ++kind)
            if (GetType(kind) == static_cast<int32_t>(ProblemType::VBNETCompatibility) &&
                GetVBNETProblemType(kind, false) == row.binding.bits)
                rule(kind).Enabled = checked(row.control);
    });
    // Comes after the bound rows, so for a box with both a tag and a binding the tag has the last
    // word on its own rule.
    for (const auto& box : frm.TaggedBoxes())
        if (box.rule >= 1 && box.rule <= kFilterRuleSlots) rule(box.rule).Enabled = checked(box.control);
    // These followers copy leaders that the tagged boxes have just set; copying earlier would take
    // over the state from before the save.
    follow(true);
    // Normalized before it is written, so the stored settings match the filter in memory.
    NormalizeFilter(filterNr);
    WriteFilterSettings(filter);
    return filterNr;
}

}  // namespace codrovan
