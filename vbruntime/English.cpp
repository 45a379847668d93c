#include "vbruntime/English.h"

#include "platform/Utf.h"

namespace codrovan::English {
namespace {

char16_t Small(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool IsVowel(char16_t c) {
    switch (Small(c)) {
        case u'a':
        case u'e':
        case u'i':
        case u'o':
        case u'u':
            return true;
        default:
            return false;
    }
}

bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

std::u16string Plural(std::u16string_view noun) {
    std::u16string out(noun);
    if (out.empty()) return out;
    const char16_t last = Small(out.back());
    const char16_t before = out.size() > 1 ? out[out.size() - 2] : u'\0';
    if (last == u'o' || last == u's' || (last == u'h' && (Small(before) == u'c' || Small(before) == u's')))
        return out + u"es";
    // "Key" keeps its y; "Library" does not. A y after a digit or a blank is no word ending.
    if (last == u'y' && IsLetter(before) && !IsVowel(before)) return out.substr(0, out.size() - 1) + u"ies";
    return out + u"s";
}

std::u16string CountNoun(int64_t count, std::u16string_view noun) {
    return FromUtf8(std::to_string(count)) + u" " + (count == 1 ? std::u16string(noun) : Plural(noun));
}

std::u16string VerbThirdPerson(std::u16string_view verb) {
    std::u16string out(verb);
    if (out.empty()) return out;
    if (out == u"have" || out.ends_with(u" have")) return out.substr(0, out.size() - 2) + u"s";
    const char16_t last = Small(out.back());
    if (last == u's') return out + u"es";
    // "obey" keeps its y, as the noun plural does; "carry" does not.
    const char16_t before = out.size() > 1 ? out[out.size() - 2] : u'\0';
    if (last == u'y' && !IsVowel(before)) return out.substr(0, out.size() - 1) + u"ies";
    return out + u"s";
}

}  // namespace codrovan::English
