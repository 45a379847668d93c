#pragma once
// Liveness states of procedures, identifiers, records, record entries, logical modules and
// files, their display texts and the three dead tests that reports, views and problem rules
// apply to them. A state is a number 0 to 56; the functions hold no data of their own.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::DeadCode {

inline constexpr int32_t kMaxLivenessState = 56;
// Live: run by the system (start-up code, constructors, handlers the runtime calls).
inline constexpr int32_t kLiveRunBySystem = 9;

// How far the analysis has come: `AnalysisPhase` (0 phase 1 running, 1 phase 1 done, 2 complete)
// and whether an analysis is running now.
struct AnalysisProgress {
    int32_t analysisPhase = 0;
    bool analysisRunning = false;
};

// Display text of a state. Before the analysis is complete: "Wait..." while one runs, else empty.
// Afterwards the state's own text, or `liveText` for the states shown as live.
std::u16string DeadnessText(int32_t state, std::u16string_view liveText, AnalysisProgress progress);

// Dead at all. States that only an unused signature makes dead (24, 42 to 46) count as dead only
// when `signatureUseIsLive` is False.
bool IsDead(int32_t state, bool signatureUseIsLive);
// As IsDead, but the exposed forms (dead unless something outside the project uses them) are live.
bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive);
// As IsDead, but an element whose users, readers or writers alone are dead (32 to 37) is live.
bool IsDeadItself(int32_t state, bool signatureUseIsLive);

}  // namespace codrovan::DeadCode
