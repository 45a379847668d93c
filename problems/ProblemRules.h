/*
 * Gives analysis code compile-time names for the kind numbers that ProblemStore::Add and the
 * store's rule queries take. The store knows a rule by its number only, so a changed value here
 * silently points at another rule. The same numbers stand in RuleNumbers.h, and both must agree;
 * values stay within 1 to kMaxProblemKind (321).
 */
#pragma once
// Rule numbers of the problems the analysis passes add, by name. Each pass adds its rules here.
#include <cstdint>

namespace codrovan::ProblemRules {

// Line and comment statistics of the phase-2 line walk.
inline constexpr int32_t kTooManyUncommentedLines = 201;
inline constexpr int32_t kTrailingComment = 209;
inline constexpr int32_t kLineTooLong = 210;
inline constexpr int32_t kConditionalBlockExcluded = 307;

// Statements and keywords.
inline constexpr int32_t kStopStatement = 42;
inline constexpr int32_t kDollarWouldIncreasePerformance = 52;
inline constexpr int32_t kFixedFileNumber = 53;
inline constexpr int32_t kMultipleStatementsOnLine = 54;
inline constexpr int32_t kCallStatement = 58;
inline constexpr int32_t kTextComparison = 60;
inline constexpr int32_t kIIfFunction = 61;
inline constexpr int32_t kSwitchFunction = 62;
inline constexpr int32_t kChooseFunction = 63;
// Rules::RandomFileAccess is this same rule 68 under another name.
inline constexpr int32_t kBinaryInsteadOfRandom = 68;
inline constexpr int32_t kDDEUnsupported = 83;
inline constexpr int32_t kByValByRefInAPICalls = 88;
inline constexpr int32_t kDoEventsReturnsNoValue = 90;
inline constexpr int32_t kScaleModeTwips = 99;
// Not the rule for intervals below 55 ms, which is number 59 in RuleNumbers.h.
inline constexpr int32_t kTimerInterval = 102;
inline constexpr int32_t kUnavailableInVBNet = 105;
inline constexpr int32_t kDragAndDropRewrite = 109;
inline constexpr int32_t kEventLogModel = 114;
inline constexpr int32_t kOLEAutomationUnavailable = 117;
inline constexpr int32_t kStringByteFunctions = 123;
inline constexpr int32_t kCTypeSlowerThanDirectCast = 143;
inline constexpr int32_t kShortCircuitLogic = 148;
inline constexpr int32_t kVariableDeclaredInCode = 150;
inline constexpr int32_t kShadowsKeyword = 185;
// Constants have this number of their own; variables declared in code are rule 150.
inline constexpr int32_t kConstantDeclaredInCode = 202;
inline constexpr int32_t kCVDate = 245;
inline constexpr int32_t kLetStatement = 313;

}  // namespace codrovan::ProblemRules
