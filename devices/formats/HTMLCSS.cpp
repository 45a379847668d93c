/*
 * Reads and writes the HTML report options in the stored profile and turns a set of them into
 * finished CSS text. Loading ends by building the sheet from the values just read, so a caller
 * gets settings and matching text together. Building starts from a built-in template and fills its
 * markers in turn. It uses only the argument it is given, so it also works for choices that were
 * not saved.
 */
#include "devices/formats/HTMLCSS.h"

#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::HTMLCSS {

StyleSheetSettings LoadSettings() {
    StyleSheetSettings s;
    s.FontNormal = PROFILE32::ReadSetting(kSection, u"FontNormal", s.FontNormal);
    s.FontFixed = PROFILE32::ReadSetting(kSection, u"FontFixed", s.FontFixed);
    s.FontSize = PROFILE32::ReadSettingInRange<int16_t>(kSection, u"FontSize", 9, 2, 20);
    s.Style = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"Style", 1, 0, 2);
    s.CSSType = PROFILE32::ReadSettingInRange<int32_t>(kSection, u"CSSType", 0, 0, 2);
    s.EmbedFilename = PROFILE32::ReadSetting(kSection, u"EmbedFilename", std::u16string());
    s.LinkFilename = PROFILE32::ReadSetting(kSection, u"LinkFilename", std::u16string());
    // Comes last because the sheet is built from the style, fonts and size read above.
    s.CSSText = BuildStyleSheet(s);
    return s;
}

// CSSText is not written: LoadSettings builds it anew from the stored style, fonts and size.
void SaveSettings(const StyleSheetSettings& Settings) {
    PROFILE32::StoreSetting(kSection, u"Style", Settings.Style);
    PROFILE32::StoreSetting(kSection, u"EmbedFilename", Settings.EmbedFilename);
    PROFILE32::StoreSetting(kSection, u"LinkFilename", Settings.LinkFilename);
    PROFILE32::StoreSetting(kSection, u"CSSType", Settings.CSSType);
    PROFILE32::StoreSetting(kSection, u"FontFixed", Settings.FontFixed);
    PROFILE32::StoreSetting(kSection, u"FontNormal", Settings.FontNormal);
    PROFILE32::StoreSetting(kSection, u"FontSize", Settings.FontSize);
}

std::u16string BuildStyleSheet(const StyleSheetSettings& Settings) {
    // Settings can come straight from a dialog, without the range check of LoadSettings; a style
    // of 7 becomes 1, so BuiltInTemplate gets no number it answers with an empty text.
    const int32_t style = Settings.Style >= 0 && Settings.Style <= 2 ? Settings.Style : 1;
    const std::string_view bytes = BuiltInTemplate(style);
    std::u16string sheet(bytes.begin(), bytes.end());  // the templates are ASCII
    const std::u16string app = u"Codrovan v" + std::u16string(ProgramInfo::kVersion);
    for (size_t at = sheet.find(u"##APP##"); at != std::u16string::npos;
         at = sheet.find(u"##APP##", at + app.size()))
        sheet.replace(at, 7, app);
    ReplacePlaceholder(sheet, u"/*##FONT##*/", Settings.FontNormal);
    ReplacePlaceholder(sheet, u"/*##FONTFIXED##*/", Settings.FontFixed);
    const std::string size = std::to_string(Settings.FontSize) + "pt";
    ReplacePlaceholder(sheet, u"/*##FONTSIZE##*/", std::u16string(size.begin(), size.end()));
    return sheet;
}

void ReplacePlaceholder(std::u16string& StyleSheet, std::u16string_view Placeholder,
                        std::u16string_view Value) {
    if (Placeholder.empty()) return;
    // The search goes on behind the inserted value, so that a value holding the placeholder (a
    // font list typed by the user) cannot make it loop for ever.
    for (size_t at = StyleSheet.find(Placeholder); at != std::u16string::npos;
         at = StyleSheet.find(Placeholder, at)) {
        size_t lineEnd = StyleSheet.find(u"\r\n", at);
        if (lineEnd == std::u16string::npos) lineEnd = StyleSheet.size();
        const size_t semicolon = StyleSheet.find(u';', at);
        // A semicolon on a later line belongs to another declaration; replacing up to it would
        // swallow the lines between.
        if (semicolon != std::u16string::npos && semicolon < lineEnd) {
            StyleSheet.replace(at, semicolon - at, Value);
            at += Value.size();
        } else {
            StyleSheet.replace(at, lineEnd - at, std::u16string(Value) + u";");
            // One more than the value, to step over the semicolon added here.
            at += Value.size() + 1;
        }
    }
}

}  // namespace codrovan::HTMLCSS
