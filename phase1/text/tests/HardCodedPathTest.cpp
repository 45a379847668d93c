#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "phase1/text/HardCodedPath.h"
#include "tables/rules/RecordingProblemStore.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {
namespace {

using HardCodedPath::Site;

struct PathCase {
    Site site;
    std::u16string_view text;
    std::optional<std::u16string> path;
};

// One detector, each site with its own idea of a hard-coded path. The classic line keeps doubled
// quotes and looks at every quote; the VB.NET line reads literals, so a drive quoted inside a
// literal gives the problem without a path.
const PathCase kCases[] = {
    {Site::ClassicLine, u"Open \"C:\\Data\\in.txt\" For Input As #1", u"C:\\Data\\in.txt"},
    {Site::ClassicLine, u"x = \"a\" & \"d:\\Temp\"", u"d:\\Temp"},
    {Site::ClassicLine, u"MsgBox \"Put it in \"\"C:\\Temp\"\"\"", u"C:\\Temp"},
    {Site::ClassicLine, u"x = \"C:\\open", u"C:\\open"},
    {Site::ClassicLine, u"x = \"Data\\in.txt\"", std::nullopt},
    {Site::ClassicLine, u"x = \"C:/Data\"", std::nullopt},
    // The drive's colon after other colons, one without its quote, one at the line's end.
    {Site::ClassicLine, u"a = 1: b = \"x\": c = \"E:\\Logs\"", u"E:\\Logs"},
    {Site::ClassicLine, u"x = \"ab:\\c\" & \"C:", std::nullopt},
    {Site::ClassicLine, u":\\ \"C:\\", u"C:\\"},
    {Site::NetLine, u"Dim p As String = \"C:\\Data\\\"\"q\"\"\"", u"C:\\Data\\\"q\""},
    {Site::NetLine, u"MsgBox(\"Put it in \"\"C:\\Temp\"\"\")", u""},
    {Site::NetLine, u"Dim p = \"1:\\x\"", std::nullopt},
    {Site::DeclareLibrary, u"..\\lib\\tools.dll", u"..\\lib\\tools.dll"},
    {Site::DeclareLibrary, u"C:\\lib\\tools.dll", std::nullopt},
    {Site::DeclareLibrary, u"tools.dll", std::nullopt},
    {Site::FileStatement, u" \"data\\in.txt\" For Input As #1", u"data\\in.txt"},
    {Site::FileStatement, u"\"in.txt\"", std::nullopt},
    {Site::FileStatement, u"\"C:\\in.txt\"", std::nullopt},
    {Site::FileStatement, u"name & \"\\in.txt\"", std::nullopt},
    {Site::FolderStatement, u"\"logs\"", u"logs"},
    {Site::FolderStatement, u"\"..\"", std::nullopt},
    {Site::FolderStatement, u"\"\\\"", std::nullopt},
};

TEST(HardCodedPath, FindsThePathOfEachSite) {
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(HardCodedPath::Find(c.text, c.site), c.path);
    }
}

TEST(HardCodedPath, RaisesTheRuleWithThePathAsText) {
    RecordingProblemStore problems;
    EXPECT_TRUE(HardCodedPath::Check(problems, Site::FileStatement, u"\"data\\in.txt\"", 3, 7, 12));
    EXPECT_FALSE(HardCodedPath::Check(problems, Site::FileStatement, u"\"in.txt\"", 3, 7, 13));
    const auto raised = problems.OfKind(Rules::HardCodedPath);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].fileNr, 3);
    EXPECT_EQ(raised[0].procNr, 7);
    EXPECT_EQ(raised[0].lineNr, 12);
    EXPECT_EQ(raised[0].text, u"data\\in.txt");
}

}  // namespace
}  // namespace codrovan
