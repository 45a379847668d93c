#pragma once
// The HTML report settings (section "Options\HTML") and the style sheet built from them.
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/formats/StyleSheetSettings.h"

namespace codrovan::HTMLCSS {

inline constexpr std::u16string_view kSection = u"Options\\HTML";

// The stored settings with their defaults (FontSize brought into 2 to 20, Style and CSSType into
// 0 to 2), CSSText filled by BuildStyleSheet.
StyleSheetSettings LoadSettings();
// Writes Style, EmbedFilename, LinkFilename, CSSType, FontFixed, FontNormal and FontSize.
void SaveSettings(const StyleSheetSettings& Settings);
// The template of Style (Normal for a style outside 0 to 2) with "##APP##" replaced by the
// program's name and version and the font and size placeholders filled.
std::u16string BuildStyleSheet(const StyleSheetSettings& Settings);
// Replaces each placeholder, and the template's default value behind it up to the ";" of its
// declaration, by the value (the ";" stays). Without a ";" on its line the rest of the line is
// replaced by the value and ";".
void ReplacePlaceholder(std::u16string& StyleSheet, std::u16string_view Placeholder,
                        std::u16string_view Value);

// The bytes of a built-in template (0 Monochrome, 1 Normal, 2 Colorful; empty for others), lines
// ending with CR LF. Authored in devices/formats/data/css/.
std::string_view BuiltInTemplate(int32_t style);

}  // namespace codrovan::HTMLCSS
