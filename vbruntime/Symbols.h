#pragma once
// The program-wide display symbols, chosen once at start: each typographic symbol is used when
// the ANSI code page can show it, else its plain ASCII fallback.
#include <string>

namespace codrovan::Symbols {

struct DisplaySymbols {
    std::u16string Bullet = u"*";                  // "•"
    std::u16string EnDash = u"-";                  // "–", between title parts and in ranges
    std::u16string Dagger = u"+";                  // "†", the dead-code mark
    std::u16string RightAngleQuote = u">";         // "›"
    std::u16string LeftAngleQuote = u"<";          // "‹"
    std::u16string LeftDoubleAngleQuote = u"<<";   // "«" (both decided by "»")
    std::u16string RightDoubleAngleQuote = u">>";  // "»"
    std::u16string Multiplication = u"*";          // "×"
    std::u16string MultiplicationX = u"x";         // "×" where a letter x stands in
    std::u16string MultiplicationCapitalX = u"X";  // "×" where a capital X stands in
    std::u16string MiddleDot = u".";               // "·"
};

// True when the code page (a Windows code page number; 65001 and the UTF-16/32 numbers show
// everything) has a character for the symbol.
bool CanShow(char16_t symbol, int codePage);

// Chooses the symbols for the code page (the program's ANSI code page, 1252 by default).
void InitSymbols(int codePage = 1252);

// The symbols chosen last (the plain fallbacks before InitSymbols).
const DisplaySymbols& Current();

inline const std::u16string& EnDash() {
    return Current().EnDash;
}

}  // namespace codrovan::Symbols
