// The desktop's file classes: extensions' MIME types from the shared MIME database, and the
// program's verbs as desktop entries of the user, on crafted data folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/DesktopFileClasses.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Two data folders are crafted under the scratch folder, home for the user and system for the
// machine, and the object under test is pointed at them instead of the desktop's own.
class DesktopFileClassesTest : public ::testing::Test {
  protected:
    // A globs2 line reads weight:type:glob, with optional flags after a third colon.
    void SetUp() override {
        // The user's database knows one type the system's does not, and overrides none.
        scratch_.Write("home/mime/globs2", "# generated\n50:application/x-own:*.own\n");
        // These lines compete on purpose. The glob *.dot stands at weights 80 and 50, *.xls and
        // *.xlt share one type, and the cs flag makes the case of *.Cs count. The glob *.own has
        // weight 50 here as in home, so the weight cannot decide between them and the order of the
        // folders must.
        scratch_.Write("system/mime/globs2",
                       "# generated\n"
                       "80:text/x-heavy:*.dot\n"
                       "50:application/msword:*.doc\n"
                       "50:application/msword-template:*.dot\n"
                       "50:application/vnd.ms-excel:*.xls\n"
                       "50:application/vnd.ms-excel:*.xlt\n"
                       "50:text/x-exact:*.Cs:cs\n"
                       "50:application/x-own-system:*.own\n");
        scratch_.Write("system/mime/application/msword.xml",
                       "<?xml version=\"1.0\"?>\n<mime-type type=\"application/msword\">\n"
                       "  <comment>Word &amp; more</comment>\n  <comment xml:lang=\"de\">Word</comment>\n"
                       "</mime-type>\n");
        // The file name is all lower case while the type inside spells macroEnabled. A lookup that
        // built the path from the type as written would miss this file where names are
        // case-sensitive.
        scratch_.Write("system/mime/application/vnd.ms-word.document.macroenabled.12.xml",
                       "<mime-type type=\"application/vnd.ms-word.document.macroEnabled.12\">\n"
                       "  <comment>Word document</comment>\n</mime-type>\n");
    }
    // The first folder is where the verbs' entries are kept, the list holds the folders to search
    // with the user's in front, and the last argument is the program name that becomes part of an
    // entry's file name.
    DesktopFileClasses Classes() const {
        return DesktopFileClasses(scratch_.Native("home"),
                                  {scratch_.Native("home"), scratch_.Native("system")}, "plugvale");
    }
    // The entry's file name joins the program and the verb in lower case, with the blank as a
    // hyphen: plugvale and "Analyze VBA" give codrovan-plugvale-analyze-vba.desktop.
    std::string Entry() const {
        return ReadText(scratch_.Native("home/applications/codrovan-plugvale-analyze-vba.desktop"));
    }
    // A file that cannot be opened reads as empty text, so a missing entry shows up as a failed
    // comparison.
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testing::ScratchDir scratch_;
};

TEST_F(DesktopFileClassesTest, AnExtensionsClassIsItsTypeInTheMimeDatabase) {
    DesktopFileClasses classes = Classes();
    const struct {
        std::u16string extension;
        std::u16string type;
    } cases[] = {
        {u"doc", u"application/msword"},
        {u"DOC", u"application/msword"},  // globs compare without case unless marked
        {u"dot", u"text/x-heavy"},        // the heavier glob wins
        {u"xlt", u"application/vnd.ms-excel"},
        {u"cs", u""},  // a case-sensitive glob
        {u"Cs", u"text/x-exact"},
        {u"own", u"application/x-own"},  // the user's database first
        {u"accdb", u""},                 // no type: not offered
    };
    for (const auto& c : cases) EXPECT_EQ(classes.ExtensionClass(c.extension), c.type) << ToUtf8(c.extension);
    // The comment without a language is taken, not the German one, and its &amp; is decoded to a
    // plain ampersand.
    EXPECT_EQ(classes.ClassDescription(u"application/msword"), u"Word & more");
    EXPECT_EQ(classes.ClassDescription(u"application/vnd.ms-word.document.macroEnabled.12"),
              u"Word document");
    // This type has globs but no XML file in either folder, so its description is empty.
    EXPECT_EQ(classes.ClassDescription(u"application/vnd.ms-excel"), u"");
    // The class name becomes part of a file path; one that climbs out of the folder gets the same
    // empty answer as a type without a file.
    EXPECT_EQ(classes.ClassDescription(u"../../etc/passwd"), u"");
}

TEST_F(DesktopFileClassesTest, CommandLinesSplitAtBlanksOutsideQuotes) {
    using Args = std::vector<std::u16string>;
    // Quotes keep the blank in the path together and are then dropped, while %1 stays as it is.
    EXPECT_EQ(DesktopFileClasses::SplitCommandLine(u"\"/opt/my tools/plugvale\" \"%1\" /A"),
              (Args{u"/opt/my tools/plugvale", u"%1", u"/A"}));
    // Quotes may also open inside a word, so /IMPORT:"%1" is one argument. The two blanks after it
    // part the words once and add no empty argument, but an empty pair of quotes does.
    EXPECT_EQ(DesktopFileClasses::SplitCommandLine(u"\"/p\" /IMPORT:\"%1\"  \"\""),
              (Args{u"/p", u"/IMPORT:%1", u""}));
    EXPECT_EQ(DesktopFileClasses::SplitCommandLine(u"  "), Args{});
    // The way back to an Exec line turns %1 into the field code %f and doubles the literal percent
    // sign, because % starts a field code there. The path is quoted for its blank; /A needs no
    // quotes.
    EXPECT_EQ(DesktopFileClasses::ExecLine({u"/opt/my tools/plugvale", u"%1", u"/A", u"50%"}),
              "\"/opt/my tools/plugvale\" %f /A 50%%");
}

TEST_F(DesktopFileClassesTest, AVerbIsTheProgramsEntryListingTheType) {
    DesktopFileClasses classes = Classes();
    const std::u16string line = u"\"/opt/my tools/plugvale\" \"%1\" /A";
    EXPECT_EQ(classes.VerbCommand(u"application/msword", u"Analyze VBA"), u"");
    EXPECT_FALSE(classes.HasVerbs(u"application/msword"));
    ASSERT_TRUE(classes.SetVerbCommand(u"application/msword", u"Analyze VBA", line));
    ASSERT_TRUE(classes.SetVerbCommand(u"application/vnd.ms-excel", u"Analyze VBA", line));
    // A second extension of the same type lists it once.
    ASSERT_TRUE(classes.SetVerbCommand(u"application/vnd.ms-excel", u"Analyze VBA", line));
    // Exec has lost the form of the command, since "%1" became a bare %f. The given text therefore
    // stands unchanged in a key of its own, and VerbCommand must answer with exactly that text.
    EXPECT_EQ(Entry(),
              "[Desktop Entry]\nType=Application\nName=Plugvale: Analyze VBA\n"
              "Exec=\"/opt/my tools/plugvale\" %f /A\n"
              "MimeType=application/msword;application/vnd.ms-excel;\nNoDisplay=true\nTerminal=false\n"
              "X-Codrovan-Commandline=\"/opt/my tools/plugvale\" \"%1\" /A\n");
    EXPECT_EQ(classes.VerbCommand(u"application/msword", u"Analyze VBA"), line);
    // An entry answers for its own verb and its listed types, so another verb or an unlisted type
    // gets an empty command.
    EXPECT_EQ(classes.VerbCommand(u"application/msword", u"Open"), u"");
    EXPECT_EQ(classes.VerbCommand(u"text/plain", u"Analyze VBA"), u"");
    EXPECT_TRUE(classes.HasVerbs(u"application/vnd.ms-excel"));

    // Deleting takes one type out of the entry's list. The second call finds the pair gone and
    // says so with false.
    EXPECT_TRUE(classes.DeleteVerb(u"application/msword", u"Analyze VBA"));
    EXPECT_FALSE(classes.DeleteVerb(u"application/msword", u"Analyze VBA"));
    EXPECT_EQ(classes.VerbCommand(u"application/msword", u"Analyze VBA"), u"");
    // The line breaks on both sides of the searched text prove that the list holds this one type
    // and nothing else.
    EXPECT_NE(Entry().find("\nMimeType=application/vnd.ms-excel;\n"), std::string::npos) << Entry();
    // With its last type gone the entry lists nothing, so the file itself must disappear.
    EXPECT_TRUE(classes.DeleteVerb(u"application/vnd.ms-excel", u"Analyze VBA"));
    EXPECT_FALSE(fs::exists(scratch_.Native("home/applications/codrovan-plugvale-analyze-vba.desktop")));
    // The types' own parts belong to the MIME database.
    EXPECT_FALSE(classes.SetExtensionClass(u"vbp", u"Codrovan.VBP", u"x"));
    EXPECT_FALSE(classes.SetClassDescription(u"application/msword", u"x"));
    EXPECT_FALSE(classes.SetDefaultVerb(u"application/msword", u"Analyze VBA"));
    // Additions of the user to the shared MIME database would go into this folder; its absence
    // shows that the refused calls left nothing there.
    EXPECT_FALSE(fs::exists(scratch_.Native("home/mime/packages")));
}

}  // namespace
}  // namespace codrovan
