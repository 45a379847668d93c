#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/Utf.h"
#include "readers/binaries/AsmoryContents.h"
#include "readers/binaries/AssemblyNeeds.h"
#include "readers/binaries/CliMetadata.h"

namespace codrovan {
namespace {

const std::string kFixtures = std::string(CODROVAN_FIXTURES) + "/assemblies";
const std::u16string kOrchard = FromUtf8(kFixtures + "/lib/Orchard.dll");

// The names of the types read, nested ones as "Outer+Inner".
std::vector<std::string> TypeNames(const std::vector<AsmoryType>& types, const std::string& outer = "") {
    std::vector<std::string> names;
    for (const AsmoryType& type : types) {
        const std::string name = outer.empty() ? ToUtf8(type.FullName) : outer + "+" + ToUtf8(type.FullName);
        names.push_back(name);
        for (const std::string& nested : TypeNames(type.NestedTypes, name)) names.push_back(nested);
    }
    return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string FileBytes(const std::u16string& path) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names of a project's text choose the types; what the read types declare leads to more.
TEST(AssemblyNeeds, ReadsTheTypesTheNamesChooseAndWhatTheyLeadTo) {
    AsmoryContents::NameSet names;
    AsmoryContents::AddNames(
        "Module Program\r\n    Sub Main()\r\n        Dim t As New Tree(3)\r\n"
        "        Console.WriteLine(t.Age(Nothing))\r\n    End Sub\r\nEnd Module\r\n",
        names);
    const std::string bytes = FileBytes(kOrchard);
    CliMetadata metadata(bytes);
    AsmoryContents::NeededTypes types(metadata);
    while (types.ReadRound(names)) {
    }
    const AsmoryAssembly::Contents contents = types.Take();
    const std::vector<std::string> read = TypeNames(contents.Types);
    struct Case {
        const char* type;
        bool read;
        const char* why;
    };
    for (const Case& c : {
             Case{"Orchard.Trees.Tree", true, "named"},
             Case{"Orchard.Trees.Tree+Branch", true, "nested in a type read"},
             Case{"Orchard.Trees.IGrowing", true, "an interface of a type read"},
             Case{"Orchard.Trees.TreeExtensions", true, "an extension method of that name is called"},
             Case{"Orchard.Trees.Apple", false, "named nowhere"},
             Case{"Orchard.Trees.Grove", false, "a module none of whose members is named"},
             Case{"A.C.T3", false, "named nowhere"},
             Case{"Unspaced", false, "named nowhere"},
         })
        EXPECT_EQ(Has(read, c.type), c.read) << c.type << ": " << c.why;
    // The namespaces of the types left out stay known.
    for (const char16_t* ns : {u"A.B", u"A.C", u"Orchard.Trees"})
        EXPECT_NE(std::find(contents.Namespaces.begin(), contents.Namespaces.end(), ns),
                  contents.Namespaces.end())
            << ToUtf8(ns);
}

// A project's own assembly (no key of the framework) is not chosen from: it is read whole.
TEST(AssemblyNeeds, OwnAssembliesAreReadWhole) {
    AssemblyNeeds needs;
    needs.Select({kOrchard}, {}, "");
    EXPECT_TRUE(needs.Selected());
    EXPECT_FALSE(needs.Take(kOrchard));
}

// The tests that read Debian's mono reference corlib (skipped where it is not installed), each
// writing its sources into a folder of its own that goes with the test.
class AssemblyNeedsWithCorlib : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(ToUtf8(corlib)))
            GTEST_SKIP() << "Debian's mono reference assemblies are not installed (" << ToUtf8(corlib) << ")";
        folder = std::filesystem::path(testing::TempDir()) /
                 ("assembly-needs-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    const std::u16string corlib = u"/usr/lib/mono/4.5/mscorlib.dll";
    std::filesystem::path folder;
};

// What the selection started from stays known for the analysis: the files' words in any case
// (a comment line's aside), the names Visual Basic writes by keyword; a name beyond ASCII always
// counts as written. With only a project's own assemblies nothing is chosen, so the files are not
// read and every name counts.
TEST_F(AssemblyNeedsWithCorlib, WrittenNamesAreTheFilesWords) {
    const std::filesystem::path source = folder / "Module1.vb";
    std::ofstream(source, std::ios::binary) << "Module Module1\r\n    ''' <summary>Dispose</summary>\r\n"
                                               "    Sub Main()\r\n        f.CLOSE() ' Opened\r\n"
                                               "    End Sub\r\nEnd Module\r\n";
    {
        AssemblyNeeds needs;
        needs.Select({kOrchard, corlib}, {FromUtf8(source.string())}, "");
        for (const std::u16string_view name :
             {u"Close", u"close", u"Main", u"Opened", u"Int32", u"\u00C9t\u00E9"})
            EXPECT_TRUE(needs.Written(name)) << ToUtf8(std::u16string(name));
        for (const std::u16string_view name : {u"Dispose", u"Summary", u"Clos", u"Closed"})
            EXPECT_FALSE(needs.Written(name)) << ToUtf8(std::u16string(name));
    }
    {
        AssemblyNeeds needs;
        needs.Select({kOrchard}, {FromUtf8(source.string())}, "");
        EXPECT_TRUE(needs.Selected());
        for (const std::u16string_view name : {u"Close", u"Dispose", u"Closed"})
            EXPECT_TRUE(needs.Written(name)) << ToUtf8(std::u16string(name)) << ": no framework assembly";
    }
}

// A source in UTF-16 or UTF-32 is read for its words as phase 1 reads its text, by its byte-order
// mark: read as bytes, each letter was a word and no name of the file counted as written.
TEST_F(AssemblyNeedsWithCorlib, SourcesInUnicodeFormsAreReadForTheirWords) {
    struct Form {
        const char* file;
        std::string mark;
        size_t width;  // bytes a unit
        bool bigEndian;
        const char* word;
    };
    const std::vector<Form> forms = {{"Le.vb", "\xFF\xFE", 2, false, "Closing"},
                                     {"Be.vb", "\xFE\xFF", 2, true, "Disposing"},
                                     {"Wide.vb", std::string("\xFF\xFE\0\0", 4), 4, false, "Dispose"},
                                     {"Eight.vb", "\xEF\xBB\xBF", 1, false, "Close"}};
    std::vector<std::u16string> sources;
    for (const Form& form : forms) {
        const std::string text = std::string("Module M\r\n    Sub S()\r\n        f.") + form.word +
                                 "()\r\n    End Sub\r\nEnd Module\r\n";
        std::string bytes = form.mark;
        for (const char c : text) {
            std::string unit(form.width, '\0');
            unit[form.bigEndian ? form.width - 1 : 0] = c;
            bytes += unit;
        }
        const std::filesystem::path source = folder / form.file;
        std::ofstream(source, std::ios::binary) << bytes;
        sources.push_back(FromUtf8(source.string()));
    }
    AssemblyNeeds needs;
    needs.Select({corlib}, sources, "");
    for (const Form& form : forms) EXPECT_TRUE(needs.Written(FromUtf8(form.word))) << form.file;
    EXPECT_TRUE(needs.Written(u"Sub"));
    EXPECT_FALSE(needs.Written(u"C")) << "no letter is a word of its own";
}

// A file that holds the text of one read before adds no word; one of the same size and the same
// ends that differs within is read for its own.
TEST_F(AssemblyNeedsWithCorlib, CopiedTextsAreReadOnce) {
    const std::string ends(300, ' ');
    std::vector<std::u16string> sources;
    for (const char* word : {"Dispose", "Dispose", "Closing", "Dispose"}) {
        const std::filesystem::path source = folder / ("File" + std::to_string(sources.size()) + ".vb");
        std::ofstream(source, std::ios::binary) << ends << "x." << word << "()" << ends;
        sources.push_back(FromUtf8(source.string()));
    }
    AssemblyNeeds needs;
    needs.Select({kOrchard, corlib}, sources, "");
    for (const std::u16string_view name : {u"Dispose", u"Closing", u"x"}) EXPECT_TRUE(needs.Written(name));
    EXPECT_FALSE(needs.Written(u"Close"));
}

// Each source read for its words is handed on as it was read, copies of a text too, by its
// place among the sources; one that cannot be read is not. Without a framework assembly no source
// is read, so none is handed on.
TEST_F(AssemblyNeedsWithCorlib, SourcesReadAreHandedOnAsRead) {
    std::vector<std::u16string> sources;
    const std::vector<std::string> texts = {"Module A\r\nEnd Module\r\n", "Module A\r\nEnd Module\r\n", "",
                                            "Class C\r\nEnd Class\r\n"};
    for (const std::string& text : texts) {
        const std::filesystem::path source = folder / ("File" + std::to_string(sources.size()) + ".vb");
        std::ofstream(source, std::ios::binary) << text;
        sources.push_back(FromUtf8(source.string()));
    }
    sources.insert(sources.begin() + 2, FromUtf8((folder / "Missing.vb").string()));
    std::map<size_t, std::string> handed;
    const auto take = [&](size_t source, RegularFile::Bytes bytes) {
        EXPECT_TRUE(handed.emplace(source, std::string(bytes.View())).second) << source;
    };
    AssemblyNeeds needs;
    needs.Select({corlib}, sources, "", take);
    const std::map<size_t, std::string> expected = {
        {0, texts[0]}, {1, texts[1]}, {3, texts[2]}, {4, texts[3]}};
    EXPECT_EQ(handed, expected);
    handed.clear();
    AssemblyNeeds own;
    own.Select({kOrchard}, sources, "", take);
    EXPECT_TRUE(handed.empty());
}

// Read on several threads, the sources give what one thread gives: the same names written, the
// same types and members chosen (a base class named in the last file keeps all its members), and
// every text handed on.
TEST_F(AssemblyNeedsWithCorlib, SourcesReadOnSeveralThreadsChooseAsOneThreadDoes) {
    std::vector<std::u16string> sources;
    std::vector<std::string> words;
    for (int k = 0; k < 150; ++k) {
        words.push_back("word" + std::to_string(k));
        const std::filesystem::path source = folder / ("Module" + std::to_string(k) + ".vb");
        // Every tenth file a copy of the one before it, read once in its run.
        const int text = k % 10 == 9 ? k - 1 : k;
        std::ofstream(source, std::ios::binary)
            << "Module M" << text << "\r\n    Sub S()\r\n        Dim x = word" << text
            << " + Math.Abs(1)\r\n    End Sub\r\nEnd Module\r\n";
        sources.push_back(FromUtf8(source.string()));
    }
    const std::filesystem::path last = folder / "Failure.vb";
    std::ofstream(last, std::ios::binary) << "Class Failure\r\n    Inherits Exception\r\nEnd Class\r\n";
    sources.push_back(FromUtf8(last.string()));
    struct Chosen {
        std::vector<bool> written;
        std::map<std::string, std::vector<std::string>> members;
        size_t handed = 0;
    };
    auto choose = [&](size_t workers) {
        Chosen chosen;
        AssemblyNeeds needs;
        needs.Select(
            {corlib}, sources, "", [&](size_t, RegularFile::Bytes) { ++chosen.handed; }, workers);
        for (const std::string& word : words) chosen.written.push_back(needs.Written(FromUtf8(word)));
        std::unique_ptr<AsmoryAssembly> assembly = needs.Take(corlib);
        EXPECT_TRUE(assembly && assembly->Open(0, 0));
        if (assembly)
            for (const AsmoryType& type : assembly->GetTypes())
                for (const AsmoryMember& member : type.Members)
                    chosen.members[ToUtf8(type.FullName)].push_back(ToUtf8(member.Name));
        return chosen;
    };
    const Chosen alone = choose(1);
    EXPECT_EQ(alone.handed, sources.size());
    EXPECT_TRUE(alone.written[0] && alone.written[148]);
    EXPECT_FALSE(alone.written[9]) << "the tenth file is a copy of the ninth";
    ASSERT_TRUE(alone.members.contains("System.Exception"));
    EXPECT_TRUE(Has(alone.members.at("System.Exception"), "GetObjectData")) << "a base keeps all its members";
    for (const size_t workers : {2, 4, 7}) {
        const Chosen together = choose(workers);
        EXPECT_EQ(together.written, alone.written) << workers;
        EXPECT_EQ(together.members, alone.members) << workers;
        EXPECT_EQ(together.handed, sources.size()) << workers;
    }
}

// Debian's mono reference assemblies (skipped where they are not installed): a form's base classes
// are read through three assemblies, whatever their order, and the result of a member that the
// text writes in a fourth.
TEST(AssemblyNeeds, BaseClassesAcrossTheFrameworksAssemblies) {
    const std::u16string forms =
        u"/usr/lib/mono/gac/System.Windows.Forms/4.0.0.0__b77a5c561934e089/System.Windows.Forms.dll";
    const std::u16string system = u"/usr/lib/mono/gac/System/4.0.0.0__b77a5c561934e089/System.dll";
    const std::u16string corlib = u"/usr/lib/mono/4.5/mscorlib.dll";
    const std::u16string drawing =
        u"/usr/lib/mono/gac/System.Drawing/4.0.0.0__b03f5f7f11d50a3a/System.Drawing.dll";
    for (const std::u16string& path : {forms, system, corlib, drawing})
        if (!std::filesystem::exists(ToUtf8(path)))
            GTEST_SKIP() << "Debian's mono reference assemblies are not installed (" << ToUtf8(path) << ")";
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "assembly-needs";
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "Form1.vb";
    std::ofstream(source, std::ios::binary)
        << "Public Class Form1\r\n    Inherits System.Windows.Forms.Form\r\n    Sub Measure()\r\n"
           "        Dim w = Me.ClientRectangle.Width\r\n        Dim p As New System.Drawing.Point(w, 2)\r\n"
           "        Dim c As System.ICloneable = Nothing\r\n    End Sub\r\nEnd Class\r\n";
    // A project's own assembly, read whole, names a framework type in a member the text calls.
    const std::filesystem::path other = folder / "Module1.vb";
    std::ofstream(other, std::ios::binary)
        << "Module Module1\r\n    Sub Main()\r\n        Grove.Plant(Nothing)\r\n"
           "    End Sub\r\nEnd Module\r\n\r\n"
           "Public Class Shelf\r\n    Implements System.Collections.IList\r\nEnd Class\r\n";
    AssemblyNeeds needs;
    needs.Select({corlib, drawing, kOrchard, system, forms},
                 {FromUtf8(source.string()), FromUtf8(other.string())}, "");
    // Read whole for the names it leads to, and handed out as read.
    std::unique_ptr<AsmoryAssembly> own = needs.Take(kOrchard);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->Metadata()) << "not read again";
    ASSERT_TRUE(own->Open(0, 0));
    std::unique_ptr<AsmoryAssembly> file = AsmoryReader().LoadFromFile(kOrchard);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Open(0, 0));
    EXPECT_EQ(TypeNames(own->GetTypes()), TypeNames(file->GetTypes()));
    EXPECT_EQ(own->Name(), file->Name());
    EXPECT_EQ(own->Location(), file->Location());
    EXPECT_FALSE(needs.Take(kOrchard)) << "handed out once";
    std::map<std::u16string, std::vector<std::string>> read;
    std::map<std::string, std::vector<std::string>> members;
    for (const std::u16string& path : {forms, system, corlib, drawing}) {
        std::unique_ptr<AsmoryAssembly> assembly = needs.Take(path);
        ASSERT_TRUE(assembly) << ToUtf8(path);
        ASSERT_TRUE(assembly->Open(0, 0));
        read[path] = TypeNames(assembly->GetTypes());
        for (const AsmoryType& type : assembly->GetTypes())
            for (const AsmoryMember& member : type.Members)
                members[ToUtf8(type.FullName)].push_back(ToUtf8(member.Name));
    }
    EXPECT_TRUE(Has(read[forms], "System.Windows.Forms.Form"));
    EXPECT_TRUE(Has(read[forms], "System.Windows.Forms.Control"));
    EXPECT_TRUE(Has(read[system], "System.ComponentModel.Component"));
    EXPECT_TRUE(Has(read[corlib], "System.MarshalByRefObject"));
    EXPECT_TRUE(Has(read[drawing], "System.Drawing.Rectangle"))
        << "the result of ClientRectangle, a member written";
    EXPECT_TRUE(Has(read[corlib], "System.Collections.Generic.Dictionary")) << "Grove.Plant's parameter";
    EXPECT_FALSE(Has(read[forms], "System.Windows.Forms.PrintPreviewDialog")) << "named nowhere";
    EXPECT_LT(read[corlib].size(), 400u) << "not every type of mscorlib";
    // Of a type read, the members a name reaches; of the form's bases, whose members the class's
    // metrics count as inherited, all.
    struct Member {
        const char* type;
        const char* name;
        bool kept;
        const char* why;
    };
    for (const Member& m : {
             Member{"System.Drawing.Rectangle", "Width", true, "written"},
             Member{"System.Drawing.Rectangle", "Inflate", false, "written nowhere"},
             Member{"System.Drawing.Rectangle", "New", false, "the type's name is written nowhere"},
             Member{"System.Drawing.Point", "New", true, "a constructor of a type written"},
             Member{"System.Drawing.Rectangle", "=", true, "an operator"},
             Member{"System.Collections.Generic.Dictionary", "GetEnumerator", true, "what For Each asks"},
             Member{"System.Collections.Generic.Dictionary", "TryGetValue", false, "written nowhere"},
             Member{"System.Windows.Forms.Form", "ShowDialog", true, "the class inherits Form"},
             Member{"System.Windows.Forms.Control", "BringToFront", true, "a base of Form"},
             Member{"System.EventHandler", "Invoke", true, "what a call of a delegate stands on"},
             Member{"System.EventHandler", "BeginInvoke", false, "a delegate's member written nowhere"},
             Member{"System.ICloneable", "Clone", true, "an interface the text writes"},
             Member{"System.Collections.IDictionary", "GetEnumerator", true, "what For Each asks"},
             Member{"System.Collections.IDictionary", "Contains", false,
                    "an interface that only Dictionary's declaration names"},
             Member{"System.Type", "GetMethodImpl", false, "MustOverride, of a type no class inherits"},
             Member{"System.Collections.IList", "RemoveAt", true, "an interface the text writes"},
             Member{"System.Collections.ICollection", "CopyTo", true,
                    "an interface that one the text writes inherits"},
         })
        EXPECT_EQ(Has(members[m.type], m.name), m.kept) << m.type << "." << m.name << ": " << m.why;
    std::filesystem::remove_all(folder);
}

// A derived type brings its base class.
TEST(AssemblyNeeds, BaseClassesFollow) {
    AsmoryContents::NameSet names{"apple"};
    const std::string bytes = FileBytes(kOrchard);
    CliMetadata metadata(bytes);
    AsmoryContents::NeededTypes types(metadata);
    EXPECT_TRUE(types.ReadRound(names));
    EXPECT_TRUE(names.contains("fruit"));
    EXPECT_TRUE(types.ReadRound(names));
    EXPECT_FALSE(types.ReadRound(names)) << "nothing more to read";
    const std::vector<std::string> read = TypeNames(types.Take().Types);
    EXPECT_TRUE(Has(read, "Orchard.Trees.Apple"));
    EXPECT_TRUE(Has(read, "Orchard.Trees.Fruit"));
    EXPECT_FALSE(Has(read, "Orchard.Trees.Tree"));
}

TEST(AssemblyNeeds, NamesAreTheWordsOfATextInLowerCase) {
    AsmoryContents::NameSet names;
    // A byte beyond ASCII stays as it stands, in a word long enough to be lowered eight bytes at a
    // time too ("\xc3\x89" is an E with an accent, whose bytes' low seven bits are capitals).
    AsmoryContents::AddNames(
        "Dim x As System.IO.File = 12 ' _Under Caf\xc3\xa9 3rd CAF\xc3\x89_\xc3\x89T\xc3\x89S_N\xc3\x89S",
        names);
    for (const char* word : {"dim", "x", "as", "system", "io", "file", "_under", "caf\xc3\xa9",
                             "caf\xc3\x89_\xc3\x89t\xc3\x89s_n\xc3\x89s"})
        EXPECT_TRUE(names.contains(word)) << word;
    EXPECT_FALSE(names.contains("12"));
    EXPECT_FALSE(names.contains("3rd"));
    // The type an Inherits statement names, by the last of its dotted words.
    AsmoryContents::NameSet bases;
    AsmoryContents::AddNames(
        "Class A\r\n  Inherits Global.System.Windows.Forms.Form\r\nEnd Class\r\n"
        "Class B : INHERITS List(Of Integer)\r\nEnd Class\r\n' inherits\r\n",
        names, &bases);
    EXPECT_EQ(bases, (AsmoryContents::NameSet{"form", "list"}));
}

// A source file's comment lines add no word, wherever they stand against the blocks of bytes the
// scan reads at once and whether a text's own table of the words met last serves or not; a
// comment after code, whose apostrophe only a reading of the line tells from a quoted one, is read
// with the code. Declarations are read whole.
TEST(AssemblyNeeds, CommentLinesOfASourceFileAddNoWord) {
    struct Case {
        std::string text;
        std::vector<std::string> words;  // the names of the source file, beside "dim"
        std::vector<std::string> bases;
    };
    const std::vector<Case> cases = {
        {"' Apple\r\nDim Pear\r\n", {"pear"}, {}},
        {"Dim Pear\r\n \t''' <summary>Apple</summary>\r\n  '\r\nDim Plum", {"pear", "plum"}, {}},
        {"Dim Pear\r\n' Apple", {"pear"}, {}},
        {"Dim s = \"Pear's\" ' Plum\r\nDim x = 1 ' Fig\r\n", {"s", "pear", "x", "plum", "fig"}, {}},
        {"Dim c = \"'\"c\r\n'Apple\nDim Pear", {"c", "pear"}, {}},
        {"' Inherits Apple\r\nDim Pear\r\n  Inherits Plum\r\n", {"pear", "inherits", "plum"}, {"plum"}},
    };
    for (size_t c = 0; c < cases.size(); ++c)
        for (const size_t lead : {0, 1, 57, 63, 64, 65, 300}) {
            // Leading blank lines move every line against the blocks; a lead of some hundred bytes
            // makes the text long enough for a table of the words met last of its own.
            const std::string text = std::string(lead, '\n') + cases[c].text;
            AsmoryContents::NameSet names, bases, expected{"dim"}, expectedBases;
            for (const std::string& word : cases[c].words) expected.insert(word);
            for (const std::string& base : cases[c].bases) expectedBases.insert(base);
            AsmoryContents::RecentWords recent;
            AsmoryContents::AddNames(text, names, &bases, &recent, AsmoryContents::TextOf::SourceFile);
            EXPECT_EQ(names, expected) << "case " << c << ", lead " << lead;
            EXPECT_EQ(bases, expectedBases) << "case " << c << ", lead " << lead;
        }
    AsmoryContents::NameSet declared;
    AsmoryContents::AddNames("' Apple\r\nDim Pear", declared);
    EXPECT_EQ(declared, (AsmoryContents::NameSet{"apple", "dim", "pear"}));
}

// A word is read whole wherever it stands against the blocks of bytes the scan reads at once: one
// running from a block into the next, one longer than a block, one that ends the text.
TEST(AssemblyNeeds, NamesAreWholeWhereverTheyStand) {
    const std::string longWord = "L" + std::string(69, 'O') + "ng";
    const std::string lowered = "l" + std::string(69, 'o') + "ng";
    for (size_t spaces = 0; spaces < 140; ++spaces)
        for (const bool last : {false, true}) {
            const std::string text =
                std::string(spaces, ' ') + "Inherits Ab_9." + longWord + (last ? "" : " ");
            AsmoryContents::NameSet names, bases;
            AsmoryContents::AddNames(text, names, &bases);
            EXPECT_EQ(names, (AsmoryContents::NameSet{"inherits", "ab_9", lowered})) << spaces << " " << last;
            EXPECT_EQ(bases, (AsmoryContents::NameSet{lowered})) << spaces << " " << last;
        }
}

// A text long enough for the scan to answer a repeated word from the words it met last (beyond
// a few hundred bytes) holds the same names, a word written again in other letters too.
TEST(AssemblyNeeds, NamesOfALongTextAreThoseOfAShortOne) {
    for (const int lines : {1, 12, 400}) {
        std::string text;
        AsmoryContents::NameSet expected{"dim",     "as",   "system", "collections",
                                         "generic", "list", "of",     "string"};
        for (int i = 0; i < lines; ++i) {
            const std::string digit = std::to_string(i % 7);
            text += "Dim Value" + digit + " As System.Collections.Generic.List(Of STRING) ' VALUE" + digit +
                    " string Of\r\n";
            expected.insert("value" + digit);
        }
        AsmoryContents::NameSet names;
        AsmoryContents::AddNames(text, names);
        EXPECT_EQ(names, expected) << lines << " lines";
    }
}

// Long words that a long text writes one after the other, alike in their first and last eight
// bytes and their length and different in between, are each a name of their own.
TEST(AssemblyNeeds, LongWordsAlikeAtTheirEndsAreNamesOfTheirOwn) {
    const std::vector<std::vector<std::string>> cases = {
        {"Abcdefgh1Ijklmnop", "Abcdefgh2Ijklmnop"},
        {"Abcdefgh_Middle1_Ijklmnop", "Abcdefgh_Middle2_Ijklmnop", "Abcdefgh_MIDDLE1_Ijklmnop"},
        {"Abcdefgh" + std::string(40, 'x') + "Ijklmnop", "Abcdefgh" + std::string(39, 'x') + "yIjklmnop"},
    };
    for (const std::vector<std::string>& words : cases) {
        std::string text;
        AsmoryContents::NameSet expected;
        for (int i = 0; i < 200; ++i)
            for (const std::string& word : words) text += word + " ";
        for (const std::string& word : words) {
            std::string lowered = word;
            for (char& c : lowered)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            expected.insert(lowered);
        }
        AsmoryContents::NameSet names;
        AsmoryContents::AddNames(text, names);
        EXPECT_EQ(names, expected) << words.front();
    }
}

// The words met in the texts read before answer a text's words only for the same names, and a
// long word only in the text it was met in: read with one table of the words met last, texts give
// the names each gives read alone, whatever they read before.
TEST(AssemblyNeeds, NamesOfTextsReadOneAfterTheOtherAreThoseOfEachAlone) {
    const std::string filler(300, ' ');
    const std::string x = "Abcdefgh" + std::string(40, 'x') + "Ijklmnop";
    const std::string y = "Abcdefgh" + std::string(39, 'x') + "yIjklmnop";  // alike at its ends
    std::string many;
    for (int i = 0; i < 3000; ++i) many += "Word" + std::to_string(i) + " ";
    struct Read {
        std::string text;
        int set;               // which of two sets it is read into
        bool emptied = false;  // the set emptied first
    };
    const std::vector<std::vector<Read>> cases = {
        // A long word where another text held one alike at its ends, in the same bytes.
        {{"Dim " + x + filler, 0}, {"Dim " + y + filler, 0}},
        // The same text into another set, and back; into a set emptied.
        {{"Dim Apple As Fruit" + filler, 0}, {"Dim Apple As Fruit" + filler, 1}, {"Pear" + filler, 0}},
        {{"Dim Apple As Fruit" + filler, 0}, {"Dim Apple" + filler, 0, true}},
        // A short text, then ones that want more places than those there are.
        {{"Dim a", 0}, {"Dim b As Fruit" + filler, 0}, {many, 0}, {"Dim a" + filler + "Word7", 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        AsmoryContents::NameSet alone[2], together[2];
        AsmoryContents::RecentWords recent;
        for (const Read& read : cases[c]) {
            if (read.emptied) {
                alone[read.set].clear();
                together[read.set].clear();
            }
            AsmoryContents::AddNames(read.text, alone[read.set]);
            AsmoryContents::AddNames(read.text, together[read.set], nullptr, &recent);
            EXPECT_EQ(together[0], alone[0]) << "case " << c;
            EXPECT_EQ(together[1], alone[1]) << "case " << c;
        }
    }
}

// The set holds each name once however many there are (its table grows many times on the way),
// and two sets of the same names are equal whatever order they came in.
TEST(AssemblyNeeds, NameSetHoldsEachNameOnce) {
    AsmoryContents::NameSet names, backwards;
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i) EXPECT_TRUE(names.insert("w" + std::to_string(i)));
    for (int i = kCount - 1; i >= 0; --i) backwards.insert("w" + std::to_string(i));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(names.contains("w" + std::to_string(i)));
        EXPECT_FALSE(names.insert("w" + std::to_string(i)));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(names, backwards);
    for (const std::string_view absent : {"w", "w20000", "w-1", "", "W1"})
        EXPECT_FALSE(names.contains(absent));
    EXPECT_TRUE(names.insert(""));
    EXPECT_TRUE(names.insert(std::string_view("w1\0", 3)));
    EXPECT_TRUE(names.contains("") && names.contains(std::string_view("w1\0", 3)));
    EXPECT_FALSE(names == backwards);
    names.clear();
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(names.contains("w1"));
}

}  // namespace
}  // namespace codrovan
