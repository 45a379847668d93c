#include "phase1/vbnet/EmptyStringUse.h"

#include <cstddef>

#include "platform/CaseFold.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::EmptyStringUse {
namespace {

constexpr size_t npos = std::u16string_view::npos;

// The lower-case word stands at i, whatever the case of the text.
bool WordAt(std::u16string_view text, size_t i, std::u16string_view word) {
    if (i > text.size() || text.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (CaseFold::Lower(text[i + k]) != word[k]) return false;
    return true;
}

// The first place at or after from where the word stands, npos when none. Only the word's first
// unit or its capital lowers to that unit (no other unit lowers to an ASCII one): the places
// where neither stands are passed over eight at a time.
size_t FindWord(std::u16string_view text, std::u16string_view word, size_t from) {
    const char16_t first = word[0], capital = CaseFold::Upper(first);
    size_t found = npos;
    UnitSearch::ForEachOf3(text, from, first, capital, capital, [&](size_t i) {
        if (!WordAt(text, i, word)) return true;
        found = i;
        return false;
    });
    return found;
}

// After i come ASCII blanks, then "" and then a blank or the end of the line.
bool EmptyLiteralAt(std::u16string_view text, size_t i) {
    const size_t n = text.size();
    while (i < n && TextView::IsAsciiSpace(text[i])) ++i;
    if (n - i < 2 || text[i] != u'"' || text[i + 1] != u'"') return false;
    i += 2;
    return i == n || TextView::IsAsciiSpace(text[i]);
}

// Some occurrence of the operator is followed by the empty literal as above.
bool OperatorThenEmpty(std::u16string_view text, std::u16string_view op) {
    bool found = false;
    UnitSearch::ForEachOf3(text, 0, op[0], op[0], op[0], [&](size_t i) {
        found = text.substr(i).starts_with(op) && EmptyLiteralAt(text, i + op.size());
        return !found;
    });
    return found;
}

// The line ends with `= *""`: the place of that "=", npos otherwise.
size_t EqualsEmptyAtEnd(std::u16string_view text) {
    const size_t n = text.size();
    if (n < 3 || text[n - 1] != u'"' || text[n - 2] != u'"') return npos;
    size_t p = n - 2;
    while (p > 0 && text[p - 1] == u' ') --p;
    return p > 0 && text[p - 1] == u'=' ? p - 1 : npos;
}

// The keyword (with its blank) begins somewhere before the "=" at equals and ends at it or before.
bool KeywordBefore(std::u16string_view text, std::u16string_view keyword, size_t equals) {
    return FindWord(text.substr(0, equals), keyword, 0) != npos;
}

// `= *"" then` stands at i.
bool EqualsEmptyThenAt(std::u16string_view text, size_t i) {
    if (text[i] != u'=') return false;
    ++i;
    while (i < text.size() && text[i] == u' ') ++i;
    return i + 2 <= text.size() && text[i] == u'"' && text[i + 1] == u'"' && WordAt(text, i + 2, u" then");
}

bool IsComparison(std::u16string_view lc) {
    if (OperatorThenEmpty(lc, u"<>")) return true;
    // The other three span the whole line, which then holds no line break.
    if (UnitSearch::FindAnyOf3(lc, 0, u'\r', u'\n', u'\n') != npos) return false;
    const size_t equals = EqualsEmptyAtEnd(lc);
    if (equals != npos && (KeywordBefore(lc, u"while ", equals) || KeywordBefore(lc, u"until ", equals)))
        return true;
    const size_t ifAt = FindWord(lc, u"if ", 0);
    if (ifAt == npos) return false;
    for (size_t i = UnitSearch::FindUnit(lc, ifAt + 3, u'='); i != npos;
         i = UnitSearch::FindUnit(lc, i + 1, u'='))
        if (EqualsEmptyThenAt(lc, i)) return true;
    return false;
}

}  // namespace

Use Classify(std::u16string_view lc) {
    if (IsComparison(lc)) return Use::Comparison;
    if (OperatorThenEmpty(lc, u"=")) return Use::Assignment;
    return Use::None;
}

}  // namespace codrovan::EmptyStringUse
