#pragma once
// What the hypertext options dialog decides without a window: the colour classes its list offers,
// the 32-colour palette, the code sample with the class of each piece, the row the selection mark
// stands on, and the working copy of the settings that "&Save" stores.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/logic/OptionsModule.h"

namespace codrovan {

class HypertextOptionsLogic {
  public:
    struct TypeEntry {
        std::u16string_view caption;
        int32_t linkType;  // the item data: the colour class
    };
    struct SamplePiece {
        std::u16string_view text;
        int32_t linkType;
        bool link = false;  // underlined when UnderlinedLinks is set
        bool dead = false;  // struck out when StrikeOutDead is set
    };
    static constexpr int kTypeCount = 15;
    static constexpr int kSampleLines = 18;
    static constexpr int kPaletteColumns = 16;
    static constexpr int kPaletteCells = 32;

    // The working copy starts as the given (program-wide) settings, the first entry selected.
    explicit HypertextOptionsLogic(const HypertextSettings& current);

    static const std::array<TypeEntry, kTypeCount>& TypeList();
    // Cell 0 to 255: column cell mod 16, row cell \ 16.
    static int32_t PaletteColor(int cell);
    // The cell under a point of a palette of width x height units (column and row rounded as the
    // pick does; beyond the edges the rows and columns continue, wrapping at 256).
    static int CellAt(double x, double y, double width, double height);
    // The sample row (from 0) the selection mark stands on for a class; 18 is just below it.
    static int SelMarkRow(int32_t linkType);
    // Line n (1 to 18) of the sample; an empty line has no pieces.
    static const std::vector<SamplePiece>& SampleLine(int line);
    // The line number the sample shows before line n: right-aligned in three, then a blank.
    static std::u16string LineNumberText(int line);
    // The check mark on a cell of this colour is black (else white).
    static bool MarkIsBlack(int32_t color);

    HypertextSettings& Working() { return working_; }
    const HypertextSettings& Working() const { return working_; }

    void Select(int listIndex);
    int SelectedIndex() const { return selected_; }
    int32_t SelectedClass() const { return TypeList()[static_cast<size_t>(selected_)].linkType; }
    // The colour of the "Sample" label's text: the class's colour, colour 0 for the background.
    int32_t SampleTextColor() const;
    // A palette pick: the class takes the cell's colour, then 9 follows 8 and 10 follows 5.
    void Pick(int cell);
    // The colour dialog's answer: the class only.
    void SetSelectedColor(int32_t color);
    // "&Default": the class's default colour only.
    void ToDefault();
    // The last of cells 0 to 31 whose colour is the selected class's colour; -1 when none.
    int MarkedCell() const;

    // "&Save": stores the working copy, makes it the program-wide settings, sets Applied.
    void Save();
    bool Applied() const { return applied_; }

  private:
    HypertextSettings working_;
    int selected_ = 0;
    bool applied_ = false;
};

}  // namespace codrovan
