/*
 * Compares the line scans of SolutionLines with regular expressions that define the right answers,
 * then lets SLNRead read a whole solution with odd lines. Old and new answers are both turned into
 * one text, either "no" or the parts found, so a single comparison covers the match and its parts.
 * ExpectAlike puts a line through all three scans, whichever it was written for, and gets its
 * lines from a fixed list and a random generator.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "readers/projects/SLNRead.h"
#include "readers/projects/tests/GroupTestSupport.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/RegEx.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

constexpr int kIgnoreCase = static_cast<int>(RegExOptions::IgnoreCase);

// The patterns the reader matched these lines with before it scanned them: the answers the
// scans must give.
struct OldPatterns {
    // The greedy .+ reaches for the last equals sign that still has a non-blank after it: "a = b =
    // c" gives c, but "a = b =" gives "b =". Two units are needed before the sign, so "ab=c"
    // matches and "a=b" does not.
    RegExpression solutionConfig{u"\\S.+=\\s*(.*\\S)\\s*$", 0};
    // The name runs to the final dot and needs at least one unit: "{0}.a.b." gives a.b, while a
    // GUID followed by just two dots does not match.
    RegExpression configKey{u"^(\\{[-0-9A-F]+\\})\\.(.+?)\\.$", kIgnoreCase};
    // The short name ends at the first bar that has something before it: "=a|b|c" gives a. In "=
    // |x" the blank is handed back to the name, since it would otherwise be empty.
    RegExpression configValue{u"^=\\s*((.+?)\\|(.+))$", kIgnoreCase};
};

// The patterns are built once, on the first call, and not again for each of the thousands of
// lines.
const OldPatterns& Old() {
    static const OldPatterns patterns;
    return patterns;
}

// "no" when the pattern does not match, else its groups 1 and 2 joined by " / ".
std::string OldAnswer(const RegExpression& pattern, std::u16string_view text, size_t groups) {
    // Group 0 is the whole match, so the parts start at 1. The ends are exclusive, which makes end
    // minus start the length.
    RegExpression::Match match;
    if (!pattern.Search(text, 0, match)) return "no";
    std::string answer;
    for (size_t g = 1; g <= groups; ++g) {
        if (g > 1) answer += " / ";
        answer += ToUtf8(text.substr(static_cast<size_t>(match.starts[g]),
                                     static_cast<size_t>(match.ends[g] - match.starts[g])));
    }
    return answer;
}

std::string NewKey(std::u16string_view text) {
    std::u16string_view guid, name;
    if (!SolutionLines::SplitConfigKey(text, guid, name)) return "no";
    return ToUtf8(guid) + " / " + ToUtf8(name);
}

// The order matters: the whole value is group 1 of the pattern and the short name is group 2.
std::string NewValue(std::u16string_view text) {
    std::u16string_view whole, shortName;
    if (!SolutionLines::SplitConfigValue(text, whole, shortName)) return "no";
    return ToUtf8(whole) + " / " + ToUtf8(shortName);
}

std::string NewName(std::u16string_view text) {
    std::u16string_view name;
    if (!SolutionLines::SolutionConfigName(text, name)) return "no";
    return ToUtf8(name);
}

// The brackets in the trace make blanks at either end of a failing line visible.
void ExpectAlike(std::u16string_view text) {
    SCOPED_TRACE("text: [" + ToUtf8(text) + "]");
    EXPECT_EQ(NewKey(text), OldAnswer(Old().configKey, text, 2));
    EXPECT_EQ(NewValue(text), OldAnswer(Old().configValue, text, 2));
    EXPECT_EQ(NewName(text), OldAnswer(Old().solutionConfig, text, 1));
}

TEST(SolutionLines, HardLinesAnswerAsThePatterns) {
    // Besides empty parts and doubled signs, the list has non-ASCII letters inside the GUID, to
    // show whether ignoring case lets them pass as A to F, and non-ASCII blanks, to show what
    // counts as a blank after the equals sign.
    const std::u16string lines[] = {
        u"",
        u" ",
        u"=",
        u"==",
        u"a=b",
        u"ab=c",
        u" ab = c ",
        u"\tDebug|Any CPU = Debug|Any CPU",
        u"\t\tDebug|Any CPU\t=\tDebug|Any CPU\t",
        u"Release = Release",
        u"Debug|Mixed Platforms = Debug|Mixed Platforms",
        u"a = b = c",
        u"a = b =",
        u"a = b =   ",
        u"a==b",
        u"=ab=c",
        u"x= \v\f y \t",
        u"\u00e9t\u00e9 = \u00e9t\u00e9",
        u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}.Debug|Any CPU.",
        u"{3a0c4e52-6d49-4e25-a0b4-0f3a7c1d2e01}.Release|x86.",
        u"{3A0C4E52-6d49-4E25-a0b4-0F3A7C1D2E01}.Debug|Any CPU.",
        u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}..",
        u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}...",
        u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}.",
        u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}.Debug",
        u"{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01} .Debug.",
        u"{}.Debug.",
        u"{-}.a.",
        u"{G}.a.",
        u"{0}}.a.",
        u"{{0}.a.",
        u" {0}.a.",
        u"{0}.a.b.",
        u"{0}.a. ",
        u"{0\u0131}.a.",
        u"{0\u212A}.a.",
        u"{0\uFF21}.a.",
        u"= Debug|Any CPU",
        u"=Debug|Any CPU",
        u"=\tRelease|.NET",
        u"= |x",
        u"=  |x",
        u"= ||",
        u"= a|",
        u"= a||",
        u"= |",
        u"=|",
        u"=||",
        u"=|x",
        u"=a|b|c",
        u"= a | b ",
        u"=   ",
        u"= a",
        u" = a|b",
        u"=\v|\v",
        u"=\u00A0|x",
        u"=\u3000a|b",
    };
    for (const auto& line : lines) ExpectAlike(line);
}

TEST(SolutionLines, GeneratedLinesAnswerAsThePatterns) {
    // Every unit the patterns treat apart, and a few they treat alike.
    const std::u16string units = u" \t\v=|{}.-0aFgX\u0131\u212A\u00E9";
    // The fixed seed repeats the same lines on every run, so a failure can be reproduced.
    std::mt19937 random(186);
    std::uniform_int_distribution<size_t> length(0, 12);
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, units.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        const size_t n = length(random);
        for (size_t i = 0; i < n; ++i) text += units[pick(random)];
        // Half of them start as the lines do, so that the keys and values get past their first unit.
        if (round % 4 == 1) text.insert(0, u"{");
        if (round % 4 == 2) text.insert(0, u"=");
        ExpectAlike(text);
        // Stops at the first line that differs instead of reporting thousands.
        if (HasFailure()) return;
    }
}

// A solution as a Linux checkout leaves it: LF line ends, tabs, GUIDs in other cases, odd blanks
// around the configuration lines, a build flag line and a line without a bar.
TEST(SolutionLines, TheReaderTakesTheConfigurationsOfOddLines) {
    const fs::path folder = fs::path(testing::TestTempPath("odd-solution"));
    fs::create_directories(folder / "App");
    // The unnamed stream is closed at the end of the statement, so the project file is complete
    // before the reader looks for it.
    std::ofstream(folder / "App" / "App.vbproj") << "<Project/>\n";
    const std::string guid = "{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}";
    // Binary mode keeps the line ends as written here: LF throughout, but CR LF after the
    // Release|x86 line.
    std::ofstream(folder / "Odd.sln", std::ios::binary)
        << "\n"
           "Microsoft Visual Studio Solution File, Format Version 12.00\n"
           "# Visual Studio 2013\n"
           "Project(\"{F184B08F-C81C-45F6-A57F-5ABD9991F28F}\") = \"App\", \"App\\App.vbproj\", \""
        << guid
        << "\"\n"
           "EndProject\n"
           "Global\n"
           "\tGlobalSection(SolutionConfigurationPlatforms) = preSolution\n"
           "\t\tDebug|Any CPU = Debug|Any CPU\n"
           "\t\tRelease|x86\t=\tRelease|x86  \r\n"
           "\t\t=NoName\n"
           "\tEndGlobalSection\n"
           "\tGlobalSection(ProjectConfigurationPlatforms) = postSolution\n"
           "\t\t{3a0c4e52-6d49-4e25-a0b4-0f3a7c1d2e01}.Debug|Any CPU.ActiveCfg =  Debug|Any CPU\n"
           "\t\t{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}.Debug|Any CPU.Build.0 = Debug|Any CPU\n"
           "\t\t{3A0C4E52-6d49-4E25-A0B4-0F3A7C1D2E01}.Release|x86.ActiveCfg=Release |  x86 \n"
           "\t\t{3A0C4E52-6D49-4E25-A0B4-0F3A7C1D2E01}.Other.ActiveCfg = NoBar\n"
           "\tEndGlobalSection\n"
           "EndGlobal\n";
    SLNRead reader(testing_groups::CanAnalyzeVBProjFake);
    ASSERT_EQ(reader.Read(FromUtf8((folder / "Odd.sln").string()), false), ProjGroupReadResult::Solution);
    std::vector<std::u16string> configs;
    // Two and not three: the line "=NoName" has nothing before its equals sign and is no
    // configuration.
    ASSERT_EQ(reader.GetConfigs(configs), 2);
    EXPECT_EQ(configs[0], u"Debug|Any CPU");
    EXPECT_EQ(configs[1], u"Release|x86");
    const std::u16string app = FromUtf8(guid);
    // The key in the file has the GUID in lower case and the question has the name in lower case;
    // both must still meet.
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(app, u"debug|any cpu", true), u"Debug|Any CPU");
    // Blanks around the value are dropped but those around the bar are kept.
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(app, u"Release|x86", true), u"Release |  x86");
    // The short name loses the blank before the bar, so "Release |  x86" gives Release and not
    // "Release ".
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(app, u"Release|x86", false), u"Release");
    // "NoBar" cannot be split into configuration and platform, so the line leaves no mapping
    // behind.
    EXPECT_EQ(reader.SLNConfigToDazavazConfig(app, u"Other", true), u"");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace codrovan
