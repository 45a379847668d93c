// The .vbproj copy of auto-fix: items whose files land elsewhere get their new relative paths in
// the attribute the project format uses; everything else stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/Utf.h"
#include "readers/projects/VBProjRewriter.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Stands in for the auto-fix output: a file number found in the map is an output file with that
// path, and one not found is no output file and has an empty name. Tests fill the map before they
// call Rewrite.
class OutputNames final : public AutoFixOutputNames {
  public:
    bool IsAutoFixOutputFile(int32_t fileNr) const override { return names.contains(fileNr); }
    std::u16string GetAutoFixFilename(int32_t fileNr) const override {
        const auto at = names.find(fileNr);
        return at == names.end() ? std::u16string() : at->second;
    }
    std::map<int32_t, std::u16string> names;
};

// Reads in binary mode, so that line ends and byte order marks can be compared as they are on
// disk.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The UTF-16 LE file the XML writer makes, as UTF-8.
std::string Utf16File(const fs::path& path) {
    const std::string bytes = Bytes(path);
    std::u16string text;
    // Starts at 2 to pass over the byte order mark and takes the low byte first: 3C 00 gives "<".
    // The casts to unsigned char keep bytes from 80 up from turning negative. An odd last byte is
    // left out.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return ToUtf8(text);
}

// Each test works in a folder of its own with two trees: "old" holds the project and its sources,
// "new" takes the copy. An item changes when its path relative to the project differs between the
// two.
class VBProjRewriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root =
            fs::path(testing::TestTempPath(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left behind; otherwise an old copy of the project could
        // satisfy the checks.
        fs::remove_all(root);
        fs::create_directories(root / "old" / "App");
        fs::create_directories(root / "new" / "App");
    }
    // The project file and the files it names, made known to the File table.
    int32_t Known(const std::string& rel) {
        // The path is relative to "old". The file is really created, then entered in the File
        // table, and the number returned is the key under which a test sets its output name.
        const fs::path path = root / "old" / rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "x";
        return tables.File(FromUtf8(path.string()), FileKind::CodeFile, 0, VBVersionCode::VB2005);
    }
    // Only builds the path below "new"; no file or folder is made.
    std::u16string New(const std::string& rel) { return FromUtf8((root / "new" / rel).string()); }
    bool Rewrite(const std::string& project) {
        // The stream is a temporary, destroyed at the end of this statement, so the project is
        // fully on disk before Process opens it.
        std::ofstream(root / "old" / "App" / "App.vbproj", std::ios::binary) << project;
        VBProjRewriter rewriter(names);
        const std::u16string target = New("App/App.vbproj");
        // Save runs only if Process succeeded, so true means that both did. Process needs the
        // target as well, since new relative paths are counted from where the copy will stand.
        return rewriter.Process(FromUtf8((root / "old" / "App" / "App.vbproj").string()), target) &&
               rewriter.Save(target);
    }

    testing::TableBuilder tables;
    OutputNames names;
    fs::path root;
};

// "Stranger.vb" is never passed to Known, so it has no file number. Double quotes and the blank
// before "/>" let the tests tell original text from rewritten elements.
constexpr std::string_view kMSBuild =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Project ToolsVersion=\"3.5\" DefaultTargets=\"Build\" "
    "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
    "  <PropertyGroup>\r\n    <OutputType>Exe</OutputType>\r\n    <AssemblyName>App</AssemblyName>\r\n"
    "  </PropertyGroup>\r\n"
    "  <ItemGroup>\r\n"
    "    <Compile Include=\"Main.vb\" />\r\n"
    "    <Compile Include=\"Moved.vb\" />\r\n"
    "    <Compile Include=\"Stranger.vb\" />\r\n"
    "  </ItemGroup>\r\n"
    "</Project>\r\n";

TEST_F(VBProjRewriterTest, UnchangedProjectIsCopiedByteForByte) {
    // Both files keep their place relative to the project, App/Main.vb in "old" and in "new", so
    // no item needs a new path.
    names.names[Known("App/Main.vb")] = New("App/Main.vb");
    names.names[Known("App/Moved.vb")] = New("App/Moved.vb");
    ASSERT_TRUE(Rewrite(std::string(kMSBuild)));
    // The copy stays in the UTF-8 of the source. Only a project with a changed item goes through
    // the XML writer, whose output is UTF-16.
    EXPECT_EQ(Bytes(root / "new" / "App" / "App.vbproj"), kMSBuild);
}

// A moved item gets its new path; an item the analysis does not know stays.
TEST_F(VBProjRewriterTest, MovedMSBuildItemGetsNewInclude) {
    names.names[Known("App/Main.vb")] = New("App/Main.vb");
    // From new/App, where the copy lands, the file is at Code\Moved.vb, and that is the Include
    // expected below.
    names.names[Known("App/Moved.vb")] = New("App/Code/Moved.vb");
    ASSERT_TRUE(Rewrite(std::string(kMSBuild)));
    const std::string text = Utf16File(root / "new" / "App" / "App.vbproj");
    EXPECT_NE(text.find("<Compile Include=\"Main.vb\" />"), std::string::npos) << text;
    // The rewritten element is recognised by its single quotes and the missing blank before "/>";
    // the two around it keep their original spelling.
    EXPECT_NE(text.find("<Compile Include='Code\\Moved.vb'/>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Compile Include=\"Stranger.vb\" />"), std::string::npos) << text;
}

// Visual Studio 2002: a linked item's "Link", an ordinary item's "RelPath".
TEST_F(VBProjRewriterTest, MovedVisualStudio2002ItemsGetLinkOrRelPath) {
    names.names[Known("App/Plain.vb")] = New("App/Code/Plain.vb");
    // Outside the project folder in both trees: "..\Common\Shared.vb" as seen from old/App,
    // "..\Shared\Shared.vb" from new/App.
    names.names[Known("Common/Shared.vb")] = New("Shared/Shared.vb");
    const std::string project =
        "<VisualStudioProject>\r\n    <VisualBasic\r\n        ProjectType = \"Local\"\r\n"
        "        ProductVersion = \"7.0.9466\"\r\n        SchemaVersion = \"1.0\"\r\n"
        "        ProjectGuid = \"{6A1D3E20-5555-4A2B-9C3D-0E1F2A3B4C55}\"\r\n    >\r\n"
        "        <Build>\r\n            <Settings AssemblyName = \"App\" OutputType = \"Exe\" RootNamespace "
        "= \"App\">\r\n"
        "            </Settings>\r\n        </Build>\r\n"
        "        <Files>\r\n            <Include>\r\n"
        "                <File RelPath = \"Plain.vb\" BuildAction = \"Compile\" />\r\n"
        "                <File RelPath = \"Shared.vb\" Link = \"..\\Common\\Shared.vb\" BuildAction = "
        "\"Compile\" />\r\n"
        "            </Include>\r\n        </Files>\r\n    </VisualBasic>\r\n</VisualStudioProject>\r\n";
    ASSERT_TRUE(Rewrite(project));
    const std::string text = Utf16File(root / "new" / "App" / "App.vbproj");
    EXPECT_NE(text.find("RelPath='Code\\Plain.vb'"), std::string::npos) << text;
    EXPECT_NE(text.find("Link='..\\Shared\\Shared.vb'"), std::string::npos) << text;
    // The RelPath of a linked item is left alone, since its real place is in Link; changing both
    // would be wrong for this format.
    EXPECT_NE(text.find("RelPath='Shared.vb'"), std::string::npos) << text;
}

}  // namespace
}  // namespace codrovan
