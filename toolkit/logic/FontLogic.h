#pragma once
// The font rules that need no window: the five font roles and the user's choice of each (kept in
// the settings section Options\Fonts\<role>), their display texts, the standard point sizes of
// scalable fonts and how a size list is cut to a dialog's limits, the limits of the font picker
// and the size it picks nearest to a wanted one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace codrovan {

// A font as the roles store it and the font picker reads and writes it.
struct FontChoice {
    std::u16string Name;  // empty: applying the choice keeps the target's face
    double Size = 0;      // points, four decimals
    int32_t CharSet = 1;  // 1: no particular script
};

namespace FontSettings {

// 0 code views, 1 code in dialog fields, 2 report fixed-width, 3 report proportional, 4 code
// printing; any other number is a role with no default font and no size choice.
using FontRole = int16_t;

std::u16string DefaultFontname(FontRole role);
FontChoice DefaultFont(FontRole role);
// The stored choice, each value falling back to the default; sizes clamped to 6..14.
FontChoice LoadFont(FontRole role);
// Roles 0, 1, 2 and 4.
bool CanSelectFontSize(FontRole role);
// Writes a value where it differs from the default and deletes it where it does not; the name
// only when given, the size only when given and selectable for the role.
void SaveFont(FontRole role, const std::optional<std::u16string>& name, std::optional<double> size,
              int32_t charSet);
// Deletes every stored value of the role.
void ResetFont(FontRole role);
std::u16string Fontname(FontRole role);
double FontSize(FontRole role);
int32_t FontCharset(FontRole role);
// "Courier New 8 pt", "Arial (Greek) 9 pt", "Arial autosize".
std::u16string FontNameSize(FontRole role);
// The size a control gets: the stored size, capped at maxSize when maxSize is above 0.
double CappedSize(double stored, double maxSize);
// "Options\Fonts\<role>".
std::u16string Section(FontRole role);

}  // namespace FontSettings

namespace FontOptionsLogic {

struct RoleItem {
    const char16_t* Text;
    FontSettings::FontRole Role;
};
// The window's list: "Code (dialogs)" 1, "Code (hypertext)" 0, "Code (print & PDF)" 4, "Report
// fixed" 2, "Report proportional" 3.
const std::vector<RoleItem>& RoleList();
// What the role's font is used for; empty for an unknown role.
std::u16string RoleDescription(FontSettings::FontRole role);

}  // namespace FontOptionsLogic

namespace FontEnumeratorModule {

// The sizes of scalable fonts: 8 to 72 points, from 6 for the printer.
const std::vector<int16_t>& StandardSizes(bool forPrinter);
// Sorts the sizes and cuts them to minSize..maxSize, always keeping one while any exists: the
// smallest go while below the minimum, then the largest while above the maximum, then repeats.
void FilterSizes(std::vector<int16_t>& sizes, float minSize, float maxSize);

}  // namespace FontEnumeratorModule

namespace FontPickLogic {

// The limits of the picker in whole points: a minimum of 0 or less becomes 1, a maximum of 0 or
// less or above 144 becomes 144.
struct SizeLimits {
    int16_t Min = 1;
    int16_t Max = 144;
};
SizeLimits SettleLimits(float minSize, float maxSize);
// The index of the list size equal to the size taken to the nearest whole point, else of the
// nearest one (the first of two at the same distance); -1 for an empty list.
int NearestSizeIndex(const std::vector<int16_t>& sizes, float size);

}  // namespace FontPickLogic

}  // namespace codrovan
