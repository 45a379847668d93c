/*
 * Feeds small VB.NET sources, fixture files and random text to Phase1Net and checks what the
 * reading leaves behind. A test adds a project, registers a source file under it, has the file
 * conditionally compiled and then analyzed, and finally looks at the file, project, module and
 * procedure tables and at what the recording services noted. Record numbers, line numbers and text
 * positions count from 1, and a parent number of 0 means no enclosing block. The later tests cut
 * lines and work out per-line answers ahead of reading, and require the same results as when the
 * reader does that work itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "phase1/tests/ScopedContinueAfterErrors.h"
#include "phase1/tests/TestPhase1Services.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/vbnet/NetLineFacts.h"
#include "phase1/vbnet/Phase1Net.h"
#include "platform/CaseFold.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/modLogModule.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TestTableServices.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// A reader that raises an error on a chosen line and notes the variable lines it reads.
class TestReader : public Phase1Net {
  public:
    using Phase1Net::Phase1Net;
    // Compared with LineNr before the line is handed to the base class. The default 0 matches no
    // line, because lines count from 1, so a reader left as constructed only records.
    int32_t failOnLine = 0;
    // A line on which the reader itself fails, as a bug would.
    int32_t faultOnLine = 0;
    std::vector<int32_t> variableLines;

  protected:
    // Hooks the step that handles a field line: record the line number, throw if asked, then
    // delegate. The call to the base class at the end must stay, or fields would no longer reach
    // the identifier table that ProcedureLinesAreNoVariableLines counts.
    void ParseVariableLine(std::u16string_view line) override {
        variableLines.push_back(LineNr);
        // A VBError is an ordinary analysis error: its number 13 arrives unchanged in
        // services_.errors, together with the line number and the text of the line.
        if (LineNr == failOnLine) throw VBError(13, "Test", "Type mismatch");
        // Not a VBError, so the reader has to treat it differently: the line gets error 51, and
        // the exception's own text goes to the InternalError record instead of the message.
        if (LineNr == faultOnLine) throw std::out_of_range("basic_string::substr");
        Phase1Net::ParseVariableLine(line);
    }
};

// Shared ground for the tests. The usual path is Project, then Source or Fixture, then Read, each
// passing on the record number the previous one returned. A test that needs its own reader builds
// one on services_ and calls Analyze in place of Read. Because tableServices_ is declared before
// the other members, it is constructed first and destroyed last.
class Phase1NetTest : public ::testing::Test {
  protected:
    // The namespace table sits above the reader: a namespace block gets no entry here.
    codrovan::testing::TestTableServices tableServices_;
    void SetUp() override {
        // Process id plus test name keeps test processes that run side by side out of each other's
        // files. Two tests in one process may therefore both write a file called Procs.vb or
        // Imp.vb.
        dir_ = std::filesystem::temp_directory_path() /
               ("codrovan-phase1net-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name of a parameterized test contains a slash, as in LineGivesModuleWithLetters/0,
        // so the path can be two levels deep. create_directories makes the missing parent too,
        // where create_directory would fail.
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Appends a project and returns its record number, which indexes Projs() afterwards. The root
    // namespace is only stored on the project: it adds no module record, so in the dotted
    // namespace test the first module is A, although the project has a root namespace.
    int32_t Project(VBVersionCode version, std::u16string rootNamespace = u"") {
        ProjRecord proj;
        proj.Name = u"Inventory";
        proj.VBVersion = version;
        proj.RootNamespace = std::move(rootNamespace);
        return Projs().Append(std::move(proj));
    }
    // A .vb file of the project with the text (lines joined by CR LF) or the fixture's bytes.
    int32_t Source(const std::string& name, const std::string& text, int32_t projNr) {
        // Each line feed gets a carriage return in front, so a line break counts as two characters
        // in all the position sums below: "Class A" takes 9, not 8. Texts passed in must use a
        // bare line feed, since one that already has the return would get a second.
        std::string crlf;
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        std::filesystem::path p = dir_ / name;
        // Binary mode keeps the stream from translating line ends again. The stream is a
        // temporary, destroyed at the end of this statement, so the text is flushed and the file
        // closed before anything can read it.
        std::ofstream(p, std::ios::binary) << crlf;
        return AddToProject(FromUtf8(p.string()), projNr);
    }
    // Registers a file from the fixture folder where it stands, without the line end conversion
    // Source does. The encoding test depends on that, because its files have to reach the reader
    // byte for byte.
    int32_t Fixture(const std::string& name, int32_t projNr) {
        return AddToProject(FromUtf8(std::string(CODROVAN_FIXTURES) + "/vbnet/" + name), projNr);
    }
    // Adds the file record, ties it to the project and gives it the project's VB version. Nothing
    // here opens the file, so a path that does not exist still gets a record, which
    // MissingFileIsSkippedSilently uses. The project number has to be one returned by Project,
    // because it indexes Projs().
    int32_t AddToProject(const std::u16string& path, int32_t projNr) {
        const int32_t fileNr = FileModule::AddFile(path, FileKind::CodeFile);
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        Files()[fileNr].VBVersion = Projs()[projNr].VBVersion;
        return fileNr;
    }
    // Uses a new reader for each file, so no reader state can pass from one file to the next.
    // services_ is shared, however: its errors and comments pile up over several calls unless a
    // test clears them.
    void Read(int32_t fileNr) {
        TestReader reader(services_);
        Analyze(reader, fileNr);
    }
    // Conditional compilation has to come first: LinesOfExcludedBranchAddNothing expects lines in
    // a false #If branch to add no module. The reader is taken by base reference, so that
    // TestReader and the local Peeker class go through the same steps.
    void Analyze(Phase1Net& reader, int32_t fileNr) {
        services_.CompileConditionally(fileNr);
        reader.Analyze(fileNr);
    }
    // The module of that name added last.
    static int32_t ModuleNamed(std::u16string_view name) {
        // Walks from the highest number down, so that with equal names the latest record is found.
        // Names are compared exactly, including case. The result 0 is no record number, and
        // callers test against it before relying on the record.
        for (int32_t nr = VBModules().Count(); nr >= 1; --nr)
            if (VBModules()[nr].Name == name) return nr;
        return 0;
    }

    // Stands between the reader and the tests: it keeps the errors, comments and directive lines
    // it is told about, and hands out the scripted entries of answers when the reader asks how to
    // go on after an error.
    testing::TestPhase1Services services_;
    std::filesystem::path dir_;
    // The reader's errors are answered as the probe answers them: reading goes on.
    ScopedContinueAfterErrors errorsGoOn_;
};

// One Namespace line with two dots has to open three nested blocks, and a single End Namespace has
// to close them together. The class after it checks the stack: if only C were closed, Outside
// would get B as its parent instead of 0.
TEST_F(Phase1NetTest, DottedNamespaceGivesOneModulePerPartClosedByOneEnd) {
    const int32_t proj = Project(VBVersionCode::VB2008, u"Inventory");
    const int32_t file = Source("Data.vb",
                                "Namespace A.B.C\n"
                                "    Class Order\n"
                                "    End Class\n"
                                "End Namespace\n"
                                "Class Outside\n"
                                "End Class\n",
                                proj);
    Read(file);
    // Three records for A, B and C, then Order and Outside. Numbers follow the order of
    // declaration, which is why the checks below can use fixed indexes.
    ASSERT_EQ(VBModules().Count(), 5);
    const std::u16string names[] = {u"A", u"B", u"C"};
    for (int32_t nr = 1; nr <= 3; ++nr) {
        const VBModuleRecord& m = VBModules()[nr];
        EXPECT_EQ(m.Name, names[nr - 1]);
        EXPECT_EQ(m.Kind, ModuleKind::Namespace);
        // The parts are chained in order: A has parent 0, B has parent 1 and C has parent 2. They
        // all carry the same name chain, 1 to 3, so the full dotted name can be found from any one
        // of them.
        EXPECT_EQ(m.Parent, nr - 1);
        EXPECT_EQ(m.NameChainFirst, 1);
        EXPECT_EQ(m.NameChainLast, 3);
        EXPECT_EQ(m.DeclaredScope, ScopeLevel::Public);
        EXPECT_EQ(m.ModifierLetters, u"");
        EXPECT_EQ(m.FirstLine, 1);
        EXPECT_EQ(m.StartPos, 1);
        EXPECT_EQ(m.DeclarationLine, 1);
        EXPECT_EQ(m.LastLine, 4) << "one End Namespace closes all three";
    }
    const VBModuleRecord& order = VBModules()[4];
    EXPECT_EQ(order.Parent, 3);
    EXPECT_EQ(order.Kind, ModuleKind::Class);
    // Order is written without a scope keyword, so the default applies. Inside a namespace that is
    // Friend, while NestedTypeIsPublicByDefaultAndTypeInNamespaceFriend shows Public for a type
    // inside a type.
    EXPECT_EQ(order.DefaultScope, ScopeLevel::Friend);
    EXPECT_EQ(order.FirstLine, 2);
    EXPECT_EQ(order.LastLine, 3);
    const VBModuleRecord& outside = VBModules()[5];
    EXPECT_EQ(outside.Parent, 0) << "the End Namespace line emptied the block stack";
    EXPECT_EQ(outside.LastLine, 6);
    // An end position is the place just after the block, counted from 1. At the end of the file
    // that is the length of the text plus 1, a value that must not be used as an index into
    // Contents.
    EXPECT_EQ(outside.EndPos, static_cast<int32_t>(Files()[file].Contents.size()) + 1);
    // The line break after the last line starts one more, empty line.
    EXPECT_EQ(Files()[file].LineCount, 7);
    // The three marks below are set once the file has been read. For a file that cannot be found,
    // PhaseMark stays 0 and CodeParsed stays false, as MissingFileIsSkippedSilently checks.
    EXPECT_EQ(Files()[file].PhaseMark, 1);
    EXPECT_TRUE(Files()[file].CodeParsed);
    EXPECT_TRUE(Files()[file].Exposed);
}

// Blocks tile the text: where one ends, the next can begin, with no gap for the line break. The
// second End Class has no line break after it, which covers the case where no next line exists to
// supply the position.
TEST_F(Phase1NetTest, EndPositionIsWhereTheNextLineBegins) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Pos.vb", "Class A\nEnd Class\nClass B\nEnd Class", proj);
    Read(file);
    ASSERT_EQ(VBModules().Count(), 2);
    EXPECT_EQ(VBModules()[1].StartPos, 1);
    EXPECT_EQ(VBModules()[1].EndPos, 21);  // "Class A\r\n" 9 + "End Class\r\n" 11
    EXPECT_EQ(VBModules()[2].StartPos, 21);
    // Counting on from 21, "Class B" with its break takes 9 and the bare "End Class" takes 9 more,
    // which gives 39. The whole text is 38 characters long.
    EXPECT_EQ(VBModules()[2].EndPos, 39) << "the text's length plus 1 at the end";
}

struct TypeCase {
    VBVersionCode version;
    const char* line;
    ModuleKind kind;  // SourceFile: no module
    const char16_t* name;
    const char16_t* letters;
};

// Joins the fixture with the parameter, so each row runs as a test of its own with its own setup.
// The fixed index 1 in the test body relies on the tables being empty at the start of each row.
class TypeDeclarationTest : public Phase1NetTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(TypeDeclarationTest, LineGivesModuleWithLetters) {
    const TypeCase& c = GetParam();
    const int32_t proj = Project(c.version);
    // The line stands alone, without its End. A block that is never closed still has to give a
    // complete record, so a row needs nothing but the declaration.
    const int32_t file = Source("T.vb", std::string(c.line) + "\n", proj);
    Read(file);
    // Rows of this kind expect the line to be refused altogether. The test has to return here,
    // since there is no record 1 to look at.
    if (c.kind == ModuleKind::SourceFile) {
        EXPECT_EQ(VBModules().Count(), 0) << c.line;
        return;
    }
    ASSERT_EQ(VBModules().Count(), 1) << c.line;
    EXPECT_EQ(VBModules()[1].Kind, c.kind);
    EXPECT_EQ(VBModules()[1].Name, c.name);
    EXPECT_EQ(VBModules()[1].ModifierLetters, c.letters);
}

// The refused rows matter as much as the accepted ones. Partial on a class counts in VB2005 but
// not in VB2003, and a modifier that does not fit the type, such as MustInherit on a Structure or
// Shadows on a Module, drops the whole line instead of just the letter. "class " inside a string
// or at the end of SubClass must not be taken for a type, nor a bare Class without a name. An
// attribute in front is stepped over, and keywords match in any case.
INSTANTIATE_TEST_SUITE_P(
    Lines, TypeDeclarationTest,
    ::testing::Values(
        TypeCase{VBVersionCode::VB2005, "Partial Public Class C", ModuleKind::Class, u"C", u"\u00BDB"},
        TypeCase{VBVersionCode::VB2003, "Partial Public Class C", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2005, "Partial Structure S", ModuleKind::Structure, u"S", u"\u00BD"},
        TypeCase{VBVersionCode::VB2008, "Protected Friend Class C", ModuleKind::Class, u"C", u"XI"},
        TypeCase{VBVersionCode::VB2008, "Public MustInherit Class Base", ModuleKind::Class, u"Base", u"BU"},
        TypeCase{VBVersionCode::VB2008, "Private NotInheritable Class Leaf", ModuleKind::Class, u"Leaf",
                 u"PE"},
        TypeCase{VBVersionCode::VB2008, "MustInherit Structure S", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "Public Shadows Interface I", ModuleKind::Interface, u"I", u"BA"},
        TypeCase{VBVersionCode::VB2008, "Partial Interface I", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "Friend Module M", ModuleKind::Module, u"M", u"I"},
        TypeCase{VBVersionCode::VB2008, "module Helpers", ModuleKind::Module, u"Helpers", u""},
        TypeCase{VBVersionCode::VB2008, "Partial Module M", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "Public Shadows Module M", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "Dim s As String = \"class \"", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "Private SubClass As Integer", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "Class", ModuleKind::SourceFile, u"", u""},
        TypeCase{VBVersionCode::VB2008, "<Serializable()> Public Class Order", ModuleKind::Class, u"Order",
                 u"B"}));

// Looks at what follows the type name on the same line. Colons separate statements there, while
// commas and braces inside the type parameters belong to the parameter text, so the reader has to
// find the closing parenthesis before it looks for a statement.
TEST_F(Phase1NetTest, TypeRestGivesTypeParametersAndInheritsOrImplements) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file =
        Source("Rest.vb",
               "Public Class Cache(Of TKey, TValue As {Class, New}) : Inherits Base : Implements I\n"
               "End Class\n"
               "Class C : Implements I1, I2\n"
               "End Class\n"
               "Structure S : Inherits B : Implements I\n"
               "End Structure\n"
               "Interface J : Inherits I1, I2\n"
               "    Inherits I3\n"
               "End Interface\n"
               "Structure T : Implements IComparable\n"
               "End Structure\n",
               proj);
    Read(file);
    ASSERT_EQ(VBModules().Count(), 5);
    const VBModuleRecord& cache = VBModules()[1];
    // The parameter text is kept as written, with its parentheses and the constraint braces. The
    // commas inside do not split it.
    EXPECT_EQ(cache.TypeParams, u"(Of TKey, TValue As {Class, New})");
    EXPECT_EQ(cache.InheritsText, u"Base");
    EXPECT_EQ(cache.ImplementsText, u"") << "only the statement right after the type is examined";
    EXPECT_EQ(VBModules()[2].TypeParams, u"");
    // Implements items are joined by a bare comma, whereas Inherits keeps the blanks of the
    // source. Code that compares or splits these texts has to allow for both forms.
    EXPECT_EQ(VBModules()[2].ImplementsText, u"I1,I2");
    // The first statement after S is an Inherits that a Structure cannot have, so it is ignored.
    // The Implements behind it is the second statement and is not looked at, which leaves both
    // texts empty. Structure T below has Implements in first place and does get it.
    EXPECT_EQ(VBModules()[3].InheritsText, u"") << "a Structure inherits nothing";
    EXPECT_EQ(VBModules()[3].ImplementsText, u"");
    // The list from the declaration line, "I1, I2", is extended by the Inherits line in the body,
    // "I3", with a comma and a blank between them. A later line must add to the text, not replace
    // it.
    EXPECT_EQ(VBModules()[4].InheritsText, u"I1, I2, I3");
    EXPECT_EQ(VBModules()[5].ImplementsText, u"IComparable");
}

// The declared scope and the default scope are separate fields: the first stays None when no
// keyword is written, the second follows from where the type stands. The test also checks that
// Inherits and Implements lines go to the innermost open block.
TEST_F(Phase1NetTest, NestedTypeIsPublicByDefaultAndTypeInNamespaceFriend) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Nest.vb",
                                "Class Outer\n"
                                "    Class Inner\n"
                                "        Inherits Base\n"
                                "        Implements IDisposable, ICloneable\n"
                                "    End Class\n"
                                "End Class\n",
                                proj);
    Read(file);
    ASSERT_EQ(VBModules().Count(), 2);
    EXPECT_EQ(VBModules()[1].DefaultScope, ScopeLevel::Friend);
    EXPECT_EQ(VBModules()[1].DeclaredScope, ScopeLevel::None);
    EXPECT_EQ(VBModules()[2].DefaultScope, ScopeLevel::Public);
    EXPECT_EQ(VBModules()[2].Parent, 1);
    EXPECT_EQ(VBModules()[2].InheritsText, u"Base");
    EXPECT_EQ(VBModules()[2].ImplementsText, u"IDisposable,ICloneable");
    // Outer is still open while the Inherits line of Inner is read. An empty text here shows that
    // the line was not credited to the outer block as well.
    EXPECT_EQ(VBModules()[1].InheritsText, u"");
}

// The three lines give three entries, but not one each. The first holds two items split at the
// comma, the second is an XML namespace, which adds nothing at VB2008, and the third must lose its
// trailing comment before the name is stored.
TEST_F(Phase1NetTest, ImportsGiveOneEntryPerItem) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Imp.vb",
                                "Imports System, Alias1 = System.Text\n"
                                "Imports <xmlns:ns=\"http://example.org/ns\">\n"
                                "Imports System.Collections.Generic ' lists\n",
                                proj);
    Read(file);
    const auto& imports = Files()[file].Imports;
    ASSERT_EQ(imports.size(), 3u);
    EXPECT_EQ(imports[0].Namespace, u"System");
    EXPECT_EQ(imports[0].Alias, u"");
    // For an item with "=", the left side becomes the alias and the right side the namespace, each
    // trimmed: "Alias1 = System.Text" gives Alias1 and System.Text.
    EXPECT_EQ(imports[1].Namespace, u"System.Text");
    EXPECT_EQ(imports[1].Alias, u"Alias1");
    EXPECT_EQ(imports[2].Namespace, u"System.Collections.Generic");
}

// Before VB 2008 an XML namespace import is an item like any other, cut at its "=".
TEST_F(Phase1NetTest, XmlNamespaceImportCountsBeforeVB2008Only) {
    const int32_t proj = Project(VBVersionCode::VB2005);
    const int32_t file = Source("Imp.vb", "Imports <xmlns:ns=\"http://example.org/ns\">\n", proj);
    Read(file);
    ASSERT_EQ(Files()[file].Imports.size(), 1u);
    // The cut is purely textual: the right side keeps its quotes and the closing ">", and the left
    // side keeps the opening "<". Nothing in the item is parsed as XML.
    EXPECT_EQ(Files()[file].Imports[0].Namespace, u"\"http://example.org/ns\">");
    EXPECT_EQ(Files()[file].Imports[0].Alias, u"<xmlns:ns");
}

// Covers which attribute names count and on what. ComVisible is accepted with its full namespace
// and with the Attribute ending, ComClass counts on a Class but not on a Structure, and the
// designer attribute counts only when written with Global in front.
TEST_F(Phase1NetTest, TypeAttributesMarkComAndGeneratedCode) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file =
        Source("Attr.vb",
               "<ComClass(Ids.ClassId), ComVisible(True)> Public Class Exposed\n"
               "End Class\n"
               "<ComVisible(1)> Class NotBoolean\n"
               "End Class\n"
               "<System.Runtime.InteropServices.ComVisibleAttribute(False)> Class Hidden\n"
               "End Class\n"
               "<Microsoft.VisualBasic.CompilerServices.DesignerGenerated()> Class NoGlobal\n"
               "End Class\n"
               "<Global.System.CodeDom.Compiler.GeneratedCode(\"tool\", \"1.0\")> Module Gen\n"
               "End Module\n"
               "<ComClass()> Structure NotAClass\n"
               "End Structure\n",
               proj);
    Read(file);
    ASSERT_EQ(VBModules().Count(), 6);
    EXPECT_TRUE(VBModules()[1].ComClass);
    // ComVisible has three states: 1 for True, 2 for False and 0 when nothing usable was said. A
    // plain test for non-zero would therefore take a hidden type for a visible one.
    EXPECT_EQ(VBModules()[1].ComVisible, 1);
    // The argument 1 is not a Boolean literal. AttributeBoolean answers -1 for such a text, and
    // the record stays at 0 as if the attribute were absent.
    EXPECT_EQ(VBModules()[2].ComVisible, 0);
    EXPECT_EQ(VBModules()[3].ComVisible, 2);
    EXPECT_FALSE(VBModules()[4].Generated) << "designers always write Global.";
    // Generated is the wider mark: GeneratedCode sets it without setting DesignerGenerated, while
    // the designer attribute sets both, as the next test checks.
    EXPECT_TRUE(VBModules()[5].Generated);
    EXPECT_FALSE(VBModules()[5].DesignerGenerated);
    EXPECT_FALSE(VBModules()[6].ComClass);
    EXPECT_EQ(Files()[file].Kind, FileKind::CodeFile) << "not every top-level block is generated";
}

// Reads a designer file whose only top-level block is generated. That turns the file itself into
// generated code: both IsGenerated and the file kind change, and the two have to change together.
TEST_F(Phase1NetTest, DesignerFileTurnsIntoGeneratedCodeFile) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Fixture("Form1.Designer.vb", proj);
    Read(file);
    const int32_t form = ModuleNamed(u"Form1");
    ASSERT_NE(form, 0);
    EXPECT_EQ(VBModules().Count(), 1);
    EXPECT_TRUE(VBModules()[form].Generated);
    EXPECT_TRUE(VBModules()[form].DesignerGenerated);
    EXPECT_EQ(VBModules()[form].ModifierLetters, u"\u00BD");
    EXPECT_EQ(VBModules()[form].InheritsText, u"System.Windows.Forms.Form");
    EXPECT_EQ(VBModules()[form].FirstLine, 1);
    EXPECT_EQ(VBModules()[form].DeclarationLine, 1) << "the attribute line continues into the Class line";
    EXPECT_EQ(VBModules()[form].LastLine, 50);
    EXPECT_EQ(Files()[file].LineCount, 51);
    EXPECT_TRUE(Files()[file].IsGenerated);
    EXPECT_EQ(Files()[file].Kind, FileKind::CodeFileGenerated);
}

// The same two classes are read twice, once at the top of a file and once inside a namespace. In
// the second file the top-level block is N, which carries no attribute, so the file keeps its kind
// although its classes are generated.
TEST_F(Phase1NetTest, GeneratedClassesInsideNamespaceLeaveFileKind) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    // The two classes carry different attributes, CompilerGenerated and DesignerGenerated. The
    // plain file turns into generated code only if both of them count, because one ordinary
    // top-level block is enough to prevent it.
    const std::string generated =
        "<Global.System.Runtime.CompilerServices.CompilerGenerated()> Class A\n"
        "End Class\n"
        "<Global.Microsoft.VisualBasic.CompilerServices.DesignerGenerated()> Partial Class B\n"
        "End Class\n";
    const int32_t plain = Source("Plain.vb", generated, proj);
    const int32_t inNamespace = Source("Ns.vb", "Namespace N\n" + generated + "End Namespace\n", proj);
    Read(plain);
    Read(inNamespace);
    EXPECT_EQ(Files()[plain].Kind, FileKind::CodeFileGenerated);
    EXPECT_TRUE(Files()[plain].IsGenerated);
    EXPECT_EQ(Files()[inNamespace].Kind, FileKind::CodeFile);
    EXPECT_FALSE(Files()[inNamespace].IsGenerated);
}

// With no blocks at all, the condition that no top-level block is ordinary would hold by default.
// The file must still not count as generated, so at least one block is needed.
TEST_F(Phase1NetTest, FileWithoutBlocksIsNotMarkedGenerated) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Empty.vb", "Option Strict On\nImports System\n", proj);
    Read(file);
    EXPECT_EQ(Files()[file].Kind, FileKind::CodeFile);
    EXPECT_FALSE(Files()[file].IsGenerated);
}

// Assembly attributes describe the project, not a type. The values from this file have to land in
// the project record, and reading it must leave the module table empty.
TEST_F(Phase1NetTest, AssemblyInfoSetsProjectTitleVersionFriendsAndComVisibility) {
    const int32_t proj = Project(VBVersionCode::VB2008, u"Inventory");
    const int32_t file = Fixture("AssemblyInfo.vb", proj);
    Read(file);
    const ProjRecord& p = Projs()[proj];
    EXPECT_EQ(p.Title, u"Inventory Manager");
    EXPECT_EQ(p.AssemblyVersion, u"1.0");
    // The same coding as on a type: 2 stands for an explicit False, which is different from the 0
    // of a project that says nothing.
    EXPECT_EQ(p.ComVisible, 2);
    ASSERT_EQ(p.Friends.Names.size(), 1u);
    EXPECT_EQ(p.Friends.Names[0], u"Inventory.Tests");
    const auto& imports = Files()[file].Imports;
    ASSERT_EQ(imports.size(), 3u);
    EXPECT_EQ(imports[2].Namespace, u"System.Runtime.InteropServices");
    EXPECT_EQ(VBModules().Count(), 0);
}

// Two attributes share one pair of angle brackets here, and each repeats the Assembly prefix. The
// names are accepted both short and fully qualified, and the Module attribute on the last line
// changes none of the values checked.
TEST_F(Phase1NetTest, AssemblyAttributesTakeValuesAsWritten) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file =
        Source("AssemblyInfo.vb",
               "<Assembly: AssemblyVersion(\"1.0.0.0\"), Assembly: ComVisible(True)>\n"
               "<Assembly: AssemblyTitle(\"The \"\"Best\"\" Tool\")>\n"
               "<Assembly: System.Runtime.CompilerServices.InternalsVisibleTo(\"Friendly\")>\n"
               "<Module: CLSCompliant(True)>\n",
               proj);
    Read(file);
    EXPECT_EQ(Projs()[proj].AssemblyVersion, u"1.0.0.0");
    EXPECT_EQ(Projs()[proj].ComVisible, 1);
    // A doubled quote inside a VB string stands for one quote, so the stored title has single
    // quotes around Best. The outer quotes of the literal are dropped.
    EXPECT_EQ(Projs()[proj].Title, u"The \"Best\" Tool");
    ASSERT_EQ(Projs()[proj].Friends.Names.size(), 1u);
    EXPECT_EQ(Projs()[proj].Friends.Names[0], u"Friendly");
}

// Calls the argument helpers directly, without reading a file. Names and values are parallel
// lists, and a positional argument has an empty name, so entry k of one always belongs to entry k
// of the other.
TEST_F(Phase1NetTest, SplitArgumentsFindsNamedAndPositionalArguments) {
    Phase1Net reader(services_);
    // Normally the version comes with the file being analyzed. Since no file is read here, it is
    // set by hand before the helpers are called.
    reader.VBVersion = 11;
    std::vector<std::u16string> names, values;
    // An argument of 300 characters plus its quotes must come through whole, and the argument
    // after it must still be found.
    const std::u16string longFirst(300, u'x');
    struct Case {
        std::u16string text;
        std::vector<std::u16string> names, values;
    } cases[] = {
        {u"\"kernel32\", SetLastError:=True, CharSet:=CharSet.Unicode",
         {u"", u"SetLastError", u"CharSet"},
         {u"\"kernel32\"", u"True", u"CharSet.Unicode"}},
        {u"  \"a, b\" , EntryPoint := \"x:=y\"  ", {u"", u"EntryPoint"}, {u"\"a, b\"", u"\"x:=y\""}},
        {u"\"" + longFirst + u"\", True", {u"", u""}, {u"\"" + longFirst + u"\"", u"True"}},
        {u"", {}, {}},
    };
    // The same two vectors serve all cases and are not emptied in between. The last case, an empty
    // text, expects both to be empty although the case before left two entries, so SplitArguments
    // has to clear them itself.
    for (const Case& c : cases) {
        EXPECT_EQ(reader.SplitArguments(c.text, names, values), static_cast<int32_t>(c.values.size()));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values, c.values);
    }
    EXPECT_EQ(reader.AttributeString(u"\"a\"\"b\""), u"a\"b");
    // AttributeString accepts exactly one string literal. Two literals, or a bare name as on the
    // next line, give an empty text instead of the first part.
    EXPECT_EQ(reader.AttributeString(u"\"a\", \"b\""), u"");
    EXPECT_EQ(reader.AttributeString(u"Name"), u"");
    // The answer is 1 for True, 0 for False in any case of letters, and -1 for other text. The -1
    // keeps a False apart from an argument that is not a Boolean literal, so callers cannot treat
    // the result as a plain truth value.
    EXPECT_EQ(reader.AttributeBoolean(u"True"), 1);
    EXPECT_EQ(reader.AttributeBoolean(u"false"), 0);
    EXPECT_EQ(reader.AttributeBoolean(u"1"), -1);
    EXPECT_EQ(reader.AttributeBoolean(u"True, False"), -1);
}

TEST_F(Phase1NetTest, CommentBlockAboveDeclarationBelongsToIt) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Doc.vb",
                                "Imports System\n"       // 1
                                "''' <summary>\n"        // 2
                                "\n"                     // 3
                                "''' Orders.\n"          // 4
                                "Public Class Orders\n"  // 5
                                "End Class\n"            // 6
                                "' about Lines\n"        // 7
                                "Option Strict On\n"     // 8
                                "Class Lines ' lines\n"  // 9
                                "End Class\n",           // 10
                                proj);
    Read(file);
    ASSERT_EQ(VBModules().Count(), 2);
    EXPECT_EQ(VBModules()[1].FirstLine, 2);
    EXPECT_EQ(VBModules()[1].StartPos, 17);
    EXPECT_EQ(VBModules()[1].DeclarationLine, 5);
    EXPECT_EQ(VBModules()[2].FirstLine, 9) << "a code line breaks the run of comments";
    EXPECT_EQ(VBModules()[2].DeclarationLine, 9);
    ASSERT_EQ(services_.comments.size(), 4u);
    EXPECT_EQ(services_.comments[0].text, u"''' <summary>");
    EXPECT_TRUE(services_.comments[0].wholeLine);
    EXPECT_EQ(services_.comments[3].text, u"' lines");
    EXPECT_EQ(services_.comments[3].lineNr, 9);
    EXPECT_FALSE(services_.comments[3].wholeLine);
}

// The excluded class must leave no record, and the #Region pair must not hide the class inside it.
// Both depend on the conditional pass that Analyze runs before the reader.
TEST_F(Phase1NetTest, LinesOfExcludedBranchAddNothing) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Cond.vb",
                                "#If False Then\n"
                                "Class Hidden\n"
                                "End Class\n"
                                "#End If\n"
                                "#Region \"Shown\"\n"
                                "Class Shown\n"
                                "End Class\n"
                                "#End Region\n",
                                proj);
    Read(file);
    ASSERT_EQ(VBModules().Count(), 1);
    EXPECT_EQ(VBModules()[1].Name, u"Shown");
    EXPECT_EQ(services_.directiveLines, (std::vector<int32_t>{1, 4, 5, 8}));
}

// All three files are registered before the first is read, and they share one module table. The
// checks look modules up by name, so they do not depend on how many records each file adds.
TEST_F(Phase1NetTest, SourcesInEveryEncodingAreRead) {
    const int32_t proj = Project(VBVersionCode::VB2013, u"Geo");
    const int32_t shapes = Fixture("Shapes.vb", proj);
    const int32_t kunden = Fixture("Kunden.vb", proj);
    const int32_t strasse = Fixture("Strasse.vb", proj);
    Read(shapes);
    Read(kunden);
    Read(strasse);
    EXPECT_NE(ModuleNamed(u"Kunden\u00DCbersicht"), 0) << "UTF-16";
    EXPECT_NE(ModuleNamed(u"Stra\u00DFe"), 0) << "Windows-1252";
    EXPECT_EQ(Files()[kunden].LineCount, 6);
    EXPECT_EQ(Files()[strasse].LineCount, 4);

    const int32_t global = ModuleNamed(u"Global");
    const int32_t shapesNs = ModuleNamed(u"Shapes");
    ASSERT_NE(global, 0);
    // The chain of Shapes begins at the record for Global: a leading Global in a Namespace line is
    // kept as a part of its own, with its own module record.
    EXPECT_EQ(VBModules()[shapesNs].NameChainFirst, global);
    const int32_t base = ModuleNamed(u"ShapeBase");
    EXPECT_EQ(VBModules()[base].TypeParams, u"(Of T As {Class, New})");
    EXPECT_EQ(VBModules()[base].ImplementsText, u"IShape,IComparable");
    EXPECT_EQ(VBModules()[base].ModifierLetters, u"BU");
    const int32_t circle = ModuleNamed(u"Circle");
    // Three modifiers in a row give three letters in the order written: Partial, Public,
    // NotInheritable.
    EXPECT_EQ(VBModules()[circle].ModifierLetters, u"\u00BDBE");
    EXPECT_EQ(VBModules()[circle].InheritsText, u"ShapeBase(Of Circle)");
    const int32_t centre = ModuleNamed(u"Centre");
    // Centre is declared inside Circle, so its parent is Circle's record and not the namespace.
    // The parentheses of the generic interface in the next check stay part of the Implements text.
    EXPECT_EQ(VBModules()[centre].Parent, circle);
    EXPECT_EQ(VBModules()[centre].ImplementsText, u"IEquatable(Of Centre)");
    EXPECT_EQ(VBModules()[ModuleNamed(u"IShape")].FirstLine, 8)
        << "the XML documentation comment belongs to it";
    EXPECT_EQ(VBModules()[ModuleNamed(u"ShapeHelpers")].Kind, ModuleKind::Module);
    EXPECT_EQ(Files()[shapes].Imports.size(), 2u);
}

TEST_F(Phase1NetTest, ScriptedSkipStillLeavesEndsAndPhaseMark) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Skip.vb",
                                "Namespace N\n"                   // 1
                                "    Public Class C\n"            // 2
                                "        Private x As Integer\n"  // 3
                                "        Sub Work()\n"            // 4
                                "        End Sub\n"               // 5
                                "    End Class\n"                 // 6
                                "End Namespace\n",                // 7
                                proj);
    // A scripted answer is used up by the first error and takes precedence over the fixture's
    // habit of reading on. It has to be queued before Analyze runs.
    services_.answers.push_back(AnalysisErrorAction::SkipRestOfFile);
    TestReader reader(services_);
    reader.failOnLine = 3;
    Analyze(reader, file);
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0].number, 13);
    EXPECT_EQ(services_.errors[0].lineNr, 3);
    EXPECT_EQ(services_.errors[0].fileNr, file);
    // The reported text is the line without its indentation, so it cannot be compared with the raw
    // source line.
    EXPECT_EQ(services_.errors[0].lineText, u"Private x As Integer");
    EXPECT_EQ(Procs().Count(), 0) << "nothing after line 3 was read";
    EXPECT_EQ(Files()[file].LineCount, 3);
    EXPECT_EQ(Files()[file].PhaseMark, 1);
    ASSERT_EQ(VBModules().Count(), 2);
    // Line ends and positions part ways after a skip: the last line is 3, where reading stopped,
    // but the end position below covers the whole text, as though the block ran to the end of the
    // file.
    EXPECT_EQ(VBModules()[1].LastLine, 3);
    EXPECT_EQ(VBModules()[1].EndPos, static_cast<int32_t>(Files()[file].Contents.size()) + 1);
    EXPECT_EQ(VBModules()[2].LastLine, 3);
}

TEST_F(Phase1NetTest, ContinueAfterErrorReadsTheRest) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file =
        Source("Go.vb", "Class C\n    Private x As Integer\n    Private y As Integer\nEnd Class\n", proj);
    TestReader reader(services_);
    reader.failOnLine = 2;
    Analyze(reader, file);
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(reader.variableLines, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(VBModules()[1].LastLine, 4);
}

// A procedure's header is not read again as a variable statement; a field line still is.
TEST_F(Phase1NetTest, ProcedureLinesAreNoVariableLines) {
    const int32_t proj = Project(VBVersionCode::VB2010);
    const int32_t file =
        Source("Procs.vb",
               "Class C\n    Public Sub S()\n    End Sub\n    Private Shared Function F() As Integer\n"
               "    End Function\n    Public Property P As Integer\n    Private x As Integer\nEnd Class\n",
               proj);
    TestReader reader(services_);
    Analyze(reader, file);
    EXPECT_EQ(reader.variableLines, (std::vector<int32_t>{7}));
    // S, F and the property P count as procedures. The single identifier below is x, which gets
    // into the table through the base class call in TestReader.
    EXPECT_EQ(Procs().Count(), 3);
    EXPECT_EQ(Idents().Count(), 1);
}

// A fault of the reader on a line is that line's analysis error 51 "Internal error" and an internal
// error of the reader with the exception's own text, which the user's message never carries.
TEST_F(Phase1NetTest, FaultOnALineIsAnInternalError) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file =
        Source("Fault.vb", "Class C\n    Private x As Integer\n    Private y As Integer\nEnd Class\n", proj);
    TestReader reader(services_);
    reader.faultOnLine = 2;
    // The internal error record outlives a single test, so earlier entries may be present. Taking
    // the count first lets Recorded return just what this reading added.
    const int before = InternalError::Count();
    Analyze(reader, file);
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0].number, 51);
    EXPECT_EQ(services_.errors[0].lineNr, 2);
    const std::vector<InternalError::Entry> recorded = InternalError::Recorded(before);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].Where, "Phase1Net.Analyze");
    EXPECT_EQ(recorded[0].Text, "basic_string::substr");
    EXPECT_EQ(reader.variableLines, (std::vector<int32_t>{2, 3}));
}

TEST_F(Phase1NetTest, ErrorOnLastLineIsReportedWithThatLine) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t first = Source("Last.vb", "Class C\nEnd Class\nPrivate z As Integer", proj);
    const int32_t second = Source("Next.vb", "Class D\nEnd Class\n", proj);
    {
        // The reader lives only in this inner block. It is gone before the second file is read, so
        // an error that it failed to report in time would either be missing below or turn up with
        // the next file.
        TestReader reader(services_);
        reader.failOnLine = 3;
        Analyze(reader, first);
    }
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0].fileNr, first);
    EXPECT_EQ(services_.errors[0].lineNr, 3);
    Read(second);
    EXPECT_EQ(services_.errors.size(), 1u) << "nothing is charged to the next file";
}

// A procedure's range starts at the comment above it and ends with its End line, or at the end of
// the file when no End follows. DeclLine stays on the header, so FirstLine and DeclLine differ for
// Work and agree for Rest.
TEST_F(Phase1NetTest, ProceduresGetTheirRanges) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Procs.vb",
                                "Class C\n"          // 1
                                "    ' Works.\n"     // 2
                                "    Sub Work()\n"   // 3
                                "    End Sub\n"      // 4
                                "    Sub Rest()\n"   // 5
                                "    End Sub\n"      // 6
                                "End Class\n"        // 7
                                "Module M\n"         // 8
                                "    Sub Tail()\n",  // 9
                                proj);
    Read(file);
    ASSERT_EQ(Procs().Count(), 3);
    const ProcRecord& work = Procs()[1];
    EXPECT_EQ(work.DeclLine, 3);
    EXPECT_EQ(work.FirstLine, 2);
    EXPECT_EQ(work.LastLine, 4);
    EXPECT_EQ(work.LineCount, 3);
    EXPECT_EQ(work.StartPos, 10);  // after "Class C\r\n"
    EXPECT_EQ(Procs()[2].FirstLine, 5);
    EXPECT_EQ(Procs()[2].LastLine, 6);
    EXPECT_EQ(Procs()[2].EndPos, Procs()[2].DeclPos + 16 + 13);
    // The text has nine lines and a final line break, which opens an empty tenth. The unclosed
    // procedure runs to that line, not to its header.
    EXPECT_EQ(Procs()[3].LastLine, 10) << "the last procedure without End ends at the file's end";
    EXPECT_EQ(Procs()[3].EndPos, static_cast<int32_t>(Files()[file].Contents.size()) + 1);
}

TEST_F(Phase1NetTest, ProcedureWithoutEndClosesBeforeEnclosingEnd) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Unclosed.vb",
                                "Class C\n"         // 1
                                "    Sub Work()\n"  // 2
                                "        Beep()\n"  // 3
                                "End Class\n"       // 4
                                "Class D\n"         // 5
                                "    Sub Rest()\n"  // 6
                                "    End Sub\n"     // 7
                                "End Class\n",      // 8
                                proj);
    Read(file);
    ASSERT_EQ(Procs().Count(), 2);
    EXPECT_EQ(Procs()[1].LastLine, 3);
    EXPECT_EQ(Procs()[1].LineCount, 2);
    // The first three lines with their breaks take 9, 16 and 16 characters, so Work ends exactly
    // where the End Class line starts.
    EXPECT_EQ(Procs()[1].EndPos, VBModules()[1].StartPos + 9 + 16 + 16);
    EXPECT_EQ(VBModules()[1].LastLine, 4);
    EXPECT_EQ(Procs()[2].VBModuleNr, 2) << "the lines after End Class are read at type level again";
    EXPECT_EQ(Procs()[2].LastLine, 7);
    // The missing End is an error of the line that ended the procedure.
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0].number, 30026);
    EXPECT_EQ(services_.errors[0].procNr, 1);
    EXPECT_EQ(services_.errors[0].lineNr, 4);
    EXPECT_EQ(services_.errors[0].lineText, u"End Class");
}

// A Declare ends an open procedure although it has no body of its own. Work, the Declare and Other
// must come out as three neighbouring ranges that do not overlap.
TEST_F(Phase1NetTest, ProcedureWithoutEndClosesBeforeNextDeclaration) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Declares.vb",
                                "Class C\n"                                                     // 1
                                "    Sub Work()\n"                                              // 2
                                "        Beep()\n"                                              // 3
                                "    ' Sounds.\n"                                               // 4
                                "    Declare Function MessageBeep Lib \"user32\" () As Long\n"  // 5
                                "    Sub Other()\n"                                             // 6
                                "    End Sub\n"                                                 // 7
                                "End Class\n",                                                  // 8
                                proj);
    Read(file);
    ASSERT_EQ(Procs().Count(), 3);
    // Comments inside a body start no comment block, so the Declare begins on its own line.
    EXPECT_EQ(Procs()[1].LastLine, 4) << "ends before the Declare";
    EXPECT_EQ(Procs()[1].LineCount, 3);
    EXPECT_EQ(Procs()[1].EndPos, Procs()[2].StartPos);
    EXPECT_EQ(Procs()[2].FirstLine, 5);
    EXPECT_EQ(Procs()[2].LastLine, 5) << "a Declare has no body and ends on its line";
    EXPECT_EQ(Procs()[3].FirstLine, 6);
    EXPECT_EQ(Procs()[3].LastLine, 7);
}

// A procedure without End ends before the next line that declares something, which is read as
// that declaration; statements of the body, lambdas and locals leave it open.
TEST_F(Phase1NetTest, ProcedureWithoutEndEndsBeforeTheNextDeclaration) {
    // Each case needs empty tables, because the checks address NoEnd as procedure 1 and the class
    // as module 1. Next is called at the top of the loop for that.
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* line;      // line 4, after "Sub NoEnd()" on line 2
        bool declaration;      // it ends NoEnd
        const char16_t* name;  // the procedure it adds, or empty
    };
    // A modifier alone is enough to end the body, as the field line shows, since locals are
    // written with Dim or Static. Words that only look like declarations must not: Custom followed
    // by "=" is an assignment, Function after Dim belongs to a lambda, and Sub inside an element
    // is XML. Class and Enum end the procedure but add none, so their name is empty.
    const Case cases[] = {
        {"    Function Later() As Integer", true, u"Later"},
        {"    Public Shared Sub Later(ByVal x As Integer)", true, u"Later"},
        {"    Private Declare Function Later Lib \"kernel32\" () As Integer", true, u"Later"},
        {"    <DllImport(\"kernel32\")> Shared Function Later() As Integer", true, u"Later"},
        {"    Protected Overridable ReadOnly Property Later As Integer", true, u"Later"},
        {"    Public Event Later As EventHandler", true, u"Later"},
        {"    Custom Event Later As EventHandler", true, u"Later"},
        {"    Public Shared Operator +(ByVal a As C, ByVal b As C) As C", true, u"+"},
        {"    Class Later", true, u""},
        {"    Enum Later", true, u""},
        {"    Private mLater As Integer", true, u""},
        {"    Dim later = Function(x As Integer) x * 2", false, u""},
        {"    Static calls As Integer", false, u""},
        {"    Custom = Later(1)", false, u""},
        {"    <item>Sub Later</item>", false, u""},  // a line of an XML literal
        {"    Call Later()", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        caseContext.Next();
        // The errors live in services_ and not in the tables, so a new case context does not
        // remove them. Without this line the empty check below would see errors of earlier cases.
        services_.errors.clear();
        const int32_t proj = Project(VBVersionCode::VB2010);
        const int32_t file = Source("Later.vb",
                                    std::string("Class C\n"            // 1
                                                "    Sub NoEnd()\n"    // 2
                                                "        Beep()\n") +  // 3
                                        c.line +
                                        "\n" +              // 4
                                        "        Beep()\n"  // 5
                                        "    End Sub\n"     // 6
                                        "End Class\n",      // 7
                                    proj);
        Read(file);
        const ProcRecord& noEnd = Procs()[1];
        ASSERT_EQ(noEnd.Name, u"NoEnd");
        if (!c.declaration) {
            EXPECT_EQ(noEnd.LastLine, 6) << "the line belongs to the body";
            EXPECT_TRUE(services_.errors.empty());
            continue;
        }
        EXPECT_EQ(noEnd.LastLine, 3);
        EXPECT_EQ(noEnd.LineCount, 2);
        // (A custom event left open by the End Sub below has its own error at End Class.)
        ASSERT_GE(services_.errors.size(), 1u);
        EXPECT_EQ(services_.errors[0].number, 30026);
        EXPECT_EQ(services_.errors[0].procNr, 1);
        EXPECT_EQ(services_.errors[0].lineNr, 4);
        if (*c.name != u'\0') {
            ASSERT_GE(Procs().Count(), 2);
            EXPECT_EQ(Procs()[2].Name, c.name);
            EXPECT_EQ(Procs()[2].DeclLine, 4);
            // The new procedure must belong to class C. Had the line been read while NoEnd was
            // still open, it would not have been recorded at class level.
            EXPECT_EQ(Procs()[2].VBModuleNr, 1) << "declared in the class, not in the body";
        }
    }
}

// Accessors with a scope of their own belong to their property.
TEST_F(Phase1NetTest, ScopedAccessorIsNoDeclaration) {
    const int32_t proj = Project(VBVersionCode::VB2010);
    const int32_t file = Source("Scoped.vb",
                                "Class C\n"                                              // 1
                                "    Public Property Name As String\n"                   // 2
                                "        Get\n"                                          // 3
                                "            Return mName\n"                             // 4
                                "        End Get\n"                                      // 5
                                "        Protected Friend Set(ByVal value As String)\n"  // 6
                                "            mName = value\n"                            // 7
                                "        End Set\n"                                      // 8
                                "    End Property\n"                                     // 9
                                "End Class\n",                                           // 10
                                proj);
    Read(file);
    // The Set line starts with Protected Friend, which elsewhere ends an open procedure. An empty
    // error list shows that the accessor word behind the modifiers was checked before that
    // conclusion was drawn.
    EXPECT_TRUE(services_.errors.empty());
    // The property header with its two accessors leaves two records, not three. The Set has its
    // own, with its own scope instead of the property's Public, and its range includes the End
    // Property line.
    ASSERT_EQ(Procs().Count(), 2);
    EXPECT_EQ(Procs()[2].PropertyKind, PropertyKind::Set);
    EXPECT_EQ(Procs()[2].Scope, ScopeLevel::ProtectedFriend);
    EXPECT_EQ(Procs()[2].LastLine, 9);
}

// Every unclosed member here is ended by the header of the next one, so the errors come in source
// order, one for each member left open.
TEST_F(Phase1NetTest, MissingEndNamesTheEndLineOfTheProcedure) {
    const int32_t proj = Project(VBVersionCode::VB2010);
    const int32_t file = Source("Ends.vb",
                                "Class C\n"
                                "    Function F() As Integer\n"
                                "    Property P As Integer\n"
                                "        Get\n"
                                "    Sub S()\n"
                                "    Public Shared Operator -(ByVal a As C) As C\n"
                                "    Custom Event E As EventHandler\n"
                                "        AddHandler(ByVal value As EventHandler)\n"
                                "    Sub T()\n"
                                "    End Sub\n"
                                "End Class\n",
                                proj);
    Read(file);
    std::vector<int> numbers;
    for (const auto& error : services_.errors) numbers.push_back(error.number);
    // In order: the Function is ended by the Property line, the Property by Sub S, the Sub by the
    // Operator line, the Operator by the Custom Event and the event by Sub T. The open Get and
    // AddHandler add no errors of their own: only the member around them is reported.
    EXPECT_EQ(numbers, (std::vector<int>{30027, 30025, 30026, 33005, 31122}));
    EXPECT_EQ(Procs()[Procs().Count()].Name, u"T");
    EXPECT_EQ(Procs()[Procs().Count()].LastLine, 10);
}

// The answer "Skip rest of file" to a missing End stops reading the file there.
TEST_F(Phase1NetTest, SkipAfterMissingEndStopsTheFile) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source(
        "Skip.vb", "Module M\n    Sub A()\n    Sub B()\n    End Sub\n    Sub C()\n    End Sub\nEnd Module\n",
        proj);
    services_.answers.push_back(AnalysisErrorAction::SkipRestOfFile);
    Read(file);
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(Files()[file].LineCount, 3);
    ASSERT_EQ(Procs().Count(), 2) << "B is read, nothing after its line";
    EXPECT_EQ(Procs()[1].LastLine, 2);
    EXPECT_EQ(Procs()[2].LastLine, 3);
}

// Blocks nested without their End lines cost the same per line however deep they go: the
// qualified names of the modules, whose length grows with the depth, are numbered part by part.
TEST_F(Phase1NetTest, NestedBlocksCostTheSamePerBlock) {
    auto steps = [this](int32_t depth) {
        // Each depth in an analysis context of its own, wired as the test's.
        const FreshAnalysisContext nest;
        const codrovan::testing::TestTableServices nestServices;
        services_.errors.clear();
        std::string text;
        // Each level adds two lines, a class and a Sub without End. The next class ends that Sub
        // but stays inside the class before it, so the nesting grows by one per round.
        for (int32_t i = 0; i < depth; ++i) text += "Class C" + std::to_string(i) + "\n    Sub S()\n";
        Read(Source("Nest" + std::to_string(depth) + ".vb", text, Project(VBVersionCode::VB2008)));
        EXPECT_EQ(VBModules().Count(), depth);
        EXPECT_EQ(VBModules()[depth].Parent, depth - 1);
        // The last Sub has no line after it that could end it. It is closed at the end of the file
        // without an error, which makes 499 errors for 500 levels.
        EXPECT_EQ(static_cast<int32_t>(services_.errors.size()), depth - 1) << "each Sub without End";
        modLogModule::BuildLogModules();
        EXPECT_EQ(LogModules().Count(), depth);
        return LogModules().QualifiedNameSteps;
    };
    const int64_t small = steps(500);
    const int64_t large = steps(4000);
    // Going from 500 to 4000 levels must multiply the steps by eight and no more. If each name
    // were numbered afresh from the outermost part, the steps would grow with the square of the
    // depth.
    EXPECT_EQ(small, 500);
    EXPECT_EQ(large, 4000) << "one numbering step per module";
}

// Declares add their libraries to the File table while the file is read; the table then moves
// its records, the text of the file with them.
TEST_F(Phase1NetTest, FilesAddedWhileReadingLeaveTheTextReadable) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    // Large enough that the File table has to grow many times during one reading. A reference or
    // view into a file record that is kept across such a growth would no longer be valid.
    constexpr int kLibraries = 1200;
    std::string text = "Module M\n";
    for (int i = 0; i < kLibraries; ++i)
        text += "    Declare Function F" + std::to_string(i) + " Lib \"lib" + std::to_string(i) + "\" ()\n";
    text += "    Class X\n    End Class\nEnd Module";
    const int32_t file = Source("D.vb", text, proj);
    Read(file);
    // The source file itself plus one record for each library. The names are all different, so
    // none of them shares a record.
    EXPECT_EQ(Files().Count(), 1 + kLibraries);
    EXPECT_EQ(Procs().Count(), kLibraries);
    ASSERT_EQ(VBModules().Count(), 2);
    // X stands behind all the Declares. Finding it with the right name shows that the text was
    // still readable after the table had grown.
    EXPECT_EQ(VBModules()[2].Name, u"X");
    // The Module line, 1200 Declares, the two lines of X and End Module make 1204. No line break
    // follows, so the file's line count is the same number.
    EXPECT_EQ(VBModules()[1].LastLine, kLibraries + 4);
    EXPECT_EQ(Files()[file].LineCount, kLibraries + 4);
}

// Whether a Sub New is a constructor depends on its block. In a class it is one, with Shared it is
// the shared one, and in a module it is shared without the keyword. The lower-case new in the
// module shows that the name matches in any case.
TEST_F(Phase1NetTest, ConstructorAndFinalizerRoles) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Roles.vb",
                                "Class C\n"
                                "    Sub New()\n"
                                "    End Sub\n"
                                "    Shared Sub New()\n"
                                "    End Sub\n"
                                "End Class\n"
                                "Module M\n"
                                "    Sub new()\n"
                                "    End Sub\n"
                                "End Module\n"
                                "Interface I\n"
                                "    Sub New()\n"
                                "End Interface\n",
                                proj);
    Read(file);
    ASSERT_EQ(Procs().Count(), 4);
    EXPECT_EQ(Procs()[1].Role, ProcRole::Constructor);
    EXPECT_EQ(Procs()[2].Role, ProcRole::SharedConstructor);
    EXPECT_EQ(Procs()[3].Role, ProcRole::SharedConstructor);
    // An interface cannot have a constructor, so the name alone must not give the role.
    EXPECT_EQ(Procs()[4].Role, ProcRole::None);
    EXPECT_EQ(Procs()[4].LastLine, 12) << "a member of an interface has no body and closes at once";
}

TEST_F(Phase1NetTest, StopFlagEndsLoopButClosingStepsRun) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = Source("Stop.vb", "Class C\n    Class D\n    End Class\nEnd Class\n", proj);
    // The flag turns true at the second yield, in the middle of the file. The two records then
    // have to be closed by the steps after the loop, since neither End Class has been read.
    services_.Stop = [this] { return services_.yields >= 2; };
    Read(file);
    EXPECT_EQ(Files()[file].LineCount, 2);
    ASSERT_EQ(VBModules().Count(), 2);
    EXPECT_EQ(VBModules()[1].LastLine, 2);
    EXPECT_EQ(VBModules()[2].LastLine, 2);
    // A stopped file still gets its phase mark, unlike one that could not be opened.
    EXPECT_EQ(Files()[file].PhaseMark, 1);
}

// The record exists but nothing was written at that path. The reader has to leave the file
// unmarked and report no error, so a caller can tell the case only by the marks.
TEST_F(Phase1NetTest, MissingFileIsSkippedSilently) {
    const int32_t proj = Project(VBVersionCode::VB2008);
    const int32_t file = AddToProject(FromUtf8((dir_ / "Gone.vb").string()), proj);
    Read(file);
    EXPECT_EQ(Files()[file].PhaseMark, 0);
    EXPECT_FALSE(Files()[file].CodeParsed);
    EXPECT_TRUE(services_.errors.empty());
}

TEST_F(Phase1NetTest, PeekNextCodeLineSkipsBlankAndCommentLines) {
    const int32_t proj = Project(VBVersionCode::VB2010);
    const int32_t file = Source("Peek.vb", "Class C\n\n   ' note\n   Get\nEnd Class\n", proj);
    // Overrides two steps of the dispatch in order to look ahead from inside a running analysis,
    // which is the situation PeekNextCodeLine is meant for. The override of CheckStatement is
    // empty because the test has no use for statement checks.
    class Peeker : public Phase1Net {
      public:
        using Phase1Net::Phase1Net;
        std::vector<std::u16string> peeked;

      protected:
        void CheckStatement(std::u16string_view, const NetLineFacts::Answers&) override {}
        bool ParseOptionStatement(std::u16string_view) override {
            if (LineNr == 1) peeked.push_back(PeekNextCodeLine());
            return false;
        }
    } reader(services_);
    Analyze(reader, file);
    ASSERT_EQ(reader.peeked.size(), 1u);
    EXPECT_EQ(reader.peeked[0], u"Get");
    EXPECT_EQ(VBModules()[1].LastLine, 5) << "peeking does not move the reading position";
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// Lines made of random declaration pieces never upset the block stack or the ranges.
TEST_F(Phase1NetTest, RandomDeclarationLinesKeepRangesSound) {
    // Complete and broken fragments are mixed on purpose: a lone quote, a lone continuation mark,
    // stray dots, and End lines without a beginning. They are joined by blanks, so one line can
    // hold several pieces in an order no valid source has.
    static const char* const kPieces[] = {"Namespace",
                                          "End Namespace",
                                          "Class",
                                          "End Class",
                                          "Module",
                                          "End Module",
                                          "Structure",
                                          "End Structure",
                                          "Interface",
                                          "End Interface",
                                          "Partial",
                                          "Public",
                                          "Private",
                                          "Protected",
                                          "Friend",
                                          "Shadows",
                                          "Sub",
                                          "End Sub",
                                          "Function",
                                          "End Function",
                                          "Property",
                                          "End Property",
                                          "Get",
                                          "End Get",
                                          "Set",
                                          "End Set",
                                          "Custom Event",
                                          "End Event",
                                          "AddHandler",
                                          "Enum",
                                          "End Enum",
                                          "Imports",
                                          "Inherits",
                                          "Implements",
                                          "<Assembly: AssemblyVersion(\"1.*\")>",
                                          "<ComVisible(True)>",
                                          "A.B",
                                          "..",
                                          ".",
                                          ":",
                                          ",",
                                          "=",
                                          "(Of T)",
                                          "\"",
                                          "' c",
                                          "#If False Then",
                                          "#End If",
                                          "_",
                                          "N",
                                          "Declare Function F Lib \"k\" ()",
                                          "Dim x"};
    const int32_t proj = Project(VBVersionCode::VB2013);
    // A fixed seed makes each run use the same texts, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the upper bits are taken because the low bits of such a
    // generator repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int file = 0; file < 40; ++file) {
        std::string text;
        const int lines = 1 + static_cast<int>(next() % 60);
        for (int l = 0; l < lines; ++l) {
            // Zero to four pieces, so blank lines occur as well.
            const int words = static_cast<int>(next() % 5);
            for (int w = 0; w < words; ++w) {
                if (w > 0) text += ' ';
                text += kPieces[next() % (sizeof(kPieces) / sizeof(kPieces[0]))];
            }
            text += '\n';
        }
        // The 40 files share the same tables. Remembering the counts limits the checks below to
        // the records this file added.
        const int32_t modulesBefore = VBModules().Count();
        const int32_t procsBefore = Procs().Count();
        const int32_t fileNr = Source("R" + std::to_string(file) + ".vb", text, proj);
        Read(fileNr);
        const int32_t lineCount = Files()[fileNr].LineCount;
        const int32_t endPos = static_cast<int32_t>(Files()[fileNr].Contents.size()) + 1;
        EXPECT_EQ(Files()[fileNr].PhaseMark, 1);
        for (int32_t nr = modulesBefore + 1; nr <= VBModules().Count(); ++nr) {
            const VBModuleRecord& m = VBModules()[nr];
            // A block's parent has to be opened before it, so its number is lower. That also rules
            // out a block that is its own ancestor.
            EXPECT_LT(m.Parent, nr);
            EXPECT_GE(m.FirstLine, 1);
            // A block may end on its own declaration line but not before it. The text is printed
            // on failure, because a random case cannot be understood from the numbers alone.
            EXPECT_GE(m.LastLine, m.DeclarationLine) << text;
            EXPECT_LE(m.LastLine, lineCount);
            EXPECT_LE(m.EndPos, endPos);
        }
        const ProcRecord& last = Procs()[Procs().Count()];
        // If this file added no procedure, the last record belongs to an earlier file and says
        // nothing about this one.
        if (Procs().Count() > procsBefore) {
            EXPECT_GE(last.LastLine, last.FirstLine) << text;
        }
    }
    // The only errors are the End lines that random text leaves out.
    for (const auto& error : services_.errors)
        EXPECT_TRUE(error.number == 30025 || error.number == 30026 || error.number == 30027 ||
                    error.number == 33005 || error.number == 31122)
            << error.number << ": " << ToUtf8(error.lineText);
}

// ---- Logical lines cut beside the text by a worker ----

// Line shapes the reader joins in different ways: explicit and implicit continuation, a
// continuation mark in a comment or a string, queries, lambdas, With, XML literals, directives,
// attributes, blank and indented lines.
const char* const kLineShapes[] = {
    "Module M",
    "    Dim a = 1 +",
    "        2",
    "Dim s = \"a _\" & _",
    "  \"b\" ' rest _",
    "x = 4 ' not continued _",
    "Sub S(a As String,",
    "      ' the count",
    "      b As Integer)",
    "Dim q = From c In list",
    "    Where c > 1",
    "    Select c",
    "Dim f = Function(x)",
    "End Function",
    "With o",
    ".A = 1",
    "End With",
    "Rem a remark _",
    "Dim d = <root>",
    "  <a><%= x _",
    "  %></a>",
    "</root>",
    "#If DEBUG Then",
    "#End If",
    "",
    "   ",
    "<Obsolete()>",
    "Call F(a,",
    "   b)",
    "y = \"it's\" &",
    "\t\tz = 3   ",
    "Dim e = <p>it's ' no</p>",
    "a = b.",
    "c",
    "Return x",
    "Aggregate p In ps Into Count()",
    "For Each v In",
    "    list",
    "x = y _ ' odd",
    "''' <summary>",
};

// Compares two ways to get the same logical lines: CutLines, which works on the text alone, and
// ReadNextLine, which the reader's loop uses. They have to agree line by line on the text, the
// next position, the number of physical lines and the comment start.
TEST_F(Phase1NetTest, CutLinesAreTheLinesTheLoopReads) {
    const int32_t proj = Project(VBVersionCode::VB2010);
    // One empty file serves all rounds. Its Contents are replaced directly each time, so nothing
    // is written to disk or analyzed.
    const int32_t nr = Source("Cut.vb", "", proj);
    uint32_t seed = 12345;
    auto next = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    int32_t joined = 0, pieces = 0;
    // Every other cut in one room, as a worker keeps it from text to text.
    FileModule::PrepareRoom room;
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        const uint32_t lines = next(12);
        // Zero to eleven lines, so the empty text is covered too. The final line break is added in
        // half of the rounds only, because it decides whether an empty last line exists.
        for (uint32_t k = 0; k < lines; ++k) {
            if (k > 0) text += u"\r\n";
            text += FromUtf8(kLineShapes[next(std::size(kLineShapes))]);
        }
        if (next(2) == 0) text += u"\r\n";
        Files()[nr].Contents = text;
        // The same text is cut for several versions, because where a statement continues without a
        // mark, and what counts as a comment, can depend on the version.
        for (const int32_t version : {9, 11, 12, 14}) {
            SCOPED_TRACE(ToUtf8(text) + " at " + std::to_string(version));
            // Even rounds let CutLines work without a room and odd rounds pass the shared one.
            // Both must give the same lines, so nothing left in the room from an earlier text may
            // show.
            const std::optional<FileModule::PreparedLines> cut =
                round % 2 == 0 ? Phase1Net::CutLines(text, version)
                               : Phase1Net::CutLines(text, version, room);
            ASSERT_TRUE(cut);
            EXPECT_EQ(cut->Version, version);
            EXPECT_EQ(cut->TextSize, text.size());
            TestReader reader(services_);
            // ReadNextLine is called outside Analyze, so the file number and the version that
            // Analyze would supply are set by hand.
            reader.FileNr = nr;
            reader.VBVersion = version;
            std::u16string raw, trimmed;
            int32_t pos = 1;
            size_t k = 0;
            // Reading starts at position 1, and ReadNextLine moves pos to the next line or sets it
            // to 0 after the last. The loop body runs at least once, so even an empty text has one
            // line.
            while (pos != 0) {
                const int32_t physical = reader.ReadNextLine(pos, raw, trimmed);
                ASSERT_LT(k, cut->Lines.size());
                const FileModule::PreparedLines::Line& line = cut->Lines[k++];
                // A line that stands in one piece is only an offset into the text. One put
                // together from several physical lines cannot be, so it is stored in Joined and
                // its offset counts from there.
                const std::u16string_view from = line.InJoined ? std::u16string_view(cut->Joined) : text;
                // Checked before substr, which throws when the start lies beyond the end. Widening
                // to size_t first keeps the sum from wrapping in 32 bits.
                ASSERT_LE(size_t{line.From} + line.Size, from.size());
                EXPECT_EQ(from.substr(line.From, line.Size), raw);
                EXPECT_EQ(line.NextPos, pos);
                EXPECT_EQ(line.Physical, physical);
                // Blank lines and directives have no comment start, so the search is skipped and 0
                // expected. Otherwise the position counts from 1 in the trimmed line, not in the
                // raw one.
                const int32_t comment = trimmed.empty() || trimmed.front() == u'#'
                                            ? 0
                                            : VBParseShared::FindCommentStart(trimmed, version);
                EXPECT_EQ(line.CommentStart, comment);
                ++(line.InJoined ? joined : pieces);
            }
            // The loop checks that no cut line is lacking; this checks that there are none left
            // over.
            EXPECT_EQ(k, cut->Lines.size());
        }
    }
    // Both kinds of line were met, many times.
    EXPECT_GT(joined, 1000);
    EXPECT_GT(pieces, 10000);
}

// Lines that give each answer of the dispatch (NetLineFacts) at least once, for the shapes above.
const char* const kAnswerLines[] = {
    "Imports System.IO",
    "<Assembly: CLSCompliant(True)>",
    "Public Custom Event Changed As EventHandler",
    "Public Event Moved()",
    "End AddHandler",
    "End RemoveHandler",
    "End RaiseEvent",
    "End Event",
    "End Sub",
    "End Function",
    "End Property",
    "End Operator",
    "End If",
    "End Module",
    "End Class",
    "End Get",
    "END SET",
    "Catch ex As Exception",
    "Using r As New StreamReader(\"a.txt\")",
    "RaiseEvent(sender As Object, e As EventArgs)",
    "RemoveHandler(value As EventHandler)",
    "AddHandler(value As EventHandler)",
    "Public Property Area As Double",
    "Declare Function Beep Lib \"k\" (f As Integer) As Integer",
    "Public Shared Operator +(a As T, b As T) As T",
    "Private Sub Run(ByVal s As String) ' run = it",
    "Const Limit As Integer = 3",
    "Shared count As Integer, Friend f As Long",
    "Protected Static seen As Boolean",
    "Dim n As Integer = 0",
    "Private path As String = \"C:\\data\\f.txt\"",
    "For i As Integer = 1 To 3",
    "Get",
    "Private Set(value As Double)",
    "Enum Sides",
    "Public Class Shape : Inherits Base",
    "Public Interface IShape",
    "Structure Point",
    "Module Tools",
    "Namespace Checks",
    "Inherits Base",
    "Implements IShape, IOther",
    "If s = \"\" Then n = 1",
    "s = \"\"",
    "Dim c = CompareMethod.Text",
    "Dim m = OpenMode.Random",
    "MyBase.Finalize()",
    "MyClass.New(1)",
    "n = n & \"a\"",
    "n = n * 2",
    "n = n + 1",
    "n = n - 1",
    "n = n / 2",
    "n = n \\ 2",
    "n = n ^ 2",
    "n = n << 1",
    "n = n >> 1",
    "x(n = n + 1)",
    "Dim g = Function(v As Integer)",
    "Dim h = Sub(v As Integer)",
    "Dim k = Sub(v) n = v",
    "10: Beep(1)",
    "Retry: n = 1",
    "x = \"it's \\ here\" ' = \"\"",
};

// One answer of a line packed and read back, against the same answer worked out when asked.
template <uint32_t F>
void ExpectSameAnswer(const NetLineFacts::Answers& prepared, const NetLineFacts::Answers& asked,
                      std::vector<int>& nonZero) {
    // Get takes the fact as a template argument, so the number has to be a constant at compile
    // time. That is why the facts are walked by a pack of indexes and not by an ordinary loop.
    constexpr auto fact = static_cast<NetLineFacts::Fact>(F);
    EXPECT_EQ(prepared.Get<fact>(), asked.Get<fact>()) << "answer " << F;
    // Counts the lines for which the answer was other than zero. The caller uses it to show that
    // agreement was not reached merely because both sides said no.
    nonZero[F] += asked.Get<fact>() != 0;
}
// Runs the comparison for each index of the sequence, in order, through a fold over the comma
// operator.
template <uint32_t... F>
void ExpectSameAnswers(const NetLineFacts::Answers& prepared, const NetLineFacts::Answers& asked,
                       std::vector<int>& nonZero, std::integer_sequence<uint32_t, F...>) {
    (ExpectSameAnswer<F>(prepared, asked, nonZero), ...);
}

// The type words of a line are where the line holds them, in any word and at any place.
TEST_F(Phase1NetTest, TypeWordsAreWhereTheLineHoldsThem) {
    std::vector<const char*> lines(std::begin(kLineShapes), std::end(kLineShapes));
    lines.insert(lines.end(), std::begin(kAnswerLines), std::end(kAnswerLines));
    // Near misses for the five words: "class " as the tail of subclass, Class and Namespace with
    // nothing behind them, two blanks after Module, a member called Interface, and words inside an
    // attribute or a string.
    for (const char* extra : {"Dim subclass As Integer", "x = MyClass .New", "Class", "Module  M",
                              "Namespace", "a.Interface = b : Structure S", "DynamicModule x",
                              "<Module: A> class C", "s = \"namespace \" & t"})
        lines.push_back(extra);
    using enum NetLineFacts::Fact;
    for (const char* text : lines) {
        SCOPED_TRACE(text);
        const std::u16string lc = TextView::Lower(FromUtf8(text));
        const VBParseShared::LineSearch search(lc, 14);
        // The last argument is the packed answers. With 0 there are none, so each answer is worked
        // out from the lowered line and the search when it is asked for.
        const NetLineFacts::Answers answers(lc, lc, search, 14, 0);
        // Each type word is looked for with its trailing blank and without regard to what stands
        // before it. "dim subclass as integer" therefore holds "class ", while a line that is just
        // "class" does not.
        EXPECT_EQ(answers.Has<kClassWord>(), search.Holds(u"class "));
        EXPECT_EQ(answers.Has<kInterfaceWord>(), search.Holds(u"interface "));
        EXPECT_EQ(answers.Has<kStructureWord>(), search.Holds(u"structure "));
        EXPECT_EQ(answers.Has<kModuleWord>(), search.Holds(u"module "));
        EXPECT_EQ(answers.Has<kNamespaceWord>(), search.Holds(u"namespace "));
    }
}

// The answers packed beside each cut line must equal those the loop would work out for itself. One
// object gets only the packed value, the other only the text, and they are compared fact by fact.
TEST_F(Phase1NetTest, PreparedAnswersAreTheAnswersTheLoopWorksOut) {
    std::vector<const char*> shapes(std::begin(kLineShapes), std::end(kLineShapes));
    shapes.insert(shapes.end(), std::begin(kAnswerLines), std::end(kAnswerLines));
    uint32_t seed = 4321;
    auto next = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    std::vector<int> nonZero(NetLineFacts::kFactCount);
    int32_t answered = 0;
    for (int round = 0; round < 1500; ++round) {
        std::u16string text;
        // The first rounds take every answer line alone, then random texts follow.
        const size_t single = static_cast<size_t>(round);
        // The rounds that take one answer line alone come first, so each of these lines is met at
        // least once in a plain setting. Random mixtures could cut it off or join it to a
        // neighbour.
        if (single < std::size(kAnswerLines)) {
            text = FromUtf8(kAnswerLines[single]);
        } else {
            const uint32_t lines = next(12);
            for (uint32_t k = 0; k < lines; ++k) {
                if (k > 0) text += u"\r\n";
                text += FromUtf8(shapes[next(static_cast<uint32_t>(shapes.size()))]);
            }
        }
        for (const int32_t version : {9, 11, 12, 14}) {
            SCOPED_TRACE(ToUtf8(text) + " at " + std::to_string(version));
            const std::optional<FileModule::PreparedLines> cut = Phase1Net::CutLines(text, version);
            ASSERT_TRUE(cut);
            for (const FileModule::PreparedLines::Line& line : cut->Lines) {
                const std::u16string_view from = line.InJoined ? std::u16string_view(cut->Joined) : text;
                const std::u16string_view trimmed = TextView::Trim(from.substr(line.From, line.Size));
                // The code the loop dispatches: the line without its comment.
                std::u16string_view code = trimmed;
                // A directive has no code to dispatch, so it is treated like a blank line.
                if (!trimmed.empty() && trimmed.front() == u'#') code = {};
                // The comment start counts from 1, so the code before it has one character less.
                // For a line that is all comment the start is 1, which leaves nothing, and the
                // line counts as one without code.
                if (line.CommentStart > 0)
                    code = TextView::LTrim(trimmed.substr(0, static_cast<size_t>(line.CommentStart - 1)));
                SCOPED_TRACE(ToUtf8(code));
                // A value of 0 means that nothing was packed, so it is reserved for lines without
                // code. A line with code must have a non-zero value even if all its answers are
                // no.
                EXPECT_EQ(line.Facts != 0, !code.empty());
                if (code.empty()) continue;
                ++answered;
                const std::u16string lc = TextView::Lower(code);
                const VBParseShared::LineSearch search(lc, version);
                const NetLineFacts::Answers asked(code, lc, search, version, 0);
                // The packed side is given an empty lowered line and a search over an empty text.
                // If it looked at the text instead of the packed value, its answers would differ
                // from the other side.
                const VBParseShared::LineSearch unused(u"", version);
                const NetLineFacts::Answers prepared(code, u"", unused, version, line.Facts);
                ASSERT_TRUE(prepared.Prepared());
                ExpectSameAnswers(prepared, asked, nonZero,
                                  std::make_integer_sequence<uint32_t, NetLineFacts::kFactCount>());
            }
        }
    }
    EXPECT_GT(answered, 20000);
    // Every answer was given by some line.
    for (uint32_t f = 0; f < NetLineFacts::kFactCount; ++f) EXPECT_GT(nonZero[f], 0) << "answer " << f;
}

// The compound operators of assignments, and the lines that are none.
TEST_F(Phase1NetTest, CompoundOperatorsOfAssignments) {
    // The lines that give an empty text mark the limits: a single "<" is a comparison, shifts
    // count only from version 9, an "=" inside parentheses or a string is no assignment, and "n =
    // m + 1" repeats no target. "n=n-1" written without blanks gives none either.
    const struct {
        const char* line;
        int version;
        const char* op;
    } kCases[] = {
        {"n = n + 1", 9, "+="},   {"n = n+1", 9, "+="},     {"n=n-1", 9, ""},
        {"s = s & t", 9, "&="},   {"n = n \\ 2", 9, "\\="}, {"n = n ^ 2", 9, "^="},
        {"n = n << 1", 9, "<<="}, {"n = n << 1", 8, ""},    {"n = n >> 1", 14, ">>="},
        {"n = n < 1", 9, ""},     {"n = m + 1", 9, ""},     {"n = n", 9, ""},
        {"f(a = a + 1)", 9, ""},  {"x = \"=\" & x", 9, ""}, {"a.b = a.b * 2", 9, "*="},
        {"n += 1", 9, ""},        {"= n + 1", 9, ""},       {"n = n / 2", 9, "/="},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        // The check returns a number and a second call turns it into the operator's text. A line
        // that is no such assignment must come out as an empty text.
        const uint32_t code = NetLineFacts::CompoundOperator(FromUtf8(c.line), c.version);
        EXPECT_EQ(ToUtf8(NetLineFacts::CompoundOperatorText(code)), c.op);
    }
}

// The declaration test and the compound-operator check as they were written before their words
// were told apart by length and their lines filtered by the first unit: the answers must stay.
bool DeclarationAsWritten(std::u16string_view lc, int vbVersion) {
    static constexpr std::u16string_view kModifiers[] = {
        u"public",      u"private",        u"friend",      u"protected",      u"shared",
        u"shadows",     u"overrides",      u"overridable", u"notoverridable", u"mustoverride",
        u"mustinherit", u"notinheritable", u"overloads",   u"default",        u"readonly",
        u"writeonly",   u"partial",        u"widening",    u"narrowing",      u"withevents"};
    static constexpr std::u16string_view kDeclarations[] = {
        u"sub",   u"function",  u"property",  u"operator", u"event",     u"custom", u"declare",
        u"class", u"structure", u"interface", u"module",   u"namespace", u"enum",   u"delegate"};
    auto in = [](std::u16string_view word, const auto& words) {
        return std::find(std::begin(words), std::end(words), word) != std::end(words);
    };
    std::u16string_view rest = lc;
    if (!rest.empty() && rest.front() == u'<') {
        VBParseShared::PopAttributes(rest);
        // Either nothing was removed, or something other than a blank stands right before the
        // rest. In both cases the angle bracket did not open an attribute in front of a
        // declaration, as in "<item>sub later</item>", where the word follows the tag directly.
        if (rest.size() == lc.size() || lc[lc.size() - rest.size() - 1] != u' ') return false;
    }
    bool modifiers = false;
    for (;;) {
        const std::u16string_view word = VBParse::PopFirstWord(rest);
        // Reached when the line is used up before a deciding word appears, for example by
        // modifiers alone.
        if (word.empty()) return false;
        if (in(word, kModifiers)) {
            modifiers = true;
            continue;
        }
        // An accessor with a scope of its own, such as "protected friend set(byval value as
        // string)", belongs to the open property. This test has to come before the final return,
        // which would otherwise answer yes because modifiers were seen.
        if (word == u"get" || word == u"set" || word.starts_with(u"get(") || word.starts_with(u"set("))
            return false;
        if (in(word, kDeclarations)) {
            const std::u16string_view after = TextView::LTrim(rest);
            // A keyword counts only with something that can be a name behind it. This keeps
            // "custom = later(1)" a statement, since "=" cannot begin a name, and it refuses a
            // digit as the first character.
            if (after.empty()) return false;
            const char16_t c = after.front();
            // An operator is followed by its symbol instead of a name, so the test is turned
            // round: anything but an opening parenthesis counts.
            if (word == u"operator") return c != u'(';
            return c == u'[' || c == u'_' ||
                   (!(c >= u'0' && c <= u'9') && VBParseShared::IsIdentifierContinuation(c, vbVersion));
        }
        // Any other word ends the search. After a modifier it is the name of a field, as in
        // "private mlater as integer"; without one the line is a statement, as in "dim x".
        return modifiers;
    }
}

// Finds the compound form of an assignment. In "n = n + 1" the "=" is at position 3, the target is
// "n", the expression "n + 1" starts with it, and the "+" that follows gives "+=". At each step
// that does not fit, the result is an empty text.
std::u16string CompoundAsWritten(std::u16string_view line, int vbVersion) {
    int32_t a = 0;
    for (int32_t start = 1;;) {
        a = VBParseShared::InStrCode(start, line, u"=", vbVersion);
        if (a <= 0) return u"";
        // An "=" inside parentheses compares or names an argument. The search goes on behind it,
        // until one outside is found or none is left.
        if (!VBParse::IsInParentheses(line, a)) break;
        start = a + 1;
    }
    // The next line takes the text from the character before the "=". With a position below 2
    // there is no such character, and the unsigned start of substr would wrap.
    if (a < 2) return u"";
    if (VBParse::GetAssignmentRefType(line.substr(static_cast<size_t>(a - 2)), vbVersion) != 1) return u"";
    const std::u16string_view target = TextView::RTrim(line.substr(0, static_cast<size_t>(a - 1)));
    const std::u16string_view expression = TextView::LTrim(line.substr(static_cast<size_t>(a)));
    // Only the beginning is compared, so "n = nn + 1" gets past this line. It is refused further
    // down, because the character after the target is then a letter and not an operator.
    if (target.empty() || !expression.starts_with(target)) return u"";
    const std::u16string_view after = TextView::LTrim(expression.substr(target.size()));
    if (after.empty()) return u"";
    std::u16string op;
    const char16_t c = after.front();
    if (std::u16string_view(u"&*+-/\\^").find(c) != std::u16string_view::npos)
        op.push_back(c);
    else if ((c == u'<' || c == u'>') && vbVersion >= 9 && after.size() >= 2 && after[1] == c)
        op.assign(2, c);
    else
        return u"";
    return op + u"=";
}

// Compares NetLineFacts with the two plain functions above on random lines. The words include near
// misses such as "publics", "su" and "functio", which a test by length or first letter alone would
// confuse with the real ones.
TEST_F(Phase1NetTest, BodyLineAnswersAsTheyWereWritten) {
    static const char* const kWords[] = {"public",       "private",     "friend",
                                         "protected",    "shared",      "shadows",
                                         "overrides",    "overridable", "notoverridable",
                                         "mustoverride", "mustinherit", "notinheritable",
                                         "overloads",    "default",     "readonly",
                                         "writeonly",    "partial",     "widening",
                                         "narrowing",    "withevents",  "sub",
                                         "function",     "property",    "operator",
                                         "event",        "custom",      "declare",
                                         "class",        "structure",   "interface",
                                         "module",       "namespace",   "enum",
                                         "delegate",     "dim",         "get",
                                         "set",          "get(",        "set(x)",
                                         "end",          "if",          "x",
                                         "publics",      "subs",        "su",
                                         "<obsolete()>", "<a>",         "static",
                                         "async",        "iterator",    "const",
                                         "functio",      "interfaces",  "mustinherits",
                                         "operator("};
    static const char* const kTails[] = {"", " x", " [a]", " _x", " 1", "(", " (x)", " +(a)", " é"};
    static const char* const kPieces[] = {"n", "n.m", "s",  "x(1)", " ",     " = ",     "=",
                                          "+", " + ", "-",  "&",    "*",     "/",       "\\",
                                          "^", "<<",  ">>", "<",    "\"=\"", "(a = b)", "1"};
    uint32_t seed = 777;
    auto next = [&](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    int32_t declarations = 0, compounds = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string text;
        const uint32_t words = 1 + next(3);
        for (uint32_t k = 0; k < words; ++k)
            text += std::string(k > 0 ? " " : "") + kWords[next(std::size(kWords))];
        text += kTails[next(std::size(kTails))];
        // Mostly "target = target ...", the shape the check looks for, and any pieces after it.
        static const char* const kTargets[] = {"n", "n.m", "s", "x(1)", "N", "\"a\""};
        static const char* const kEquals[] = {" = ", "=", " =", "= ", " "};
        const std::string target = kTargets[next(std::size(kTargets))];
        // One round in four has no target and starts with loose pieces. Otherwise the target is
        // written again in two rounds out of three, which is the shape that can give an operator.
        std::string assignment = next(4) == 0 ? std::string() : target + kEquals[next(std::size(kEquals))];
        if (!assignment.empty() && next(3) > 0) assignment += target;
        const uint32_t pieces = 1 + next(4);
        for (uint32_t k = 0; k < pieces; ++k) assignment += kPieces[next(std::size(kPieces))];
        // Version 8 is included because the shift operators do not count there, so the answer to
        // one and the same line can change between versions.
        for (const int32_t version : {8, 9, 11, 12, 14}) {
            // The pieces are written in lower case already, so the text can serve as the lowered
            // line without a call to Lower.
            const std::u16string lc = FromUtf8(text);
            const VBParseShared::LineSearch search(lc, version);
            const NetLineFacts::Answers answers(lc, lc, search, version, 0);
            const bool expected = DeclarationAsWritten(lc, version);
            EXPECT_EQ(answers.Has<NetLineFacts::kBeginsDeclaration>(), expected) << text << " at " << version;
            declarations += expected;
            const std::u16string line = FromUtf8(assignment);
            const std::u16string op = CompoundAsWritten(line, version);
            EXPECT_EQ(NetLineFacts::CompoundOperatorText(NetLineFacts::CompoundOperator(line, version)), op)
                << assignment << " at " << version;
            compounds += !op.empty();
        }
    }
    // Both answers were yes many times.
    EXPECT_GT(declarations, 1000);
    EXPECT_GT(compounds, 100);
}

// What reading one file left in the tables and told the services, as one text.
std::string ReadingText(const testing::TestPhase1Services& services, int32_t fileNr) {
    // Two readings are compared through this text, so only what is written here is covered: names,
    // line ranges, positions, flags, problems, comments, directives and errors. Scopes, modifier
    // letters and Inherits texts are not part of it. A new result that has to be the same with and
    // without cut lines must be added here.
    std::string text = "lines " + std::to_string(Files()[fileNr].LineCount) + " labels " +
                       std::to_string(services.labels.LineLabelCount) + " numbers " +
                       std::to_string(services.labels.LineNumberCount) + "\n";
    for (const VBModuleRecord& m : VBModules())
        text += ToUtf8(m.Name) + " " + std::to_string(m.FirstLine) + "-" + std::to_string(m.LastLine) + " " +
                std::to_string(m.StartPos) + "-" + std::to_string(m.EndPos) + "\n";
    for (const ProcRecord& p : Procs())
        text += ToUtf8(p.Name) + " " + std::to_string(p.FirstLine) + "-" + std::to_string(p.LastLine) + " " +
                std::to_string(p.StartPos) + "-" + std::to_string(p.EndPos) +
                (p.CallsBaseFinalize ? " finalize" : "") + (p.CallsOtherConstructor ? " new" : "") + "\n";
    for (const auto& r : services.problems.records)
        text += "problem " + std::to_string(r.kind) + " " + std::to_string(r.procNr) + " " +
                std::to_string(r.lineNr) + " " + ToUtf8(r.text) + "\n";
    for (const auto& c : services.comments)
        text += "' " + std::to_string(c.lineNr) + (c.wholeLine ? " whole " : " ") + ToUtf8(c.text) + "\n";
    for (const int32_t line : services.directiveLines) text += "# " + std::to_string(line) + "\n";
    for (const auto& e : services.errors)
        text += "! " + std::to_string(e.number) + " " + std::to_string(e.lineNr) + " " + ToUtf8(e.lineText) +
                "\n";
    return text;
}

// How the lines come to the reader: it reads the text itself, it is given the lines cut for the
// text, or lines spoiled on purpose and cut for another version or another text, or for this one
// (which it then reads: the check that the lines are taken at all).
// SpoiledAnswers keeps the lines and says no to every question the dispatch asks of them.
enum class Offered { None, Cut, OtherVersion, OtherText, Spoiled, SpoiledAnswers };

TEST_F(Phase1NetTest, ReadingTheCutLinesFillsTheTablesAsReadingTheText) {
    const std::string folder = CODROVAN_SOURCE_ROOT "/driver/tests/fixtures/driver/NetLines/";
    int32_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".vb") continue;
        ++files;
        for (const VBVersionCode version :
             {VBVersionCode::VB2008, VBVersionCode::VB2010, VBVersionCode::VB2013}) {
            SCOPED_TRACE(entry.path().filename().string() + " at " +
                         std::to_string(static_cast<int>(version)));
            // Reads one file from scratch and returns the text of its results. The services are
            // shared by all readings, so their lists and label counts are emptied first; the
            // tables come from the new context.
            auto read = [&](Offered offered) {
                // Each reading in an analysis context of its own, wired as the test's.
                const FreshAnalysisContext reading;
                const codrovan::testing::TestTableServices readingServices;
                services_.comments.clear();
                services_.directiveLines.clear();
                services_.errors.clear();
                services_.problems.records.clear();
                services_.labels.Reset();
                const int32_t nr = AddToProject(FromUtf8(entry.path().string()), Project(version));
                if (offered != Offered::None) {
                    // The lines are prepared in the order a caller has to keep: take the request
                    // from the file record, prepare the text, cut it for the requested version,
                    // offer it, and only then read.
                    const FileModule::ContentsRequest request = FileModule::ContentsRequestOf(nr);
                    EXPECT_EQ(request.LinesVersion, static_cast<int32_t>(version));
                    FileModule::PreparedContents prepared = FileModule::PrepareContents(request);
                    prepared.Lines = Phase1Net::CutLines(prepared.Text, request.LinesVersion);
                    EXPECT_TRUE(prepared.Lines);
                    if (offered == Offered::SpoiledAnswers) {
                        // Leaves the mark that answers are present but sets all of them to no.
                        // Lines with a value of 0 have no code and keep it.
                        for (FileModule::PreparedLines::Line& line : prepared.Lines->Lines)
                            if (line.Facts != 0) line.Facts = NetLineFacts::kPrepared;
                    } else if (offered != Offered::Cut) {
                        // Every line one blank, one physical line long, without a comment.
                        prepared.Lines->Joined = u" ";
                        // The next position is kept, so the loop still walks through the whole
                        // text and ends. Only the content of the lines is replaced.
                        for (FileModule::PreparedLines::Line& line : prepared.Lines->Lines)
                            line = {line.NextPos, 1, 0, 0, 1, true};
                    }
                    // The lines are spoiled in this case and the next as well. If the reader used
                    // them in spite of the changed version or text size, its results would differ
                    // from the plain reading.
                    if (offered == Offered::OtherVersion) ++prepared.Lines->Version;
                    if (offered == Offered::OtherText) ++prepared.Lines->TextSize;
                    FileModule::OfferPreparedContents(nr, std::move(prepared));
                }
                Read(nr);
                // Lines that the reader turned down may still be on offer. Withdrawing them keeps
                // them from reaching the next reading.
                FileModule::WithdrawPreparedContents();
                return ReadingText(services_, nr);
            };
            const std::string alone = read(Offered::None);
            // Good lines must change nothing, and lines for another version or another text must
            // be ignored, so these three all have to equal the plain reading.
            EXPECT_EQ(read(Offered::Cut), alone);
            EXPECT_EQ(read(Offered::OtherVersion), alone);
            EXPECT_EQ(read(Offered::OtherText), alone);
            if (entry.path().filename() != "Empty.vb") {
                // These two have to differ. Lines that fit the text and version are taken as they
                // are, even when spoiled, which shows that the equality above comes from using the
                // cut lines and not from ignoring them.
                EXPECT_NE(read(Offered::Spoiled), alone);
                EXPECT_NE(read(Offered::SpoiledAnswers), alone);
            }
        }
    }
    // Without this check a folder with no .vb files would pass, since the loop would compare
    // nothing. Adding or removing a fixture means changing the number.
    EXPECT_EQ(files, 6);
}

}  // namespace
}  // namespace codrovan
