#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Utf.h"
#include "tables/TypeNames.h"
#include "tables/modVBModule.h"
#include "tables/tests/FakeViewServices.h"

namespace codrovan {
namespace {

using namespace Namewarden;

TEST(TypeNamesTest, GenericParamNamesKeepOnlyTheNames) {
    struct Case {
        std::u16string text, names;
    };
    for (const Case& c : {
             Case{u"(Of T As {Class, New}, Out U)", u"(Of T, U)"},
             Case{u"T As {Class, New}, Out U", u"(Of T, U)"},
             Case{u"(of In T, OUT U As IComparable)", u"(Of T, U)"},
             Case{u"()", u""},
             Case{u"( Of )", u"(Of Of)"},  // "Of" without a blank after it is a name
             Case{u"", u""},
             // A constraint list that is last, and one whose blanks stand before the next comma.
             Case{u"(Of K, V As {IComparable, Structure})", u"(Of K, V)"},
             Case{u"(Of K As {New} , V)", u"(Of K, V)"},
             // An unclosed brace takes the rest of the list as its head.
             Case{u"(Of T As {Class, U)", u"(Of T)"},
             // Without parentheses a leading "Of" is a name.
             Case{u"Of T", u"(Of Of)"},
             // Commas inside a constraint type belong to it.
             Case{u"(Of T As IDictionary(Of String, Integer), U)", u"(Of T, U)"},
             Case{u"(Of [In], T)", u"(Of [In], T)"},
             Case{u"(Of T,, U)", u"(Of T, U)"},
             // A bracketed name's comma counts as a parameter, as in the joined text.
             Case{u"(Of [A,B], T)", u"(Of [A,B], T)"},
             Case{u"(Of [A, C)", u"(Of [A, C)"},
         }) {
        EXPECT_EQ(GetGenericParamNames(c.text), c.names) << ToUtf8(c.text);
        // The count walks the list in place; it must give what counting the joined text gives.
        const int32_t commas = static_cast<int32_t>(std::count(c.names.begin(), c.names.end(), u','));
        EXPECT_EQ(CountGenericParams(c.text), c.names.empty() ? 0 : commas + 1) << ToUtf8(c.text);
    }
    // Display names of modules use the same short form.
    EXPECT_EQ(modVBModule::GenericParamDisplay(u" (Of T As New, U) "), u"(Of T, U)");
    EXPECT_EQ(modVBModule::GenericParamDisplay(u"()"), u"");
    EXPECT_EQ(modVBModule::CountTypeParameters(u"()"), 0);
    EXPECT_EQ(modVBModule::CountTypeParameters(u"(Of A, B As {Class, New}, C)"), 3);
}

TEST(TypeNamesTest, TypeCharsComeOffTheFrontByVersion) {
    struct Case {
        std::u16string text;
        VBVersionCode version;
        std::u16string taken, rest;
    };
    for (const Case& c : {
             Case{u"%?x", VBVersionCode::VB2008, u"%?", u"x"},
             Case{u"%?x", VBVersionCode::VB2005, u"%", u"?x"},
             Case{u"?x", VBVersionCode::VB2008, u"?", u"x"},
             Case{u"?x", VBVersionCode::VB2005, u"", u"?x"},
             Case{u"?x", VBVersionCode::VB6, u"", u"?x"},
             Case{u"$ As", VBVersionCode::VB6, u"$", u" As"},
             Case{u"&?", VBVersionCode::VB2013, u"&?", u""},
             Case{u"??", VBVersionCode::VB2013, u"?", u"?"},
             Case{u"x%", VBVersionCode::VB2013, u"", u"x%"},
             Case{u"", VBVersionCode::VB2013, u"", u""},
         }) {
        std::u16string_view text = c.text;
        EXPECT_EQ(TakeTypeChar(text, c.version), c.taken) << ToUtf8(c.text);
        EXPECT_EQ(text, c.rest) << ToUtf8(c.text);
    }
}

TEST(TypeNamesTest, ElementTypeDropsTheArraySuffixOnly) {
    testing::FakeViewServices services;
    services.arraySuffix = u"()";
    TypeRef array{u"Integer()", 12, TypeRefKind::Struct};
    EXPECT_EQ(ElementTypeOf(array, VBVersionCode::VB2008), (TypeRef{u"Integer", 12, TypeRefKind::Struct}));
    services.arraySuffix = u"";
    EXPECT_EQ(ElementTypeOf(array, VBVersionCode::VB2008), array);
}

}  // namespace
}  // namespace codrovan
