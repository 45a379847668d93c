// The XML literals and axis properties of VB 2008 and later as the tokenizer meets them: the XML
// text is stepped over and shown as one piece per row, while the code of embedded expressions
// ("<%= ... %>") is read as ordinary tokens.
#include <algorithm>

#include "phase1/text/ViewText.h"
#include "phase2/resolution/Phase2.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The character before the position (from 1) that is no blank; 0 when none.
char16_t CharBefore(std::u16string_view line, int32_t position) {
    int32_t at = position - 1;
    while (at >= 1 && TextView::IsBlankOrBreak(line[static_cast<size_t>(at - 1)])) --at;
    return at >= 1 ? line[static_cast<size_t>(at - 1)] : char16_t(0);
}

// The position (from 1) in the line where the rest after a jump begins; after the line's end
// when nothing is left.
int32_t PositionOfRest(std::u16string_view line, std::u16string_view rest) {
    return rest.empty() ? ViewText::Len(line) + 1 : static_cast<int32_t>(rest.data() - line.data()) + 1;
}

}  // namespace

// Steps over the XML that the token at the position begins, or, inside an embedded expression,
// goes on past the expression's end. False when the token is code.
bool Phase2::JumpXML(std::u16string_view token, int32_t position) {
    int32_t from = position;
    if (xml_) {
        // The expression's end: its "%>", a literal nested after it, or, when a type character
        // took the "%" (<%= n%>), whatever follows.
        const bool closing = token == u"%>" || token == u"<";
        if (position < xmlUntil_ || (position == xmlUntil_ && !closing)) return false;
        from = std::min(position, xmlUntil_ + 1);
    } else {
        if (token != u"<") return false;
        // A comparison is far more common than XML: the text before the line's first "<" and the
        // character before this one rule most of them out without a parser.
        if (xmlMayOpen_ < 0) xmlMayOpen_ = XMLParserVB2008::MayOpenXML(tokenLine_, VBVersion) ? 1 : 0;
        const char16_t before = CharBefore(tokenLine_, position);
        const bool axis = before == u'.' || before == u'@';
        if (xmlMayOpen_ == 0 && !axis) return false;
        xml_.emplace();
        if (xmlMayOpen_ == 0 || !xml_->IsInXML(tokenLine_, position, VBVersion)) {
            const bool isAxis = axis && xml_->IsInXMLAxis(tokenLine_, position, VBVersion);
            const std::u16string_view rest = isAxis ? xml_->JumpXMLAxis() : std::u16string_view();
            xml_.reset();
            if (!isAxis) return false;
            const int32_t next = PositionOfRest(tokenLine_, rest);
            // The attribute axis .@<name> shows with its "@".
            RaiseXMLText(before == u'@' ? position - 1 : position, next - 1);
            LineText = rest;
            return true;
        }
    }
    int32_t until = 0;
    const std::u16string_view rest = xml_->JumpXML(until);
    const int32_t next = PositionOfRest(tokenLine_, rest);
    RaiseXMLText(from, next - 1);
    LineText = rest;
    if (until == 0)
        xml_.reset();
    else
        xmlUntil_ = until;
    return true;
}

// A dot that begins an axis property (.<name>, ...<name>, .@<name>, .@name) is no member access
// of its own: it is dropped, and the attribute axis .@name, which has no "<" to start from, is
// stepped over here.
bool Phase2::XMLAxisAhead(std::u16string_view token) {
    if (xml_ || token.find_first_not_of(u'.') != std::u16string_view::npos) return false;
    const std::u16string_view rest = TextView::LTrim(LineText);
    size_t at = rest.find_first_not_of(u". ");
    if (at == std::u16string_view::npos) return false;
    if (rest[at] == u'<') return true;
    if (rest[at] != u'@') return false;
    if (at + 1 < rest.size() && rest[at + 1] == u'<') return true;
    // The attribute axis: asked at the first character of its name.
    const int32_t name = static_cast<int32_t>(rest.data() - tokenLine_.data() + at) + 2;
    XMLParserVB2008 parser;
    if (!parser.IsInXMLAxis(tokenLine_, name, VBVersion)) return false;
    const std::u16string_view after = parser.JumpXMLAxis();
    const int32_t next = PositionOfRest(tokenLine_, after);
    RaiseXMLText(name - 1, next - 1);
    LineText = after;
    return true;
}

void Phase2::RaiseXMLText(int32_t from, int32_t to) {
    to = std::min(to, ViewText::Len(tokenShown_));
    if (!events_ || from < 1 || to < from) return;
    AddTextLink(tokenShown_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)),
                tokenColumn_ + from - 1, tokenRow_, LinkType::XMLLiteral);
}

}  // namespace codrovan
