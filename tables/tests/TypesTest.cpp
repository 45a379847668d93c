/*
 * Checks the helpers that read VB notation given as text: scope and modifier letters, type
 * characters, type names, initializers, argument lists and Def statements. Tables pair an input,
 * often with a language version, with the expected result, because the same name or character can
 * mean different things in different versions. Several .NET name helpers must agree with each
 * other, so the tests hold the comparison, the hash and the lowered form against the normal name
 * or the comparison itself. The Def statement test works through the file table: a file is added
 * and given its version before its statements are parsed and its default types asked for.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "tables/DefType.h"
#include "tables/FileModule.h"
#include "tables/Types.h"

namespace codrovan {
namespace {

using V = VBVersionCode;

// Protected Friend needs both X and I, in either order and with other letters such as H or L
// between them, so the letters have to be looked at as a whole and not only as neighbours. Private
// wins over Protected in "PX".
TEST(Types, ScopesFromLetters) {
    struct Case {
        const char16_t* letters;
        ScopeLevel expected;
    };
    const Case cases[] = {
        {u"P", ScopeLevel::Private},
        {u"DP", ScopeLevel::Private},
        {u"XI", ScopeLevel::ProtectedFriend},
        {u"I", ScopeLevel::Friend},
        {u"X", ScopeLevel::Protected},
        {u"B", ScopeLevel::Public},
        {u"G", ScopeLevel::Public},
        {u"D", ScopeLevel::Friend},
        {u"", ScopeLevel::Friend},
        {u"BH", ScopeLevel::Public},
        // Protected Friend in any order of the keywords, other modifiers between them.
        {u"IX", ScopeLevel::ProtectedFriend},
        {u"XHI", ScopeLevel::ProtectedFriend},
        {u"IHX", ScopeLevel::ProtectedFriend},
        {u"XLI", ScopeLevel::ProtectedFriend},
        {u"XH", ScopeLevel::Protected},
        {u"HI", ScopeLevel::Friend},
        {u"PX", ScopeLevel::Private},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Types::GetScope(c.letters, ScopeLevel::Friend), c.expected) << ToUtf8(c.letters);
    // The second argument is None here, not Friend as above, so Friend cannot come back right
    // merely by being the fallback for letters that were not recognised.
    for (int s = 1; s <= 5; ++s) {
        auto scope = static_cast<ScopeLevel>(s);
        EXPECT_EQ(Types::GetScope(Types::GetScopeCodes(scope), ScopeLevel::None), scope) << s;
    }
    EXPECT_EQ(Types::GetScopeName(ScopeLevel::ProtectedFriend), u"Protected Friend");
    EXPECT_EQ(Types::GetScopeName(ScopeLevel::None), u"");
    EXPECT_EQ(Types::MakePrivateCodes(u"BHXIGC"), u"PHPPPC");
}

TEST(Types, ModifierText) {
    EXPECT_EQ(Types::GetModifierText(u"BC"), u"Public Const ");
    EXPECT_EQ(Types::GetModifierText(u"BH"), u"Public Shared ");
    EXPECT_EQ(Types::GetModifierText(u"XIVN"), u"Protected Friend Overrides ");
    EXPECT_EQ(Types::GetModifierText(u""), u"");
}

TEST(Types, TypeCharacters) {
    // Only the front of the text is looked at: "$x" passes although a letter follows.
    EXPECT_TRUE(Types::IsTypeChar(u"$x"));
    EXPECT_TRUE(Types::IsTypeChar(u"^"));
    EXPECT_FALSE(Types::IsTypeChar(u""));
    EXPECT_FALSE(Types::IsTypeChar(u"?"));
    // The question mark is no type character but does count as a suffix, alone or after one type
    // character. Two type characters in a row, as in "%%", are no suffix.
    EXPECT_TRUE(Types::IsTypeSuffix(u"?"));
    EXPECT_TRUE(Types::IsTypeSuffix(u"%?"));
    EXPECT_FALSE(Types::IsTypeSuffix(u"%%"));
    EXPECT_EQ(Types::StripTypeSuffix(u"Name$"), u"Name");
    EXPECT_EQ(Types::StripTypeSuffix(u"Count%?"), u"Count");
    EXPECT_EQ(Types::StripTypeSuffix(u"Plain"), u"Plain");

    struct Case {
        const char16_t* suffix;
        V version;
        const char16_t* type;
    };
    // The version decides more than the spelling: "@" is Currency in VB6 and Decimal in VB2002,
    // "^" has a type in VBA7 but not in VB6 or VB2005, and a nullable "%?" is known in VB2008 but
    // not in VB2005. A suffix without a type in the given version yields an empty text.
    const Case cases[] = {
        {u"$", V::VB6, u"String"},     {u"%", V::VB6, u"Integer"},      {u"&", V::VB6, u"Long"},
        {u"#", V::VB6, u"Double"},     {u"!", V::VB6, u"Single"},       {u"@", V::VB6, u"Currency"},
        {u"@", V::VB2002, u"Decimal"}, {u"^", V::VBA7, u"LongLong"},    {u"^", V::VB6, u""},
        {u"^", V::VB2005, u""},        {u"%?", V::VB2008, u"Integer?"}, {u"%?", V::VB2005, u""},
        {u"x", V::VB6, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(Types::GetSuffixType(c.suffix, c.version), c.type);
}

// Each classification depends on the version as well as the name, so most names that differ
// between versions are tried on both sides: Variant is intrinsic in VB6 only, UInteger is numeric
// in VB2005 only.
TEST(Types, TypeNames) {
    EXPECT_TRUE(Types::IsIntrinsicType(u"variant", V::VB6));
    EXPECT_FALSE(Types::IsIntrinsicType(u"variant", V::VB2005));
    EXPECT_TRUE(Types::IsIntrinsicType(u"long()", V::VB6));
    EXPECT_TRUE(Types::IsIntrinsicType(u"system.int32", V::VB2005));
    EXPECT_TRUE(Types::IsIntrinsicType(u"longptr", V::VBA7));
    EXPECT_FALSE(Types::IsIntrinsicType(u"longptr", V::VB6));
    EXPECT_FALSE(Types::IsIntrinsicType(u"collection", V::VB6));
    EXPECT_TRUE(Types::IsNumericType(u"currency", V::VB6));
    EXPECT_TRUE(Types::IsNumericType(u"uinteger", V::VB2005));
    EXPECT_FALSE(Types::IsNumericType(u"uinteger", V::VB6));
    EXPECT_TRUE(Types::IsValueType(u"String", V::VB6));
    EXPECT_TRUE(Types::IsValueType(u"Integer?", V::VB2008));
    EXPECT_FALSE(Types::IsValueType(u"Object", V::VB2005));
    // Names are tested for capitals four units at a time, the rest one by one.
    EXPECT_TRUE(Types::IsValueType(u"currencY", V::VB6));
    // The position of the capital matters. In the eight letters of "currencY" and "curreNcy" it
    // falls in the second group of four; "integeR" has seven, so its capital is among the three
    // units left over after the first group.
    EXPECT_TRUE(Types::IsValueType(u"curreNcy", V::VB6));
    EXPECT_TRUE(Types::IsNumericType(u"integeR", V::VB6));
    EXPECT_FALSE(Types::IsValueType(u"Collection", V::VB6));
    // Classic names with an array part or blanks take the longer way; letters alone the short one.
    EXPECT_TRUE(Types::IsValueType(u" Integer() ", V::VB6));
    EXPECT_TRUE(Types::IsValueType(u"date", V::VB5));
    EXPECT_FALSE(Types::IsValueType(u"char", V::VB6));
    EXPECT_TRUE(Types::IsValueType(u"char", V::VB2005));
    EXPECT_TRUE(Types::IsValueType(u"LongPtr", V::VBA7));
    EXPECT_FALSE(Types::IsValueType(u"LongPtr", V::VB6));
    EXPECT_FALSE(Types::IsValueType(u"", V::VB6));
    // Classic names with more than letters and no array part are no value type's name.
    EXPECT_FALSE(Types::IsValueType(u"Long2", V::VB6));
    EXPECT_FALSE(Types::IsValueType(u"ADODB.Recordset", V::VB6));
    EXPECT_FALSE(Types::IsValueType(u"String * 50", V::VB6));
    EXPECT_FALSE(Types::IsValueType(u"Str\u00EDng", V::VB6));
    EXPECT_TRUE(Types::IsValueType(u"LONG(1 To 5)", V::VB6));
    // With an array part only the numeric names count.
    EXPECT_FALSE(Types::IsValueType(u"String()", V::VB6));
    // Blanks before, inside and after the parentheses are allowed, but other text after the
    // closing one, as in "Long(1) x", makes the name fail.
    EXPECT_TRUE(Types::IsValueType(u"longptr ( ) ", V::VBA7));
    EXPECT_FALSE(Types::IsValueType(u"Long(1) x", V::VB6));
    EXPECT_TRUE(Types::IsValueType(u"\tBOOLEAN", V::VB6));
    // .NET names are compared as written, a unit at a time: the System names count, an array
    // part only after a numeric name, and no unit outside ASCII stands for a letter.
    const struct {
        std::u16string_view name;
        V version;
        bool value;
    } netCases[] = {
        {u"SYSTEM.DATETIME", V::VB2005, true}, {u"System.UInt16()", V::VB2005, true},
        {u"system.Object", V::VB2005, false},  {u"System.Short", V::VB2005, false},
        {u"ULong (3)", V::VB2005, true},       {u"String()", V::VB2005, false},
        {u" Char ", V::VB2005, true},          {u"Char?", V::VB2005, false},
        {u"Char?", V::VB2008, true},           {u"Integer?()", V::VB2008, true},
        {u"Str\u0130ng", V::VB2005, false},    {u"\u017Fhort", V::VB2005, false},
        {u"System.", V::VB2005, false},        {u"System.Decimal2", V::VB2005, false},
    };
    for (const auto& c : netCases)
        EXPECT_EQ(Types::IsValueType(c.name, c.version), c.value) << ToUtf8(c.name);
    // The default comes back as source text, ready to stand in an expression, not as a value.
    EXPECT_EQ(Types::GetDefaultValue(u"boolean", V::VB6), u"False");
    EXPECT_EQ(Types::GetDefaultValue(u"long", V::VB6), u"0");
    EXPECT_EQ(Types::GetDefaultValue(u"object", V::VB2005), u"Nothing");
    EXPECT_EQ(Types::NormalizeNetTypeName(u"System.Int32"), u"Integer");
    EXPECT_EQ(Types::NormalizeNetTypeName(u"UInt64?"), u"ULong?");
    EXPECT_EQ(Types::NormalizeNetTypeName(u"System.String"), u"String");
    // Both sides are brought to the language's keyword first: Int16 is Short, so it equals "SHORT"
    // but differs from Integer, which is Int32.
    EXPECT_TRUE(Types::TypeNamesEqual(u"system.int16", u"SHORT"));
    EXPECT_FALSE(Types::TypeNamesEqual(u"Int16", u"Integer"));
    // The comparison agrees with comparing the normal names, nullable marks included.
    const std::u16string_view names[] = {
        u"Int32",   u"System.Int32?", u"integer?", u"INTEGER", u"System.String",
        u"string",  u"UInt64",        u"ULong?",   u"ulong",   u"System.",
        u"Int32??", u"Integer?",      u"?",        u"",        u"system.uint16"};
    // Each name is paired with each, in both orders and with itself, so a comparison that treats
    // its two sides differently shows up. The second half of the condition accepts names that are
    // equal as written. "System." has an empty normal name and so equals the empty text.
    for (const std::u16string_view a : names)
        for (const std::u16string_view b : names)
            EXPECT_EQ(Types::TypeNamesEqual(a, b), CaseFold::EqualsNoCase(Types::NormalizeNetTypeName(a),
                                                                          Types::NormalizeNetTypeName(b)) ||
                                                       CaseFold::EqualsNoCase(a, b))
                << ToUtf8(a) << " / " << ToUtf8(b);
    EXPECT_TRUE(Types::IsNullableType(u"Integer?", V::VB2008));
    EXPECT_FALSE(Types::IsNullableType(u"Integer", V::VB2008));
    // The mark is taken out from in front of the array part, which stays.
    EXPECT_EQ(Types::RemoveNullableMark(u"Integer?()", V::VB2008), u"Integer()");
}

TEST(Types, TypeNamesThatCompareEqualHashAlike) {
    // Equal names hash alike, so a differing hash rules a pair out; over these names the hash
    // also tells every unequal pair apart.
    const std::u16string_view names[] = {
        u"Int32",        u"System.Int32?", u"integer?", u"INTEGER",    u"System.String",
        u"string",       u"UInt64",        u"ULong?",   u"ulong",      u"System.",
        u"Int32??",      u"Integer?",      u"?",        u"",           u"system.uint16",
        u"UShort",       u"SYSTEM.INT16",  u"short",    u"\u00C4pfel", u"\u00E4PFEL",
        u"\u0391\u03b2", u"\u03b1\u0392",  u"Object()", u"object()"};
    // Comparing the two answers tests both directions at once. The hash has to fold case as widely
    // as the comparison does: the umlaut and Greek pairs differ only in the case of letters
    // outside ASCII, and "System." must hash like the empty name. A name added to the list may
    // collide by chance without breaking the rule for equal names.
    for (const std::u16string_view a : names)
        for (const std::u16string_view b : names)
            EXPECT_EQ(Types::TypeNameHash(a) == Types::TypeNameHash(b), Types::TypeNamesEqual(a, b))
                << ToUtf8(a) << " / " << ToUtf8(b);
}

TEST(Types, LoweredNormalNamesInAReusedBuffer) {
    // The buffer gives what lowering the normal name gives, and a name is normal when the
    // normal name is the name itself.
    const std::u16string_view names[] = {u"Int32",
                                         u"System.Int32?",
                                         u"integer?",
                                         u"INTEGER",
                                         u"System.String",
                                         u"UInt64",
                                         u"ULong?",
                                         u"System.",
                                         u"Int32??",
                                         u"?",
                                         u"",
                                         u"system.uint16",
                                         u"ÄÖÜ",
                                         u"System.System.Int32",
                                         u"system.int32",
                                         u"int16",
                                         u"System.Collections.List"};
    // The long text makes sure that earlier content is replaced and no tail of it remains. The
    // same buffer then runs through all names, so the empty name comes right after "?" and must
    // leave the buffer empty.
    std::u16string buffer = u"left over from an earlier, longer name";
    for (const std::u16string_view name : names) {
        Types::LowerNormalNetTypeNameInto(name, buffer);
        EXPECT_EQ(buffer, CaseFold::LowerText(Types::NormalizeNetTypeName(name))) << ToUtf8(name);
        // The comparison with the name is exact, case included, so "Int32" is not normal: its
        // normal name is Integer.
        EXPECT_EQ(Types::IsNormalNetTypeName(name), Types::NormalizeNetTypeName(name) == name)
            << ToUtf8(name);
    }
}

TEST(Types, NormalNetTypeNamesInAnyCase) {
    // The prefix and the mapped names are recognised in any case; names that only share a
    // length or a first letter with them stay as written.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"SYSTEM.INT32", u"Integer"},
        {u"sYsTeM.uInT16?", u"UShort?"},
        {u"UINT32", u"UInteger"},
        {u"iNT64", u"Long"},
        {u"Int128", u"Int128"},
        {u"Int6", u"Int6"},
        {u"System", u"System"},
        {u"System.", u""},
        {u"Systemx.Int32", u"Systemx.Int32"},
        {u"Uint16?", u"UShort?"},
        {u"Single", u"Single"},
        {u"IntPtr", u"IntPtr"},
        {u"System.Single", u"Single"},
        {u"system.int16", u"Short"},
        {u"UInt8", u"UInt8"},
    };
    // The prefix counts only with its dot: "System" stays, "System." leaves nothing, and
    // "Systemx.Int32" is not touched. A nullable mark is set aside while the name is mapped and
    // kept in the result, so "Uint16?" becomes "UShort?". Int128, Int6 and UInt8 look like mapped
    // names but have no entry.
    for (const auto& [name, normal] : cases)
        EXPECT_EQ(Types::NormalizeNetTypeName(name), normal) << ToUtf8(name);
}

TEST(Types, InitializersAndArguments) {
    // An initializer is cut only where the version knows it: "With" goes in VB2008 but the same
    // text stays whole in VB2005. A list in braces after an array type goes too, while the type's
    // own parentheses stay.
    EXPECT_EQ(Types::StripNewInitializer(u"New List(Of Integer) From {1, 2}", V::VB2010),
              u"New List(Of Integer)");
    EXPECT_EQ(Types::StripNewInitializer(u"New Point With {.X = 1}", V::VB2008), u"New Point");
    EXPECT_EQ(Types::StripNewInitializer(u"New Integer() {1, 2}", V::VB2008), u"New Integer()");
    EXPECT_EQ(Types::StripNewInitializer(u"New Point With {.X = 1}", V::VB2005), u"New Point With {.X = 1}");
    // Only a comma directly inside the outer parentheses separates arguments. In the second case
    // the comma in f(a, b) belongs to the inner call, and in the third the one in the quotes is
    // text. With one argument or three the result is empty: exactly two are needed.
    EXPECT_EQ(Types::GetSecondArgument(u"(x, Integer)"), u"Integer");
    EXPECT_EQ(Types::GetSecondArgument(u"(f(a, b), List(Of String))"), u"List(Of String)");
    EXPECT_EQ(Types::GetSecondArgument(u"(\"a,b\", T)"), u"T");
    EXPECT_EQ(Types::GetSecondArgument(u"(a, b, c)"), u"");
    EXPECT_EQ(Types::GetSecondArgument(u"(a)"), u"");
}

TEST(DefType, DefStatements) {
    int32_t f = FileModule::AddFile(u"/x/a.bas", FileKind::Module);
    // The version is set before anything is parsed or asked, since the default type depends on it.
    Files()[f].VBVersion = V::VB6;
    EXPECT_EQ(DefType::ParseDefStatement(u"DefInt I-N", f), u"DefInt");
    // The statement is recognised in any case and its name returned in the standard spelling.
    // Single letters and ranges can be mixed, with blanks around the hyphen. An empty result means
    // that the line is no Def statement, as with "DefFoo" and "Dim".
    EXPECT_EQ(DefType::ParseDefStatement(u"defstr s, T - U", f), u"DefStr");
    EXPECT_EQ(DefType::ParseDefStatement(u"DefFoo A-Z", f), u"");
    EXPECT_EQ(DefType::ParseDefStatement(u"Dim A", f), u"");
    // "index" and "Name" test both ends of the range I-N, which includes them. "Text" falls in
    // T-U, and "value" in no range, so it gets the version's general type, Variant.
    EXPECT_EQ(DefType::GetDefaultType(u"index", f), u"Integer");
    EXPECT_EQ(DefType::GetDefaultType(u"Name", f), u"Integer");
    EXPECT_EQ(DefType::GetDefaultType(u"Text", f), u"String");
    EXPECT_EQ(DefType::GetDefaultType(u"value", f), u"Variant");
    // HasDefType tells a type that was declared for the letter from the general fallback, which
    // GetDefaultType alone does not show.
    EXPECT_TRUE(DefType::HasDefType(u"sName", f));
    EXPECT_FALSE(DefType::HasDefType(u"value", f));
    // Without a Def statement the fallback in VB2005 is Object, where the VB6 file gave Variant.
    int32_t g = FileModule::AddFile(u"/x/b.vb", FileKind::CodeFile);
    Files()[g].VBVersion = V::VB2005;
    EXPECT_EQ(DefType::GetDefaultType(u"x", g), u"Object");
}

}  // namespace
}  // namespace codrovan
