/*
 * Tests the list of file types the program offers, the filling of the association dialog, and the
 * registration of those types on a freedesktop system. The fixture builds a temporary program
 * folder with dummy files, and Init::FileTypes derives the commands from it.
 * FreedesktopAssociations then turns the entries into MIME XML, desktop entries and default
 * applications below the same temporary root, which the tests read back as text. Helper programs
 * that registration starts are recorded by RecordingLauncher.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DesktopFileClasses.h"
#include "platform/Utf.h"
#include "startup/FileAssociations.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

class FileAssociationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "assoc-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(root_ / "bin");
        // The content doesn't matter, as the tests never run this program. The temporary stream
        // closes at the end of the statement, so the file is complete at once.
        std::ofstream(root_ / "bin" / "dazavaz") << "x";
        environment.programFolder = FromUtf8((root_ / "bin").string());
        environment.programPath = environment.programFolder + u"/dazavaz";
    }
    void TearDown() override { fs::remove_all(root_); }

    static std::string Read(const fs::path& path) {
        // A file that can't be opened gives an empty string, so a later search for expected text
        // fails instead of throwing.
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    const FileTypeEntry& Type(const std::vector<FileTypeEntry>& types, std::u16string_view extension) {
        // The result refers into the caller's vector, so that vector must outlive it. An unknown
        // extension throws, which gtest reports as a failure of the test.
        for (const FileTypeEntry& type : types)
            if (type.extension == extension) return type;
        throw std::runtime_error("no such type");
    }

    fs::path root_;
    Init::Environment environment;
};

// Stands in for the dialog: it keeps the entries it receives and notes which of the two final
// actions was called.
class RecordingAssociate final : public Associate {
  public:
    void AddFiletype(const FileTypeEntry& entry) override { types.push_back(entry); }
    void AutoVerifyVisible(bool visible) override { autoVisible = visible; }
    void AutoAssociate() override { calls.push_back("AutoAssociate"); }
    void ShowModal() override { calls.push_back("ShowModal"); }
    std::vector<FileTypeEntry> types;
    bool autoVisible = false;
    std::vector<std::string> calls;
};

TEST_F(FileAssociationsTest, FileTypesCarryTheProgramsCommands) {
    auto types = Init::FileTypes(environment);
    ASSERT_EQ(types.size(), 13u);
    const std::u16string program = environment.programPath;
    // These seven project types share one command. With std, flt, sup, sud, vbadoc and mtx they
    // make up the 13 entries.
    for (std::u16string_view extension : {u"vbp", u"vbg", u"vbproj", u"vbdproj", u"sln", u"mak", u"ebp"}) {
        const FileTypeEntry& type = Type(types, extension);
        EXPECT_EQ(type.className, u"");
        EXPECT_EQ(type.verb, (FileTypeEntry::Verb{u"Analyze", {program, u"%1"}}));
        EXPECT_EQ(type.iconNumber, -1);
    }
    const FileTypeEntry& std = Type(types, u"std");
    EXPECT_EQ(std.className, u"Codrovan.STD");
    EXPECT_EQ(std.verb, (FileTypeEntry::Verb{u"Install", {program, u"/IMPORT:%1"}}));
    EXPECT_EQ(std.iconNumber, 4);
    EXPECT_EQ(std.description, u"Namewarden standard");
    EXPECT_EQ(Type(types, u"flt").description, u"Codrovan problem filter");
    EXPECT_EQ(Type(types, u"sup").verb, (FileTypeEntry::Verb{u"Open", {program, u"%1"}}));
    EXPECT_EQ(Type(types, u"sud").description, u"Super Project Data");
    const FileTypeEntry& vbadoc = Type(types, u"vbadoc");
    EXPECT_EQ(vbadoc.noOpenText, u"Analyze the associated .vbp file with Codrovan.");
    EXPECT_TRUE(vbadoc.verb.command.empty());
    // Without the metrics viewer beside the program the database commands are empty.
    const FileTypeEntry& mtx = Type(types, u"mtx");
    EXPECT_EQ(mtx.className, u"Tallyscope.MTX");
    EXPECT_TRUE(mtx.verb.command.empty());
    EXPECT_EQ(mtx.iconFile, u"");
    // Both extra verbs stay in the list without the viewer; it is their command that is empty. The
    // size check protects the index below.
    ASSERT_EQ(mtx.additionalVerbs.size(), 2u);
    EXPECT_TRUE(mtx.additionalVerbs[0].command.empty());
}

TEST_F(FileAssociationsTest, TheViewerBesideTheProgramOpensEditsAndConvertsDatabases) {
    // A file with the viewer's name in the program folder is enough to fill in the mtx commands.
    std::ofstream(root_ / "bin" / "tallyscope") << "x";
    // The entry is copied, not bound to a reference, because the vector from FileTypes is
    // destroyed at the end of this statement.
    const FileTypeEntry mtx = Type(Init::FileTypes(environment), u"mtx");
    std::u16string viewer = environment.programFolder + u"/tallyscope";
    EXPECT_EQ(mtx.verb, (FileTypeEntry::Verb{u"Open", {viewer, u"%1"}}));
    EXPECT_EQ(mtx.additionalVerbs,
              (std::vector<FileTypeEntry::Verb>{{u"Edit", {viewer, u"%1", u"/EDIT"}},
                                                {u"Convert XML", {viewer, u"%1", u"/SAVEXML"}}}));
    EXPECT_EQ(mtx.iconFile, viewer);
}

TEST_F(FileAssociationsTest, DialogIsFilledThenShownOrAutoAssociated) {
    RecordingAssociate shown;
    Init::AssociateFiles(false, false, shown, environment);
    EXPECT_EQ(shown.types.size(), 13u);
    EXPECT_TRUE(shown.autoVisible);
    EXPECT_EQ(shown.calls, (std::vector<std::string>{"ShowModal"}));

    RecordingAssociate automatic;
    // Both flags change together, so the two calls cover just the combinations false/false and
    // true/true.
    Init::AssociateFiles(true, true, automatic, environment);
    EXPECT_FALSE(automatic.autoVisible);
    EXPECT_EQ(automatic.calls, (std::vector<std::string>{"AutoAssociate"}));
}

TEST(ExecLineTest, ArgumentsAreQuotedForDesktopEntries) {
    struct Case {
        std::vector<std::u16string> command;
        std::string exec;
    };
    // %1 becomes the desktop field code %f, and a literal percent sign is doubled. Blanks, dollar
    // signs and backslashes put the argument in double quotes. Escaping happens twice, once for
    // the quoted argument and once for the entry's string value: $ becomes \$ and then \\$, and
    // one backslash ends up as four.
    const Case cases[] = {
        {{u"/opt/codrovan/dazavaz", u"%1"}, "/opt/codrovan/dazavaz %f"},
        {{u"/opt/My Apps/dazavaz", u"/IMPORT:%1"}, "\"/opt/My Apps/dazavaz\" /IMPORT:%f"},
        {{u"/opt/a$b/x", u"100%", u"%1", u"/EDIT"}, "\"/opt/a\\\\$b/x\" 100%% %f /EDIT"},
        {{u"/opt/back\\slash/x"}, "\"/opt/back\\\\\\\\slash/x\""},
    };
    for (const Case& c : cases) EXPECT_EQ(FreedesktopAssociations::ExecLine(c.command), c.exec);
}

TEST_F(FileAssociationsTest, RegistrationWritesMimeInfoAndDesktopEntries) {
    // Declared before Register so that the programs registration starts are found in Calls().
    RecordingLauncher launcher;
    std::ofstream(root_ / "bin" / "tallyscope") << "x";
    fs::path data = root_ / "data";
    ASSERT_TRUE(FreedesktopAssociations(data.string()).Register(Init::FileTypes(environment)));

    fs::path xml = data / "mime" / "packages" / "codrovan.xml";
    std::string mime = Read(xml);
    EXPECT_NE(
        mime.find(
            "<mime-type type=\"application/x-codrovan-std\">\n    <comment>Namewarden standard</comment>\n"
            "    <glob pattern=\"*.std\"/>"),
        std::string::npos);
    EXPECT_NE(mime.find("<glob pattern=\"*.vbadoc\"/>"), std::string::npos);
    // xmllint must be installed on the test machine. Status 0 means the XML is well formed;
    // --noout suppresses the printed copy.
    EXPECT_EQ(testing::RunStatus({"xmllint", "--noout", xml.string()}), 0);

    std::string bin = (root_ / "bin").string();
    // The name joins the program's file name and the verb in lower case, with a hyphen for a
    // blank: "Convert XML" gives convert-xml.
    std::string analyze = Read(data / "applications" / "codrovan-dazavaz-analyze.desktop");
    EXPECT_NE(analyze.find("Exec=" + bin + "/dazavaz %f\n"), std::string::npos);
    EXPECT_NE(analyze.find("MimeType=application/x-codrovan-vbp;application/x-codrovan-vbg;"),
              std::string::npos);
    // Super project files open with the same command, so the same entry lists them.
    EXPECT_NE(
        analyze.find("application/x-codrovan-ebp;application/x-codrovan-sup;application/x-codrovan-sud;\n"),
        std::string::npos);
    // Entries are shared by command, not by verb. The "Open" of sup and sud has the same command
    // as "Analyze", so it gets no entry of its own here.
    EXPECT_FALSE(fs::exists(data / "applications" / "codrovan-dazavaz-open.desktop"));
    std::string install = Read(data / "applications" / "codrovan-dazavaz-install.desktop");
    EXPECT_NE(install.find("Exec=" + bin + "/dazavaz /IMPORT:%f\n"), std::string::npos);
    std::string convert = Read(data / "applications" / "codrovan-tallyscope-convert-xml.desktop");
    EXPECT_NE(convert.find("Exec=" + bin + "/tallyscope %f /SAVEXML\n"), std::string::npos);
    EXPECT_NE(convert.find("MimeType=application/x-codrovan-mtx;\n"), std::string::npos);

    // Two launches are expected, but only the arguments of the first are compared.
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].argv,
              (std::vector<std::string>{"update-mime-database", (data / "mime").string()}));
}

TEST_F(FileAssociationsTest, ClassCommandLinesQuoteTheProgramAndTheFile) {
    const std::u16string P = environment.programPath;
    // Unlike in a desktop entry, the program is quoted even without blanks, and inside a switch
    // the quotes enclose just %1, as in /IMPORT:"%1". Plain switches such as /EDIT stay bare.
    EXPECT_EQ(FreedesktopAssociations::CommandLine({P, u"%1"}), u"\"" + P + u"\" \"%1\"");
    EXPECT_EQ(FreedesktopAssociations::CommandLine({P, u"/IMPORT:%1"}), u"\"" + P + u"\" /IMPORT:\"%1\"");
    EXPECT_EQ(FreedesktopAssociations::CommandLine({P, u"%1", u"/EDIT"}), u"\"" + P + u"\" \"%1\" /EDIT");
}

// Replacing our entries by none removes what our own types had and keeps the entries the exporter
// wrote for other programs' documents (standard MIME types) and the user's other defaults.
TEST_F(FileAssociationsTest, ReplacingKeepsEntriesOfStandardTypes) {
    const fs::path data = root_ / "data", config = root_ / "config";
    RecordingLauncher launcher;
    // Writes an entry for a standard MIME type under another program name. It has to survive both
    // Replace calls below.
    ASSERT_TRUE(
        DesktopFileClasses(data.string(), {}, "plugvale")
            .SetVerbCommand(u"application/vnd.ms-excel", u"Analyze VBA", u"\"/bin/plugvale\" \"%1\" /A"));
    FreedesktopAssociations own(data.string());
    const auto types = Init::FileTypes(environment);
    // With no project type in the list, nothing shares the command of sup, so this time an "open"
    // entry is written.
    ASSERT_TRUE(own.Replace({Type(types, u"std"), Type(types, u"sup")}, config.string()));
    EXPECT_EQ(Read(config / "mimeapps.list"),
              "[Default Applications]\n" + FreedesktopAssociations::MimeType(u"std") +
                  "=codrovan-dazavaz-install.desktop;\n" + FreedesktopAssociations::MimeType(u"sup") +
                  "=codrovan-dazavaz-open.desktop;\n");
    // Adds a section that isn't ours. The temporary stream is closed before Replace reads the file
    // again.
    std::ofstream(config / "mimeapps.list", std::ios::app) << "[Added Associations]\ntext/plain=x.desktop;\n";

    // An empty list removes our desktop entries, the MIME package and our default lines.
    ASSERT_TRUE(own.Replace({}, config.string()));
    EXPECT_FALSE(fs::exists(data / "applications" / "codrovan-dazavaz-install.desktop"));
    EXPECT_FALSE(fs::exists(data / "applications" / "codrovan-dazavaz-open.desktop"));
    EXPECT_FALSE(fs::exists(data / "mime" / "packages" / "codrovan.xml"));
    EXPECT_TRUE(fs::exists(data / "applications" / "codrovan-plugvale-analyze-vba.desktop"));
    // The section heading stays although its lines are gone, and the appended section is
    // unchanged.
    EXPECT_EQ(Read(config / "mimeapps.list"),
              "[Default Applications]\n[Added Associations]\ntext/plain=x.desktop;\n");
}

}  // namespace
}  // namespace codrovan
