#pragma once
// The numbers of the rules that the analysis raises problems for, one name each, after the rule
// table's names; the problem store knows a rule by its number only.
#include <cstdint>

namespace codrovan::Rules {

inline constexpr int32_t ShortName = 16;                   // "Short name"
inline constexpr int32_t GoToStatement = 17;               // "GoTo statement found"
inline constexpr int32_t GoSubStatement = 18;              // "GoSub statement found"
inline constexpr int32_t ExcessScope = 21;                 // "Excess scope"
inline constexpr int32_t Namewarden = 56;                  // "Namewarden"
inline constexpr int32_t TextComparison = 60;              // "Text comparison used"
inline constexpr int32_t RandomFileAccess = 68;            // "Use Binary instead of Random file access"
inline constexpr int32_t LenFasterThanEmptyString = 69;    // "Len/LenB is faster than = "" or <> """
inline constexpr int32_t EmptyStringLiteral = 70;          // "Literal "" found"
inline constexpr int32_t ArrayBaseNotZero = 76;            // "Array must start at 0 in VB.NET"
inline constexpr int32_t CompoundOperator = 142;           // "Use compound operator"
inline constexpr int32_t GenericParameterType = 166;       // "Parameter with generic type"
inline constexpr int32_t HardCodedPath = 205;              // "Hard-coded path found"
inline constexpr int32_t FileNotUpToDate = 218;            // "File not up-to-date, rebuild project"
inline constexpr int32_t CommentDirectiveSyntax = 220;     // "Comment directive syntax error"
inline constexpr int32_t DeadParameter = 246;              // "Dead parameter"
inline constexpr int32_t UndefinedCompilerConstant = 310;  // "Undefined compiler constant"
inline constexpr int32_t DeadCompilerConstant = 311;       // "Dead compiler constant"
inline constexpr int32_t DefTypeStatement = 314;           // "DefType statement found"
inline constexpr int32_t OnLocalErrorStatement = 315;      // "On Local Error statement found"
inline constexpr int32_t RemComment = 316;                 // "Rem comment found"

}  // namespace codrovan::Rules
