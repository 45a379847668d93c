#pragma once
// Windows API functions that hand out handles the program must free, and those that free them.
// Declares and DLL imports of the analysed code that match the table get a handle functionality
// code in their Proc record (field HandleKind): bits 0-7 the handle kind, 0x100 the function returns
// a handle of that kind, 0x200 it releases one (both: it releases one handle and returns another,
// as closing a metafile DC returns the metafile and a reallocation frees the old block). Phase 2
// turns those codes into "Write handle" and "Release" references; after it, each variable learns
// the kind of handle it holds and releases that cannot free it become plain reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::APIHandles {

inline constexpr int32_t kReturnsHandle = 0x100;
inline constexpr int32_t kReleasesHandle = 0x200;
// The handle kind "any": a release of it frees every kind.
inline constexpr int32_t kAnyKind = 22;
// A variable that was given handles of different kinds.
inline constexpr int32_t kMixedKinds = -1;

// One entry of the table: a library's base name in lower case and its functions in lower case.
struct HandleEntry {
    int32_t Code = 0;
    std::u16string Library;
    std::vector<std::u16string> Functions;
};

// The built-in table text (passes/findings/data/APIHandles.txt).
std::string_view Resource();
// The table in its order; the entries that return a handle carry the bit 0x100.
std::vector<HandleEntry> BuildHandleTable();
// The name users see for a handle kind 0 to 22; empty for any other number.
std::u16string KindName(int32_t kind);

// Between the phases: sets the code of every Declare and DLL import whose library and function
// (its alias when it has one) the table names.
void SetProcFunctionality();
// Whether a release of releaseKind frees a handle of handleKind.
bool ReleaseFitsHandle(int32_t releaseKind, int32_t handleKind);
// After dead-code detection: the handle kind of every variable written from a handle function, and
// the releases that do not fit it turned into reads.
void MatchHandleReleases();
// The sentence for a procedure's code ("Return common Device Context handle"); empty for code 0.
std::u16string GetProcFunctionalityText(int32_t procNr);

}  // namespace codrovan::APIHandles
