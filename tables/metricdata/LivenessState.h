#pragma once
// The dead tests of a liveness state: the number 0 to 56 that dead-code detection gives every
// procedure, identifier, record, record entry, logical module and file. They sit below the
// analysis so that statistics, reports and problem rules can ask them without the detection;
// display texts and the queries over the tables stay with the detection (passes/deadcode/DeadCode.h).
#include <cstdint>

namespace codrovan::DeadCode {

inline constexpr int32_t kMaxLivenessState = 56;
// Live: run by the system (start-up code, constructors, handlers the runtime calls).
inline constexpr int32_t kLiveRunBySystem = 9;

// Dead at all. States that only an unused signature makes dead (24, 42 to 46) count as dead only
// when `signatureUseIsLive` is False.
bool IsDead(int32_t state, bool signatureUseIsLive);
// As IsDead, but the exposed forms (dead unless something outside the project uses them) are live.
bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive);
// As IsDead, but an element whose users, readers or writers alone are dead (32 to 37) is live.
bool IsDeadItself(int32_t state, bool signatureUseIsLive);

}  // namespace codrovan::DeadCode
