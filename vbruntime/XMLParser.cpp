/*
 * Walks a text from "<" to "<" and reports each piece to the owner through callbacks. Parse
 * decides what stands at each "<", finds its end, sends the pending text with EmitText and then
 * the markup itself, for tags through HandleTag. The walk shares text_, a running line count and
 * the attributes of the last accepted tag, so positions must reach LineAt in rising order. Cancel
 * only sets a flag, which is why it is tested after the callbacks. Entities are decoded on request
 * in AttributeValue, not during the walk.
 */
#include "vbruntime/XMLParser.h"

#include <unordered_map>

#include "platform/Utf.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {

namespace {

// Units from 0x80 up pass unchecked, surrogate halves included. Digits, "-" and "." do not, so
// "<3" stays text.
bool IsNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
}

// pos must not exceed text.size(): the subtraction is unsigned and would wrap to a huge length.
bool StartsAt(std::u16string_view text, std::size_t pos, std::u16string_view what) {
    return text.size() - pos >= what.size() && text.compare(pos, what.size(), what) == 0;
}

// End of a tag that starts at `start`: the position of its ">" outside quoted values, or npos.
// Only the quotes and the ">" matter, and a value only its closing quote: the search passes over
// the rest sixteen units at a time.
std::size_t TagEnd(std::u16string_view text, std::size_t start) {
    constexpr std::size_t npos = std::u16string_view::npos;
    for (std::size_t i = UnitSearch::FindAnyOf3(text, start + 1, u'>', u'"', u'\''); i != npos;
         i = UnitSearch::FindAnyOf3(text, i + 1, u'>', u'"', u'\'')) {
        const char16_t c = text[i];
        if (c == u'>') return i;
        // Quotes open values only after "=" (an apostrophe in a bare word is no quote).
        std::size_t j = i;
        while (j > start && TextView::IsBlankOrBreak(text[j - 1])) --j;
        // In <a b = "x>y"> the unit before the quote, blanks skipped, is "=", so the search jumps
        // to the closing quote and the ">" inside the value does not end the tag. A quote without
        // "=" before it is passed like any other unit.
        if (j > start && text[j - 1] == u'=') {
            i = UnitSearch::FindUnit(text, i + 1, c);
            if (i == npos) return npos;
        }
    }
    return npos;
}

// End of a document type declaration: its ">" outside quotes and outside the internal subset.
std::size_t DocTypeEnd(std::u16string_view text, std::size_t start) {
    char16_t quote = 0;
    int depth = 0;
    for (std::size_t i = start + 2; i < text.size(); ++i) {
        char16_t c = text[i];
        // Inside quotes only the matching quote counts, so a "]" or ">" in a quoted value neither
        // changes the depth nor ends the declaration.
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            // A stray "]" is ignored; a negative depth would keep the closing ">" from being
            // recognised.
            if (depth > 0) --depth;
        } else if (c == u'>' && depth == 0) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

void ParseAttributes(std::u16string_view body, XMLTagAttributes& attributes) {
    // A repeated name replaces the earlier value. A tag has few attributes, and the earlier ones
    // are scanned; from kIndexFrom on they are found through an index, since a scan of the
    // attributes for every attribute made a tag with thousands of them take the square of its size.
    constexpr std::size_t kIndexFrom = 16;
    // Maps a name to its place in items. It is filled at the first lookup that finds 16 or more
    // items; from then on each appended name must be added as well, or a later repeat would be
    // appended instead of replacing the value.
    std::unordered_map<std::u16string, std::size_t> index;
    auto find = [&](const std::u16string& name) -> std::size_t {
        if (attributes.items.size() >= kIndexFrom) {
            if (index.empty())
                for (std::size_t k = 0; k < attributes.items.size(); ++k)
                    index.emplace(attributes.items[k].first, k);
            const auto found = index.find(name);
            return found == index.end() ? std::u16string::npos : found->second;
        }
        for (std::size_t k = 0; k < attributes.items.size(); ++k)
            if (attributes.items[k].first == name) return k;
        return std::u16string::npos;
    };
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && (TextView::IsBlankOrBreak(body[i]) || body[i] == u'/' || body[i] == u'?'))
            ++i;
        std::size_t nameStart = i;
        while (i < body.size() && !TextView::IsBlankOrBreak(body[i]) && body[i] != u'=' && body[i] != u'/' &&
               body[i] != u'>' && !(body[i] == u'?' && i + 1 == body.size()))
            ++i;
        // No name starts here, for example at a stray "=" or at the end of the body. Stepping one
        // unit on keeps the loop from standing still.
        if (i == nameStart) {
            ++i;
            continue;
        }
        std::u16string name(body.substr(nameStart, i - nameStart));
        std::size_t j = i;
        while (j < body.size() && TextView::IsBlankOrBreak(body[j])) ++j;
        // Stays empty for a name without "=", so such an attribute is listed with an empty value
        // rather than dropped.
        std::u16string value;
        if (j < body.size() && body[j] == u'=') {
            ++j;
            while (j < body.size() && TextView::IsBlankOrBreak(body[j])) ++j;
            if (j < body.size() && (body[j] == u'"' || body[j] == u'\'')) {
                char16_t quote = body[j];
                std::size_t end = UnitSearch::FindUnit(body, j + 1, quote);
                // HandleTag cuts one unit before the ">" of a processing instruction, and that can
                // be the closing quote: <?x a="1"> leaves a="1 here. The value then runs to the
                // end of the body, giving 1, and j lands one past it, which ends the loop.
                if (end == std::u16string_view::npos) end = body.size();
                value = body.substr(j + 1, end - j - 1);
                j = end + 1;
            } else {
                // An unquoted value ends only at a blank, a break or ">", so a "/" inside it, as
                // in a/b, belongs to the value.
                std::size_t start = j;
                while (j < body.size() && !TextView::IsBlankOrBreak(body[j]) && body[j] != u'>') ++j;
                value = body.substr(start, j - start);
            }
            i = j;
        }
        if (const std::size_t found = find(name); found != std::u16string::npos) {
            attributes.items[found].second = std::move(value);
        } else {
            if (!index.empty()) index.emplace(name, attributes.items.size());
            attributes.items.emplace_back(std::move(name), std::move(value));
        }
    }
}

}  // namespace

std::int32_t XMLParser::LineAt(std::size_t pos) {
    if (pos > text_.size()) pos = text_.size();
    if (linePos_ >= pos) return lineNr_;
    // The breaks are sought sixteen units at a time in the text up to pos only: the walk asks at
    // every tag, and a search past pos would read the rest of the line again at the next one.
    const std::u16string_view counted = text_.substr(0, pos);
    for (std::size_t at = UnitSearch::FindUnit(counted, linePos_, u'\n'); at != std::u16string_view::npos;
         at = UnitSearch::FindUnit(counted, at + 1, u'\n'))
        ++lineNr_;
    linePos_ = pos;
    return lineNr_;
}

void XMLParser::EmitText(std::size_t start, std::size_t end) {
    // Adjacent pieces of markup leave an empty run between them, which raises no event.
    if (end <= start || cancelled_) return;
    const std::int32_t line = LineAt(start);
    owner_.Text(text_.substr(start, end - start), static_cast<std::int32_t>(start + 1), line);
}

// Takes the positions of "<" and ">". The result is false only after a cancel; a refused tag
// returns true and the walk goes on behind it.
bool XMLParser::HandleTag(std::size_t start, std::size_t end) {
    const std::u16string_view contents = text_.substr(start, end - start + 1);
    XMLTagType type = XMLTagType::StartTag;
    std::size_t nameStart = start + 1;
    if (text_[start + 1] == u'/') {
        type = XMLTagType::EndTag;
        ++nameStart;
    } else if (text_[start + 1] == u'?') {
        type = XMLTagType::ProcessingInstruction;
        ++nameStart;
    } else if (text_[start + 1] == u'!') {
        type = XMLTagType::Declaration;
        ++nameStart;
    } else if (end >= start + 2 && text_[end - 1] == u'/') {
        type = XMLTagType::EmptyElementTag;
    }
    // The name also stops at "/", so <br/> is named br, and in a processing instruction at "?", so
    // <?xml?> is named xml.
    std::size_t nameEnd = nameStart;
    while (nameEnd < end && !TextView::IsBlankOrBreak(text_[nameEnd]) && text_[nameEnd] != u'/' &&
           text_[nameEnd] != u'>' && !(text_[nameEnd] == u'?' && type == XMLTagType::ProcessingInstruction))
        ++nameEnd;
    const std::u16string_view name = text_.substr(nameStart, nameEnd - nameStart);

    bool accept = true;
    // Asked before the attributes are read, so a refused tag costs no attribute parsing. Until the
    // clear below, AttributeValue still answers for the last accepted tag.
    owner_.AcceptTag(name, accept);
    if (cancelled_) return false;
    if (!accept) return true;

    attributes_.items.clear();
    if (type == XMLTagType::StartTag || type == XMLTagType::EmptyElementTag ||
        type == XMLTagType::ProcessingInstruction) {
        std::size_t bodyEnd = end;                                         // the ">"
        // For <a/> the end moves from 3 to 2 and the body is empty. For <?> the name already ends
        // at the ">", and without the comparison the length below would wrap.
        if (type != XMLTagType::StartTag && bodyEnd > nameEnd) --bodyEnd;  // "/" or "?"
        ParseAttributes(text_.substr(nameEnd, bodyEnd - nameEnd), attributes_);
    }
    const std::int32_t line = LineAt(start);
    const auto startPos = static_cast<std::int32_t>(start + 1);
    owner_.TagEx(name, contents, type, startPos, static_cast<std::int32_t>(end + 1), line, attributes_);
    if (cancelled_) return false;
    owner_.Tag(name, contents, type, startPos, line);
    if (cancelled_) return false;
    // An empty-element tag meets both this condition and the next, so TagOpen comes before
    // TagClose.
    if (type == XMLTagType::StartTag || type == XMLTagType::EmptyElementTag) {
        owner_.TagOpen(name, contents, startPos, line);
        if (cancelled_) return false;
    }
    if (type == XMLTagType::EndTag || type == XMLTagType::EmptyElementTag) {
        owner_.TagClose(name, contents, startPos, line);
        if (cancelled_) return false;
    }
    return true;
}

// The text is viewed, not copied: its buffer must stay unchanged until Parse returns. All walk
// state is reset here, so a parser can be used again, and a Cancel made before the call has no
// effect.
void XMLParser::Parse(std::u16string_view inputCode, int mode) {
    text_ = inputCode;
    cancelled_ = false;
    lineNr_ = 1;
    linePos_ = 0;
    attributes_.items.clear();
    const std::u16string_view commentOpen = mode == TripleDashComments ? u"<!---" : u"<!--";
    const std::u16string_view commentClose = mode == TripleDashComments ? u"--->" : u"-->";

    // textStart marks where the unsent text begins, pos where the search goes on. They part when a
    // "<" turns out to be text, so that the run is later sent in one piece.
    std::size_t textStart = 0;
    std::size_t pos = 0;
    const std::size_t size = text_.size();
    while (!cancelled_) {
        pos = UnitSearch::FindUnit(text_, pos, u'<');
        if (pos == std::u16string_view::npos) break;
        if (mode == XML && StartsAt(text_, pos, u"<![CDATA[")) {
            // Stepped over as part of the text.
            std::size_t close = text_.find(u"]]>", pos + 9);
            pos = close == std::u16string_view::npos ? size : close + 3;
            continue;
        }
        // Must come before the general markup test, which would take any "<!" for a tag. In the
        // triple-dash mode a "<!--" with two dashes does go there and is reported as a declaration
        // that ends at its first ">".
        if (StartsAt(text_, pos, commentOpen)) {
            // Searching behind the opener keeps its dashes from serving as the closer too: "<!-->"
            // is still open, "<!---->" is complete.
            std::size_t close = text_.find(commentClose, pos + commentOpen.size());
            EmitText(textStart, pos);
            // The text before an unterminated comment has been sent, but the comment and all after
            // it are not. LineNr then gives the line where the comment opened.
            if (cancelled_ || close == std::u16string_view::npos) {
                LineAt(pos);
                return;
            }
            const std::size_t end = close + commentClose.size();
            const std::int32_t line = LineAt(pos);
            owner_.Comment(text_.substr(pos, end - pos), static_cast<std::int32_t>(pos + 1), line);
            textStart = pos = end;
            continue;
        }
        // The comparison is case-sensitive: "<!doctype" falls through and is reported as a
        // declaration tag.
        if (mode == XML && StartsAt(text_, pos, u"<!DOCTYPE")) {
            std::size_t close = DocTypeEnd(text_, pos);
            EmitText(textStart, pos);
            if (cancelled_ || close == std::u16string_view::npos) {
                LineAt(pos);
                return;
            }
            const std::int32_t line = LineAt(pos);
            owner_.DocType(text_.substr(pos, close - pos + 1), static_cast<std::int32_t>(pos + 1), line);
            textStart = pos = close + 1;
            continue;
        }
        const char16_t next = pos + 1 < size ? text_[pos + 1] : 0;
        // "</" needs a name start behind it, while "<?" and "<!" count as markup whatever follows.
        const bool markup = IsNameStart(next) ||
                            (next == u'/' && pos + 2 < size && IsNameStart(text_[pos + 2])) || next == u'?' ||
                            next == u'!';
        if (!markup) {  // "a < b": a plain character of the text
            ++pos;
            continue;
        }
        std::size_t close = TagEnd(text_, pos);
        // The text goes out before the tag because it starts earlier, and LineAt cannot step back.
        EmitText(textStart, pos);
        if (cancelled_ || close == std::u16string_view::npos) {
            LineAt(pos);
            return;
        }
        if (!HandleTag(pos, close)) {
            LineAt(close);
            return;
        }
        textStart = pos = close + 1;
    }
    if (!cancelled_) EmitText(textStart, size);
    // When the last Text event cancels, pos is npos, which LineAt cuts down to the size.
    LineAt(cancelled_ ? pos : size);
}

// Reads the last accepted tag. An absent attribute and an empty one give the same result.
std::u16string XMLParser::AttributeValue(std::u16string_view attributeName) const {
    const std::u16string* raw = attributes_.Value(attributeName);
    return raw ? DecodeEntities(*raw) : std::u16string();
}

std::u16string XMLParser::DecodeEntities(std::u16string_view raw) {
    std::u16string out;
    // A decoded reference is never longer than its source, so this capacity is enough.
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            out += raw[i];
            continue;
        }
        std::size_t semi = raw.find(u';', i + 1);
        // Names of up to 11 units are considered. Otherwise the "&" is copied alone and the scan
        // resumes right behind it, so a later reference is still found.
        if (semi == std::u16string_view::npos || semi - i > 12) {
            out += raw[i];
            continue;
        }
        std::u16string_view name = raw.substr(i + 1, semi - i - 1);
        char32_t code = 0;
        bool known = true;
        if (name == u"lt") {
            code = u'<';
        } else if (name == u"gt") {
            code = u'>';
        } else if (name == u"amp") {
            code = u'&';
        } else if (name == u"quot") {
            code = u'"';
        } else if (name == u"apos") {
            code = u'\'';
        } else if (name.size() >= 2 && name[0] == u'#') {
            const bool hex = name[1] == u'x' || name[1] == u'X';
            std::u16string_view digits = name.substr(hex ? 2 : 1);
            known = !digits.empty();
            for (char16_t c : digits) {
                int d = (c >= u'0' && c <= u'9')          ? c - u'0'
                        : hex && (c >= u'a' && c <= u'f') ? c - u'a' + 10
                        : hex && (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                          : -1;
                // Testing before the multiplication keeps a long digit run from overflowing: a
                // code up to 0x10FFFF times 16 still fits in 32 bits. For "#x41" the code goes 4,
                // then 4 * 16 + 1 = 65, the letter A.
                if (d < 0 || code > 0x10FFFF) {
                    known = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
            }
            // Zero, values above the Unicode range and surrogates are not characters; such a
            // reference stays as written.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) known = false;
        } else {
            known = false;
        }
        if (!known) {
            out += raw[i];
            continue;
        }
        AppendUtf16(out, code);
        // Resumes behind the ";", so the result is not decoded again: "&amp;lt;" gives "&lt;".
        i = semi;
    }
    return out;
}

}  // namespace codrovan
