#include "toolkit/dialogs/CoordSave.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan::CoordSave {
namespace {

std::u16string& AppName() {
    static std::u16string name;
    return name;
}

// The registry's application name as the settings store names its files: the metrics viewer is
// Tallyscope on this system whatever its older name.
SettingsStore& StoreOf(std::u16string_view application) {
    if (SettingsStore::FoldCase(application) == SettingsStore::FoldCase(ProgramInfo::kTitle))
        return SettingsStore::Instance();
    if (SettingsStore::FoldCase(application) == SettingsStore::FoldCase(u"Metrovan"))
        return SettingsStore::ForApplication("tallyscope");
    std::string lower = ToUtf8(SettingsStore::FoldCase(application));
    return SettingsStore::ForApplication(lower);
}

// The leading number of the text as a whole number, as Val and CLng give it; nullopt beyond 32 bits.
std::optional<std::int32_t> LeadingNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    double value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, scale /= 10)
            value += (text[i] - u'0') * scale;
    }
    value = std::nearbyint(negative ? -value : value);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::u16string KeyBase(std::u16string_view name, std::int16_t instance) {
    std::u16string base(name);
    if (instance >= 0) base += u"(" + PROFILE32::ToSettingText(instance) + u")";
    return base;
}

Rect KeepOnArea(Rect r, const Rect& area) {
    if (r.Right > area.Right) {
        r.Left += area.Right - r.Right;
        r.Right = area.Right;
    }
    if (r.Left < area.Left) {
        r.Right += area.Left - r.Left;
        r.Left = area.Left;
    }
    if (r.Bottom > area.Bottom) {
        r.Top += area.Bottom - r.Bottom;
        r.Bottom = area.Bottom;
    }
    if (r.Top < area.Top) {
        r.Bottom += area.Top - r.Top;
        r.Top = area.Top;
    }
    // Wider or higher than the area: cut at its right and bottom.
    if (r.Right > area.Right) r.Right = area.Right;
    if (r.Bottom > area.Bottom) r.Bottom = area.Bottom;
    return r;
}

void SetPlacementAppName(std::u16string_view name) {
    AppName() = std::u16string(name);
}

std::u16string PlacementAppName() {
    return AppName().empty() ? std::u16string(ProgramInfo::kTitle) : AppName();
}

SettingsStore& PlacementStore() {
    return StoreOf(PlacementAppName());
}

std::int32_t ReadPlacementValue(std::u16string_view key, std::int32_t defaultValue) {
    const std::optional<std::u16string> text = PROFILE32::ReadText(PlacementStore(), kSection, key);
    if (!text) return defaultValue;
    return LeadingNumber(*text).value_or(defaultValue);
}

void WritePlacementValue(std::u16string_view key, std::int32_t value) {
    PROFILE32::StoreSetting(PlacementStore(), kSection, key, value);
}

void SaveWindowPlacement(PlacementWindow& window, std::int16_t instance) {
    const std::u16string base = KeyBase(window.Name(), instance);
    std::vector<std::pair<std::u16string, std::u16string>> values{
        {base + u".WindowState", PROFILE32::ToSettingText(window.WindowState())}};
    if (const std::optional<Rect> normal = window.NormalRect()) {
        values.emplace_back(base + u".Left", PROFILE32::ToSettingText(normal->Left));
        values.emplace_back(base + u".Top", PROFILE32::ToSettingText(normal->Top));
        if (window.Sizable()) {
            values.emplace_back(base + u".Right", PROFILE32::ToSettingText(normal->Right));
            values.emplace_back(base + u".Bottom", PROFILE32::ToSettingText(normal->Bottom));
        }
    }
    // One file written for the window, not one a value: each write waits for the disk (fsync),
    // which a window closing on its way to an analysis would add to it.
    PROFILE32::CountUnstoredSetting(PROFILE32::WriteTexts(PlacementStore(), kSection, values));
}

void RestoreWindowPlacement(PlacementWindow& window, bool restoreMinimizedAsNormal, int defaultWindowState,
                            std::int16_t instance, bool sizeOnly) {
    const std::u16string base = KeyBase(window.Name(), instance);
    if (const std::optional<Rect> present = window.NormalRect()) {
        Rect r = *present;
        if (sizeOnly) {
            const std::int32_t width = ReadPlacementValue(base + u".Right", r.Right) -
                                       ReadPlacementValue(base + u".Left", r.Left) + 1;
            const std::int32_t height = ReadPlacementValue(base + u".Bottom", r.Bottom) -
                                        ReadPlacementValue(base + u".Top", r.Top) + 1;
            r.Right = r.Left + width - 1;
            r.Bottom = r.Top + height - 1;
        } else {
            r = {ReadPlacementValue(base + u".Left", r.Left), ReadPlacementValue(base + u".Top", r.Top),
                 ReadPlacementValue(base + u".Right", r.Right),
                 ReadPlacementValue(base + u".Bottom", r.Bottom)};
        }
        window.SetNormalRect(KeepOnArea(r, window.NearestWorkArea(r)));
    }
    if (defaultWindowState < 0) return;
    switch (ReadPlacementValue(base + u".WindowState", defaultWindowState)) {
        case 0:
            window.SetWindowState(0);
            break;
        case 2:
            if (window.MaxButton()) window.SetWindowState(2);
            break;
        case 1:
            if (restoreMinimizedAsNormal)
                window.SetWindowState(0);
            else if (window.MinButton())
                window.SetWindowState(1);
            break;
        default:
            window.SetWindowState(defaultWindowState);
            break;
    }
}

void ResetWindowPlacements() {
    // Always the analyzer's own placements, whoever set the placement application.
    PROFILE32::DeleteSetting(SettingsStore::Instance(), kSection);
}

}  // namespace codrovan::CoordSave
