// The filter editor binding: moving one filter's switches, limits and flags to the editor's
// controls and back. Most check boxes are bound by their tag to one rule; the controls below are
// bound by name, some of them to several rules at once, and a few rules follow other rules.
#include <array>
#include <climits>
#include <cmath>
#include <exception>

#include "passes/problems/Problems.h"
#include "platform/InternalError.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// A check box bound by name: shown from the first rule (or from any of them), saved into all.
struct NamedBox {
    const char16_t* control;
    std::array<int32_t, 4> rules;  // 0 ends the list
    bool exactlyChecked = false;   // saved as on only for the value 1, not for grey
    bool shownFromAny = false;
};

// Named check boxes whose rules nothing else on the form sets.
const NamedBox kNamedBoxes[] = {
    {u"cNoType", {7, 4}},
    {u"cProcDead", {1}},
    {u"cProcCalledByDead", {2}},
    {u"cVarDead", {5}},
    {u"cDeadParam", {246, 247}, false, true},
    {u"cVarAssignedOnly", {6}},
    {u"cVarUsersDead", {248, 249, 250}},
    {u"cFileUnused", {9}},
    {u"cEventNotRaised", {130}},
    {u"cReturnValueDead", {153}},
    {u"cInterfaceDead", {154}},
    {u"cImplementedInterfaceNotUsed", {155}},
    {u"cInterfaceNotImplemented", {156}},
    {u"cClassDead", {157}},
    {u"cClassNotInherited", {158}},
    {u"cClassNotInstantiated", {159}},
    {u"cStructureDead", {160}},
    {u"cModuleDead", {161}},
    {u"cControlNotVisible", {162}},
    {u"cControlOutsideVisibleArea", {163}},
    {u"cControlNotEnabled", {164}},
    {u"cTypeFieldDead", {190}},
    {u"cTypeFieldWrittenOnly", {191}},
    {u"cTypeFieldNotWritten", {193}},
    {u"cTypeFieldUsersDead", {253, 260, 254, 255}},
    {u"cProcNoCode", {3}},
    {u"cMissingDollar", {52}},
    {u"cTextCompare", {60}},
    {u"cPictureBox", {67}},
    {u"cRandomAccess", {68}},
    {u"cEmptyStringCompare", {69}},
    {u"cEmptyStringLiteral", {70}},
    {u"cAsNew", {137}},
    {u"cMultiDim", {138}},
    {u"cSeal", {140}},
    {u"cCompound", {142}},
    {u"cCType", {143}},
    {u"cAscChr", {144, 145}},
    {u"cShortCircuit", {148}},
    {u"cConstNoType", {149}},
    {u"cBaseAddress", {165}},
    {u"cCompileUnoptimized", {167}},
    {u"cGenericTypeVar", {13}},
    {u"cGenericTypeParam", {166}},
    {u"cTypeChars", {12, 11}},
    {u"cOptionExplicit", {14}},
    {u"cDefaultNaming", {15}},
    {u"cShortName", {16}},
    {u"cExcessScope", {21}},
    {u"cNoScope", {23}},
    {u"cGlobal", {22}},
    {u"cGoto", {17}},
    {u"cNoComments", {20}},
    {u"cByValByRef", {24}},
    {u"cIifSwitchChoose", {61, 62, 63}},
    {u"cPublicVariable", {64}},
    {u"cParameters", {66}},
    {u"cMicrosoftVisualBasicLibrary", {139}},
    {u"cReturnValueDiscarded", {152}},
    {u"cOptionStrict", {133}},
    {u"cOnError", {134}},
    {u"cGlobalVariable", {135}},
    {u"cFixedLengthString", {136}},
    {u"cConstructorMissing", {170}, true},
    {u"cConstructorNotProtected", {171}, true},
    {u"cPrivateConstructor", {172}, true},
    {u"cMyBaseFinalizeMissing", {177}, true},
    {u"cSuppressFinalizeMissing", {176}, true},
    {u"cParentInstantiated", {178, 179}, true},
    {u"cClassLikeInterface", {183}, true},
    {u"cInheritanceLimited", {184}, true},
    {u"cShadows", {185}, true},
    {u"cChildReusesName", {186}, true},
    {u"cMemberScope", {187}, true},
    {u"cProtectedInNotInheritable", {188}, true},
    {u"cInterfaceMissing", {182}, true},
    {u"cInterfaceInstantiated", {180, 181}, true},
    {u"cCyclomaticComplexity", {30}},
    {u"cLOC", {25}},
    {u"cFileLOC", {34}},
    {u"cInformationalComplexity", {29}},
    {u"cInformationalFanInOut", {28}},
    {u"cNestedConditionals", {32}},
    {u"cNestedLoops", {31}},
    {u"cDelayedErrorHandler", {45}},
    {u"cNoErrorHandler", {44}},
    {u"cFormMissingIcon", {46}},
    {u"cFormMissingResize", {47}},
    {u"cFormMissingHelpContextID", {48}},
    {u"cHotkey", {49}},
    {u"cMissingClickEvent", {50}},
    {u"cMissingTimerEvent", {51}},
    {u"cTimerInterval", {59}},
    {u"cMissingErrorEvent", {71}},
    {u"cMissingHotkey", {73}},
    {u"cTabOrder", {74}},
    {u"cMissingDefault", {131}},
    {u"cMissingCancel", {132}},
    {u"cDLLProcedureNotFound", {169}},
    {u"cNamewardenEnabled", {56}},
    {u"cMagicNum", {278, 279, 280, 281}, true},
};

// Check boxes bound to a rule's Flag.
const std::pair<const char16_t*, int32_t> kFlagBoxes[] = {
    {u"cPropertyTotallyDead", 1}, {u"cIgnoreIfCommented", 3}, {u"cAllowSingleCharLocalInts", 16}};

// Text boxes of limits: the limit shown in decimal, saved when the number is above a minimum.
struct LimitBox {
    const char16_t* control;
    int32_t rule;
    bool zeroBelowThree;  // shown empty below 3 and saved as 0 unless its integer part is above 2
};
const LimitBox kLimitBoxes[] = {
    {u"tShortNameLimit", 16, false},
    {u"tNoCommentsLimit", 20, true},
    {u"tCyclomaticComplexity", 30, false},
    {u"tLOC", 25, false},
    {u"tFileLOC", 34, false},
    {u"tInformationalComplexity", 29, false},
    {u"tInformationalFanInOut", 28, false},
    {u"tNestedConditionals", 32, false},
    {u"tNestedLoops", 31, false},
    {u"tDelayedErrorHandlerLimit", 45, true},
    {u"tNoErrorHandlerLimit", 44, true},
};

// Number boxes saved as they stand; the limits of 201 and 210 are clamped by the normalisation.
const std::pair<const char16_t*, int32_t> kNumberBoxes[] = {
    {u"tParametersLimit", 66}, {u"tNoCommentsConsequtiveLimit", 201}, {u"tLineTooLong", 210}};

// Check boxes that are on exactly when a limit is 1.
const std::pair<const char16_t*, int32_t> kLimitOneBoxes[] = {{u"cIgnoreWhenCaseElse", 274},
                                                              {u"cEmptyBlock(1)", 284}};

// The VB.NET upgrade categories 1 to 7 by their check boxes.
const char16_t* const kCategoryBoxes[] = {u"cNonUpgradable",
                                          u"cWorkReqBefore",
                                          u"cCodeFixSuggestedBefore",
                                          u"cFormFixSuggestedBefore",
                                          u"cFixBeforeAfter",
                                          u"cBehaviorChange",
                                          u"cWorkReqAfter"};

const char16_t* const kClearingBoxes[] = {u"cClearReq(8)", u"cClearReq(16)", u"cClearReq(32)",
                                          u"cClearReq(64)"};
constexpr int32_t kClearingBits[] = {8, 16, 32, 64};
const char16_t* const kClearingCombos[] = {u"cboClearReq(0)", u"cboClearReq(1)", u"cboClearReq(2)",
                                           u"cboClearReq(3)"};

// A text box's number as the form reads it: text that is no number reads as 0.
double NumberOf(std::u16string_view text) {
    try {
        return VBBuiltins::Val(text);
    } catch (...) {
        InternalError::PassOver("FilterEditorBinding.NumberOf");
        return 0;
    }
}

int32_t ToLimit(double value) {
    const double rounded = std::nearbyint(value);
    if (rounded > INT32_MAX) return INT32_MAX;
    if (rounded < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

}  // namespace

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
    check(u"cIgnoreExposed", L(1) == 1);
    for (const NamedBox& box : kNamedBoxes) {
        bool on = E(box.rules[0]);
        if (box.shownFromAny)
            for (const int32_t kind : box.rules) on = on || (kind != 0 && E(kind));
        check(box.control, on);
    }
    for (const auto& [control, kind] : kFlagBoxes)
        check(control, filter.Rules[static_cast<size_t>(kind)].Flag);
    for (const LimitBox& box : kLimitBoxes)
        frm.SetText(box.control, box.zeroBelowThree && L(box.rule) < 3 ? u"" : TextView::Number(L(box.rule)));
    frm.SetValue(u"tParametersLimit", L(66) < 1 ? 5 : L(66));
    frm.SetValue(u"tNoCommentsConsequtiveLimit", L(201));
    frm.SetValue(u"tLineTooLong", L(210));
    for (const auto& [control, kind] : kLimitOneBoxes) check(control, L(kind) == 1);
    check(u"cIgnoreSubsByrefOut", L(197) != 0);
    for (size_t i = 0; i < std::size(kClearingBoxes); ++i)
        check(kClearingBoxes[i], (L(124) & kClearingBits[i]) != 0);
    for (int32_t i = 0; i < 4; ++i) {
        const char16_t* combo = kClearingCombos[i];
        frm.SetListIndex(combo, E(124 + i) ? frm.FindItemData(combo, L(124 + i) & 7) : 0);
    }
    frm.SetListIndex(u"cboFinalize", E(173) ? 2 : E(175) ? 1 : E(174) ? 0 : 3);
    for (int32_t category = 1; category <= 7; ++category) {
        bool on = false;
        for (int32_t kind = 1; kind <= kFilterRuleSlots && !on; ++kind)
            on = GetType(kind) == static_cast<int32_t>(ProblemType::VBNETCompatibility) &&
                 GetVBNETProblemType(kind, false) == category && E(kind);
        check(kCategoryBoxes[category - 1], on);
    }
    for (const auto& box : frm.TaggedBoxes())
        if (box.rule >= 1 && box.rule <= kFilterRuleSlots) check(box.control, E(box.rule));
}

int32_t Problems::FilterSave(FilterEditorForm& frm, int32_t filterNr) {
    if (filterNr == -1) {
        ProblemFilter fresh;
        fresh.Key = NewUserFilterKey();
        filters_.push_back(std::move(fresh));
        filterNr = FilterCount();
    }
    if (filterNr < 1 || filterNr > FilterCount()) return 0;
    ProblemFilter& filter = filters_[static_cast<size_t>(filterNr)];
    auto rule = [&](int32_t kind) -> ProblemFilterRule& { return filter.Rules[static_cast<size_t>(kind)]; };
    auto checked = [&](std::u16string_view control) { return frm.Value(control) != 0; };
    auto exactly = [&](std::u16string_view control) { return frm.Value(control) == 1; };

    filter.Name = frm.Text(u"tFilterName");
    SetDeadCodeLimits(filter, exactly(u"cIgnoreExposed") ? 1 : 0);
    for (const NamedBox& box : kNamedBoxes) {
        const bool on = box.exactlyChecked ? exactly(box.control) : checked(box.control);
        for (const int32_t kind : box.rules)
            if (kind != 0) rule(kind).Enabled = on;
    }
    // Rules without a box of their own follow the rule they go with.
    rule(251).Enabled = rule(6).Enabled;
    rule(256).Enabled = rule(191).Enabled;
    rule(257).Enabled = rule(193).Enabled;
    for (const auto& [control, kind] : kFlagBoxes) rule(kind).Flag = checked(control);
    for (const LimitBox& box : kLimitBoxes) {
        const double number = NumberOf(frm.Text(box.control));
        if (box.zeroBelowThree)
            rule(box.rule).Limit = std::floor(number) > 2 ? ToLimit(number) : 0;
        else if (number >= 1 || (box.rule != 16 && number > 0))
            rule(box.rule).Limit = ToLimit(number);
    }
    for (const auto& [control, kind] : kNumberBoxes) rule(kind).Limit = frm.Value(control);
    for (const auto& [control, kind] : kLimitOneBoxes) rule(kind).Limit = exactly(control) ? 1 : 0;
    rule(197).Limit = frm.Value(u"cIgnoreSubsByrefOut");
    // A box that is not clear counts its bit once, whether checked or grey.
    int32_t classBits = 0;
    for (size_t i = 0; i < std::size(kClearingBoxes); ++i)
        if (checked(kClearingBoxes[i])) classBits += kClearingBits[i];
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t requirement = frm.SelectedItemData(kClearingCombos[i]);
        rule(124 + i).Enabled = requirement > 0;
        rule(124 + i).Limit = classBits + requirement;
    }
    rule(173).Enabled = rule(174).Enabled = rule(175).Enabled = false;
    switch (frm.ListIndex(u"cboFinalize")) {
        case 0:
            rule(174).Enabled = true;
            break;
        case 1:
            rule(175).Enabled = true;
            break;
        case 2:
            rule(173).Enabled = true;
            break;
        default:
            break;
    }
    for (int32_t kind = 1; kind <= kFilterRuleSlots; ++kind) {
        if (GetType(kind) != static_cast<int32_t>(ProblemType::VBNETCompatibility)) continue;
        const int32_t category = GetVBNETProblemType(kind, false);
        if (category >= 1 && category <= 7) rule(kind).Enabled = checked(kCategoryBoxes[category - 1]);
    }
    for (const auto& box : frm.TaggedBoxes())
        if (box.rule >= 1 && box.rule <= kFilterRuleSlots) rule(box.rule).Enabled = checked(box.control);
    rule(252).Enabled = rule(192).Enabled;
    rule(308).Enabled = rule(275).Enabled;
    NormalizeFilter(filterNr);
    WriteFilterSettings(filter);
    return filterNr;
}

}  // namespace codrovan
