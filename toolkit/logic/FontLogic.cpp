/*
 * Settles which font, size and character set each role uses and supplies the lists, texts and
 * limits for choosing them. A role is a plain number that selects the settings section, the
 * defaults and the wording. LoadFont lays the stored values over DefaultFont, while SaveFont
 * stores only what differs from it, so both must share the same defaults. No choice is cached:
 * each read goes to the settings again.
 */
#include "toolkit/logic/FontLogic.h"

#include <algorithm>
#include <cmath>

#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "vbruntime/ArrayModule.h"
#include "vbruntime/CharSetInfo.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {

namespace FontSettings {

namespace {

constexpr char16_t kName[] = u"Name";
constexpr char16_t kSize[] = u"DefaultSize";
constexpr char16_t kCharSet[] = u"CharSet";

// Sizes are currency values: four decimals.
double Currency(double value) {
    // Rounding makes a size comparable with the whole-number defaults: 8.00004 becomes exactly 8.
    return std::nearbyint(value * 10000.0) / 10000.0;
}

}  // namespace

std::u16string Section(FontRole role) {
    return u"Options\\Fonts\\" + FromUtf8(std::to_string(role));
}

// Code page 932 marks a Japanese system, where names come from the resources instead of the
// literals. A role outside 0 to 4 yields an empty name.
std::u16string DefaultFontname(FontRole role) {
    const bool japanese = CodePage::SystemAnsiCodePage() == 932;
    switch (role) {
        case 0:
        case 2:
        case 4:
            if (japanese) return DazavazMainModule::LoadLocalResString(202);
            return role == 4 ? u"Lucida Console" : u"Courier New";
        case 1:
        case 3:
            return japanese ? DazavazMainModule::LoadLocalResString(203) : u"Arial";
        default:
            return {};
    }
}

FontChoice DefaultFont(FontRole role) {
    FontChoice choice;
    choice.Name = DefaultFontname(role);
    switch (role) {
        case 0:
        case 1:
            choice.Size = 8;
            break;
        case 2:
        case 3:
            choice.Size = 9;
            break;
        case 4:
            choice.Size = CodePage::SystemAnsiCodePage() == 932 ? 8 : 7;
            break;
        default:
            choice.Size = 0;
    }
    return choice;
}

// Role 3 is the exception among the five: its size is neither read nor stored, so LoadFont reports
// its default of 9 and FontNameSize writes autosize.
bool CanSelectFontSize(FontRole role) {
    return role == 0 || role == 1 || role == 2 || role == 4;
}

FontChoice LoadFont(FontRole role) {
    const std::u16string section = Section(role);
    FontChoice choice = DefaultFont(role);
    choice.Name = PROFILE32::ReadSetting(section, kName, choice.Name);
    if (CanSelectFontSize(role))
        choice.Size = Currency(PROFILE32::ReadSettingInRange(section, kSize, choice.Size, 6.0, 14.0));
    choice.CharSet = PROFILE32::ReadSetting(section, kCharSet, choice.CharSet);
    return choice;
}

// An absent name or size leaves the stored value alone, while charSet is handled on each call. A
// value equal to the default is deleted instead of stored, so the role follows the default again,
// even if that changes with the system code page. Names compare without regard to case: ARIAL
// counts as the default Arial of role 1.
void SaveFont(FontRole role, const std::optional<std::u16string>& name, std::optional<double> size,
              int32_t charSet) {
    const std::u16string section = Section(role);
    const FontChoice defaults = DefaultFont(role);
    if (name) {
        if (SettingsStore::FoldCase(*name) != SettingsStore::FoldCase(defaults.Name))
            PROFILE32::StoreSetting(section, kName, *name);
        else
            PROFILE32::DeleteSetting(section, kName);
    }
    if (size && CanSelectFontSize(role)) {
        if (Currency(*size) != defaults.Size)
            PROFILE32::StoreSetting(section, kSize, Currency(*size));
        else
            PROFILE32::DeleteSetting(section, kSize);
    }
    if (charSet != defaults.CharSet)
        PROFILE32::StoreSetting(section, kCharSet, charSet);
    else
        PROFILE32::DeleteSetting(section, kCharSet);
}

// Passing the defaults takes the deleting branch for each value, so nothing is stored; for role 3
// a size entry is left untouched.
void ResetFont(FontRole role) {
    const FontChoice defaults = DefaultFont(role);
    SaveFont(role, defaults.Name, defaults.Size, defaults.CharSet);
}

std::u16string Fontname(FontRole role) {
    return LoadFont(role).Name;
}

double FontSize(FontRole role) {
    return LoadFont(role).Size;
}

int32_t FontCharset(FontRole role) {
    return LoadFont(role).CharSet;
}

// Gives texts such as Courier New 8 pt, or Arial autosize for role 3. Character set 1 is not
// mentioned. The size is rounded for display only, halves upward: 8.5 shows as 9.
std::u16string FontNameSize(FontRole role) {
    const FontChoice choice = LoadFont(role);
    std::u16string text = choice.Name;
    if (choice.CharSet != 1) text += u" (" + CharSetInfo::CharsetName(choice.CharSet) + u")";
    if (!CanSelectFontSize(role)) return text + u" autosize";
    const auto whole = static_cast<int64_t>(std::floor(choice.Size + 0.5));
    return text + u" " + FromUtf8(std::to_string(whole)) + u" pt";
}

// A limit of 0 or less means no cap: 12 stays 12 with limit 0 and becomes 10 with limit 10.
double CappedSize(double stored, double maxSize) {
    return maxSize > 0 && stored > maxSize ? maxSize : stored;
}

}  // namespace FontSettings

namespace FontOptionsLogic {

const std::vector<RoleItem>& RoleList() {
    // The rows are not in role order, so a selected position has to be translated through the
    // second member: the first row is role 1.
    static const std::vector<RoleItem> items = {{u"Code (dialogs)", 1},
                                                {u"Code (hypertext)", 0},
                                                {u"Code (print & PDF)", 4},
                                                {u"Report fixed", 2},
                                                {u"Report proportional", 3}};
    return items;
}

std::u16string RoleDescription(FontSettings::FontRole role) {
    switch (role) {
        case 0:
            return u"Code font for hypertext view, Export code and Tomewright. Either fixed-width or "
                   u"proportional font.";
        case 1:
            return u"Code font for dialog fields. A proportional font is recommended.";
        case 2:
            return u"Report font, fixed-width. Used for body text in Display and RTF reports. Not used for "
                   u"HTML reports (see HTML options).";
        case 3:
            return u"Report font, proportional. Used for body text in printed and PDF reports. Used for "
                   u"titles in Display and RTF reports. Size depends on 'Report fixed'. Not used for HTML "
                   u"reports (see HTML options).";
        case 4:
            return u"Font for Print code and Export code as PDF. A small proportional font is recommended "
                   u"to avoid line wrapping.";
        default:
            return {};
    }
}

}  // namespace FontOptionsLogic

namespace FontEnumeratorModule {

const std::vector<int16_t>& StandardSizes(bool forPrinter) {
    static const std::vector<int16_t> screen = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    static const std::vector<int16_t> printer = {6,  7,  8,  9,  10, 11, 12, 14, 16,
                                                 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return forPrinter ? printer : screen;
}

void FilterSizes(std::vector<int16_t>& sizes, float minSize, float maxSize) {
    ArrayModule::SelectionSort(sizes);
    // Both ends close in on the allowed range but stop at one remaining entry: 8, 10, 12 with
    // limits 20 to 30 leaves 12. An empty list enters neither loop. The sort has to come first,
    // since only the ends are tested.
    size_t first = 0;
    size_t last = sizes.size();
    while (last - first > 1 && sizes[first] < minSize) ++first;
    while (last - first > 1 && sizes[last - 1] > maxSize) --last;
    std::vector<int16_t> kept(sizes.begin() + static_cast<std::ptrdiff_t>(first),
                              sizes.begin() + static_cast<std::ptrdiff_t>(last));
    sizes = ArrayModule::UniqueSorted(kept);
}

}  // namespace FontEnumeratorModule

namespace FontPickLogic {

// A limit of 0 or less counts as not given: 0 and 0 become 1 and 144. Neither limit can exceed
// 144.
SizeLimits SettleLimits(float minSize, float maxSize) {
    if (minSize <= 0) minSize = 1;
    if (maxSize <= 0 || maxSize > 144) maxSize = 144;
    SizeLimits limits;
    limits.Min = static_cast<int16_t>(std::nearbyint(std::min(minSize, 144.0f)));
    limits.Max = static_cast<int16_t>(std::nearbyint(maxSize));
    return limits;
}

// A size that rounds to a listed one wins at once; otherwise the closest is taken, and the strict
// comparison keeps the earlier on a tie: 13 between 12 and 14 returns the index of 12. An empty
// list gives -1.
int NearestSizeIndex(const std::vector<int16_t>& sizes, float size) {
    if (sizes.empty()) return -1;
    const auto whole = static_cast<int16_t>(std::nearbyint(size));
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] == whole) return static_cast<int>(i);
    int best = 0;
    int16_t bestDistance = 999;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const float distance = std::fabs(static_cast<float>(sizes[i]) - size);
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = static_cast<int16_t>(std::nearbyint(distance));
        }
    }
    return best;
}

}  // namespace FontPickLogic

}  // namespace codrovan
