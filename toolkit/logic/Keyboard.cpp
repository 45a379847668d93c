/*
 * Answers key questions from fixed codes and one table, keeping no state. GetVirtualKey tries
 * letters, digits, the table and then control characters, and the first match wins.
 */
#include "toolkit/logic/Keyboard.h"

namespace codrovan::Keyboard {

bool IsContextMenuKey(int16_t keyCode, int16_t shift) {
    return keyCode == 93 || (keyCode == 121 && (shift & 1) != 0);
}

namespace {

// For a digit key the code equals the digit's character, so '!' is stored as key '1' with shift 1.
struct KeyOf {
    char character;
    uint8_t key;
    uint8_t shift;
};

// The punctuation keys of the US layout, plain and with Shift.
constexpr KeyOf kPunctuation[] = {
    {' ', 32, 0},  {';', 186, 0},   {':', 186, 1}, {'=', 187, 0},  {'+', 187, 1}, {',', 188, 0},
    {'<', 188, 1}, {'-', 189, 0},   {'_', 189, 1}, {'.', 190, 0},  {'>', 190, 1}, {'/', 191, 0},
    {'?', 191, 1}, {'`', 192, 0},   {'~', 192, 1}, {'[', 219, 0},  {'{', 219, 1}, {'\\', 220, 0},
    {'|', 220, 1}, {']', 221, 0},   {'}', 221, 1}, {'\'', 222, 0}, {'"', 222, 1}, {'!', '1', 1},
    {'@', '2', 1}, {'#', '3', 1},   {'$', '4', 1}, {'%', '5', 1},  {'^', '6', 1}, {'&', '7', 1},
    {'*', '8', 1}, {'(', '9', 1},   {')', '0', 1}, {'\b', 8, 0},   {'\t', 9, 0},  {'\r', 13, 0},
    {'\n', 13, 2}, {'\x1b', 27, 0},
};

}  // namespace

uint8_t GetVirtualKey(uint8_t character, uint8_t& shiftState) {
    shiftState = 0;
    // A letter's key code is its capital: 'a' gives 65 with shift state 0, 'A' gives 65 with 1.
    if (character >= 'a' && character <= 'z') return static_cast<uint8_t>(character - 'a' + 'A');
    if (character >= 'A' && character <= 'Z') {
        shiftState = 1;
        return character;
    }
    if (character >= '0' && character <= '9') return character;
    for (const KeyOf& k : kPunctuation) {
        if (static_cast<uint8_t>(k.character) == character) {
            shiftState = k.shift;
            return k.key;
        }
    }
    // Ctrl with a letter types the control characters 1 to 26 (those not taken above).
    if (character >= 1 && character <= 26) {
        // Character 3 gives 67 ('C') with 2. Characters 8, 9, 10 and 13 do not get here, since the
        // table answers them first.
        shiftState = 2;
        return static_cast<uint8_t>(character - 1 + 'A');
    }
    return 0;
}

int FunctionKeyCount() {
    return 12;
}

}  // namespace codrovan::Keyboard
