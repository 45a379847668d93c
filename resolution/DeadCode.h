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

// What the question "which projects include a file without using it" reads of the analysis tables.
class DeadCodeTables {
  public:
    virtual ~DeadCodeTables() = default;

    virtual int32_t FileKind(int32_t fileNr) const = 0;
    virtual int32_t FileVBVersion(int32_t fileNr) const = 0;
    virtual bool IsInVBADazavaz(int32_t fileNr) const = 0;
    virtual bool IsVBRuntimeFile(int32_t fileNr) const = 0;
    // The file was read as a COM type library.
    virtual bool TypeLibRead(int32_t fileNr) const = 0;
    // The file's code was parsed and it is no binary file.
    virtual bool IsParsedSource(int32_t fileNr) const = 0;
    virtual int32_t DazavazCount() const = 0;
    virtual bool IsInDazavaz(int32_t fileNr, int32_t projNr) const = 0;
    virtual int32_t DazavazFileNr(int32_t projNr) const = 0;
    // The number of files of the project that depend on the file.
    virtual int32_t CountDependentsInDazavaz(int32_t fileNr, int32_t projNr) const = 0;
    virtual std::u16string DazavazName(int32_t projNr) const = 0;
};

// The names of the projects that include the file without using it, joined by ", " in project
// order; empty when there is none or the question does not apply to the file.
std::u16string GetDazavazsNotUsingFile(const DeadCodeTables& tables, int32_t fileNr);

}  // namespace codrovan::DeadCode
