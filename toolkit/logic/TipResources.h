#pragma once
// The string resources of the tip of the day, in the numbering the tip window reads: tip n has its
// text at 19990 + 10 n, an optional help topic at 19991 + 10 n, an optional web link at
// 19992 + 10 n and an optional document file (relative to the program's folder) at 19993 + 10 n.
// 19998 holds the prefix of help topics inside the help file, 19999 the online copy of the help.
#include <cstdint>
#include <optional>
#include <string>

namespace codrovan::TipResources {

inline constexpr int32_t kTipCount = 43;
inline constexpr int32_t kHelpPrefix = 19998;
inline constexpr int32_t kOnlineHelp = 19999;

inline constexpr int32_t TextId(int32_t tip) {
    return 19990 + 10 * tip;
}

// The resource text; nothing when the program has no such resource.
std::optional<std::u16string> LoadResString(int32_t id);

}  // namespace codrovan::TipResources
