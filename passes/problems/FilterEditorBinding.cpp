// The filter editor binding: moving one filter's switches, limits and flags to the editor's
// controls and back. Most check boxes are bound by their tag to one rule; the controls below are
// bound by name, some of them to several rules at once, and a few rules follow other rules.
#include <array>
#include <climits>
#include <cmath>
#include <exception>

#include "passes/problems/Problems.h"
#include "platform/InternalError.h"
#include "tables/rules/RuleNumbers.h"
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
    {u"cNoType", {Rules::VariableMissingType, Rules::FunctionMissingType}},
    {u"cProcDead", {Rules::DeadProcedure}},
    {u"cProcCalledByDead", {Rules::DeadProcedureCallersDead}},
    {u"cVarDead", {Rules::DeadVariable}},
    {u"cDeadParam", {Rules::DeadParameter, Rules::ByValParameterNotRead}, false, true},
    {u"cVarAssignedOnly", {Rules::VariableWrittenNotRead}},
    {u"cVarUsersDead", {Rules::VariableUsersDead, Rules::VariableReadersDead, Rules::VariableWritersDead}},
    {u"cFileUnused", {Rules::UnusedFile}},
    {u"cEventNotRaised", {Rules::EventNotRaised}},
    {u"cReturnValueDead", {Rules::DeadReturnValue}},
    {u"cInterfaceDead", {Rules::DeadInterface}},
    {u"cImplementedInterfaceNotUsed", {Rules::ImplementedInterfaceNotUsed}},
    {u"cInterfaceNotImplemented", {Rules::InterfaceNotImplemented}},
    {u"cClassDead", {Rules::DeadClass}},
    {u"cClassNotInherited", {Rules::ClassNotInherited}},
    {u"cClassNotInstantiated", {Rules::ClassNotInstantiated}},
    {u"cStructureDead", {Rules::DeadStructure}},
    {u"cModuleDead", {Rules::DeadModule}},
    {u"cControlNotVisible", {Rules::ControlNotVisible}},
    {u"cControlOutsideVisibleArea", {Rules::ControlOutsideVisibleArea}},
    {u"cControlNotEnabled", {Rules::ControlNotEnabled}},
    {u"cTypeFieldDead", {Rules::DeadTypeField}},
    {u"cTypeFieldWrittenOnly", {Rules::TypeFieldWrittenNotRead}},
    {u"cTypeFieldNotWritten", {Rules::TypeFieldReadNotWritten}},
    {u"cTypeFieldUsersDead",
     {Rules::TypeFieldUsersDead, Rules::TypeUsersDead, Rules::TypeFieldReadersDead,
      Rules::TypeFieldWritersDead}},
    {u"cProcNoCode", {Rules::EmptyProcedureOrModule}},
    {u"cMissingDollar", {Rules::DollarWouldIncreasePerformance}},
    {u"cTextCompare", {Rules::TextComparison}},
    {u"cPictureBox", {Rules::ConsiderImageControl}},
    {u"cRandomAccess", {Rules::RandomFileAccess}},
    {u"cEmptyStringCompare", {Rules::LenFasterThanEmptyString}},
    {u"cEmptyStringLiteral", {Rules::EmptyStringLiteral}},
    {u"cAsNew", {Rules::AsNewObjectVariable}},
    {u"cMultiDim", {Rules::MultiDimensionalArray}},
    {u"cSeal", {Rules::SealForLessOverhead}},
    {u"cCompound", {Rules::CompoundOperator}},
    {u"cCType", {Rules::CTypeSlowerThanDirectCast}},
    {u"cAscChr", {Rules::UnicodeFunctionFaster, Rules::ConstantAvailable}},
    {u"cShortCircuit", {Rules::ShortCircuitLogic}},
    {u"cConstNoType", {Rules::ConstantMissingType}},
    {u"cBaseAddress", {Rules::BaseAddressUnoptimal}},
    {u"cCompileUnoptimized", {Rules::CompilationUnoptimized}},
    {u"cGenericTypeVar", {Rules::GenericVariableType}},
    {u"cGenericTypeParam", {Rules::GenericParameterType}},
    {u"cTypeChars", {Rules::VariableWithTypeCharacter, Rules::FunctionWithTypeCharacter}},
    {u"cOptionExplicit", {Rules::OptionExplicitOff}},
    {u"cDefaultNaming", {Rules::DefaultName}},
    {u"cShortName", {Rules::ShortName}},
    {u"cExcessScope", {Rules::ExcessScope}},
    {u"cNoScope", {Rules::ScopeDeclarationMissing}},
    {u"cGlobal", {Rules::GlobalFound}},
    {u"cGoto", {Rules::GoToStatement}},
    {u"cNoComments", {Rules::UncommentedProcedure}},
    {u"cByValByRef", {Rules::ByValByRefMissing}},
    {u"cIifSwitchChoose", {Rules::IIfFunction, Rules::SwitchFunction, Rules::ChooseFunction}},
    {u"cPublicVariable", {Rules::EncapsulateVariable}},
    {u"cParameters", {Rules::TooManyParameters}},
    {u"cMicrosoftVisualBasicLibrary", {Rules::CompatibilityImported}},
    {u"cReturnValueDiscarded", {Rules::ReturnValueDiscarded}},
    {u"cOptionStrict", {Rules::OptionStrictMissing}},
    {u"cOnError", {Rules::OnErrorStyleUsed}},
    {u"cGlobalVariable", {Rules::GlobalVariable}},
    {u"cFixedLengthString", {Rules::FixedLengthString}},
    {u"cConstructorMissing", {Rules::ConstructorMissing}, true},
    {u"cConstructorNotProtected", {Rules::ProtectedConstructorExpected}, true},
    {u"cPrivateConstructor", {Rules::PrivateConstructorExpected}, true},
    {u"cMyBaseFinalizeMissing", {Rules::FinalizeMissingMyBaseFinalize}, true},
    {u"cSuppressFinalizeMissing", {Rules::SuppressFinalizeMissing}, true},
    {u"cParentInstantiated", {Rules::ParentClassInstantiated, Rules::ParentClassRequiresMustInherit}, true},
    {u"cClassLikeInterface", {Rules::ClassLooksLikeInterface}, true},
    {u"cInheritanceLimited", {Rules::InheritanceLimited}, true},
    {u"cShadows", {Rules::ShadowsKeyword}, true},
    {u"cChildReusesName", {Rules::ChildReusesAncestorMemberName}, true},
    {u"cMemberScope", {Rules::MemberScopeExceedsContainer}, true},
    {u"cProtectedInNotInheritable", {Rules::ProtectedInNotInheritableClass}, true},
    {u"cInterfaceMissing", {Rules::InterfaceMembersMissing}, true},
    {u"cInterfaceInstantiated", {Rules::InterfaceClassInstantiated, Rules::InterfaceClassContainsCode}, true},
    {u"cCyclomaticComplexity", {Rules::CyclomaticComplexityExceedsLimit}},
    {u"cLOC", {Rules::ProcedureLinesExceedLimit}},
    {u"cFileLOC", {Rules::FileLinesExceedLimit}},
    {u"cInformationalComplexity", {Rules::InformationalComplexityExceedsLimit}},
    {u"cInformationalFanInOut", {Rules::FanInFanOutExceedsLimit}},
    {u"cNestedConditionals", {Rules::ConditionalsNestedTooDeeply}},
    {u"cNestedLoops", {Rules::LoopsNestedTooDeeply}},
    {u"cDelayedErrorHandler", {Rules::DelayedErrorHandling}},
    {u"cNoErrorHandler", {Rules::ErrorHandlerMissing}},
    {u"cFormMissingIcon", {Rules::FormMissingIcon}},
    {u"cFormMissingResize", {Rules::ResizableFormMissingResize}},
    {u"cFormMissingHelpContextID", {Rules::FormMissingHelpContextID}},
    {u"cHotkey", {Rules::HotkeyConflict}},
    {u"cMissingClickEvent", {Rules::ClickEventMissing}},
    {u"cMissingTimerEvent", {Rules::TimerEventMissing}},
    {u"cTimerInterval", {Rules::TimerIntervalBelow55}},
    {u"cMissingErrorEvent", {Rules::ErrorEventMissing}},
    {u"cMissingHotkey", {Rules::HotkeyMissing}},
    {u"cTabOrder", {Rules::TwistedTabOrder}},
    {u"cMissingDefault", {Rules::DefaultButtonMissing}},
    {u"cMissingCancel", {Rules::CancelButtonMissing}},
    {u"cDLLProcedureNotFound", {Rules::ProcedureNotFoundInLibrary}},
    {u"cNamewardenEnabled", {Rules::Namewarden}},
    {u"cMagicNum",
     {Rules::MagicNumber, Rules::MagicDecimalNumber, Rules::MagicHexNumber, Rules::MagicOctalNumber},
     true},
};

// Check boxes bound to a rule's Flag.
const std::pair<const char16_t*, int32_t> kFlagBoxes[] = {
    {u"cPropertyTotallyDead", Rules::DeadProcedure},
    {u"cIgnoreIfCommented", Rules::EmptyProcedureOrModule},
    {u"cAllowSingleCharLocalInts", Rules::ShortName}};

// Text boxes of limits: the limit shown in decimal, saved when the number is above a minimum.
struct LimitBox {
    const char16_t* control;
    int32_t rule;
    bool zeroBelowThree;  // shown empty below 3 and saved as 0 unless its integer part is above 2
};
const LimitBox kLimitBoxes[] = {
    {u"tShortNameLimit", Rules::ShortName, false},
    {u"tNoCommentsLimit", Rules::UncommentedProcedure, true},
    {u"tCyclomaticComplexity", Rules::CyclomaticComplexityExceedsLimit, false},
    {u"tLOC", Rules::ProcedureLinesExceedLimit, false},
    {u"tFileLOC", Rules::FileLinesExceedLimit, false},
    {u"tInformationalComplexity", Rules::InformationalComplexityExceedsLimit, false},
    {u"tInformationalFanInOut", Rules::FanInFanOutExceedsLimit, false},
    {u"tNestedConditionals", Rules::ConditionalsNestedTooDeeply, false},
    {u"tNestedLoops", Rules::LoopsNestedTooDeeply, false},
    {u"tDelayedErrorHandlerLimit", Rules::DelayedErrorHandling, true},
    {u"tNoErrorHandlerLimit", Rules::ErrorHandlerMissing, true},
};

// Number boxes saved as they stand; the limits of 201 and 210 are clamped by the normalisation.
const std::pair<const char16_t*, int32_t> kNumberBoxes[] = {
    {u"tParametersLimit", Rules::TooManyParameters},
    {u"tNoCommentsConsequtiveLimit", Rules::TooManyUncommentedLines},
    {u"tLineTooLong", Rules::LineTooLong}};

// Check boxes that are on exactly when a limit is 1.
const std::pair<const char16_t*, int32_t> kLimitOneBoxes[] = {
    {u"cIgnoreWhenCaseElse", Rules::CaseBranchesMissingForEnum}, {u"cEmptyBlock(1)", Rules::EmptyBlock}};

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
    check(u"cIgnoreExposed", L(Rules::DeadProcedure) == 1);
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
    frm.SetValue(u"tParametersLimit", L(Rules::TooManyParameters) < 1 ? 5 : L(Rules::TooManyParameters));
    frm.SetValue(u"tNoCommentsConsequtiveLimit", L(Rules::TooManyUncommentedLines));
    frm.SetValue(u"tLineTooLong", L(Rules::LineTooLong));
    for (const auto& [control, kind] : kLimitOneBoxes) check(control, L(kind) == 1);
    check(u"cIgnoreSubsByrefOut", L(Rules::ByRefParameterReturnsValue) != 0);
    for (size_t i = 0; i < std::size(kClearingBoxes); ++i)
        check(kClearingBoxes[i], (L(Rules::VariableClearingViolation) & kClearingBits[i]) != 0);
    for (int32_t i = 0; i < 4; ++i) {
        const char16_t* combo = kClearingCombos[i];
        frm.SetListIndex(combo, E(124 + i) ? frm.FindItemData(combo, L(124 + i) & 7) : 0);
    }
    frm.SetListIndex(u"cboFinalize", E(Rules::FinalizeMissing)             ? 2
                                     : E(Rules::IDisposableNotImplemented) ? 1
                                     : E(Rules::FinalizeFound)             ? 0
                                                                           : 3);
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
    rule(Rules::VariableNotReadWritersDead).Enabled = rule(Rules::VariableWrittenNotRead).Enabled;
    rule(Rules::TypeFieldNotReadWritersDead).Enabled = rule(Rules::TypeFieldWrittenNotRead).Enabled;
    rule(Rules::TypeFieldNotWrittenReadersDead).Enabled = rule(Rules::TypeFieldReadNotWritten).Enabled;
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
    rule(Rules::ByRefParameterReturnsValue).Limit = frm.Value(u"cIgnoreSubsByrefOut");
    // A box that is not clear counts its bit once, whether checked or grey.
    int32_t classBits = 0;
    for (size_t i = 0; i < std::size(kClearingBoxes); ++i)
        if (checked(kClearingBoxes[i])) classBits += kClearingBits[i];
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t requirement = frm.SelectedItemData(kClearingCombos[i]);
        rule(124 + i).Enabled = requirement > 0;
        rule(124 + i).Limit = classBits + requirement;
    }
    rule(Rules::FinalizeMissing).Enabled = rule(Rules::FinalizeFound).Enabled =
        rule(Rules::IDisposableNotImplemented).Enabled = false;
    switch (frm.ListIndex(u"cboFinalize")) {
        case 0:
            rule(Rules::FinalizeFound).Enabled = true;
            break;
        case 1:
            rule(Rules::IDisposableNotImplemented).Enabled = true;
            break;
        case 2:
            rule(Rules::FinalizeMissing).Enabled = true;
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
    rule(Rules::VariableNotWrittenReadersDead).Enabled = rule(Rules::VariableReadNotWritten).Enabled;
    rule(Rules::ConditionAlwaysAtRunTime).Enabled = rule(Rules::ConditionAlwaysTrueOrFalse).Enabled;
    NormalizeFilter(filterNr);
    WriteFilterSettings(filter);
    return filterNr;
}

}  // namespace codrovan
