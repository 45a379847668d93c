#pragma once
// What the dialog "HTML report options" (devices/formats/ui/HTMLOpt) does, without a window: the state of
// its controls, filling them from the stored settings, the browse buttons, the copy of the style
// sheet, and confirming. The dialog shows this state and forwards its buttons here; tests drive
// it with scripted prompts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/StyleSheetSettings.h"

namespace codrovan {

class HTMLOptController {
  public:
    // The option buttons optCSS(0..2) and the file boxes CSSFilename(1) and (2).
    enum CSSChoice : int32_t { BuiltIn = 0, Embed = 1, Link = 2 };

    // What the controls show.
    struct Controls {
        int32_t CSSType = BuiltIn;  // the selected optCSS button
        std::u16string FontNormal;  // the text of the editable combo boxes
        std::u16string FontFixed;
        int32_t SizeIndex = 0;     // fSize
        int32_t StyleIndex = 1;    // Style
        std::u16string EmbedFile;  // CSSFilename(1): filled only by its browse button
        std::u16string LinkFile;   // CSSFilename(2)
    };

    static const std::vector<std::u16string>& FontNormalList();
    static const std::vector<std::u16string>& FontFixedList();
    static const std::vector<std::u16string>& SizeList();   // "8pt" .. "12pt"
    static const std::vector<std::u16string>& StyleList();  // "Monochrome", "Normal", "Colorful"

    // The stored settings as the controls show them; a size not in the list shows its first entry.
    void Load();
    Controls& State() { return controls_; }
    const Controls& State() const { return controls_; }

    // The browse button of box 1 or 2: the Open dialog; a chosen file fills the box (box 2 as a
    // "file://" address) and selects its option button. False when cancelled.
    bool BrowseFile(int32_t index);
    // The style sheet of the controls' settings as plain text on the clipboard, and a message.
    void CopyClip();
    // OK: false, with the box that needs attention in `focus` (1 or 2), when the chosen custom
    // style sheet is missing; otherwise saves the settings and answers true.
    bool Confirm(int32_t& focus);
    // The settings the controls give: font lists end with ";", the size is the number of its entry.
    StyleSheetSettings SettingsFromControls() const;

  private:
    Controls controls_;
};

}  // namespace codrovan
