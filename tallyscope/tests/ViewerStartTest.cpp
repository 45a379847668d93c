// The viewer's command line: the splitting of a command-line text, the arguments of the process,
// the switches, the help and the "/EDIT" mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/ViewerStart.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using Strings = std::vector<std::u16string>;

// Each case gives the text, the most arguments to split off, and the expected arguments and
// positions. An unclosed quote yields an empty argument and reading goes on right behind it, so
// "open a b with a leading quote starts at 1, 2, 7 and 9. A quote inside a word is an ordinary
// character, and a tab separates like a blank.
TEST(ViewerCommandLine, SplitsAsTheCommandLineIsRead) {
    struct Case {
        std::u16string text;
        int32_t maximum;
        Strings arguments;  // without element 0
        // Positions count from 1 and point at the opening quote of a quoted argument. In the first
        // case that quote is character 1, and x is character 14, after the doubled quotes and the
        // blank.
        std::vector<int32_t> positions;
    };
    // The last two cases reach the maximum: what follows the last split argument stays one piece,
    // with its quotes and blanks unchanged. With a maximum of 2, "a b  c d" gives a, b and "c d",
    // the last starting at 6.
    const Case cases[] = {
        {u"\"say \"\"hi\"\"\" x", 100, {u"say \"hi\"", u"x"}, {1, 14}},
        {u"\"open a b", 100, {u"", u"open", u"a", u"b"}, {1, 2, 7, 9}},
        {u"\"a\"b", 100, {u"a", u"b"}, {1, 4}},
        {u"a\"b\tc", 100, {u"a\"b", u"c"}, {1, 5}},
        {u"", 100, {}, {}},
        {u"   ", 100, {}, {}},
        {u"a b  c d", 2, {u"a", u"b", u"c d"}, {1, 3, 6}},
        {u"a \"b c\" \"d e", 1, {u"a", u"\"b c\" \"d e"}, {1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> positions;
        const Strings arguments = ViewerCommandLine::SplitCommandLine(c.text, c.maximum, positions);
        // This has to stop the test, since element 0 and begin() + 1 are used right after it.
        ASSERT_FALSE(arguments.empty());
        EXPECT_EQ(arguments[0], u"");
        EXPECT_EQ(Strings(arguments.begin() + 1, arguments.end()), c.arguments) << ToUtf8(c.text);
        // Positions run parallel to the arguments, element 0 included, so both vectors must have
        // the same length before the first entry is skipped.
        ASSERT_EQ(positions.size(), arguments.size());
        EXPECT_EQ(std::vector<int32_t>(positions.begin() + 1, positions.end()), c.positions)
            << ToUtf8(c.text);
    }
    // 101 and more arguments: the 101st and the rest are one.
    std::u16string text;
    // Every word is followed by a blank, the last one too, and that blank must survive in the
    // joined rest checked below.
    for (int i = 1; i <= 103; ++i) text += u"w" + FromUtf8(std::to_string(i)) + u" ";
    std::vector<int32_t> positions;
    const Strings split = ViewerCommandLine::SplitCommandLine(text, 100, positions);
    // 102 is the empty element 0, the 100 split arguments and one element for the rest.
    ASSERT_EQ(split.size(), 102u);
    EXPECT_EQ(split[100], u"w100");
    EXPECT_EQ(split[101], u"w101 w102 w103 ");
}

TEST(ViewerCommandLine, ArgumentsOfTheProcess) {
    Strings argv = {u"/opt/tallyscope"};
    for (int i = 1; i <= 102; ++i) argv.push_back(u"a" + FromUtf8(std::to_string(i)));
    // Here element 0 is the program path and the maximum counts only what follows it. Of 102
    // arguments, 100 stay separate and the last two are joined by one blank, with none at the end.
    const Strings args = ViewerCommandLine::GetCommandLineArgs(argv, 100);
    ASSERT_EQ(args.size(), 102u);
    EXPECT_EQ(args[0], u"/opt/tallyscope");
    EXPECT_EQ(args[100], u"a100");
    EXPECT_EQ(args[101], u"a101 a102");
    EXPECT_EQ(ViewerCommandLine::GetCommandLineArgs({u"p", u"x"}, 100), (Strings{u"p", u"x"}));
    // The text of messages reads back as the same arguments.
    const Strings odd = {u"tallyscope", u"a b.mtx", u"", u"say \"x\"", u"/EDIT"};
    const std::u16string line = ViewerCommandLine::CommandLineText(odd);
    // Arguments with blanks and empty ones are put in quotes, and a quote inside is doubled; /EDIT
    // needs no quotes and gets none.
    EXPECT_EQ(line, u"tallyscope \"a b.mtx\" \"\" \"say \"\"x\"\"\" /EDIT");
    std::vector<int32_t> positions;
    const Strings back = ViewerCommandLine::SplitCommandLine(line, 100, positions);
    // The program name comes back as element 1, because splitting a text leaves element 0 empty.
    EXPECT_EQ(Strings(back.begin() + 1, back.end()), odd);
}

class ViewerStartTest : public ::testing::Test {
  protected:
    ViewerStart Parse(const Strings& arguments) { return ViewerStart::Parse(arguments, u"/data", settings_); }
    testing::ScratchDir scratch_;
    // Members are initialised in the order they are declared, so scratch_ must stay above
    // settings_, whose path comes from it.
    SettingsStore settings_{scratch_.Native("tallyscope/settings.ini")};
};

TEST_F(ViewerStartTest, SwitchesAndFiles) {
    // Switches are matched regardless of case and may stand between the file names. Relative names
    // are resolved against the directory given to Parse, here /data.
    const ViewerStart silent = Parse({u"a b.mtx", u"/savexmldels", u"c.xml"});
    EXPECT_EQ(silent.DatabaseFile, u"/data/a b.mtx");
    EXPECT_EQ(silent.XmlFile, u"/data/c.xml");
    EXPECT_TRUE(silent.SaveXml && silent.DeleteDatabase && silent.SilentMode);
    EXPECT_FALSE(silent.EditMode);
    EXPECT_TRUE(silent.DisplayCharts);  // no "DisplayCharts" value
    EXPECT_EQ(silent.ChosenMode(), ViewerStart::Mode::SaveXml);

    const ViewerStart edit = Parse({u"/SAVEXML", u"/EDIT", u"a.mtx"});
    EXPECT_TRUE(edit.SaveXml && edit.EditMode);
    // With both SaveXml and EditMode set, Edit is the mode chosen.
    EXPECT_EQ(edit.ChosenMode(), ViewerStart::Mode::Edit);

    // A later switch never clears what an earlier one set; a third file and unknown switches are ignored.
    const ViewerStart both = Parse({u"/SAVEXMLDELS", u"/SAVEXML", u"a", u"b", u"c", u"/X"});
    EXPECT_TRUE(both.SilentMode && both.DeleteDatabase);
    // The first name without a slash is the database and the second the XML file, so c has no
    // effect.
    EXPECT_EQ(both.XmlFile, u"/data/b");
    const ViewerStart keep = Parse({u"/SAVEXMLDEL", u"a.mtx"});
    EXPECT_TRUE(keep.DeleteDatabase);
    EXPECT_FALSE(keep.SilentMode);
    EXPECT_EQ(Parse({u"a.mtx"}).ChosenMode(), ViewerStart::Mode::MainWindow);

    // SaveXml was already read before "/?", yet Help comes first when the mode is chosen.
    const ViewerStart help = Parse({u"a.mtx", u"b.xml", u"/SAVEXML", u"/?", u"/EDIT"});
    EXPECT_TRUE(help.ShowHelp);
    EXPECT_FALSE(help.EditMode);  // the reading stopped at "/?"
    EXPECT_EQ(help.ChosenMode(), ViewerStart::Mode::Help);
}

TEST(ViewerCommandLine, HelpLines) {
    using Line = ViewerCommandLine::HelpLine;
    const std::vector<Line> expected = {
        {u"tallyscope", u"Open databases on path", true},
        {},
        {u"tallyscope \"a.mtx\"", u"Open a.mtx", true},
        {},
        {u"tallyscope \"a.mtx\" /EDIT", u"Edit a.mtx", true},
        {},
        {u"tallyscope \"a.mtx\" /SAVEXML \"b.xml\"", u"Save a.mtx as b.xml", true},
        {u"tallyscope \"a.mtx\" /SAVEXMLDEL \"b.xml\"", u".. and delete a.mtx", true},
        {u"tallyscope \"a.mtx\" /SAVEXMLDELS \"b.xml\"", u".. silently", true},
        {},
        {u"Include filenames in double quotation marks.", u"", false}};
    // The comparison covers the order of the lines and the empty lines between them as well as the
    // texts.
    EXPECT_EQ(ViewerCommandLine::HelpLines(), expected);
    EXPECT_EQ(ViewerCommandLine::HelpTitle(), u"Tallyscope Viewer v4.2 command line options");
}

TEST(ViewerCommandLine, EditModeNeedsAnExistingFile) {
    testing::ScratchDir scratch;
    // The content is not that of a real database: the check made before display is called is only
    // whether the file exists.
    scratch.Write("a.mtx", "x");
    ScriptedPrompts prompts;
    Strings opened;
    auto display = [&](const std::u16string& path) {
        opened.push_back(path);
        return true;
    };
    // One answer is queued for each of the two failing calls; the third call is expected to ask
    // nothing.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(EditDatabaseFromCommandLine(u"", u"tallyscope /EDIT", display, prompts));
    EXPECT_FALSE(EditDatabaseFromCommandLine(scratch.U16("b.mtx"), u"", display, prompts));
    prompts.ExpectPrompts({Prompt::Message(u"", u"Missing file name parameter: \r\ntallyscope /EDIT",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
                           Prompt::Message(u"", u"File not found: " + scratch.U16("b.mtx"),
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // Neither failing call may reach display.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(EditDatabaseFromCommandLine(scratch.U16("a.mtx"), u"", display, prompts));
    EXPECT_EQ(opened, Strings{scratch.U16("a.mtx")});
}

}  // namespace
}  // namespace codrovan
