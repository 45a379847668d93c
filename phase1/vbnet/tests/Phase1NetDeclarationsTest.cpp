/*
 * Checks what Phase1Net records when it reads VB.NET declarations and procedure bodies. A test
 * takes source text or a fixture file, enters it in the file table under a project of a chosen
 * language version, runs conditional compilation and the reader over it, and then looks the
 * results up by name in the procedure, identifier, enum and file tables. Record numbers start at 1
 * and a lookup answers 0 for nothing found, so a number is checked before it is used as an index.
 * The tables are reached through free functions and not through the fixture, so tests that read a
 * series of unrelated sources move a CaseContext on between them. Problems and errors gather in
 * the fixture's services object, and an error left there fails the test when it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "phase1/tests/TestPhase1Services.h"
#include "phase1/vbnet/Phase1Net.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProjModule.h"
#include "tables/rules/RecordingProblemStore.h"
#include "tables/tests/CaseContext.h"

namespace codrovan {
namespace {

// One services_ object serves all the reads of a test and nothing in this class empties it. A
// count of problems taken after several reads therefore covers all of them, and a check that
// expects silence from an earlier file has to come before the read of a later one.
class Phase1NetDeclarationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test name make the folder unique, so tests run at the same
        // time in separate processes do not overwrite each other's sources.
        dir_ = std::filesystem::temp_directory_path() /
               ("codrovan-p1netdecl-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // Every test thereby also demands a read without errors, even one that feeds the reader
        // broken source. ADD_FAILURE does not leave the function, so all errors are listed and the
        // folder is still removed.
        for (const auto& error : services_.errors)
            ADD_FAILURE() << "error " << error.number << " on line " << error.lineNr;
        std::filesystem::remove_all(dir_);
    }

    // Gives the number of the new record, which AddToProject uses as the index into Projs(). The
    // version chosen here decides what the reader accepts: an Operator is recorded at VB2008 and
    // left out at VB2003.
    int32_t Project(VBVersionCode version) {
        ProjRecord proj;
        proj.Name = u"Billing";
        proj.VBVersion = version;
        return Projs().Append(std::move(proj));
    }
    // The one way into the file table for both fixtures and generated sources. The file needs its
    // number before it can join the project, and both steps come before Read, which takes that
    // number.
    int32_t AddToProject(const std::u16string& path, int32_t projNr) {
        const int32_t fileNr = FileModule::AddFile(path, FileKind::CodeFile);
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        // The version is held on the file record as well as on the project; copying it from the
        // project keeps the two equal.
        Files()[fileNr].VBVersion = Projs()[projNr].VBVersion;
        return fileNr;
    }
    // Fixture files are read as they lie on disk, without the change of line ends that Source
    // makes. Tests expect fixed line numbers and the first, second or later record of a name from
    // them, so inserting a line or a procedure in a fixture can break several tests.
    int32_t Fixture(const std::string& name, int32_t projNr) {
        return AddToProject(FromUtf8(std::string(CODROVAN_FIXTURES) + "/vbnet2/" + name), projNr);
    }
    // A .vb file with the lines joined by CR LF.
    int32_t Source(const std::string& name, const std::string& text, int32_t projNr) {
        std::string crlf;
        // Puts a CR before each LF, so "a\nb" becomes "a\r\nb". Text that already had CR LF would
        // end up with two CRs, so test sources are written with a bare \n. The number of lines
        // does not change, and expected line numbers can be counted in the literal.
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        const std::filesystem::path p = dir_ / name;
        // Binary mode keeps the line ends as built above. The stream is a temporary that closes at
        // the end of this statement, so the file is complete before it is entered in the table. A
        // name used again in the same test replaces the earlier file.
        std::ofstream(p, std::ios::binary) << crlf;
        return AddToProject(FromUtf8(p.string()), projNr);
    }
    // Conditional compilation goes first, for the same file and with the same services the reader
    // then gets. The reader is new for each file, so nothing it keeps in its members reaches the
    // next one; what lasts is in the tables and in services_.
    void Read(int32_t fileNr) {
        services_.CompileConditionally(fileNr);
        Phase1Net reader(services_);
        reader.Analyze(fileNr);
    }
    // Finds the nth record of that name in table order. The counter goes down only on a match,
    // because && stops at a different name: for ("Name", 2) the first match leaves 1 and the
    // second reaches 0 and is returned. Fewer matches than nth give 0. The comparison is exact,
    // letter case included.
    static int32_t ProcNamed(std::u16string_view name, int32_t nth = 1) {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == name && --nth == 0) return nr;
        return 0;
    }
    // Takes the table as an argument because fields and locals lie in different tables. It gives
    // the first match only, so a name that a test looks up should occur once in its source.
    static int32_t IdentNamed(const IdentTable& table, std::u16string_view name) {
        for (int32_t nr = 1; nr <= table.Count(); ++nr)
            if (table[nr].Name == name) return nr;
        return 0;
    }

    testing::TestPhase1Services services_;
    std::filesystem::path dir_;
};

// A property with both accessors becomes two procedure records of the same name, each holding the
// other's number. Their line ranges meet without a gap, 21 to 24 and 25 to 28, so each line of the
// property belongs to exactly one of them.
TEST_F(Phase1NetDeclarationsTest, PropertiesBecomePartnersAndReserveValueSlots) {
    Read(Fixture("Customers.vb", Project(VBVersionCode::VB2010)));

    const int32_t get = ProcNamed(u"Name", 1), set = ProcNamed(u"Name", 2);
    ASSERT_GT(get, 0);
    ASSERT_GT(set, 0);
    EXPECT_EQ(Procs()[get].PropertyKind, PropertyKind::Get);
    EXPECT_EQ(Procs()[set].PropertyKind, PropertyKind::Set);
    EXPECT_EQ(Procs()[get].PartnerNr, set);
    EXPECT_EQ(Procs()[set].PartnerNr, get);
    EXPECT_EQ(Procs()[get].ReturnType, u"String");
    EXPECT_EQ(Procs()[get].ParamCount, 0) << "the Get gives the value slot up";
    // A failed count has to stop the test here, because the next lines use FirstParamNr as an
    // index, and that number is 0 for a procedure without parameters.
    ASSERT_EQ(Procs()[set].ParamCount, 1);
    EXPECT_EQ(LocalIdents()[Procs()[set].FirstParamNr].Name, u"value");
    EXPECT_EQ(LocalIdents()[Procs()[set].FirstParamNr].TypeName, u"String");
    EXPECT_EQ(Procs()[get].FirstLine, 21);
    EXPECT_EQ(Procs()[get].LastLine, 24) << "the first accessor ends at End Get";
    EXPECT_EQ(Procs()[set].FirstLine, 25);
    EXPECT_EQ(Procs()[set].LastLine, 28) << "the second accessor ends at End Property";

    const int32_t total = ProcNamed(u"Total");
    ASSERT_GT(total, 0);
    // With a single accessor there is a single record, so no second Total may turn up.
    EXPECT_EQ(ProcNamed(u"Total", 2), 0);
    EXPECT_EQ(Procs()[total].PropertyKind, PropertyKind::Get);
    EXPECT_EQ(Procs()[total].ParamCount, 0) << "a ReadOnly property reserves no value slot";
    EXPECT_EQ(Procs()[total].FirstParamNr, 0);

    const int32_t count = ProcNamed(u"Count");
    ASSERT_GT(count, 0);
    // A property without accessor bodies is neither Get nor Set but has a kind of its own, and one
    // record stands for the whole of it. The MustOverride property in the next test gets the same
    // kind.
    EXPECT_EQ(Procs()[count].PropertyKind, PropertyKind::NetProperty);
    EXPECT_EQ(Procs()[count].ReturnType, u"Integer");
    EXPECT_EQ(Procs()[count].ParamCount, 0);
    EXPECT_EQ(Procs()[count].FirstLine, Procs()[count].LastLine) << "an auto property closes on its own line";
}

// The mirror image of the fixture's property: the Set is written before the Get, there is an index
// parameter, and the value parameter has a name of its own.
TEST_F(Phase1NetDeclarationsTest, AccessorOrderAndPropertiesWithoutBodies) {
    const int32_t file = Source("Grid.vb",
                                "Public MustInherit Class Grid\n"
                                "    Default Public Property Cell(ByVal row As Integer) As String\n"
                                "        Set(ByVal text As String)\n"
                                "        End Set\n"
                                "        Get\n"
                                "            Return \"\"\n"
                                "        End Get\n"
                                "    End Property\n"
                                "    Public WriteOnly Property Secret() As String\n"
                                "        Set(ByVal value As String)\n"
                                "        End Set\n"
                                "    End Property\n"
                                "    Public MustOverride Property Size() As Integer\n"
                                "    Public Sub Clear()\n"
                                "    End Sub\n"
                                "End Class\n",
                                Project(VBVersionCode::VB2010));
    Read(file);
    // Records follow the order of the source, so the first Cell is the Set and the second the Get.
    const int32_t set = ProcNamed(u"Cell", 1), get = ProcNamed(u"Cell", 2);
    ASSERT_GT(get, 0);
    EXPECT_EQ(Procs()[set].PropertyKind, PropertyKind::Set);
    EXPECT_EQ(Procs()[get].PropertyKind, PropertyKind::Get);
    // The Set holds the property's own parameter and after it the accessor's, under the name the
    // source gives it: row, then text. FirstParamNr and LastParamNr are the two ends of that run.
    ASSERT_EQ(Procs()[set].ParamCount, 2);
    EXPECT_EQ(LocalIdents()[Procs()[set].FirstParamNr].Name, u"row");
    EXPECT_EQ(LocalIdents()[Procs()[set].LastParamNr].Name, u"text");
    ASSERT_EQ(Procs()[get].ParamCount, 1) << "the Get is the Set without its value parameter";
    EXPECT_EQ(LocalIdents()[Procs()[get].FirstParamNr].Name, u"row");
    EXPECT_EQ(Procs()[get].PartnerNr, set);
    const int32_t grid = Procs()[set].VBModuleNr;
    EXPECT_EQ(VBModules()[grid].DefaultMemberName, u"Cell");
    // The module record names the default member and points to one of its two records, here the
    // Set, which is written first.
    EXPECT_EQ(VBModules()[grid].DefaultMemberProc, set);

    const int32_t secret = ProcNamed(u"Secret");
    ASSERT_EQ(Procs()[secret].ParamCount, 1) << "a WriteOnly property reserves the value slot";
    EXPECT_EQ(LocalIdents()[Procs()[secret].FirstParamNr].Name, u"value");
    EXPECT_EQ(Procs()[secret].LastLine, 12);

    const int32_t size = ProcNamed(u"Size");
    EXPECT_EQ(Procs()[size].PropertyKind, PropertyKind::NetProperty);
    EXPECT_EQ(Procs()[size].ParamCount, 0);
    EXPECT_EQ(Procs()[size].FirstLine, Procs()[size].LastLine);
    EXPECT_EQ(Procs()[ProcNamed(u"Clear")].FirstLine, 14);
}

TEST_F(Phase1NetDeclarationsTest, ModuleLevelDeclarators) {
    const int32_t file = Source("Fields.vb",
                                "Module Fields\n"
                                "    Dim f As New Form1, g\n"
                                "    Private x = 5\n"
                                "    Public Delegate Function Callback() As Integer\n"
                                "    Public Const A As Integer = 1, B = 2\n"
                                "End Module\n",
                                Project(VBVersionCode::VB2008));
    Read(file);
    // The records are addressed by number from here on: f, g, x, A and B in source order. The
    // assertion guards those numbers, for a missing or additional identifier would shift all that
    // follow it.
    ASSERT_EQ(Idents().Count(), 5);
    EXPECT_EQ(Idents()[1].Name, u"f");
    EXPECT_EQ(Idents()[1].ModifierLetters, u"DN");
    EXPECT_EQ(Idents()[1].TypeName, u"Form1");
    EXPECT_EQ(Idents()[2].Name, u"g");
    EXPECT_EQ(Idents()[2].TypeName, u"") << "a type flows only backwards";
    EXPECT_EQ(Idents()[3].Name, u"x");
    EXPECT_EQ(Idents()[3].ValueText, u"5");
    EXPECT_EQ(Idents()[3].TypeName, u"");
    EXPECT_TRUE(Idents()[4].IsConst);
    EXPECT_EQ(Idents()[5].Name, u"B");
    EXPECT_EQ(Procs().Count(), 0) << "a Delegate is not recorded";
}

// After As New the recorded type runs up to a From or With initializer and leaves it out, while
// constructor arguments stay part of it: "Person(1, 2)" is kept whole, and "List(Of Integer) From
// {1, 2, 3}" becomes "List(Of Integer)".
TEST_F(Phase1NetDeclarationsTest, AsNewEndsTheTypeBeforeItsInitializerAndInitializes) {
    const int32_t file =
        Source("Catalog.vb",
               "Imports System.Collections.Generic\n"
               "Public Class Catalog\n"
               "    Private ReadOnly mCodes As New List(Of Integer) From {1, 2, 3}\n"
               "    Private mNames As New Dictionary(Of String, Integer) From {{\"one\", 1}, {\"two\", 2}}\n"
               "    Private mOwner As New Person With {.Name = \"Ann\", .Age = 3}\n"
               "    Private mPlain As New Person(1, 2)\n"
               "    Private mLater As Person\n"
               "    Public Sub Fill()\n"
               "        Dim c As New List(Of Integer) From {1, 2, 3}\n"
               "        Dim w As New Person() With{.Name = \"Bo\"}\n"
               "        Dim t As New Label(\"Taken From {x}\"), n As Integer\n"
               "    End Sub\n"
               "End Class\n",
               Project(VBVersionCode::VB2010));
    Read(file);
    // The table is held by reference, so one list can cover both fields and locals.
    struct Expected {
        const IdentTable& table;
        std::u16string_view name, type;
        bool uninitialized;
    };
    // Two rows guard the cut. In w the brace follows With without a space and the initializer
    // still goes. In t the word From stands inside a string argument, so nothing is cut there, and
    // the comma after the closing parenthesis still starts the next declarator, n.
    const Expected expected[] = {
        {Idents(), u"mCodes", u"List(Of Integer)", false},
        {Idents(), u"mNames", u"Dictionary(Of String, Integer)", false},
        {Idents(), u"mOwner", u"Person", false},
        {Idents(), u"mPlain", u"Person(1, 2)", false},
        {Idents(), u"mLater", u"Person", true},
        {LocalIdents(), u"c", u"List(Of Integer)", false},
        {LocalIdents(), u"w", u"Person()", false},
        {LocalIdents(), u"t", u"Label(\"Taken From {x}\")", false},
        {LocalIdents(), u"n", u"Integer", true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(ToUtf8(e.name));
        const int32_t nr = IdentNamed(e.table, e.name);
        ASSERT_GT(nr, 0);
        EXPECT_EQ(e.table[nr].TypeName, e.type);
        EXPECT_EQ(e.table[nr].ValueText, u"");
        // ValueText is empty in all rows, so it cannot tell the two groups apart. Only mLater and
        // n, which have a plain As without New, count as uninitialized.
        EXPECT_EQ(IdentMod::IsUninitialized(e.table[nr]), e.uninitialized);
    }
}

TEST_F(Phase1NetDeclarationsTest, UnclosedBoundsEndTheDeclaratorAndTheReadingGoesOn) {
    // A declarator whose bounds are not closed is left out; it once held the reader for ever.
    const int32_t file = Source("Typo.vb",
                                "Module Typo\n"
                                "    Dim a(10 As Integer\n"
                                "    Sub Main()\n"
                                "        Dim b((3) As Long, ok As Long\n"
                                "    End Sub\n"
                                "    Private c As Long\n"
                                "End Module\n",
                                Project(VBVersionCode::VB2008));
    Read(file);
    EXPECT_EQ(IdentNamed(Idents(), u"a"), 0);
    // This field comes after both broken lines and after Main. Finding it shows that the reader
    // got past the bounds "(10" and "((3)" and also closed the procedure before it went on.
    EXPECT_GT(IdentNamed(Idents(), u"c"), 0);
    EXPECT_EQ(IdentNamed(LocalIdents(), u"b"), 0);
    EXPECT_GT(ProcNamed(u"Main"), 0);
}

TEST_F(Phase1NetDeclarationsTest, CustomEventGivesThreeAccessorRecords) {
    Read(Fixture("Customers.vb", Project(VBVersionCode::VB2010)));
    // Entry i is compared with the record that ProcNamed finds for i + 1, so this order has to be
    // the order of the accessors in the fixture.
    const CustomEventPart parts[] = {CustomEventPart::AddHandler, CustomEventPart::RemoveHandler,
                                     CustomEventPart::RaiseEvent};
    // Lines count from 1, so 0 lets the first accessor pass. After that each accessor must start
    // below the last line of the one before it, which rules out ranges that overlap.
    int32_t previousLast = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t nr = ProcNamed(u"Changed", i + 1);
        ASSERT_GT(nr, 0) << i;
        const ProcRecord& proc = Procs()[nr];
        EXPECT_EQ(proc.CustomEventPart, parts[i]);
        EXPECT_EQ(proc.ReturnType, u"");
        EXPECT_GE(proc.LastLine, proc.FirstLine);
        EXPECT_GT(proc.FirstLine, previousLast);
        previousLast = proc.LastLine;
    }
    // The three accessors stand for the whole event; its header adds no fourth record of that
    // name.
    EXPECT_EQ(ProcNamed(u"Changed", 4), 0);
    EXPECT_EQ(Procs()[ProcNamed(u"Changed", 3)].ParamCount, 2);
}

TEST_F(Phase1NetDeclarationsTest, DllImportBecomesDeclare) {
    const int32_t file = Fixture("Customers.vb", Project(VBVersionCode::VB2010));
    Read(file);
    const int32_t nr = ProcNamed(u"MessageBox");
    ASSERT_GT(nr, 0);
    const ProcRecord& proc = Procs()[nr];
    EXPECT_TRUE(proc.IsDllImport);
    EXPECT_EQ(proc.Alias(), u"MessageBoxW");
    EXPECT_EQ(proc.CharSet(), 1);
    EXPECT_EQ(proc.ParamCount, 4);
    EXPECT_EQ(proc.Scope, ScopeLevel::Private);
    EXPECT_EQ(proc.Modifiers, u"PH");
    // The text of the declaration keeps the attribute as well, from its opening "<".
    EXPECT_NE(proc.DeclareText().find(u"<DllImport(\"user32.dll\""), std::u16string::npos);
    // The library as a Declare records it: found by the library search, a member of the project
    // and a dependency of the file.
    const int32_t lib = proc.DllFileNr();
    // The file number is checked before it is used as an index. The attribute gives just
    // "user32.dll", and the entry holds the full path.
    ASSERT_TRUE(Files().IsValid(lib));
    EXPECT_EQ(Files()[lib].Path, u"/opt/win/system32/user32.dll");
    EXPECT_EQ(Files()[lib].Kind, FileKind::LibraryDeclared);
    EXPECT_TRUE(Files()[lib].IsDeclaredLibrary);
    EXPECT_EQ(Files()[lib].ModuleName, u"user32");
    EXPECT_TRUE(FileModule::IsInDazavaz(lib, Files()[file].ProjNr));
    EXPECT_TRUE(FileModule::DependsOn(file, lib));
}

// Each row puts a different DllImport attribute on the same small function. An argument counts by
// its name, not by its place: EntryPoint comes last in one row and ExactSpelling stands before or
// after CharSet.
TEST_F(Phase1NetDeclarationsTest, DllImportCharacterSetArguments) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* attribute;
        int32_t charSet;
        const char16_t* alias;
    };
    // The number combines two arguments: 0 without CharSet, 1 for Unicode, 2 for Auto and 3 for
    // Auto with ExactSpelling:=True, while ExactSpelling:=False leaves it at 2. Unicode counts
    // without the CharSet. prefix too. The alias is taken from a string literal only, so
    // EntryPoint:=GetName gives none. The last row shows that a fully qualified attribute name is
    // recognized.
    const Case cases[] = {
        {"<DllImport(\"kernel32\", ExactSpelling:=True, CharSet:=CharSet.Auto)>", 3, u""},
        {"<DllImport(\"kernel32\", CharSet:=CharSet.Auto, ExactSpelling:=False)>", 2, u""},
        {"<DllImport(\"C:\\Program Files\\Vendor Tools\\Very Long Library Name.dll\", CharSet:=Unicode, "
         "SetLastError:=True, EntryPoint:=\"GetW\")>",
         1, u"GetW"},
        {"<System.Runtime.InteropServices.DllImport(\"kernel32\", EntryPoint:=GetName)>", 0, u""},
    };
    for (const Case& c : cases) {
        // All rows declare GetIt, and ProcNamed gives the first match. Without a context of its
        // own, a later row would be compared with the record of the first one.
        caseContext.Next();
        // The " _" after the attribute joins it to the Function line. At VB2008 that mark is
        // required, as line breaks without it came with VB2010.
        const int32_t file = Source("Native.vb",
                                    std::string("Module Native\n    ") + c.attribute +
                                        " _\n    Function GetIt() As Integer\n    End Function\nEnd Module\n",
                                    Project(VBVersionCode::VB2008));
        Read(file);
        const int32_t nr = ProcNamed(u"GetIt");
        ASSERT_GT(nr, 0) << c.attribute;
        EXPECT_TRUE(Procs()[nr].IsDllImport) << c.attribute;
        EXPECT_EQ(Procs()[nr].CharSet(), c.charSet) << c.attribute;
        EXPECT_EQ(Procs()[nr].Alias(), c.alias) << c.attribute;
    }
}

TEST_F(Phase1NetDeclarationsTest, ArrayReturnTypeKeepsImplementsClause) {
    Read(Fixture("Customers.vb", Project(VBVersionCode::VB2010)));
    // The fixture has an earlier record named Ids; the one that implements the interface member is
    // the second.
    const int32_t nr = ProcNamed(u"Ids", 2);
    ASSERT_GT(nr, 0);
    // The array parentheses are part of the type a call's result has.
    EXPECT_EQ(Procs()[nr].ReturnType, u"Integer()");
    EXPECT_TRUE(Procs()[nr].IsImplementation);
    EXPECT_EQ(Procs()[nr].ImplementsList(), u"IRepository.Ids");
}

TEST_F(Phase1NetDeclarationsTest, ProcedureHeaders) {
    const int32_t file =
        Source("Orders.vb",
               "Public Class Orders\n"
               "    Public Overridable Function F(Of T)(x As T) As List(Of T) Implements I.F\n"
               "    End Function\n"
               "    Private Sub Button1_Click(sender As Object, e As EventArgs) Handles "
               "Button1.Click, Button2.Click\n"
               "    End Sub\n"
               "    Public Shared Operator +(a As Orders, b As Orders) As Orders\n"
               "    End Operator\n"
               "    Public Event Saved(ByVal sender As Object)\n"
               "    Public Event Changed As EventHandler(Of EventArgs)\n"
               "End Class\n",
               Project(VBVersionCode::VB2008));
    Read(file);
    const int32_t f = ProcNamed(u"F");
    ASSERT_GT(f, 0);
    EXPECT_EQ(Procs()[f].Modifiers, u"BO");
    // A generic header has two pairs of parentheses in a row. The one that opens with Of goes to
    // the type parameters, and only the next is the parameter list, so F(Of T)(x As T) has one
    // parameter. The name stays plain F, and the return type stops before Implements.
    EXPECT_EQ(Procs()[f].TypeParams(), u"(Of T)");
    EXPECT_EQ(Procs()[f].ParamCount, 1);
    EXPECT_EQ(Procs()[f].ReturnType, u"List(Of T)");
    EXPECT_EQ(Procs()[f].ImplementsList(), u"I.F");
    const int32_t click = ProcNamed(u"Button1_Click");
    ASSERT_GT(click, 0);
    EXPECT_TRUE(Procs()[click].IsEventHandler);
    EXPECT_EQ(Procs()[click].HandlerKind, 2);
    // Both entries of the comma-separated Handles list are counted, Button1.Click and
    // Button2.Click.
    EXPECT_EQ(Procs()[click].HandlesCount, 2);
    // An operator has no name but its symbol, so it is looked up by "+". It is marked as a
    // function as well as an operator.
    const int32_t op = ProcNamed(u"+");
    ASSERT_GT(op, 0);
    EXPECT_TRUE(Procs()[op].IsOperator);
    EXPECT_TRUE(Procs()[op].IsFunction);
    const int32_t saved = ProcNamed(u"Saved");
    ASSERT_GT(saved, 0);
    EXPECT_TRUE(Procs()[saved].IsEvent);
    EXPECT_EQ(Procs()[saved].ParamCount, 1);
    // An event declaration has no End line, so its record opens and closes on the same line.
    EXPECT_EQ(Procs()[saved].FirstLine, Procs()[saved].LastLine);
    const int32_t changed = ProcNamed(u"Changed");
    ASSERT_GT(changed, 0) << "a generic delegate type does not end the name";
    EXPECT_EQ(Procs()[changed].ReturnType, u"EventHandler(Of EventArgs)");
    // The parentheses of "(Of EventArgs)" belong to the type and must not be read as a parameter
    // list.
    EXPECT_EQ(Procs()[changed].ParamCount, 0);
}

TEST_F(Phase1NetDeclarationsTest, ProtectedFriendInAnyOrderOfTheModifiers) {
    const int32_t file = Source("Scopes.vb",
                                "Public Class Scopes\n"
                                "    Friend Protected Sub A()\n"
                                "    End Sub\n"
                                "    Protected Friend Sub B()\n"
                                "    End Sub\n"
                                "    Protected Shared Friend Sub C()\n"
                                "    End Sub\n"
                                "    Protected Sub D()\n"
                                "    End Sub\n"
                                "    Shared Friend Sub E()\n"
                                "    End Sub\n"
                                "End Class\n",
                                Project(VBVersionCode::VB2008));
    Read(file);
    // A, B and C show that neither the order of the two words nor a Shared between them matters. D
    // and E have only one of the two words and keep the plain scope, so the combined one is not
    // given too freely.
    const std::pair<const char16_t*, ScopeLevel> expected[] = {
        {u"A", ScopeLevel::ProtectedFriend}, {u"B", ScopeLevel::ProtectedFriend},
        {u"C", ScopeLevel::ProtectedFriend}, {u"D", ScopeLevel::Protected},
        {u"E", ScopeLevel::Friend},
    };
    for (const auto& [name, scope] : expected) {
        const int32_t nr = ProcNamed(name);
        ASSERT_GT(nr, 0) << ToUtf8(name);
        EXPECT_EQ(Procs()[nr].Scope, scope) << ToUtf8(name);
    }
}

// Headers without a parameter list: the name ends at As in any letter case, or at the initializer
// of an auto-implemented property.
TEST_F(Phase1NetDeclarationsTest, HeaderWithoutParameterListKeepsItsTypeOutOfTheName) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* line;
        const char16_t* name;
        const char16_t* returnType;
    };
    // Some rows hold two source lines, because a Function or Sub needs its End line while a
    // property or event here does not. With an initializer the type ends before the equals sign:
    // "Total AS Decimal = 0D" gives Decimal. Without a type the name ends there: "Count = 5" gives
    // Count. The type keeps the letter case of the source, as in "string".
    const Case cases[] = {
        {"    Property ID as string", u"ID", u"string"},
        {"    Public Property Total AS Decimal = 0D", u"Total", u"Decimal"},
        {"    Property Count = 5", u"Count", u""},
        {"    Function Balance As Decimal\n    End Function", u"Balance", u"Decimal"},
        {"    Function Lines AS List(Of String)\n    End Function", u"Lines", u"List(Of String)"},
        {"    Sub Refresh\n    End Sub", u"Refresh", u""},
        {"    Event Changed as EventHandler", u"Changed", u"EventHandler"},
    };
    for (const Case& c : cases) {
        caseContext.Next();
        SCOPED_TRACE(c.line);
        caseContext.Next();
        Read(Source("Header.vb", std::string("Public Class Customer\n") + c.line + "\nEnd Class\n",
                    Project(VBVersionCode::VB2010)));
        // Record 1 can be addressed directly only because each row starts with an empty procedure
        // table; a record left by an earlier row would make this count fail.
        ASSERT_EQ(Procs().Count(), 1);
        EXPECT_EQ(Procs()[1].Name, c.name);
        EXPECT_EQ(Procs()[1].ReturnType, c.returnType);
        EXPECT_EQ(Procs()[1].ParamCount, 0);
    }
}

// Declare statements through the reader: each a closed procedure of its module whose library is
// found, made a member of the project and a dependency of the file.
TEST_F(Phase1NetDeclarationsTest, DeclaresAreRead) {
    const int32_t file = Source(
        "NativeMethods.vb",
        "Friend Module NativeMethods\n"                                                              // 1
        "    ' Milliseconds since start.\n"                                                          // 2
        "    Private Declare Function GetTickCount Lib \"kernel32\" () As Integer\n"                 // 3
        "    Public Declare Unicode Sub OutputDebugString Lib \"kernel32\" _\n"                      // 4
        "        Alias \"OutputDebugStringW\" (ByVal text As String)\n"                              // 5
        "    Declare Auto Function Beep Lib \"sound\\beep.dll\" (ByVal hz As Integer) As Boolean\n"  // 6
        "End Module\n",                                                                              // 7
        Project(VBVersionCode::VB2008));
    Read(file);
    struct Case {
        const char16_t* name;
        ScopeLevel scope;
        int32_t charSet;
        const char16_t* alias;
        int32_t params;
        int32_t firstLine, declLine, lastLine;
        const char16_t* library;
    };
    // No character set word gives 0, Unicode 1 and Auto 2, the numbers DllImport uses as well. A
    // Declare without a scope word, like Beep, is Public. The plain name kernel32 is found as a
    // full path with its extension, while the library with a folder keeps the text of the source.
    const Case cases[] = {
        {u"GetTickCount", ScopeLevel::Private, 0, u"", 0, 2, 3, 3, u"/opt/win/system32/kernel32.dll"},
        {u"OutputDebugString", ScopeLevel::Public, 1, u"OutputDebugStringW", 1, 4, 4, 5,
         u"/opt/win/system32/kernel32.dll"},
        {u"Beep", ScopeLevel::Public, 2, u"", 1, 6, 6, 6, u"sound\\beep.dll"},
    };
    ASSERT_EQ(Procs().Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        // Procedure numbers start at 1 and follow the source, so row i belongs to record i + 1.
        const ProcRecord& proc = Procs()[i + 1];
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(proc.Name, c.name);
        EXPECT_TRUE(proc.IsDeclare);
        EXPECT_EQ(proc.Scope, c.scope);
        EXPECT_EQ(proc.CharSet(), c.charSet);
        EXPECT_EQ(proc.Alias(), c.alias);
        EXPECT_EQ(proc.ParamCount, c.params);
        EXPECT_EQ(proc.FirstLine, c.firstLine);
        EXPECT_EQ(proc.DeclLine, c.declLine);
        EXPECT_EQ(proc.LastLine, c.lastLine);
        EXPECT_EQ(proc.VBModuleNr, 1);
        EXPECT_EQ(proc.FileNr, file);
        ASSERT_TRUE(Files().IsValid(proc.DllFileNr()));
        EXPECT_EQ(Files()[proc.DllFileNr()].Path, c.library);
        EXPECT_TRUE(FileModule::IsInDazavaz(proc.DllFileNr(), Files()[file].ProjNr));
        EXPECT_TRUE(FileModule::DependsOn(file, proc.DllFileNr()));
    }
    // Both Declares name kernel32 and must share a single file entry.
    EXPECT_EQ(Procs()[1].DllFileNr(), Procs()[2].DllFileNr()) << "one entry per library";
    // A library path with a folder but no drive is a hard-coded path of the Declare.
    const auto paths = services_.problems.OfKind(205);
    ASSERT_EQ(paths.size(), 1u);
    // Record 3 is Beep, whose library is "sound\beep.dll". The two Declares of kernel32 name no
    // folder and are not reported.
    EXPECT_EQ(paths[0].procNr, 3);
    EXPECT_EQ(paths[0].lineNr, 6);
}

TEST_F(Phase1NetDeclarationsTest, OperatorNeedsVB2005) {
    const int32_t file = Source("Ops.vb",
                                "Public Class Money\n"
                                "    Public Shared Operator +(a As Money, b As Money) As Money\n"
                                "    End Operator\n"
                                "End Class\n",
                                Project(VBVersionCode::VB2003));
    // The same kind of header is recorded as "+" at VB2008 in ProcedureHeaders. At VB2003 the
    // reader passes over it, and it must do so without reporting an error, which TearDown checks.
    Read(file);
    EXPECT_EQ(ProcNamed(u"+"), 0);
}

TEST_F(Phase1NetDeclarationsTest, FieldsShareTheirType) {
    Read(Fixture("Customers.vb", Project(VBVersionCode::VB2010)));
    const int32_t a = IdentNamed(Idents(), u"a"), b = IdentNamed(Idents(), u"b");
    ASSERT_GT(a, 0);
    // The two declarators have neighbouring numbers, as they are recorded in the order they are
    // written.
    ASSERT_EQ(b, a + 1);
    EXPECT_EQ(Idents()[a].TypeName, u"Integer");
    EXPECT_EQ(Idents()[b].TypeName, u"Integer");
    // Both records carry the type, but TypeShared is set on the later one alone. Code that asks
    // whether a declarator shares its type has to keep that in mind for the first one.
    EXPECT_TRUE(Idents()[b].TypeShared);
    EXPECT_FALSE(Idents()[a].TypeShared);
    EXPECT_TRUE(Idents()[a].FirstInStatement);
    EXPECT_FALSE(Idents()[b].FirstInStatement);
    const int32_t timer = IdentNamed(Idents(), u"Timer1");
    ASSERT_GT(timer, 0);
    EXPECT_EQ(Idents()[timer].ModifierLetters, u"IW");
    const int32_t totalField = IdentNamed(Idents(), u"m_Total");
    ASSERT_GT(totalField, 0);
    EXPECT_EQ(Idents()[totalField].ValueText, u"0");
}

TEST_F(Phase1NetDeclarationsTest, ForEachWithOptionInferMakesTentativeLocal) {
    Read(Fixture("Customers.vb", Project(VBVersionCode::VB2010)));
    // File number 1 is the fixture, since it is the first file this test adds. In both option
    // fields 1 stands for On.
    EXPECT_EQ(Files()[1].OptionInfer, 1);
    EXPECT_EQ(Files()[1].OptionStrict, 1);
    const int32_t s = IdentNamed(LocalIdents(), u"s");
    ASSERT_GT(s, 0);
    // The loop variable has no As clause, so it is recorded as tentative, together with the text
    // of the expression its type would have to come from.
    EXPECT_TRUE(LocalIdents()[s].Tentative);
    EXPECT_EQ(LocalIdents()[s].InferSource, u"names");
    EXPECT_EQ(LocalIdents()[s].ModifierLetters, u"78");
    EXPECT_EQ(LocalIdents()[s].ProcNr, ProcNamed(u"Join"));
}

// Option statements are read in any case of their letters, and a line that only mentions
// "option" or "opt" elsewhere sets nothing.
TEST_F(Phase1NetDeclarationsTest, OptionStatementsInAnyCase) {
    codrovan::testing::CaseContext caseContext;
    // Explicit is kept in two flags, so a file that does not state it has both false. Strict and
    // Infer each use one number: 0 not stated, 1 On, 2 Off.
    struct Case {
        const char* line;
        bool explicitOn, explicitOff;
        int32_t strict, infer;
    };
    // The last three rows are the counterexamples: a variable whose name starts with "option", a
    // whole Option statement behind a comment mark, and an import whose words only resemble one.
    // The row with "' off" shows that a comment after a statement does not disturb it.
    const Case cases[] = {
        {"Option Explicit On", true, false, 0, 0},     {"OPTION EXPLICIT OFF", false, true, 0, 0},
        {"oPtIoN sTrIcT oN", false, false, 1, 0},      {"Option Strict Off ' off", false, false, 2, 0},
        {"option infer on", false, false, 0, 1},       {"Option Infer Off", false, false, 0, 2},
        {"Dim optional = 1", false, false, 0, 0},      {"' Option Explicit On", false, false, 0, 0},
        {"Imports Opt = Options", false, false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        caseContext.Next();
        SCOPED_TRACE(c.line);
        caseContext.Next();
        const int32_t file =
            Source("Options" + std::to_string(++n) + ".vb", std::string(c.line) + "\nModule M\nEnd Module\n",
                   Project(VBVersionCode::VB2010));
        Read(file);
        // All four fields are compared in each row, so a statement that also set an option it does
        // not name would be noticed.
        EXPECT_EQ(Files()[file].OptionExplicit, c.explicitOn);
        EXPECT_EQ(Files()[file].OptionExplicitOff, c.explicitOff);
        EXPECT_EQ(Files()[file].OptionStrict, c.strict);
        EXPECT_EQ(Files()[file].OptionInfer, c.infer);
    }
}

// The For and For Each patterns are compiled once and asked of every loop: each loop, in any
// order of the two kinds, reads as its own kind.
TEST_F(Phase1NetDeclarationsTest, ForLoopsOfBothKindsReadAlikeInAnyOrder) {
    const int32_t file = Source("Loops.vb",
                                "Option Infer On\n"
                                "Module Loops\n"
                                "    Sub Run(list As List(Of String))\n"
                                "        For Each a In list\n"
                                "        Next\n"
                                "        For b = 0 To 3\n"
                                "        Next\n"
                                "        For Each c As String In list\n"
                                "        Next\n"
                                "        For d As Integer = 1 To 2\n"
                                "        Next\n"
                                "        For Each e In list\n"
                                "        Next\n"
                                "    End Sub\n"
                                "End Module\n",
                                Project(VBVersionCode::VB2010));
    Read(file);
    struct Expected {
        const char16_t* name;
        const char16_t* letters;
        bool tentative;
        const char16_t* typeName;
        const char16_t* inferSource;
    };
    // The letters tell the loops apart, "78" for For Each and "7" for For. A variable without As
    // is tentative and keeps what follows In or the equals sign, as "list" or "0 To 3". One with
    // As has its type and no source to infer from. The kinds alternate, so a result carried over
    // from the loop before would show.
    const Expected expected[] = {
        {u"a", u"78", true, u"", u"list"},    {u"b", u"7", true, u"", u"0 To 3"},
        {u"c", u"78", false, u"String", u""}, {u"d", u"7", false, u"Integer", u""},
        {u"e", u"78", true, u"", u"list"},
    };
    for (const Expected& e : expected) {
        const int32_t nr = IdentNamed(LocalIdents(), e.name);
        ASSERT_GT(nr, 0);
        EXPECT_EQ(LocalIdents()[nr].ModifierLetters, e.letters);
        EXPECT_EQ(LocalIdents()[nr].Tentative, e.tentative);
        EXPECT_EQ(LocalIdents()[nr].TypeName, e.typeName);
        EXPECT_EQ(LocalIdents()[nr].InferSource, e.inferSource);
    }
}

TEST_F(Phase1NetDeclarationsTest, LocalsOfForUsingCatchAndOptionInferOff) {
    const int32_t file = Source("Loops.vb",
                                "Option Infer Off\n"
                                "Module Loops\n"
                                "    Sub Run(list As List(Of String))\n"
                                "        For Each item In list\n"
                                "        Next\n"
                                "        For i As Integer = 0 To 9\n"
                                "        Next\n"
                                "        Using r As New StreamReader(p), New Form1()\n"
                                "        End Using\n"
                                "        Using s\n"
                                "        End Using\n"
                                "        Try\n"
                                "        Catch ex As IOException When ex.HResult = 5\n"
                                "        Catch other\n"
                                "        End Try\n"
                                "        Const Limit As Integer = 10\n"
                                "    End Sub\n"
                                "End Module\n",
                                Project(VBVersionCode::VB2010));
    Read(file);
    // The counterpart of the loops above: the same untyped For Each makes a tentative local under
    // Option Infer On.
    EXPECT_EQ(IdentNamed(LocalIdents(), u"item"), 0) << "Option Infer Off declares nothing";
    const int32_t i = IdentNamed(LocalIdents(), u"i");
    ASSERT_GT(i, 0);
    EXPECT_EQ(LocalIdents()[i].TypeName, u"Integer");
    EXPECT_EQ(LocalIdents()[i].ModifierLetters, u"7");
    const int32_t r = IdentNamed(LocalIdents(), u"r");
    ASSERT_GT(r, 0);
    // The escape is the letter U with two dots. Written this way, the expected text does not
    // depend on the encoding in which the compiler reads this source.
    EXPECT_EQ(LocalIdents()[r].ModifierLetters, u"\u00DCN");
    EXPECT_EQ(LocalIdents()[r].TypeName, u"StreamReader(p)");
    // The second resource, "New Form1()", has no variable, so the word New must not be taken for a
    // name. The next check is similar: "Using s" uses a variable that exists and declares nothing.
    EXPECT_EQ(IdentNamed(LocalIdents(), u"New"), 0);
    EXPECT_EQ(IdentNamed(LocalIdents(), u"s"), 0);
    const int32_t ex = IdentNamed(LocalIdents(), u"ex");
    ASSERT_GT(ex, 0);
    // The type ends before the When filter, so the condition "ex.HResult = 5" is not part of it.
    EXPECT_EQ(LocalIdents()[ex].TypeName, u"IOException");
    EXPECT_EQ(LocalIdents()[ex].ModifierLetters, u"9");
    // A Catch without As stores the exception in a variable that already exists, so it adds no
    // local.
    EXPECT_EQ(IdentNamed(LocalIdents(), u"other"), 0);
    const int32_t limit = IdentNamed(LocalIdents(), u"Limit");
    ASSERT_GT(limit, 0);
    EXPECT_TRUE(LocalIdents()[limit].IsConst);
    EXPECT_EQ(Files()[file].OptionInfer, 2);
}

TEST_F(Phase1NetDeclarationsTest, EnumsAndLambdas) {
    const int32_t file = Source("Kinds.vb",
                                "Public Enum Color As Byte : Red : Green : End Enum\n"
                                "Public Class Shapes\n"
                                "    Private Enum Size\n"
                                "        Small = 1\n"
                                "    End Enum\n"
                                "    Sub Draw()\n"
                                "        Dim f = Function(x) x * 2\n"
                                "        Dim worker = Sub()\n"
                                "                         Console.WriteLine(1)\n"
                                "                     End Sub\n"
                                "        Dim y = 1\n"
                                "    End Sub\n"
                                "End Class\n",
                                Project(VBVersionCode::VB2010));
    Read(file);
    // The first enum stands entirely on one line, split by colons, and the second takes three
    // lines inside a class. End Enum after a colon has to close the first one and must not count
    // as an entry, which leaves Red and Green.
    ASSERT_EQ(Structs().Count(), 2);
    EXPECT_EQ(Structs()[1].Name, u"Color");
    EXPECT_EQ(Structs()[1].UnderlyingType, u"Byte");
    EXPECT_EQ(Structs()[1].Entries.size(), 2u);
    EXPECT_EQ(Structs()[2].Name, u"Size");
    EXPECT_EQ(Structs()[2].Scope, ScopeLevel::Private);
    EXPECT_EQ(Structs()[2].Entries.size(), 1u);
    const int32_t draw = ProcNamed(u"Draw");
    ASSERT_GT(draw, 0);
    EXPECT_TRUE(Procs()[draw].HasLambda);
    EXPECT_EQ(Procs()[draw].LastLine, 12) << "the lambda's End Sub does not end Draw";
    // The parameter of a lambda goes into the table of locals too, and this mark is what tells it
    // from a variable of the procedure.
    const int32_t x = IdentNamed(LocalIdents(), u"x");
    ASSERT_GT(x, 0);
    EXPECT_TRUE(LocalIdents()[x].IsLambdaParam);
    EXPECT_GT(IdentNamed(LocalIdents(), u"y"), 0);
}

TEST_F(Phase1NetDeclarationsTest, CompoundAssignmentNamesTheOperator) {
    // The features have to be set before the read, since the reader looks an operator up when it
    // reports it. The numbers 40 and 41 matter only in being found again below as the references
    // of the problems.
    services_.features = {{u"&=", 40}, {u"+=", 41}};
    Read(Fixture("Customers.vb", Project(VBVersionCode::VB2010)));
    const auto found = services_.problems.OfKind(142);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].reference, 40) << "total = total & s names &=";
    EXPECT_EQ(found[0].refType, ProblemRefType::LanguageFeature);
    EXPECT_EQ(found[0].procNr, ProcNamed(u"Join"));
    EXPECT_EQ(found[1].reference, 41) << "x = x+1 names +=";
    EXPECT_EQ(found[1].refType, ProblemRefType::LanguageFeature);
}

TEST_F(Phase1NetDeclarationsTest, LineChecks) {
    const int32_t file = Source("Checks.vb",
                                "Option Strict On\n"
                                "Option Compare Text\n"
                                "Option Strict Off\n"
                                "Public Class Checks\n"
                                "    Sub New()\n"
                                "        MyBase.New()\n"
                                "    End Sub\n"
                                "    Protected Overrides Sub Finalize()\n"
                                "        MyBase.Finalize()\n"
                                "    End Sub\n"
                                "    Function Test(name As String) As String\n"
                                "        If name = \"\" Then Return \"\"\n"
                                "        name = \"\"\n"
                                "        Dim t As String = \"CompareMethod.Text\"\n"
                                "        Dim x As Integer = Foo(a = b)\n"
                                "        x = x - 1\n"
                                "        Dim p As String = \"C:\\Temp\\out.txt\"\n"
                                "        Return \"\"\n"
                                "    End Function\n"
                                "End Class\n",
                                Project(VBVersionCode::VB2008));
    Read(file);
    EXPECT_EQ(Files()[file].OptionStrict, 2);
    const int32_t ctor = ProcNamed(u"New"), fin = ProcNamed(u"Finalize"), test = ProcNamed(u"Test");
    EXPECT_TRUE(Procs()[ctor].CallsOtherConstructor);
    EXPECT_TRUE(Procs()[fin].CallsBaseFinalize);
    // Gives the lines on which problems of a kind were found. Comparing the whole list checks the
    // number of problems and their places at once, so one reported twice or on another line fails.
    auto lines = [&](int32_t kind) {
        std::vector<int32_t> result;
        for (const auto& p : services_.problems.OfKind(kind)) result.push_back(p.lineNr);
        return result;
    };
    EXPECT_EQ(lines(60), std::vector<int32_t>{2});
    EXPECT_EQ(lines(69), std::vector<int32_t>{12});
    EXPECT_EQ(lines(70), std::vector<int32_t>{13});
    const auto compound = services_.problems.OfKind(142);
    ASSERT_EQ(compound.size(), 1u) << "no = inside parentheses is examined";
    EXPECT_EQ(compound[0].lineNr, 16);
    EXPECT_EQ(compound[0].reference, 0) << "an unknown feature is never stored as index -1";
    EXPECT_EQ(compound[0].refType, ProblemRefType::None);
    EXPECT_EQ(compound[0].text, u"-=");
    const auto paths = services_.problems.OfKind(205);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].text, u"C:\\Temp\\out.txt");
    EXPECT_EQ(paths[0].procNr, test);
}

TEST_F(Phase1NetDeclarationsTest, ExternalChecksumOfUtf16SourceMatchesItsUtf8Digest) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    Read(Fixture("Report.g.vb", proj));
    // This has to be asked before the second file is read, because the problems of both reads end
    // up in the same store.
    EXPECT_TRUE(services_.problems.OfKind(218).empty());
    EXPECT_EQ(Procs().Count(), 0);
    Read(Fixture("Stale.g.vb", proj));
    const auto stale = services_.problems.OfKind(218);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].reference, 2);
    EXPECT_EQ(static_cast<int32_t>(stale[0].refType), 4);
}

TEST_F(Phase1NetDeclarationsTest, ExternalChecksumReadsOnlyRegularFiles) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    // A folder whose name looks like that of a page: the name can be found on disk, but there is
    // no file content to compare.
    std::filesystem::create_directories(dir_ / "Folder.aspx");
    // Three targets without a checksum to compare: a folder, a device and a name that does not
    // exist. /dev/zero never reaches an end, so a reader that opened it and read on to the end
    // would not return.
    const int32_t checks[] = {
        Source("A.g.vb", "#ExternalChecksum(\"Folder.aspx\",\"{406ea660}\",\"00\")\n", proj),
        Source("B.g.vb", "#ExternalChecksum(\"/dev/zero\",\"{406ea660}\",\"00\")\n", proj),
        Source("C.g.vb", "#ExternalChecksum(\"Missing.aspx\",\"{406ea660}\",\"00\")\n", proj),
    };
    for (const int32_t file : checks) Read(file);
    EXPECT_TRUE(services_.problems.OfKind(218).empty());
    // An existing regular file with another checksum is reported.
    std::ofstream(dir_ / "Page.aspx", std::ios::binary) << "<html></html>\r\n";
    // All four sources give the same checksum "00", so the silence about the first three comes
    // from what their targets are and not from a match. The page lies beside the source in dir_
    // and is named without a folder.
    Read(Source("D.g.vb", "#ExternalChecksum(\"Page.aspx\",\"{406ea660}\",\"00\")\n", proj));
    // The store still covers the three earlier reads, so a count of one also says that none of
    // them was reported late.
    EXPECT_EQ(services_.problems.OfKind(218).size(), 1u);
}

}  // namespace
}  // namespace codrovan
