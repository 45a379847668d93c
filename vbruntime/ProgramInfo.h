#pragma once
// What the program says about itself: its title, version and the version information shown in
// the about box and written to the settings at every start.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace codrovan::ProgramInfo {

// A text joined from parts when the program is compiled, so that the version is written once.
template <std::size_t N>
struct JoinedText {
    char16_t Chars[N] = {};
    constexpr JoinedText(std::initializer_list<std::u16string_view> parts) {
        std::size_t at = 0;
        for (std::u16string_view part : parts)
            for (char16_t c : part) Chars[at++] = c;
    }
    constexpr std::u16string_view View() const { return {Chars, N}; }
};

inline constexpr std::u16string_view kTitle = u"Codrovan";
// The version as users see it, and the number the version history keeps it under.
inline constexpr std::u16string_view kVersion = u"10.3.02";
inline constexpr int kVersionMajor = 10, kVersionMinor = 3, kVersionRevision = 2;
inline constexpr std::int16_t kVersionID = 210;
// "Codrovan v10.3.02": the title of messages that name the version.
inline constexpr JoinedText<kTitle.size() + 2 + kVersion.size()> kTitleWithVersionText{kTitle, u" v",
                                                                                       kVersion};
inline constexpr std::u16string_view kTitleWithVersion = kTitleWithVersionText.View();
static_assert(kTitleWithVersion == u"Codrovan v10.3.02");

inline constexpr std::u16string_view kMakerName = u"Zuzavezo";
inline constexpr std::u16string_view kCopyright = u"Copyright \u00A9 1998-2026 Zuzavezo";
inline constexpr std::u16string_view kWebAddress = u"https://www.codrovan.example/";
inline constexpr std::u16string_view kEmailAddress = u"support@codrovan.example";

}  // namespace codrovan::ProgramInfo
