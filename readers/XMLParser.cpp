/*
 * Walks the text from one "<" to the next and turns what it passes into events. Parse raises the
 * pending text first, then tests for CDATA, comment and DOCTYPE, and treats what remains as a tag,
 * for which AcceptTag, TagEx and Tag follow in that order. A handler may call Cancel during an
 * event, so the flag is tested before the walk goes on. The input is held as a view and must stay
 * alive during the walk; the names and contents handed to the handlers are views into it.
 */
#include "readers/XMLParser.h"

namespace codrovan {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x85 || c == 0x2028;
}

bool StartsWith(std::u16string_view text, size_t pos, std::u16string_view prefix) {
    return text.size() >= pos + prefix.size() && text.compare(pos, prefix.size(), prefix) == 0;
}

}  // namespace

long XMLParser::LineAt(size_t pos) {
    // Lines are counted once, forwards, as the walk advances.
    for (; countedUpTo_ < pos && countedUpTo_ < text_.size(); ++countedUpTo_) {
        char16_t c = text_[countedUpTo_];
        if (c == u'\n')
            ++line_;
        else if (c == u'\r' && (countedUpTo_ + 1 >= text_.size() || text_[countedUpTo_ + 1] != u'\n'))
            ++line_;
    }
    return line_;
}

// Finds the ">" that closes a tag, stepping over quoted values: in <a b="x>y"> it is the last one.
// Inside one kind of quote the other kind is plain text. A quote that never closes runs to the end
// and gives npos.
size_t XMLParser::FindTagEnd(size_t from) const {
    char16_t quote = 0;
    for (size_t i = from; i < text_.size(); ++i) {
        char16_t c = text_[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        } else if (c == u'<') {
            // A tag that never closed: the next markup begins before its ">".
            return std::u16string_view::npos;
        }
    }
    return std::u16string_view::npos;
}

// Takes the part behind the tag name. From a="1" b=2 c it stores a as 1, b as 2 and c with an
// empty value.
void XMLParser::ParseAttributes(std::u16string_view inner, XMLAttributes& into) const {
    size_t i = 0;
    const size_t n = inner.size();
    while (i < n) {
        while (i < n && IsBlank(inner[i])) ++i;
        size_t nameStart = i;
        while (i < n && !IsBlank(inner[i]) && inner[i] != u'=' && inner[i] != u'/' && inner[i] != u'?' &&
               inner[i] != u'"' && inner[i] != u'\'')
            ++i;
        // No name starts at a stray "=", quote, "/" or "?". Stepping over that character is what
        // keeps the loop from standing still.
        if (i == nameStart) {
            ++i;
            continue;
        }
        std::u16string_view name = inner.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < n && IsBlank(inner[j])) ++j;
        std::u16string_view value;
        if (j < n && inner[j] == u'=') {
            ++j;
            while (j < n && IsBlank(inner[j])) ++j;
            if (j < n && (inner[j] == u'"' || inner[j] == u'\'')) {
                size_t close = inner.find(inner[j], j + 1);
                // An unclosed quote takes all the rest as its value; i then becomes n + 1 and the
                // loop ends.
                if (close == std::u16string_view::npos) close = n;
                value = inner.substr(j + 1, close - j - 1);
                i = close + 1;
            } else {
                size_t start = j;
                while (j < n && !IsBlank(inner[j])) ++j;
                value = inner.substr(start, j - start);
                i = j;
            }
        }
        into.SetValue(name, value);
    }
}

// Raises the range from "from" up to but not including "to", and answers whether the walk may go
// on. An empty range raises nothing, so <a><b> yields no Text between the tags.
bool XMLParser::RaiseText(size_t from, size_t to) {
    if (to <= from) return true;
    events_.Text(text_.substr(from, to - from), static_cast<long>(from) + 1, LineAt(from));
    return !cancelled_;
}

// The set is replaced only once a tag is accepted, so during AcceptTag, Text and Comment this
// still answers for the last accepted tag.
std::u16string XMLParser::AttributeValue(std::u16string_view attributeName) const {
    return current_.Value(attributeName);
}

void XMLParser::Parse(std::u16string_view inputCode, int mode) {
    text_ = inputCode;
    cancelled_ = false;
    line_ = 1;
    countedUpTo_ = 0;
    const size_t n = text_.size();
    // textStart marks the first character not yet reported, i the place where the search for "<"
    // resumes. They part only over CDATA sections.
    size_t textStart = 0;
    size_t i = 0;
    while (!cancelled_) {
        size_t lt = text_.find(u'<', i);
        if (lt == std::u16string_view::npos) {
            RaiseText(textStart, n);
            break;
        }
        if (mode == 1 && StartsWith(text_, lt, u"<![CDATA[")) {
            size_t close = text_.find(u"]]>", lt + 9);
            if (close == std::u16string_view::npos) {
                RaiseText(textStart, n);
                break;
            }
            // Only i moves, so the section is raised later together with the text around it,
            // markers included: a<![CDATA[<b>]]>c comes as a single Text.
            i = close + 3;
            continue;
        }
        if (!RaiseText(textStart, lt)) break;
        const long line = LineAt(lt);
        // Comments are tested before tags because they also begin with "<!" and may hold quotes
        // and ">" that would mislead FindTagEnd.
        const std::u16string_view commentOpen = mode == 2 ? u"<!---" : u"<!--";
        const std::u16string_view commentClose = mode == 2 ? u"--->" : u"-->";
        if (StartsWith(text_, lt, commentOpen)) {
            size_t close = text_.find(commentClose, lt + commentOpen.size());
            if (close == std::u16string_view::npos) break;
            size_t end = close + commentClose.size();
            events_.Comment(text_.substr(lt, end - lt), static_cast<long>(lt) + 1, line);
            textStart = i = end;
            continue;
        }
        if (mode == 1 && StartsWith(text_, lt, u"<!DOCTYPE")) {
            // The internal subset in brackets may hold ">" characters of its own.
            size_t j = lt + 9;
            int depth = 0;
            char16_t quote = 0;
            // Only a ">" outside quotes and brackets ends the declaration: in <!DOCTYPE a
            // [<!ENTITY b "c">]> that is the last one.
            for (; j < n; ++j) {
                char16_t c = text_[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'[') {
                    ++depth;
                } else if (c == u']') {
                    if (depth > 0) --depth;
                } else if (c == u'>' && depth == 0) {
                    break;
                }
            }
            if (j >= n) break;
            events_.DocType(text_.substr(lt, j + 1 - lt), static_cast<long>(lt) + 1, line);
            textStart = i = j + 1;
            continue;
        }
        size_t gt = FindTagEnd(lt + 1);
        if (gt == std::u16string_view::npos) break;
        std::u16string_view contents = text_.substr(lt, gt + 1 - lt);
        XMLTagType type;
        size_t nameStart = lt + 1;
        size_t innerEnd = gt;  // exclusive end of the part holding name and attributes
        if (StartsWith(text_, lt, u"</")) {
            type = XMLTagType::EndTag;
            nameStart = lt + 2;
        } else if (StartsWith(text_, lt, u"<?")) {
            type = XMLTagType::ProcessingInstruction;
            nameStart = lt + 2;
            // The length test keeps the "?" of the opening in "<?>" from being taken for a closing
            // one.
            if (innerEnd > nameStart && text_[innerEnd - 1] == u'?') --innerEnd;
        } else if (StartsWith(text_, lt, u"<!")) {
            type = XMLTagType::Declaration;
            nameStart = lt + 2;
        } else if (gt > lt + 1 && text_[gt - 1] == u'/') {
            type = XMLTagType::EmptyElementTag;
            --innerEnd;
        } else {
            type = XMLTagType::StartTag;
        }
        size_t nameEnd = nameStart;
        while (nameEnd < innerEnd && !IsBlank(text_[nameEnd]) && text_[nameEnd] != u'/' &&
               text_[nameEnd] != u'?')
            ++nameEnd;
        std::u16string_view name = text_.substr(nameStart, nameEnd - nameStart);
        // Moved on before the events are raised, so that a refused tag can simply continue with
        // what follows it.
        textStart = i = gt + 1;
        bool accept = true;
        events_.AcceptTag(name, accept);
        if (cancelled_) break;
        if (!accept) continue;
        // A handler may have moved the previous set away, so each accepted tag starts with a new
        // one. It stays empty for end tags and declarations.
        current_ = XMLAttributes();
        if (type != XMLTagType::EndTag && type != XMLTagType::Declaration && innerEnd > nameEnd)
            ParseAttributes(text_.substr(nameEnd, innerEnd - nameEnd), current_);
        events_.TagEx(name, contents, type, static_cast<long>(lt) + 1, static_cast<long>(gt) + 1, line,
                      type == XMLTagType::EndTag ? nullptr : &current_);
        if (cancelled_) break;
        events_.Tag(name, contents, type, static_cast<long>(lt) + 1, line);
    }
    // Counts the remaining breaks, also when unterminated markup ended the walk. After Cancel the
    // count stays where it was.
    if (!cancelled_) LineAt(n);
}

}  // namespace codrovan
