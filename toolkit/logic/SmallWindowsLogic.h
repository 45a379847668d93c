#pragma once
// The window-free parts of the toolkit's small windows: the text of the tab-aligned message
// window, the find dialog's box height, and the items of the icon legend.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

// The text of the tab-aligned message window: plain lines and two-column lines, each ended by
// CR LF, the columns separated by a tab until Aligned expands them.
class TabMsgBoxText {
  public:
    void AddLine(std::u16string_view text);
    void AddTabLine(std::u16string_view first, std::u16string_view second);
    const std::u16string& Text() const { return text_; }
    // The text with the second column of every two-column line at the same offset: the tab width
    // is one more than the largest 1-based position of a line's first tab. Lines without a tab and
    // a text without any stay as they are.
    std::u16string Aligned() const;

  private:
    std::u16string text_;
};

// The find dialog's box height (twips) for its font, or 0 when the box keeps its height: the
// font's line height with 4 pixels, no taller than the room above the check box below it
// (checkTop - boxTop - 90) and no lower than 330.
double FindBoxHeight(double fontPoints, double twipsPerPixelY, double boxTop, double boxHeight,
                     double checkTop);
// The "Find next" button's top beside a box of that height: its bottom lines up with the box's,
// never above the box's top.
double FindButtonTop(double boxTop, double boxHeight, double buttonHeight);

struct LegendItem {
    int32_t Icon;
    std::u16string_view Text;
};
inline constexpr int kLegendItemCount = 46;
// The legend's lines in order: the project tree's icon index and what it means.
const std::array<LegendItem, kLegendItemCount>& LegendItems();

// The list of the program's companion files that a library checker tool reads (the program itself
// never does): 18 lines ended by CR LF, each a kind (DLL, EXE, COM, File), then quoted names and
// versions (COM lines also an identifier and three numbers) and a free description. The first
// seven lines name the Qt 6 run-time files the program needs.
std::u16string_view CompanionFileList();

}  // namespace codrovan
