#pragma once
// The dead tests of a liveness state: the number 0 to 56 that dead-code detection gives every
// procedure, identifier, record, record entry, logical module and file. They sit below the
// analysis so that statistics, reports and problem rules can ask them without the detection;
// display texts and the queries over the tables stay with the detection (passes/deadcode/DeadCode.h).
#include <cstdint>

namespace codrovan::DeadCode {

// The names of the states, for the passes that give them and the stages that read them.
namespace States {

enum : int32_t {
    kNotJudged = 0,
    kDeclarations = 1,
    kLive = 2,
    kDead = 3,
    kImplementsInterface = 4,
    kUsedByDirective = 5,
    kLiveThroughDirective = 6,
    kUserControlProperty = 7,
    kDefaultMember = 8,
    kRunBySystem = 9,
    kLibraryItem = 10,
    kAttributeClassMember = 12,
    kExtensionOfUnknownType = 13,
    kDeadButExposed = 14,
    kHandlerOfOutsideEvent = 15,
    kKeyPreviewOff = 16,
    kStructureFinalize = 17,
    kOverridesOutside = 18,
    kDeadOverload = 19,
    kCallersAllDead = 21,
    kMayExecuteCallersDead = 22,
    kMayExecute = 23,
    kEventNotRaised = 24,
    kImplementedNotExecuted = 25,
    kWrittenOnly = 26,
    kWrittenOnlyExposed = 27,
    kReadOnly = 28,
    kReadOnlyExposed = 29,
    kNoValueGiven = 30,
    kNoValueGivenExposed = 31,
    kUsersDead = 32,
    kUsersDeadExposed = 33,
    kReadersDead = 34,
    kReadersDeadExposed = 35,
    kWritersDead = 36,
    kWritersDeadExposed = 37,
    kNotWrittenReadersDead = 38,
    kNotWrittenReadersDeadExposed = 39,
    kNotReadWritersDead = 40,
    kNotReadWritersDeadExposed = 41,
    kUnusedEventParameter = 42,
    kUnusedImplementsParameter = 43,
    kUnusedOverridesParameter = 44,
    kUnusedCallbackParameter = 45,
    kProcedureEmpty = 46,
    kWithObjectField = 47,
    kRequiredByAPI = 48,
    kImplementedNotUsed = 49,
    kImplementedNotUsedExposed = 50,
    kNotImplemented = 51,
    kNotImplementedExposed = 52,
    kNotInherited = 53,
    kNotInheritedExposed = 54,
    kNotInstantiated = 55,
    kNotInstantiatedExposed = 56,
};

}  // namespace States

inline constexpr int32_t kMaxLivenessState = States::kNotInstantiatedExposed;
// Live: run by the system (start-up code, constructors, handlers the runtime calls).
inline constexpr int32_t kLiveRunBySystem = States::kRunBySystem;

// Dead at all. States that only an unused signature makes dead (24, 42 to 46) count as dead only
// when `signatureUseIsLive` is False.
bool IsDead(int32_t state, bool signatureUseIsLive);
// As IsDead, but the exposed forms (dead unless something outside the project uses them) are live.
bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive);
// As IsDead, but an element whose users, readers or writers alone are dead (32 to 37) is live.
bool IsDeadItself(int32_t state, bool signatureUseIsLive);

}  // namespace codrovan::DeadCode
