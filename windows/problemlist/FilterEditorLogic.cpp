#include "windows/problemlist/FilterEditorLogic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "passes/problems/FilterPages.h"
#include "platform/InternalError.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// Limit boxes shown in red while their number is not above the floor.
constexpr std::pair<std::u16string_view, int> kLimitFloors[] = {
    {u"tNoCommentsLimit", 2},          {u"tNoErrorHandlerLimit", 2},
    {u"tDelayedErrorHandlerLimit", 2}, {u"tLOC", 2},
    {u"tCyclomaticComplexity", 0},     {u"tInformationalComplexity", 0},
    {u"tInformationalFanInOut", 0},    {u"tNestedLoops", 0},
    {u"tNestedConditionals", 0},       {u"tFileLOC", 0}};

// A box and the boxes a rule ties to it (the list ends at the first empty name).
struct BoxRule {
    std::u16string_view box;
    std::array<std::u16string_view, 5> others;
};

// Clearing a box clears the boxes that only make sense with it.
constexpr BoxRule kClearRules[] = {
    {u"cProcDead", {u"cProcCalledByDead", u"cPropertyTotallyDead"}},
    {u"cEnumDead", {u"cEnumUsersDead", u"cEnumConstDead", u"cEnumConstUsersDead"}},
    {u"cEnumConstDead", {u"cEnumConstUsersDead"}},
    {u"cConstDead", {u"cConstUsersDead"}},
    {u"cVarDead", {u"cVarUsersDead"}},
    {u"cByRefOutParam", {u"cIgnoreSubsByrefOut"}},
    {u"cCaseMissing", {u"cIgnoreWhenCaseElse"}},
    {u"cEmptyBlock(0)", {u"cEmptyBlock(1)"}},
    {u"cProcNoCode", {u"cIgnoreIfCommented"}}};

// Ticking a box (by the user, not while a filter is shown) ticks the boxes it needs.
constexpr BoxRule kTickRules[] = {
    {u"cCodeFixSuggestedBefore",
     {u"cByValByRef", u"cGenericTypeVar", u"cGenericTypeParam", u"cOptionExplicit", u"cNoType"}},
    {u"cFixBeforeAfter", {u"cGosub"}}};

std::vector<std::u16string_view> Tied(std::span<const BoxRule> rules, std::u16string_view box) {
    std::vector<std::u16string_view> tied;
    for (const BoxRule& rule : rules)
        if (rule.box == box)
            for (const std::u16string_view other : rule.others)
                if (!other.empty()) tied.push_back(other);
    return tied;
}

// The whole number at or below a box's number; text that is no number counts as 0.
double WholeNumberOf(std::u16string_view text) {
    try {
        return std::floor(VBBuiltins::Val(text));
    } catch (...) {
        InternalError::PassOver("FilterEditorLogic.WholeNumberOf");
        return 0;
    }
}

}  // namespace

int FilterEditorLogic::PageCount() const {
    return static_cast<int>(FilterPages::Pages().size());
}

bool FilterEditorLogic::ShowPage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    memory_.page = index;
    return true;
}

int32_t FilterEditorLogic::HelpTopic() const {
    const int index = memory_.page;
    return index >= 0 && index < PageCount() ? FilterPages::Pages()[static_cast<size_t>(index)].helpTopic : 0;
}

bool FilterEditorLogic::ChangePoints(int delta) {
    const int points = std::clamp(memory_.points + delta, kMinPoints, kMaxPoints);
    if (points == memory_.points) return false;
    memory_.points = points;
    return true;
}

std::vector<std::u16string_view> FilterEditorLogic::ClearedWith(std::u16string_view box) {
    return Tied(kClearRules, box);
}

std::vector<std::u16string_view> FilterEditorLogic::TickedWith(std::u16string_view box) {
    return Tied(kTickRules, box);
}

std::vector<std::u16string_view> FilterEditorLogic::FlooredBoxes() {
    std::vector<std::u16string_view> boxes;
    for (const auto& [box, floor] : kLimitFloors) boxes.push_back(box);
    return boxes;
}

bool FilterEditorLogic::BelowFloor(std::u16string_view box, std::u16string_view text) {
    for (const auto& [name, floor] : kLimitFloors)
        if (name == box) return !(WholeNumberOf(text) > floor);
    return false;
}

FilterEditorLogic::NameCheck FilterEditorLogic::CheckName(std::u16string_view name, bool saveAsNew) {
    if (name.empty()) return NameCheck::Missing;
    if (saveAsNew && name.size() >= 2 && name.front() == u'<' && name.back() == u'>')
        return NameCheck::NewNameNeeded;
    return NameCheck::Ok;
}

}  // namespace codrovan
