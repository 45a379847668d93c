/*
 * Builds the whole list in the constructor; afterwards entries are only removed. Lookups compare
 * codes, not texts, and reduce each entry's code with CodeFromData first. An index holds only
 * until Disable removes an entry, since the later ones then move up.
 */
#include "toolkit/logic/HotkeyList.h"

#include <algorithm>
#include <string>

namespace codrovan {
namespace {

std::u16string Prefix(int modifiers) {
    std::u16string text;
    if (modifiers & kShiftMask) text += u"Shift+";
    if (modifiers & kCtrlMask) text += u"Ctrl+";
    if (modifiers & kAltMask) text += u"Alt+";
    return text;
}

std::u16string Number(int value) {
    std::u16string text;
    for (const char c : std::to_string(value)) text.push_back(char16_t(c));
    return text;
}

bool LeftOut(int functionKey, int modifiers) {
    if (functionKey == 10) return true;
    if (functionKey == 1 && modifiers == 0) return true;
    return functionKey == 4 && (modifiers & (kCtrlMask | kAltMask)) != 0;
}

}  // namespace

HotkeyList::HotkeyList(int functionKeyCount) {
    if (functionKeyCount < 10) functionKeyCount = 24;
    entries_.push_back({u"None", 0});
    // Single modifiers come before pairs, hence 4 before 3. The value 7 is absent, so
    // Shift+Ctrl+Alt gets no entries.
    static constexpr int kModifierOrder[] = {0, 1, 2, 4, 3, 5, 6};
    const auto addBlock = [&](int first, int last) {
        for (const int modifiers : kModifierOrder)
            for (int key = first; key <= last; ++key)
                if (!LeftOut(key, modifiers))
                    entries_.push_back(
                        {Prefix(modifiers) + u"F" + Number(key), CodeOf(kVkF1 + key - 1, modifiers)});
    };
    // A keyboard with 10 function keys gets entries up to F9, because LeftOut drops F10.
    addBlock(1, std::min(functionKeyCount, 12));
    if (functionKeyCount > 12) addBlock(13, std::min(functionKeyCount, 24));
}

void HotkeyList::Disable(int keyCode, int modifiers) {
    // A combination without an entry, such as Alt+F10, gives -1 and changes nothing.
    const int index = IndexOfCode(CodeOf(keyCode, modifiers));
    if (index >= 0) entries_.erase(entries_.begin() + index);
}

void HotkeyList::DisableProgramKeys() {
    const auto f = [](int n) { return kVkF1 + n - 1; };
    Disable(f(3), 0);
    Disable(f(4), 0);
    Disable(f(5), 0);
    Disable(f(5), kCtrlMask);
    Disable(f(5), kAltMask);
    Disable(f(6), 0);
    Disable(f(6), kCtrlMask);
    Disable(f(7), 0);
    Disable(f(7), kShiftMask);
    Disable(f(8), 0);
    Disable(f(4), kAltMask);
    Disable(f(10), kAltMask);
}

int HotkeyList::IndexOfCode(int32_t code) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (CodeFromData(entries_[i].code) == code) return static_cast<int>(i);
    return -1;
}

int HotkeyList::IndexForKey(int keyCode, int modifiers) const {
    // With a modifier held the result is not "None": Ctrl+Delete becomes code 512, which no entry
    // has, so the answer is -1.
    if (keyCode == kVkDelete || keyCode == kVkBack) keyCode = 0;
    return IndexOfCode(CodeOf(keyCode, modifiers));
}

int32_t HotkeyList::CodeOf(int keyCode, int modifiers) {
    if (modifiers == 0) return keyCode;
    // Ctrl+F5 is 2 * 256 + 116 = 628.
    return modifiers * 256 + (keyCode & 255);
}

int32_t HotkeyList::CodeFromData(int32_t data) {
    // Bits above the modifier nibble are dropped, so 4096 + 628 also gives 628.
    return ((data / 256) & 15) * 256 + (data & 255);
}

bool HotkeyList::ListSwallowsKey(int keyCode, int modifiers, bool hasHelpContext) {
    if (keyCode < kVkF1 || keyCode > kVkF24) return false;
    if (keyCode == kVkF1 + 9) return false;
    // Alt must be the only modifier: Ctrl+Alt+F4 is swallowed.
    if (keyCode == kVkF1 + 3 && modifiers == kAltMask) return false;
    if (keyCode == kVkF1 && hasHelpContext) return false;
    return true;
}

}  // namespace codrovan
