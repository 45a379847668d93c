#pragma once
// Where each window of the program was, how large it was and whether it was minimised or
// maximised, kept per user from one run to the next in the settings section "WindowPlacement".
// A window saves when it closes and restores when it opens. The keys of a window are its name (or
// name + "(" + n + ")" for one of several roles) followed by ".WindowState", ".Left", ".Top" and,
// for a resizable window only, ".Right", ".Bottom"; edges are pixels of the window's normal
// rectangle, right and bottom inclusive. Nothing here reports an error: what cannot be read falls
// back to the window's present edges or the caller's default state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan {
class SettingsStore;
}

namespace codrovan::CoordSave {

// Pixels with inclusive right and bottom edges (width = Right - Left + 1).
struct Rect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    bool operator==(const Rect&) const = default;
};

// What placement needs of a window; the window layer gives it for a real window, tests fake it.
class PlacementWindow {
  public:
    virtual ~PlacementWindow() = default;
    virtual std::u16string Name() const = 0;
    // 0 normal, 1 minimised, 2 maximised.
    virtual int WindowState() const = 0;
    virtual void SetWindowState(int state) = 0;
    // The rectangle the window has when neither minimised nor maximised; nullopt when the window
    // system cannot tell.
    virtual std::optional<Rect> NormalRect() const = 0;
    virtual void SetNormalRect(const Rect& rect) = 0;
    // A border the user can drag (sizable window or sizable tool window).
    virtual bool Sizable() const = 0;
    virtual bool MaxButton() const = 0;
    virtual bool MinButton() const = 0;
    // The work area of the monitor nearest to the rectangle (the whole primary screen without
    // monitors), less the window's frame: the stored rectangle is the client area.
    virtual Rect NearestWorkArea(const Rect& rect) const = 0;
};

inline constexpr std::u16string_view kSection = u"WindowPlacement";

// The window name, with "(" + instance + ")" when the instance is 0 or more.
std::u16string KeyBase(std::u16string_view name, std::int16_t instance);

// Moves the rectangle onto the area and cuts what is still too large at its right and bottom.
Rect KeepOnArea(Rect rect, const Rect& area);

void SaveWindowPlacement(PlacementWindow& window, std::int16_t instance = -1);
// defaultWindowState below 0: the window state is not restored. sizeOnly keeps the window's
// present left and top and takes only the stored size.
void RestoreWindowPlacement(PlacementWindow& window, bool restoreMinimizedAsNormal, int defaultWindowState,
                            std::int16_t instance = -1, bool sizeOnly = false);
// Forgets every placement of the analyzer (and the other keys of the section, such as splitter
// positions and list column widths); the metrics viewer's placements stay.
void ResetWindowPlacements();

// The application whose settings hold placements: empty for the program's own; "Metrovan" is the
// metrics viewer's store.
void SetPlacementAppName(std::u16string_view name);
std::u16string PlacementAppName();
SettingsStore& PlacementStore();

// A stored number: its leading decimal number rounded to 32 bits (text that does not begin with
// one reads as 0); the default when missing or beyond 32 bits.
std::int32_t ReadPlacementValue(std::u16string_view key, std::int32_t defaultValue);
void WritePlacementValue(std::u16string_view key, std::int32_t value);

}  // namespace codrovan::CoordSave
