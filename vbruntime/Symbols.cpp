/*
 * Tests by a trial iconv conversion whether a code page has a symbol, and fills one shared set
 * with the symbols or their fallbacks. InitSymbols builds the new set completely before moving it
 * into place under the mutex. Current returns a reference to the shared set itself, not a copy, so
 * a later InitSymbols changes what that reference shows.
 */
#include "vbruntime/Symbols.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <string>

namespace codrovan::Symbols {

namespace {

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

DisplaySymbols& State() {
    static DisplaySymbols symbols;
    return symbols;
}

}  // namespace

bool CanShow(char16_t symbol, int codePage) {
    if (symbol < 0x80) return true;
    switch (codePage) {
        case 65001:
        case 1200:
        case 1201:
        case 12000:
        case 12001:
            return true;
        default:
            break;
    }
    if (codePage <= 0) return false;
    // CP932 rather than SHIFT_JIS, which turns backslash and tilde into other characters.
    const std::string name = "CP" + std::to_string(codePage);
    // The byte order is named so that it matches the bytes laid out below. A code page that iconv
    // does not know counts as unable to show the symbol.
    iconv_t cd = ::iconv_open(name.c_str(), "UTF-16LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // The low byte goes first: U+2022 becomes 22 20.
    char in[2] = {static_cast<char>(symbol & 0xFF), static_cast<char>(symbol >> 8)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = sizeof in, outLeft = sizeof out;
    const size_t result = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    ::iconv_close(cd);
    // Conversions that only approximate a character report them as irreversible.
    return result == 0 && inLeft == 0;
}

void InitSymbols(int codePage) {
    auto pick = [codePage](char16_t symbol, const char16_t* fallback) {
        return CanShow(symbol, codePage) ? std::u16string(1, symbol) : std::u16string(fallback);
    };
    DisplaySymbols s;
    s.Bullet = pick(u'\u2022', u"*");
    s.EnDash = pick(u'\u2013', u"-");
    s.Dagger = pick(u'\u2020', u"+");
    s.RightAngleQuote = pick(u'\u203A', u">");
    s.LeftAngleQuote = pick(u'\u2039', u"<");
    // One test covers both quotes, so that a text never opens in one style and closes in the
    // other.
    const bool doubleQuotes = CanShow(u'\u00BB', codePage) && CanShow(u'\u00AB', codePage);
    s.LeftDoubleAngleQuote = doubleQuotes ? u"\u00AB" : u"<<";
    s.RightDoubleAngleQuote = doubleQuotes ? u"\u00BB" : u">>";
    s.Multiplication = pick(u'\u00D7', u"*");
    s.MultiplicationX = pick(u'\u00D7', u"x");
    s.MultiplicationCapitalX = pick(u'\u00D7', u"X");
    s.MiddleDot = pick(u'\u00B7', u".");
    std::lock_guard<std::mutex> guard(Lock());
    State() = std::move(s);
}

const DisplaySymbols& Current() {
    return State();
}

}  // namespace codrovan::Symbols
