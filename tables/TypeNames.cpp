#include "tables/TypeNames.h"

#include "tables/Types.h"
#include "tables/ViewServices.h"
#include "vbruntime/TextView.h"

namespace codrovan::Namewarden {
namespace {

// The first word of a trimmed text (an identifier, a keyword or a bracketed name), taken off it.
std::u16string_view PopWord(std::u16string_view& text) {
    size_t start = text.find_first_not_of(u" \t");
    if (start == std::u16string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    size_t end = 0;
    if (text.front() == u'[') {
        end = text.find(u']');
        end = end == std::u16string_view::npos ? text.size() : end + 1;
    } else {
        while (end < text.size() && TextView::IsWordChar(text[end])) ++end;
    }
    std::u16string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// Calls visit with each parameter name of a type-parameter list, as GetGenericParamNames takes
// them: the list is walked in place, since modules ask for the count of every generic header.
template <typename Visit>
void VisitGenericParamNames(std::u16string_view text, Visit visit) {
    if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
        text = TextView::Trim(text.substr(1, text.size() - 2));
        if (TextView::StartsWithNoCase(text, u"of ")) text.remove_prefix(3);
    }
    // Parameters end at commas outside braces, parentheses and strings: a constraint list
    // "{Class, New}" and a constraint type "IDictionary(Of K, V)" belong to their parameter, and
    // an unclosed brace takes the rest of the list.
    for (size_t start = 0;;) {
        const size_t comma = TextView::FindTopLevel(text, u',', start, TextView::kAllBrackets);
        std::u16string_view rest =
            text.substr(start, comma == TextView::npos ? TextView::npos : comma - start);
        std::u16string_view name = PopWord(rest);
        if (TextView::EqualsNoCase(name, u"in") || TextView::EqualsNoCase(name, u"out")) name = PopWord(rest);
        if (!name.empty()) visit(name);
        if (comma == TextView::npos) break;
        start = comma + 1;
    }
}

}  // namespace

std::u16string GetGenericParamNames(std::u16string_view text) {
    std::u16string names;
    VisitGenericParamNames(text, [&](std::u16string_view name) {
        if (!names.empty()) names += u", ";
        names += name;
    });
    return names.empty() ? std::u16string() : u"(Of " + names + u")";
}

int32_t CountGenericParams(std::u16string_view text) {
    int32_t count = 0;
    VisitGenericParamNames(text, [&](std::u16string_view name) {
        ++count;
        for (char16_t c : name)
            if (c == u',') ++count;
    });
    return count;
}

std::u16string TakeTypeChar(std::u16string_view& text, VBVersionCode vbVersion) {
    size_t length = 0;
    if (vbVersion <= VBVersionCode::VB2005) {
        if (Types::IsTypeChar(text)) length = 1;
    } else if (text.size() >= 2 && Types::IsTypeSuffix(text.substr(0, 2))) {
        length = 2;
    } else if (!text.empty() && Types::IsTypeSuffix(text.substr(0, 1))) {
        length = 1;
    }
    std::u16string taken(text.substr(0, length));
    text.remove_prefix(length);
    return taken;
}

TypeRef ElementTypeOf(const TypeRef& typeRef, VBVersionCode vbVersion) {
    TypeRef element = typeRef;
    const size_t suffix = ViewServices::Get().GetArraySuffix(typeRef.TypeName, vbVersion).size();
    element.TypeName.resize(typeRef.TypeName.size() >= suffix ? typeRef.TypeName.size() - suffix : 0);
    return element;
}

}  // namespace codrovan::Namewarden
