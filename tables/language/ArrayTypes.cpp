/*
 * Takes apart the parentheses in VB declaration and type texts: which form a generic group, which
 * mark an array, and what the bounds say. GetArraySuffix is the centre for type texts; cutting off
 * the suffix, finding the generic part and finding the element type all measure against its
 * result. The bounds readers go group by group through CodeScan on a local copy, because its
 * functions erase what they return. Identifiers need SetIdentIsArray first, since the questions
 * about them give empty or false until IsArray is set.
 */
#include "tables/language/ArrayTypes.h"

#include <vector>

#include "tables/language/CodeScan.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::ArrayTypes {

using TextView::Blanks;

namespace {

// Tabs count as blanks: not every type text comes through the source reader, which expands them.
constexpr Blanks kBlanks = Blanks::SpaceTab;

bool IsGenericGroup(std::u16string_view contents) {
    return TextView::StartsWithNoCase(TextView::Trim(contents, kBlanks), u"of ");
}

bool Like(std::u16string_view text, std::u16string_view pattern) {
    return VBBuiltins::Like(text, pattern);
}

// Parts of a text split at commas outside string literals.
std::vector<std::u16string_view> SplitAtCommas(std::u16string_view text) {
    return TextView::SplitTopLevel(text, u',', TextView::kNoBrackets);
}

// Contents of the first group of a trimmed text (without its parentheses).
std::u16string FirstGroupContents(std::u16string_view text) {
    // The copy is needed because GetParenthesizedPart cuts the group out of the text it is given.
    std::u16string rest(TextView::Trim(text, kBlanks));
    return CodeScan::GetParenthesizedPart(rest, false);
}

}  // namespace

std::u16string GetParenthesizedTail(std::u16string_view text) {
    size_t open = text.find(u'(');
    if (open == std::u16string_view::npos) return {};
    return std::u16string(TextView::RTrim(text.substr(open), kBlanks));
}

// Drops at most one generic group, the first, and returns what follows: List(Of Integer)() gives
// "()" and List(Of Integer) gives an empty text from version 10 on. Below 10 the whole tail counts
// as the array suffix.
std::u16string GetArraySuffix(std::u16string_view typeText, int32_t version) {
    if (typeText.find(u'(') == std::u16string_view::npos) return {};
    std::u16string t = GetParenthesizedTail(typeText);
    if (version >= 10) {
        std::u16string rest = t;
        // This call also shortens rest to the text behind the first group, which the next line
        // returns.
        std::u16string first = CodeScan::GetParenthesizedPart(rest, false);
        if (IsGenericGroup(first)) return std::u16string(TextView::Trim(rest, kBlanks));
    }
    return t;
}

std::u16string StripArraySuffix(std::u16string_view typeText, int32_t version) {
    size_t n = GetArraySuffix(typeText, version).size();
    return std::u16string(typeText.substr(0, typeText.size() >= n ? typeText.size() - n : 0));
}

// Relies on the suffix being the end of the tail, so the difference in length is the generic
// group: "(Of Integer)()" less "()" leaves "(Of Integer)". Equal lengths mean there is no such
// group.
std::u16string GetGenericPart(std::u16string_view typeText, int32_t version) {
    std::u16string q = GetParenthesizedTail(typeText);
    std::u16string r = GetArraySuffix(typeText, version);
    if (r.size() >= q.size()) return {};
    return q.substr(0, q.size() - r.size());
}

bool IsArrayTypeName(std::u16string_view typeText, int32_t version) {
    return !GetArraySuffix(typeText, version).empty();
}

// Takes off the last group of the suffix: Integer()(,) gives Integer(). A type without a suffix
// comes back unchanged.
std::u16string GetElementType(std::u16string_view typeText, int32_t version) {
    std::u16string s = GetArraySuffix(typeText, version);
    if (s.empty()) return std::u16string(typeText);
    // The suffix was trimmed on the right, so the type text must be too, or the offsets below
    // would not line up.
    std::u16string_view trimmed = TextView::RTrim(typeText, kBlanks);
    int count = 0;
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == u')') {
            ++count;
        } else if (s[i] == u'(') {
            // A count of 1 means this parenthesis opens the last outer group. For Integer()(,) the
            // suffix has 5 characters and i is 2, so 12 - 5 + 2 = 9 characters remain.
            if (count == 1) return std::u16string(trimmed.substr(0, trimmed.size() - s.size() + i));
            --count;
        }
    }
    return std::u16string(typeText);
}

// Joins the groups without the blanks between them: "(1) (2) x" returns "(1)(2)" and leaves " x"
// in the text.
std::u16string PopLeadingParentheses(std::u16string& text) {
    std::u16string result;
    while (true) {
        size_t b = TextView::SkipBlanks(text, 0, kBlanks);
        if (b >= text.size() || text[b] != u'(') break;
        std::u16string group = CodeScan::PopParenthesized(text);
        if (group.empty()) break;
        result += group;
    }
    return result;
}

std::u16string GetIdentArraySuffix(const ArrayIdent& ident) {
    if (!ident.IsArray) return {};
    // Bounds written at the name win over parentheses in the type.
    if (!ident.BoundsText.empty()) return ident.BoundsText;
    return GetArraySuffix(ident.TypeText, ident.VBVersion);
}

// Sets the flag but never clears it, so the caller must start with IsArray false.
void SetIdentIsArray(ArrayIdent& ident) {
    if (ident.IsConst) return;
    if (Like(ident.BoundsText, u"(*)")) {
        ident.IsArray = true;
        return;
    }
    // With As New, parentheses after the type hold constructor arguments and do not make an array.
    if (ident.ModifierLetters.find(u'N') != std::u16string::npos || !Like(ident.TypeText, u"*(*)")) return;
    if (ident.VBVersion >= 10) {
        std::u16string rest = ident.TypeText;
        std::u16string first = CodeScan::GetParenthesizedPart(rest, false);
        // A lone generic group is no array. Nested groups such as (Of String, List(Of Integer))
        // are taken out whole, so a "(" left in rest belongs to a further group.
        if (IsGenericGroup(first) && rest.find(u'(') == std::u16string::npos) return;
    }
    ident.IsArray = true;
}

// Reduces bounds to their rank, group by group: "(1 To 10, 5)(3)" gives "(,)()".
std::u16string GetRankSuffix(std::u16string_view boundsText) {
    std::u16string text(boundsText);
    std::u16string result;
    while (!TextView::IsBlankText(text, kBlanks)) {
        std::u16string group = CodeScan::GetParenthesizedPart(text, true);
        // Text that is left without a "(" would otherwise keep the loop running.
        if (group.empty()) break;
        if (Like(group, u"(*)")) {
            size_t n =
                CodeScan::ParseArgumentList(std::u16string_view(group).substr(1, group.size() - 2)).size();
            result += u"(" + std::u16string(n > 0 ? n - 1 : 0, u',') + u")";
        }
    }
    return result;
}

// Multiplies the dimensions of all groups: "(1 To 10, 5)" with optionBase 0 gives 10 * 6 = 60. An
// empty dimension, a bound without a value or an upper bound below the lower one makes the whole
// result 0.
int32_t CountElements(std::u16string_view boundsText, int optionBase,
                      const std::function<std::optional<int32_t>(std::u16string_view)>& evaluateLong) {
    std::u16string text(boundsText);
    uint32_t product = 1;
    bool counted = false;
    while (true) {
        std::u16string trimmed(TextView::Trim(text, kBlanks));
        if (trimmed.empty() || trimmed[0] != u'(') return counted ? static_cast<int32_t>(product) : 0;
        text = trimmed;
        std::u16string contents = CodeScan::GetParenthesizedPart(text, false);
        std::vector<std::u16string> args = CodeScan::ParseArgumentList(contents);
        if (args.empty()) return 0;
        for (const auto& arg : args) {
            if (arg.empty()) return 0;
            // The position is 1-based and 0 when absent. In "1 To 10" it is 2, so the lower bound
            // is the first character and the upper one starts at index 5.
            size_t to = CodeScan::InStrCode(1, TextView::LowerAscii(arg), u" to ");
            std::optional<int32_t> lower;
            std::optional<int32_t> upper;
            if (to <= 1) {
                lower = optionBase;
                upper = evaluateLong(arg);
            } else {
                lower = evaluateLong(TextView::Trim(std::u16string_view(arg).substr(0, to - 1), kBlanks));
                if (!lower) return 0;
                upper = evaluateLong(TextView::Trim(std::u16string_view(arg).substr(to + 3), kBlanks));
            }
            if (!upper) return 0;
            // Computed in 64 bits because the span between two 32-bit bounds can exceed 32 bits.
            int64_t count = static_cast<int64_t>(*upper) - *lower + 1;
            if (count <= 0) return 0;
            product *= static_cast<uint32_t>(count);
            counted = true;
        }
    }
}

// The last group alone decides: "(5)()" is dynamic, "()(5)" is not. Commas without bounds, as in
// "(,)", still count as dynamic; a text without groups does not.
bool IsDynamicArraySuffix(std::u16string_view boundsText) {
    std::u16string text(TextView::Trim(boundsText, kBlanks));
    std::optional<std::u16string> last;
    while (Like(text, u"(*)")) {
        std::u16string group = CodeScan::GetParenthesizedPart(text, false);
        last = group;
        text = TextView::Trim(text, kBlanks);
    }
    if (!last) return false;
    for (std::u16string_view part : SplitAtCommas(*last))
        if (!TextView::IsBlankText(part, kBlanks)) return false;
    return true;
}

bool IsDynamicArrayIdent(const ArrayIdent& ident) {
    return ident.IsArray && IsDynamicArraySuffix(GetIdentArraySuffix(ident));
}

bool IsMultiDimArrayIdent(const ArrayIdent& ident) {
    return ident.IsArray && Like(GetIdentArraySuffix(ident), u"(*,*)");
}

bool HasBounds(std::u16string_view boundsText) {
    return !TextView::IsBlankText(FirstGroupContents(boundsText), kBlanks);
}

bool HasNonZeroLowerBound(std::u16string_view boundsText,
                          const std::function<Variant(std::u16string_view)>& evaluateValue) {
    // Must stay a named local, since the dimensions below are views into it.
    const std::u16string contents = FirstGroupContents(boundsText);
    for (std::u16string_view dimension : SplitAtCommas(contents)) {
        size_t to = TextView::FindNoCase(dimension, u" to ");
        // A dimension without "To" is passed over, so Option Base plays no part in the answer.
        if (to == TextView::npos || to == 0) continue;
        Variant v = evaluateValue(TextView::Trim(dimension.substr(0, to), kBlanks));
        if (v.IsError() || !(v.IsNumber() || v.Type() == VariantType::Boolean)) return true;
        if (VariantOps::ToDouble(v) != 0) return true;
    }
    return false;
}

int CountArrayParentheses(std::u16string_view text) {
    return CodeScan::CountOutsideStrings(text, u'(');
}

}  // namespace codrovan::ArrayTypes
