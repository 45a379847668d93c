#pragma once
// The code-text scans the value readers need, on texts they own: string literals, parenthesized
// groups, argument lists and searches outside string literals and comments. The scanning itself
// is the common text toolkit's (vbruntime/TextView.h); these give it the shape the readers use.
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::CodeScan {

// Takes the leading string literal (quotes included, doubled quotes inside kept) off the text;
// a literal without its closing quote runs to the end. Empty when the text does not start with
// a double quote.
std::u16string PopStringLiteral(std::u16string& text);
// The same on a view of a text owned elsewhere: the view moves past the literal.
std::u16string_view PopStringLiteral(std::u16string_view& text);
// The whole text is one string literal.
bool IsStringLiteral(std::u16string_view text);
// The whole text is a string literal followed by "c" or "C".
bool IsCharLiteral(std::u16string_view text);
// Takes the leading parenthesized group (with its parentheses) off the text, nesting, string
// literals and bracketed names respected; an unbalanced group takes the rest of the text.
std::u16string PopParenthesized(std::u16string& text);
// The same on a view of a text owned elsewhere: the view moves past the group.
std::u16string_view PopParenthesized(std::u16string_view& text);
// The first parenthesized group of the text, trimmed, with or without its outer parentheses;
// the text keeps what follows the group. Empty when the text has no "(".
std::u16string GetParenthesizedPart(std::u16string& text, bool withParentheses);
// 1-based position of `what` at or after `start` outside string literals and comments; 0 when
// absent.
size_t InStrCode(size_t start, std::u16string_view text, std::u16string_view what);
// The arguments of a list, split at commas outside parentheses and string literals, each trimmed.
// An empty or blank text gives no argument.
std::vector<std::u16string> ParseArgumentList(std::u16string_view text);
// The same arguments as views of the text.
std::vector<std::u16string_view> ArgumentViews(std::u16string_view text);
// Number of occurrences of a character outside string literals.
int CountOutsideStrings(std::u16string_view text, char16_t what);

}  // namespace codrovan::CodeScan
