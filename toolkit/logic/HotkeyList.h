#pragma once
// The entries of the "Select hotkey" list: a function key alone or with Shift, Ctrl and Alt, as
// hot-key codes m * 256 + k (k the virtual key code, 112 for F1 to 135 for F24; m the modifiers 1
// Shift, 2 Ctrl, 4 Alt; 0 for no hot key), and the keys the dialog reacts to.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

inline constexpr int kVkBack = 8;
inline constexpr int kVkDelete = 46;
inline constexpr int kVkF1 = 112;
inline constexpr int kVkF24 = 135;
inline constexpr int kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

struct HotkeyEntry {
    std::u16string text;
    int32_t code = 0;
    bool operator==(const HotkeyEntry&) const = default;
};

class HotkeyList {
  public:
    // "None", then F1 to F12 (as many as the keyboard has) by modifier prefix, then F13 to F24 when
    // the keyboard has more than 12; a count below 10 counts as 24. F10 never, F1 only with a
    // modifier, F4 never with Ctrl or Alt.
    explicit HotkeyList(int functionKeyCount);

    // Removes the entry of that key and modifiers when present.
    void Disable(int keyCode, int modifiers);
    // The keys the program's own commands use (F3, F4, F5, Ctrl+F5, Alt+F5, F6, Ctrl+F6, F7,
    // Shift+F7, F8, Alt+F4 and Alt+F10).
    void DisableProgramKeys();

    const std::vector<HotkeyEntry>& Entries() const { return entries_; }
    // The index of the entry with the code, -1 when there is none.
    int IndexOfCode(int32_t code) const;
    // The entry that a key pressed in the dialog selects: Delete and Backspace count as no key (so
    // alone they select "None"); -1 when the list has no entry for the key.
    int IndexForKey(int keyCode, int modifiers) const;

    // m * 256 + (k and 255) when m is not 0, else k (a key code with modifiers in its second byte
    // keeps them).
    static int32_t CodeOf(int keyCode, int modifiers);
    // The code of a list entry's data: the modifier nibble and the key byte.
    static int32_t CodeFromData(int32_t data);
    // Whether the list swallows a key: every function key from F1 to F24, except F10, Alt+F4 and,
    // with a help context, F1, which keep their usual meaning.
    static bool ListSwallowsKey(int keyCode, int modifiers, bool hasHelpContext);

  private:
    std::vector<HotkeyEntry> entries_;
};

}  // namespace codrovan
