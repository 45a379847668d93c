/*
 * Checks how a hotkey list is built from a number of function keys, thinned out and searched. The
 * constructor fills the entries, one modifier prefix after another, and DisableProgramKeys then
 * takes out the combinations the program uses itself. An entry's code is the modifier mask times
 * 256 plus the virtual key, and the lookups work on that code. The static functions deal with
 * codes and key presses without a list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/logic/HotkeyList.h"
#include "toolkit/logic/Keyboard.h"

namespace codrovan {
namespace {

bool Has(const HotkeyList& list, std::u16string_view text) {
    return std::any_of(list.Entries().begin(), list.Entries().end(),
                       [&](const HotkeyEntry& e) { return e.text == text; });
}

// Function keys have consecutive virtual codes, so F(9) is 112 + 9 - 1 = 120.
constexpr int F(int n) {
    return kVkF1 + n - 1;
}

TEST(HotkeyList, FillsByPrefixWithTheKeysLeftOut) {
    const HotkeyList twelve(Keyboard::FunctionKeyCount());
    EXPECT_EQ(Keyboard::FunctionKeyCount(), 12);
    const auto& e = twelve.Entries();
    ASSERT_GE(e.size(), 4u);
    EXPECT_EQ(e[0], (HotkeyEntry{u"None", 0}));
    EXPECT_EQ(e[1], (HotkeyEntry{u"F2", 113}));
    // F2 to F9 take places 1 to 8; F10 is left out, so F11 is at 9 and F12 at 10.
    EXPECT_EQ(e[10], (HotkeyEntry{u"F12", 123}));
    EXPECT_EQ(e[11], (HotkeyEntry{u"Shift+F1", 256 + 112}));
    // 7 prefixes: F10 never, F1 without modifier never, F4 with Ctrl or Alt (5 prefixes) never.
    EXPECT_EQ(e.size(), 1u + 7 * 11 - 1 - 5);
    EXPECT_FALSE(Has(twelve, u"F13"));
    EXPECT_FALSE(Has(twelve, u"Shift+F10"));
    EXPECT_FALSE(Has(twelve, u"F1"));
    EXPECT_TRUE(Has(twelve, u"Shift+F4"));
    EXPECT_FALSE(Has(twelve, u"Shift+Ctrl+F4"));
    EXPECT_FALSE(Has(twelve, u"Ctrl+Alt+F4"));
    EXPECT_EQ(e.back().text, u"Ctrl+Alt+F12");
    EXPECT_EQ(e.back().code, 6 * 256 + 123);

    // Counts of 8 and 0 give the full list up to F24, whereas 12 above and 10 below are taken as
    // they stand.
    for (const int count : {8, 0}) {
        const HotkeyList all(count);
        EXPECT_TRUE(Has(all, u"F24"));
        EXPECT_TRUE(Has(all, u"F13"));
        EXPECT_TRUE(Has(all, u"Ctrl+Alt+F24"));
        EXPECT_EQ(all.Entries().back().text, u"Ctrl+Alt+F24");
    }
    EXPECT_FALSE(Has(HotkeyList(10), u"F11"));
    EXPECT_TRUE(Has(HotkeyList(10), u"F9"));
}

TEST(HotkeyList, TheProgramKeysAreRemoved) {
    HotkeyList list(12);
    list.DisableProgramKeys();
    for (const auto* gone :
         {u"F3", u"F4", u"F5", u"Ctrl+F5", u"Alt+F5", u"F6", u"Ctrl+F6", u"F7", u"Shift+F7", u"F8"})
        EXPECT_FALSE(Has(list, gone)) << std::u16string_view(gone).size();
    // Removal goes by exact combination: F5, Ctrl+F5 and Alt+F5 are gone, but Shift+F5 stays.
    EXPECT_TRUE(Has(list, u"Shift+F5"));
    EXPECT_TRUE(Has(list, u"F9"));
    // A stored F5 opens on "None"; Ctrl+F6 selects nothing; Delete and Backspace select "None".
    EXPECT_EQ(list.IndexOfCode(F(5)), -1);
    EXPECT_EQ(list.IndexForKey(F(6), kCtrlMask), -1);
    EXPECT_EQ(list.IndexForKey(kVkDelete, 0), 0);
    EXPECT_EQ(list.IndexForKey(kVkBack, 0), 0);
    const int ctrlF9 = list.IndexForKey(F(9), kCtrlMask);
    // Stops here on -1 or "None", as the index is used on the entries next.
    ASSERT_GT(ctrlF9, 0);
    EXPECT_EQ(list.Entries()[ctrlF9].text, u"Ctrl+F9");
    EXPECT_EQ(list.Entries()[ctrlF9].code, 2 * 256 + 120);
}

TEST(HotkeyList, CodesAndSwallowedKeys) {
    EXPECT_EQ(HotkeyList::CodeOf(F(9), kCtrlMask), 0x278);
    EXPECT_EQ(HotkeyList::CodeOf(F(9), 0), F(9));
    // A key that already carries its modifier bits passes through unchanged.
    EXPECT_EQ(HotkeyList::CodeOf(0x278, 0), 0x278);
    // The bits 0x7F000 above the code are dropped.
    EXPECT_EQ(HotkeyList::CodeFromData(0x7F278), 0x278);
    EXPECT_EQ(HotkeyList::CodeFromData(0x278), 0x278);
    struct Case {
        int key, modifiers;
        // With help set, plain F1 is let through instead of swallowed. Swallowing doesn't depend
        // on the list's entries: Ctrl+F4 is swallowed though no list offers it, while F10 and
        // Alt+F4 pass.
        bool help, swallowed;
    };
    const Case cases[] = {{F(2), 0, false, true},           {F(10), 0, false, false},
                          {F(4), kAltMask, false, false},   {F(4), kCtrlMask, false, true},
                          {F(1), 0, true, false},           {F(1), 0, false, true},
                          {F(24), kShiftMask, false, true}, {40, 0, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(HotkeyList::ListSwallowsKey(c.key, c.modifiers, c.help), c.swallowed)
            << c.key << " " << c.modifiers;
}

}  // namespace
}  // namespace codrovan
