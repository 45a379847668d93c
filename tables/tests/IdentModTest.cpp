/*
 * Checks how VB declaration text becomes ident records, and how names, types, scopes and full
 * declarations are read back from those records. The fixture first adds a VB6 file and a VB 2005
 * file with modules and procedures. The tests then feed declarators, parameter lists and local
 * statements to IdentMod and LocalIdentMod, and look at the Idents, LocalIdents, Files and Procs
 * tables. Those tables are global state that parsing appends to, so expected record numbers depend
 * on the order of the calls within a test. The last test works on plain text and a record filled
 * by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"

// A physical module record with the fields these tests need.
static int32_t AppendModule(std::u16string name, int32_t file, codrovan::ModuleKind kind) {
    codrovan::VBModuleRecord rec;
    rec.Name = std::move(name);
    rec.File = file;
    rec.Kind = kind;
    // Returns the number of the new record, which the tests use as the index into the table and as
    // the owner of idents added later.
    return codrovan::VBModules().Append(std::move(rec));
}

// A procedure record with the fields these tests need.
static int32_t AppendProc(std::u16string name, int32_t file, int32_t module, std::u16string modifiers) {
    codrovan::ProcRecord rec;
    rec.Name = std::move(name);
    rec.FileNr = file;
    rec.VBModuleNr = module;
    // The letters decide later answers: with u"BT" a plain Dim local of the procedure counts as
    // static, with u"B" it does not.
    rec.Modifiers = std::move(modifiers);
    return codrovan::Procs().Append(std::move(rec));
}

namespace codrovan {
namespace {

// Gives a test one classic and one VB.NET setting, since default scope, default passing mode and
// type sharing between declarators differ between the two.
class IdentModTest : public ::testing::Test {
  protected:
    // Files come first, then modules, then procedures, because each record stores the numbers of
    // the ones it belongs to. The versions are set here, before any test parses, as the language
    // rules follow the version of the file. SetUp only adds records, so tests that expect an ident
    // number 1 need those tables to be empty at the start.
    void SetUp() override {
        classicFile_ = FileModule::AddFile(u"/x/Module1.bas", FileKind::Module);
        Files()[classicFile_].VBVersion = VBVersionCode::VB6;
        netFile_ = FileModule::AddFile(u"/x/Point.vb", FileKind::CodeFile);
        Files()[netFile_].VBVersion = VBVersionCode::VB2005;
        classicModule_ = AppendModule(u"Module1", classicFile_, ModuleKind::SourceFile);
        structure_ = AppendModule(u"Point", netFile_, ModuleKind::Structure);
        netModule_ = AppendModule(u"Helpers", netFile_, ModuleKind::Module);
        classicProc_ = AppendProc(u"Work", classicFile_, classicModule_, u"B");
        netProc_ = AppendProc(u"Run", netFile_, netModule_, u"BT");
    }

    // Record numbers filled in by SetUp. The ident tables count from 1, as the tests that read
    // Idents()[1] and LocalIdents()[1] show.
    int32_t classicFile_ = 0, netFile_ = 0, classicModule_ = 0, structure_ = 0, netModule_ = 0;
    int32_t classicProc_ = 0, netProc_ = 0;
};

// The first ident added for a module's file sets the file's FirstIdentNr, and later ones raise
// IdentCount. Scope comes from the letters: P gives Private, B gives Public, and D leaves it to
// the kind of module, so the same D is Private in Module1 and Public in the Structure. W marks
// WithEvents.
TEST_F(IdentModTest, AddIdentKeepsTheFileRangeAndScope) {
    int32_t a = IdentMod::AddIdent(classicModule_, u"P", u"mCount", u"%", u"", u"", false, 3, true, u"");
    int32_t b = IdentMod::AddIdent(classicModule_, u"BW", u"mForm", u"", u"", u"Form1", false, 4, true, u"");
    int32_t c = IdentMod::AddIdent(classicModule_, u"D", u"mAny", u"", u"", u"", false, 5, true, u"");
    EXPECT_EQ(Files()[classicFile_].FirstIdentNr, a);
    EXPECT_EQ(Files()[classicFile_].IdentCount, 3);
    EXPECT_EQ(Idents()[a].Scope, ScopeLevel::Private);
    EXPECT_EQ(Idents()[b].Scope, ScopeLevel::Public);
    EXPECT_TRUE(Idents()[b].WithEvents);
    EXPECT_EQ(Idents()[c].Scope, ScopeLevel::Private);
    EXPECT_EQ(Idents()[c].FileNr, classicFile_);
    // A field of a VB.NET Structure is Public by default.
    int32_t x = IdentMod::AddIdent(structure_, u"D", u"X", u"", u"", u"Integer", false, 2, true, u"");
    EXPECT_EQ(Idents()[x].Scope, ScopeLevel::Public);
    // The flag decides whether the type character is part of the name, so "%" shows in the first
    // text and is left out of the second.
    EXPECT_EQ(IdentMod::GetQualifiedName(a, true), u"Module1.mCount%");
    EXPECT_EQ(IdentMod::GetQualifiedName(a, false), u"Module1.mCount");
}

// Any bounds text, even an empty "()", makes an array, except on a constant: the C case has "(1)"
// and stays a plain "v". GetNameWithParens drops the dimensions, so "(1 To 10)" and "(2, 3)" both
// read as "v()". Module-level and local idents must agree on this.
TEST_F(IdentModTest, BoundsMakeAnArray) {
    struct Case {
        const char16_t* letters;
        const char16_t* bounds;
        bool isConst;
        bool isArray;
        const char16_t* withParens;
    };
    const Case cases[] = {
        {u"D", u"(1 To 10)", false, true, u"v()"}, {u"P", u"()", false, true, u"v()"},
        {u"D", u"(2, 3)", false, true, u"v()"},    {u"D", u"", false, false, u"v"},
        {u"C", u"(1)", true, false, u"v"},
    };
    for (const auto& c : cases) {
        const int32_t nr = IdentMod::AddIdent(classicModule_, c.letters, u"v", u"", c.bounds, u"Long",
                                              c.isConst, 1, true, u"");
        EXPECT_EQ(Idents()[nr].IsArray, c.isArray) << ToUtf8(c.bounds);
        EXPECT_EQ(IdentMod::GetNameWithParens(nr), c.withParens) << ToUtf8(c.bounds);
        const int32_t local =
            LocalIdentMod::AddLocalIdent(classicProc_, c.letters, u"v", u"", c.bounds, u"Long",
                                         PassingMode::None, 1, true, false, false, u"", false);
        EXPECT_EQ(LocalIdents()[local].IsArray, c.isArray) << "local " << ToUtf8(c.bounds);
    }
}

TEST_F(IdentModTest, ConstDeclaratorLists) {
    // With false as first argument the number names a module and the records go to Idents. The
    // text has five commas but only two cut it: the one within the quotes and the one in F(1, 2)
    // belong to values, which leaves three constants.
    IdentMod::AddDeclarators(false, classicModule_, u"BC", u"A = 1, B As String = \"x, y\", C& = F(1, 2)", 7,
                             true, VBVersionCode::VB6);
    ASSERT_EQ(Idents().Count(), 3);
    EXPECT_EQ(Idents()[1].Name, u"A");
    EXPECT_EQ(Idents()[1].ValueText, u"1");
    EXPECT_TRUE(Idents()[1].FirstInStatement);
    EXPECT_EQ(Idents()[2].TypeName, u"String");
    EXPECT_EQ(Idents()[2].ValueText, u"\"x, y\"");
    EXPECT_FALSE(Idents()[2].FirstInStatement);
    // The type character is split off the name: "C&" is kept as the name C with "&" beside it.
    EXPECT_EQ(Idents()[3].TypeChar, u"&");
    EXPECT_EQ(Idents()[3].ValueText, u"F(1, 2)");
    EXPECT_TRUE(Idents()[3].IsConst);
    EXPECT_EQ(IdentMod::GetFullDeclaration(Idents()[2], false, false),
              u"Public Const B As String = \"x, y\"");

    // With true the same call takes a procedure number and adds to LocalIdents instead, and it
    // also opens the procedure's range of locals.
    IdentMod::AddDeclarators(true, classicProc_, u"C", u"Max = 10", 9, true, VBVersionCode::VB6);
    ASSERT_EQ(LocalIdents().Count(), 1);
    EXPECT_TRUE(LocalIdents()[1].IsConst);
    EXPECT_EQ(Procs()[classicProc_].FirstLocalNr, 1);
}

// Positions count from 1 and the result is the last character of the declarator, not the comma
// after it. The first comma outside a group is at 12, so the end is 11 and the next search starts
// at 13; the one after b is at 23, giving 22 and a start of 24. The comma within the braces does
// not cut, so the last declarator runs to the end of the text.
TEST_F(IdentModTest, DeclaratorEnds) {
    std::u16string_view text = u"a = f(1, 2), b = \"x,y\", c = {1, 2}";
    EXPECT_EQ(IdentMod::FindDeclaratorEnd(text, 1, VBVersionCode::VB2008), 11);
    EXPECT_EQ(IdentMod::FindDeclaratorEnd(text, 13, VBVersionCode::VB2008), 22);
    EXPECT_EQ(IdentMod::FindDeclaratorEnd(text, 24, VBVersionCode::VB2008),
              static_cast<int32_t>(text.size()));
}

// The two questions are not opposites. A variable of a VB.NET Module is shared without the letter
// H, a Structure field is shared only with it, and a variable of the classic module is neither
// shared nor instance.
TEST_F(IdentModTest, SharedAndInstanceVariables) {
    int32_t inModule =
        IdentMod::AddIdent(netModule_, u"P", u"cache", u"", u"", u"Object", false, 1, true, u"");
    int32_t field = IdentMod::AddIdent(structure_, u"P", u"x", u"", u"", u"Integer", false, 1, true, u"");
    int32_t shared =
        IdentMod::AddIdent(structure_, u"PH", u"count", u"", u"", u"Integer", false, 1, true, u"");
    int32_t classic = IdentMod::AddIdent(classicModule_, u"P", u"m", u"", u"", u"Long", false, 1, true, u"");
    EXPECT_TRUE(IdentMod::IsSharedVariable(inModule));
    EXPECT_FALSE(IdentMod::IsSharedVariable(field));
    EXPECT_TRUE(IdentMod::IsSharedVariable(shared));
    EXPECT_FALSE(IdentMod::IsSharedVariable(classic));
    EXPECT_TRUE(IdentMod::IsInstanceVariable(field));
    EXPECT_FALSE(IdentMod::IsInstanceVariable(shared));
    EXPECT_FALSE(IdentMod::IsInstanceVariable(classic));
}

TEST_F(IdentModTest, DeclarationTexts) {
    int32_t arr =
        IdentMod::AddIdent(classicModule_, u"P", u"Items", u"$", u"(1 To 10)", u"", false, 1, true, u"");
    Idents()[arr].IsArray = true;
    EXPECT_EQ(IdentMod::GetNameWithBounds(arr), u"Items$(1 To 10)");
    EXPECT_EQ(IdentMod::GetNameWithParens(arr), u"Items$()");
    int32_t obj =
        IdentMod::AddIdent(classicModule_, u"BN", u"Coll", u"", u"", u"Collection", false, 2, true, u"");
    // The letter N puts New before the type in the full text, while GetDeclaredType below gives
    // the type alone.
    EXPECT_EQ(IdentMod::GetFullDeclaration(Idents()[obj], false, false), u"Public Coll As New Collection");
    EXPECT_EQ(IdentMod::GetDeclaredType(Idents()[obj]), u"Collection");
    // Without a type name the type character stands in as the declared type.
    EXPECT_EQ(IdentMod::GetDeclaredType(Idents()[arr]), u"$");
    Files()[classicFile_].DefTypes[static_cast<size_t>('I' - 'A')] = 3;
    int32_t defTyped =
        IdentMod::AddIdent(classicModule_, u"D", u"iCount", u"", u"", u"", false, 3, true, u"");
    EXPECT_TRUE(IdentMod::IsDefTyped(Idents()[defTyped]));
    EXPECT_FALSE(IdentMod::HasScopeKeyword(Idents()[defTyped]));
    EXPECT_TRUE(IdentMod::HasScopeKeyword(Idents()[obj]));
}

// The direction texts of parameters come from the parameter analysis, which the assembly of an
// analysis sets; none set is an internal error, not a silent empty text.
TEST_F(IdentModTest, DirectionTextsNeedTheTableOfTheAssembly) {
    LocalIdentMod::ParseParameterList(u"(ByVal a As Long)", classicProc_, 4, false);
    EXPECT_ANY_THROW(LocalIdentMod::GetDirectionText(1));
    // The function returns a view, so the text must outlive the call; a literal does.
    LocalIdentMod::SetDirectionTable([](int32_t, int32_t) { return std::u16string_view(u"in"); });
    EXPECT_EQ(LocalIdentMod::GetDirectionText(1), u"in");
    // The table is shared by the whole process, so it is unset again to keep a later test from
    // seeing this one.
    LocalIdentMod::SetDirectionTable(nullptr);
}

TEST_F(IdentModTest, ParameterLists) {
    LocalIdentMod::ParseParameterList(
        u"(ByVal a As Long, b() As String, Optional ByRef c As Variant = Empty, ParamArray rest())",
        classicProc_, 4, false);
    const ProcRecord& proc = Procs()[classicProc_];
    EXPECT_EQ(proc.ParamCount, 4);
    EXPECT_EQ(proc.FirstParamNr, 1);
    EXPECT_EQ(proc.LastParamNr, 4);
    EXPECT_EQ(LocalIdents()[1].Passing, PassingMode::ByVal);
    EXPECT_EQ(LocalIdents()[1].TypeName, u"Long");
    // A missing passing word is kept apart from a written one: b is ByRefByDefault and c is ByRef.
    // That lets the full declaration show the implied word in brackets, as "[ByRef] b()".
    EXPECT_EQ(LocalIdents()[2].Passing, PassingMode::ByRefByDefault);
    EXPECT_EQ(LocalIdents()[2].Bounds, u"()");
    EXPECT_TRUE(LocalIdents()[3].IsOptional);
    EXPECT_EQ(LocalIdents()[3].Passing, PassingMode::ByRef);
    EXPECT_EQ(LocalIdents()[3].ValueText, u"Empty");
    EXPECT_TRUE(LocalIdents()[4].IsParamArray);
    EXPECT_EQ(IdentMod::GetFullDeclaration(LocalIdents()[2], false, false), u"[ByRef] b() As String");
    EXPECT_EQ(IdentMod::GetFullDeclaration(LocalIdents()[3], false, false),
              u"Optional ByRef c As Variant = Empty");

    // VB.NET: ByVal by default, attributes and direction marks skipped, escaped names kept.
    LocalIdentMod::ParseParameterList(u"(<Out()> x As Integer, [in, out] y As Long, [Date] As Date)",
                                      netProc_, 8, false);
    // The comma in [in, out] does not cut the list, so there are three parameters. They are
    // numbers 5 to 7 because the four classic ones came before them in the same table.
    EXPECT_EQ(Procs()[netProc_].ParamCount, 3);
    EXPECT_EQ(LocalIdents()[5].Name, u"x");
    EXPECT_EQ(LocalIdents()[5].Passing, PassingMode::ByValByDefault);
    // The value is 3 when both marks are given.
    EXPECT_EQ(LocalIdents()[6].InOut, 3);
    EXPECT_EQ(LocalIdents()[7].Name, u"Date");

    // Lambda parameters join the local range.
    LocalIdentMod::ParseParameterList(u"Function(v) v * 2", netProc_, 9, true);
    // The count stays at 3 because v becomes local number 8, not a fourth parameter of the
    // procedure; the lambda's body after the list is not read as a declaration.
    EXPECT_EQ(Procs()[netProc_].ParamCount, 3);
    EXPECT_EQ(Procs()[netProc_].FirstLocalNr, 8);
    EXPECT_TRUE(LocalIdents()[8].IsLambdaParam);

    // Empty list.
    int32_t before = LocalIdents().Count();
    LocalIdentMod::ParseParameterList(u"()", classicProc_, 1, false);
    EXPECT_EQ(LocalIdents().Count(), before);
}

// A list read once is added again after the caller's text is gone: a library's reader joins every
// member's list in one buffer it reuses, so what is kept must not view that buffer.
TEST_F(IdentModTest, ParameterListsOutliveTheCallersText) {
    LocalIdentMod::ParameterLists lists;
    const std::u16string_view text = u"(ByVal name As System.String, Optional count As Integer = 10)";
    std::u16string buffer(text);
    lists.AddTo(buffer, VBVersionCode::VB2005, classicProc_);
    // Overwriting the characters makes a kept view of the buffer show up as wrong names, where
    // merely leaving the buffer alone would let the old text still be read.
    buffer.assign(buffer.size(), u'x');
    buffer.shrink_to_fit();
    // An equal text in another string, with the same version, so the list is matched by its
    // content and not by its address. The string dies at the end of this statement, and the
    // records read below must not depend on it either.
    lists.AddTo(std::u16string(text), VBVersionCode::VB2005, netProc_);
    const ProcRecord& proc = Procs()[netProc_];
    ASSERT_EQ(proc.ParamCount, 2);
    const IdentRecord& name = LocalIdents()[proc.FirstParamNr];
    const IdentRecord& count = LocalIdents()[proc.LastParamNr];
    EXPECT_EQ(name.Name, u"name");
    EXPECT_EQ(name.TypeName, u"System.String");
    EXPECT_EQ(count.Name, u"count");
    EXPECT_TRUE(count.IsOptional);
    EXPECT_EQ(count.ValueText, u"10");
}

// The parameters of a list are read one after another into one record: each keeps only its own
// parts, and the "As" is found first in the text or after a word that begins with its letters.
TEST_F(IdentModTest, EachParameterKeepsOnlyItsOwnParts) {
    // The list is ordered so that leftovers would show: b$ follows a parameter with a type and a
    // value, and "d As" with no type follows one of type Foo. "Asc" must not pass for "As", the
    // brackets of [f g] go while its space stays, and a tab before an upper-case AS is accepted.
    LocalIdentMod::ParseParameterList(
        u"(Optional a As Long = 5, b$, c() As New Foo, d As, e Asc As Integer, [f g], h\tAS Date)",
        classicProc_, 4, false);
    struct Expected {
        const char16_t* name;
        const char16_t* typeChar;
        const char16_t* bounds;
        const char16_t* type;
        const char16_t* value;
    };
    const Expected expected[] = {
        {u"a", u"", u"", u"Long", u"5"}, {u"b", u"$", u"", u"", u""},       {u"c", u"", u"()", u"Foo", u""},
        {u"d", u"", u"", u"", u""},      {u"e", u"", u"", u"Integer", u""}, {u"f g", u"", u"", u"", u""},
        {u"h", u"", u"", u"Date", u""},
    };
    // Stops the test here on a wrong count, since the loop below reads seven records.
    ASSERT_EQ(Procs()[classicProc_].ParamCount, 7);
    for (int32_t i = 0; i < 7; ++i) {
        // Parameter numbers start at 1 and the array at 0.
        const IdentRecord& param = LocalIdents()[i + 1];
        const Expected& e = expected[i];
        EXPECT_EQ(param.Name, e.name) << i;
        EXPECT_EQ(param.TypeChar, e.typeChar) << i;
        EXPECT_EQ(param.Bounds, e.bounds) << i;
        EXPECT_EQ(param.TypeName, e.type) << i;
        EXPECT_EQ(param.ValueText, e.value) << i;
    }
}

// Of the 300 parameters p0 to p299 only 255 are counted.
TEST_F(IdentModTest, ParameterCountStopsAt255) {
    std::u16string list = u"(";
    for (int i = 0; i < 300; ++i) list += (i ? u", p" : u"p") + FromUtf8(std::to_string(i));
    list += u")";
    LocalIdentMod::ParseParameterList(list, classicProc_, 1, false);
    EXPECT_EQ(Procs()[classicProc_].ParamCount, 255);
}

TEST_F(IdentModTest, LocalDeclarations) {
    LocalIdentMod::ParseLocalDeclaration(u"Dim a, b As Integer, c As New Collection", netProc_, 3);
    ASSERT_EQ(LocalIdents().Count(), 3);
    EXPECT_EQ(LocalIdents()[1].TypeName, u"Integer");  // VB.NET: a takes b's type
    // New is kept as the letter N after the D of Dim, not as part of the type name.
    EXPECT_EQ(LocalIdents()[3].ModifierLetters, u"DN");
    EXPECT_TRUE(LocalIdentMod::IsStatic(1));  // inside a Static procedure
    LocalIdentMod::ParseLocalDeclaration(u"Dim a, b As Integer", classicProc_, 3);
    EXPECT_EQ(LocalIdents()[4].TypeName, u"");  // classic: a stays Variant
    EXPECT_FALSE(LocalIdentMod::IsStatic(4));
    LocalIdentMod::ParseLocalDeclaration(u"Static s As String", classicProc_, 4);
    // Number 6, as the VB.NET statement made 1 to 3 and the classic a and b are 4 and 5.
    EXPECT_TRUE(LocalIdentMod::IsStatic(6));
    EXPECT_EQ(LocalIdentMod::GetDefaultValueText(6), u" = vbNullString");
    LocalIdentMod::ParseLocalDeclaration(u"Const k = 5", classicProc_, 5);
    EXPECT_TRUE(LocalIdents()[7].IsConst);
    EXPECT_FALSE(LocalIdentMod::IsStatic(7));
    LocalIdentMod::ParseLocalDeclaration(u"ReDim Preserve arr(10)", classicProc_, 6);
    // ReDim Preserve keeps the contents of an array that must already exist, so it declares
    // nothing, while the plain ReDim that follows declares arr as number 8.
    EXPECT_EQ(LocalIdents().Count(), 7);
    LocalIdentMod::ParseLocalDeclaration(u"ReDim arr(10)", classicProc_, 6);
    EXPECT_EQ(LocalIdents()[8].ModifierLetters, u"R");
    EXPECT_EQ(LocalIdents()[8].Bounds, u"(10)");
    LocalIdentMod::ParseLocalDeclaration(u"Dim x As Single, y%", classicProc_, 7);
    // Both x, typed by name, and y, typed by its character, are accepted as coordinates.
    EXPECT_TRUE(LocalIdentMod::IsCoordinateName(9));
    EXPECT_TRUE(LocalIdentMod::IsCoordinateName(10));
    EXPECT_EQ(LocalIdentMod::GetDefaultValueText(10), u" = 0");
    // The range is 4 to 10: it spans the Static, the Const and the ReDim array too, and leaves out
    // locals 1 to 3 of the other procedure.
    EXPECT_EQ(Procs()[classicProc_].FirstLocalNr, 4);
    EXPECT_EQ(Procs()[classicProc_].LastLocalNr, 10);
}

// A ReDim sizes what its name finds: a parameter, an earlier local, the Function's own return
// value or a member. Only a name the procedure does not know may declare an array, and only
// tentatively: between the phases a module-level array of that name takes the ReDim over.
TEST_F(IdentModTest, ReDimDeclaresOnlyWhatTheProcedureDoesNotKnow) {
    LocalIdentMod::ParseParameterList(u"(ByRef target() As Long)", classicProc_, 1, false);
    LocalIdentMod::ParseLocalDeclaration(u"Dim values() As Long", classicProc_, 2);
    const int32_t before = LocalIdents().Count();
    // None of these may add a record. The names find, in turn, the local, the parameter in other
    // letter case, the procedure itself and three members, reached by a dot, by "!" and after a
    // type character. The last has an As clause, which does not turn a ReDim of a known local into
    // a declaration.
    for (const char16_t* statement :
         {u"ReDim values(9)", u"ReDim TARGET(5)", u"ReDim Work(3)", u"ReDim cart.Items(3)",
          u"ReDim frm!List(2)", u"ReDim rec$.Names(1)", u"ReDim Values(1 To 4) As Long"})
        LocalIdentMod::ParseLocalDeclaration(statement, classicProc_, 3);
    EXPECT_EQ(LocalIdents().Count(), before);
    // Names are judged one by one: counts is new and values is known, so one statement adds
    // exactly one record.
    LocalIdentMod::ParseLocalDeclaration(u"ReDim counts(3) As Integer, values(2)", classicProc_, 4);
    ASSERT_EQ(LocalIdents().Count(), before + 1);
    const IdentRecord& counts = LocalIdents()[before + 1];
    EXPECT_EQ(counts.Name, u"counts");
    EXPECT_EQ(counts.ModifierLetters, u"R");
    EXPECT_TRUE(counts.Tentative);
    // A second ReDim of the array it declared sizes that array.
    LocalIdentMod::ParseLocalDeclaration(u"ReDim counts(6)", classicProc_, 5);
    EXPECT_EQ(LocalIdents().Count(), before + 1);
}

// Declarators and parameters are cut at the commas outside groups and literals; empty pieces
// declare nothing and the first one that declares something starts the statement.
TEST_F(IdentModTest, DeclaratorListsSplitAtTopLevelCommasOnly) {
    // The names and bounds are parallel lists of what must be declared, without the pieces that
    // declare nothing.
    struct Case {
        const char16_t* statement;
        bool parameters;
        std::vector<std::u16string> names;
        std::vector<std::u16string> bounds;
    };
    // A parameter list ends at its closing parenthesis, so the "(a, b)" in the comment after Sub
    // Move adds nothing. The length in "String * 4" is not taken as bounds. In the ReDim case
    // record.Items is a member and declares nothing, so fresh is the one that starts the
    // statement.
    const Case cases[] = {
        {u"(first As Long, , grid(1, 2) As Integer, Optional caption As String = \"a, b\",)",
         true,
         {u"first", u"grid", u"caption"},
         {u"", u"(1, 2)", u""}},
        {u"Sub Move(ByVal x As Single, ByVal y As Single) ' (a, b)", true, {u"x", u"y"}, {u"", u""}},
        {u"Dim matrix(1 To 3, 2), , label As String * 4, total$,",
         false,
         {u"matrix", u"label", u"total"},
         {u"(1 To 3, 2)", u"", u""}},
        {u"ReDim record.Items(3), fresh(2, 4)", false, {u"fresh"}, {u"(2, 4)"}},
        {u"Const greeting = \"Hello, World\", answer = Fix(4.2, 1)",
         false,
         {u"greeting", u"answer"},
         {u"", u""}},
    };
    for (const auto& c : cases) {
        // Records of earlier cases stay in the table, so each case is checked from the count it
        // began with.
        const int32_t before = LocalIdents().Count();
        if (c.parameters)
            LocalIdentMod::ParseParameterList(c.statement, classicProc_, 2, false);
        else
            LocalIdentMod::ParseLocalDeclaration(c.statement, classicProc_, 2);
        ASSERT_EQ(LocalIdents().Count() - before, static_cast<int32_t>(c.names.size()))
            << ToUtf8(c.statement);
        for (size_t i = 0; i < c.names.size(); ++i) {
            const IdentRecord& local = LocalIdents()[before + 1 + static_cast<int32_t>(i)];
            EXPECT_EQ(local.Name, c.names[i]) << ToUtf8(c.statement);
            EXPECT_EQ(local.Bounds, c.bounds[i]) << ToUtf8(c.statement);
            EXPECT_EQ(local.FirstInStatement, i == 0) << ToUtf8(c.statement);
        }
    }
}

TEST_F(IdentModTest, ImplicitTypes) {
    // Option Infer came with VB 2008, so the fixture's VB 2005 file is raised before its setting
    // is used.
    Files()[netFile_].VBVersion = VBVersionCode::VB2008;
    Files()[netFile_].OptionInfer = 1;
    LocalIdentMod::ParseLocalDeclaration(u"Dim total = 0, name As String, other", netProc_, 2);
    // State 2 is an untyped variable that has a value to infer from, 0 one with a written type,
    // and 1 one with neither.
    EXPECT_EQ(IdentMod::GetImplicitTypeState(LocalIdents()[1]), 2);
    EXPECT_EQ(IdentMod::GetImplicitTypeState(LocalIdents()[2]), 0);
    EXPECT_EQ(IdentMod::GetImplicitTypeState(LocalIdents()[3]), 1);
    Files()[netFile_].OptionInfer = 2;
    // The state is worked out at each call from the file's current setting: the same record goes
    // from 2 to 1 without being parsed again.
    EXPECT_EQ(IdentMod::GetImplicitTypeState(LocalIdents()[1]), 1);
}

TEST_F(IdentModTest, MovingLocals) {
    int32_t a = LocalIdentMod::AddLocalIdent(classicProc_, u"D", u"a", u"", u"", u"", PassingMode::None, 1,
                                             true, false, false, u"", false);
    int32_t b = LocalIdentMod::NewLocalIdent();
    EXPECT_EQ(b, a + 1);
    LocalIdents()[b].Name = u"b";
    // The first number is the source and the second the target. The record of b replaces that of a
    // and the table shrinks by one, so the number b held is no longer in use.
    LocalIdentMod::MoveLocalIdent(b, a);
    EXPECT_EQ(LocalIdents().Count(), 1);
    EXPECT_EQ(LocalIdents()[a].Name, u"b");
}

// The position counts from 1 and tells where text was taken out; 0 means the code is unchanged.
// Removing a from "Private a As Long, b As Long" gives 9, where a stood, and removing b gives 18,
// where the comma before it stood. The only declarator takes its Dim along but leaves the trailing
// comment.
TEST(IdentModRemoveDeclaration, TakesOneDeclaratorOutOfItsStatement) {
    const struct {
        const char16_t* code;
        const char16_t* name;
        PassingMode passing;
        bool typeShared;
        VBVersionCode version;
        const char16_t* rest;
        int32_t position;
        const char16_t* attributes;
    } cases[] = {
        {u"Private a As Long, b As Long", u"a", PassingMode::None, false, VBVersionCode::VB6,
         u"Private b As Long", 9, u""},
        {u"Private a As Long, b As Long", u"b", PassingMode::None, false, VBVersionCode::VB6,
         u"Private a As Long", 18, u""},
        {u"    Dim s As String ' text", u"s", PassingMode::None, false, VBVersionCode::VB6, u"    ' text", 9,
         u""},
        {u"Dim x(1 To 3, 2) As Long, y", u"y", PassingMode::None, false, VBVersionCode::VB6,
         u"Dim x(1 To 3, 2) As Long", 25, u""},
        {u"    <NonSerialized()> Public Count As Integer", u"count", PassingMode::None, false,
         VBVersionCode::VB2005, u"", 30, u"<NonSerialized()>"},
        {u"Dim a, b As Integer", u"b", PassingMode::None, true, VBVersionCode::VB2005, u"Dim a, b As Integer",
         0, u""},
        {u"Dim a As Long\r\nDim b", u"a", PassingMode::None, false, VBVersionCode::VB6,
         u"Dim a As Long\r\nDim b", 0, u""},
        {u"Dim Recall As Long", u"call", PassingMode::None, false, VBVersionCode::VB6, u"Dim Recall As Long",
         0, u""},
        {u"Sub F(ByVal n%, s As String)", u"n", PassingMode::ByVal, false, VBVersionCode::VB6,
         u"Sub F(s As String)", 7, u""},
        {u"Function G(Of T)(x As T) As T", u"x", PassingMode::ByRefByDefault, false, VBVersionCode::VB2005,
         u"Function G(Of T)() As T", 18, u""},
    };
    for (const auto& c : cases) {
        IdentRecord rec;
        rec.Name = c.name;
        rec.Passing = c.passing;
        rec.TypeShared = c.typeShared;
        std::u16string code = c.code;
        // Starts with a leftover text to show that the call replaces it in every case, with an
        // empty text where there are no attributes, even when nothing is removed.
        std::u16string attributes = u"old";
        EXPECT_EQ(IdentMod::RemoveDeclaration(code, rec, attributes, c.version), c.position)
            << ToUtf8(c.code);
        EXPECT_EQ(code, c.rest) << ToUtf8(c.code);
        EXPECT_EQ(attributes, c.attributes) << ToUtf8(c.code);
    }
}

}  // namespace
}  // namespace codrovan
