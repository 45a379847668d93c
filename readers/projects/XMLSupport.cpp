/*
 * Turns the text of XML markup into plain characters and back, and answers small questions about
 * raw text. Decoding is layered: DecodeText takes out the CDATA sections and gives the stretches
 * around them to DecodeEntities, which knows five names itself and hands other references to
 * CharacterReference. A reference that neither accepts stays in the text as written, so decoding
 * has no error result. The functions share no state and can be called in any order.
 */
#include "readers/projects/XMLSupport.h"

#include <cstdint>

#include "vbruntime/TextView.h"

namespace codrovan::XMLSupport {

namespace {

bool IsWhiteChar(char16_t c) {
    return c == 9 || c == 10 || c == 13 || c == 32 || c == 0x85 || c == 0x2028;
}

using TextView::IsHexDigit;

// Value of a character reference body ("#65", "#x41"); -1 when it is none or out of range.
long CharacterReference(std::u16string_view ref) {
    if (ref.size() < 2 || ref[0] != u'#') return -1;
    bool hex = ref[1] == u'x';
    std::u16string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty()) return -1;
    std::uint64_t value = 0;
    for (char16_t c : digits) {
        if (hex ? !IsHexDigit(c) : !(c >= u'0' && c <= u'9')) return -1;
        const unsigned d = static_cast<unsigned>(TextView::HexDigitValue(c));
        value = value * (hex ? 16 : 10) + d;
        // Tested after each digit, so value never exceeds 65533 * 16 + 15 and a reference of any
        // length cannot overflow. For "#x41" it goes 4, then 4 * 16 + 1 = 65.
        if (value > 65533) return -1;
    }
    return static_cast<long>(value);
}

}  // namespace

bool IsInQuotes(std::u16string_view text, long pos, long start) {
    if (start < 1) start = 1;
    if (pos < start || static_cast<size_t>(start) > text.size()) return false;
    size_t end = std::min(static_cast<size_t>(pos), text.size());
    // The piece ends with the character at pos, so the question becomes whether a quote is still
    // open there. In a="b" with start 1, pos 4 gives the piece a="b, which has no closing quote:
    // inside.
    std::u16string_view piece =
        text.substr(static_cast<size_t>(start) - 1, end - (static_cast<size_t>(start) - 1));
    size_t from = 0;
    while (from < piece.size()) {
        size_t apos = piece.find(u'\'', from);
        size_t quot = piece.find(u'"', from);
        if (apos == std::u16string_view::npos && quot == std::u16string_view::npos) return false;
        size_t open = std::min(apos, quot);
        size_t close = piece.find(piece[open], open + 1);
        // A closing quote at the very end of the piece still counts as inside; one further left
        // ends the run, and the search goes on behind it.
        if (close == std::u16string_view::npos || close == piece.size() - 1) return true;
        from = close + 1;
    }
    return false;
}

bool IsDigits(std::u16string_view text) {
    return TextView::IsDigits(text);
}

bool LooksLikeXML(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsWhiteChar(text[i])) ++i;
    if (i >= text.size() || text[i] != u'<') return false;
    // Stops before index 0, so the unsigned j cannot wrap below zero and a lone "<" gives False.
    for (size_t j = text.size() - 1; j >= 1; --j) {
        if (IsWhiteChar(text[j])) continue;
        return text[j] == u'>';
    }
    return false;
}

bool IsXMLWhitespace(std::u16string_view text) {
    return !text.empty() && IsWhiteChar(text[0]);
}

std::u16string DecodeEntities(std::u16string_view text) {
    size_t amp = text.find(u'&');
    if (amp == std::u16string_view::npos) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    size_t copied = 0;
    while (amp != std::u16string_view::npos) {
        size_t semi = text.find(u';', amp + 1);
        // Without a later semicolon no further reference can be complete; the rest is appended as
        // written.
        if (semi == std::u16string_view::npos) break;
        std::u16string_view ref = text.substr(amp + 1, semi - amp - 1);
        long replacement = -1;
        if (ref == u"amp")
            replacement = u'&';
        else if (ref == u"lt")
            replacement = u'<';
        else if (ref == u"gt")
            replacement = u'>';
        else if (ref == u"quot")
            replacement = u'"';
        else if (ref == u"apos")
            replacement = u'\'';
        else
            replacement = CharacterReference(ref);
        if (replacement >= 0) {
            out.append(text.substr(copied, amp - copied));
            out += static_cast<char16_t>(replacement);
            copied = semi + 1;
            // Goes on behind the semicolon, so a decoded character is never read again: "&amp;lt;"
            // becomes "&lt;", not "<".
            amp = text.find(u'&', semi + 1);
        } else {
            // Left as written; the next search starts one character after this "&".
            amp = text.find(u'&', amp + 1);
        }
    }
    out.append(text.substr(copied));
    return out;
}

std::u16string DecodeText(std::u16string_view text) {
    // Most texts hold no CDATA section: their entities decoded are the answer.
    if (text.find(u"<![CDATA[") == std::u16string_view::npos) return DecodeEntities(text);
    std::u16string out;
    while (true) {
        size_t open = text.find(u"<![CDATA[");
        // A missing opening mark and a section that is never closed both leave close at npos, so
        // the remaining text, mark included, is decoded as ordinary text.
        size_t close = open == std::u16string_view::npos ? open : text.find(u"]]>", open + 9);
        if (close == std::u16string_view::npos) {
            out += DecodeEntities(text);
            return out;
        }
        out += DecodeEntities(text.substr(0, open));
        // The opening mark has 9 characters, the closing one 3. In "a&lt;<![CDATA[&lt;]]>b" open
        // is 5 and close 18: characters 14 to 17 are taken as they are, the text goes on at 21,
        // and the result is "a<&lt;b".
        out.append(text.substr(open + 9, close - open - 9));
        text = text.substr(close + 3);
    }
}

std::u16string EscapeText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Works on the input only, so the ampersands it adds are not escaped again, and DecodeEntities
    // gives back the original text.
    for (char16_t c : text) {
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace codrovan::XMLSupport
