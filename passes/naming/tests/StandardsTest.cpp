/*
 * Checks names against standards, then the list of records and the affix helpers beneath them.
 * Tables of NameCase go through ExpectNames, which puts each name to Standards::CheckValid and to
 * a NameChecker built from the same standard, and requires the same answer and text from both. The
 * StandardsTest cases run twice, with and without Prepare(), so the key index must not change a
 * result. Where names are checked with the index, the records are in place before Prepare() is
 * called, while switches also change after it.
 */
#include <gtest/gtest.h>

#include "passes/naming/Standards.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

constexpr VBVersionCode kVB6 = VBVersionCode::VB6;

struct NameCase {
    NameKind kind;
    std::u16string name;
    NameScope scope;
    bool array;
    std::u16string type;
    bool valid;
    std::u16string text;  // the valid forms of a failing name; "" to leave unchecked
};

void ExpectNames(const Standards& standard, std::initializer_list<NameCase> cases) {
    // The checker of a pass answers alike, also when it meets a kind, scope and type again.
    NameChecker checker(standard);
    for (int round = 0; round < 2; ++round)
        for (const NameCase& c : cases) {
            // The marker shows whether the text is written: a valid name must leave it alone, and
            // only a failing one replaces it with the valid forms.
            std::u16string valid = u"(untouched)";
            EXPECT_EQ(standard.CheckValid(c.kind, c.name, c.scope, c.array, c.type, kVB6, valid), c.valid)
                << ToUtf8(c.name);
            if (c.valid) {
                EXPECT_EQ(valid, u"(untouched)") << ToUtf8(c.name);
            } else if (!c.text.empty()) {
                EXPECT_EQ(valid, c.text) << ToUtf8(c.name);
            }
            std::u16string fromChecker = u"(untouched)";
            EXPECT_EQ(checker.CheckValid(c.kind, c.name, c.scope, c.array, c.type, kVB6, fromChecker),
                      c.valid)
                << ToUtf8(c.name);
            EXPECT_EQ(fromChecker, valid) << ToUtf8(c.name);
        }
}

// The parameter tells whether the standard is prepared. Standards built inside a test ask
// GetParam() themselves, after their records have been added.
class StandardsTest : public ::testing::TestWithParam<bool> {
  protected:
    // Every check runs with and without the key index.
    void SetUp() override { Prepare(); }
    void Prepare() {
        if (GetParam()) standard.Prepare();
    }
    Standards standard;
};

TEST_P(StandardsTest, TheDefaultsTestScopeAndTypeParts) {
    using K = NameKind;
    using S = NameScope;
    // giCount passes because Global's prefix g and then Integer's i come off and leave Count.
    // gCount lacks Integer's part, i in front or % behind, and the valid forms put the whole name
    // in brackets, so its own g is repeated in g<gCount>%. gi fails because after g only i is
    // left, and a prefix cannot take up all of a name.
    ExpectNames(
        standard,
        {
            {K::Variable, u"giCount", S::Global, false, u"Integer", true, u""},
            {K::Variable, u"gCount%", S::Global, false, u"Integer", true, u""},
            {K::Variable, u"gCount", S::Global, false, u"Integer", false, u"Valid: g<gCount>%, gi<gCount>"},
            {K::Variable, u"xCount", S::Global, false, u"Integer", false, u"Valid: g<xCount>%, gi<xCount>"},
            // A prefix must be shorter than the name.
            {K::Variable, u"g", S::Global, false, u"Integer", false, u""},
            {K::Variable, u"gi", S::Global, false, u"Integer", false, u""},
            // Local has no affixes; the type part is required.
            {K::Variable, u"sName", S::Local, false, u"String", true, u""},
            {K::Variable, u"Name$", S::Local, false, u"String", true, u""},
            {K::Variable, u"Name", S::Local, false, u"String", false, u"Valid: <Name>$, s<Name>, str<Name>"},
            // A fixed-length string is a String.
            {K::Variable, u"sCode", S::Local, false, u"String * 20", true, u""},
            {K::Variable, u"iCode", S::Local, false, u"String * 20", false, u""},
            // The implicit type of classic code: Variant (implicit), prefix v.
            {K::Variable, u"vAny", S::Local, false, u"", true, u""},
            // Arrays: the "Array" affixes before the type's prefix or after its suffix.
            {K::Variable, u"aiAge", S::Local, true, u"Integer", true, u""},
            {K::Variable, u"Agea%", S::Local, true, u"Integer", true, u""},
            {K::Variable, u"iAge", S::Local, true, u"Integer", false, u""},
            // Controls by class, library name cut; unknown classes ask for nothing.
            {K::Control, u"tabMain", S::None, false, u"MSComctlLib.TabStrip", true, u""},
            {K::Control, u"Main", S::None, false, u"MSComctlLib.TabStrip", false, u"Valid: tab<Main>"},
            {K::Control, u"Anything", S::None, false, u"ThirdParty.Gadget", true, u""},
            // Object variables that point to controls take "o" before or after the class prefix.
            {K::ObjectVariable, u"otxtName", S::Local, false, u"TextBox", true, u""},
            {K::ObjectVariable, u"txtName", S::Local, false, u"TextBox", false, u""},
            {K::ObjectVariable, u"rsData", S::Local, false, u"Recordset", true, u""},
            // Struct names have no scope part by default; Enum names E or _enum.
            {K::EnumName, u"EColors", S::Global, false, u"", true, u""},
            {K::EnumName, u"Colors_enum", S::Global, false, u"", true, u""},
            {K::EnumName, u"Colors", S::Global, false, u"", false, u"Valid: <Colors>_enum, E<Colors>"},
            {K::Module, u"frmMain", S::None, false, u"Form", true, u""},
            {K::Module, u"Main", S::None, false, u"Form", false, u"Valid: frm<Main>"},
            {K::EnumConstant, u"anything", S::EnumConstant, false, u"", true, u""},
            {K::Sub, u"DoIt", S::Public, false, u"", false, u"Valid: m<DoIt>, pub<DoIt>"},
            {K::Sub, u"pubDoIt", S::Public, false, u"", true, u""},
        });
}

TEST_P(StandardsTest, ProperCaseAndConstantsInCapitals) {
    using K = NameKind;
    using S = NameScope;
    // ProperCase tests the first character left after the prefixes. gicount leaves a small c and
    // fails, while gi_count and gi2Count leave an underscore and a digit, which pass. The valid
    // forms also raise the first letter of the bracketed name, as in <Gicount>.
    standard.Switches.ProperCase = true;
    ExpectNames(standard,
                {
                    {K::Variable, u"gicount", S::Global, false, u"Integer", false,
                     u"Valid: g<Gicount>%, gi<Gicount>"},
                    {K::Variable, u"giCount", S::Global, false, u"Integer", true, u""},
                    {K::Variable, u"gi_count", S::Global, false, u"Integer", true, u""},
                    {K::Variable, u"gi2Count", S::Global, false, u"Integer", true, u""},
                    // Only the longest prefix is removed: "str" leaves "Name", "s" would leave "trName".
                    {K::Variable, u"strName", S::Local, false, u"String", true, u""},
                    {K::Variable, u"sName", S::Local, false, u"String", true, u""},
                    {K::Variable, u"stName", S::Local, false, u"String", false, u""},
                });
    standard.Switches.ProperCase = false;
    standard.Switches.ConstALLCAPS = true;
    // The prefix c comes off before the capitals are tested, so cMAX_SIZE leaves MAX_SIZE, where
    // the underscore is allowed. MAX_SIZE itself fails for want of the prefix. The form offered
    // for cMaxSize puts the whole name in capitals, its own c included.
    ExpectNames(standard, {
                              {K::Constant, u"cMAX_SIZE", S::Local, false, u"", true, u""},
                              {K::Constant, u"cMaxSize", S::Local, false, u"", false, u"Valid: c<CMAXSIZE>"},
                              {K::Constant, u"MAX_SIZE", S::Local, false, u"", false, u""},
                          });
}

TEST_P(StandardsTest, ListsWithEmptyEntriesAndOpenStandards) {
    Standards custom;
    custom.Clear();
    // Prefixes "a,,b": a name may also go without a prefix.
    ASSERT_GT(custom.Add(u"Widget", u"a, ,b", u"", NamingRecordKind::Type), 0);
    EXPECT_EQ(custom.Record(1).Prefixes, u"a,,b");
    EXPECT_EQ(custom.Record(1).PrefixList, (Standards::AffixList{u"", u"a", u"b"}));
    // No suffixes at all give the single entry "*-?", which is different from an empty entry: the
    // empty one in the prefixes is what lets a name go without.
    EXPECT_EQ(custom.Record(1).SuffixList, (Standards::AffixList{u"*-?"}));
    if (GetParam()) custom.Prepare();
    using K = NameKind;
    using S = NameScope;
    ExpectNames(custom, {
                            {K::Variable, u"count", S::Local, false, u"Widget", true, u""},
                            {K::Variable, u"acount", S::Local, false, u"Widget", true, u""},
                            // No records: every name passes, save those that fail the letter-case tests.
                            {K::Variable, u"x", S::Global, false, u"Integer", true, u""},
                            {K::Constant, u"lower", S::Local, false, u"", true, u""},
                            {K::Module, u"anything", S::None, false, u"Form", true, u""},
                        });
    custom.Switches.ConstALLCAPS = true;
    ExpectNames(custom, {{K::Constant, u"lower", S::Local, false, u"", false, u"Valid: <LOWER>"},
                         {K::Constant, u"UPPER", S::Local, false, u"", true, u""}});
}

TEST_P(StandardsTest, SwitchesAndTheIgnoreListExcludeNames) {
    using K = NameKind;
    using S = NameScope;
    Standards& s = standard;
    // CheckIgnore answers true when a name is to be skipped. With CheckVars at TestPrivateOnly the
    // public x is skipped and the private one is still tested.
    EXPECT_FALSE(s.CheckIgnore(u"x", K::Variable, S::Public));
    s.Switches.CheckVars = CheckLevel::TestPrivateOnly;
    EXPECT_TRUE(s.CheckIgnore(u"x", K::Variable, S::Public));
    EXPECT_FALSE(s.CheckIgnore(u"x", K::Variable, S::Private));
    // Parameters follow CheckParams, and only its level 2.
    s.Switches.CheckParams = CheckLevel::TestPrivateOnly;
    // CheckVars is still TestPrivateOnly, yet a ByVal name is tested: its scope makes it a
    // parameter, and CheckParams skips only at Ignore.
    EXPECT_FALSE(s.CheckIgnore(u"x", K::Variable, S::ByVal));
    s.Switches.CheckParams = CheckLevel::Ignore;
    EXPECT_TRUE(s.CheckIgnore(u"x", K::ObjectVariable, S::ByRef));
    EXPECT_TRUE(s.CheckEnabled(K::Variable, S::Local));
    s.Switches.CheckVars = CheckLevel::Ignore;
    s.Switches.CheckConsts = CheckLevel::Ignore;
    // CheckEnabled asks about a whole kind and scope, without a name. CheckVars and CheckConsts
    // are both off by now; Sub stays enabled, since its switch was not touched.
    EXPECT_FALSE(s.CheckEnabled(K::Variable, S::Local));
    EXPECT_FALSE(s.CheckEnabled(K::Variable, S::Global));
    EXPECT_FALSE(s.CheckEnabled(K::DeclareParameter, S::None));
    EXPECT_TRUE(s.CheckEnabled(K::Sub, S::None));
    s.Switches.CheckCtrls = CheckLevel::TestPrivateOnly;  // controls are tested or ignored
    EXPECT_FALSE(s.CheckIgnore(u"x", K::Control, S::Public));
    EXPECT_TRUE(s.CheckMenu(u"anything", u""));  // menus only at level 0
    // Names on the ignore list, found without regard to case.
    Standards withIgnored;
    EXPECT_GT(withIgnored.Add(u"hWnd", u"", u"", NamingRecordKind::Ignore), 0);
    if (GetParam()) withIgnored.Prepare();
    std::u16string text;
    // HWND lacks Global's prefix g, so under the defaults it can pass only as an ignored name.
    EXPECT_TRUE(withIgnored.CheckValid(K::Variable, u"HWND", S::Global, false, u"Long", kVB6, text));
}

TEST_P(StandardsTest, MenusUnderTheirParents) {
    // A submenu's name must begin with the name of its parent menu, in any letter case:
    // mnuFileSave and mnufileSave fit under mnuFile, mnuSave does not. A menu without a parent
    // needs only its ordinary prefix.
    standard.Switches.MenuCumu = true;
    EXPECT_TRUE(standard.CheckMenu(u"mnuFileSave", u"mnuFile"));
    EXPECT_TRUE(standard.CheckMenu(u"mnufileSave", u"mnuFile"));
    EXPECT_TRUE(standard.CheckMenu(u"mnuFile", u""));
    EXPECT_FALSE(standard.CheckMenu(u"mnuSave", u"mnuFile"));
    // For a child the advice is the parent's name and three dots; without a parent it is the usual
    // list of valid forms. A name that is already valid gives an empty text.
    EXPECT_EQ(standard.GetValidMenuNames(u"mnuSave", u"mnuFile"), u"mnuFile...");
    EXPECT_EQ(standard.GetValidMenuNames(u"FileSave", u""), u"Valid: mnu<FileSave>");
    EXPECT_EQ(standard.GetValidMenuNames(u"mnuFileSave", u"mnuFile"), u"");
}

TEST_P(StandardsTest, TheCheckerAnswersAsTheStandardForOddAffixesAndNames) {
    // Affixes with blanks, angle brackets, type characters and "*-?", and names that hold them.
    Standards odd;
    // Records are looked up by key, since their numbers follow from the order of the defaults.
    // These are built-in records: they cannot be removed, but their affixes can be changed.
    for (int32_t nr = 1; nr <= odd.RecordCount(); ++nr) {
        if (odd.Record(nr).Key == u"Global") odd.SaveRecord(u" g , x<", u"", nr);
        if (odd.Record(nr).Key == u"Private") odd.SaveRecord(u" p ,pp", u" _m ", nr);
        if (odd.Record(nr).Key == u"Integer") odd.SaveRecord(u"i,i%x, ", u"%, % ", nr);
        if (odd.Record(nr).Key == u"Long") odd.SaveRecord(u"l*-,<l", u"&,>", nr);
    }
    ASSERT_GT(odd.Add(u"skipMe", u"", u"", NamingRecordKind::Ignore), 0);
    if (GetParam()) {
        odd.Prepare();
        standard.Prepare();
    }
    const std::u16string names[] = {u"Count", u"count",  u"gCount",  u"piCount", u"Co%unt", u"a*-?b", u"?b",
                                    u"x<y>",  u"SKIPME", u"iCount%", u"lValue&", u"",       u"i",     u"C$"};
    const NameKind kinds[] = {NameKind::Variable, NameKind::Constant,       NameKind::Sub,
                              NameKind::TypeName, NameKind::ObjectVariable, NameKind::Control};
    const NameScope scopes[] = {NameScope::Global, NameScope::Private, NameScope::Local, NameScope::None};
    const std::u16string types[] = {u"Integer", u"Long", u"String * 4", u"", u"TextBox"};
    // Each number from 0 to 7 is one setting of three switches, a bit for each: 5 turns on
    // ProperCase and ScopeBeforeType and leaves ConstALLCAPS off. With 2 array states, 6 kinds, 4
    // scopes, 5 types and 14 names, that is 8 times 3,360 comparisons for each standard.
    for (Standards* s : {&standard, &odd})
        for (int switches = 0; switches < 8; ++switches) {
            s->Switches.ProperCase = switches & 1;
            s->Switches.ConstALLCAPS = switches & 2;
            s->Switches.ScopeBeforeType = switches & 4;
            // Built anew after the switches are set, so no answer depends on what a checker met
            // under other settings.
            NameChecker checker(*s);
            for (bool array : {false, true})
                for (NameKind kind : kinds)
                    for (NameScope scope : scopes)
                        for (const std::u16string& type : types)
                            for (const std::u16string& name : names) {
                                std::u16string expected, actual;
                                const bool valid =
                                    s->CheckValid(kind, name, scope, array, type, kVB6, expected);
                                EXPECT_EQ(checker.CheckValid(kind, name, scope, array, type, kVB6, actual),
                                          valid)
                                    << ToUtf8(name) << " " << ToUtf8(type);
                                EXPECT_EQ(actual, expected) << ToUtf8(name) << " " << ToUtf8(type);
                            }
        }
}

// Supplies false and true as the parameter. gtest runs a TEST_P only for the values of an
// instantiation, so without this line the StandardsTest cases would not run.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutIndex, StandardsTest, ::testing::Bool());

TEST(StandardsRecordsTest, KeysAreUniqueWithoutRegardToCase) {
    Standards standard;
    const int32_t builtIns = standard.RecordCount();
    // Add returns the new record's number, or 0 when the key is taken. The kind makes no
    // difference: the control TextBox also blocks an ignored name TEXTBOX.
    EXPECT_EQ(standard.Add(u"textbox", u"tb", u"", NamingRecordKind::Control), 0);
    EXPECT_EQ(standard.Add(u"TEXTBOX", u"", u"", NamingRecordKind::Ignore), 0);
    EXPECT_EQ(standard.Add(u"global", u"", u"", NamingRecordKind::Ignore), 0);
    EXPECT_EQ(standard.RecordCount(), builtIns);
    // Kinds beyond the known ones share the keys too: storage keeps one value per key.
    const int32_t odd = standard.Add(u"Oddity", u"", u"", static_cast<NamingRecordKind>(7));
    EXPECT_EQ(standard.Add(u"ODDITY", u"x", u"", static_cast<NamingRecordKind>(7)), 0);
    EXPECT_EQ(standard.Add(u"oddity", u"", u"", NamingRecordKind::Ignore), 0);
    standard.Remove(odd);
    const int32_t count = standard.RecordCount();
    // A removed user record frees its key; built-in records cannot be removed.
    const int32_t user = standard.Add(u"MyGrid", u"mg", u"", NamingRecordKind::Control);
    // Removed records keep their place and are counted, so count still includes Oddity and numbers
    // are not given out again: MyGrid gets count + 1, and its replacement count + 2.
    ASSERT_EQ(user, count + 1);
    EXPECT_FALSE(standard.Record(user).BuiltIn);
    EXPECT_FALSE(standard.Removable(1));
    standard.Remove(1);
    EXPECT_FALSE(standard.Record(1).Deleted);
    standard.Remove(user);
    EXPECT_TRUE(standard.Record(user).Deleted);
    EXPECT_EQ(standard.Add(u"mygrid", u"grd2", u"", NamingRecordKind::Control), count + 2);
    standard.Prepare();
    std::u16string text;
    EXPECT_TRUE(
        standard.CheckValid(NameKind::Control, u"grd2Main", NameScope::None, false, u"MyGrid", kVB6, text));
    EXPECT_FALSE(
        standard.CheckValid(NameKind::Control, u"mgMain", NameScope::None, false, u"MyGrid", kVB6, text));
    // The editor's list of a kind, and a record saved with ";" in its text.
    auto specials = standard.ListFill(NamingRecordKind::Special);
    ASSERT_EQ(specials.size(), 5u);
    EXPECT_EQ(specials.front().first, u"Control pointer");
    // The record is removed but can still be written and read by its number. The semicolon becomes
    // a comma, because stored records separate their fields with semicolons.
    standard.SaveRecord(u"x;y", u"", user);
    EXPECT_EQ(standard.Record(user).Prefixes, u"x,y");
}

TEST(StandardsRecordsTest, StylesSelectTheDefaults) {
    struct Case {
        StandardStyle style;
        int32_t records;
        bool hasMenu, hasShort;
        CheckLevel controls;
    };
    for (const Case& c : {Case{StandardStyle::AllVersions, 105, true, true, CheckLevel::Test},
                          Case{StandardStyle::VB3to6, 94, true, false, CheckLevel::Test},
                          Case{StandardStyle::VBNet, 54, false, true, CheckLevel::Test},
                          Case{StandardStyle::VBA, 49, false, false, CheckLevel::Ignore}}) {
        Standards standard;
        standard.IncompatibleVersion = true;
        standard.Restore(c.style, true);
        EXPECT_TRUE(standard.IncompatibleVersion);
        EXPECT_EQ(standard.RecordCount(), c.records) << static_cast<int>(c.style);
        auto controls = standard.ListFill(NamingRecordKind::Control);
        // The test for an empty list comes first, since index 22 may only be read when the list
        // has at least 23 entries. A style with any controls must have that many.
        EXPECT_EQ(!controls.empty() && controls[22].first == u"Menu", c.hasMenu);
        bool hasShort = false;
        for (const auto& [key, nr] : standard.ListFill(NamingRecordKind::Type)) hasShort |= key == u"Short";
        EXPECT_EQ(hasShort, c.hasShort);
        EXPECT_EQ(standard.Switches.CheckCtrls, c.controls);
        EXPECT_TRUE(standard.Record(1).BuiltIn);
    }
    Standards standard;
    standard.Restore(StandardStyle::VB3to6, false);
    EXPECT_FALSE(standard.IncompatibleVersion);
    const auto modules = standard.ListFill(NamingRecordKind::Module);
    EXPECT_EQ(standard.Record(modules.front().second).Prefixes, u"cls,c");
}

TEST(StandardsRecordsTest, AffixListHelpers) {
    using L = Standards::AffixList;
    L list{u"i%", u"a", u"x$y", u"%"};
    // Drops an affix with a type character before its end. x$y goes, while i% and % stay because
    // theirs is the last character.
    Standards::DropInnerTypeChars(list);
    EXPECT_EQ(list, (L{u"i%", u"a", u"%"}));
    // Joins each entry of the first list to each of the second and sorts the result. The empty
    // second entry gives a and b themselves.
    EXPECT_EQ(Standards::CombineLists({u"b", u"a"}, {u"1", u""}), (L{u"a", u"a1", u"b", u"b1"}));
    EXPECT_TRUE(Standards::CombineLists({}, {u"x"}).empty());
    std::u16string name = u"strName";
    // The name is changed in place, and the longest fitting prefix wins: s would have left trName.
    EXPECT_TRUE(Standards::MatchPrefix(name, {u"s", u"str"}, false));
    EXPECT_EQ(name, u"Name");
    name = u"Name_udt";
    // Here too the longest fitting entry wins. Removing t would have left Name_ud.
    EXPECT_TRUE(Standards::MatchSuffix(name, {u"_type", u"_udt", u"t"}));
    EXPECT_EQ(name, u"Name");
    name = u"abc";
    // A suffix must be shorter than the name; one that equals it does not match.
    EXPECT_FALSE(Standards::MatchSuffix(name, {u"abc"}));
}

}  // namespace
}  // namespace codrovan
