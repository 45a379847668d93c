#pragma once
// Splitting declaration texts into declarators ("name[type char][(bounds)] [As [New] type] [=
// value]"), shared by the identifier adders.
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"

namespace codrovan::Declarator {

// The parts as strings of their own, or as views of the declarator's text where it outlives them.
template <class Text>
struct BasicParts {
    Text Name;
    Text TypeChar;       // with a trailing "?" for a nullable mark
    Text Bounds;         // "(...)" as written
    Text TypeText;       // after " As " (without "New ")
    bool IsNew = false;  // As New
    bool HasAs = false;
    Text ValueText;  // after "="
};
using Parts = BasicParts<std::u16string>;
using PartViews = BasicParts<std::u16string_view>;

// The 1-based position of the last character of the declarator or expression that starts at
// the 1-based position start: the character before the next top-level comma, or the end of the
// text. Strings, parentheses, brackets and braces are skipped.
int32_t FindEnd(std::u16string_view text, int32_t start);

// The top-level comma-separated parts of a text, trimmed.
std::vector<std::u16string> SplitTopLevel(std::u16string_view text);

Parts Parse(std::u16string_view declarator);
// The same parts written into parts, whose strings keep their room: a reader of many declarators
// parses each into the one record.
void ParseInto(std::u16string_view declarator, Parts& parts);
// The same parts as views of the declarator's text (a nullable mark written after the bounds
// views a constant): a reader that copies the parts once into records of its own needs no
// strings of them in between.
void ParseInto(std::u16string_view declarator, PartViews& parts);

// The declarator's name is followed by a member access ("rec.Items(3)", "frm!List(3)"): it names
// a member of something declared elsewhere, as a ReDim target may.
bool NamesMember(std::u16string_view declarator);

// The first parenthesised group of a text without its parentheses, viewing the text; empty when
// there is none.
std::u16string_view FirstGroup(std::u16string_view text);

// The bounds text of an array declarator, as written: "()", "(1 To 10)", "(,)".
inline bool IsArrayBounds(std::u16string_view bounds) {
    return bounds.size() >= 2 && bounds.front() == u'(' && bounds.back() == u')';
}

}  // namespace codrovan::Declarator
